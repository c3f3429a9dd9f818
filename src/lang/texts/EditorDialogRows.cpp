// Built-in texts of the editor, transfer and set-up dialogs.
// Each row: the key as the language file holds it, the Korean text, the English text (UTF-8).
// A null text: that language does not read the key.
#include "lang/texts/TextRows.h"

namespace lang::rows {
namespace {

// The captions of two windows sit here under different prefixes, FormTextCaption and
// FormAdvTextCaption; the table finds a text by its whole key, so the prefix plays no part in a
// lookup. TUiTextTable::SetText trims the key but not the text, which makes the leading blank of "
// File" and " Edit" part of the caption. Punctuation belongs to each form by itself:
// FormTextLabel18 ends in a colon in Korean and has none in English, so code showing it must not
// count on one.
const TTextRow kFormText[] = {
    {"FormTextCaption", "이미지 편집", "Image Editor"},
    {"FormAdvTextCaption", "테스트 편집", "Text Editor"},
    {"FormTextMenuFile", "파 일", " File"},
    {"FormTextMenuEdit", "편 집", " Edit"},
    {"FormTextMenuNew", "새 문구", "New"},
    {"FormTextMenuOpen", "열 기", "Open"},
    {"FormTextMenuSave", "저 장", "Save"},
    {"FormTextMenuSaveAs", "새 이름으로 저장", "SaveAs..."},
    {"FormTextMenuExit", "나가기", "Exit"},
    {"FormTextMenuUndo", "취 소", "Undo"},
    {"FormTextMenuCut", "잘라내기", "Cut"},
    {"FormTextMenuCopy", "복 사", "Copy"},
    {"FormTextMenuPaste", "붙여넣기", "Paste"},
    {"FormTextFormItem1", "기본화면", "Simple Screen"},
    {"FormTextFormItem2", "수평(그림|글자)", "Hori.(Img|Text)"},
    {"FormTextFormItem3", "수평화면분할", "Hori. Split Screen"},
    {"FormTextFormItem4", "글자|글자|글자", "Text|Text|Text"},
    {"FormTextFormItem5", "수직(그림|글자)", "Vert.(Img|Text)"},
    {"FormTextFormItem6", "수직화면분할", "Vert. Split Screen"},
    {"FormTextLabel1", "글자", "Text"},
    {"FormTextLabel2", "배경", "BG"},
    {"FormTextLabel3", "화면종류 :", "Screen Type :"},
    {"FormTextLabel4", "화면크기 :", "Screen Size :"},
    {"FormTextLabel5", "가로화면배수 :", "Horizon. Count :"},
    {"FormTextLabel6", "세로화면배수 :", "Vertical Count :"},
    {"FormTextLabel7", "분할화면크기 :", "Split Screen :"},
    {"FormTextLabel8", "수직글자위치 :", "Vertical Offset :"},
    {"FormTextLabel9", "배경이미지 파일 :", "BG Image File :"},
    {"FormTextLabel10", "원본표시", "Original"},
    {"FormTextLabel11", "화면크기", "Fit to Screen"},
    {"FormTextLabel12", "원본비율", "Fit to Ratio"},
    {"FormTextLabel13", "배경이미지 불러오기", "Import BG Image"},
    {"FormTextLabel14", "메인이미지 :", "Main Screen :"},
    {"FormTextLabel15", "분할이미지 :", "Split Screen :"},
    {"FormTextLabel16", "이미지 고급편집", "Advanced Edit"},
    {"FormTextLabel17", "문구 블록으로 입력", "Input Text By Block"},
    {"FormTextLabel18", "블럭 개수 :", "Block Count"},
    {"FormTextLabel19", "X시작 :", "X Pos."},
    {"FormTextLabel20", "Y시작 :", "Y Pos."},
    {"FormTextLabel21", "폭 :", "Width"},
    {"FormTextLabel22", "높이 :", "Height"},
    {"FormTextLabel23", "블럭", "Block"},
    {"FormTextLabel24", "GIF 편집", "GIF Edit"},
    {"FormTextLabel25", "특정", "Specific"},
    {"FormTextLabel26", "전체", "Toltal"},
    {"FormTextBtnSBPreview", "미리보기", "Preview"},
    {"FormTextBtnSBPainter", "그림판", "Painter"},
};

// The caption numbers do not follow the course of a transfer: 1 is the start, 3 the running state
// and 2 the end. Pick a caption by its own key, not by counting up. Of the two rates, label 1 is
// for all files together and label 2 for a single file.
const TTextRow kFormTransfer[] = {
    {"FormTransferCaption1", "송신 시작", "Start Transfer"},
    {"FormTransferCaption2", "송신 끝", "End Transfer"},
    {"FormTransferCaption3", "송신 중...", "Transfering..."},
    {"FormTransferLabel1", "전체 파일 전송률", "Total files Rate"},
    {"FormTransferLabel2", "개별 파일 전송률", "Single file Rate"},
};

// The two selection choices are keyed by name instead of number, and the small "rb" is part of the
// key. The table's hash compares keys case by case and only outer blanks are trimmed, so
// FormTransferOptionRbSelectAll would find nothing.
const TTextRow kFormTransferOption[] = {
    {"FormTransferOptionCaption", "전송 파일 선택 창", "Transfer File Selection"},
    {"FormTransferOptionLabel1", "전송 표시목록 :", "Playlist :"},
    {"FormTransferOptionLabel2", "이미 전송된 파일 목록 - 선택하면 다시 재전송됩니다.", ""},
    {"FormTransferOptionrbSelectAll", "전체 선택", "All Check"},
    {"FormTransferOptionrbUnselectAll", "전체 해제", "None"},
};

// Several of these keys serve the sign list window through kSignListTexts in MainWindowTexts.cpp,
// but its btnConnect takes FormComportButton3 and not FormUserSetbtnConnect. Grid12 and Grid13 are
// more than column heads: BoardSizePanelText puts them behind the board's height and width, so in
// English a height of 2 and a width of 6 read "(2R x 6C)". Changing either text changes that panel
// too.
const TTextRow kFormUserSet[] = {
    {"FormUserSetCaption", "KELM 통신 목록 창", "KELM List Set"},
    {"FormUserSetbtnCheck", "체크 선택 박스", "All Check"},
    {"FormUserSetbtnConnect", "연결상태", "Connection"},
    {"FormUserSetbtnGroupName", "그룹 이름 수정", "Modify Group Name"},
    {"FormUserSetbtnOpen", "열    기", "Open"},
    {"FormUserSetbtnSave", "저    장", "Save"},
    {"FormUserSetbtnSaveAs", "새로저장", "SaveAs"},
    {"FormUserSetbtnAdd", "추    가", "Add"},
    {"FormUserSetbtnModify", "수    정", "Modify"},
    {"FormUserSetbtnDelete", "삭    제", "Delete"},
    {"FormUserSetbtnDupe", "복    사", "Dupe"},
    {"FormUserSetbtnLog", "로그파일", "LogFileOpen"},
    {"FormUserSetbtnKELMSet", "KELM 설정 전송", "Screen Size Send"},
    {"FormUserSetGrid1", "번호", "No."},
    {"FormUserSetGrid2", "선  택", "Select"},
    {"FormUserSetGrid3", "전광판이름", "KELM"},
    {"FormUserSetGrid4", "그룹이름", "GroupName"},
    {"FormUserSetGrid5", "연결상태", "Connected"},
    {"FormUserSetGrid6", "COM / IP", "COM / IP"},
    {"FormUserSetGrid7", "Baud / Port", "Baud / Port"},
    {"FormUserSetGrid8", "DDNS", "DDNS"},
    {"FormUserSetGrid9", "전광판크기", "Screen Size"},
    {"FormUserSetGrid10", "전광판주소", "Board Addr"},
    {"FormUserSetGrid11", "전광판설명", "Notice"},
    {"FormUserSetGrid12", "단", "R"},
    {"FormUserSetGrid13", "열", "C"},
};

// Two numbered label series run side by side: FormAboutLabel1 and FormAbouttsFolderLabel1 are
// separate entries, so the "tsFolder" part must not be dropped from a key. The blanks before the
// colons in the folder labels are part of the texts and differ between the two languages; trimming
// them changes the width of what is shown.
const TTextRow kFormAbout[] = {
    {"FormAboutCaption", "정보 창", "Folder Info."},
    {"FormAboutBVerCheck", "버전 읽기", "Ver. Read"},
    {"FormAboutLabel1", "", ""},
    {"FormAboutLabel2", "밝은 전광판, 선명한 메시지", "Bright boards, clear messages"},
    {"FormAboutLabel3", "Program Ver", "Program Ver"},
    {"FormAboutLabel4", "상표등록 : 제 40-0871234", "Trademark Registration : 40-0871234"},
    {"FormAboutLabel5", "support@vantoric.example", "support@vantoric.example"},
    {"FormAbouttsProductCaption", "제품정보", "Product Info."},
    {"FormAbouttsFolderCaption", "폴더정보", "Folder Info."},
    {"FormAbouttsFolderLabel1", "표시목록      :", "PlayList Files      :"},
    {"FormAbouttsFolderLabel2", "이미지 :", "Image Files    :"},
    {"FormAbouttsFolderLabel3", "그래픽이미지 :", "Graphic Image Files :"},
    {"FormAbouttsFolderLabel4", "동영상 :", "Video Files   :"},
    {"FormAbouttsFolderLabel5", "통신기록      :", "Log Files           :"},
    {"FormAbouttsFolderLabel6", "SD메모리     :", "SDMemory Files      :"},
    {"FormAbouttsFolderLabel7", "폰트파일      :", "Font Files          :"},
    {"FormAbouttsFolderLabel8", "", ""},
    {"FormAbouttsFolderLabel9", "", ""},
    {"FormAbouttsFolderLabel10", "", ""},
};

// The number of a colour is part of its key: 1 is Black, 8 White and 16 RedViolet. A colour put in
// the middle would shift the keys of those behind it and give their numbers other names, so a new
// one belongs at the end under the next free number. Label1 and Label11 name the same position in
// Korean, one without and one with a colon, and need two keys because a key holds a single text.
const TTextRow kFormTimeSet[] = {
    {"FormTimeSetCaption", "정보문구 설정창 - 현재날짜, 시간, D-Day, 온도, 습도", "Info. Text Format Set - Time, D-Day, Temperature, Humidity"},
    {"FormTimeSetTitle1", "정보문구 1", "Information 1"},
    {"FormTimeSetTitle2", "정보문구 2", "Information 2"},
    {"FormTimeSetTitle3", "정보문구 3", "Information 3"},
    {"FormTimeSetcbLine1", "섹션1", "Section 1"},
    {"FormTimeSetcbLine2", "섹션2", "Section 2"},
    {"FormTimeSetcbLine3", "섹션3", "Section 3"},
    {"FormTimeSetcbLine4", "섹션4", "Section 4"},
    {"FormTimeSetLabel1", "가로위치", "Horizon Pos."},
    {"FormTimeSetLabel2", "세로위치", "Vertical Pos."},
    {"FormTimeSetLabel3", "폰트크기 :", "Font"},
    {"FormTimeSetLabel4", "코드표", "Code"},
    {"FormTimeSetLabel5", "코드색상", "CodeColor"},
    {"FormTimeSetLabel6", "공백갯수", "BlankCount"},
    {"FormTimeSetLabel7", "정보문구 서식", "Info Format"},
    {"FormTimeSetLabel8", "D-Day 날짜 :", "D-Day Date :"},
    {"FormTimeSetLabel9", "초기값 Load", "Init. Load"},
    {"FormTimeSetLabel10", "Analog시계 선택 :", "Analog Clock Display"},
    {"FormTimeSetLabel11", "가로위치 :", "Horizon Pos. :"},
    {"FormTimeSetLabel12", "세로위치 :", "Vertical Pos. :"},
    {"FormTimeSetLabel13", "Analog 시계 파일 :", "Analog Clock File :"},
    {"FormTimeSetLabel14", "정보문구 파일 경로 :", "Info. Text File Path :"},
    {"FormTimeSetLabel15", "Analog 시계 표시", "Analog Clock"},
    {"FormTimeSetLabel16", "D-Day 날짜 설정", "D-Day Setup"},
    {"FormTimeSetLabel17", "배경이미지 표시", "Background Image"},
    {"FormTimeSetColor1", "검  정", "Black"},
    {"FormTimeSetColor2", "적  색", "Red"},
    {"FormTimeSetColor3", "녹  색", "Green"},
    {"FormTimeSetColor4", "노  랑", "Yellow"},
    {"FormTimeSetColor5", "파  랑", "Blue"},
    {"FormTimeSetColor6", "분  홍", "Pink"},
    {"FormTimeSetColor7", "청  록", "BlueGreen"},
    {"FormTimeSetColor8", "흰  색", "White"},
    {"FormTimeSetColor9", "갈  색", "Brown"},
    {"FormTimeSetColor10", "다  홍", "OrangeRed"},
    {"FormTimeSetColor11", "주  황", "Orange"},
    {"FormTimeSetColor12", "주황빛노랑", "OrangeYellow"},
    {"FormTimeSetColor13", "연  두", "GreenYellow"},
    {"FormTimeSetColor14", "남  색", "BlueViolet"},
    {"FormTimeSetColor15", "보  라", "Violet"},
    {"FormTimeSetColor16", "자  주", "RedViolet"},
};

// The array and its span have no "Form" in their names, while the keys start with FormKELMImage; a
// lookup needs the key's spelling. An item's number is not its length in minutes: item 1 means no
// display, item 2 one minute, item 3 five and item 4 ten. The file extensions are typed into the
// labels, so they have to be changed here by hand if a list's extension changes.
const TTextRow kKELMImage[] = {
    {"FormKELMImageCaption", "배경화면 표시목록 전송창", "KELM BG Playlist Transfer"},
    {"FormKELMImageLabel1", "배경화면 표시목록 (.bgp)", "KELM BG Playlist (.bgp)"},
    {"FormKELMImageLabel2", "예약 표시목록 (.pla)", "Reservation Playlist (.pla)"},
    {"FormKELMImageLabel3", "Special 표시목록 (.vt3)", "Special Playlist (.vt3)"},
    {"FormKELMImageLabel4", "광고표시주기 :", "Advertising Display cycle :"},
    {"FormKELMImageItem1", "표시안함", "None"},
    {"FormKELMImageItem2", "1분", "1min"},
    {"FormKELMImageItem3", "5분", "5min"},
    {"FormKELMImageItem4", "10분", "10min"},
};

// The exit button has its own entry here although FormTextMenuExit holds the same two texts: keys
// are unique across sections but texts may repeat, so one can be reworded without touching the
// other.
const TTextRow kFormGroupName[] = {
    {"FormGroupNameCaption", "그룹 이름 수정 창", "Group Name Editor"},
    {"FormGroupNameLabel1", "그룹이름 :", "Group Name :"},
    {"FormGroupNameLabel2", "수정할 이름", "Modified Name"},
    {"FormGroupNameButton1", "이름수정", "Modify"},
    {"FormGroupNameButton2", "나가기", "Exit"},
};

// The label numbers run one ahead of the fonts: FormFontLabel2 is the path of font 1 and
// FormFontLabel5 that of font 4, while labels 1 and 6 are headings for choices. The seven items
// are the font kinds, and an item's number has no tie to the number of a font path.
const TTextRow kFormFont[] = {
    {"FormFontCaption", "폰트 전송 창", "KELM Font Transfer"},
    {"FormFontLabel1", "언어 선택", "Select Font"},
    {"FormFontLabel2", "폰트1 경로", "Font File Path"},
    {"FormFontLabel3", "폰트2 경로", "Font2 File Path"},
    {"FormFontLabel4", "폰트3 경로", "Font3 File Path"},
    {"FormFontLabel5", "폰트4 경로", "Font4 File Path"},
    {"FormFontLabel6", "폰트 선택", "Font Selection"},
    {"FormFontItem1", "영어(ASCII)", "English(ASCII)"},
    {"FormFontItem2", "유니코드 한글완성형", "UniCode Wansung"},
    {"FormFontItem3", "유니코드 일본어", "UniCode Japanese"},
    {"FormFontItem4", "유니코드 중국어", "UniCode Chinese"},
    {"FormFontItem5", "한글조합형", "Johap"},
    {"FormFontItem6", "사용자폰트", "UserFont"},
    {"FormFontItem7", "유니코드전체", "UniCode"},
};

// Captions of three windows share this section, two of them under the prefixes FormMacSetting and
// FormLANSetting. FormKELMSetupButton2 is also the caption of the main window's mmKELMTimeRead
// item, so a new wording shows up in both places. Labels 3 and 4 carry the same text under two
// keys, which leaves each label free to change alone.
const TTextRow kFormKELMSetup[] = {
    {"FormKELMSetupCaption", "메뉴모음 창", "Menu Window"},
    {"FormMacSettingCaption", "MacAddress 설정 창", "Setup MacAddress Window"},
    {"FormLANSettingCaption", "LAN 설정 창", "Setup LAN Window"},
    {"FormKELMSetupButton1", "KELM 설정", "KELM Setup"},
    {"FormKELMSetupButton2", "KELM 시간 읽기", "KELM Time Read"},
    {"FormKELMSetupButton3", "신호출력", "Send Output Signal"},
    {"FormKELMSetupButton4", "포트 열기", "Open Port"},
    {"FormKELMSetupButton5", "자동전송", "Auto Setup"},
    {"FormKELMSetupLabel1", "KELM 접속", "Connect KELM"},
    {"FormKELMSetupLabel2", "KELM 표시목록 :", "KELM Playlist :"},
    {"FormKELMSetupLabel3", "x 100ms", "x 100ms"},
    {"FormKELMSetupLabel4", "x 100ms", "x 100ms"},
    {"FormKELMSetupLabel5", "자동전송목록", "Auto Setup List"},
};

// Buttons 1 and 2 set and read the correction, 4 and 5 set and read the automatic values, and
// button 3 stands alone between them for reading the temperature. The labels pair up as well: 1
// and 2 are the plus and minus correction, 3 and 4 the ON and OFF temperature. Swapping two texts
// of a pair would label a control with the opposite action or value.
const TTextRow kFormTempSetup[] = {
    {"FormTempSetupCaption", "온도 설정 창", "Temperature Set"},
    {"FormTempSetupButton1", "온도 보정값 설정", "Setup Cor."},
    {"FormTempSetupButton2", "온도 보정값 읽기", "Read Cor."},
    {"FormTempSetupButton3", "온도 읽기", "Read Temp"},
    {"FormTempSetupButton4", "자동 온도값 설정", "Setup Auto Temp"},
    {"FormTempSetupButton5", "자동 온도값 읽기", "Read Auto Temp"},
    {"FormTempSetupLabel1", "+ 보정값", "+ Cor. Value"},
    {"FormTempSetupLabel2", "- 보정값", "- Cor. Value"},
    {"FormTempSetupLabel3", "ON 온도", "ON Temp"},
    {"FormTempSetupLabel4", "OFF 온도", "OFF Temp"},
};

// The three button rows fill the fourth field, englishKey: the Korean branch reads
// FormKELMTypeButton1 where the English branch reads FormKELMTypeRadioButton1. The rows below
// leave that field at its nullptr default and use one key for both languages. When renaming a
// button entry, treat its two keys separately.
const TTextRow kFormKELMType[] = {
    {"FormKELMTypeCaption", "KELM Type 설정 창", "Setup KELM Type Window"},
    {"FormKELMTypeButton1", "KELM-A", "KELM-A", "FormKELMTypeRadioButton1"},
    {"FormKELMTypeButton2", "KELM-B", "KELM-B", "FormKELMTypeRadioButton2"},
    {"FormKELMTypeButton3", "KELM-C", "KELM-C", "FormKELMTypeRadioButton3"},
    {"FormKELMTypeLabel1", "GPS 사용", "Used GPS"},
    {"FormKELMTypeLabel2", "Vantoric", "Vantoric"},
    {"FormKELMTypeLabel3", "KELM통신목록설정", "Setup KELM"},
    {"FormKELMTypeLabel4", "외부 장비 연동", "Link External"},
};

// FormMenuSetupLabel13 is used outside this dialog too: kMainWindowTexts takes it as the hint of
// the main window's Label25. Labels 20 to 25 belong to the choice of communication, with label 22
// as its heading, so the numbers follow the topics and a new label goes at the end instead of
// between them.
const TTextRow kFormMenuSetup[] = {
    {"FormMenuSetupCaption", "메뉴 표시 설정 창", "Menu Settings window"},
    {"FormMenuSetupLabel1", "메뉴 표시 선택", "Select Menu Bar"},
    {"FormMenuSetupLabel2", "아이콘 표시선택", "Others"},
    {"FormMenuSetupLabel3", "표시목록 추가 아이콘", "Add Playlist Icon"},
    {"FormMenuSetupLabel4", "메뉴모음창 아이콘", "Setting Tools Icon"},
    {"FormMenuSetupLabel5", "분할화면효과, 효과방향", "Div. Effect/Direction"},
    {"FormMenuSetupLabel6", "메뉴 그룹 선택", "Select Menu Group"},
    {"FormMenuSetupLabel7", "전체 메뉴", "All Menu"},
    {"FormMenuSetupLabel8", "텍스트이미지 전용", "Simply Text Only"},
    {"FormMenuSetupLabel9", "프로토콜 전용", "Protocol Simumation Only"},
    {"FormMenuSetupLabel10", "파일 경로 :", "File Path :"},
    {"FormMenuSetupLabel11", "정보문구 개수 선택", "Number of Info."},
    {"FormMenuSetupLabel12", "미리보기 초기 화면 크기", "Initial Preview Size"},
    {"FormMenuSetupLabel13", "전광판 시간 읽기", "Read LED Sign Time"},
    {"FormMenuSetupLabel14", "로그 보기", "Show Log Window"},
    {"FormMenuSetupLabel15", "텍스트 화면 창 :", "Text Preview :"},
    {"FormMenuSetupLabel16", "표시 파일 보기 창 :", "Contents Preview :"},
    {"FormMenuSetupLabel17", "미리 보기 팝업 창 :", "Preview :"},
    {"FormMenuSetupLabel18", "배경효과 번호 선택", "Select B.G. Effect Number"},
    {"FormMenuSetupLabel19", "KELM Address 보기", "Show KELM Address"},
    {"FormMenuSetupLabel20", "싱글통신설정", "Setup Single KELM"},
    {"FormMenuSetupLabel21", "멀티통신설정", "Setup Multi KELM"},
    {"FormMenuSetupLabel22", "통신방식", "Select Communication"},
    {"FormMenuSetupLabel23", "LAN통신", "LAN Com."},
    {"FormMenuSetupLabel24", "USB메모리저장", "Save USB Memory"},
    {"FormMenuSetupLabel25", "HDMI인터페이스", "HDMI Interface"},
};

// A section of a single row is still an array, so it gets a span like the others and can be walked
// by the same loop. The key begins with FormEffect, unlike the array's name.
const TTextRow kEffectCaption[] = {
    {"FormEffectCaption", "고급표시목록 설정 창", "Advanced Playlist Set"},
};

// Label 1 is the short form of "download", while labels 2 and 3 name the whole action on the
// playlist: fetch it from the board, then open it. They are separate texts, so a change of wording
// has to be made in each.
const TTextRow kFormKELMFileList[] = {
    {"FormKELMFileListCaption", "KELM 파일목록 창", "KELM Playlist Window"},
    {"FormKELMFileListLabel1", "받아오기", "Download"},
    {"FormKELMFileListLabel2", "표출목록 받아오기", "Download KELM Playlist"},
    {"FormKELMFileListLabel3", "표출목록 열기", "Open KELM Playlist"},
    {"FormKELMFileListLabel4", "", ""},
    {"FormKELMFileListLabel5", "", ""},
};

// The caption names the dialog and the one label stands before the memo. A further text needs only
// a row here, since the span below takes its length from the array.
const TTextRow kFormLEDSet[] = {
    {"FormLEDSetCaption", "KELM 표출신호 설정 창", "Setup KELM Display Type Window"},
    {"FormLEDSetLabel1", "메모 :", "Memo :"},
};

}  // namespace

// A span holds only a pointer and a length. The arrays have static storage, so the spans stay
// valid for the whole run, although the arrays' names cannot be reached from outside this file. A
// const object at namespace scope would have internal linkage by default; extern makes it visible
// to the other files.
extern const std::span<const TTextRow> FormText{kFormText};
// The length comes from the array's type: FormTransfer covers 5 rows today and 6 once a row is
// added, with no count to keep in step.
extern const std::span<const TTextRow> FormTransfer{kFormTransfer};
extern const std::span<const TTextRow> FormTransferOption{kFormTransferOption};
extern const std::span<const TTextRow> FormUserSet{kFormUserSet};
extern const std::span<const TTextRow> FormAbout{kFormAbout};
extern const std::span<const TTextRow> FormTimeSet{kFormTimeSet};
// The name must match the declaration in TextRows.h, which also goes without "Form".
extern const std::span<const TTextRow> KELMImage{kKELMImage};
extern const std::span<const TTextRow> FormGroupName{kFormGroupName};
extern const std::span<const TTextRow> FormFont{kFormFont};
extern const std::span<const TTextRow> FormKELMSetup{kFormKELMSetup};
extern const std::span<const TTextRow> FormTempSetup{kFormTempSetup};
extern const std::span<const TTextRow> FormKELMType{kFormKELMType};
extern const std::span<const TTextRow> FormMenuSetup{kFormMenuSetup};
// Holds the caption row only; EffectNames is a separate span in TextRows.h.
extern const std::span<const TTextRow> EffectCaption{kEffectCaption};
extern const std::span<const TTextRow> FormKELMFileList{kFormKELMFileList};
extern const std::span<const TTextRow> FormLEDSet{kFormLEDSet};

}  // namespace lang::rows
