// The console's records and sends: the record of a section byte for byte beside the other
// callers' options, the sends to the single board, a sign and a group against simulated boards,
// the walk-busy state for the whole send, a record too long for one frame, a repeat stopped by its
// button and by a failure reply, and the memory commands' acknowledgement.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "control/ConsoleControl.h"
#include "control/ControlTestSupport.h"
#include "messages/ui/FormEntSet.h"
#include "messages/ui/FormProtocol.h"
#include "platform/CodePage.h"
#include "support/KoreanTexts.h"

namespace {

QStringList EffectNames() {
  return {"Stop",   "Random", "Shift",      "Wipe",       "Blind",     "Curtain", "ZoomOut",
          "ZoomIn", "Rotate", "Blink B.G.", "Blink Text", "3D Effect", "Test"};
}

QStringList DirectionNames() {
  QStringList d;
  for (int i = 0; i < 34; ++i) d << QString("D%1").arg(i);
  d[0] = "NoDir";
  d[5] = "Left";
  return d;
}

TConsoleSettingsHome Names() {
  TConsoleSettingsHome s;
  s.EffectNames = EffectNames();
  s.DirectionNames = DirectionNames();
  s.NoEffect = "None";
  s.SpeedChoiceTexts = {"0(Fastest)", "20", "255(Slowest)"};
  s.StayChoiceTexts = {"0", "2", "120(2Min)"};
  return s;
}

// The first emergency section as a new console shows it.
TConsoleMessageParams FirstSection() {
  TConsoleMessageParams m;
  m.DispControl = 1;
  m.DispType = 1;
  m.FontSize = 1;
  m.EntEffect = "Stop";
  m.EntDirect = "NoDir";
  m.LasEffect = "None";
  m.LasDirect = "None";
  m.Speed = "20";
  m.Delay = "2";
  m.Color = "1";
  m.BGColor = "0";
  m.Data = platform::AnsiToUnicode(QByteArray::fromHex("B1E4B1DEB9AEB1B83031"));
  return m;
}

TConsoleMessageParams SecondExample() {
  TConsoleMessageParams m = FirstSection();
  m.DispType = 0;
  m.EntEffect = "Shift";
  m.EntDirect = "Left";
  m.EndXPos = 24;
  m.EndYPos = 8;
  m.Color = "12";
  m.BGColor = "4";
  m.Data = "12" + QString(QChar(0xAC00));
  return m;
}

QByteArray Hex(const char* text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }

TEST(ConsoleRecordTest, RecordsByteForByteBesideTheOtherCallers) {
  TTestServices services;
  services.texts["Message76"] = "Fastest";
  services.texts["Message77"] = "Slowest";
  const TConsoleSettingsHome names = Names();
  struct TCase {
    const char* what;
    std::function<void(TConsoleMessage&)> change;
    QByteArray head, colours, text;
    bool upload = false;  // the upload's options instead of the console's
  };
  const TCase cases[] = {
      {"initial emergency section", [](TConsoleMessage&) {}, Hex("00 00 63 01 00 03 01 00 00 14 02 00 00 00 00 00"),
       Hex("01 00 01 00 01 00 01 00 01 01"), Hex("B1 E4 B1 DE B9 AE B1 B8 30 31")},
      {"shift left, colours and background", [](TConsoleMessage& m) { m.params = SecondExample(); },
       Hex("00 00 63 00 00 03 06 00 00 14 02 00 00 18 08 00"), Hex("41 42 42 00"), Hex("31 32 B0 A1")},
      {"the same in Unicode",
       [](TConsoleMessage& m) {
         m.params = SecondExample();
         m.params.CodeKind = 1;
       },
       Hex("00 00 63 00 01 03 06 00 00 14 02 00 00 18 08 00"), Hex("41 00 42 00 42 00"), Hex("00 31 00 32 AC 00")},
      {"escape bytes", [](TConsoleMessage& m) { m.params.Data = "A^[1B;7F^]"; }, {}, Hex("01 01 01"),
       Hex("41 1B 7F")},
      {"escape before text", [](TConsoleMessage& m) { m.params.Data = "^[41;42^]AB"; }, {}, Hex("01 01 01 01"),
       Hex("41 42 41 42")},
      {"a long escape item keeps its low byte", [](TConsoleMessage& m) { m.params.Data = "^[1234^]"; }, {}, Hex("01"),
       Hex("34")},
      // The section's own text goes when an escape is malformed, whatever the tab shows.
      {"malformed escape", [](TConsoleMessage& m) { m.params.Data = "AB^[zz^]CD"; }, {},
       Hex("01 01 01 01 01 01 01 01 01 01"), QByteArray("AB^[zz^]CD")},
      {"repeat box on an emergency record", [](TConsoleMessage& m) { m.params.DispControl = 0x81; },
       Hex("00 00 E3 01 00 03 01 00 00 14 02 00 00 00 00 00"), {}, {}},
      {"normal page and section, background 11",
       [](TConsoleMessage& m) {
         m.emergency = false;
         m.page = 7;
         m.section = 2;
         m.params.BGImage = 11;
       },
       Hex("07 02 63 01 00 03 01 00 00 14 02 00 00 00 00 C9"), {}, {}},
      {"background 9 on an emergency record",
       [](TConsoleMessage& m) {
         m.params.Data = "AB";
         m.params.BGColor = "9";
       },
       {}, Hex("91 91"), Hex("41 42")},
      {"background 9 on a normal record",
       [](TConsoleMessage& m) {
         m.emergency = false;
         m.params.Data = "AB";
         m.params.BGColor = "9";
       },
       {}, Hex("01 01"), Hex("41 42")},
      {"no background pass while its field is disabled",
       [](TConsoleMessage& m) {
         m.params.Data = "AB";
         m.params.BGColor = "4";
         m.backgroundEnabled = false;
       },
       {}, Hex("01 01"), Hex("41 42")},
      // The stay: a preset in parentheses is its hold code for the console; a plain stay counts
      // 500 ms, never a halved preset.
      {"two minutes", [](TConsoleMessage& m) { m.params.Delay = "120(2Min)"; },
       Hex("00 00 63 01 00 03 01 00 00 14 F0 00 00 00 00 00"), {}, {}},
      {"two minutes, the upload's options", [](TConsoleMessage& m) { m.params.Delay = "120(2Min)"; },
       Hex("00 00 63 01 00 03 01 00 00 14 78 00 00 00 00 00"), {}, {}, true},
      {"a typed 200 counts 500 ms", [](TConsoleMessage& m) { m.params.Delay = "200"; },
       Hex("00 00 63 01 00 03 01 00 00 14 C8 00 00 00 00 00"), {}, {}},
      {"slowest speed in another case", [](TConsoleMessage& m) { m.params.Speed = "255(SLOWEST)"; },
       Hex("00 00 63 01 00 03 01 00 00 FF 02 00 00 00 00 00"), {}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TConsoleMessage m;
    m.emergency = true;
    m.params = FirstSection();
    c.change(m);
    QByteArray record;
    if (c.upload) {
      TTextRecordOptions o;
      o.effectNames = names.EffectNames;
      o.directionNames = names.DirectionNames;
      record = BuildTextRecord(ConsoleRecordSection(m.params), o);
    } else {
      record = ConsoleRecord(m, names, services);
    }
    const int n = (static_cast<int>(record.size()) - 16) / 2;
    if (!c.head.isEmpty()) EXPECT_EQ(record.left(16).toHex(' '), c.head.toHex(' '));
    if (!c.colours.isEmpty()) EXPECT_EQ(record.mid(16, n).toHex(' '), c.colours.toHex(' '));
    if (!c.text.isEmpty()) EXPECT_EQ(record.mid(16 + n).toHex(' '), c.text.toHex(' '));
  }
}

class ConsoleSendTest : public TControlTest {
 protected:
  void SetUp() override {
    TControlTest::SetUp();
    host_.console = Names();
    host_.console.SysFolder = folder_;
  }
  TConsoleMessage Emergency(const QString& text) {
    TConsoleMessage m;
    m.emergency = true;
    m.params = FirstSection();
    m.params.Data = text;
    return m;
  }
  std::vector<TSimRequest> Received(const TBoardSim& sim, uint8_t command) const {
    std::vector<TSimRequest> out;
    for (const TSimRequest& r : sim.received)
      if (r.command == command) out.push_back(r);
    return out;
  }
};

TEST_F(ConsoleSendTest, TheSingleBoardGetsTheRecordWhileTheWalkIsBusy) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim, 3);
  bool busy = false;
  sim.SetHandler(0x94, [&](TBoardSim& s, const TSimRequest& r) {
    busy = link_.WalkActive();
    return std::optional<TSimReply>(s.Ack(r));
  });
  TConsoleControl commands(Context());
  commands.BeginSend();
  EXPECT_EQ(commands.SendMessage({}, Emergency("AB")), TConsoleSendResult::Sent);
  EXPECT_TRUE(link_.WalkActive());  // still busy between the sections and passes of a send
  commands.EndSend();
  EXPECT_FALSE(link_.WalkActive());
  EXPECT_TRUE(busy);
  const auto got = Received(sim, 0x94);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].address, 3);
  const QByteArray expected = ConsoleRecord(Emergency("AB"), host_.console, services_);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(got[0].data.data()), static_cast<int>(got[0].data.size())).toHex(),
            expected.toHex());
  EXPECT_EQ(LinesOf("", "LogMessage56 LogMessage45OK]").size(), 1u);
}

