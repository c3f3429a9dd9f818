/*
 * Sends frames to a board over serial, TCP or UDP and matches the bytes that come back to the
 * request they answer. A send opens an exchange, clears the reply state, notes the awaited target,
 * writes and waits; meanwhile a transport's receiver feeds the parser, whose gate is AcceptReply,
 * and the flags the parser sets end the wait. Exchanges do not nest: one begun inside another is
 * refused, and RunWhenIdle keeps jobs for the time after. Answer and connect waits watch the token
 * cancel_ points to, which walks and suspensions swap. Opening resolves a host name, then waits
 * for the connection.
 */
#include "link/BoardLink.h"

#include <QFileInfo>
#include <QNetworkInterface>

#include <algorithm>
#include <utility>

#include "link/Firmware.h"
#include "link/HexText.h"
#include "link/HostLookup.h"
#include "link/RetryCount.h"
#include "platform/Clock.h"
#include "platform/DnsServers.h"
#include "platform/EventWait.h"
#include "platform/IcmpEcho.h"

namespace {

QString TrimRight(QString s) {
  while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
  return s;
}

// A kind code other than the three named here counts as serial. OpenBoardLink indexes its opener
// table with the result, so an unknown number from the settings picks the serial opener instead of
// running past the table.
int NormalKind(int kind) { return kind == ckTcpClient || kind == ckTcpServer || kind == ckUdp ? kind : ckSerialPort; }

// Each step of a host look-up (the machine's look-up, the echo, the DNS query) waits this long.
constexpr int kLookupTimeoutMs = 4000;

// The spec request and the second form of its answer.
constexpr uint8_t kSpecRequestCommand = 0x6B;
constexpr uint8_t kSpecReplyCommand = 'g';

QString KindName(const TAppServices& services, int kind) {
  switch (NormalKind(kind)) {
    case ckTcpClient: return QStringLiteral("TCP");
    case ckTcpServer: return services.UiText("LinkKindTcpServer");
    case ckUdp: return QStringLiteral("UDP");
    default: return services.UiText("LinkKindSerial");
  }
}

}  // namespace

// The caller owns the settings and must keep them alive as long as the link: settings is a
// reference, read anew for each frame and each batch of received bytes.
TBoardLink::TBoardLink(TAppServices& services, TLinkSettings& linkSettings, QObject* parent)
    : QObject(parent), settings(linkSettings), board(services), services_(services), parser_(flags_, parserText_) {
  ConnectTransports();
}

TBoardLink::TBoardLink(TAppServices& services, TLinkSettings& linkSettings, TBoardReport& report, QObject* parent)
    : QObject(parent), settings(linkSettings), board(services, report), services_(services), parser_(flags_, parserText_) {
  ConnectTransports();
}

// Without settings from outside the link owns a default set. The reference binds to *ownSettings_,
// and members are initialised in the order the class declares them, so ownSettings_ has to stay
// declared ahead of settings.
TBoardLink::TBoardLink(TAppServices& services, QObject* parent)
    : QObject(parent),
      ownSettings_(std::make_unique<TLinkSettings>()),
      settings(*ownSettings_),
      board(services),
      services_(services),
      parser_(flags_, parserText_) {
  ConnectTransports();
}

// The constructors share this wiring. The serial, server and UDP transports feed one parser
// through the same receiver; the TCP client gets an equal one in OpenTcpClient, because it is made
// anew at each open.
void TBoardLink::ConnectTransports() {
  parser_.SetHandler(&board);
  // The gate decides whether a parsed reply is let through to the board object, so a reply nobody
  // asked for cannot overwrite what the board is known to have said.
  parser_.SetGate([this](const TReplyView& reply) { return AcceptReply(reply); });
  auto receive = [this](int kind, const QByteArray& bytes) {
    ProcessReceivedBytes(kind, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                        static_cast<size_t>(bytes.size())));
  };
  serial_.SetReceiver(receive);
  server_.SetReceiver(receive);
  udp_.SetReceiver(receive);
  // A board coming in on the listening port ends the connect wait: the flag is set first, then the
  // waiters are woken to look at it.
  server_.SetConnectedCallback([this] {
    connected_ = true;
    platform::NotifyWaiters();
  });
  // Modem bytes go to their own small matcher and not to the parser, as they are plain characters
  // and no frames.
  modem_.SetReceiver([this](int, const QByteArray& bytes) { MatchModemReply(bytes); });
}

TBoardLink::~TBoardLink() = default;

// Taken afresh for each frame, so a changed setting, or a window count a reply has changed on the
// board object, acts from the next frame on.
TFrameOptions TBoardLink::FrameOptions(bool windowed) const {
  TFrameOptions o;
  o.protocolKind = settings.ProtocolKind;
  o.crcCheck = settings.CrcCheck;
  o.flagReplyPacket = settings.FlagReplyPacket;
  o.flagDlePacket = settings.FlagDlePacket;
  o.rs485 = settings.RS485;
  o.windowedTransfer = windowed;
  o.windowBlockCount = board.WindowBlockCount;
  return o;
}

QString TBoardLink::ParamFilePath() const { return settings.memoryWriteFolder + "/param000.set"; }

void TBoardLink::SyncBoardSettings() {
  board.paramFilePath = ParamFilePath();
  board.ImageSendingBlockCount = settings.ImageSendingBlockCount;
}

// The settings are copied to the board object first, so that it and the file function work on the
// same path. The leading :: is needed: without it the call would find this method instead of the
// free function.
bool TBoardLink::BoardParamFile(TParamFileMode mode) {
  SyncBoardSettings();
  return ::BoardParamFile(ParamFilePath(), mode, board.BoardParams, board.CurrentParamSettings(), services_);
}

namespace {
// What would run past the block's end is left out.
void PutBytes(TBoardParams& params, int offset, const QByteArray& bytes) {
  auto& block = params.bytes;
  // For a block of 100 bytes, offset 98 and 5 bytes, room is min(5, 2) = 2, so two bytes are
  // copied. Offset 120 gives room -20 and a negative offset gives 0; both copy nothing.
  const qsizetype room = offset >= 0 ? std::min<qsizetype>(bytes.size(), qsizetype(block.size()) - offset) : 0;
  if (room > 0) std::copy_n(bytes.begin(), room, block.begin() + offset);
}
}  // namespace

// Puts bytes into the parameter file in three steps: bring in the block, patch it, store it. An
// existing file is read first, so the bytes around the patched ones are those of the file and not
// whatever the memory held.
void TBoardLink::StoreParamBytes(int offset, const QByteArray& bytes) {
  BoardParamFile(QFileInfo::exists(ParamFilePath()) ? TParamFileMode::Read : TParamFileMode::Build);
  PutBytes(board.BoardParams, offset, bytes);
  BoardParamFile(TParamFileMode::Store);
}

// Unlike StoreParamBytes this does not read an existing file: the change goes onto the block held
// in memory, and that block is stored. A missing file is built first, and if that fails the change
// is not run. False means the file could not be built or stored.
bool TBoardLink::ChangeParams(const std::function<void(TBoardParams&)>& change) {
  if (!QFileInfo::exists(ParamFilePath()) && !BoardParamFile(TParamFileMode::Build)) return false;
  change(board.BoardParams);
  return BoardParamFile(TParamFileMode::Store);
}

bool TBoardLink::ChangeParamBytes(int offset, const QByteArray& bytes) {
  return ChangeParams([&](TBoardParams& params) { PutBytes(params, offset, bytes); });
}

// Starts listening without waiting for a board, where OpenTcpServer also waits for one to connect.
// Success is silent; a failure is logged with the system's reason.
bool TBoardLink::ListenServerSocket(int port) {
  platform::TSystemError why;
  if (server_.Listen(port, &why)) return true;
  services_.WriteLog("", "PORT:" + QString::number(port) + " Open [FAIL] " + SystemErrorText(services_, why), clRed);
  return false;
}

