#pragma once
// The item files a schedule names, as the schedule reads them: whether they exist, their size and
// the layout record of text items (256 bytes at offset 32 of a .dat; after the frames of an .ani).
// A count over a list probes each file once per change: the cache is cleared when a command that
// changes the list starts, so files edited between commands are seen anew, and a count made
// between changes reuses what the last change found. Whoever knows files changed otherwise (an
// editor saved one) calls Invalidate().
#include <QByteArray>
#include <QHash>
#include <QString>

inline constexpr int kLayoutRecordSize = 256;
inline constexpr int kTextPageHeaderSize = 32;
inline constexpr int kBoardFileHeaderSize = 16;

struct TItemFileInfo {
  bool exists = false;
  bool readable = false;  // opened and its layout area read
  qint64 size = 0;
  QByteArray layout;      // 256 bytes from offset 32, zero where the file is shorter
  bool read = false;      // probed whole; else only exists is known (see TItemFileCache::Exists)
};

// Pages of a text item by its layout record: 1 for the vertical split forms 4 and 5, else the
// horizontal screen multiple (byte 10, 0 to 255).
int LayoutRecordPages(const QByteArray& layout);

// Reads the layout record of a .dat (offset 32) into layout, zero-filled past the file's end.
bool ReadDatLayoutRecord(const QString& path, QByteArray* layout);
// Reads the layout record of an .ani: after the 16-byte header and the frames it describes.
bool ReadAniLayoutRecord(const QString& path, QByteArray* layout);
// The picture size and colour format of a board picture file (.img) from its 16-byte header
// (width at 4, height at 6, colour depth at 8), read without opening the file for writing; false
// when it cannot be read or is shorter than the header.
struct TBoardPictureHeader {
  int width = 0, height = 0, colourDepth = 0;
};
bool ReadBoardPictureHeader(const QString& path, TBoardPictureHeader* header);
// A picture the program can read (PNG, GIF, JPEG) under a name the lists take for no picture
// (.bmp, .jpg and .img are theirs): by its extension (.png, .gif, .jpeg, .jpe) or by its first
// bytes. Read as a text page, its bytes would be taken for a layout record.
bool IsUnlistedPictureFile(const QString& path);
// Board pages of a movie file: its size div (width x height x 64), the size of one screen at
// two bits a pixel.
qint64 MoviePages(qint64 fileSize, int moduleWidth, int moduleHeight);

class TItemFileCache {
 public:
  // One change of the list: probes are kept while it runs (nested batches share the outer one),
  // and the first probe of a new change sees the files anew.
  class TBatch {
   public:
    explicit TBatch(TItemFileCache& cache) : cache_(cache) {
      if (cache_.batchDepth_++ == 0) cache_.Invalidate();
    }
    ~TBatch() { --cache_.batchDepth_; }
    TBatch(const TBatch&) = delete;
    TBatch& operator=(const TBatch&) = delete;

   private:
    TItemFileCache& cache_;
  };

  // The file at path (looked up without regard to letter case), probed once until Invalidate().
  const TItemFileInfo& Probe(const QString& path);
  // Whether something is at path, as Probe finds it, without opening it: the cells of pictures
  // and board pictures need no more (a list adds a hundred at once).
  bool Exists(const QString& path);
  void Invalidate() {
    files_.clear();
    ++generation_;
  }
  int ProbeCount() const { return probes_; }
  // Changes with every Invalidate(): what was learnt from probes under one generation holds for it.
  quint64 Generation() const { return generation_; }
  // Room for files probes, so that a list's probes do not grow the cache step by step.
  void Reserve(qsizetype files) { files_.reserve(files); }

 private:
  QHash<QString, TItemFileInfo> files_;
  quint64 generation_ = 0;
  int probes_ = 0;
  int batchDepth_ = 0;
};
