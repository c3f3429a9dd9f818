// Opening a schedule of 1024 items whose files exist, and counting it again, in the main grid and
// in the advanced editor, beside reading the same item files' bytes once: the counts probe each
// file once per change, not once per row. And a choice of 100 picture files in the grid, and of
// 100 board pictures in the advanced editor, beside reading those files once.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "QuietSchedule.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>

#include "schedule/advanced/FormEffect.h"
#include "schedule/ui/KindChoice.h"
#include "schedule/ui/MainGridEditing.h"
#include "schedule/ui/ScheduleWorkspace.h"

namespace {

constexpr int kItems = 1024;

// The yardstick: every file's bytes read once.
qint64 ReadFilesOnce(const QStringList& files) {
  qint64 bytes = 0;
  for (const QString& path : files) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) bytes += file.readAll().size();
  }
  return bytes;
}

class TQuietServices : public TAppServices {
 public:
  void WriteLog(const QString&, const QString&, TColor) override {}
  int ShowMessageBox(const TMessageBoxArgs&) override { return mrNone; }
  QString UiText(const QString& key) const override { return key; }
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
// The grid editing's and the advanced editor's settings of a new install, over values of their own
// (made in place, never copied: the settings refer to the values beside them).
struct TNewInstallEditSettings {
  int fileTypes = 5, infoFiles = 3, measFiles = 0, sendInforImage = 0, kelmType = 1;
  quint8 movieMenu = 1, messageMenu = 1, inforCount = 3, divisionEffect = 0;
  bool limitHori = false, limitVert = false, serverFiles = false, messageText = false, viewSchTime = true;
  QString verInfo1, imageFolder = QStringLiteral("Data/Image"), videoFolder = QStringLiteral("Data/Video");
  const TGridEditSettings edit{fileTypes,  infoFiles, measFiles,   sendInforImage, kelmType,    movieMenu,
                               messageMenu, inforCount, limitHori,  limitVert,      serverFiles, messageText,
                               verInfo1,    imageFolder, videoFolder};
  const TAdvancedEditorSettings editor{viewSchTime, divisionEffect, edit};
};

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
// Target: a mean time at most 3x that of BM_ReadItemFiles1024 in the same run.
BENCHMARK(BM_OpenSchedule1024)->Unit(benchmark::kMillisecond);

// The advanced editor opening the main window's list: a row per record, each insertion counting
// the rows before it, every cell filled and the records loaded.
void BM_EditorOpen1024(benchmark::State& state) {
  TScheduleFixture& fixture = Fixture();
  TBenchWorkspace bench(fixture);
  auto& workspace = bench.workspace;
  const TNewInstallEditSettings editSettings;
  for (auto _ : state) {
    workspace->Settings.ScheduleFilePath = fixture.schedulePath;
    workspace->State.OpenListPath = fixture.schedulePath;
    TFormEffect editor(TAdvancedEditorContext::Of(bench.services, bench.host, bench.editors, *workspace, editSettings.editor));
    if (editor.RowCount() != kItems + 1 || workspace->Schedule.ListPageCount != 2 * (kItems - kItems / 8))
      state.SkipWithError("the editor did not open the list whole");
  }
}
// Target: a mean time at most 3x that of BM_ReadItemFiles1024 in the same run.
BENCHMARK(BM_EditorOpen1024)->Unit(benchmark::kMillisecond);

void BM_ReadItemFiles1024(benchmark::State& state) {
  TScheduleFixture& fixture = Fixture();
  for (auto _ : state) benchmark::DoNotOptimize(ReadFilesOnce(fixture.itemFiles));
}
BENCHMARK(BM_ReadItemFiles1024)->Unit(benchmark::kMillisecond);

// One choice of 100 picture files under the picture kind (each tested against the page limit
// before its row is inserted) beside reading the same files' bytes once.
constexpr int kPictures = 100;

class TChosenPictures : public TQuietHost {
 public:
  QStringList RunOpenDialog(const TOpenDialogArgs&) override { return files; }
  QStringList files;
};

struct TPictureFixture {
  QTemporaryDir dir;
  TScheduleSettings settings;
  QStringList files;
  QStringList boardPictures;  // .img files of the same size, of the board's colour format

