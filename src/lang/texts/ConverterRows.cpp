// Built-in texts of the movie converter's own window, read only by the converter.
// Each row: key, Korean text, English text (UTF-8); a null text: that language does not read the key.
#include "lang/texts/TextRows.h"

namespace lang::rows {
namespace {

const TTextRow kFormFrame[] = {
    {"FormFrameCaption", "동영상 편집 창", "Movie Editor Window"},
    {"FormFrameMenu1", "새로 열기", "Open"},
    {"FormFrameMenu2", "재      생", "Play"},
    {"FormFrameMenu3", "편      집", "Edit"},
    {"FormFrameMenu4", "환경  설정", "Setup"},
    {"FormFrameMenu5", "도  움  말", "Help"},
    {"FormFrameMenu6", "", nullptr},
    {"FormFrameLabel1", "시작 위치 :", "Start Pos :"},
    {"FormFrameLabel2", "재생 위치 :", "Play Pos :"},
    {"FormFrameLabel3", "종료 위치 :", "End Pos :"},
    {"FormFrameLabel4", "캡쳐 시작", "Start Capture"},
    {"FormFrameLabel5", "초", "Sec"},
    {"FormFrameLabel6", "프레임", "Frame"},
    {"FormFrameLabel7", "삭제", "Del"},
    {"FormFrameLabel8", "초기화", "Area Del"},
    {"FormFrameLabel9", "X위치:", "XPos.:"},
    {"FormFrameLabel10", "Y위치", "YPos.:"},
    {"FormFrameLabel11", "높이", "Height:"},
    {"FormFrameLabel12", "넓이", "Width:"},
    {"FormFrameLabel13", "화질", "Definition"},
    {"FormFrameLabel14", "선명하게", "Sharp"},
    {"FormFrameLabel15", "부드럽게", "Smooth"},
    {"FormFrameLabel16", "초당 프레임 수:", "Frame / Sec:"},
    {"FormFrameLabel17", "캡쳐 정지", "Stop Capture"},
};

}  // namespace

extern const std::span<const TTextRow> FormFrame{kFormFrame};

}  // namespace lang::rows
