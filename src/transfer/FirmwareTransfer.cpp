/*
 * Turns a firmware file into an image that carries its own block count, then sends it to boards or
 * writes it for a removable drive. Both paths begin with LoadFirmwareImage, which checks the file
 * and stamps the count into the copy in memory. An upgrade runs as a board job: for each board the
 * spec request comes first, then the image in blocks, and the results add up in one
 * TFirmwareOutcome that decides how the run is logged. The progress window belongs to the transfer
 * object and is shared by the boards of a walk. The version check is a job of its own and sends no
 * image.
 */
#include "transfer/FirmwareTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "link/BoardLink.h"
#include "platform/CodePage.h"
#include "platform/EventWait.h"
#include "platform/FileNames.h"
#include "platform/SafeFile.h"
#include "platform/StoredFile.h"
#include "platform/WholeFileWriter.h"
#include "registry/BoardIdentity.h"
#include "registry/SignList.h"
#include "registry/BoardJob.h"
#include "transfer/TransferSteps.h"
#include "upload/DriveExport.h"

namespace {

constexpr char kFamilyWord[] = "KELM";
constexpr int kDriveBlockSize = 1024;
constexpr char kDriveTrailer[] = "KELM RX OK";

// QByteArray::mid gives fewer bytes, or none, past the end, so an image too short to hold the word
// compares unequal and needs no length check here.
bool WordAt(const QByteArray& image, int at) { return image.mid(at, 4) == kFamilyWord; }

// A single-byte text of the block, up to its first zero byte and at most max bytes.
QString BlockText(const QByteArray& image, int at, int max) {
  QByteArray bytes = image.mid(at, max);
  const qsizetype zero = bytes.indexOf('\0');
  if (zero >= 0) bytes.truncate(zero);
  return platform::AnsiToUnicode(bytes);
}

// Writes the count low byte first and grows the array if the two bytes do not fit: 300 (0x012C)
// becomes 2C 01. Only 16 bits are kept, which is why LoadFirmwareImage refuses more than 65,535
// blocks beforehand.
void PutCount(QByteArray& bytes, int at, int count) {
  if (bytes.size() < at + 2) bytes.resize(at + 2, '\0');
  bytes[at] = static_cast<char>(count & 0xFF);
  bytes[at + 1] = static_cast<char>((count >> 8) & 0xFF);
}

}  // namespace

// The family word opens the model text, 4 bytes into the block, so a word at 516 means base 512
// and one at 260 means base 256. Offset 516 is tried first and wins if both match; with neither,
// the defaults layout 1 and base 512 stay.
TFirmwareInfo ReadFirmwareInfo(const QByteArray& image) {
  TFirmwareInfo info;
  if (WordAt(image, 516)) {
    info.layout = 2;
    info.base = 512;
  } else if (WordAt(image, 260)) {
    info.layout = 0;
    info.base = 256;
  }
  // Read as unsigned so that versions above 127 do not turn negative; an image that ends before
  // this byte gives 0.
  info.version = info.base + 3 < image.size() ? static_cast<quint8>(image.at(info.base + 3)) : 0;
  info.model = BlockText(image, info.base + 4, 17);
  info.description = BlockText(image, info.base + 21, 27);
  // Texts cut short by the end of the image are still returned, so callers must look at this flag:
  // it needs 304 bytes with base 256 and 560 with base 512.
  info.complete = image.size() >= info.base + kFirmwareInfoSize;
  return info;
}

// Version 7 is shown as "<007> ". The split keeps the blank at the end of the first line and
// starts the second with the V; a text without " V" goes whole onto the second line, under an
// empty first one.
QString FirmwareInfoText(const TFirmwareInfo& info) {
  const QString text = "<" + QString::asprintf("%03d", info.version) + "> " + info.model + info.description;
  const qsizetype split = text.indexOf(" V");
  if (split < 0) return "\r\n" + text;
  return text.left(split + 1) + "\r\n" + text.mid(split + 1);
}

