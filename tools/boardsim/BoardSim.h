#pragma once
// A controller simulator: the other side of the board link, for tests, benchmarks and trying the
// programs without a board. It reads command frames (DLE or STX layout, stuffed, with the window
// prefix), keeps what it received, and answers through a table of command handlers; faults
// (silence, delays, wrong CRCs, cut replies, refusals, dropped connections) are switched on
// through its configuration.
//
// Extending it: a new file adds handlers to the table with a static TBoardSimRegistrar, or a test
// calls TBoardSim::SetHandler for one run.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QSocketNotifier;

// One command frame as the simulator received it.
struct TSimRequest {
  uint8_t address = 0;
  uint8_t command = 0;
  uint8_t flags = 0;
  std::vector<uint8_t> data;   // unstuffed, without CRC
  bool hadCrc = false;
  bool crcOk = true;
  bool stuffed = false;
  bool windowed = false;       // came with the "QKZ" prefix
  uint8_t windowCount = 0;     // n of the prefix
  uint8_t windowIndex = 0;     // i of the prefix
  std::vector<uint8_t> raw;    // the bytes as they came, prefix included
};

// A reply: its command byte and data (the result byte first).
struct TSimReply {
  uint8_t command = 0;
  std::vector<uint8_t> data;
  bool raw = false;  // data go out as they are, without a frame (the LAN search answers)
};

class TBoardSim;
// A handler answers a request: a reply, or nothing (the board stays silent).
using TSimHandler = std::function<std::optional<TSimReply>(TBoardSim& sim, const TSimRequest& request)>;

// The handler table every simulator starts with; files add to it with a static registrar.
std::map<uint8_t, TSimHandler>& BoardSimCommandTable();
struct TBoardSimRegistrar {
  TBoardSimRegistrar(uint8_t command, TSimHandler handler) { BoardSimCommandTable()[command] = std::move(handler); }
};

