// The information sets' document without its window: the opening (the D-Day date, the preset file
// a first start writes, with its known bytes), the D-Day day list, the line rule, what a save
// stores of the edits (the active set's chosen type, its ticked lines, the line flag), the names
// too long for the file, Save As's name, a held damaged file, the type switch, Clear and the
// initial values, and what the preview, the send and OK keep in the main window's fields.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <optional>

#include "control/InfoSetDocument.h"
#include "support/ProgramFolderTest.h"
#include "support/TestServices.h"

namespace {

qint32 At32(const QByteArray& b, int at) {
  quint32 v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<quint32>(static_cast<quint8>(b[at + i])) << (8 * i);
  return static_cast<qint32>(v);
}

// Offsets in the setting file: the types of set s at 48 + 2016 s, type t 336 t further; a line's
// font at 32 + 4 l, a slot's code at 48 + 24 l + 4 k and its count at 144 + 24 l + 4 k.
int TypeAt(int s, int t) { return 48 + 2016 * s + 336 * t; }
int CodeAt(int s, int t, int l, int k) { return TypeAt(s, t) + 48 + 24 * l + 4 * k; }

class InfoSetDocumentTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    QDir().mkpath(PathOf("Sys"));
    lastInfo_ = PathOf("Sys/Default.isf");
    SetDefaultInfoSets(timeSet_.InfoSets);
  }
  TInfoSetDocument& Open() {
    doc_.emplace(services_, TInfoSetFields{timeSet_, dDayYear_, dDayMonth_, dDayDay_, lastInfo_},
                 TInfoSetFolders{PathOf("Sys"), PathOf("Data/Image"), PathOf("Data/Video")});
    doc_->Open(today_);
    doc_->HoldUnusableFile();
    return *doc_;
  }
  TInfoLine& Shown(int s, int l) { return doc_->Edits().Sets[size_t(s)].Lines[size_t(l)]; }
  TInfoSettings FileRecord() {
    TInfoSettings r;
    EXPECT_EQ(ReadInfoSettingsFile(lastInfo_, r), TInfoFileRead::Loaded);
    return r;
  }

  TTestServices services_;
  TTimeSetSettings timeSet_;
  int dDayYear_ = 0, dDayMonth_ = 0, dDayDay_ = 0;
  QString lastInfo_;
  QDate today_{2026, 12, 14};
  std::optional<TInfoSetDocument> doc_;
};

// A first start writes the preset types, byte for byte as the window always wrote them, and
// shows set 1's chosen type on every line, ticked.
TEST_F(InfoSetDocumentTest, AFirstStartWritesThePresetFile) {
  TInfoSetDocument& doc = Open();
  const QByteArray file = ReadFile("Sys/Default.isf");
  ASSERT_EQ(file.size(), 6696);
  EXPECT_EQ(QCryptographicHash::hash(file, QCryptographicHash::Md5).toHex(), "995f6c28816166f22868b2c654e23575");
  for (int s = 0; s < 3; ++s) EXPECT_EQ(At32(file, 4 * s), 1) << "line flag of set " << s;
  EXPECT_EQ(At32(file, CodeAt(0, 0, 0, 0)), 1);   // YYYY
  EXPECT_EQ(At32(file, CodeAt(2, 3, 1, 4)), 5);   // DD
  EXPECT_EQ(At32(file, TypeAt(1, 2) + 32), 2);    // line 1's font "16"
  EXPECT_EQ(At32(file, TypeAt(1, 2) + 16 + 4), 4);  // line 2 16 pixels down
  EXPECT_EQ(At32(file, TypeAt(0, 4) + 32), 0);    // types 5 and 6 stay empty
  EXPECT_EQ(doc.TypeCaption(0, 0), "YYYY'-'MM'-'DD 24H-HH':' OnNN':' BlinkSS");
  for (int s = 0; s < 3; ++s)
    for (int l = 0; l < 4; ++l) EXPECT_TRUE(Shown(s, l).Enabled);
  EXPECT_EQ(Shown(0, 0).Fields[0].Code, 1);
  EXPECT_EQ(timeSet_.InfoSets[0].Lines[0].Fields[0].Code, 1);
  EXPECT_EQ(doc.Edits().BackgroundFile2, PathOf("Data/Image") + "/");
}

