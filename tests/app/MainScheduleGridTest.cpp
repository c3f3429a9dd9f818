// The main window's schedule grid as the operator edits it: keys and clicks on the grid, the real
// file dialog of the kind column, and what the board image shows meanwhile.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstring>

#include "MainWindowFixture.h"
#include "app/MainSchedule.h"
#include "app/MenuSetup.h"
#include "app/StringGrid.h"
#include "preview/BoardImage.h"
#include "render/BoardFileHeader.h"
#include "render/BoardPixelBuffer.h"
#include "preview/ui/FormPreview.h"
#include "schedule/ScheduleTestSupport.h"
#include "schedule/ui/MainGridEditing.h"

namespace {

class MainScheduleGridTest : public TMainWindowTest {
 protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    QDir().mkpath(PathOf("Data/Image"));
    QDir().mkpath(PathOf("Data/Video"));
  }
  // Starts in the language with a new, empty list shown.
  void StartIn(const QByteArray& language) {
    WriteFile("Vantoric.ini", "[Main]\r\nLang=" + language + "\r\nProgramType=24\r\nModuleWidth=6\r\nModuleHeight=2\r\n");
    Start();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    Choose("mmNew");
    ASSERT_TRUE(form_->StringGrid->isVisible());
  }
  // Starts in the language with the records as the last list, opened by the start timer; with
  // background, the menu set-up shows the background column.
  void StartWithList(const QByteArray& language, const std::vector<TScheduleItem>& records, bool background = false) {
    WriteFile("Vantoric.ini", "[Main]\r\nLang=" + language +
                                  "\r\nLastSchName=Test.pla\r\nProgramType=24\r\nModuleWidth=6\r\nModuleHeight=2\r\n");
    TMenuSetupBlock block = TMenuSetupBlock::Defaults();
    block.BgEffect = background ? 1 : 0;
    WriteFile("Sys/Default.msf", block.ToBytes());
    Start();
    WriteFile("Data/Playlist/Test.pla", ScheduleFileBytes(records));
    form_->BootTimerTimer();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }
  void ClickCell(int col, int row) {
    const QRect cell = Grid().visualRect(Grid().model()->index(row - 1, col));
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, cell.center());
  }
  TStringGrid& Grid() { return *form_->StringGrid; }
  QImage BareBoard() const {
    return preview::BoardGridImage(form_->PanelBoard->width(), form_->PanelBoard->height(),
                                   form_->MenuSetup.PreviewContentsZoom);
  }
  QRgb BoardAt(int x, int y) const { return form_->BoardImage.pixel(x, y) & 0xFFFFFF; }
  TCellComboEditor* Editor() { return form_->Schedule().Editing().CellComboEditor(); }
  // Enter on the cell (col, row; row 1 the first item), keys as the operator presses them.
  void EnterOn(int col, int row) {
    Grid().setCurrentCell(row - 1, col);
    Grid().setFocus();
    QTest::keyClick(&Grid(), Qt::Key_Return);
  }
  void PressOnList(int key) {
    ASSERT_NE(Editor(), nullptr);
    QWidget* list = Editor()->view()->isVisible() ? static_cast<QWidget*>(Editor()->view()) : Editor();
    QTest::keyClick(list, Qt::Key(key));
  }
  // The next file dialog of the schedule (the real one) gets text typed into its file-name field
  // and Enter, once the folder it shows is listed.
  void TypeIntoFileDialog(const QString& text) {
    form_->Schedule().openDialog = nullptr;
    auto* poll = new QTimer(form_.get());
    QObject::connect(poll, &QTimer::timeout, poll, [poll, text] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      poll->deleteLater();
      auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
      auto* view = dialog->findChild<QAbstractItemView*>("listView");
      ASSERT_NE(field, nullptr);
      ASSERT_NE(view, nullptr);
      QTest::qWaitFor([view] { return view->model()->rowCount(view->rootIndex()) > 0; });
      // The completion list would take the focus on this platform and put the list's selection
      // in the field; the dialog still selects what the field names.
      field->setCompleter(nullptr);
      // The field must keep the focus while it is typed into: the dialog puts its list's
      // selection into a field without it.
      QApplication::setActiveWindow(dialog);
      field->setFocus();
      QTest::qWaitFor([field] { return field->hasFocus(); });
      QTest::keyClicks(field, text);
      EXPECT_EQ(field->text(), text);
      QTest::keyClick(field, Qt::Key_Return);
    });
    poll->start(20);
  }
};

