// The main window's preview messages: the grid row an item is built from, and a schedule played
// row by row through the windows' timers.
#include <QStringList>

#include <map>

#include "preview/ui/PreviewMessages.h"
#include "schedule/EffectCodes.h"
#include "preview/ui/PreviewWindowFixture.h"
#include "support/KoreanTexts.h"

namespace {

class TFakeMainWindow : public preview::TPreviewWindowHost {
 public:
  bool PreviewButtonDown() const override { return button; }
  bool BoardViewDown() const override { return boardView; }
  bool GridVisible() const override { return true; }
  int GridRowCount() const override { return int(rows.size()) + 1; }
  int GridCurrentRow() const override { return current; }
  void SelectGridRow(int row) override {
    current = row;
    selected.push_back(row);
  }
  QString GridCell(int column, int row) const override {
    if (row < 1 || row > int(rows.size()) || column >= rows[size_t(row - 1)].size()) return {};
    return rows[size_t(row - 1)][column];
  }
  void LogLine(const QString& detail) override { log.push_back(detail); }
  void ShowRefusal(const QString& text, QWidget*) override { refusals.push_back(text); }
  void RequestShowStatus() override { ++requests; }

  bool button = true, boardView = false;
  int current = 1, requests = 0;
  std::vector<QStringList> rows;
  std::vector<int> selected;
  std::vector<QString> log, refusals;
};

preview::TPreviewNames Names() {
  preview::TPreviewNames n;
  for (int k = 0; k < 100; ++k) n.KindNames << QStringLiteral("Kind%1").arg(k);
  n.KindNames[20] = "Clock";
  n.KindNames[53] = "General";
  n.EffectNames = {"Stop", "Random", "Shift", "Wipe", "Blind", "Curtain", "ZoomOut", "ZoomIn", "Rotate",
                   "BlinkBG", "BlinkText", "3D", "Test"};
  for (int d = 0; d < 34; ++d) n.DirectionNames << QStringLiteral("Dir%1").arg(d);
  n.Fastest = "Fastest";
  n.Slowest = "Slowest";
  n.NoEffect = "None";
  return n;
}

class PreviewMessagesTest : public PreviewWindowTest {
 protected:
  void SetUp() override {
    PreviewWindowTest::SetUp();
    schedule = std::make_unique<TSchedule>();
    schedule->Clear();
    messages = std::make_unique<preview::TPreviewMessages>(main, *schedule, host.settings, Names());
    preview = std::make_unique<preview::TFormPreview>(*messages);
    messages->PreviewMain = preview.get();
  }
  void AddRow(const QStringList& cells, quint8 exitGroup = 0) {
    main.rows.push_back(cells);
    TScheduleItem& stored = schedule->Items[main.rows.size() - 1];
    stored = ZeroScheduleItem();
    stored.MainExitEffect = exitGroup;
    schedule->ScheduleCount = int(main.rows.size());
  }

  TFakeMainWindow main;
  std::unique_ptr<TSchedule> schedule;
  std::unique_ptr<preview::TPreviewMessages> messages;
  std::unique_ptr<preview::TFormPreview> preview;
};

}  // namespace

TEST_F(PreviewMessagesTest, GridRowBuildsTheItem) {
  struct Case {
    QString file, speed, hold;
    qint8 kind;
    qint32 speedValue, holdValue;
  };
  const Case cases[] = {
      {"a.bmp", "0(Fastest)", "3", 3, 0, 3},
      {"a.JPG", "255(Slowest)", "120(2Min)", 3, 255, 120},
      {"m.mid", " 7 ", "None", 1, 7, 0},
      {"clip.avi", "5", "2", 4, 5, 2},
      {"x.abc", "5", "2", -1, 5, 2},
      {"", "5", "2", -1, 5, 2},
      {"Clock-face.bmp", "5", "2", 20, 5, 2},
      {"General news", "5", "2", 53, 5, 2},
      {"Kind2", "5", "2", 2, 5, 2},
  };
  for (const Case& c : cases) {
    main.rows = {{"1", c.file, "Wipe", "Dir7", c.speed, c.hold, "Blind", "Dir5"}};
    TScheduleItem item;
    ASSERT_TRUE(messages->GridRowItem(1, item)) << c.file.toStdString();
    EXPECT_EQ(+item.Kind, c.kind) << c.file.toStdString();
    EXPECT_EQ(+item.Speed, c.speedValue) << c.file.toStdString();
    EXPECT_EQ(+item.HoldTime, c.holdValue) << c.file.toStdString();
    EXPECT_EQ(+item.MainEntryEffect, effWipe);
    EXPECT_EQ(+item.MainEntryDirection, dirUp);
    EXPECT_EQ(+item.SplitEntryEffect, effBlind);
    EXPECT_EQ(+item.RepeatCount, 1);
  }
  main.rows = {{"1", "", "Stop", "Dir0", "0", "0"}};
  TScheduleItem item;
  messages->GridRowItem(1, item);
  EXPECT_STREQ(item.FileName, "dummy");
}