int FirmwareCountOffset(int layout) { return layout == 0 ? 256 : 512; }

// Fills the caller's image only after every check has passed, so a refused file leaves it
// unchanged. The block count is rounded up, 1025 bytes in blocks of 1024 making 2, and holds only
// for the blockSize given here, which must be above zero.
TFirmwareImageError LoadFirmwareImage(const QString& path, int blockSize, TFirmwareImage* image) {
  if (path.trimmed().isEmpty() || !QFileInfo::exists(path)) return TFirmwareImageError::Missing;
  QFile file(path);
  if (!platform::OpenStoredFile(file)) return TFirmwareImageError::Unreadable;
  // More blocks than a transfer can count: refused by its size, before anything is read.
  const qint64 blocks = (file.size() + blockSize - 1) / blockSize;
  if (blocks > kMaxFirmwareBlocks) return TFirmwareImageError::TooManyBlocks;
  const QByteArray bytes = file.read(file.size());
  // An empty file counts as unreadable, and so does one that delivers fewer bytes than its size
  // promised: part of an image must never be sent.
  if (bytes.isEmpty() || bytes.size() != file.size() || file.error() != QFileDevice::NoError)
    return TFirmwareImageError::Unreadable;
  const TFirmwareInfo info = ReadFirmwareInfo(bytes);
  if (!info.complete) return TFirmwareImageError::TooShort;
  image->bytes = bytes;
  image->blockSize = blockSize;
  image->blockCount = static_cast<int>(blocks);
  image->layout = info.layout;
  // The count goes into the copy in memory, the file on disk stays as it is. The completeness
  // check above guarantees that the two bytes lie inside the image, so PutCount cannot lengthen it
  // and blockCount stays right.
  PutCount(image->bytes, FirmwareCountOffset(info.layout), image->blockCount);
  return TFirmwareImageError::None;
}

void ShowFirmwareImageError(TAppServices& services, const QString& path, TFirmwareImageError error) {
  const QString name = platform::FileNamePart(path);
  QString text;
  switch (error) {
    case TFirmwareImageError::None: return;
    case TFirmwareImageError::Missing: text = name + " " + services.UiText("Message06"); break;
    case TFirmwareImageError::Unreadable: text = name + " " + services.UiText("Message31"); break;
    case TFirmwareImageError::TooShort:
      text = services.UiText("TransferFirmwareShort").arg(name).arg(FirmwareCountOffset(0) + kFirmwareInfoSize);
      break;
    case TFirmwareImageError::TooManyBlocks: text = services.UiText("TransferFirmwareTooLong").arg(name); break;
  }
  ShowNotice(services, text);
}

// An image of 2500 bytes has 3 blocks, so the result is 4096 bytes: the image, zeros up to 3072,
// then the trailer block. The image must have been loaded with kDriveBlockSize, since blockCount
// is multiplied by that size here.
QByteArray DriveFirmwareFile(const TFirmwareImage& image) {
  const int blocks = image.blockCount;
  QByteArray file(static_cast<qsizetype>(blocks + 1) * kDriveBlockSize, '\0');
  file.replace(0, image.bytes.size(), image.bytes);
  // The length leaves out the literal's closing zero, and as many bytes are replaced as are put
  // in, so the file keeps its size.
  file.replace(static_cast<qsizetype>(blocks) * kDriveBlockSize, static_cast<qsizetype>(sizeof(kDriveTrailer) - 1),
               QByteArray(kDriveTrailer));
  return file;
}

TFirmwareTransfer::TFirmwareTransfer(TTransferContext context) : c_(context) {}

// ---------------------------------------------------------------- version check

