// The board view against the simulated board: the docked preview follows the board's show
// reports, each finished item asks the board again, and the release stops the board.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <set>

#include "BoardSim.h"
#include "app/MainWindowFixture.h"
#include "app/StringGrid.h"
#include "app/Workbench.h"
#include "preview/ui/FormMovie.h"
#include "preview/ui/FormPreview.h"
#include "registry/BoardCommandLoop.h"
#include "registry/SignList.h"
#include "registry/SignRecord.h"
#include "render/BoardFileHeader.h"
#include "render/BoardPixelBuffer.h"
#include "render/RenderFixtures.h"
#include "render/TextDataFile.h"
#include "schedule/ScheduleTestSupport.h"
#include "schedule/ui/ScheduleWorkspace.h"

namespace {

class MainBoardViewTest : public TMainWindowTest {
 protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    ASSERT_TRUE(sim.ListenTcp());
    sim.config.showStatusIntervalMs = 120;
    // Replies are waited for long enough that a loaded test machine still sees them in time.
    WriteBoardIni(sim.TcpPort(), "ReplyPacket0_DelayTime=1500\r\nSvrCommOpenDly=1500\r\nShowKelmView=1\r\n",
                  "KelmAddress=3\r\nProgramType=24\r\n");
  }
  // Three picture items, each its own colour, in the schedule the view plays.
  void ThreePictures() {
    QDir().mkpath(PathOf("Data/Image"));
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    TSchedule& schedule = form_->Bench().Schedule().Schedule;
    for (int i = 0; i < 3; ++i) {
      const QString name = QStringLiteral("p%1.bmp").arg(i);
      QImage image(96, 32, QImage::Format_RGB32);
      image.fill(colours[i]);
      ASSERT_TRUE(image.save(PathOf("Data/Image/" + name)));
      TScheduleItem& item = schedule.Items[size_t(i)];
      item = ZeroScheduleItem();
      item.Kind = 3;
      std::copy_n(name.toLatin1().constData(), name.size(), item.FileName);
      item.HoldTime = 1;
    }
    schedule.ScheduleCount = 3;
  }
  preview::TFormPreview* Docked() const {
    return static_cast<preview::TFormPreview*>(form_->PanelBoard->findChild<QWidget*>("FormPreview"));
  }
  static bool RunUntil(const std::function<bool()>& done, int ms = 8000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > ms) return false;
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
  }
  TBoardSim sim;
};

}  // namespace

TEST_F(MainBoardViewTest, TheDockedPreviewFollowsTheBoard) {
  Start();
  EXPECT_FALSE(form_->SpeedButtonLEDScreen->isHidden());
  ThreePictures();
  Choose("mmKELMShow");
  ASSERT_TRUE(form_->SpeedButtonLEDScreen->isChecked());
  ASSERT_GE(sim.Received(0x61), 1);
  EXPECT_EQ(sim.received[0].data, std::vector<uint8_t>{0xF0});
  EXPECT_EQ(sim.received[0].address, 3);
  ASSERT_NE(Docked(), nullptr);
  EXPECT_EQ(form_->PanelShowName->text(), T("BtnSpeedButtonLEDScreen") + " (2" + T("FormUserSetGrid12") + " x 6" +
                                              T("FormUserSetGrid13") + ")");
  EXPECT_FALSE(form_->StringGrid->isEnabled());
  EXPECT_FALSE(form_->SpeedButtonPreview->isEnabled());
  // The board reports items 0, 1, 2, 0 ...: the docked preview plays each.
  std::set<QString> played;
  ASSERT_TRUE(RunUntil([&] {
    if (Docked()) played.insert(Docked()->FileName);
    return played.size() == 3;
  }));
  EXPECT_EQ(Docked()->RunMode, 2);

  EXPECT_FALSE(form_->MenuItem("mmKELMShow")->isEnabled());  // the button releases the view
  sim.received.clear();
  Press(form_->SpeedButtonLEDScreen);
  EXPECT_FALSE(form_->SpeedButtonLEDScreen->isChecked());
  ASSERT_EQ(sim.Received(0x61), 1);
  EXPECT_EQ(sim.received.back().data, std::vector<uint8_t>{0x00});
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Docked(), nullptr);
  EXPECT_TRUE(form_->PanelShowName->text().startsWith(T("PanelName2")));
  EXPECT_TRUE(form_->StringGrid->isEnabled());
  EXPECT_TRUE(form_->MenuItem("mmKELMShow")->isEnabled());
  EXPECT_FALSE(Logged("not part of this build"));
}

