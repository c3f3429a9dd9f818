#include "lansearch/DirectLink.h"

#include <QTcpSocket>

#include "lansearch/HostResolver.h"
#include "lansearch/LanRecords.h"
#include "platform/EventWait.h"

namespace lansearch {
namespace {

constexpr int kClosePauseMs = 300;
constexpr int kMaxPending = 4096;  // far more than any record; anything longer is garbage

}  // namespace

std::vector<QByteArray> TLanReplyJoiner::Add(const QByteArray& bytes) {
  pending_ += bytes;
  return Take(true);
}

std::vector<QByteArray> TLanReplyJoiner::Flush() { return Take(false); }

std::vector<QByteArray> TLanReplyJoiner::Take(bool moreMayCome) {
  std::vector<QByteArray> records;
  for (;;) {
    const int start = pending_.indexOf("KELM");
    if (start < 0) {
      pending_ = pending_.right(3);  // may hold the start of a "KELM" still to come
      break;
    }
    pending_.remove(0, start);
    const bool shorterThanLong = pending_.size() < kLongRecordSize;
    const TReplyLayout layout = ReplyLayoutOf(pending_);
    if (layout == TReplyLayout::None) {
      if (shorterThanLong) break;  // wait for the rest
      pending_.remove(0, 4);  // a "KELM" that ends in no record
      continue;
    }
    // A long reply may carry CR LF where a short one ends too: until the long form's length is
    // here, or no more bytes will come, a short reply seen may still be the head of a long one.
    if (layout == TReplyLayout::Short && shorterThanLong && moreMayCome) break;
    const int size = layout == TReplyLayout::Long ? kLongRecordSize : kShortRecordSize;
    records.push_back(pending_.left(size));
    pending_.remove(0, size);
  }
  if (pending_.size() > kMaxPending) pending_.clear();
  return records;
}

TLanDirectLink::TLanDirectLink(TLanHostResolver& resolver, QObject* parent)
    : QObject(parent), resolver_(resolver), socket_(new QTcpSocket(this)) {
  connect(socket_, &QTcpSocket::connected, this, [] { platform::NotifyWaiters(); });
  connect(socket_, &QTcpSocket::errorOccurred, this, [] { platform::NotifyWaiters(); });
  connect(socket_, &QTcpSocket::readyRead, this, &TLanDirectLink::ClientSocket1Read);
}

TLanDirectLink::~TLanDirectLink() { socket_->abort(); }

bool TLanDirectLink::IsHostName(const QString& address) {
  const QString first = address.section('.', 0, 0).trimmed();
  bool ok = false;
  const int value = first.toInt(&ok, 10);
  return !ok || value < 0 || !address.contains('.');
}

bool TLanDirectLink::IsConnected() const { return socket_->state() == QAbstractSocket::ConnectedState; }

bool TLanDirectLink::ConnectAndWait(int timeoutMs) {
  socket_->abort();  // a connection still pending from an earlier attempt goes first
  socket_->connectToHost(address_, static_cast<quint16>(port_));
  platform::WaitUntil(
      [this] {
        const auto state = socket_->state();
        return state == QAbstractSocket::ConnectedState || state == QAbstractSocket::UnconnectedState;
      },
      timeoutMs);
  if (IsConnected()) return true;
  socket_->abort();  // never leave a connect pending behind a failed open
  return false;
}

TDirectOpenResult TLanDirectLink::OpenDirectLink(const QString& address, int port) {
  if (socket_->state() != QAbstractSocket::UnconnectedState) CloseDirectLink();
  joiner_.Clear();
  lastError_.clear();
  QString target = address.trimmed();
  if (IsHostName(target)) {
    const QString found = resolver_.Resolve(target);
    if (found.isEmpty()) {
      lastError_ = target;
      return TDirectOpenResult::HostNotFound;
    }
    target = found;
  }
  address_ = target;
  port_ = port;
  if (ConnectAndWait(options.openWaitMs)) return TDirectOpenResult::Opened;
  lastError_ = QStringLiteral("IP:%1, PORT:%2 Open").arg(address_).arg(port_);
  return TDirectOpenResult::NotConnected;
}

bool TLanDirectLink::WriteLanFrame(quint8 command, const QByteArray& record) {
  const QByteArray frame = BuildLanFrame(options.frame, command, record);
  if (onFrameWritten) onFrameWritten(frame);
  if (!IsConnected() && (address_.isEmpty() || !ConnectAndWait(options.reconnectWaitMs))) return false;
  if (socket_->write(frame) != frame.size()) return false;
  socket_->flush();
  return true;
}

bool TLanDirectLink::SendLanFrameAndWait(quint8 command, const QByteArray& record,
                                         const std::function<bool()>& answered) {
  if (!WriteLanFrame(command, record)) return false;
  if (options.skipAnswerWait) {
    platform::PumpFor(options.noReplyPauseMs);
    HandOnHeldReplies();
    return true;
  }
  if (platform::WaitUntil(answered, options.replyWaitMs) == platform::TWaitResult::Done) return true;
  HandOnHeldReplies();  // the wait is over: a short reply held back is a short reply after all
  return answered();
}

bool TLanDirectLink::CloseDirectLink() {
  if (options.pauseBeforeClose && options.skipAnswerWait && options.noReplyPauseMs == 0) platform::PumpFor(kClosePauseMs);
  if (socket_->bytesAvailable() > 0) ClientSocket1Read();  // what came last is still an answer
  HandOnHeldReplies();
  if (socket_->state() == QAbstractSocket::ConnectedState) {
    socket_->flush();
    socket_->disconnectFromHost();  // sends what is still buffered, then closes
  }
  if (socket_->state() != QAbstractSocket::UnconnectedState) socket_->abort();
  joiner_.Clear();
  return true;
}

void TLanDirectLink::ClientSocket1Read() { HandOn(joiner_.Add(socket_->readAll())); }

void TLanDirectLink::HandOnHeldReplies() { HandOn(joiner_.Flush()); }

void TLanDirectLink::HandOn(const std::vector<QByteArray>& records) {
  for (const QByteArray& record : records)
    if (onRecord) onRecord(record);
}

}  // namespace lansearch
