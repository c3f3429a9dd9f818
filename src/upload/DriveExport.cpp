/*
 * Moves a board file set between the program's folders and a removable drive. The export gathers
 * the items of the schedule lists, picks the matching files of the write folder, checks the room
 * and copies until a file fails. The read-back copies the drive's files into the read folder and
 * on to the working folders, then takes the parameter block and the schedules from the read
 * folder. Each direction counts files in its own copied and total counters, which feed the
 * progress window, and keeps the main window locked from the choice of the drive to the end of the
 * run.
 */
#include "upload/DriveExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include "appcore/BoardGeometry.h"
#include "link/BoardLink.h"
#include "platform/EventWait.h"
#include "platform/FileNames.h"
#include "platform/StoredFile.h"
#include "platform/WholeFileWriter.h"
#include "schedule/ScheduleCapacity.h"
#include "schedule/ScheduleFiles.h"

namespace {

const QStringList kItemExtensions = {".dat", ".img", ".bmp", ".frm", ".jpg", ".gif", ".ani", ".avi", ".mpeg", ".mpg", ".wmv"};
const QStringList kBoardSetExtensions = {".pla", ".bgp", ".set", ".fnt"};
// The item files that the read-back puts in the image folder. The other item extensions, .frm and
// .ani among them, go to the video folder.
const QStringList kImageExtensions = {".dat", ".img", ".bmp", ".jpg", ".gif"};
constexpr int kEmptyBackgroundListSize = 60;

// Copies source over target through the writer; false when it could not be done.
bool CopyOver(const QString& source, const QString& target) {
  return platform::CopyWholeFile(source, target);
}

std::vector<TScheduleItem> ReadItems(const QString& path, bool* ok) {
  TScheduleFileRead read = ReadScheduleRecords(path);
  *ok = read.opened;
  return read.items;
}

// Writes a list the read-back made: a list that cannot be written, or its backup, is said in red
// (the reason with it), as the grid's save says it.
bool WriteReadList(TAppServices& services, const QString& path, const std::vector<TScheduleItem>& items) {
  // The writer replaces the old list only with a whole new one: it is not removed first.
  QString error, backupError;
  if (!WriteScheduleRecords(path, items, &error, {}, &backupError)) {
    const QString name = platform::FileNamePart(path);
    services.WriteLog("", error.isEmpty() ? services.UiText("CommonWriteFailed").arg(name)
                                          : services.UiText("CommonWriteFailedWhy").arg(name, error), clRed);
    return false;
  }
  // The backup is judged apart from the list: when only the backup failed, that is logged and the
  // list still counts as written.
  if (!backupError.isEmpty()) LogScheduleBackupNotWritten(services, path, backupError);
  return true;
}

}  // namespace

// The comparison is exact, so ".JPG" would not match: callers pass what LowerExt returns.
bool IsItemFileExtension(const QString& lowerExt) { return kItemExtensions.contains(lowerExt); }
bool IsBoardSetExtension(const QString& lowerExt) { return kBoardSetExtensions.contains(lowerExt); }

// ---------------------------------------------------------------- progress

void TDriveCopyProgress::Open(const TUploadContext& c, QWidget* parent, const QString& messageKey, int total,
                              const QString& name) {
  name_ = name;
  view_ = c.link.NewTransferProgress([] {}, parent);
  // The link may give no view. Step and Finish then do nothing, while the wait note is asked for
  // either way.
  if (view_) {
    view_->HideFileBar();
    view_->Begin(QString(), false, 0, total, name);
  }
  note_ = c.host.ShowWaitNote(
      "\r\n" + c.services.UiText(messageKey) + "\r\n\r\n" + c.services.UiText("Message83") + "\r\n", parent);
}

void TDriveCopyProgress::Step(const QString& name, int copied, int total) {
  if (!view_) return;
  name_ = name;
  // Whole percent, rounded down: 3 of 8 files give 300 / 8 = 37. A total of 0 gives 100 instead of
  // a division by zero.
  view_->Update(copied, total, name, total > 0 ? copied * 100 / total : 100, 0);
}