struct TSimConfig {
  int protocolKind = 0;         // 0 DLE layout, else STX
  bool crc = true;              // replies carry a CRC (the program's CrcCheck)
  bool stuffedReplies = false;  // 'S', 'T', 'A', 'G', 'f' replies stuffed (the program's FlagDlePacket)
  uint8_t resultCode = 0;       // result byte of plain acknowledgements
  std::map<uint8_t, uint8_t> resultFor;  // result byte per command, overriding resultCode
  int delayMs = 0;              // wait before each reply
  bool silent = false;          // never answer
  std::set<uint8_t> muted;      // commands never answered (the others are)
  bool wrongCrc = false;        // spoil the CRC of each reply
  int replyAddress = -1;        // replies come from this address (-1: the address asked, as a board answers)
  int truncateAfter = -1;       // send only this many bytes of each reply
  bool disconnectMidReply = false;  // send half a reply, then drop the TCP connection
  int splitReplyAt = -1;        // send each reply in two writes, cut after this many bytes
  // Spec query (0x6B): the long form with this depth, firmware version bytes, card flag and window size.
  uint8_t specDepth = 8;
  uint8_t firmwareMajor = 0x06, firmwareMinor = 0x52;
  uint8_t useSd = 0;
  uint8_t windowSize = 8;
  bool specTextForm = false;    // answer with the text form instead
  QByteArray specText = "[KELM-H]-02x12  V6.52 2024-01-01";
  QByteArray versionText = "KELM-H_02x12 V6.52\r2024-01-01";
  QByteArray firmwareText = "6.52";  // the version the texts carry (SetSimFirmware sets all three)
  // The block size of the running font transfer (PacketKind 0: 512): a font frame carries 1024
  // data bytes whatever it is, and the simulator keeps the first fontBlockSize of them.
  int fontBlockSize = 1024;
  // Hardware settings. The light sensor (0x69): the sensor value and the LED brightness in percent.
  uint8_t lightSensor = 55, ledBrightness = 80;
  // The temperature (0x83) as five characters; the correction (0x84: sign and two digits) and the
  // automatic ON and OFF temperatures (0x85: four digits) as the board keeps them; a set replaces them.
  QByteArray temperature = "23.5 ";
  QByteArray correction = " 00";
  QByteArray autoTemperatures = "0000";
  // The MAC address (0x87): the LAN use character and twelve hexadecimal characters; a write
  // replaces them, a read answers with them.
  QByteArray macAddress = "0000000000000";
  // The network settings (0x86): the board's 111-character settings text, which a read gets as
  // its data (character i is data byte i). A write replaces the text from character 25 on; the
  // first 25 (the lead and the board's own MAC) stay.
  QByteArray lanSettings =
      "KELM  00-1A-2B-3C-4D-5E  192.168.001.010  255.255.255.000  192.168.001.001  05000  30  192.168.000.250  05001\r\n";
  // The size command (0x40, or 0x4A with six bytes): a board that takes at most this height and
  // width answers a larger size with 0xF1 and its limits.
  std::optional<std::pair<uint8_t, uint8_t>> screenLimit;
  // A second reply sent secondReplyDelayMs after the reply to a command went out (boards that
  // announce one); the delay before each reply holds both back.
  std::map<uint8_t, TSimReply> secondReplyFor;
  int secondReplyDelayMs = 100;
  // The show status (0x61): data 0xF0 is acknowledged, then the status follows at once and
  // again every interval on the same link, the item cycling through showItems items and the effect code through 1 to 52;
  // data 0x00 stops the repeats. Byte 2 is the text class reported.
  int showStatusIntervalMs = 300;
  int showItems = 3;
  uint8_t showTextClass = 0;
  // Replies nobody asked for (a hostile board): strayReplyDelayMs after each answer, one reply of
  // each entry's command from its address follows, with the data that command's handler gives
  // (a parameter block for 'e'), so it lands between the program's exchanges.
  struct TStrayReply {
    uint8_t command = 0;
    uint8_t address = 0;
  };
  std::vector<TStrayReply> strayReplies;
  int strayReplyDelayMs = 50;
};

class TBoardSim : public QObject {
  Q_OBJECT
 public:
  explicit TBoardSim(QObject* parent = nullptr);
  ~TBoardSim() override;

  TSimConfig config;

  // Transports; each returns false when it could not be set up. Ports of 0 take a free port.
  bool ListenTcp(quint16 port = 0);                        // the program connects as a TCP client
  quint16 TcpPort() const { return tcp_.serverPort(); }
  void ConnectTo(const QString& host, quint16 port);        // to the program's server socket
  bool ConnectedToProgram() const { return outgoing_ && outgoing_->state() == QAbstractSocket::ConnectedState; }
  bool ListenUdp(quint16 port = 0);                         // answers each datagram's sender
  quint16 UdpPort() const { return udp_.localPort(); }
  bool OpenPseudoTerminal();                                // the program opens SerialPath()
  QString SerialPath() const { return serialPath_; }
  void CloseAll();
  // Drops the connections of the program (the listening socket stays), as a board that resets.
  void DropConnections();

  // Handlers: the table's entries, replaced or added for this simulator.
  void SetHandler(uint8_t command, TSimHandler handler) { handlers_[command] = std::move(handler); }
  // A plain acknowledgement of a request: its command and the result byte of the configuration.
  TSimReply Ack(const TSimRequest& request) const;

  // What was received: every request in order, and the files the block commands carried by name.
  std::vector<TSimRequest> received;
  std::map<QString, QByteArray> files;
  // Files the board "stores" for the file list (0x62) and the fetch (0x63) commands.
  std::map<QString, QByteArray> storedFiles;
  int Received(uint8_t command) const;
  // The transfers under way, which later blocks continue: the names block 0 of the file blocks
  // announced, by file index, and the file the fetch (0x63) reads. They end with the simulator.
  std::map<uint32_t, QString> pendingNames;
  QString fetchingName;
  // How many TCP connections the program made to this board.
  int tcpConnections = 0;

