#pragma once
// The board link's section of the main settings (the names are the INI keys; their types keep the
// file's value ranges). The link, the link settings window and every area that opens a link hold
// this one section by reference.
#include <QString>
#include <QtGlobal>

struct TLinkSettings {
  // Link (section Main)
  quint8 ComKind = 0;
  QString PortUse1 = "COM1";
  qint8 BaudRate1 = 6;
  qint8 DTR1 = 0;
  qint8 RTS1 = 0;
  bool RS485 = false;
  QString IPAddress = "127.0.0.1";
  int IPPort = 5000;
  bool DDNS = false;
  int ServerPort = 5000;
  QString UDPIPAddress = "127.0.0.1";
  int Main_SRC_PORT = 5109;
  int Main_DSP_PORT = 5108;
  int KelmAddress = 0;
  int MultiComm = 0;       // exactly 1: sign-list mode
  bool ReceiveAuto = false;  // unattended sending runs: no boxes
  // Protocol
  int ProtocolKind = 0;
  bool CrcCheck = true;
  bool FlagReplyPacket = false;    // USER
  bool FlagDlePacket = false;      // USER
  bool FlagPacketLogView = true;   // USER
  bool ImageComp = false;          // USER
  quint8 ImageSendingBlockCount = 0;  // USER: the configured blocks per window
  int ReplyPacket0_DelayTime = 3000;
  int ReplyPacket1_DelayTime = 350;
  int SvrCommOpenDly = 5000;
  bool SvrCommErrMsg = true;
  int ShowKelmProtoclTest = 0;
  bool FlagVersionCheck = false;   // USER: the version boxes compare board and program versions
  // Not keys of the file: the modem link (not saved between runs), ...
  bool CdmaLink = false;
  QString CdmaPort;
  int CdmaBaudRate = 0;
  QString ModemNumber, SendNumber;
  // ... the menu set-up's LinkMode (byte 30: 0 serial, 1 LAN, 2 USB memory, 3 HDMI) and show
  // address (byte 28), put here whenever the menu set-up is read or applied, ...
  int LinkMode = 0;
  bool ShowAddress = false;

  // ... where the link keeps its files (absolute paths, set once with the program folder) ...
  QString memoryWriteFolder;  // param000.set lies here

  // ... and the host look-up: the resolver configuration that names the DNS server, the DNS port, and whether
  // the ICMP echo is tried first.
  QString resolvConfPath = "/etc/resolv.conf";
  int dnsPort = 53;
  bool pingBeforeDns = true;
};
