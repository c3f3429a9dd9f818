#pragma once
// The menu set-up block: 31 bytes that tailor the main program to one installation (menus,
// buttons and panels on offer, three zoom factors, sign-list mode and link mode), and its file:
// exactly those 31 bytes, no header. A flag byte is on when it is not 0.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct TMenuSetupBlock {
  quint8 PlaylistAdd = 0;          // 0
  quint8 UsbSave = 0;              // 1
  quint8 Graphic = 0;              // 2
  quint8 Log = 0;                  // 3
  quint8 Bright = 0;               // 4
  quint8 Power = 0;                // 5
  quint8 Etc = 0;                  // 6
  quint8 Temp = 0;                 // 7
  quint8 BgSend = 0;               // 8
  quint8 FontSend = 0;             // 9
  quint8 ProtocolV3 = 0;           // 10
  quint8 ProtocolV5 = 0;           // 11
  quint8 Firmware = 0;             // 12
  quint8 ListAddIcon = 0;          // 13
  quint8 MenuIcon = 0;             // 14
  quint8 Movie = 0;                // 15
  quint8 MessageItem = 0;          // 16
  quint8 InforCount = 0;           // 17: 0 to 3 information texts
  quint8 DivEffect = 0;            // 18
  quint8 DisplayKind = 0;          // 19
  quint8 BgEffect = 0;             // 20
  quint8 ReadTime = 0;             // 21
  quint8 ProtocolV5Icon = 0;       // 22
  quint8 ShowLog = 0;              // 23
  quint8 PreviewZoom = 0;          // 24: 1 to 4
  quint8 PreviewTextZoom = 0;      // 25: 1 to 4
  quint8 PreviewContentsZoom = 0;  // 26: 1 to 4, the main window's board view
  quint8 UsbRead = 0;              // 27
  quint8 ShowAddress = 0;          // 28
  quint8 SignListMode = 0;         // 29: 0 single board, 1 sign list
  quint8 LinkMode = 0;             // 30: 0 serial, 1 LAN, 2 USB memory, 3 HDMI

  static constexpr int kSize = 31;

  // The block an installation without a menu set-up file gets (bytes 20 and 22 stay 0).
  static TMenuSetupBlock Defaults();

  // Byte n of the block (0 to 30), as the set-up dialog's table names them.
  quint8 Byte(int n) const;
  void SetByte(int n, quint8 value);

  QByteArray ToBytes() const;
  // Copies the first bytes of data, at most 31, from byte 0; bytes beyond data keep their values.
  void CopyFrom(const QByteArray& data);

  // A zoom byte of 0 means "not set": 24 becomes 2, 25 becomes 4, 26 becomes 2.
  void ReplaceZeroZooms();
};

enum class TMenuSetupRead { Read, Missing, Unreadable };

// Fills block from the file at path (at most 31 bytes; a shorter file leaves the rest as it was),
// or with the defaults when the file is missing. An unreadable file leaves the block as it was.
TMenuSetupRead ReadMenuSetupFile(const QString& path, TMenuSetupBlock& block);

// Writes the 31 bytes to path; the file that was there becomes the backup (Default.msf ->
// Default.~msf). False when it could not be written; the operator then keeps the old file.
bool WriteMenuSetupFile(const QString& path, const TMenuSetupBlock& block);
