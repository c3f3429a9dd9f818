/*
 * Moves the menu set-up between a struct of named bytes and a 31-byte file. One table of member
 * pointers ties each byte position to its field, and access by number, conversion to and from
 * bytes and the defaults all go through it, so its order is the file format. Reading fills the
 * caller's block but leaves zero zooms in it; replacing them is a separate call.
 */
#include "app/MenuSetup.h"

#include <QFile>

#include "platform/SafeFile.h"
#include "platform/FileNames.h"
#include "platform/StoredFile.h"

namespace {
using TByteField = quint8 TMenuSetupBlock::*;
// Byte n of the file is field n of this list.
constexpr TByteField kFields[TMenuSetupBlock::kSize] = {
    &TMenuSetupBlock::PlaylistAdd, &TMenuSetupBlock::UsbSave,        &TMenuSetupBlock::Graphic,
    &TMenuSetupBlock::Log,         &TMenuSetupBlock::Bright,         &TMenuSetupBlock::Power,
    &TMenuSetupBlock::Etc,         &TMenuSetupBlock::Temp,           &TMenuSetupBlock::BgSend,
    &TMenuSetupBlock::FontSend,    &TMenuSetupBlock::ProtocolV3,     &TMenuSetupBlock::ProtocolV5,
    &TMenuSetupBlock::Firmware,    &TMenuSetupBlock::ListAddIcon,    &TMenuSetupBlock::MenuIcon,
    &TMenuSetupBlock::Movie,       &TMenuSetupBlock::MessageItem,    &TMenuSetupBlock::InforCount,
    &TMenuSetupBlock::DivEffect,   &TMenuSetupBlock::DisplayKind,    &TMenuSetupBlock::BgEffect,
    &TMenuSetupBlock::ReadTime,    &TMenuSetupBlock::ProtocolV5Icon, &TMenuSetupBlock::ShowLog,
    &TMenuSetupBlock::PreviewZoom, &TMenuSetupBlock::PreviewTextZoom, &TMenuSetupBlock::PreviewContentsZoom,
    &TMenuSetupBlock::UsbRead,     &TMenuSetupBlock::ShowAddress,    &TMenuSetupBlock::SignListMode,
    &TMenuSetupBlock::LinkMode};
}  // namespace

TMenuSetupBlock TMenuSetupBlock::Defaults() {
  // Every flag on except the ones listed; bytes 20 (BgEffect) and 22 are left 0.
  static const quint8 bytes[kSize] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1,
                                      1, 3, 1, 0, 0, 1, 0, 1, 2, 1, 2, 1, 1, 0, 0};
  TMenuSetupBlock b;
  // The length is passed because byte 10 is 0: a length found by searching for a terminator would
  // stop there.
  b.CopyFrom(QByteArray(reinterpret_cast<const char*>(bytes), kSize));
  return b;
}

quint8 TMenuSetupBlock::Byte(int n) const { return n >= 0 && n < kSize ? this->*kFields[n] : 0; }

void TMenuSetupBlock::SetByte(int n, quint8 value) {
  if (n >= 0 && n < kSize) this->*kFields[n] = value;
}

QByteArray TMenuSetupBlock::ToBytes() const {
  QByteArray out(kSize, '\0');
  for (int i = 0; i < kSize; ++i) out[i] = static_cast<char>(this->*kFields[i]);
  return out;
}

void TMenuSetupBlock::CopyFrom(const QByteArray& data) {
  // With 20 bytes of data, fields 0 to 19 are set and 20 to 30 stay; empty data changes nothing.
  const int n = static_cast<int>(qMin<qsizetype>(data.size(), kSize));
  for (int i = 0; i < n; ++i) this->*kFields[i] = static_cast<quint8>(data[i]);
}

void TMenuSetupBlock::ReplaceZeroZooms() {
  // The default block (2, 1, 2) passes unchanged; a text zoom of 0 becomes 4, not the default 1.
  if (PreviewZoom == 0) PreviewZoom = 2;
  if (PreviewTextZoom == 0) PreviewTextZoom = 4;
  if (PreviewContentsZoom == 0) PreviewContentsZoom = 2;
}

// Sys folders copied from Windows may name the file in other letters (DEFAULT.MSF): that file is
// read and replaced in place.
TMenuSetupRead ReadMenuSetupFile(const QString& path, TMenuSetupBlock& block) {
  QFile f(platform::FindPathNoCase(path));
  // Tested before opening, so that a missing file gives the defaults while one that will not open
  // leaves the block alone.
  if (!f.exists()) {
    block = TMenuSetupBlock::Defaults();
    return TMenuSetupRead::Missing;
  }
  if (!platform::OpenStoredFile(f)) return TMenuSetupRead::Unreadable;
  block.CopyFrom(f.read(TMenuSetupBlock::kSize));
  return TMenuSetupRead::Read;
}

bool WriteMenuSetupFile(const QString& path, const TMenuSetupBlock& block) {
  // The full 31 bytes go out, so a shorter file grows to 31 when saved.
  return WriteFileWithBackup(platform::FindPathNoCase(path), block.ToBytes());
}