TEST_F(PreviewMessagesTest, SmlRowIsAPageItemWithASmallPart) {
  main.rows = {{"1", "part.sml", "Stop", "Dir0", "0", "0"}};
  TScheduleItem item;
  ASSERT_TRUE(messages->GridRowItem(1, item));
  EXPECT_EQ(+item.Kind, 0);
  EXPECT_EQ(+item.SecondKind, 2);
}

TEST_F(PreviewMessagesTest, PageFileRowTakesItsLayout) {
  QByteArray file(288, '\0');
  file[32 + 9] = 1;
  file[32 + 10] = 3;
  file[32 + 12] = 2;
  WriteFile("page.dat", file);
  main.rows = {{"1", "page.dat", "Stop", "Dir0", "0", "0"}, {"2", "gone.dat", "Stop", "Dir0", "0", "0"}};
  TScheduleItem item;
  messages->GridRowItem(1, item);
  EXPECT_EQ(+item.FormKind, 1);
  EXPECT_EQ(+item.PageCount, 3);
  EXPECT_EQ(+item.SplitSize, 2);
  messages->GridRowItem(2, item);
  EXPECT_EQ(+item.PageCount, 0);
  EXPECT_EQ(+item.FormKind, 0);
}

TEST_F(PreviewMessagesTest, SpeedOrHoldThatIsNoNumberIsRefused) {
  main.rows = {{"1", "a.bmp", "Stop", "Dir0", "fast", "0"}, {"2", "a.bmp", "Stop", "Dir0", "0", "long"}};
  TScheduleItem item;
  EXPECT_FALSE(messages->GridRowItem(1, item));
  EXPECT_FALSE(messages->GridRowItem(2, item));
}

TEST_F(PreviewMessagesTest, ShowStatusItemTakesTheTextClass) {
  AddRow({"1", "a.bmp"});
  AddRow({"2", "b.bmp"});
  std::copy_n("b.bmp", 5, schedule->Items[1].FileName);
  schedule->Items[1].Kind = 3;
  main.button = false;
  messages->ShowStatus = {2, 0, 64, 3};  // index 2 is past the schedule: item 0
  messages->OnShowPreviewItem(1, 0);
  EXPECT_EQ(messages->ShowStatus[0], 0);
  EXPECT_EQ(preview->State.Item.Kind, 53);
  EXPECT_STREQ(preview->State.Item.FileName, "");
  messages->ShowStatus = {1, 0, 0, 0};
  messages->OnShowPreviewItem(1, 0);
  EXPECT_EQ(messages->CurrentItemIndex, 1);
  EXPECT_STREQ(preview->State.Item.FileName, "b.bmp");
}

// Three rows played through the timers: rows in order, then row 1 again; the items' random
// effects change the preview's copy only.
TEST_F(PreviewMessagesTest, ScheduleOfThreeRowsPlaysInOrderAndWraps) {
  for (const char* name : {"one.bmp", "two.bmp", "three.bmp"}) SavePicture(name, 96, 32, Qt::red);
  AddRow({"1", "one.bmp", "Random", "Dir0", "0", "0"});
  AddRow({"2", "two.bmp", "Stop", "Dir0", "0", "0"});
  AddRow({"3", "three.bmp", "Shift", "Dir5", "0", "0"});
  schedule->Items[0].MainEntryEffect = effRandom;
  std::vector<QString> played;
  main.current = 1;
  messages->OnShowPreviewItem(1, 0);
  played.push_back(preview->FileName);
  ASSERT_TRUE(RunUntil([&] {
    if (preview->FileName != played.back()) played.push_back(preview->FileName);
    return played.size() >= 5;
  }, 20000));
  EXPECT_EQ(played, (std::vector<QString>{"one.bmp", "two.bmp", "three.bmp", "one.bmp", "two.bmp"}));
  EXPECT_EQ(std::vector<int>(main.selected.begin(), main.selected.begin() + 4), (std::vector<int>{2, 3, 1, 2}));
  EXPECT_EQ(schedule->Items[0].MainEntryEffect, effRandom);
  EXPECT_TRUE(main.log.empty());
}

