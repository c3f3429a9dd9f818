// The built-in key lists and texts: how many keys each section holds per language in the
// loader, the converter and the default file, which rows the default file words otherwise,
// and that every text survives code page 949.
#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <cstring>

#include "lang/KeyLists.h"
#include "lang/NameTables.h"
#include "platform/CodePage.h"

using namespace lang;

namespace {

// Tests loop over both, as the key lists differ between the languages in length, section names and
// wording.
const TUiBranch kBranches[] = {TUiBranch::Korean, TUiBranch::English};

const char* Name(TUiBranch b) { return b == TUiBranch::Korean ? "Korean" : "English"; }

// Keys per section, in order of first appearance, summed over repeated visits.
QList<QPair<QString, int>> CountBySection(const std::vector<TKeyRef>& keys) {
  QList<QPair<QString, int>> counts;
  for (const TKeyRef& k : keys) {
    // A new count opens whenever the section differs from that of the key before, so a section
    // visited twice with others between gives two counts. Effect does: 1 key early, 71 later.
    // Within one visit the keys add up.
    if (counts.isEmpty() || counts.back().first != k.section) counts.push_back({k.section, 0});
    ++counts.back().second;
  }
  return counts;
}

// Looks a key up by exact comparison, blanks included, and returns the first match or null. The
// pointer goes into keys itself, so keep that vector alive while using it.
const TKeyRef* Find(const std::vector<TKeyRef>& keys, const char* key) {
  for (const TKeyRef& k : keys)
    if (std::strcmp(k.key, key) == 0) return &k;
  return nullptr;
}

QString TextOf(const std::vector<TKeyRef>& keys, const char* key) {
  const TKeyRef* k = Find(keys, key);
  // The marker keeps an absent key apart from one whose text is empty, such as EffectType14. The
  // text is copied out, so a temporary list may be passed in.
  return k ? QString::fromUtf8(k->text) : QStringLiteral("<missing>");
}

}  // namespace

// Section visits of the main program's loader: name, Korean keys, English keys.
struct TSectionCount {
  // Null where the branch has no such section. The two names differ where the languages file the
  // same texts under different sections, as with FormKELMFileList and KELMFileList.
  const char* korean;
  const char* english;
  int koreanKeys;
  int englishKeys;
};

// The order is part of the expectation, because the lists are compared element by element. Effect
// stands twice for its two visits.
const TSectionCount kLoaderCounts[] = {
    {"MainMenu", "MainMenu", 44, 44}, {"MainButton", "MainButton", 51, 51},
    {"FormComport", "FormComport", 28, 28}, {"FormControl", "FormControl", 23, 23},
    {"FormDDaySeting", "FormDDaySeting", 4, 4}, {"FormEntSet", "FormEntSet", 72, 72},
    {"FormProtocol", "FormProtocol", 34, 34}, {nullptr, "FormPLCSet", 0, 8},
    {"FormServerDataTime", "FormServerDataTime", 14, 14}, {"FormLog", "FormLog", 6, 6},
    {"FormMessageInfo", "FormMessageInfo", 22, 22}, {"FormOnOffTime", "FormOnOffTime", 15, 15},
    {"FormSignSeting", "FormSignSeting", 6, 6}, {"FormEtcSeting", "FormEtcSeting", 29, 29},
    {"FormSignInput", "FormSignInput", 9, 9}, {"FormText", "FormText", 47, 47},
    {"FormTransfer", "FormTransfer", 5, 5}, {"FormTransferOption", "FormTransferOption", 5, 5},
    {"FormUserSet", "FormUserSet", 26, 26}, {"FormAbout", "FormAbout", 19, 19},
    {"FormTimeSet", "FormTimeSet", 41, 41}, {"KELMImage", "KELMImage", 9, 9},
    {"FormGroupName", "FormGroupName", 5, 5}, {"FormFont", "FormFont", 14, 14},
    {"FormKELMSetup", "FormKELMSetup", 13, 13}, {"FormTempSetup", "FormTempSetup", 10, 10},
    {"FormKELMType", "FormKELMType", 8, 8}, {"FormMenuSetup", "FormMenuSetup", 26, 26},
    {"Effect", "Effect", 1, 1}, {"FormKELMFileList", "KELMFileList", 6, 6},
    {"FormLEDSet", "FormLEDSet", 2, 2}, {"Message", "Message", 231, 231},
    {"MainGrid", "MainGrid", 21, 21}, {"FileType", "FileType", 100, 100},
    {"Effect", "Effect", 71, 71}, {"Hint", "Hint", 29, 29},
};