// Runs before each batch of received bytes, so the parser works with the settings of the moment
// and the board object has the current file path when a reply reaches it.
void TBoardLink::ApplyParserOptions() {
  SyncBoardSettings();
  TParserOptions o;
  o.protocolKind = settings.ProtocolKind;
  o.crcCheck = settings.CrcCheck;
  o.flagDlePacket = settings.FlagDlePacket;
  o.rs485 = settings.RS485;
  o.flagPacketLogView = settings.FlagPacketLogView;
  parser_.SetOptions(o);
}

// Cancels the token the current waits watch and, where RunToken names a different one, that token
// too. Without the second step a cancel given during a suspension would be lost with the
// suspension's own token, and the run would carry on.
void TBoardLink::ApplyCancel(TCancelSource by) {
  cancel_->Cancel(by);
  if (TCancelToken* run = RunToken(); run != cancel_) run->Cancel(by);
}

// Setting the token alone would leave a sleeping wait asleep until its next wake-up; the
// notification makes it look at the flag at once.
void TBoardLink::CancelByOperator() {
  ApplyCancel(TCancelSource::Operator);
  platform::NotifyWaiters();
}

void TBoardLink::TakeCancel(TExchangeResult& result) const {
  result.cancelled = cancel_->Cancelled();
  result.cancelledBy = cancel_->Source();
}

// While this object lives, waits watch a fresh token, so exchanges made in that time go ahead even
// if the run was cancelled before. The old pointer comes back in the destructor, so suspensions
// and walks must end in the reverse order of their beginning.
TBoardLink::TCancelSuspension::TCancelSuspension(TBoardLink& link) : link_(link), previous_(link.cancel_) {
  link_.cancel_ = &own_;
}

TBoardLink::TCancelSuspension::~TCancelSuspension() { link_.cancel_ = previous_; }

// Here the scope's own token serves as the run's. It is passed on before it is constructed, which
// works because just its address is used, and the other constructor's body stores that after the
// members are built.
TBoardLink::TWalkScope::TWalkScope(TBoardLink& link) : TWalkScope(link, own_) {}

// Scopes may nest, but the outermost one alone installs its token; an inner scope raises the depth
// and leaves its runToken unused. One cancel therefore stops the whole walk, however many scopes
// are inside it.
TBoardLink::TWalkScope::TWalkScope(TBoardLink& link, TCancelToken& runToken)
    : link_(link), outermost_(link.walkCancel_ == nullptr), previous_(link.cancel_) {
  ++link_.walkDepth_;
  if (!outermost_) return;
  link_.walkCancel_ = &runToken;
  link_.cancel_ = &runToken;
}

// An inner scope gives back its depth and nothing else. Restoring cancel_ there is not its
// business, as it never changed it.
TBoardLink::TWalkScope::~TWalkScope() {
  --link_.walkDepth_;
  if (!outermost_) return;
  link_.walkCancel_ = nullptr;
  link_.cancel_ = previous_;
}

// ---------------------------------------------------------------- one exchange at a time

bool TBoardLink::BeginExchange(const char* whatKey) {
  // Events are handled during a wait, so a timer or a window can ask for an exchange while another
  // is under way. It is refused with a log line, because both would share one parser and one set
  // of reply flags. A caller that gets false must return without calling EndExchange; one that
  // gets true must call it on each way out.
  if (exchangeDepth_ > 0) {
    services_.WriteLog(board.LogPrefix, services_.UiText("LinkBusy").arg(services_.UiText(whatKey)), clRed);
    return false;
  }
  ++exchangeDepth_;
  // Outside a run an exchange is a run of its own: what cancelled the one before is not its cancel.
  if (cancel_ == &idleCancel_) idleCancel_.Clear();
  return true;
}

void TBoardLink::EndExchange() {
  --exchangeDepth_;
  // The waiting jobs are posted to the event loop and not run here, so the method that ends its
  // exchange can still return its result first. idleRunPosted_ keeps a second run from being
  // posted while one is pending.
  if (exchangeDepth_ == 0 && !idleJobs_.empty() && !idleRunPosted_) {
    idleRunPosted_ = true;
    QMetaObject::invokeMethod(this, [this] { RunIdleJobs(); }, Qt::QueuedConnection);
  }
}

void TBoardLink::RunWhenIdle(std::function<void()> job) {
  // A job runs at once just when the link is idle and no earlier job waits; otherwise it would
  // overtake the ones queued before it.
  if (exchangeDepth_ == 0 && idleJobs_.empty()) {
    job();
    return;
  }
  idleJobs_.push_back(std::move(job));
}

void TBoardLink::RunIdleJobs() {
  // Cleared before the loop: if an exchange is open at this moment the jobs stay queued, and the
  // EndExchange that closes it must be able to post a new run.
  idleRunPosted_ = false;
  while (exchangeDepth_ == 0 && !idleJobs_.empty()) {
    // The job is taken off the queue before it runs, because it may itself queue another job or
    // start an exchange. The depth is looked at again before the next one.
    std::function<void()> job = std::move(idleJobs_.front());
    idleJobs_.pop_front();
    job();
  }
}

// ---------------------------------------------------------------- writing frames

bool TBoardLink::SendFrame(int linkKind, const TFrame& frame) {
  // The text of the frame replaces what packetText_ held; the texts of replies are appended to it
  // later, so the log shows the request followed by its answer.
  if (settings.FlagPacketLogView && !frame.empty()) packetText_ = QString::fromLatin1(FrameHexText(frame.bytes, frame.shortLog));
  // An empty frame is how a builder says that the content does not fit. It is logged and nothing
  // is written, so the caller sees sent as false.
  if (frame.empty()) {
    services_.WriteLog(board.LogPrefix, services_.UiText("LinkFrameTooLong").arg(KindName(services_, linkKind)), clRed);
    return false;
  }
  // No link of the kind was ever opened: the frame goes nowhere (never out on another link).
  TLinkTransport* transport = TransportOf(linkKind);
  serial_.SetRs485(settings.RS485);
  bool sent = false;
  if (transport) {
    if (!transport->IsOpen()) {
      // A dropped connection is made again once before the frame goes out.
      BeginConnectWait();
      // The outcome of this wait is not looked at: the write below tells whether the link came
      // back, and its failure is logged as a frame not sent. BeginConnectWait comes before
      // Reconnect, since a connection made during that call would otherwise be wiped from the
      // flag.
      if (transport->Reconnect()) WaitForConnectImpl(settings.SvrCommOpenDly);
      connected_ = false;
    }
    sent = transport->Write(frame.bytes);
  }
  if (!sent) services_.WriteLog(board.LogPrefix, services_.UiText("LinkFrameNotSent").arg(KindName(services_, linkKind)), clRed);
  return sent;
}

// Writes a frame without waiting, so good means no more than that it went out. The awaited target
// is noted all the same, which lets a later WaitForSecondReply or PauseForAnswer receive the
// answer. A refused exchange returns the default result.
TExchangeResult TBoardLink::WriteFrame(const TFrameTarget& target, const TFrame& frame) {
  TExchangeResult result;
  if (!BeginExchange("LinkExchangeWrite")) return result;
  DiscardLeftovers(target.linkKind);
  BeginAwait(target);
  // A bare write has no wait of its own: its answer may come before the caller's wait begins.
  awaitState_ = TAwaitState::Written;
  packetText_.clear();
  result.sent = SendFrame(target.linkKind, frame);
  result.good = result.sent;
  result.packetText = packetText_;
  EndExchange();
  return result;
}

// The target and the frame are given the same address and command; IsAnswer later compares a reply
// with that target. The other Write methods follow the same pattern with their own frame builders.
TExchangeResult TBoardLink::WriteShortFrame(int linkKind, int boardAddress, uint8_t command, uint8_t dataByte) {
  return WriteFrame({linkKind, boardAddress, command},
                    BuildShortFrame(FrameOptions(), static_cast<uint8_t>(boardAddress), command, dataByte));
}

