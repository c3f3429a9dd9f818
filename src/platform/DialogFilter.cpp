#include "platform/DialogFilter.h"

namespace platform {

namespace {

// "*.ani; *.frm" -> "*.ani *.frm": the dialog splits its patterns at blanks, not at ';'.
QString QtPatterns(const QString& field) {
  QStringList patterns;
  for (const QString& p : field.split(';', Qt::SkipEmptyParts))
    if (const QString trimmed = p.trimmed(); !trimmed.isEmpty()) patterns << trimmed;
  return patterns.join(' ');
}

}  // namespace

QStringList DialogNameFilters(const QString& pairs) {
  const QStringList fields = pairs.split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
    const QString label = fields[i].trimmed();
    const QString patterns = "(" + QtPatterns(fields[i + 1]) + ")";
    filters << (label.endsWith(patterns) ? label : label.isEmpty() ? patterns : label + " " + patterns);
  }
  return filters;
}

}  // namespace platform
