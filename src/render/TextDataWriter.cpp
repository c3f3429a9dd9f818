/*
 * Composes a text item, encodes it and stores it as one file of headers, frames, a layout record
 * and rich-text blocks, and reads such files back for editing. Writing runs from size checks
 * through page composition to one of two layouts: animation frames followed by the record, or page
 * parts with the record behind the first header. Both paths fill in the record held by the
 * request, so its sizes must be final before it is serialized. The blocks come last, one record
 * length past DataSize, which is where block extraction looks for them.
 */
#include "render/TextDataWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <cmath>
#include <limits>

#include "appcore/AppServices.h"
#include "lang/ProgramTexts.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/StoredFile.h"
#include "platform/WholeFileWriter.h"
#include "render/BoardFont.h"
#include "render/BoardPixelBuffer.h"
#include "render/PictureLoader.h"

namespace render {
namespace {

constexpr int AnimationFrameMs = 1000 / 24;  // 41

// The result is false in every case, so a caller can set the reason and leave in one statement. A
// null error pointer drops the text.
bool Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

// Draws one GIF frame over the picture so far: whole, or with white left out so it lays over
// the frames before it.
void DrawGifFrame(QImage& canvas, const QImage& frame, bool allFrames) {
  QPainter painter(&canvas);
  if (allFrames) {
    painter.drawImage(QPoint(0, 0), frame);
    return;
  }
  // The pixels below are written straight into the canvas memory, so the painter has to let go of
  // the image first.
  painter.end();
  // A single 32-bit layout with separate alpha lets the loop test alpha and colour on one value,
  // whatever format the frame was decoded to.
  const QImage f = frame.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < std::min(f.height(), canvas.height()); ++y) {
    const QRgb* s = reinterpret_cast<const QRgb*>(f.constScanLine(y));
    QRgb* d = reinterpret_cast<QRgb*>(canvas.scanLine(y));
    for (int x = 0; x < std::min(f.width(), canvas.width()); ++x)
      if (qAlpha(s[x]) != 0 && (s[x] & 0xFFFFFFu) != 0xFFFFFFu) d[x] = s[x] | 0xFF000000u;
  }
}

// The board-size frame of a GIF edit: the GIF picture so far fitted to the board, the text laid in.
QImage GifBoardFrame(const QImage& gif, const QImage& textLayer, int boardW, int boardH, int fit) {
  // The board starts black, so whatever a proportional or unscaled picture leaves uncovered stays
  // dark.
  QImage board(boardW, boardH, QImage::Format_RGB32);
  board.fill(Qt::black);
  {
    // The inner scope ends the painter before OverlayNonBlack writes to the same image's scan
    // lines.
    QPainter painter(&board);
    if (fit == FitSize) {
      painter.drawImage(board.rect(), gif);
    } else if (fit == FitRate) {
      painter.drawImage(ProportionalRect(gif.width(), gif.height(), board.rect()), gif);
    } else {
      // Without a fit the picture keeps its own scale: its top left corner is shown and what
      // passes the board's edges is cut.
      painter.drawImage(QPoint(0, 0), gif, QRect(0, 0, std::min(boardW, gif.width()), std::min(boardH, gif.height())));
    }
  }
  OverlayNonBlack(board, textLayer, 0, 0);
  return board;
}

bool WriteAll(platform::TWholeFileWriter& file, const QByteArray& bytes) { return file.Write(bytes); }

}  // namespace

int GifFrameRepeat(int delayMs) {
  // Adding 0.5 before floor rounds to the nearest count: 100 ms gives 100 / 41 = 2.44 and so 2
  // frames. A delay of 20 ms gives 0.49 and rounds to 0, which the lower bound lifts to 1 so that
  // the frame still appears.
  const int r = static_cast<int>(std::floor(delayMs / double(AnimationFrameMs) + 0.5));
  return std::max(r, 1);
}

