// The program's own texts (see ProgramTexts.h): the key, the Korean form, the English form
// (UTF-8). Every row has both forms. Rows are grouped by the area that shows them; add a new
// text under its area's heading.
#include "lang/texts/TextRows.h"

namespace lang::rows {
namespace {

const TTextRow kProgramTexts[] = {
    // platform, lang, appcore

    // link

    // lansearch

    // registry

    // schedule

    // render, editor

    // upload

    // preview

    // messages

    // control
    {"ControlLanUnusable", "사용불가", "Unusable"},
    {"ControlLanUsable", "사용가능", "Usable"},
    {"ControlInfoFileDamaged", "%1 파일이 손상되어(위치 %2) 불러오지 않았습니다. 설정을 바꾸어 저장할 때까지 파일은 그대로 둡니다.",
     "%1 is damaged (at byte %2), so it is not loaded: it stays as it is until changed settings are saved"},
    {"ControlInfoFileUnreadable", "%1 파일을 읽을 수 없습니다. 이 파일은 불러오지도 바꾸지도 않습니다.",
     "%1 cannot be read, so it is not loaded, and it is not replaced"},
    {"ControlInfoFileNotReplaced", "%1 파일을 읽을 수 없어 바꾸지 않습니다. 정보문구 서식은 저장되지 않았습니다.",
     "%1 cannot be read, so it is not replaced: the information text formats are not saved"},
    {"ControlNotesNotReplaced", "%1 파일을 읽을 수 없어 바꾸지 않습니다. 메모는 저장되지 않았습니다.",
     "%1 cannot be read, so it is not replaced: the note is not saved"},

    // transfer

    // movie converter

    // app
    {"AppSideFileDamaged", "%1 파일이 손상되었습니다(위치 %2). 기본값을 사용하며, 설정을 바꾸어 저장할 때까지 파일은 그대로 둡니다.",
     "%1 is damaged (at byte %2): the defaults are used, and the file stays as it is until these settings are changed and saved"},
    {"AppSideFileNotReplaced", "%1 파일을 읽을 수 없어 바꾸지 않습니다. 이 표시 설정은 저장되지 않았습니다.",
     "%1 cannot be read, so it is not replaced: these display settings are not saved"},
};

}  // namespace

const std::span<const TTextRow> ProgramTexts = kProgramTexts;

}  // namespace lang::rows