TEST_F(InfoSetDocumentTest, TheDDayDateAndItsDays) {
  struct TCase {
    int year, month, day;
    const char *shownYear, *shownMonth, *shownDay;
    int days, firstYear;
  } cases[] = {
      {0, 0, 0, "2026", "12", "14", 31, 2016},      // today's, stored so
      {2024, 2, 29, "2024", "2", "29", 29, 2014},
      {2023, 2, 30, "2023", "2", "1", 28, 2013},    // a day the month lacks shows the 1st
      {2025, 13, 31, "2025", "1", "31", 31, 2015},  // a month the list lacks shows January
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.shownYear + std::string("-") + c.shownMonth);
    std::tie(dDayYear_, dDayMonth_, dDayDay_) = std::tuple(c.year, c.month, c.day);
    TInfoSetDocument& doc = Open();
    EXPECT_EQ(doc.Edits().DDayYear, c.shownYear);
    EXPECT_EQ(doc.Edits().DDayMonth, c.shownMonth);
    EXPECT_EQ(doc.Edits().DDayDay, c.shownDay);
    EXPECT_EQ(doc.DDayDays(), c.days);
    EXPECT_EQ(doc.FirstDDayYear(), c.firstYear);
  }
  EXPECT_EQ(std::tuple(dDayYear_, dDayMonth_, dDayDay_), std::tuple(2025, 13, 31));

  // February follows the year; another month does not; a month keeps the day it has.
  TInfoSetDocument& doc = Open();
  doc.SetDDayYear("2024");
  doc.SetDDayMonth("2");
  EXPECT_EQ(doc.DDayDays(), 29);
  doc.Edits().DDayDay = "29";
  doc.SetDDayYear("2023");
  EXPECT_EQ(doc.DDayDays(), 28);
  EXPECT_EQ(doc.Edits().DDayDay, "1");
  doc.SetDDayMonth("5");
  doc.Edits().DDayDay = "31";
  doc.SetDDayYear("2024");
  EXPECT_EQ(doc.Edits().DDayDay, "31");
  doc.SetDDayMonth("4");
  EXPECT_EQ(doc.DDayDays(), 30);
  EXPECT_EQ(doc.Edits().DDayDay, "1");
  doc.SetDDayMonth("3");
  EXPECT_EQ(doc.Edits().DDayDay, "1");
}

TEST_F(InfoSetDocumentTest, SwitchingLineOneSwitchesTheLaterLinesOff) {
  TInfoSetDocument& doc = Open();
  doc.ClickLine(1, 2);  // another line: nothing else changes
  for (int l = 0; l < 4; ++l) EXPECT_TRUE(Shown(1, l).Enabled);
  doc.ClickLine(1, 0);
  EXPECT_TRUE(Shown(1, 0).Enabled);
  for (int l = 1; l < 4; ++l) EXPECT_FALSE(Shown(1, l).Enabled) << l;
  for (int l = 1; l < 4; ++l) EXPECT_TRUE(Shown(0, l).Enabled) << "another set's line " << l;
}

