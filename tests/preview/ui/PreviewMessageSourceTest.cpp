// The message item sources: the set-up's text sources and background numbers, the section
// layout's cells and pages, the console's repeats and page turns, the general messages' sources
// and the measurement lines. Fonts whose every glyph is lit make each drawn cell a solid block
// in its colour, so a cell's place and colour can be read off the source picture.
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTextDocument>

#include <functional>
#include <iostream>
#include <map>

#include "link/BoardLink.h"
#include "platform/Rtf.h"
#include "preview/ui/PreviewWindowFixture.h"
#include "render/RenderFixtures.h"
#include "schedule/EffectCodes.h"
#include "support/TestServices.h"
#include "upload/ServerData.h"

namespace {

constexpr QRgb kBlack = 0, kRed = 0xFF0000, kGreen = 0x00FF00, kYellow = 0xFFFF00;
const QString kSyllable = QString::fromUtf8("가");

QByteArray LitFont(int glyphBytes, int count) { return QByteArray(16, '\0') + QByteArray(glyphBytes * count, char(0xFF)); }

QStringList Numbered(const char* prefix, int count) {
  QStringList names;
  for (int i = 0; i < count; ++i) names << prefix + QString::number(i);
  return names;
}

class PreviewMessageSourceTest : public PreviewWindowTest {
 protected:
  void SetUp() override {
    PreviewWindowTest::SetUp();
    const QString sys = host.resources.SysFolder;
    QDir().mkpath(sys);
    for (auto [name, bytes] : {std::pair{"ascii.fnt", LitFont(16, 256)}, std::pair{"johab.fnt", LitFont(32, 360)},
                               std::pair{"user.fnt", LitFont(32, 256)}}) {
      QFile file(sys + '/' + name);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    }
    host.resources.FontSlots.FontFileNames = {sys + "/ascii.fnt", sys + "/johab.fnt", sys + "/user.fnt"};
    host.resources.EffectNames = Numbered("E", 13);
    host.resources.DirectionNames = Numbered("D", 34);
    host.resources.KindNames = Numbered("Kind", 101);
    host.sources.display = &display;
    for (auto& slot : display.Protocol.ConsoleMessages)
      for (TConsoleMessageParams& m : slot) m = OneSection();
  }
  // A section over the whole board in 16-LED cells, red on black, shown once, no effects.
  static TConsoleMessageParams OneSection() {
    TConsoleMessageParams m;
    m.DispControl = 2;
    m.FontSize = 1;
    m.Color = "1";
    m.BGColor = "0";
    m.EntEffect = m.LasEffect = "E0";
    m.EntDirect = m.LasDirect = "D0";
    return m;
  }
  // A section file as the console's rich edit saves it.
  void WriteSection(const QString& name, const QString& text) const {
    QTextDocument document;
    document.setPlainText(text);
    WriteSys(name, platform::WriteRtf(document));
  }
  void WriteSys(const QString& name, const QByteArray& bytes) const {
    QFile file(host.resources.SysFolder + '/' + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  void Start(qint8 kind, const QString& file = "x", quint8 serverCtl = 0) {
    TScheduleItem item = Item(kind, file);
    item.RepeatCount = 1;
    window->LoadItemRecord(serverCtl, item);
    window->StartItem(true, 0, 0);
  }
  QRgb SourceAt(int x, int y) const { return window->SourcePicture.pixel(x, y) & 0xFFFFFF; }
  // The lit LEDs of a colour as one rectangle (empty when none).
  QRect LitRect(QRgb colour) const {
    QRect r;
    for (const QPoint& p : PixelsOf(window->SourcePicture, 0xFF000000u | colour)) r |= QRect(p, QSize(1, 1));
    return r;
  }
  // One run of the layout on a picture of the given width, from the section now in MessageSetup.
  int Layout(QImage& target, const QString& text, int sizeIndex, bool wrap = true) {
    preview::TMessageSetup& m = window->MessageSetup;
    m.MessageText = text;
    m.TextColours = "1";
    m.SizeIndex = sizeIndex;
    m.Wrap = wrap;
    window->MsgLeft = window->MsgTop = 0;
    window->MsgRight = 96;
    window->MsgBottom = 32;
    return window->LayoutMessageSection(target, true);
  }

  TDisplaySettings display;
};

// The first render of each source against the whole picture it should give: its cells and
// nothing else on the board.
TEST_F(PreviewMessageSourceTest, EachSourceRendersItsReferencePicture) {
  struct TCase {
    const char* what;
    std::function<void()> prepare;
    qint8 kind;
    const char* file;
    quint8 serverCtl;
    std::vector<std::pair<QRect, QRgb>> cells;
  };
  const TCase cases[] = {
      {"console message", [&] { WriteSection("EnvData0.dat", "AB"); }, kindConsoleMessage, "x", 0,
       {{QRect(0, 0, 16, 16), kRed}}},
      {"general message page",
       [&] {
         WriteSection("MessageData00.dat", "A" + kSyllable);
         display.Protocol.Normal(0, 0).Color = "2";
       },
       kindMessageFirst, "x", 0, {{QRect(0, 0, 24, 16), kGreen}}},
      {"generation-3 general message",
       [&] {
         host.sources.entSetOpen = true;
         display.EntInfo.EntData2 = "AB";
         display.EntInfo.EntColor2 = "3";
         display.EntInfo.FontSize21 = 0;
         display.EntInfo.Vriable2 = 1;
       },
       kindMessageFirst, "x", 0, {{QRect(0, 0, 32, 32), kYellow}}},
      {"server data without a record", [] {}, kindMessageFirst, "Kind50-data.txt", 1, {{QRect(0, 0, 8, 16), kRed}}},
      // A Latin letter, then a Hangul syllable: an 8 x 16 glyph at (24, 8), a 16 x 16 one at (32, 8).
      {"measurement line", [&] { display.MeasureInfos[1].Lines[0] = {1, 6, 2, 1, "A" + kSyllable}; }, 26, "x", 0,
       {{QRect(24, 8, 8, 16), kRed}, {QRect(32, 8, 16, 16), kRed}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    host.sources.entSetOpen = false;
    c.prepare();
    Start(c.kind, c.file, c.serverCtl);
    QImage reference(96, 32, QImage::Format_RGB32);
    reference.fill(Qt::black);
    for (const auto& [rect, colour] : c.cells) QPainter(&reference).fillRect(rect, QColor::fromRgb(colour));
    const QImage shown = window->SourcePicture.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), reference.size());
    int wrong = 0;
    QPoint first;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 96; ++x)
        if ((shown.pixel(x, y) & 0xFFFFFF) != (reference.pixel(x, y) & 0xFFFFFF) && wrong++ == 0) first = QPoint(x, y);
    EXPECT_EQ(wrong, 0) << "first at " << first.x() << ", " << first.y();
    window->StartItem(false, 0, 0);
  }
}

TEST_F(PreviewMessageSourceTest, EscapesColoursAndUnpairedMarksLayOutAsTheEncoderGivesThem) {
  struct TCase {
    const char* what;
    QString text, colours;
    std::vector<std::pair<int, QRgb>> cells;  // x of a half-width cell and its colour
  };
  const TCase cases[] = {
      {"raw bytes between the letters, colour digits past the end repeat", "A^[41;42^]B", "12",
       {{0, kRed}, {8, kGreen}, {16, kGreen}, {24, kGreen}, {32, kBlack}}},
      {"an unpaired opening mark is typed text", "A^[4", "3", {{0, kYellow}, {24, kYellow}, {32, kBlack}}},
      {"an empty escape is removed", "A^[^]B", "12", {{0, kRed}, {8, kGreen}, {16, kBlack}}},
      {"an empty escape among others", "^[41^]^[^]^[42^]", "12", {{0, kRed}, {8, kGreen}, {16, kBlack}}},
      {"an empty colour text is black", "AB", "", {{0, kBlack}, {8, kBlack}}},
      {"digits are hexadecimal: a is code 10, no digit 0", "ABC", "2a\u00e9", {{0, kGreen}, {16, kBlack}}},
  };
  for (const TCase& c : cases) {
    QImage led(96, 32, QImage::Format_RGB32);
    led.fill(Qt::black);
    window->MessageSetup.MessageText = c.text;
    window->MessageSetup.TextColours = c.colours;
    window->MessageSetup.SizeIndex = 2;
    window->MsgRight = 96;
    window->MsgBottom = 32;
    EXPECT_EQ(window->LayoutMessageSection(led, true), 0) << c.what;
    for (auto [x, colour] : c.cells) EXPECT_EQ(led.pixel(x + 3, 5) & 0xFFFFFF, colour) << c.what << " x " << x;
  }
}

// An escape that cannot be read draws the section's text as it was read, its trailing blanks
// too: their cells take the background colour.
TEST_F(PreviewMessageSourceTest, AMalformedEscapeDrawsTheTextAsReadWithItsTrailingBlanks) {
  QByteArray ascii = LitFont(16, 256);
  ascii.replace(16 + 16 * ' ', 16, QByteArray(16, '\0'));  // the blank is dark: its cell shows the background
  WriteSys("ascii.fnt", ascii);
  QImage led(96, 32, QImage::Format_RGB32);
  led.fill(Qt::black);
  window->MessageSetup.MessageText = "A^[zz^]  ";
  window->MessageSetup.TextColours = "1";
  window->MessageSetup.BackColours = "2";
  window->MessageSetup.SizeIndex = 2;
  window->MsgRight = 96;
  window->MsgBottom = 32;
  EXPECT_EQ(window->LayoutMessageSection(led, true), 0);
  // Nine half-width cells: A ^ [ z z ^ ] lit red, and two blanks on their green background.
  for (int cell = 0; cell < 7; ++cell) EXPECT_EQ(led.pixel(cell * 8 + 3, 5) & 0xFFFFFF, kRed) << "cell " << cell;
  for (int cell = 7; cell < 9; ++cell) EXPECT_EQ(led.pixel(cell * 8 + 3, 5) & 0xFFFFFF, kGreen) << "cell " << cell;
  EXPECT_EQ(led.pixel(9 * 8 + 3, 5) & 0xFFFFFF, kBlack);
}

TEST_F(PreviewMessageSourceTest, PagesLieSideBySide) {
  // Six 16-LED syllables a line, two lines a page on 96 x 32: twelve fill page 0, the
  // thirteenth opens page 1 one board width to the right.
  QImage strip(3 * 96, 32, QImage::Format_RGB32);
  strip.fill(Qt::black);
  EXPECT_EQ(Layout(strip, kSyllable.repeated(12), 2), 0);
  strip.fill(Qt::black);
  EXPECT_EQ(Layout(strip, kSyllable.repeated(13), 2), 1);
  EXPECT_EQ(strip.pixel(96, 0) & 0xFFFFFF, kRed);
  EXPECT_EQ(strip.pixel(112, 0) & 0xFFFFFF, kBlack);

  // One running line crosses the frames; a cell may straddle two of them, and a single page
  // drawn alone keeps every cell that reaches into it.
  strip.fill(Qt::black);
  EXPECT_EQ(Layout(strip, QString("A").repeated(13) + kSyllable, 2, false), 1);
  EXPECT_EQ(strip.pixel(104, 0) & 0xFFFFFF, kRed);  // the syllable at 104..120
  QImage page(96, 32, QImage::Format_RGB32);
  page.fill(Qt::black);
  window->LayoutMessageSection(page, true, 1);
  EXPECT_EQ(page.pixel(8, 0) & 0xFFFFFF, kRed);
  EXPECT_EQ(page.pixel(0, 0) & 0xFFFFFF, kRed);  // the last letter, 96..104
  EXPECT_EQ(page.pixel(24, 0) & 0xFFFFFF, kBlack);
}

TEST_F(PreviewMessageSourceTest, ConsoleRepeatsFromTheDisplayControl) {
  WriteSection("EnvData0.dat", "AB");
  struct TCase {
    int displayControl;
    int shown, repeat;
  };
  // Off is laid out with nothing drawn; the repeat box adds bit 7.
  for (const TCase c : {TCase{0, 0, 1}, TCase{1, 99, 65536}, TCase{5, 4, 4}, TCase{0x80, 127, 127}, TCase{0x81, 128, 128}}) {
    display.Protocol.Emergency(0).DispControl = c.displayControl;
    Start(kindConsoleMessage);
    EXPECT_EQ(window->State.SectionShown[0], c.shown) << c.displayControl;
    EXPECT_EQ(host.repeat, c.repeat) << c.displayControl;
    EXPECT_EQ(window->State.MainDone, c.shown == 0 ? 1 : 0) << c.displayControl;
    EXPECT_EQ(SourceAt(3, 3), c.shown == 0 ? kBlack : kRed) << c.displayControl;
    EXPECT_EQ(int(window->State.Item.FormKind), 1) << "the split form is set for a section that is off too";
    window->StartItem(false, 0, 0);
  }
}

TEST_F(PreviewMessageSourceTest, ConsoleSectionsAndTheirAreas) {
  // Sections 0 and 2 present, 1 missing: the split form is that of the last one read and the
  // split area stays done; each area is its rectangle.
  WriteSection("EnvData0.dat", "A");
  WriteSection("EnvData2.dat", "B");
  TConsoleMessageParams& low = display.Protocol.Emergency(2);
  low.StartYPos = 4;  // from LED row 16
  low.Color = "2";
  low.EntEffect = "E11";  // a 3D entry leaves by the 3D exit to the left
  Start(kindConsoleMessage);
  const preview::TPreviewState& s = window->State;
  EXPECT_EQ(int(s.Item.FormKind), 3);
  EXPECT_EQ(s.SplitDone, 1);
  EXPECT_EQ(s.FixedDone, 0);
  EXPECT_EQ(s.FixedWidth, 96);
  EXPECT_EQ(s.FixedHeight, 16);
  EXPECT_EQ(s.Item.FixedExitEffect(), eff3D);
  EXPECT_EQ(s.Item.FixedExitDirection(), dirLeft);
  EXPECT_EQ(s.BackgroundInExit[2], 0);
  EXPECT_EQ(SourceAt(2, 2), kRed);
  EXPECT_EQ(SourceAt(2, 18), kGreen);
  EXPECT_EQ(int(s.Item.PageCount), 1);
}

TEST_F(PreviewMessageSourceTest, ConsoleBackgroundNumbersAndTheOpenConsoles) {
  WriteSection("EnvData0.dat", "A");
  struct TCase {
    int stored;
    bool v3Open;
    int background;
  };
  for (const TCase c : {TCase{13, false, 3}, TCase{10, false, 10}, TCase{0, false, 0}, TCase{13, true, 0}}) {
    display.Protocol.Emergency(0).BGImage = c.stored;
    host.sources.entSetOpen = c.v3Open;
    Start(kindConsoleMessage);
    EXPECT_EQ(int(window->State.Item.BackgroundNumber), c.background) << c.stored << " " << c.v3Open;
    window->StartItem(false, 0, 0);
  }
}

TEST_F(PreviewMessageSourceTest, BackgroundIsLoadedFromTheWorkedOutNumber) {
  // The record holds none: the console's choice decides which picture lies over the message.
  WriteFile("blue.dat", PageFileBytes(PageLayout(0, 6, 2, 0), Qt::blue));
  host.settings.BackgroundListPath = dir.filePath("back.bgp");
  TScheduleItem record = ZeroScheduleItem();
  record.Kind = 3;
  std::memcpy(record.FileName, "blue.dat", 8);
  QFile list(host.settings.BackgroundListPath);
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  list.write(QByteArray(reinterpret_cast<const char*>(&record), sizeof record));
  list.close();
  WriteSection("EnvData0.dat", "A");
  display.Protocol.Emergency(0).BGImage = 11;
  Start(kindConsoleMessage);
  EXPECT_EQ(int(window->State.Item.BackgroundNumber), 1);
  EXPECT_EQ(window->BGKind, 1);
  EXPECT_EQ(window->State.BGImage.pixel(50, 20) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(PreviewMessageSourceTest, GenerationThreeConsoleSection) {
  // One section from EntInfo: 32-LED cells for FontSize1 0, from module LModuleCnt, its effect,
  // speed and hold; the entry pair then comes from the later console's first section.
  WriteSection("EnvData1.dat", "not read");
  host.sources.entSetOpen = true;
  TEntInfoSettings& e = display.EntInfo;
  e.EntData = "AB";
  e.EntColor = "2  ";
  e.FontSize1 = 0;
  e.LModuleCnt = 2;
  e.Vriable = 1;
  e.FrameSpeed = "x";
  e.FrameDelay = "7";
  display.Protocol.Emergency(0).EntEffect = "E2";
  display.Protocol.Emergency(0).EntDirect = "D6";
  Start(kindConsoleMessage);
  const preview::TPreviewState& s = window->State;
  EXPECT_EQ(s.Speed, 20u);
  EXPECT_EQ(s.HoldSeconds, 7);
  EXPECT_EQ(s.EffectGroup, effShift);
  EXPECT_EQ(s.EffectDirection, dirRight);
  EXPECT_EQ(LitRect(kGreen), QRect(32, 0, 32, 32));  // two 16 x 32 cells from x 32
  EXPECT_EQ(s.MainWidth, 64);
  EXPECT_EQ(host.repeat, 1);
}

TEST_F(PreviewMessageSourceTest, EveryPageOfAConsoleMessageIsHeld) {
  // Page 0 red, page 1 green, page 2 yellow: each page, the last one too, stays for the hold
  // once it is in, as on the board; the item ends 10 ms after the last hold. The timers are
  // fired by hand in the order they are due, so the test does not wait the holds out.
  WriteSection("EnvData0.dat", kSyllable.repeated(25));
  display.Protocol.Emergency(0).Color = QString("1").repeated(12) + QString("2").repeated(12) + "3";
  TScheduleItem item = Item(kindConsoleMessage, "x");
  item.RepeatCount = 1;
  item.HoldTime = 3;
  window->LoadItemRecord(0, item);
  window->StartItem(true, 0, 0);
  EXPECT_EQ(int(window->State.Item.PageCount), 3);
  std::vector<std::pair<QRgb, int>> holds;  // the page on show and the hold armed over it
  for (int tick = 0; tick < 2000 && host.done.empty(); ++tick) {
    if (window->ImageTimer.isActive()) {
      window->ImageTimerTimer();
    } else {
      ASSERT_TRUE(window->DisplayTimer.isActive()) << "neither timer runs at tick " << tick;
      holds.push_back({SourceAt(0, 0), window->DisplayTimer.interval()});
      window->DisplayTimerTimer();
    }
  }
  ASSERT_FALSE(host.done.empty());
  EXPECT_EQ(holds, (std::vector<std::pair<QRgb, int>>{{kRed, 3000}, {kGreen, 3000}, {kYellow, 3000}, {kYellow, 10}}));
  EXPECT_EQ(window->State.PageIndex, 3);
  window->StartItem(false, 0, 0);
  EXPECT_FALSE(window->ImageTimer.isActive());
  EXPECT_FALSE(window->DisplayTimer.isActive());
  EXPECT_FALSE(window->BGFile.IsOpen());

  // Played through its real timers with no hold, the pages still come in order and the item ends.
  item.HoldTime = 0;
  host.done.clear();
  window->LoadItemRecord(0, item);
  window->StartItem(true, 0, 0);
  std::vector<QRgb> seen{SourceAt(0, 0)};
  ASSERT_TRUE(RunUntil([&] {
    if (SourceAt(0, 0) != seen.back()) seen.push_back(SourceAt(0, 0));
    return !host.done.empty();
  }));
  EXPECT_EQ(seen, (std::vector<QRgb>{kRed, kGreen, kYellow}));
}

TEST_F(PreviewMessageSourceTest, PageTurnEffectsOfShiftAnd3D) {
  // A Shift Right section brings page 1 in with direction 36 and page 2 with 35; a section that
  // has run out under a 3D entry keeps its last page and widens its strip by half the margin.
  WriteSection("EnvData0.dat", kSyllable.repeated(25));
  WriteSection("EnvData1.dat", "A");
  display.Protocol.Emergency(0).EntEffect = "E2";
  display.Protocol.Emergency(0).EntDirect = "D6";
  display.Protocol.Emergency(1).Color = "3";
  display.Protocol.Emergency(1).StartYPos = 4;  // the lower half
  Start(kindConsoleMessage);
  window->StopTimers();
  preview::TPreviewState& s = window->State;
  s.ExitStarted = 1;
  struct TCase {
    int page;
    quint8 direction;
  };
  // The page on show is held first; the turn after the hold brings the next page in.
  const auto turnAfterHold = [&] {
    const preview::TStepOutcome hold = window->TurnMessagePage();
    EXPECT_EQ(hold, preview::TStepOutcome::HoldPage);
    window->ApplyOutcome(hold);
    window->DisplayTimerTimer();
    window->StopTimers();
    return window->TurnMessagePage();
  };
  for (const TCase c : {TCase{1, 36}, TCase{2, 35}}) {
    s.PageIndex = c.page;
    s.PagesFlag = 1;
    EXPECT_EQ(turnAfterHold(), preview::TStepOutcome::Continue);
    EXPECT_EQ(s.Item.MainEntryDirection, c.direction) << c.page;
    EXPECT_EQ(s.EffectDirection, c.direction) << c.page;
    EXPECT_EQ(s.MainDone, 0);
    EXPECT_EQ(s.MainStep, 1);
  }
  EXPECT_EQ(SourceAt(3, 19), kYellow) << "section 1 keeps its only page";
  EXPECT_EQ(SourceAt(3, 3), kRed) << "section 0's page 2";
  EXPECT_EQ(SourceAt(20, 3), kBlack);

  s.Item.MainEntryEffect = eff3D;
  s.PageIndex = 2;
  turnAfterHold();
  EXPECT_EQ(s.ThreeDMargin, 96 + 72);
  EXPECT_EQ(s.SplitWidth, 96 + 168 / 2);
  EXPECT_EQ(s.Item.SplitEntryEffect, eff3D);
}

// A page turn keeps its pictures from turn to turn: on a board of 40 x 8 modules a picture of
// the page is 80 pages of memory, and a turn that made its five pictures anew would fault in
// five of them (and the layout's own small buffers, about two more under the address sanitizer).
TEST_F(PreviewMessageSourceTest, PageTurnsKeepTheirPictures) {
  host.settings.ModuleWidth = 40;
  host.settings.ModuleHeight = 8;
  TConsoleMessageParams& m = display.Protocol.Normal(0, 0);
  m = OneSection();
  m.DispControl = 1;
  m.Data = QString("A").repeated(80 * 8 * 5);  // the turns lay out the console's own text
  WriteSection("MessageData00.dat", m.Data);
  Start(kindMessageFirst, "message");
  window->StopTimers();
  preview::TPreviewState& s = window->State;
  ASSERT_EQ(int(s.Item.PageCount), 5);
  const auto turn = [&](int page) {
    s.PageIndex = page;
    s.PagesFlag = 1;
    s.ExitStarted = 1;
    window->TurnMessagePage();
  };
  turn(1);
  const long before = FaultedPages();
  const int turns = 5, picturePages = 640 * 128 * 4 / 4096;
  for (int page : {2, 3, 4, 1, 2}) turn(page);
  EXPECT_LT(FaultedPages() - before, turns * 3 * picturePages);
  EXPECT_EQ(SourceAt(3, 3), kRed) << "the page was not drawn";
}

// A section file that is there and gives no text (damaged, too large, no plain file) is an empty
// section, said in red with its name and the reason.
TEST_F(PreviewMessageSourceTest, UnreadableSectionIsEmptyAndLogged) {
  WriteSection("EnvData0.dat", "AAAA");
  display.Protocol.Emergency(1).StartYPos = 4;
  display.Protocol.Emergency(1).Color = "2";
  const QString path = host.resources.SysFolder + "/EnvData1.dat";
  const struct {
    const char* what;
    std::function<bool()> make;
    const char* why;  // in the logged line
  } cases[] = {
      {"groups that never close", [&] { WriteSys("EnvData1.dat", "{\\rtf1 {\\b BB"); return true; }, ""},
      {"too large",
       [&] {
         WriteSys("EnvData1.dat", "{\\rtf1 BB}");
         return QFile::resize(path, qint64(1) << 30);
       },
       "1073741824"},
      {"a folder", [&] { return QDir().mkpath(path); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(path).removeRecursively();
    QFile::remove(path);
    if (!c.make()) {
      std::cout << "(" << c.what << ": cannot be made here, left out)\n";
      continue;
    }
    host.log.clear();
    Start(kindConsoleMessage);
    EXPECT_EQ(SourceAt(3, 3), kRed);
    EXPECT_EQ(LitRect(kGreen), QRect()) << "not the text of the section before";
    ASSERT_FALSE(host.log.empty());
    EXPECT_TRUE(host.log.back().startsWith("EnvData1.dat ")) << host.log.back().toStdString();
    EXPECT_TRUE(host.log.back().contains(c.why)) << host.log.back().toStdString();
    window->StartItem(false, 0, 0);
  }
}

TEST_F(PreviewMessageSourceTest, GeneralMessagePagesFromTheConsolePage) {
  // The later console open: its page decides the files (page 12, section 1: MessageData121.dat).
  host.sources.protocolOpen = true;
  host.sources.generalSlot = 3;
  display.Protocol.PageNo2 = 12;
  WriteSection("MessageData121.dat", "AB");
  WriteSection("MessageData31.dat", "ABCDEF");
  TConsoleMessageParams& m = display.Protocol.Normal(12, 1);
  m.DispControl = 1;
  m.Color = "3";
  m.EntEffect = "E11";  // on a 96-LED area the 3D strip is 168 wide
  Start(kindMessageFirst);
  const preview::TPreviewState& s = window->State;
  EXPECT_EQ(LitRect(kYellow), QRect(0, 0, 16, 16));
  EXPECT_EQ(int(s.Item.FormKind), 2);
  EXPECT_EQ(s.ThreeDMargin, 168);
  EXPECT_EQ(s.SplitWidth, 96 + 168);
  EXPECT_EQ(s.Item.SplitExitEffect, eff3D);
  EXPECT_EQ(s.SplitLastPage, 0) << "general messages keep the last-page fields at 0";
  window->StartItem(false, 0, 0);

  // Closed, the grid row's page counts; a missing page keeps the record's form 1 and shows nothing.
  host.sources.protocolOpen = false;
  Start(kindMessageFirst);
  EXPECT_EQ(LitRect(kRed), QRect(0, 0, 48, 16));
  window->StartItem(false, 0, 0);
  host.sources.generalSlot = 7;
  Start(kindMessageFirst);
  EXPECT_EQ(int(window->State.Item.FormKind), 1);
  EXPECT_EQ(LitRect(kRed), QRect());
}

TEST_F(PreviewMessageSourceTest, GeneralMessageUnderMessageDirection) {
  // Its single-byte characters become user-font glyphs at full width; the console message keeps
  // its code page 949 text.
  host.settings.MessageDirection = 1;
  host.sources.generalSlot = 0;
  WriteSection("MessageData00.dat", "A" + kSyllable);
  WriteSection("EnvData0.dat", "A" + kSyllable);
  Start(kindMessageFirst);
  EXPECT_EQ(LitRect(kRed), QRect(0, 0, 32, 16));
  window->StartItem(false, 0, 0);
  Start(kindConsoleMessage);
  EXPECT_EQ(LitRect(kRed), QRect(0, 0, 24, 16));
}

TEST_F(PreviewMessageSourceTest, GenerationThreeGeneralMessageEndsAtTheBoardsBottom) {
  // 32-LED cells on a board 32 LEDs high: the fourth cell opens page 1.
  host.sources.entSetOpen = true;
  TEntInfoSettings& e = display.EntInfo;
  e.EntData2 = kSyllable.repeated(4);
  e.EntColor2 = "1";
  e.FontSize21 = 0;
  e.Vriable2 = 1;
  e.FrameMEffect2 = 10;  // Blink B.G. yellow
  e.FrameDelay2 = "3";
  Start(kindMessageFirst);
  EXPECT_EQ(int(window->State.Item.PageCount), 2);
  EXPECT_EQ(window->State.EffectGroup, effBlinkBackground);
  EXPECT_EQ(window->State.EffectDirection, dirYellow);
  EXPECT_EQ(window->State.HoldSeconds, 3);
  EXPECT_EQ(LitRect(kRed), QRect(0, 0, 96, 32));
}

TEST_F(PreviewMessageSourceTest, ServerDataWinsOverTheOpenConsole) {
  // Without a record the section is one blank in red: an empty one-page message.
  host.sources.entSetOpen = true;
  display.EntInfo.EntData2 = "AAAA";
  Start(kindMessageFirst, "Kind50-data.txt", 1);
  EXPECT_EQ(int(window->State.Item.PageCount), 1);
  EXPECT_EQ(LitRect(kRed), QRect(0, 0, 8, 16)) << "the blank's cell of the lit font";
  EXPECT_EQ(window->FileName, "data.txt");
}

TEST_F(PreviewMessageSourceTest, ServerDataMessageFromItsFile) {
  // The item's second name is the folder, its file name behind the kind name the file; the
  // reader's colours come as decimal codes (yellow) in 16-LED cells over the whole board.
  TTestServices services;
  TBoardLink link(services);
  auto schedule = std::make_unique<TSchedule>();
  std::vector<TSignRecord> signs;
  TUploadSettings upload;
  upload.folders.SetUnder(dir.path());
  TBoardGeometry board;
  TServerDataLoader loader(services, link, *schedule, signs, upload, board);
  host.sources.serverData = &loader;
  QDir().mkpath(dir.filePath("data"));
  QFile file(dir.filePath("data/news.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("HELLO");
  file.close();
  TScheduleItem item = Item(kindMessageFirst, "Kind50-news.txt");
  const QByteArray folder = (dir.filePath("data") + "/").toLatin1();
  std::copy(folder.begin(), folder.end(), item.SecondFileName);
  window->LoadItemRecord(1, item);
  window->StartItem(true, 0, 0);
  EXPECT_EQ(window->FileName, dir.filePath("data/news.txt"));
  EXPECT_EQ(LitRect(kYellow), QRect(0, 0, 40, 16));
  EXPECT_EQ(int(window->State.Item.PageCount), 1);
}

TEST_F(PreviewMessageSourceTest, MeasurementLines) {
  TMeasureInfo& info = display.MeasureInfos[1];
  info.Lines[0] = {1, 6, 2, 1, "A" + kSyllable};  // 16-LED cells at (24, 8)
  info.Lines[1] = {2, 0, 4, 2, "B"};              // a 16 x 32 cell at (0, 16)
  info.Lines[2] = {0, 20, 0, 3, "C"};             // size 0 draws nothing
  Start(26);
  EXPECT_EQ(LitRect(kRed), QRect(24, 8, 24, 16));
  EXPECT_EQ(LitRect(kGreen), QRect(0, 16, 16, 16)) << "cut at the board's bottom";
  EXPECT_EQ(LitRect(kYellow), QRect());
  EXPECT_EQ(int(window->State.Item.FormKind), 0);
  EXPECT_EQ(window->State.MainDone, 0);
}

TEST_F(PreviewMessageSourceTest, MeasurementDataFiles) {
  TTargetSelection target;  // the main window's
  struct TCase {
    int signIndex;
    const char* file;
  };
  for (const TCase c : {TCase{1, "BackupData2.dat"}, TCase{0, "BackupData.dat"}, TCase{-1, "BackupData.dat"}}) {
    QFile::remove(host.resources.SysFolder + "/BackupData.dat");
    QFile::remove(host.resources.SysFolder + "/BackupData2.dat");
    WriteSys(c.file, "012.34 012.35 012.36 012.37  \r\n");
    target.SetEntries({"First", "Second"}, c.signIndex);
    host.sources.target = &target;
    Start(27);
    const TMeasureInfo& info = display.MeasureInfos[2];
    EXPECT_EQ(info.Lines[0].Data, "012.34") << c.file;
    EXPECT_EQ(info.Lines[3].Data, "012.37") << c.file;
    window->StartItem(false, 0, 0);
  }
  // Kinds past the eighth info show their picture only; the data file changes nothing.
  display.MeasureInfos[0].Lines[0] = {1, 0, 0, 1, "A"};
  SavePicture("pic.bmp", 8, 8, Qt::blue);
  Start(40, "Kind40-pic.bmp");
  EXPECT_EQ(LitRect(0x0000FF), QRect(0, 0, 8, 8));
  EXPECT_EQ(LitRect(kRed), QRect());
}

TEST_F(PreviewMessageSourceTest, MeasurementPageFilePictures) {
  // A divided page file puts its first area on the left; one a module wider than the board is
  // refused and the item ends, so the schedule goes on.
  WriteFile("split.dat", PageFileBytes(PageLayout(1, 6, 2, 2)));
  Start(25, "Kind25-split.dat");
  EXPECT_EQ(SourceAt(0, 0), kRed);
  EXPECT_EQ(SourceAt(95, 0), kGreen);
  EXPECT_EQ(window->FileName, "split.dat");
  EXPECT_TRUE(host.refusals.empty());
  window->StartItem(false, 0, 0);

  WriteFile("wide.dat", PageFileBytes(PageLayout(0, 7, 2, 0)));
  Start(25, "Kind25-wide.dat");
  ASSERT_EQ(host.refusals.size(), 1u);
  EXPECT_EQ(host.refusals[0], preview::PageTooLargeText(host.resources, "wide.dat"));
  EXPECT_FALSE(window->ImageTimer.isActive());
  EXPECT_TRUE(RunUntil([&] { return !host.done.empty(); }, 2000));
}

}  // namespace

namespace {

// Under Xvfb into VT_SCREENSHOT_DIR, else into the test's own folder.
TEST_F(PreviewMessageSourceTest, ScreenshotOfAKoreanThreeSectionConsoleMessage) {
  // Both halves in installed faces, three sections in three colours, held after their entry.
  host.settings.InfoFields.FontCheck1 = host.settings.InfoFields.FontCheck2 = 1;
  host.settings.InfoFields.FontName11 = "DejaVu Sans Mono";
  host.settings.InfoFields.FontName12 = "NanumGothic";
  host.settings.ModuleWidth = 12;
  host.settings.ModuleHeight = 3;
  host.settings.PreviewZoom = 3;
  const QString texts[] = {QString::fromUtf8("긴급 안내 KELM"), QString::fromUtf8("비상구는 왼쪽입니다"),
                           QString::fromUtf8("전광판 12:30")};
  const char* colours[] = {"1", "2", "3"};
  for (int s = 0; s < 3; ++s) {
    WriteSection(QString("EnvData%1.dat").arg(s), texts[s]);
    TConsoleMessageParams& m = display.Protocol.Emergency(s);
    m.StartYPos = 4 * s;
    m.EndYPos = 4 * s + 4;
    m.Color = colours[s];
    m.BGColor = s == 1 ? "4" : "0";
  }
  TScheduleItem item = Item(kindConsoleMessage, "console");
  item.HoldTime = 5;
  window->LoadItemRecord(0, item);
  window->StartItem(true, 0, 0);
  window->show();
  ASSERT_TRUE(RunUntil([&] { return window->DisplayTimer.isActive(); }));
  const QImage shot = window->grab().toImage();
  // Each band holds its text over its own background (blue behind section 1).
  const QRgb background[] = {kBlack, 0x0000FF, kBlack};
  for (int s = 0; s < 3; ++s) {
    int lit = 0;
    for (int y = s * 48; y < s * 48 + 48; ++y)
      for (int x = 0; x < shot.width(); ++x) lit += (shot.pixel(x, y) & 0xFFFFFF) != background[s] ? 1 : 0;
    EXPECT_GT(lit, 1000) << "section " << s;
  }
  EXPECT_EQ(shot.pixel(3, 50) & 0xFFFFFF, 0x0000FFu);
  const QString folder = qEnvironmentVariable("VT_SCREENSHOT_DIR", dir.path());
  QDir().mkpath(folder);
  EXPECT_TRUE(shot.save(folder + "/preview-console-message-korean.png"));
  window->StartItem(false, 0, 0);
}

}  // namespace
