#include "link/BoardLink.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QRandomGenerator>

#include "link/Firmware.h"
#include "link/DnsMessage.h"
#include "link/HexText.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/DnsServers.h"
#include "platform/EventWait.h"
#include "platform/IcmpEcho.h"
#include "platform/IniFile.h"

namespace {

QString TrimRight(QString s) {
  while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
  return s;
}

int NormalKind(int kind) { return kind == ckTcpClient || kind == ckTcpServer || kind == ckUdp ? kind : ckSerialPort; }

const char* KindName(int kind) {
  switch (NormalKind(kind)) {
    case ckTcpClient: return "TCP";
    case ckTcpServer: return "TCP server";
    case ckUdp: return "UDP";
    default: return "Serial";
  }
}

}  // namespace

TBoardLink::TBoardLink(TAppServices& services, TLinkSettings& linkSettings, QObject* parent)
    : QObject(parent), settings(linkSettings), board(services), services_(services), parser_(flags, parserText_) {
  ConnectTransports();
}

TBoardLink::TBoardLink(TAppServices& services, QObject* parent)
    : QObject(parent),
      ownSettings_(std::make_unique<TLinkSettings>()),
      settings(*ownSettings_),
      board(services),
      services_(services),
      parser_(flags, parserText_) {
  ConnectTransports();
}

void TBoardLink::ConnectTransports() {
  parser_.SetHandler(&board);
  auto receive = [this](int kind, const QByteArray& bytes) {
    ProcessReceivedBytes(kind, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                        static_cast<size_t>(bytes.size())));
  };
  serial_.SetReceiver(receive);
  server_.SetReceiver(receive);
  udp_.SetReceiver(receive);
  server_.SetConnectedCallback([this] {
    Connected = true;
    platform::NotifyWaiters();
  });
  modem_.SetReceiver([this](int, const QByteArray& bytes) { MatchModemReply(bytes); });
}

TBoardLink::~TBoardLink() = default;

TFrameOptions TBoardLink::FrameOptions() const {
  TFrameOptions o;
  o.protocolKind = settings.ProtocolKind;
  o.crcCheck = settings.CrcCheck;
  o.flagReplyPacket = settings.FlagReplyPacket;
  o.flagDlePacket = settings.FlagDlePacket;
  o.rs485 = settings.RS485;
  o.windowedTransfer = WindowedTransfer;
  o.windowBlockCount = board.WindowBlockCount;
  return o;
}

QString TBoardLink::ParamFilePath() const { return settings.memoryWriteFolder + "/param000.set"; }

void TBoardLink::SyncBoardSettings() {
  board.kelmFolder = settings.kelmFolder;
  board.paramFilePath = ParamFilePath();
  board.ImageSendingBlockCount = settings.ImageSendingBlockCount;
}

bool TBoardLink::BoardParamFile(TParamFileMode mode) {
  SyncBoardSettings();
  return ::BoardParamFile(ParamFilePath(), mode, board.BoardParams, board.CurrentParamSettings(), services_);
}

void TBoardLink::StoreDeviceName(std::span<const uint8_t> bytes, int length) {
  if (TextItemRecords.empty()) TextItemRecords.resize(1);
  const QByteArray field = AnsiNameField(FromDeviceText(bytes, length));
  std::copy(field.begin(), field.end(), TextItemRecords[0].Name().begin());
}

bool TBoardLink::ListenServerSocket(int port) {
  QString error;
  if (server_.Listen(port, &error)) return true;
  services_.WriteLog("", "PORT:" + QString::number(port) + " Open [FAIL] " + error, clRed);
  return false;
}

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

void TBoardLink::SetCancelRequested(bool on) {
  flags.cancelRequested = on;
  platform::NotifyWaiters();
}

// ---------------------------------------------------------------- one exchange at a time

bool TBoardLink::BeginExchange(const QString& what) {
  if (exchangeDepth_ > 0) {
    services_.WriteLog("", what + " : the link is busy with another exchange, not started [FAIL]", clRed);
    return false;
  }
  ++exchangeDepth_;
  return true;
}

void TBoardLink::EndExchange() {
  --exchangeDepth_;
  if (exchangeDepth_ == 0 && !idleJobs_.empty() && !idleRunPosted_) {
    idleRunPosted_ = true;
    QMetaObject::invokeMethod(this, [this] { RunIdleJobs(); }, Qt::QueuedConnection);
  }
}

