// Reading and writing the language file format.
#include <gtest/gtest.h>

#include "lang/LanguageFile.h"

using namespace lang;

// Feeds byte strings to TLanguageFile::FromBytes and checks what Text finds by section and key,
// then closes the circle by formatting rows and parsing the result. Section and key lookups ignore
// case and outer blanks, while a text keeps its own blanks. A name that is not found gives
// std::nullopt, which differs from an empty text.
TEST(LanguageFileTest, NamesMatchWithoutCaseOrBlanksWhileTextsStandAsWritten) {
  const TLanguageFile f = TLanguageFile::FromBytes(
      "; a comment\r\n[ MainButton ]\r\nBtnSpeedButtonSchTransfer =Upload\r\n  FormMainLabel3= - Basic   :\r\n"
      "Quoted=\"  kept  \"\r\nHalfQuoted=\"open\r\nTrailing=end  \r\n");
  EXPECT_EQ(f.Text("mainbutton", "BtnSpeedButtonSchTransfer "), QByteArray("Upload"));
  EXPECT_EQ(f.Text("MainButton", "btnspeedbuttonschtransfer"), QByteArray("Upload"));
  EXPECT_EQ(f.Text("MainButton", "FormMainLabel3"), QByteArray(" - Basic   :"));
  EXPECT_EQ(f.Text("MainButton", "Quoted"), QByteArray("  kept  "));
  // Quotes come off only as a pair, so a text with just an opening quote keeps it.
  EXPECT_EQ(f.Text("MainButton", "HalfQuoted"), QByteArray("\"open"));
  EXPECT_EQ(f.Text("MainButton", "Trailing"), QByteArray("end  "));
  EXPECT_EQ(f.Text("MainButton", "Missing"), std::nullopt);
  EXPECT_EQ(f.Text("Other", "Quoted"), std::nullopt);
}

// A lone CR ends a line as the profile functions read it; texts keep their blanks all the same.
TEST(LanguageFileTest, LoneCarriageReturnEndsALine) {
  const TLanguageFile f = TLanguageFile::FromBytes("[MainButton]\rA= one \rB=two\r\r[Other]\r\nC=three");
  EXPECT_EQ(f.Text("MainButton", "A"), QByteArray(" one "));
  EXPECT_EQ(f.Text("MainButton", "B"), QByteArray("two"));
  EXPECT_EQ(f.Text("Other", "C"), QByteArray("three"));
  EXPECT_EQ(f.Text("MainButton", "C"), std::nullopt);
}

TEST(LanguageFileTest, LongTextsAreCutWithoutSplittingACharacter) {
  // The limit is 2047 bytes. Byte 2047 here would be the first half of the two-byte character, so
  // the cut falls back to 2046.
  const QByteArray hangul = QByteArray(2046, 'a') + "\xC7\xD1" + "bbb";
  const TLanguageFile f = TLanguageFile::FromBytes("[S]\nK=" + hangul + "\n");
  EXPECT_EQ(f.Text("S", "K"), QByteArray(2046, 'a'));
}

TEST(LanguageFileTest, RepeatedSectionsAddTheirKeys) {
  // The second header joins the first despite its case. The earlier A=1 wins over A=3, while C is
  // new and is added.
  const TLanguageFile f = TLanguageFile::FromBytes("[Effect]\nA=1\n[Other]\nB=2\n[effect]\nA=3\nC=4\n");
  EXPECT_EQ(f.Text("Effect", "A"), QByteArray("1"));
  EXPECT_EQ(f.Text("Effect", "C"), QByteArray("4"));
}

TEST(LanguageFileTest, FormattedRowsReadBackExactly) {
  const std::vector<TLanguageFileRow> rows = {
      {"MainButton", "BtnSpeedButtonSchTransfer ", "KELM Upload"},
      {"MainButton", "FormMainLabel3", " - Basic             :"},
      {"Effect", "FormEffectCaption", "Editor"},
      {"FormLog", "FormLogCaption", "Communication Log "},
      {"Effect", "NoEffect", "None"},
      {"Message", "Message88", ""},
      {"Message", "Quotes", "\"quoted\""},
      {"Message", "LogMessage45", "["},
  };
  const QByteArray bytes = FormatLanguageFile(rows);
  // Rows are grouped by section in order of first appearance, so NoEffect joins the earlier Effect
  // block. A text already in quotes gets a second pair, because reading strips one.
  EXPECT_EQ(bytes,
            "[MainButton]\r\nBtnSpeedButtonSchTransfer =KELM Upload\r\nFormMainLabel3= - Basic             :\r\n"
            "\r\n[Effect]\r\nFormEffectCaption=Editor\r\nNoEffect=None\r\n"
            "\r\n[FormLog]\r\nFormLogCaption=Communication Log \r\n"
            "\r\n[Message]\r\nMessage88=\r\nQuotes=\"\"quoted\"\"\r\nLogMessage45=[\r\n");
  const TLanguageFile f = TLanguageFile::FromBytes(bytes);
  for (const TLanguageFileRow& r : rows) EXPECT_EQ(f.Text(r.section, r.key), r.text) << r.key.constData();
}
