#pragma once
// An INI file with the semantics of the Windows profile functions the stored settings were written
// with: sections and keys matched without regard to letter case and surrounding blanks, values kept
// as raw ANSI bytes, a pair of enclosing quotes removed on reading, key order, comments and unknown
// keys kept on writing. Changes stay in memory until UpdateFile(), which writes the whole file anew
// and then replaces the old one, so a failed save never leaves a half-written file.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/WriteMode.h"

namespace platform {

// The lines of a profile-style file, without their line ends: a line ends at CR LF, at LF or at a
// lone CR (files saved on old Macintosh editors), as the Windows profile functions read them.
std::vector<QByteArray> ProfileLines(const QByteArray& data);

// Reads an integer as the settings files hold them: decimal with an optional sign, or hexadecimal
// behind "0x" or "$" (32 bits, wrapping as the original reader did). Anything else gives def.
int ParseIniInteger(const QByteArray& text, int def);

// The largest settings file read: the program's own are a few kilobytes, a sign group's list at its
// longest well under a megabyte. A larger file (one swapped in a copied folder) is refused from
// its size unread, as an unreadable one, and so never written over.
inline constexpr qint64 kMaxIniFileBytes = qint64(16) << 20;

class TIniFile {
 public:
  explicit TIniFile(const QString& path);

  const QString& FileName() const { return path_; }
  bool Exists() const;                 // the file was present at the last load
  bool LoadFailed() const { return loadFailed_; }  // present but unreadable or too large
  // Missing or empty at the last load: a write can lose nothing of it.
  bool HeldNothing() const { return !loadFailed_ && !heldBytes_; }

  bool Reload();
  // Writes every line to the file (CR LF line ends), through the whole-file writer or, for a file
  // made from built-in defaults, plainly. False when it could not be written; the old file is
  // then left as it was.
  bool UpdateFile(TWriteMode mode = TWriteMode::Whole);

  // A default is returned without its trailing blanks, as the profile functions return it.
  QByteArray ReadRaw(const QString& section, const QString& key, const QByteArray& def = {}) const;
  QString ReadString(const QString& section, const QString& key, const QString& def = {}) const;
  int ReadInteger(const QString& section, const QString& key, int def) const;
  bool ReadBool(const QString& section, const QString& key, bool def) const;

  void WriteRaw(const QString& section, const QString& key, const QByteArray& value);
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int value);
  void WriteBool(const QString& section, const QString& key, bool value);

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;
  QStringList ReadSections() const;
  QStringList ReadSection(const QString& section) const;  // the keys, in file order
  void EraseSection(const QString& section);
  void DeleteKey(const QString& section, const QString& key);

  // The whole text as it would be written (for tests and for callers that copy files).
  QByteArray ToBytes() const;

 private:
  struct TLine {
    QByteArray text;     // the line as in the file, without its line end
    QByteArray section;  // for a section header: the trimmed name
    QByteArray key;      // for a key line: the trimmed key
    bool isSection = false;
    bool isKey = false;
  };
  struct TSpan { int header = -1; int first = -1; int end = -1; };  // lines [first, end) of a section

  void Parse(const QByteArray& data);
  TSpan FindSection(const QByteArray& section) const;
  int FindKey(const TSpan& span, const QByteArray& key) const;
  int FindValue(const QString& section, const QString& key) const;  // the key's line, or -1
  QByteArray ValueOf(int line) const;  // trimmed, without enclosing quotes

  QString path_;
  std::vector<TLine> lines_;
  // The section found last: a save writes its keys section by section, and each key would search
  // the lines from the top again. Forgotten at every change of the lines but a key added to it.
  mutable TSpan found_;
  bool exists_ = false;
  bool loadFailed_ = false;
  bool heldBytes_ = false;  // the file held at least one byte at the last load
};

}  // namespace platform