TExchangeResult TBoardLink::WriteDataFrame(int linkKind, int boardAddress, uint8_t command, int blockIndex, int blockCount,
                                std::span<const uint8_t> data) {
  return WriteFrame({linkKind, boardAddress, command}, BuildDataFrame(FrameOptions(), static_cast<uint8_t>(boardAddress),
                                                                    command, blockIndex, blockCount, data));
}

TExchangeResult TBoardLink::WriteScheduleFrame(int linkKind, int boardAddress, uint8_t command, int blockIndex, int blockCount,
                                    std::span<const uint8_t> data, TCompression compress) {
  return WriteFrame({linkKind, boardAddress, command},
                    BuildScheduleFrame(FrameOptions(), compress == TCompression::On, static_cast<uint8_t>(boardAddress), command,
                                       blockIndex, blockCount, data));
}

TExchangeResult TBoardLink::WriteFileBlockFrame(int linkKind, int boardAddress, uint8_t command, int fileIndex, int blockIndex,
                                                int blockCount, uint32_t sequenceNumber, std::span<const uint8_t> data,
                                                const TBlockModes& modes, std::span<const uint8_t> deviceName) {
  return WriteFrame({linkKind, boardAddress, command},
                    BuildFileBlockFrame(FrameOptions(modes.windowed), modes.compress == TCompression::On,
                                        static_cast<uint8_t>(boardAddress), command, fileIndex, blockIndex, blockCount,
                                        sequenceNumber, data, deviceName));
}

TExchangeResult TBoardLink::WriteImageBlockFrame(int linkKind, int boardAddress, uint8_t command, int fileIndex, int blockIndex,
                                                 int blockCount, uint32_t sequenceNumber, std::span<const uint8_t> data,
                                                 const TBlockModes& modes, std::span<const uint8_t> deviceName) {
  return WriteFrame({linkKind, boardAddress, command},
                    BuildImageBlockFrame(FrameOptions(modes.windowed), modes.compress == TCompression::On,
                                         modes.imageBlockMode, static_cast<uint8_t>(boardAddress), command, fileIndex,
                                         blockIndex, blockCount, sequenceNumber, data, deviceName));
}

namespace {
constexpr uint8_t kFontBlockCommand = 0x98;
constexpr uint8_t kServerDataCommand = 'U';
// Fonts go compressed only to boards of firmware 5.5 and up.
bool FontCompression(TCompression compress, float firmware) {
  // Both conditions must hold: with compression On, firmware 5.4 still gets plain blocks and 5.5
  // gets compressed ones.
  return compress == TCompression::On && FirmwareAtLeast(firmware, 5.5);
}
}  // namespace

// The firmware that decides on compression is the one given in modes, if there is one, else the
// version the board object holds. SendFontBlock chooses in the same way, so a written and an
// awaited block are built alike.
TExchangeResult TBoardLink::WriteFontBlockFrame(int linkKind, int boardAddress, int fontNumber, int blockIndex, int blockCount,
                                                int sequenceNumber, int totalBlocks, std::span<const uint8_t> data,
                                                const TBlockModes& modes) {
  return WriteFrame({linkKind, boardAddress, kFontBlockCommand},
                    BuildFontBlockFrame(FrameOptions(modes.windowed), FontCompression(modes.compress, modes.firmware.value_or(board.FirmwareVersion())),
                                        static_cast<uint8_t>(boardAddress), fontNumber, blockIndex, blockCount,
                                        sequenceNumber, totalBlocks, data));
}

namespace {
TFrame TextRecordFrame(const TFrameOptions& o, int boardAddress, const TTextRecordFrame& record, int textLength) {
  // A negative length would turn into a huge size_t, so it counts as 0 and the record goes out
  // with empty text and colour parts.
  const size_t n = textLength > 0 ? static_cast<size_t>(textLength) : 0;
  // The record's text and colours are taken at the length given, zero-padded, never over-read.
  return BuildTextRecordFrame(o, static_cast<uint8_t>(boardAddress), record.opcode, record.record,
                              FixedBlock(record.text, n), FixedBlock(record.colours, n));
}

// A head of 5 bytes is padded to 8, while the two texts keep their own length below their limit: a
// first text of 10 bytes stays 10, one of 60 is cut to 40.
TFrame ServerDataFrame(const TFrameOptions& o, int boardAddress, const TServerDataFrame& d) {
  // The fixed parts at their sizes (zero-padded), the texts at most 40 and 49 bytes.
  return BuildServerDataFrame(o, static_cast<uint8_t>(boardAddress), FixedBlock(d.head, 8),
                              d.first.first(std::min<size_t>(d.first.size(), 40)), FixedBlock(d.middle, 3),
                              d.second.first(std::min<size_t>(d.second.size(), 49)));
}
}  // namespace

TExchangeResult TBoardLink::WriteTextRecordFrame(int linkKind, int boardAddress, const TTextRecordFrame& record, int textLength) {
  return WriteFrame({linkKind, boardAddress, record.opcode}, TextRecordFrame(FrameOptions(), boardAddress, record, textLength));
}

TExchangeResult TBoardLink::WriteServerDataFrame(int linkKind, int boardAddress, const TServerDataFrame& data) {
  return WriteFrame({linkKind, boardAddress, kServerDataCommand}, ServerDataFrame(FrameOptions(), boardAddress, data));
}

// ---------------------------------------------------------------- receiving

void TBoardLink::ProcessReceivedBytes(int, std::span<const uint8_t> bytes) {
  // The kind of link the bytes came from is not used: the parser takes the stream as one, and
  // AcceptReply judges a reply by its address and command alone.
  ApplyParserOptions();
  parser_.ProcessReceivedBytes(bytes);
  // A reply that refused a block (or a firmware image) cancels the transfer it answers.
  if (flags_.cancels.Cancelled()) {
    // The refusal is handed to the tokens the waits watch and then cleared from the flags, so that
    // one refusal cancels one time and does not hit the next transfer.
    ApplyCancel(flags_.cancels.Source());
    flags_.cancels.Clear();
  }
  if (!parserText_.empty()) {
    packetText_ += QString::fromLatin1(parserText_);
    parserText_.clear();
  }
  // Comes last, so that a woken wait finds the flags, the cancel and the packet text complete.
  platform::NotifyWaiters();
}

// ---------------------------------------------------------------- send and wait

void TBoardLink::ClearReplyState() {
  // Wipes what the previous exchange left behind, a half-parsed frame in the parser included. It
  // must run before the frame goes out, or an old reply flag would end the new wait at once.
  board.BeginReplies();
  flags_.boardNamed = false;
  flags_.crcFailed = false;
  flags_.dataFailed = false;
  packetText_.clear();
  parserText_.clear();
  parser_.Reset();
  flags_.replyReceived = false;
}

// Adds the failure notes to the packet text. Three result codes have texts of their own; another
// code, such as 0x30, is shown as its number followed by [Data FAIL]. The CRC note and the data
// note can both appear.
void TBoardLink::AppendNotes(bool blankBeforeCrcNote) {
  if (flags_.crcFailed) packetText_ += blankBeforeCrcNote ? " [CRC FAIL]" : "[CRC FAIL]";
  if (!flags_.dataFailed) return;
  switch (flags_.dataFailCode) {
    case 0x10: packetText_ += " [" + services_.UiText("LogMessage77") + "]\r\n"; break;
    case 0x20: packetText_ += " [" + services_.UiText("LogMessage78") + "]\r\n"; break;
    case 0x40: packetText_ += " [" + services_.UiText("LogMessage79") + "]\r\n"; break;
    default: packetText_ += " 0x" + QString::fromLatin1(ByteToHex(flags_.dataFailCode, true)) + " [Data FAIL]\r\n"; break;
  }
}

void TBoardLink::ShowNoReplyBox(TColor colour) { ShowNotice(services_, services_.UiText("Message44"), colour); }