TEST(BuiltInTextsTest, LoaderReadsEverySectionWithItsKeyCount) {
  for (TUiBranch branch : kBranches) {
    QList<QPair<QString, int>> expected;
    int total = 0;
    for (const TSectionCount& c : kLoaderCounts) {
      const char* name = branch == TUiBranch::Korean ? c.korean : c.english;
      const int n = branch == TUiBranch::Korean ? c.koreanKeys : c.englishKeys;
      // Skips FormPLCSet for Korean; otherwise a count of 0 would be expected, and CountBySection
      // never yields one.
      if (!name) continue;
      expected.push_back({name, n});
      total += n;
    }
    const std::vector<TKeyRef> keys = LoaderKeys(branch);
    EXPECT_EQ(CountBySection(keys), expected) << Name(branch);
    EXPECT_EQ(static_cast<int>(keys.size()), total) << Name(branch);
  }
  // The 8 FormPLCSet keys are the whole difference between the branches: 1046 + 8 = 1054.
  EXPECT_EQ(LoaderKeys(TUiBranch::Korean).size(), 1046u);
  EXPECT_EQ(LoaderKeys(TUiBranch::English).size(), 1054u);
}

TEST(BuiltInTextsTest, EveryKeyNamesOneEntry) {
  for (TUiBranch branch : kBranches) {
    QSet<QString> seen;
    for (const TKeyRef& k : LoaderKeys(branch)) {
      // Two keys with one entry would end up with one text wherever texts are filed by entry, as
      // TTextEditorTest::UseLanguage does: the later would replace the earlier.
      EXPECT_FALSE(seen.contains(k.entry)) << Name(branch) << " " << k.entry;
      seen.insert(k.entry);
    }
  }
}

TEST(BuiltInTextsTest, BranchesDifferInTheKeysTheyRead) {
  const std::vector<TKeyRef> ko = LoaderKeys(TUiBranch::Korean);
  const std::vector<TKeyRef> en = LoaderKeys(TUiBranch::English);
  // The board type texts: one entry, read under another key in English.
  ASSERT_TRUE(Find(ko, "FormKELMTypeButton1"));
  EXPECT_FALSE(Find(ko, "FormKELMTypeRadioButton1"));
  // ASSERT, not EXPECT, because the next line follows the pointer.
  ASSERT_TRUE(Find(en, "FormKELMTypeRadioButton1"));
  EXPECT_STREQ(Find(en, "FormKELMTypeRadioButton1")->entry, "FormKELMTypeButton1");
  EXPECT_FALSE(Find(en, "FormKELMTypeButton1"));
  // The file-list texts: another section per language.
  EXPECT_STREQ(Find(ko, "FormKELMFileListCaption")->section, "FormKELMFileList");
  EXPECT_STREQ(Find(en, "FormKELMFileListCaption")->section, "KELMFileList");
  // PLC texts in English only.
  EXPECT_FALSE(Find(ko, "FormPLCSetCaption"));
  EXPECT_EQ(TextOf(en, "FormPLCSetCaption"), "PLC Address Setup");
}

TEST(BuiltInTextsTest, UploadKeyEndsInOneBlankEverywhere) {
  for (TUiBranch branch : kBranches) {
    for (const auto& keys : {LoaderKeys(branch), WriterKeys(branch), ConverterKeys(branch)}) {
      // The blank at the end belongs to the key. Trimming it would make lookups fail, so the
      // trimmed form is checked to be absent as well.
      const TKeyRef* k = Find(keys, "BtnSpeedButtonSchTransfer ");
      ASSERT_TRUE(k) << Name(branch);
      EXPECT_STREQ(k->section, "MainButton");
      EXPECT_FALSE(Find(keys, "BtnSpeedButtonSchTransfer"));
    }
  }
  // kSchTransferKey must carry the blank too, or TextOf would give the missing marker.
  EXPECT_EQ(TextOf(LoaderKeys(TUiBranch::Korean), kSchTransferKey), "KELM 업로드");
  EXPECT_EQ(TextOf(LoaderKeys(TUiBranch::English), kSchTransferKey), "KELM Upload");
}