bool TFirmwareTransfer::QueryVersion(const TBoardContext& board, bool failureBox) {
  TAppServices& services = c_.services();
  TBoardLink& link = c_.link();
  const TExchangeResult sent =
      SendLoggedExchange(services, link, board, kVersionQuery, kSpecMarker, services.UiText("Message60"));
  // Without a good first reply there is nothing to follow up. Once it has come the method returns
  // true, whatever the follow-up finds.
  if (!sent) return false;
  TFollowUpTexts texts;
  texts.label = "KELM ";
  texts.failCode = 0x80;
  texts.successText = services.UiText("Message60") + " OK]";
  texts.failureText = services.UiText("Message60") + " FAIL]";
  texts.showBoxOnFailure = failureBox;
  BoardTypeFollowUp(link, services, board.logPrefix, texts, sent);
  return true;
}

bool TFirmwareTransfer::VersionCheck(int comboIndex, const QString& comboText) {
  TAppServices& services = c_.services();
  TBoardLink& link = c_.link();
  // Set by the target step and read in the board step, which comes after it in the same job.
  bool groupEntry = false;
  bool success = false;
  TBoardJob job;
  job.policy = TWalkPolicy::Query;
  job.choice = TTargetChoice{comboIndex, comboText};
  job.steps = {TJobStep::Of(TJobStep::Target), TJobStep::Checked([&](TCommandTarget& target) {
                 if (target.kind != TCommandTarget::Group) return true;
                 // A group is asked through its first sign only.
                 groupEntry = true;
                 const auto& signs = c_.upload.signs;
                 int first = -1;
                 for (int i = 0; i < static_cast<int>(signs.size()) && first < 0; ++i)
                   if (SignGroupText(signs[static_cast<size_t>(i)]) == target.group) first = i;
                 // A group without a sign in the list ends the job here, before a board is asked,
                 // and success stays false.
                 if (first < 0) return false;
                 // From here on the job sees a single sign, so one board is asked instead of the
                 // whole group.
                 target.kind = TCommandTarget::Sign;
                 target.recordIndex = first;
                 return true;
               })};
  job.step = [&](const TBoardContext& board) {
    // A group's sign shows its version, not the box of a failed second reply.
    success = QueryVersion(board, !groupEntry);
    return success ? TStepResult::Ok : TStepResult::Failed;
  };
  RunBoardJob(link, services, c_.upload.signs, job);
  return success;
}

// ---------------------------------------------------------------- upgrade

TBlockResult TFirmwareTransfer::SendImage(const TBoardContext& board, const TFirmwareImage& image,
                                          const TFirmwareSendOptions& o) {
  TAppServices& services = c_.services();
  TBlockJob job;
  job.instance = TFileInstance::Firmware;
  job.data = image.bytes;
  job.command = 0x9F;
  job.blockSize = image.blockSize;
  job.linkKind = board.linkKind;
  job.address = board.frameAddress;
  job.logPrefix = board.logPrefix;
  // Only the total written in the frames changes with this option; the data and block size still
  // come from the image.
  job.frameBlockTotal = o.frameBlockTotal;
  job.showErrorBox = o.showErrorBox;
  job.okText = o.label + " [OK]";
  job.failText = o.label + " [FAIL]";
  job.boxText = o.label + " " + services.UiText("Message44");
  const TUploadSettings& u = c_.upload.settings;
  // Every block waits for its reply (never in windows): a windowed frame would carry no CRC.
  TBlockTransfer transfer(services, c_.link(), {u.SvrCommRepeat, u.LanDelayTime, 1, true}, &progress_);
  uint32_t base = 0;
  return transfer.SendFileInBlocks(job, base);
}

