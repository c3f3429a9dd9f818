#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>

#include "BoardSim.h"
#include "LanSearchResponder.h"
#include "appcore/ui/QtLanguage.h"
#include "lansearch/ui/FormKELMNet.h"
#include "lansearch/HostResolver.h"
#include "lansearch/ui/KelmNetForm.h"
#include "lang/ProgramTexts.h"
#include "lansearch/LanSearchTexts.h"
#include "platform/CodePage.h"
#include "platform/EventWait.h"
#include "platform/IniFile.h"
#include "platform/SystemErrors.h"
#include "support/Faults.h"
#include "support/ProgramFolderTest.h"
#include "support/TestServices.h"

using namespace lansearch;

namespace {

// The window's box speaks English; TTestServices gives the English form in the log too.
QString English(const char* key) { return lang::ProgramText(key, lang::TUiBranch::English); }

// Names the tests use; anything else is unknown. Nothing leaves the machine.
class TLoopbackResolver : public TLanHostResolver {
 public:
  QString Resolve(const QString& host) override {
    asked << host;
    return host == "board.test" ? QStringLiteral("127.0.0.1") : QString();
  }
  QStringList asked;
};

// Types text into a widget as key presses, one character at a time.
void TypeText(QWidget* widget, const QString& text) {
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
  }
}

QByteArray DataOf(const TSimRequest& request) {
  return QByteArray(reinterpret_cast<const char*>(request.data.data()), static_cast<qsizetype>(request.data.size()));
}

bool WaitFor(const std::function<bool()>& done, int ms = 3000) {
  return platform::WaitUntil(done, ms) == platform::TWaitResult::Done;
}

boardsim::TSimulatedLanController Controller(const char* mac, const char* ip, bool longForm, const char* name = "") {
  boardsim::TSimulatedLanController c;
  c.mac = mac;
  c.ip = ip;
  c.longForm = longForm;
  c.name = name;
  return c;
}

// A picture of the window for a look by eye, when asked for.
void SaveScreenshot(QWidget* window, const QString& name) {
  const QString folder = qEnvironmentVariable("VT_SCREENSHOT_DIR");
  if (!folder.isEmpty()) window->grab().save(folder + "/" + name);
}

// Clicks a list entry where it is drawn.
void ClickEntry(QListWidget* list, int row) {
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

}  // namespace

// The tool's window on a settings file that points every record at the simulated controllers.
class LanSearchWindowTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    network_.controllers = {Controller("00-11-22-33-44-01", "192.168.001.010", true, "Lobby"),
                            Controller("00-11-22-33-44-02", "192.168.001.011", false)};
    ASSERT_TRUE(udp_.Listen());
    boardsim::AttachLanSearch(sim_, network_);
    sim_.config.splitReplyAt = 60;  // every TCP answer comes in two reads
    ASSERT_TRUE(sim_.ListenTcp());
    Recreate();
  }

  // A window on a fresh settings file; the extra lines of section Main come first and win.
  void Recreate(const QByteArray& extra = {}) {
    window_.reset();
    WriteFile("KELMNet.ini", "[Main]\r\n" + extra +
                                 QStringLiteral("SRC_PORT=0\r\nDST_PORT=%1\r\nIPPort=%2\r\n"
                                                "ReplyPacket0_DelayTime=2000\r\nSvrCommOpenDly=2000\r\n")
                                     .arg(udp_.UdpPort())
                                     .arg(sim_.TcpPort())
                                     .toLatin1());
    window_ = std::make_unique<kelmnet::TFormMain>(services_, resolver_, PathOf("KELMNet.ini"), "2.3.2.0");
    window_->FormCreate();
    window_->Settings().BroadcastAddress = "127.0.0.1";
  }

  void SearchBoth() {
    window_->btnSearchingClick();
    ASSERT_TRUE(WaitFor([&] { return window_->ReplyCount() == 2; }));
  }

  void ChooseBoard(int row) {
    window_->mMACAddr->setCurrentRow(row);
    window_->mMACAddrClick();
  }

  void UseDirectLink(const QString& address) {
    window_->cbDirectIP->setChecked(true);
    window_->cbDirectIPAddr->setEditText(address);
  }

  QStringList BoxTexts() const {
    QStringList texts;
    for (const TMessageBoxArgs& box : services_.boxes) texts << box.message;
    return texts;
  }

  boardsim::TLanControllerSet network_;
  boardsim::TLanSearchResponder udp_{network_};
  TBoardSim sim_;
  TTestServices services_;
  TLoopbackResolver resolver_;
  std::unique_ptr<kelmnet::TFormMain> window_;
};

TEST_F(LanSearchWindowTest, StartsWithItsCaptionAndSocket) {
  EXPECT_EQ(window_->windowTitle(), "KELMNet Setting Program [Ver 2.32]");
  EXPECT_TRUE(window_->UdpBound());
  EXPECT_EQ(window_->eDirectPort->text(), QString::number(sim_.TcpPort()));
  EXPECT_FALSE(window_->cbDirectIPAddr->isVisibleTo(window_.get()));
  window_->cbDirectIP->setChecked(true);
  EXPECT_TRUE(window_->cbDirectIPAddr->isVisibleTo(window_.get()));
}

