// The MAC address window: the address bytes and their payload, the next address of a series,
// the refusal of an edit that is no hexadecimal number, and the write and read against a
// simulated board.
#include <QComboBox>
#include <QLineEdit>

#include "WindowTestSupport.h"
#include "control/MacCommands.h"
#include "control/ui/FormMacSetting.h"

namespace {

TEST(MacAddressTest, BytesPayloadAndNext) {
  // MacByte reads hexadecimal in either case and keeps the low eight bits, so "1FF" gives 0xFF. An
  // empty text, a foreign letter or a minus sign gives no value at all, which callers must tell
  // apart from a valid 0.
  const struct {
    const char* text;
    std::optional<uint8_t> byte;
  } bytes[] = {{"ab", 0xAB}, {"1FF", 0xFF}, {"0", 0x00}, {"", std::nullopt}, {"G1", std::nullopt},
               {"-1", std::nullopt}};
  for (const auto& b : bytes) EXPECT_EQ(MacByte(b.text), b.byte) << b.text;

  TMacSettings mac;
  const uint8_t address[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  std::copy(std::begin(address), std::end(address), mac.MacValue);
  mac.UseLAN = true;
  // After a leading 00 comes the LAN flag as a character (0x31 is '1'), then the address as twelve
  // ASCII hex digits: byte 0x1A goes out as 31 41.
  EXPECT_EQ(HexBytes(MacAddressPayload(mac)), "00 31 30 30 31 41 32 42 33 43 34 44 35 45");

  // The address counts as one big-endian number: 4D FF carries to 4E 00, and six FF bytes wrap to
  // all zeros instead of failing.
  const struct {
    TMacAddress from, to;
  } next[] = {{{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0xFF}, {0x00, 0x1A, 0x2B, 0x3C, 0x4E, 0x00}},
              {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0, 0, 0, 0, 0, 0}},
              {{0x00, 0x00, 0x00, 0x00, 0x00, 0x01}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x02}}};
  for (const auto& n : next) EXPECT_EQ(NextMacAddress(n.from), n.to);
}

class MacSettingTest : public TControlWindowTest {
 protected:
  THardwareSections Sections() { return {brightness_, power_, temperature_, mac_}; }
  void Type(int byte, const QString& text) { window_->eMACAddr[static_cast<size_t>(byte)]->setText(text); }
  TBrightnessSettings brightness_;
  TPowerTimeSettings power_;
  TTemperatureSettings temperature_;
  TMacSettings mac_;
  // Declared after the settings so that it is destroyed before them: the window writes its result
  // back into mac_.
  std::unique_ptr<TFormMacSetting> window_;
};

TEST_F(MacSettingTest, SetNextAndReadAgainstTheBoard) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  // Set before the window is built, because creation fills the edits from these values.
  mac_.MacValue[5] = 0xFE;
  window_ = std::make_unique<TFormMacSetting>(Context(), Sections());
  window_->show();
  EXPECT_EQ(window_->eMACAddr[5]->text(), "FE");

  // A byte that is no hexadecimal number: refused before any value or edit changes.
  Type(2, "zz");
  // Next and Set each refuse the bad byte with a box of their own, hence two boxes.
  Click(window_->BNext);
  Click(window_->BtnSetting);
  EXPECT_EQ(services_.boxes.size(), 2u);
  EXPECT_EQ(window_->eMACAddr[5]->text(), "FE");
  EXPECT_EQ(mac_.MacValue[5], 0xFE);
  EXPECT_TRUE(sim.received.empty());

  // Lower case is accepted here, yet the payload below carries upper case digits (32 42 for "2B").
  Type(2, "2b");
  Click(window_->BNext);
  EXPECT_EQ(window_->eMACAddr[5]->text(), "FF");
  window_->cbUseLAN->setCurrentIndex(1);
  Click(window_->BtnSetting);
  // LAN on (31), then the digits of 00 00 2B 00 00 FF.
  EXPECT_EQ(Requests(sim, 0x87), QStringList{"00 31 30 30 30 30 32 42 30 30 30 30 46 46"});
  EXPECT_EQ(mac_.MacValue[2], 0x2B);
  EXPECT_TRUE(mac_.UseLAN);
  EXPECT_EQ(LinesOf("", "MenuMacAddress LogMessage45").size(), 1u);

  Click(window_->BtnRead);
  // Reading uses the same command as writing, with the single byte 01 as its data, so the last
  // request is the one to look at.
  EXPECT_EQ(Requests(sim, 0x87).last(), "01");
  EXPECT_EQ(window_->eMACAddrRead->text(), "00 : 00 : 2B : 00 : 00 : FF");
  EXPECT_EQ(window_->cbUseLANRead->currentIndex(), 1);
  EXPECT_TRUE(window_->BtnSetting->isEnabled());
}

// In sign-list mode the window still talks to the board of the link settings.
TEST_F(MacSettingTest, TheSignListIsNotWalked) {
  TBoardSim& single = NewSim();
  TBoardSim& sign = NewSim();
  UseSigns({Sign("A", "G", sign.TcpPort())});
  // Pointing the link at the other board after the signs are set up keeps the two targets
  // distinct, so a request shows which one was used.
  PointLinkAt(single);
  window_ = std::make_unique<TFormMacSetting>(Context(), Sections());
  window_->show();
  Click(window_->BtnRead);
  EXPECT_EQ(Requests(single, 0x87).size(), 1u);
  EXPECT_TRUE(sign.received.empty());
}

TEST_F(MacSettingTest, Screenshots) {
  for (const char* language : {"korea", "english"}) {
    SCOPED_TRACE(language);
    UseLanguage(language);
    TFormMacSetting window(Context(), Sections());
    Shot(window, QString("mac-address-%1").arg(language));
  }
}

}  // namespace
