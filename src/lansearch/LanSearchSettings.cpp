/*
 * Loads and saves the search settings in section Main of an INI file. Reading starts from the
 * defaults in TLanSearchSettings and passes each one as the fallback of its own key, so a key
 * absent from the file changes nothing. Writing first loads the file that is there and then
 * replaces single keys in it, which is how keys unknown to this code survive. The tool reads once
 * when its window is created and writes once when it closes.
 */
#include "lansearch/LanSearchSettings.h"

#include <QFile>

#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"

namespace lansearch {
namespace {

const QString kMain = QStringLiteral("Main");

// Slots count from 0 and keys from 1: slot 0 is DirectIPAddress1, slot 9 is DirectIPAddress10.
QString SlotKey(int slot) { return QStringLiteral("DirectIPAddress%1").arg(slot + 1); }

}  // namespace

QString SettingsFilePath() { return platform::ProgramFolder() + "/" + platform::ProgramBaseName() + ".ini"; }

TLanSearchSettings ReadSettings(const QString& path, bool* created, bool* unreadable) {
  if (created) *created = false;
  if (!QFile::exists(path)) {
    const bool made = EnsureFileExists(path);  // a failure leaves the defaults
    if (created) *created = made;
  }
  // Opened only after the creation attempt above, so a first start reads the new empty file.
  const platform::TIniFile ini(path);
  if (unreadable) *unreadable = ini.LoadFailed();
  TLanSearchSettings s;
  s.DST_PORT = ini.ReadInteger(kMain, "DST_PORT", s.DST_PORT);
  s.SRC_PORT = ini.ReadInteger(kMain, "SRC_PORT", s.SRC_PORT);
  s.IPPort = ini.ReadInteger(kMain, "IPPort", s.IPPort);
  s.ReplyPacket0_DelayTime = ini.ReadInteger(kMain, "ReplyPacket0_DelayTime", s.ReplyPacket0_DelayTime);
  s.ReplyPacket1_DelayTime = ini.ReadInteger(kMain, "ReplyPacket1_DelayTime", s.ReplyPacket1_DelayTime);
  s.SvrCommOpenDly = ini.ReadInteger(kMain, "SvrCommOpenDly", s.SvrCommOpenDly);
  s.KelmAddress = ini.ReadInteger(kMain, "KelmAddress", s.KelmAddress);
  s.FlagReplyPacket = ini.ReadBool(kMain, "FlagReplyPacket", s.FlagReplyPacket);
  s.CrcCheck = ini.ReadBool(kMain, "CrcCheck", s.CrcCheck);
  s.FlagDlePacket = ini.ReadBool(kMain, "FlagDlePacket", s.FlagDlePacket);
  // The cast keeps the low byte of the number in the file: 300 would read as 44.
  s.DirectIPCnt = static_cast<quint8>(ini.ReadInteger(kMain, "DirectIPCnt", s.DirectIPCnt));
  s.DirectIPIndex = static_cast<quint8>(ini.ReadInteger(kMain, "DirectIPIndex", s.DirectIPIndex));
  for (int i = 0; i < kDirectIpSlots; ++i) s.DirectIPAddress[i] = ini.ReadString(kMain, SlotKey(i));
  return s;
}

bool WriteSettings(const QString& path, const TLanSearchSettings& s) {
  platform::TIniFile ini(path);
  if (ini.LoadFailed()) return false;
  ini.WriteInteger(kMain, "SRC_PORT", s.SRC_PORT);
  ini.WriteInteger(kMain, "IPPort", s.IPPort);
  ini.WriteBool(kMain, "FlagReplyPacket", s.FlagReplyPacket);
  ini.WriteInteger(kMain, "ReplyPacket0_DelayTime", s.ReplyPacket0_DelayTime);
  ini.WriteInteger(kMain, "ReplyPacket1_DelayTime", s.ReplyPacket1_DelayTime);
  ini.WriteInteger(kMain, "SvrCommOpenDly", s.SvrCommOpenDly);
  ini.WriteInteger(kMain, "KelmAddress", s.KelmAddress);
  ini.WriteBool(kMain, "CrcCheck", s.CrcCheck);
  ini.WriteBool(kMain, "FlagDlePacket", s.FlagDlePacket);
  ini.WriteInteger(kMain, "DirectIPCnt", s.DirectIPCnt);
  ini.WriteInteger(kMain, "DirectIPIndex", s.DirectIPIndex);
  for (int i = 0; i < kDirectIpSlots; ++i) ini.WriteString(kMain, SlotKey(i), s.DirectIPAddress[i]);
  // The writes above return nothing; the result of UpdateFile is what tells the caller whether the
  // settings were saved.
  return ini.UpdateFile();
}

}  // namespace lansearch
