/*
 * Lays out, writes and reads the binary parts of a text item file in memory and on disk. Serialize
 * and Parse methods move records and headers to and from fixed byte offsets, so each pair must
 * change together. PlanTextPages turns a layout record into parts, frame regions and offsets,
 * while ReadTextDataFileInfo goes the other way and gathers the same offsets from an existing
 * file. ReadTextDataFrame and ReadTextDataBlock then work from that gathered info, so it must come
 * first and belong to the same path. Both sides rest on one relation: the rich-text blocks start
 * at DataSize plus the record's 256 bytes.
 */
#include "render/TextDataFile.h"

#include <cstring>

#include <QFile>
#include <QFileInfo>

#include <limits>

#include "lang/ProgramTexts.h"
#include "platform/CodePage.h"
#include "platform/StoredFile.h"
#include "render/BoardPixelBuffer.h"

namespace render {
namespace {

// Lets a caller report and leave in one statement, as it returns false every time. A null error
// drops the reason.
bool Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

// Writes into bytes that exist already: b must reach at least at + N, which the callers ensure by
// creating the whole record first.
template <size_t N>
void PutBytes(QByteArray& b, int at, const std::array<quint8, N>& bytes) {
  for (size_t i = 0; i < N; ++i) b[at + static_cast<int>(i)] = static_cast<char>(bytes[i]);
}

// The length comes from the array type, so b must hold N bytes from at on; nothing is checked
// here.
template <size_t N>
void GetBytes(const QByteArray& b, int at, std::array<quint8, N>& bytes) {
  std::memcpy(bytes.data(), b.constData() + at, N);
}

// The range is compared with the file's length before reading, so a size taken from a damaged
// header can't ask for more than the file holds. A range outside leaves bytes as it was; a read
// that comes up short has already replaced it, yet still returns false.
bool ReadAt(QFile& file, qint64 offset, qint64 size, QByteArray& bytes) {
  if (offset < 0 || offset + size > file.size() || !file.seek(offset)) return false;
  bytes = file.read(size);
  return bytes.size() == size;
}

}  // namespace

bool IsLeftRightForm(int formKind) { return formKind == FormKindHoriImage || formKind == FormKindHoriSplit; }
bool IsTopBottomForm(int formKind) { return formKind == FormKindVertImage || formKind == FormKindVertSplit; }

// X and Y are signed but stored as 16-bit patterns: -5 goes out as 65531, and Parse casts it back
// to -5.
QByteArray TTextBlockInfo::Serialize() const {
  QByteArray b(Size, '\0');
  PutU16(b, 0, static_cast<quint16>(X));
  PutU16(b, 2, static_cast<quint16>(Y));
  PutU16(b, 4, Width);
  PutU16(b, 6, Height);
  b[8] = static_cast<char>(Red);
  b[9] = static_cast<char>(Green);
  b[10] = static_cast<char>(Blue);
  b[11] = static_cast<char>(ProtocolFont);
  return b;
}

// Needs 12 bytes from at on. The layout record's Parse guarantees this by padding its input to 256
// bytes first.
TTextBlockInfo TTextBlockInfo::Parse(const QByteArray& bytes, int at) {
  TTextBlockInfo info;
  info.X = static_cast<qint16>(GetU16(bytes, at));
  info.Y = static_cast<qint16>(GetU16(bytes, at + 2));
  info.Width = GetU16(bytes, at + 4);
  info.Height = GetU16(bytes, at + 6);
  info.Red = quint8(bytes[at + 8]);
  info.Green = quint8(bytes[at + 9]);
  info.Blue = quint8(bytes[at + 10]);
  info.ProtocolFont = quint8(bytes[at + 11]);
  return info;
}

// The offsets leave no gaps: the first name takes 16 to 85, six block sizes 100 to 111, the second
// name 112 to 181, six block infos 182 to 253, and the last two reserved bytes end the record at
// 256. Widening one field would shift everything behind it and make existing files unreadable.
QByteArray TTextLayoutRecord::Serialize() const {
  QByteArray b(Size, '\0');
  b[0] = static_cast<char>(EditMode);
  b[1] = static_cast<char>(BackgroundOn);
  b[2] = static_cast<char>(BlockInput);
  b[3] = static_cast<char>(MainPictureFit);
  b[4] = static_cast<char>(DivisionPictureFit);
  b[5] = static_cast<char>(GifAllFrames);
  // Reserved bytes are carried through unchanged, so a record that is read and written again keeps
  // them.
  PutBytes(b, 6, Reserved6);
  b[9] = static_cast<char>(FormKind);
  b[10] = static_cast<char>(WidthMultiple);
  b[11] = static_cast<char>(HeightMultiple);
  b[12] = static_cast<char>(SplitSize);
  b[13] = static_cast<char>(BoardWidth);
  b[14] = static_cast<char>(BoardHeight);
  b[15] = static_cast<char>(ColorDepth);
  PutBytes(b, 16, DivisionPictureName);
  b[86] = static_cast<char>(TextImageEntry);
  b[87] = static_cast<char>(BlockCount);
  b[88] = static_cast<char>(Byte88);
  b[89] = static_cast<char>(EntryEffect);
  b[90] = static_cast<char>(EntryDirection);
  b[91] = static_cast<char>(ExitEffect);
  b[92] = static_cast<char>(ExitDirection);
  b[93] = static_cast<char>(FontSizeIndex);
  b[94] = static_cast<char>(SpeedIndex);
  b[95] = static_cast<char>(HoldTimeIndex);
  PutU32(b, 96, DataSize);
  for (int i = 0; i < MaxTextBlocks; ++i) PutU16(b, 100 + 2 * i, BlockSizes[i]);
  PutBytes(b, 112, BackgroundPictureName);
  for (int i = 0; i < MaxTextBlocks; ++i) b.replace(182 + TTextBlockInfo::Size * i, TTextBlockInfo::Size, Blocks[i].Serialize());
  PutBytes(b, 254, Reserved254);
  return b;
}

TTextLayoutRecord TTextLayoutRecord::Parse(const QByteArray& bytes) {
  // Read in place when whole (a list's counts read a record for each text row); a shorter record
  // reads as zeros where it ends.
  QByteArray padded;
  // padded is declared outside this branch because b may refer to it until the function returns.
  if (bytes.size() < Size) {
    padded = bytes;
    padded.resize(Size, '\0');
  }
  const QByteArray& b = bytes.size() < Size ? padded : bytes;
  TTextLayoutRecord r;
  r.EditMode = quint8(b[0]);
  r.BackgroundOn = quint8(b[1]);
  r.BlockInput = quint8(b[2]);
  r.MainPictureFit = quint8(b[3]);
  r.DivisionPictureFit = quint8(b[4]);
  r.GifAllFrames = quint8(b[5]);
  GetBytes(b, 6, r.Reserved6);
  r.FormKind = quint8(b[9]);
  r.WidthMultiple = quint8(b[10]);
  r.HeightMultiple = quint8(b[11]);
  r.SplitSize = quint8(b[12]);
  r.BoardWidth = quint8(b[13]);
  r.BoardHeight = quint8(b[14]);
  r.ColorDepth = quint8(b[15]);
  GetBytes(b, 16, r.DivisionPictureName);
  r.TextImageEntry = quint8(b[86]);
  r.BlockCount = quint8(b[87]);
  r.Byte88 = quint8(b[88]);
  r.EntryEffect = quint8(b[89]);
  r.EntryDirection = quint8(b[90]);
  r.ExitEffect = quint8(b[91]);
  r.ExitDirection = quint8(b[92]);
  r.FontSizeIndex = quint8(b[93]);
  r.SpeedIndex = quint8(b[94]);
  r.HoldTimeIndex = quint8(b[95]);
  r.DataSize = GetU32(b, 96);
  for (int i = 0; i < MaxTextBlocks; ++i) r.BlockSizes[i] = GetU16(b, 100 + 2 * i);
  GetBytes(b, 112, r.BackgroundPictureName);
  for (int i = 0; i < MaxTextBlocks; ++i) r.Blocks[i] = TTextBlockInfo::Parse(b, 182 + TTextBlockInfo::Size * i);
  GetBytes(b, 254, r.Reserved254);
  return r;
}

// Keeps block numbers within the six-entry arrays whatever the stored byte claims: 0 gives 1, 4
// gives 4, 200 gives 6.
int TTextLayoutRecord::EffectiveBlockCount() const {
  if (BlockCount == 0) return 1;
  return std::min<int>(BlockCount, MaxTextBlocks);
}

// The two multiples are not multiplied: a height of 2 with a width of 3 gives 2 pages, one below
// the other. The width counts only when the height is 0 or 1.
int TTextLayoutRecord::BasicPageCount() const {
  if (HeightMultiple > 1) return HeightMultiple;
  return std::max<int>(WidthMultiple, 1);
}

int TTextLayoutRecord::LayoutFormKind() const {
  return IsLeftRightForm(FormKind) || IsTopBottomForm(FormKind) ? int(FormKind) : int(FormKindBasic);
}

// Adds up the sizes of the blocks before n. With DataSize 2032 and sizes 100 and 50, block 1 is at
// 2288 and block 2 at 2388. Passing the block count plus one gives the end of the last block,
// which the file check uses.
qint64 TTextLayoutRecord::BlockOffset(int n) const {
  qint64 offset = qint64(DataSize) + Size;
  for (int i = 0; i < n - 1 && i < MaxTextBlocks; ++i) offset += BlockSizes[i];
  return offset;
}

// A name that fills all 70 bytes has no terminating zero, so the end of the field ends it too.
QString PictureName(const std::array<quint8, PictureNameBytes>& field) {
  QByteArray bytes;
  for (quint8 b : field) {
    if (b == 0) break;
    bytes += static_cast<char>(b);
  }
  return platform::AnsiToUnicode(bytes);
}

// The cut can keep fewer than 70 bytes: 69 single-byte characters and one double-byte character
// make 71, of which 69 stay, and the result is false. The field is zeroed first so that no tail of
// a longer earlier name remains.
bool SetPictureName(std::array<quint8, PictureNameBytes>& field, const QString& name) {
  const QByteArray bytes = platform::UnicodeToAnsi(name);
  const QByteArray kept = platform::TruncateAnsi(bytes, PictureNameBytes);
  field.fill(0);
  for (int i = 0; i < kept.size(); ++i) field[i] = quint8(kept[i]);
  return kept.size() == bytes.size();
}

// Right and bottom are exclusive edges: a part 32 wide at left 96 gets PartRight 128.
// NextHeaderOffset stays 0 here; PlanTextPages sets it on the fixed part of a divided form.
TTextPageHeader TTextPageHeader::ForPart(int frameTotal, int width, int height, int depth, bool divided, int left,
                                         int top) {
  TTextPageHeader h;
  h.Base = TBoardFileHeader::ForFrames(frameTotal, width, height, depth);
  h.Base.FrameRate = PageFrameRate;
  h.Base.FormatCode = PageFormatCode;
  h.Divided = divided ? 1 : 0;
  h.PartLeft = static_cast<quint16>(left);
  h.PartTop = static_cast<quint16>(top);
  h.PartRight = static_cast<quint16>(left + width);
  h.PartBottom = static_cast<quint16>(top + height);
  return h;
}

// Base supplies the front of the header. Bytes 12 to 14 are cleared and byte 15 replaced after it
// has been serialized, so this order matters.
QByteArray TTextPageHeader::Serialize() const {
  QByteArray b = Base.Serialize();
  b.resize(Size, '\0');
  b[12] = b[13] = b[14] = 0;
  b[15] = static_cast<char>(Divided);
  PutU16(b, 16, PartLeft);
  PutU16(b, 18, PartTop);
  PutU16(b, 20, PartRight);
  PutU16(b, 22, PartBottom);
  PutU32(b, 24, NextHeaderOffset);
  return b;
}

// Too short an input is refused before Base is parsed, which keeps the reads up to byte 27 inside
// the buffer.
bool TTextPageHeader::Parse(const QByteArray& bytes, TTextPageHeader& header) {
  if (bytes.size() < Size || !TBoardFileHeader::Parse(bytes, header.Base)) return false;
  header.Divided = quint8(bytes[15]);
  header.PartLeft = GetU16(bytes, 16);
  header.PartTop = GetU16(bytes, 18);
  header.PartRight = GetU16(bytes, 20);
  header.PartBottom = GetU16(bytes, 22);
  header.NextHeaderOffset = GetU32(bytes, 24);
  return true;
}

// A refusal shows only as an empty Parts, so callers must test for that before using the plan.
TTextPagePlan PlanTextPages(const TTextLayoutRecord& r) {
  TTextPagePlan plan;
  if (r.BoardWidth > MaxBoardModulesWide || r.BoardHeight > MaxBoardModulesHigh) return plan;
  const int W = r.BoardWidth * ModulePixels;
  const int H = r.BoardHeight * ModulePixels;
  const int S = r.SplitSize * ModulePixels;
  const int depth = r.ColorDepth;
  const int multiple = std::max<int>(r.WidthMultiple, 1);
  const int kind = r.LayoutFormKind();
  // Summed in 64 bits, since up to 255 pages can pass what the 32-bit field holds; the total is
  // tested before it is narrowed.
  qint64 dataSize = 0;
  if (kind == FormKindBasic) {
    // Pages are cut from the composed picture downwards when HeightMultiple is above 1, otherwise
    // from left to right, each a full board in size.
    TTextPagePart part{TTextPageHeader::ForPart(r.BasicPageCount(), W, H, depth, false, 0, 0), {}};
    for (int k = 0; k < r.BasicPageCount(); ++k)
      part.Sources.push_back(r.HeightMultiple > 1 ? QRect(0, H * k, W, H) : QRect(W * k, 0, W, H));
    plan.Parts.push_back(part);
    plan.FramesOffsets.push_back(TTextPageHeader::Size + TTextLayoutRecord::Size);
    // The record's 256 bytes are left out although they lie before the frames. Two pages of 1000
    // bytes give 32 + 2000 = 2032; the frames run from 288 to 2288, which is 2032 + 256, where
    // BlockOffset puts the first block.
    dataSize = TTextPageHeader::Size + qint64(r.BasicPageCount()) * BoardFrameSize(W, H, depth);
  } else {
    // Divided: the fixed part first (always on the left or at the top), then the scrolling pages.
    const bool leftRight = IsLeftRightForm(kind);
    // S is the extent of the scrolling part, and the fixed part gets the rest. On a board 128 wide
    // with S at 32, the fixed part covers 0 to 95 and the scrolling one starts at 96.
    const int fixedW = leftRight ? W - S : W;
    const int fixedH = leftRight ? H : H - S;
    const int pageW = leftRight ? S : W;
    const int pageH = leftRight ? H : S;
    const int pageLeft = leftRight ? W - S : 0;
    const int pageTop = leftRight ? 0 : H - S;
    const int fixedSize = BoardFrameSize(fixedW, fixedH, depth);

    TTextPagePart fixed{TTextPageHeader::ForPart(1, fixedW, fixedH, depth, true, 0, 0), {QRect(0, 0, fixedW, fixedH)}};
    // Counted from the start of the file, record included: a fixed part of 1000 bytes puts the
    // second header at 32 + 256 + 1000 = 1288.
    fixed.Header.NextHeaderOffset = static_cast<quint32>(TTextPageHeader::Size + TTextLayoutRecord::Size + fixedSize);
    TTextPagePart scrolling{TTextPageHeader::ForPart(multiple, pageW, pageH, depth, true, pageLeft, pageTop), {}};
    // Left/right pages advance by S, so with S at 32 they start at 96, 128 and 160. Top/bottom
    // pages are as wide as the board and advance by W along the strip at pageTop. HeightMultiple
    // plays no part in divided forms.
    for (int k = 0; k < multiple; ++k)
      scrolling.Sources.push_back(leftRight ? QRect(pageLeft + S * k, 0, pageW, pageH) : QRect(W * k, pageTop, pageW, pageH));
    plan.Parts = {fixed, scrolling};
    plan.FramesOffsets = {TTextPageHeader::Size + TTextLayoutRecord::Size,
                          qint64(fixed.Header.NextHeaderOffset) + TTextPageHeader::Size};
    // Both headers count, the record again does not. With 1000 fixed bytes and three pages of 500
    // this is 2564; the last page ends at 1320 + 1500 = 2820, which is 2564 + 256.
    dataSize = TTextPageHeader::Size + qint64(fixedSize) + TTextPageHeader::Size +
               qint64(multiple) * BoardFrameSize(pageW, pageH, depth);
  }
  if (dataSize > qint64(std::numeric_limits<quint32>::max())) return TTextPagePlan{};
  plan.DataSize = static_cast<quint32>(dataSize);
  return plan;
}

// Only the last extension counts: "a.b.ANI" is an animation, "a.ani.dat" is not.
bool IsAnimationFileName(const QString& path) { return QFileInfo(path).suffix().compare("ani", Qt::CaseInsensitive) == 0; }

// info is reset at the start and filled step by step, so after a failure it may be partly filled
// and should not be used.
bool ReadTextDataFileInfo(const QString& path, TTextDataFileInfo& info, QString* error) {
  info = TTextDataFileInfo{};
  QFile file(path);
  if (!platform::OpenStoredFile(file)) return Fail(error, lang::TextInForce("RenderCannotOpen").arg(path));
  info.FileLength = file.size();
  info.Animation = IsAnimationFileName(path);
  const QString name = QFileInfo(path).fileName();
  QByteArray bytes;
  QString why;

  if (info.Animation) {
    // An animation has only the short header, so the part fields of FirstHeader, Divided among
    // them, keep their zero defaults.
    if (!ReadAt(file, 0, TBoardFileHeader::Size, bytes) || !TBoardFileHeader::Parse(bytes, info.FirstHeader.Base))
      return Fail(error, lang::TextInForce("RenderNoHeader").arg(name));
    if (!CheckFramesFit(info.FirstHeader.Base, TBoardFileHeader::Size, info.FileLength, &why))
      return Fail(error, QStringLiteral("%1: %2").arg(name, why));
    info.FramesOffsets = {TBoardFileHeader::Size};
    info.FrameCounts = {info.FirstHeader.Base.FrameTotal};
    info.FrameSizes = {info.FirstHeader.Base.FrameSize()};
    // In an animation the record's place depends on the frame count and size, so this can only be
    // worked out once the header is parsed.
    info.RecordOffset = TBoardFileHeader::Size + qint64(info.FirstHeader.Base.FrameTotal) * info.FrameSizes[0];
  } else {
    if (!ReadAt(file, 0, TTextPageHeader::Size, bytes) || !TTextPageHeader::Parse(bytes, info.FirstHeader))
      return Fail(error, lang::TextInForce("RenderNoHeader").arg(name));
    info.RecordOffset = TTextPageHeader::Size;
    const qint64 firstFrames = TTextPageHeader::Size + TTextLayoutRecord::Size;
    if (!CheckFramesFit(info.FirstHeader.Base, firstFrames, info.FileLength, &why))
      return Fail(error, QStringLiteral("%1: %2").arg(name, why));
    info.FramesOffsets = {firstFrames};
    info.FrameCounts = {info.FirstHeader.Base.FrameTotal};
    info.FrameSizes = {info.FirstHeader.Base.FrameSize()};
    // Only the value 1 brings in a second part; any other value reads as a single part.
    if (info.FirstHeader.Divided == 1) {
      const qint64 next = info.FirstHeader.NextHeaderOffset;
      const qint64 firstEnd = firstFrames + qint64(info.FrameCounts[0]) * info.FrameSizes[0];
      // The second header may start right at the end of the first part's frames or later, but not
      // inside them.
      if (next < firstEnd || !ReadAt(file, next, TTextPageHeader::Size, bytes) ||
          !TTextPageHeader::Parse(bytes, info.SecondHeader))
        return Fail(error, lang::TextInForce("RenderSecondHeaderOutside").arg(name).arg(next));
      if (!CheckFramesFit(info.SecondHeader.Base, next + TTextPageHeader::Size, info.FileLength, &why))
        return Fail(error, QStringLiteral("%1: %2").arg(name, why));
      info.HasSecondHeader = true;
      info.FramesOffsets.push_back(next + TTextPageHeader::Size);
      info.FrameCounts.push_back(info.SecondHeader.Base.FrameTotal);
      info.FrameSizes.push_back(info.SecondHeader.Base.FrameSize());
    }
  }
  if (!ReadAt(file, info.RecordOffset, TTextLayoutRecord::Size, bytes))
    return Fail(error, lang::TextInForce("RenderNoLayoutRecord").arg(name));
  info.Layout = TTextLayoutRecord::Parse(bytes);
  // The header's depth wins over the record's, because the frame sizes used for reading were
  // derived from the header.
  if (info.Layout.ColorDepth != info.FirstHeader.Base.ColorDepth) info.Layout.ColorDepth = info.FirstHeader.Base.ColorDepth;
  // Asking for the block after the last one gives the end of all blocks; an end equal to the
  // file's length is accepted.
  const qint64 blocksEnd = info.Layout.BlockOffset(info.Layout.EffectiveBlockCount() + 1);
  if (blocksEnd > info.FileLength)
    return Fail(error, lang::TextInForce("RenderBlocksCut")
                           .arg(name)
                           .arg(blocksEnd)
                           .arg(info.FileLength));
  return true;
}

// part and k count from 0. The file is opened anew for each frame, and ReadAt compares the range
// with its present length, so a file shortened since info was read gives an error.
bool ReadTextDataFrame(const QString& path, const TTextDataFileInfo& info, int part, int k, QByteArray& frame,
                       QString* error) {
  if (part < 0 || part >= static_cast<int>(info.FramesOffsets.size()) || k < 0 || k >= info.FrameCounts[part])
    return Fail(error, lang::TextInForce("RenderNoFrameInPart").arg(k).arg(part + 1));
  QFile file(path);
  if (!platform::OpenStoredFile(file)) return Fail(error, lang::TextInForce("RenderCannotOpen").arg(path));
  if (!ReadAt(file, info.FramesOffsets[part] + qint64(k) * info.FrameSizes[part], info.FrameSizes[part], frame))
    return Fail(error, lang::TextInForce("RenderCutInFrame").arg(QFileInfo(path).fileName()).arg(k + 1));
  return true;
}

// Blocks count from 1, unlike parts and frames.
bool ReadTextDataBlock(const QString& path, const TTextDataFileInfo& info, int n, QByteArray& block, QString* error) {
  block.clear();
  if (n < 1 || n > info.Layout.EffectiveBlockCount()) return Fail(error, lang::TextInForce("RenderNoTextBlock").arg(n));
  QFile file(path);
  if (!platform::OpenStoredFile(file)) return Fail(error, lang::TextInForce("RenderCannotOpen").arg(path));
  const int size = info.Layout.BlockSizes[n - 1];
  // An empty block is a success with block left empty, not an error.
  if (size == 0) return true;
  if (!ReadAt(file, info.Layout.BlockOffset(n), size, block))
    return Fail(error, lang::TextInForce("RenderCutInBlock").arg(QFileInfo(path).fileName()).arg(n));
  return true;
}

}  // namespace render
