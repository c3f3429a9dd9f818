// The network settings window: the settings text the fields give, the refusal of a bad field
// before anything is sent, the question before the default server address goes out, and the write
// and read against a simulated board over TCP and the pseudo-terminal.
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include "WindowTestSupport.h"
#include "control/LanCommands.h"
#include "control/ui/FormKELMLANSetting.h"

namespace {

TEST(LanCommandsTest, DefaultServerSuffixesAndPayload) {
  struct TCase {
    const char *ip, *port;
    bool replaced;
    const char *ipAfter, *portAfter;
  } cases[] = {
      {"", "", true, "192.168.0.250", "65535"},
      {"10.0.0.9", "", true, "10.0.0.9", "65535"},
      {"", "5001", true, "192.168.0.250", "5001"},
      {"10.0.0.9", "0", true, "10.0.0.9", "65535"},
      {"10.0.0.9", "5001", false, "10.0.0.9", "5001"},
  };
  for (const TCase& c : cases) {
    lansearch::TLanSettingInput in;
    in.serverIpAddress = c.ip;
    in.serverPort = c.port;
    EXPECT_EQ(TakeDefaultServer(in), c.replaced) << c.ip << " " << c.port;
    EXPECT_EQ(in.serverIpAddress, c.ipAfter);
    EXPECT_EQ(in.serverPort, c.portAfter);
  }
  EXPECT_EQ(LanFieldSuffix(lansearch::TLanFieldError::GatewayNotLocal), " : Local IP And Gateway IP");
  EXPECT_EQ(LanFieldSuffix(lansearch::TLanFieldError::LocalPort), " : Local Port");
  const std::vector<uint8_t> payload = LanSettingPayload(QByteArray(111, 'x'));
  EXPECT_EQ(payload.size(), 112u);
  EXPECT_EQ(payload[0], 0);
}

class LanSettingTest : public TControlWindowTest {
 protected:
  THardwareSections Sections() { return {brightness_, power_, temperature_, mac_}; }
  std::unique_ptr<TFormKELMLANSetting> NewWindow() {
    auto w = std::make_unique<TFormKELMLANSetting>(Context(), Sections());
    w->show();
    return w;
  }
  static void Fill(TFormKELMLANSetting& w, const QString& ip, const QString& mask, const QString& gateway,
                   const QString& port) {
    w.eIPAddr->setText(ip);
    w.eSubnetMask->setText(mask);
    w.eGateway->setText(gateway);
    w.ePort->setText(port);
  }
  // The settings text of the last write the board received (the payload without its 0x00).
  static QByteArray LastText(const TBoardSim& sim) {
    for (auto r = sim.received.rbegin(); r != sim.received.rend(); ++r) {
      if (r->command != 0x86 || r->data.size() < 2) continue;
      EXPECT_EQ(r->data.size(), 112u);
      EXPECT_EQ(r->data[0], 0);
      return QByteArray(reinterpret_cast<const char*>(r->data.data()) + 1, static_cast<qsizetype>(r->data.size() - 1));
    }
    return {};
  }
  // A radio button takes a click on its circle or caption, not on the rest of its row.
  static void ClickRadio(QRadioButton* b) {
    ASSERT_TRUE(b->isVisible());
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(std::min(b->width(), b->sizeHint().width()) / 2, b->height() / 2));
  }
  void ExpectButtonsOn(const TFormKELMLANSetting& w) {
    EXPECT_TRUE(w.BtnSetting->isEnabled());
    EXPECT_TRUE(w.BtnRead->isEnabled());
  }

  TBrightnessSettings brightness_;
  TPowerTimeSettings power_;
  TTemperatureSettings temperature_;
  TMacSettings mac_;
};