  TPictureFixture() {
    settings.SetFoldersUnder(dir.path());
    QDir().mkpath(settings.ImageFolder);
    const QByteArray picture(54 + 96 * 32 * 3, 'p');  // a board-sized picture
    QByteArray boardPicture(picture.size(), '\0');
    boardPicture[0] = char(0x01), boardPicture[1] = char(0xFD), boardPicture[2] = 1;
    boardPicture[4] = 96, boardPicture[6] = 32, boardPicture[8] = 2;  // 96 x 32, two bits a pixel
    files = WritePictures("/picture%1.bmp", picture);
    boardPictures = WritePictures("/board%1.img", boardPicture);
  }
  QStringList WritePictures(const QString& namePattern, const QByteArray& bytes) const {
    QStringList paths;
    for (int i = 0; i < kPictures; ++i) {
      const QString path = settings.ImageFolder + namePattern.arg(i);
      QFile file(path);
      file.open(QIODevice::WriteOnly);
      file.write(bytes);
      paths << path;
    }
    return paths;
  }
};

TPictureFixture& Pictures() {
  static TPictureFixture fixture;
  return fixture;
}

// A workspace on the picture fixture whose open dialog answers with files.
struct TPictureWorkspace {
  TQuietServices services;
  TChosenPictures host;
  TScheduleEditors editors;
  TNoConsole console;
  QTableWidget table;
  std::unique_ptr<TScheduleWorkspace> workspace;

  TPictureWorkspace(const TPictureFixture& fixture, const QStringList& files)
      : workspace(std::make_unique<TScheduleWorkspace>(services, host, editors, console, table)) {
    host.files = files;
    workspace->Settings = fixture.settings;
    workspace->Names.EffectNames = {"Stop"};
    workspace->Names.DirectionNames = {"NoDir"};
    workspace->Names.NoEffect = "None";
  }
};

void BM_AddPictureFiles100(benchmark::State& state) {
  TPictureWorkspace bench(Pictures(), Pictures().files);
  auto& [services, host, editors, console, table, workspace] = bench;
  const TNewInstallEditSettings editSettings;
  const TGridEditContext context{services, host, editors, editSettings.edit, workspace->Settings, workspace->Board, workspace->Names};
  TMainGridKindTarget target(*workspace, host);
  for (auto _ : state) {
    workspace->State.SkipSaveQuestion = true;
    workspace->Grid.BNewClick();
    TKindChoice(context, target, workspace->Files).Run(kindPicture);
    if (table.rowCount() != kPictures) state.SkipWithError("not every picture became a row");
  }
}
// Target: a mean time at most 3x that of BM_ReadItemFiles100 in the same run.
BENCHMARK(BM_AddPictureFiles100)->Unit(benchmark::kMillisecond);

// The advanced editor's graphic-picture kind on 100 board pictures: each file checked (its header
// against the board's colour format), tested against the page limit and made a row.
void BM_EditorKindChoice100(benchmark::State& state) {
  TPictureWorkspace bench(Pictures(), Pictures().boardPictures);
  auto& workspace = bench.workspace;
  for (int k = 0; k < 100; ++k) workspace->Names.KindNames << QString("Kind%1").arg(k);
  workspace->Names.KindNames[kindGraphic] = "Graphic Image";
  for (int g = 1; g < 13; ++g) workspace->Names.EffectNames << QString("Effect%1").arg(g);
  for (int d = 1; d < 34; ++d) workspace->Names.DirectionNames << QString("Direction%1").arg(d);
  const TNewInstallEditSettings editSettings;
  TFormEffect editor(TAdvancedEditorContext::Of(bench.services, bench.host, bench.editors, *workspace, editSettings.editor));
  TCellList kinds;
  kinds.Add("Graphic Image", kindGraphic);
  for (auto _ : state) {
    // The new list and the kind list opened over its first cell are the window's, not the choice's.
    state.PauseTiming();
    editor.ListSaved = true;
    editor.BNewClick();
    editor.StringGrid->setCurrentCell(0, effectcol::File);
    editor.OpenCellCombo(kinds, TKeySet::Plain, 100);
    editor.CellCombo->Choose(0);
    state.ResumeTiming();
    editor.OnEditorCommand(TCellComboEditor::SelEndOk);
    if (editor.RowCount() != kPictures + 1 || workspace->Schedule.ListPageCount != kPictures)
      state.SkipWithError("not every picture became a row");
  }
}
BENCHMARK(BM_EditorKindChoice100)->Unit(benchmark::kMillisecond);

void BM_ReadItemFiles100(benchmark::State& state) {
  TPictureFixture& fixture = Pictures();
  for (auto _ : state) benchmark::DoNotOptimize(ReadFilesOnce(fixture.files));
}
BENCHMARK(BM_ReadItemFiles100)->Unit(benchmark::kMillisecond);

}  // namespace