TEST_F(MainBoardViewTest, AnItemThatEndsAsksTheBoardAgain) {
  sim.config.showStatusIntervalMs = 60000;  // the board reports only when asked
  Start();
  ThreePictures();
  form_->Bench().Schedule().Schedule.Items[0].HoldTime = 0;
  Choose("mmKELMShow");
  ASSERT_TRUE(RunUntil([&] { return sim.Received(0x61) >= 2; }));
  EXPECT_EQ(sim.received.back().data, std::vector<uint8_t>{0xF0});
  Press(form_->SpeedButtonLEDScreen);
}

TEST_F(MainBoardViewTest, AStartTheBoardDoesNotAnswerSpringsBack) {
  sim.config.silent = true;
  Start();
  ThreePictures();
  Choose("mmKELMShow");
  EXPECT_FALSE(form_->SpeedButtonLEDScreen->isChecked());
  EXPECT_TRUE(Logged(T("LogMessage42") + " FAIL]"));
  // The forced release sends the single board no stop request and restores the window.
  EXPECT_EQ(sim.Received(0x61), 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Docked(), nullptr);
  EXPECT_TRUE(form_->StringGrid->isEnabled());
  EXPECT_TRUE(form_->SpeedButtonPreview->isEnabled());
  EXPECT_TRUE(form_->PanelShowName->text().startsWith(T("PanelName2")));
}

namespace {

void SaveShot(QWidget& widget, const QString& name) {
  const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR");
  if (folder.isEmpty()) return;
  EXPECT_TRUE(widget.grab().save(QString::fromLocal8Bit(folder) + "/" + name));
}

// A page file of three board-wide pages with a frame and a bar in the page's place.
QByteArray ThreePageFile() {
  render::TTextLayoutRecord record = PageLayout(0, 6, 2, 0, 24);
  record.WidthMultiple = 3;
  QByteArray bytes = PageFileBytes(record);
  const int pageBytes = render::BoardFrameSize(96, 32, 24);
  const QColor colours[] = {Qt::red, Qt::green, Qt::cyan};
  for (int k = 0; k < 3; ++k) {
    QImage page(96, 32, QImage::Format_RGB32);
    page.fill(Qt::black);
    QPainter painter(&page);
    painter.setPen(colours[k]);
    painter.drawRect(0, 0, 95, 31);
    painter.fillRect(8 + 28 * k, 8, 24, 16, colours[k]);
    painter.end();
    bytes.replace(288 + k * pageBytes, pageBytes, render::EncodeBoardFrame(page, 0, 0, 96, 32, 24));
  }
  return bytes;
}

}  // namespace

namespace {

// The caption's letters: the pixels of the bar that stand out from its own colour, and the one
// that stands out most.
struct TCaptionInk {
  int pixels = 0;
  QColor strongest;
};

TCaptionInk InkOf(QLabel& caption) {
  const QImage image = caption.grab().toImage();
  const QColor bar = caption.palette().color(QPalette::Window);
  TCaptionInk ink;
  int best = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      const int distance = std::abs(c.red() - bar.red()) + std::abs(c.green() - bar.green()) + std::abs(c.blue() - bar.blue());
      if (distance > 150) ++ink.pixels;
      if (distance > best) best = distance, ink.strongest = c;
    }
  return ink;
}

}  // namespace

