#pragma once
// What several benchmarks share: services that log nothing, and a plain TCP ping-pong over
// loopback on the same event loop, the yardstick the board exchanges are measured against.
#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>

#include "appcore/AppServices.h"

class TNullServices : public TAppServices {
 public:
  void WriteLog(const QString&, const QString&, TColor) override {}
  int ShowMessageBox(const TMessageBoxArgs&) override { return mrNone; }
  QString UiText(const QString& key) const override { return key; }
};

// A loopback peer that answers every requestBytes it receives with replyBytes, and a client.
class TLoopbackPingPong {
 public:
  TLoopbackPingPong(int requestBytes, int replyBytes);
  bool Connected() const { return connected_ && peer_; }
  // One request and its answer, through the event-loop wait. False when no answer came.
  bool RoundTrip(int timeoutMs = 3000);

 private:
  QTcpServer server_;
  QTcpSocket client_;
  QTcpSocket* peer_ = nullptr;
  int pending_ = 0;
  int received_ = 0;
  bool connected_ = false;
  const int requestBytes_;
  const int replyBytes_;
  const QByteArray request_;
};
