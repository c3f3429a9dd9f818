#pragma once
// A number as an edit or a settings text holds it: the fallback when the text is no number.
#include <QString>

inline int NumberOr(const QString& text, int fallback, int base = 10) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok, base);
  return ok ? v : fallback;
}
