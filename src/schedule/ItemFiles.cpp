/*
 * Gets page counts and layout records from item files by reading a few bytes at fixed or computed
 * offsets. Short files are padded with zeros to the full record size, so a parser finds its fields
 * in place. The one-off readers return false when a file cannot be opened; the cache records that
 * in the entry's flags instead. Its two lookups share one entry per path, and an entry made by the
 * cheap existence check is completed when the whole probe is asked for.
 */
#include "schedule/ItemFiles.h"

#include <QFile>
#include <QFileInfo>

#include "platform/FileNames.h"
#include "platform/StoredFile.h"
#include "render/TextDataFile.h"

// The size check comes first because byte 10, the screen multiple, needs at least 11 bytes; a
// shorter record counts no pages.
int LayoutRecordPages(const QByteArray& layout) {
  if (layout.size() < 11) return 0;
  const render::TTextLayoutRecord read = render::TTextLayoutRecord::Parse(layout);
  if (render::IsTopBottomForm(read.FormKind)) return 1;
  return read.WidthMultiple;
}

namespace {

// The result has the asked size even when the file ends early or the offset lies past its end:
// bytes read overlay a zero-filled buffer.
QByteArray ReadAt(QFile& file, qint64 offset, int size) {
  QByteArray bytes(size, '\0');
  if (offset < file.size() && file.seek(offset)) {
    QByteArray got = file.read(size);
    bytes.replace(0, got.size(), got);
  }
  return bytes;
}

// Low byte first: 0x40 0x01 gives 320. Both bytes must lie inside b.
quint16 Le16(const QByteArray& b, int at) { return quint16(quint8(b.at(at)) | (quint8(b.at(at + 1)) << 8)); }

}  // namespace

bool ReadDatLayoutRecord(const QString& path, QByteArray* layout) {
  QFile file(platform::FindPathNoCase(path));
  // Only a failed open gives false; a file too short for the record still gives true, with zeros
  // in layout.
  if (!platform::OpenStoredFile(file)) return false;
  *layout = ReadAt(file, kTextPageHeaderSize, kLayoutRecordSize);
  return true;
}

bool IsUnlistedPictureFile(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  // These names settle the answer without opening the file, even if its bytes are those of a PNG.
  if (suffix == "bmp" || suffix == "jpg" || suffix == "img") return false;
  if (suffix == "png" || suffix == "gif" || suffix == "jpeg" || suffix == "jpe") return true;
  QByteArray start;
  qint64 size = 0;
  if (!platform::ReadStoredFileStart(platform::FindPathNoCase(path), 8, &start, &size)) return false;
  return start.startsWith("\x89PNG\r\n\x1a\n") || start.startsWith("GIF87a") || start.startsWith("GIF89a") ||
         start.startsWith("\xFF\xD8\xFF");
}

bool ReadAniLayoutRecord(const QString& path, QByteArray* layout) {
  QFile file(platform::FindPathNoCase(path));
  if (!platform::OpenStoredFile(file)) return false;
  QByteArray header = ReadAt(file, 0, kBoardFileHeaderSize);
  qint64 frames = Le16(header, 2), width = Le16(header, 4), height = Le16(header, 6);
  int depth = quint8(header.at(8));
  qint64 frameBytes = 0;
  // Depth 2 packs four pixels in a byte: 10 frames of 64 x 32 take 512 bytes each, 5120 in all, so
  // the record starts at 5136 after the 16-byte header.
  if (depth == 2) frameBytes = (width * height / 4) * frames;
  else if (depth == 3 || depth == 8) frameBytes = width * height * frames;
  else frameBytes = width * height * frames * 3;
  *layout = ReadAt(file, kBoardFileHeaderSize + frameBytes, kLayoutRecordSize);
  return true;
}

bool ReadBoardPictureHeader(const QString& path, TBoardPictureHeader* header) {
  // The folder is searched for the name in another letter case only when it is not there as given.
  QByteArray bytes;
  qint64 size = 0;
  if (!platform::ReadStoredFileStart(path, kBoardFileHeaderSize, &bytes, &size) &&
      !platform::ReadStoredFileStart(platform::FindPathNoCase(path), kBoardFileHeaderSize, &bytes, &size))
    return false;
  // The fixed offsets below need the whole header.
  if (bytes.size() < kBoardFileHeaderSize) return false;
  header->width = Le16(bytes, 4);
  header->height = Le16(bytes, 6);
  header->colourDepth = quint8(bytes.at(8));
  return true;
}

// With an 8 x 4 module a page is 2048 bytes, so a file of 1000000 bytes has 488 pages; the rest is
// dropped. A zero size gives 0 instead of a division by zero.
qint64 MoviePages(qint64 fileSize, int moduleWidth, int moduleHeight) {
  qint64 page = qint64(moduleWidth) * moduleHeight * 64;
  return page > 0 ? fileSize / page : 0;
}

const TItemFileInfo& TItemFileCache::Probe(const QString& path) {
  // One lookup, whether the file was probed or not: an entry is there only once it was.
  const qsizetype known = files_.size();
  // The lookup inserts a blank entry when there is none, so a grown hash means a new path. The
  // returned reference points into the hash: use it before the next lookup or Invalidate().
  TItemFileInfo& info = files_[path];
  if (files_.size() == known && info.read) return info;
  // An entry Exists() made was counted there, so completing it does not count it twice.
  if (files_.size() != known) ++probes_;
  info.read = true;
  // Only the start of the file is needed, read at once: a list names up to a thousand files.
  // Names from older installs may differ in letter case; the folder is searched only then.
  QByteArray start;
  QString name = path;
  bool read = platform::ReadStoredFileStart(name, kTextPageHeaderSize + kLayoutRecordSize, &start, &info.size);
  if (!read) {
    name = platform::FindPathNoCase(path);
    read = platform::ReadStoredFileStart(name, kTextPageHeaderSize + kLayoutRecordSize, &start, &info.size);
  }
  if (read) {
    info.exists = true;
    info.readable = true;
    // A 40-byte file leaves 8 bytes after the page header, and 248 zeros fill up the record.
    info.layout = start.mid(kTextPageHeaderSize).leftJustified(kLayoutRecordSize, '\0');
  } else {
    info.size = 0;
    // A file that is there but cannot be read stays apart from a missing one.
    info.exists = QFileInfo::exists(name);
  }
  return info;
}

bool TItemFileCache::Exists(const QString& path) {
  const qsizetype known = files_.size();
  TItemFileInfo& info = files_[path];
  if (files_.size() == known) return info.exists;
  ++probes_;
  // The read flag stays false here, so a later Probe() still reads the file.
  info.exists = platform::ExistsNoCase(path);
  return info.exists;
}
