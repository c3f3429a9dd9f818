#pragma once
// The board link service: one instance, owned by TFormMain. It opens and closes the link of the
// kind asked for, writes frames to it, waits for the reply on the event loop, and keeps the link
// state, the reply state and the board data that the replies fill. Every window that talks to a
// board goes through it: OpenBoardLink, one or more Send... calls, CloseBoardLink.
//
// One exchange at a time: while a send, an open, a close or a link wait is running (they all pump
// the event loop), a second one started from a timer or a click is refused with a log line and
// returns false, so two exchanges never share the reply state. Jobs that must not be lost (the
// daily clock job) use RunWhenIdle, which runs them once the current exchange has ended.
#include <QObject>
#include <QString>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appcore/AppServices.h"
#include "link/BlockFrames.h"
#include "link/BlockModes.h"
#include "link/BoardData.h"
#include "link/CancelToken.h"
#include "link/CountdownNoteFactory.h"
#include "link/DeviceText.h"
#include "link/ExchangeResult.h"
#include "link/LinkSettings.h"
#include "link/NoReplyBox.h"
#include "link/OpenResult.h"
#include "link/ReplyParser.h"
#include "link/RetryCount.h"
#include "link/TransferProgressView.h"
#include "link/Transports.h"

// The outcome of a host-name look-up.
enum class TLookupResult { Found, NotFound, Failed };

// The endpoint of a link kind from the fields the link window and a sign record hold: the serial
// port's name, baud index, DTR and RTS; the TCP board's address and port (the server's port); the
// UDP board's address (the sign's in sign-list mode, else the settings' UDPIPAddress) and the
// settings' UDP ports.
TLinkEndpoint LinkEndpointOf(const TLinkSettings& s, int kind, const QString& portName, int baudIndex, int dtrControl,
                             int rtsControl, const QString& address, int port);
// The single board of the link settings.
TLinkEndpoint SettingsEndpoint(const TLinkSettings& s);

class TBoardLink : public QObject {
  Q_OBJECT
  std::unique_ptr<TLinkSettings> ownSettings_;  // when no section was given

 public:
  // The link on the link section of the settings it is given (the workbench's: every window and
  // timer path reads and writes that one section), or on a section of its own (tests, tools).
  TBoardLink(TAppServices& services, TLinkSettings& settings, QObject* parent = nullptr);
  // ... and the board data on the report section of the settings.
  TBoardLink(TAppServices& services, TLinkSettings& settings, TBoardReport& report, QObject* parent = nullptr);
  explicit TBoardLink(TAppServices& services, QObject* parent = nullptr);
  ~TBoardLink() override;

  TLinkSettings& settings;
  TBoardData board;  // what the replies told about the board
  TRetryCount Retries;  // failed connections of the unattended sending (Sys/RetryRun.ini)

  // ---- Link state
  QString ResolvedAddress;
  bool LinkOpenLogged = false;
  int ModemMatchState = 0;

  // What the last exchange left; callers read what their own exchange came to from its result.
  bool ReplyReceived() const { return flags_.replyReceived; }
  bool CrcFailed() const { return flags_.crcFailed; }
  bool DataFailed() const { return flags_.dataFailed; }
  int DataFailCode() const { return flags_.dataFailCode; }

  // ---- The cancel. Every run (a board job, a console's send: a walk, TWalkScope) owns its cancel
  // token (link/CancelToken.h), which every send and wait of the run is handed; between runs each
  // exchange starts from a clean one, so no cancel outlives its run and none is reset by hand. The
  // exchange results say who cancelled (TExchangeResult::cancelledBy).
  bool CancelRequested() const { return cancel_->Cancelled(); }
  // The token the sends take now: the running walk's (the link's own between walks). Its steps
  // read who cancelled there, and a transfer that sends refused blocks again takes back a reply's.
  TCancelToken& RunCancel() { return *cancel_; }
  const TCancelToken& RunCancel() const { return *cancel_; }
  // The operator's cancel (a progress window's Cancel, the connection note's, a console's stop):
  // the running walk's token, a suspension's too; the waits wake.
  void CancelByOperator();
  // For its lifetime the sends take a fresh token of their own and the walk's stays as it is: a
  // board's restart goes out whatever cancelled its transfer. What cancels meanwhile (the
  // operator's click) cancels the walk as well, and stands after.
  class TCancelSuspension {
   public:
    explicit TCancelSuspension(TBoardLink& link);
    ~TCancelSuspension();
    TCancelSuspension(const TCancelSuspension&) = delete;
    TCancelSuspension& operator=(const TCancelSuspension&) = delete;

