#include "control/AutoTransfer.h"

#include <QFileInfo>

#include "appcore/TextNumbers.h"
#include "control/CommandRun.h"
#include "control/ConsoleControl.h"
#include "control/HardwareCommands.h"
#include "control/LedModules.h"
#include "control/OnlineCommands.h"
#include "link/BoardLink.h"
#include "link/Transports.h"
#include "messages/ConsoleSections.h"
#include "platform/EventWait.h"
#include "platform/FileNames.h"
#include "platform/RtfFile.h"
#include "registry/BoardIdentity.h"
#include "registry/SignList.h"
#include "registry/SignRecord.h"
#include "upload/ScheduleUpload.h"
#include "schedule/OpenSchedule.h"
#include "schedule/ScheduleItem.h"
#include "transfer/TransferSteps.h"
#include "upload/TextRecordSent.h"

namespace {

constexpr uint8_t kCmdAutoSetupStart = 0x3F;
constexpr uint8_t kCmdScreenSize = 0x40;
constexpr uint8_t kCmdLedModule = 0x49;
constexpr uint8_t kCmdSetClock = 0x47;
constexpr uint8_t kCmdClearMessages = 0x4B;
constexpr uint8_t kClearAllMessages = 0x80;
constexpr uint8_t kCmdReadClock = 0x66;
constexpr uint8_t kCmdMessagePages = 0x4C;
constexpr uint8_t kCmdNormalMessage = 0x95;
constexpr uint8_t kCmdEmergencyMessage = 0x94;
constexpr int kClearMessagesPauseMs = 30;
constexpr int kMessagePauseMs = 50;
constexpr int kCompletionPauseMs = 100;
constexpr int kUdpExtraPauseMs = 2000;
constexpr char kPreludeWord[] = "KELM";

bool IsDefaultSchedule(const QString& path, const QString& defaultName) {
  return platform::FileNamePart(path).compare(defaultName, Qt::CaseInsensitive) == 0;
}

// A section's text as the console's rich edit saved it; none when its file is not there, or is
// there and gives no text (logged in red): the section keeps its stored text.
std::optional<QString> SectionFileText(TAppServices& services, const QString& path) {
  const platform::TRtfFileText file = platform::ReadRtfFileText(path);
  if (file.read.Read()) return file.text;
  if (file.read.Refused())
    services.WriteLog(
        "", services.UiText("ControlAutoSectionNotRead").arg(QFileInfo(path).fileName(), file.read.reason), clRed);
  return std::nullopt;
}

// Releases the caller's lock at every way out of a run (its cancel ends with its walk).
class TRunRelease {
 public:
  explicit TRunRelease(std::function<void()> unlock) : unlock_(std::move(unlock)) {}
  ~TRunRelease() {
    if (unlock_) unlock_();
  }
  TRunRelease(const TRunRelease&) = delete;
  TRunRelease& operator=(const TRunRelease&) = delete;

 private:
  std::function<void()> unlock_;
};

}  // namespace

const std::array<const char*, kAutoTransferSteps>& AutoTransferStepTexts() {
  static const std::array<const char*, kAutoTransferSteps> texts = {
      "Firmware Upgrade", "KELM Screen Size", "KELM Display Type", "Time Set", "Schedule & Image",
      "Font", "Total Page", "Normal Message", "Urgent Message"};
  return texts;
}

int AutoPauseFromText(const QString& text, int fallback) { return NumberOr(text, fallback); }

TCommandTarget AutoTransferTarget(int multiComm, const std::vector<TSignRecord>& signs, int comboIndex,
                                  const QString& comboText) {
  TCommandTarget target;
  if (multiComm != 1) return target;
  const int groups = static_cast<int>(SignGroups(signs).size());
  if (comboIndex < groups) {
    target.kind = TCommandTarget::Group;
    target.group = TrimRight(comboText);
    return target;
  }
  target.kind = TCommandTarget::Sign;
  target.recordIndex = comboIndex - groups;
  return target;
}