// A sample of built-in texts across the sections, exact to the blank.
struct TTextCase {
  const char* key;
  const char* korean;
  const char* english;
};

// Runs of blanks inside a text are part of it, so keep them when editing a row. Empty expected
// texts stand for keys that exist with no wording.
const TTextCase kLoaderTexts[] = {
    {"MenuOption", "환경설정", "Setup"},
    {"MenuKELMDownload", "KELM펌웨어업그레이드", "Firmware Upgrade"},
    {"FormMainLabel3", " - 기  본  형       :", " - Basic             :"},
    {"FormMainLabel7", " - NOR파일        :", " - Video File        :"},
    {"FormComportLabel6", nullptr, "KELM Local Port :"},
    {"FileType1", "이미지", "Image"},
    {"FileType4", "그래픽이미지", "Graphic Image"},
    {"FileType20", "예비문구15", "Spare15"},
    {"FileType51", "일반문구", "Message"},
    {"FileType100", "일반문구49", "Message49"},
    {"DirType6", "왼     쪽", "Left"},
    {"DirType46", "노    랑", "Yellow"},
    {"EffectType14", "", ""},
    {"LogMessage45", "[", "["},
    {"LogMessage100", "", ""},
    {"Message94", "전송할 업로드파일 버전이 제어보드의 펌웨어파일 보다 이전버전입니다.",
     "This file is of the previous version than the current KELM\u2019s firmware."},
    {"Message110", "일반문구를 추가 하시겠습니까?", "Will you add a normal message?"},
    {"FormTextMenuFile", "파 일", " File"},
    {"FormAboutLabel3", "Program Ver", "Program Ver"},
    {"FormKELMFileListLabel3", "표출목록 열기", "Open KELM Playlist"},
    {"FormLEDSetLabel1", "메모 :", "Memo :"},
};

TEST(BuiltInTextsTest, LoaderTextsStandExactly) {
  const std::vector<TKeyRef> ko = LoaderKeys(TUiBranch::Korean);
  const std::vector<TKeyRef> en = LoaderKeys(TUiBranch::English);
  for (const TTextCase& c : kLoaderTexts) {
    // Null means that the Korean text is not checked for this key; the English one is always
    // compared.
    if (c.korean) {
      EXPECT_EQ(TextOf(ko, c.key), QString::fromUtf8(c.korean)) << c.key;
    }
    EXPECT_EQ(TextOf(en, c.key), QString::fromUtf8(c.english)) << c.key;
  }
}

TEST(BuiltInTextsTest, EveryTextConvertsToCodePage949WithoutLoss) {
  for (TUiBranch branch : kBranches) {
    for (const auto& keys : {LoaderKeys(branch), WriterKeys(branch), ConverterKeys(branch)}) {
      for (const TKeyRef& k : keys) {
        bool ok = false;
        const QString text = QString::fromUtf8(k.text);
        // ok tells whether the conversion succeeded; the way back then shows that the bytes still
        // mean the same text.
        const QByteArray ansi = platform::UnicodeToAnsi(text, &ok);
        EXPECT_TRUE(ok) << k.key;
        EXPECT_EQ(platform::AnsiToUnicode(ansi), text) << k.key;
      }
    }
  }
}

TEST(BuiltInTextsTest, EnglishTextsAreAsciiButForOneQuotationMark) {
  for (const auto& keys : {LoaderKeys(TUiBranch::English), WriterKeys(TUiBranch::English)}) {
    for (const TKeyRef& k : keys) {
      const QByteArray ansi = platform::UnicodeToAnsi(QString::fromUtf8(k.text));
      // The two bytes of the quotation mark are taken out first, as both lie above 0x7F and would
      // fail the loops below.
      const QByteArray ascii = QByteArray(ansi).replace("\xA1\xAF", "");
      for (char c : ascii) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << k.key;
      // The cast matters where char is signed: a byte such as 0xA1 would be negative there, and
      // the check against 0x80 would let it through.
      for (char c : ascii) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << k.key;
      // Reads both ways: Message94 must contain the mark, and no other key may.
      EXPECT_EQ(ansi.size() != ascii.size(), std::strcmp(k.key, "Message94") == 0) << k.key;
    }
  }
  // U+2019 is the two bytes A1 AF in code page 949.
  EXPECT_EQ(platform::UnicodeToAnsi(QString(QChar(0x2019))), QByteArray("\xA1\xAF"));
}

