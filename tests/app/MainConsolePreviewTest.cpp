// The consoles' preview in the main program: the record a section previews as (holding what the
// board holds), and the console docking its own preview window in its board panel, playing the
// section on show in Korean.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include "MainWindowFixture.h"
#include "app/MainPreviewPlayback.h"
#include "messages/ui/FormProtocol.h"
#include "preview/ui/FormPreview.h"
#include "upload/TextRecord.h"

namespace {

TEST(ConsolePreviewRecordTest, HoldsWhatTheBoardHoldsAndPlaysOnce) {
  preview::TPreviewSettings settings;
  settings.EffectNames = {"Stop", "Random", "Shift"};
  settings.DirectionNames = {"NoDir", "BrightOn", "BrightOff", "HoriMirror", "VertMirror", "Left"};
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
    const TScheduleItem item = ConsolePreviewRecord(m, first, settings, texts);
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
  // The console's preview button pressed with that text; the docked preview, or null.
  static preview::TFormPreview* PreviewText(TFormProtocol& console, const QString& text) {
    console.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&console));
    console.Env.eData->setPlainText(text);
    EXPECT_TRUE(console.SpeedButtonPreview->isEnabled());
    QTest::mouseClick(console.SpeedButtonPreview, Qt::LeftButton, {}, console.SpeedButtonPreview->rect().center());
    auto* docked = console.PanelBoard->findChild<preview::TFormPreview*>("FormPreview");
    EXPECT_NE(docked, nullptr);
    return docked;
  }
  static bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return done();
  }
  static int LitPixels(const QImage& paint) {
    int lit = 0;
    for (int y = 0; y < paint.height(); ++y)
      for (int x = 0; x < paint.width(); ++x) lit += (paint.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    return lit;
  }
  static void SaveShot(QWidget& w, const QString& name) {
    const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR");
    if (!folder.isEmpty()) EXPECT_TRUE(w.grab().save(QString::fromLocal8Bit(folder) + "/" + name));
  }
};

// Under Xvfb into VT_SCREENSHOT_DIR.
TEST_F(MainConsolePreviewTest, ScreenshotOfTheConsolePreviewingAKoreanSection) {
  for (const QString language : {"korea", "english"}) {
    SCOPED_TRACE(language.toStdString());
    StartWithEmergency(language, "180(3Min)");
    bool played = false;
    onDialog_ = [&](QDialog& dialog) {
      auto* console = dynamic_cast<TFormProtocol*>(&dialog);
      if (!console) return 0;
      preview::TFormPreview* docked = PreviewText(*console, QString::fromUtf8("긴급 안내 KELM"));
      if (!docked) return 0;
      played = WaitFor([&] { return docked->DisplayTimer.isActive(); });
      EXPECT_EQ(int(docked->State.Item.HoldTime), 180);
      EXPECT_EQ(docked->State.HoldSeconds, 180) << "what the board holds for 180(3Min)";
      EXPECT_GT(LitPixels(docked->Paint), 100);
      SaveShot(*console, "console-preview-" + language + ".png");
      return 0;
    };
    Choose("NProtocol");
    EXPECT_TRUE(played);
    EXPECT_EQ(form_->ProtocolForm, nullptr);
    onDialog_ = nullptr;
    form_.reset();
  }
}

// A section of two pages: the last page, too, stays on the board picture for the hold.
TEST_F(MainConsolePreviewTest, TheLastPageOfASectionIsHeld) {
  for (const QString language : {"korea", "english"}) {
    SCOPED_TRACE(language.toStdString());
    StartWithEmergency(language, "1");
    bool held = false;
    onDialog_ = [&](QDialog& dialog) {
      auto* console = dynamic_cast<TFormProtocol*>(&dialog);
      if (!console) return 0;
      preview::TFormPreview* docked = PreviewText(*console, QString::fromUtf8("안내 KELM ").repeated(12));
      if (!docked) return 0;
      EXPECT_GE(int(docked->State.Item.PageCount), 2);
      const int last = int(docked->State.Item.PageCount) - 1;
      held = WaitFor([&] {
        return docked->State.PageIndex >= last && docked->DisplayTimer.isActive() && docked->DisplayTimer.interval() >= 1000;
      });
      EXPECT_GT(LitPixels(docked->Paint), 100);
      SaveShot(*console, "console-preview-lastpage-" + language + ".png");
      return 0;
    };
    Choose("NProtocol");
    EXPECT_TRUE(held) << "the last page is held";
    onDialog_ = nullptr;
    form_.reset();
  }
}

}  // namespace