std::array<uint8_t, 6> AutoScreenSizeBytes(const TBoardGeometry& board, int kelmType2) {
  TScreenSizeParams size;
  size.depth = static_cast<uint8_t>(board.ProgramType & 0xFF);
  size.height = static_cast<uint8_t>(board.ModuleHeight & 0xFF);
  size.width = static_cast<uint8_t>(board.ModuleWidth & 0xFF);
  size.reserved1 = static_cast<uint8_t>(board.MessageDirection);
  size.reserved2 = static_cast<uint8_t>(kelmType2 & 0xFF);
  return size.Bytes();
}

TTextRecordOptions AutoMessageOptions(int page, const TBoardGeometry& board, const TScheduleNames& names,
                                      const TAppServices& services) {
  const TTextRecordBoard texts{names.EffectNames, names.DirectionNames, services.UiText("Message76"),
                               services.UiText("Message77"), board.FlagRedGrnReverse};
  return TextRecordOptionsFor(TTextRecordSender::AutoTransfer, texts, page);
}

TAutoTransfer::TAutoTransfer(TAutoTransferContext context)
    : c_(std::move(context)), firmware_(c_.transfer), fonts_(c_.transfer) {}

QString TAutoTransfer::Text(const char* key) const { return c_.transfer.services().UiText(key); }

QString TAutoTransfer::SignName(const TBoardContext& board) const {
  return BoardSignName(board, c_.transfer.upload.signs);
}

void TAutoTransfer::LogMarked(const TBoardContext& board, const QString& label, bool ok, const QString& packetText) {
  c_.transfer.services().WriteLog(board.logPrefix, ResultMark(c_.transfer.services(), label, ok) + packetText,
                                  ok ? clBlack : clRed);
}

// ---------------------------------------------------------------- the run

TAutoTransferOutcome TAutoTransfer::Run(const TAutoTransferRequest& request) {
  TAppServices& services = c_.transfer.services();
  TBoardLink& link = c_.transfer.link();
  TUploadContext& upload = c_.transfer.upload;
  request_ = request;
  outcome_ = {};
  linkClosed_ = false;
  saveSignsAtStop_ = false;
  cancelledStep_.clear();
  const QString path = request.schedulePath;
  scheduleCondition_ = !path.trimmed().isEmpty() && QFileInfo(path).isFile() &&
                       !IsDefaultSchedule(path, upload.workspace.Settings.DefaultScheduleName);
  backgroundList_ = path.endsWith(QStringLiteral(".bgp"), Qt::CaseInsensitive);

  TRunRelease release(c_.unlock);
  link.ResetWindowBlockCount();

  const QString firmwarePath = c_.transfer.settings.LastFirmwarePathFile;
  const QString firmwareName = platform::FileNamePart(firmwarePath);
  uploadText_ = firmwareName + " " + Text("Message30");
  image_ = {};
  if (request.checks[static_cast<size_t>(TAutoTransferStep::FirmwareUpgrade)]) {
    const int blockSize = upload.settings.PacketKind == 0 ? 512 : 1024;
    TFirmwareImageError error = LoadFirmwareImage(firmwarePath, blockSize, &image_);
    // Both family-word places must lie inside the image, or its count would be written past it.
    if (error == TFirmwareImageError::None && image_.bytes.size() < kAutoFirmwareMinSize) {
      ShowNotice(services, services.UiText("TransferFirmwareShort").arg(firmwareName).arg(kAutoFirmwareMinSize));
      return outcome_;
    }
    if (error != TFirmwareImageError::None) {
      ShowFirmwareImageError(services, firmwarePath, error);
      return outcome_;
    }
  }

  const bool signListMode = link.settings.MultiComm == 1;
  TUploadProgress& progress = firmware_.Progress();
  QString firstSign;
  if (signListMode && !upload.signs.empty()) firstSign = SignNameText(upload.signs[0]);
  progress.Open(link, c_.transfer.ProgressOwner(), firstSign, signListMode, 1, firmwareName);

  if (scheduleCondition_) {
    bool built = false;
    try {
      built = c_.transfer.compiler.BuildBoardFileSet(path);
    } catch (...) {
      services.WriteLog("", services.UiText("AutoTransferBuildFailed"), clRed);
      built = false;
    }
    // A set that was not built is never sent: the run ends before the first board.
    if (!built) {
      progress.Close();
      return outcome_;
    }
  }
  outcome_.started = true;

  TBoardJob job;
  job.policy = TWalkPolicy::Transfer;
  job.target = request.target;
  // The run's compression, from the setting; each board's own firmware may turn it off for its blocks.
  job.compression = TSpecCompression::Setting;
  job.step = [this](const TBoardContext& board) { return ServeBoard(board); };
  TCommandLoopResult walk;
  bool aborted = false;
  try {
    walk = RunBoardJob(link, services, upload.signs, job);
  } catch (...) {
    // Whatever went wrong in a step ends the run as a stop does; the release below still runs.
    services.WriteLog("", services.UiText("AutoTransferAborted"), clRed);
    aborted = true;
    walk.stopped = true;
    link.CloseBoardLink(link.settings.ComKind);
  }
  outcome_.stopped = walk.stopped;
  if (request.target.kind == TCommandTarget::SingleBoard && walk.notOpened > 0) outcome_.stopped = true;
  // A cancel between two boards ends the walk before the next one.
  outcome_.cancelled = outcome_.cancelled || walk.CancelledByOperator();
  if (outcome_.cancelled) {
    const QString what = Text("ControlAutoTransfer") + (cancelledStep_.isEmpty() ? QString() : " (" + cancelledStep_ + ")");
    LogWalkCancelled(services, what, upload.signs, walk);
  }
  if (!aborted) LogWalkSummary(services, Text("ControlAutoTransfer"), walk);

  // A stop of a group still records what its boards got; a sign's stop does only after its firmware.
  const bool group = request.target.kind == TCommandTarget::Group;
  if (signListMode && (!outcome_.stopped || group || saveSignsAtStop_)) {
    upload.host.SaveSignFile(upload.settings.folders.sys + "/" + platform::FileNamePart(upload.signList.SignFilePath));
    outcome_.signListSaved = true;
  }
  progress.Close();
  c_.fileSetUpload.Progress().Close();
  return outcome_;
}