bool StorePictureName(std::array<quint8, PictureNameBytes>& field, const QString& path, TAppServices& services) {
  // The field is cleared before the early return, so choosing no picture also removes a name
  // stored earlier.
  field.fill(0);
  if (path.isEmpty() || path == QStringLiteral(" ")) return true;
  const QString name = platform::FileNamePart(path);
  QString trimmed = name;
  while (trimmed.endsWith(' ')) trimmed.chop(1);
  // The length is counted in code page bytes rather than characters, since a double-byte character
  // takes two bytes of the field. Trailing blanks are left out of the count, so they alone never
  // cause the notice.
  if (platform::UnicodeToAnsi(trimmed).size() <= PictureNameBytes) {
    SetPictureName(field, name);  // trailing blanks past 70 bytes fall away
    return true;
  }
  ShowLeadNotice(services, services.UiText(QStringLiteral("Message52")), services.UiText(QStringLiteral("Message53")));
  SetPictureName(field, name);
  return false;
}

bool WriteLayoutRecordFile(const QString& path, const TTextLayoutRecord& record, QString* error) {
  platform::TWholeFileWriter file(path);
  // The steps run left to right and stop at the first failure, so Commit is reached only after the
  // whole record was accepted.
  if (!file.Open() || !WriteAll(file, record.Serialize()) || !file.Commit())
    return Fail(error, lang::TextInForce("RenderCannotWrite").arg(path));
  return true;
}