void TBoardLink::RunWhenIdle(std::function<void()> job) {
  if (exchangeDepth_ == 0 && idleJobs_.empty()) {
    job();
    return;
  }
  idleJobs_.push_back(std::move(job));
}

void TBoardLink::RunIdleJobs() {
  idleRunPosted_ = false;
  while (exchangeDepth_ == 0 && !idleJobs_.empty()) {
    std::function<void()> job = std::move(idleJobs_.front());
    idleJobs_.pop_front();
    job();
  }
}

// ---------------------------------------------------------------- writing frames

bool TBoardLink::SendFrame(int linkKind, const TFrame& frame) {
  if (settings.FlagPacketLogView && !frame.empty()) packetText_ = QString::fromLatin1(FrameHexText(frame.bytes, frame.shortLog));
  if (frame.empty()) {
    services_.WriteLog("", QString("%1 : frame longer than a frame can carry, not sent [FAIL]").arg(KindName(linkKind)), clRed);
    return false;
  }
  bool sent = false;
  const int kind = linkKind;
  if (kind == ckTcpClient && !client_) {
    // No TCP client link was ever opened: the frame must not go out on the serial port instead.
    sent = false;
  } else if (kind == ckTcpClient) {
    if (!client_->IsConnected()) {
      // A dropped connection is made again once before the frame goes out.
      Connected = false;
      client_->Connect();
      WaitForConnectImpl(settings.SvrCommOpenDly);
      Connected = false;
    }
    sent = client_->Write(frame.bytes);
  } else if (kind == ckTcpServer) {
    sent = server_.Write(frame.bytes);
  } else if (kind == ckUdp) {
    sent = udpBound_ && udp_.Write(frame.bytes);
  } else {
    serial_.SetRs485(settings.RS485);
    sent = serial_.Write(frame.bytes);
  }
  if (!sent) services_.WriteLog("", QString("%1 : frame not sent [FAIL]").arg(KindName(linkKind)), clRed);
  return sent;
}

std::span<const uint8_t> TBoardLink::DeviceNameOf(int fileIndex, TDeviceText& storage) const {
  storage.fill(0);
  if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= TextItemRecords.size()) return storage;
  const auto name = TextItemRecords[static_cast<size_t>(fileIndex)].Name();
  QByteArray ansi(reinterpret_cast<const char*>(name.data()), static_cast<qsizetype>(name.size()));
  const qsizetype zero = ansi.indexOf('\0');
  if (zero >= 0) ansi.truncate(zero);
  storage = ToDeviceText(TrimRight(platform::AnsiToUnicode(ansi)));
  return storage;
}

bool TBoardLink::WriteShortFrame(int linkKind, int boardAddress, uint8_t command, uint8_t dataByte) {
  if (!BeginExchange("Write")) return false;
  const bool sent = SendFrame(linkKind, BuildShortFrame(FrameOptions(), static_cast<uint8_t>(boardAddress), command, dataByte));
  EndExchange();
  return sent;
}

bool TBoardLink::WriteDataFrame(int linkKind, int boardAddress, uint8_t command, int blockIndex, int blockCount,
                                std::span<const uint8_t> data) {
  if (!BeginExchange("Write")) return false;
  const bool sent = SendFrame(linkKind, BuildDataFrame(FrameOptions(), static_cast<uint8_t>(boardAddress), command,
                                                       blockIndex, blockCount, data));
  EndExchange();
  return sent;
}

bool TBoardLink::WriteScheduleFrame(int linkKind, int boardAddress, uint8_t command, int blockIndex, int blockCount,
                                    std::span<const uint8_t> data) {
  if (!BeginExchange("Write")) return false;
  const bool sent = SendFrame(linkKind, BuildScheduleFrame(FrameOptions(), settings.ImageComp,
                                                           static_cast<uint8_t>(boardAddress), command, blockIndex,
                                                           blockCount, data));
  EndExchange();
  return sent;
}

bool TBoardLink::WriteFileBlockFrame(int linkKind, int boardAddress, uint8_t command, int fileIndex, int blockIndex,
                                     int blockCount, uint32_t sequenceNumber, std::span<const uint8_t> data) {
  if (!BeginExchange("Write")) return false;
  TDeviceText name;
  const bool sent = SendFrame(linkKind, BuildFileBlockFrame(FrameOptions(), settings.ImageComp,
                                                            static_cast<uint8_t>(boardAddress), command, fileIndex,
                                                            blockIndex, blockCount, sequenceNumber, data,
                                                            DeviceNameOf(fileIndex, name)));
  EndExchange();
  return sent;
}