TEST_F(PreviewMessagesTest, RowsNothingPlaysAreSkipped) {
  SavePicture("one.bmp", 96, 32, Qt::red);
  AddRow({"1", "one.bmp", "Stop", "Dir0", "0", "0"});
  AddRow({"2", "", "Stop", "Dir0", "0", "0"});           // empty cell
  AddRow({"3", "m.mid", "Stop", "Dir0", "0", "0"});      // no middle-text window
  AddRow({"4", "one.bmp", "Stop", "Dir0", "soon", "0"});  // speed no number
  main.current = 1;
  messages->OnShowPreviewItem(1, 0);
  ASSERT_TRUE(RunUntil([&] { return main.selected.size() >= 4; }, 20000));
  EXPECT_EQ(std::vector<int>(main.selected.begin(), main.selected.begin() + 4), (std::vector<int>{2, 3, 4, 1}));
  EXPECT_EQ(main.log.size(), 3u);
}

// A schedule played over and over names each row it cannot play once, with the row and why, in
// the operator's language; a new playback names them again.
TEST_F(PreviewMessagesTest, AnUnplayableRowIsLoggedOnceAPlaybackInTheOperatorsLanguage) {
  const TKoreanTextsInForce korean;
  SavePicture("one.bmp", 96, 32, Qt::red);
  AddRow({"1", "one.bmp", "Stop", "Dir0", "0", "0"});
  AddRow({"2", "gone.bmp", "Stop", "Dir0", "0", "0"});   // no file
  AddRow({"3", "m.mid", "Stop", "Dir0", "0", "0"});      // no middle-text window
  main.current = 1;
  messages->OnShowPreviewItem(1, 0);
  ASSERT_TRUE(RunUntil([&] { return main.selected.size() >= 9; }, 30000)) << "three passes";
  const std::vector<QString> once = main.log;
  ASSERT_EQ(once.size(), 2u);
  EXPECT_EQ(once[0], QString::fromUtf8("미리보기: 2행 gone.bmp 항목은 재생할 수 없습니다 (파일이 없습니다)"));
  EXPECT_TRUE(once[1].startsWith(QString::fromUtf8("미리보기: 3행 m.mid"))) << once[1].toStdString();
  for (const QString& line : once) EXPECT_EQ(EnglishProgramTextsIn(line), QStringList());

  main.log.clear();
  main.selected.clear();
  messages->BeginPlayback();
  preview->BeginPlayback();
  messages->OnShowPreviewItem(1, 0);
  ASSERT_TRUE(RunUntil([&] { return main.selected.size() >= 3; }, 20000));
  EXPECT_EQ(main.log, once);
}

TEST_F(PreviewMessagesTest, BoardViewPlaysTheReportedItemAndAsksAgain) {
  SavePicture("one.bmp", 96, 32, Qt::red);
  AddRow({"1", "one.bmp"});
  AddRow({"2", "one.bmp"});
  for (TScheduleItem* it : {&schedule->Items[0], &schedule->Items[1]}) {
    it->Kind = 3;
    std::copy_n("one.bmp", 7, it->FileName);
  }
  int stopIndex = 0;
  messages->PreviewStopIndex = &stopIndex;
  main.button = false;
  main.boardView = true;
  messages->ShowStatus = {1, 0, 0, 0, 7};  // item 1, effect code 7 (Shift Right)
  messages->OnShowPreviewItem(1, 2);
  EXPECT_EQ(preview->State.Item.MainEntryEffect, effShift);
  EXPECT_EQ(preview->State.Item.MainEntryDirection, dirRight);
  EXPECT_EQ(preview->RunMode, 2);
  ASSERT_TRUE(RunUntil([&] { return main.requests >= 1; }, 10000));
  EXPECT_TRUE(preview->ImageTimer.isActive() || preview->DisplayTimer.isActive());
  // Without a large window the board view has nothing to follow.
  messages->PreviewMain = nullptr;
  messages->OnShowPreviewItem(1, 2);
  messages->PreviewMain = preview.get();
}