void TDriveCopyProgress::Finish(int total) {
  if (!view_) return;
  // Repeats the name Step showed last, and the events are pumped before the caller closes the
  // window, so that the full bar can be seen.
  view_->Update(total, total, name_, 100, 100);
  platform::PumpFor(500);
}

// Resetting an empty pointer does nothing, so closing twice, or without a view, does no harm.
void TDriveCopyProgress::Close() {
  note_.reset();
  view_.reset();
}

TDriveCopyProgress::~TDriveCopyProgress() = default;

// ---------------------------------------------------------------- export

TRemovableDriveExport::TRemovableDriveExport(TUploadContext context, TDriveLister lister)
    : c_(context), lister_(std::move(lister)) {}

bool TRemovableDriveExport::FileUsedBySchedule(const QString& name, const std::vector<TScheduleItem>& items) const {
  // Resolving checks whether an item's source exists, so the answer follows the source files as
  // they are now. DriveFileSet asks this for each item file in the folder, so the work grows with
  // files times items.
  const TBoardFileContext context = BoardFileContextOf(c_.Sections(), c_.workspace.Names.KindNames);
  for (const TScheduleItem& item : items) {
    if (item.Kind == kindEmpty) continue;
    // The same names the compile gave the item's files.
    if (ResolveItemBoardFile(item, context).deviceName == name) return true;
  }
  return false;
}

QStringList TRemovableDriveExport::DriveFileSet(const std::vector<TScheduleItem>& items) const {
  const QDir folder(c_.settings.folders.write);
  QStringList itemFiles, boardFiles, schedules;
  for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
    const QString ext = platform::LowerExt(name);
    // The schedules are tested first because IsBoardSetExtension accepts .pla and .bgp too and
    // would put them among the files that go before them. A folder with a.img (used by an item),
    // main_000.pla and param000.set gives a.img, param000.set, main_000.pla. Only item files are
    // filtered by the items.
    if (ext == ".pla" || ext == ".bgp") schedules << name;
    else if (IsBoardSetExtension(ext)) boardFiles << name;
    else if (IsItemFileExtension(ext) && FileUsedBySchedule(name, items)) itemFiles << name;
  }
  return itemFiles + boardFiles + schedules;
}

int TRemovableDriveExport::CopyFileSetToDrive(const QString& root, const std::vector<TScheduleItem>& items, bool copy) {
  if (root.trimmed().isEmpty()) return 0;
  const QStringList names = DriveFileSet(items);
  if (copy) CopyNamesToDrive(root, names);
  // This is the size of the set, not the number of files that arrived: a copy that stopped early
  // returns the same number.
  return static_cast<int>(names.size());
}

bool TRemovableDriveExport::CopyNamesToDrive(const QString& root, const QStringList& names) {
  const QString write = c_.settings.folders.write;
  for (const QString& name : names) {
    // Counted before the copy, so Step reports the file just finished as done. A file that fails
    // is counted too, but Step is not called for it.
    ++copied_;
    QString error;
    if (!platform::CopyWholeFile(write + "/" + name, root + "/" + name, &error)) {
      // The first file that does not go ends the copying: the board schedules come last, so the
      // drive never gets one that names a file it lacks.
      c_.services.WriteLog("", root + "/" + name + " [USB COPY FAIL] " + error, clRed);
      failedName_ = name;
      failedReason_ = error;
      return false;
    }
    progress_.Step(name, copied_, total_);
  }
  return true;
}

