/*
 * Scans back from the end, so leading and inner blanks stay.
 */
#include "platform/TextTrim.h"

QString TrimRight(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1).unicode() <= 32) --end;
  return text.left(end);
}