bool TBoardLink::WriteImageBlockFrame(int linkKind, int boardAddress, uint8_t command, int fileIndex, int blockIndex,
                                      int blockCount, uint32_t sequenceNumber, std::span<const uint8_t> data) {
  if (!BeginExchange("Write")) return false;
  TDeviceText name;
  const bool sent = SendFrame(linkKind, BuildImageBlockFrame(FrameOptions(), settings.ImageComp, FileBlockMode,
                                                             static_cast<uint8_t>(boardAddress), command, fileIndex,
                                                             blockIndex, blockCount, sequenceNumber, data,
                                                             DeviceNameOf(fileIndex, name)));
  EndExchange();
  return sent;
}

namespace {
// Fonts go compressed only to boards of firmware 5.5 and up.
bool FontCompression(bool imageComp, float firmware) { return imageComp && FirmwareAtLeast(firmware, 5.5); }
}  // namespace

bool TBoardLink::WriteFontBlockFrame(int linkKind, int boardAddress, int fontNumber, int blockIndex, int blockCount,
                                     int sequenceNumber, int totalBlocks, std::span<const uint8_t> data) {
  if (!BeginExchange("Write")) return false;
  const bool sent = SendFrame(linkKind, BuildFontBlockFrame(FrameOptions(),
                                                            FontCompression(settings.ImageComp, board.FirmwareVersion()),
                                                            static_cast<uint8_t>(boardAddress), fontNumber, blockIndex,
                                                            blockCount, sequenceNumber, totalBlocks, data));
  EndExchange();
  return sent;
}

namespace {
TFrame TextRecordFrame(const TFrameOptions& o, int boardAddress, const TTextMessageRecordV3& record, int textLength) {
  const size_t n = textLength > 0 ? static_cast<size_t>(textLength) : 0;
  // The record's text and colours are taken at the length given, zero-padded, never over-read.
  return BuildTextRecordFrame(o, static_cast<uint8_t>(boardAddress), record.opcode, record.record,
                              FixedBlock(record.text, n), FixedBlock(record.colours, n));
}
}  // namespace

bool TBoardLink::WriteTextRecordFrame(int linkKind, int boardAddress, const TTextMessageRecordV3& record, int textLength) {
  if (!BeginExchange("Write")) return false;
  const bool sent = SendFrame(linkKind, TextRecordFrame(FrameOptions(), boardAddress, record, textLength));
  EndExchange();
  return sent;
}

namespace {
TFrame ServerDataFrame(const TFrameOptions& o, int boardAddress, const TServerDataMessage& m, int firstLength,
                       int secondLength) {
  const size_t first = static_cast<size_t>(std::clamp(firstLength, 0, 40));
  const size_t second = static_cast<size_t>(std::clamp(secondLength, 0, 49));
  return BuildServerDataFrame(o, static_cast<uint8_t>(boardAddress), m.head, std::span(m.first).first(first), m.middle,
                              std::span(m.second).first(second));
}
}  // namespace

bool TBoardLink::WriteServerDataFrame(int linkKind, int boardAddress, int firstLength, int secondLength) {
  if (!BeginExchange("Write")) return false;
  const bool sent = SendFrame(linkKind, ServerDataFrame(FrameOptions(), boardAddress, ServerDataMessage, firstLength, secondLength));
  EndExchange();
  return sent;
}

// ---------------------------------------------------------------- receiving

void TBoardLink::ProcessReceivedBytes(int, std::span<const uint8_t> bytes) {
  ApplyParserOptions();
  parser_.ProcessReceivedBytes(bytes);
  if (!parserText_.empty()) {
    packetText_ += QString::fromLatin1(parserText_);
    parserText_.clear();
  }
  platform::NotifyWaiters();
}

// ---------------------------------------------------------------- send and wait

void TBoardLink::ClearReplyState() {
  flags.crcFailed = false;
  flags.dataFailed = false;
  packetText_.clear();
  parserText_.clear();
  parser_.Reset();
  flags.replyReceived = false;
}

