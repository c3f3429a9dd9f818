#include "LanSearchResponder.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include "link/Crc16.h"

namespace boardsim {
namespace {

QByteArray Port5(int port) { return QByteArray::number(port).rightJustified(5, '0'); }

}  // namespace

QByteArray BuildControllerReply(const TSimulatedLanController& c) {
  const QByteArray gap = "  ";
  QByteArray r = "KELM" + gap + c.mac + gap + c.ip + gap + c.mask + gap + c.gateway + gap + Port5(c.port) + gap;
  r += QByteArray(c.dhcp ? "31" : "30") + gap + c.serverIp + gap + Port5(c.serverPort);
  if (c.longForm) r += gap + QByteArray(c.client ? "30" : "31") + gap + c.name.leftJustified(20, ' ', true);
  return r + "\r\n";
}

bool ApplySettingRecord(TSimulatedLanController& c, const QByteArray& record) {
  const bool longForm = record.size() == 137 && record.endsWith("\r\n");
  if (!longForm && !(record.size() == 111 && record.endsWith("\r\n"))) return false;
  c.ip = record.mid(25, 15);
  c.mask = record.mid(42, 15);
  c.gateway = record.mid(59, 15);
  c.port = record.mid(76, 5).toInt();
  c.dhcp = record.mid(83, 2) == "31";
  c.serverIp = record.mid(87, 15);
  c.serverPort = record.mid(104, 5).toInt();
  if (longForm) {
    c.client = record.mid(111, 2) == "30";
    c.name = record.mid(115, 20).trimmed();
  }
  c.lastSetting = record;
  return true;
}

bool TakeLanFrame(QByteArray& buffer, TReceivedLanFrame& frame) {
  const int start = buffer.indexOf("\x10\x02");
  if (start < 0) return false;
  buffer.remove(0, start);
  if (buffer.size() < 8) return false;
  frame.address = static_cast<quint8>(buffer[2]);
  // A stuffed frame to address 0x10 sends the address twice; its flags follow the pair.
  const bool doubledAddress = buffer[2] == 0x10 && buffer[3] == 0x10 && (static_cast<quint8>(buffer[4]) & 0x80);
  frame.flags = static_cast<quint8>(buffer[doubledAddress ? 4 : 3]);
  const bool crc = frame.flags & 0x40;
  QByteArray body;  // address to last data byte, as sent (stuffed when 0x80)
  int end = 0;      // index of the closing DLE
  if (frame.flags & 0x80) {
    int i = 2;
    while (i + 1 < buffer.size()) {
      if (buffer[i] == 0x10) {
        if (buffer[i + 1] == 0x10) { i += 2; continue; }
        if (buffer[i + 1] == 0x03) break;
      }
      ++i;
    }
    if (i + 1 >= buffer.size()) return false;
    end = i;
  } else {
    const int length = ((frame.flags & 0x1F) << 8) | static_cast<quint8>(buffer[4]);
    end = 5 + length;
    if (buffer.size() < end + 2) return false;
  }
  QByteArray inner = buffer.mid(2, end - 2);  // body and CRC, still stuffed
  buffer.remove(0, end + 2);
  QByteArray crcBytes;
  if (frame.flags & 0x80) {
    // The CRC bytes sit at the end, each doubled when it is 0x10.
    QByteArray unstuffed;
    std::vector<int> starts;  // where each unstuffed byte began in inner
    for (int i = 0; i < inner.size(); ++i) {
      starts.push_back(i);
      unstuffed += inner[i];
      if (inner[i] == 0x10 && i + 1 < inner.size() && inner[i + 1] == 0x10) ++i;
    }
    const int dataEnd = crc ? static_cast<int>(unstuffed.size()) - 2 : static_cast<int>(unstuffed.size());
    if (dataEnd < 4) return false;
    body = inner.left(crc ? starts[dataEnd] : inner.size());
    crcBytes = unstuffed.mid(dataEnd);
    frame.command = static_cast<quint8>(unstuffed[3]);
    frame.data = unstuffed.mid(4, dataEnd - 4);
  } else {
    const int dataEnd = crc ? inner.size() - 2 : inner.size();
    if (dataEnd < 4) return false;
    body = inner.left(dataEnd);
    crcBytes = inner.mid(dataEnd);
    frame.command = static_cast<quint8>(inner[3]);
    frame.data = inner.mid(4, dataEnd - 4);
  }
  frame.crcOk = true;
  if (crc) {
    const uint16_t sum = CalcCrc16(reinterpret_cast<const uint8_t*>(body.constData()), static_cast<size_t>(body.size()));
    frame.crcOk = crcBytes.size() == 2 && static_cast<quint8>(crcBytes[0]) == (sum & 0xFF) &&
                  static_cast<quint8>(crcBytes[1]) == (sum >> 8);
  }
  return true;
}

TLanSearchResponder::TLanSearchResponder(QObject* parent)
    : QObject(parent), udp_(new QUdpSocket(this)), tcp_(new QTcpServer(this)) {
  connect(udp_, &QUdpSocket::readyRead, this, &TLanSearchResponder::ReadUdp);
  connect(tcp_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = tcp_->nextPendingConnection()) {
      ++tcpConnections;
      connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ReadTcp(socket); });
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

TLanSearchResponder::~TLanSearchResponder() = default;

bool TLanSearchResponder::Listen(quint16 udpPort, quint16 tcpPort) {
  return udp_->bind(QHostAddress::LocalHost, udpPort) && tcp_->listen(QHostAddress::LocalHost, tcpPort);
}

quint16 TLanSearchResponder::UdpPort() const { return udp_->localPort(); }
quint16 TLanSearchResponder::TcpPort() const { return tcp_->serverPort(); }

std::vector<QByteArray> TLanSearchResponder::HandleRecord(const QByteArray& record) {
  std::vector<QByteArray> replies;
  if (record == "SEARCHING KELM") {
    ++searches;
    for (const TSimulatedLanController& c : controllers) replies.push_back(BuildControllerReply(c));
  } else if (record.startsWith("SETT  ")) {
    ++settings;
    for (TSimulatedLanController& c : controllers)
      if (record.mid(6, 17) == c.mac) ApplySettingRecord(c, record);
  } else if (record.startsWith("RESET  ") && record.size() == 24) {
    for (TSimulatedLanController& c : controllers)
      if (record.mid(7, 17) == c.mac) ++c.resets;
  }
  return replies;
}

void TLanSearchResponder::ReadUdp() {
  while (udp_->hasPendingDatagrams()) {
    const QNetworkDatagram datagram = udp_->receiveDatagram();
    datagrams.push_back(datagram.data());
    for (const QByteArray& reply : HandleRecord(datagram.data()))
      udp_->writeDatagram(reply, datagram.senderAddress(), static_cast<quint16>(datagram.senderPort()));
  }
}

void TLanSearchResponder::ReadTcp(QTcpSocket* socket) {
  QByteArray buffer = socket->property("pending").toByteArray() + socket->readAll();
  TReceivedLanFrame frame;
  while (TakeLanFrame(buffer, frame)) {
    frames.push_back(frame);
    if (frame.command != 0x88 || !frame.crcOk) continue;
    QByteArray replies;
    for (const QByteArray& reply : HandleRecord(frame.data)) replies += reply;
    if (answerOnTcp && !replies.isEmpty()) SendTcp(socket, replies);
  }
  socket->setProperty("pending", buffer);
}

void TLanSearchResponder::SendTcp(QTcpSocket* socket, const QByteArray& reply) {
  if (!splitTcpReplies) {
    socket->write(reply);
    return;
  }
  // The first part now, the rest a little later, so that the reader sees two reads.
  const int half = qMin(60, static_cast<int>(reply.size()) / 2);
  socket->write(reply.left(half));
  socket->flush();
  QPointer<QTcpSocket> guarded(socket);
  QTimer::singleShot(30, this, [guarded, rest = reply.mid(half)] {
    if (guarded) guarded->write(rest);
  });
}

}  // namespace boardsim
