#include "movie/FramePictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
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
  // Read-only entries are made writable first, as a plain delete would refuse them.
  const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& e : entries) {
    if (e.isDir() && !e.isSymLink()) {
      DeleteFolderTree(e.absoluteFilePath());
      continue;
    }
    QFile::setPermissions(e.absoluteFilePath(), QFile::permissions(e.absoluteFilePath()) | QFile::WriteOwner);
    QFile::remove(e.absoluteFilePath());
  }
  dir.rmdir(dir.absolutePath());
}

bool StoreFramePicture(const QString& folder, int number, const QImage& frame) {
  if (frame.isNull()) return false;
  const QString name = FramePictureName(folder, number);
  const QImage rgb = frame.format() == QImage::Format_RGB888 ? frame : frame.convertToFormat(QImage::Format_RGB888);
  // Through the writer: a FIFO in the picture's place cannot hold the capture up, and a full disk
  // leaves no part of a picture behind.
  if (platform::WriteImageWhole(name, rgb, "bmp")) return true;
  QFile::remove(name);  // an older picture of this number must not be counted with the new ones
  return false;
}

QImage LoadFramePicture(const QString& folder, int number, int boardWidth, int boardHeight) {
  // The picture loader opens it as a stored file (a FIFO in its place gives no frame) and bounds
  // what it reads by the picture's size.
  QImage picture;
  if (!render::LoadPicture(FramePictureName(folder, number), picture)) return {};
  if (picture.width() != boardWidth || picture.height() != boardHeight)
    picture = picture.scaled(boardWidth, boardHeight);
  return picture.convertToFormat(QImage::Format_RGB888);
}

}  // namespace movie
