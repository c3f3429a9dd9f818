// The generation-3 console: its sends against simulated boards, the window's stores, and the
// service commands (FND text, user-font upload).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include "control/ConsoleControl.h"
#include "control/ControlTestSupport.h"
#include "control/EntRecords.h"
#include "support/Faults.h"
#include "messages/ui/FormEntSet.h"
#include "platform/CodePage.h"

namespace {

// Runs the console's send commands and its window against simulated boards, then compares what a
// board received, what the settings hold and what the services logged or showed in a box. A test
// first sets up the signs and the host's console values, then builds the commands from Context()
// and, where needed, a TFormEntSet over them. That order matters because the window fills its
// controls from the settings while it is built. The window works on the fixture's own info_, so
// the values a send stores can be read back there.
QByteArray Bytes(const std::vector<uint8_t>& v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<int>(v.size()));
}

// Gives the console a Sys folder of its own under the test's folder, so glyph files one test
// writes do not reach another. The base SetUp runs first because folder_ and host_ belong to it.
class EntConsoleTest : public TControlTest {
 protected:
  void SetUp() override {
    TControlTest::SetUp();
    host_.console.SysFolder = folder_ + "/Sys";
    QDir().mkpath(host_.console.SysFolder);
  }
  // Copies the matching requests in order of arrival, so a result stays valid after sim.received
  // is cleared. It keeps address and raw data, where Requests gives the data as hex text; no match
  // gives an empty vector.
  std::vector<TSimRequest> Received(const TBoardSim& sim, uint8_t command) const {
    std::vector<TSimRequest> out;
    for (const TSimRequest& r : sim.received)
      if (r.command == command) out.push_back(r);
    return out;
  }
  // Writes a file of size equal bytes into the console's Sys folder. An ASSERT in a helper returns
  // from the helper alone: if the file cannot be opened the test is marked failed, but the caller
  // runs on.
  void Glyph(const QString& name, int size, char fill) {
    QFile f(host_.console.SysFolder + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, fill));
  }
  TEntInfoSettings info_;
};

// A user glyph file holds exactly one 32-byte glyph: any other size is refused by its size, and
// no more than the glyph is read (a 1 GiB file in a glyph file's place included).
TEST_F(EntConsoleTest, UserGlyphFilesAreTakenByTheirSizeAndReadNoFurther) {
  // Each file has its own fill byte, so a 01 or 02 in the result would show that bytes of a
  // refused file had slipped in.
  WriteFile("Sys/g32.fnt", QByteArray(32, '\x5A'));
  WriteFile("Sys/g31.fnt", QByteArray(31, '\x01'));
  WriteFile("Sys/g33.fnt", QByteArray(33, '\x02'));
  const QString huge = PathOf("Sys/huge.fnt");
  // Where the file cannot be made, sparse is false and the path is left out of both the input and
  // the expected refusals.
  const bool sparse = MakeSparseFile(huge, qint64(1) << 30);
  QStringList paths{PathOf("Sys/g31.fnt"), PathOf("Sys/g32.fnt"), PathOf("Sys/g33.fnt"), PathOf("Sys/none.fnt")};
  if (sparse) paths << huge;
  QStringList refused;
  const qint64 before = BytesReadSoFar();
  EXPECT_EQ(UserFontGlyphs(paths, &refused), QByteArray(32, '\x5A'));
  // A negative count means there is no reading to compare, and the check is skipped. The limit of
  // 1,048,576 bytes leaves room for unrelated reads, yet is 1024 times smaller than the huge file.
  if (before >= 0) EXPECT_LT(BytesReadSoFar() - before, qint64(1) << 20) << "a glyph file was read whole";
  QStringList expected{PathOf("Sys/g31.fnt"), PathOf("Sys/g33.fnt"), PathOf("Sys/none.fnt")};
  if (sparse) expected << huge;
  // Refusals come back as full paths in the order given; the missing none.fnt counts as refused
  // like a file of the wrong size.
  EXPECT_EQ(refused, expected);
}