QString TRemovableDriveExport::FirstFileWithoutRoom(const QString& root, const QStringList& names) const {
  const QStorageInfo drive(root);
  if (!drive.isValid() || drive.blockSize() <= 0) return {};  // nothing known: the copy itself will tell
  const qint64 block = drive.blockSize();
  // Sizes are rounded up to whole blocks of the drive. With blocks of 4096 bytes, a file of 5000
  // takes (5000 + 4095) / 4096 = 2 blocks, that is 8192 bytes; an empty file takes none.
  auto blocks = [block](qint64 bytes) { return (bytes + block - 1) / block * block; };
  qint64 room = drive.bytesAvailable();
  for (const QString& name : names) {
    // The writer puts the whole copy beside the old file before the old one goes.
    const qint64 needed = blocks(QFileInfo(c_.settings.folders.write + "/" + name).size());
    if (needed > room) return name;
    // Plays the copies through in the order of names, so the result holds only for a copy in that
    // same order.
    room -= needed;
    const QFileInfo old(root + "/" + name);
    // The old file's blocks come back after its replacement is written, so they help the names
    // that follow but not this one. With 12288 bytes free, a copy of 8192 over an old file of 4096
    // leaves 4096 + 4096 = 8192.
    if (old.isFile()) room += blocks(old.size());
  }
  return {};
}

void TRemovableDriveExport::ShowCopyFailure() {
  const QString text = failedReason_.isEmpty() ? c_.services.UiText("UploadDriveNoRoom").arg(failedName_)
                                               : c_.services.UiText("UploadDriveCopyStopped").arg(failedName_, failedReason_);
  ShowNotice(c_.services, text, clRed);
}

std::vector<TScheduleItem> TRemovableDriveExport::ItemsOfLists(const QString& mainPath, const QString& backgroundPath) {
  // The items of both lists make one set, so that the schedules follow every item file.
  std::vector<TScheduleItem> items;
  // Items that occur in both lists do no harm: they serve only as a filter over the write folder,
  // so a file both lists use is copied once.
  for (const QString& path : {backgroundPath, mainPath}) {
    bool read = false;
    if (path.isEmpty()) continue;
    const std::vector<TScheduleItem> listed = ReadItems(path, &read);
    if (read) items.insert(items.end(), listed.begin(), listed.end());
  }
  return items;
}

bool TRemovableDriveExport::CopyToDrive(const QString& root, const QStringList& names) {
  // The counters and the last failure are set anew here, so one object can run several exports.
  // ShowCopyFailure reads failedName_ and failedReason_ after this method returns.
  total_ = static_cast<int>(names.size());
  copied_ = 0;
  failedReason_.clear();
  failedName_ = FirstFileWithoutRoom(root, names);
  if (!failedName_.isEmpty()) {
    // Nothing is copied: the drive keeps the set it held.
    c_.services.WriteLog("", root + "/" + failedName_ + " [USB COPY FAIL] " +
                                 c_.services.UiText("UploadDriveNoRoom").arg(failedName_), clRed);
    return false;
  }
  progress_.Open(c_, c_.host.DialogParent(), "Message82", total_);
  const bool copiedAll = CopyNamesToDrive(root, names);
  progress_.Finish(total_);
  progress_.Close();
  return copiedAll;
}

bool TRemovableDriveExport::Run() {
  TScheduleState& state = c_.workspace.State;
  // A drive goes to a board that keeps its files on an SD memory: the compile the save runs writes
  // the board schedule in that form, with the files' names.
  if (c_.workspace.SaveList({.sdMemory = true}) != TSaveOutcome::SavedAndBuilt) return false;
  const bool backgroundOpen = platform::LowerExt(state.OpenListPath) == ".bgp";
  // The main schedule's path is passed in either case; a background list joins it only while it is
  // the open list. The log names the list that is open.
  return CopyLists(c_.workspace.Settings.ScheduleFilePath, backgroundOpen ? c_.workspace.Settings.BackgroundListPath : QString(),
                   platform::FileNamePart(state.OpenListPath));
}

bool TRemovableDriveExport::RunCompiledList(const QString& listPath) {
  // The list was compiled by its caller: nothing is saved, so no schedule file is written over.
  const bool background = platform::LowerExt(listPath) == ".bgp";
  // One path is filled and the other left empty, which ItemsOfLists skips.
  return CopyLists(background ? QString() : listPath, background ? listPath : QString(), platform::FileNamePart(listPath));
}

