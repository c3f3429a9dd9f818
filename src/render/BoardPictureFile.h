#pragma once
// Reading pictures the previews show from the boards' own files, frame by frame and never past
// their end:
//   board picture ".img", movie ".frm", animation ".ani" (and ".nor", ".norel"): the 16-byte
//   TBoardFileHeader (width 4-5, height 6-7, depth 8), the frames from offset 16;
//   page file ".dat": the first page of each area, placed where the board shows it.
// Files are only opened for reading.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QString>

#include <vector>

#include "platform/StoredFile.h"
#include "render/BoardFileHeader.h"
#include "render/TextDataFile.h"

namespace render {

// One frame of a board picture, animation or movie file.
struct TBoardFileFrame {
  TBoardFileHeader header;
  QByteArray frame;  // header.FrameSize() bytes
};

// Reads the header and frame `index` (from 0), and only that frame. countedFrames: the header's
// frame count must hold the frame (movies and animations, frames of at most the largest board); a
// board picture is read by its size alone (at most three board heights high). False with a reason
// for the operator when the file cannot be opened, or (damaged, when given, set) is shorter than
// its header, gives a size of zero or larger than any board or a colour depth none has, or does
// not hold the whole frame.
bool ReadBoardFileFrame(const QString& path, int index, bool countedFrames, TBoardFileFrame& out, QString* error,
                        bool* damaged = nullptr);

// An animation or movie file played a frame at a time: the header is checked when it opens, and
// a frame is read from the file only when it is asked for, so one frame is held whatever the
// file's length and the first frame of a long file comes as soon as that of a short one.
class TBoardFrameFile {
 public:
  // Opens path and checks its header. False with a reason naming the file when it cannot be
  // opened, or (damaged, when given, set) is shorter than its header, gives frames of no size,
  // larger than any board or of a colour depth none has, or counts more frames than it holds.
  bool Open(const QString& path, QString* error, bool* damaged = nullptr);
  void Close();
  bool IsOpen() const { return file_.IsOpen(); }
  const QString& Name() const { return name_; }  // the file's name, without its folder
  const TBoardFileHeader& Header() const { return header_; }
  // Frame index (0 to FrameTotal - 1), read from the file unless it is the one held. Null, with
  // the reason, when it cannot be read (the file was cut after it was opened).
  const QByteArray* Frame(int index, QString* error = nullptr);
  // Up to size bytes behind the last frame (an animation's layout record); fewer where the file ends.
  QByteArray ReadBehindFrames(qsizetype size);
  // What has been read of the file since it was opened.
  qint64 BytesRead() const { return file_.BytesRead(); }

 private:
  platform::TStoredFileReader file_;
  TBoardFileHeader header_;
  QString name_;
  QByteArray frame_;
  int held_ = -1;
};

// One area of a page file with its first page and where the area lies on the board (in LEDs).
struct TPageArea {
  QByteArray frame;
  int width = 0, height = 0;
  QPoint at;
};

struct TFirstPages {
  int depth = 0;  // the header's colour depth (it wins over the record's)
  TTextLayoutRecord layout;
  std::vector<TPageArea> areas;  // one (whole board) or two (divided forms: fixed area, then pages)
};

// Reads the first page of every area of a page file. The fixed area of a divided form is on the
// left or at the top, its pages' area on the right (from column (W - S) x 16) or at the bottom
// (from row (H - S) x 16), as the board shows them. False with a reason when the file is no page
// file this reader can use: unreadable, cut short (every offset is checked against the file) or
// with a layout of no size (screen multiple, width and height all 0).
bool ReadFirstPages(const QString& path, TFirstPages& pages, QString* error);

// Paints the areas into target with the board's top-left LED at target pixel (0, 0), each LED a
// zoom x zoom square (keepUnderBlack: dark LEDs leave the target as it is).
void PaintFirstPages(QImage& target, const TFirstPages& pages, int zoom, bool swapRedGreen,
                     bool keepUnderBlack = false);

}  // namespace render
