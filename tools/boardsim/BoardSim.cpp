/*
 * Plays the board's side of the link: bytes from a TCP socket, the UDP socket or a pseudo terminal
 * enter Feed, which keeps a stream for each link, cuts requests out of the bytes and answers them
 * in order. A request is recorded, run through its handler and then turned into a reply frame,
 * which the configured faults may delay, cut or hold back. Replies leave through the send function
 * kept with the stream, so the answering code need not know the transport. Delayed steps copy what
 * they need, because the stream may be gone when they run.
 */
#include "BoardSim.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QNetworkDatagram>
#include <QSocketNotifier>
#include <QTimer>

#include <utility>

#include "link/Crc16.h"
#include "link/Frames.h"

namespace {
constexpr uint8_t kDle = 0x10, kStx = 0x02;
// Either byte may end a request; replies built here always end with 0x03.
bool IsEtx(uint8_t b) { return b == 0x03 || b == 0x05; }
}  // namespace

// The table is created on first use, so registrars in other files can add to it during static
// initialization, whichever file is initialized first.
std::map<uint8_t, TSimHandler>& BoardSimCommandTable() {
  static std::map<uint8_t, TSimHandler> table;
  return table;
}

// Example: 01 B4 07 03 gives 01 07 07 07, and B4 B4 gives a single B4. Because a doubled B4 is
// tested first, B4 itself can never be the repeated value of a run.
std::vector<uint8_t> RleDecode(std::span<const uint8_t> in) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != 0xB4) {
      out.push_back(in[i]);
    } else if (i + 1 < in.size() && in[i + 1] == 0xB4) {
      out.push_back(0xB4);
      ++i;
    } else if (i + 2 < in.size()) {
      out.insert(out.end(), in[i + 2], in[i + 1]);
      i += 2;
    } else {
      // A code cut off by the end of the input ends the decoding; the bytes before it are kept.
      break;
    }
  }
  return out;
}

// ---------------------------------------------------------------- request reader

