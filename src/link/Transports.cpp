#include "link/Transports.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <QLocale>
#include <QNetworkDatagram>
#include <utility>

namespace {
constexpr int kBaudTable[7] = {2400, 4800, 9600, 19200, 38400, 57600, 115200};

// What a device has buffered and what the system holds for its descriptor, read and dropped. The
// descriptor is read directly: Qt's own waits for input would report their time-out as a socket
// error, which drops the connection.
qint64 DropPending(QIODevice& device, qintptr descriptor) {
  if (!device.isOpen()) return 0;
  qint64 total = device.readAll().size();
  if (descriptor < 0) return total;
  char buffer[4096];
  for (;;) {
    pollfd p{static_cast<int>(descriptor), POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
    const ssize_t n = ::read(static_cast<int>(descriptor), buffer, sizeof buffer);
    if (n <= 0) break;
    total += n;
  }
  return total;
}

// A port the operator may not open, or one that does not answer, is named as the other links'
// failures are; the rest keep the port's own text.
platform::TSystemError SerialError(const QSerialPort& port) {
  using platform::TErrorName;
  const TErrorName name = port.error() == QSerialPort::PermissionError ? TErrorName::Permission
                          : port.error() == QSerialPort::TimeoutError  ? TErrorName::TimedOut
                                                                       : TErrorName::None;
  return {name, port.errorString()};
}
}  // namespace

int BaudRateOf(int baudIndex, int fallbackRate) {
  return baudIndex >= 0 && baudIndex < 7 ? kBaudTable[baudIndex] : fallbackRate;
}

QString BaudText(int baudRate) {
  return ": " + QLocale(QLocale::English).toString(baudRate) + "bps";
}

int BaudIndexOf(const QString& text) {
  for (int i = 0; i < 6; ++i)
    if (text == QString::number(kBaudTable[i])) return i;
  return 6;
}

// ---- serial

TSerialTransport::TSerialTransport(QObject* parent) : TLinkTransport(ckSerialPort, parent) {
  connect(&port_, &QSerialPort::readyRead, this, [this] { Deliver(port_.readAll()); });
}

void TSerialTransport::Configure(const QString& portName, int baudRate, int dtrControl, int rtsControl) {
  portName_ = portName;
  baudRate_ = baudRate;
  dtrControl_ = dtrControl;
  rtsControl_ = rtsControl;
  port_.setPortName(portName);
  port_.setBaudRate(baudRate);
  port_.setDataBits(QSerialPort::Data8);
  port_.setParity(QSerialPort::NoParity);
  port_.setStopBits(QSerialPort::OneStop);
  port_.setFlowControl(QSerialPort::NoFlowControl);
}

void TSerialTransport::ApplyLines() {
  // DTR: 0 off, 1 on, 2 handshake (held on); RTS: 0 off, 1 on, 2 handshake (held on),
  // 3 toggle (raised around each write, as in RS-485 mode); other values off.
  port_.setDataTerminalReady(dtrControl_ == 1 || dtrControl_ == 2);
  port_.setRequestToSend(rtsControl_ == 1 || rtsControl_ == 2);
}

bool TSerialTransport::Open(platform::TSystemError* error) {
  if (port_.isOpen()) return true;
  if (!port_.open(QIODevice::ReadWrite)) {
    if (error) *error = SerialError(port_);
    return false;
  }
  ApplyLines();
  return true;
}

bool TSerialTransport::Open(const TLinkEndpoint& endpoint, platform::TSystemError* error) {
  const TSerialEndpoint& e = endpoint.serial;
  Configure(e.portName, BaudRateOf(e.baudIndex, 115200), e.dtrControl, e.rtsControl);
  return Open(error);
}

bool TSerialTransport::Write(std::span<const uint8_t> bytes) {
  const bool raise = rs485_ || rtsControl_ == 3;
  if (!port_.isOpen() && !Open(nullptr)) return false;
  if (raise) port_.setRequestToSend(true);
  const qint64 written = port_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  bool ok = written == static_cast<qint64>(bytes.size());
  if (ok) {
    // The line may only be turned round once the last byte has left the port.
    port_.flush();
    if (port_.handle() >= 0) ::tcdrain(port_.handle());
  }
  if (raise) port_.setRequestToSend(false);
  return ok;
}

qint64 TSerialTransport::DiscardInput() { return DropPending(port_, port_.handle()); }

void TSerialTransport::Close() {
  if (port_.isOpen()) port_.close();
}

// ---- TCP client

namespace {
// A window's blocks are written back to back and only its last one is answered: with Nagle's
// rule the second block would wait for the board's delayed acknowledgement of the first (tens
// of milliseconds a window). The bytes on the wire stay the same.
void SendFramesAtOnce(QTcpSocket& socket) { socket.setSocketOption(QAbstractSocket::LowDelayOption, 1); }
}  // namespace

TDataModuleClient::TDataModuleClient(QObject* parent) : TLinkTransport(ckTcpClient, parent) {
  connect(&ClientSocket1, &QTcpSocket::connected, this, [this] {
    connecting_ = false;
    SendFramesAtOnce(ClientSocket1);
    if (onConnected_) onConnected_();
  });
  connect(&ClientSocket1, &QTcpSocket::readyRead, this, [this] { Deliver(ClientSocket1.readAll()); });
  // A socket error raises nothing: the socket is dropped. A connect the system gave up is told at
  // once, so that nobody waits for a connection that cannot come.
  connect(&ClientSocket1, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
    const platform::TSystemError why = platform::SocketError(error, ClientSocket1.errorString());
    if (ClientSocket1.state() != QAbstractSocket::UnconnectedState) ClientSocket1.abort();
    if (!std::exchange(connecting_, false)) return;
    if (onFailed_) onFailed_(why);
  });
}

