// The preview button: the list check, the save first, and the pop-up window it opens and closes.
#include <QDir>
#include <QFile>

#include "appcore/CommandTable.h"
#include "preview/ui/PreviewLaunch.h"
#include "preview/ui/PreviewWindowFixture.h"
#include "support/ProgramFolderTest.h"

namespace {

// These tests drive the preview launcher against a fake main window that answers both host
// interfaces from plain fields. A click goes to the launcher, which runs the colour check over the
// host's list, saves an unsaved schedule, then opens the window and locks the main form. Whatever
// stops it on the way puts the button back up. Closing runs the other way: the window reports its
// close box to the host, which passes it on to the launcher. Tests set the fields before a click
// and read the launcher's effects from them afterwards.
class TFakeLaunchMain : public preview::TPreviewWindowHost, public preview::TPreviewLaunchHost {
 public:
  // Both hosts
  bool PreviewButtonDown() const override { return down; }
  void LogLine(const QString& detail) override { log.push_back(detail); }
  void ShowRefusal(const QString&, QWidget*) override {}
  // Window host
  bool BoardViewDown() const override { return false; }
  bool GridVisible() const override { return true; }
  // Row 0 holds no item, so three item rows count as four and grid row r shows schedule item r -
  // 1.
  int GridRowCount() const override { return rows + 1; }
  int GridCurrentRow() const override { return current; }
  void SelectGridRow(int row) override { current = row; }
  // The launcher is built after this object, so the pointer is null until SetUp has set it.
  void PreviewCloseRequested() override { if (launch) launch->CloseRequested(); }
  // Launch host
  void SetPreviewButtonDown(bool d) override { down = d; }
  bool ScheduleSaved() const override { return saved; }
  // The outcome is also kept in saved, so after a failed save the next click tries again.
  bool SaveSchedule() override {
    ++saves;
    saved = saveSucceeds;
    return saved;
  }
  void LockForPreview(bool l) override { locked = l; }
  // Filled anew from the fields at each call, so a test can change the program type between two
  // checks.
  preview::TPreviewListInput ListInput() const override {
    preview::TPreviewListInput in;
    in.rowCount = GridRowCount();
    in.schedule = schedule;
    in.kindNames = kindNames;
    in.imageFolder = imageFolder;
    in.programType = programType;
    return in;
  }
  void ShowWrongColour(const QString& file) override { wrong.push_back(file); }
  QString PreviewCaption() const override { return "Screen Size (2R x 6C)"; }
  QWidget* PreviewOwner() override { return nullptr; }
  // Handed out by reference: the launcher writes the closed window's place back through it.
  QPoint& PreviewPosition() override { return position; }

  bool down = false, saved = true, saveSucceeds = true, locked = false;
  int saves = 0, current = 1, programType = 24;
  int rows = 0;  // the grid's item rows
  std::vector<QString> log, wrong;
  QStringList kindNames;
  QString imageFolder;
  const TSchedule* schedule = nullptr;
  QPoint position{40, 50};
  preview::TPreviewLaunch* launch = nullptr;
};

class PreviewLaunchTest : public PreviewWindowTest {
 protected:
  // The base set-up comes first because the image folder is taken from its host.
  void SetUp() override {
    PreviewWindowTest::SetUp();
    schedule = std::make_unique<TSchedule>();
    schedule->Clear();
    for (int k = 0; k < 100; ++k) main.kindNames << QStringLiteral("Kind%1").arg(k);
    // The check strips the kind's name from a record such as "Clock-two.dat" to reach the file
    // two.dat.
    main.kindNames[20] = "Clock";
    main.imageFolder = host.resources.ImageFolder;
    main.schedule = schedule.get();
    messages = std::make_unique<preview::TPreviewMessages>(main, *schedule, host.PreviewSettings(),
                                                           preview::TPreviewGridSettings{formWidth, serverControls});
    messages->SetResources(host.resources);
    launch = std::make_unique<preview::TPreviewLaunch>(main, *messages);
    main.launch = launch.get();
  }
  // The grid's rows: their records, row 1 the first.
  void Rows(const std::vector<std::pair<qint8, QString>>& records) {
    // Clearing first keeps a longer list from an earlier call from leaving records behind the new
    // ones.
    schedule->Clear();
    for (size_t i = 0; i < records.size(); ++i) {
      schedule->Items[i].Kind = records[i].first;
      SetNameField(schedule->Items[i].FileName, records[i].second);
    }
    main.rows = int(records.size());
  }
  // Forty zero bytes with the colour format in byte 8 are enough of a header for the colour check.
  void PageFile(const QString& name, int format) {
    QByteArray bytes(40, '\0');
    bytes[8] = char(format);
    WriteFile(name, bytes);
  }
  // The button's state flips before the handler runs, as with a real toggle button, and false
  // tells the launcher to take that state as it is. With true, the menu's way, the launcher flips
  // it itself.
  void Click() {
    main.down = !main.down;
    launch->SpeedButtonPreviewClick(false);
  }

