#pragma once
// The four links a board is reached by, each a small backend of one interface: the serial port,
// the TCP client socket, the TCP server socket a board connects to, and the UDP socket. They all
// run on the window thread and hand what they receive to one callback.
#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSerialPort>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <cstdint>
#include <functional>
#include <span>

#include "platform/SystemErrors.h"

// Link kinds (ComKind).
enum TComKindCode : int { ckSerialPort = 0, ckTcpClient = 1, ckTcpServer = 2, ckUdp = 3 };

// Where a board is reached, as the link settings or a sign record give it: each transport opens
// itself from its own part.
struct TSerialEndpoint {
  QString portName;  // as typed: "COM1", "/dev/ttyUSB0", a pseudo-terminal
  int baudIndex = 6, dtrControl = 0, rtsControl = 0;
};
struct TNetworkEndpoint {
  QString address;  // the board's address or host name (the TCP server takes any board)
  int port = 0;     // the board's port; the TCP server's: the port listened on
};
struct TUdpEndpoint {
  QString address;  // the board's address or host name
  int localPort = 5109, remotePort = 5108;
};
struct TLinkEndpoint {
  int kind = ckSerialPort;
  TSerialEndpoint serial;
  TNetworkEndpoint tcp;  // the TCP client and the TCP server
  TUdpEndpoint udp;
};

using TReceiveCallback = std::function<void(int linkKind, const QByteArray& bytes)>;

class TLinkTransport : public QObject {
  Q_OBJECT
 public:
  explicit TLinkTransport(int kind, QObject* parent = nullptr) : QObject(parent), kind_(kind) {}
  int Kind() const { return kind_; }
  void SetReceiver(TReceiveCallback receiver) { receiver_ = std::move(receiver); }
  // Opens the link from the endpoint's part of this kind (its address already looked up): the
  // serial port and the UDP socket at once, the TCP client starts its connect, the server listens
  // (a board connects later); false, and why, when it cannot.
  virtual bool Open(const TLinkEndpoint& endpoint, platform::TSystemError* error) = 0;
  // Hands the whole frame to the system; false when nothing could be sent.
  virtual bool Write(std::span<const uint8_t> bytes) = 0;
  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;
  // Starts making a dropped connection again; false for a link that has none to make.
  virtual bool Reconnect() { return false; }
  // The link as its log lines name it ("TCP IP:a, PORT:p TCP", "PORT:p", the port name).
  virtual QString Describe() const = 0;
  // Throws away what has been received but not yet handed on, also what the system holds for the
  // link; the count of bytes thrown away.
  virtual qint64 DiscardInput() = 0;

 protected:
  void Deliver(const QByteArray& bytes) {
    if (receiver_ && !bytes.isEmpty()) receiver_(kind_, bytes);
  }

 private:
  int kind_;
  TReceiveCallback receiver_;
};

// Baud table of the link settings: index 0..6 = 2400 .. 115200.
int BaudRateOf(int baudIndex, int fallbackRate);
QString BaudText(int baudRate);  // ": 9,600bps"
int BaudIndexOf(const QString& text);

// The serial port: 8 data bits, no parity, one stop bit, no flow control.
class TSerialTransport : public TLinkTransport {
  Q_OBJECT
 public:
  explicit TSerialTransport(QObject* parent = nullptr);
  // Settings for the next open (port name as typed: "COM1", "/dev/ttyUSB0", a pseudo-terminal).
  void Configure(const QString& portName, int baudRate, int dtrControl, int rtsControl);
  bool Open(platform::TSystemError* error);
  // The endpoint's port, at its baud rate (115,200 for an index outside the table) and lines.
  bool Open(const TLinkEndpoint& endpoint, platform::TSystemError* error) override;
  // The last open failed because no device of the port's name exists.
  bool DeviceMissing() const { return port_.error() == QSerialPort::DeviceNotFoundError; }
  const QString& PortName() const { return portName_; }
  int BaudRate() const { return baudRate_; }
  // RS-485 direction control: RTS raised around each write, lowered when the bytes are out.
  void SetRs485(bool on) { rs485_ = on; }
  bool Write(std::span<const uint8_t> bytes) override;
  bool IsOpen() const override { return port_.isOpen(); }
  void Close() override;
  QString Describe() const override { return portName_; }
  qint64 DiscardInput() override;

 private:
  void ApplyLines();
  QSerialPort port_;
  QString portName_;
  int baudRate_ = 115200;
  int dtrControl_ = 0;
  int rtsControl_ = 0;
  bool rs485_ = false;
};