// A save stores the active set's chosen type from its ticked lines only; the line flag says
// whether any line was ticked; the file then holds exactly those bytes.
TEST_F(InfoSetDocumentTest, ASaveStoresTheTickedLinesOfTheChosenType) {
  TInfoSetDocument& doc = Open();
  const QByteArray before = ReadFile("Sys/Default.isf");
  doc.Edits().ActiveSet = 1;  // its chosen type 0 on show
  Shown(1, 0).Fields[0].Code = 34;
  Shown(1, 0).Fields[5].Count = 7;
  Shown(1, 0).Font = 14;
  Shown(1, 2).Enabled = false;
  Shown(1, 2).Fields[0].Code = 30;  // unticked: not stored
  Shown(0, 0).Fields[0].Code = 33;  // another set: not stored
  ASSERT_TRUE(doc.Save());
  const QByteArray after = ReadFile("Sys/Default.isf");
  EXPECT_EQ(At32(after, CodeAt(1, 0, 0, 0)), 34);
  EXPECT_EQ(At32(after, TypeAt(1, 0) + 144 + 20), 7);
  EXPECT_EQ(At32(after, TypeAt(1, 0) + 32), 14);
  int changed = 0;
  for (int i = 0; i < 6096; ++i) changed += after[i] != before[i] ? 1 : 0;
  EXPECT_EQ(changed, 3) << "of the numbers, only the three the edits changed";
  // The names as the boxes show them: the folders with no picture named.
  EXPECT_EQ(FileRecord().AnalogFile, PathOf("Data/Video") + "/");
  EXPECT_EQ(FileRecord().BackgroundFile2, PathOf("Data/Image") + "/");
  EXPECT_EQ(ReadFile("Sys/Default.~isf"), before);

  // No line ticked: the flag goes to 0, and nothing of the lines is stored.
  for (int l = 0; l < 4; ++l) Shown(1, l).Enabled = false;
  Shown(1, 0).Fields[0].Code = 3;
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(At32(ReadFile("Sys/Default.isf"), 4), 0);
  EXPECT_EQ(At32(ReadFile("Sys/Default.isf"), CodeAt(1, 0, 0, 0)), 34);

  // A type the list does not offer names no block: the types stay as they were.
  doc.Edits().Sets[1].InforType = 5;
  for (int l = 0; l < 4; ++l) Shown(1, l).Enabled = true;
  ASSERT_TRUE(doc.Save());
  const QByteArray kept = ReadFile("Sys/Default.isf");
  EXPECT_EQ(kept.mid(48, 6096 - 48), after.mid(48, 6096 - 48));
}

TEST_F(InfoSetDocumentTest, ANameTooLongForTheFileStopsTheSaveBeforeAnythingIsStored) {
  TInfoSetDocument& doc = Open();
  const QByteArray file = ReadFile("Sys/Default.isf");
  const TTimeSetSettings fields = timeSet_;
  const QString tooLong(201, 'x');
  for (QString TInfoEdits::*name : {&TInfoEdits::AnalogFile, &TInfoEdits::BackgroundFile2, &TInfoEdits::BackgroundFile3}) {
    SCOPED_TRACE(tooLong.size());
    doc.Edits().AnalogFile = doc.Edits().BackgroundFile2 = doc.Edits().BackgroundFile3 = "fits.dat";
    doc.Edits().*name = tooLong;
    Shown(0, 0).Fields[0].Code = 30;
    services_.boxes.clear();
    EXPECT_FALSE(doc.Save());
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_TRUE(services_.boxes[0].message.contains("Message38"));
    EXPECT_EQ(ReadFile("Sys/Default.isf"), file);
    EXPECT_EQ(doc.Record().Type(0, 0)->SlotCode[0][0], 1);
    EXPECT_EQ(timeSet_.AnalogFileName, fields.AnalogFileName);
    EXPECT_EQ(timeSet_.BGImageFileName2, fields.BGImageFileName2);
    // OK stays too, and a type switch goes back to the type left.
    EXPECT_FALSE(doc.Close(today_));
    doc.Edits().Sets[0].InforType = 1;
    EXPECT_FALSE(doc.TypeChosen(0));
    EXPECT_EQ(doc.Edits().Sets[0].InforType, 0);
  }
  // Exactly 200 characters fit.
  doc.Edits().BackgroundFile3 = QString(200, 'x');
  doc.Edits().AnalogFile = doc.Edits().BackgroundFile2 = "fits.dat";
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(FileRecord().BackgroundFile3, QString(200, 'x'));
}

