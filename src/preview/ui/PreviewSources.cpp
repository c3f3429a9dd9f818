// The picture and text page sources of the preview window, and the page turn of multi-page
// picture items. Item files are outside input: they are opened read-only and read only as far as
// they go (missing bytes are black).
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

#include "preview/ui/FormPreview.h"
#include "lang/ProgramTexts.h"
#include "preview/ui/PreviewSourceSteps.h"
#include "render/BoardFileHeader.h"
#include "render/BoardPictureFile.h"
#include "render/BoardPixelBuffer.h"
#include "render/PictureLoader.h"
#include "render/TextDataFile.h"
#include "schedule/EffectCodes.h"
#include "platform/StoredFile.h"

namespace preview {

namespace {

// Puts the first page of a picture or text item into SourcePicture, and redraws SourcePicture for
// the later pages of paged items. Called with start false, a preparer only releases the item;
// called with true it sets the sizes, reads and checks the file, draws, resets the area counters,
// saves the done flags and then starts the timers. A failed check ends or refuses the item before
// the timers start. Text items keep their blocks in PageData and SplitPageData, because TurnPage
// draws from these after the file is closed, once StartPageTurn returns no outcome.
constexpr int kPageHeaderSize = 32;
// The first data block follows the header and the layout record. A second block, where the form
// has one, starts with 32 bytes that are skipped.
constexpr int kFirstBlock = kPageHeaderSize + render::TTextLayoutRecord::Size;  // 288

// Bytes [from, to) of the file; what lies past its end is left out.
QByteArray ReadRange(QFile& file, qint64 from, qint64 to) {
  // The bounds come from offsets stored in the file, so they can be reversed or lie past its end.
  // Bytes 288 to 1000 of a 600-byte file give the 312 bytes there are.
  if (to <= from || from >= file.size() || !file.seek(from)) return {};
  return file.read(std::min(to, file.size()) - from);
}

// The item file as the host names it: the picture folder and the name.
QString ImagePath(const TFormPreview& p, const QString& name) {
  return p.Host.PreviewResources().ImageFolder + '/' + name;
}

}  // namespace

// A side of 0 or less becomes 1, because a QImage without area is null and cannot be drawn on.
QImage BlackImage(int w, int h) {
  QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
  image.fill(Qt::black);
  return image;
}

// PageIndex counts from 0 and SplitPageNumber from 1, so both name the first page here.
void ResetMainCounters(TPreviewState& s) {
  s.MainStep = 1;
  s.MainOffset = 0;
  s.PageIndex = 0;
  s.SplitPageNumber = 1;
  s.PagesFlag = 0;
  s.MainBounceCount = 0;
  s.MainBounceBack = false;
  s.ExitStarted = 0;
}

// The area state every source starts an item with (main area only).
void ResetAreas(TPreviewState& s) {
  ResetMainCounters(s);
  s.MainDone = 0;
  s.SplitDone = 1;
  s.FixedDone = 1;
}

// Has to follow the last change to the done flags, as it copies them as they stand.
void KeepDoneAtStart(TPreviewState& s) {
  s.MainDoneAtStart = s.MainDone;
  s.SplitDoneAtStart = s.SplitDone;
  s.FixedDoneAtStart = s.FixedDone;
}

// Exactly one of the two depths is the two-colour one.
bool DepthMismatch(int fileDepth, int boardDepth) { return (fileDepth == 2) != (boardDepth == 2); }

// The timers stop first, so no step can run on buffers that are already emptied.
void ReleaseItem(TFormPreview& p) {
  p.StopTimers();
  p.RichEdit.reset();
  p.RichLines.clear();
  p.SplitPageData.clear();
  p.PageData.clear();
  p.State.DotRows.clear();
  p.State.DotStates.clear();
}

// Left to Add pushes the new item onto the last picture of the one before.
void KeepPreviousPicture(TFormPreview& p) {
  if (p.State.EffectDirection == dirLeftToAdd) p.State.SrcPImage = p.Paint.copy(QRect(QPoint(0, 0), p.SourcePicture.size()));
}

// An item starts on the paint area's size, over a black source picture.
void StartOnBlack(TFormPreview& p) {
  TPreviewState& s = p.State;
  s.MainWidth = p.Paint.width();
  s.MainHeight = p.Paint.height();
  s.SplitHeight = s.MainHeight;
  s.MainSourceHeight = s.MainHeight;
  p.SourcePicture = BlackImage(s.MainWidth, s.MainHeight);
}

namespace {
// A 3D item taking its last page scrolls the 3D strip behind it (sizes in LEDs).
void WidenLastThreeDPage(TPreviewState& s, int pages) {
  // Forms 4 and 5 count their pages in SplitPageNumber, the others in PageIndex. Of 3 pages the
  // last is number 3 in the one and index 2 in the other.
  const bool strips = s.SplitKind == 4 || s.SplitKind == 5;
  const bool last = strips ? s.SplitPageNumber >= pages : s.PageIndex + 1 >= pages;
  if (s.EffectGroup == eff3D && last)
    s.SplitWidth = (s.SplitKind <= 0 || strips) ? s.MainWidth + s.ThreeDMargin : s.Item.SplitSize * 16 + s.ThreeDMargin;
}
}  // namespace

// With a main width of 256 and a split of 32, the fixed area is 32 wide and the split area 192.
void StartFixedArea(TPreviewState& s, int split) {
  s.FixedStep = 1;
  s.FixedBounceCount = 0;
  s.FixedBounceBack = false;
  s.FixedDone = 0;
  s.SplitWidth = s.MainWidth - 2 * split;
  s.FixedWidth = split;
}

// Neither page counter moves here: on entry they already name the page the caller is to draw.
std::optional<TStepOutcome> StartPageTurn(TFormPreview& p) {
  TPreviewState& s = p.State;
  const int pages = int(quint32(s.Item.PageCount));
  const bool strips = s.SplitKind == 4 || s.SplitKind == 5;
  // Tested before the hold, so a page count of 0 ends at once. With 3 pages the end comes at
  // PageIndex 3, or at SplitPageNumber 4 for forms 4 and 5.
  if (strips ? s.SplitPageNumber >= pages + 1 : s.PageIndex >= pages) {
    s.MainStep = 1;
    return TStepOutcome::PhaseEnd;
  }
  if (!s.ExitStarted) {
    s.ExitStarted = 1;
    return TStepOutcome::HoldFirst;
  }
  // The older outgoing picture moves on before SrcPImage is overwritten; in the other order both
  // would hold the same picture. SourcePicture still shows the old page here, so the caller may
  // draw only afterwards.
  if (s.PageIndex > 1) s.SrcPImage2 = s.SrcPImage.copy();
  s.SrcPImage = p.SourcePicture.copy();
  WidenLastThreeDPage(s, pages);
  s.PagesFlag = 0;
  s.MainStep = 1;
  s.SplitStep = 1;
  s.MainDone = 0;
  return std::nullopt;
}

void TFormPreview::PrepareImageItem(TFormPreview& p, bool start) {
  if (!start) {
    ReleaseItem(p);
    return;
  }
  TPreviewState& s = p.State;
  const TPreviewSettings& set = p.Host.PreviewSettings();
  const int z = s.Zoom;
  StartOnBlack(p);
  p.Paint.fill(Qt::black);
  const QString path = ImagePath(p, p.FileName);
  if (!QFileInfo(path).isFile()) {
    p.EndUnplayable(lang::TextInForce("PreviewWhyNoFile"));
    return;
  }
  // The board size in LEDs, 16 to a module; zoom comes in only when the frame is painted.
  const int W = set.ModuleWidth * 16, H = set.ModuleHeight * 16;
  const QString ext = QFileInfo(p.FileName).suffix().toLower();
  QByteArray frame;
  int w = 0, h = 0;
  p.SourceDepth = set.ProgramType;
  if (ext == "jpg" || ext == "bmp") {
    QImage picture;
    QString error;
    if (!render::LoadPicture(path, picture, &error)) {
      if (ext == "jpg") {
        // A JPEG that does not decode is refused like any unreadable file.
        p.RefuseItem(CannotReadText(p.Host.PreviewResources(), p.FileName, lang::TextInForce("PreviewBoxNotJpeg")));
        return;
      }
      picture = BlackImage(W, H);  // a bitmap that does not load plays black
    }
    w = picture.width();
    h = picture.height();
    // At least board size on both sides, so a smaller picture sits at the top left with black
    // around it.
    QImage padded = BlackImage(std::max(w, W), std::max(h, H));
    padded.setPixelColor(0, 0, Qt::black);
    {
      // RGB32 has four bytes a pixel, which is what lets whole rows be copied as QRgb.
      QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
      for (int y = 0; y < h; ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(rgb.constScanLine(y)), w, reinterpret_cast<QRgb*>(padded.scanLine(y)));
    }
    QImage board;
    if (w <= W && h <= H) {
      board = padded.copy(0, 0, W, H);
      h = H;
    } else {
      // Fits the width to the board and takes the height along, in 64 bits so that the product
      // cannot overflow. On a 64 x 32 board, 128 x 64 gives 32 and stays 32, 64 x 60 keeps its 60,
      // and 64 x 400 gives 400 and is cut to 96. Less than one module over the board height is
      // squeezed to that height.
      int scaled = int((qint64(W) * h) / std::max(w, 1));
      if (scaled < H + 16) scaled = H;
      else if (scaled > 3 * H) scaled = 3 * H;
      board = padded.scaled(W, scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      h = scaled;
    }
    w = W;
    frame = render::EncodeBoardFrame(board, 0, 0, w, h, set.ProgramType, {set.FlagRedGrnReverse, 0});
  } else {
    render::TBoardFileFrame file;
    QString error;
    bool damaged = false;
    if (!render::ReadBoardFileFrame(path, 0, false, file, &error, &damaged)) {
      p.EndUnplayable(damaged ? lang::TextInForce("PreviewWhyDamaged").arg(error) : error);
      return;
    }
    p.SourceDepth = file.header.ColorDepth;
    // Only two-colour against not two-colour is refused; other differences pass, and the frame is
    // painted with the depth of its own file.
    if (DepthMismatch(p.SourceDepth, set.ProgramType)) {
      p.RefuseItem(OtherDepthText(p.Host.PreviewResources(), p.FileName, p.SourceDepth, set.ProgramType));
      return;
    }
    frame = file.frame;
    w = file.header.Width;
    h = file.header.Height;
  }
  p.SourcePicture = BlackImage(std::max(w * z, s.MainWidth), std::max(h * z, s.MainHeight));
  render::PaintBoardFrame(p.SourcePicture, frame, 0, w, h, p.SourceDepth, set.FlagRedGrnReverse, 0, 0, z);
  KeepPreviousPicture(p);
  ResetAreas(s);
  s.MainSourceHeight = std::max(z * h, s.MainHeight);
  // A 3D item of one page gets its margin here; one with more pages gets it from
  // WidenLastThreeDPage when its last page comes.
  s.SplitWidth = s.MainWidth + (s.EffectGroup == eff3D && quint32(s.Item.PageCount) <= 1 ? s.ThreeDMargin * z : 0);
  KeepDoneAtStart(s);
  p.StartTimers();
}

void TFormPreview::PrepareTextItem(TFormPreview& p, bool start) {
  if (!start) {
    ReleaseItem(p);
    return;
  }
  TPreviewState& s = p.State;
  const TPreviewSettings& set = p.Host.PreviewSettings();
  const int z = s.Zoom;
  StartOnBlack(p);
  // The pages lie beside the named file under the same name with .dat: sub/a.b.rtf leads to
  // sub/a.b.dat.
  const QString name = QFileInfo(p.FileName).completeBaseName() + ".dat";
  QFile file(ImagePath(p, QFileInfo(p.FileName).path() == "." ? name : QFileInfo(p.FileName).path() + '/' + name));
  if (!file.exists()) {
    p.EndUnplayable(lang::TextInForce("PreviewWhyNoFile"));
    return;
  }
  if (!platform::OpenStoredFile(file)) {
    p.EndUnplayable(QStringLiteral("unreadable"));
    return;
  }
  // Padded with zeros, so a shorter file still fills all 32 bytes copied below.
  const QByteArray header = ReadRange(file, 0, kPageHeaderSize).leftJustified(kPageHeaderSize, '\0');
  std::copy_n(reinterpret_cast<const quint8*>(header.constData()), kPageHeaderSize, p.PageFileHeader.begin());
  s.LayoutRecord = render::TTextLayoutRecord::Parse(ReadRange(file, kPageHeaderSize, kFirstBlock));
  auto& r = s.LayoutRecord;
  // Where the two disagree, the depth in the file header wins over the one in the layout record.
  if (r.ColorDepth != p.PageFileHeader[8]) r.ColorDepth = p.PageFileHeader[8];
  if (r.HeightMultiple == 0) r.HeightMultiple = 1;
  s.MainSourceHeight *= r.HeightMultiple;
  if (r.BoardWidth > set.ModuleWidth || r.BoardHeight > set.ModuleHeight) {
    p.RefuseItem(PageTooLargeText(p.Host.PreviewResources(), name));
    return;
  }
  if (DepthMismatch(p.PageFileHeader[8], set.ProgramType)) {
    p.RefuseItem(OtherDepthText(p.Host.PreviewResources(), name, p.PageFileHeader[8], set.ProgramType));
    return;
  }
  s.SplitKind = r.FormKind;
  s.SplitSize = r.SplitSize;
  const qint64 running = qint32(r.DataSize);
  const qint64 secondAt = render::GetU32(header, 24);
  // DataSize counts 32 bytes more than the data from the first block on: 2080 ends at 2336, which
  // leaves 2048 bytes after 288.
  const qint64 dataEnd = running + 256;
  const int form = r.FormKind, multiple = r.WidthMultiple, depth = r.ColorDepth;
  // A multiple of 0 would divide by zero below, and a DataSize under 32, negative ones included,
  // would end the data before it begins.
  if (multiple == 0 || running < 32 || (form != 0 && secondAt < kFirstBlock)) {
    p.EndUnplayable(lang::TextInForce("PreviewWhyBadPageFile"));
    return;
  }
  // Such items take their pages from the rich text, so no block is read or drawn for them.
  const bool richPages = s.Kind == 2 && s.Item.Reserved1 >= 2;
  if (!richPages) {
    const int pw = r.BoardWidth * 16, ph = r.BoardHeight * 16;
    const int split = s.SplitSize * 16;
    // The pages of a block follow one another in equal parts: 4096 bytes with a multiple of 4 give
    // a first page of 1024.
    auto page = [multiple](const QByteArray& block) { return block.left(block.size() / multiple); };
    auto draw = [&](const QByteArray& bytes, int x, int y, int w, int h) {
      render::PaintBoardFrame(p.SourcePicture, bytes, 0, w, h, depth, set.FlagRedGrnReverse, x, y, z);
    };
    // The two buffers change roles with the form. In forms 4 and 5 SplitPageData holds the pages
    // and PageData the part that stays; in forms 1 and 2 it is the reverse.
    if (form == 4 || form == 5) {
      p.PageData = ReadRange(file, kFirstBlock, secondAt);
      p.SplitPageData = ReadRange(file, secondAt + 32, dataEnd);
      draw(p.PageData, 0, 0, pw, ph - split);
      draw(page(p.SplitPageData), 0, ph - split, pw, split);
    } else if (form == 1 || form == 2) {
      p.SplitPageData = ReadRange(file, kFirstBlock, secondAt);
      p.PageData = ReadRange(file, secondAt + 32, dataEnd);
      draw(p.SplitPageData, 0, 0, pw - split, ph);
      draw(page(p.PageData), pw - split, 0, split, ph);
    } else {
      p.SplitPageData = ReadRange(file, kFirstBlock, form == 0 ? dataEnd : secondAt);
      p.PageData.clear();
      if (r.HeightMultiple > 1) {
        // The stacked heights are drawn as one tall picture instead of page by page.
        p.SourcePicture = BlackImage(std::max(s.MainWidth, pw * z), ph * z * r.HeightMultiple);
        draw(p.SplitPageData, 0, 0, pw, ph * r.HeightMultiple);
      } else {
        draw(page(p.SplitPageData), 0, 0, pw, ph);
      }
    }
    KeepPreviousPicture(p);
  }
  file.close();

  ResetAreas(s);
  TScheduleItem& it = s.Item;
  s.SplitWidth = s.EffectGroup == eff3D && quint32(it.PageCount) <= 1 ? s.MainWidth * r.WidthMultiple + s.ThreeDMargin * z
                                                                        : s.MainWidth;
  // Taken from the item and in zoomed pixels, unlike split above, which comes from the layout
  // record in LEDs: size 1 at zoom 2 gives 32.
  const int sp = it.SplitSize * 16 * z;
  // Exchanges the entry effects of the main and split areas in the item, and makes the former
  // split effect the running one. The picture kept for Left to Add and the 3D width above still go
  // by the effect before the exchange.
  auto swapEntries = [&] {
    const quint8 g = it.SplitEntryEffect, d = it.SplitEntryDirection;
    s.EffectGroup = qint8(g);
    s.EffectDirection = qint8(d);
    it.SplitEntryEffect = it.MainEntryEffect;
    it.SplitEntryDirection = it.MainEntryDirection;
    it.MainEntryEffect = g;
    it.MainEntryDirection = d;
  };
  // Has to follow ResetAreas, which marks the split area as done.
  if (it.FormKind != 0) {
    s.SplitStep = 1;
    s.SplitBounceCount = 0;
    s.SplitBounceBack = false;
    s.SplitDone = 0;
    if (form == 4 || form == 5) {
      s.SplitWidth = s.MainWidth;
      s.MainHeight = sp;
      s.SplitHeight = p.Paint.height() - sp;
      s.FixedWidth = s.MainWidth;
      swapEntries();
    } else {
      if (form == 1 || form == 2) swapEntries();
      s.SplitWidth = sp;
      s.FixedWidth = s.MainWidth - sp;
    }
  }
  // Replaces the split and fixed widths just set, so it cannot move above that block.
  if (it.FormKind == 3) StartFixedArea(s, sp);
  KeepDoneAtStart(s);
  if (s.Kind == 0) p.Hooks.turnPage = [&p] { return p.TurnPage(); };
  p.StartTimers();
  // Comes last because it draws with the layout record read above, and so that its own
  // DisplayTimer interval is the one that stays.
  if (richPages) p.StartRichTextPages();
}

// Redraws the whole picture from the kept blocks, the unchanged part included, because the fill
// below blackens both.
TStepOutcome TFormPreview::TurnPage() {
  if (const auto early = StartPageTurn(*this)) return *early;
  TPreviewState& s = State;
  const bool strips = s.SplitKind == 4 || s.SplitKind == 5;
  const auto& r = s.LayoutRecord;
  const int depth = r.ColorDepth, multiple = std::max<int>(r.WidthMultiple, 1);
  const int pw = r.BoardWidth * 16, ph = r.BoardHeight * 16, split = s.SplitSize * 16;
  const bool swap = Host.PreviewSettings().FlagRedGrnReverse;
  SourcePicture.fill(Qt::black);
  auto drawPage = [&](const QByteArray& block, int index, int x, int y, int w, int h) {
    // A block of 3000 bytes with a multiple of 3 has pages at 0, 1000 and 2000; index 3 reaches
    // the end and draws nothing, as does an empty block.
    const qsizetype size = block.size() / multiple;
    if (index < 0 || qsizetype(index) * size >= block.size()) return;  // no such page: it stays black
    render::PaintBoardFrame(SourcePicture, block, qsizetype(index) * size, w, h, depth, swap, x, y, s.Zoom);
  };
  if (strips) {
    render::PaintBoardFrame(SourcePicture, PageData, 0, pw, ph - split, depth, swap, 0, 0, s.Zoom);
    drawPage(SplitPageData, s.SplitPageNumber - 1, 0, ph - split, pw, split);
  } else if (s.SplitKind == 1 || s.SplitKind == 2) {
    render::PaintBoardFrame(SourcePicture, SplitPageData, 0, pw - split, ph, depth, swap, 0, 0, s.Zoom);
    drawPage(PageData, s.PageIndex, pw - split, 0, split, ph);
  } else {
    drawPage(SplitPageData, s.PageIndex, 0, 0, pw, ph);
  }
  return TStepOutcome::Continue;
}

}  // namespace preview