TEST_F(LanSearchWindowTest, PortInUseIsToldWhenSearching) {
  QUdpSocket blocker;
  ASSERT_TRUE(blocker.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
  Recreate(QStringLiteral("SRC_PORT=%1\r\n").arg(blocker.localPort()).toLatin1());
  EXPECT_FALSE(window_->UdpBound());
  window_->btnSearchingClick();
  EXPECT_EQ(BoxTexts(), QStringList{English("LanSocketNotBound") + QString::number(blocker.localPort())});
  EXPECT_TRUE(window_->btnSearching->isEnabled());
}

// A search that cannot go out is told in a box and logged, by the tool and by the main program's
// window alike: with no socket (its port is taken), and with no route to the address (a network
// whose only interface is down).
namespace {

struct TSearchWindows {
  TTestServices toolServices, mainServices;
  TLoopbackResolver resolver;
  TLanSearchSettings mainSettings;
  std::unique_ptr<kelmnet::TFormMain> tool;
  std::unique_ptr<TFormKELMNet> main;

  TSearchWindows(const QString& iniPath, int srcPort) {
    {
      QFile ini(iniPath);
      EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
      ini.write(QStringLiteral("[Main]\r\nSRC_PORT=%1\r\nDST_PORT=5108\r\n").arg(srcPort).toLatin1());
    }
    tool = std::make_unique<kelmnet::TFormMain>(toolServices, resolver, iniPath, "2.3.2.0");
    tool->FormCreate();
    tool->Settings().BroadcastAddress = "127.0.0.1";
    mainSettings.SRC_PORT = srcPort;
    mainSettings.BroadcastAddress = "127.0.0.1";
    main = std::make_unique<TFormKELMNet>(mainServices, ReferTo(mainSettings), resolver, TKelmNetMainOptions{});
  }
};

void ExpectSearchFailureTold(TTestServices& services, TLanSearchWindow& window, const QString& text) {
  services.boxes.clear();
  services.log.clear();
  window.btnSearchingClick();
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_TRUE(services.boxes[0].message.startsWith(text)) << services.boxes[0].message.toStdString();
  EXPECT_TRUE(services.Logged(text));
  EXPECT_TRUE(window.btnSearching->isEnabled());
}

}  // namespace

TEST_F(LanSearchWindowTest, ASearchWithoutItsSocketIsToldInBothPrograms) {
  QUdpSocket blocker;
  ASSERT_TRUE(blocker.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
  TSearchWindows windows(PathOf("KELMNet.ini"), blocker.localPort());
  const QString text = English("LanSocketNotBound") + QString::number(blocker.localPort());
  ExpectSearchFailureTold(windows.toolServices, *windows.tool, text);
  ExpectSearchFailureTold(windows.mainServices, *windows.main, text);
}

// The main program's window on a port another program holds: its log line names the failure in
// the program's language ("UDP 포트를 열 수 없습니다: 5109 : ..."), not in Qt's English.
TEST_F(LanSearchWindowTest, APortInUseIsNamedInTheProgramsLanguage) {
  QUdpSocket blocker;
  ASSERT_TRUE(blocker.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
  QUdpSocket qtSays;
  ASSERT_FALSE(qtSays.bind(QHostAddress::AnyIPv4, blocker.localPort(), QAbstractSocket::DontShareAddress));
  for (const lang::TUiBranch branch : {lang::TUiBranch::Korean, lang::TUiBranch::English}) {
    TTestServices services;
    services.branch = branch;
    TLanSearchSettings settings;
    settings.SRC_PORT = blocker.localPort();
    settings.BroadcastAddress = "127.0.0.1";
    TFormKELMNet window(services, ReferTo(settings), resolver_, TKelmNetMainOptions{});
    const QString line = lang::ProgramText("LanSocketNotBound", branch) + QString::number(blocker.localPort()) +
                         " : " + lang::ProgramText("PlatformErrorAddressInUse", branch) + " [FAIL]";
    ASSERT_EQ(services.log.size(), 1u);
    EXPECT_EQ(services.log[0].message.toStdString(), line.toStdString());
    EXPECT_FALSE(services.Logged(qtSays.errorString()));
  }
}

TEST(LanSearchNoRouteTest, ASearchWithNoRouteIsToldInBothPrograms) {
  VT_CONTINUE_IN_CHILD(child, EnterNetworkWithoutRoutes());
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  TSearchWindows windows(folder.path() + "/KELMNet.ini", 0);
  ASSERT_TRUE(windows.tool->UdpBound());
  const QString text = English("LanNotSent") + "127.0.0.1:5108 : ";
  ExpectSearchFailureTold(windows.toolServices, *windows.tool, text);
  ExpectSearchFailureTold(windows.mainServices, *windows.main, text);
}

// One box, one language: the search window's boxes speak English, also while Qt speaks Korean. A
// search that cannot go out (no route) names Qt's failure in the box in Qt's own English words,
// clicked as the operator clicks; the log line of the main program in Korean keeps Qt's Korean.
TEST(LanSearchNoRouteTest, TheBoxNamesTheFailureInEnglishWhileQtSpeaksKorean) {
  VT_CONTINUE_IN_CHILD(child, EnterNetworkWithoutRoutes());
  ASSERT_EQ(UseQtLanguage("korea"), TQtLanguage::Korean);
  const QString qtKorean = QCoreApplication::translate("QNativeSocketEngine", "Unable to send a message");
  ASSERT_NE(qtKorean, "Unable to send a message");
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  TSearchWindows windows(folder.path() + "/KELMNet.ini", 0);
  windows.mainServices.UseLanguage("korea");
  const QString box = English("LanNotSent") + "127.0.0.1:5108 : Unable to send a message";
  for (TLanSearchWindow* window : {static_cast<TLanSearchWindow*>(windows.tool.get()),
                                   static_cast<TLanSearchWindow*>(windows.main.get())}) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::mouseClick(window->btnSearching, Qt::LeftButton);
    window->hide();
  }
  for (const TTestServices* services : {&windows.toolServices, &windows.mainServices}) {
    ASSERT_EQ(services->boxes.size(), 1u);
    EXPECT_EQ(services->boxes[0].message.toStdString(), box.toStdString());
  }
  const QString log = lang::ProgramText("LanNotSent", lang::TUiBranch::Korean) + "127.0.0.1:5108 : " + qtKorean;
  EXPECT_TRUE(windows.mainServices.Logged(log)) << log.toStdString();
  UseQtLanguage("english");
}

// The English box's words for a failure: the program's English name for a named one; else the
// system's text untranslated (Qt's own words behind its Korean, the C library's "C" text) or as it
// stands where it is plain English; else the program's general words, never a translation.
TEST(LanSearchTextsTest, TheEnglishBoxNeverCarriesATranslation) {
  ASSERT_EQ(UseQtLanguage("korea"), TQtLanguage::Korean);
  const QString qtKorean = QCoreApplication::translate("QNativeSocketEngine", "Unable to send a message");
  TTestServices services;
  services.UseLanguage("korea");
  const struct {
    platform::TSystemError why;
    QString box;
  } cases[] = {
      {platform::SocketError(QAbstractSocket::AddressInUseError, "지정한 주소가 이미 사용 중"),
       English("PlatformErrorAddressInUse")},
      {platform::SocketError(QAbstractSocket::NetworkError, qtKorean), "Unable to send a message"},
      {platform::ErrnoError(ECONNRESET), "Connection reset by peer"},
      {platform::SocketError(QAbstractSocket::UnknownSocketError, "Qt's untranslated words"), "Qt's untranslated words"},
      {{platform::TErrorName::None, "번역만 있는 오류"}, English("PlatformErrorUnnamed")},
  };
  for (const auto& c : cases) {
    const TLanMessage message = AddedMessage(services, "LanNotSent", "255.255.255.255:5108 : ", c.why);
    EXPECT_EQ(message.box.toStdString(), (English("LanNotSent") + "255.255.255.255:5108 : " + c.box).toStdString());
    EXPECT_EQ(message.log, services.UiText("LanNotSent") + "255.255.255.255:5108 : " + SystemErrorText(services, c.why));
  }
  UseQtLanguage("english");
}

// The tool's box of that failure as it shows with Qt in Korean and in English (VT_SCREENSHOT_DIR,
// Xvfb): English words, Qt's own button in Qt's language.
TEST(LanSearchTextsTest, ScreenshotOfTheSendFailureBox) {
  for (const char* language : {"korea", "english"}) {
    UseQtLanguage(language);
    TTestServices services;
    const platform::TSystemError why = platform::SocketError(
        QAbstractSocket::NetworkError, QCoreApplication::translate("QNativeSocketEngine", "Unable to send a message"));
    QMessageBox box(QMessageBox::Warning, "KELMNet", AddedMessage(services, "LanNotSent", "255.255.255.255:5108 : ", why).box,
                    QMessageBox::Ok);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    SaveScreenshot(&box, QString("kelmnet-send-failure-qt-%1.png").arg(language));
  }
  UseQtLanguage("english");
}

// A KELMNet.ini that is there but cannot be read: the tool says so, works on the defaults and
// leaves the file as it is when it closes (its port, address history and other keys stay).
TEST_F(LanSearchWindowTest, ASettingsFileThatCannotBeReadIsLeftAsItIs) {
  VT_CONTINUE_IN_CHILD(child, EnterUnprivileged());
  window_.reset();
  const QByteArray before = "[Main]\r\nSRC_PORT=0\r\nIPPort=5123\r\nDirectIPAddress1=board.test\r\n[Other]\r\nKey=1\r\n";
  WriteFile("KELMNet.ini", before);
  ASSERT_TRUE(MakeUnreadable(PathOf("KELMNet.ini")));
  services_.boxes.clear();
  window_ = std::make_unique<kelmnet::TFormMain>(services_, resolver_, PathOf("KELMNet.ini"), "2.3.2.0");
  window_->FormCreate();
  EXPECT_EQ(BoxTexts(), QStringList{English("LanSettingsUnreadable") + PathOf("KELMNet.ini")});
  EXPECT_EQ(window_->Settings().IPPort, 5000);
  window_->show();
  window_->close();
  window_.reset();
  EXPECT_EQ(services_.boxes.size(), 1u);  // no second box at the close
  QFile::setPermissions(PathOf("KELMNet.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(ReadFile("KELMNet.ini"), before);
}

TEST(KelmNetCaptionTest, VersionParts) {
  EXPECT_EQ(kelmnet::TFormMain::CaptionForVersion("2.3.2.0"), "KELMNet Setting Program [Ver 2.32]");
  EXPECT_EQ(kelmnet::TFormMain::CaptionForVersion("10.0.1.5"), "KELMNet Setting Program [Ver 10.01]");
  EXPECT_EQ(kelmnet::TFormMain::CaptionForVersion(""), "KELMNet Setting Program");
}

TEST_F(LanSearchWindowTest, SearchListsBothControllersAsTheyAnswer) {
  SearchBoth();
  EXPECT_EQ(udp_.datagrams.front(), "SEARCHING KELM");
  EXPECT_EQ(window_->mMACAddr->count(), 2);
  EXPECT_EQ(window_->mMACAddr->item(0)->text(), "00-11-22-33-44-01");
  // The last reply is chosen and shown: the short one, which carries no mode and no name.
  EXPECT_EQ(window_->ChosenIndex(), 1);
  EXPECT_EQ(window_->eIPAddr->text(), "192.168.1.11");
  EXPECT_EQ(window_->rgOperationMode->ItemIndex(), -1);
  EXPECT_TRUE(window_->eMemo->text().isEmpty());

  ChooseBoard(0);
  EXPECT_EQ(window_->eIPAddr->text(), "192.168.1.10");
  EXPECT_EQ(window_->eSubnetMask->text(), "255.255.255.0");
  EXPECT_EQ(window_->ePort->text(), "5000");
  EXPECT_EQ(window_->eServerPort->text(), "5001");
  EXPECT_EQ(window_->rgComMode->ItemIndex(), 0);
  EXPECT_EQ(window_->rgOperationMode->ItemIndex(), 0);
  EXPECT_EQ(window_->eMemo->text(), "Lobby");
  EXPECT_EQ(window_->eMACAddr->text(), "00-11-22-33-44-01");
}

TEST_F(LanSearchWindowTest, RepeatedRepliesAreListedOnceAndTheListHasAnEnd) {
  SearchBoth();
  const QByteArray first = window_->ReplySlots()[0].record;
  window_->ParseSearchReply(first);
  EXPECT_EQ(window_->ReplyCount(), 2);
  QByteArray changed = first;
  changed[120] = 'X';
  window_->ParseSearchReply(changed);
  EXPECT_EQ(window_->ReplyCount(), 3);

  for (int i = window_->ReplyCount(); i < TLanSearchWindow::kMaxReplies + 5; ++i) {
    QByteArray other = first;
    other.replace(115, 4, QByteArray::number(i).rightJustified(4, '0'));
    window_->ParseSearchReply(other);
  }
  EXPECT_EQ(window_->ReplyCount(), TLanSearchWindow::kMaxReplies);
  SearchBoth();  // a new search starts a new list
}

TEST_F(LanSearchWindowTest, RepliesDoNotOverwriteTheBoardBeingEdited) {
  SearchBoth();
  ChooseBoard(0);
  window_->eIPAddr->setFocus();
  window_->eIPAddr->selectAll();
  TypeText(window_->eIPAddr, "192.168.1.50");
  boardsim::TSimulatedLanController late = Controller("00-11-22-33-44-03", "192.168.001.012", true);
  window_->ParseSearchReply(boardsim::BuildControllerReply(late));
  EXPECT_EQ(window_->ReplyCount(), 3);
  EXPECT_EQ(window_->ChosenIndex(), 0);
  EXPECT_EQ(window_->eIPAddr->text(), "192.168.1.50");
  EXPECT_EQ(window_->eMACAddr->text(), "00-11-22-33-44-01");
}

// The fields follow the entry chosen however it was chosen, and Setting and Reset go to the board
// the fields show: a board reached with the keys gets its own settings back, not those of the
// board shown before it.
TEST_F(LanSearchWindowTest, ABoardChosenWithTheKeysGetsItsOwnSettings) {
  network_.controllers[1].dhcp = true;
  SearchBoth();
  window_->show();
  window_->resize(760, 420);
  QListWidget* list = window_->mMACAddr;
  ClickEntry(list, 0);
  ASSERT_EQ(window_->eIPAddr->text(), "192.168.1.10");
  const struct {
    Qt::Key key;
    const char* mac;
    const char* ip;
    int comMode;
  } moves[] = {{Qt::Key_Down, "00-11-22-33-44-02", "192.168.1.11", 1},
               {Qt::Key_Up, "00-11-22-33-44-01", "192.168.1.10", 0},
               {Qt::Key_End, "00-11-22-33-44-02", "192.168.1.11", 1},
               {Qt::Key_Home, "00-11-22-33-44-01", "192.168.1.10", 0},
               {Qt::Key_Down, "00-11-22-33-44-02", "192.168.1.11", 1}};
  for (const auto& m : moves) {
    QTest::keyClick(list, m.key);
    EXPECT_EQ(window_->eMACAddr->text().toStdString(), m.mac) << m.key;
    EXPECT_EQ(window_->eIPAddr->text().toStdString(), m.ip) << m.key;
    EXPECT_EQ(window_->rgComMode->ItemIndex(), m.comMode) << m.key;
  }
  SaveScreenshot(window_.get(), "kelmnet-chosen-by-keys.png");

  QTest::mouseClick(window_->BtnReset, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return network_.controllers[1].resets == 1; }));
  QTest::mouseClick(window_->btnSetting, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return !network_.controllers[1].lastSetting.isEmpty(); }));
  // The board keeps its own address and stays on DHCP: no two controllers end up on one address.
  EXPECT_EQ(network_.controllers[1].lastSetting.mid(6, 17), "00-11-22-33-44-02");
  EXPECT_EQ(network_.controllers[1].ip, "192.168.001.011");
  EXPECT_TRUE(network_.controllers[1].dhcp);
  EXPECT_TRUE(network_.controllers[0].lastSetting.isEmpty());
  EXPECT_EQ(network_.controllers[0].resets, 0);
  EXPECT_TRUE(services_.boxes.empty());
}