// The protocol test setting on: each record's own line, in black, between the record going out and
// its result line; off: no such line. The memory commands never have one.
TEST_F(ConsoleSendTest, ARecordsOwnSendLineComesBetweenTheWriteAndItsResult) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  TConsoleControl commands(Context());
  for (const int setting : {0, 1, 2}) {
    for (const bool emergency : {true, false}) {
      SCOPED_TRACE(testing::Message() << setting << " " << emergency);
      link_.settings.ShowKelmProtoclTest = setting;
      services_.log.clear();
      TConsoleMessage m = Emergency("AB");
      m.emergency = emergency;
      EXPECT_EQ(commands.SendMessage({}, m), TConsoleSendResult::Sent);
      commands.EndPage();
      const QString title = emergency ? "LogMessage56" : "LogMessage55";
      EXPECT_TRUE(services_.SendLineBeforeResult(title + " LogMessage45SEND]", title + " LogMessage45OK]", setting != 0));
      EXPECT_EQ(LinesOf("", title + " LogMessage45SEND]").size(), setting != 0 ? 1u : 0u);  // in black, no prefix
    }
  }
  services_.log.clear();
  link_.settings.ShowKelmProtoclTest = 1;
  EXPECT_EQ(commands.SendMemoryCommand({}, 'K', 0, "LogMessage55", {}), 1);
  EXPECT_FALSE(services_.Logged("SEND]"));
}