void TAutoTransfer::ShowBoardProgress(const TBoardContext& board) {
  if (board.singleBoard()) return;
  TUploadProgress& progress = firmware_.Progress();
  const QString firmwareName = platform::FileNamePart(c_.transfer.settings.LastFirmwarePathFile);
  TBoardLink& link = c_.transfer.link();
  progress.SetBoardCount(board.position, board.boards);
  // A group gets a new window for every board; a sign keeps the one of the start (relabelled).
  if (request_.target.kind == TCommandTarget::Group || !progress.IsOpen()) {
    progress.Close();
    progress.Open(link, c_.transfer.ProgressOwner(), SignName(board), true, 1, firmwareName);
    return;
  }
  progress.BeginAgain(SignName(board), true, 1, 1, firmwareName);
}

TStepResult TAutoTransfer::ServeBoard(const TBoardContext& board) {
  linkClosed_ = false;
  said_ = {};
  ShowBoardProgress(board);
  if (request_.preludeShown && request_.preludeShown() && !Prelude(board)) {
    ++outcome_.boardsFailed;
    NoteCancel(QStringLiteral("Auto Setup"));
    return TStepResult::Failed;
  }
  // A board is done only when every ticked step reached it; a passed-over step leaves it undone,
  // though the steps after it still go.
  bool everyStepReached = true;
  for (int i = 0; i < kAutoTransferSteps; ++i) {
    const auto step = static_cast<TAutoTransferStep>(i);
    if (!request_.checks[static_cast<size_t>(i)]) continue;
    if (step == TAutoTransferStep::ScheduleImage && !scheduleCondition_) {
      ScheduleSkipped(board);
      everyStepReached = false;
      continue;
    }
    const TStepEnd end = RunStep(step, board);
    if (end == TStepEnd::Ok) continue;
    ++outcome_.boardsFailed;
    NoteCancel(AutoTransferStepTexts()[static_cast<size_t>(i)]);
    return end == TStepEnd::Stop ? TStepResult::StopWalk : TStepResult::Failed;
  }
  if (!everyStepReached) {
    ++outcome_.boardsFailed;
    return TStepResult::Failed;
  }
  ++outcome_.boardsServed;
  return TStepResult::Ok;
}

