#pragma once
// The settings the board link works with. TFormMain fills them from its INI settings (the names
// are the INI keys) and keeps them in step when the link settings window changes them.
#include <QString>

struct TLinkSettings {
  // Link (section Main)
  int ComKind = 0;
  QString PortUse1 = "COM1";
  int BaudRate1 = 6;
  int DTR1 = 0;
  int RTS1 = 0;
  bool RS485 = false;
  QString IPAddress = "127.0.0.1";
  int IPPort = 5000;
  int DDNS = 0;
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
  int ImageSendingBlockCount = 0;  // USER: the configured blocks per window
  int ReplyPacket0_DelayTime = 3000;
  int ReplyPacket1_DelayTime = 350;
  int SvrCommOpenDly = 5000;
  bool SvrCommErrMsg = true;
  bool ShowKelmProtoclTest = false;
  // Modem link (not saved between runs)
  bool CdmaLink = false;
  QString CdmaPort;
  int CdmaBaudRate = 0;
  QString ModemNumber, SendNumber;
  // Menu set-up: LinkMode (byte 30: 0 serial, 1 LAN, 2 USB memory, 3 HDMI), show address (byte 28)
  int LinkMode = 0;
  bool ShowAddress = false;

  // Where the link keeps its files (absolute paths, filled by TFormMain).
  QString memoryWriteFolder;  // param000.set lies here
  QString kelmFolder;         // files fetched from a board
  QString retryRunFile;       // Sys/RetryRun.ini, section Server, key ServerCommFail

  // Host look-up: the resolver configuration that names the DNS server, the DNS port, and whether
  // the ICMP echo is tried first.
  QString resolvConfPath = "/etc/resolv.conf";
  int dnsPort = 53;
  bool pingBeforeDns = true;
};