TEST_F(ConsoleSendTest, AGroupServesItsSignsAndASignWithoutNumberGetsARedLine) {
  TBoardSim& a = NewSim();
  TBoardSim& b = NewSim();
  TBoardSim& other = NewSim();
  UseSigns({Sign("A", "G", a.TcpPort(), "0x"), Sign("B", "G", b.TcpPort(), "12"), Sign("C", "H", other.TcpPort())});
  TConsoleControl commands(Context());
  TConsoleMessage m = Emergency("X");
  m.emergency = false;
  EXPECT_EQ(commands.SendMessage(Choice("G"), m), TConsoleSendResult::Sent);
  EXPECT_TRUE(Received(a, 0x95).empty());
  ASSERT_EQ(Received(b, 0x95).size(), 1u);
  EXPECT_EQ(Received(b, 0x95)[0].address, 12);
  EXPECT_TRUE(other.received.empty());
  bool redLineForA = false;
  for (const TLoggedLine& l : services_.log) redLineForA |= l.prefix.startsWith("A") && l.colour == clRed;
  EXPECT_TRUE(redLineForA);
  EXPECT_TRUE(services_.boxes.empty());
  // One chosen sign whose number is no number: its box, nothing sent.
  EXPECT_EQ(commands.SendMessage(Choice("A"), m), TConsoleSendResult::TargetRefused);
  EXPECT_EQ(services_.boxes.size(), 1u);
}