// The rule that a reply does not overwrite fields being edited holds for a board reached with the
// keys: the operator moves to the second board with Down, types a new address into its field, and
// a late controller answers over the network meanwhile. The fields still show the second board
// with the typed address, and Setting gives that board the typed address under its own MAC. Keys
// move the fields again afterwards, to the late board too.
TEST_F(LanSearchWindowTest, ALateReplyKeepsTheFieldsTypedForABoardChosenWithTheKeys) {
  SearchBoth();
  window_->show();
  window_->resize(760, 420);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  QListWidget* list = window_->mMACAddr;
  ClickEntry(list, 0);
  QTest::keyClick(list, Qt::Key_Down);
  ASSERT_EQ(window_->eMACAddr->text(), "00-11-22-33-44-02");
  QTest::mouseClick(window_->eIPAddr, Qt::LeftButton);
  QTest::keyClick(window_->eIPAddr, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(window_->eIPAddr, "192.168.1.77");
  ASSERT_EQ(window_->eIPAddr->text(), "192.168.1.77");

  // A controller that answers late, from the network.
  QUdpSocket late;
  const QByteArray reply = boardsim::BuildControllerReply(Controller("00-11-22-33-44-03", "192.168.001.012", true, "Late"));
  ASSERT_EQ(late.writeDatagram(reply, QHostAddress::LocalHost, window_->UdpPort()), reply.size());
  ASSERT_TRUE(WaitFor([&] { return window_->ReplyCount() == 3; }));
  EXPECT_EQ(list->currentRow(), 1);
  EXPECT_EQ(window_->ChosenIndex(), 1);
  EXPECT_EQ(window_->eMACAddr->text(), "00-11-22-33-44-02");
  EXPECT_EQ(window_->eIPAddr->text(), "192.168.1.77");

  // The keys still move the fields, to the late board as to the others.
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(window_->eMACAddr->text(), "00-11-22-33-44-03");
  EXPECT_EQ(window_->eMemo->text(), "Late");
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(window_->eMACAddr->text(), "00-11-22-33-44-02");
  EXPECT_EQ(window_->eIPAddr->text(), "192.168.1.11");

  // Typed again, and set: the board shown gets what was typed, under its own MAC.
  QTest::mouseClick(window_->eIPAddr, Qt::LeftButton);
  QTest::keyClick(window_->eIPAddr, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(window_->eIPAddr, "192.168.1.77");
  ASSERT_TRUE(late.writeDatagram(boardsim::BuildControllerReply(Controller("00-11-22-33-44-04", "192.168.001.013", false)),
                                 QHostAddress::LocalHost, window_->UdpPort()) > 0);
  ASSERT_TRUE(WaitFor([&] { return window_->ReplyCount() == 4; }));
  EXPECT_EQ(window_->eIPAddr->text(), "192.168.1.77");
  QTest::mouseClick(window_->btnSetting, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return !network_.controllers[1].lastSetting.isEmpty(); }));
  EXPECT_EQ(network_.controllers[1].lastSetting.mid(6, 17), "00-11-22-33-44-02");
  EXPECT_EQ(network_.controllers[1].ip, "192.168.001.077");
  EXPECT_TRUE(network_.controllers[0].lastSetting.isEmpty());
  EXPECT_TRUE(services_.boxes.empty());
}

