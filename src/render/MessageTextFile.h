#pragma once
// Message text files (.mtf) of the block message editor. They have the layout of a text data
// file: the 32-byte page header, the 256-byte layout record, blank board frames (a message item
// reaches the board as a text message, so no picture is stored), then two rich-text parts: the
// text with each character in its text colour, and the same text with each character in its
// background colour. The record's DataSize is 32 + the frames; its BlockSizes slots 0 and 1 hold
// the parts' sizes, slot 2 is 0.
#include <QByteArray>
#include <QString>

#include "render/TextDataFile.h"

namespace render {

inline constexpr const char* MessageFileExt = ".mtf";

struct TMessageFileContent {
  TTextLayoutRecord Layout;
  QByteArray TextPart;
  QByteArray BackgroundPart;
};

// The 32-byte header for the record: frame count HeightMultiple when above 1, else WidthMultiple;
// the board's size in pixels; the record's colour depth.
QByteArray MessageFileHeader(const TTextLayoutRecord& record);

// The bytes of a whole file. False with the reason when a part does not fit its 16-bit size or
// the record names a board larger than a board can be. On success the record holds the file's
// DataSize and part sizes.
bool BuildMessageFile(TMessageFileContent& content, QByteArray* bytes, QString* error = nullptr);

// Writes the file whole, then puts it in place of the old one: on any failure the old file stays
// as it was. The reason is given on failure.
bool WriteMessageFile(const QString& path, TMessageFileContent& content, QString* error = nullptr);

// Reads a message text file (or the record of an ".ani" animation file and the parts behind it).
// Every size and offset is checked against the file's length before anything is read; a missing,
// short or damaged file gives false with a message. Nothing is ever written.
bool LoadMessageFile(const QString& path, TMessageFileContent& content, QString* error = nullptr);

}  // namespace render