TSimRequestReader::TTry TSimRequestReader::TryAt(size_t start, TSimRequest& out, size_t& consumed) const {
  // Works on the buffer without changing it, so after NeedMore the same start can be tried again
  // from scratch once more bytes have come.
  const std::vector<uint8_t>& b = buffer_;
  size_t pos = start;
  auto have = [&](size_t n) { return pos + n <= b.size(); };
  out = TSimRequest{};
  if (have(1) && b[pos] == 'Q') {
    // The whole prefix is awaited before its letters are checked, so a stray 'Q' is only rejected
    // once four more bytes have followed it.
    if (!have(5)) return TTry::NeedMore;
    if (b[pos + 1] != 'K' || b[pos + 2] != 'Z') return TTry::Garbage;
    out.windowed = true;
    out.windowCount = b[pos + 3];
    out.windowIndex = b[pos + 4];
    pos += 5;
  }
  if (!have(2)) return TTry::NeedMore;
  bool dle;
  // The layout is taken from the start bytes of each frame, not from the configured protocol kind.
  if (b[pos] == kDle && b[pos + 1] == kStx) dle = true;
  else if (b[pos] == kStx) dle = false;
  else return TTry::Garbage;
  pos += dle ? 2 : 1;
  // Five bytes cover the longer STX header; a DLE header takes four, and at least one more byte
  // must follow it anyway.
  if (!have(5)) return TTry::NeedMore;
  std::vector<uint8_t> header;
  if (dle) {
    out.address = b[pos];
    out.flags = b[pos + 1];
    out.command = b[pos + 3];
    header = {b[pos], b[pos + 1], b[pos + 2], b[pos + 3]};
    pos += 4;
  } else {
    out.address = b[pos];
    out.command = b[pos + 2];
    out.flags = b[pos + 3];
    // The second STX header byte is not interpreted, but it stays in the header because the CRC
    // covers it.
    header = {b[pos], b[pos + 1], b[pos + 2], b[pos + 3], b[pos + 4]};
    pos += 5;
  }
  const uint8_t lengthByte = dle ? header[2] : header[4];
  out.hadCrc = out.flags & 0x40;
  // For these two commands bit 0x80 does not mean stuffing: it says that exactly one data byte
  // follows, whatever the length field holds.
  const bool flagOnly = out.command == 0x41 || out.command == 0x66;
  out.stuffed = (out.flags & 0x80) && !flagOnly;
  std::vector<uint8_t> body;  // data and CRC, unstuffed
  // A stuffed body ignores the length field and runs to its terminator: DLE and an end byte in the
  // DLE layout, a bare end byte in the STX layout. A doubled DLE stands for one data byte.
  if (out.stuffed) {
    while (true) {
      if (!have(1)) return TTry::NeedMore;
      const uint8_t c = b[pos];
      if (c == kDle) {
        if (!have(2)) return TTry::NeedMore;
        if (b[pos + 1] == kDle) {
          body.push_back(kDle);
          pos += 2;
          continue;
        }
        if (dle && IsEtx(b[pos + 1])) {
          pos += 2;
          break;
        }
        // A DLE that is neither doubled nor part of a terminator is kept as data.
        body.push_back(c);
        ++pos;
        continue;
      }
      if (!dle && IsEtx(c)) {
        ++pos;
        break;
      }
      body.push_back(c);
      ++pos;
    }
  } else {
    // The length has 13 bits, the upper five in the flags, and counts one byte besides data and
    // CRC. Flags 0x44 with length byte 0x03 give 0x403 = 1027, less 1 and the 2 CRC bytes: 1024
    // data bytes.
    const int length = ((out.flags & 0x1F) << 8) | lengthByte;
    const int dataCount = flagOnly && (out.flags & 0x80) ? 1 : length - 1 - (out.hadCrc ? 2 : 0);
    // A length too small for what the flags promise, such as 2 with a CRC (2 - 1 - 2 = -1), cannot
    // belong to a frame.
    if (dataCount < 0) return TTry::Garbage;
    const size_t bodySize = static_cast<size_t>(dataCount) + (out.hadCrc ? 2 : 0);
    if (!have(bodySize + (dle ? 2 : 1))) return TTry::NeedMore;
    body.assign(b.begin() + static_cast<std::ptrdiff_t>(pos), b.begin() + static_cast<std::ptrdiff_t>(pos + bodySize));
    pos += bodySize;
    if (dle) {
      // The terminator must stand exactly where the length puts it; otherwise the start bytes were
      // chance data and the search goes on.
      if (b[pos] != kDle || !IsEtx(b[pos + 1])) return TTry::Garbage;
      pos += 2;
    } else {
      if (!IsEtx(b[pos])) return TTry::Garbage;
      pos += 1;
    }
  }
  if (out.hadCrc) {
    if (body.size() < 2) return TTry::Garbage;
    // The CRC comes low byte first, after the data.
    const uint16_t sent = static_cast<uint16_t>(body[body.size() - 2] | (body[body.size() - 1] << 8));
    body.resize(body.size() - 2);
    std::vector<uint8_t> covered = header;
    covered.insert(covered.end(), body.begin(), body.end());
    // The CRC of a stuffed frame is taken over the stuffed bytes, while body was unstuffed above,
    // so header and data are stuffed again. The start bytes and the window prefix are not covered.
    // A mismatch only clears crcOk; the frame is still returned.
    if (out.stuffed) covered = StuffDleBytes(covered);
    out.crcOk = CalcCrc16(covered) == sent;
  }
  out.data = std::move(body);
  out.raw.assign(b.begin() + static_cast<std::ptrdiff_t>(start), b.begin() + static_cast<std::ptrdiff_t>(pos));
  // An offset from the front of the buffer, not a length from start: Next erases up to it, skipped
  // garbage included.
  consumed = pos;
  return TTry::Frame;
}

// Tries each position in turn. Garbage moves the start by one byte, so a real frame hidden behind
// a false start is still found; NeedMore stops the search there.
std::optional<TSimRequest> TSimRequestReader::Next() {
  size_t start = 0;
  while (start < buffer_.size()) {
    TSimRequest request;
    size_t end = 0;
    const TTry t = TryAt(start, request, end);
    if (t == TTry::Frame) {
      buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(end));
      return request;
    }
    if (t == TTry::NeedMore) break;
    ++start;
  }
  // Only the bytes already ruled out go; an unfinished frame stays at the front for the next
  // Append.
  buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start));
  return std::nullopt;
}

// ---------------------------------------------------------------- simulator

struct TBoardSim::TStream {
  explicit TStream(int protocolKind) : reader(protocolKind) {}
  TSimRequestReader reader;
  // Replaced on every feed, so a UDP reply goes to the sender of the latest datagram.
  std::function<void(const QByteArray&)> send;
  // Empty for UDP and the terminal, which have no connection to drop.
  std::function<void()> drop;
  std::unique_ptr<QTimer> showTimer;  // the repeated show status, while the board view follows
};

