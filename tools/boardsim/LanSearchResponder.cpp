/*
 * Plays the LAN controllers' side of search, setting and reset records. Records arrive as UDP
 * datagrams in ReadUdp or inside command 0x88 through LanSearchHandler, and both hand them to
 * TLanControllerSet::HandleRecord, which updates the shared controllers and returns the replies.
 * UDP sends each reply separately, while the command joins them into one.
 */
#include "LanSearchResponder.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "BoardSim.h"
#include "platform/EventWait.h"

namespace boardsim {
namespace {

QByteArray Port5(int port) { return QByteArray::number(port).rightJustified(5, '0'); }

}  // namespace

// Fields are found by position, so their widths matter: 4 + 2 + 17 + 2 puts the IP at 25, and the
// two-byte gaps then put the mask at 42 and the gateway at 59. The short form ends at 111 bytes,
// the long one at 137.
QByteArray BuildControllerReply(const TSimulatedLanController& c) {
  const QByteArray gap = "  ";
  QByteArray r = "KELM" + gap + c.mac + gap + c.ip + gap + c.mask + gap + c.gateway + gap + Port5(c.port) + gap;
  r += QByteArray(c.dhcp ? "31" : "30") + gap + c.serverIp + gap + Port5(c.serverPort);
  if (c.longForm) {
    r += QByteArray(c.shortEndToo ? "\r\n" : "  ") + QByteArray(c.client ? "30" : "31") + gap;
    // Pads or cuts the name to exactly 20 bytes, which keeps the record length fixed.
    r += c.name.leftJustified(20, ' ', true);
  }
  return r + "\r\n";
}

// Length and line end are checked before any field is written, so a rejected record leaves the
// controller untouched.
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
  // A short record carries neither mode nor name, so both keep their former values.
  if (longForm) {
    c.client = record.mid(111, 2) == "30";
    c.name = record.mid(115, 20).trimmed();
  }
  c.lastSetting = record;
  return true;
}

std::vector<QByteArray> TLanControllerSet::HandleRecord(const QByteArray& record) {
  std::vector<QByteArray> replies;
  if (record == "SEARCHING KELM") {
    ++searches;
    for (const TSimulatedLanController& c : controllers) replies.push_back(BuildControllerReply(c));
  } else if (record.startsWith("SETT  ")) {
    // Counts the record even if no controller has its MAC or its form is rejected.
    ++settings;
    for (TSimulatedLanController& c : controllers)
      if (record.mid(6, 17) == c.mac) ApplySettingRecord(c, record);
  } else if (record.startsWith("RESET  ") && record.size() == 24) {
    for (TSimulatedLanController& c : controllers)
      if (record.mid(7, 17) == c.mac) ++c.resets;
  }
  return replies;
}

// Only a reference to network is kept, so the set must outlive the responder.
TLanSearchResponder::TLanSearchResponder(TLanControllerSet& network, QObject* parent)
    : QObject(parent), network_(network), udp_(new QUdpSocket(this)) {
  connect(udp_, &QUdpSocket::readyRead, this, &TLanSearchResponder::ReadUdp);
}

TLanSearchResponder::~TLanSearchResponder() = default;

bool TLanSearchResponder::Listen(quint16 port) { return udp_->bind(QHostAddress::LocalHost, port); }

quint16 TLanSearchResponder::UdpPort() const { return udp_->localPort(); }

void TLanSearchResponder::ReadUdp() {
  // Drains the queue, since one readyRead may stand for several datagrams.
  while (udp_->hasPendingDatagrams()) {
    const QNetworkDatagram datagram = udp_->receiveDatagram();
    datagrams.push_back(datagram.data());
    for (const QByteArray& reply : network_.HandleRecord(datagram.data()))
      udp_->writeDatagram(reply, datagram.senderAddress(), static_cast<quint16>(datagram.senderPort()));
  }
  // A test waiting for what the controllers took looks again now, not at its deadline.
  platform::NotifyWaiters();
}

namespace {

// The handler holds network by reference, so the set must outlive every use of it.
TSimHandler LanSearchHandler(TLanControllerSet& network) {
  return [&network](TBoardSim& sim, const TSimRequest& request) -> std::optional<TSimReply> {
    // One data byte is no LAN record: it is the board's new frame address (the address command).
    if (request.data.size() == 1) return sim.Ack(request);
    const QByteArray record(reinterpret_cast<const char*>(request.data.data()), static_cast<qsizetype>(request.data.size()));
    QByteArray replies;
    // Two controllers in long form with 137-byte replies give 274 bytes in one answer.
    for (const QByteArray& reply : network.HandleRecord(record)) replies += reply;
    if (replies.isEmpty()) return std::nullopt;  // settings and resets get no answer
    TSimReply reply;
    reply.command = request.command;
    reply.data.assign(replies.begin(), replies.end());
    reply.raw = true;
    return reply;
  };
}

// Being a function-local static, the set is built on first call and is therefore ready when the
// registrar below is initialised.
TLanControllerSet& DefaultNetwork() {
  static TLanControllerSet network{{TSimulatedLanController{}}};
  return network;
}

const TBoardSimRegistrar kLanSearchCommand(0x88, LanSearchHandler(DefaultNetwork()));

}  // namespace

void AttachLanSearch(TBoardSim& sim, TLanControllerSet& network) { sim.SetHandler(0x88, LanSearchHandler(network)); }

}  // namespace boardsim