TEST_F(LanSearchWindowTest, SettingReachesTheChosenControllerAndEndsTheList) {
  SearchBoth();
  ChooseBoard(0);
  window_->eIPAddr->setText("192.168.001.020");
  window_->eMemo->setText("Gate");
  window_->btnSettingClick();
  ASSERT_TRUE(WaitFor([&] { return network_.settings == 1; }));
  ASSERT_TRUE(WaitFor([&] { return !network_.controllers[0].lastSetting.isEmpty(); }));
  EXPECT_EQ(network_.controllers[0].ip, "192.168.001.020");
  EXPECT_EQ(network_.controllers[0].name, "Gate");
  EXPECT_EQ(network_.controllers[0].lastSetting.size(), kLongRecordSize);
  EXPECT_TRUE(network_.controllers[1].lastSetting.isEmpty());
  EXPECT_EQ(window_->ReplyCount(), 0);
  EXPECT_TRUE(window_->btnSetting->isEnabled());
  EXPECT_TRUE(services_.boxes.empty());

  // The short-reply board gets the short record, whatever came last.
  SearchBoth();
  window_->ParseSearchReply(boardsim::BuildControllerReply(Controller("00-11-22-33-44-09", "192.168.001.099", true)));
  ChooseBoard(1);
  window_->btnSettingClick();
  ASSERT_TRUE(WaitFor([&] { return !network_.controllers[1].lastSetting.isEmpty(); }));
  EXPECT_EQ(network_.controllers[1].lastSetting.size(), kShortRecordSize);
}