// The handler table is copied, so SetHandler changes this simulator alone, and later additions to
// the shared table do not reach it.
TBoardSim::TBoardSim(QObject* parent) : QObject(parent), handlers_(BoardSimCommandTable()) {
  connect(&tcp_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = tcp_.nextPendingConnection()) {
      ++tcpConnections;
      AttachSocket(socket);
    }
  });
  connect(&udp_, &QUdpSocket::readyRead, this, [this] {
    while (udp_.hasPendingDatagrams()) {
      const QNetworkDatagram d = udp_.receiveDatagram();
      const QHostAddress host = d.senderAddress();
      const quint16 port = static_cast<quint16>(d.senderPort());
      Feed(d.data(), [this, host, port](const QByteArray& reply) { udp_.writeDatagram(reply, host, port); }, {}, &udp_);
    }
  });
}

// Closing here, while the members still exist, matters because aborting a socket runs its
// disconnected handler, which edits streams_ and sockets_.
TBoardSim::~TBoardSim() { CloseAll(); }

void TBoardSim::CloseAll() {
  tcp_.close();
  // An abort reports the disconnection at once, and that handler edits the list: walk a copy.
  const std::vector<QPointer<QTcpSocket>> sockets = std::exchange(sockets_, {});
  for (const auto& s : sockets)
    if (s) s->abort();
  if (outgoing_) outgoing_->abort();
  udp_.close();
  // The notifier goes before its descriptor is closed, so it never watches a number that is closed
  // or reused.
  delete ptyNotifier_;
  ptyNotifier_ = nullptr;
  if (ptyMaster_ >= 0) ::close(ptyMaster_);
  if (ptySlave_ >= 0) ::close(ptySlave_);
  // With -1 here, a terminal reply still held back finds that its descriptor no longer matches and
  // is dropped.
  ptyMaster_ = ptySlave_ = -1;
  streams_.clear();
}

// The aborts wait for the event loop: an abort erases the socket's stream at once, and a handler
// calling this is still being served from that stream.
void TBoardSim::DropConnections() {
  for (auto& s : sockets_)
    if (s) QTimer::singleShot(0, s.data(), [socket = s] { if (socket) socket->abort(); });
}

void TBoardSim::AttachSocket(QTcpSocket* socket) {
  socket->setParent(this);
  // Small reply frames leave at once instead of waiting to be joined with later ones.
  socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  sockets_.push_back(socket);
  // Replies held back (a delay, a second or stray reply, the rest of a split one) may fall due
  // after the connection ended and its socket was freed: those are dropped.
  const QPointer<QTcpSocket> guarded(socket);
  connect(socket, &QTcpSocket::readyRead, this, [this, socket, guarded] {
    Feed(socket->readAll(), [guarded](const QByteArray& reply) {
      if (!guarded || guarded->state() != QAbstractSocket::ConnectedState) return;
      guarded->write(reply);
      guarded->flush();
    }, [guarded] { if (guarded) guarded->abort(); }, socket);
  });
  // A connection that ended is freed, so a simulator serving connection after connection stays
  // as small as the connections still open.
  connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
    streams_.erase(socket);
    std::erase_if(sockets_, [socket](const QPointer<QTcpSocket>& s) { return !s || s == socket; });
    // The socket is still emitting this signal, so it may only be deleted later.
    socket->deleteLater();
  });
}

bool TBoardSim::ListenTcp(quint16 port) { return tcp_.listen(QHostAddress::LocalHost, port); }

void TBoardSim::ConnectTo(const QString& host, quint16 port) {
  auto* socket = new QTcpSocket(this);
  outgoing_ = socket;
  // The handlers are connected before the connection is started, so none of its signals are
  // missed.
  AttachSocket(socket);
  socket->connectToHost(host, port);
}

bool TBoardSim::ListenUdp(quint16 port) { return udp_.bind(QHostAddress::LocalHost, port); }

