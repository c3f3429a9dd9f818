#pragma once
// The converter's UI texts by key, read from Sys/lang/vt_<language>.ini in the program folder
// with the built-in Korean or English text for every key the file lacks. Never writes the file.
#include <QHash>
#include <QString>

namespace movie {

QHash<QString, QString> LoadConverterTexts(const QString& language);

}  // namespace movie