// The caption over the board reads on its bar, the view off (white on the grey-blue title bar)
// and on (red on black), in both languages.
TEST_F(MainBoardViewTest, TheCaptionReadsOnItsBarOffAndOn) {
  for (const QString language : {"korea", "english"}) {
    SCOPED_TRACE(language.toStdString());
    WriteBoardIni(sim.TcpPort(), "ReplyPacket0_DelayTime=1500\r\nSvrCommOpenDly=1500\r\nShowKelmView=1\r\n",
                  "Lang=" + language.toLatin1() + "\r\nKelmAddress=3\r\nProgramType=24\r\n");
    Start();
    ThreePictures();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    QLabel& caption = *form_->PanelShowName;
    const QFont titleFont = caption.font();
    const QString offCaption = caption.text();
    ASSERT_EQ(offCaption, T("PanelName2") + " (2" + T("FormUserSetGrid12") + " x 6" + T("FormUserSetGrid13") + ")");
    const auto expectReadable = [&](const QColor& bar, const QColor& letters, const char* shot) {
      EXPECT_EQ(caption.palette().color(QPalette::Window), bar);
      const TCaptionInk ink = InkOf(caption);
      EXPECT_GT(ink.pixels, 40);
      EXPECT_LT(std::abs(ink.strongest.red() - letters.red()) + std::abs(ink.strongest.green() - letters.green()) +
                    std::abs(ink.strongest.blue() - letters.blue()),
                60)
          << ink.strongest.name().toStdString();
      EXPECT_EQ(caption.font(), titleFont);  // still the bold title lettering
      SaveShot(*form_, QString("boardview-caption-%1-%2.png").arg(shot, language));
    };
    const QColor greyBlue(125, 154, 158);
    expectReadable(greyBlue, Qt::white, "off");
    Press(form_->SpeedButtonLEDScreen);
    ASSERT_TRUE(form_->SpeedButtonLEDScreen->isChecked());
    EXPECT_TRUE(caption.text().startsWith(T("BtnSpeedButtonLEDScreen")));
    expectReadable(Qt::black, Qt::red, "on");
    Press(form_->SpeedButtonLEDScreen);
    ASSERT_FALSE(form_->SpeedButtonLEDScreen->isChecked());
    EXPECT_EQ(caption.text(), offCaption);
    expectReadable(greyBlue, Qt::white, "released");
    form_.reset();
  }
}

// The pop-up preview on a paged text item and on a picture under an animated background, and
// the docked board view, in both languages.
TEST_F(MainBoardViewTest, ScreenshotsOfThePreviewWindowAndTheBoardView) {
  for (const QString language : {"korea", "english"}) {
    WriteBoardIni(sim.TcpPort(), "ReplyPacket0_DelayTime=400\r\nShowKelmView=1\r\n",
                  "Lang=" + language.toLatin1() + "\r\nLastSchName=Test.pla\r\nKelmAddress=3\r\nProgramType=24\r\n");
    Start();
    QDir().mkpath(PathOf("Data/Image"));
    QDir().mkpath(PathOf("Data/Video"));
    WriteFile("Data/Image/pages.dat", ThreePageFile());
    QImage sky(96, 32, QImage::Format_RGB32);
    for (int x = 0; x < 96; ++x)
      for (int y = 0; y < 32; ++y) sky.setPixel(x, y, qRgb(255 * x / 95, 120, 255 - 255 * x / 95));
    ASSERT_TRUE(sky.save(PathOf("Data/Image/sky.bmp")));
    QByteArray frames = render::TBoardFileHeader::ForFrames(4, 96, 32, 24).Serialize();
    for (int k = 0; k < 4; ++k) {
      QImage frame(96, 32, QImage::Format_RGB32);
      frame.fill(Qt::black);
      QPainter painter(&frame);
      painter.fillRect(k * 24, 0, 24, 4, Qt::yellow);
      painter.fillRect(72 - k * 24, 28, 24, 4, Qt::white);
      painter.end();
      frames += render::EncodeBoardFrame(frame, 0, 0, 96, 32, 24);
    }
    WriteFile("Data/Video/stars.frm", frames);
    WriteFile("Data/Playlist/BlockImg.bgp", ScheduleFileBytes({MakeItem(1, kindMovie, "stars.frm")}));
    TScheduleItem pages = MakeItem(1, kindPicture, "pages.dat");
    pages.HoldTime = 2;
    TScheduleItem picture = MakeItem(2, kindGraphic, "sky.bmp");
    picture.BackgroundNumber = 1;
    picture.HoldTime = 2;
    WriteFile("Data/Playlist/Test.pla", ScheduleFileBytes({pages, picture}));
    form_->BootTimerTimer();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    form_->ScheduleState().ScheduleSaved = true;
    form_->StringGrid->setCurrentCell(0, 1);

    Press(form_->SpeedButtonPreview);
    auto* window = static_cast<preview::TFormPreview*>(form_->findChild<QWidget*>("FormPreview"));
    ASSERT_NE(window, nullptr);
    const bool exitOfPages = RunUntil([&] { return window->State.PageIndex >= 1 && window->State.Phase == 2; });
    ASSERT_TRUE(exitOfPages);
    ASSERT_TRUE(RunUntil([&] { return window->State.MainDone && window->State.PageIndex == 2; }));
    SaveShot(*window, "preview-pages-" + language + ".png");
    ASSERT_TRUE(RunUntil([&] { return window->FileName == "sky.bmp" && window->DisplayTimer.isActive(); }));
    ASSERT_TRUE(RunUntil([&] { return window->BGFrameIndex == 3; }));
        EXPECT_NE(window->Paint.pixel(50, 16) & 0xFFFFFF, 0u);  // the picture under the background's black
    SaveShot(*window, "preview-background-" + language + ".png");
    Press(form_->SpeedButtonPreview);

    Press(form_->SpeedButtonLEDScreen);
    ASSERT_TRUE(form_->SpeedButtonLEDScreen->isChecked());
    ASSERT_TRUE(RunUntil([&] { return Docked() && Docked()->State.Phase == 0 && Docked()->DisplayTimer.isActive(); }));
    SaveShot(*form_, "boardview-" + language + ".png");
    Press(form_->SpeedButtonLEDScreen);
    form_.reset();
  }
}