// The board's answer to 'S' switches the window to the other tab in the middle of the send. The
// send must still end as the normal tab's: one 'S' frame and no 'T'. The switch itself stays, so
// the second click sends the Env tab.
TEST_F(EntConsoleTest, TheWindowSendsTheTabItBeganWith) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim, 4);
  TConsoleControl commands(Context());
  TFormEntSet window(services_, commands, target_, info_);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.pcMessage->currentWidget(), window.tsNomarl);  // TabKind 1 at first start
  EXPECT_EQ(window.Nomarl.eData->text(), "1234567890");
  EXPECT_EQ(window.Nomarl.cbMainEffect->currentIndex(), 6);
  EXPECT_EQ(window.Nomarl.cbDispKind->currentIndex(), 1);
  window.Nomarl.cbSpeed->setCurrentIndex(9);  // "31 "
  bool tabChanged = false;
  // The handler holds references to this test's locals, so it is good just while the body runs. It
  // returns the usual acknowledgement, which lets the send finish normally after the switch.
  sim.SetHandler('S', [&](TBoardSim& s, const TSimRequest& r) {
    window.pcMessage->setCurrentWidget(window.tsEnv);  // during the send
    tabChanged = true;
    return std::optional<TSimReply>(s.Ack(r));
  });
  QTest::mouseClick(window.DataSend, Qt::LeftButton);
  // Without this check, a handler that was not reached would let the 'T' check below pass with no
  // tab change at all.
  EXPECT_TRUE(tabChanged);
  ASSERT_EQ(Received(sim, 'S').size(), 1u);
  EXPECT_TRUE(Received(sim, 'T').empty());
  EXPECT_EQ(Received(sim, 'S')[0].address, 4);
  EXPECT_EQ(info_.FrameSpeed2, "31");  // without its blank
  // A disabled button ignores mouse clicks, so the second send below depends on this.
  EXPECT_TRUE(window.DataSend->isEnabled());
  // The endless repeat is stored as 240 by a send.
  window.Env.cbRepeatCnt->setCurrentIndex(12);
  QTest::mouseClick(window.DataSend, Qt::LeftButton);
  EXPECT_EQ(info_.DisplayCnt, "240");
  ASSERT_EQ(Received(sim, 'T').size(), 1u);
  // 240 is 0xF0, the third data byte. at() throws on a shorter frame instead of reading past its
  // end.
  EXPECT_EQ(Received(sim, 'T')[0].data.at(2), 0xF0);
}

// Index 1 of cbVriable puts the screen row back to 0 and locks its list; index 0 unlocks it. The
// start row is 2 so that the return to 0 can be seen, and a height of 4 modules gives the four
// rows 0 to 3.
TEST_F(EntConsoleTest, TheWholeDisplayFreesTheScreenRow) {
  host_.console.ModuleHeight = 4;
  TConsoleControl commands(Context());
  info_.YScreen = 2;
  TFormEntSet window(services_, commands, target_, info_);
  EXPECT_EQ(window.Env.cbYScreenPos->count(), 4);
  EXPECT_EQ(window.Env.cbYScreenPos->currentIndex(), 2);
  window.Env.cbVriable->setCurrentIndex(1);
  window.cbVriableChange();
  EXPECT_EQ(window.Env.cbYScreenPos->currentIndex(), 0);
  EXPECT_FALSE(window.Env.cbYScreenPos->isEnabled());
  window.Env.cbVriable->setCurrentIndex(0);
  window.cbVriableChange();
  EXPECT_TRUE(window.Env.cbYScreenPos->isEnabled());
}

TEST_F(EntConsoleTest, AGroupSignWithoutNumberGetsARedLineAndTheNextIsServed) {
  TBoardSim& a = NewSim();
  TBoardSim& b = NewSim();
  UseSigns({Sign("A", "G", a.TcpPort(), "xy"), Sign("B", "G", b.TcpPort(), "07")});
  TConsoleControl commands(Context());
  // The result is Sent although sign A was passed over: "xy" is no number, while "07" becomes
  // address 7.
  EXPECT_EQ(commands.SendEntMessage(Choice("G"), info_, true), TConsoleSendResult::Sent);
  EXPECT_TRUE(Received(a, 'T').empty());
  ASSERT_EQ(Received(b, 'T').size(), 1u);
  EXPECT_EQ(Received(b, 'T')[0].address, 7);
  bool red = false;
  // The results are gathered over the whole log, so the red line may stand anywhere among the
  // others.
  for (const TLoggedLine& l : services_.log) red |= l.prefix.startsWith("A") && l.colour == clRed;
  EXPECT_TRUE(red);
}