void TBoardLink::AppendNotes(bool blankBeforeCrcNote) {
  if (flags.crcFailed) packetText_ += blankBeforeCrcNote ? " [CRC FAIL]" : "[CRC FAIL]";
  if (!flags.dataFailed) return;
  switch (flags.dataFailCode) {
    case 0x10: packetText_ += " [" + services_.UiText("LogMessage77") + "]\r\n"; break;
    case 0x20: packetText_ += " [" + services_.UiText("LogMessage78") + "]\r\n"; break;
    case 0x40: packetText_ += " [" + services_.UiText("LogMessage79") + "]\r\n"; break;
    default: packetText_ += " 0x" + QString::fromLatin1(ByteToHex(flags.dataFailCode, true)) + " [Data FAIL]\r\n"; break;
  }
}

void TBoardLink::ShowNoReplyBox(TColor colour) { ShowNotice(services_, services_.UiText("Message44"), colour); }

bool TBoardLink::SendAndWait(int linkKind, const QString& what, const std::function<TFrame()>& build, TNoReplyBox box,
                             bool blankBeforeCrcNote, const std::function<void()>& afterWrite) {
  if (!BeginExchange(what)) return false;
  ClearReplyState();
  const bool sent = SendFrame(linkKind, build());
  if (afterWrite) afterWrite();
  bool result = false;
  if (sent && settings.FlagReplyPacket) {
    // The boards are set not to answer: a pause, then success; a reply meanwhile is parsed only.
    platform::WaitUntil([] { return false; }, settings.ReplyPacket1_DelayTime, &flags.cancelRequested);
    result = true;
  } else {
    if (sent)
      platform::WaitUntil([this] { return flags.replyReceived; }, settings.ReplyPacket0_DelayTime, &flags.cancelRequested);
    if (flags.replyReceived) {
      result = !flags.crcFailed && !flags.dataFailed;
    } else if (!flags.cancelRequested && box != TNoReplyBox::None) {
      ShowNoReplyBox(box == TNoReplyBox::Red ? clRed : clBlack);
    }
  }
  AppendNotes(blankBeforeCrcNote);
  EndExchange();
  return result;
}

bool TBoardLink::SendShortCommand(int linkKind, int boardAddress, uint8_t command, uint8_t dataByte) {
  const bool box = !settings.ReceiveAuto && settings.MultiComm != 1 && command != 0x8E;
  return SendAndWait(linkKind, "Send", [&] { return BuildShortFrame(FrameOptions(), static_cast<uint8_t>(boardAddress), command, dataByte); },
                     box ? TNoReplyBox::Red : TNoReplyBox::None, true);
}

bool TBoardLink::SendDataCommand(int linkKind, int boardAddress, bool showErrorBox, uint8_t command, int blockIndex,
                                 int blockCount, std::span<const uint8_t> data) {
  const bool box = showErrorBox && !settings.ReceiveAuto && settings.MultiComm != 1;
  auto afterWrite = [&] {
    if (!settings.ShowKelmProtoclTest || (command != 0x94 && command != 0x95)) return;
    services_.WriteLog("", services_.UiText(command == 0x95 ? "LogMessage55" : "LogMessage56") + " " +
                               services_.UiText("LogMessage45") + "SEND]", clBlack);
  };
  return SendAndWait(linkKind, "Send", [&] {
    return BuildDataFrame(FrameOptions(), static_cast<uint8_t>(boardAddress), command, blockIndex, blockCount, data);
  }, box ? TNoReplyBox::Red : TNoReplyBox::None, false, afterWrite);
}

bool TBoardLink::SendFileBlock(int linkKind, int boardAddress, int fileIndex, int blockIndex, int blockCount,
                               uint32_t sequenceNumber, std::span<const uint8_t> data, uint8_t command) {
  return SendAndWait(linkKind, "Send", [&] {
    TDeviceText name;
    const auto deviceName = DeviceNameOf(fileIndex, name);
    const uint8_t address = static_cast<uint8_t>(boardAddress);
    if (command == 0x93 || command == 0x9B || command == 0xA3)
      return BuildImageBlockFrame(FrameOptions(), settings.ImageComp, FileBlockMode, address, command, fileIndex,
                                  blockIndex, blockCount, sequenceNumber, data, deviceName);
    return BuildFileBlockFrame(FrameOptions(), settings.ImageComp, address, command, fileIndex, blockIndex, blockCount,
                               sequenceNumber, data, deviceName);
  }, TNoReplyBox::None, false);
}