bool TRemovableDriveExport::CopyLists(const QString& mainPath, const QString& backgroundPath, const QString& listName) {
  const QString root = ChooseDrive(c_.services, c_.host, lister_, false);
  // Nothing is locked yet, so a cancelled choice can return without undoing anything.
  if (root.isEmpty()) return false;
  c_.host.SetDriveCommandsEnabled(false);
  c_.host.LockMainWindow(true);

  // The test looks at the drive, but the empty list is written to the write folder, where
  // DriveFileSet finds it by its extension. It must therefore be there before the file set is
  // gathered below. A failed write is logged and the export goes on.
  if (backgroundPath.isEmpty() && !QFileInfo::exists(root + "/book_000.bgp")) {
    // A board wants a background list beside its schedule: an empty one.
    const QString empty = c_.settings.folders.write + "/book_000.bgp";
    QString error;
    if (!platform::WriteWholeFile(empty, QByteArray(kEmptyBackgroundListSize, '\0'), &error))
      c_.services.WriteLog("", c_.services.UiText("CommonWriteFailedWhy").arg(empty, error), clRed);
  }
  const bool copiedAll = CopyToDrive(root, DriveFileSet(ItemsOfLists(mainPath, backgroundPath)));
  const QString list = c_.services.UiText("Message43") + " (" + listName + ")";
  // A copy that failed is not reported as done: the board would read an incomplete set.
  if (!copiedAll) c_.services.WriteLog("", list + " [USB COPY FAIL]", clRed);
  else c_.services.WriteLog("", list + " [USB COPY OK]", clBlack);
  // The window is released before the failure box opens.
  c_.host.SetDriveCommandsEnabled(true);
  c_.host.LockMainWindow(false);
  if (!copiedAll) ShowCopyFailure();
  return copiedAll;
}

// ---------------------------------------------------------------- read-back

bool BoardSizeOfParams(const QByteArray& params, int* width, int* height) {
  // A block this short leaves width and height untouched. A longer one fills them before the size
  // is judged, so after a refusal they hold the refused values.
  if (params.size() < 3) return false;
  *width = static_cast<quint8>(params.at(1));
  *height = static_cast<quint8>(params.at(2));
  return IsBoardSize(*width, *height);
}

TBoardParamSettings ParamSettingsOf(const QByteArray& params, TBoardParamSettings s) {
  // Bytes past the end read as 0, so a short block gives zeros for the values below and not those
  // of the base settings.
  auto at = [&](int i) { return i < params.size() ? static_cast<quint8>(params.at(i)) : 0; };
  // Scales 0..255 to 0..100, rounded down: 255 gives 100 and 128 gives 12800 / 255 = 50.
  auto percent = [](quint8 b) { return b * 100 / 255; };
  // The result is not looked at, so a size no board has would be stored as well.
  // TakeParameterBlock checks the size before it calls this.
  BoardSizeOfParams(params, &s.ModuleWidth, &s.ModuleHeight);
  for (int i = 0; i < 4; ++i) {
    s.Bright[static_cast<size_t>(i)] = percent(at(7 + i));
    // The hour is held as two BCD digits, and each ten counts 16 in the byte, 6 too many. 0x09
    // stays 9, 0x18 is 24 - 6 = 18 and 0x23 is 35 - 12 = 23.
    int hour = at(11 + i);
    if (hour >= 0x20) hour -= 12;
    else if (hour >= 0x10) hour -= 6;
    s.btTime[static_cast<size_t>(i)] = QString::number(hour);
  }
  s.BrightnessAuto = at(15) != 0 ? 1 : 0;
  s.CDSMin = percent(at(16));
  s.CDSMax = percent(at(17));
  s.BrightLow = percent(at(18));
  s.BrightHigh = percent(at(19));
  return s;
}

TRemovableDriveRead::TRemovableDriveRead(TUploadContext context, TDriveLister lister)
    : c_(context), lister_(std::move(lister)) {}

QString TRemovableDriveRead::TargetFolderOf(const QString& ext) const {
  // Images are asked for first because they are item extensions too and would otherwise go to the
  // video folder. For .pla and .bgp the result is empty: they stay in the read folder, where
  // TakeBoardSchedules reads them.
  if (kImageExtensions.contains(ext)) return c_.settings.folders.image;
  if (IsItemFileExtension(ext)) return c_.settings.folders.video;
  if (ext == ".set" || ext == ".fnt") return c_.settings.folders.write;
  return {};
}

