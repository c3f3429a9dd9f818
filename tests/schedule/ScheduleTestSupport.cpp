/*
 * Builds the inputs of the schedule tests and drives a workspace for them. The free functions make
 * name sets, item records and file bytes, and read saved files back by plain byte offsets, so that
 * a mistake in the program's own reader can't hide one in its writer. The fixture prepares
 * folders, settings and names first and creates the workspace on first use; the row helpers then
 * change its records and have the grid show them. The editor fakes at the end pass picture and
 * message reading on to the render code.
 */
#include "ScheduleTestSupport.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include "lang/NameTables.h"
#include "platform/CodePage.h"
#include "lang/UiTextLoader.h"
#include "render/MessageTextFile.h"
#include "render/PictureFit.h"
#include "render/PictureLoader.h"
#include "schedule/ScheduleCodes.h"

TScheduleNames EnglishScheduleNames() {
  TScheduleNames n;
  // A name's position is its kind code, so the order and the loop bounds matter: 5 fixed names (0
  // to 4), 15 spares from 5, 5 infos from 20, 25 measures from 25, then "Message" at 50 and
  // "Message01" to "Message49" at 51 to 99.
  n.KindNames << "Image" << "MiddleText" << "SmallText" << "Graphic Image" << "Video";
  for (int i = 1; i <= 15; ++i) n.KindNames << QString("Spare%1").arg(i, 2, 10, QChar('0'));
  for (int i = 1; i <= 5; ++i) n.KindNames << QString("Info.%1").arg(i, 2, 10, QChar('0'));
  for (int i = 1; i <= 25; ++i) n.KindNames << QString("Measure%1").arg(i, 2, 10, QChar('0'));
  n.KindNames << "Message";
  for (int i = 1; i <= 49; ++i) n.KindNames << QString("Message%1").arg(i, 2, 10, QChar('0'));
  n.EffectNames = {"Stop", "Random", "Shift", "Wipe", "Blind", "Curtain", "ZoomOut",
                   "ZoomIn", "Rotate", "Blink B.G.", "Blink Text", "3D Effect", "Test"};
  // Positions are the direction codes here too. The last entry, "None", is code 33 and reads the
  // same as NoEffect below, so the text alone can't tell that direction from an unused one. The
  // odd spellings are compared literally by tests.
  n.DirectionNames = {"NoDir", "BrightOn", "BirghtOff", "HoriMirror", "VertMirror", "Left", "Right",
                      "Up", "Down", "Left Up", "Up&Down", "Left to Add", "Left Down", "Right Up",
                      "Right Down", "Center", "Hori.Side", "Hori.Center", "Vert.Side", "Vert.Center",
                      "Hori.Side&Center", "Vert.Side&Center", "Clockwize", "Counter", "Clockwize2",
                      "Counter2", "Red", "Green", "Blue", "Yellow", "All", "Sequential", "Random", "None"};
  n.Message76 = "Fastest";
  n.Message77 = "Slowest";
  n.SpeedTexts << "0(Fastest)";
  // Gives 16 entries, 10 to 160, so with the ends the list has 19 texts.
  for (int s = 10; s <= 160; s += 10) n.SpeedTexts << QString::number(s);
  n.SpeedTexts << "200" << "255(Slowest)";
  n.HoldTimeTexts = HoldTimeTexts();
  n.NoEffect = "None";
  return n;
}

TScheduleNames LoadedScheduleNames(const QString& programFolder, const QString& language) {
  lang::TUiTextTable table;
  lang::LoadUiTexts(table, {programFolder, language, "Vantoric", {}});
  const lang::TNameTables tables = lang::BuildNameTables(table, 24, {});
  TScheduleNames n;
  n.KindNames = tables.kinds.Names();
  n.EffectNames = tables.effects.Names();
  n.DirectionNames = tables.directions.Names();
  n.SpeedTexts = tables.speeds.Names();
  n.HoldTimeTexts = tables.holdTimes.Names();
  n.NoEffect = table.Text("NoEffect");
  n.Message76 = table.Text("Message76");
  n.Message77 = table.Text("Message77");
  return n;
}

TScheduleItem MakeItem(int number, qint8 kind, const QString& name) {
  TScheduleItem item = ZeroScheduleItem();
  item.Number = number;
  item.Valid = 1;
  item.Kind = kind;
  SetNameField(item.FileName, name);
  item.PageCount = 1;
  item.RepeatCount = 1;
  return item;
}

