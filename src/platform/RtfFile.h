#pragma once
// Reading a rich-text file the program keeps beside its settings (the console's section texts,
// the message blocks a schedule save converts): opened as a stored file, refused from its size
// when it is larger than such a file can be, read whole and parsed. Whatever stands at the name,
// the reader holds at most kMaxRtfFileBytes of it and says why it gave no text.
#include <QString>
#include <QtGlobal>

class QTextDocument;

namespace platform {

// The largest rich-text file read. A console section reaches the board in one frame, some 4,090
// text bytes at most (its record, 2N + 16 bytes, within the frame's 13-bit length); the largest section file the program writes is a schedule's message block
// (a part of at most 64 KiB) written again in black, under 512 KiB even with every line a
// paragraph of its own. 1 MiB leaves room for what older rich edits add to the same text; a
// larger file is no section of ours, and is refused before a byte of it is read.
inline constexpr qint64 kMaxRtfFileBytes = qint64(1) << 20;

enum class TRtfFileState {
  Read,        // the document holds the file's text
  NotThere,    // nothing at the name: each caller has its own text for that
  CannotOpen,  // something is there that cannot be read: a folder, a pipe, a device, no permission, a read failure
  TooLarge,    // a file larger than kMaxRtfFileBytes, left unread
  Damaged,     // rich text whose groups do not balance
};

struct TRtfFileRead {
  TRtfFileState state = TRtfFileState::NotThere;
  QString reason;          // why it gave no text, for the operator; empty when Read or NotThere
  qint64 size = 0;         // the file's size, when a file was opened
  qint64 bytesRead = 0;    // what was taken of the file
  bool Read() const { return state == TRtfFileState::Read; }
  // Something is there and gave no text: the operator is told, and a save asks before it replaces it.
  bool Refused() const { return state != TRtfFileState::Read && state != TRtfFileState::NotThere; }
};

// What reading path would meet before its first byte: NotThere, CannotOpen or TooLarge with the
// reason, or Read when the file would be read. Nothing is read.
TRtfFileRead LookAtRtfFile(const QString& path);

// Reads path into document (cleared first). On any state but Read the document is left empty.
TRtfFileRead ReadRtfFile(const QString& path, QTextDocument& document);

struct TRtfFileText {
  TRtfFileRead read;
  QString text;  // the plain text as a rich edit gives it, paragraphs joined by CR LF
};

// The file's plain text; empty unless read.Read().
TRtfFileText ReadRtfFileText(const QString& path);

}  // namespace platform