TEST(BuiltInTextsTest, NamesWithinEachPickerDiffer) {
  for (TUiBranch branch : kBranches) {
    for (const auto& keys : {LoaderKeys(branch), WriterKeys(branch)}) {
      // Keys are numbered from 1, so count is the last number as well. One empty text per picker
      // is allowed and a second would be a repeat; so would two absent keys, which both read as
      // the missing marker.
      auto distinct = [&](const QString& prefix, int count) {
        QSet<QString> seen;
        for (int i = 1; i <= count; ++i) {
          const QString key = prefix + QString::number(i);
          const QString text = TextOf(keys, key.toLatin1().constData());
          EXPECT_FALSE(seen.contains(text)) << Name(branch) << " " << key.toStdString();
          seen.insert(text);
        }
      };
      distinct("FileType", kKindCount);
      distinct("EffectType", kEffectTypeKeys);
      distinct("DirType", kDirTypeKeys);
    }
  }
}

// The default file: section, Korean and English key counts, rows differing from the loader.
struct TWriterCount {
  const char* section;
  int koreanKeys;
  int englishKeys;
  // Rows whose text is not byte for byte the loader's text for the same key and branch.
  int koreanDiffering;
  int englishDiffering;
};

// FileType writes no differing Korean row: the loader's FileType4 is "그래픽이미지" already.
const TWriterCount kWriterCounts[] = {
    {"MainMenu", 44, 42, 1, 4},         {"MainButton", 51, 51, 1, 1},       {"FormComport", 28, 28, 0, 3},
    {"FormControl", 23, 23, 0, 0},      {"FormDDaySeting", 4, 4, 0, 0},     {"FormEntSet", 72, 72, 2, 7},
    {"FormProtocol", 34, 34, 1, 0},     {"FormServerDataTime", 14, 14, 0, 1}, {"FormLog", 6, 6, 0, 1},
    {"FormMessageInfo", 22, 22, 2, 0},  {"FormOnOffTime", 15, 15, 0, 0},    {"FormSignSeting", 6, 6, 0, 1},
    {"FormEtcSeting", 29, 29, 0, 1},    {"FormSignInput", 9, 9, 0, 0},      {"FormText", 47, 47, 3, 1},
    {"FormTransfer", 5, 5, 0, 0},       {"FormTransferOption", 5, 5, 0, 0}, {"FormUserSet", 26, 26, 0, 0},
    {"FormAbout", 19, 19, 0, 0},        {"FormTimeSet", 41, 41, 4, 0},      {"KELMImage", 9, 9, 0, 1},
    {"FormGroupName", 5, 5, 0, 0},      {"FormFont", 14, 14, 0, 1},         {"FormKELMSetup", 13, 13, 0, 0},
    {"FormTempSetup", 10, 10, 0, 0},    {"FormKELMType", 8, 8, 1, 0},       {"FormMenuSetup", 26, 26, 5, 0},
    {"Effect", 72, 72, 0, 11},          {"KELMFileList", 5, 5, 1, 1},       {"Message", 231, 231, 4, 40},
    {"MainGrid", 21, 21, 1, 1},         {"FileType", 100, 100, 0, 0},       {"Hint", 29, 29, 0, 0},
};

TEST(BuiltInTextsTest, DefaultFileWritesEverySectionWithItsKeysAndDifferingRows) {
  for (TUiBranch branch : kBranches) {
    const std::vector<TKeyRef> written = WriterKeys(branch);
    const std::vector<TKeyRef> loaded = LoaderKeys(branch);
    // Summed by section name, unlike CountBySection, so separate visits fall into one sum: the
    // table has 72 for Effect where the loader's has 1 and 71.
    QMap<QString, int> keys, differing;
    for (const TKeyRef& k : written) {
      ++keys[k.section];
      // Every written key must be one the loader reads in the same branch; ASSERT stops before a
      // null pointer is followed.
      const TKeyRef* l = Find(loaded, k.key);
      ASSERT_TRUE(l) << k.key;
      // A blank at the end is already a difference: "Communication Log " against "Communication
      // Log".
      if (std::strcmp(l->text, k.text) != 0) ++differing[k.section];
    }
    int total = 0;
    for (const TWriterCount& c : kWriterCounts) {
      const bool ko = branch == TUiBranch::Korean;
      // A section missing from the list reads as 0 and fails against the table.
      EXPECT_EQ(keys.value(c.section), ko ? c.koreanKeys : c.englishKeys) << Name(branch) << " " << c.section;
      EXPECT_EQ(differing.value(c.section), ko ? c.koreanDiffering : c.englishDiffering) << Name(branch) << " " << c.section;
      total += ko ? c.koreanKeys : c.englishKeys;
    }
    // The table has 33 rows, so a section written but not listed there shows up here and in the
    // total below.
    EXPECT_EQ(keys.size(), 33) << Name(branch);
    EXPECT_EQ(static_cast<int>(written.size()), total) << Name(branch);
  }
}

