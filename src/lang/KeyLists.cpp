/*
 * Builds the ordered key lists of the language files for three users: the main program's loader,
 * the movie converter and the writer of the default file. All three start from the one visit table
 * in LoaderVisits, which KeysOf flattens into entries for the chosen language. The converter and
 * the writer then apply their own differences, held in small tables of keys to drop, move or give
 * another text. The visit tables are built once on first use and stay unchanged, while each call
 * returns a new vector the caller may alter.
 */
#include "lang/KeyLists.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "lang/texts/TextRows.h"

namespace lang {
namespace {

// A visit of one section: its name in the Korean and in the English file, and its rows.
struct TSectionVisit {
  // The names may differ by language, and KeysOf picks one of them for the branch. They do not
  // identify a visit, because Effect occurs twice.
  const char* korean;
  const char* english;
  // A view, not a copy: the row table must outlive the visit. Copying a visit is therefore cheap,
  // and the address of the first row serves as the identity of a section wherever visits are
  // compared.
  std::span<const TTextRow> rows;
};

// The main program's loader, in reading order. Effect is visited twice: once for the advanced
// editor's caption, later for the effect names. The file-list texts stand in another section
// in English; the PLC texts are English only (their rows have no Korean text).
const std::vector<TSectionVisit>& LoaderVisits() {
  // The order here becomes the order of the resulting keys. A section added here reaches the
  // loader, the converter and the writer alike, unless the latter two filter it out.
  static const std::vector<TSectionVisit> visits = {
      {"MainMenu", "MainMenu", rows::MainMenu},
      {"MainButton", "MainButton", rows::MainButton},
      {"FormComport", "FormComport", rows::FormComport},
      {"FormControl", "FormControl", rows::FormControl},
      {"FormDDaySeting", "FormDDaySeting", rows::FormDDaySeting},
      {"FormEntSet", "FormEntSet", rows::FormEntSet},
      {"FormProtocol", "FormProtocol", rows::FormProtocol},
      {"FormPLCSet", "FormPLCSet", rows::FormPLCSet},
      {"FormServerDataTime", "FormServerDataTime", rows::FormServerDataTime},
      {"FormLog", "FormLog", rows::FormLog},
      {"FormMessageInfo", "FormMessageInfo", rows::FormMessageInfo},
      {"FormOnOffTime", "FormOnOffTime", rows::FormOnOffTime},
      {"FormSignSeting", "FormSignSeting", rows::FormSignSeting},
      {"FormEtcSeting", "FormEtcSeting", rows::FormEtcSeting},
      {"FormSignInput", "FormSignInput", rows::FormSignInput},
      {"FormText", "FormText", rows::FormText},
      {"FormTransfer", "FormTransfer", rows::FormTransfer},
      {"FormTransferOption", "FormTransferOption", rows::FormTransferOption},
      {"FormUserSet", "FormUserSet", rows::FormUserSet},
      {"FormAbout", "FormAbout", rows::FormAbout},
      {"FormTimeSet", "FormTimeSet", rows::FormTimeSet},
      {"KELMImage", "KELMImage", rows::KELMImage},
      {"FormGroupName", "FormGroupName", rows::FormGroupName},
      {"FormFont", "FormFont", rows::FormFont},
      {"FormKELMSetup", "FormKELMSetup", rows::FormKELMSetup},
      {"FormTempSetup", "FormTempSetup", rows::FormTempSetup},
      {"FormKELMType", "FormKELMType", rows::FormKELMType},
      {"FormMenuSetup", "FormMenuSetup", rows::FormMenuSetup},
      {"Effect", "Effect", rows::EffectCaption},
      {"FormKELMFileList", "KELMFileList", rows::FormKELMFileList},
      {"FormLEDSet", "FormLEDSet", rows::FormLEDSet},
      {"Message", "Message", rows::Message},
      {"MainGrid", "MainGrid", rows::MainGrid},
      {"FileType", "FileType", rows::FileType},
      {"Effect", "Effect", rows::EffectNames},
      {"Hint", "Hint", rows::Hint},
  };
  // The reference stays valid for the rest of the program, since the vector is a function-local
  // static that is filled on the first call.
  return visits;
}

// Keys of the main program that the movie converter does not read (windows it does not have).
const char* const kConverterSkips[] = {
    "MenuMacAddress", "MenuLANSetting", "MenuLEDSetting", "FormComportrbServer", "FormComportrbUDP",
    "FormSignSetingFactoryReset", "FormEtcSetingShow", "FormEtcSetingHide", "FormMacSettingCaption",
    "FormLANSettingCaption", "FormKELMSetupButton5", "FormKELMSetupLabel5", "FormMenuSetupLabel20",
    "FormMenuSetupLabel21", "FormMenuSetupLabel22", "FormMenuSetupLabel23", "FormMenuSetupLabel24",
    "FormMenuSetupLabel25", "FormLEDSetCaption", "FormLEDSetLabel1",
};

// The default file, in writing order: no PLC or LED section, the file-list texts under
// KELMFileList in both languages, and the effect names written into the Effect section that the
// editor caption opened.
const std::vector<TSectionVisit>& WriterVisits() {
  // The lambda lets the filtered list be built in several steps and still be const, and it runs
  // only on the first call.
  static const std::vector<TSectionVisit> visits = [] {
    std::vector<TSectionVisit> v;
    for (const TSectionVisit& s : LoaderVisits()) {
      // Compares row addresses rather than section names. Names are ambiguous for Effect, and
      // std::span has no equality operator.
      if (s.rows.data() == rows::FormPLCSet.data() || s.rows.data() == rows::FormLEDSet.data()) continue;
      if (s.rows.data() == rows::FormKELMFileList.data()) {
        // The same rows go in under new section names; the continue keeps the loader's own visit
        // from being added as well.
        v.push_back({"KELMFileList", "KELMFileList", s.rows});
        continue;
      }
      // Both Effect visits pass through here unchanged, so their keys stay apart in the list
      // although they carry the same section name.
      v.push_back(s);
    }
    return v;
  }();
  return visits;
}

// Keys the default file leaves out.
struct TWriterSkip {
  // A row acts in one language only. A key to be left out in both needs two rows, as
  // FormKELMFileListLabel3 has.
  TUiBranch branch;
  const char* key;
};
// Matched against the row's key, not against a separate English file key, so the same spelling
// works for both branches.
const TWriterSkip kWriterSkips[] = {
    {TUiBranch::English, "MenuKELMFileList"},
    {TUiBranch::English, "MenuLEDSetting"},
    {TUiBranch::Korean, "FormKELMFileListLabel3"},
    {TUiBranch::English, "FormKELMFileListLabel3"},
};

// Keys the default file writes before another key of their section.
struct TWriterMove {
  // Both keys are looked up in the whole list of the branch. If either is missing, or key already
  // stands earlier, the move does nothing.
  TUiBranch branch;
  const char* key;
  const char* before;
};
// In the Korean list the group-name button is lifted to the place directly before the connect
// button; the keys it passes shift back by one. The English list keeps the table order.
const TWriterMove kWriterMoves[] = {
    {TUiBranch::Korean, "FormUserSetbtnGroupName", "FormUserSetbtnConnect"},
};

// Rows the default file writes with another text than the loader's built-in one. A file written
// at one start is read at the next, so from then on these are the texts shown.
struct TWriterText {
  // One row replaces one text in one language. The other language keeps its built-in text unless
  // it has a row of its own, as FormKELMFileListLabel4 has for both.
  TUiBranch branch;
  const char* key;
  const char* text;
};
// Only the text is exchanged, never a key's position or section. A row whose key is not in the
// branch's list has no effect and is not reported, so a key must be spelled exactly as in the row
// tables.
const TWriterText kWriterTexts[] = {
    {TUiBranch::Korean, "MenuKELMDownload", "KELM펨웨어업그레이드"},
    {TUiBranch::English, "MenuProgramSeting", "Screen"},
    {TUiBranch::English, "MenuProgramSeting2", "Div. Screen"},
    {TUiBranch::English, "MenuOnline", "KELM Oline"},
    {TUiBranch::English, "MenuMenuSetup", "Setup Menu Display"},
    {TUiBranch::Korean, "BtnQualityText", "고급이미지편집"},
    {TUiBranch::English, "BtnConverter", "MVCV"},
    {TUiBranch::English, "FormComportrbUDP", "UDP Comm."},
    {TUiBranch::English, "FormComportLabel5", "IP Address :"},
    {TUiBranch::English, "FormComportLabel6", "Port             :"},
    {TUiBranch::Korean, "FormEntSetCaption", "KELM 프로토콜 시뮬레이션 창"},
    {TUiBranch::Korean, "FormEntSetLabel23", "6.2.문구글자코드"},
    {TUiBranch::English, "FormEntSetLabel15", "10.Dsplay Time"},
    {TUiBranch::English, "FormEntSetLabel21", "2.BG. Image"},
    {TUiBranch::English, "FormEntSetLabel29", "2.2.BG. Image"},
    {TUiBranch::English, "FormEntSetcbEnt", "Urgent Message"},
    {TUiBranch::English, "FormEntSetcbEnt2", "Normal Message"},
    {TUiBranch::English, "FormEntEffect21", "1Line"},
    {TUiBranch::English, "FormEntEffect23", "Horizontal"},
    {TUiBranch::Korean, "FormProtocolLabel21", "일반문구 페이지 개수등록"},
    {TUiBranch::Korean, "FormMessageLabel15", "세번째 문구"},
    {TUiBranch::Korean, "FormMessageLabel20", "네번째 문구"},
    {TUiBranch::Korean, "FormAdvTextCaption", "텍스트 편집"},
    {TUiBranch::Korean, "FormTextFormItem3", "수평(글자|글자)"},
    {TUiBranch::Korean, "FormTextFormItem6", "수직(글자|글자)"},
    {TUiBranch::Korean, "FormTimeSetLabel10", "Analog 시계 선택 :"},
    {TUiBranch::Korean, "FormTimeSetLabel11", "가로 위치 :"},
    {TUiBranch::Korean, "FormTimeSetLabel12", "세로 위치 :"},
    {TUiBranch::Korean, "FormTimeSetLabel17", "배경 이미지 표시"},
    {TUiBranch::English, "FormServerDataTimergKindItem2", "Nomarl"},
    {TUiBranch::English, "FormLogCaption", "Communication Log "},
    {TUiBranch::English, "FormSignSetinggbSignSize", "SignBoard Size"},
    {TUiBranch::English, "FormEtcSetingInforCaption", "Setup Display System Info."},
    {TUiBranch::English, "FormTextLabel26", "Total"},
    {TUiBranch::English, "FormKELMImageLabel3", "Special Schedule (.vt3)"},
    {TUiBranch::English, "FormFontLabel1", "Kinds of Font"},
    {TUiBranch::Korean, "FormKELMTypeLabel2", "Tarvix"},
    {TUiBranch::Korean, "FormMenuSetupCaption", "메뉴 설정 창"},
    {TUiBranch::Korean, "FormMenuSetupLabel1", "메뉴줄 표시선택"},
    {TUiBranch::Korean, "FormMenuSetupLabel6", "전체 표시 선택"},
    {TUiBranch::Korean, "FormMenuSetupLabel7", "전체 표시"},
    {TUiBranch::Korean, "FormMenuSetupLabel21", "다중통신설정"},
    {TUiBranch::Korean, "FormKELMFileListLabel4", "표출목록 열기"},
    {TUiBranch::English, "FormKELMFileListLabel4", "Open KELM Playlist"},
    {TUiBranch::Korean, "FormMainGrid13", "서버파일 저장경로"},
    {TUiBranch::English, "FormMainGrid19", "Div.EnterEffect"},
    {TUiBranch::English, "DirType10", "Left&Up"},
    {TUiBranch::English, "DirType13", "Left&Down"},
    {TUiBranch::English, "DirType14", "Right&Up"},
    {TUiBranch::English, "DirType15", "Right&Down"},
    {TUiBranch::English, "DirType17", "Hori&Side"},
    {TUiBranch::English, "DirType18", "Hori&Center"},
    {TUiBranch::English, "DirType19", "Vert&Side"},
    {TUiBranch::English, "DirType20", "Vert&Center"},
    {TUiBranch::English, "DirType21", "Hori&Side&Center"},
    {TUiBranch::English, "DirType22", "Vert&Side&Center"},
    {TUiBranch::English, "DirType32", "List"},
    {TUiBranch::Korean, "Message67", "Playlist"},
    {TUiBranch::Korean, "Message88", ""},
    {TUiBranch::Korean, "LogMessage26", "Sign Board Size Setting"},
    {TUiBranch::Korean, "LogMessage27", "System Reset"},
    {TUiBranch::English, "Message04", "Wrong signboard setup format."},
    {TUiBranch::English, "Message05", "Can't connected to Server"},
    {TUiBranch::English, "Message11", "Setup Bright"},
    {TUiBranch::English, "Message12", "Setup Check Time"},
    {TUiBranch::English, "Message14", "Control Nomarl Message Save State"},
    {TUiBranch::English, "Message29", "Send Reservation Playlist Data"},
    {TUiBranch::English, "Message33", "Wrong signboard setup format."},
    {TUiBranch::English, "Message34", "No more add contents."},
    {TUiBranch::English, "Message37", "Desc. is not designated."},
    {TUiBranch::English, "Message38", "No saved, because long size filename."},
    {TUiBranch::English, "Message39", "Folder, file is must be"},
    {TUiBranch::English, "Message40", "No Any file found."},
    {TUiBranch::English, "Message41", "Don't run 'analyzer.exe'"},
    {TUiBranch::English, "Message42", "Transfering retry"},
    {TUiBranch::English, "Message45", "Connected"},
    {TUiBranch::English, "Message46", "Serial ports are open or will not open."},
    {TUiBranch::English, "Message47", "Not connected"},
    {TUiBranch::English, "Message48", "Check the LAN communication"},
    {TUiBranch::English, "Message49", "Transfer Whole Board?"},
    {TUiBranch::English, "Message50", "Transfer Part Board"},
    {TUiBranch::English, "Message52", "Long size filename."},
    {TUiBranch::English, "Message53", "write filename less than 100 words."},
    {TUiBranch::English, "Message54", "Failed to find RBC file."},
    {TUiBranch::English, "Message55", "Empty a Board Setting"},
    {TUiBranch::English, "Message58", "Don't view Preview."},
    {TUiBranch::English, "Message61", "Can't transfer Reservation Playlist."},
    {TUiBranch::English, "Message62", "Can't transfer this Schedule File."},
    {TUiBranch::English, "Message63", "Empty a Group Name."},
    {TUiBranch::English, "Message74", "Save Server File Path?"},
    {TUiBranch::English, "Message75", "Release Auto Mode?"},
    {TUiBranch::English, "Message78", "Initialize KELM Setup?"},
    {TUiBranch::English, "Message79", "Upload KELM Playlist Data"},
    {TUiBranch::English, "Message82", "Copy Files in removable disk"},
    {TUiBranch::English, "Message84", "BPP(Bit Per Pixel) between Software Program and KELM is different."},
    {TUiBranch::English, "Message88", ""},
    {TUiBranch::English, "Message102", "The 3 color / full color image is included. Please remove from the Playlist."},
    {TUiBranch::English, "Message105", "Can not display images larger than the screen area signage"},
    {TUiBranch::English, "LogMessage01", "EixtProgram"},
    {TUiBranch::English, "LogMessage26", "Setting Sign Board Size"},
    {TUiBranch::English, "LogMessage27", "Reset System"},
};

// Compares the characters; == on two const char* would compare addresses. Neither argument may be
// null.
bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// May return null, which KeysOf takes to mean that the language lacks this row.
const char* TextOf(const TTextRow& row, TUiBranch branch) {
  return branch == TUiBranch::Korean ? row.korean : row.english;
}

// A row without an English key of its own shares one key between the languages. Korean uses the
// row's key in every case.
const char* FileKeyOf(const TTextRow& row, TUiBranch branch) {
  return branch == TUiBranch::English && row.englishKey ? row.englishKey : row.key;
}

// Flattens the visits in table order, section by section and row by row. Nothing is sorted or
// merged, so callers can rely on the position of a key when they write or move it.
std::vector<TKeyRef> KeysOf(const std::vector<TSectionVisit>& visits, TUiBranch branch) {
  std::vector<TKeyRef> keys;
  for (const TSectionVisit& visit : visits) {
    const char* section = branch == TUiBranch::Korean ? visit.korean : visit.english;
    for (const TTextRow& row : visit.rows) {
      const char* text = TextOf(row, branch);
      // Only a null text drops the row; an empty string is still a text and keeps its key. A
      // section whose rows all lack a text in this language contributes nothing, not even its
      // name.
      if (!text) continue;  // the branch does not read this key
      // Carries both the key used in the file and the row's own key. They differ only for English
      // rows with a separate English key, and the row's key lets a difference table name a row the
      // same way in both languages.
      keys.push_back({section, FileKeyOf(row, branch), row.key, text});
    }
  }
  return keys;
}

}  // namespace

// Case does not matter, but the whole name must match: "Korea" and "KOREA" give Korean, while
// "korean", an empty name and every other language give English.
TUiBranch BranchOfLanguage(const QString& languageName) {
  return languageName.toLower() == QLatin1String("korea") ? TUiBranch::Korean : TUiBranch::English;
}

// The unfiltered list, with the built-in texts as the row tables hold them.
std::vector<TKeyRef> LoaderKeys(TUiBranch branch) { return KeysOf(LoaderVisits(), branch); }

// Works on its own copy of the visits, as the loader's table is shared and must not gain the extra
// section. The copy holds views only, not the rows.
std::vector<TKeyRef> ConverterKeys(TUiBranch branch) {
  std::vector<TSectionVisit> visits;
  for (const TSectionVisit& visit : LoaderVisits()) {
    visits.push_back(visit);
    // The extra section has to be placed while visiting, so that its keys come out between the
    // file-list keys and those of FormLEDSet. The loader and the writer never get it.
    if (visit.rows.data() == rows::FormKELMFileList.data())  // the converter's own window follows
      visits.push_back({"FormFrame", "FormFrame", rows::FormFrame});
  }
  std::vector<TKeyRef> keys = KeysOf(visits, branch);
  // The skip list holds for both languages, unlike the writer's, and it is compared with entry,
  // where the writer compares with key. A plain scan of the short list for each key is enough
  // here.
  std::erase_if(keys, [](const TKeyRef& k) {
    return std::any_of(std::begin(kConverterSkips), std::end(kConverterSkips), [&](const char* s) { return Is(s, k.entry); });
  });
  return keys;
}

// Three steps on the flattened list: drop keys, move keys, then exchange texts. Dropping comes
// before moving, so a move that names a dropped key finds nothing and is passed over.
std::vector<TKeyRef> WriterKeys(TUiBranch branch) {
  // The few rows of differences by key, so the thousand keys are walked once, not once a row.
  std::unordered_set<std::string_view> skips;
  // The views point into string literals, which live as long as the program, so nothing is copied.
  // Hashing string_view compares contents, where const char* keys would compare addresses.
  for (const TWriterSkip& skip : kWriterSkips)
    if (skip.branch == branch) skips.insert(skip.key);
  std::unordered_map<std::string_view, const char*> texts;
  // If a key is listed twice for one language, the later row wins.
  for (const TWriterText& row : kWriterTexts)
    if (row.branch == branch) texts.insert_or_assign(row.key, row.text);

  // Starts from the writer's visits, so the PLC and LED sections are already gone before any key
  // is looked at.
  std::vector<TKeyRef> keys = KeysOf(WriterVisits(), branch);
  std::erase_if(keys, [&](const TKeyRef& k) { return skips.contains(k.key); });
  for (const TWriterMove& move : kWriterMoves) {
    if (move.branch != branch) continue;
    auto from = std::find_if(keys.begin(), keys.end(), [&](const TKeyRef& k) { return Is(k.key, move.key); });
    auto to = std::find_if(keys.begin(), keys.end(), [&](const TKeyRef& k) { return Is(k.key, move.before); });
    // The rotation needs to at or before from. A pair already in the wanted order, or with a
    // missing key, is left alone.
    if (from == keys.end() || to == keys.end() || from < to) continue;
    // Moves one element forward and keeps the order of the rest: with Connect, A, B, GroupName the
    // result is GroupName, Connect, A, B.
    std::rotate(to, from, from + 1);
  }
  // Keys without a replacement keep the built-in text. In the English list BtnConverter becomes
  // "MVCV", while the Korean list has no such row and leaves its text alone.
  for (TKeyRef& k : keys)
    if (auto text = texts.find(k.key); text != texts.end()) k.text = text->second;
  return keys;
}

}  // namespace lang