TEST_F(InfoSetDocumentTest, SaveAsWritesTheChosenNameAsAnIsfFile) {
  const struct {
    const char *chosen, *written;
  } cases[] = {{"abc.txt", "abc.isf"}, {"abc", "abc.isf"}, {"a.b.c", "a.b.isf"}, {"set.isf", "set.isf"}};
  for (const auto& c : cases) {
    EXPECT_EQ(TInfoSetDocument::SettingFileName(PathOf("Sys/") + c.chosen), PathOf("Sys/") + c.written) << c.chosen;
  }
  TInfoSetDocument& doc = Open();
  ASSERT_TRUE(doc.SaveAs(PathOf("Sys/abc.txt")));
  EXPECT_EQ(QFileInfo(PathOf("Sys/abc.isf")).size(), 6696);
  EXPECT_EQ(lastInfo_, PathOf("Sys/abc.isf"));
  ASSERT_TRUE(doc.SaveAs(QString()));  // cancelled: nothing written, the file stays
  EXPECT_EQ(lastInfo_, PathOf("Sys/abc.isf"));
  // A file that cannot be written does not become the current one.
  EXPECT_FALSE(doc.SaveAs(PathOf("no such folder/x.isf")));
  EXPECT_EQ(lastInfo_, PathOf("Sys/abc.isf"));
  EXPECT_TRUE(services_.LoggedIn("information text formats are not saved", clRed));
}

// A damaged file is named and held: a save keeps it while nothing changed, and the first save
// after a change writes the file, the damaged one becoming the backup.
TEST_F(InfoSetDocumentTest, ADamagedFileIsKeptUntilSomethingChanges) {
  QByteArray garbage(6696, '\0');
  for (int i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 2654435761u) >> 11);
  WriteFile("Sys/Default.isf", garbage);
  timeSet_.InfoSets[0].Lines[0].Fields[0].Code = 5;
  TInfoSetDocument& doc = Open();
  EXPECT_TRUE(services_.Logged(lastInfo_ + " is damaged (at byte "));
  EXPECT_EQ(Shown(0, 0).Fields[0].Code, 5);
  EXPECT_EQ(doc.TypeCaption(0, 0), "YYYY'-'MM'-'DD 24H-HH':' OnNN':' BlinkSS");  // the presets, in memory
  EXPECT_TRUE(doc.Close(today_));
  EXPECT_EQ(ReadFile("Sys/Default.isf"), garbage);
  doc.Edits().SignChoice = 2;  // the sign list counts as a change
  ASSERT_TRUE(doc.Save());
  EXPECT_EQ(ReadFile("Sys/Default.~isf"), garbage);
  EXPECT_EQ(FileRecord().Type(0, 0)->SlotCode[0][0], 5);
}

// Choosing another type saves the edits of the one left before the new one is shown; a page or
// type change shows the chosen type in the set, and every line from the fields.
TEST_F(InfoSetDocumentTest, TheTypeLeftIsSavedAndTheNewOneShown) {
  TInfoSetDocument& doc = Open();
  Shown(0, 0).Fields[0].Code = 34;
  doc.Edits().Sets[0].InforType = 2;
  ASSERT_TRUE(doc.TypeChosen(0));
  EXPECT_EQ(FileRecord().Type(0, 0)->SlotCode[0][0], 34);
  EXPECT_EQ(doc.TypeCaption(0, 0).left(5), "D-Day");
  doc.TypeChanged();
  EXPECT_EQ(Shown(0, 0).Fields[0].Code, 17);  // SUN~SAT
  EXPECT_EQ(timeSet_.InfoSets[0].Lines[0].Fields[0].Code, 17);
  EXPECT_FALSE(doc.TypeChosen(0)) << "the same type again: nothing new to show";
  // Without a listed type the working values stay.
  doc.Edits().Sets[0].InforType = -1;
  timeSet_.InfoSets[0].Lines[0].Fields[0].Code = 9;
  doc.TypeChanged();
  EXPECT_EQ(Shown(0, 0).Fields[0].Code, 9);
}