bool TBoardLink::SendFontBlock(int linkKind, int boardAddress, int fontNumber, int blockIndex, int blockCount,
                               int sequenceNumber, int totalBlocks, std::span<const uint8_t> data) {
  return SendAndWait(linkKind, "Send", [&] {
    return BuildFontBlockFrame(FrameOptions(), FontCompression(settings.ImageComp, board.FirmwareVersion()),
                               static_cast<uint8_t>(boardAddress), fontNumber, blockIndex, blockCount, sequenceNumber,
                               totalBlocks, data);
  }, TNoReplyBox::None, false);
}

bool TBoardLink::SendScheduleBlock(int linkKind, int boardAddress, int blockIndex, int blockCount,
                                   std::span<const uint8_t> data, uint8_t command) {
  return SendAndWait(linkKind, "Send", [&] {
    return BuildScheduleFrame(FrameOptions(), settings.ImageComp, static_cast<uint8_t>(boardAddress), command,
                              blockIndex, blockCount, data);
  }, TNoReplyBox::None, false);
}

bool TBoardLink::SendTextRecord(int linkKind, int boardAddress, bool showErrorBox, int recordType, int textLength,
                                int secondLength) {
  const bool box = showErrorBox && !settings.ReceiveAuto && settings.MultiComm == 0;
  return SendAndWait(linkKind, "Send", [&] {
    if (recordType == 2) return ServerDataFrame(FrameOptions(), boardAddress, ServerDataMessage, textLength, secondLength);
    const TTextMessageRecordV3& record = recordType == 1 ? NormalMessageV3 : EmergencyMessageV3;
    return TextRecordFrame(FrameOptions(), boardAddress, record, textLength);
  }, box ? TNoReplyBox::Black : TNoReplyBox::None, false);
}

void TBoardLink::WaitForReply(int milliseconds) {
  if (!BeginExchange("Wait")) return;
  platform::WaitUntil([this] { return flags.replyReceived; }, milliseconds, &flags.cancelRequested);
  EndExchange();
}

void TBoardLink::Delay(int milliseconds) {
  if (!BeginExchange("Wait")) return;
  platform::WaitUntil([] { return false; }, milliseconds);
  EndExchange();
}

// ---------------------------------------------------------------- opening and closing

bool TBoardLink::IsHostName(const QString& address) {
  const QString first = address.section('.', 0, 0);
  bool ok = false;
  const int value = first.toInt(&ok);
  return !ok || value < 0;
}

void TBoardLink::LogOpen(const QString& prefix, const QString& line, bool logAlways) {
  if (LinkOpenLogged && !settings.SvrCommErrMsg && !logAlways) return;
  services_.WriteLog(prefix, line, clBlack);
  LinkOpenLogged = true;
}

void TBoardLink::LogOpenFailure(const QString& prefix, const QString& line, int box, const QString& portName) {
  if (!settings.SvrCommErrMsg) return;
  services_.WriteLog(prefix, line, clRed);
  if (settings.MultiComm == 1 || settings.ReceiveAuto) return;
  if (box == 1) {
    ShowNotice(services_, services_.UiText("LogMessage11"));
    return;
  }
  if (box == 2) {
    ShowLeadNotice(services_, services_.UiText("Message47"), services_.UiText("Message48"));
    return;
  }
  // The port box is four characters wider than the others.
  const QString t = services_.UiText("Message46");
  TMessageBoxArgs args;
  args.firstCaption = services_.UiText("MessageButton04");
  args.buttonCount = 1;
  args.colour = clBlack;
  args.message = "\r\n" + portName + " " + services_.UiText("Message72") + "\r\n\r\n" + t + "\r\n";
  args.extraLines = 5;
  args.widthChars = t.size() + 2;
  services_.ShowMessageBox(args);
}

void TBoardLink::CountServerFailure() {
  if (settings.retryRunFile.isEmpty()) return;
  platform::TIniFile ini(settings.retryRunFile);
  ServerCommFail = ini.ReadInteger("Server", "ServerCommFail", 10) + 1;
  ini.WriteInteger("Server", "ServerCommFail", ServerCommFail);
  if (!ini.UpdateFile()) services_.WriteLog("", settings.retryRunFile + " : write [FAIL]", clRed);
}

bool TBoardLink::OpenSingleBoardLink(bool logAlways) {
  return OpenBoardLink(settings.ComKind, settings.PortUse1, settings.BaudRate1, settings.DTR1, settings.RTS1,
                       settings.IPAddress, settings.IPPort, logAlways, QString());
}

