#pragma once
// Writing a text item into its text data file and reading it back for the text editor.
// The writer composes the page, cuts it into the frames of the form (or lays the text over the
// frames of a GIF background in GIF edit mode), converts every frame into the board's pixel
// format and writes header(s), record, frames and the rich-text blocks. The file is written
// completely before it replaces the previous one, so a failed write leaves that file as it was.
#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

#include "render/TextDataFile.h"
#include "render/TextPageComposer.h"

class TAppServices;

namespace render {

class TBoardFonts;

// Everything the editor hands the writer: the record as the editor holds it (filled from its
// controls), the blocks' rich text, and the settings the conversion reads.
struct TTextWriteRequest {
  TTextComposeInput Compose;      // record, blocks, board, fits and folders
  quint8 FlagRedGrnReverse = 0;
  quint8 ChangeColor = 0;
  QString RecordCopyPath;         // the work folder's ".rbc"
  QString PagePicturePath;        // the work folder's ".bzp"
  std::function<void()> FrameWritten;  // called after each animation frame (progress)
};

// Frames an animation frame of delayMs is written as at 24 frames a second: delay / 41 rounded
// to the nearest, at least 1.
int GifFrameRepeat(int delayMs);

// Writes the data file at path. Returns false with the reason (also logged) when a block is
// larger than 65,535 bytes, an animation's frames would pass the 32-bit DataSize, the rendering
// fails or the file cannot be written; the previous file is then untouched. On success the request's record holds the final DataSize and block sizes.
bool WriteTextDataFile(const QString& path, TTextWriteRequest& request, TBoardFonts& fonts, TAppServices& services,
                       QString* error = nullptr);

// Stores the file name of a picture path in a record's name field, as the editor stores its
// picture choices: an empty name or a single blank stores nothing; a name longer than 70 bytes
// is cut to 70 after the operator is told (Message52, Message53). Returns false when cut.
bool StorePictureName(std::array<quint8, PictureNameBytes>& field, const QString& path, TAppServices& services);

// Writes a record alone (the ".rbc" companion).
bool WriteLayoutRecordFile(const QString& path, const TTextLayoutRecord& record, QString* error = nullptr);

// A text data file as the editor reopens it.
struct TTextDataContent {
  TTextLayoutRecord Layout;  // with the reader's adjustments below applied
  std::vector<QByteArray> Blocks;  // rich text of blocks 1 to BlockCount
  bool Animation = false;
};

// Reads the file: record (the header's colour depth wins), BlockCount 0 read as 1, HeightMultiple
// set to 1 where the form cannot stack pages, and every block. A file that cannot be opened, or is
// short or corrupt, gives false with a message and is never written to.
bool LoadTextDataFile(const QString& path, TTextDataContent& content, QString* error = nullptr);

// On boards wider than 80 modules a text is laid out in slices: basic form, multiples 1, one block
// per slice, split size 80.
void ApplyWideBoardLayout(TTextLayoutRecord& record, int sliceCount);

// Copies rich-text block n (size bytes at dataSize + 256 onwards) of a data file into the block
// file target. False with a message when the block lies outside the file or the target cannot
// be written.
bool ExtractTextBlock(const QString& path, quint32 dataSize, int n, int size, const QString& target,
                      QString* error = nullptr);

}  // namespace render