bool WriteTextDataFile(const QString& path, TTextWriteRequest& request, TBoardFonts& fonts, TAppServices& services,
                       QString* error) {
  const QString name = QFileInfo(path).fileName();
  // Failures from here on go through this lambda, so that each is both logged with the file's name
  // and handed to the caller.
  auto fail = [&](const QString& why) {
    services.WriteLog(QString(), QStringLiteral("%1 %2 [FAIL] %3").arg(services.UiText("RenderTextDataPrefix"), name, why), clRed);
    return Fail(error, why);
  };
  // This is a reference into the request, not a copy: the sizes set below are what the caller
  // finds in its record afterwards.
  TTextLayoutRecord& r = request.Compose.Layout;
  const int blockCount = r.EffectiveBlockCount();
  // A block's size has 16 bits in the record; a larger block would be stored with a wrong size.
  for (int n = 1; n <= blockCount; ++n)
    if (request.Compose.BlockRtf[n - 1].size() > MaxBlockBytes)
      return fail(lang::TextInForce("RenderBlockTooBig")
                      .arg(n)
                      .arg(request.Compose.BlockRtf[n - 1].size())
                      .arg(MaxBlockBytes));

  QString why;
  // The copy is written at this point from the record as it came in, before the block sizes and
  // DataSize are filled in below.
  if (!request.RecordCopyPath.isEmpty() && !WriteLayoutRecordFile(request.RecordCopyPath, r, &why)) return fail(why);

  TFormTextImage composer(fonts);
  // SetupLayout has to come before ComposeTextPage, because it parses the blocks and sizes the
  // page. It takes its own copy of the input, so later changes to r do not reach the composer.
  composer.SetupLayout(&request.Compose, 0, true);
  if (!composer.ComposeTextPage(request.PagePicturePath, &why)) return fail(why);
  const QImage& page = composer.Image1();

  const int W = request.Compose.ModuleWidth * ModulePixels;
  const int H = request.Compose.ModuleHeight * ModulePixels;
  const int depth = r.ColorDepth;
  const TPixelOptions pixels{request.FlagRedGrnReverse != 0, request.ChangeColor};
  r.Byte88 = 0;
  // All three sizes are cleared first, so blocks beyond the current count do not keep a size from
  // an earlier write.
  for (int n = 0; n < 3; ++n) r.BlockSizes[n] = 0;
  // The cast to 16 bits loses nothing, because larger blocks were refused before anything was
  // written.
  for (int n = 1; n <= blockCount; ++n) r.BlockSizes[n - 1] = static_cast<quint16>(request.Compose.BlockRtf[n - 1].size());

  platform::TWholeFileWriter file(path);
  if (!file.Open()) return fail(lang::TextInForce("RenderCannotCreate").arg(path));
  bool ok = true;
  if (r.EditMode == 2) {
    // Animation: frames over the GIF background, then the record behind them. A board frame can
    // be megabytes, so each is converted and written in turn; the repeat counts come first, for
    // the header.
    std::vector<TGifFrame> gif;
    const QString gifName = PictureName(r.BackgroundPictureName).trimmed();
    if (!gifName.isEmpty() && !LoadGifFrames(request.Compose.VideoDir + "/" + gifName, gif, &why)) {
      file.Discard();
      return fail(why);
    }
    std::vector<int> repeats;
    for (const TGifFrame& f : gif) repeats.push_back(GifFrameRepeat(f.delayMs));
    // A missing background still makes an animation of one frame, so the total in the header
    // matches the single page written below.
    if (gif.empty()) repeats.push_back(1);
    int total = 0;
    for (int rep : repeats) total += rep;
    // The total counts repeats, not GIF frames: 700 frames repeated 100 times make 70,000 and are
    // refused.
    if (total > 0xFFFF) {
      file.Discard();
      return fail(lang::TextInForce("RenderTooManyFrames").arg(total));
    }
    const int frameSize = BoardFrameSize(W, H, depth);
    // DataSize has 32 bits and locates the blocks: frames past it would be stored with a wrong one.
    const qint64 dataSize = TBoardFileHeader::Size + qint64(total) * frameSize;
    if (dataSize > qint64(std::numeric_limits<quint32>::max())) {
      file.Discard();
      return fail(lang::TextInForce("RenderAnimationTooLarge")
                      .arg(total)
                      .arg(dataSize)
                      .arg(std::numeric_limits<quint32>::max()));
    }
    // DataSize covers the header and every repeated frame, which makes it the offset of the record
    // written after them.
    r.DataSize = static_cast<quint32>(dataSize);
    ok = WriteAll(file, TBoardFileHeader::ForFrames(total, W, H, depth).Serialize());
    // The frame is encoded once and the same bytes are written for every repeat. The shared ok
    // flag ends this loop and the outer one at the first failed write.
    const auto writeFrame = [&](const QByteArray& frame, int repeat) {
      for (int k = 0; ok && k < repeat; ++k) {
        ok = WriteAll(file, frame);
        if (request.FrameWritten) request.FrameWritten();
      }
    };
    if (gif.empty()) {
      writeFrame(EncodeBoardFrame(page, 0, 0, W, H, depth, pixels), 1);
    } else {
      // The canvas lives across the loop because a frame may change only part of the picture. It
      // has the first frame's size, and later frames are clipped to it.
      QImage canvas(gif.front().image.size(), QImage::Format_RGB32);
      canvas.fill(Qt::black);
      for (size_t i = 0; ok && i < gif.size(); ++i) {
        DrawGifFrame(canvas, gif[i].image, r.GifAllFrames != 0);
        // The text goes onto a fresh board image each time. Drawn on the canvas, it would be
        // scaled with the picture and carried into the following frames.
        const QImage board = GifBoardFrame(canvas, composer.TextLayer(), W, H, request.Compose.MainFit);
        writeFrame(EncodeBoardFrame(board, 0, 0, W, H, depth, pixels), repeats[i]);
      }
    }
    ok = ok && WriteAll(file, r.Serialize());
  } else {
    const TTextPagePlan plan = PlanTextPages(r);
    if (plan.Parts.empty()) {
      file.Discard();
      return fail(lang::TextInForce("RenderLayoutBoardTooBig")
                      .arg(r.BoardWidth)
                      .arg(r.BoardHeight)
                      .arg(MaxBoardModulesWide)
                      .arg(MaxBoardModulesHigh));
    }
    r.DataSize = plan.DataSize;
    // The record stands once in the file, between the first header and the first part's frames.
    // DataSize must be set before this line, as Serialize writes the value it finds.
    ok = WriteAll(file, plan.Parts[0].Header.Serialize()) && WriteAll(file, r.Serialize());
    for (size_t p = 0; ok && p < plan.Parts.size(); ++p) {
      // The first part's header is already written ahead of the record, so only later parts write
      // theirs here.
      if (p > 0) ok = WriteAll(file, plan.Parts[p].Header.Serialize());
      for (const QRect& source : plan.Parts[p].Sources)
        ok = ok && WriteAll(file, EncodeBoardFrame(page, source.x(), source.y(), source.width(), source.height(), depth, pixels));
    }
  }
  // The blocks follow one another without separators, so a reader needs the sizes in the record to
  // find where each one starts.
  for (int n = 1; ok && n <= blockCount; ++n) ok = WriteAll(file, request.Compose.BlockRtf[n - 1]);
  if (!ok || !file.Commit()) {
    file.Discard();
    return fail(lang::TextInForce("RenderCannotWrite").arg(path));
  }
  // No board's name in front: the subject leads the message, after the stamp's blank as on every such line.
  services.WriteLog(QString(), QStringLiteral("%1 %2 [OK]").arg(services.UiText("RenderTextDataPrefix"), name));
  return true;
}

