/*
 * Turns sign records into their 300 file bytes and back, and gives text and number access to the
 * fixed-width fields. One walk over the fields serves both directions, so writing and reading
 * cannot disagree on order or width. The helpers below it build on FieldBytes and SetFieldBytes,
 * which handle fields without a terminator.
 */
#include "registry/SignRecord.h"

#include <cstring>

#include "platform/CodePage.h"

namespace {

// The record in file order, one writer and one reader for both directions.
template <typename Visit>
void VisitFields(TSignRecord& r, Visit&& visit) {
  // Order and widths must match TSignRecord and add up to 300; a changed width moves each later
  // field in the file.
  visit(&r.Selected, 1);
  visit(r.SignName, 20);
  visit(r.GroupName, 20);
  visit(&r.ComKind, 1);
  visit(&r.Connected, 1);
  visit(r.ComOrIp, 30);
  visit(r.BaudOrPort, 10);
  visit(&r.DDNS, 1);
  visit(r.BoardSize, 5);
  visit(r.Notice, 50);
  visit(r.LastListName, 70);
  visit(r.LastListName2, 70);
  visit(r.BoardNumber, 20);
  visit(&r.LastSendOk, 1);
}

}  // namespace

QByteArray SignRecordToBytes(const TSignRecord& record) {
  QByteArray out;
  out.reserve(kSignRecordSize);
  // VisitFields takes a record it may change, so the constant one is copied first.
  TSignRecord copy = record;
  VisitFields(copy, [&](void* field, int width) { out.append(static_cast<const char*>(field), width); });
  return out;
}

TSignRecord SignRecordFromBytes(const char* data, int size) {
  TSignRecord r;
  int at = 0;
  VisitFields(r, [&](void* field, int width) {
    // Limits the copy to the bytes left: with size 50, ComOrIp at 43 gets 7 bytes, and BaudOrPort
    // at 73 gets none and stays zero.
    int n = qBound(0, size - at, width);
    if (n > 0) std::memcpy(field, data + at, static_cast<size_t>(n));
    at += width;
  });
  return r;
}

QByteArray FieldBytes(const char* field, int width) {
  int n = 0;
  while (n < width && field[n] != 0) ++n;
  return QByteArray(field, n);
}

QString FieldText(const char* field, int width) { return platform::AnsiToUnicode(FieldBytes(field, width)); }

void SetFieldBytes(char* field, int width, const QByteArray& bytes) {
  // The cut must come first, as the copy below relies on at most width bytes.
  QByteArray cut = platform::TruncateAnsi(bytes, width);
  std::memset(field, 0, static_cast<size_t>(width));
  std::memcpy(field, cut.constData(), static_cast<size_t>(cut.size()));
}

bool SetFieldText(char* field, int width, const QString& text) {
  bool ok = true;
  SetFieldBytes(field, width, platform::UnicodeToAnsi(text, &ok));
  return ok;
}


QString SignNameText(const TSignRecord& record) { return TrimRight(FieldText(record.SignName)); }
QString SignGroupText(const TSignRecord& record) { return TrimRight(FieldText(record.GroupName)); }
QString SignLogPrefix(const TSignRecord& record) { return SignNameText(record) + " : "; }

// On failure value keeps what it held, so callers can preset a default.
bool ParseDecimal(const QString& text, int* value) {
  bool ok = false;
  int v = text.trimmed().toInt(&ok, 10);
  if (ok && value) *value = v;
  return ok;
}

// "KELM 05" gives 5, and so does "105", as only the last two characters count.
bool SignFrameAddress(const TSignRecord& record, quint8* address) {
  QString number = TrimRight(FieldText(record.BoardNumber));
  int value = 0;
  if (number.isEmpty() || !ParseDecimal(number.right(2), &value)) return false;
  if (address) *address = static_cast<quint8>(value & 0xFF);
  return true;
}

TBoardModules SignBoardModules(const TSignRecord& record) {
  QByteArray size = FieldBytes(record.BoardSize);
  TBoardModules m;
  // A sign ("-1") or zero is no module count: such a size would give the board no pixels or a
  // negative buffer, so it takes the default like any other part that is no number.
  int v = 0;
  if (ParseDecimal(QString::fromLatin1(size.mid(0, 2)), &v) && v > 0) m.height = v;
  if (ParseDecimal(QString::fromLatin1(size.mid(2, 3)), &v) && v > 0) m.width = v;
  return m;
}

QString BoardSizeCell(const QByteArray& boardSize) {
  return QString::fromLatin1(boardSize.mid(0, 2)) + "x" + QString::fromLatin1(boardSize.mid(2, 3));
}

// Drops whatever stands at position 2, so the height must have two digits: "02x006" gives "02006".
QByteArray BoardSizeFromCell(const QString& cell) {
  QByteArray bytes = cell.toLatin1();
  return bytes.mid(0, 2) + bytes.mid(3, 3);
}