   private:
    TBoardLink& link_;
    TCancelToken own_;
    TCancelToken* previous_;
  };

  // ---- Opening and closing. An open returns what it came to (link/OpenResult.h) and logs it; it
  // shows no box: the caller decides (OpenFailureBoxShown) and asks ShowOpenFailureBox. Each kind's
  // transport opens itself from its part of the endpoint, a host name looked up first.
  TOpenResult OpenBoardLink(const TLinkEndpoint& endpoint, bool logAlways, const QString& logPrefix);
  // The same from the fields the link window and a sign record hold (LinkEndpointOf).
  TOpenResult OpenBoardLink(int linkKind, const QString& portName, int baudIndex, int dtrControl, int rtsControl,
                            const QString& address, int port, bool logAlways, const QString& logPrefix);
  bool CloseBoardLink(int linkKind);
  // The link of the kind is open now (a dropped or closed one is not made again by asking).
  bool LinkOpen(int linkKind) const;
  // Opens the link of the single board of the settings (SettingsEndpoint). The port is IPPort for
  // every kind, so a single board's server link listens on IPPort; ServerPort is the port of the
  // server started with the program and of the link window's port test.
  TOpenResult OpenSingleBoardLink(bool logAlways = false);
  // The box of a failed open, as the caller decided (nothing for an open that did not fail); it ends
  // in the result's reason.
  void ShowOpenFailureBox(const TOpenResult& result);
  // Waits until a connection is made or the run is cancelled, or the time is up; shows the countdown note on long
  // waits when the owner has given a factory for it (the main program gives the link window's).
  void WaitForConnect(int timeoutMs);
  void SetCountdownNoteFactory(TCountdownNoteFactory factory) { noteFactory_ = std::move(factory); }
  // The progress window of the transfers over the link, when the owner has given a factory for it
  // (the main program gives link/ui's); none without one.
  void SetTransferProgressFactory(TTransferProgressFactory factory) { progressFactory_ = std::move(factory); }
  std::unique_ptr<TTransferProgressView> NewTransferProgress(std::function<void()> onCancel, QWidget* owner) const {
    return progressFactory_ ? progressFactory_(std::move(onCancel), owner) : nullptr;
  }

  // ---- Send and wait: what the exchange came to; good when a good reply came (always when the
  // boards do not answer). box: what a send with no reply shows, as the sender decided
  // (link/NoReplyBox.h).
  TExchangeResult SendShortCommand(int linkKind, int boardAddress, TNoReplyBox box, uint8_t command, uint8_t dataByte);
  // afterWrite (when given) runs once the frame is written, before the wait: the caller's own line
  // of the send goes there.
  TExchangeResult SendDataCommand(int linkKind, int boardAddress, TNoReplyBox box, uint8_t command, int blockIndex,
                                  int blockCount, std::span<const uint8_t> data,
                                  const std::function<void()>& afterWrite = {});
  // deviceName: the 70-byte device text of the file's name, carried by block 0 (none: zeros).
  // The block sends take their modes: compression (fonts go compressed only to firmware 5.5 and
  // up), windows and the image block size (link/BlockModes.h).
  TExchangeResult SendFileBlock(int linkKind, int boardAddress, int fileIndex, int blockIndex, int blockCount,
                                uint32_t sequenceNumber, std::span<const uint8_t> data, uint8_t command,
                                const TBlockModes& modes, std::span<const uint8_t> deviceName = {});
  TExchangeResult SendFontBlock(int linkKind, int boardAddress, int fontNumber, int blockIndex, int blockCount,
                                int sequenceNumber, int totalBlocks, std::span<const uint8_t> data,
                                const TBlockModes& modes);
  TExchangeResult SendScheduleBlock(int linkKind, int boardAddress, int blockIndex, int blockCount,
                                    std::span<const uint8_t> data, uint8_t command, TCompression compress);
  TExchangeResult SendTextRecord(int linkKind, int boardAddress, TNoReplyBox box, const TTextRecordFrame& record,
                                 int textLength);
  TExchangeResult SendServerData(int linkKind, int boardAddress, TNoReplyBox box, const TServerDataFrame& data);
  // A second reply: the board answered with 3 and sends the outcome later, or a pause that a reply
  // or the cancel ends early. Waits from a clean reply state and hands back what came (its text
  // holds only what this wait heard).
  TExchangeResult WaitForSecondReply(int milliseconds);
  // Writes a short frame and waits up to milliseconds for its answer (a board that restarts need
  // not give one); no box, no retry.
  TExchangeResult WriteShortThenWait(int linkKind, int boardAddress, uint8_t command, uint8_t dataByte,
                                     int milliseconds);
  // A fixed pause after frames written without a wait: answered when the answer of the last one
  // came during it (a window's late acknowledgement); its text is what the pause heard.
  TExchangeResult PauseForAnswer(int milliseconds);
  // Plain waits: until the last frame's answer has come (at once when it already has), cancel or
  // the time; and for the time only.
  void WaitForReply(int milliseconds);
  void Delay(int milliseconds);