// The full exchange behind the Send methods. build is a function, so the frame is made after the
// exchange was granted and the old reply state cleared. The result is filled before EndExchange,
// while the flags still belong to this exchange.
TExchangeResult TBoardLink::SendAndWait(const TFrameTarget& target, const char* what,
                                        const std::function<TFrame()>& build, TNoReplyBox box,
                                        bool blankBeforeCrcNote, const std::function<void()>& afterWrite) {
  TExchangeResult result;
  if (!BeginExchange(what)) return result;
  DiscardLeftovers(target.linkKind);
  ClearReplyState();
  BeginAwait(target);
  result.sent = SendFrame(target.linkKind, build());
  // Runs whether or not the frame went out, and before the wait begins, so work done here delays
  // the start of the waiting time.
  if (afterWrite) afterWrite();
  if (result.sent && settings.FlagReplyPacket) {
    // The boards are set not to answer: a pause, then success; a reply meanwhile is parsed only.
    platform::WaitUntil([] { return false; }, settings.ReplyPacket1_DelayTime, cancel_->Flag());
    // The pause is over and no answer is owed. Leaving the state at Waiting would let a reply
    // through long after this exchange; now it is refused as not asked for, unless it is a
    // followed show report.
    awaitState_ = TAwaitState::None;
    // Success here means that the frame was written. It stays true when a cancel cut the pause
    // short; the cancel is told separately in the result.
    result.good = true;
  } else {
    if (result.sent) WaitForAnswer(settings.ReplyPacket0_DelayTime);
    else awaitState_ = TAwaitState::None;  // nothing went out, so nothing can come late
    // An answer that failed its CRC or carries an error code still counts as answered, but not as
    // good. The box is for silence: it also comes up when the frame could not be sent, and stays
    // away after a cancel.
    if (flags_.replyReceived) {
      result.good = !flags_.crcFailed && !flags_.dataFailed;
    } else if (!cancel_->Cancelled() && box != TNoReplyBox::None) {
      ShowNoReplyBox(box == TNoReplyBox::Red ? clRed : clBlack);
    }
  }
  AppendNotes(blankBeforeCrcNote);
  result.answered = flags_.replyReceived;
  result.crcFailed = flags_.crcFailed;
  result.dataFailed = flags_.dataFailed;
  result.resultCode = flags_.dataFailed ? flags_.dataFailCode : 0;
  TakeCancel(result);
  // A timeout is told apart from the other ways to stay without an answer: the frame went out,
  // nobody cancelled, and the boards are set to answer.
  result.timedOut = result.sent && !flags_.replyReceived && !result.cancelled && !settings.FlagReplyPacket;
  result.packetText = packetText_;
  TakeReplyFacts(result);
  EndExchange();
  return result;
}

// ---------------------------------------------------------------- the reply awaited

void TBoardLink::BeginAwait(const TFrameTarget& target) {
  // Must come before the frame is written. SendFrame may wait for a reconnection, and received
  // bytes handled in that time are judged by this target and state.
  awaited_ = target;
  awaitedSet_ = true;
  awaitState_ = TAwaitState::Waiting;
}

// Waits for the reply flag, the time limit or the cancel, whichever is first. Setting the state
// back to Waiting is what lets a second reply to the same request through, since the first one
// left it at None.
void TBoardLink::WaitForAnswer(int milliseconds) {
  if (awaitedSet_) awaitState_ = TAwaitState::Waiting;
  platform::WaitUntil([this] { return flags_.replyReceived; }, milliseconds, cancel_->Flag());
  if (!awaitedSet_) return;
  // A wait that ended without a reply, by time or by cancel, leaves the request Abandoned. Its
  // answer may still arrive, and were the same request sent again, that old answer would pass for
  // the new one; AcceptReply and DiscardLeftovers prevent this.
  awaitState_ = flags_.replyReceived ? TAwaitState::None : TAwaitState::Abandoned;
}

bool TBoardLink::IsAnswer(const TReplyView& reply) const {
  // A frame carries the address as one byte, so the awaited address is cut to a byte before
  // comparing, just as it was when the frame was built.
  if (reply.address != static_cast<uint8_t>(awaited_.boardAddress)) return false;
  if (reply.command == awaited_.command) return true;
  // The spec request is answered in either of its two forms.
  return awaited_.command == kSpecRequestCommand && reply.command == kSpecReplyCommand;
}

namespace {
constexpr uint8_t kShowStatusCommand = 0x61;
constexpr uint8_t kShowFollowStart = 0xF0;
}  // namespace

// followedBoard_ is -1 while no board is followed; the check for that comes first.
bool TBoardLink::IsFollowedShowReport(const TReplyView& reply) const {
  return followedBoard_ >= 0 && reply.command == kShowStatusCommand && reply.address == followedBoard_;
}

// Command 0x61 with data byte 0xF0 to board 3 sets followedBoard_ to 3, so later 0x61 reports from
// address 3 pass without a request. The same command with another data byte sets it back to -1.
// Other commands leave the follow as it is.
void TBoardLink::NoteShowFollow(const TFrameTarget& target, uint8_t dataByte) {
  if (target.command != kShowStatusCommand) return;
  // The start asks the board to report what it shows until it is told to stop.
  followedBoard_ = dataByte == kShowFollowStart ? static_cast<uint8_t>(target.boardAddress) : -1;
}

// The parser's gate: true lets the reply through, false drops it with a log line saying why. What
// is allowed depends on where the last request stands, and a followed board's show reports may
// also come while no wait is running.
bool TBoardLink::AcceptReply(const TReplyView& reply) {
  const auto hex = [](uint8_t b) { return QString::fromLatin1(ByteToHex(b, true)); };
  const auto notAsked = [&] {
    services_.WriteLog(board.LogPrefix, services_.UiText("LinkReplyNotAsked").arg(hex(reply.command)).arg(reply.address),
                       clRed);
    return false;
  };
  switch (awaitState_) {
    case TAwaitState::None:
      return IsFollowedShowReport(reply) || notAsked();
    case TAwaitState::Waiting:
    case TAwaitState::Written:
      if (IsAnswer(reply)) return true;
      services_.WriteLog(board.LogPrefix,
                         services_.UiText("LinkReplyNotTheAnswer")
                             .arg(hex(reply.command), QString::number(reply.address), hex(awaited_.command),
                                  QString::number(static_cast<uint8_t>(awaited_.boardAddress))),
                         clRed);
      return false;
    // The caller has given up on this request, so its answer is refused even though address and
    // command match. A reply that is not that answer is treated as if nothing were awaited.
    case TAwaitState::Abandoned:
      if (!IsAnswer(reply)) return IsFollowedShowReport(reply) || notAsked();
      services_.WriteLog(board.LogPrefix,
                         services_.UiText("LinkReplyTooLate").arg(hex(reply.command), QString::number(reply.address)),
                         clRed);
      return false;
  }
  return false;
}

// Runs before a new request and acts just after an abandoned one. It drops the unread input and
// resets the parser, so the tail of a late answer cannot run into the new reply. The state is left
// at None for BeginAwait to set.
void TBoardLink::DiscardLeftovers(int linkKind) {
  if (awaitState_ != TAwaitState::Abandoned) return;
  awaitState_ = TAwaitState::None;
  TLinkTransport* transport = TransportOf(linkKind);
  const qint64 discarded = transport ? transport->DiscardInput() : 0;
  parser_.Reset();
  if (discarded > 0)
    services_.WriteLog(board.LogPrefix, services_.UiText("LinkLeftoversDiscarded").arg(KindName(services_, linkKind)).arg(discarded),
                       clBlack);
}

// Reuses the const look-up, so the rule for which transport counts stands in one place. Casting
// the const away is valid because this overload is called on a non-const link.
TLinkTransport* TBoardLink::TransportOf(int linkKind) {
  return const_cast<TLinkTransport*>(std::as_const(*this).TransportOf(linkKind));
}