TEST_F(InfoSetDocumentTest, ClearAndTheInitialValues) {
  TInfoSetDocument& doc = Open();
  lastInfo_ = PathOf("Sys/other.isf");
  doc.Edits().BackgroundFile2 = "bg.dat";
  Shown(0, 3).Enabled = false;
  doc.Clear();
  EXPECT_EQ(doc.TypeCaption(0, 0), "None");
  EXPECT_EQ(doc.TypeCaption(0, 1), "YYYY/MM/DD AM/PM12H-HH':' OnNN");
  EXPECT_EQ(doc.Record().LineFlag[0], 1);
  for (int l = 0; l < 4; ++l) {
    EXPECT_EQ(Shown(0, l).Font, 2);
    EXPECT_EQ(Shown(0, l).Fields[0].Code, 0);
  }
  EXPECT_FALSE(Shown(0, 3).Enabled) << "the ticks stay";
  EXPECT_EQ(Shown(1, 0).Fields[0].Code, 1) << "another set's lines stay";
  EXPECT_EQ(lastInfo_, PathOf("Sys/Default.isf"));
  EXPECT_TRUE(doc.Edits().BackgroundFile2.isEmpty());
  EXPECT_EQ(timeSet_.InfoSets[0].Lines[0].Fields[0].Code, 0);  // the fields from the record
  EXPECT_FALSE(QFileInfo::exists(PathOf("Sys/Default.~isf"))) << "Clear writes nothing";

  doc.InitialValues();
  EXPECT_EQ(doc.TypeCaption(0, 0), "YYYY'-'MM'-'DD 24H-HH':' OnNN':' BlinkSS");
  EXPECT_EQ(Shown(0, 0).Fields[0].Code, 1);
  EXPECT_EQ(Shown(0, 1).YPos, 4);
  EXPECT_EQ(Shown(0, 2).Font, 0);
  EXPECT_TRUE(Shown(0, 3).Enabled);
}

// What each command keeps in the main window's fields: the preview every line and the D-Day date
// as shown (2010 for a year that is no number), the send the ticked lines without their blank
// counts, OK the ticked lines with them, the types, the analog clock and today's date for a list
// that gives no number.
TEST_F(InfoSetDocumentTest, ThePreviewTheSendAndOkKeepWhatTheyShould) {
  TInfoSetDocument& doc = Open();
  doc.Edits().ActiveSet = 2;
  Shown(0, 1).Enabled = false;
  Shown(0, 1).Fields[0].Code = 30;
  Shown(0, 0).Fields[0].Count = 4;
  Shown(0, 0).Fields[1].Code = 41;  // a value the English lists lack
  doc.Edits().Sets[0].Analog = 1;
  doc.Edits().AnalogFile = "clock.frm  ";
  doc.Edits().DDayYear = "";

  const TTimeSetSettings format = doc.FormatToSend();
  EXPECT_FALSE(format.InfoSets[0].Lines[1].Enabled);
  EXPECT_EQ(format.InfoSets[0].Lines[1].Fields[0].Code, 7) << "an unticked line keeps its fields";
  EXPECT_EQ(format.InfoSets[0].Lines[0].Fields[0].Count, 0) << "no blank counts";
  EXPECT_EQ(format.InfoSets[0].Lines[0].Fields[1].Code, 41);
  EXPECT_EQ(format.InfoSets[0].Analog, 1);
  EXPECT_EQ(format.AnalogFileName, "clock.frm");
  EXPECT_EQ(timeSet_.InfoSets[0].Analog, 0) << "the send keeps the analog clock only at its end";

  doc.StoreForPreview();
  EXPECT_EQ(timeSet_.TimeType, 2);
  EXPECT_EQ(timeSet_.InfoSets[0].Lines[1].Fields[0].Code, 30);
  EXPECT_EQ(timeSet_.InfoSets[0].Analog, 1);
  EXPECT_EQ(std::tuple(dDayYear_, dDayMonth_, dDayDay_), std::tuple(2010, 12, 14));

  timeSet_.TimeType = 0;
  doc.Edits().Sets[1].InforType = 3;
  ASSERT_TRUE(doc.Close(today_));
  EXPECT_EQ(timeSet_.TimeType, 2);
  EXPECT_EQ(timeSet_.InfoSets[1].InforType, 3);
  EXPECT_EQ(timeSet_.InfoSets[0].Lines[0].Fields[0].Count, 4);
  EXPECT_EQ(timeSet_.AnalogFileName, "clock.frm");
  EXPECT_EQ(dDayYear_, 2026);
}

}  // namespace
