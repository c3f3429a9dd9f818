// The link settings window and the transfer progress window, offscreen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTest>
#include <QUdpSocket>

#include "BoardSim.h"
#include "appcore/ui/FormMessage.h"
#include "link/BoardLink.h"
#include "link/ui/CountdownNote.h"
#include "link/ui/FormComPort.h"
#include "link/ui/FormTransfer.h"
#include "platform/EventWait.h"
#include "support/CaptionChecks.h"
#include "support/ProgramFolderTest.h"
#include "support/Screenshots.h"
#include "support/TestServices.h"

namespace {

class FormComPortTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    link.settings.SvrCommOpenDly = 300;
    link.settings.ReplyPacket0_DelayTime = 1500;
    for (int i = 0; i < 16; ++i) hooks.kelmAddressEntries << QString("KELM %1").arg(i, 2, 10, QChar('0'));
    hooks.selectKelmAddress = [this](int i) { mainAddress = i; };
    hooks.linkSettingsWindow = &open;
  }
  std::unique_ptr<TFormComPort> Window() { return std::make_unique<TFormComPort>(services, link, hooks); }

  TTestServices services;
  TBoardLink link{services};
  TFormComPortHooks hooks;
  TFormComPort* open = nullptr;
  int mainAddress = -1;
};

}  // namespace

TEST_F(FormComPortTest, LinkModesChooseWhatIsShown) {
  struct TCase { int linkMode; int storedKind; int kindAfter; bool serialShown; bool lanShown; bool lanSearchShown; };
  for (const TCase& c : {TCase{0, 1, 0, true, false, false}, TCase{1, 0, 1, false, true, false},
                         TCase{1, 2, 2, false, true, true}, TCase{3, 2, 2, false, true, false}}) {
    link.settings.LinkMode = c.linkMode;
    link.settings.ComKind = c.storedKind;
    auto w = Window();
    w->show();
    EXPECT_EQ(link.settings.ComKind, c.kindAfter) << c.linkMode << "/" << c.storedKind;
    EXPECT_EQ(w->gbSerial->isVisible(), c.serialShown) << c.linkMode;
    EXPECT_EQ(w->gbLAN->isVisible(), c.lanShown) << c.linkMode;
    EXPECT_EQ(w->BKELMNet->isVisible(), c.lanSearchShown) << c.linkMode << "/" << c.storedKind;
    EXPECT_FALSE(w->cbDTR->isVisible());
    EXPECT_EQ(open, w.get());
    w.reset();
    EXPECT_EQ(open, nullptr);
  }
}

QStringList Entries(const QComboBox& box) {
  QStringList entries;
  for (int i = 0; i < box.count(); ++i) entries << box.itemText(i);
  return entries;
}