// The frame's 13-bit length holds the command, the 16 + 2N record bytes and the CRC when it is on.
TEST_F(ConsoleSendTest, ARecordTooLongForOneFrameIsRefused) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  TConsoleControl commands(Context());
  struct TCase { bool crc; int n; bool fits; };
  for (const TCase& c : {TCase{false, 4087, true}, TCase{false, 4088, false}, TCase{true, 4086, true},
                         TCase{true, 4087, false}, TCase{true, 5000, false}}) {
    SCOPED_TRACE(c.n);
    link_.settings.CrcCheck = c.crc;
    sim.config.crc = c.crc;
    services_.boxes.clear();
    sim.received.clear();
    EXPECT_EQ(commands.SendMessage({}, Emergency(QString(c.n, 'A'))),
              c.fits ? TConsoleSendResult::Sent : TConsoleSendResult::TooLong);
    EXPECT_EQ(services_.boxes.size(), c.fits ? 0u : 1u);
    EXPECT_EQ(Received(sim, 0x94).size(), c.fits ? 1u : 0u);
  }
  // A Korean operator reads the refusal in Korean.
  services_.branch = lang::TUiBranch::Korean;
  services_.boxes.clear();
  EXPECT_EQ(commands.SendMessage({}, Emergency(QString(5000, 'A'))), TConsoleSendResult::TooLong);
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_TRUE(services_.boxes[0].message.contains(QString::fromUtf8("한 프레임에 담을 수 없습니다")));
  EXPECT_EQ(EnglishProgramTextsLogged(services_), QStringList());
}

TEST_F(ConsoleSendTest, TheDriveModeLogsAndSendsNothing) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  link_.settings.LinkMode = 2;
  TConsoleControl commands(Context());
  EXPECT_EQ(commands.SendMessage({}, Emergency("A")), TConsoleSendResult::DriveSaved);
  EXPECT_TRUE(sim.received.empty());
  EXPECT_TRUE(services_.Logged("[USB Save OK]"));
  // Both consoles ask the commands for the drive: their send button says it applies.
  TProtocolSettings protocol;
  SetDefaultConsoleMessages(protocol.ConsoleMessages);
  TEntInfoSettings info;
  for (const int mode : {2, 0}) {
    link_.settings.LinkMode = mode;
    const QString send = mode == 2 ? "BtnApply" : "FormServerDataTimeBtnSend";
    TFormProtocol console(services_, host_.consoleValues.Values(), commands, target_, &link_.board, protocol);
    EXPECT_EQ(console.DataSend->text(), send);
    TFormEntSet ent(services_, commands, target_, info);
    EXPECT_EQ(ent.DataSend->text(), send);
  }
}

