#pragma once
// The UI text table: every caption, hint and message of the main program, one text per
// language-file key. Keys are unique across sections, so a text is found by its key alone.
// The item-kind names of section FileType are kept as the bytes the file gave (code page 949);
// every other entry is a wide text.
#include <QByteArray>
#include <QHash>
#include <QString>

namespace lang {

class TUiTextTable {
 public:
  // The text of a key; empty when the table has no such entry. Blanks around the key do not
  // count, so "BtnSpeedButtonSchTransfer " is found with or without its trailing blank.
  QString Text(const QString& key) const;
  bool Contains(const QString& key) const;

  // The bytes of an item-kind name (FileType1 .. FileType100); empty for other keys.
  QByteArray Narrow(const QString& key) const;

  void SetText(const QString& key, const QString& text);
  void SetNarrow(const QString& key, const QByteArray& bytes);

  void Reserve(qsizetype entries) { wide_.reserve(entries); }  // a whole key list at once
  int Count() const { return static_cast<int>(wide_.size() + narrow_.size()); }

 private:
  QHash<QString, QString> wide_;
  QHash<QString, QByteArray> narrow_;
};

}  // namespace lang