TScheduleItem MakePlacedItem(int number, qint8 kind, const QString& name, qint32 pages, qint32 offset) {
  TScheduleItem item = MakeItem(number, kind, name);
  item.PageCount = pages;
  item.MemoryOffset = offset;
  item.Speed = item.MainExtra = 30;
  item.HoldTime = 2;
  return item;
}

QByteArray TextDataFile(quint8 formKind, quint8 wide, quint8 high, quint8 widthModules, quint8 heightModules) {
  // 352 zero bytes; the layout record starts at offset 32, so its byte 9 lands at file offset 41.
  // Whatever isn't set below stays zero.
  QByteArray bytes(32 + 256 + 64, '\0');
  bytes[32 + 9] = char(formKind);
  bytes[32 + 10] = char(wide);
  bytes[32 + 11] = char(high);
  bytes[32 + 13] = char(widthModules);
  bytes[32 + 14] = char(heightModules);
  return bytes;
}

QByteArray ScheduleFileBytes(const std::vector<TScheduleItem>& items) {
  QByteArray bytes;
  // Records follow each other with no header or separator, which is the form RawRecords walks
  // through.
  for (const TScheduleItem& item : items) bytes += ScheduleItemToBytes(item);
  return bytes;
}

std::vector<TLanguageCase> LanguageCases(const QString& programFolder, bool sameToo) {
  const TScheduleNames english = LoadedScheduleNames(programFolder, "english");
  const TScheduleNames korean = LoadedScheduleNames(programFolder, "korea");
  std::vector<TLanguageCase> cases{{"written in English, read in Korean", english, korean},
                                   {"written in Korean, read in English", korean, english}};
  if (sameToo) cases.push_back({"written and read in English", english, english});
  return cases;
}

std::vector<TScheduleItem> TaggedItems(const TScheduleNames& written) {
  auto named = [&](int number, int kind, const QString& rest) {
    // The kind name is put into the record's name in the written language, while Kind holds the
    // code. Kind 53 in English gives "Message03-data.txt".
    TScheduleItem item = MakeItem(number, qint8(kind), written.KindNames.at(kind) + rest);
    item.Speed = 30;
    item.HoldTime = 2;
    return item;
  };
  return {named(1, kindInfoFirst, "-"), named(2, kindMeasureFirst, "-a.dat"), named(3, kindMessageFirst, ""),
          named(4, kindMessageFirst + 3, "-data.txt")};
}

// Must keep the order and suffixes of TaggedItems: the codes stay the same and only the kind names
// change to those of the reading language.
QStringList TaggedCells(const TScheduleNames& read) {
  return {read.KindNames.at(kindInfoFirst) + "-", read.KindNames.at(kindMeasureFirst) + "-a.dat",
          read.KindNames.at(kindMessageFirst), read.KindNames.at(kindMessageFirst + 3) + "-data.txt"};
}

qint32 TRawRecord::Int(int offset) const {
  quint32 value = 0;
  // Goes from the highest byte down. The quint8 cast stops a byte such as 0xFF from being
  // sign-extended over the others: FF 00 00 00 gives 255, and FF FF FF FF gives -1 after the final
  // cast.
  for (int i = 3; i >= 0; --i) value = (value << 8) | quint8(bytes.at(offset + i));
  return qint32(value);
}

QString TRawRecord::Name(int offset) const {
  const QByteArray field = bytes.mid(offset, kItemNameSize);
  const qsizetype end = field.indexOf('\0');
  // A name that fills the field has no zero byte, and then the whole field is decoded.
  return platform::AnsiToUnicode(end < 0 ? field : field.left(end));
}

std::vector<TRawRecord> RawRecords(const QString& path) {
  QFile file(path);
  std::vector<TRawRecord> records;
  if (!file.open(QIODevice::ReadOnly)) return records;
  const QByteArray bytes = file.readAll();
  // An incomplete record at the end is dropped: 600 bytes give two records and 100 bytes give
  // none. A file that can't be opened also gives an empty list, so callers should check the count.
  for (qsizetype at = 0; at + 288 <= bytes.size(); at += 288) records.push_back({bytes.mid(at, 288)});
  return records;
}