// The window's repeat over real boards: stopped by its button, and ended by a failure reply.
TEST_F(ConsoleSendTest, ARepeatEndsByItsButtonAndByAFailureReply) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  TConsoleControl commands(Context());
  host_.console.ShowKelmProtoclTest = 1;
  TProtocolSettings protocol;
  SetDefaultConsoleMessages(protocol.ConsoleMessages);
  TFormProtocol window(services_, host_.consoleValues.Values(), commands, target_, &link_.board, protocol);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.Edit5->setText("10");
  window.Edit6->setText("1");
  int records = 0;
  // The data-file watch falls due inside the pauses: the walk stays busy there, so it waits.
  std::vector<bool> busyInPauses;
  sim.SetHandler(0x94, [&](TBoardSim& s, const TSimRequest& r) {
    if (records < 3) QTimer::singleShot(5, &window, [&] { busyInPauses.push_back(link_.WalkActive()); });
    if (++records == 4) QTimer::singleShot(0, window.TotDataSend, [&] { QTest::mouseClick(window.TotDataSend, Qt::LeftButton, {}, window.TotDataSend->rect().center()); });
    return std::optional<TSimReply>(s.Ack(r));
  });
  QTest::mouseClick(window.TotDataSend, Qt::LeftButton, {}, window.TotDataSend->rect().center());
  ASSERT_FALSE(busyInPauses.empty());
  for (bool busy : busyInPauses) EXPECT_TRUE(busy);
  EXPECT_GE(records, 4);
  EXPECT_LE(records, 6);  // the running pass ends at its next section
  EXPECT_EQ(window.TotDataSend->text(), "MessageButton06");
  EXPECT_FALSE(link_.WalkActive());
  // A board that refuses the record ends the repeat after that pass.
  records = 0;
  sim.SetHandler(0x94, [&](TBoardSim&, const TSimRequest& r) {
    ++records;
    return std::optional<TSimReply>(TSimReply{r.command, {0x40}});
  });
  QTest::mouseClick(window.TotDataSend, Qt::LeftButton, {}, window.TotDataSend->rect().center());
  EXPECT_EQ(records, 1);
  EXPECT_TRUE(window.DataSend->isEnabled());
  EXPECT_EQ(window.TotDataSend->text(), "MessageButton06");
}

// The console's repeat on its window over one simulated board, with the pauses of the edits.
class ConsoleRepeatTest : public ConsoleSendTest {
 protected:
  void SetUp() override {
    ConsoleSendTest::SetUp();
    sim_ = &NewSim();
    UseSingleBoard(*sim_);
    host_.console.ShowKelmProtoclTest = 1;
    SetDefaultConsoleMessages(protocol_.ConsoleMessages);
  }
  std::unique_ptr<TFormProtocol> Window(const QString& sectionPause, const QString& cyclePause) {
    auto window = std::make_unique<TFormProtocol>(services_, host_.consoleValues.Values(), commands_, target_, &link_.board, protocol_);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->pcMessage->setCurrentWidget(window->tsEnv);
    window->Edit5->setText(sectionPause);
    window->Edit6->setText(cyclePause);
    return window;
  }
  static void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center()); }
  // How many times the link to the board was closed.
  int Closes() const {
    int n = 0;
    for (const TLoggedLine& l : services_.log) n += l.message.contains("LogMessage43 : [OK]") ? 1 : 0;
    return n;
  }
  // A repeat of the emergency page's three sections whose stop is pressed probeMs after the
  // board took the first pass; what the board had received then.
  struct TProbe {
    int records = -1, connections = -1;
  };
  TProbe RepeatStoppedAfterFirstPass(TFormProtocol& window, int probeMs) {
    TProbe probe;
    int records = 0;
    sim_->SetHandler(0x94, [&](TBoardSim& s, const TSimRequest& r) {
      if (++records == 3) {
        QTimer::singleShot(probeMs, &window, [&] {
          probe = {records, sim_->tcpConnections};
          Click(window.TotDataSend);
        });
      }
      if (records == 30) link_.CancelByOperator();  // a repeat that never pauses still ends
      return std::optional<TSimReply>(s.Ack(r));
    });
    Click(window.TotDataSend);  // returns when the repeat has ended
    return probe;
  }

  TProtocolSettings protocol_;
  TConsoleControl commands_{Context()};
  TBoardSim* sim_ = nullptr;
};

