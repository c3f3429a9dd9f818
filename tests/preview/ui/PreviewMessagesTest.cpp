// The main window's preview messages: the record of the grid row an item is built from, and a
// schedule played row by row through the windows' timers.
#include <QStringList>

#include <map>

#include "lang/NameTables.h"
#include "lang/UiTextLoader.h"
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
  int GridRowCount() const override { return rows + 1; }
  int GridCurrentRow() const override { return current; }
  void SelectGridRow(int row) override {
    current = row;
    selected.push_back(row);
  }
  void LogLine(const QString& detail) override { log.push_back(detail); }
  void ShowRefusal(const QString& text, QWidget*) override { refusals.push_back(text); }
  void RequestShowStatus() override { ++requests; }

  bool button = true, boardView = false;
  int rows = 0;  // the grid's item rows
  int current = 1, requests = 0;
  std::vector<int> selected;
  std::vector<QString> log, refusals;
};

QStringList KindNames() {
  QStringList names;
  for (int k = 0; k < 100; ++k) names << QStringLiteral("Kind%1").arg(k);
  names[20] = "Clock";
  names[53] = "General";
  return names;
}

// A record as a row of the grid holds it: kind, file, entry pairs of both areas, speed and hold.
struct TRow {
  qint8 kind = kindGraphic;
  QString file;
  quint8 effect = effStop, direction = dirNoDir;
  qint32 speed = 0, hold = 0;
  quint8 splitEffect = effStop, splitDirection = dirNoDir;
};

class PreviewMessagesTest : public PreviewWindowTest {
 protected:
  void SetUp() override {
    PreviewWindowTest::SetUp();
    schedule = std::make_unique<TSchedule>();
    schedule->Clear();
    messages = std::make_unique<preview::TPreviewMessages>(main, *schedule, host.PreviewSettings(),
                                                           preview::TPreviewGridSettings{formWidth, serverControls});
    host.resources.KindNames = KindNames();
    messages->SetResources(host.resources);
    preview = std::make_unique<preview::TFormPreview>(*messages);
    messages->PreviewMain = preview.get();
  }
  // Puts the record into the next grid row.
  void AddRow(const TRow& row, quint8 exitGroup = 0) {
    ++main.rows;
    SetRow(main.rows, row);
    schedule->Items[size_t(main.rows - 1)].MainExitEffect = exitGroup;
    schedule->ScheduleCount = main.rows;
  }
  // The record of grid row `gridRow` (1 the first item).
  void SetRow(int gridRow, const TRow& row) {
    TScheduleItem& stored = schedule->Items[size_t(gridRow - 1)];
    stored = ZeroScheduleItem();
    stored.Kind = row.kind;
    SetNameField(stored.FileName, row.file);
    stored.MainEntryEffect = row.effect;
    stored.MainEntryDirection = row.direction;
    stored.SplitEntryEffect = row.splitEffect;
    stored.SplitEntryDirection = row.splitDirection;
    stored.Speed = row.speed;
    stored.HoldTime = row.hold;
    main.rows = std::max(main.rows, gridRow);
  }

  TFakeMainWindow main;
  int formWidth = 2;  // the grid settings the messages refer to
  bool serverControls = false;
  std::unique_ptr<TSchedule> schedule;
  std::unique_ptr<preview::TPreviewMessages> messages;
  std::unique_ptr<preview::TFormPreview> preview;
};

}  // namespace