// The port list offers this machine's serial devices by their paths first. A stored name (a
// "COM3" of a Windows install, a pseudo-terminal) is shown as stored and offered after them;
// with none stored, the machine's first port is shown. OK stores what the box shows.
TEST_F(FormComPortTest, PortListsOfferTheMachinesPortsFirstAndKeepAStoredName) {
  QStringList machine{"/dev/ttyS0", "/dev/ttyUSB0"};
  hooks.machinePorts = [&machine] { return machine; };
  struct TCase {
    QString stored, shown;
    QStringList offered;
  };
  const QStringList ports{"/dev/ttyS0", "/dev/ttyUSB0"};
  for (const TCase& c : {TCase{"COM3", "COM3", ports + QStringList{"COM3"}}, TCase{"/dev/ttyUSB0", "/dev/ttyUSB0", ports},
                         TCase{"/dev/pts/7", "/dev/pts/7", ports + QStringList{"/dev/pts/7"}},
                         TCase{"", "/dev/ttyS0", ports}}) {
    SCOPED_TRACE(c.stored.toStdString());
    link.settings.PortUse1 = c.stored;
    auto w = Window();
    EXPECT_EQ(w->ComBox1->currentText(), c.shown);
    EXPECT_EQ(Entries(*w->ComBox1), c.offered);
    QTest::mouseClick(w->BSave, Qt::LeftButton);
    EXPECT_EQ(link.settings.PortUse1, c.shown);
  }
  // A device plugged in while the window is open is offered when the list drops down.
  link.settings.PortUse1 = "COM3";
  auto w = Window();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  machine << "/dev/ttyACM0";
  QTest::keyClick(w->ComBox1, Qt::Key_F4);
  EXPECT_EQ(Entries(*w->ComBox1), (QStringList{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM0", "COM3"}));
  EXPECT_EQ(w->ComBox1->currentText(), "COM3");
  w->ComBox1->hidePopup();
}

// Opening a port this machine has no device for says that it has none, by the name stored.
TEST_F(FormComPortTest, OpeningAPortThatIsNotThereSaysSo) {
  hooks.machinePorts = [] { return QStringList{}; };
  link.settings.PortUse1 = "COM3";
  auto w = Window();
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  QTest::mouseClick(w->BPortCon, Qt::LeftButton);
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].message, "\r\nCOM3 Message72\r\n\r\nThere is no port COM3 on this computer.\r\n");
  EXPECT_TRUE(services.Logged("COM3 : 115,200bps, 8, 1, N - LogMessage44 [FAIL] There is no port COM3 on this computer."));
  EXPECT_TRUE(w->BPortCon->isEnabled());
}

// An open by hand that fails says why, in the operator's language, at the end of its line and of
// its box: a refused connection (at once, though the wait allowed is long enough for the countdown
// note), a UDP port another program holds, a server port no board connected to in the time
// allowed (it goes on listening). The boxes are saved as pictures (VT_SCREENSHOT_DIR, Xvfb).
TEST_F(FormComPortTest, AnOpenThatFailsSaysWhy) {
  int notes = 0;
  link.SetCountdownNoteFactory([&notes](std::function<void()>) -> std::unique_ptr<TCountdownNote> {
    ++notes;
    return nullptr;
  });
  const quint16 refused = [] {
    QTcpServer gone;
    gone.listen(QHostAddress::LocalHost, 0);
    return gone.serverPort();
  }();
  QUdpSocket taken;
  ASSERT_TRUE(taken.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress));
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::Any, 0));
  const quint16 serverPort = probe.serverPort();
  probe.close();
  struct TCase {
    const char* name;
    int kind;
    int waitMs;
    QString line;
    const char* reasonKey;
    bool connectionBox;  // else the address box
  };
  const TCase cases[] = {
      {"refused", ckTcpClient, 10000, QString("TCP IP:127.0.0.1, PORT:%1 TCP Open [FAIL]").arg(refused),
       "PlatformErrorRefused", true},
      {"udp-taken", ckUdp, 300, QString("UDP IP:127.0.0.1, PORT:%1 UDP Open [FAIL]").arg(taken.localPort()),
       "PlatformErrorAddressInUse", false},
      {"no-board", ckTcpServer, 300, QString("PORT:%1 Open [FAIL]").arg(serverPort), "LinkNoBoardConnected", true},
  };
  link.settings.LinkMode = 1;
  for (const QString& language : {QString("english"), QString("korea")}) {
    services.UseLanguage(language);
    for (const TCase& c : cases) {
      SCOPED_TRACE((language + " " + c.name).toStdString());
      link.settings.ComKind = c.kind;
      link.settings.SvrCommOpenDly = c.waitMs;
      services.log.clear();
      services.boxes.clear();
      notes = 0;
      auto w = Window();
      w->Edit3->setText("127.0.0.1");
      w->Edit4->setText(QString::number(refused));
      w->Edit5->setText(QString::number(serverPort));
      w->Edit6->setText("127.0.0.1");
      w->Edit7->setText(QString::number(taken.localPort()));
      w->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
      QTest::mouseClick(w->BPortCon, Qt::LeftButton);

      const QString why = services.UiText(c.reasonKey);
      EXPECT_NE(why, c.reasonKey);
      ASSERT_FALSE(services.log.empty());
      EXPECT_EQ(services.log.back().message.toStdString(), (c.line + " : " + why).toStdString());
      EXPECT_EQ(services.log.back().colour, clRed);
      ASSERT_EQ(services.boxes.size(), 1u);
      const QString box = c.connectionBox ? "\r\n" + services.UiText("Message47") + "\r\n\r\n" +
                                                services.UiText("Message48") + "\r\n" + why + "\r\n"
                                          : "\r\n" + services.UiText("LogMessage11") + "\r\n\r\n" + why + "\r\n";
      EXPECT_EQ(services.boxes[0].message.toStdString(), box.toStdString());
      EXPECT_EQ(notes, 0);  // the refusal ended the wait before any note was due
      EXPECT_TRUE(w->BPortCon->isEnabled());
      if (c.kind == ckTcpServer) {
        EXPECT_TRUE(link.ServerSocket1().IsListening());
      }
      link.CloseBoardLink(c.kind);

      const TMessageBoxArgs& args = services.boxes[0];
      TFormMessage shown(nullptr);
      shown.Arrange(args, services.UiText("MessageCaption"), LayOutMessageBox(args.widthChars, args.extraLines, 1));
      shown.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
      SaveScreenshot(shown, QString("open-failure-%1-%2").arg(c.name, language));
    }
  }
}

