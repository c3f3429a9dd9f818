#pragma once
// The operator's notes and remembered colour orders per LED module type, kept in
// LEDModuleNoticeData.dat (12,060 bytes, no header): 30 notes of 200 bytes for the two-colour
// list, 30 for the other list, then 30 colour-order bytes for each list. Notes are ANSI (code
// page 949) texts padded with zero bytes.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

class TAppServices;

struct TLedModuleNotices {
  static constexpr int kNoteBytes = 200;
  static constexpr int kNotesPerList = 30;
  static constexpr int kNotesBytes = 2 * kNotesPerList * kNoteBytes;  // 12,000
  static constexpr int kFileBytes = kNotesBytes + 2 * kNotesPerList;   // 12,060

  std::array<uint8_t, kNotesBytes> notes{};
  std::array<uint8_t, 2 * kNotesPerList> colourOrders{};

  // The list a colour depth uses: 0 the two-colour list, 1 the other.
  static int ListOf(int programType) { return programType == 2 ? 0 : 1; }
  // An index outside 0..29 has no note: empty, and a set changes nothing.
  QString Note(int programType, int index) const;
  void SetNote(int programType, int index, const QString& text);  // cut to 200 ANSI bytes
  int ColourOrder(int programType, int index) const;
  void SetColourOrder(int programType, int index, int order);

  QByteArray Bytes() const;
  // A short image fills what it holds; the rest stays zero.
  void Take(const QByteArray& bytes);
};

// The file's contents; a missing file gives empty notes. A short file is taken as far as it goes,
// and a colour order outside the list (RGB to BGR) is taken as RGB; both are logged, and damaged
// is set so that the caller keeps the file until a change is saved. False only when an existing
// file could not be read.
bool ReadLedModuleNotices(const QString& path, TLedModuleNotices* notices, TAppServices& services,
                          bool* damaged = nullptr);
// Writes the whole image, then replaces the file; a failure is logged in red and the old file stays.
// A file that is there but cannot be read is never replaced (logged, false).
bool WriteLedModuleNotices(const QString& path, const TLedModuleNotices& notices, TAppServices& services);