void TDataModuleClient::Connect() {
  connecting_ = false;  // what the old attempt comes to is not this one's
  ClientSocket1.abort();
  connecting_ = true;
  ClientSocket1.connectToHost(address_, static_cast<quint16>(port_));
}

bool TDataModuleClient::Open(const TLinkEndpoint& endpoint, platform::TSystemError*) {
  SetTarget(endpoint.tcp.address, endpoint.tcp.port);
  Connect();
  return true;
}

bool TDataModuleClient::Write(std::span<const uint8_t> bytes) {
  if (!IsConnected()) return false;
  const qint64 n = ClientSocket1.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  ClientSocket1.flush();
  return n == static_cast<qint64>(bytes.size());
}

qint64 TDataModuleClient::DiscardInput() {
  return IsConnected() ? DropPending(ClientSocket1, ClientSocket1.socketDescriptor()) : 0;
}

// ---- TCP server

TServerTransport::TServerTransport(QObject* parent) : TLinkTransport(ckTcpServer, parent) {
  connect(&ServerSocket1, &QTcpServer::newConnection, this, [this] { ServerSocket1ClientConnect(); });
}

bool TServerTransport::Listen(int port, platform::TSystemError* error) {
  Close();
  port_ = port;
  if (!ServerSocket1.listen(QHostAddress::Any, static_cast<quint16>(port))) {
    if (error) *error = platform::SocketError(ServerSocket1.serverError(), ServerSocket1.errorString());
    return false;
  }
  return true;
}

void TServerTransport::ServerSocket1ClientConnect() {
  while (QTcpSocket* socket = ServerSocket1.nextPendingConnection()) {
    if (ServerClientSocket) ServerClientSocket->deleteLater();  // a board that connects again replaces its old link
    ServerClientSocket = socket;
    socket->setParent(this);
    SendFramesAtOnce(*socket);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
      if (socket == ServerClientSocket) Deliver(socket->readAll());
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    if (onConnected_) onConnected_();
  }
}

bool TServerTransport::Write(std::span<const uint8_t> bytes) {
  if (!HasBoard()) return false;
  const qint64 n = ServerClientSocket->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  ServerClientSocket->flush();
  return n == static_cast<qint64>(bytes.size());
}

qint64 TServerTransport::DiscardInput() {
  return HasBoard() ? DropPending(*ServerClientSocket, ServerClientSocket->socketDescriptor()) : 0;
}

void TServerTransport::Close() {
  if (ServerClientSocket) {
    ServerClientSocket->abort();
    ServerClientSocket->deleteLater();
    ServerClientSocket = nullptr;
  }
  ServerSocket1.close();
}

// ---- UDP

TUdpTransport::TUdpTransport(QObject* parent) : TLinkTransport(ckUdp, parent) {
  connect(&socket_, &QUdpSocket::readyRead, this, [this] { IdUDPServerUDPRead(); });
}

bool TUdpTransport::Bind(int localPort, platform::TSystemError* error) {
  socket_.close();
  localPort_ = localPort;
  if (!socket_.bind(QHostAddress::AnyIPv4, static_cast<quint16>(localPort))) {
    if (error) *error = platform::SocketError(socket_.error(), socket_.errorString());
    return false;
  }
  return true;
}

void TUdpTransport::IdUDPServerUDPRead() {
  while (socket_.hasPendingDatagrams()) {
    const QNetworkDatagram datagram = socket_.receiveDatagram(2048);
    // Only the board the link was opened to is heard; datagrams of other senders are dropped.
    const QHostAddress board(remoteHost_);
    if (!board.isNull() && !board.isEqual(datagram.senderAddress(), QHostAddress::ConvertV4MappedToIPv4)) continue;
    Deliver(datagram.data());
  }
}

qint64 TUdpTransport::DiscardInput() {
  qint64 total = 0;
  while (socket_.hasPendingDatagrams()) total += socket_.receiveDatagram(2048).data().size();
  return total;
}

bool TUdpTransport::Write(std::span<const uint8_t> bytes) {
  if (!IsOpen()) return false;
  const QHostAddress host(remoteHost_);
  if (host.isNull()) return false;
  const qint64 n = socket_.writeDatagram(reinterpret_cast<const char*>(bytes.data()),
                                         static_cast<qint64>(bytes.size()), host, static_cast<quint16>(remotePort_));
  return n == static_cast<qint64>(bytes.size());
}
