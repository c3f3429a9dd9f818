#include "control/InfoTextSend.h"

#include <QFile>
#include <QFileInfo>

#include "appcore/TextNumbers.h"
#include "link/BoardLink.h"
#include "link/DeviceText.h"
#include "link/Firmware.h"
#include "platform/FileNames.h"
#include "platform/StoredFile.h"
#include "registry/BoardJob.h"
#include "transfer/TransferSteps.h"
#include "upload/BlockTransfer.h"
#include "upload/BoardSchedule.h"
#include "upload/UploadProgress.h"

namespace {

constexpr quint8 kInfoClass = 16;
constexpr quint8 kMovieClass = 1;
constexpr quint8 kStopEffect = 1;
constexpr quint8 kInfoSpeed = 50;
constexpr int kFlagsByte = 10;
constexpr int kClockBlockSize = 1024;

// The display start goes out on a clean flag: a cancel (the operator's, or the one a refusing
// reply left) ends the board's transfer, never its restart; it stands again for what follows.
bool StartDisplayClean(TAppServices& services, TBoardLink& link, const TBoardContext& board) {
  const TBoardLink::TCancelSuspension clean(link);
  return StartDisplay(services, link, board);
}

TInfoSendOutcome OutcomeOf(const TCommandLoopResult& walk) {
  TInfoSendOutcome outcome;
  outcome.refused = !walk.resolved;
  outcome.driveSaved = walk.driveSaved;
  outcome.boardsServed = walk.served;
  outcome.boardsFailed = walk.failed;
  return outcome;
}

}  // namespace

std::array<quint8, 3> DDayPayload(const QString& yearText, const QString& monthText, const QString& dayText) {
  return {static_cast<quint8>(NumberOr(yearText.mid(2, 2), 16) & 0xFF),
          static_cast<quint8>(NumberOr(monthText, 1) & 0xFF), static_cast<quint8>(NumberOr(dayText, 1) & 0xFF)};
}

QByteArray BuildInfoScheduleImage(int set, const TInfoScheduleOptions& o) {
  TBoardEntries entries;
  TBoardEntry e;
  e.itemClass = kInfoClass;
  e.subIndex = static_cast<quint8>(set & 0xFF);
  e.entry1 = e.exit1 = kStopEffect;
  e.speed = e.extra = kInfoSpeed;  // bytes 11, 12 and 13
  e.hold = o.holdCode;
  e.rowSplitIndex = 0;
  entries.entries.push_back(e);
  entries.dateWindows.resize(1);
  TMeasuredFiles files;
  files.otherCount = 1;
  files.records.resize(1);
  QByteArray image = BuildBoardScheduleImage(entries, files, {o.dateWindows, o.useSd, false});
  if (!o.useSd) image[kFlagsByte] = 1;
  return image;
}

QByteArray InfoSchedulePayload(const QByteArray& schedule, int packetKind) {
  if (packetKind != 0) return schedule;
  QByteArray padded = schedule.left(512);
  padded.append(512 - padded.size(), '\0');
  return padded;
}

QByteArray BuildClockListBlock(int blocks, bool useSd, bool dateWindows, const QString& deviceName) {
  TBoardEntries entries;
  TBoardEntry e;
  e.itemClass = kMovieClass;
  e.entry1 = e.exit1 = kStopEffect;
  e.rowSplitIndex = 0;
  entries.entries.push_back(e);
  entries.dateWindows.resize(1);
  TMeasuredFiles files;
  files.movieBlocks = static_cast<quint32>(blocks);
  files.movieCount = 1;
  files.records.resize(1);
  files.records[0].name = deviceName;
  return BuildBoardScheduleImage(entries, files, {useSd && dateWindows, useSd, false});
}

bool StoreInfoFormatInParams(TBoardLink& link, const QByteArray& block) {
  return link.ChangeParamBytes(kInfoParamOffset, block);
}