  // ---- Frame writers (no wait): sent false when the frame could not be sent (that is logged);
  // the text is the frame's.
  TExchangeResult WriteShortFrame(int linkKind, int boardAddress, uint8_t command, uint8_t dataByte);
  TExchangeResult WriteDataFrame(int linkKind, int boardAddress, uint8_t command, int blockIndex, int blockCount,
                      std::span<const uint8_t> data);
  TExchangeResult WriteScheduleFrame(int linkKind, int boardAddress, uint8_t command, int blockIndex, int blockCount,
                          std::span<const uint8_t> data, TCompression compress);
  TExchangeResult WriteFileBlockFrame(int linkKind, int boardAddress, uint8_t command, int fileIndex, int blockIndex,
                                      int blockCount, uint32_t sequenceNumber, std::span<const uint8_t> data,
                                      const TBlockModes& modes, std::span<const uint8_t> deviceName = {});
  TExchangeResult WriteImageBlockFrame(int linkKind, int boardAddress, uint8_t command, int fileIndex, int blockIndex,
                                       int blockCount, uint32_t sequenceNumber, std::span<const uint8_t> data,
                                       const TBlockModes& modes, std::span<const uint8_t> deviceName = {});
  TExchangeResult WriteFontBlockFrame(int linkKind, int boardAddress, int fontNumber, int blockIndex, int blockCount,
                                      int sequenceNumber, int totalBlocks, std::span<const uint8_t> data,
                                      const TBlockModes& modes);
  TExchangeResult WriteTextRecordFrame(int linkKind, int boardAddress, const TTextRecordFrame& record, int textLength);
  TExchangeResult WriteServerDataFrame(int linkKind, int boardAddress, const TServerDataFrame& data);

  // ---- The board view: while it follows, show-status replies stop the preview and are passed on;
  // it starts from no status heard.
  void FollowShowStatus(bool on) {
    if (on) board.BoardShowStatus[0] = 0;
    board.followShowStatus = on;
  }

  // ---- The board parameter block in the Memory/Write folder (modes 0 read, 2 build, 3 store).
  QString ParamFilePath() const;
  bool BoardParamFile(TParamFileMode mode);
  // Puts bytes into the parameter block at offset and stores the file; the rest of the block stays
  // as the file holds it (built from the settings when there is no file yet).
  void StoreParamBytes(int offset, const QByteArray& bytes);
  // Changes the block the program holds and stores it whole in the file, built from the settings
  // first when there is none; false when the file could not be built or written.
  bool ChangeParams(const std::function<void(TBoardParams&)>& change);
  // The bytes at offset, as ChangeParams; what would run past the block's end is left out.
  bool ChangeParamBytes(int offset, const QByteArray& bytes);
  // The block the program holds from zeros, before it is read or built at start.
  void ClearParams() { board.BoardParams.bytes.fill(0); }
  // The working blocks per window back to the configured value (before each spec query).
  void ResetWindowBlockCount() { board.WindowBlockCount = settings.ImageSendingBlockCount; }
  // Starts the server socket a board connects to (at start-up with ReceiveData 2); false, logged,
  // when the port cannot be listened on.
  bool ListenServerSocket(int port);