bool TBoardLink::OpenBoardLink(int linkKind, const QString& portName, int baudIndex, int dtrControl, int rtsControl,
                               const QString& address, int port, bool logAlways, const QString& logPrefix) {
  if (!BeginExchange("Open")) return false;
  const int kind = NormalKind(linkKind);
  const QString prefix = settings.MultiComm == 1 ? logPrefix : QString();
  // Only the transport of the kind asked for is closed first, whichever one was found open.
  if (serial_.IsOpen() || server_.IsListening() || udp_.IsOpen() || (client_ && client_->IsConnected())) CloseKind(kind);
  // The one exception: a serial port left open would hold the device from the next serial link
  // and feed its bytes into the replies of the link being opened, so another kind closes it.
  if (kind != ckSerialPort && serial_.IsOpen()) CloseKind(ckSerialPort);
  bool opened = false;
  switch (kind) {
    case ckTcpClient: opened = OpenTcpClient(address, port, logAlways, prefix); break;
    case ckTcpServer: opened = OpenTcpServer(port, logAlways, prefix); break;
    case ckUdp: opened = OpenUdp(address, logAlways, prefix); break;
    default: opened = OpenSerial(portName, baudIndex, dtrControl, rtsControl, logAlways, prefix); break;
  }
  EndExchange();
  return opened;
}

bool TBoardLink::OpenTcpClient(const QString& address, int port, bool logAlways, const QString& prefix) {
  // The old module goes once the event loop is back, in case its own socket event led here.
  if (client_) {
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
    Connected = true;
    platform::NotifyWaiters();
  });
  const bool hostName = IsHostName(address);
  settings.DDNS = hostName ? 1 : 0;
  if (hostName) {
    flags.replyReceived = false;
    const TLookupResult lookup = ResolveHostName(address);
    // A name nobody answers for fails the open; it never falls back to this machine.
    if (lookup != TLookupResult::Found) {
      LogOpenFailure(prefix, "TCP IP:" + ResolvedAddress + ", PORT:" + QString::number(client_->Port()) + " TCP Open [FAIL]", 1);
      Connected = false;
      ResolvedAddress.clear();
      return false;
    }
    client_->SetTarget(ResolvedAddress, port);
    Connected = false;
  } else {
    client_->SetTarget(TrimRight(address), port);
  }
  const QString where = "TCP IP:" + client_->Address() + ", PORT:" + QString::number(client_->Port());
  Connected = false;
  client_->Connect();
  WaitForConnectImpl(settings.SvrCommOpenDly);
  if (!Connected || !client_->IsConnected()) {
    Connected = false;
    if (settings.ReceiveAuto) CountServerFailure();
    LogOpenFailure(prefix, where + " TCP Open [FAIL]", 2);
    return false;
  }
  Connected = false;
  LogOpen(prefix, where + " TCP Open [OK]", logAlways);
  return true;
}

bool TBoardLink::OpenTcpServer(int port, bool logAlways, const QString& prefix) {
  const QString where = "PORT:" + QString::number(port);
  flags.replyReceived = false;
  Connected = false;
  QString error;
  if (!server_.Listen(port, &error)) {
    LogOpenFailure(prefix, where + " Open [FAIL]", 2);
    return false;
  }
  WaitForConnectImpl(settings.SvrCommOpenDly);
  if (!Connected) {
    if (settings.ReceiveAuto) CountServerFailure();
    LogOpenFailure(prefix, where + " Open [FAIL]", 2);
    return false;
  }
  Connected = false;
  LogOpen(prefix, where + " Open [OK]", logAlways);
  return true;
}

bool TBoardLink::OpenUdp(const QString& address, bool logAlways, const QString& prefix) {
  const QString text = TrimRight(settings.MultiComm == 1 ? address : settings.UDPIPAddress);
  const QString localPort = QString::number(settings.Main_SRC_PORT);
  const bool hostName = IsHostName(text);
  settings.DDNS = hostName ? 1 : 0;
  QString remote = text;
  if (hostName) {
    flags.replyReceived = false;
    if (ResolveHostName(text) != TLookupResult::Found) {
      LogOpenFailure(prefix, "UDP IP:" + ResolvedAddress + ", PORT:" + localPort + " Open [FAIL]", 1);
      Connected = false;
      ResolvedAddress.clear();
      return false;
    }
    remote = ResolvedAddress;
    Connected = false;
  }
  if (QHostAddress(remote).isNull()) {
    LogOpenFailure(prefix, "UDP IP:" + remote + ", PORT:" + localPort + " UDP Open [FAIL]", 1);
    return false;
  }
  flags.replyReceived = false;
  Connected = false;
  udp_.SetRemote(remote, settings.Main_DSP_PORT);
  QString error;
  // A local port taken by another program fails the open: nothing would be heard on it.
  if (!udp_.Bind(settings.Main_SRC_PORT, &error)) {
    LogOpenFailure(prefix, "UDP IP:" + remote + ", PORT:" + localPort + " UDP Open [FAIL]", 1);
    return false;
  }
  udpBound_ = true;
  LogOpen(prefix, "UDP IP:" + remote + ", PORT:" + QString::number(udp_.LocalPort()) + " UDP Open [OK]", logAlways);
  return true;
}