void TAutoTransfer::ScheduleSkipped(const TBoardContext& board) {
  const QString& path = request_.schedulePath;
  const QString name = platform::FileNamePart(path);
  QString why;
  if (path.trimmed().isEmpty()) why = Text("AutoTransferNoSchedule");
  else if (!QFileInfo(path).isFile()) why = Text("AutoTransferScheduleGone").arg(name);
  else why = Text("AutoTransferScheduleDefault").arg(name);
  const QString step = AutoTransferStepTexts()[static_cast<size_t>(TAutoTransferStep::ScheduleImage)];
  c_.transfer.services().WriteLog(board.logPrefix, Text("AutoTransferStepSkipped").arg(step, why), clRed);
}

void TAutoTransfer::NoteCancel(const QString& step) {
  if (!OperatorCancelled(c_.transfer.link())) return;
  outcome_.cancelled = true;
  cancelledStep_ = step;
}

// The run sends no spec request (0x6B): the board is asked the version query the first time a step decides by its
// model or firmware, and what it named serves its later steps. Never what the link's report holds,
// which may be the board before it or another walk's.
bool TAutoTransfer::AskedItself(const TBoardContext& board) {
  TBoardLink& link = c_.transfer.link();
  if (!said_.asked && !OperatorCancelled(link)) {
    said_.asked = true;
    said_.identity = AskBoardVersion(link, c_.transfer.services(), board, board.logPrefix, false).reply.identity;
  }
  return !OperatorCancelled(link);
}

TBoardIdentity TAutoTransfer::ServedAs() const {
  // A board that named no model is served as every default names it (no KELM-G rule, no version
  // text: the fallback firmware, no memory card).
  return said_.identity.value_or(TBoardIdentity{});
}

// The run asks no spec: its version reply's text alone tells the firmware.
TBoardVersionSaid TAutoTransfer::VersionTold() const { return BoardVersionSaid(std::nullopt, std::nullopt, said_.identity); }

TCompression TAutoTransfer::BlocksOf(const TBoardContext& board) const {
  TRunCompression own = board.run->compression;
  own.OffForOldFirmware(VersionTold().TransferFirmware());
  return own.Blocks();
}

// The prelude and the firmware step close the board's link; whatever its kind (a board on the
// server socket or on UDP is not reached by a frame writer's own reconnect), the next step opens
// it again.
bool TAutoTransfer::ReopenIfClosed(const TBoardContext& board) {
  if (!linkClosed_) return true;
  TBoardLink& link = c_.transfer.link();
  const auto& signs = c_.transfer.upload.signs;
  const bool opened = (board.singleBoard() ? OpenSettingsLink(link, false)
                                           : OpenSignLink(link, signs[static_cast<size_t>(board.recordIndex)], false))
                          .opened;
  if (!opened) c_.transfer.services().WriteLog(board.logPrefix, Text("LogMessage06"), clRed);
  linkClosed_ = !opened;
  return opened;
}

TAutoTransfer::TStepEnd TAutoTransfer::RunStep(TAutoTransferStep step, const TBoardContext& board) {
  if (!ReopenIfClosed(board)) return board.singleBoard() ? TStepEnd::Stop : TStepEnd::Skip;
  switch (step) {
    case TAutoTransferStep::FirmwareUpgrade: return Firmware(board);
    case TAutoTransferStep::ScreenSize: return ScreenSize(board);
    case TAutoTransferStep::DisplayType: return DisplayType(board);
    case TAutoTransferStep::TimeSet: return TimeSet(board);
    case TAutoTransferStep::ScheduleImage: return ScheduleImage(board);
    case TAutoTransferStep::Font: return Font(board);
    case TAutoTransferStep::TotalPage: return TotalPage(board);
    case TAutoTransferStep::NormalMessage: return SendMessages(board, true) ? TStepEnd::Ok : TStepEnd::Stop;
    case TAutoTransferStep::UrgentMessage:
      if (SendMessages(board, false)) return TStepEnd::Ok;
      StartDisplay(c_.transfer.services(), c_.transfer.link(), board);
      return TStepEnd::Skip;
  }
  return TStepEnd::Stop;
}

// ---------------------------------------------------------------- prelude and board settings

// A board that announced a second reply to a setting has taken it only when that reply says so.
bool TAutoTransfer::Confirmed(const TBoardContext& board, const QString& okText, const QString& failText,
                              const TExchangeResult& sent) {
  return BoardTypeFollowUp(c_.transfer.link(), c_.transfer.services(), board.logPrefix,
                           StandardFollowUp(board, okText, failText), sent);
}