QStringList TRemovableDriveRead::ConflictingFiles(const QString& root) const {
  QStringList conflicts;
  const QDir drive(root);
  for (const QString& name : drive.entryList(QDir::Files, QDir::Name)) {
    const QString ext = platform::LowerExt(name);
    // Only item files can conflict. The .set and .fnt files replace those of the write folder
    // without a question, and schedules have no target folder.
    if (!IsItemFileExtension(ext)) continue;
    const QString own = TargetFolderOf(ext) + "/" + name;
    if (!QFileInfo::exists(own)) continue;
    // Either one unreadable (a FIFO in its place included) counts as different.
    if (!platform::SameStoredFileContents(own, drive.filePath(name))) conflicts << name;
  }
  return conflicts;
}

// Run calls this twice: first with copy false, only to count the files for the progress total,
// then to copy them. Both passes use the same extension test, so the two counts agree as long as
// the drive does not change.
int TRemovableDriveRead::CopyDriveToReadFolder(const QString& root, bool copy, bool overwrite) {
  if (root.trimmed().isEmpty()) return 0;
  const QDir drive(root);
  const QString read = c_.settings.folders.read;
  int count = 0;
  for (const QString& name : drive.entryList(QDir::Files, QDir::Name)) {
    const QString ext = platform::LowerExt(name);
    if (!IsItemFileExtension(ext) && !IsBoardSetExtension(ext)) continue;
    ++count;
    if (!copy) continue;
    ++copied_;
    const QString inRead = read + "/" + name;
    // A failed copy is logged and the next file follows, unlike in the export, where the first
    // failure ends the copying.
    if (!CopyOver(drive.filePath(name), inRead)) c_.services.WriteLog("", c_.services.UiText("CommonCopyFailed").arg(inRead), clRed);
    const QString folder = TargetFolderOf(ext);
    if (!folder.isEmpty()) {
      const QString target = folder + "/" + name;
      // The program's own files of that name stay unless the operator agreed to replace them.
      const bool keep = IsItemFileExtension(ext) && !overwrite && QFileInfo::exists(target);
      QDir().mkpath(folder);
      // The source is the copy in the read folder, so this step does not read the drive a second
      // time.
      if (!keep && !CopyOver(inRead, target)) c_.services.WriteLog("", c_.services.UiText("CommonCopyFailed").arg(target), clRed);
    }
    progress_.Step(name, copied_, total_);
  }
  return count;
}

void TRemovableDriveRead::TakeParameterBlock() {
  QFile file(c_.settings.folders.read + "/param000.set");
  // A drive without a parameter block is no error: the current board settings stay and nothing is
  // logged.
  if (!file.exists()) return;
  if (!platform::OpenStoredFile(file)) return;
  const QByteArray params = file.read(TBoardParams::kSize);
  int width = 0, height = 0;
  // A block whose board size no board has is not taken: the settings would make every page wrong.
  if (params.size() < static_cast<int>(TBoardParams::kSize) || !BoardSizeOfParams(params, &width, &height)) {
    c_.services.WriteLog("", "param000.set : " + c_.services.UiText("UploadReadBadParams") + " [FAIL]", clRed);
    return;
  }
  TBoardData& board = c_.link.board;
  // The read is limited to kSize and shorter blocks are refused above, so exactly kSize bytes are
  // copied here.
  std::copy(params.begin(), params.end(), board.BoardParams.bytes.begin());
  BoardParamFile(c_.settings.folders.write + "/param000.set", TParamFileMode::Store, board.BoardParams,
                 board.paramSettings, c_.services);
  // The current settings are the base, so fields that the block does not fill keep their values.
  board.paramSettings = ParamSettingsOf(params, board.paramSettings);
  c_.board.ModuleWidth = width;
  c_.board.ModuleHeight = height;
  c_.host.TakeBoardParamSettings(board.paramSettings);
}

