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
    {"ControlCommCheckTime", "통신체크시간", "Communication check time"},
    {"ControlFndText", "FND데이터", "FND data"},
    {"ControlServiceNoLink", "열린 통신 연결이 없어 전송하지 않았습니다.", "no link is open: nothing was sent"},

    // transfer

    // movie converter
    {"MovieNothingToSave", "캡처한 프레임이 없어 저장할 것이 없습니다.", "No frames have been captured: there is nothing to save."},

    // app
};

}  // namespace

const std::span<const TTextRow> ProgramTexts = kProgramTexts;

}  // namespace lang::rows