// The window in English and Korean (VT_SCREENSHOT_DIR, under Xvfb), the machine's ports listed
// and each port shown whole with a blank's room before the arrow (a device path ran into it).
TEST_F(FormComPortTest, Screenshot) {
  hooks.machinePorts = [] { return QStringList{"/dev/ttyS0", "/dev/ttyUSB0"}; };
  for (const QString& language : {QString("english"), QString("korea")}) {
    for (const QString& stored : {QString("COM3"), QString("/dev/ttyS0"), QString("/dev/ttyUSB0")}) {
      SCOPED_TRACE((language + ", " + stored).toStdString());
      services.UseLanguage(language);
      link.settings.PortUse1 = stored;
      auto w = Window();
      w->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
      EXPECT_EQ(w->ComBox1->currentText(), stored);
      EXPECT_EQ(CutComboBoxText(*w->ComBox1, stored + " ").toStdString(), "");
      if (stored == "COM3") SaveScreenshot(*w, "comport-" + language, w->ComBox1);
      if (stored == "/dev/ttyS0") SaveScreenshot(*w, "comport-ttyS0-" + language);
    }
  }
}

TEST_F(FormComPortTest, ConnectionTestSendsTheDigitsToTheChosenAddress) {
  TBoardSim sim;
  ASSERT_TRUE(sim.ListenTcp());
  link.settings.LinkMode = 1;
  link.settings.ComKind = ckTcpClient;
  link.settings.KelmAddress = 5;  // the address list is hidden in LAN mode, yet it addresses the test
  link.settings.IPAddress = "127.0.0.1";
  link.settings.IPPort = sim.TcpPort();
  auto w = Window();
  w->BConnectClick();
  ASSERT_EQ(sim.received.size(), 1u);
  EXPECT_EQ(sim.received[0].command, 0x6A);
  EXPECT_EQ(sim.received[0].address, 5);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(sim.received[0].data.data()), 10), "0123456789");
  EXPECT_TRUE(services.Logged("LogMessage54 LogMessage45OK] 10 02 05"));
  EXPECT_TRUE(services.log.back().message.endsWith("LogMessage43 : [OK]"));  // closed after the test
  EXPECT_TRUE(w->BConnect->isEnabled());

  // A test whose link does not open: buttons back on, no test line.
  sim.CloseAll();
  services.log.clear();
  w->BConnectClick();
  EXPECT_FALSE(services.Logged("LogMessage54"));
  EXPECT_TRUE(w->BPortCon->isEnabled() && w->BPortClose->isEnabled() && w->BConnect->isEnabled());
}