TInfoTextSender::TInfoTextSender(TInfoSendContext context) : c_(std::move(context)) {}

QString TInfoTextSender::T(const char* key) const { return c_.services.UiText(key); }

bool TInfoTextSender::FailureBoxAllowed(int comboIndex) const {
  // A cancel a refusing reply left is the failure the box tells of.
  const bool operatorCancelled = c_.link.RunCancel().ByOperator();
  return !operatorCancelled &&
         (c_.link.settings.MultiComm != 1 || comboIndex < static_cast<int>(c_.signs.size()));
}

void TInfoTextSender::Box(const QString& text, TColor colour, int widthChars) {
  TMessageBoxArgs box;
  box.message = text;
  box.firstCaption = T("MessageButton04");
  box.colour = colour;
  box.widthChars = widthChars;
  c_.services.ShowMessageBox(box);
}

TBoardContext TInfoTextSender::AskSpec(const TBoardContext& asked, bool showErrorBox) {
  TBoardContext board = asked;
  const TExchangeResult spec = SendSpecRequest(c_.services, c_.link, board, board.run->query, showErrorBox);
  board.identity = spec.identity;
  board.versionSaid = spec.VersionSaid();
  if (spec.answered) board.sdMemory = spec.useSd;
  return board;
}

// ---- the format ---------------------------------------------------------------------------------

TInfoSendOutcome TInfoTextSender::SendFormat(const TTargetChoice& choice, const QByteArray& block,
                                             const std::array<quint8, 3>& dDay, int set, const TWalkControls& lock) {
  TBoardJob job;
  job.choice = choice;
  job.driveLine = DriveSavedLine(T("LogMessage36") + " : ");
  job.driveBeforeTarget = true;
  job.controls = lock;
  // Each board is asked what it is: its schedule takes the form its own reply says.
  job.spec = TSpecInputs{c_.settings.programType, c_.settings.versionParts, TSpecCompression::Setting};
  job.step = [&](const TBoardContext& board) {
    // A board that does not answer is told so by its display stop, with that send's box.
    return FormatToBoard(AskSpec(board, false), block, dDay, set, choice.index);
  };
  return OutcomeOf(RunBoardJob(c_.link, c_.services, c_.signs, job));
}

TStepResult TInfoTextSender::FormatToBoard(const TBoardContext& board, const QByteArray& block,
                                           const std::array<quint8, 3>& dDay, int set, int comboIndex) {
  TBoardLink& link = c_.link;
  if (!StopDisplay(c_.services, link, board, 0)) return TStepResult::Failed;
  const TExchangeResult format =
      link.SendDataCommand(board.linkKind, board.frameAddress, board.noReplyBox, kCmdInfoTextFormat, 0, 0, ByteSpan(block));
  const bool formatOk = format.good;
  c_.services.WriteLog(board.logPrefix,
                       T("LogMessage36") + " : " + " " + T("LogMessage45") + (formatOk ? "OK]" : "FAIL]") + format.packetText,
                       formatOk ? clBlack : clRed);
  bool ok = formatOk;
  if (ok) {
    link.Delay(30);
    const TExchangeResult date = link.SendDataCommand(board.linkKind, board.frameAddress, board.noReplyBox, kCmdSetDDay, 0, 0,
                                                      std::span<const uint8_t>(dDay.data(), dDay.size()));
    ok = date.good;
    c_.services.WriteLog(board.logPrefix, T(ok ? "LogMessage41" : "LogMessage40") + date.packetText, ok ? clBlack : clRed);
  }
  if (ok) ok = SendSch(board, set, comboIndex);
  // A board whose format or date failed is started again too: it keeps showing what it had
  // rather than a stopped screen.
  StartDisplayClean(c_.services, link, board);
  return ok ? TStepResult::Ok : TStepResult::Failed;
}

