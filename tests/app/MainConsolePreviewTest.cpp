// The consoles' preview in the main program: the record a section previews as (holding what the
// board holds), and the console docking its own preview window in its board panel, playing the
// section on show in Korean; the console's and the information window's previews in a program
// folder that holds none of the board's font files.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <map>
#include <set>

#include "MainWindowFixture.h"
#include "app/MainPreviewPlayback.h"
#include "control/ui/FormTimeSet.h"
#include "messages/ui/FormProtocol.h"
#include "platform/EventWait.h"
#include "preview/BoardImage.h"
#include "preview/ui/FormPreview.h"
#include "records/TextRecord.h"

namespace {

TEST(ConsolePreviewRecordTest, HoldsWhatTheBoardHoldsAndPlaysOnce) {
  preview::TPreviewResources names;
  names.EffectNames = {"Stop", "Random", "Shift"};
  names.DirectionNames = {"NoDir", "BrightOn", "BrightOff", "HoriMirror", "VertMirror", "Left"};
  TTextRecordOptions texts;
  texts.twoMinutesAsHoldCode = true;
  texts.fastestText = "Fastest";
  texts.slowestText = "Slowest";
  struct TCase {
    const char* stay;
    const char* speed;
    int hold, itemSpeed;
  };
  // A preset stays its own length; a plain stay counts half seconds, as it is sent.
  const TCase cases[] = {
      {"120(2Min)", "10", 120, 10},     {"180(3Min)", "0(Fastest)", 180, 0}, {"32400(9Hour)", "255(Slowest)", 32400, 255},
      {"90", "31 ", 45, 31},            {"not a number", "x", 1, 20},
  };
  for (const TCase& c : cases) {
    TConsoleMessage m;
    m.emergency = true;
    m.section = 1;
    m.params.Speed = c.speed;
    m.params.EntEffect = "Shift";
    m.params.EntDirect = "Left";
    m.params.LasEffect = QString::fromUtf8("사용 안함");
    m.params.LasDirect = QString::fromUtf8("사용 안함");
    TConsoleMessageParams first;
    first.Delay = c.stay;
    first.BGImage = 4;
    const TScheduleItem item = ConsolePreviewRecord(m, first, names, texts);
    EXPECT_EQ(int(item.HoldTime), c.hold) << c.stay;
    EXPECT_EQ(int(item.Speed), c.itemSpeed) << c.speed;
    EXPECT_EQ(int(item.Kind), kindConsoleMessage);
    EXPECT_EQ(item.MainEntryEffect, 2);
    EXPECT_EQ(item.MainEntryDirection, 5);
    EXPECT_EQ(item.MainExitEffect, 0xFF);
    EXPECT_EQ(item.MainExitDirection, 0xFF);
    EXPECT_EQ(int(item.RepeatCount), 1);
    EXPECT_EQ(int(item.BackgroundNumber), 4);
  }
}

TEST(ConsolePreviewRecordTest, GenerationThreeRecordFromTheStoredValues) {
  struct TCase {
    const char* what;
    bool emergency;
    const char *repeat, *speed, *delay;
    int kind, passes, itemSpeed, hold;
  };
  const TCase cases[] = {
      {"emergency, numbers", true, "5", "31 ", "7", kindConsoleMessage, 5, 31, 7},
      {"emergency, no numbers", true, "x", "y", "z", kindConsoleMessage, 3, 20, 2},
      {"the endless entry previews three passes", true, "240", "20", "2", kindConsoleMessage, 3, 20, 2},
      {"one pass", true, "1", "20", "2", kindConsoleMessage, 1, 20, 2},
      {"normal tab: one pass, its own speed and hold", false, "10", "40", "4", kindMessageFirst, 1, 40, 4},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TEntInfoSettings info;
    info.DisplayCnt = c.repeat;
    (c.emergency ? info.FrameSpeed : info.FrameSpeed2) = c.speed;
    (c.emergency ? info.FrameDelay : info.FrameDelay2) = c.delay;
    const TScheduleItem item = EntPreviewRecord(info, c.emergency);
    EXPECT_EQ(int(item.Kind), c.kind);
    EXPECT_EQ(int(item.RepeatCount), c.passes);
    EXPECT_EQ(int(item.Speed), c.itemSpeed);
    EXPECT_EQ(int(item.HoldTime), c.hold);
  }
}

class MainConsolePreviewTest : public TMainWindowTest {
 protected:
  // The main window in that language on a board of 12 x 2 modules, with the emergency page's
  // first section set to show in one colour and hold for the delay text.
  TConsoleMessageParams& StartWithEmergency(const QString& language, const QString& delay) {
    WriteFile("Vantoric.ini", "[Main]\r\nLang=" + language.toLatin1() + "\r\nProgramType=24\r\nModuleWidth=12\r\nModuleHeight=2\r\n");
    Start();
    form_->Settings.Transfer.FontCheck[0] = form_->Settings.Transfer.FontCheck[1] = true;
    form_->Settings.Transfer.FontNames[0][0] = "DejaVu Sans Mono";
    form_->Settings.Transfer.FontNames[0][1] = "NanumGothic";
    TProtocolSettings& protocol = form_->Display.Protocol;
    protocol.TabKind = 0;
    protocol.BlockNo = 0;
    TConsoleMessageParams& m = protocol.Emergency(0);
    m.DispControl = 2;
    m.FontSize = 1;
    m.Color = "1";
    m.BGColor = "0";
    m.Delay = delay;
    return m;
  }
  // How many pixels of the picture show each colour; a colour no board colour code gives counts
  // under "other".
  static std::map<QString, int> Colours(const QImage& picture) {
    std::set<QRgb> board;
    for (const QColor& c : preview::ColourCodePalette(24)) board.insert(c.rgb() & 0xFFFFFF);
    std::map<QString, int> n;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QRgb p = picture.pixel(x, y) & 0xFFFFFF;
        if (p == 0) continue;
        const QString name = p == 0xFF0000 ? "red" : p == 0x00FF00 ? "green" : p == 0xFFFF00 ? "yellow" : "lit";
        ++n[board.count(p) ? name : "other"];
      }
    return n;
  }
  // Runs the program's loop until the docked preview has drawn something (or a while has passed).
  static void UntilDrawn(const preview::TFormPreview* docked) {
    platform::WaitUntil([&] { return !Colours(docked->Paint).empty(); }, 5000);
  }
  static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
  static void Save(QWidget& window, const QString& name) {
    const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR");
    if (!folder.isEmpty()) EXPECT_TRUE(window.grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png"));
  }
};

// A first start: no font files in the program folder, the console's and the information window's
// initial values. Both previews draw their texts in the board's colours (Under Xvfb into
// VT_SCREENSHOT_DIR: console-emergency-, console-normal-, information-<language>.png).
TEST_F(MainConsolePreviewTest, TheConsoleAndInformationPreviewsDrawWithoutTheBoardsFontFiles) {
  for (const QString language : {"korea", "english"}) {
    SCOPED_TRACE(language.toStdString());
    WriteFile("Vantoric.ini", "[Main]\r\nLang=" + language.toLatin1() + "\r\nProgramType=24\r\nModuleWidth=12\r\nModuleHeight=2\r\n");
    Start();
    ASSERT_FALSE(QDir(PathOf("Sys/Font")).exists() && !QDir(PathOf("Sys/Font")).isEmpty());
    // The start timer reads the console's and the information window's values.
    platform::WaitUntil([&] { return form_->BootTimerRan; }, 5000);
    QCoreApplication::processEvents();
    form_->Display.Protocol.TabKind = 0;
    onDialog_ = [&](QDialog& dialog) {
      auto* console = dynamic_cast<TFormProtocol*>(&dialog);
      if (!console) return 0;
      console->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(console));
      for (const char* tab : {"emergency", "normal"}) {
        SCOPED_TRACE(tab);
        if (QString(tab) == "normal") {
          QTabBar* bar = console->pcMessage->tabBar();
          QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
          EXPECT_EQ(console->pcMessage->currentWidget(), console->tsNomarl);
        }
        if (console->PreviewOn) Click(console->SpeedButtonPreview);  // off: the next press starts afresh
        Click(console->SpeedButtonPreview);
        auto* docked = console->PanelBoard->findChild<preview::TFormPreview*>("FormPreview");
        EXPECT_NE(docked, nullptr);
        if (!docked) return 0;
        UntilDrawn(docked);
        const std::map<QString, int> colours = Colours(docked->Paint);
        EXPECT_GT(colours.count("red") ? colours.at("red") : 0, 100) << "the section's text in colour 1";
        EXPECT_EQ(colours.count("other"), 0u);
        Save(*console, "console-" + QString(tab) + "-" + language);
      }
      return 0;
    };
    Choose("NProtocol");
    onDialog_ = [&](QDialog& dialog) {
      auto* info = dynamic_cast<TFormTimeSet*>(&dialog);
      if (!info) return 0;
      info->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(info));
      Click(info->SpeedButtonPreview);
      EXPECT_TRUE(info->PreviewOn());
      if (!info->Preview()) return 0;
      UntilDrawn(info->Preview());
      const std::map<QString, int> colours = Colours(info->Preview()->Paint);
      // The first set: the date in red and yellow, the time in green and yellow.
      for (const char* c : {"red", "green", "yellow"}) EXPECT_GT(colours.count(c) ? colours.at(c) : 0, 20) << c;
      EXPECT_EQ(colours.count("other"), 0u);
      Save(*info, "information-" + language);
      return 0;
    };
    Choose("NBoardTime");
    onDialog_ = nullptr;
    form_.reset();
  }
}