const TLinkTransport* TBoardLink::TransportOf(int linkKind) const {
  // The TCP client exists once such a link was opened, the UDP socket counts once it was bound.
  const TLinkTransport* const transports[] = {&serial_, client_.get(), &server_, udpBound_ ? &udp_ : nullptr};
  for (const TLinkTransport* t : transports)
    if (t && t->Kind() == NormalKind(linkKind)) return t;
  // Null tells that no link of this kind was opened. Callers must check for it: SendFrame then
  // reports the frame as not sent, and CloseKind has nothing to do.
  return nullptr;
}

TExchangeResult TBoardLink::SendShortCommand(int linkKind, int boardAddress, TNoReplyBox box, uint8_t command,
                                             uint8_t dataByte) {
  // Noted before the frame goes out, so that reports the board sends right after its answer are
  // already expected.
  NoteShowFollow({linkKind, boardAddress, command}, dataByte);
  return SendAndWait({linkKind, boardAddress, command}, "LinkExchangeSend", [&] { return BuildShortFrame(FrameOptions(), static_cast<uint8_t>(boardAddress), command, dataByte); },
                     box, true);
}

TExchangeResult TBoardLink::SendDataCommand(int linkKind, int boardAddress, TNoReplyBox box, uint8_t command, int blockIndex,
                                            int blockCount, std::span<const uint8_t> data,
                                            const std::function<void()>& afterWrite) {
  // Each board asked its spec starts from the configured window: one that tells no lower limit is
  // not served the window the reply of the board before it lowered.
  if (command == kSpecRequestCommand) ResetWindowBlockCount();
  // The board object is told of the request before it is sent, so it knows what was asked by the
  // time the reply is parsed.
  board.NoteRequest(command, data);
  return SendAndWait({linkKind, boardAddress, command}, "LinkExchangeSend", [&] {
    return BuildDataFrame(FrameOptions(), static_cast<uint8_t>(boardAddress), command, blockIndex, blockCount, data);
  }, box, false, afterWrite);
}

TExchangeResult TBoardLink::SendFileBlock(int linkKind, int boardAddress, int fileIndex, int blockIndex, int blockCount,
                                          uint32_t sequenceNumber, std::span<const uint8_t> data, uint8_t command,
                                          const TBlockModes& modes, std::span<const uint8_t> deviceName) {
  const bool on = modes.compress == TCompression::On;
  return SendAndWait({linkKind, boardAddress, command}, "LinkExchangeSend", [&] {
    const uint8_t address = static_cast<uint8_t>(boardAddress);
    const TFrameOptions options = FrameOptions(modes.windowed);
    // These three commands carry image blocks, whose frame has the extra imageBlockMode; other
    // commands take the plain file block frame. A new image command has to be added here, or its
    // mode would be left out. No box is shown on silence; the caller finds it in the result.
    if (command == 0x93 || command == 0x9B || command == 0xA3)
      return BuildImageBlockFrame(options, on, modes.imageBlockMode, address, command, fileIndex, blockIndex,
                                  blockCount, sequenceNumber, data, deviceName);
    return BuildFileBlockFrame(options, on, address, command, fileIndex, blockIndex, blockCount, sequenceNumber, data,
                               deviceName);
  }, TNoReplyBox::None, false);
}

TExchangeResult TBoardLink::SendFontBlock(int linkKind, int boardAddress, int fontNumber, int blockIndex, int blockCount,
                                          int sequenceNumber, int totalBlocks, std::span<const uint8_t> data,
                                          const TBlockModes& modes) {
  return SendAndWait({linkKind, boardAddress, kFontBlockCommand}, "LinkExchangeSend", [&] {
    return BuildFontBlockFrame(FrameOptions(modes.windowed), FontCompression(modes.compress, modes.firmware.value_or(board.FirmwareVersion())),
                               static_cast<uint8_t>(boardAddress), fontNumber, blockIndex, blockCount, sequenceNumber,
                               totalBlocks, data);
  }, TNoReplyBox::None, false);
}

TExchangeResult TBoardLink::SendScheduleBlock(int linkKind, int boardAddress, int blockIndex, int blockCount,
                                              std::span<const uint8_t> data, uint8_t command, TCompression compress) {
  return SendAndWait({linkKind, boardAddress, command}, "LinkExchangeSend", [&] {
    return BuildScheduleFrame(FrameOptions(), compress == TCompression::On, static_cast<uint8_t>(boardAddress), command,
                              blockIndex, blockCount, data);
  }, TNoReplyBox::None, false);
}

TExchangeResult TBoardLink::SendTextRecord(int linkKind, int boardAddress, TNoReplyBox box, const TTextRecordFrame& record,
                                           int textLength) {
  return SendAndWait({linkKind, boardAddress, record.opcode}, "LinkExchangeSend",
                     [&] { return TextRecordFrame(FrameOptions(), boardAddress, record, textLength); },
                     box, false);
}

TExchangeResult TBoardLink::SendServerData(int linkKind, int boardAddress, TNoReplyBox box, const TServerDataFrame& data) {
  return SendAndWait({linkKind, boardAddress, kServerDataCommand}, "LinkExchangeSend",
                     [&] { return ServerDataFrame(FrameOptions(), boardAddress, data); },
                     box, false);
}

// Waits once more for the target of the last request, without sending. Unlike ClearReplyState this
// does not reset the parser, so a reply whose first bytes have already come in can still be
// completed.
TExchangeResult TBoardLink::WaitForSecondReply(int milliseconds) {
  TExchangeResult result;
  if (!BeginExchange("LinkExchangeWait")) return result;
  // The reply state of the exchange before is not this wait's: its reply would end the wait at once.
  board.BeginReplies();
  flags_.replyReceived = false;
  flags_.boardNamed = false;
  flags_.crcFailed = false;
  flags_.dataFailed = false;
  packetText_.clear();
  WaitForAnswer(milliseconds);
  TakeWaitResult(result);
  EndExchange();
  return result;
}

// Made of two exchanges. No event is handled between them, so an answer to the write cannot slip
// in before the wait clears the reply flag. The wait runs even if the write failed; sent then
// tells so, and the packet text joins both parts.
TExchangeResult TBoardLink::WriteShortThenWait(int linkKind, int boardAddress, uint8_t command, uint8_t dataByte,
                                               int milliseconds) {
  const TExchangeResult written = WriteShortFrame(linkKind, boardAddress, command, dataByte);
  TExchangeResult waited = WaitForSecondReply(milliseconds);
  waited.sent = written.sent;
  waited.packetText = written.packetText + waited.packetText;
  return waited;
}

// Pauses for the full time, even when the answer comes early, and a cancel does not shorten it.
// The await state is left alone, so after a bare write the answer is still let through. CRC and
// data failures are not looked at: good means answered.
TExchangeResult TBoardLink::PauseForAnswer(int milliseconds) {
  TExchangeResult result;
  if (!BeginExchange("LinkExchangeWait")) return result;
  flags_.replyReceived = false;
  packetText_.clear();
  platform::WaitUntil([] { return false; }, milliseconds);
  result.answered = flags_.replyReceived;
  result.good = result.answered;
  TakeCancel(result);
  result.packetText = packetText_;
  EndExchange();
  return result;
}

// Builds the result of a wait that sent nothing itself, so sent is left for the caller to fill.
// Failure flags count just together with a reply, and good needs a reply with neither failure.
void TBoardLink::TakeWaitResult(TExchangeResult& result) const {
  result.answered = flags_.replyReceived;
  result.crcFailed = flags_.replyReceived && flags_.crcFailed;
  result.dataFailed = flags_.replyReceived && flags_.dataFailed;
  result.resultCode = result.dataFailed ? flags_.dataFailCode : 0;
  TakeCancel(result);
  result.timedOut = !flags_.replyReceived && !result.cancelled;
  result.good = result.answered && !result.crcFailed && !result.dataFailed;
  result.packetText = packetText_;
  TakeReplyFacts(result);
}

