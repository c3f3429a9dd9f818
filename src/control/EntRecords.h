#pragma once
// The generation-3 console's message record ('T' emergency, 'S' normal): the command, 11 header
// bytes, one colour byte per text byte and the text bytes, built from the console's EntInfo block,
// and the user-font glyph data its upload sends in blocks.
#include <QByteArray>
#include <QStringList>
#include <vector>

#include "messages/DisplaySettings.h"
#include "upload/TextRecord.h"

// The main effect code of an effect list index (the red and green blinks differ by record kind).
uint8_t EntEffectCode(int index, bool emergency);

// The record of the tab's stored values. moduleWidth gives the blank run that "공백추가" appends
// (two half-width characters a module).
TTextMessageRecordV3 BuildEntRecord(const TEntInfoSettings& info, bool emergency, int moduleWidth, bool swapRedGreen);

// The glyph data of the glyph files: 32 bytes each, in the order given, zero-filled. A file that
// cannot be read or is not 32 bytes long is left out and named in refused.
QByteArray UserFontGlyphs(const QStringList& paths, QStringList* refused);