bool LoadTextDataFile(const QString& path, TTextDataContent& content, QString* error) {
  // Clearing the result first keeps blocks of a previously loaded file from mixing with the new
  // ones.
  content = TTextDataContent{};
  TTextDataFileInfo info;
  if (!ReadTextDataFileInfo(path, info, error)) return false;
  TTextLayoutRecord r = info.Layout;
  // This precedes the loop below, which takes its number of blocks from the adjusted record.
  if (r.BlockCount == 0) r.BlockCount = 1;
  if (r.FormKind == FormKindHoriImage || r.FormKind == FormKindVertImage) {
    r.HeightMultiple = 1;
  } else if (r.HeightMultiple == 0 || r.FormKind > 1) {
    // Together the two branches let a multiple above 1 survive only for form kinds 0 and 1. A
    // stored 0 becomes 1, so later size calculations do not multiply by zero.
    r.HeightMultiple = 1;
  }
  for (int n = 1; n <= r.EffectiveBlockCount(); ++n) {
    QByteArray block;
    if (!ReadTextDataBlock(path, info, n, block, error)) return false;
    content.Blocks.push_back(block);
  }
  // The layout is handed over only once every block has been read. After a failure it is still the
  // default one, though some blocks may already be in the list.
  content.Layout = r;
  content.Animation = info.Animation;
  return true;
}

void ApplyWideBoardLayout(TTextLayoutRecord& record, int sliceCount) {
  record.FormKind = FormKindBasic;
  record.WidthMultiple = 1;
  record.HeightMultiple = 1;
  // The clamp keeps the count within the record's block slots: 0 slices become 1, and a count
  // above MaxTextBlocks is cut to it.
  record.BlockCount = static_cast<quint8>(std::clamp(sliceCount, 1, MaxTextBlocks));
  record.SplitSize = 80;
}

bool ExtractTextBlock(const QString& path, quint32 dataSize, int n, int size, const QString& target, QString* error) {
  QFile file(path);
  if (!platform::OpenStoredFile(file)) return Fail(error, lang::TextInForce("RenderCannotOpen").arg(path));
  // The sum is made in 64 bits, because a DataSize close to the 32-bit limit would wrap around
  // once the record length is added.
  const qint64 offset = qint64(dataSize) + TTextLayoutRecord::Size;
  // The range is checked before reading, so a wrong size gives a message instead of a short block.
  // The number n serves only that message.
  if (size < 0 || offset + size > file.size() || !file.seek(offset))
    return Fail(error, lang::TextInForce("RenderBlockOutside").arg(n).arg(QFileInfo(path).fileName()));
  const QByteArray bytes = file.read(size);
  if (bytes.size() != size || !platform::WriteWholeFile(target, bytes))
    return Fail(error, lang::TextInForce("RenderCannotWrite").arg(target));
  return true;
}

}  // namespace render