void TBoardLink::TakeReplyFacts(TExchangeResult& result) const {
  // What this board said comes back with its reply: the report's texts may be another board's.
  if (flags_.replyReceived && flags_.boardNamed) result.identity = TBoardIdentity{board.VerInfo1, board.VerInfo2};
  if (board.BoardTypeTaken) result.boardTypeCode = board.BoardTypeCode;
  result.boardTypeKnown = board.BoardTypeKnown != 0;
  result.specReceived = board.SpecReplyReceived != 0;
  // The SD flag is taken over just when the spec reply came in this exchange; without it the value
  // on the board object may stem from an earlier one.
  result.useSd = result.specReceived && board.UseSD != 0;
  result.firmware = board.FirmwareNamed;
  result.depth = board.DepthNamed;
}

// Does not clear the reply flag first: if the last exchange already had its reply, this returns at
// once. Use WaitForSecondReply to wait for a further one.
void TBoardLink::WaitForReply(int milliseconds) {
  if (!BeginExchange("LinkExchangeWait")) return;
  WaitForAnswer(milliseconds);
  EndExchange();
}

// Holds an exchange for the whole pause, so others are refused meanwhile. DelayImpl is the same
// pause for code that already holds one and would be refused here.
void TBoardLink::Delay(int milliseconds) {
  if (!BeginExchange("LinkExchangeWait")) return;
  platform::WaitUntil([] { return false; }, milliseconds);
  EndExchange();
}

// ---------------------------------------------------------------- opening and closing

bool TBoardLink::IsHostName(const QString& address) {
  // Looks at the part before the first dot alone. "192" reads as a number, so the text counts as
  // an address; "board" does not, so it is a name. An empty text counts as a name too, as it gives
  // no number.
  const QString first = address.section('.', 0, 0);
  bool ok = false;
  const int value = first.toInt(&ok);
  return !ok || value < 0;
}

// Fills the parts for the three link families, whatever the kind; the opener reads the one it
// needs. UDP takes its ports from the settings, not from port, and uses the address given just
// when MultiComm is 1.
TLinkEndpoint LinkEndpointOf(const TLinkSettings& s, int kind, const QString& portName, int baudIndex, int dtrControl,
                             int rtsControl, const QString& address, int port) {
  TLinkEndpoint e;
  e.kind = NormalKind(kind);
  e.serial = {portName, baudIndex, dtrControl, rtsControl};
  e.tcp = {address, port};
  e.udp = {s.MultiComm == 1 ? address : s.UDPIPAddress, s.Main_SRC_PORT, s.Main_DSP_PORT};
  return e;
}

TLinkEndpoint SettingsEndpoint(const TLinkSettings& s) {
  return LinkEndpointOf(s, s.ComKind, s.PortUse1, s.BaudRate1, s.DTR1, s.RTS1, s.IPAddress, s.IPPort);
}

TOpenResult TBoardLink::Opened(const TOpenLog& log, const QString& line) {
  // The line is written for the first successful open; later ones stay silent unless the settings
  // or the caller ask for them, so a link that is opened again and again does not fill the log.
  if (!LinkOpenLogged || settings.SvrCommErrMsg || log.always) {
    services_.WriteLog(log.prefix, line, clBlack);
    LinkOpenLogged = true;
  }
  return {true};
}

// The log line depends on SvrCommErrMsg, but the reason goes into the result in either case, so
// ShowOpenFailureBox can still name it.
TOpenResult TBoardLink::OpenFailed(const TOpenLog& log, const QString& line, TOpenFailure failure,
                                   const QString& reason, const QString& portName) {
  if (settings.SvrCommErrMsg) services_.WriteLog(log.prefix, line, clRed);
  return {false, failure, portName, reason};
}

TOpenResult TBoardLink::NetworkOpenFailed(const TOpenLog& log, const QString& line, TOpenFailure failure,
                                          const QString& reason) {
  return OpenFailed(log, line + " : " + reason, failure, reason);
}

QString TBoardLink::NamedReason(platform::TErrorName name) const { return SystemErrorText(services_, {name, {}}); }

void TBoardLink::ShowOpenFailureBox(const TOpenResult& result) {
  // Each box ends in why the open failed.
  const QString& why = result.reason;
  switch (result.failure) {
    case TOpenFailure::None: return;
    case TOpenFailure::Address:
      if (why.isEmpty()) ShowNotice(services_, services_.UiText("LogMessage11"));
      else ShowLeadNotice(services_, services_.UiText("LogMessage11"), why);
      return;
    case TOpenFailure::Connection:
      if (why.isEmpty()) ShowLeadNotice(services_, services_.UiText("Message47"), services_.UiText("Message48"));
      else ShowLinesNotice(services_, services_.UiText("Message47"), services_.UiText("Message48") + "\r\n" + why);
      return;
    case TOpenFailure::Port: break;
  }
  // The port box is four characters wider than the others.
  const QString t = result.reason.isEmpty() ? services_.UiText("Message46") : result.reason;
  TMessageBoxArgs args;
  args.firstCaption = services_.UiText("MessageButton04");
  args.buttonCount = 1;
  args.colour = clBlack;
  args.message = "\r\n" + result.portName + " " + services_.UiText("Message72") + "\r\n\r\n" + t + "\r\n";
  args.extraLines = 5;
  args.widthChars = t.size() + 2;
  services_.ShowMessageBox(args);
}

void TBoardLink::CountServerFailure() {
  if (!Retries.CountFailure()) services_.WriteLog("", services_.UiText("CommonWriteFailed").arg(Retries.path), clRed);
}

bool TBoardLink::LinkOpen(int linkKind) const {
  const TLinkTransport* transport = TransportOf(linkKind);
  return transport && transport->IsOpen();
}

TOpenResult TBoardLink::OpenSingleBoardLink(bool logAlways) {
  return OpenBoardLink(SettingsEndpoint(settings), logAlways, QString());
}

TOpenResult TBoardLink::OpenBoardLink(int linkKind, const QString& portName, int baudIndex, int dtrControl,
                                      int rtsControl, const QString& address, int port, bool logAlways,
                                      const QString& logPrefix) {
  return OpenBoardLink(LinkEndpointOf(settings, linkKind, portName, baudIndex, dtrControl, rtsControl, address, port),
                       logAlways, logPrefix);
}

// The openers are reached through here, inside one exchange. Closing uses CloseKind because
// CloseBoardLink would ask for an exchange of its own and be refused. When another exchange is
// running, the default result comes back and no link is touched.
TOpenResult TBoardLink::OpenBoardLink(const TLinkEndpoint& endpoint, bool logAlways, const QString& logPrefix) {
  if (!BeginExchange("LinkExchangeOpen")) return {};
  const int kind = NormalKind(endpoint.kind);
  const TOpenLog log{logAlways, settings.MultiComm == 1 ? logPrefix : QString()};
  // Only the transport of the kind asked for is closed first, whichever one was found open.
  const TLinkTransport* const all[] = {&serial_, client_.get(), &server_, &udp_};
  if (std::any_of(std::begin(all), std::end(all), [](const TLinkTransport* t) { return t && t->IsOpen(); }))
    CloseKind(kind);
  // The one exception: a serial port left open would hold the device from the next serial link
  // and feed its bytes into the replies of the link being opened, so another kind closes it.
  if (kind != ckSerialPort && serial_.IsOpen()) CloseKind(ckSerialPort);
  // The openers by link kind (TComKindCode order).
  using TOpener = TOpenResult (TBoardLink::*)(const TLinkEndpoint&, const TOpenLog&);
  // The order of this table must match the numbers of the kind codes; NormalKind above keeps the
  // index to the four known kinds.
  static constexpr TOpener kOpeners[] = {&TBoardLink::OpenSerial, &TBoardLink::OpenTcpClient, &TBoardLink::OpenTcpServer,
                                         &TBoardLink::OpenUdp};
  const TOpenResult opened = (this->*kOpeners[kind])(endpoint, log);
  EndExchange();
  return opened;
}