TEST_F(FormComPortTest, OpenAndCloseButtons) {
  TBoardSim sim;
  ASSERT_TRUE(sim.ListenTcp());
  link.settings.LinkMode = 1;
  link.settings.ComKind = ckTcpClient;
  auto w = Window();
  w->Edit3->setText("127.0.0.1  ");
  w->Edit4->setText(QString::number(sim.TcpPort()));
  w->BPortConClick();
  EXPECT_FALSE(w->BPortCon->isEnabled());  // stays off while the link is open
  EXPECT_EQ(link.settings.IPAddress, "127.0.0.1");
  EXPECT_TRUE(link.ClientModule()->IsConnected());
  w->BPortCloseClick();
  EXPECT_TRUE(w->BPortCon->isEnabled());
  EXPECT_EQ(w->BPortCon->text(), "FormComportButton5");
}

TEST_F(FormComPortTest, OkStoresInOrderAndStopsAtABadNumber) {
  link.settings.LinkMode = 1;
  link.settings.ComKind = ckTcpClient;
  auto w = Window();
  w->cbKELM->setCurrentIndex(3);
  w->Edit3->setText("board.lan ");
  w->Edit4->setText("");
  w->BSaveClick();
  EXPECT_EQ(link.settings.IPAddress, "board.lan");  // stored before the bad field
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_TRUE(services.boxes[0].message.contains("is not a valid integer value"));
  EXPECT_EQ(link.settings.KelmAddress, 0);  // not reached
  EXPECT_EQ(mainAddress, -1);
  w->Edit4->setText("6000");
  w->Edit7->setText("7001");
  w->BSaveClick();
  EXPECT_EQ(link.settings.IPPort, 6000);
  EXPECT_EQ(link.settings.Main_SRC_PORT, 7001);
  EXPECT_EQ(link.settings.KelmAddress, 3);
  EXPECT_EQ(mainAddress, 3);
  EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(FormComPortTest, DeviceManagerMissingShowsItsBox) {
  hooks.deviceManagerProgram = PathOf("no-such-program");
  auto w = Window();
  w->BSystemClick();
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].message, "\r\ndevmgmt.msc File Not Open.\r\n");
  EXPECT_EQ(services.boxes[0].widthChars, 14);
}

TEST(FormTransferTest, CancelAndEscStopTheTransferAndHideTheWindow) {
  TTestServices services;
  int cancels = 0;
  TFormTransfer w(services, [&] { ++cancels; });
  EXPECT_EQ(w.windowTitle(), "FormTransferCaption1");
  w.Begin("Board one            ", true, 1, 3, "ScheduleFile Data");
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), "FormTransferCaption3");
  EXPECT_EQ(w.LabelSign->text(), "FormSignInputLabel3 Board one");
  EXPECT_EQ(w.LabelCount->text(), "Total : 1 / 3");
  w.Update(2, 3, "a.frm", 66.9, 12.5);
  EXPECT_EQ(w.ProgressBar->value(), 66);
  EXPECT_EQ(w.LabelTotPercent->text(), "66%");
  EXPECT_EQ(w.LabelTotalPacket->text(), "12%");
  QTest::mouseClick(w.BCancel, Qt::LeftButton);
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), "FormTransferCaption2");
  w.Update(3, 3, "b.frm", 100, 100);  // the transfer still runs: the window shows again
  EXPECT_TRUE(w.isVisible());
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_EQ(cancels, 2);
  EXPECT_FALSE(w.isVisible());
  w.Update(3, 3, "b.frm", 100, 100);  // nothing new to show: a hidden window still comes back
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.size(), QSize(473, 225));

  TFormTransfer single(services, {});
  single.Begin("x", false, 0, 2, "n");
  EXPECT_FALSE(single.LabelSign->isVisible());
  EXPECT_EQ(single.LabelCount->text(), "Total : 0 / 2");
}