// Every refused field: one box naming it, nothing sent, the fields checked before it in their
// short forms, the buttons on again.
TEST_F(LanSettingTest, BadFieldsAreRefusedBeforeAnythingIsSent) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  struct TCase {
    const char *ip, *mask, *gateway, *port, *suffix;
    const char *ipShown, *gatewayShown;
  } cases[] = {
      {"", "", "", "", " : Local IP", "", ""},  // a fresh window pressed at once
      {"192.168.0.256", "255.255.255.0", "192.168.0.1", "5000", " : Local IP", "192.168.0.256", "192.168.0.1"},
      {"192.168.000.250", "255.255.255", "192.168.0.1", "5000", " : SubnetMask", "192.168.0.250", "192.168.0.1"},
      {"192.168.0.10", "255.255.255.0", "192.168.0", "5000", " : Gateway IP", "192.168.0.10", "192.168.0"},
      {"192.168.000.010", "255.255.255.0", "010.000.000.001", "5000", " : Local IP And Gateway IP", "192.168.0.10",
       "10.0.0.1"},
      {"1.2.3.4", "255.255.255.0", "10.2.3.1", "5000", " : Local IP And Gateway IP", "1.2.3.4", "10.2.3.1"},
      {"10.1.1.5", "255.255.255.0", "10.0.0.1", "70000", " : Local Port", "10.1.1.5", "10.0.0.1"},
      {"10.1.1.5", "255.255.255.0", "10.0.0.1", "", " : Local Port", "10.1.1.5", "10.0.0.1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.ip) + c.suffix);
    services_.boxes.clear();
    auto w = NewWindow();
    Fill(*w, c.ip, c.mask, c.gateway, c.port);
    Click(w->BtnSetting);
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_EQ(services_.boxes[0].message, "\r\nMessage109" + QString(c.suffix) + "\r\n");
    EXPECT_EQ(services_.boxes[0].colour, clRed);
    EXPECT_EQ(w->eIPAddr->text(), c.ipShown);
    EXPECT_EQ(w->eGateway->text(), c.gatewayShown);
    EXPECT_TRUE(w->eServerIPAddr->text().isEmpty()) << "nothing of the server is taken before a refusal";
    ExpectButtonsOn(*w);
  }
  EXPECT_TRUE(sim.received.empty());
  EXPECT_TRUE(LinesOf("", "MenuLANSetting").empty());
}

// With nothing read from the board the server address is the default, and only after the
// operator agreed; the text then carries each field at its place.
TEST_F(LanSettingTest, AWriteWithNoReadAsksBeforeTheDefaultServerGoes) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  std::vector<bool> enabledDuring;
  auto w = NewWindow();
  sim.SetHandler(0x86, [&](TBoardSim& s, const TSimRequest& r) -> std::optional<TSimReply> {
    enabledDuring = {w->BtnSetting->isEnabled(), w->BtnRead->isEnabled()};
    return s.Ack(r);
  });
  Fill(*w, "10.1.2.3", "255.0.0.0", "10.0.0.1", "5000");
  services_.answers.enqueue(mrNo);
  Click(w->BtnSetting);
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_EQ(services_.boxes[0].buttonCount, 2);
  EXPECT_TRUE(services_.boxes[0].message.contains("192.168.0.250")) << services_.boxes[0].message.toStdString();
  EXPECT_TRUE(sim.received.empty());
  EXPECT_TRUE(w->eServerIPAddr->text().isEmpty());

  services_.answers.enqueue(mrYes);
  Click(w->BtnSetting);
  const QByteArray text = LastText(sim);
  EXPECT_EQ(text, QByteArray("SETT") + QByteArray(21, ' ') +
                      "010.001.002.003  255.000.000.000  010.000.000.001  05000  30  192.168.000.250  65535  ");
  EXPECT_EQ(w->eIPAddr->text(), "10.1.2.3");
  EXPECT_EQ(w->eServerIPAddr->text(), "192.168.0.250");
  EXPECT_EQ(enabledDuring, std::vector<bool>({false, false}));
  ExpectButtonsOn(*w);
  const std::vector<TLoggedLine> lines = LinesOf("", "MenuLANSetting LogMessage45OK]");
  EXPECT_EQ(lines.size(), 1u);
}

// A read fills every field, the MAC and the hidden server fields included; a write then sends the
// server address read without a question, and the board reads back what was written.
TEST_F(LanSettingTest, ReadThenWriteAgainstTheBoard) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim, 7);
  auto w = NewWindow();
  EXPECT_EQ(w->ComModeIndex(), -1);
  Click(w->BtnRead);
  EXPECT_EQ(Requests(sim, 0x86), QStringList{"01"});
  EXPECT_EQ(sim.received.back().address, 7);
  EXPECT_EQ(w->eMACAddr->text(), "00-1A-2B-3C-4D-5E");
  EXPECT_EQ(w->eIPAddr->text(), "192.168.1.10");
  EXPECT_EQ(w->eSubnetMask->text(), "255.255.255.0");
  EXPECT_EQ(w->eGateway->text(), "192.168.1.1");
  EXPECT_EQ(w->ePort->text(), "5000");
  EXPECT_EQ(w->ComModeIndex(), 0);
  EXPECT_EQ(w->eServerIPAddr->text(), "192.168.0.250");
  EXPECT_EQ(w->eServerPort->text(), "5001");
  ExpectButtonsOn(*w);

  w->ePort->setText("6000");
  ClickRadio(w->rbDhcp);
  ASSERT_EQ(w->ComModeIndex(), 1);
  Click(w->BtnSetting);
  EXPECT_TRUE(services_.boxes.empty());
  EXPECT_EQ(LastText(sim).mid(76, 11), "06000  31  ");
  EXPECT_EQ(LastText(sim).mid(87, 22), "192.168.000.250  05001");
  w.reset();

  // Closed and opened again: empty fields, until the read shows what the board now holds.
  w = NewWindow();
  EXPECT_TRUE(w->eIPAddr->text().isEmpty());
  Click(w->BtnRead);
  EXPECT_EQ(w->ePort->text(), "6000");
  EXPECT_EQ(w->ComModeIndex(), 1);
  EXPECT_EQ(w->eMACAddr->text(), "00-1A-2B-3C-4D-5E") << "the board keeps its own MAC";
}