bool TBoardSim::OpenPseudoTerminal() {
  char name[256] = {};
  // Raw mode turns off echo and line translation, which would alter binary frames.
  termios raw{};
  cfmakeraw(&raw);
  // The slave end is kept open here too, so the master stays readable while the program closes and
  // reopens the port.
  if (::openpty(&ptyMaster_, &ptySlave_, name, &raw, nullptr) != 0) return false;
  serialPath_ = QString::fromLocal8Bit(name);
  ::fcntl(ptyMaster_, F_SETFL, ::fcntl(ptyMaster_, F_GETFL) | O_NONBLOCK);
  ptyNotifier_ = new QSocketNotifier(ptyMaster_, QSocketNotifier::Read, this);
  const int master = ptyMaster_;
  connect(ptyNotifier_, &QSocketNotifier::activated, this, [this, master] {
    char buffer[4096];
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) return;
    Feed(QByteArray(buffer, static_cast<qsizetype>(n)), [this, master](const QByteArray& reply) {
      if (ptyMaster_ != master) return;  // the terminal was closed (its number may name another file now)
      qsizetype done = 0;
      while (done < reply.size()) {
        const ssize_t w = ::write(master, reply.constData() + done, static_cast<size_t>(reply.size() - done));
        if (w <= 0) break;
        done += w;
      }
    }, {}, &ptyMaster_);
  });
  return true;
}

// Unanswered requests count too, since Answer records each one before it decides on a reply.
int TBoardSim::Received(uint8_t command) const {
  int n = 0;
  for (const TSimRequest& r : received) n += r.command == command;
  return n;
}

TSimReply TBoardSim::Ack(const TSimRequest& request) const {
  const auto it = config.resultFor.find(request.command);
  return {request.command, {it != config.resultFor.end() ? it->second : config.resultCode}};
}

TBoardSim::TStream& TBoardSim::StreamFor(void* key, std::function<void(const QByteArray&)> send, std::function<void()> drop) {
  std::unique_ptr<TStream>& s = streams_[key];
  // The reader outlives a single feed, so a frame split over several reads is joined.
  if (!s) s = std::make_unique<TStream>(config.protocolKind);
  s->send = std::move(send);
  s->drop = std::move(drop);
  return *s;
}

// Without a key the simulator's own address serves as one, so all such calls share a stream. The
// stream must not be erased while its requests are being answered.
void TBoardSim::Feed(const QByteArray& bytes, std::function<void(const QByteArray&)> send, std::function<void()> drop,
                     const void* key) {
  // Each connection (and the terminal, and the UDP socket) reads its own request stream.
  TStream& stream = StreamFor(const_cast<void*>(key ? key : static_cast<const void*>(this)), std::move(send), std::move(drop));
  stream.reader.Append(bytes);
  while (std::optional<TSimRequest> request = stream.reader.Next()) Answer(*request, stream);
}

QByteArray TBoardSim::BuildReply(const TSimReply& reply, uint8_t address) const {
  TFrameLayout layout;
  layout.dle = config.protocolKind == 0;
  // Replies to 0x9F carry a CRC even when the configuration turns it off.
  layout.crc = config.crc || reply.command == 0x9F;
  const uint8_t c = reply.command;
  layout.stuffed = config.stuffedReplies && (c == 'S' || c == 'T' || c == 'A' || c == 'G' || c == 'f');
  layout.etx = 0x03;
  const uint8_t from = config.replyAddress >= 0 ? static_cast<uint8_t>(config.replyAddress) : address;
  const TFrame f = BuildFrame(layout, from, reply.command, reply.data);
  QByteArray bytes(reinterpret_cast<const char*>(f.bytes.data()), static_cast<qsizetype>(f.bytes.size()));
  if (config.wrongCrc && layout.crc && bytes.size() > 5) {
    // Steps back over the terminator (two bytes with DLE, one without) and the two CRC bytes.
    const qsizetype at = bytes.size() - (layout.dle ? 4 : 3) - (layout.stuffed ? 0 : 0);
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
  }
  return bytes;
}