TEST_F(EntConsoleTest, TheFndTextAndTheCheckTime) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim, 2);
  // Neither command opens a link by itself, so the test has to open it before the clicks.
  ASSERT_TRUE(link_.OpenSingleBoardLink());
  TConsoleControl commands(Context());
  TFormEntSet window(services_, commands, target_, info_);
  window.eFNDData->setText("AB  ");
  window.bFNDSendClick();
  // The blanks at the end of the text go out as zero bytes: "AB  " becomes 41 42 00 00.
  EXPECT_EQ(Requests(sim, 0x57), QStringList{"41 42 00 00"});
  window.eTimeCheck->setText("12");
  window.bTimeCheckClick();
  EXPECT_EQ(Requests(sim, 0xA6), QStringList{"0C"});
  window.eTimeCheck->setText("x");
  window.bTimeCheckClick();
  // The count is still the one from "12": "x" is refused with a box before anything is sent.
  EXPECT_EQ(Requests(sim, 0xA6).size(), 1);
  EXPECT_EQ(services_.boxes.size(), 1u);
}

// The service commands go over the link that is open and never open or close one: with no link
// (a fresh start, or after the storage control closed its own) nothing goes and the log says so;
// a board that refuses them is named in a red line; the link they used stays open.
TEST_F(EntConsoleTest, TheServiceCommandsUseOnlyTheOpenLink) {
  // Sets the text that opens the result mark, so that the lines searched for below read "FND data
  // [OK]".
  services_.texts["LogMessage45"] = "[";
  // The upload needs a glyph to send; otherwise a missing 0x58 frame would say nothing about the
  // link.
  Glyph("UserFont0.fnt", 32, '\1');
  enum class TLinkState { Fresh, ClosedByStorageControl, Open, OpenRefusing };
  for (const TLinkState state : {TLinkState::Fresh, TLinkState::ClosedByStorageControl, TLinkState::Open,
                                 TLinkState::OpenRefusing}) {
    SCOPED_TRACE(int(state));
    services_.log.clear();
    TBoardSim& sim = NewSim();
    UseSingleBoard(sim, 2);
    TConsoleControl commands(Context());
    if (state == TLinkState::ClosedByStorageControl) {
      // This call opens a link, sends its 0x4F frame and closes the link again. The assertion
      // shows that a link really was in use before the closed state is tested.
      commands.MemoryControl({0, ""}, false, {});
      ASSERT_EQ(Requests(sim, 0x4F).size(), 1);
    }
    if (state == TLinkState::Open || state == TLinkState::OpenRefusing) ASSERT_TRUE(link_.OpenSingleBoardLink());
    // 0x40 makes the board refuse these two commands. The font command 0x58 keeps its normal
    // answer.
    if (state == TLinkState::OpenRefusing) sim.config.resultFor[0xA6] = sim.config.resultFor[0x57] = 0x40;
    const bool open = link_.LinkOpen(link_.settings.ComKind);
    // Drops the storage control's frame and whatever opening the link sent, so the counts below
    // cover the three commands alone.
    sim.received.clear();
    commands.SendCommCheckTime(12);
    commands.SendFndText({'A', 'B', 0, 0});
    commands.SendUserFonts();
    const bool sent = state == TLinkState::Open || state == TLinkState::OpenRefusing;
    // A refusing board has still received the frame, so the counts follow the open link and not
    // the outcome.
    EXPECT_EQ(Requests(sim, 0xA6).size(), sent ? 1 : 0);
    EXPECT_EQ(Requests(sim, 0x57).size(), sent ? 1 : 0);
    EXPECT_EQ(Requests(sim, 0x58).size(), sent ? 1 : 0);
    EXPECT_EQ(LinesOf("", "User font : no link is open").size(), sent ? 0u : 1u);
    EXPECT_EQ(link_.LinkOpen(link_.settings.ComKind), open);  // nothing opened, nothing closed
    EXPECT_FALSE(services_.Logged("frame not sent"));
    for (const QString label : {"Communication check time", "FND data"}) {
      EXPECT_EQ(LinesOf("", label + " : no link is open").size(), sent ? 0u : 1u) << label.toStdString();
      const std::vector<TLoggedLine> fail = LinesOf("", label + " [FAIL]");
      EXPECT_EQ(fail.size(), state == TLinkState::OpenRefusing ? 1u : 0u) << label.toStdString();
      for (const TLoggedLine& l : fail) EXPECT_EQ(l.colour, clRed);
      EXPECT_EQ(LinesOf("", label + " [OK]").size(), state == TLinkState::Open ? 1u : 0u) << label.toStdString();
    }
    // The link belongs to the fixture and outlives the round; left open, it would carry over into
    // the next state.
    if (open) link_.CloseBoardLink(link_.settings.ComKind);
  }
}

