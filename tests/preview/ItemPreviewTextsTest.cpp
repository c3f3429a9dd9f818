// The text kinds of the item preview: general messages from the console's pages or their server
// data file, measurement texts, the pictures under them, and the board look.
#include "PreviewTestSupport.h"
#include "render/RenderFixtures.h"

namespace {

constexpr QRgb kRed = 0xFF0000, kGreen = 0x00FF00, kYellow = 0xFFFF00, kBlue = 0x0000FF, kMagenta = 0xFF00FF;
constexpr QRgb kBlack = 0;

class ItemPreviewTextsTest : public ItemPreviewTest {
 protected:
  void SetUp() override {
    ItemPreviewTest::SetUp();
    UseLitFonts();
    for (auto& page : display.Protocol.ConsoleMessages)
      for (TConsoleMessageParams& m : page) m.DispControl = 0;
    for (TMeasureInfo& info : display.MeasureInfos)
      for (TMeasureLine& line : info.Lines) line = TMeasureLine{};
  }
  // Section s of normal page p.
  TConsoleMessageParams& Section(int page, int s) { return display.Protocol.ConsoleMessages[size_t(page + 1)][size_t(s)]; }
  TConsoleMessageParams& Show(int page, int s, const QString& text, const QString& colours) {
    TConsoleMessageParams& m = Section(page, s);
    m.DispControl = 1;
    m.Data = text;
    m.Color = colours;
    m.BGColor = "0";
    m.FontSize = 1;  // 16-pixel cells
    return m;
  }
  // The x of the first column right of x0 on row y that is black.
  int BlackFrom(int x0, int y) const {
    for (int x = x0; x < image.width(); ++x)
      if (At(x, y) == kBlack) return x;
    return image.width();
  }
};

TEST_F(ItemPreviewTextsTest, StoredSectionsOfTheRowsPage) {
  Show(0, 0, "AB", "1");
  Show(0, 1, "CD", "2").StartYPos = 4;
  Section(0, 1).DispControl = 0;  // switched off: not drawn
  Show(0, 2, QString::fromUtf8("가"), "2").StartXPos = 12;
  Section(0, 2).StartYPos = 4;
  Row(1, 50, "Message-a.mtf");
  ASSERT_TRUE(Draw(1));
  EXPECT_EQ(At(0, 0), kRed);
  EXPECT_EQ(At(15, 15), kRed);
  EXPECT_EQ(BlackFrom(0, 0), 16);
  EXPECT_EQ(At(0, 16), kBlack);   // section 1
  EXPECT_EQ(At(48, 16), kGreen);  // the syllable at (48, 16), 16 pixels wide
  EXPECT_EQ(BlackFrom(48, 16), 64);
}

TEST_F(ItemPreviewTextsTest, TheGeneralMessagesAboveARowGiveItsPage) {
  Show(0, 0, "A", "1");
  Show(1, 0, "A", "3");
  Row(1, 50, "Message-a.mtf");
  Row(2, 3, "photo.bmp");
  Row(3, 57, "Message07-b.mtf");
  ASSERT_TRUE(Draw(3));
  EXPECT_EQ(At(0, 0), kYellow);  // one general message above it: page 1
  ASSERT_TRUE(Draw(1));
  EXPECT_EQ(At(0, 0), kRed);
}

TEST_F(ItemPreviewTextsTest, EscapesAndTheirFallback) {
  struct TCase { const char* what; QString text, colours; int blackFrom; QRgb fifth; };
  const TCase cases[] = {
      {"raw bytes are characters", "AB^[41;42^]C", "12345", 40, kMagenta},
      {"a malformed escape shows the emergency text", "A^[41;^]", "1", 64, kRed},  // "12345678": 8 cells
      {"an unpaired opening stays text", "A^[4", "1", 32, kBlack},
  };
  for (const TCase& c : cases) {
    Show(0, 0, c.text, c.colours);
    Row(1, 50, "Message-a.mtf");
    ASSERT_TRUE(Draw(1)) << c.what;
    EXPECT_EQ(BlackFrom(0, 4), c.blackFrom) << c.what;
    EXPECT_EQ(At(36, 4), c.fifth) << c.what;
  }
}

TEST_F(ItemPreviewTextsTest, TheConsolesBackgroundChoice) {
  SavePicture(Image("blue.bmp"), 96, 32, Qt::blue, Qt::blue);
  SavePicture(Image("green.bmp"), 96, 32, Qt::green, Qt::green);
  std::vector<TScheduleItem> records;
  for (int i = 1; i <= 10; ++i) records.push_back(MakeItem(i, 0, i == 1 ? "blue.bmp" : i == 10 ? "green.bmp" : "gone.bmp"));
  WriteTo(preview.BackgroundListPath, ScheduleFileBytes(records));
  struct TCase { int choice; QRgb colour; };
  const TCase cases[] = {{1, kBlue}, {11, kBlue}, {10, kGreen}, {20, kGreen}, {0, kBlack}, {2, kBlack}, {21, kBlack}};
  Row(1, 50, "Message-a.mtf");
  for (const TCase& c : cases) {
    Section(0, 0).BGImage = c.choice;
    ASSERT_TRUE(Draw(1)) << c.choice;
    EXPECT_EQ(At(50, 20), c.colour) << c.choice;
  }
  // Server mode always takes page 0's choice.
  preview.ShowFormServerCtl = true;
  Section(0, 0).BGImage = 10;
  Section(1, 0).BGImage = 1;
  Row(1, 50, "Message-a.txt");
  Row(2, 50, "Message-b.txt");
  ASSERT_TRUE(Draw(2));
  EXPECT_EQ(At(50, 20), kGreen);
}

TEST_F(ItemPreviewTextsTest, AServerDataMessage) {
  preview.ShowFormServerCtl = true;
  WriteTo(settings.SysFolder + "/data/news.txt", "HELLO");
  WriteTo(settings.SysFolder + "/data/blank.txt", "   ");
  Row(1, 50, "Message-news.txt");
  SetNameField(Item(0).SecondFileName, settings.SysFolder + "/data/");
  ASSERT_TRUE(Draw(1));
  EXPECT_EQ(At(0, 0), kYellow);  // the reader's colour: yellow, 16-pixel cells
  EXPECT_EQ(BlackFrom(0, 0), 40);

  struct TCase { const char* what; QString cell; int multiComm, sign; };
  const TCase cases[] = {
      {"no file", "Message-gone.txt", 0, 0},
      {"a file without text", "Message-blank.txt", 0, 0},
      {"a group no sign carries", "Message-news.txt", 1, -1},
  };
  for (const TCase& c : cases) {
    preview.MultiComm = c.multiComm;
    previewHost->selectedSign = c.sign;
    Row(1, 50, c.cell);
    SetNameField(Item(0).SecondFileName, settings.SysFolder + "/data/");
    ASSERT_TRUE(Draw(1)) << c.what;
    // One blank in red, 8-pixel cells at the top left (the test font lights every glyph).
    EXPECT_EQ(Count(kRed), 8 * 8) << c.what;
    EXPECT_EQ(Count(kBlack), 96 * 32 - 8 * 8) << c.what;
  }
}

TEST_F(ItemPreviewTextsTest, MeasurementLinesAtTheirPlaceSizeAndColour) {
  TMeasureInfo& info = display.MeasureInfos[0];
  info.Lines[0] = {1, 2, 1, 1, QString::fromUtf8("AB가")};
  info.Lines[2] = {1, 0, 5, 2, "A"};   // line 3: its own size and colour
  info.Lines[3] = {0, 0, 0, 1, "ZZ"};  // size 0: not drawn
  Row(1, 25, "Measure01-");
  ASSERT_TRUE(Draw(1));
  // The letters at x 8 and 16 in 8-pixel cells, the syllable at x 24 in a 16-pixel cell, at y 4.
  EXPECT_EQ(At(7, 4), kBlack);
  EXPECT_EQ(At(8, 4), kRed);
  EXPECT_EQ(At(16, 19), kRed);
  EXPECT_EQ(At(39, 19), kRed);
  EXPECT_EQ(BlackFrom(8, 4), 40);
  EXPECT_EQ(At(8, 3), kBlack);
  EXPECT_EQ(At(0, 20), kGreen);
  EXPECT_EQ(BlackFrom(0, 20), 8);
  EXPECT_EQ(Count(kRed) + Count(kGreen), 32 * 16 + 8 * 12);  // the third line cut at the bottom
}

TEST_F(ItemPreviewTextsTest, MeasurementTextsFromTheServerDataFile) {
  for (TMeasureInfo& info : display.MeasureInfos) info.Lines[0] = {1, 0, 0, 1, "stored"};
  struct TCase { const char* what; int combo; QString file, text; QStringList lines; };
  const TCase cases[] = {
      {"four values", 0, "BackupData.dat", "123456,234567,345678,456789", {"123456", "234567", "345678", "456789"}},
      {"ten characters", 0, "BackupData.dat", "ABCDEFGHIJ", {"ABCDEF", "HIJ", "", ""}},
      {"the second selector entry", 1, "BackupData2.dat", "999999", {"999999", "", "", ""}},
  };
  for (const TCase& c : cases) {
    QFile::remove(settings.SysFolder + "/BackupData.dat");
    QFile::remove(settings.SysFolder + "/BackupData2.dat");
    WriteTo(settings.SysFolder + "/" + c.file, c.text.toLatin1());
    target.SetEntries({"First", "Second"}, c.combo);
    Row(1, 26, "Measure02-");
    ASSERT_TRUE(Draw(1)) << c.what;
    for (int j = 0; j < 4; ++j)
      EXPECT_EQ(display.MeasureInfos[1].Lines[size_t(j)].Data, c.lines[j]) << c.what << ", line " << j + 1;
  }
  // No file: the stored texts as they are.
  QFile::remove(settings.SysFolder + "/BackupData2.dat");
  Row(1, 27, "Measure03-");
  ASSERT_TRUE(Draw(1));
  EXPECT_EQ(display.MeasureInfos[2].Lines[0].Data, "stored");
  // Kinds 33 to 49 have no settings: no lines are drawn.
  WriteTo(settings.SysFolder + "/BackupData.dat", "111111");
  target.Select(0);
  Row(1, 33, "Measure09-");
  ASSERT_TRUE(Draw(1));
  EXPECT_EQ(Count(kBlack), 96 * 32);
}

TEST_F(ItemPreviewTextsTest, PicturesUnderMeasurementTexts) {
  display.MeasureInfos[0].Lines[0] = {1, 0, 0, 1, "A"};
  SavePicture(Image("sky.bmp"), 48, 16, Qt::blue, Qt::blue);
  WriteTo(Image("page.dat"), PageFileBytes(PageLayout(4, 6, 2, 1), Qt::blue, Qt::green));
  WriteTo(Image("flat.dat"), TextDataFile(0, 0, 1, 0, 0));
  struct TCase { const char* what; QString cell; bool ok; QRgb under, right; };
  const TCase cases[] = {
      {"a picture at its own size", "Measure01-sky.bmp", true, kBlue, kBlack},
      {"a page file's first pages", "Measure01-page.dat", true, kBlue, kBlue},
      {"no file after the kind name", "Measure01-", true, kBlack, kBlack},
      {"a missing picture", "Measure01-gone.jpg", true, kBlack, kBlack},
  };
  for (const TCase& c : cases) {
    Row(1, 25, c.cell);
    EXPECT_EQ(Draw(1), c.ok) << c.what;
    EXPECT_EQ(At(0, 0), kRed) << c.what;  // the text over the picture
    EXPECT_EQ(At(20, 10), c.under) << c.what;
    EXPECT_EQ(At(60, 10), c.right) << c.what;
  }
  Row(1, 25, "Measure01-flat.dat");
  EXPECT_FALSE(Draw(1));
  EXPECT_EQ(image, Grid());
  EXPECT_EQ(previewHost->status, "flat.dat Can't read file.");
}

TEST_F(ItemPreviewTextsTest, TheBoardLookOfTexts) {
  Show(0, 0, "A", "4");  // blue
  Show(0, 1, "A", "1").StartYPos = 4;
  Row(1, 50, "Message-a.mtf");
  preview.Zoom = 2;
  ASSERT_TRUE(Draw(1));
  EXPECT_EQ(image.size(), QSize(192, 64));
  EXPECT_EQ(Count(kBlue), 16 * 32);
  EXPECT_EQ(Count(kRed), 16 * 32);
  preview.ProgramType = 2;  // no blue LED on a two-colour board
  ASSERT_TRUE(Draw(1));
  EXPECT_EQ(Count(kBlue), 0);
  EXPECT_EQ(Count(kRed), 16 * 32);
}

// A fresh program folder has no board font files: the texts still show, in the Windows-font
// settings' faces, in their colours.
TEST_F(ItemPreviewTextsTest, TextsShowWithoutTheBoardsFontFiles) {
  previewSettings.FontSlots.FontFileNames = {settings.SysFolder + "/Font/ascii.fnt", settings.SysFolder + "/Font/johab.fnt",
                                     settings.SysFolder + "/Font/user.fnt"};
  Show(0, 0, "AB", "1");
  Show(0, 1, QString::fromUtf8("가"), "2").StartYPos = 4;
  Row(1, 50, "Message-a.mtf");
  ASSERT_TRUE(Draw(1));
  const int red = Count(kRed), green = Count(kGreen);
  EXPECT_GT(red, 20) << "the Latin letters were not drawn";
  EXPECT_LT(red, 2 * 16 * 16) << "the Latin letters are no glyphs";
  EXPECT_GT(green, 20) << "the syllable was not drawn";
}

}  // namespace
