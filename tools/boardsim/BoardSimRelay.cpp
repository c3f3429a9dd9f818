/*
 * Pairs each accepted connection with a new one to the current target port and copies bytes both
 * ways until either side disconnects, which closes the other.
 */
#include "BoardSimRelay.h"

#include <QTcpSocket>
#include <memory>

TPortRelay::TPortRelay(QObject* parent) : QObject(parent) {
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* program = server_.nextPendingConnection()) Relay(program);
  });
}

void TPortRelay::Relay(QTcpSocket* program) {
  // As a child of program, this socket is destroyed with it, so the single deleteLater below frees
  // the pair.
  auto* board = new QTcpSocket(program);
  // What the program writes before the board's side has connected waits for it.
  auto early = std::make_shared<QByteArray>();
  connect(program, &QTcpSocket::readyRead, board, [program, board, early] {
    const QByteArray bytes = program->readAll();
    if (board->state() == QAbstractSocket::ConnectedState) board->write(bytes);
    else early->append(bytes);
  });
  // The early bytes go out first, before any later readyRead can write directly, which keeps the
  // stream in order.
  connect(board, &QTcpSocket::connected, program, [board, early] {
    board->write(*early);
    early->clear();
  });
  connect(board, &QTcpSocket::readyRead, program, [program, board] { program->write(board->readAll()); });
  connect(board, &QTcpSocket::disconnected, program, [program] { program->disconnectFromHost(); });
  connect(program, &QTcpSocket::disconnected, program, [program, board] {
    board->disconnectFromHost();
    program->deleteLater();
  });
  board->connectToHost(QHostAddress::LocalHost, target_);
}
