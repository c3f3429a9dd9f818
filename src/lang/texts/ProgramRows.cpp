// The program's own texts (see ProgramTexts.h): the key, the Korean form, the English form
// (UTF-8). Every row has both forms. Rows are grouped by the area that shows them; add a new
// text under its area's heading.
#include "lang/texts/TextRows.h"

namespace lang::rows {
namespace {

const TTextRow kProgramTexts[] = {
    // platform, lang, appcore

    // link
    {"LinkReplyNotAsked", "요청하지 않은 응답 (0x%1, 주소 %2) : 버림", "Reply 0x%1 from address %2 came outside an exchange : dropped"},

    // lansearch

    // registry
    {"RegistryCancelledSigns", "%1 : 취소 [FAIL], 보내지 못한 전광판 : %2", "%1 : cancelled [FAIL], not served : %2"},
    {"RegistryCancelledBoard", "%1 : 취소 [FAIL], 전광판에 보내지 못했습니다", "%1 : cancelled [FAIL], the board was not served"},

    // schedule

    // render, editor

    // upload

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

    // transfer

    // movie converter

    // app
};

}  // namespace

const std::span<const TTextRow> ProgramTexts = kProgramTexts;

}  // namespace lang::rows