TEST_F(LanSearchWindowTest, RefusedFieldsSendNothingAndKeepTheList) {
  SearchBoth();
  ChooseBoard(0);
  const struct {
    QLineEdit* edit;
    const char* text;
    TLanFieldError error;
  } cases[] = {
      {window_->eIPAddr, "192.168.1", TLanFieldError::LocalIp},
      {window_->eSubnetMask, "255.0.255.0", TLanFieldError::SubnetMask},
      {window_->eGateway, "192.168.1.x", TLanFieldError::Gateway},
      {window_->eGateway, "10.0.0.1", TLanFieldError::GatewayNotLocal},
      {window_->ePort, "70000", TLanFieldError::LocalPort},
      {window_->eServerIPAddr, "1.2.3.256", TLanFieldError::ServerIp},
      {window_->eServerPort, "0", TLanFieldError::ServerPort},
  };
  for (const auto& c : cases) {
    ChooseBoard(0);
    const QString before = c.edit->text();
    c.edit->setText(c.text);
    services_.boxes.clear();
    window_->btnSettingClick();
    ASSERT_EQ(BoxTexts(), QStringList{FieldErrorText(c.error)}) << c.text;
    EXPECT_TRUE(window_->btnSetting->isEnabled());
    c.edit->setText(before);
  }
  platform::PumpFor(50);
  EXPECT_EQ(network_.settings, 0);
  EXPECT_EQ(window_->ReplyCount(), 2);
}

TEST_F(LanSearchWindowTest, ChosenFieldsShowTheirPlainFormsAfterARefusal) {
  SearchBoth();
  ChooseBoard(0);
  window_->eIPAddr->setText("192.168.001.030");
  window_->eServerPort->setText("port");
  window_->btnSettingClick();
  EXPECT_EQ(window_->eIPAddr->text(), "192.168.1.30");
  EXPECT_EQ(BoxTexts(), QStringList{FieldErrorText(TLanFieldError::ServerPort)});
}

TEST_F(LanSearchWindowTest, SettingAndResetNeedAChosenBoard) {
  window_->btnSettingClick();
  window_->BtnResetClick();
  EXPECT_EQ(BoxTexts(), QStringList({FieldErrorText(TLanFieldError::MacAddress), FieldErrorText(TLanFieldError::MacAddress)}));
  platform::PumpFor(50);
  EXPECT_EQ(udp_.datagrams.size(), 0u);
}

TEST_F(LanSearchWindowTest, ResetGoesToTheChosenBoardAndKeepsTheList) {
  SearchBoth();
  ChooseBoard(1);
  window_->BtnResetClick();
  ASSERT_TRUE(WaitFor([&] { return network_.controllers[1].resets == 1; }));
  EXPECT_EQ(udp_.datagrams.back(), "RESET  00-11-22-33-44-02");
  EXPECT_EQ(network_.controllers[0].resets, 0);
  EXPECT_EQ(window_->ReplyCount(), 2);
}

TEST_F(LanSearchWindowTest, ChoosingADhcpBoardDisablesTheLocalFields) {
  network_.controllers[1].dhcp = true;
  SearchBoth();
  EXPECT_EQ(window_->rgComMode->ItemIndex(), 1);
  EXPECT_FALSE(window_->eIPAddr->isEnabled());
  EXPECT_FALSE(window_->ePort->isEnabled());
  ChooseBoard(0);
  EXPECT_TRUE(window_->eIPAddr->isEnabled());
  window_->rgOperationMode->SetItemIndex(1);
  EXPECT_FALSE(window_->eServerIPAddr->isEnabled());
}

TEST_F(LanSearchWindowTest, NameFieldHoldsTwentyBytesOfWholeCharacters) {
  window_->eMemo->setFocus();
  TypeText(window_->eMemo, QString::fromUtf8("가나다라마바사아자차카"));
  EXPECT_EQ(window_->eMemo->text(), QString::fromUtf8("가나다라마바사아자차"));
  window_->eMemo->setText("");
  TypeText(window_->eMemo, QString::fromUtf8("a가나다라마바사아자차"));
  EXPECT_EQ(window_->eMemo->text(), QString::fromUtf8("a가나다라마바사아자"));
}

TEST_F(LanSearchWindowTest, ChosenEntryIsDrawnInRed) {
  SearchBoth();
  window_->show();
  window_->resize(760, 420);
  ChooseBoard(0);
  const QImage list = window_->mMACAddr->viewport()->grab().toImage();
  const QRect chosen = window_->mMACAddr->visualItemRect(window_->mMACAddr->item(0));
  const QRect other = window_->mMACAddr->visualItemRect(window_->mMACAddr->item(1));
  auto hasRed = [&](const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QColor c = list.pixelColor(x, y);
        if (c.red() > 150 && c.green() < 90 && c.blue() < 90) return true;
      }
    return false;
  };
  EXPECT_TRUE(hasRed(chosen));
  EXPECT_FALSE(hasRed(other));
  SaveScreenshot(window_.get(), "kelmnet-window.png");
}

