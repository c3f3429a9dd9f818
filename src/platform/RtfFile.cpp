#include "platform/RtfFile.h"

#include <QFileInfo>
#include <QTextDocument>

#include "platform/Rtf.h"
#include "platform/StoredFile.h"
#include "platform/SystemErrors.h"
#include "platform/TextSource.h"

#include <cerrno>

namespace platform {
namespace {

TRtfFileRead Refusal(TRtfFileState state, const QString& reason, qint64 size = 0) {
  TRtfFileRead read;
  read.state = state;
  read.reason = reason;
  read.size = size;
  return read;
}

// Why a stored file's open refused what stands at path.
QString CannotOpenReason(const QFileInfo& info) {
  if (!info.isFile()) return SourceText("PlatformFileNotPlain");
  if (!info.isReadable()) return ErrnoText(EACCES);
  return SourceText("PlatformFileCannotOpen");
}

TRtfFileRead TooLarge(qint64 size) {
  return Refusal(TRtfFileState::TooLarge,
                 SourceText("PlatformFileTooLarge").arg(size).arg(kMaxRtfFileBytes), size);
}

// Opens path for the reader; the state Read when file is open and within the bound.
TRtfFileRead Open(const QString& path, TStoredFileReader& file) {
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists()) return {};
  if (!file.Open(path)) return Refusal(TRtfFileState::CannotOpen, CannotOpenReason(info));
  if (file.Size() > kMaxRtfFileBytes) return TooLarge(file.Size());
  TRtfFileRead read;
  read.state = TRtfFileState::Read;
  read.size = file.Size();
  return read;
}

}  // namespace

TRtfFileRead LookAtRtfFile(const QString& path) {
  TStoredFileReader file;
  return Open(path, file);
}

TRtfFileRead ReadRtfFile(const QString& path, QTextDocument& document) {
  document.clear();
  TStoredFileReader file;
  TRtfFileRead read = Open(path, file);
  if (!read.Read()) return read;
  // Exactly the size the open saw: a file that grows meanwhile is not read past it, one cut
  // meanwhile is a failed read.
  QByteArray bytes;
  const bool whole = file.ReadAt(0, qsizetype(read.size), bytes);
  read.bytesRead = file.BytesRead();
  if (!whole) {
    read.state = TRtfFileState::CannotOpen;
    read.reason = file.ErrorString();
    return read;
  }
  QString error;
  if (!ReadRtf(bytes, document, &error)) {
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