void TScheduleTest::SetUp() {
  TProgramFolderTest::SetUp();
  settings.SetFoldersUnder(folder_);
  // A fixed locale keeps results independent of the machine the tests run on.
  settings.Locale = QLocale(QLocale::English, QLocale::UnitedStates);
  for (const QString& f : {settings.ImageFolder, settings.VideoFolder, settings.PlaylistFolder, settings.SysFolder})
    QDir().mkpath(f);
  names = EnglishScheduleNames();
  services.texts["Message34"] = "Can't add any Content more.";
  services.texts["MessageButton04"] = "Confirm";
  table = std::make_unique<QTableWidget>();
  table->resize(800, 400);
}

void TScheduleTest::TearDown() {
  // The workspace was built on *table, so it has to go before the table does.
  workspace.reset();
  table.reset();
  TProgramFolderTest::TearDown();
}

TScheduleWorkspace& TScheduleTest::Workspace() {
  if (!workspace) {
    // Settings, board and names are copied in only here. A test that changes them after the first
    // call, even an indirect one through Item or PutItem, must reset the workspace for the change
    // to count.
    workspace = std::make_unique<TScheduleWorkspace>(services, host, editors, console, *table);
    workspace->Settings = settings;
    workspace->Board = board;
    workspace->Names = names;
  }
  return *workspace;
}

void TScheduleTest::NewList() {
  Workspace().State.SkipSaveQuestion = true;
  Workspace().Grid.BNewClick();
}

QString TScheduleTest::Cell(int row, int column) const { return GridCellText(*table, row, column); }
void TScheduleTest::SetCell(int row, int column, const QString& text) { Workspace().Grid.SetCellValue(row, column, text); }
int TScheduleTest::Rows() const { return table->rowCount(); }

void TScheduleTest::PutItem(int row, qint8 kind, const QString& cell) {
  // The row is a zero-based index into the records. Only kind and name are replaced; the record's
  // other fields keep their values.
  Item(row).Kind = kind;
  SetNameField(Item(row).FileName, cell);
  Workspace().Grid.ShowRow(row);
}

namespace {
void MakeEmptyFile(const QString& path) {
  // Opening for writing would truncate, so a file the test has already filled is left alone.
  if (QFile::exists(path)) return;
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.close();
}
}  // namespace

void TScheduleTest::PutFileItem(int row, qint8 kind, const QString& cell) {
  const QString name = TrimRight(cell);
  const QString folder = kind == kindMovie ? settings.VideoFolder : settings.ImageFolder;
  if (!name.isEmpty()) MakeEmptyFile(folder + "/" + name);
  // Comes after the file is made and before the row is shown, so that the row is drawn with the
  // new file taken into account. The record gets the cell text untrimmed, though the file name is
  // trimmed.
  Workspace().Files.Invalidate();
  PutItem(row, kind, cell);
}

void TScheduleTest::MakeItemFile(const QString& name) {
  const QString trimmed = TrimRight(name);
  // A blank name would point at the folder itself, and one with a slash at a place outside the two
  // folders' own level.
  if (trimmed.isEmpty() || trimmed.contains('/')) return;
  MakeEmptyFile(settings.ImageFolder + "/" + trimmed);
  MakeEmptyFile(settings.VideoFolder + "/" + trimmed);
  Workspace().Files.Invalidate();
}

void TScheduleTest::WriteData(const QString& folderAndName, const QByteArray& bytes) {
  WriteFile(folderAndName, bytes);
}


bool TFakeEditors::LoadPicture(const QString& path, QSize* size) {
  QImage picture;
  // On failure the caller's size is left as it was.
  if (!render::LoadPicture(path, picture)) return false;
  *size = picture.size();
  return true;
}

QSize TFakeEditors::FitPictureToBoard(const QSize& picture, int moduleWidth, int moduleHeight) {
  const render::TBoardPictureFit fit =
      render::FitPictureToBoard(picture.width(), picture.height(), moduleWidth, moduleHeight, false);
  return {fit.width, fit.height};
}

bool TFakeEditors::ReadMessageFile(const QString& path, TMessageFileBlocks* blocks) {
  render::TMessageFileContent content;
  // The blocks are filled only after a successful load, with the layout turned back into bytes by
  // Serialize.
  if (!render::LoadMessageFile(path, content)) return false;
  *blocks = {content.Layout.Serialize(), content.TextPart, content.BackgroundPart};
  return true;
}