namespace {

TSignRecord SimSign(const QString& name, const QString& group, quint16 port, const QString& number) {
  TSignRecord r;
  SetFieldText(r.SignName, name);
  SetFieldText(r.GroupName, group);
  r.ComKind = 1;
  SetFieldText(r.ComOrIp, "127.0.0.1");
  SetFieldText(r.BaudOrPort, QString::number(port));
  SetFieldText(r.BoardNumber, number);
  return r;
}

}  // namespace

// In sign-list mode a group is not followed: the button springs back and every sign of the
// group is told to stop, each with its own log line; a sign whose board number gives no address
// shows its box once.
TEST_F(MainBoardViewTest, SignListGroupsAndBadBoardNumbers) {
  TBoardSim second;
  ASSERT_TRUE(second.ListenTcp());
  Start();
  ThreePictures();
  form_->Settings.Link.MultiComm = 1;
  std::vector<TSignRecord>& records = form_->Bench().Signs.Records();
  records = {SimSign("East", "Hall", sim.TcpPort(), "01"), SimSign("West", "Hall", second.TcpPort(), "02"),
             SimSign("Odd", "Yard", sim.TcpPort(), "XY")};
  const QStringList entries = CommandTargetEntries(records);
  form_->Bench().Target.SetEntries(entries, int(entries.indexOf("Hall")));
  Press(form_->SpeedButtonLEDScreen);
  EXPECT_FALSE(form_->SpeedButtonLEDScreen->isChecked());
  for (TBoardSim* s : {&sim, &second}) {
    ASSERT_EQ(s->Received(0x61), 1);
    EXPECT_EQ(s->received.back().data, std::vector<uint8_t>{0x00});
  }
  EXPECT_TRUE(Logged("East : "));
  EXPECT_TRUE(Logged("West : "));
  EXPECT_TRUE(form_->StringGrid->isEnabled());

  sim.received.clear();
  boxes_.clear();
  form_->cbSign->setCurrentIndex(int(form_->cbSign->findText("Odd")));
  Press(form_->SpeedButtonLEDScreen);
  EXPECT_FALSE(form_->SpeedButtonLEDScreen->isChecked());
  EXPECT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(sim.Received(0x61), 0);
  EXPECT_TRUE(form_->PanelShowName->text().startsWith(T("PanelName2")));
}