  // Members are destroyed in reverse order, so the launcher goes before the messages, and both go
  // before the schedule and host they were built on.
  TFakeLaunchMain main;
  int formWidth = 2;  // the grid settings the messages refer to
  bool serverControls = false;
  std::unique_ptr<TSchedule> schedule;
  std::unique_ptr<preview::TPreviewMessages> messages;
  std::unique_ptr<preview::TPreviewLaunch> launch;
};

}  // namespace

TEST(PreviewLaunchWindow, SizeIsTheBoardAtTheZoomWithItsFrame) {
  // A module is 16 LEDs: 6 x 16 x 2 = 192 plus 6 for the frame gives 198, and 2 x 16 x 2 = 64 plus
  // 26 gives 90.
  EXPECT_EQ(preview::PreviewWindowSize(6, 2, 2), QSize(198, 90));
  EXPECT_EQ(preview::PreviewWindowSize(4, 1, 1), QSize(70, 42));
}

TEST_F(PreviewLaunchTest, ListCheckFindsTheOtherColourFamily) {
  PageFile("two.dat", 2);
  PageFile("eight.dat", 8);
  PageFile("three.img", 3);
  PageFile("two.bzp", 2);
  struct Case {
    qint8 kind;
    QString file;  // the row's record
    int programType;
    bool wrong;
  };
  // Format 2 clashes with program types 8 and 24, while formats 3 and 8 clash only with type 2.
  // Bitmaps, absent files, and rows without a name or kind pass.
  const Case cases[] = {
      {kindPicture, "two.dat", 24, true},        {kindPicture, "two.dat", 2, false},
      {kindPicture, "eight.dat", 2, true},       {kindPicture, "eight.dat", 24, false},
      {kindGraphic, "three.img", 24, false},     {kindGraphic, "three.img", 2, true},
      {kindPicture, "two.bzp", 8, true},         {20, "Clock-two.dat", 24, true},
      {30, "Kind30-two.dat", 24, false},         // measurement items are not read
      {kindGraphic, "two.bmp", 24, false},       {kindPicture, "gone.dat", 24, false},
      {50, "", 24, false},                       {kindEmpty, "two.dat", 24, false},
  };
  for (const Case& c : cases) {
    Rows({{c.kind, c.file}});
    main.programType = c.programType;
    EXPECT_EQ(!preview::WrongColourFile(main.ListInput()).isEmpty(), c.wrong) << c.file.toStdString() << " on " << c.programType;
  }
}

// A FIFO in an item file's place: the colour check and the row's page layout skip it at once,
// and the Preview button opens without waiting for a writer.
TEST_F(PreviewLaunchTest, AFifoInAnItemFilesPlaceHoldsNothingUp) {
  const QString fifo = main.imageFolder + "/pipe.dat";
  ASSERT_TRUE(MakeFifo(fifo));
  TFifoRescue rescue({fifo}, std::chrono::seconds(3));
  Rows({{kindPicture, "pipe.dat"}});
  EXPECT_TRUE(preview::WrongColourFile(main.ListInput()).isEmpty());
  TScheduleItem item;
  EXPECT_TRUE(messages->GridRowItem(1, item));
  // The unary plus widens the small integer so that a failure prints a number and not a character.
  EXPECT_EQ(+item.PageCount, 0);
  EXPECT_FALSE(rescue.Rescued()) << "the preview's checks waited for a writer to the FIFO";
}