bool TBoardLink::OpenSerial(const QString& portName, int baudIndex, int dtr, int rts, bool logAlways, const QString& prefix) {
  const QString name = TrimRight(portName);
  const int rate = BaudRateOf(baudIndex, 115200);
  const QString line = name + " " + BaudText(rate) + ", 8, 1, N - " + services_.UiText("LogMessage44");
  serial_.Configure(name, rate, dtr, rts);
  if (serial_.IsOpen()) return true;
  QString error;
  if (!serial_.Open(&error)) {
    LogOpenFailure(prefix, line + " [FAIL]", 3, name);
    return false;
  }
  LogOpen(prefix, line + " [OK]", logAlways);
  return true;
}

bool TBoardLink::CloseBoardLink(int linkKind) {
  if (!BeginExchange("Close")) return false;
  const bool closed = CloseKind(linkKind);
  EndExchange();
  return closed;
}

bool TBoardLink::CloseKind(int linkKind) {
  if (settings.FlagReplyPacket && settings.ReplyPacket1_DelayTime == 0) DelayImpl(300);
  const QString closeText = services_.UiText("LogMessage43");
  switch (NormalKind(linkKind)) {
    case ckTcpClient:
      if (!client_) return true;
      client_->Close();
      services_.WriteLog("", "TCP IP:" + client_->Address() + ", PORT:" + QString::number(client_->Port()) + " TCP " +
                                 closeText + " : [OK]", clBlack);
      return true;
    case ckTcpServer:
      server_.Close();
      services_.WriteLog("", "PORT:" + QString::number(server_.Port()) + " " + closeText + " : [OK]", clBlack);
      return true;
    case ckUdp:
      udp_.Close();
      if (udpBound_)
        services_.WriteLog("", "UDP IP:" + udp_.RemoteHost() + ", PORT:" + QString::number(udp_.LocalPort()) + " UDP " +
                                   closeText + " : [OK]", clBlack);
      return true;
    default:
      serial_.Close();
      services_.WriteLog("", serial_.PortName() + " " + closeText + " : [OK]", clBlack);
      return true;
  }
}

void TBoardLink::WaitForConnect(int timeoutMs) {
  if (!BeginExchange("Wait")) return;
  WaitForConnectImpl(timeoutMs);
  EndExchange();
}

void TBoardLink::WaitForConnectImpl(int timeoutMs) {
  if (timeoutMs <= 0) return;
  const uint32_t start = platform::TickCount();
  std::unique_ptr<TCountdownNote> note;
  while (true) {
    const int elapsed = static_cast<int>(platform::TickCount() - start);  // wraps as the tick does
    const int remaining = timeoutMs - elapsed;
    const int r = remaining > 0 ? (remaining - 1) / 1000 : 0;
    if (!note && timeoutMs / 1000 - r > 4 && noteFactory_) {
      note = noteFactory_([this] { SetCancelRequested(true); });
    }
    if (note) {
      note->SetText("\r\n" + services_.UiText("Message90") + "\r\n\r\n" + services_.UiText("FormOnOffTimeLabel2") + " : " +
                    QString::number(r + 1) + services_.UiText("FormServerDataTimeLabel4"));
    }
    if (Connected || flags.cancelRequested || remaining <= 0) break;
    // Wake at the connection, the cancel, or when the seconds shown change.
    const int untilNextSecond = remaining - r * 1000;
    platform::WaitUntil([this] { return Connected; }, std::max(1, untilNextSecond), &flags.cancelRequested);
  }
}

void TBoardLink::DelayImpl(int milliseconds) { platform::WaitUntil([] { return false; }, milliseconds); }

// ---------------------------------------------------------------- look-ups