bool TAutoTransfer::Prelude(const TBoardContext& board) {
  TBoardLink& link = c_.transfer.link();
  const QByteArray word(kPreludeWord);
  const TExchangeResult sent =
      link.SendDataCommand(board.linkKind, board.frameAddress, TNoReplyBox::None, kCmdAutoSetupStart, 0, 0, ByteSpan(word));
  LogMarked(board, QStringLiteral("Auto Setup"), sent.good, sent.packetText);
  if (!sent.good) return false;
  link.CloseBoardLink(board.linkKind);
  linkClosed_ = true;
  link.Delay(request_.firstPause);
  return true;
}

TAutoTransfer::TStepEnd TAutoTransfer::ScreenSize(const TBoardContext& board) {
  TBoardLink& link = c_.transfer.link();
  const TBoardGeometry& geometry = c_.transfer.upload.board;
  const std::array<uint8_t, 6> bytes = AutoScreenSizeBytes(geometry, c_.values.KELMType2);
  const TExchangeResult sent = link.SendDataCommand(board.linkKind, board.frameAddress, board.noReplyBox, kCmdScreenSize, 0, 0,
                                                    {bytes.data(), bytes.size()});
  // The height goes before the width, as the board's size is spoken of.
  const QString label = Text("LogMessage26") + "(" + QString::number(geometry.ModuleHeight) + " X " +
                        QString::number(geometry.ModuleWidth) + ")";
  LogMarked(board, label, sent.good, sent.packetText);
  TAppServices& services = c_.transfer.services();
  const bool confirmed =
      sent.good && Confirmed(board, ResultMark(services, label, true), ResultMark(services, label, false), sent);
  return confirmed ? TStepEnd::Ok : TStepEnd::Stop;
}

TAutoTransfer::TStepEnd TAutoTransfer::DisplayType(const TBoardContext& board) {
  TAppServices& services = c_.transfer.services();
  TBoardLink& link = c_.transfer.link();
  // A colour order the list does not hold would go as a code the board does not know.
  if (!IsColourOrder(c_.values.ColorOder)) {
    services.WriteLog(board.logPrefix, Text("ControlColourOrderRefused").arg(c_.values.ColorOder), clRed);
    return TStepEnd::Skip;
  }
  // A KELM-G takes the seven-byte module block, as the board itself says.
  if (!AskedItself(board)) return TStepEnd::Stop;
  const QString model = ServedAs().model;
  const auto params = ScanTypeNames(c_.values.DisplayType, c_.values.ColorOder, c_.transfer.upload.board.ProgramType, model);
  if (!params) {
    // A type index the board's list does not hold names no module: nothing is sent.
    services.WriteLog(board.logPrefix, Text("LogMessage30"), clRed);
    return TStepEnd::Skip;
  }
  const auto length = static_cast<size_t>(LedModulePayloadLength(model));
  const TExchangeResult sent =
      link.SendDataCommand(board.linkKind, board.frameAddress, board.noReplyBox, kCmdLedModule, 0, 0, {params->data(), length});
  services.WriteLog(board.logPrefix, Text(sent.good ? "LogMessage31" : "LogMessage30") + sent.packetText,
                    sent.good ? clBlack : clRed);
  return sent.good && Confirmed(board, Text("LogMessage31"), Text("LogMessage30"), sent) ? TStepEnd::Ok : TStepEnd::Skip;
}

const TSchedule& TAutoTransfer::ListOfRun() const {
  return scheduleCondition_ ? c_.transfer.compiler.List().schedule : c_.transfer.upload.workspace.Schedule;
}