TStepResult TFirmwareTransfer::UpgradeBoard(const TBoardContext& board, bool groupWalk, const TSpecQuery& query,
                                            const TFirmwareImage& image, const QString& label,
                                            TFirmwareOutcome& outcome) {
  TAppServices& services = c_.services();
  TBoardLink& link = c_.link();
  if (!board.singleBoard() && progress_.IsOpen()) {
    const QString name = BoardSignName(board, c_.upload.signs);
    progress_.SetSignLine(services.UiText("FormSignInputLabel3") + " " + TrimRight(name.left(20)));
    progress_.SetBoardCount(board.position, board.boards);
  }
  progress_.SetFilePercent(0);
  const TExchangeResult spec = SendSpecRequest(services, link, board, query, false);
  // Whether the board stops its display for the image, it says itself: a spec reply that names no
  // model is followed by the version query.
  std::optional<TBoardIdentity> said;
  // Stays empty when the spec request failed, and the code below returns in that case before it is
  // used.
  if (spec) said = BoardIdentityOf(link, services, board, spec);
  if (!spec || OperatorCancelled(link)) {
    // A cancel at this point also counts the board as failed, since it received no image; the
    // difference is that it ends the walk, while a plain failure lets the job decide about the
    // next board.
    ++outcome.boardsFailed;
    if (!OperatorCancelled(link)) return TStepResult::Failed;
    outcome.cancelled = true;
    return TStepResult::StopWalk;
  }
  TFirmwareSendOptions options;
  // The link's box is allowed for a single board only, not for a sign reached through a group or
  // for one of several.
  options.showErrorBox = board.singleBoard() && !groupWalk;
  options.label = label;
  const TBlockResult r = SendImage(board, image, options);
  // Taken right after the image, so that the display command below cannot change how this board is
  // judged.
  const bool cancelled = link.CancelRequested();
  // A KELM-G board stops its display for the image: an image that did not get through (cancelled,
  // refused, or a block that used up its tries) must not leave it dark.
  if (SaidKelmG(said) && (cancelled || !r.ok)) {
    const TBoardLink::TCancelSuspension clean(link);
    StartDisplay(services, link, board);
  }
  // An image that got through counts as upgraded even if Cancel was pressed meanwhile; Upgrade
  // then learns of the cancel from the walk's own result.
  if (r.ok) {
    ++outcome.boardsUpgraded;
    return TStepResult::Ok;
  }
  ++outcome.boardsFailed;
  if (cancelled) {
    outcome.cancelled = true;
    return TStepResult::StopWalk;
  }
  return TStepResult::Failed;
}

TFirmwareOutcome TFirmwareTransfer::Upgrade(int comboIndex, const QString& comboText, const TWindowLock& lock) {
  return Upgrade(c_.settings.LastFirmwarePathFile, comboIndex, comboText, lock);
}

TFirmwareOutcome TFirmwareTransfer::Upgrade(const QString& path, int comboIndex, const QString& comboText,
                                            const TWindowLock& lock) {
  TFirmwareOutcome outcome;
  TAppServices& services = c_.services();
  TBoardLink& link = c_.link();
  // The same size is used to count the blocks and to cut them in SendImage, so the count stamped
  // in the image matches what is sent.
  const int blockSize = c_.upload.settings.PacketKind == 0 ? 512 : 1024;
  TFirmwareImage image;
  const QString name = platform::FileNamePart(path);
  const QString label = name + " " + services.UiText("Message30");

  TBoardJob job;
  job.policy = TWalkPolicy::Transfer;
  job.choice = TTargetChoice{comboIndex, comboText};
  // The file is loaded as the first step, so a bad file is refused before a target is settled or
  // the window locked.
  job.steps = {TJobStep::Checked([&] {
                 const TFirmwareImageError error = LoadFirmwareImage(path, blockSize, &image);
                 if (error == TFirmwareImageError::None) return true;
                 ShowFirmwareImageError(services, path, error);
                 return false;
               }),
               TJobStep::Of(TJobStep::Target), TJobStep::Of(TJobStep::Start)};
  job.begin = [&] {
    // Marks that the window is locked and the progress open. Upgrade undoes both at its end only
    // if this was set.
    outcome.started = true;
    lock.Disable();
    progress_.Open(link, c_.ProgressOwner(), QString(), link.settings.MultiComm == 1, 1, name);
    progress_.HideCountLine();
  };
  // Firmware never goes compressed, and the boards are told so.
  job.spec = TSpecInputs{c_.upload.board.ProgramType, c_.upload.versionParts, TSpecCompression::Never};
  // The lambdas hold references to locals of this method, so the job must finish inside
  // RunBoardJob.
  job.step = [&](const TBoardContext& board) {
    return UpgradeBoard(board, board.targetKind == TCommandTarget::Group, board.run->query, image, label, outcome);
  };
  const TCommandLoopResult walk = RunBoardJob(link, services, c_.upload.signs, job);
  // A job refused in its steps never reached begin, so there is nothing to close, unlock or log.
  if (!outcome.started) return outcome;
  // A cancel between two boards ends the walk before the next one.
  outcome.cancelled = outcome.cancelled || walk.CancelledByOperator();

  // The end shows what became of the boards, not a full bar after a failure: every board the walk
  // was to serve counts, also those it never reached.
  const bool allUpgraded = outcome.boardsUpgraded == walk.boards && walk.boards > 0;
  // With 2 of 3 boards upgraded the bars stay where they are and the end line is red. The test for
  // zero boards keeps 0 of 0 from counting as success.
  if (allUpgraded) {
    progress_.SetTotalPercent(100);
    progress_.SetFilePercent(100);
  }
  if (outcome.cancelled) LogWalkCancelled(services, label, c_.upload.signs, walk);
  services.WriteLog("", services.UiText("TransferFirmwareEnd").arg(label).arg(outcome.boardsUpgraded).arg(walk.boards),
                    allUpgraded ? clBlack : clRed);
  platform::PumpFor(100);
  progress_.Close();
  lock.Enable();
  return outcome;
}

