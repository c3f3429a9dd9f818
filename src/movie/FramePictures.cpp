#include "movie/FramePictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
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
  // Every stored and loaded frame asks for its name: the five digits are put down directly.
  if (number < 0 || number > 99999) return WithSlash(folder) + QString::asprintf("%05d.bmp", number);
  QString name = WithSlash(folder);
  const qsizetype at = name.size();
  name.resize(at + 9);
  QChar* out = name.data() + at;
  for (int i = 4; i >= 0; --i, number /= 10) out[i] = QChar(u'0' + number % 10);
  out[5] = u'.';
  out[6] = u'b';
  out[7] = u'm';
  out[8] = u'p';
  return name;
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

int ReuseSparePictures(const QString& folder) {
  if (NoFolder(folder)) return 0;
  const QString spare = SparePictureFolder(folder);
  DIR* listing = ::opendir(QFile::encodeName(spare).constData());
  if (!listing) return 0;
  // The names must be exactly 00000.bmp ... of plain files: anything else keeps the spare folder
  // aside, where the capture takes its pictures back one by one.
  std::vector<bool> seen;
  bool ours = true;
  while (const dirent* e = ::readdir(listing)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    int number = 0;
    ours = ours && name.size() == 9 && name.substr(5) == ".bmp" && (e->d_type == DT_REG || e->d_type == DT_UNKNOWN);
    for (size_t i = 0; ours && i < 5; ++i) {
      ours = name[i] >= '0' && name[i] <= '9';
      number = number * 10 + (name[i] - '0');
    }
    if (!ours) break;
    if (seen.size() <= size_t(number)) seen.resize(size_t(number) + 1, false);
    seen[size_t(number)] = true;
  }
  ::closedir(listing);
  if (!ours || seen.empty() || std::find(seen.begin(), seen.end(), false) != seen.end()) return 0;
  // The empty folder goes (rmdir refuses one that holds anything) and the spare one takes its
  // name; should the move fail, the empty folder is made again.
  const QByteArray target = QFile::encodeName(WithSlash(folder).chopped(1));
  if (::rmdir(target.constData()) != 0) return 0;
  if (::rename(QFile::encodeName(spare.chopped(1)).constData(), target.constData()) != 0) {
    ::mkdir(target.constData(), 0777);
    return 0;
  }
  return static_cast<int>(seen.size());
}

void SettleFramePictures(const QString& folder, int count, int reused) {
  if (NoFolder(folder) || count >= reused) return;
  const QString spare = SparePictureFolder(folder);
  QDir().mkpath(spare);
  for (int n = std::max(count, 0); n < reused; ++n) {
    const QByteArray from = QFile::encodeName(FramePictureName(folder, n));
    if (std::rename(from.constData(), QFile::encodeName(FramePictureName(spare, n)).constData()) != 0)
      ::unlink(from.constData());
  }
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

namespace {
// The bitmap of a 24-bit frame into bytes, which keep their room from one frame to the next.
void PutFramePictureBytes(const QImage& rgb, QByteArray& bytes) {
  constexpr int kHeaderSize = 14 + 40;  // the file's header, then the picture's
  const int width = rgb.width(), height = rgb.height();
  const qsizetype line = (qsizetype(width) * 3 + 3) & ~qsizetype(3);
  const qsizetype pixels = line * height;
  bytes.resize(kHeaderSize + pixels);
  uchar* out = reinterpret_cast<uchar*>(bytes.data());
  std::fill_n(out, kHeaderSize, uchar(0));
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
  const uchar* const rows = rgb.constBits();
  const qsizetype rowBytes = rgb.bytesPerLine();
  for (int y = 0; y < height; ++y) {
    const uchar* in = rows + (height - 1 - y) * rowBytes;
    uchar* to = out + kHeaderSize + y * line;
    for (int x = 0; x < width; ++x, in += 3, to += 3) {
      to[0] = in[2];
      to[1] = in[1];
      to[2] = in[0];
    }
    std::fill(to, out + kHeaderSize + (y + 1) * line, uchar(0));  // the row's padding
  }
}
}  // namespace

QByteArray FramePictureBytes(const QImage& rgb) {
  QByteArray bytes;
  PutFramePictureBytes(rgb, bytes);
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
  ::renameat2(AT_FDCWD, QFile::encodeName(FramePictureName(SparePictureFolder(folder), number)).constData(),
              AT_FDCWD, QFile::encodeName(name).constData(), RENAME_NOREPLACE);
  // One buffer for the bytes of every picture the capture stores: a picture-sized block made and
  // freed for each frame costs the allocator more than the copy.
  thread_local QByteArray bytes;
  PutFramePictureBytes(rgb, bytes);
  if (!platform::WritePlainFileOver(name, bytes)) return false;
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