TAutoTransfer::TStepEnd TAutoTransfer::TimeSet(const TBoardContext& board) {
  TAppServices& services = c_.transfer.services();
  TBoardLink& link = c_.transfer.link();
  const std::array<uint8_t, 7> clock = ClockPayload(c_.now());
  const TExchangeResult set =
      link.SendDataCommand(board.linkKind, board.frameAddress, board.noReplyBox, kCmdSetClock, 0, 0, {clock.data(), clock.size()});
  services.WriteLog(board.logPrefix, Text(set.good ? "LogMessage14" : "LogMessage13") + set.packetText,
                    set.good ? clBlack : clRed);
  if (!set.good) return TStepEnd::Stop;
  if (CountListGeneralMessages(ListOfRun()) != 0) {
    const TExchangeResult cleared =
        link.SendShortCommand(board.linkKind, board.frameAddress, board.ShortBox(kCmdClearMessages), kCmdClearMessages, kClearAllMessages);
    LogMarked(board, Text("LogMessage71"), cleared.good, cleared.packetText);
    if (!cleared.good) return TStepEnd::Stop;
    link.Delay(kClearMessagesPauseMs);
  }
  const TExchangeResult read = link.SendShortCommand(board.linkKind, board.frameAddress, board.ShortBox(kCmdReadClock), kCmdReadClock, 0);
  LogMarked(board, Text("LogMessage52"), read.good, read.packetText);
  return read.good ? TStepEnd::Ok : TStepEnd::Skip;
}

// The console holds 50 normal pages: a count above it would send pages it has no sections for.
bool TAutoTransfer::PageCountFits(const TBoardContext& board, const QString& labelKey) {
  const int count = c_.values.MessageCount;
  if (count <= kAutoTransferMaxPages) return true;
  TAppServices& services = c_.transfer.services();
  services.WriteLog(board.logPrefix,
                    ResultMark(services, services.UiText(labelKey), false) + " " +
                        services.UiText("AutoTransferTooManyPages").arg(count).arg(kAutoTransferMaxPages),
                    clRed);
  return false;
}

TAutoTransfer::TStepEnd TAutoTransfer::TotalPage(const TBoardContext& board) {
  if (!PageCountFits(board, "LogMessage72")) return TStepEnd::Stop;
  TBoardLink& link = c_.transfer.link();
  const std::array<uint8_t, 1> pages{static_cast<uint8_t>(c_.values.MessageCount & 0xFF)};
  const TExchangeResult sent =
      link.SendDataCommand(board.linkKind, board.frameAddress, board.noReplyBox, kCmdMessagePages, 0, 0, {pages.data(), 1});
  LogMarked(board, Text("LogMessage72"), sent.good, sent.packetText);
  return sent.good ? TStepEnd::Ok : TStepEnd::Stop;
}

// ---------------------------------------------------------------- firmware

TAutoTransfer::TStepEnd TAutoTransfer::Firmware(const TBoardContext& board) {
  TBoardLink& link = c_.transfer.link();
  TFirmwareSendOptions options;
  options.frameBlockTotal = 0;
  // The transfer's own failure box is the one box of a failed board (not one per missing reply).
  options.showErrorBox = false;
  options.label = uploadText_;
  const TBlockResult sent = firmware_.SendImage(board, image_, options);
  const bool cancelled = sent.cancelled || link.CancelRequested();
  const bool group = request_.target.kind == TCommandTarget::Group;
  // A single board that failed stops at once; every other end shows completion and pauses.
  if (!sent.ok && !cancelled && board.singleBoard()) return TStepEnd::Stop;
  TUploadProgress& progress = firmware_.Progress();
  if (!group && progress.IsOpen()) {
    progress.SetTotalPercent(100);
    progress.SetFilePercent(100);
    platform::PumpFor(kCompletionPauseMs);
  }
  link.CloseBoardLink(board.linkKind);
  linkClosed_ = true;
  link.Delay(request_.secondPause + (board.linkKind == ckUdp ? kUdpExtraPauseMs : 0));
  if (sent.ok) return TStepEnd::Ok;
  if (cancelled || !group) {
    // A sign's run still ends with its sign list saved.
    if (!cancelled) saveSignsAtStop_ = true;
    return TStepEnd::Stop;
  }
  // A group's board whose firmware failed is passed over; the group goes on under the same lock.
  return TStepEnd::Skip;
}

// ---------------------------------------------------------------- schedule and fonts

