/*
 * Keeps the UI texts in two hashes, wide texts and code-page bytes. Each setter first removes the
 * key from the other hash, so a key lives in only one of them.
 */
#include "lang/UiTextTable.h"

#include "platform/CodePage.h"

namespace lang {

QString TUiTextTable::Text(const QString& key) const {
  const QString k = key.trimmed();
  // Bytes are decoded anew on every call; a key in neither hash ends as the empty QString of
  // value().
  auto n = narrow_.constFind(k);
  if (n != narrow_.constEnd()) return platform::AnsiToUnicode(*n);
  return wide_.value(k);
}

bool TUiTextTable::Contains(const QString& key) const {
  const QString k = key.trimmed();
  return wide_.contains(k) || narrow_.contains(k);
}

QByteArray TUiTextTable::Narrow(const QString& key) const { return narrow_.value(key.trimmed()); }

void TUiTextTable::SetText(const QString& key, const QString& text) {
  const QString k = key.trimmed();
  narrow_.remove(k);
  wide_.insert(k, text);
}

void TUiTextTable::SetNarrow(const QString& key, const QByteArray& bytes) {
  const QString k = key.trimmed();
  wide_.remove(k);
  narrow_.insert(k, bytes);
}

}  // namespace lang