bool TInfoTextSender::SendSch(const TBoardContext& board, int set, int comboIndex) {
  TBoardLink& link = c_.link;
  TUploadSettings& upload = c_.settings.upload;
  // This board's SD form: the operator's setting, or what the board said in this walk.
  const bool useSd = BoardKeepsCard(upload.UseSD, board.identity, board.sdMemory);
  const TInfoScheduleOptions options{useSd, upload.FlagViewSchTime,
                                     static_cast<quint8>(c_.settings.infoStayTime & 0xFF)};
  const QByteArray payload = InfoSchedulePayload(BuildInfoScheduleImage(set, options), upload.PacketKind);
  const QString label = T("LogMessage65") + "(";
  TExchangeResult sent;
  for (int resends = 0;; ++resends) {
    // A cancelled schedule is no schedule the board took.
    if (link.CancelRequested()) return false;
    sent = link.SendScheduleBlock(board.linkKind, board.frameAddress, 0, 1, ByteSpan(payload), kCmdScheduleBlock,
                                  board.run->compression.Blocks());
    if (sent.good) {
      c_.services.WriteLog(board.logPrefix, label + ") [OK]" + sent.packetText, clBlack);
      return true;
    }
    if (resends >= upload.SvrCommRepeat) break;
    // The pause before the next try; what it hears belongs to the last try's line.
    sent.packetText += link.WaitForSecondReply((resends + 1) * 100).packetText;
  }
  c_.services.WriteLog(board.logPrefix, label + ") [FAIL]" + sent.packetText, clRed);
  if (FailureBoxAllowed(comboIndex))
    Box("\r\n" + T("Message43") + "\r\n", clBlack, static_cast<int>(T("Message43").size()) - 2);
  return false;
}

// ---- the clock picture ----------------------------------------------------------------------------

TInfoSendOutcome TInfoTextSender::SendClockPicture(const TTargetChoice& choice, const QString& path,
                                                   const TWalkControls& lock) {
  TBoardLink& link = c_.link;
  TBoardJob job;
  job.choice = choice;
  job.controls = lock;
  job.spec = TSpecInputs{c_.settings.programType, c_.settings.versionParts, TSpecCompression::Setting};
  job.step = [&](const TBoardContext& asked) {
    const TBoardContext board = AskSpec(asked, asked.wantsErrorBox());
    if (!StopDisplay(c_.services, link, board, 0)) {
      // The single board gets nothing more; a sign is started again.
      if (!board.singleBoard()) StartDisplayClean(c_.services, link, board);
      return TStepResult::Failed;
    }
    if (board.singleBoard()) link.WaitForReply(30);
    const bool ok = SendImageFileSch(board, path, choice.index);
    StartDisplayClean(c_.services, link, board);
    return ok ? TStepResult::Ok : TStepResult::Failed;
  };
  return OutcomeOf(RunBoardJob(link, c_.services, c_.signs, job));
}

