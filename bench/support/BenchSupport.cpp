/*
 * Runs both ends of a loopback TCP exchange on one event loop: the constructor connects them, and
 * RoundTrip sends a request and waits for its whole answer. The socket handlers update the
 * counters and flags that the waits test. After a change that can end a wait they call
 * NotifyWaiters.
 */
#include "BenchSupport.h"

#include "platform/EventWait.h"

TLoopbackPingPong::TLoopbackPingPong(int requestBytes, int replyBytes)
    : requestBytes_(requestBytes), replyBytes_(replyBytes), request_(requestBytes, 'q') {
  server_.listen(QHostAddress::LocalHost, 0);
  QObject::connect(&server_, &QTcpServer::newConnection, [this] {
    peer_ = server_.nextPendingConnection();
    peer_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QObject::connect(peer_, &QTcpSocket::readyRead, [this] {
      // TCP may split or join requests, so the remainder is carried over: with 1043-byte requests,
      // 1500 bytes give one answer and leave 457.
      pending_ += static_cast<int>(peer_->readAll().size());
      while (pending_ >= requestBytes_) {
        pending_ -= requestBytes_;
        peer_->write(QByteArray(replyBytes_, 'r'));
        peer_->flush();
      }
    });
    platform::NotifyWaiters();
  });
  client_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
  QObject::connect(&client_, &QTcpSocket::connected, [this] {
    connected_ = true;
    platform::NotifyWaiters();
  });
  QObject::connect(&client_, &QTcpSocket::readyRead, [this] {
    received_ += static_cast<int>(client_.readAll().size());
    platform::NotifyWaiters();
  });
  client_.connectToHost(QHostAddress::LocalHost, server_.serverPort());
  platform::WaitUntil([this] { return Connected(); }, 5000);
}

bool TLoopbackPingPong::RoundTrip(int timeoutMs) {
  // Zeroed before the write, or the previous answer's bytes would end this wait at once.
  received_ = 0;
  client_.write(request_);
  client_.flush();
  return platform::WaitUntil([this] { return received_ >= replyBytes_; }, timeoutMs) == platform::TWaitResult::Done;
}