// ---------------------------------------------------------------- removable drive

bool TFirmwareTransfer::ExportToDrive(const TDriveLister& lister, const TWindowLock& lock, const QString& chosen) {
  TAppServices& services = c_.services();
  const QString root = ChooseDrive(services, c_.upload.host, lister ? lister : c_.driveLister, false);
  if (root.isEmpty()) return false;
  // From here every way out has to enable the window again, which is why the early returns below
  // go through fail or repeat its steps.
  lock.Disable();
  const QString path = chosen.isEmpty() ? c_.settings.LastFirmwarePathFile : chosen;
  const QString name = platform::FileNamePart(path);
  TDriveCopyProgress progress;
  progress.Open(c_.upload, c_.ProgressOwner(), "Message82", 1, "Firmware SD Memory Data");
  auto fail = [&](const QString& text) {
    progress.Close();
    ShowNotice(services, text);
    lock.Enable();
    return false;
  };
  TFirmwareImage image;
  // The drive file has fixed blocks of 1024 bytes, whatever packet size is set for the link.
  const TFirmwareImageError error = LoadFirmwareImage(path, kDriveBlockSize, &image);
  // These two errors have texts of their own; a missing or unreadable file shares the general
  // message below.
  if (error == TFirmwareImageError::TooShort || error == TFirmwareImageError::TooManyBlocks) {
    progress.Close();
    ShowFirmwareImageError(services, path, error);
    lock.Enable();
    return false;
  }
  if (error != TFirmwareImageError::None) return fail(name + " " + services.UiText("Message31"));
  const QString written = c_.upload.settings.folders.write + "/" + kDriveFirmwareName;
  QDir().mkpath(c_.upload.settings.folders.write);
  // The image is first written whole in the write folder and copied from there, so a failure here
  // leaves the drive untouched.
  if (!WriteFileWhole(written, DriveFirmwareFile(image))) return fail(name + " " + services.UiText("Message31"));
  // The drive's old image goes only once the new one is on the drive whole.
  const QString target = root + "/" + kDriveFirmwareName;
  QString copyError;
  const bool copied = platform::CopyWholeFile(written, target, &copyError);
  progress.Step(kDriveFirmwareName, 1, 1);
  progress.Finish(1);
  progress.Close();
  // A copy that did not reach the drive is not reported as done: the board would find no image.
  if (copied) services.WriteLog("", name + " Firmeare File [USB COPY OK]", clBlack);
  else services.WriteLog("", services.UiText("TransferDriveCopyFailed").arg(name) + " " + copyError, clRed);
  lock.Enable();
  return copied;
}
