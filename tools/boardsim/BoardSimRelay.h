#pragma once
// One TCP port on 127.0.0.1 with simulated boards behind it in turn, as when the board behind an
// address is swapped: each connection made to the port is relayed to the board switched in when it
// was made, until either side closes it.
#include <QObject>
#include <QTcpServer>

#include "BoardSim.h"

class QTcpSocket;

class TPortRelay : public QObject {
 public:
  explicit TPortRelay(QObject* parent = nullptr);
  bool Listen() { return server_.listen(QHostAddress::LocalHost); }
  quint16 Port() const { return server_.serverPort(); }
  void SwitchTo(const TBoardSim& board) { target_ = board.TcpPort(); }

 private:
  void Relay(QTcpSocket* program);

  QTcpServer server_;
  quint16 target_ = 0;
};
