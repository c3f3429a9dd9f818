#include "control/InfoTextSend.h"

#include <QFile>
#include <QFileInfo>

#include "appcore/TextNumbers.h"
#include "link/BoardLink.h"
#include "link/DeviceText.h"
#include "link/Firmware.h"
#include "platform/FileNames.h"
#include "platform/StoredFile.h"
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
constexpr float kKeepFirmware = -1.f;

bool VersionNamesCard(const QString& verInfo2) { return verInfo2.contains("SD") || verInfo2.contains("USB"); }

// The display start goes out on a clean flag: a cancel (the operator's, or the one a refusing
// reply left) ends the board's transfer, never its restart; it stands again for what follows.
bool StartDisplayClean(TAppServices& services, TBoardLink& link, const TBoardContext& board) {
  const bool cancelled = link.CancelRequested();
  const bool byReply = link.flags.cancelledByReply;
  if (cancelled) link.SetCancelRequested(false);
  const bool ok = StartDisplay(services, link, board);
  if (cancelled) {
    link.SetCancelRequested(true);
    link.flags.cancelledByReply = byReply;
  }
  return ok;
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
  if (!QFileInfo::exists(link.settings.memoryWriteFolder + "/param000.set") && !link.BoardParamFile(TParamFileMode::Build))
    return false;
  auto& bytes = link.board.BoardParams.bytes;
  for (qsizetype i = 0; i < block.size() && kInfoParamOffset + i < static_cast<qsizetype>(bytes.size()); ++i)
    bytes[static_cast<size_t>(kInfoParamOffset + i)] = static_cast<uint8_t>(block[i]);
  return link.BoardParamFile(TParamFileMode::Store);
}

TInfoTextSender::TInfoTextSender(TInfoSendContext context) : c_(std::move(context)) {}

QString TInfoTextSender::T(const char* key) const { return c_.services.UiText(key); }

