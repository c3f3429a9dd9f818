#pragma once
// The controllers' side of the LAN search: simulated controllers that answer the search record
// with their reply, take a setting record addressed to their MAC and count the resets, over UDP
// (one datagram each) and over TCP inside frames of command 0x88. Listens on 127.0.0.1 only.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <vector>

class QUdpSocket;
class TBoardSim;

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
  bool shortEndToo = false;              // a long reply with CR LF also where a short one ends

  int resets = 0;
  QByteArray lastSetting;                // the last setting record taken
};

// The reply record a controller sends: "KELM", two spaces, the MAC and the fields, CR LF.
QByteArray BuildControllerReply(const TSimulatedLanController& controller);

// Takes a setting record into the controller's fields (by position); false when it is malformed.
bool ApplySettingRecord(TSimulatedLanController& controller, const QByteArray& record);

// Controllers on one simulated network: what every record does to them, whichever way it came.
class TLanControllerSet {
 public:
  std::vector<TSimulatedLanController> controllers;
  int searches = 0;
  int settings = 0;
  // The replies to send back (one per controller for a search, none otherwise).
  std::vector<QByteArray> HandleRecord(const QByteArray& record);
};

// The controllers' side over UDP: each record is one datagram, each reply one datagram to its sender.
class TLanSearchResponder : public QObject {
  Q_OBJECT
 public:
  explicit TLanSearchResponder(TLanControllerSet& network, QObject* parent = nullptr);
  ~TLanSearchResponder() override;

  // Binds 127.0.0.1; port 0 takes a free one.
  bool Listen(quint16 port = 0);
  quint16 UdpPort() const;

  std::vector<QByteArray> datagrams;  // every record received

 private:
  void ReadUdp();
  TLanControllerSet& network_;
  QUdpSocket* udp_;
};

// Makes a simulator answer command 0x88 for these controllers: the record inside the frame is
// handled as over UDP and the replies go back unframed, as the controllers send them. Without it
// a simulator answers for one default controller.
void AttachLanSearch(TBoardSim& sim, TLanControllerSet& network);

}  // namespace boardsim