bool TInfoTextSender::SendImageFileSch(const TBoardContext& board, const QString& path, int comboIndex) {
  TBoardLink& link = c_.link;
  TUploadSettings& upload = c_.settings.upload;
  const QString name = platform::FileNamePart(path);
  if (path.trimmed().isEmpty() || !QFileInfo(path).isFile()) {
    const QString text = name + " " + T("Message06");
    Box("\r\n" + text + "\r\n", clBlack, static_cast<int>(text.size()) - 2);
    return false;
  }
  // The picture is only read, a block at a time as each goes: nothing here writes to it.
  platform::TStoredFileReader file;
  if (!file.Open(path)) return false;
  QByteArray depthByte;
  const int depth = file.Size() > 8 && file.ReadAt(8, 1, depthByte) ? static_cast<quint8>(depthByte[0]) : 0;
  // The depth this board reported just before; one that told none is taken at the program's.
  if (depth != board.versionSaid.DepthOr(c_.settings.programType)) {
    Box("\r\n" + T("Message87") + "\r\n\r\n" + "\r\n", clRed, static_cast<int>(T("Message87").size()) - 2);
    return false;
  }
  // The firmware its own spec reply told (the report's may be another board's).
  const float firmware = board.versionSaid.Firmware();
  // This board's own: the run's compression, off for its picture alone when its firmware is old.
  TRunCompression compression = board.run->compression;
  compression.OffForOldFirmware(firmware);
  const QString deviceName = DeviceFileName(name);
  const int blocks = FileBlockCount(file.Size(), kClockBlockSize, upload.PacketKind);

  TUploadProgress progress;
  const QString signName = BoardSignName(board, c_.signs);
  progress.Open(link, c_.progressOwner, signName, link.settings.MultiComm == 1, 1, "Analog File Data");
  const bool useSd = BoardKeepsCard(upload.UseSD, board.identity, board.sdMemory);
  const QByteArray listBlock = BuildClockListBlock(blocks, useSd, upload.FlagViewSchTime, deviceName);
  auto finish = [&](bool ok) {
    progress.Close();
    return ok && !link.CancelRequested();
  };
  const TExchangeResult list = SendClockList(board, listBlock, comboIndex, compression.Blocks());
  if (!list) return finish(false);

  const bool windowed = link.board.WindowBlockCount != 0 && FirmwareAbove(firmware, 6.6);
  if (windowed) c_.services.WriteLog(board.logPrefix, T("LogMessage74") + " [OK]" + list.packetText, clBlack);
  TBlockTransfer transfer(c_.services, link,
                          {upload.SvrCommRepeat, upload.LanDelayTime, upload.PacketKind, false,
                           {compression.Blocks(), windowed, 0}},
                          &progress);
  TBlockJob job;
  job.instance = TFileInstance::Movie;
  job.file = &file;
  job.deviceName = ToDeviceText(deviceName);
  job.command = kCmdBgImageBlock;
  job.blockSize = kClockBlockSize;
  job.linkKind = board.linkKind;
  job.address = board.frameAddress;
  job.backgroundList = true;
  job.logPrefix = board.logPrefix;
  // A window that fails again names the list in its box; a block that used up its tries does not.
  job.boxText = windowed ? T("Message43") + " " + T("Message44") : T("Message44");
  job.resendLine = TResendLine::MarkedOwn;
  uint32_t base = 0;
  const TBlockResult result = transfer.SendFileInBlocks(job, base);
  return finish(result.ok);
}

TExchangeResult TInfoTextSender::SendClockList(const TBoardContext& board, const QByteArray& listBlock, int comboIndex,
                                               TCompression compress) {
  TBoardLink& link = c_.link;
  const int tries = std::max(c_.settings.upload.SvrCommRepeat, 1);
  QByteArray payload = listBlock;
  if (c_.settings.upload.PacketKind == 0) payload.append(kClockBlockSize - payload.size(), '\0');
  TExchangeResult sent;
  for (int attempt = 1;; ++attempt) {
    if (link.CancelRequested()) return {};
    sent = link.SendScheduleBlock(board.linkKind, board.frameAddress, 0, 1, ByteSpan(payload), kCmdBgScheduleBlock,
                                  compress);
    if (sent.good) {
      c_.services.WriteLog(board.logPrefix, T("LogMessage65") + " [OK]" + sent.packetText, clBlack);
      return sent;
    }
    // A list the board refused is not sent again: it failed.
    if (attempt >= tries || (sent.dataFailed && link.CancelRequested())) break;
    sent.packetText += link.WaitForSecondReply(attempt * 100).packetText;
    c_.services.WriteLog("", T("LogMessage69") + " " + QString::number(attempt) + sent.packetText, clRed);
  }
  c_.services.WriteLog(board.logPrefix, T("LogMessage65") + " [FAIL]" + sent.packetText, clRed);
  if (FailureBoxAllowed(comboIndex))
    Box("\r\n" + T("Message44") + "\r\n", clBlack, static_cast<int>(T("Message43").size()) - 2);
  sent.good = false;
  return sent;
}
