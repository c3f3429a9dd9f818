// Opening a schedule of 1024 items whose files exist, and counting it again, in the main grid and
// in the advanced editor, beside reading the same item files' bytes once: the counts probe each
// file once per change, not once per row.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>

#include "schedule/ScheduleWorkspace.h"
#include "schedule/advanced/FormEffect.h"

namespace {

constexpr int kItems = 1024;

class TQuietServices : public TAppServices {
 public:
  void WriteLog(const QString&, const QString&, TColor) override {}
  int ShowMessageBox(const TMessageBoxArgs&) override { return mrNone; }
  QString UiText(const QString& key) const override { return key; }
};

class TQuietHost : public TScheduleHost {
 public:
  bool ConfirmSaveShowList() override { return true; }
  void SetCommandEnabled(TListCommand, bool) override {}
  void SetGridVisible(bool) override {}
  void SetListCaption(const QString&) override {}
  void SetMemoryPanelText(const QString&) override {}
  void DrawItemOnBoardImage(int) override {}
  void FormResize() override {}
  void FreeCellEditors() override {}
  void SetMainWindowEnabled(bool) override {}
  QString RunOpenDialog(const TOpenDialogArgs&) override { return {}; }
  TSaveDialogResult RunSaveDialog(const TOpenDialogArgs&) override { return {}; }
};

class TNoConsole : public TMessageConsoleState {
 public:
  TNormalMessagePage* NormalPage(int) override { return nullptr; }
  void SaveDisplaySettings(int) override {}
};

// A program folder with 1024 text items (every eighth a movie) and the schedule naming them.
struct TScheduleFixture {
  QTemporaryDir dir;
  TScheduleSettings settings;
  QStringList itemFiles;
  QString schedulePath;

  TScheduleFixture() {
    settings.SetFoldersUnder(dir.path());
    settings.LimitSchCnt = 100000;
    for (const QString& f : {settings.ImageFolder, settings.VideoFolder, settings.PlaylistFolder})
      QDir().mkpath(f);
    QByteArray text(32 + 256 + 2048, '\0');
    text[32 + 10] = 2;  // two screens wide
    QByteArray movie(6 * 2 * 64 * 4, '\0');
    QByteArray records;
    for (int i = 0; i < kItems; ++i) {
      bool isMovie = i % 8 == 7;
      QString name = QString("item%1.%2").arg(i).arg(isMovie ? "frm" : "dat");
      QString path = (isMovie ? settings.VideoFolder : settings.ImageFolder) + "/" + name;
      QFile file(path);
      file.open(QIODevice::WriteOnly);
      file.write(isMovie ? movie : text);
      itemFiles << path;
      TScheduleItem item = ZeroScheduleItem();
      item.Number = i + 1;
      item.Valid = 1;
      item.Kind = isMovie ? kindMovie : kindPicture;
      SetNameField(item.FileName, name);
      item.PageCount = 2;
      item.Speed = 30;
      item.HoldTime = 2;
      records += ScheduleItemToBytes(item);
    }
    schedulePath = settings.PlaylistFolder + "/big.pla";
    QFile list(schedulePath);
    list.open(QIODevice::WriteOnly);
    list.write(records);
  }
};

TScheduleFixture& Fixture() {
  static TScheduleFixture fixture;
  return fixture;
}

// A workspace on the fixture's folders, as the main window holds one.
struct TBenchWorkspace {
  TQuietServices services;
  TQuietHost host;
  TScheduleEditors editors;
  TNoConsole console;
  QTableWidget table;
  std::unique_ptr<TScheduleWorkspace> workspace;

  explicit TBenchWorkspace(const TScheduleFixture& fixture)
      : workspace(std::make_unique<TScheduleWorkspace>(services, host, editors, console, table)) {
    workspace->Settings = fixture.settings;
    workspace->Names.EffectNames = {"Stop"};
    workspace->Names.DirectionNames = {"NoDir"};
  }
};

void BM_OpenSchedule1024(benchmark::State& state) {
  TScheduleFixture& fixture = Fixture();
  TBenchWorkspace bench(fixture);
  auto& workspace = bench.workspace;
  QTableWidget& table = bench.table;
  for (auto _ : state) {
    workspace->State.SkipSaveQuestion = true;
    workspace->Grid.BNewClick();
    bool found = workspace->Grid.OpenScheduleFile(fixture.schedulePath);
    TCountResult count = workspace->Grid.Capacity().CountSchedulePages();
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(count.pages);
    if (table.rowCount() != kItems || count.pages != 2 * (kItems - kItems / 8) + kItems / 8 - 1)
      state.SkipWithError("the schedule did not open whole");
  }
}
BENCHMARK(BM_OpenSchedule1024)->Unit(benchmark::kMillisecond);

// The advanced editor opening the main window's list: a row per record, each insertion counting
// the rows before it, every cell filled and the records loaded.
void BM_EditorOpen1024(benchmark::State& state) {
  TScheduleFixture& fixture = Fixture();
  TBenchWorkspace bench(fixture);
  auto& workspace = bench.workspace;
  TAdvancedEditorSettings editorSettings;
  for (auto _ : state) {
    workspace->Settings.ScheduleFilePath = fixture.schedulePath;
    workspace->State.OpenListPath = fixture.schedulePath;
    TFormEffect editor(TAdvancedEditorContext::Of(bench.services, bench.host, *workspace, editorSettings));
    if (editor.RowCount() != kItems + 1 || workspace->Schedule.ListPageCount != 2 * (kItems - kItems / 8))
      state.SkipWithError("the editor did not open the list whole");
  }
}
BENCHMARK(BM_EditorOpen1024)->Unit(benchmark::kMillisecond);

void BM_ReadItemFiles1024(benchmark::State& state) {
  TScheduleFixture& fixture = Fixture();
  for (auto _ : state) {
    qint64 bytes = 0;
    for (const QString& path : fixture.itemFiles) {
      QFile file(path);
      if (file.open(QIODevice::ReadOnly)) bytes += file.readAll().size();
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ReadItemFiles1024)->Unit(benchmark::kMillisecond);

}  // namespace