  // ---- Receiving (every link's bytes come here).
  void ProcessReceivedBytes(int linkKind, std::span<const uint8_t> bytes);

  // ---- One exchange at a time.
  bool ExchangeActive() const { return exchangeDepth_ > 0; }
  // A command walk is running: from its start to its end, between its boards and while one of its
  // boxes is up. The daily clock job and the data-file watch wait for its end, so they never open
  // a link of their own in the middle of a walk. Walks nest (a window's command around the loop).
  // A walk is a run: the outermost one brings the cancel token of the run, a walk inside it (a
  // window's command around the loop) shares that one.
  bool WalkActive() const { return walkDepth_ > 0; }
  class TWalkScope {
   public:
    explicit TWalkScope(TBoardLink& link);
    // The outermost walk's sends take the run's token (a board run's, registry/BoardRun.h); a walk
    // inside another shares the outer one's.
    TWalkScope(TBoardLink& link, TCancelToken& runToken);
    ~TWalkScope();
    TWalkScope(const TWalkScope&) = delete;
    TWalkScope& operator=(const TWalkScope&) = delete;
    // The run's cancel: this walk's own, or the one of the walk it runs inside.
    TCancelToken& Cancel() { return *link_.walkCancel_; }

   private:
    TBoardLink& link_;
    TCancelToken own_;
    bool outermost_;
    TCancelToken* previous_;
  };
  // Runs job now when no exchange is running, else once the running one has ended.
  void RunWhenIdle(std::function<void()> job);

  // ---- Look-ups
  TLookupResult ResolveHostName(const QString& name);
  static bool IsHostName(const QString& address);
  static QString LocalAdapterIp();

  // ---- Modem port (listens only)
  void OpenAuxPort(const QString& portName, int baudIndex, bool logOnFailure, const QString& logPrefix);
  void MatchModemReply(const QByteArray& bytes);

  // The transports, for the windows that ask about their state.
  TSerialTransport& ComPort1() { return serial_; }
  TDataModuleClient* ClientModule() { return client_.get(); }
  TServerTransport& ServerSocket1() { return server_; }
  TUdpTransport* UdpBinding() { return udpBound_ ? &udp_ : nullptr; }

  // The frame options of the settings; windowed: the frame is one of a window of blocks.
  TFrameOptions FrameOptions(bool windowed = false) const;

 private:
  class TExchange;
  void ConnectTransports();
  bool BeginExchange(const char* whatKey);
  void EndExchange();
  void RunIdleJobs();