// The main window's pop-up menu holds the list's commands, switched with their buttons; the
// grid's right click shows it at the cell, and so does a right click on a movie window over the
// pop-up preview (a left click there does nothing). The program loads no movie library here, so
// the movie window plays no clip: its clicks are the same.
TEST_F(MainBoardViewTest, ThePopUpMenuOnTheGridAndOverTheMovieWindow) {
  QDir().mkpath(PathOf("Data/Image"));
  QImage picture(96, 32, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(picture.save(PathOf("Data/Image/p.bmp")));
  for (const QString language : {"korea", "english"}) {
  SCOPED_TRACE(language.toStdString());
  WriteBoardIni(sim.TcpPort(), "ShowKelmView=1\r\n",
                "Lang=" + language.toLatin1() + "\r\nLastSchName=Test.pla\r\nKelmAddress=3\r\nProgramType=24\r\n");
  WriteFile("Data/Playlist/Test.pla", ScheduleFileBytes({MakeItem(1, kindGraphic, "p.bmp")}));
  Start();
  form_->BootTimerTimer();
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  form_->ScheduleState().ScheduleSaved = true;
  QMenu& menu = *form_->PopupMenu;
  const QStringList expected = {T("BtnAdd").trimmed(), T("BtnUp").trimmed(),     T("BtnDown").trimmed(),
                                T("BtnDelete").trimmed(), T("BtnSave").trimmed(), T("BtnSaveAs").trimmed(),
                                T("AppPopupClose")};
  EXPECT_FALSE(T("AppPopupClose").isEmpty());
  QStringList captions;
  for (QAction* a : menu.actions())
    if (!a->isSeparator()) captions << a->text();
  EXPECT_EQ(captions, expected);
  // One row: adding, saving and closing go, moving and deleting do not, as with the buttons.
  ASSERT_EQ(form_->StringGrid->rowCount(), 1);
  for (const char* name : {"PAdd", "PSave", "PSaveAs", "PClose"}) EXPECT_TRUE(form_->MenuItem(name)->isEnabled()) << name;
  for (const char* name : {"PUp", "PDown", "PDelete"}) EXPECT_FALSE(form_->MenuItem(name)->isEnabled()) << name;

  QWidget* cells = form_->StringGrid->viewport();
  const QPoint cell = form_->StringGrid->visualRect(form_->StringGrid->model()->index(0, 1)).center();
  // Through the window, as the platform delivers it, so the right button gives its context menu event.
  QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {}, cells->mapTo(form_.get(), cell));
  ASSERT_TRUE(RunUntil([&] { return menu.isVisible(); }, 3000));
  EXPECT_LE((menu.pos() - cells->mapToGlobal(cell)).manhattanLength(), 2);
  QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(form_->MenuItem("PAdd")).center());
  EXPECT_FALSE(menu.isVisible());
  EXPECT_EQ(form_->StringGrid->rowCount(), 2);
  EXPECT_TRUE(form_->MenuItem("PDelete")->isEnabled());
  form_->Bench().Schedule().Grid.BDeleteClick();
  form_->StringGrid->setCurrentCell(0, 1);
  form_->ScheduleState().ScheduleSaved = true;

  Press(form_->SpeedButtonPreview);
  auto* window = static_cast<preview::TFormPreview*>(form_->findChild<QWidget*>("FormPreview"));
  ASSERT_NE(window, nullptr);
  auto* clip = new preview::TFormMovie(*window);  // the preview owns its movie window
  clip->setGeometry(QRect(window->mapToGlobal(QPoint(0, 0)), window->Paint.size()));
  clip->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(clip));
  const QPoint place(20, 12);
  QTest::mouseClick(clip, Qt::LeftButton, {}, place);
  EXPECT_FALSE(menu.isVisible());
  QTest::mouseClick(clip, Qt::RightButton, {}, place);
  ASSERT_TRUE(RunUntil([&] { return menu.isVisible(); }, 3000));
  EXPECT_LE((menu.pos() - clip->mapToGlobal(place)).manhattanLength(), 2);
  SaveShot(menu, "popupmenu-" + language + ".png");
  // While the preview plays, the list's commands are locked as their buttons are.
  EXPECT_FALSE(menu.isEnabled());
  QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(form_->MenuItem("PAdd")).center());
  EXPECT_EQ(form_->StringGrid->rowCount(), 1);
  menu.hide();
  Press(form_->SpeedButtonPreview);
  form_.reset();
  }
}