// The single board's link goes up once a page: the three sections of a pass go over one
// connection, closed after the last; a single send opens and closes it for its section.
TEST_F(ConsoleRepeatTest, TheBoardsLinkIsOpenedOncePerPage) {
  auto window = Window("10", "600");
  const TProbe probe = RepeatStoppedAfterFirstPass(*window, 200);
  EXPECT_EQ(probe.records, 3);
  EXPECT_EQ(probe.connections, 1);
  EXPECT_EQ(Closes(), 1);
  EXPECT_EQ(LinesOf("", "LogMessage56 LogMessage45OK]").size(), 3u);
  EXPECT_EQ(window->TotDataSend->text(), "MessageButton06");
  Click(window->DataSend);
  EXPECT_EQ(sim_->Received(0x94), 4);
  EXPECT_EQ(sim_->tcpConnections, 2);
  EXPECT_EQ(Closes(), 2);
  EXPECT_FALSE(link_.WalkActive());
}

// The pause between passes (Edit6 x 100 ms, here a minute) is not ended by the last pass's
// reply: nothing goes to the board until the stop, which ends the pause at once.
TEST_F(ConsoleRepeatTest, ThePauseBetweenPassesLastsUntilTheStop) {
  auto window = Window("10", "600");
  const TProbe probe = RepeatStoppedAfterFirstPass(*window, 500);
  EXPECT_EQ(probe.records, 3) << "a second pass began inside the pause";
  EXPECT_EQ(sim_->Received(0x94), 3);
  EXPECT_TRUE(window->DataSend->isEnabled());
  EXPECT_EQ(window->TotDataSend->text(), "MessageButton06");
  EXPECT_FALSE(link_.WalkActive());
}

// Every way the console closes during a repeat ends the repeat at its next test, and keeps the
// tab on show as the close does.
TEST_F(ConsoleRepeatTest, EveryWayOfClosingStopsTheRepeat) {
  struct TCase {
    const char* way;
    std::function<void(TFormProtocol&)> close;
  };
  const TCase cases[] = {
      {"Escape", [](TFormProtocol& w) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Escape); }},
      {"close box", [](TFormProtocol& w) { w.close(); }},
      {"close button", [](TFormProtocol& w) { Click(w.BitBtnOk); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.way);
    sim_->received.clear();
    protocol_.TabKind = 2;
    auto window = Window("10", "1");
    TFormProtocol& w = *window;
    int records = 0, recordsAtClose = -1;
    sim_->SetHandler(0x94, [&](TBoardSim& s, const TSimRequest& r) {
      if (++records == 2) {
        QTimer::singleShot(0, &w, [&] {
          recordsAtClose = records;
          c.close(w);
        });
      }
      if (records == 20) link_.CancelByOperator();  // a hidden repeat still ends the test
      return std::optional<TSimReply>(s.Ack(r));
    });
    Click(w.TotDataSend);
    EXPECT_FALSE(w.isVisible());
    ASSERT_GE(recordsAtClose, 2);
    EXPECT_LE(records, recordsAtClose + 1) << "the repeat went on after the console closed";
    EXPECT_EQ(protocol_.TabKind, 0);
    EXPECT_FALSE(link_.WalkActive());
  }
}

TEST_F(ConsoleSendTest, MemoryCommandsCountTheBoardsThatAcknowledged) {
  TBoardSim& a = NewSim();
  TBoardSim& b = NewSim();
  UseSigns({Sign("A", "G", a.TcpPort()), Sign("B", "G", b.TcpPort(), "02")});
  b.SetHandler('L', [](TBoardSim&, const TSimRequest& r) { return std::optional<TSimReply>(TSimReply{r.command, {0x40}}); });
  TConsoleControl commands(Context());
  EXPECT_EQ(commands.SendMemoryCommand(Choice("G"), 'L', 10, "LogMessage72", {}), 1);
  EXPECT_EQ(Requests(a, 'L'), QStringList{"0A"});
  EXPECT_EQ(LinesOf("A : ", "LogMessage72 LogMessage45OK]").size(), 1u);
  EXPECT_EQ(LinesOf("B : ", "LogMessage72 LogMessage45FAIL]").size(), 1u);
  UseSigns({Sign("A", "G", a.TcpPort(), "zz")});
  EXPECT_EQ(commands.SendMemoryCommand(Choice("A"), 'K', 0x80, "LogMessage71", {}), -1);
}

}  // namespace