TEST_F(PreviewLaunchTest, FirstWrongFileIsTheOneReported) {
  PageFile("a.dat", 2);
  PageFile("b.dat", 2);
  // The bitmap in row 1 passes, so the report must come from row 2 and the check must stop there.
  Rows({{kindGraphic, "ok.bmp"}, {kindPicture, "a.dat"}, {kindPicture, "b.dat"}});
  Click();
  EXPECT_EQ(main.wrong, std::vector<QString>{"a.dat"});
  EXPECT_FALSE(main.down);
  EXPECT_EQ(launch->Window(), nullptr);
  EXPECT_FALSE(main.locked);
}

TEST_F(PreviewLaunchTest, UnsavedScheduleIsSavedFirst) {
  // An empty row passes the colour check, which leaves the save as the only thing that can stop
  // the click.
  Rows({{kindEmpty, ""}});
  main.saved = false;
  main.saveSucceeds = false;
  Click();
  EXPECT_EQ(main.saves, 1);
  EXPECT_FALSE(main.down);
  EXPECT_EQ(launch->Window(), nullptr);
  main.saveSucceeds = true;
  Click();
  EXPECT_EQ(main.saves, 2);
  EXPECT_TRUE(main.down);
  ASSERT_NE(launch->Window(), nullptr);
}

TEST_F(PreviewLaunchTest, OpensPlaysAndClosesByButtonMenuAndCloseBox) {
  SavePicture("one.bmp", 96, 32, Qt::red);
  Rows({{kindGraphic, "one.bmp"}});
  Click();
  ASSERT_NE(launch->Window(), nullptr);
  // The messages' pointer follows the window in both directions; left set after a close, it would
  // dangle.
  EXPECT_EQ(messages->PreviewMain, launch->Window());
  EXPECT_TRUE(main.locked);
  EXPECT_EQ(launch->Window()->FileName, "one.bmp");
  EXPECT_EQ(launch->Window()->windowTitle(), "Screen Size (2R x 6C)");
  Click();  // the button goes up
  EXPECT_EQ(launch->Window(), nullptr);
  EXPECT_EQ(messages->PreviewMain, nullptr);
  EXPECT_FALSE(main.locked);

  launch->SpeedButtonPreviewClick(true);  // the menu item opens ...
  EXPECT_TRUE(main.down);
  ASSERT_NE(launch->Window(), nullptr);
  launch->Window()->move(70, 80);
  // The close request destroys the window, so Window() has to be asked again afterwards.
  launch->Window()->close();  // ... and the close box closes as the button would
  EXPECT_FALSE(main.down);
  EXPECT_EQ(launch->Window(), nullptr);
  EXPECT_EQ(main.position, QPoint(70, 80));
  launch->SpeedButtonPreviewClick(true);
  launch->SpeedButtonPreviewClick(true);  // the menu item closes an open preview
  EXPECT_FALSE(main.down);
  EXPECT_EQ(launch->Window(), nullptr);
}

TEST_F(PreviewLaunchTest, CommandRowsRunTheClick) {
  TCommandTable table;
  preview::InstallPreviewCommands(table, *launch);
  Rows({{kindEmpty, ""}});
  ASSERT_NE(table.Find("mmPreview"), nullptr);
  table.Find("mmPreview")->handler();
  EXPECT_TRUE(main.down);
  // Setting the field by hand stands for the button coming up; its command reads the state, unlike
  // the menu's, and so closes the window.
  main.down = false;
  table.Find("SpeedButtonPreview")->handler();
  EXPECT_EQ(launch->Window(), nullptr);
}
