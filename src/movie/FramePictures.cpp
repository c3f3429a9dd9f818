#include "movie/FramePictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <utility>
#include <vector>

#include "render/PictureLoader.h"
#include "platform/WholeFileWriter.h"

namespace movie {
namespace {
bool NoFolder(const QString& folder) { return folder.isEmpty() || folder == " "; }

QString WithSlash(const QString& folder) { return folder.endsWith('/') ? folder : folder + '/'; }

// The picture names of the folder in ascending name order ("." and ".." never match).
QStringList PictureNames(const QString& folder) {
  QStringList names;
  const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& e : entries)
    if (e.endsWith(".bmp", Qt::CaseInsensitive)) names << e;
  std::sort(names.begin(), names.end());  // byte order of the names, whatever the locale
  return names;
}
}  // namespace

QString FramePictureName(const QString& folder, int number) {
  return WithSlash(folder) + QString::asprintf("%05d.bmp", number);
}

int CountFramePictures(const QString& folder) {
  if (NoFolder(folder)) return 0;
  return static_cast<int>(PictureNames(folder).size());
}

void RenumberFramePictures(const QString& folder) {
  if (NoFolder(folder)) return;
  const QStringList names = PictureNames(folder);
  std::vector<std::pair<QString, QString>> moves;
  bool clash = false;
  for (int i = 0; i < names.size(); ++i) {
    const QString from = WithSlash(folder) + names[i];
    const QString to = FramePictureName(folder, i);
    if (from == to) continue;
    clash = clash || QFileInfo::exists(to);
    moves.emplace_back(from, to);
  }
  // Our own five-digit names only ever move down to a free number; a stray name in the folder
  // could make a target still taken, and then every picture moves through a parking name first.
  if (clash) {
    for (auto& [from, to] : moves) {
      const QString parked = from + ".~renumber";
      if (QFile::rename(from, parked)) from = parked;
    }
  }
  for (const auto& [from, to] : moves) QFile::rename(from, to);
}

void DeleteFolderTree(const QString& folder) {
  if (NoFolder(folder)) return;
  QDir dir(folder);
  if (!dir.exists()) return;
  // Read-only entries are made writable first, as a plain delete would refuse them; the others,
  // every picture of a capture, are removed as they are (the listing has read their modes). A link
  // goes as it is: its target is not ours to change.
  const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& e : entries) {
    if (e.isDir() && !e.isSymLink()) {
      DeleteFolderTree(e.absoluteFilePath());
      continue;
    }
    if (!e.isSymLink() && !e.permission(QFile::WriteOwner))
      QFile::setPermissions(e.absoluteFilePath(), e.permissions() | QFile::WriteOwner);
    QFile::remove(e.absoluteFilePath());
  }
  dir.rmdir(dir.absolutePath());
}

QString SparePictureFolder(const QString& folder) {
  QString name = folder;
  while (name.endsWith('/')) name.chop(1);
  return name + QStringLiteral(".spare/");
}

void DiscardFramePictures(const QString& folder) {
  if (NoFolder(folder)) return;
  const QFileInfo info(folder);
  if (!info.isDir() || info.isSymLink()) {
    DeleteFolderTree(folder);
    return;
  }
  // The whole folder moves aside in one step, in place of the pictures the last capture did not
  // take back; a folder that cannot move is deleted as before.
  const QString spare = SparePictureFolder(folder);
  DeleteFolderTree(spare);
  if (std::rename(QFile::encodeName(info.absoluteFilePath()).constData(), QFile::encodeName(spare.chopped(1)).constData()) != 0)
    DeleteFolderTree(folder);
}

void DeleteFramePictures(const QString& folder) {
  if (NoFolder(folder)) return;
  DeleteFolderTree(folder);
  DeleteFolderTree(SparePictureFolder(folder));
}

bool TFrameMemory::TKey::operator<(const TKey& o) const {
  return std::tie(device, inode, size, modifiedSeconds, modifiedNanoseconds) <
         std::tie(o.device, o.inode, o.size, o.modifiedSeconds, o.modifiedNanoseconds);
}

bool TFrameMemory::KeyOf(const QString& path, TKey& key) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  key = {quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec)};
  return true;
}