// The TCP client socket of a board link, created afresh for every TCP-client open.
class TDataModuleClient : public TLinkTransport {
  Q_OBJECT
 public:
  explicit TDataModuleClient(QObject* parent = nullptr);
  void SetTarget(const QString& address, int port) { address_ = address; port_ = port; }
  const QString& Address() const { return address_; }
  int Port() const { return port_; }
  // Starts a non-blocking connect; onConnected runs when it is made, onFailed when the system
  // gave it up (refused, unreachable): no connection can come of it then.
  void Connect();
  // The endpoint's board: its target set and the connect started.
  bool Open(const TLinkEndpoint& endpoint, platform::TSystemError* error) override;
  void SetConnectedCallback(std::function<void()> onConnected) { onConnected_ = std::move(onConnected); }
  void SetFailedCallback(std::function<void(const platform::TSystemError&)> onFailed) { onFailed_ = std::move(onFailed); }
  bool IsConnected() const { return ClientSocket1.state() == QAbstractSocket::ConnectedState; }
  bool Write(std::span<const uint8_t> bytes) override;
  bool IsOpen() const override { return IsConnected(); }
  void Close() override {
    connecting_ = false;  // a closed link reports nothing of its last attempt
    ClientSocket1.abort();
  }
  bool Reconnect() override {
    Connect();
    return true;
  }
  QString Describe() const override { return "TCP IP:" + address_ + ", PORT:" + QString::number(port_) + " TCP"; }

  qint64 DiscardInput() override;

  QTcpSocket ClientSocket1;

 private:
  QString address_;
  int port_ = 0;
  bool connecting_ = false;  // a connect was started and has not come to anything yet
  std::function<void()> onConnected_;
  std::function<void(const platform::TSystemError&)> onFailed_;
};

// The server socket a board connects to; the last board connection is the one frames go out on.
class TServerTransport : public TLinkTransport {
  Q_OBJECT
 public:
  explicit TServerTransport(QObject* parent = nullptr);
  bool Listen(int port, platform::TSystemError* error);
  // Listens on the endpoint's port.
  bool Open(const TLinkEndpoint& endpoint, platform::TSystemError* error) override {
    return Listen(endpoint.tcp.port, error);
  }
  bool IsListening() const { return ServerSocket1.isListening(); }
  int Port() const { return port_; }
  void SetConnectedCallback(std::function<void()> onConnected) { onConnected_ = std::move(onConnected); }
  bool HasBoard() const { return ServerClientSocket && ServerClientSocket->state() == QAbstractSocket::ConnectedState; }
  bool Write(std::span<const uint8_t> bytes) override;
  bool IsOpen() const override { return IsListening(); }
  void Close() override;
  QString Describe() const override { return "PORT:" + QString::number(port_); }

  QTcpServer ServerSocket1;
  QPointer<QTcpSocket> ServerClientSocket;  // cleared when the board disconnects
  qint64 DiscardInput() override;

 private:
  void ServerSocket1ClientConnect();
  int port_ = 0;
  std::function<void()> onConnected_;
};

// The UDP socket, bound to the local port; frames go to the remote host and port.
class TUdpTransport : public TLinkTransport {
  Q_OBJECT
 public:
  explicit TUdpTransport(QObject* parent = nullptr);
  bool Bind(int localPort, platform::TSystemError* error);
  // Frames to the endpoint's board and port, heard on its local port.
  bool Open(const TLinkEndpoint& endpoint, platform::TSystemError* error) override {
    SetRemote(endpoint.udp.address, endpoint.udp.remotePort);
    return Bind(endpoint.udp.localPort, error);
  }
  void SetRemote(const QString& host, int port) { remoteHost_ = host; remotePort_ = port; }
  const QString& RemoteHost() const { return remoteHost_; }
  int LocalPort() const { return localPort_; }
  bool Write(std::span<const uint8_t> bytes) override;
  bool IsOpen() const override { return socket_.state() == QAbstractSocket::BoundState; }
  void Close() override { socket_.close(); }
  QString Describe() const override { return "UDP IP:" + remoteHost_ + ", PORT:" + QString::number(localPort_) + " UDP"; }
  qint64 DiscardInput() override;

 private:
  void IdUDPServerUDPRead();
  QUdpSocket socket_;
  QString remoteHost_;
  int remotePort_ = 0;
  int localPort_ = 0;
};
