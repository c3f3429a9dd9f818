#include "render/BoardPictureFile.h"

#include <QFile>
#include <QFileInfo>

#include "lang/ProgramTexts.h"
#include "render/BoardPixelBuffer.h"
#include "platform/StoredFile.h"

namespace render {
namespace {

bool Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool ReadBoardFileFrame(const QString& path, int index, bool countedFrames, TBoardFileFrame& out, QString* error,
                        bool* damaged) {
  out = TBoardFileFrame{};
  if (damaged) *damaged = false;
  const QString name = QFileInfo(path).fileName();
  QFile file(path);
  if (!platform::OpenStoredFile(file)) return Fail(error, lang::TextInForce("RenderCannotOpen").arg(name));
  if (damaged) *damaged = true;
  if (!TBoardFileHeader::Parse(file.read(TBoardFileHeader::Size), out.header))
    return Fail(error, lang::TextInForce("RenderNoHeader").arg(name));
  const TBoardFileHeader& h = out.header;
  QString why;
  if (!CheckFrameSize(h, countedFrames ? 1 : MaxPictureBoardHeights, &why)) return Fail(error, name + ": " + why);
  if (index < 0 || (countedFrames && index >= h.FrameTotal))
    return Fail(error, lang::TextInForce("RenderNoSuchFrame").arg(name).arg(h.FrameTotal).arg(index + 1));
  const qint64 size = h.FrameSize();
  const qint64 offset = TBoardFileHeader::Size + qint64(index) * size;
  if (offset + size > file.size() || !file.seek(offset))
    return Fail(error, lang::TextInForce("RenderFrameCut")
                           .arg(name)
                           .arg(index + 1)
                           .arg(offset + size)
                           .arg(file.size()));
  out.frame = file.read(size);
  if (out.frame.size() != size) return Fail(error, lang::TextInForce("RenderCannotRead").arg(name));
  if (damaged) *damaged = false;
  return true;
}

bool ReadBoardFileFrames(QFile& file, TBoardFileHeader& header, QByteArray& frames, QString* error) {
  frames.clear();
  const QString name = QFileInfo(file.fileName()).fileName();
  if (!TBoardFileHeader::Parse(file.read(TBoardFileHeader::Size), header))
    return Fail(error, lang::TextInForce("RenderNoHeader").arg(name));
  QString why;
  if (!CheckFrameSizes(header, TBoardFileHeader::Size, file.size(), 1, &why)) return Fail(error, name + ": " + why);
  frames = file.read(qint64(header.FrameTotal) * header.FrameSize());
  if (frames.size() != qint64(header.FrameTotal) * header.FrameSize()) {
    frames.clear();
    return Fail(error, lang::TextInForce("RenderCannotRead").arg(name));
  }
  return true;
}

bool ReadFirstPages(const QString& path, TFirstPages& pages, QString* error) {
  pages = TFirstPages{};
  TTextDataFileInfo info;
  if (!ReadTextDataFileInfo(path, info, error)) return false;
  const TTextLayoutRecord& r = info.Layout;
  if (r.WidthMultiple == 0 && r.BoardWidth == 0 && r.BoardHeight == 0)
    return Fail(error, lang::TextInForce("RenderNoLayoutSize").arg(QFileInfo(path).fileName()));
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