TOpenResult TBoardLink::OpenTcpClient(const TLinkEndpoint& endpoint, const TOpenLog& log) {
  const QString& address = endpoint.tcp.address;
  // The old module goes once the event loop is back, in case its own socket event led here.
  if (client_) {
    // The old module is closed and its receiver taken away before it is released, so that no bytes
    // of the old connection reach the parser while it waits for its deletion.
    client_->Close();
    client_->SetReceiver({});
    client_.release()->deleteLater();
  }
  client_ = std::make_unique<TDataModuleClient>();
  client_->SetReceiver([this](int kind, const QByteArray& bytes) {
    ProcessReceivedBytes(kind, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                        static_cast<size_t>(bytes.size())));
  });
  client_->SetConnectedCallback([this] {
    connected_ = true;
    platform::NotifyWaiters();
  });
  // A refusal is stored with its reason and wakes the wait, so the open fails at once instead of
  // using up its time.
  client_->SetFailedCallback([this](const platform::TSystemError& why) {
    connectFailure_ = why;
    platform::NotifyWaiters();
  });
  TLinkEndpoint target = endpoint;
  // The address text decides whether a name is looked up; the stored DDNS is the link window's.
  if (IsHostName(address)) {
    flags_.replyReceived = false;
    const TLookupResult lookup = ResolveHostName(address);
    // A name nobody answers for fails the open; it never falls back to this machine.
    if (lookup != TLookupResult::Found) {
      // The module has no target yet: the line names none.
      const TOpenResult failed = NetworkOpenFailed(log, client_->Describe() + " Open [FAIL]", TOpenFailure::Address,
                                                   NamedReason(platform::TErrorName::HostNotFound));
      connected_ = false;
      ResolvedAddress.clear();
      return failed;
    }
    target.tcp.address = ResolvedAddress;
  } else {
    target.tcp.address = TrimRight(address);
  }
  // The look-up above sets connected_ when it finds the address, so the flag must be cleared here
  // or the wait would take that for the connection. It comes before Open, because the callbacks
  // may already fire in that call.
  BeginConnectWait();
  client_->Open(target, nullptr);
  // A board slow to accept has the whole wait; a refusal ends it at once.
  const TConnectWait wait = WaitForConnectImpl(settings.SvrCommOpenDly);
  if (wait != TConnectWait::Connected || !client_->IsConnected()) {
    connected_ = false;
    if (settings.ReceiveAuto) CountServerFailure();
    // Connected yet gone: the board dropped the connection as soon as it took it.
    const QString why = wait == TConnectWait::Connected
                            ? services_.UiText("LinkConnectionLost")
                            : ConnectWaitReason(wait, NamedReason(platform::TErrorName::TimedOut));
    return NetworkOpenFailed(log, client_->Describe() + " Open [FAIL]", TOpenFailure::Connection, why);
  }
  connected_ = false;
  return Opened(log, client_->Describe() + " Open [OK]");
}

// The open counts as done when a board has connected, not when the port listens. Two failures are
// told apart: the port could not be opened, with the system's reason, or nobody came within the
// time.
TOpenResult TBoardLink::OpenTcpServer(const TLinkEndpoint& endpoint, const TOpenLog& log) {
  flags_.replyReceived = false;
  BeginConnectWait();
  platform::TSystemError why;
  if (!server_.Open(endpoint, &why))
    return NetworkOpenFailed(log, server_.Describe() + " Open [FAIL]", TOpenFailure::Connection,
                             SystemErrorText(services_, why));
  const TConnectWait wait = WaitForConnectImpl(settings.SvrCommOpenDly);
  if (wait != TConnectWait::Connected) {
    if (settings.ReceiveAuto) CountServerFailure();
    // The port listens on: it is the board that did not come.
    return NetworkOpenFailed(log, server_.Describe() + " Open [FAIL]", TOpenFailure::Connection,
                             ConnectWaitReason(wait, services_.UiText("LinkNoBoardConnected")));
  }
  connected_ = false;
  return Opened(log, server_.Describe() + " Open [OK]");
}

TOpenResult TBoardLink::OpenUdp(const TLinkEndpoint& endpoint, const TOpenLog& log) {
  TLinkEndpoint target = endpoint;
  const QString text = TrimRight(endpoint.udp.address);
  const QString localPort = QString::number(endpoint.udp.localPort);
  target.udp.address = text;
  if (IsHostName(text)) {
    flags_.replyReceived = false;
    if (ResolveHostName(text) != TLookupResult::Found) {
      const TOpenResult failed = NetworkOpenFailed(log, "UDP IP:" + ResolvedAddress + ", PORT:" + localPort + " Open [FAIL]",
                                                   TOpenFailure::Address, NamedReason(platform::TErrorName::HostNotFound));
      connected_ = false;
      ResolvedAddress.clear();
      return failed;
    }
    target.udp.address = ResolvedAddress;
    // The look-up leaves connected_ set when it succeeds; for UDP that says nothing about a link,
    // so it is taken back.
    connected_ = false;
  }
  const QString& remote = target.udp.address;
  const QString failedLine = "UDP IP:" + remote + ", PORT:" + localPort + " UDP Open [FAIL]";
  // A text that merely starts with a number passes IsHostName as an address; this check stops it
  // before the socket is opened.
  if (QHostAddress(remote).isNull())
    return NetworkOpenFailed(log, failedLine, TOpenFailure::Address, services_.UiText("LinkNotAnAddress"));
  flags_.replyReceived = false;
  connected_ = false;
  platform::TSystemError why;
  // A local port taken by another program fails the open: nothing would be heard on it.
  if (!udp_.Open(target, &why))
    return NetworkOpenFailed(log, failedLine, TOpenFailure::Address, SystemErrorText(services_, why));
  // From here on TransportOf counts the UDP socket, so frames can go out on it. A bind that failed
  // returned above and does not set this.
  udpBound_ = true;
  return Opened(log, udp_.Describe() + " Open [OK]");
}

TOpenResult TBoardLink::OpenSerial(const TLinkEndpoint& endpoint, const TOpenLog& log) {
  TLinkEndpoint target = endpoint;
  target.serial.portName = TrimRight(endpoint.serial.portName);
  const QString& name = target.serial.portName;
  const int rate = BaudRateOf(target.serial.baudIndex, 115200);
  const QString line = name + " " + BaudText(rate) + ", 8, 1, N - " + services_.UiText("LogMessage44");
  // A port that is open already is taken as it is, its settings the new ones.
  const bool wasOpen = serial_.IsOpen();
  platform::TSystemError error;
  const bool opened = serial_.Open(target, &error);
  if (wasOpen) return {true};
  if (!opened) {
    // A name this machine has no device for ("COM1" of a Windows install) is said to be so, and a
    // port the operator may not open; other failures keep the port's general message.
    const QString why = serial_.DeviceMissing()                    ? services_.UiText("LinkPortMissing").arg(name)
                        : error.name != platform::TErrorName::None ? SystemErrorText(services_, error)
                                                                   : QString();
    return OpenFailed(log, line + " [FAIL]" + (why.isEmpty() ? QString() : " " + why), TOpenFailure::Port, why, name);
  }
  return Opened(log, line + " [OK]");
}

bool TBoardLink::CloseBoardLink(int linkKind) {
  if (!BeginExchange("LinkExchangeClose")) return false;
  const bool closed = CloseKind(linkKind);
  EndExchange();
  return closed;
}

bool TBoardLink::CloseKind(int linkKind) {
  // With this setting no answer is awaited and no pause follows a send, so the last frame gets 300
  // ms before the link under it is closed.
  if (settings.FlagReplyPacket && settings.ReplyPacket1_DelayTime == 0) DelayImpl(300);
  TLinkTransport* transport = TransportOf(linkKind);
  if (!transport) return true;  // never opened: nothing to close
  transport->Close();
  services_.WriteLog("", transport->Describe() + " " + services_.UiText("LogMessage43") + " : [OK]", clBlack);
  return true;
}

void TBoardLink::WaitForConnect(int timeoutMs) {
  if (!BeginExchange("LinkExchangeWait")) return;
  WaitForConnectImpl(timeoutMs);
  EndExchange();
}

