/*
 * Keeps a settings file in memory as a list of its lines, each marked as section header, key line
 * or neither. Loading splits the bytes and marks the lines; a look-up finds the section's span,
 * then the key's line in it, and cuts the value out of the line's text only then. Edits change,
 * insert or remove lines in that list, so lines not touched keep their text when the list is
 * joined again for saving. Look-ups and edits share the span found last, which holds line indexes,
 * so code that moves lines has to reset or adjust it.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>

#include "platform/CodePage.h"
#include "platform/StoredFile.h"
#include "platform/WholeFileWriter.h"

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray TrimBlanks(const QByteArray& s) {
  int b = 0, e = static_cast<int>(s.size());
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.mid(b, e - b);
}

// Case folds byte for byte, so names of other lengths differ: the length is checked first, as a
// settings save looks up some two hundred keys.
bool SameName(const QByteArray& a, const QByteArray& b) {
  return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArray NameBytes(const QString& name) { return TrimBlanks(UnicodeToAnsi(name)); }

// Takes off spaces only; a tab at the end stays, unlike in TrimBlanks.
QByteArray WithoutTrailingBlanks(QByteArray s) {
  while (s.endsWith(' ')) s.chop(1);
  return s;
}

QString WithoutTrailingBlanks(QString s) {
  while (s.endsWith(QLatin1Char(' '))) s.chop(1);
  return s;
}

// True when the plain file at path holds exactly bytes.
bool FileHolds(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A file that cannot be opened counts as different, so the save goes on to write it. Comparing
  // sizes first spares reading a file that has changed length.
  if (!OpenStoredFile(file) || file.size() != bytes.size()) return false;
  return file.readAll() == bytes;
}

}  // namespace

// Empty lines are kept as empty entries, but a line end at the very end adds none: "a\r\n" gives
// one line, "a\n\nb" gives three.
std::vector<QByteArray> ProfileLines(const QByteArray& data) {
  std::vector<QByteArray> lines;
  const qsizetype size = data.size();
  qsizetype start = 0;
  while (start < size) {
    qsizetype end = start;
    while (end < size && data[end] != '\n' && data[end] != '\r') ++end;
    lines.push_back(data.mid(start, end - start));
    start = end + 1;
    if (end < size && data[end] == '\r' && start < size && data[start] == '\n') ++start;  // CR LF
  }
  return lines;
}

// Blanks around the number are allowed, blanks or other characters inside it give def. "-0x10"
// gives -16, and "0xFFFFFFFF" gives -1 because the 32 bits are taken as signed.
int ParseIniInteger(const QByteArray& raw, int def) {
  QByteArray s = TrimBlanks(raw);
  if (s.isEmpty()) return def;
  bool negative = false;
  int i = 0;
  if (s[0] == '-' || s[0] == '+') {
    negative = s[0] == '-';
    i = 1;
  }
  bool hex = false;
  if (i < s.size() && s[i] == '$') {
    hex = true;
    i += 1;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // A sign or a hex prefix with no digit behind it, such as "-" or "$", is no number.
  if (i >= s.size()) return def;
  if (hex) {
    quint64 v = 0;
    for (; i < s.size(); ++i) {
      char c = s[i];
      int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (d < 0) return def;
      v = (v << 4) | static_cast<quint64>(d);
      // Checked after each digit, so v never exceeds 32 bits before the next shift and a long
      // digit string cannot overflow it.
      if (v > 0xFFFFFFFFull) return def;
    }
    qint32 r = static_cast<qint32>(static_cast<quint32>(v));
    return negative ? -r : r;
  }
  qint64 v = 0;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c < '0' || c > '9') return def;
    v = v * 10 + (c - '0');
    // The limit is one above the largest int, so that "-2147483648" gets through; the check after
    // the sign is applied turns down "2147483648".
    if (v > 2147483648LL) return def;
  }
  if (negative) v = -v;
  if (v > 2147483647LL || v < -2147483648LL) return def;
  return static_cast<int>(v);
}

TIniFile::TIniFile(const QString& path) : path_(path) { Reload(); }

bool TIniFile::Exists() const { return exists_; }

// Drops unsaved changes. A missing file counts as success with no lines; a failed read leaves no
// lines either, but sets loadFailed_ so that HeldNothing() does not take it for an empty file.
bool TIniFile::Reload() {
  lines_.clear();
  found_ = {};
  loadFailed_ = false;
  heldBytes_ = false;
  QFile f(path_);
  exists_ = f.exists();
  if (!exists_) return true;
  const TStoredFileBytes read = ReadStoredFileWhole(path_, kMaxIniFileBytes);
  if (!read.Read()) {
    loadFailed_ = true;
    return false;
  }
  heldBytes_ = !read.bytes.isEmpty();
  Parse(read.bytes);
  return true;
}

// Key lines ahead of the first header get an empty section name and lie in no span, so look-ups do
// not reach them, yet they are saved again.
void TIniFile::Parse(const QByteArray& data) {
  QByteArray current;
  for (QByteArray& text : ProfileLines(data)) {
    TLine line;
    QByteArray t = TrimBlanks(text);
    line.text = std::move(text);
    if (t.startsWith('[')) {
      qsizetype close = t.indexOf(']');
      line.isSection = true;
      // "[ Main ]" gives "Main". Without a closing bracket the length is -1, which takes the rest
      // of the line as the name.
      line.section = TrimBlanks(t.mid(1, close < 0 ? -1 : close - 1));
      current = line.section;
    } else if (!t.startsWith(';')) {
      // The first "=" divides the line, so "a=b=c" has the key "a". A line without one stays as
      // plain text.
      qsizetype eq = t.indexOf('=');
      if (eq >= 0) {
        line.isKey = true;
        line.key = TrimBlanks(t.left(eq));
      }
    }
    line.section = line.isSection ? line.section : current;
    lines_.push_back(std::move(line));
  }
}

// When a name occurs twice, the first section counts. A miss returns a span with header -1 and
// leaves the remembered one alone.
TIniFile::TSpan TIniFile::FindSection(const QByteArray& section) const {
  if (found_.header >= 0 && SameName(lines_[found_.header].section, section)) return found_;
  TSpan span;
  for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
    if (lines_[i].isSection && SameName(lines_[i].section, section)) {
      span.header = i;
      span.first = i + 1;
      span.end = span.first;
      while (span.end < static_cast<int>(lines_.size()) && !lines_[span.end].isSection) ++span.end;
      found_ = span;
      return span;
    }
  }
  return span;
}

int TIniFile::FindKey(const TSpan& span, const QByteArray& key) const {
  if (span.header < 0) return -1;
  for (int i = span.first; i < span.end; ++i)
    if (lines_[i].isKey && SameName(lines_[i].key, key)) return i;
  return -1;
}

int TIniFile::FindValue(const QString& section, const QString& key) const {
  return FindKey(FindSection(NameBytes(section)), NameBytes(key));
}

// The line must be a key line. Just one pair of quotes comes off, and blanks inside it stay; a
// lone quote character is kept as the value.
QByteArray TIniFile::ValueOf(int line) const {
  const QByteArray& text = lines_[line].text;
  QByteArray v = TrimBlanks(text.mid(text.indexOf('=') + 1));
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.mid(1, v.size() - 2);
  return v;
}

QByteArray TIniFile::ReadRaw(const QString& section, const QString& key, const QByteArray& def) const {
  const int i = FindValue(section, key);
  // A key that is present with nothing after "=" gives an empty value, not the default.
  return i < 0 ? WithoutTrailingBlanks(def) : ValueOf(i);
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  const int i = FindValue(section, key);
  return i < 0 ? WithoutTrailingBlanks(def) : AnsiToUnicode(ValueOf(i));
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  const int i = FindValue(section, key);
  return i < 0 ? def : ParseIniInteger(ValueOf(i), def);
}

// Any number but 0 is true; text that is no number, such as "yes", gives def.
bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::WriteRaw(const QString& section, const QString& key, const QByteArray& value) {
  QByteArray sec = NameBytes(section), k = NameBytes(key);
  TSpan span = FindSection(sec);
  if (span.header < 0) {
    TLine header;
    header.text = "[" + sec + "]";
    header.section = sec;
    header.isSection = true;
    lines_.push_back(header);
    found_ = {};  // the section before it now ends at the new header
    span = FindSection(sec);
  }
  int i = FindKey(span, k);
  if (i >= 0) {
    // The key keeps the spelling it has in the file, while blanks around "=" and quotes around the
    // old value go.
    lines_[i].text = lines_[i].key + "=" + value;
    return;
  }
  // A new key goes after the last non-blank line of its section.
  int at = span.end;
  while (at > span.first && TrimBlanks(lines_[at - 1].text).isEmpty()) --at;
  TLine line;
  line.text = k + "=" + value;
  line.key = k;
  line.section = sec;
  line.isKey = true;
  lines_.insert(lines_.begin() + at, line);
  // FindSection has just left this very span in found_, and the insertion lies behind its header,
  // so only the end moves.
  ++found_.end;  // the line went into the section found last
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  WriteRaw(section, key, UnicodeToAnsi(value));
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  WriteRaw(section, key, QByteArray::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  WriteRaw(section, key, value ? "1" : "0");
}

bool TIniFile::SectionExists(const QString& section) const { return FindSection(NameBytes(section)).header >= 0; }

bool TIniFile::ValueExists(const QString& section, const QString& key) const { return FindValue(section, key) >= 0; }

QStringList TIniFile::ReadSections() const {
  QStringList out;
  for (const TLine& l : lines_)
    if (l.isSection) out << AnsiToUnicode(l.section);
  return out;
}

// Lists a repeated key each time it occurs, though reads and writes use its first line.
QStringList TIniFile::ReadSection(const QString& section) const {
  QStringList out;
  TSpan span = FindSection(NameBytes(section));
  if (span.header < 0) return out;
  for (int i = span.first; i < span.end; ++i)
    if (lines_[i].isKey) out << AnsiToUnicode(lines_[i].key);
  return out;
}

// Comments and blank lines up to the next header go too. A later section of the same name then
// becomes the one found.
void TIniFile::EraseSection(const QString& section) {
  TSpan span = FindSection(NameBytes(section));
  if (span.header < 0) return;
  lines_.erase(lines_.begin() + span.header, lines_.begin() + span.end);
  found_ = {};
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
  int i = FindKey(FindSection(NameBytes(section)), NameBytes(key));
  if (i < 0) return;
  lines_.erase(lines_.begin() + i);
  // The remembered end would now lie one line too far, inside the next section or past the list.
  found_ = {};
}

// Each line gets CR LF, whatever ended it before, so a file with bare LF ends differs from this
// text and is written anew even when no value changed.
QByteArray TIniFile::ToBytes() const {
  QByteArray out;
  for (const TLine& l : lines_) out += l.text + "\r\n";
  return out;
}

bool TIniFile::UpdateFile(TWriteMode mode) {
  const QByteArray bytes = ToBytes();
  // A file that already holds these bytes stays as it is: a save that changes nothing costs no
  // write and no syncs (the settings are saved at every close).
  if (!FileHolds(path_, bytes) && !WriteFileAs(mode, path_, bytes)) return false;
  // Set only after success, so a failed save leaves the flags telling of the file as it was.
  exists_ = true;
  heldBytes_ = !bytes.isEmpty();
  return true;
}

}  // namespace platform