// A walk over several signs: the sign line says which board of how many it serves, in the
// operator's language, through a new board's window too; one board needs no count. The count
// line and the data names stay the system's own texts in both languages.
TEST(FormTransferTest, TheSignLineCountsTheBoardsOfAWalk) {
  for (const QString& language : {QString("english"), QString("korea")}) {
    SCOPED_TRACE(language.toStdString());
    TTestServices services;
    services.UseLanguage(language);
    TFormTransfer w(services, {});
    w.Begin("Lobby", true, 1, 3, "ScheduleFile Data");
    const QString sign = services.UiText("FormSignInputLabel3") + " Lobby";
    EXPECT_EQ(w.LabelSign->text(), sign);
    w.SetBoardCount(2, 3);
    const QString counted = sign + " " + services.UiText("LinkBoardOfBoards").arg(2).arg(3);
    EXPECT_EQ(w.LabelSign->text(), counted);
    EXPECT_EQ(counted.endsWith("(board 2 of 3)"), language == "english");
    w.SetSignLine(services.UiText("FormSignInputLabel3") + " Hall");
    EXPECT_TRUE(w.LabelSign->text().endsWith(services.UiText("LinkBoardOfBoards").arg(2).arg(3)));
    w.Update(3, 3, "FrameFile Data", 66, 0);
    EXPECT_EQ(w.LabelCount->text(), "Total : 3 / 3");
    EXPECT_GE(w.LabelSign->width(), w.LabelSign->fontMetrics().horizontalAdvance(w.LabelSign->text()));
    platform::PumpFor(2 * TFormTransfer::kPaintPauseMs);  // the figures painted
    SaveScreenshot(w, "transfer-progress-" + language);
    w.SetBoardCount(1, 1);
    EXPECT_EQ(w.LabelSign->text(), services.UiText("FormSignInputLabel3") + " Hall");
  }
}

TEST(FormTransferTest, FiguresChangedInAPaintPauseArePaintedWhenItEnds) {
  TTestServices services;
  TFormTransfer w(services, {});
  w.Begin("x", false, 1, 3, "a.frm");
  w.Update(1, 3, "a.frm", 10, 10);  // painted at once; the pause starts
  w.Update(2, 3, "b.frm", 20, 30);  // set at once, painted when the pause ends
  EXPECT_EQ(w.ProgressBar1->value(), 30);
  EXPECT_EQ(w.LabelName->text(), "b.frm");
  EXPECT_FALSE(w.ProgressBar1->updatesEnabled());
  platform::PumpFor(2 * TFormTransfer::kPaintPauseMs);
  for (QWidget* figure : std::initializer_list<QWidget*>{w.LabelCount, w.LabelName, w.ProgressBar, w.LabelTotPercent,
                                                         w.ProgressBar1, w.LabelTotalPacket})
    EXPECT_TRUE(figure->updatesEnabled()) << figure->metaObject()->className();
}

// Counts the times a window is brought in front (each raise is a request to the window system).
class TRaiseCounter : public QObject {
 public:
  int raises = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    raises += event->type() == QEvent::ZOrderChange;
    return false;
  }
};

TEST(FormTransferTest, ComesInFrontWithItsPaintedFiguresNotAtEveryBlock) {
  TTestServices services;
  TFormTransfer w(services, {});
  w.Begin("x", false, 1, 1, "font");
  TRaiseCounter counter;
  w.installEventFilter(&counter);
  for (int block = 1; block <= 20; ++block) w.Update(1, 1, "font", 0, block * 5);
  EXPECT_EQ(counter.raises, 1);  // the first block's figures were painted at once
  EXPECT_EQ(w.ProgressBar1->value(), 100);
  w.hide();  // as a Cancel does
  w.Update(1, 1, "font", 0, 100);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(counter.raises, 2);
  platform::PumpFor(2 * TFormTransfer::kPaintPauseMs);
  w.Update(1, 1, "other", 0, 100);  // the pause is over: painted and in front again
  EXPECT_EQ(counter.raises, 3);
}

TEST(CountdownNoteTest, CancelHidesTheNoteAndTellsTheWait) {
  TTestServices services;
  int cancels = 0;
  TFormCountdownNote note(services, [&] { ++cancels; });
  note.show();
  note.SetText("\r\nMessage90\r\n");
  EXPECT_EQ(note.laMessage->text(), "\r\nMessage90\r\n");
  EXPECT_EQ(note.btnCancel->text(), "MessageButton03");
  QTest::mouseClick(note.btnCancel, Qt::LeftButton);
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(note.isVisible());
}
