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
    {"ScheduleItemsNotShown",
     "표시목록의 항목 %2개 중 %1개는 표시되지 않습니다.\r\n(표시목록은 최대 %3페이지, 1024개 항목까지 표시합니다.)\r\n"
     "표시되지 않은 항목은 그대로 남아\r\n저장할 때 표시된 항목 뒤에 함께 저장됩니다.",
     "%1 of the %2 items of the list are not shown\r\n(a list shows at most %3 pages and 1024 items).\r\n"
     "They stay in the list and are saved\r\nbehind the items shown."},
    {"ScheduleTooManyMessages",
     "표시목록에 일반문구가 %1개 있습니다.\r\n일반문구는 %2개까지 넣을 수 있습니다.\r\n모든 항목을 그대로 표시합니다.",
     "The list holds %1 general messages;\r\na list may hold %2 of them.\r\nEvery item is shown as it is."},
    {"ScheduleTailChanged",
     "표시목록을 연 뒤에 이 파일이 바뀌어\r\n표시되지 않은 항목 %1개를 함께 저장할 수 없습니다.\r\n"
     "저장하지 않았습니다. 표시목록을 다시 열어 주세요.",
     "This file changed after the list was opened,\r\nso its %1 items not shown cannot be saved with it.\r\n"
     "Nothing was saved: open the list again."},
    {"ScheduleRowWithoutItem",
     "%1번 행에 표시할 항목이 없어 표시목록을 저장하지 않았습니다.\r\n(%2)\r\n항목을 다시 선택하거나 행을 삭제해 주세요.",
     "Row %1 shows no item, so the list was not saved\r\n(%2).\r\nChoose its item again or delete the row."},
    {"ScheduleRowFileMissing", "%1 파일이 없습니다", "%1 cannot be found"},
    {"ScheduleRowNoItem", "항목을 선택하지 않았습니다", "no item has been chosen"},
    {"ScheduleRowKindUnknown", "종류 %1의 항목은 표시할 수 없습니다", "an item of kind %1 cannot be shown"},
    {"ScheduleItemFilesUnreadable",
     "표시목록을 저장했지만 다음 파일을 읽을 수 없어\r\n전송할 준비가 되지 않았습니다.\r\n%1",
     "The list was written, but it is not ready to send:\r\nthese item files cannot be read.\r\n%1"},
    {"ScheduleNotShownSaved", "표시되지 않은 항목 %1개를 표시목록 뒤에 함께 저장했습니다.",
     "%1 items not shown are saved behind the list."},

    // render, editor

    // upload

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