void TRemovableDriveRead::TakeBoardSchedules() {
  const QString read = c_.settings.folders.read;
  const QString playlist = c_.settings.folders.playlist;
  QDir().mkpath(playlist);
  // False when the file cannot be opened or parsed; ReadSdForm then keeps its value. The main
  // schedule is read last, so its form is the one that remains when both files are good.
  auto readBoardSchedule = [&](const QString& name, std::vector<TScheduleItem>* items) {
    QFile f(read + "/" + name);
    if (!platform::OpenStoredFile(f)) return false;
    bool sd = false;
    if (!ParseBoardSchedule(f.read(kMaxBoardScheduleBytes), c_.workspace.Names.KindNames, items, &sd)) return false;
    ReadSdForm = sd;
    return true;
  };
  std::vector<TScheduleItem> items;
  // The background list is only stored in the playlist folder; the main schedule is the one that
  // gets opened.
  if (readBoardSchedule("book_000.bgp", &items)) WriteReadList(c_.services, playlist + "/ResBackupSchdule.bgp", items);
  // Without a readable main schedule the open list stays as it was.
  if (!readBoardSchedule("main_000.pla", &items)) return;
  OpenReadSchedule(c_, items, false);
}

bool OpenReadSchedule(TUploadContext& c, const std::vector<TScheduleItem>& items, bool markSaved) {
  const QString path = c.settings.folders.playlist + "/" + kReadScheduleName;
  QDir().mkpath(c.settings.folders.playlist);
  // Written before the open list is touched, so a failed write leaves that list in place.
  if (!WriteReadList(c.services, path, items)) return false;
  TScheduleState& state = c.workspace.State;
  state.SkipSaveQuestion = true;
  c.workspace.NewList();
  const bool opened = c.workspace.OpenListFile(path);
  if (opened) {
    c.workspace.Settings.ScheduleFilePath = path;
    c.host.SetScheduleCaption(c.services.UiText("PanelName6") + " (" + platform::FileNamePart(path) + ")");
  }
  // Set after NewList and OpenListFile, so the caller's choice stands whatever they left in it,
  // and also when the opening failed.
  state.ScheduleSaved = markSaved;
  return opened;
}

bool TRemovableDriveRead::Run() {
  const QString root = ChooseDrive(c_.services, c_.host, lister_, true);
  if (root.isEmpty()) return false;
  c_.host.SetDriveCommandsEnabled(false);
  c_.host.LockMainWindow(true);
  // Emptied first because the parameter block and the schedules are later looked up here by fixed
  // names: files left by an earlier drive would be taken for this one's.
  QDir(c_.settings.folders.read).removeRecursively();
  QDir().mkpath(c_.settings.folders.read);

  // Must run before the copying: once the drive's files have replaced the program's own, no
  // difference is left to find.
  const QStringList conflicts = ConflictingFiles(root);
  bool overwrite = true;
  if (!conflicts.isEmpty()) {
    TMessageBoxArgs box;
    box.message = "\r\n" + conflicts.join(", ").left(200) + "\r\n\r\n" +
                  c_.services.UiText("UploadReadOverwrite") + "\r\n";
    box.firstCaption = c_.services.UiText("MessageButton01");
    box.secondCaption = c_.services.UiText("MessageButton02");
    box.buttonCount = 2;
    box.extraLines = 5;
    box.widthChars = 40;
    // Any other answer keeps the program's own item files but does not stop the reading.
    overwrite = c_.services.ShowMessageBox(box) == mrYes;
  }
  total_ = CopyDriveToReadFolder(root, false, overwrite);
  copied_ = 0;
  progress_.Open(c_, c_.host.DialogParent(), "Message97", total_);
  CopyDriveToReadFolder(root, true, overwrite);
  progress_.Finish(total_);
  progress_.Close();
  // The parameter block comes before the schedules, so that the board size it brings is already
  // set when the read schedule is opened.
  TakeParameterBlock();
  TakeBoardSchedules();
  c_.host.SetDriveCommandsEnabled(true);
  c_.host.LockMainWindow(false);
  return true;
}
