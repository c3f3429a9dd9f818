// The program's own texts (see ProgramTexts.h): the key, the Korean form, the English form
// (UTF-8). Every row has both forms. Rows are grouped by the area that shows them; add a new
// text under its area's heading.
#include "lang/texts/TextRows.h"

namespace lang::rows {
namespace {

// The markers are numbered so that each language can place them in its own order. In
// TransferDeleteLeft %1 is the number of ticked files and %2 the number left: with 5 and 2 the
// English reads "2 of the 5 ticked files were not deleted", while the Korean names the 5 first.
// Both forms of a row must use the same markers with the same meaning, since the caller fills them
// without knowing the language. LinkReplyNotAsked already contains "0x" before %1, so the value
// goes in as bare hex digits. Keep keys distinct from those of the other sections too.
const TTextRow kProgramTexts[] = {
    // platform, lang, appcore

    // link
    {"LinkReplyNotAsked", "요청하지 않은 응답 (0x%1, 주소 %2) : 버림", "Reply 0x%1 from address %2 came outside an exchange : dropped"},
    {"LinkPortMissing", "이 컴퓨터에는 %1 포트가 없습니다.", "There is no port %1 on this computer."},

    // lansearch

    // registry
    {"RegistryCancelledSigns", "%1 : 취소 [FAIL], 보내지 못한 전광판 : %2", "%1 : cancelled [FAIL], not served : %2"},
    {"RegistryCancelledBoard", "%1 : 취소 [FAIL], 전광판에 보내지 못했습니다", "%1 : cancelled [FAIL], the board was not served"},

    // schedule

    // render, editor

    // upload
    {"UploadDriveNoRoom", "%1 파일이 이동식 디스크에 들어가지 않습니다. 이동식 디스크의 파일은 그대로 두었습니다.",
     "%1 does not fit on the removable disk. The files on the disk were left as they were."},
    {"UploadDriveCopyStopped", "%1 파일을 이동식 디스크에 복사하지 못했습니다. (%2) 복사를 멈추었으며 이동식 디스크의 표시목록은 바꾸지 않았습니다.",
     "%1 could not be copied to the removable disk (%2). The copying stopped there: the disk's playlist was not replaced."},
    {"UploadServerDataUnreadable", "%1 서버 데이터 파일을 읽을 수 없습니다. 전송하지 않았습니다.",
     "The server data file %1 cannot be read: nothing was sent"},
    {"UploadServerBackupNotWritten", "서버 데이터의 백업 파일 %1을(를) 저장하지 못했습니다. (%2) 이전 백업 파일은 그대로 둡니다.",
     "The backup copy %1 of the server data could not be written (%2): the backups before it are kept"},

    // preview
    {"PreviewBackgroundNotDrawn", "%1: 이 종류의 배경은 미리보기에 표시할 수 없습니다.",
     "%1: a background of this kind cannot be drawn in the preview"},

    // messages
    {"ConsoleOutputNotListed", "출력 %1: \"%2\" 값은 목록에 없습니다. 전송하지 않았습니다.",
     "Output %1: \"%2\" is not one of the list's values; nothing was sent"},

    // control
    {"ControlAutoTransfer", "자동 전송", "Automatic transfer"},
    {"ControlLanUnusable", "사용불가", "Unusable"},
    {"ControlLanUsable", "사용가능", "Usable"},
    {"ControlCommCheckTime", "통신체크시간", "Communication check time"},
    {"ControlFndText", "FND데이터", "FND data"},
    {"ControlServiceNoLink", "열린 통신 연결이 없어 전송하지 않았습니다.", "no link is open: nothing was sent"},
    {"ControlInfoFileDamaged", "%1 파일이 손상되어(위치 %2) 불러오지 않았습니다. 설정을 바꾸어 저장할 때까지 파일은 그대로 둡니다.",
     "%1 is damaged (at byte %2), so it is not loaded: it stays as it is until changed settings are saved"},
    {"ControlInfoFileUnreadable", "%1 파일을 읽을 수 없습니다. 이 파일은 불러오지도 바꾸지도 않습니다.",
     "%1 cannot be read, so it is not loaded, and it is not replaced"},
    {"ControlInfoFileNotReplaced", "%1 파일을 읽을 수 없어 바꾸지 않습니다. 정보문구 서식은 저장되지 않았습니다.",
     "%1 cannot be read, so it is not replaced: the information text formats are not saved"},
    {"ControlNotesNotReplaced", "%1 파일을 읽을 수 없어 바꾸지 않습니다. 메모는 저장되지 않았습니다.",
     "%1 cannot be read, so it is not replaced: the note is not saved"},

    // transfer
    {"TransferFetchNoName", "\"%1\" : 사용할 수 없는 파일 이름이라 받아오지 않았습니다.",
     "\"%1\" : no usable file name, not fetched"},
    {"TransferFetchWrongBlock", "%1 : 블럭 %2 요청에 블럭 %3 (%4 바이트)이 왔습니다. %5 바이트여야 합니다.",
     "%1 : block %2 asked for, block %3 of %4 bytes came (%5 bytes expected)"},
    {"TransferFetchWriteFailed", "%1 : 저장 [FAIL] %2", "%1 : write [FAIL] %2"},
    {"TransferFetchKept", "%1 : 받아오기 [FAIL], 이전 파일은 그대로 둡니다.",
     "%1 : fetch [FAIL], the file that was there is kept as it was"},
    {"TransferFetchDone", "%1 : 받아오기 [OK] (%2 바이트)", "%1 : fetch [OK] (%2 bytes)"},
    {"TransferCopyNotWhole", "%1 : 전광판에서 온전히 받아오지 못한 파일이라 복사하지 않았습니다.",
     "%1 : not copied, it did not come whole from the board"},
    {"TransferCopyFailed", "%1 : 복사 [FAIL] %2", "%1 : copy [FAIL] %2"},
    {"TransferDeleteLeft", "선택한 파일 %1개 중 %2개를 삭제하지 못했습니다.", "%2 of the %1 ticked files were not deleted"},

    // movie converter
    {"MovieNothingToSave", "캡처한 프레임이 없어 저장할 것이 없습니다.", "No frames have been captured: there is nothing to save."},

    // app
    {"AppSideFileDamaged", "%1 파일이 손상되었습니다(위치 %2). 기본값을 사용하며, 설정을 바꾸어 저장할 때까지 파일은 그대로 둡니다.",
     "%1 is damaged (at byte %2): the defaults are used, and the file stays as it is until these settings are changed and saved"},
    {"AppSideFileNotReplaced", "%1 파일을 읽을 수 없어 바꾸지 않습니다. 이 표시 설정은 저장되지 않았습니다.",
     "%1 cannot be read, so it is not replaced: these display settings are not saved"},
};

}  // namespace

// This definition has no extern of its own: it gets external linkage from the declaration in
// TextRows.h. A const object without such an earlier declaration would be local to this file, and
// users of ProgramTexts elsewhere would fail to link, so name and type must stay in step with the
// header. The span takes its length from the array, which means a new row is covered without a
// count to update. It points at the array instead of copying it; the array has static storage, so
// the rows and their strings can be read for the whole run of the program.
const std::span<const TTextRow> ProgramTexts = kProgramTexts;

}  // namespace lang::rows