bool TInfoTextSender::FailureBoxAllowed(int comboIndex) const {
  // A cancel a refusing reply left is the failure the box tells of.
  const bool operatorCancelled = c_.link.CancelRequested() && !c_.link.flags.cancelledByReply;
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

// ---- the format ---------------------------------------------------------------------------------

TInfoSendOutcome TInfoTextSender::SendFormat(const TTargetChoice& choice, const QByteArray& block,
                                             const std::array<quint8, 3>& dDay, int set, const TWalkControls& lock) {
  TInfoSendOutcome outcome;
  if (c_.settings.linkMode == 2) {
    c_.services.WriteLog("", T("LogMessage36") + " : " + " [USB Save OK]", clBlack);
    outcome.driveSaved = true;
    return outcome;
  }
  TCommandTarget target;
  if (!ResolveCommandTarget(c_.services, c_.link.settings.MultiComm, c_.signs, choice.index, choice.text, &target)) {
    outcome.refused = true;
    return outcome;
  }
  if (lock.disable) lock.disable();
  c_.link.SetCancelRequested(false);
  TCommandLoopOptions options;
  options.stepLogs = true;
  const TCommandLoopResult walk = RunCommandLoop(
      c_.link, c_.services, c_.signs, target,
      [&](const TBoardContext& board) { return FormatToBoard(board, block, dDay, set, choice.index); }, options);
  outcome.boardsServed = walk.served;
  outcome.boardsFailed = walk.failed;
  if (lock.enable) lock.enable();
  return outcome;
}

TStepResult TInfoTextSender::FormatToBoard(const TBoardContext& board, const QByteArray& block,
                                           const std::array<quint8, 3>& dDay, int set, int comboIndex) {
  TBoardLink& link = c_.link;
  if (!StopDisplay(c_.services, link, board, 0)) return TStepResult::Failed;
  const bool formatOk = link.SendDataCommand(board.linkKind, board.frameAddress, true, kCmdInfoTextFormat, 0, 0,
                                             ByteSpan(block)).good;
  c_.services.WriteLog(board.logPrefix,
                       T("LogMessage36") + " : " + " " + T("LogMessage45") + (formatOk ? "OK]" : "FAIL]") + link.PacketText(),
                       formatOk ? clBlack : clRed);
  bool ok = formatOk;
  if (ok) {
    link.Delay(30);
    ok = link.SendDataCommand(board.linkKind, board.frameAddress, true, kCmdSetDDay, 0, 0,
                              std::span<const uint8_t>(dDay.data(), dDay.size())).good;
    c_.services.WriteLog(board.logPrefix, T(ok ? "LogMessage41" : "LogMessage40") + link.PacketText(), ok ? clBlack : clRed);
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
  if (VersionNamesCard(link.board.VerInfo2)) upload.UseSD = true;
  link.board.FirmwareVersion_ = FirmwareVersionFromText(link.board.VerInfo2, 6.6f);
  const TInfoScheduleOptions options{upload.UseSD || link.board.UseSD != 0, upload.FlagViewSchTime,
                                     static_cast<quint8>(c_.settings.infoStayTime & 0xFF)};
  const QByteArray payload = InfoSchedulePayload(BuildInfoScheduleImage(set, options), upload.PacketKind);
  const QString label = T("LogMessage65") + "(";
  for (int resends = 0;; ++resends) {
    // A cancelled schedule is no schedule the board took.
    if (link.CancelRequested()) return false;
    const TExchangeResult sent = link.SendScheduleBlock(board.linkKind, board.frameAddress, 0, 1, ByteSpan(payload),
                                                        kCmdScheduleBlock);
    if (sent.good) {
      c_.services.WriteLog(board.logPrefix, label + ") [OK]" + link.PacketText(), clBlack);
      return true;
    }
    if (resends >= upload.SvrCommRepeat) break;
    link.flags.replyReceived = false;
    link.WaitForReply((resends + 1) * 100);
  }
  c_.services.WriteLog(board.logPrefix, label + ") [FAIL]" + link.PacketText(), clRed);
  if (FailureBoxAllowed(comboIndex))
    Box("\r\n" + T("Message43") + "\r\n", clBlack, static_cast<int>(T("Message43").size()) - 2);
  return false;
}

// ---- the clock picture ----------------------------------------------------------------------------

TInfoSendOutcome TInfoTextSender::SendClockPicture(const TTargetChoice& choice, const QString& path,
                                                   const TWalkControls& lock) {
  TInfoSendOutcome outcome;
  TBoardLink& link = c_.link;
  TCommandTarget target;
  if (!ResolveCommandTarget(c_.services, link.settings.MultiComm, c_.signs, choice.index, choice.text, &target)) {
    outcome.refused = true;
    return outcome;
  }
  if (lock.disable) lock.disable();
  link.SetCancelRequested(false);
  const TSpecQuery query = PrepareSpecQuery(link, c_.settings.programType, c_.settings.versionParts);
  const bool groupWalk = target.kind == TCommandTarget::Group;
  TCommandLoopOptions options;
  options.stepLogs = true;
  const TCommandLoopResult walk = RunCommandLoop(
      link, c_.services, c_.signs, target,
      [&](const TBoardContext& board) {
        SendSpecRequest(c_.services, link, board, query, !groupWalk);
        if (!StopDisplay(c_.services, link, board, 0)) {
          // The single board gets nothing more; a sign is started again.
          if (!board.singleBoard()) StartDisplayClean(c_.services, link, board);
          return TStepResult::Failed;
        }
        if (board.singleBoard()) link.WaitForReply(30);
        const bool ok = SendImageFileSch(board, path, choice.index);
        StartDisplayClean(c_.services, link, board);
        return ok ? TStepResult::Ok : TStepResult::Failed;
      },
      options);
  outcome.boardsServed = walk.served;
  outcome.boardsFailed = walk.failed;
  if (lock.enable) lock.enable();
  return outcome;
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
  // The picture is only read: nothing here writes to it.
  QFile file(path);
  if (!platform::OpenStoredFile(file)) return false;
  const QByteArray data = file.readAll();
  file.close();
  const int depth = data.size() > 8 ? static_cast<quint8>(data[8]) : 0;
  if (depth != link.board.BoardReportedDepth) {
    Box("\r\n" + T("Message87") + "\r\n\r\n" + "\r\n", clRed, static_cast<int>(T("Message87").size()) - 2);
    return false;
  }
  const float firmware = FirmwareVersionFromText(link.board.VerInfo2, kKeepFirmware);
  if (firmware != kKeepFirmware) link.board.FirmwareVersion_ = firmware;
  TImageCompressionHold compression(link);
  compression.OffForOldFirmware();
  const QString deviceName = DeviceFileName(name);
  const int blocks = FileBlockCount(data.size(), kClockBlockSize, upload.PacketKind);

  TUploadProgress progress;
  const QString signName = BoardSignName(board, c_.signs);
  progress.Open(c_.services, [&link] { link.SetCancelRequested(true); }, c_.progressOwner, signName,
                link.settings.MultiComm == 1, 1, "Analog File Data");
  if (VersionNamesCard(link.board.VerInfo2)) upload.UseSD = true;
  const bool useSd = upload.UseSD || link.board.UseSD != 0;
  const QByteArray listBlock = BuildClockListBlock(blocks, useSd, upload.FlagViewSchTime, deviceName);
  auto finish = [&](bool ok) {
    link.WindowedTransfer = false;
    link.board.CurrentItemIndex = 0;
    progress.Close();
    return ok && !link.CancelRequested();
  };
  if (!SendClockList(board, listBlock, comboIndex)) return finish(false);

  link.FileBlockMode = 0;
  link.WindowedTransfer = link.board.WindowBlockCount != 0 && FirmwareAbove(link.board.FirmwareVersion_, 6.6);
  if (link.WindowedTransfer) c_.services.WriteLog(board.logPrefix, T("LogMessage74") + " [OK]" + link.PacketText(), clBlack);
  TBlockTransfer transfer(c_.services, link, {upload.SvrCommRepeat, upload.LanDelayTime, upload.PacketKind, false},
                          &progress);
  TBlockJob job;
  job.instance = TFileInstance::Movie;
  job.data = data;
  job.deviceName = ToDeviceText(deviceName);
  job.command = kCmdBgImageBlock;
  job.blockSize = kClockBlockSize;
  job.linkKind = board.linkKind;
  job.address = board.frameAddress;
  job.backgroundList = true;
  job.logPrefix = board.logPrefix;
  // A window that fails again names the list in its box; a block that used up its tries does not.
  job.boxText = link.WindowedTransfer ? T("Message43") + " " + T("Message44") : T("Message44");
  job.resendLine = TResendLine::MarkedOwn;
  uint32_t base = 0;
  const TBlockResult result = transfer.SendFileInBlocks(job, base);
  return finish(result.ok);
}

bool TInfoTextSender::SendClockList(const TBoardContext& board, const QByteArray& listBlock, int comboIndex) {
  TBoardLink& link = c_.link;
  const int tries = std::max(c_.settings.upload.SvrCommRepeat, 1);
  QByteArray payload = listBlock;
  if (c_.settings.upload.PacketKind == 0) payload.append(kClockBlockSize - payload.size(), '\0');
  for (int attempt = 1;; ++attempt) {
    if (link.CancelRequested()) return false;
    const TExchangeResult sent = link.SendScheduleBlock(board.linkKind, board.frameAddress, 0, 1, ByteSpan(payload),
                                                        kCmdBgScheduleBlock);
    if (sent.good) {
      c_.services.WriteLog(board.logPrefix, T("LogMessage65") + " [OK]" + link.PacketText(), clBlack);
      return true;
    }
    // A list the board refused is not sent again: it failed.
    if (attempt >= tries || (sent.dataFailed && link.CancelRequested())) break;
    link.flags.replyReceived = false;
    link.WaitForReply(attempt * 100);
    c_.services.WriteLog("", T("LogMessage69") + " " + QString::number(attempt) + link.PacketText(), clRed);
  }
  c_.services.WriteLog(board.logPrefix, T("LogMessage65") + " [FAIL]" + link.PacketText(), clRed);
  if (FailureBoxAllowed(comboIndex))
    Box("\r\n" + T("Message44") + "\r\n", clBlack, static_cast<int>(T("Message43").size()) - 2);
  return false;
}
