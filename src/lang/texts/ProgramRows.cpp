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
    {"MessagesMeasureNone",
     "설정된 측정 정보가 없습니다 (MeasFileCount 0). 프로그램을 종료한 후 Vantoric.ini 파일의 [USER] 항목에 "
     "MeasFileCount=측정 정보 수(1~8)를 적고 다시 시작해 주세요.",
     "No measurement info is set up (MeasFileCount is 0). Close the program, write the number of infos, 1 to 8, "
     "as MeasFileCount in section [USER] of Vantoric.ini, and start it again."},

    // control
    {"ControlLanUnusable", "사용불가", "Unusable"},
    {"ControlLanUsable", "사용가능", "Usable"},

    // transfer

    // movie converter

    // app
    {"AppPopupClose", "표시목록 닫기", "Close Playlist"},
};

}  // namespace

const std::span<const TTextRow> ProgramTexts = kProgramTexts;

}  // namespace lang::rows