TAutoTransfer::TStepEnd TAutoTransfer::ScheduleImage(const TBoardContext& board) {
  TBoardLink& link = c_.transfer.link();
  // The upload takes back what a board refused before it: a cancel given before it stops the run here.
  if (link.CancelRequested()) return TStepEnd::Stop;
  // The board's firmware and memory card decide how its files go.
  if (!AskedItself(board)) return TStepEnd::Stop;
  TUploadBoard target;
  target.linkKind = board.linkKind;
  target.address = board.frameAddress;
  target.logPrefix = board.logPrefix;
  target.signName = SignName(board);
  target.compress = BlocksOf(board);
  target.boardPosition = board.position;
  target.boardCount = board.boards;
  target.identity = ServedAs();
  target.versionSaid = VersionTold();
  // The upload shows its own progress window; the run's gives way to it.
  firmware_.Progress().Close();
  const bool sent = c_.fileSetUpload.UploadBoardFileSet(c_.transfer.compiler.List(), target, backgroundList_, true,
                                                        c_.transfer.ProgressOwner());
  c_.fileSetUpload.Progress().Close();
  if (!sent) return TStepEnd::Stop;
  auto& signs = c_.transfer.upload.signs;
  if (board.singleBoard()) {
    if (!signs.empty()) RecordSentList(signs[0], request_.schedulePath, TSentListWriter::AutoTransfer, TSentListRoad::SingleBoard);
  } else if (board.recordIndex < static_cast<int>(signs.size())) {
    RecordSentList(signs[static_cast<size_t>(board.recordIndex)], request_.schedulePath, TSentListWriter::AutoTransfer,
                   TSentListRoad::Sign);
  }
  return TStepEnd::Ok;
}

TAutoTransfer::TStepEnd TAutoTransfer::Font(const TBoardContext& board) {
  TAppServices& services = c_.transfer.services();
  TBoardLink& link = c_.transfer.link();
  // The font files are read once a board: a missing or unreadable one gets its box from the
  // transfer, and nothing goes to the board, not even the display stop.
  const TFontDataResult built = fonts_.BuildData(FontRowsFromSettings(c_.transfer.settings));
  if (built.error != TFontDataError::None) {
    fonts_.SendFontData(board, built, board.run->compression.Blocks(), false);
    return TStepEnd::Stop;
  }
  // The board's firmware decides whether its blocks go in windows.
  if (!AskedItself(board)) return TStepEnd::Stop;
  TBoardContext served = board;
  served.identity = ServedAs();
  served.versionSaid = VersionTold();
  StopDisplay(services, link, board, 0);
  // The font transfer shows its own progress window; the board's later steps show none.
  firmware_.Progress().Close();
  const bool sent = fonts_.SendFontData(served, built, BlocksOf(board), false);
  if (!sent) return TStepEnd::Stop;
  StartDisplay(services, link, board);
  return TStepEnd::Ok;
}

// ---------------------------------------------------------------- messages

bool TAutoTransfer::SendMessageSection(const TBoardContext& board, bool normal, int page) {
  TAppServices& services = c_.transfer.services();
  TBoardLink& link = c_.transfer.link();
  const TConsoleMessageParams& params = normal ? c_.protocol.Normal(page, 0) : c_.protocol.Emergency(0);
  TTextRecordSection section = ConsoleRecordSection(params);
  const QString file = c_.transfer.upload.settings.folders.sys + "/" + SectionFileName(!normal, page, 0);
  if (const auto text = SectionFileText(services, file)) section.text = *text;
  const TTextRecordOptions options =
      AutoMessageOptions(normal ? page : 0, c_.transfer.upload.board, c_.transfer.upload.workspace.Names, services);
  const QByteArray record = BuildTextRecord(section, options);
  const uint8_t command = normal ? kCmdNormalMessage : kCmdEmergencyMessage;
  const TExchangeResult sent = link.SendDataCommand(board.linkKind, board.frameAddress, board.noReplyBox, command, 0, 0,
                                                    ByteSpan(record), TextRecordSentLine(services, link.settings, command));
  LogMarked(board, Text(normal ? "LogMessage55" : "LogMessage56"), sent.good, sent.packetText);
  return sent.good;
}

bool TAutoTransfer::SendMessages(const TBoardContext& board, bool normal) {
  if (!normal) return SendMessageSection(board, false, 0);
  if (!PageCountFits(board, "LogMessage55")) return false;
  bool last = false;
  for (int page = 0; page < c_.values.MessageCount; ++page) {
    last = SendMessageSection(board, true, page);
    c_.transfer.link().Delay(kMessagePauseMs);
  }
  return last;
}
