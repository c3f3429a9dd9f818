/*
 * Keeps the operator's notes and colour orders in two fixed arrays that are written to disk as one
 * image, notes first. The accessors turn a colour depth and a list position into an offset in
 * those arrays. Reading clears the arrays, takes what the file holds, then replaces colour orders
 * that are not in the list; writing first makes sure that an unreadable file is not overwritten.
 */
#include "control/LedModuleNotes.h"

#include <QFile>
#include <algorithm>

#include "appcore/AppServices.h"
#include "control/LedModules.h"
#include "platform/CodePage.h"
#include "platform/StoredFile.h"
#include "platform/WholeFileWriter.h"

namespace {

bool InList(int index) { return index >= 0 && index < TLedModuleNotices::kNotesPerList; }

// Example: depth 24 uses list 1, so its note 2 starts at (1 * 30 + 2) * 200 = 6400. The index must
// have passed InList.
size_t NoteOffset(int programType, int index) {
  return static_cast<size_t>((TLedModuleNotices::ListOf(programType) * TLedModuleNotices::kNotesPerList + index) *
                             TLedModuleNotices::kNoteBytes);
}

size_t ColourOffset(int programType, int index) {
  return static_cast<size_t>(TLedModuleNotices::ListOf(programType) * TLedModuleNotices::kNotesPerList + index);
}

// Colour orders the list does not hold become RGB; the first is named in the log. True when
// there was one.
bool TakeOutUnlistedColourOrders(TLedModuleNotices& notices, const QString& path, TAppServices& services) {
  const qsizetype listed = ColourOrderNames().size();
  int first = -1;
  for (size_t i = 0; i < notices.colourOrders.size(); ++i) {
    // Stored orders are positions counted from 0, so a value equal to the list's size is already
    // outside it.
    if (notices.colourOrders[i] < listed) continue;
    if (first < 0) {
      first = static_cast<int>(i);
      // The logged position is the offset in the file: entry 32 is byte 12,000 + 32 = 12,032.
      // Later bad entries are reset without a log line.
      services.WriteLog("", services.UiText("ControlNotesDamaged").arg(path).arg(TLedModuleNotices::kNotesBytes + first)
                                .arg(notices.colourOrders[i]), clRed);
    }
    notices.colourOrders[i] = 0;
  }
  return first >= 0;
}

}  // namespace

QString TLedModuleNotices::Note(int programType, int index) const {
  if (!InList(index)) return {};
  const char* start = reinterpret_cast<const char*>(notes.data() + NoteOffset(programType, index));
  // A note that fills all 200 bytes has no zero byte after it, so the search must stop at the end
  // of the slot.
  const char* end = std::find(start, start + kNoteBytes, '\0');
  return platform::AnsiToUnicode(QByteArray(start, static_cast<qsizetype>(end - start)));
}

void TLedModuleNotices::SetNote(int programType, int index, const QString& text) {
  if (!InList(index)) return;
  // The limit counts ANSI bytes, not characters, and keeps the copy below from running into the
  // next note.
  const QByteArray bytes = platform::TruncateAnsi(platform::UnicodeToAnsi(text), kNoteBytes);
  uint8_t* slot = notes.data() + NoteOffset(programType, index);
  // Clearing the whole slot first keeps the tail of a longer old note from showing after a shorter
  // new one.
  std::fill_n(slot, kNoteBytes, uint8_t{0});
  std::copy(bytes.begin(), bytes.end(), slot);
}

int TLedModuleNotices::ColourOrder(int programType, int index) const {
  return InList(index) ? colourOrders[ColourOffset(programType, index)] : 0;
}

void TLedModuleNotices::SetColourOrder(int programType, int index, int order) {
  if (InList(index)) colourOrders[ColourOffset(programType, index)] = static_cast<uint8_t>(order);
}

QByteArray TLedModuleNotices::Bytes() const {
  QByteArray out(reinterpret_cast<const char*>(notes.data()), kNotesBytes);
  out.append(reinterpret_cast<const char*>(colourOrders.data()), static_cast<qsizetype>(colourOrders.size()));
  return out;
}

void TLedModuleNotices::Take(const QByteArray& bytes) {
  notes.fill(0);
  colourOrders.fill(0);
  const qsizetype noteBytes = std::min<qsizetype>(bytes.size(), kNotesBytes);
  std::copy_n(bytes.constData(), noteBytes, notes.begin());
  // An image shorter than the notes gives a negative difference, clamped to 0 colour bytes; one of
  // 12,010 bytes gives 10.
  const qsizetype colourBytes = std::clamp<qsizetype>(bytes.size() - kNotesBytes, 0, colourOrders.size());
  std::copy_n(bytes.constData() + kNotesBytes, colourBytes, colourOrders.begin());
}

bool ReadLedModuleNotices(const QString& path, TLedModuleNotices* notices, TAppServices& services, bool* damaged) {
  // Emptied before any return, so a missing or unreadable file leaves no earlier contents behind.
  notices->Take({});
  if (damaged) *damaged = false;
  QFile file(path);
  if (!file.exists()) return true;
  if (!platform::OpenStoredFile(file)) {
    services.WriteLog("", services.UiText("CommonReadFailed").arg(path), clRed);
    return false;
  }
  // Bytes past the expected size are not read, so a longer file does not count as damaged.
  const QByteArray bytes = file.read(TLedModuleNotices::kFileBytes);
  const bool shortFile = bytes.size() < TLedModuleNotices::kFileBytes;
  if (shortFile)
    services.WriteLog("", services.UiText("ControlNotesShort").arg(path).arg(bytes.size()).arg(TLedModuleNotices::kFileBytes),
                      clRed);
  notices->Take(bytes);
  // Must follow Take, as it checks the loaded bytes. Those a short file lacked are 0 by then,
  // which is a listed order.
  const bool unlisted = TakeOutUnlistedColourOrders(*notices, path, services);
  if (damaged) *damaged = shortFile || unlisted;
  return true;
}

bool WriteLedModuleNotices(const QString& path, const TLedModuleNotices& notices, TAppServices& services) {
  if (platform::StoredFileUnreadable(path)) {
    services.WriteLog("", services.UiText("ControlNotesNotReplaced").arg(path), clRed);
    return false;
  }
  QString error;
  if (platform::WriteWholeFile(path, notices.Bytes(), &error)) return true;
  services.WriteLog("", services.UiText("CommonWriteFailedWhy").arg(path, error), clRed);
  return false;
}