// A one-byte failure reply fills nothing and is logged as a failure; a reply to a write that
// carries the settings text refreshes the fields as a read does.
TEST_F(LanSettingTest, RepliesThatFailOrCarryTheText) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  sim.SetHandler(0x86, [](TBoardSim&, const TSimRequest& r) -> std::optional<TSimReply> {
    return TSimReply{r.command, {0x10}};
  });
  auto w = NewWindow();
  Click(w->BtnRead);
  EXPECT_TRUE(w->eIPAddr->text().isEmpty());
  EXPECT_EQ(LinesOf("", "MenuLANSetting LogMessage45FAIL]").size(), 1u);

  sim.SetHandler(0x86, [](TBoardSim& s, const TSimRequest& r) -> std::optional<TSimReply> {
    const QByteArray& text = s.config.lanSettings;
    return TSimReply{r.command, std::vector<uint8_t>(text.begin(), text.end())};
  });
  Fill(*w, "10.0.0.2", "255.0.0.0", "10.0.0.1", "80");
  services_.answers.enqueue(mrYes);
  Click(w->BtnSetting);
  EXPECT_EQ(w->eIPAddr->text(), "192.168.1.10");
  EXPECT_EQ(w->eServerPort->text(), "5001");
}

// The divided screen's first port over a real serial line, frame address 0xF0 whatever the
// link settings' address.
TEST_F(LanSettingTest, TheDividedScreenOverTheSerialLink) {
  TBoardSim& sim = NewSim();
  ASSERT_TRUE(sim.OpenPseudoTerminal());
  link_.settings.MultiComm = 2;
  link_.settings.ComKind = ckSerialPort;
  link_.settings.PortUse1 = "/dev/null-not-this-one";
  link_.settings.KelmAddress = 3;
  stored_.divPort1 = sim.SerialPath();
  auto w = NewWindow();
  Click(w->BtnRead);
  ASSERT_EQ(Requests(sim, 0x86).size(), 1u);
  EXPECT_EQ(sim.received.back().address, 0xF0);
  EXPECT_EQ(w->eIPAddr->text(), "192.168.1.10");
}

// In sign-list mode the window still talks to the board of the link settings.
TEST_F(LanSettingTest, TheSignListIsNotWalked) {
  TBoardSim& single = NewSim();
  TBoardSim& sign = NewSim();
  UseSigns({Sign("A", "G", sign.TcpPort())});
  PointLinkAt(single);
  auto w = NewWindow();
  Click(w->BtnRead);
  EXPECT_EQ(Requests(single, 0x86).size(), 1u);
  EXPECT_TRUE(sign.received.empty());
}

TEST_F(LanSettingTest, Screenshots) {
  for (const char* language : {"korea", "english"}) {
    SCOPED_TRACE(language);
    UseLanguage(language);
    TFormKELMLANSetting window(Context(), Sections());
    window.eIPAddr->setText("192.168.1.10");
    window.eSubnetMask->setText("255.255.255.0");
    window.eGateway->setText("192.168.1.1");
    window.ePort->setText("5000");
    window.SetComModeIndex(0);
    EXPECT_EQ(window.windowTitle(), services_.UiText("FormLANSettingCaption"));
    Shot(window, QString("network-settings-%1").arg(language));
    EXPECT_TRUE(window.eIPAddr->isVisible());
    EXPECT_FALSE(window.eServerIPAddr->isVisible() || window.eServerPort->isVisible());
  }
}

}  // namespace
