// The LED module type window and its notes file: the type lists of each depth, the notes and
// colour orders kept per type (whole-file write, a short file), the send with its block bytes.
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>

#include "WindowTestSupport.h"
#include "control/EntRecords.h"
#include "control/LedModuleNotes.h"
#include "control/ui/FormLEDSet.h"
#include "support/Faults.h"

namespace {

TEST(LedModuleNotesTest, TheFileRoundTripAndItsLayout) {
  TLedModuleNotices n;
  n.SetNote(24, 2, "a");
  n.SetNote(2, 0, QString(150, QChar(0xAC00)));  // 300 bytes in code page 949
  n.SetColourOrder(24, 2, 5);
  n.SetColourOrder(2, 1, 3);
  n.SetNote(24, 30, "beyond the list");
  const QByteArray bytes = n.Bytes();
  ASSERT_EQ(bytes.size(), 12060);
  EXPECT_EQ(bytes[6000 + 400], 'a');
  EXPECT_EQ(bytes[12000 + 1], 3);
  EXPECT_EQ(bytes[12030 + 2], 5);
  EXPECT_EQ(n.Note(2, 0).size(), 100) << "cut to 200 bytes";
  EXPECT_EQ(n.Note(8, 2), "a") << "the other list serves every depth but two colours";
  TLedModuleNotices back;
  back.Take(bytes);
  EXPECT_EQ(back.Bytes(), bytes);
}

class LedModuleTypeTest : public TControlWindowTest {
 protected:
  void SetUp() override {
    TControlWindowTest::SetUp();
    QDir(folder_).mkpath("Sys");
    settings_.SysFolderPath = folder_ + "/Sys";
  }
  THardwareSections Sections() { return {brightness_, power_, temperature_, mac_}; }
  QString NotesPath() const { return folder_ + "/Sys/LEDModuleNoticeData.dat"; }
  TBrightnessSettings brightness_;
  TPowerTimeSettings power_;
  TTemperatureSettings temperature_;
  TMacSettings mac_;
};

TEST_F(LedModuleTypeTest, TheListsOfEachDepth) {
  const struct {
    int depth;
    int count;
    int index;
    const char* name;
  } cases[] = {{24, 17, 1, "16D-P16D1S21-1"}, {24, 17, 16, "32D-P16D1S11"}, {8, 27, 1, "16D-P16D1S10-1"},
               {2, 18, 17, "01D-P128D2S31"}};
  for (const auto& c : cases) {
    settings_.ProgramType = c.depth;
    TFormLEDSet window(Context(), Sections());
    ASSERT_EQ(window.lbDispType->count(), c.count) << c.depth;
    EXPECT_EQ(window.lbDispType->item(c.index)->text(), c.name) << c.depth;
  }
  settings_.ProgramType = 2;
  settings_.DisplayType = 20;
  TFormLEDSet window(Context(), Sections());
  window.show();
  EXPECT_EQ(window.lbDispType->currentRow(), 0);
  EXPECT_FALSE(window.cbDispColor->isVisible());
}

// The built-in notice of a type, clicked in the list: its duty heading by the table of the depth
// (not by the scan number in the name: 02D and 32D types are static, the general list's last
// type has no heading, only its model line), under the "Notice :" label and not after it again.
TEST_F(LedModuleTypeTest, TheNoticeNamesTheDutyOfTheDepthsTable) {
  const struct {
    int depth;
    int index;
    const char* heading;  // nullptr: no heading line
  } cases[] = {
      {2, 0, "1/16 duty modules for two-colour boards"}, {2, 11, "1/8 duty modules for two-colour boards"},
      {2, 12, "1/4 duty modules for two-colour boards"}, {2, 16, "static modules for two-colour boards"},
      {24, 1, "1/16 duty modules for full-colour boards"}, {24, 2, "1/8 duty modules for full-colour boards"},
      {24, 12, "1/4 duty modules for full-colour boards"}, {24, 13, "static modules for full-colour boards"},
      {24, 16, "static modules for full-colour boards"}, {8, 14, "1/8 duty modules for boards"},
      {8, 20, "1/4 duty modules for boards"}, {8, 21, "static modules for boards"},
      {3, 22, "static modules for boards"}, {8, 25, "static modules for boards"}, {8, 26, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("depth %1, type %2").arg(c.depth).arg(c.index).toStdString());
    settings_.ProgramType = c.depth;
    TFormLEDSet window(Context(), Sections());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QListWidgetItem* item = window.lbDispType->item(c.index);
    ASSERT_NE(item, nullptr);
    window.lbDispType->scrollToItem(item);
    QTest::mouseClick(window.lbDispType->viewport(), Qt::LeftButton, {},
                      window.lbDispType->visualItemRect(item).center());
    ASSERT_EQ(window.lbDispType->currentRow(), c.index);
    EXPECT_EQ(window.laNotice->text(), "Notice :");
    const QStringList lines = window.eNotice->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), c.heading ? 2 : 1) << window.eNotice->toPlainText().toStdString();
    if (c.heading) EXPECT_EQ(lines[0].trimmed().toStdString(), c.heading);
    EXPECT_TRUE(lines.back().startsWith("Model : ")) << lines.back().toStdString();
  }
}

