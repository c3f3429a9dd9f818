#pragma once
// The language file Sys/lang/vt_<language>.ini: a profile-style text file of sections and
// key=text lines in code page 949.
//
// Sections and keys are matched as the settings files match them (letter case and blanks around
// the name do not count), so a key written with its trailing blank is found by a look-up with or
// without it. Texts, unlike settings, are taken exactly as they stand after the '=': labels are
// aligned with leading and trailing blanks, and a file the program writes must read back to the
// same texts. A pair of enclosing quotes is removed, as the profile functions do.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace lang {

// The longest text taken from a file, in bytes; a longer one is cut there.
inline constexpr int kMaxTextBytes = 2047;

// The largest language file read: every text the program has at its longest is some 8 MiB. A
// larger file holds no texts (Unreadable) and is left unread.
inline constexpr qint64 kMaxLanguageFileBytes = qint64(16) << 20;

enum class TLanguageFileState { Missing, Read, Unreadable };

class TLanguageFile {
 public:
  // Reads the whole file. A missing, unreadable or too large file holds no texts.
  static TLanguageFile Load(const QString& path);
  static TLanguageFile FromBytes(const QByteArray& bytes);

  TLanguageFileState State() const { return state_; }

  // The raw text of a key, cut to kMaxTextBytes without splitting a character; nullopt when
  // the file has no such key. When a section or key stands twice, the first one counts.
  // Names are views: a look-up in a file with no texts copies nothing.
  std::optional<QByteArray> Text(QByteArrayView section, QByteArrayView key) const;

 private:
  void Parse(const QByteArray& bytes);

  TLanguageFileState state_ = TLanguageFileState::Missing;
  QHash<QByteArray, QHash<QByteArray, QByteArray>> texts_;  // lower-cased names
};

// One line of a file to write.
struct TLanguageFileRow {
  QByteArray section;
  QByteArray key;
  QByteArray text;
};

// The bytes of a language file holding the rows: sections in the order of their first row, keys
// in their order within each section, CR LF line ends. Keys are written as given (a trailing
// blank stays); a text that reading would change (one enclosed in quotes) is quoted once more.
QByteArray FormatLanguageFile(const std::vector<TLanguageFileRow>& rows);

}  // namespace lang