// Under Xvfb into VT_SCREENSHOT_DIR.
TEST_F(MainConsolePreviewTest, ScreenshotOfTheConsolePreviewingAKoreanSection) {
  for (const QString language : {"korea", "english"}) {
    SCOPED_TRACE(language.toStdString());
    StartWithEmergency(language, "180(3Min)");
    bool played = false;
    onDialog_ = [&](QDialog& dialog) {
      auto* console = dynamic_cast<TFormProtocol*>(&dialog);
      if (!console) return 0;
      console->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(console));
      console->Env.eData->setPlainText(QString::fromUtf8("긴급 안내 KELM"));
      EXPECT_TRUE(console->SpeedButtonPreview->isEnabled());
      QTest::mouseClick(console->SpeedButtonPreview, Qt::LeftButton, {}, console->SpeedButtonPreview->rect().center());
      auto* docked = console->PanelBoard->findChild<preview::TFormPreview*>("FormPreview");
      EXPECT_NE(docked, nullptr);
      if (!docked) return 0;
      QElapsedTimer clock;
      clock.start();
      while (!docked->DisplayTimer.isActive() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
      played = docked->DisplayTimer.isActive();
      EXPECT_EQ(int(docked->State.Item.HoldTime), 180);
      EXPECT_EQ(docked->State.HoldSeconds, 180) << "what the board holds for 180(3Min)";
      int lit = 0;
      for (int y = 0; y < docked->Paint.height(); ++y)
        for (int x = 0; x < docked->Paint.width(); ++x) lit += (docked->Paint.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
      EXPECT_GT(lit, 100);
      const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR");
      if (!folder.isEmpty())
        EXPECT_TRUE(console->grab().save(QString::fromLocal8Bit(folder) + "/console-preview-" + language + ".png"));
      return 0;
    };
    Choose("NProtocol");
    EXPECT_TRUE(played);
    EXPECT_EQ(form_->ProtocolForm, nullptr);
    onDialog_ = nullptr;
    form_.reset();
  }
}

// A section of two pages or more: the last page, too, stays on the board picture for the hold
// (Under Xvfb into VT_SCREENSHOT_DIR: console-preview-lastpage-<language>.png).
TEST_F(MainConsolePreviewTest, TheLastPageOfASectionIsHeld) {
  for (const QString language : {"korea", "english"}) {
    SCOPED_TRACE(language.toStdString());
    StartWithEmergency(language, "1");
    bool held = false;
    onDialog_ = [&](QDialog& dialog) {
      auto* console = dynamic_cast<TFormProtocol*>(&dialog);
      if (!console) return 0;
      console->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(console));
      console->Env.eData->setPlainText(QString::fromUtf8("안내 KELM ").repeated(12));
      Click(console->SpeedButtonPreview);
      auto* docked = console->PanelBoard->findChild<preview::TFormPreview*>("FormPreview");
      EXPECT_NE(docked, nullptr);
      if (!docked) return 0;
      EXPECT_GE(int(docked->State.Item.PageCount), 2);
      const int last = int(docked->State.Item.PageCount) - 1;
      // The timers' own events drive the pages; look after each until the last page is held.
      QElapsedTimer clock;
      clock.start();
      const auto lastHeld = [&] {
        return docked->State.PageIndex >= last && docked->DisplayTimer.isActive() && docked->DisplayTimer.interval() >= 1000;
      };
      while (!lastHeld() && clock.elapsed() < 8000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
      held = lastHeld();
      const std::map<QString, int> colours = Colours(docked->Paint);
      EXPECT_GT(colours.count("red") ? colours.at("red") : 0, 100) << "the last page's text in colour 1";
      Save(*console, "console-preview-lastpage-" + language);
      return 0;
    };
    Choose("NProtocol");
    EXPECT_TRUE(held) << "the last page is held";
    onDialog_ = nullptr;
    form_.reset();
  }
}

}  // namespace
