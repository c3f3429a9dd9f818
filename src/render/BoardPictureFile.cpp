/*
 * Reads frames out of board files, checking the header before its numbers are used for offsets or
 * buffer sizes. ReadBoardFileFrame opens a file for a single frame; TBoardFrameFile keeps it open
 * and holds the frame read last, for callers that step through many. ReadFirstPages collects the
 * first frame of one or two areas of a text data file, with their positions, and PaintFirstPages
 * draws what it collected.
 */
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

// countedFrames chooses the rules: when true, the frame is limited to one board height and index
// to FrameTotal; when false, three board heights are allowed and the file's length alone bounds
// index. Use out on success, as a failure can leave its header filled in.
bool ReadBoardFileFrame(const QString& path, int index, bool countedFrames, TBoardFileFrame& out, QString* error,
                        bool* damaged) {
  out = TBoardFileFrame{};
  if (damaged) *damaged = false;
  const QString name = QFileInfo(path).fileName();
  QFile file(path);
  if (!platform::OpenStoredFile(file)) return Fail(error, lang::TextInForce("RenderCannotOpen").arg(name));
  // Set ahead of the content checks, so a failure after the open leaves damaged true without each
  // return having to set it. A file that could not be opened is not called damaged.
  if (damaged) *damaged = true;
  if (!TBoardFileHeader::Parse(file.read(TBoardFileHeader::Size), out.header))
    return Fail(error, lang::TextInForce("RenderNoHeader").arg(name));
  const TBoardFileHeader& h = out.header;
  QString why;
  // These come before FrameSize is used, so the buffer read below stays within three board
  // heights.
  if (!CheckFrameDepth(h, &why) || !CheckFrameSize(h, countedFrames ? 1 : MaxPictureBoardHeights, &why))
    return Fail(error, name + ": " + why);
  if (index < 0 || (countedFrames && index >= h.FrameTotal))
    return Fail(error, lang::TextInForce("RenderNoSuchFrame").arg(name).arg(h.FrameTotal).arg(index + 1));
  const qint64 size = h.FrameSize();
  const qint64 offset = TBoardFileHeader::Size + qint64(index) * size;
  // For index 2 and frames of 1000 bytes, offset is 2016 and the file must reach 3016. The texts
  // count frames from one, hence index + 1.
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

bool TBoardFrameFile::Open(const QString& path, QString* error, bool* damaged) {
  Close();
  if (damaged) *damaged = false;
  // The log lines name the file by its path: the stored-file opener opens it by descriptor.
  name_ = QFileInfo(path).fileName();
  if (!file_.Open(path)) return Fail(error, lang::TextInForce("RenderCannotOpen").arg(name_));
  if (damaged) *damaged = true;
  QByteArray head;
  // Asking for no more than the file holds lets a file under 16 bytes reach Parse, which then
  // refuses it as having no header.
  if (!file_.ReadAt(0, qMin<qint64>(TBoardFileHeader::Size, file_.Size()), head) ||
      !TBoardFileHeader::Parse(head, header_)) {
    Close();
    return Fail(error, lang::TextInForce("RenderNoHeader").arg(name_));
  }
  QString why;
  // All frames are checked against the file length once, here, so Frame need only compare index
  // with FrameTotal.
  if (!CheckFrameDepth(header_, &why) || !CheckFrameSizes(header_, TBoardFileHeader::Size, file_.Size(), 1, &why)) {
    // Close resets the header but not name_, which the message still needs.
    Close();
    return Fail(error, name_ + ": " + why);
  }
  if (damaged) *damaged = false;
  return true;
}

void TBoardFrameFile::Close() {
  file_.Close();
  header_ = TBoardFileHeader{};
  frame_ = QByteArray();
  // Without this, Frame(0) after opening another file would return the previous file's picture.
  held_ = -1;
}

// The result points to the one buffer of this object: it holds until a different frame is asked
// for or the file is closed or reopened.
const QByteArray* TBoardFrameFile::Frame(int index, QString* error) {
  if (!IsOpen() || index < 0 || index >= header_.FrameTotal) {
    Fail(error, lang::TextInForce("RenderNoSuchFrame").arg(name_).arg(header_.FrameTotal).arg(index + 1));
    return nullptr;
  }
  if (index == held_) return &frame_;
  // The read goes into the held buffer itself, so it belongs to no index until the read has
  // succeeded. Otherwise a failed read could later pass for the old frame.
  held_ = -1;
  const qint64 size = header_.FrameSize();  // within the largest board
  if (!file_.ReadAt(TBoardFileHeader::Size + qint64(index) * size, qsizetype(size), frame_)) {
    Fail(error, lang::TextInForce("RenderCannotRead").arg(name_) + ": " + file_.ErrorString());
    return nullptr;
  }
  held_ = index;
  return &frame_;
}

// Returns up to size bytes after the last frame, fewer when the file ends sooner. With ten frames
// of 1000 bytes in a file of 10100, reading starts at 10016 and gives at most 84. A closed file,
// nothing behind the frames or a failed read gives an empty array.
QByteArray TBoardFrameFile::ReadBehindFrames(qsizetype size) {
  const qint64 at = TBoardFileHeader::Size + qint64(header_.FrameTotal) * header_.FrameSize();
  QByteArray bytes;
  if (!IsOpen() || at >= file_.Size() || !file_.ReadAt(at, qsizetype(qMin<qint64>(size, file_.Size() - at)), bytes))
    return {};
  return bytes;
}

// A failure on the second area leaves the first already in pages, so use pages when the result is
// true.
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
  // A second area needs both a form other than the basic one and a second header; otherwise the
  // file is read as one area.
  const bool divided = form != FormKindBasic && info.HasSecondHeader;
  const int areas = divided ? 2 : 1;
  for (int part = 0; part < areas; ++part) {
    TPageArea area;
    if (!ReadTextDataFrame(path, info, part, 0, area.frame, error)) return false;
    const TBoardFileHeader& h = part == 0 ? info.FirstHeader.Base : info.SecondHeader.Base;
    area.width = h.Width;
    area.height = h.Height;
    if (part == 1) {
      // SplitSize is the second area's extent in modules, measured from the right or bottom edge:
      // on a board 10 modules wide with a split of 3, it starts 7 modules from the left.
      const int s = r.SplitSize;
      area.at = IsLeftRightForm(form) ? QPoint((r.BoardWidth - s) * ModulePixels, 0)
                                      : QPoint(0, (r.BoardHeight - s) * ModulePixels);
    }
    pages.areas.push_back(area);
  }
  return true;
}

// Both areas are painted with the depth taken from the first header.
void PaintFirstPages(QImage& target, const TFirstPages& pages, int zoom, bool swapRedGreen, bool keepUnderBlack) {
  for (const TPageArea& a : pages.areas)
    PaintBoardFrame(target, a.frame, 0, a.width, a.height, pages.depth, swapRedGreen, a.at.x(), a.at.y(), zoom,
                    keepUnderBlack);
}

}  // namespace render