// Rows the default file words otherwise than the loader: key, language, written, loader's.
struct TDifferingRow {
  TUiBranch branch;
  const char* key;
  const char* written;
  const char* loaded;
};

// The strings are pinned as they are, odd spellings and blanks included, because the comparison is
// exact. Changing one here without the built-in text breaks the test.
const TDifferingRow kDifferingRows[] = {
    {TUiBranch::Korean, "MenuKELMDownload", "KELM펨웨어업그레이드", "KELM펌웨어업그레이드"},
    {TUiBranch::English, "FormComportLabel6", "Port             :", "KELM Local Port :"},
    {TUiBranch::English, "FormLogCaption", "Communication Log ", "Communication Log"},
    {TUiBranch::Korean, "FormMessageLabel20", "네번째 문구", "네번째 문구데이터"},
    {TUiBranch::Korean, "FormKELMTypeLabel2", "Tarvix", "Vantoric"},
    {TUiBranch::Korean, "FormKELMFileListLabel4", "표출목록 열기", ""},
    {TUiBranch::English, "FormMainGrid19", "Div.EnterEffect", "Div.EnterEffec"},
    {TUiBranch::English, "DirType32", "List", "Sequential"},
    {TUiBranch::Korean, "Message88", "", "컨트롤러에서 처리할수 없는 메시지 입니다."},
    {TUiBranch::English, "Message102", "The 3 color / full color image is included. Please remove from the Playlist.",
     "Please remove from the Playlist."},
    {TUiBranch::English, "LogMessage01", "EixtProgram", "Exit Program"},
    {TUiBranch::English, "LogMessage26", "Setting Sign Board Size", "Setting  KELM Screen Size"},
    // Stand alike on both sides.
    {TUiBranch::Korean, "FileType4", "그래픽이미지", "그래픽이미지"},
    {TUiBranch::English, "FormKELMTypeLabel2", "Vantoric", "Vantoric"},
    {TUiBranch::English, "Message110", "Will you add a normal message?", "Will you add a normal message?"},
};

TEST(BuiltInTextsTest, DefaultFileWordsTheListedRowsOtherwise) {
  for (const TDifferingRow& r : kDifferingRows) {
    EXPECT_EQ(TextOf(WriterKeys(r.branch), r.key), QString::fromUtf8(r.written)) << r.key;
    EXPECT_EQ(TextOf(LoaderKeys(r.branch), r.key), QString::fromUtf8(r.loaded)) << r.key;
  }
}

TEST(BuiltInTextsTest, DefaultFileKeysDifferFromTheLoadersWhereListed) {
  const std::vector<TKeyRef> ko = WriterKeys(TUiBranch::Korean);
  const std::vector<TKeyRef> en = WriterKeys(TUiBranch::English);
  // These two keys account for MainMenu's 44 Korean and 42 English keys in the table above.
  EXPECT_TRUE(Find(ko, "MenuKELMFileList") && Find(ko, "MenuLEDSetting"));
  EXPECT_FALSE(Find(en, "MenuKELMFileList") || Find(en, "MenuLEDSetting"));
  for (const auto& keys : {ko, en}) {
    // Absent on the writing side only: the loader's lists do have a FormLEDSet section and, in
    // English, a FormPLCSet one.
    EXPECT_FALSE(Find(keys, "FormKELMFileListLabel3"));
    EXPECT_FALSE(Find(keys, "FormLEDSetCaption"));
    EXPECT_FALSE(Find(keys, "FormPLCSetCaption"));
    // The section is KELMFileList in both default files, though the Korean loader has this key
    // under FormKELMFileList.
    EXPECT_STREQ(Find(keys, "FormKELMFileListCaption")->section, "KELMFileList");
  }
  EXPECT_TRUE(Find(ko, "FormKELMTypeButton1") && !Find(ko, "FormKELMTypeRadioButton1"));
  EXPECT_TRUE(Find(en, "FormKELMTypeRadioButton1") && !Find(en, "FormKELMTypeButton1"));
  // The Korean file names the group button before the connect button, the English after.
  EXPECT_LT(Find(ko, "FormUserSetbtnGroupName"), Find(ko, "FormUserSetbtnConnect"));
  // Both pointers go into the same vector, so comparing them compares the positions of the keys.
  EXPECT_GT(Find(en, "FormUserSetbtnGroupName"), Find(en, "FormUserSetbtnConnect"));
  EXPECT_EQ(ko.size(), 1043u);
  // Two fewer than Korean, both of them in MainMenu: 1043 - 2 = 1041.
  EXPECT_EQ(en.size(), 1041u);
}

