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
    {"SchedulePictureFormat", "이 형식의 그림은 표시목록에 넣을 수 없습니다. BMP, JPG 또는 IMG 파일로 저장해 주세요.",
     "Pictures of this format cannot go into a playlist. Please save it as a BMP, JPG or IMG file."},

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