  // Feeds bytes as if they came from a link; the reply goes to send. (Used by the transports and tests.)
  void Feed(const QByteArray& bytes, std::function<void(const QByteArray&)> send, std::function<void()> drop = {},
            const void* key = nullptr);

  // The frame of a reply in the configured layout, from the board at this address.
  QByteArray BuildReply(const TSimReply& reply, uint8_t address = 0) const;

  // The next show status the board reports (item and effect move on with each), and how many
  // it has sent.
  TSimReply NextShowStatus();
  int showStatusSent = 0;

 signals:
  void RequestReceived();

 private:
  struct TStream;
  void Answer(const TSimRequest& request, TStream& stream);
  // Sends a reply as the configuration shapes it (delayed, cut, split); then runs as it goes out.
  void Deliver(const QByteArray& frame, TStream& stream, std::function<void()> then = {});
  TStream& StreamFor(void* key, std::function<void(const QByteArray&)> send, std::function<void()> drop);
  void AttachSocket(QTcpSocket* socket);
  void FollowShowStatus(const TSimRequest& request, TStream& stream);
  void SendStrayReplies(const std::function<void(const QByteArray&)>& send);

  std::map<uint8_t, TSimHandler> handlers_;
  std::map<void*, std::unique_ptr<TStream>> streams_;
  QTcpServer tcp_;
  std::vector<QPointer<QTcpSocket>> sockets_;
  QPointer<QTcpSocket> outgoing_;
  QUdpSocket udp_;
  int ptyMaster_ = -1;
  int ptySlave_ = -1;
  QString serialPath_;
  QSocketNotifier* ptyNotifier_ = nullptr;
};

// Reads request frames from a byte stream (split or joined in any way); exposed for tests.
class TSimRequestReader {
 public:
  explicit TSimRequestReader(int protocolKind) : protocolKind_(protocolKind) {}
  void Append(const QByteArray& bytes) { buffer_.insert(buffer_.end(), bytes.begin(), bytes.end()); }
  // The next complete request, if the buffer holds one; garbage before a frame is skipped.
  std::optional<TSimRequest> Next();

 private:
  enum class TTry { Frame, NeedMore, Garbage };
  TTry TryAt(size_t start, TSimRequest& out, size_t& consumed) const;
  int protocolKind_;
  std::vector<uint8_t> buffer_;
};

// The controller model the spec (text form) and version replies report: "KELM-G" gives
// "[KELM-G]-02x12 ..." and "KELM-G_02x12 ...", so the program takes it for that model.
void SetSimModel(TSimConfig& config, const QString& model);
// The firmware version the spec and version replies report, "6.70" (one or two digits, a dot,
// two digits): the bytes of the long spec reply (0x06 0x70) and the " V6.70" of the spec and
// version texts. False for a text of another form (nothing changes).
bool SetSimFirmware(TSimConfig& config, const QString& version);
// "CMD:CODE" (decimal or 0x hexadecimal): CMD is answered with 3, which announces a second reply,
// and CODE follows as that reply. False for a text of another form.
bool AnnounceSecondReply(TSimConfig& config, const QString& commandAndCode);
// "CMD:CODE": CMD is answered with the result byte CODE (a failure from 4 on). False otherwise.
bool FailCommand(TSimConfig& config, const QString& commandAndCode);
// "CMD": CMD is never answered. False for a text that is no command byte.
bool MuteCommand(TSimConfig& config, const QString& command);
// "CMD:ADDR": after every answer the board also sends a reply of CMD from ADDR that nobody asked
// for. False for a text of another form.
bool StrayReply(TSimConfig& config, const QString& commandAndAddress);

// Undoes the run-length coding of blocks (B4 c n, B4 B4).
std::vector<uint8_t> RleDecode(std::span<const uint8_t> input);