QString TBoardLink::SystemLookup(const QString& name) {
  QString address;
  bool done = false;
  const int id = QHostInfo::lookupHost(name, this, [&](const QHostInfo& info) {
    for (const QHostAddress& a : info.addresses()) {
      if (a.protocol() == QAbstractSocket::IPv4Protocol) {
        address = a.toString();
        break;
      }
    }
    done = true;
    platform::NotifyWaiters();
  });
  if (platform::WaitUntil([&] { return done; }, 4000, &flags.cancelRequested) != platform::TWaitResult::Done)
    QHostInfo::abortHostLookup(id);
  return address;
}

TLookupResult TBoardLink::ResolveHostName(const QString& name) {
  ResolvedAddress.clear();
  Connected = false;
  // The echo goes first where the system allows it; a name that answers it is never sent to the DNS server.
  if (settings.pingBeforeDns && platform::IcmpEchoAllowed()) {
    const QString target = SystemLookup(name);
    if (!target.isEmpty()) {
      const platform::TIcmpEchoResult echo = platform::IcmpEcho(target, 4000, &flags.cancelRequested);
      if (echo.status == platform::TIcmpEchoStatus::Reply && !echo.source.trimmed().isEmpty()) {
        ResolvedAddress = echo.source;
        Connected = true;
        return TLookupResult::Found;
      }
    }
  }
  bool raised = false;
  TLookupResult result = DnsQuery(name, &raised);
  if (raised) result = DnsQuery(name, &raised);  // a query that raised is tried once more
  if (raised) {
    Connected = false;
    ResolvedAddress.clear();
    return TLookupResult::Failed;
  }
  return result;
}

TLookupResult TBoardLink::DnsQuery(const QString& name, bool* raised) {
  *raised = false;
  const QString serverText = platform::FirstDnsServer(settings.resolvConfPath);
  const QHostAddress server(serverText);
  const uint16_t id = static_cast<uint16_t>(QRandomGenerator::global()->generate());
  const std::vector<uint8_t> query = BuildDnsQuery(id, name.toStdString());
  if (server.isNull() || query.empty()) {
    *raised = true;
    return TLookupResult::Failed;
  }
  QUdpSocket socket;
  if (socket.writeDatagram(reinterpret_cast<const char*>(query.data()), static_cast<qint64>(query.size()), server,
                           static_cast<quint16>(settings.dnsPort)) != static_cast<qint64>(query.size())) {
    *raised = true;
    return TLookupResult::Failed;
  }
  bool answered = false;
  std::string address;
  QObject::connect(&socket, &QUdpSocket::readyRead, [&] {
    while (socket.hasPendingDatagrams()) {
      const QNetworkDatagram datagram = socket.receiveDatagram();
      // Only the server asked may answer.
      if (!datagram.senderAddress().isEqual(server, QHostAddress::ConvertV4MappedToIPv4)) continue;
      const QByteArray bytes = datagram.data();
      const TDnsAnswer answer = ParseDnsAnswer(
          std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())),
          id, &address);
      if (answer == TDnsAnswer::Malformed) continue;
      answered = true;
      platform::NotifyWaiters();
    }
  });
  platform::WaitUntil([&] { return answered; }, 4000, &flags.cancelRequested);
  if (!address.empty()) {
    ResolvedAddress = QString::fromStdString(address);
    Connected = true;
    return TLookupResult::Found;
  }
  return TLookupResult::NotFound;
}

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
  serial_.Close();
  modem_.Close();
  modem_.Configure(portName, BaudRateOf(baudIndex, 9600), 1, 1);
  QString error;
  if (modem_.Open(&error)) return;
  if (logOnFailure && settings.MultiComm == 1) services_.WriteLog(logPrefix, portName + " " + services_.UiText("Message46"), clRed);
}

void TBoardLink::MatchModemReply(const QByteArray& bytes) {
  for (const char c : bytes) {
    switch (ModemMatchState) {
      case 0: ModemMatchState = (c == 'O' || c == '$' || c == 'E') ? 1 : 0; break;
      case 1: ModemMatchState = (c == '0' || c == 'R') ? 2 : 0; break;
      case 2: ModemMatchState = (c == '0' || c == 'R') ? 3 : 0; break;
      case 3:
        if (c == '6') {
          flags.replyReceived = true;
          ModemMatchState = 0;
        } else {
          ModemMatchState = c == 'O' ? 4 : 0;
        }
        break;
      default: ModemMatchState = c == 'R' ? 0 : 4; break;
    }
  }
  platform::NotifyWaiters();
}