void TFrameMemory::Keep(const QString& path, const QImage& frame) {
  TKey key{};
  if (frame.isNull() || !KeyOf(path, key)) return;
  auto [at, added] = frames_.try_emplace(key);
  if (!added) bytes_ -= at->second.sizeInBytes();
  if (bytes_ + frame.sizeInBytes() > budget_) {
    frames_.erase(at);
    return;
  }
  at->second = frame;
  bytes_ += frame.sizeInBytes();
}

void TFrameMemory::Forget(const QString& path) {
  TKey key{};
  if (!KeyOf(path, key)) return;
  if (auto at = frames_.find(key); at != frames_.end()) {
    bytes_ -= at->second.sizeInBytes();
    frames_.erase(at);
  }
}

QImage TFrameMemory::Find(const QString& path) const {
  TKey key{};
  if (frames_.empty() || !KeyOf(path, key)) return {};
  const auto at = frames_.find(key);
  return at == frames_.end() ? QImage() : at->second;
}

void TFrameMemory::Clear() {
  frames_.clear();
  bytes_ = 0;
}

QByteArray FramePictureBytes(const QImage& rgb) {
  constexpr int kHeaderSize = 14 + 40;  // the file's header, then the picture's
  const int width = rgb.width(), height = rgb.height();
  const qsizetype line = (qsizetype(width) * 3 + 3) & ~qsizetype(3);
  const qsizetype pixels = line * height;
  QByteArray bytes(kHeaderSize + pixels, '\0');
  uchar* out = reinterpret_cast<uchar*>(bytes.data());
  const auto put16 = [out](int at, int value) { qToLittleEndian(quint16(value), out + at); };
  const auto put32 = [out](int at, qint64 value) { qToLittleEndian(quint32(value), out + at); };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, bytes.size());
  put32(10, kHeaderSize);
  put32(14, 40);
  put32(18, width);
  put32(22, height);  // upwards: the bottom row first
  put16(26, 1);
  put16(28, 24);
  put32(34, pixels);
  // As the image writer: the picture's resolution, or 72 dots an inch where it has none.
  put32(38, rgb.dotsPerMeterX() ? rgb.dotsPerMeterX() : 2834);
  put32(42, rgb.dotsPerMeterY() ? rgb.dotsPerMeterY() : 2834);
  for (int y = 0; y < height; ++y) {
    const uchar* in = rgb.constScanLine(height - 1 - y);
    uchar* to = out + kHeaderSize + y * line;
    for (int x = 0; x < width; ++x, in += 3, to += 3) {
      to[0] = in[2];
      to[1] = in[1];
      to[2] = in[0];
    }
  }
  return bytes;
}

bool StoreFramePicture(const QString& folder, int number, const QImage& frame, TFrameMemory* memory) {
  if (frame.isNull()) return false;
  const QString name = FramePictureName(folder, number);
  const QImage rgb = frame.format() == QImage::Format_RGB888 ? frame : frame.convertToFormat(QImage::Format_RGB888);
  // A working store: written plainly, with no flush to the disk (the movie file made from it is
  // written whole). A FIFO in the picture's place is replaced, not waited on, and a full disk
  // leaves no part of a picture (nor an older one of this number) to be counted.
  // A spare picture of this number comes back to be written over (no file made, none freed).
  // A picture already at the name stays (it is written over); with no spare the move fails.
  ::renameat2(AT_FDCWD, QFile::encodeName(SparePictureFolder(folder) + QString::asprintf("%05d.bmp", number)).constData(),
              AT_FDCWD, QFile::encodeName(name).constData(), RENAME_NOREPLACE);
  if (!platform::WritePlainFileOver(name, FramePictureBytes(rgb))) return false;
  if (memory) memory->Keep(name, rgb);
  return true;
}

QImage LoadFramePicture(const QString& folder, int number, int boardWidth, int boardHeight, const TFrameMemory* memory) {
  const QString name = FramePictureName(folder, number);
  QImage picture = memory ? memory->Find(name) : QImage();
  // The picture loader opens it as a stored file (a FIFO in its place gives no frame) and bounds
  // what it reads by the picture's size.
  if (picture.isNull() && !render::LoadPicture(name, picture)) return {};
  if (picture.width() != boardWidth || picture.height() != boardHeight)
    picture = picture.scaled(boardWidth, boardHeight);
  return picture.convertToFormat(QImage::Format_RGB888);
}

}  // namespace movie
