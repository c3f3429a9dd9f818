/*
 * Loads rich-text files through the size-bounded stored-file reader and passes their bytes to
 * ReadRtf. The outcome of the bounded read is translated into this module's states, and a parse
 * failure adds Damaged. The plain-text variant reads into a temporary document and extracts its
 * text.
 */
#include "platform/RtfFile.h"

#include <QFileInfo>
#include <QTextDocument>

#include "platform/Rtf.h"
#include "platform/StoredFile.h"

namespace platform {
namespace {

// The rich-text view of what the bounded read met.
TRtfFileRead FromStored(const TStoredFileBytes& stored) {
  TRtfFileRead read;
  switch (stored.state) {
    case TStoredFileState::Read: read.state = TRtfFileState::Read; break;
    case TStoredFileState::NotThere: read.state = TRtfFileState::NotThere; break;
    case TStoredFileState::CannotOpen: read.state = TRtfFileState::CannotOpen; break;
    case TStoredFileState::TooLarge: read.state = TRtfFileState::TooLarge; break;
  }
  read.reason = stored.reason;
  read.size = stored.size;
  read.bytesRead = stored.bytesRead;
  return read;
}

}  // namespace

TRtfFileRead LookAtRtfFile(const QString& path) { return FromStored(LookAtStoredFile(path, kMaxRtfFileBytes)); }

TRtfFileRead ReadRtfFile(const QString& path, QTextDocument& document) {
  // Cleared before the read, so a refused or missing file leaves no earlier text behind.
  document.clear();
  const TStoredFileBytes stored = ReadStoredFileWhole(path, kMaxRtfFileBytes);
  TRtfFileRead read = FromStored(stored);
  if (!read.Read()) return read;
  QString error;
  if (!ReadRtf(stored.bytes, document, &error)) {
    // ReadRtf keeps what it parsed before the error; that part is dropped, so a caller never gets
    // half a text.
    document.clear();
    read.state = TRtfFileState::Damaged;
    read.reason = error;
  }
  return read;
}

TRtfFileText ReadRtfFileText(const QString& path) {
  QTextDocument document;
  TRtfFileText out;
  out.read = ReadRtfFile(path, document);
  if (out.read.Read()) out.text = RichEditText(document);
  return out;
}

}  // namespace platform
