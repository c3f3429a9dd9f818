// The program's own texts (see ProgramTexts.h): the key, the Korean form, the English form
// (UTF-8). Every row has both forms. Rows are grouped by the area that shows them; add a new
// text under its area's heading.
#include "lang/texts/TextRows.h"

namespace lang::rows {
namespace {

const TTextRow kProgramTexts[] = {
    // platform, lang, appcore

    // link
    {"LinkPortMissing", "이 컴퓨터에는 %1 포트가 없습니다.", "There is no port %1 on this computer."},

    // lansearch

    // registry

    // schedule

    // render, editor

    // upload
    {"UploadDriveNoRoom", "%1 파일이 이동식 디스크에 들어가지 않습니다. 이동식 디스크의 파일은 그대로 두었습니다.",
     "%1 does not fit on the removable disk. The files on the disk were left as they were."},
    {"UploadDriveCopyStopped", "%1 파일을 이동식 디스크에 복사하지 못했습니다. (%2) 복사를 멈추었으며 이동식 디스크의 표시목록은 바꾸지 않았습니다.",
     "%1 could not be copied to the removable disk (%2). The copying stopped there: the disk's playlist was not replaced."},

    // preview

    // messages

    // control
    {"ControlLanUnusable", "사용불가", "Unusable"},
    {"ControlLanUsable", "사용가능", "Usable"},

    // transfer

    // movie converter

    // app
};

}  // namespace

const std::span<const TTextRow> ProgramTexts = kProgramTexts;

}  // namespace lang::rows