TEST_F(PreviewMessagesTest, GridRowBuildsTheItem) {
  struct Case {
    qint8 storedKind;
    QString file;
    qint32 speed, hold;  // as the cells show them: "0(Fastest)", "255(Slowest)", "120(2Min)", "None"
    qint8 kind;
    QString name;
  };
  const Case cases[] = {
      {kindGraphic, "a.bmp", 0, 3, 3, "a.bmp"},
      {kindGraphic, "a.JPG", 255, 120, 3, "a.JPG"},
      {kindMiddleText, "m.mid", 7, 0, 1, "m.mid"},
      {kindMovie, "clip.avi", 5, 2, 4, "clip.avi"},
      {kindEmpty, "x.abc", 5, 2, -1, "dummy"},
      {kindEmpty, "", 5, 2, -1, "dummy"},
      {20, "Clock-face.bmp", 5, 2, 20, "Clock-face.bmp"},
      {53, "General news", 5, 2, 53, "General news"},
      {57, "", 5, 2, 57, "Kind57"},  // a general text without a file of its own shows its kind's name
  };
  for (const Case& c : cases) {
    SetRow(1, {c.storedKind, c.file, effWipe, dirUp, c.speed, c.hold, effBlind, dirLeft});
    TScheduleItem item;
    ASSERT_TRUE(messages->GridRowItem(1, item)) << c.file.toStdString();
    EXPECT_EQ(+item.Kind, c.kind) << c.file.toStdString();
    EXPECT_EQ(NameFieldText(item.FileName), c.name) << c.file.toStdString();
    EXPECT_EQ(+item.Speed, c.speed) << c.file.toStdString();
    EXPECT_EQ(+item.HoldTime, c.hold) << c.file.toStdString();
    EXPECT_EQ(+item.MainEntryEffect, effWipe);
    EXPECT_EQ(+item.MainEntryDirection, dirUp);
    EXPECT_EQ(+item.SplitEntryEffect, effBlind);
    EXPECT_EQ(+item.SplitEntryDirection, dirLeft);
    EXPECT_EQ(+item.RepeatCount, 1);
  }
  // A grid of one area has no split columns: no split entry plays.
  formWidth = 1;
  TScheduleItem item;
  ASSERT_TRUE(messages->GridRowItem(1, item));
  EXPECT_EQ(+item.SplitEntryEffect, 0);
  EXPECT_EQ(+item.SplitEntryDirection, 0);
}

// The row's record is what plays, whichever language the grid shows it in: codes the cells show
// as "XXXX", a pair that is not used (English shows it as "None", the name of direction 33), a
// list written under the other language's kind names.
TEST_F(PreviewMessagesTest, ARowPlaysItsRecordsCodesInEitherLanguage) {
  auto kindNames = [&](const char* language) {
    lang::TUiTextTable table;
    lang::LoadUiTexts(table, {dir.path(), language, "Vantoric", {}});
    return lang::BuildNameTables(table, 24, {}).kinds;
  };
  for (const char* language : {"english", "korea"}) {
    SCOPED_TRACE(language);
    const lang::TNameList kinds = kindNames(language);
    host.resources.KindNames = kinds.Names();
    messages->SetResources(host.resources);
    struct Case {
      quint8 effect, direction, splitEffect, splitDirection;
    };
    const Case cases[] = {
        {kEffectGroupCount, kDirectionCount, 0x7F, 40},                     // past the tables: "XXXX"
        {effStop, kEffectNotUsed, kEffectNotUsed, kEffectNotUsed},          // not used
        {effBlinkText, dirNone, effShift, dirNone},                         // direction 33
        {effTest, dirSequential, effRandom, dirRandom},
    };
    for (const Case& c : cases) {
      SetRow(1, {kindGraphic, "a.bmp", c.effect, c.direction, 10, 2, c.splitEffect, c.splitDirection});
      TScheduleItem item;
      ASSERT_TRUE(messages->GridRowItem(1, item));
      EXPECT_EQ(+item.MainEntryEffect, +c.effect);
      EXPECT_EQ(+item.MainEntryDirection, +c.direction);
      EXPECT_EQ(+item.SplitEntryEffect, +c.splitEffect);
      EXPECT_EQ(+item.SplitEntryDirection, +c.splitDirection);
    }
    // An information item named under the other language plays under the kind's name in force.
    const QString other = kindNames(QByteArray(language) == "english" ? "korea" : "english").NameOf(21);
    ASSERT_NE(other, kinds.NameOf(21));
    SetRow(1, {21, other + "-face.bmp"});
    TScheduleItem item;
    ASSERT_TRUE(messages->GridRowItem(1, item));
    EXPECT_EQ(+item.Kind, 21);
    EXPECT_EQ(NameFieldText(item.FileName), kinds.NameOf(21) + "-face.bmp");
  }
}