TEST_F(LanSearchWindowTest, F11ShowsAndHidesTheServerFields) {
  window_->show();
  ASSERT_TRUE(window_->eServerIPAddr->isVisible());
  window_->ApplicationEvents1ShortCut();
  EXPECT_FALSE(window_->eServerIPAddr->isVisible());
  EXPECT_FALSE(window_->TntLabel8->isVisible());
  window_->ApplicationEvents1ShortCut();
  EXPECT_TRUE(window_->eServerPort->isVisible());
}

TEST_F(LanSearchWindowTest, DirectSearchJoinsTheSplitReply) {
  network_.controllers.pop_back();
  window_->Settings().KelmAddress = 0x105;
  window_->Settings().CrcCheck = true;
  UseDirectLink("127.000.000.001");
  window_->btnSearchingClick();
  EXPECT_EQ(window_->cbDirectIPAddr->currentText(), "127.0.0.1");
  ASSERT_EQ(window_->ReplyCount(), 1);  // the wait returned on the joined reply
  EXPECT_EQ(window_->ReplySlots()[0].name, "Lobby");
  ASSERT_EQ(sim_.received.size(), 1u);
  EXPECT_EQ(sim_.received[0].command, 0x88);
  EXPECT_EQ(sim_.received[0].address, 0x05);
  EXPECT_EQ(sim_.received[0].flags, 0x40);
  EXPECT_TRUE(sim_.received[0].crcOk);
  EXPECT_EQ(DataOf(sim_.received[0]), "SEARCHING KELM");
  EXPECT_TRUE(udp_.datagrams.empty());
  EXPECT_TRUE(services_.boxes.empty());
  // The address joins the history.
  EXPECT_EQ(window_->Settings().DirectIPAddress[0], "127.0.0.1");
}

TEST_F(LanSearchWindowTest, DirectSearchTellsALongReplyWithAShortEndFromAShortOne) {
  // A long reply that also has CR LF where a short one ends, cut between the two ends.
  network_.controllers.pop_back();
  network_.controllers[0].shortEndToo = true;
  sim_.config.splitReplyAt = 120;
  UseDirectLink("127.0.0.1");
  window_->btnSearchingClick();
  ASSERT_EQ(window_->ReplyCount(), 1);
  const TLanSearchBoard& board = window_->ReplySlots()[0];
  EXPECT_TRUE(board.longForm);
  EXPECT_EQ(board.record.size(), kLongRecordSize);
  EXPECT_EQ(board.name, "Lobby");
  EXPECT_EQ(board.operationMode, TLanOperationMode::Client);
  EXPECT_EQ(window_->ReplyLayout(), TReplyLayout::Long);

  // A real short reply alone is still a short reply, taken when the answer wait ends.
  network_.controllers[0] = Controller("00-11-22-33-44-02", "192.168.001.011", false);
  window_->Settings().ReplyPacket0_DelayTime = 300;
  services_.log.clear();
  window_->btnSearchingClick();
  ASSERT_EQ(window_->ReplyCount(), 1);
  EXPECT_FALSE(window_->ReplySlots()[0].longForm);
  EXPECT_EQ(window_->ReplySlots()[0].macAddress, "00-11-22-33-44-02");
  EXPECT_EQ(window_->ReplyLayout(), TReplyLayout::Short);
  EXPECT_FALSE(services_.Logged(English("LanNoAnswer")));
}

TEST_F(LanSearchWindowTest, DirectSettingAndResetRoundTrip) {
  network_.controllers.pop_back();
  UseDirectLink("board.test");
  window_->btnSearchingClick();
  ASSERT_EQ(window_->ReplyCount(), 1);
  EXPECT_EQ(resolver_.asked, QStringList{"board.test"});
  ChooseBoard(0);
  window_->Settings().ReplyPacket0_DelayTime = 200;  // the reset gets no answer; no need to wait long
  window_->BtnResetClick();
  ASSERT_TRUE(WaitFor([&] { return network_.controllers[0].resets == 1; }));
  window_->ePort->setText("6000");
  window_->btnSettingClick();
  ASSERT_TRUE(WaitFor([&] { return network_.controllers[0].port == 6000; }));
  EXPECT_EQ(sim_.received.size(), 3u);  // search, reset and setting, one frame each
  EXPECT_EQ(window_->ReplyCount(), 0);
}

TEST_F(LanSearchWindowTest, UnknownHostNameFailsWithAMessage) {
  UseDirectLink("nosuch.test");
  window_->btnSearchingClick();
  EXPECT_EQ(BoxTexts(), QStringList{English("LanHostNotFound") + "nosuch.test"});
  platform::PumpFor(50);
  EXPECT_TRUE(sim_.received.empty());
  EXPECT_TRUE(window_->btnSearching->isEnabled());
}

TEST_F(LanSearchWindowTest, DirectAddressAndPortAreChecked) {
  UseDirectLink("1.2.3");
  window_->btnSearchingClick();
  window_->cbDirectIPAddr->setEditText("127.0.0.1");
  window_->eDirectPort->setText("port");
  window_->btnSearchingClick();
  EXPECT_EQ(BoxTexts(), QStringList({LanText(TLanText::WrongDirectAddress), English("LanWrongDirectPort")}));
  EXPECT_TRUE(sim_.received.empty());
}

TEST_F(LanSearchWindowTest, DirectLinkThatDoesNotOpenSendsNothingAndLosesNothing) {
  SearchBoth();
  ChooseBoard(0);
  QTcpServer closed;  // a port where nobody listens any more
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  const quint16 deadPort = closed.serverPort();
  closed.close();
  UseDirectLink("127.0.0.1");
  window_->eDirectPort->setText(QString::number(deadPort));
  window_->eMemo->setText("Edited");
  window_->btnSettingClick();
  EXPECT_EQ(window_->ReplyCount(), 2);
  EXPECT_EQ(window_->eMemo->text(), "Edited");
  window_->btnSearchingClick();
  EXPECT_TRUE(window_->btnSearching->isEnabled());
  EXPECT_TRUE(services_.boxes.empty());  // the tool stays silent, as it always was
  EXPECT_TRUE(sim_.received.empty());
  // The next operation opens a fresh connection.
  window_->eDirectPort->setText(QString::number(sim_.TcpPort()));
  window_->btnSearchingClick();
  EXPECT_EQ(sim_.received.size(), 1u);
  EXPECT_GE(window_->ReplyCount(), 1);
}

