/*
 * Lists, fetches and deletes the files a board keeps, and brings fetched ones into the program's
 * own folders. ReadList notes the size of each listed file and FetchOne notes which fetches broke
 * off; IsCompleteFetch puts both together when CopyFetchedFiles decides what may replace a program
 * file. FetchDisplayList reads the board's list into DisplayRecords, which then tells which item
 * files to fetch and later which to copy. OpenDisplayList is the closing step: it copies, reads
 * the list again and opens it as the schedule. The exchanges with the board run as steps of
 * OnSingleBoard.
 */
#include "transfer/ControllerFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "link/BoardLink.h"
#include "link/DeviceText.h"
#include "platform/FileNames.h"
#include "platform/StoredFile.h"
#include "platform/WholeFileWriter.h"
#include "schedule/ScheduleCodes.h"
#include "registry/BoardJob.h"
#include "transfer/TransferSteps.h"
#include "upload/BoardSchedule.h"

namespace {

constexpr quint8 kCmdReadFileList = 0x62;
constexpr quint8 kCmdFetchFileBlock = 0x63;
constexpr quint8 kCmdDeleteFiles = 0x64;
constexpr quint8 kFileDisplayStop = 2;
constexpr int kFileSlots = 256;
// Rounded up, so a last page that is only partly filled counts as a page.
constexpr int kMaxListPages = (kFileSlots + kFileListPageSize - 1) / kFileListPageSize;
// Decides between the video and the image folder when copying. The entries are in lower case with
// their dot, as LowerExtension returns them.
const QStringList kMovieExtensions = {".frm", ".ani", ".avi", ".mpeg", ".mpg", ".wmv"};

// Lowest byte first: 0x01020304 is appended as 04 03 02 01.
void PutLe32(QByteArray& b, quint32 v) {
  for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The bytes come without an end mark; the request builders add two zero bytes behind each name.
QByteArray DeviceBytes(const QString& name) {
  const TDeviceText text = ToDeviceText(name);
  return QByteArray(reinterpret_cast<const char*>(text.data()), static_cast<qsizetype>(text.size()));
}

// The dot is part of the result: "A.BMP" gives ".bmp", and a name without a dot gives an empty
// string.
QString LowerExtension(const QString& name) {
  const qsizetype dot = name.lastIndexOf('.');
  return dot < 0 ? QString() : name.mid(dot).toLower();
}

// Compared a block at a time, the sizes first: neither file is held whole.
bool SameContents(const QString& a, const QString& b) { return platform::SameStoredFileContents(a, b); }

// The largest fetched list read: ten times the largest a board keeps (1,024 items with their
// dates and long names), for what an older board adds behind them. A larger file is no list.
constexpr qint64 kMaxDisplayListBytes = 10 * qint64(kMaxBoardScheduleBytes);

}  // namespace

// Only the request for block 0 names the file; later ones carry just the count and the index, 8
// bytes. A file's blocks must therefore be asked for from 0 upwards.
QByteArray FileBlockRequest(quint32 blockCount, quint32 blockIndex, const QString& name) {
  QByteArray request;
  PutLe32(request, blockCount);
  PutLe32(request, blockIndex);
  if (blockIndex == 0) request += DeviceBytes(name) + QByteArray(2, '\0');
  return request;
}

// The first byte is the number of names that follow. Names beyond kDeleteLimit are dropped, so a
// caller with more must pass them in portions; an empty list gives the single byte 0.
QByteArray FileDeleteRequest(const QStringList& names) {
  const int count = std::min<int>(kDeleteLimit, static_cast<int>(names.size()));
  QByteArray request(1, static_cast<char>(count));
  for (int k = 0; k < count; ++k) request += DeviceBytes(names[k]) + QByteArray(2, '\0');
  return request;
}

TControllerFiles::TControllerFiles(TTransferContext context) : c_(context) {}

template <typename Step>
void TControllerFiles::OnSingleBoard(Step step) {
  // The file list always talks to the single board of the link settings, also in sign-list mode.
  TBoardJob job;
  // The steps hand their results back through variables captured by reference, which the callers
  // preset to false, so a step that never ran reads as a failure.
  job.step = [&](const TBoardContext& board) { return step(board) ? TStepResult::Ok : TStepResult::Failed; };
  RunBoardJob(c_.link(), c_.services(), c_.upload.signs, job);
}

namespace {

TExchangeResult SendFileRequest(TBoardLink& link, const TBoardContext& board, quint8 command, const QByteArray& data) {
  return link.SendDataCommand(board.linkKind, board.frameAddress, board.noReplyBox, command, 0, 0, ByteSpan(data));
}

// Kept apart from the sending because FetchBlock can tell [OK] from [FAIL] only after it has
// checked and stored the block.
void LogFileRequest(TAppServices& services, const TBoardContext& board, bool ok, const QString& packetText) {
  services.WriteLog(board.logPrefix, services.UiText("LogMessage75") + "[" + (ok ? "OK]" : "FAIL]") + packetText,
                    ok ? clBlack : clRed);
}

bool FileRequest(TAppServices& services, TBoardLink& link, const TBoardContext& board, quint8 command,
                 const QByteArray& data) {
  const TExchangeResult sent = SendFileRequest(link, board, command, data);
  LogFileRequest(services, board, sent.good, sent.packetText);
  return sent.good;
}

// Rounded up: one byte more than two blocks makes 3, and size 0 makes 0. The sum is done in 64
// bits because a size near the 32-bit limit would wrap when the block size is added.
quint32 FetchBlockCount(quint32 size) {
  return static_cast<quint32>((static_cast<quint64>(size) + kFetchBlockSize - 1) / kFetchBlockSize);
}

// The bytes block index of a file of size bytes holds: a whole block, or what is left for the last.
qint64 FetchBlockLength(quint32 size, quint32 index) {
  // For a file of two blocks and 5 bytes, indexes 0 and 1 give a whole block and index 2 gives 5.
  // The index must lie below FetchBlockCount, otherwise the result is zero or negative.
  return std::min<qint64>(kFetchBlockSize, static_cast<qint64>(size) - static_cast<qint64>(index) * kFetchBlockSize);
}

}  // namespace

bool TControllerFiles::ReadList(std::vector<TListedFile>* lines) {
  TBoardLink& link = c_.link();
  const TBoardData& board = link.board;  // the pages' entries, as the link took them
  bool lastOk = false;
  OnSingleBoard([&](const TBoardContext& b) {
    // The first page is asked for on its own, because the number of further pages is worked out
    // from the file count the link holds after it.
    lastOk = FileRequest(c_.services(), link, b, kCmdReadFileList, QByteArray(1, '\0'));
    if (!lastOk) return false;
    // Pages beyond the list's 256 entries have no room: they are not asked for.
    const int pages = std::min(kMaxListPages, (board.BoardFileCount + kFileListPageSize - 1) / kFileListPageSize);
    // A cancel between two pages leaves lastOk true, so the pages received so far still become the
    // list. A page that fails makes the whole read fail.
    for (int p = 1; p < pages && !link.CancelRequested(); ++p) {
      lastOk = FileRequest(c_.services(), link, b, kCmdReadFileList, QByteArray(1, static_cast<char>(p & 0xFF)));
      if (!lastOk) break;
    }
    return lastOk;
  });
  // Returning before the clear keeps the caller's lines and the sizes of the last good listing.
  if (!lastOk) return false;
  lines->clear();
  listedSizes_.clear();
  const int received = std::min(board.BoardFileCursor, kFileSlots);
  for (int e = 0; e < received; ++e) {
    const QString name = board.BoardFileNames[static_cast<size_t>(e)].left(70);
    if (name.isEmpty() || name == " ") continue;
    // The entry's number in the board's list is kept, so skipped blank names leave gaps in the
    // numbers.
    lines->push_back({e, name, board.BoardFileSizes[static_cast<size_t>(e)]});
    // Keyed by the name the file gets in the folder, since IsCompleteFetch is asked with names
    // found there. If two board names come to the same folder name, the later size stands.
    listedSizes_.insert(SafeFetchFileName(name), lines->back().size);
  }
  return true;
}

bool TControllerFiles::FetchBlock(const TBoardContext& b, const TListedFile& file, quint32 index,
                                  platform::TWholeFileWriter& writer) {
  TAppServices& services = c_.services();
  TBoardLink& link = c_.link();
  const TExchangeResult sent =
      SendFileRequest(link, b, kCmdFetchFileBlock, FileBlockRequest(FetchBlockCount(file.size), index, file.name));
  const bool answered = sent.good;
  // Only the block asked for, with the bytes the listed size gives it, has its place in the file:
  // another block or a short one would land in the wrong place or past the file's end.
  const TBoardData::TFetchedBlock& got = link.board.FetchedBlock;
  const qint64 expected = FetchBlockLength(file.size, index);
  const bool fits = answered && got.came && got.index == index && got.bytes.size() == expected;
  // Write runs only for a block that fits, so a wrong one never reaches the file.
  const bool ok = fits && writer.Write(got.bytes);
  LogFileRequest(services, b, ok, sent.packetText);
  // Written only when the board did answer but with another block or length; a missing answer
  // shows in the request's own line.
  if (answered && !fits)
    services.WriteLog(b.logPrefix, services.UiText("TransferFetchWrongBlock")
                                       .arg(file.name, QString::number(index), QString::number(got.index),
                                            QString::number(got.bytes.size()), QString::number(expected)),
                      clRed);
  return ok;
}

bool TControllerFiles::FetchOne(const TBoardContext& b, const TListedFile& file) {
  TAppServices& services = c_.services();
  TBoardLink& link = c_.link();
  const quint32 blocks = FetchBlockCount(file.size);
  if (blocks == 0) return true;  // an empty file has no block to ask for
  const QString name = SafeFetchFileName(file.name);
  if (name.isEmpty()) {
    services.WriteLog(b.logPrefix, services.UiText("TransferFetchNoName").arg(file.name), clRed);
    return false;
  }
  // The blocks go to a file beside the folder's one, which they replace only once all have come.
  platform::TWholeFileWriter writer(KelmPath(name));
  bool whole = writer.Open();
  // The blocks go in ascending order because the writer gets no position with them, and block 0
  // carries the name. The first failure or a cancel ends the loop.
  for (quint32 k = 0; whole && k < blocks; ++k) whole = !link.CancelRequested() && FetchBlock(b, file, k, writer);
  // Commit is reached only with every block written; otherwise the folder's former file stays.
  whole = whole && writer.Commit();
  if (!writer.ErrorString().isEmpty())
    services.WriteLog(b.logPrefix, services.UiText("TransferFetchWriteFailed").arg(KelmPath(name), writer.ErrorString()),
                      clRed);
  if (!whole) {
    // The former file may still lie in the folder, perhaps with the very size listed, so the size
    // alone could not show that this fetch failed. The name stays marked until a later fetch
    // succeeds.
    unfinished_.insert(name);
    services.WriteLog(b.logPrefix, services.UiText("TransferFetchKept").arg(name), clRed);
    return false;
  }
  unfinished_.remove(name);
  services.WriteLog(b.logPrefix, services.UiText("TransferFetchDone").arg(name, QString::number(file.size)), clBlack);
  return true;
}

void TControllerFiles::FetchFiles(const std::vector<TListedFile>& files) {
  TBoardLink& link = c_.link();
  QDir().mkpath(c_.settings.kelmFolder);
  OnSingleBoard([&](const TBoardContext& b) {
    // Files are fetched only once the board has confirmed the stop, but the display is started
    // again in either case.
    if (StopDisplay(c_.services(), link, b, kFileDisplayStop)) {
      link.WaitForReply(30);
      for (const TListedFile& file : files) {
        if (link.CancelRequested()) break;
        // The result is not used: a file that fails is logged and marked by FetchOne, and the next
        // one is still tried.
        FetchOne(b, file);
      }
    }
    // The board shows again also after a failed block or a cancel.
    const TBoardLink::TCancelSuspension clean(link);
    StartDisplay(c_.services(), link, b);
    return true;
  });
}

bool TControllerFiles::DeleteFiles(const std::vector<TListedFile>& files) {
  TAppServices& services = c_.services();
  TBoardLink& link = c_.link();
  QStringList names;
  for (const TListedFile& f : files) names << f.name;
  qsizetype deleted = 0;
  bool ok = false;
  OnSingleBoard([&](const TBoardContext& b) {
    // A request carries 13 names: more ticked files take more requests (none ticked: one empty).
    do {
      ok = FileRequest(services, link, b, kCmdDeleteFiles, FileDeleteRequest(names.mid(deleted, kDeleteLimit)));
      // Counts only what the board has confirmed. With 20 names the requests carry 13 and 7, and
      // deleted goes to 13 and then, held by the minimum, to 20.
      if (ok) deleted = std::min(names.size(), deleted + kDeleteLimit);
    } while (ok && deleted < names.size() && !link.CancelRequested());
    return ok;
  });
  if (deleted < names.size())
    services.WriteLog("", services.UiText("TransferDeleteLeft").arg(QString::number(names.size()),
                                                                          QString::number(names.size() - deleted)),
                      clRed);
  // After a cancel ok may still be true, so the count has to agree as well.
  return ok && deleted == names.size();
}

TDisplayListRead TControllerFiles::ReadDisplayList() {
  TAppServices& services = c_.services();
  const QString path = KelmPath(kBoardScheduleName);
  const platform::TStoredFileBytes read = platform::ReadStoredFileWhole(path, kMaxDisplayListBytes);
  if (read.Refused()) {
    ShowNotice(services, services.UiText("TransferListNotRead").arg(kBoardScheduleName, read.reason));
    return TDisplayListRead::Missing;
  }
  if (!read.Read()) {
    ShowNotice(services, QString(kBoardScheduleName) + " " + services.UiText("Message06"));
    return TDisplayListRead::Missing;
  }
  const QByteArray& bytes = read.bytes;
  auto shortList = [&] {
    ShowNotice(services, services.UiText("TransferListShort").arg(kBoardScheduleName));
    return TDisplayListRead::Short;
  };
  // Must come before the reads at offsets 8 to 10, which need the whole header.
  if (bytes.size() < kBoardScheduleHeaderSize) return shortList();
  TBoardScheduleOptions o;
  // Both flags sit in the byte at offset 10 and both go into the options that BoardRecordSize
  // works from, so they have to be known before the length can be checked. A value of 6 sets both.
  o.dateWindows = (static_cast<quint8>(bytes.at(10)) & 2) != 0;
  o.longNames = (static_cast<quint8>(bytes.at(10)) & 4) != 0;
  // The count is the sum of two byte values, not one 16-bit number: 200 and 100 make 300 records.
  // Bytes behind the last record are accepted.
  const int count = static_cast<quint8>(bytes.at(8)) + static_cast<quint8>(bytes.at(9));
  if (bytes.size() < kBoardScheduleHeaderSize + static_cast<qint64>(count) * BoardRecordSize(o)) return shortList();
  bool sd = false;
  if (!ParseBoardSchedule(bytes, c_.upload.workspace.Names.KindNames, &DisplayRecords, &sd)) return shortList();
  // Set only after a successful parse, so both describe the list last read whole.
  DisplayListSd = sd;
  DisplayListNamed = o.longNames;
  return TDisplayListRead::Read;
}

void TControllerFiles::FetchDisplayList(const std::vector<TListedFile>& lines) {
  TBoardLink& link = c_.link();
  QDir().mkpath(c_.settings.kelmFolder);
  // Gives null for a name the listing lacks. The pointer goes into lines, which stays unchanged
  // during the job.
  auto lineNamed = [&](const QString& name) -> const TListedFile* {
    for (const TListedFile& l : lines)
      if (l.name == name) return &l;
    return nullptr;
  };
  OnSingleBoard([&](const TBoardContext& b) {
    const TListedFile* list = nullptr;
    if (StopDisplay(c_.services(), link, b, kFileDisplayStop)) {
      link.WaitForReply(30);
      list = lineNamed(kBoardScheduleName);
    }
    if (list) {
      FetchOne(b, *list);
      // What the folder holds now (the fetch's, or an earlier one's) is the list.
      if (ReadDisplayList() == TDisplayListRead::Read) {
        const QStringList& kindNames = c_.upload.workspace.Names.KindNames;
        for (const TScheduleItem& item : DisplayRecords) {
          if (link.CancelRequested()) break;
          // Empty records and general messages name no file on the board.
          if (item.Kind == kindEmpty || IsGeneralMessageKind(item.Kind)) continue;
          // An item file missing from the listing is passed over without a message.
          if (const TListedFile* file = lineNamed(WithoutKindPrefix(item, kindNames))) FetchOne(b, *file);
        }
      }
    }
    const TBoardLink::TCancelSuspension clean(link);
    // Reached also when the stop failed or the board lists no schedule, so the display is not left
    // stopped.
    StartDisplay(c_.services(), link, b);
    return true;
  });
}

// Brings each record's name into the form the file has in the folder before comparing: without
// kind prefix and path, as a device name, and with .bmp, .jpg and .gif turned into .img. A record
// ending in .jpg thus matches the fetched .img of the same stem.
bool TControllerFiles::IsListedItemFile(const QString& name) const {
  const QStringList& kindNames = c_.upload.workspace.Names.KindNames;
  for (const TScheduleItem& item : DisplayRecords) {
    if (item.Kind == kindEmpty) continue;
    QString candidate = DeviceFileName(platform::FileNamePart(WithoutKindPrefix(item, kindNames)));
    const QString ext = LowerExtension(candidate);
    if (ext == ".bmp" || ext == ".jpg" || ext == ".gif") candidate = candidate.left(candidate.size() - ext.size()) + ".img";
    if (candidate == name) return true;
  }
  return false;
}

int TControllerFiles::CopyFetchedFiles(const QString& folder) {
  TAppServices& services = c_.services();
  // An empty path would make QDir stand for the current directory, whose files would then be taken
  // for fetched ones.
  if (folder.trimmed().isEmpty()) return 0;
  const TUploadFolders& f = c_.upload.settings.folders;
  const QDir dir(folder);
  const QStringList names = dir.entryList(QDir::Files, QDir::Name);
  // The program's own parameter block and font data are replaced only when the operator agrees.
  QStringList conflicts;
  for (const QString& name : names) {
    const QString ext = LowerExtension(name);
    const QString own = f.sys + "/" + name;
    // Works in two passes so that one question covers all the conflicts. A file that did not come
    // whole is left out here, because the second pass will not copy it either.
    const bool copies = (ext == ".set" || ext == ".fnt") && IsCompleteFetch(name, QFileInfo(dir.filePath(name)).size());
    if (copies && QFileInfo::exists(own) && !SameContents(dir.filePath(name), own)) conflicts << name;
  }
  bool replace = true;
  if (!conflicts.isEmpty()) {
    TMessageBoxArgs box;
    box.message = "\r\n" + conflicts.join(", ").left(200) + "\r\n\r\n" +
                  services.UiText("TransferReplaceProgramFiles") + "\r\n";
    box.firstCaption = services.UiText("MessageButton01");
    box.secondCaption = services.UiText("MessageButton02");
    box.buttonCount = 2;
    box.extraLines = 5;
    box.widthChars = 40;
    // Any other answer keeps the conflicting files; .set and .fnt files without a conflict are
    // still copied.
    replace = services.ShowMessageBox(box) == mrYes;
  }
  const int total = static_cast<int>(DisplayRecords.size());
  int copied = 0;
  for (const QString& name : names) {
    const QString ext = LowerExtension(name);
    QString target;
    bool counted = false;
    if (IsItemFileExtension(ext)) {
      if (!IsListedItemFile(name)) continue;
      target = (kMovieExtensions.contains(ext) ? f.video : f.image) + "/" + name;
      // Only item files count. OpenDisplayList takes a result of 0 to mean that nothing the list
      // needs was copied, which a copied .set file must not hide.
      counted = true;
    } else if (ext == ".set" || ext == ".fnt") {
      if (conflicts.contains(name) && !replace) continue;
      target = f.sys + "/" + name;
    } else {
      continue;
    }
    // A fetch that did not come whole replaces nothing; a copy that fails keeps what was there.
    if (!IsCompleteFetch(name, QFileInfo(dir.filePath(name)).size())) {
      services.WriteLog("", services.UiText("TransferCopyNotWhole").arg(name), clRed);
      continue;
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    QString error;
    if (!platform::CopyWholeFile(dir.filePath(name), target, &error)) {
      services.WriteLog("", services.UiText("TransferCopyFailed").arg(target, error), clRed);
      continue;
    }
    if (counted) {
      ++copied;
      ++CopiedFileCount;
    }
    progress_.Step(name, CopiedFileCount, total);
  }
  return copied;
}

// A name that was never listed passes, since there is no size to hold it against. A file listed
// with 5000 bytes and found with 4096 does not.
bool TControllerFiles::IsCompleteFetch(const QString& name, qint64 size) const {
  if (unfinished_.contains(name)) return false;
  const auto listed = listedSizes_.constFind(name);
  return listed == listedSizes_.constEnd() || static_cast<qint64>(*listed) == size;
}

bool TControllerFiles::OpenDisplayList() {
  // Only a list fetched while this window is open is opened; before that only .set and .fnt go.
  const bool fetched = !DisplayRecords.empty();
  const int total = static_cast<int>(DisplayRecords.size());
  CopiedFileCount = 0;
  progress_.Open(c_.upload, c_.ProgressOwner(), "Message97", total, "KELM Data");
  // Runs even without a fetched list: DisplayRecords is then empty, so no item file matches and
  // only .set and .fnt files can be copied.
  const int copied = CopyFetchedFiles(c_.settings.kelmFolder);
  progress_.Finish(total);
  progress_.Close();
  // A list whose records name no file (text messages only) needs no copied file to be opened.
  bool namesFiles = false;
  for (const TScheduleItem& item : DisplayRecords)
    namesFiles = namesFiles || (item.Kind != kindEmpty && !IsGeneralMessageKind(item.Kind));
  if (!fetched || !QFileInfo::exists(KelmPath(kBoardScheduleName))) return false;
  if (copied == 0 && namesFiles) {
    // Nothing happened: the operator is told why.
    const char* why = DisplayListNamed ? "TransferListFilesNotFetched" : "TransferListWithoutNames";
    ShowNotice(c_.services(), c_.services().UiText(why).arg(kBoardScheduleName));
    return false;
  }
  // Read anew from the folder, which replaces DisplayRecords with what the file holds now.
  if (ReadDisplayList() != TDisplayListRead::Read) return false;
  // Asked last, so the operator is not troubled about the open schedule when there is no list to
  // put in its place.
  if (!c_.host.AskBeforeScheduleGoes()) return false;
  return OpenReadSchedule(c_.upload, DisplayRecords, true);
}
