/*
 * Builds the converter's key-to-text table from a fixed list of rows, each with a Korean and an
 * English default. The language name picks both the file to read and the column of defaults, and a
 * text found in the file wins over its default. The result is keyed by the text key alone, without
 * the section.
 */
#include "movie/ConverterTexts.h"

#include "platform/FileNames.h"
#include "platform/IniFile.h"

namespace movie {
namespace {
// The section and key locate the text in the language file; the other two are its defaults. As the
// section is dropped from the result, a key must not occur twice, even in different sections: the
// later row would replace the earlier.
struct TTextRow {
  const char* section;
  const char* key;
  const char* korean;
  const char* english;
};

// Every text the converter shows, with its built-in texts.
const TTextRow kTexts[] = {
    {"MainMenu", "MenuFile", "파    일", "File"},
    {"MainButton", "BtnPClose", "프로그램 종료", "Exit"},
    {"FormText", "FormTextMenuOpen", "열 기", "Open"},
    {"FormText", "FormTextMenuSave", "저 장", "Save"},
    {"FormText", "FormTextMenuSaveAs", "새 이름으로 저장", "SaveAs..."},
    {"FormText", "FormTextLabel10", "원본표시", "Original"},
    {"FormText", "FormTextLabel11", "화면크기", "Fit to Screen"},
    {"FormText", "FormTextLabel12", "원본비율", "Fit to Ratio"},
    {"FormEtcSeting", "FormSignSetingLabel1", "가로 :", "Width :"},
    {"FormEtcSeting", "FormSignSetingLabel2", "세로 :", "Height :"},
    {"FormEtcSeting", "FormEtcSetingProgramType", "픽셀당 비트수(BPP) :", "Bit Per Pixel(BPP) :"},
    {"Message", "MessageCaption", "메세지 창", "Message Window"},
    {"Message", "MessageButton03", "취소", "Cancel"},
    {"Message", "MessageButton04", "확인", "Confirm"},
    {"Message", "Message31", "파일을 읽을 수 없습니다.", "Can't read file."},
    {"Message", "Message32", "파일을 저장 할 수 없습니다.", "Can't save file."},
    {"Message", "Message53", "100글자 이내로 적어주세요.", "Write filename within 100 characters."},
    {"Message", "Message98", "이미지 변환중입니다.", "Image is in the process."},
    {"Message", "Message108", "Vantoric.exe를 먼저 실행한 후에실행해 주세요.", "Please Vantoric.exe first run after run."},
    {"FileType", "FileType5", "동영상", "Video"},
    {"FormFrame", "FormFrameCaption", "동영상 편집 창", "Movie Editor Window"},
    {"FormFrame", "FormFrameMenu1", "새로 열기", "Open"},
    {"FormFrame", "FormFrameMenu2", "재      생", "Play"},
    {"FormFrame", "FormFrameMenu3", "편      집", "Edit"},
    {"FormFrame", "FormFrameMenu4", "환경  설정", "Setup"},
    {"FormFrame", "FormFrameMenu5", "도  움  말", "Help"},
    {"FormFrame", "FormFrameLabel1", "시작 위치 :", "Start Pos :"},
    {"FormFrame", "FormFrameLabel2", "재생 위치 :", "Play Pos :"},
    {"FormFrame", "FormFrameLabel3", "종료 위치 :", "End Pos :"},
    {"FormFrame", "FormFrameLabel4", "캡쳐 시작", "Start Capture"},
    {"FormFrame", "FormFrameLabel5", "초", "Sec"},
    {"FormFrame", "FormFrameLabel6", "프레임", "Frame"},
    {"FormFrame", "FormFrameLabel7", "삭제", "Del"},
    {"FormFrame", "FormFrameLabel8", "초기화", "Area Del"},
    {"FormFrame", "FormFrameLabel9", "X위치:", "XPos.:"},
    {"FormFrame", "FormFrameLabel10", "Y위치", "YPos.:"},
    {"FormFrame", "FormFrameLabel11", "높이", "Height:"},
    {"FormFrame", "FormFrameLabel12", "넓이", "Width:"},
    {"FormFrame", "FormFrameLabel13", "화질", "Definition"},
    {"FormFrame", "FormFrameLabel14", "선명하게", "Sharp"},
    {"FormFrame", "FormFrameLabel15", "부드럽게", "Smooth"},
    {"FormFrame", "FormFrameLabel16", "초당 프레임 수:", "Frame / Sec:"},
    {"FormFrame", "FormFrameLabel17", "캡쳐 정지", "Stop Capture"},
};
}  // namespace

// Returns one entry for each row of kTexts, whatever the file holds; a key that is only in the
// file is not picked up.
QHash<QString, QString> LoadConverterTexts(const QString& language) {
  // Only this test ignores letter case. "Korea" selects the Korean defaults, while the file name
  // below keeps the spelling given, vt_Korea.ini.
  const bool korean = language.toLower() == "korea";
  const platform::TIniFile file(platform::ProgramFile("Sys/lang/vt_" + language + ".ini"));
  QHash<QString, QString> texts;
  for (const TTextRow& row : kTexts) {
    // The literals are decoded as UTF-8, so this source must stay in that encoding or the Korean
    // defaults break.
    const QString def = QString::fromUtf8(korean ? row.korean : row.english);
    // With "english" and no FormFrameLabel7 in the file, the entry becomes "Del"; with "korea" it
    // becomes "삭제".
    texts.insert(row.key, file.ReadString(row.section, row.key, def));
  }
  return texts;
}

}  // namespace movie