TEST(BuiltInTextsTest, ConverterReadsItsOwnList) {
  struct TCase {
    TUiBranch branch;
    size_t total;
    int frameKeys;
  } cases[] = {{TUiBranch::Korean, 1050, 24}, {TUiBranch::English, 1057, 23}};
  for (const TCase& c : cases) {
    const std::vector<TKeyRef> keys = ConverterKeys(c.branch);
    EXPECT_EQ(keys.size(), c.total) << Name(c.branch);
    QMap<QString, int> counts;
    for (const TKeyRef& k : keys) ++counts[k.section];
    // The converter reads fewer keys than the loader in the sections from here to FormLEDSet, 41
    // against 44 in this one, so the loader's counts cannot be reused.
    EXPECT_EQ(counts.value("MainMenu"), 41);
    EXPECT_EQ(counts.value("FormComport"), 26);
    EXPECT_EQ(counts.value("FormSignSeting"), 5);
    EXPECT_EQ(counts.value("FormEtcSeting"), 27);
    EXPECT_EQ(counts.value("FormKELMSetup"), 9);
    EXPECT_EQ(counts.value("FormMenuSetup"), 20);
    // value gives 0 for a section that does not occur at all.
    EXPECT_EQ(counts.value("FormLEDSet"), 0);
    EXPECT_EQ(counts.value("FormFrame"), c.frameKeys);
    // Its window's section follows the file-list section.
    auto frame = std::find_if(keys.begin(), keys.end(), [](const TKeyRef& k) { return std::strcmp(k.section, "FormFrame") == 0; });
    // A key has to stand before the section, or frame - 1 below would point outside the list.
    ASSERT_NE(frame, keys.begin());
    EXPECT_STREQ((frame - 1)->key, "FormKELMFileListLabel5");
    EXPECT_FALSE(Find(keys, "MenuMacAddress"));
  }
  EXPECT_EQ(TextOf(ConverterKeys(TUiBranch::Korean), "FormFrameMenu2"), "재      생");
  // Present with no wording in Korean, but no key at all in English, which fits the 24 and 23
  // frame keys above.
  EXPECT_EQ(TextOf(ConverterKeys(TUiBranch::Korean), "FormFrameMenu6"), "");
  EXPECT_FALSE(Find(ConverterKeys(TUiBranch::English), "FormFrameMenu6"));
  EXPECT_EQ(TextOf(ConverterKeys(TUiBranch::English), "FormFrameLabel16"), "Frame / Sec:");
}

TEST(BuiltInTextsTest, OnlyKoreaInAnyCaseSelectsKorean) {
  // Names are compared whole and untrimmed: one blank or one more character is enough to leave
  // Korean. The other names here, the empty one included, give English and not an error.
  struct TCase {
    const char* name;
    TUiBranch branch;
  } cases[] = {{"korea", TUiBranch::Korean},   {"KOREA", TUiBranch::Korean},   {"Korea", TUiBranch::Korean},
               {" korea", TUiBranch::English}, {"korea ", TUiBranch::English}, {"english", TUiBranch::English},
               {"japan", TUiBranch::English},  {"china", TUiBranch::English},  {"arap", TUiBranch::English},
               {"", TUiBranch::English},       {"korea1", TUiBranch::English}};
  // The quotes in the message make leading and closing blanks visible.
  for (const TCase& c : cases) EXPECT_EQ(BranchOfLanguage(c.name), c.branch) << '"' << c.name << '"';
}
