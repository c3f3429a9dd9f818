#pragma once
// Text item files: the pages (or animation frames) rendered in the board's pixel format, then
// what the text editor needs to open the item again: its layout record and the rich text of
// each block.
//   page file ".dat":  TTextPageHeader (32), TTextLayoutRecord (256) at 32, the pages at 288;
//                      a divided form has a second header before its scrolling pages;
//   animation ".ani":  TBoardFileHeader (16), the frames at 16, the record behind the frames.
// In both, the rich-text blocks follow at DataSize + 256, one after the other, their sizes in
// the record.
#include <QByteArray>
#include <QRect>
#include <QString>

#include <array>
#include <vector>

#include "render/BoardFileHeader.h"

namespace render {

enum TTextFormKind : quint8 {
  FormKindBasic = 0,
  FormKindHoriImage = 1,  // left/right with a division picture
  FormKindHoriSplit = 2,  // left/right
  FormKindTextTriple = 3,
  FormKindVertImage = 4,  // top/bottom with a division picture
  FormKindVertSplit = 5,  // top/bottom
};

bool IsLeftRightForm(int formKind);  // 1, 2
bool IsTopBottomForm(int formKind);  // 4, 5

inline constexpr int MaxTextBlocks = 6;
inline constexpr int PictureNameBytes = 70;
inline constexpr int MaxBlockBytes = 0xFFFF;  // a block's size is stored in 16 bits

struct TTextBlockInfo {
  static constexpr int Size = 12;
  qint16 X = 0;
  qint16 Y = 0;
  quint16 Width = 0;
  quint16 Height = 0;
  quint8 Red = 0;
  quint8 Green = 0;
  quint8 Blue = 0;
  quint8 ProtocolFont = 0;  // bit 0: drawn with the board's own fonts

  bool UsesBoardFont() const { return (ProtocolFont & 1) != 0; }
  QByteArray Serialize() const;
  static TTextBlockInfo Parse(const QByteArray& bytes, int at);
};

struct TTextLayoutRecord {
  static constexpr int Size = 256;
  quint8 EditMode = 0;  // 0 text, 1 picture edit, 2 GIF edit (an ".ani" file)
  quint8 BackgroundOn = 0;
  quint8 BlockInput = 0;
  quint8 MainPictureFit = 0;      // 0 unscaled, 1 board size, 2 keep proportions
  quint8 DivisionPictureFit = 0;
  quint8 GifAllFrames = 0;
  std::array<quint8, 3> Reserved6{};
  quint8 FormKind = FormKindBasic;
  quint8 WidthMultiple = 1;
  quint8 HeightMultiple = 1;
  quint8 SplitSize = 0;
  quint8 BoardWidth = 0;
  quint8 BoardHeight = 0;
  quint8 ColorDepth = 2;
  std::array<quint8, PictureNameBytes> DivisionPictureName{};
  quint8 TextImageEntry = 0;
  quint8 BlockCount = 1;
  quint8 Byte88 = 0;
  // A block message file's own item values (a text page file keeps whatever its editor held):
  // the entry and exit pairs as effect group and direction codes (an exit group of 255 when none
  // is chosen), then list positions of the font size, speed and hold-time pickers.
  quint8 EntryEffect = 0;
  quint8 EntryDirection = 0;
  quint8 ExitEffect = 0;
  quint8 ExitDirection = 0;
  quint8 FontSizeIndex = 0;
  quint8 SpeedIndex = 0;     // into the 19 speed texts
  quint8 HoldTimeIndex = 0;  // into the 20 hold-time texts
  quint32 DataSize = 0;
  std::array<quint16, MaxTextBlocks> BlockSizes{};
  std::array<quint8, PictureNameBytes> BackgroundPictureName{};
  std::array<TTextBlockInfo, MaxTextBlocks> Blocks{};
  std::array<quint8, 2> Reserved254{};

