#include "render/BoardPictureFile.h"

#include <QFile>
#include <QFileInfo>

#include "render/BoardPixelBuffer.h"
#include "platform/StoredFile.h"

namespace render {
namespace {

bool Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool ReadBoardFileFrame(const QString& path, int index, bool countedFrames, TBoardFileFrame& out, QString* error) {
  out = TBoardFileFrame{};
  const QString name = QFileInfo(path).fileName();
  QFile file(path);
  if (!platform::OpenStoredFile(file)) return Fail(error, QStringLiteral("%1 cannot be opened").arg(name));
  if (!TBoardFileHeader::Parse(file.read(TBoardFileHeader::Size), out.header))
    return Fail(error, QStringLiteral("%1 is too short for a header").arg(name));
  const TBoardFileHeader& h = out.header;
  if (h.Width == 0 || h.Height == 0)
    return Fail(error, QStringLiteral("%1: the header gives a frame size of %2 x %3").arg(name).arg(h.Width).arg(h.Height));
  if (index < 0 || (countedFrames && index >= h.FrameTotal))
    return Fail(error, QStringLiteral("%1 holds %2 frames, not frame %3").arg(name).arg(h.FrameTotal).arg(index + 1));
  const qint64 size = h.FrameSize();
  const qint64 offset = TBoardFileHeader::Size + qint64(index) * size;
  if (offset + size > file.size() || !file.seek(offset))
    return Fail(error, QStringLiteral("%1 is cut short: frame %2 needs %3 bytes, the file has %4")
                           .arg(name)
                           .arg(index + 1)
                           .arg(offset + size)
                           .arg(file.size()));
  out.frame = file.read(size);
  if (out.frame.size() != size) return Fail(error, QStringLiteral("%1 cannot be read").arg(name));
  return true;
}

bool ReadFirstPages(const QString& path, TFirstPages& pages, QString* error) {
  pages = TFirstPages{};
  TTextDataFileInfo info;
  if (!ReadTextDataFileInfo(path, info, error)) return false;
  const TTextLayoutRecord& r = info.Layout;
  if (r.WidthMultiple == 0 && r.BoardWidth == 0 && r.BoardHeight == 0)
    return Fail(error, QStringLiteral("%1 has a layout of no size").arg(QFileInfo(path).fileName()));
  pages.depth = info.FirstHeader.Base.ColorDepth;
  pages.layout = r;
  const int form = r.LayoutFormKind();
  const bool divided = form != FormKindBasic && info.HasSecondHeader;
  const int areas = divided ? 2 : 1;
  for (int part = 0; part < areas; ++part) {
    TPageArea area;
    if (!ReadTextDataFrame(path, info, part, 0, area.frame, error)) return false;
    const TBoardFileHeader& h = part == 0 ? info.FirstHeader.Base : info.SecondHeader.Base;
    area.width = h.Width;
    area.height = h.Height;
    if (part == 1) {
      const int s = r.SplitSize;
      area.at = IsLeftRightForm(form) ? QPoint((r.BoardWidth - s) * ModulePixels, 0)
                                      : QPoint(0, (r.BoardHeight - s) * ModulePixels);
    }
    pages.areas.push_back(area);
  }
  return true;
}

void PaintFirstPages(QImage& target, const TFirstPages& pages, int zoom, bool swapRedGreen, bool keepUnderBlack) {
  for (const TPageArea& a : pages.areas)
    PaintBoardFrame(target, a.frame, 0, a.width, a.height, pages.depth, swapRedGreen, a.at.x(), a.at.y(), zoom,
                    keepUnderBlack);
}

}  // namespace render