TEST_F(LanSearchWindowTest, HistoryKeepsTenAddressesInTurn) {
  QByteArray history = "DirectIPCnt=9\r\nDirectIPIndex=20\r\n";  // an index beyond the list chooses entry 0
  for (int i = 0; i < kDirectIpSlots; ++i) history += QStringLiteral("DirectIPAddress%1=10.0.0.%1\r\n").arg(i + 1).toLatin1();
  Recreate(history);
  EXPECT_EQ(window_->cbDirectIPAddr->count(), 10);
  EXPECT_EQ(window_->cbDirectIPAddr->currentIndex(), 0);
  window_->cbDirectIPAddr->setEditText("board.test");
  window_->btnSearchingClick();  // broadcast mode updates the history too
  EXPECT_EQ(window_->Settings().DirectIPCnt, 0);
  EXPECT_EQ(window_->Settings().DirectIPAddress[0], "board.test");
  EXPECT_EQ(window_->cbDirectIPAddr->itemText(0), "board.test");
}

TEST_F(LanSearchWindowTest, ClosingStoresTheSettings) {
  window_->show();
  window_->eDirectPort->setText("abc");
  window_->close();
  const platform::TIniFile ini(PathOf("KELMNet.ini"));
  EXPECT_EQ(ini.ReadInteger("Main", "IPPort", 0), 5000);
  EXPECT_EQ(ini.ReadInteger("Main", "DST_PORT", 0), udp_.UdpPort());
  EXPECT_TRUE(ini.ValueExists("Main", "DirectIPAddress10"));
}

TEST_F(LanSearchWindowTest, HistoryAfterDirectIpCountThree) {
  QByteArray history = "DirectIPCnt=3\r\n";
  for (int i = 0; i < kDirectIpSlots; ++i)  // a single space is no entry
    history += QStringLiteral("DirectIPAddress%1=%2\r\n").arg(i + 1).arg(i == 2 ? " " : QStringLiteral("10.0.0.%1").arg(i + 1)).toLatin1();
  Recreate(history);
  EXPECT_EQ(window_->cbDirectIPAddr->count(), 9);
  window_->cbDirectIPAddr->setEditText("10.0.0.1");  // already there: nothing changes
  window_->btnSearchingClick();
  EXPECT_EQ(window_->Settings().DirectIPCnt, 3);
}

// The main program's window: its settings come in, its packets go to the event log, and Add hands
// over what was found.
class FormKELMNetTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    network_.controllers = {Controller("00-11-22-33-44-01", "192.168.001.010", true, "Lobby"),
                            Controller("00-11-22-33-44-02", "192.168.001.011", true, "Gate")};
    ASSERT_TRUE(udp_.Listen());
    boardsim::AttachLanSearch(sim_, network_);
    ASSERT_TRUE(sim_.ListenTcp());
    settings_.SRC_PORT = 0;
    settings_.DST_PORT = udp_.UdpPort();
    settings_.IPPort = sim_.TcpPort();
    settings_.KelmAddress = 5;  // not used by this window's frames
    settings_.CrcCheck = true;
    settings_.ReplyPacket0_DelayTime = 2000;
    settings_.BroadcastAddress = "127.0.0.1";
    window_ = std::make_unique<TFormKELMNet>(services_, ReferTo(settings_), resolver_, TKelmNetMainOptions{});
  }

  void SearchBoth() {
    window_->btnSearchingClick();
    ASSERT_TRUE(WaitFor([&] { return window_->ReplyCount() == 2; }));
  }

  boardsim::TLanControllerSet network_;
  boardsim::TLanSearchResponder udp_{network_};
  TBoardSim sim_;
  TTestServices services_;
  TLoopbackResolver resolver_;
  TLanSearchSettings settings_;
  std::unique_ptr<TFormKELMNet> window_;
};

TEST_F(FormKELMNetTest, CaptionsOfTheMainProgram) {
  EXPECT_EQ(window_->windowTitle(), "KELMNet Setting Window [Ver 3.0]");
  EXPECT_EQ(window_->btnSearching->text(), "Search");
  EXPECT_EQ(window_->btnSetting->text(), "Set");
  ASSERT_NE(window_->btnAddKELM, nullptr);
  EXPECT_EQ(window_->btnAddKELM->text(), "Add");
  EXPECT_EQ(window_->rgOperationMode->title(), "KELM Operation Mode");
}

TEST_F(FormKELMNetTest, PacketsGoToTheEventLog) {
  SearchBoth();
  ASSERT_FALSE(services_.log.empty());
  EXPECT_EQ(services_.log[0].message,
            "UDP Send Data : 53 45 41 52 43 48 49 4E 47 20 4B 45 4C 4D \r\nSEARCHING KELM");
  EXPECT_EQ(services_.log[0].colour, clBlue);
  EXPECT_TRUE(services_.Logged("UDP Recieve Data : 4B 45 4C 4D "));
  EXPECT_TRUE(services_.Logged("\r\nKELM  00-11-22-33-44-02"));

  // A repeat is not logged; data that is no reply is.
  const size_t lines = services_.log.size();
  window_->ParseSearchReply(window_->ReplySlots()[0].record);
  EXPECT_EQ(services_.log.size(), lines);
  window_->ParseSearchReply("KELM  00-11-22-33-44-01  RESET");
  EXPECT_EQ(services_.log.back().message, "UDP Recieve Data : \r\nKELM  00-11-22-33-44-01  RESET");
}