TEST_F(LedModuleTypeTest, NotesAndColourOrdersArKeptPerType) {
  settings_.ProgramType = 24;
  settings_.ColorOder = 4;
  {
    TFormLEDSet window(Context(), Sections());
    window.show();
    EXPECT_EQ(window.cbDispColor->currentIndex(), 4) << "the setting at opening";
    window.lbDispType->setCurrentRow(2);
    emit window.lbDispType->itemClicked(window.lbDispType->item(2));
    EXPECT_EQ(window.cbDispColor->currentIndex(), 0) << "nothing remembered yet";
    window.eUserNotice->setPlainText("a");
    window.cbDispColor->setCurrentIndex(3);
    Click(window.BSave);
    EXPECT_EQ(window.lbDispType->item(2)->foreground().color(), QColor(Qt::red));
    window.lbDispType->setCurrentRow(0);
    emit window.lbDispType->itemClicked(window.lbDispType->item(0));
    EXPECT_EQ(window.lbDispType->item(2)->foreground().color(), QColor(Qt::blue));
  }
  EXPECT_EQ(QFileInfo(NotesPath()).size(), 12060);
  settings_.ProgramType = 8;
  TFormLEDSet window(Context(), Sections());
  window.lbDispType->setCurrentRow(2);
  emit window.lbDispType->itemClicked(window.lbDispType->item(2));
  EXPECT_EQ(window.eUserNotice->toPlainText(), "a");
  EXPECT_EQ(window.cbDispColor->currentIndex(), 3);
}

TEST_F(LedModuleTypeTest, AShortNotesFileIsTakenAsFarAsItGoes) {
  TLedModuleNotices n;
  n.SetNote(24, 1, "kept");
  WriteFile("Sys/LEDModuleNoticeData.dat", n.Bytes().left(6500));
  settings_.ProgramType = 24;
  TFormLEDSet window(Context(), Sections());
  EXPECT_EQ(window.Notices().Note(24, 1), "kept");
  EXPECT_EQ(window.Notices().ColourOrder(24, 1), 0);
  EXPECT_TRUE(services_.Logged("short file"));
}

// Colour orders outside the list in the notes file (7 for type 1, 0xFF for type 2 of the other
// list): the file is named as damaged, those types show RGB (the combo is never empty), the send
// carries RGB's code 1 (never 0), and the file stays as it is until the operator saves a change;
// that save writes only values of the list. Clicks at the controls' places.
TEST_F(LedModuleTypeTest, AColourOrderOutsideTheListIsNamedShownAsRgbAndNeverSent) {
  TLedModuleNotices n;
  n.SetNote(24, 1, "kept");
  QByteArray damaged = n.Bytes();
  damaged[12030 + 1] = 7;
  damaged[12030 + 2] = char(0xFF);
  WriteFile("Sys/LEDModuleNoticeData.dat", damaged);
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  settings_.ProgramType = 24;
  TFormLEDSet window(Context(), Sections());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_TRUE(services_.LoggedIn(NotesPath() + " is damaged (at byte 12031)", clRed));
  auto clickType = [&](int index) {
    QListWidgetItem* item = window.lbDispType->item(index);
    window.lbDispType->scrollToItem(item);
    QTest::mouseClick(window.lbDispType->viewport(), Qt::LeftButton, {}, window.lbDispType->visualItemRect(item).center());
    ASSERT_EQ(window.lbDispType->currentRow(), index);
  };
  for (int type : {1, 2}) {
    clickType(type);
    EXPECT_EQ(window.cbDispColor->currentIndex(), 0) << type;
    EXPECT_EQ(window.cbDispColor->currentText(), "RGB") << type;
  }
  clickType(1);
  Click(window.DataSend);
  const QStringList sent = Requests(sim, 0x49);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].split(' ').value(4), "01") << sent[0].toStdString();
  EXPECT_EQ(ReadFile("Sys/LEDModuleNoticeData.dat"), damaged) << "nothing changed: the file stays";
  Click(window.BitBtnOk);
  EXPECT_EQ(settings_.ColorOder, 0);
  EXPECT_EQ(ReadFile("Sys/LEDModuleNoticeData.dat"), damaged) << "closed unchanged: the file stays";

  TFormLEDSet again(Context(), Sections());
  again.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
  again.lbDispType->setCurrentRow(1);
  again.cbDispColor->setCurrentIndex(3);
  Click(again.BSave);
  const QByteArray saved = ReadFile("Sys/LEDModuleNoticeData.dat");
  ASSERT_EQ(saved.size(), 12060);
  EXPECT_EQ(saved[12030 + 1], 3);
  EXPECT_EQ(saved[12030 + 2], 0) << "written as the RGB it showed";
  EXPECT_EQ(saved.left(12000), damaged.left(12000)) << "the notes as they were";
  for (int i = 12000; i < 12060; ++i) EXPECT_LE(quint8(saved[i]), 5) << i;
}

