#pragma once
// The controllers' side of the LAN search: simulated controllers that answer the search record
// with their reply, take a setting record addressed to their MAC and count the resets, over UDP
// (one datagram each) and over TCP inside frames of command 0x88. Listens on 127.0.0.1 only.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QUdpSocket;

namespace boardsim {

struct TSimulatedLanController {
  QByteArray mac = "00-11-22-33-44-01";  // 17 characters
  QByteArray ip = "192.168.001.010";     // padded forms, as the controller reports them
  QByteArray mask = "255.255.255.000";
  QByteArray gateway = "192.168.001.001";
  int port = 5000;
  bool dhcp = false;
  QByteArray serverIp = "192.168.001.100";
  int serverPort = 5001;
  bool longForm = true;                  // answers with the 137-byte reply
  bool client = true;                    // operation mode "30"
  QByteArray name = "Lobby";             // code page 949 bytes, at most 20

  int resets = 0;
  QByteArray lastSetting;                // the last setting record taken
};

// The reply record a controller sends: "KELM", two spaces, the MAC and the fields, CR LF.
QByteArray BuildControllerReply(const TSimulatedLanController& controller);

// Takes a setting record into the controller's fields (by position); false when it is malformed.
bool ApplySettingRecord(TSimulatedLanController& controller, const QByteArray& record);

// One DLE frame as the controllers read it; length, stuffing and CRC are checked.
struct TReceivedLanFrame {
  quint8 address = 0;
  quint8 flags = 0;
  quint8 command = 0;
  QByteArray data;
  bool crcOk = true;
};

// Takes the first whole frame off the front of buffer; false when none is complete yet (bytes
// before the frame's start are dropped).
bool TakeLanFrame(QByteArray& buffer, TReceivedLanFrame& frame);

class TLanSearchResponder : public QObject {
  Q_OBJECT
 public:
  explicit TLanSearchResponder(QObject* parent = nullptr);
  ~TLanSearchResponder() override;

  // Binds UDP and listens on TCP on 127.0.0.1; port 0 takes a free one.
  bool Listen(quint16 udpPort = 0, quint16 tcpPort = 0);
  quint16 UdpPort() const;
  quint16 TcpPort() const;

  std::vector<TSimulatedLanController> controllers;
  bool splitTcpReplies = true;   // each TCP reply goes out in two writes, some ms apart
  bool answerOnTcp = true;       // false: TCP frames are taken but not answered
  int searches = 0;
  int settings = 0;
  std::vector<QByteArray> datagrams;            // every UDP record received
  std::vector<TReceivedLanFrame> frames;        // every TCP frame received
  int tcpConnections = 0;

  // What every record does, whichever way it came; returns the replies to send.
  std::vector<QByteArray> HandleRecord(const QByteArray& record);

 private:
  void ReadUdp();
  void ReadTcp(QTcpSocket* socket);
  void SendTcp(QTcpSocket* socket, const QByteArray& reply);

  QUdpSocket* udp_;
  QTcpServer* tcp_;
};

}  // namespace boardsim
