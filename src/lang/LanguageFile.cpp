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
      section = &texts_[NameKey(trimmed.mid(1, close < 0 ? -1 : close - 1))];
      continue;
    }
    if (!section || trimmed.startsWith(';')) continue;
    qsizetype eq = line.indexOf('=');
    if (eq < 0) continue;
    const QByteArray key = NameKey(line.left(eq));
    if (key.isEmpty() || section->contains(key)) continue;
    QByteArray text = line.mid(eq + 1);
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
  // Sections in the order of their first row; a section met again continues at its end. The rows
  // are gathered by section first, so the bytes are sized once and copied in one pass.
  std::vector<std::vector<const TLanguageFileRow*>> sections;
  QHash<QByteArray, size_t> sectionOf;  // by NameKey
  const QByteArray* lastSection = nullptr;
  size_t at = 0;
  qsizetype size = 0;
  for (const TLanguageFileRow& row : rows) {
    // Rows come in runs of one section: its name is looked up only where the run changes.
    if (!lastSection || *lastSection != row.section) {
      const QByteArray name = NameKey(row.section);
      auto found = sectionOf.constFind(name);
      if (found == sectionOf.constEnd()) {
        found = sectionOf.insert(name, sections.size());
        sections.emplace_back();
        size += (sections.size() > 1 ? 2 : 0) + row.section.size() + 4;  // the blank line, "[", "]\r\n"
      }
      at = *found;
      lastSection = &row.section;
    }
    sections[at].push_back(&row);
    size += row.key.size() + 1 + row.text.size() + (IsQuoted(row.text) ? 2 : 0) + 2;
  }
  QByteArray out(size, Qt::Uninitialized);
  char* to = out.data();
  const auto put = [&to](const char* bytes, qsizetype n) { to = std::copy_n(bytes, n, to); };
  for (const std::vector<const TLanguageFileRow*>& section : sections) {
    if (to != out.data()) put("\r\n", 2);
    put("[", 1);
    put(section.front()->section.constData(), section.front()->section.size());
    put("]\r\n", 3);
    for (const TLanguageFileRow* row : section) {
      const bool quoted = IsQuoted(row->text);
      put(row->key.constData(), row->key.size());
      put("=", 1);
      if (quoted) put("\"", 1);
      put(row->text.constData(), row->text.size());
      if (quoted) put("\"", 1);
      put("\r\n", 2);
    }
  }
  return out;
}

}  // namespace lang