void TBoardSim::Answer(const TSimRequest& request, TStream& stream) {
  received.push_back(request);
  emit RequestReceived();
  std::optional<TSimReply> reply;
  const auto handler = handlers_.find(request.command);
  if (handler != handlers_.end() && handler->second) reply = handler->second(*this, request);
  else reply = Ack(request);
  // Checked after the handler ran, so a muted command still stores its files and changes the
  // simulator's state.
  if (config.silent || config.muted.count(request.command)) return;
  if (request.windowed) {
    // A window is acknowledged as a whole, after its last block (unless its handler kept silent);
    // a refusal, or a reply a fault made (raw bytes), goes out as it is.
    const bool refused = reply && !reply->raw && !reply->data.empty() && reply->data[0] >= 4;
    if (reply && (reply->raw || refused)) {
      Deliver(reply->raw ? QByteArray(reinterpret_cast<const char*>(reply->data.data()),
                                      static_cast<qsizetype>(reply->data.size()))
                         : BuildReply(*reply, request.address),
              stream);
      return;
    }
    // With a count of 8, blocks 0 to 6 get no answer and block 7 brings the bare prefix letters.
    if (reply && request.windowIndex + 1 >= request.windowCount) Deliver("QKZ", stream);
    return;
  }
  if (!reply) return;
  if (request.command == 0x61) {
    FollowShowStatus(request, stream);
    return;
  }
  std::function<void()> afterReply;
  if (auto second = config.secondReplyFor.find(request.command); second != config.secondReplyFor.end()) {
    // The second reply is timed from the first one's going out, so the delay holds back both and
    // the second never overtakes the first.
    auto send = stream.send;
    const QByteArray frame = BuildReply(second->second, request.address);
    const int pause = config.secondReplyDelayMs;
    afterReply = [this, send, frame, pause] {
      QTimer::singleShot(pause, this, [send, frame] { if (send) send(frame); });
    };
  }
  Deliver(reply->raw ? QByteArray(reinterpret_cast<const char*>(reply->data.data()), static_cast<qsizetype>(reply->data.size()))
                     : BuildReply(*reply, request.address),
          stream, std::move(afterReply));
  SendStrayReplies(stream.send);
}

// With three items, the fourth call (n = 3) reports item 0 and effect 4; after effect 52 the
// effects start again at 1.
TSimReply TBoardSim::NextShowStatus() {
  const int n = showStatusSent++;
  std::vector<uint8_t> data(11, 0);
  data[0] = static_cast<uint8_t>(n % std::max(config.showItems, 1));
  data[2] = config.showTextClass;
  data[4] = static_cast<uint8_t>(n % 52 + 1);
  return {0x61, data};
}

void TBoardSim::FollowShowStatus(const TSimRequest& request, TStream& stream) {
  const bool start = !request.data.empty() && request.data[0] == 0xF0;
  // Ends the repeats of an earlier start, so a stop needs nothing more and a second start never
  // leaves two timers running.
  stream.showTimer.reset();
  // The request is acknowledged with a result byte (the link takes a longer answer to 'a' as a
  // failed one); after a start the status follows at once and then at every interval.
  Deliver(BuildReply(Ack(request), request.address), stream);
  if (!start) return;
  const auto send = stream.send;
  const uint8_t address = request.address;
  const QByteArray status = BuildReply(NextShowStatus(), address);
  QTimer::singleShot(5, this, [send, status] { if (send) send(status); });
  // The stream owns the timer, so the repeats end with the connection.
  stream.showTimer = std::make_unique<QTimer>();
  QObject::connect(stream.showTimer.get(), &QTimer::timeout, this, [this, send, address] {
    if (send) send(BuildReply(NextShowStatus(), address));
  });
  stream.showTimer->start(std::max(config.showStatusIntervalMs, 1));
}

void TBoardSim::Deliver(const QByteArray& frame, TStream& stream, std::function<void()> then) {
  QByteArray bytes = frame;
  // The cut comes first, and the split then works on what is left: 12 bytes cut to 10 and split at
  // 4 go out as 4 and 6.
  if (config.truncateAfter >= 0) bytes.truncate(config.truncateAfter);
  auto send = stream.send;
  auto drop = stream.drop;
  const bool disconnect = config.disconnectMidReply;
  const int split = config.splitReplyAt;
  // The later halves are tied to the simulator: once it is gone (a test ended) they never run.
  auto go = [this, send, drop, bytes, disconnect, split, then] {
    if (!send) return;
    // Takes precedence over a split. Where there is no connection to drop, only the half reply is
    // sent.
    if (disconnect) {
      send(bytes.left(bytes.size() / 2));
      if (drop) QTimer::singleShot(20, this, drop);
    } else if (split > 0 && split < bytes.size()) {
      send(bytes.left(split));
      const QByteArray rest = bytes.mid(split);
      QTimer::singleShot(10, this, [send, rest] { send(rest); });
    } else {
      send(bytes);
    }
    if (then) then();
  };
  if (config.delayMs > 0) QTimer::singleShot(config.delayMs, this, go);
  else go();
}