  QByteArray Serialize() const;
  // Reads the first 256 bytes; a shorter input reads as zeros where it ends.
  static TTextLayoutRecord Parse(const QByteArray& bytes);

  // BlockCount with 0 read as 1, at most 6.
  int EffectiveBlockCount() const;
  // Pages of a basic form: HeightMultiple when above 1, else WidthMultiple (at least 1).
  int BasicPageCount() const;
  // The laid-out form: 1, 2, 4, 5 as they are, every other kind basic.
  int LayoutFormKind() const;
  // Offset of rich-text block n (1 to 6) in the file.
  qint64 BlockOffset(int n) const;
};

// A picture name field: at most 70 bytes, up to the first zero byte, in code page 949.
QString PictureName(const std::array<quint8, PictureNameBytes>& field);
// Stores a name's code-page bytes; false when they had to be cut to 70 bytes (cut without
// splitting a double-byte character).
bool SetPictureName(std::array<quint8, PictureNameBytes>& field, const QString& name);

struct TTextPageHeader {
  static constexpr int Size = 32;
  static constexpr quint8 PageFrameRate = 15;
  static constexpr quint8 PageFormatCode = 11;
  TBoardFileHeader Base;  // bytes 0-11 (its bytes 12-15 are the fields below)
  quint8 Divided = 0;
  quint16 PartLeft = 0;
  quint16 PartTop = 0;
  quint16 PartRight = 0;
  quint16 PartBottom = 0;
  quint32 NextHeaderOffset = 0;

  // A header for a part of frameTotal frames of width x height placed at (left, top) on the board.
  static TTextPageHeader ForPart(int frameTotal, int width, int height, int depth, bool divided, int left, int top);
  QByteArray Serialize() const;
  static bool Parse(const QByteArray& bytes, TTextPageHeader& header);
};

// One part of a page file: its header and where its frames come from in the composed picture.
struct TTextPagePart {
  TTextPageHeader Header;
  std::vector<QRect> Sources;  // each frame's region of the composed page
};

// How a page file is laid out for a record: the parts, their offsets and DataSize.
struct TTextPagePlan {
  std::vector<TTextPagePart> Parts;  // one part (basic) or two (divided)
  std::vector<qint64> FramesOffsets;  // file offset of each part's first frame
  quint32 DataSize = 0;
};
// W, H, S and the multiples come from the record; depth is the record's ColorDepth. A record
// read from a file can claim a board of up to 255 x 255 modules; one larger than the largest
// board (MaxBoardModulesWide x MaxBoardModulesHigh) gets a plan without parts, as does one
// whose data would not fit the 32-bit DataSize.
TTextPagePlan PlanTextPages(const TTextLayoutRecord& record);

// What a reader learns about a text data file without reading its frames.
struct TTextDataFileInfo {
  bool Animation = false;
  TTextPageHeader FirstHeader;   // animation: only Base is meaningful
  bool HasSecondHeader = false;
  TTextPageHeader SecondHeader;
  TTextLayoutRecord Layout;
  qint64 RecordOffset = 0;
  std::vector<qint64> FramesOffsets;  // per part
  std::vector<int> FrameCounts;
  std::vector<qint64> FrameSizes;
  qint64 FileLength = 0;
};

// True for names whose extension is ".ani" (without regard to case).
bool IsAnimationFileName(const QString& path);

// Reads headers and record of a text data file and checks every size and offset they give against
// the file's length. On failure returns false with a message for the operator; nothing is
// written to the file either way.
bool ReadTextDataFileInfo(const QString& path, TTextDataFileInfo& info, QString* error);
// Reads frame k of part p; false (with a message) when it does not lie inside the file.
bool ReadTextDataFrame(const QString& path, const TTextDataFileInfo& info, int part, int k, QByteArray& frame,
                       QString* error);
// Reads rich-text block n (1 to BlockCount); false (with a message) when it runs past the file.
bool ReadTextDataBlock(const QString& path, const TTextDataFileInfo& info, int n, QByteArray& block, QString* error);

}  // namespace render
