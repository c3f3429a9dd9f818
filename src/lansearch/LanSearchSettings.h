#pragma once
// The settings the LAN search window works on. The tool reads and writes them in KELMNet.ini
// (section Main); the main program hands the window references into its own settings.
#include <QString>
#include <array>

namespace lansearch {

inline constexpr int kDirectIpSlots = 10;

struct TLanSearchSettings {
  int DST_PORT = 5108;               // UDP port the records go to (DSP_PORT in the main program)
  int SRC_PORT = 5109;               // local UDP port the window binds and listens on (0: any free port)
  int IPPort = 5000;                 // TCP port of the direct link
  int ReplyPacket0_DelayTime = 3000; // longest answer wait of the direct link, ms
  int ReplyPacket1_DelayTime = 350;  // pause instead of the answer wait when FlagReplyPacket is on
  int SvrCommOpenDly = 3000;         // longest connection wait, ms
  int KelmAddress = 0;               // low byte: the address byte of the direct link's frames
  bool FlagReplyPacket = false;      // frames ask the board not to answer
  bool CrcCheck = false;             // frames carry the CRC-16
  bool FlagDlePacket = false;        // frames are byte-stuffed
  quint8 DirectIPCnt = 0;            // slot of the address last stored in the history
  quint8 DirectIPIndex = 0;          // entry chosen in the history combo
  std::array<QString, kDirectIpSlots> DirectIPAddress;  // the direct IP/DDNS history

  // Where the UDP records go. Operators keep the LAN broadcast; tests point it at 127.0.0.1.
  QString BroadcastAddress = QStringLiteral("255.255.255.255");
};

// The same settings where they are kept: the tool's own record, or the main program's sections.
// The window changes IPPort, DirectIPCnt, DirectIPIndex and the history there; the rest it reads.
struct TLanSearchSettingsRef {
  const int& DST_PORT;
  const int& SRC_PORT;
  int& IPPort;
  const int& ReplyPacket0_DelayTime;
  const int& ReplyPacket1_DelayTime;
  const int& SvrCommOpenDly;
  const int& KelmAddress;
  const bool& FlagReplyPacket;
  const bool& CrcCheck;
  const bool& FlagDlePacket;
  quint8& DirectIPCnt;
  quint8& DirectIPIndex;
  std::array<QString, kDirectIpSlots>& DirectIPAddress;
  const QString& BroadcastAddress;
};

inline TLanSearchSettingsRef ReferTo(TLanSearchSettings& s) {
  return {s.DST_PORT,      s.SRC_PORT,        s.IPPort,   s.ReplyPacket0_DelayTime, s.ReplyPacket1_DelayTime,
          s.SvrCommOpenDly, s.KelmAddress,    s.FlagReplyPacket, s.CrcCheck,       s.FlagDlePacket,
          s.DirectIPCnt,   s.DirectIPIndex,   s.DirectIPAddress, s.BroadcastAddress};
}

// Reads the settings file; a missing file is created empty first and every key keeps its default.
// created (optional) tells whether the file had to be created; unreadable (optional) whether a
// file is there that cannot be read (every key then keeps its default, and the file stays).
TLanSearchSettings ReadSettings(const QString& path, bool* created = nullptr, bool* unreadable = nullptr);

// Writes every key but DST_PORT (never written, so a value put there by hand stays). False when the
// file could not be written, or when it is there but cannot be read (a rewrite would lose its
// port, address history and unknown keys); the old file is then kept.
bool WriteSettings(const QString& path, const TLanSearchSettings& settings);

// KELMNet.ini beside the program.
QString SettingsFilePath();

}  // namespace lansearch