// Call this before the step that may connect, not after it: a connection or refusal that comes
// during that step would be erased.
void TBoardLink::BeginConnectWait() {
  connected_ = false;
  connectFailure_.reset();
}

// The order decides when several things happened: a connection counts even if a cancel came as
// well, and a refusal comes before the cancel.
TBoardLink::TConnectWait TBoardLink::ConnectWaitOutcome() const {
  if (connected_) return TConnectWait::Connected;
  if (connectFailure_) return TConnectWait::Failed;
  return cancel_->Cancelled() ? TConnectWait::Cancelled : TConnectWait::TimedOut;
}

// Failed reads connectFailure_ without a check. The outcome is Failed just when it is set, so ask
// for the reason before another BeginConnectWait clears it.
QString TBoardLink::ConnectWaitReason(TConnectWait wait, const QString& timedOut) const {
  switch (wait) {
    case TConnectWait::Failed: return SystemErrorText(services_, *connectFailure_);
    case TConnectWait::Cancelled: return services_.UiText("LinkOpenCancelled");
    default: return timedOut;
  }
}

// Waits in slices of at most a second, so the countdown can be redrawn. Its note gets a callback
// to CancelByOperator, which ends this same wait. A time of zero or less does not wait and returns
// what is known already.
TBoardLink::TConnectWait TBoardLink::WaitForConnectImpl(int timeoutMs) {
  if (timeoutMs <= 0) return ConnectWaitOutcome();
  const uint32_t start = platform::TickCount();
  std::unique_ptr<TCountdownNote> note;
  while (true) {
    const int elapsed = static_cast<int>(platform::TickCount() - start);  // wraps as the tick does
    const int remaining = timeoutMs - elapsed;
    // The full seconds left after the current one. With 5500 ms remaining r is 5, the note shows
    // 6, and the next wake-up is due in 500 ms; at 5000 ms r is 4 and it shows 5. Taking 1 off
    // first makes the number change exactly on the second.
    const int r = remaining > 0 ? (remaining - 1) / 1000 : 0;
    // The note appears after about four seconds, so a quick connection shows none. With 10000 ms
    // it comes when r falls to 5, as 10 - 5 = 5 is more than 4; with 4000 ms the difference ends
    // at 4 and no note is made.
    if (!note && timeoutMs / 1000 - r > 4 && noteFactory_) {
      note = noteFactory_([this] { CancelByOperator(); });
    }
    if (note) {
      note->SetText("\r\n" + services_.UiText("Message90") + "\r\n\r\n" + services_.UiText("FormOnOffTimeLabel2") + " : " +
                    QString::number(r + 1) + services_.UiText("FormServerDataTimeLabel4"));
    }
    if (connected_ || connectFailure_ || cancel_->Cancelled() || remaining <= 0) break;
    // Wake at the connection, its failure, the cancel, or when the seconds shown change.
    const int untilNextSecond = remaining - r * 1000;
    platform::WaitUntil([this] { return connected_ || connectFailure_.has_value(); }, std::max(1, untilNextSecond),
                        cancel_->Flag());
  }
  return ConnectWaitOutcome();
}

void TBoardLink::DelayImpl(int milliseconds) { platform::WaitUntil([] { return false; }, milliseconds); }

// ---------------------------------------------------------------- look-ups

TLookupResult TBoardLink::ResolveHostName(const QString& name) {
  // Tries the echo way, then the DNS query, and leaves the address in ResolvedAddress. With a
  // limit of 4 s per step, look-up, echo and two queries can take about 16 s together. connected_
  // is set on success, so callers clear it before they wait for a real connection.
  ResolvedAddress.clear();
  connected_ = false;
  // The echo goes first where the system allows it; a name that answers it is never sent to the DNS server.
  if (settings.pingBeforeDns && platform::IcmpEchoAllowed()) {
    const QString target = SystemLookupIpv4(name, kLookupTimeoutMs, cancel_->Flag());
    if (!target.isEmpty()) {
      const platform::TIcmpEchoResult echo = platform::IcmpEcho(target, kLookupTimeoutMs, cancel_->Flag());
      // The address is the one the echo came from. Without a usable reply nothing is given up: the
      // code goes on to the DNS query.
      if (echo.status == platform::TIcmpEchoStatus::Reply && !echo.source.trimmed().isEmpty()) {
        ResolvedAddress = echo.source;
        connected_ = true;
        return TLookupResult::Found;
      }
    }
  }
  bool raised = false;
  TLookupResult result = DnsQuery(name, &raised);
  if (raised) result = DnsQuery(name, &raised);  // a query that raised is tried once more
  // A query that raised twice fails the look-up even if it left an address behind, so what
  // DnsQuery stored is wiped again.
  if (raised) {
    connected_ = false;
    ResolvedAddress.clear();
    return TLookupResult::Failed;
  }
  return result;
}

// Tells two empty outcomes apart: Failed when the query raised, NotFound when it ran but brought
// no address. raised is set in both cases, as ResolveHostName decides by it whether to ask again.
TLookupResult TBoardLink::DnsQuery(const QString& name, bool* raised) {
  const TDnsQueryResult answer =
      DnsQueryIpv4(name, platform::FirstDnsServer(settings.resolvConfPath), kLookupTimeoutMs,
                   static_cast<quint16>(settings.dnsPort), cancel_->Flag());
  *raised = answer.raised;
  if (answer.address.isEmpty()) return answer.raised ? TLookupResult::Failed : TLookupResult::NotFound;
  ResolvedAddress = answer.address;
  connected_ = true;
  return TLookupResult::Found;
}

// Gives the last IPv4 address of the first non-loopback adapter that has one other than 0.0.0.0.
// An adapter with two such addresses yields the second. Adapters without one are passed over, and
// with no IPv4 address at all the text is empty.
QString TBoardLink::LocalAdapterIp() {
  QString last;
  for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
    if (nic.flags() & QNetworkInterface::IsLoopBack) continue;
    bool marked = false;
    for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
      if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol) continue;
      last = entry.ip().toString();
      if (last != "0.0.0.0") marked = true;
    }
    if (marked) break;
  }
  return last;
}

// ---------------------------------------------------------------- modem port

void TBoardLink::OpenAuxPort(const QString& portName, int baudIndex, bool logOnFailure, const QString& logPrefix) {
  // The link's serial port is closed first, as the modem may sit on the same device, and an
  // earlier modem port is closed before it is configured anew. A failure is logged just when the
  // caller asks for it and MultiComm is 1.
  serial_.Close();
  modem_.Close();
  modem_.Configure(portName, BaudRateOf(baudIndex, 9600), 1, 1);
  if (modem_.Open(nullptr)) return;
  if (logOnFailure && settings.MultiComm == 1) services_.WriteLog(logPrefix, portName + " " + services_.UiText("Message46"), clRed);
}

// Runs the characters through a small state machine whose state outlives the call, so a reply
// split over two reads is still matched. "O006" goes through states 1, 2 and 3, and the 6 sets the
// reply flag. "ERROR" goes through 1, 2 and 3 to 4, and its last R returns to 0 without setting
// the flag.
void TBoardLink::MatchModemReply(const QByteArray& bytes) {
  for (const char c : bytes) {
    switch (ModemMatchState) {
      case 0: ModemMatchState = (c == 'O' || c == '$' || c == 'E') ? 1 : 0; break;
      case 1: ModemMatchState = (c == '0' || c == 'R') ? 2 : 0; break;
      case 2: ModemMatchState = (c == '0' || c == 'R') ? 3 : 0; break;
      case 3:
        if (c == '6') {
          flags_.replyReceived = true;
          ModemMatchState = 0;
        } else {
          ModemMatchState = c == 'O' ? 4 : 0;
        }
        break;
      // State 4 holds until an R comes; characters before it are skipped.
      default: ModemMatchState = c == 'R' ? 0 : 4; break;
    }
  }
  platform::NotifyWaiters();
}
