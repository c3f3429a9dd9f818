/*
 * Parses language file bytes into a hash of sections and keys, answers look-ups from it, and
 * formats rows back into such bytes. Load and FromBytes both hand their bytes to Parse, which
 * fills the hash; Text only reads it. Parse, Text and FormatLanguageFile fold names with the same
 * NameKey, so letter case and outer blanks never decide a match. Reading and writing also share
 * IsQuoted, which lets a quoted text survive the round trip.
 */
#include "lang/LanguageFile.h"

#include <QFile>
#include <QHash>
#include <algorithm>

#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/StoredFile.h"

namespace lang {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray TrimBlanks(const QByteArray& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.mid(b, e - b);
}

QByteArray NameKey(const QByteArray& name) { return TrimBlanks(name).toLower(); }

// The length test keeps a lone quote from counting as both ends of a pair.
bool IsQuoted(const QByteArray& v) {
  return v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
}

}  // namespace

TLanguageFile TLanguageFile::Load(const QString& path) {
  TLanguageFile file;
  const platform::TStoredFileBytes read = platform::ReadStoredFileWhole(path, kMaxLanguageFileBytes);
  if (read.state == platform::TStoredFileState::NotThere) return file;
  if (!read.Read()) {
    file.state_ = TLanguageFileState::Unreadable;
    return file;
  }
  file.state_ = TLanguageFileState::Read;
  file.Parse(read.bytes);
  return file;
}

TLanguageFile TLanguageFile::FromBytes(const QByteArray& bytes) {
  TLanguageFile file;
  file.state_ = TLanguageFileState::Read;
  file.Parse(bytes);
  return file;
}

void TLanguageFile::Parse(const QByteArray& data) {
  QHash<QByteArray, QByteArray>* section = nullptr;
  for (const QByteArray& line : platform::ProfileLines(data)) {
    const QByteArray trimmed = TrimBlanks(line);
    if (trimmed.startsWith('[')) {
      qsizetype close = trimmed.indexOf(']');
      // In "[Form]" the ']' is at 5, so mid(1, 4) gives "Form"; without a ']' the length -1 takes
      // the rest of the line. A repeated header finds its existing entry and adds to it. The
      // pointer is good only until texts_ next grows, which happens on this line, where it is
      // replaced.
      section = &texts_[NameKey(trimmed.mid(1, close < 0 ? -1 : close - 1))];
      continue;
    }
    if (!section || trimmed.startsWith(';')) continue;
    qsizetype eq = line.indexOf('=');
    if (eq < 0) continue;
    const QByteArray key = NameKey(line.left(eq));
    if (key.isEmpty() || section->contains(key)) continue;
    QByteArray text = line.mid(eq + 1);
    // The text comes from the untrimmed line, so a quote pair with a blank outside it stays.
    if (IsQuoted(text)) text = text.mid(1, text.size() - 2);
    section->insert(key, text);
  }
}

std::optional<QByteArray> TLanguageFile::Text(QByteArrayView section, QByteArrayView key) const {
  if (texts_.isEmpty()) return std::nullopt;  // no file: no names to fold
  auto s = texts_.constFind(NameKey(section.toByteArray()));
  if (s == texts_.constEnd()) return std::nullopt;
  auto k = s->constFind(NameKey(key.toByteArray()));
  if (k == s->constEnd()) return std::nullopt;
  return platform::TruncateAnsi(*k, kMaxTextBytes);
}

QByteArray FormatLanguageFile(const std::vector<TLanguageFileRow>& rows) {
  // Sections in the order of their first row; a section met again continues at its end.
  std::vector<QByteArray> sections;  // the lines of each, its header first
  QHash<QByteArray, size_t> sectionOf;  // by NameKey
  const QByteArray* lastSection = nullptr;
  size_t at = 0;
  for (const TLanguageFileRow& row : rows) {
    // Rows come in runs of one section: its name is looked up only where the run changes.
    if (!lastSection || *lastSection != row.section) {
      const QByteArray name = NameKey(row.section);
      auto found = sectionOf.constFind(name);
      if (found == sectionOf.constEnd()) {
        found = sectionOf.insert(name, sections.size());
        sections.emplace_back().append('[').append(row.section).append("]\r\n");
      }
      at = *found;
      lastSection = &row.section;
    }
    // Taken afresh for each row, since adding a section can move the strings in the vector.
    QByteArray& lines = sections[at];
    lines.append(row.key).append('=');
    // A text "Yes" that includes its quotes goes out as ""Yes"", and Parse removes just the outer
    // pair.
    if (IsQuoted(row.text)) lines.append('"').append(row.text).append('"');
    else lines.append(row.text);
    lines.append("\r\n");
  }
  qsizetype size = 0;
  for (const QByteArray& s : sections) size += s.size() + 2;
  QByteArray out;
  out.reserve(size);
  for (const QByteArray& s : sections) {
    if (!out.isEmpty()) out.append("\r\n");
    out.append(s);
  }
  return out;
}

}  // namespace lang
