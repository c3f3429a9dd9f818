#include "control/EntRecords.h"

#include "platform/StoredFile.h"

QByteArray UserFontGlyphs(const QStringList& paths, QStringList* refused) {
  QByteArray glyphs;
  for (const QString& path : paths) {
    // Read only, and no more than one glyph: a file of any other size is refused by its size.
    QByteArray bytes;
    qint64 size = 0;
    if (!platform::ReadStoredFileStart(path, 32, &bytes, &size) || size != 32 || bytes.size() != 32) {
      if (refused) *refused << path;
      continue;
    }
    glyphs += bytes;
  }
  return glyphs;
}