// A list of two items whose second name ends in the code page 949 pair A2 E8 (no character: the
// system converter takes the pair without producing one and reports a fault) once ended the program
// as it was opened. The list opens; the pair shows as the replacement character, the first row as
// it is, and the record keeps its bytes.
TEST_F(MainScheduleGridTest, AListWhoseItemNameEndsInAPairWithoutACharacterOpens) {
  StartIn("English");
  QImage picture(96, 32, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(PathOf("Data/Image/a.bmp")));
  TScheduleItem damaged = MakeItem(2, kindGraphic, "x");
  const QByteArray name("photo\xA2\xE8");
  std::memcpy(damaged.FileName, name.constData(), size_t(name.size()));
  const QByteArray list = ScheduleFileBytes({MakeItem(1, kindGraphic, "a.bmp"), damaged});
  ASSERT_EQ(list.size(), 576);
  WriteFile("Data/Playlist/damaged.pla", list);
  openChoice_ = PathOf("Data/Playlist/damaged.pla");
  Choose("mmOpen");
  EXPECT_EQ(form_->Settings.Schedule.ScheduleFilePath, PathOf("Data/Playlist/damaged.pla"));
  ASSERT_EQ(Grid().RowCount(), 3);
  EXPECT_EQ(Grid().Cells(1, 1), "a.bmp");
  const TScheduleItem& second = form_->Bench().Schedule().Schedule.Items[1];
  EXPECT_EQ(QByteArray(second.FileName, name.size() + 1), name + '\0');
  EXPECT_EQ(ItemName(second), "photo" + QString(QChar(0xFFFD)));
}

// Several names typed into the picture kind's dialog are all taken, also those its first filter
// (the text pages) does not list: the dialog's list holds only the one it highlights.
TEST_F(MainScheduleGridTest, EveryNameTypedInThePictureKindsDialogIsTaken) {
  WriteFile("Data/Image/hello.dat", TextDataFile(0, 1));
  ASSERT_TRUE(QImage(96, 32, QImage::Format_RGB32).save(PathOf("Data/Image/pic96.bmp")));
  ASSERT_TRUE(QImage(192, 32, QImage::Format_RGB32).save(PathOf("Data/Image/wide.jpg")));
  StartIn("english");
  TypeIntoFileDialog("\"hello.dat\" \"pic96.bmp\" \"wide.jpg\"");
  EnterOn(1, 1);
  PressOnList(Qt::Key_Return);  // the first kind, the picture kind
  ASSERT_EQ(Grid().RowCount(), 4);
  EXPECT_EQ(Grid().Cells(1, 1), "hello.dat");
  EXPECT_EQ(Grid().Cells(1, 2), "pic96.bmp");
  EXPECT_EQ(Grid().Cells(1, 3), "wide.jpg");
}