TEST_F(PreviewMessagesTest, SmlRowIsAPageItemWithASmallPart) {
  SetRow(1, {kindPicture, "part.sml"});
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
  WriteFile("clock.dat", file);
  SetRow(1, {kindPicture, "page.dat"});
  SetRow(2, {kindPicture, "gone.dat"});
  SetRow(3, {20, "Clock-clock.dat"});
  TScheduleItem item;
  messages->GridRowItem(1, item);
  EXPECT_EQ(+item.FormKind, 1);
  EXPECT_EQ(+item.PageCount, 3);
  EXPECT_EQ(+item.SplitSize, 2);
  messages->GridRowItem(2, item);
  EXPECT_EQ(+item.PageCount, 0);
  EXPECT_EQ(+item.FormKind, 0);
  messages->GridRowItem(3, item);  // an information text takes one page
  EXPECT_EQ(+item.FormKind, 1);
  EXPECT_EQ(+item.PageCount, 1);
}

// A speed or hold the grid shows as "XXXX" is no number to play.
TEST_F(PreviewMessagesTest, SpeedOrHoldThatIsNoNumberIsRefused) {
  struct Case {
    qint32 speed, hold;
    bool playable;
  };
  const Case cases[] = {{256, 0, false}, {-1, 0, false}, {0, 32401, false}, {0, -1, false},
                        {255, 32400, true}, {0, 0, true}};
  for (const Case& c : cases) {
    SetRow(1, {kindGraphic, "a.bmp", effStop, dirNoDir, c.speed, c.hold});
    TScheduleItem item;
    EXPECT_EQ(messages->GridRowItem(1, item), c.playable) << c.speed << " " << c.hold;
  }
}

TEST_F(PreviewMessagesTest, ShowStatusItemTakesTheTextClass) {
  AddRow({kindGraphic, "a.bmp"});
  AddRow({kindGraphic, "b.bmp"});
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
  AddRow({kindGraphic, "one.bmp", effRandom, dirNoDir});
  AddRow({kindGraphic, "two.bmp"});
  AddRow({kindGraphic, "three.bmp", effShift, dirLeft});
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
  AddRow({kindGraphic, "one.bmp"});
  AddRow({kindEmpty, ""});                                       // empty row
  AddRow({kindMiddleText, "m.mid"});                             // no middle-text window
  AddRow({kindGraphic, "one.bmp", effStop, dirNoDir, 300, 0});  // speed no number ("XXXX")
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
  AddRow({kindGraphic, "one.bmp"});
  AddRow({kindGraphic, "gone.bmp"});  // no file
  AddRow({kindMiddleText, "m.mid"});  // no middle-text window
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
  AddRow({kindGraphic, "one.bmp"});
  AddRow({kindGraphic, "one.bmp"});
  int stopIndex = 0;
  messages->PreviewStopIndex = &stopIndex;
  main.button = false;
  main.boardView = true;
  messages->ShowStatus = {1, 0, 0, 0, 7};  // item 1, effect code 7 (Shift Right)
  messages->OnShowPreviewItem(1, 2);
  EXPECT_EQ(preview->State.Item.MainEntryEffect, effShift);
  EXPECT_EQ(preview->State.Item.MainEntryDirection, dirRight);
  EXPECT_EQ(preview->RunMode, 2);
  ASSERT_TRUE(RunUntil([&] { return main.requests >= 1; }, 60000));
  EXPECT_TRUE(preview->ImageTimer.isActive() || preview->DisplayTimer.isActive());
  // Without a large window the board view has nothing to follow.
  messages->PreviewMain = nullptr;
  messages->OnShowPreviewItem(1, 2);
  messages->PreviewMain = preview.get();
}
