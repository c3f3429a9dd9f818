#pragma once
// The user-font glyph data the generation-3 console's upload sends in blocks; its message records
// are records/EntRecords.h.
#include <QByteArray>
#include <QStringList>

#include "records/EntRecords.h"

// The glyph data of the glyph files: 32 bytes each, in the order given, zero-filled. A file that
// cannot be read or is not 32 bytes long is left out and named in refused.
QByteArray UserFontGlyphs(const QStringList& paths, QStringList* refused);