// The packet log reads board names in the program's code page, as the list does.
TEST_F(FormKELMNetTest, PacketLogShowsKoreanBoardNames) {
  const QString name = QString::fromUtf8("한글보드");
  network_.controllers[1].name = platform::UnicodeToAnsi(name);
  SearchBoth();
  EXPECT_EQ(window_->ReplySlots()[1].name, name);
  EXPECT_TRUE(services_.Logged("\r\nKELM  00-11-22-33-44-02  192.168.001.011"));
  EXPECT_TRUE(services_.Logged("30  " + name + "            \r\n"));  // the received record's name field
  window_->show();
  ClickEntry(window_->mMACAddr, 1);
  SaveScreenshot(window_.get(), "formkelmnet-korean-name.png");
  services_.log.clear();
  QTest::mouseClick(window_->btnSetting, Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return network_.settings == 1; }));
  ASSERT_FALSE(services_.log.empty());
  EXPECT_TRUE(services_.log[0].message.startsWith("UDP Send Data : 53 45 54 54 "));
  EXPECT_TRUE(services_.log[0].message.contains(name)) << services_.log[0].message.toStdString();
  EXPECT_EQ(network_.controllers[1].name, platform::UnicodeToAnsi(name));
}

TEST_F(FormKELMNetTest, NoPacketLogWhenSwitchedOff) {
  TKelmNetMainOptions quiet;
  quiet.ShowKelmnetLogView = false;
  window_ = std::make_unique<TFormKELMNet>(services_, ReferTo(settings_), resolver_, quiet);
  window_->btnSearchingClick();
  ASSERT_TRUE(WaitFor([&] { return window_->ReplyCount() == 2; }));
  EXPECT_TRUE(services_.log.empty());
}

TEST_F(FormKELMNetTest, DirectFramesCarryAddressZeroAndNoFlags) {
  network_.controllers.pop_back();
  window_->cbDirectIP->setChecked(true);
  window_->cbDirectIPAddr->setEditText("127.0.0.1");
  window_->btnSearchingClick();
  ASSERT_EQ(window_->ReplyCount(), 1);
  ASSERT_EQ(sim_.received.size(), 1u);
  EXPECT_EQ(sim_.received[0].address, 0);
  EXPECT_EQ(sim_.received[0].flags, 0);
  ASSERT_FALSE(services_.log.empty());
  EXPECT_TRUE(services_.log[0].message.startsWith("TCP/IP Send Data :  10 02 00 00 0F 88 "));
  EXPECT_TRUE(services_.Logged("TCP/IP Recieve Data : 4B 45 4C 4D"));
}

TEST_F(FormKELMNetTest, DirectSettingClosesTheBoardLinkFirstAndSkipsTheGatewayTie) {
  int closes = 0;
  window_->closeBoardLink = [&] { ++closes; };
  network_.controllers.pop_back();
  window_->cbDirectIP->setChecked(true);
  window_->cbDirectIPAddr->setEditText("127.0.0.1");
  window_->btnSearchingClick();
  ASSERT_EQ(window_->ReplyCount(), 1);
  window_->mMACAddr->setCurrentRow(0);
  window_->mMACAddrClick();
  window_->eGateway->setText("10.0.0.1");
  window_->btnSettingClick();
  ASSERT_TRUE(WaitFor([&] { return network_.settings == 1; }));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(network_.controllers[0].gateway, "010.000.000.001");
  EXPECT_EQ(window_->rgOperationMode->ItemIndex(), 0);  // this window keeps the operation mode
}

TEST_F(FormKELMNetTest, FailuresAreLogged) {
  window_->cbDirectIP->setChecked(true);
  window_->cbDirectIPAddr->setEditText("nosuch.test");
  window_->btnSearchingClick();
  EXPECT_TRUE(services_.Logged(English("LanHostNotFound") + "nosuch.test"));
  QTcpServer closed;
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
  window_->eDirectPort->setText(QString::number(closed.serverPort()));
  closed.close();
  window_->cbDirectIPAddr->setEditText("127.0.0.1");
  window_->btnSearchingClick();
  EXPECT_TRUE(services_.Logged(English("LanLinkNotOpened")));
}

TEST_F(FormKELMNetTest, AddHandsOverTheBoardsAndCloses) {
  SearchBoth();
  window_->mMACAddr->setCurrentRow(0);
  window_->mMACAddrClick();
  window_->ePort->setText("6001");
  window_->rgOperationMode->SetItemIndex(1);
  std::vector<TLanSearchAddition> taken;
  window_->onAddBoards = [&](const TLanSearchAddition& a) {
    taken.push_back(a);
    return true;
  };
  int saved = 0;
  window_->saveDirectIpHistory = [&] { ++saved; };
  window_->show();
  window_->btnAddKELMClick();
  ASSERT_EQ(taken.size(), 1u);
  ASSERT_EQ(taken[0].boards.size(), 2u);
  EXPECT_EQ(taken[0].boards[1].name, "Gate");
  EXPECT_EQ(taken[0].boards[0].ipAddress, "192.168.1.10");
  EXPECT_EQ(taken[0].chosenIndex, 0);
  EXPECT_EQ(taken[0].chosen.port, 6001);
  EXPECT_EQ(taken[0].chosen.operationMode, TLanOperationMode::Server);
  EXPECT_EQ(taken[0].chosen.macAddress, "00-11-22-33-44-01");
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(settings_.IPPort, sim_.TcpPort());  // the direct port field is stored back
}

// Add hands over the board whose fields are shown, also when the keys chose it.
TEST_F(FormKELMNetTest, AddTakesTheBoardChosenWithTheKeys) {
  SearchBoth();
  std::vector<TLanSearchAddition> taken;
  window_->onAddBoards = [&](const TLanSearchAddition& a) {
    taken.push_back(a);
    return true;
  };
  window_->show();
  ClickEntry(window_->mMACAddr, 0);
  QTest::keyClick(window_->mMACAddr, Qt::Key_Down);
  QTest::mouseClick(window_->btnAddKELM, Qt::LeftButton);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].chosenIndex, 1);
  EXPECT_EQ(taken[0].chosen.macAddress, "00-11-22-33-44-02");
  EXPECT_EQ(taken[0].chosen.ipAddress, "192.168.1.11");
  EXPECT_EQ(taken[0].chosen.name, "Gate");
}

TEST_F(FormKELMNetTest, RefusedAddKeepsTheWindowOpen) {
  SearchBoth();
  window_->onAddBoards = [](const TLanSearchAddition&) { return false; };
  window_->show();
  window_->btnAddKELMClick();
  EXPECT_TRUE(window_->isVisible());
}