TEST_F(LedModuleTypeTest, TheSendGoesOutAndCloseTakesTheChoice) {
  const struct {
    const char* model;
    int bytes;
  } cases[] = {{"KELM-H", 6}, {"KELM-G", 7}};
  for (const auto& c : cases) {
    TBoardSim& sim = NewSim();
    SetSimModel(sim.config, c.model);  // the board names its model to the version query
    UseSingleBoard(sim);
    link_.board.VerInfo1 = QString("[%1]").arg(c.model);
    settings_.ProgramType = 24;
    TFormLEDSet window(Context(), Sections());
    window.show();
    window.lbDispType->setCurrentRow(1);
    Click(window.DataSend);
    const QStringList sent = Requests(sim, 0x49);
    ASSERT_EQ(sent.size(), 1u) << c.model;
    EXPECT_EQ(sent[0].split(' ').size(), c.bytes) << c.model;
    EXPECT_TRUE(QFileInfo::exists(NotesPath()));
    EXPECT_FALSE(ParamBlock().isEmpty());
    Click(window.BitBtnOk);
    EXPECT_EQ(settings_.DisplayType, 1);
  }
}

// A notes file the folder will not take: the failure is logged and the old file stays whole.
TEST_F(LedModuleTypeTest, ANotesFileThatCannotBeWrittenKeepsTheOldOne) {
  TLedModuleNotices n;
  n.SetNote(24, 1, "old");
  WriteFile("Sys/LEDModuleNoticeData.dat", n.Bytes());
  settings_.ProgramType = 24;
  TFormLEDSet window(Context(), Sections());
  window.show();
  window.lbDispType->setCurrentRow(1);
  window.eUserNotice->setPlainText("new");
  if (!MakeFolderReadOnly(folder_ + "/Sys")) GTEST_SKIP() << "the folder cannot be made read-only here";
  Click(window.BSave);
  RestoreFolder(folder_ + "/Sys");
  EXPECT_TRUE(services_.Logged("write [FAIL]"));
  QFile file(NotesPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), n.Bytes());
}

// A notes file that is there but cannot be read (write permission only, an unprivileged user):
// the window opens with empty notes and says so, and no save (Save, a send, Close) puts those
// empty notes in the file's place.
TEST_F(LedModuleTypeTest, ANotesFileThatCannotBeReadIsNeverReplaced) {
  VT_CONTINUE_IN_CHILD(child, EnterUnprivileged());
  TLedModuleNotices n;
  n.SetNote(24, 1, "kept");
  WriteFile("Sys/LEDModuleNoticeData.dat", n.Bytes());
  QFile::setPermissions(NotesPath(), QFileDevice::WriteOwner);
  settings_.ProgramType = 24;
  TFormLEDSet window(Context(), Sections());
  window.show();
  EXPECT_TRUE(services_.Logged("read [FAIL]"));
  window.lbDispType->setCurrentRow(1);
  window.eUserNotice->setPlainText("new");
  Click(window.BSave);
  EXPECT_TRUE(services_.Logged(NotesPath() + " cannot be read, so it is not replaced: the note is not saved"));
  Click(window.BitBtnOk);
  // Nor by the writer itself, whoever calls it.
  EXPECT_FALSE(WriteLedModuleNotices(NotesPath(), window.Notices(), services_));
  QFile::setPermissions(NotesPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  QFile file(NotesPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), n.Bytes());
}

// A FIFO in the notes file's place, or in a glyph file's, is refused at once: no read waits for a
// writer.
TEST_F(LedModuleTypeTest, AFifoInAStoredFilesPlaceIsRefusedWithoutWaiting) {
  const QString glyphs = folder_ + "/Sys/glyph.fnt";
  ASSERT_TRUE(MakeFifo(NotesPath()));
  ASSERT_TRUE(MakeFifo(glyphs));
  TFifoRescue rescue({NotesPath(), glyphs});
  TLedModuleNotices n;
  EXPECT_FALSE(ReadLedModuleNotices(NotesPath(), &n, services_));
  EXPECT_TRUE(services_.Logged("read [FAIL]"));
  QStringList refused;
  EXPECT_TRUE(UserFontGlyphs({glyphs}, &refused).isEmpty());
  EXPECT_EQ(refused, QStringList{glyphs});
  EXPECT_FALSE(rescue.Rescued()) << "a read waited for a writer to the FIFO";
}

TEST_F(LedModuleTypeTest, Screenshots) {
  for (const char* language : {"korea", "english"}) {
    SCOPED_TRACE(language);
    UseLanguage(language);
    settings_.ProgramType = 24;
    TFormLEDSet window(Context(), Sections());
    Shot(window, QString("led-module-type-%1").arg(language));
  }
}

}  // namespace