// Nine files filled with 1 to 9 make 9 * 32 = 288 glyph bytes. The frame has 9 bytes before a
// block of 1024, which has room for 32 glyphs, so one frame is enough and 1024 - 288 = 736 zero
// bytes fill the rest.
TEST_F(EntConsoleTest, UserFontsGoInBlocksOfTheirGlyphs) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  ASSERT_TRUE(link_.OpenSingleBoardLink());
  for (int i = 0; i < 9; ++i) Glyph(QString("UserFont%1.fnt").arg(i), 32, static_cast<char>(i + 1));
  Glyph("UserFontBad.fnt", 31, 'x');  // not one glyph: refused
  Glyph("userfontLower.fnt", 32, 'y');  // another letter case: not one of them
  TConsoleControl commands(Context());
  commands.SendUserFonts();
  const auto blocks = Received(sim, 0x58);
  ASSERT_EQ(blocks.size(), 1u);
  const QByteArray data = Bytes(blocks[0].data);
  ASSERT_EQ(data.size(), 9 + 1024);
  const QByteArray glyphs = data.mid(9);
  EXPECT_EQ(glyphs.mid(0, 32), QByteArray(32, '\1'));
  // '\11' is octal for 9, the fill of UserFont8.fnt, whose glyph starts at 8 * 32 = 256.
  EXPECT_EQ(glyphs.mid(256, 32), QByteArray(32, '\11'));
  EXPECT_EQ(glyphs.mid(288), QByteArray(736, '\0'));
  EXPECT_TRUE(services_.Logged("UserFontBad.fnt"));
  // A board of no modules sends nothing.
  host_.console.ModuleWidth = 0;
  // Removes the first upload's frame, which would otherwise fail the check below. The commands
  // object was built before the width changed, so it must take the width at the time of the send.
  sim.received.clear();
  commands.SendUserFonts();
  EXPECT_TRUE(Received(sim, 0x58).empty());
}

}  // namespace

// The symbol menu: 49 two-byte characters of code page 949; a choice goes into the text of the tab
// whose button was pressed last, at the caret, and only the normal tab's choice changes both buttons.
TEST_F(EntConsoleTest, TheSymbolMenuPastesIntoTheTabItWasOpenedFor) {
  TConsoleControl commands(Context());
  TFormEntSet window(services_, commands, target_, info_);
  const QList<QAction*> items = window.PopupMenuSymbol->actions();
  ASSERT_EQ(items.size(), 49);
  EXPECT_EQ(items.first()->text(), QString::fromUtf16(u"♡"));
  EXPECT_EQ(items.last()->text(), QString::fromUtf16(u"§"));
  for (QAction* item : items) {
    bool ok = false;
    EXPECT_EQ(platform::UnicodeToAnsi(item->text(), &ok).size(), 2) << item->text().toStdString();
    EXPECT_TRUE(ok) << item->text().toStdString();
  }
  EXPECT_EQ(window.EMButtonSymbol->text(), QString::fromUtf16(u"☎"));
  EXPECT_EQ(window.NMButtonSymbol->text(), QString::fromUtf16(u"☎"));
  EXPECT_FALSE(window.EMButtonSymbol->isVisibleTo(&window));

  window.Env.eData->setText("AB");
  // The caret stands between A and B, so the symbol must land in the middle and not at the end.
  window.Env.eData->setCursorPosition(1);
  window.Nomarl.eData->setText("CD");
  window.EMButtonSymbol->click();  // hidden: only a click by the program reaches it
  EXPECT_EQ(window.SymbolTarget, 0);
  // The click opened the menu. Closing it leaves SymbolTarget as it was, so the action triggered
  // next still finds its tab.
  window.PopupMenuSymbol->close();
  items[1]->trigger();  // "♥"
  EXPECT_EQ(window.Env.eData->text(), QString::fromUtf16(u"A♥B"));
  EXPECT_EQ(window.Nomarl.eData->text(), "CD");
  EXPECT_EQ(window.EMButtonSymbol->text(), QString::fromUtf16(u"♥"));
  EXPECT_EQ(window.NMButtonSymbol->text(), QString::fromUtf16(u"☎"));

  window.Nomarl.eData->selectAll();
  window.NMButtonSymbol->click();
  EXPECT_EQ(window.SymbolTarget, 1);
  window.PopupMenuSymbol->close();
  items[40]->trigger();  // "→" replaces the selection
  EXPECT_EQ(window.Nomarl.eData->text(), QString::fromUtf16(u"→"));
  EXPECT_EQ(window.Env.eData->text(), QString::fromUtf16(u"A♥B"));
  EXPECT_EQ(window.EMButtonSymbol->text(), QString::fromUtf16(u"→"));
  EXPECT_EQ(window.NMButtonSymbol->text(), QString::fromUtf16(u"→"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf16(u"→"));  // kept afterwards
}