// Modify on a picture whose name has blanks gives the picture editor the name with "_" for them:
// the file, the item and the cell take the new name. When a picture of that name (in any letter
// case) is there already, or the rename fails, nothing is renamed: the row keeps its name and
// picture, a box and a red line say why, and no editor starts (the row once named the other
// picture, which the next save and upload took). The row chosen by a click, Modify pressed.
TEST_F(MainScheduleGridTest, ModifyRenamesAPictureWithBlanksOnlyWhereTheNameIsFree) {
  const struct {
    const char* what;
    const char* other;  // a picture already there, or nullptr
    bool renamed;
  } cases[] = {
      {"a free name", nullptr, true},
      {"the new name is another picture", "my_logo.bmp", false},
      {"... in other letters", "MY_LOGO.BMP", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    form_.reset();
    QDir(PathOf("Data/Image")).removeRecursively();
    QDir().mkpath(PathOf("Data/Image"));
    WriteFile("Data/Image/my logo.bmp", "the picture of the row");
    if (c.other) WriteFile(QString("Data/Image/") + c.other, "another picture");
    StartWithList("english", {MakeItem(1, kindGraphic, "my logo.bmp")});
    ASSERT_EQ(Grid().Cells(1, 1), "my logo.bmp");
    form_->Bench().Schedule().State.ScheduleSaved = true;
    started_.clear();
    opened_.clear();
    boxes_.clear();
    ClickCell(1, 1);
    Press(form_->sbModify);
    const QString name = c.renamed ? "my_logo.bmp" : "my logo.bmp";
    EXPECT_EQ(Grid().Cells(1, 1), name);
    EXPECT_EQ(ItemName(form_->Bench().Schedule().Schedule.Items[0]), name);
    EXPECT_EQ(ReadFile("Data/Image/" + name), "the picture of the row");
    if (c.other) EXPECT_EQ(ReadFile(QString("Data/Image/") + c.other), "another picture");
    EXPECT_EQ(started_.size() + size_t(opened_.size()), c.renamed ? 1u : 0u);
    EXPECT_EQ(form_->Bench().Schedule().State.ScheduleSaved, !c.renamed);
    if (c.renamed) {
      EXPECT_FALSE(QFile::exists(PathOf("Data/Image/my logo.bmp")));
      continue;
    }
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_TRUE(boxes_[0].message.contains("my logo.bmp cannot be renamed my_logo.bmp")) << boxes_[0].message.toStdString();
    EXPECT_TRUE(boxes_[0].message.contains("a file of that name is there already"));
    EXPECT_TRUE(Logged("my logo.bmp cannot be renamed my_logo.bmp"));
  }
}

// Hold times a list holds that are none of the picker's presets (1 and 3 seconds) show as their
// numbers, and the preview plays the row with that hold.
TEST_F(MainScheduleGridTest, StoredHoldTimesShowAndPlayAsStored) {
  QImage picture(96, 32, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(PathOf("Data/Image/a.bmp")));
  TScheduleItem one = MakeItem(1, kindGraphic, "a.bmp"), three = MakeItem(2, kindGraphic, "a.bmp");
  one.HoldTime = 1;
  three.HoldTime = 3;
  StartWithList("english", {one, three});
  ASSERT_EQ(Grid().RowCount(), 3);
  EXPECT_EQ(Grid().Cells(5, 1), "1");
  EXPECT_EQ(Grid().Cells(5, 2), "3");
  ClickCell(1, 1);
  form_->ScheduleState().ScheduleSaved = true;
  Press(form_->SpeedButtonPreview);
  auto* window = static_cast<preview::TFormPreview*>(form_->findChild<QWidget*>("FormPreview"));
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(Logged("no number"));
  EXPECT_EQ(+window->State.Item.HoldTime, 1);
  EXPECT_EQ(window->FileName, "a.bmp");
  Press(form_->SpeedButtonPreview);
}

// A list saved under the English names opened by the Korean program: its measurement row is
// drawn on the board image (not the bare module grid) and played by the preview, as its record
// says, and the row shows the kind's Korean name.
TEST_F(MainScheduleGridTest, RowsSavedInEnglishAreRecognisedInKorean) {
  QImage picture(96, 32, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(PathOf("Data/Image/red.bmp")));
  TScheduleItem measure = MakeItem(1, qint8(kindMeasureFirst), "Measure01-red.bmp");
  measure.Speed = 30;
  measure.HoldTime = 2;
  StartWithList("korea", {measure});
  ASSERT_EQ(Grid().RowCount(), 2);
  EXPECT_EQ(Grid().Cells(1, 1), QString::fromUtf8("측정문구01-red.bmp"));
  ClickCell(2, 1);
  ClickCell(1, 1);
  EXPECT_EQ(form_->BoardImage.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);  // the picture under the texts
  form_->ScheduleState().ScheduleSaved = true;
  Press(form_->SpeedButtonPreview);
  auto* window = static_cast<preview::TFormPreview*>(form_->findChild<QWidget*>("FormPreview"));
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(Logged("Preview: row 1"));
  EXPECT_EQ(+window->State.Item.Kind, kindMeasureFirst);
  Press(form_->SpeedButtonPreview);
}

// The board image follows what it shows: a new list, also the one the menu set-up's apply
// starts, shows the bare board and not the last item drawn; a background chosen in the grid is
// drawn at once.
TEST_F(MainScheduleGridTest, TheBoardImageFollowsWhatItShows) {
  QImage red(96, 32, QImage::Format_RGB32), black(96, 32, QImage::Format_RGB32), frame(96, 32, QImage::Format_RGB32);
  red.fill(Qt::red);
  black.fill(Qt::black);
  frame.fill(Qt::black);
  for (int x = 0; x < 96; ++x) frame.setPixel(x, 0, qRgb(255, 0, 0));
  ASSERT_TRUE(red.save(PathOf("Data/Image/red.bmp")));
  ASSERT_TRUE(black.save(PathOf("Data/Image/black.bmp")));
  WriteFile("Data/Video/frame.frm", render::TBoardFileHeader::ForFrames(1, 96, 32, 24).Serialize() +
                                        render::EncodeBoardFrame(frame, 0, 0, 96, 32, 24));
  WriteFile("Data/Playlist/BlockImg.bgp", ScheduleFileBytes({MakeItem(1, kindMovie, "frame.frm")}));
  const std::vector<TScheduleItem> list{MakeItem(1, kindGraphic, "red.bmp"), MakeItem(2, kindGraphic, "black.bmp")};
  StartWithList("english", list, true);
  ASSERT_EQ(Grid().RowCount(), 3);

  ClickCell(1, 1);
  ASSERT_EQ(BoardAt(0, 0), 0xFF0000u);
  form_->ScheduleState().ScheduleSaved = true;
  onDialog_ = [](QDialog& dialog) {
    if (auto* apply = dialog.findChild<QPushButton*>("BApply")) apply->click();
    return 0;
  };
  Choose("mmMenuSetup");
  onDialog_ = nullptr;
  EXPECT_EQ(Grid().RowCount(), 2);
  EXPECT_EQ(form_->BoardImage, BareBoard()) << "after the menu set-up";

  openChoice_ = PathOf("Data/Playlist/Test.pla");
  Choose("mmOpen");
  ASSERT_EQ(Grid().RowCount(), 3);
  ClickCell(1, 1);
  ASSERT_EQ(BoardAt(0, 0), 0xFF0000u);
  form_->ScheduleState().ScheduleSaved = true;
  Choose("mmNew");
  EXPECT_EQ(form_->BoardImage, BareBoard()) << "after New";

  Choose("mmOpen");
  const int background = Grid().columnCount() - 1;
  ClickCell(1, 2);
  ASSERT_EQ(BoardAt(0, 0), 0u);  // the black picture, no background yet
  EnterOn(background, 2);
  ASSERT_NE(Editor(), nullptr);
  PressOnList(Qt::Key_Down);
  PressOnList(Qt::Key_Return);
  EXPECT_EQ(Grid().Cells(background, 2), "frame.frm");
  EXPECT_EQ(+form_->Bench().Schedule().Schedule.Items[1].BackgroundNumber, 1) << "the row's record took it";
  EXPECT_EQ(BoardAt(0, 0), 0xFF0000u) << "the background's top line over the black picture";
}

}  // namespace