  bool SendFrame(int linkKind, const TFrame& frame);
  // The frame of one exchange: its link, the board it goes to and its command byte.
  struct TFrameTarget {
    int linkKind = 0;
    int boardAddress = 0;
    uint8_t command = 0;
  };
  TExchangeResult WriteFrame(const TFrameTarget& target, const TFrame& frame);
  TExchangeResult SendAndWait(const TFrameTarget& target, const char* what, const std::function<TFrame()>& build,
                              TNoReplyBox box, bool blankBeforeCrcNote, const std::function<void()>& afterWrite = {});
  // The answer of the frame last written: only a reply from its board with its command ends a wait.
  // While a wait runs, any other reply is dropped; once a wait has been given up (cancel, time-out),
  // its answer coming late is dropped too, and what the link holds of it is thrown away before the
  // next frame goes out. A frame written without a wait (Written) still takes its answer until the
  // next frame. Outside a wait nobody asked for a reply: it is dropped with a log line, except the
  // show reports of the board the board view follows (0x61 started them).
  enum class TAwaitState { None, Waiting, Written, Abandoned };
  bool AcceptReply(const TReplyView& reply);
  bool IsAnswer(const TReplyView& reply) const;
  bool IsFollowedShowReport(const TReplyView& reply) const;
  void NoteShowFollow(const TFrameTarget& target, uint8_t dataByte);
  void BeginAwait(const TFrameTarget& target);
  void WaitForAnswer(int milliseconds);
  void DiscardLeftovers(int linkKind);
  TLinkTransport* TransportOf(int linkKind);
  const TLinkTransport* TransportOf(int linkKind) const;
  // What ended a connection wait: the connection, the system giving the connect up (refused,
  // unreachable), the cancel, or the time.
  enum class TConnectWait { Connected, Failed, Cancelled, TimedOut };
  TConnectWait WaitForConnectImpl(int timeoutMs);
  TConnectWait ConnectWaitOutcome() const;
  // Why a connection wait that did not connect ended, in the operator's words; timedOut names the
  // time running out for this link.
  QString ConnectWaitReason(TConnectWait wait, const QString& timedOut) const;
  void BeginConnectWait();
  void DelayImpl(int milliseconds);
  void ClearReplyState();
  void TakeWaitResult(TExchangeResult& result) const;
  // What the exchange's replies said of the board (its identity, type, spec and firmware).
  void TakeReplyFacts(TExchangeResult& result) const;
  void TakeCancel(TExchangeResult& result) const;
  // A cancel goes to the token the sends take and to the run's (the walk's, or the link's own).
  void ApplyCancel(TCancelSource by);
  TCancelToken* RunToken() { return walkCancel_ ? walkCancel_ : &idleCancel_; }
  void AppendNotes(bool blankBeforeCrcNote);
  void ShowNoReplyBox(TColor colour);
  void ApplyParserOptions();
  void SyncBoardSettings();
  // How an open is logged: every time or as SvrCommErrMsg says, and the prefix (sign-list mode).
  struct TOpenLog {
    bool always = false;
    QString prefix;
  };
  TOpenResult Opened(const TOpenLog& log, const QString& line);
  // A failure's red line (while SvrCommErrMsg is on) and the result that names its box and says why.
  TOpenResult OpenFailed(const TOpenLog& log, const QString& line, TOpenFailure failure, const QString& reason,
                         const QString& portName = {});
  // The same for a network link: its line ends in the reason.
  TOpenResult NetworkOpenFailed(const TOpenLog& log, const QString& line, TOpenFailure failure, const QString& reason);
  QString NamedReason(platform::TErrorName name) const;
  void CountServerFailure();
  bool ClosingAllowed() const;
  bool CloseKind(int linkKind);
  // The openers by kind: each looks up what its transport needs, has it open itself, waits for
  // what comes later and logs the outcome.
  TOpenResult OpenTcpClient(const TLinkEndpoint& endpoint, const TOpenLog& log);
  TOpenResult OpenTcpServer(const TLinkEndpoint& endpoint, const TOpenLog& log);
  TOpenResult OpenUdp(const TLinkEndpoint& endpoint, const TOpenLog& log);
  TOpenResult OpenSerial(const TLinkEndpoint& endpoint, const TOpenLog& log);
  TLookupResult DnsQuery(const QString& name, bool* raised);

  TAppServices& services_;
  TReplyFlags flags_;
  TCancelToken idleCancel_;              // between walks
  TCancelToken* walkCancel_ = nullptr;   // the running walk's
  TCancelToken* cancel_ = &idleCancel_;  // what the sends take now
  TReplyParser parser_;
  std::string parserText_;
  QString packetText_;
  TSerialTransport serial_;
  TSerialTransport modem_;
  std::unique_ptr<TDataModuleClient> client_;
  TServerTransport server_;
  TUdpTransport udp_;
  bool udpBound_ = false;
  TCountdownNoteFactory noteFactory_;
  TTransferProgressFactory progressFactory_;
  TFrameTarget awaited_;
  bool awaitedSet_ = false;  // a frame has been written since the link was made
  TAwaitState awaitState_ = TAwaitState::None;
  int followedBoard_ = -1;  // the board whose show reports were asked for (-1: none)
  int exchangeDepth_ = 0;
  int walkDepth_ = 0;
  // A board connection was made (or a host name found) during the open's wait: the link's own.
  bool connected_ = false;
  // The system gave up the connect being waited for, and why.
  std::optional<platform::TSystemError> connectFailure_;
  std::deque<std::function<void()>> idleJobs_;
  bool idleRunPosted_ = false;
};