// The grid greys a cell by what its row's record holds, in either language: an effect,
// direction, speed or hold time that is not used, and the effect pair of a general message.
// Direction 33 is a direction whose English name is the not-used text too: it is not greyed.
TEST_F(MainScheduleGridTest, CellsAreGreyedByWhatTheRecordsDoNotUse) {
  QImage red(96, 32, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(PathOf("Data/Image/red.bmp")));
  WriteFile("Data/Video/clip.avi", "clip");
  TScheduleItem picture = MakeItem(1, kindGraphic, "red.bmp");
  picture.MainEntryEffect = 2, picture.MainEntryDirection = 5, picture.Speed = 30, picture.HoldTime = 2;
  picture.SplitEntryEffect = picture.SplitEntryDirection = 0xFF;
  TScheduleItem clip = MakeItem(2, kindMovie, "clip.avi");
  clip.MainEntryEffect = clip.MainEntryDirection = 0xFF, clip.Speed = 0, clip.HoldTime = 0;
  TScheduleItem named = picture;
  named.Number = 3, named.MainEntryDirection = 33;
  TScheduleItem message = MakeItem(4, qint8(kindMessageFirst), "Message");
  message.MainEntryEffect = 2, message.MainEntryDirection = 5, message.Speed = 30, message.HoldTime = 2;
  struct {
    int row, col;
    bool grey;
  } cells[] = {
      {2, 2, false}, {2, 3, false}, {2, 4, false}, {2, 5, false},                // the picture
      {3, 2, true},  {3, 3, true},  {3, 4, true},  {3, 5, true},                 // the clip
      {4, 3, false},                                                             // direction 33
      {5, 2, true},  {5, 3, true},  {5, 4, false},                               // the message
  };
  for (const char* language : {"english", "korea"}) {
    SCOPED_TRACE(language);
    form_.reset();
    StartWithList(language, {picture, picture, clip, named, message});
    ASSERT_EQ(Grid().RowCount(), 6);
    Grid().setCurrentCell(0, 0);  // the first row is the current one: the rows looked at are not
    QApplication::processEvents();
    const QImage shown = Grid().viewport()->grab().toImage();
    const QColor button = Grid().palette().color(QPalette::Button), base = Grid().palette().color(QPalette::Base);
    for (const auto& c : cells) {
      const QRect cell = Grid().visualRect(Grid().model()->index(c.row - 1, c.col));
      ASSERT_TRUE(cell.isValid() && cell.width() > 2) << c.row << "/" << c.col;
      const QColor fill = shown.pixelColor(cell.left() + 1, cell.bottom() - 1);
      EXPECT_EQ(fill, c.grey ? button : base) << "row " << c.row << " col " << c.col << " "
                                               << Grid().Cells(c.col, c.row).toStdString();
    }
    if (!qEnvironmentVariableIsEmpty("VT_SCREENSHOT_DIR"))
      EXPECT_TRUE(form_->PanelSchedule->grab().save(qEnvironmentVariable("VT_SCREENSHOT_DIR") +
                                                    "/main-grid-greys-" + language + ".png"));
  }
}
