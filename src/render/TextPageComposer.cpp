/*
 * Renders a text item into a page image from its layout record, rich-text blocks and pictures.
 * SetupLayout must run first: it copies the input, parses the blocks and sizes the page, and
 * ComposeTextPage then paints either one block or the full page. A full page is built as
 * background, division picture and a separate text layer in which black means transparent; that
 * layer is kept so the text can also be laid over other pictures. Block text is painted by Qt's
 * rich-text layout or glyph by glyph from the board fonts, depending on the block.
 */
#include "render/TextPageComposer.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTextBlock>

#include "lang/ProgramTexts.h"
#include "platform/CodePage.h"
#include "platform/FontSubstitution.h"
#include "platform/Rtf.h"
#include "platform/StoredFile.h"
#include "platform/WholeFileWriter.h"
#include "render/BoardFont.h"
#include "render/BoardPixelBuffer.h"
#include "render/PictureLoader.h"

namespace render {
namespace {

// Above this width (in modules) blocks painted from rich text sit side by side, 1280 pixels apart.
constexpr int WideBoardModules = 80;
constexpr int WideBlockStep = 1280;
// The rich edits lay text out at the screen's 96 dots an inch.
constexpr int DotsPerMeter96 = 3780;
// Three bytes from this offset of the stored record, 190 to 192, hold the red, green and blue of
// the background that CaptureRichEdit uses.
constexpr int RbcColourOffset = 190;

// Negative sizes count as 0 and give a null image, so callers may pass computed differences. The
// resolution matters as well as the pixels: PaintRichBlock uses the image as its paint device, and
// 3780 dots a metre times 0.0254 is 96 an inch, which makes 10 point text about 13 pixels high.
QImage BlackImage(int width, int height) {
  QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
  image.fill(Qt::black);
  image.setDotsPerMeterX(DotsPerMeter96);
  image.setDotsPerMeterY(DotsPerMeter96);
  return image;
}

QColor BlockColour(const TTextBlockInfo& b) { return QColor(b.Red, b.Green, b.Blue); }

bool IsFile(const QString& dir, const QString& name) {
  return !name.trimmed().isEmpty() && QFileInfo(dir + "/" + name.trimmed()).isFile();
}

// This range is Unicode's private use area in the basic plane, whose characters have no standard
// shape.
bool IsUserCharacter(char16_t u) { return u >= 0xE000 && u <= 0xF8FF; }

}  // namespace

// Scales pw by ph into the area with its proportions kept, up or down: one side fills the area and
// the other is centred. A 400 by 200 picture in a 100 by 100 area becomes 100 by 50, placed 25
// pixels down. A 20 by 10 picture in a 160 by 32 area grows to 64 by 32, placed 48 pixels in. An
// empty picture or area gives an empty rectangle.
QRect ProportionalRect(int pw, int ph, const QRect& area) {
  const int X = area.x(), Y = area.y(), Wa = area.width(), Ha = area.height();
  if (pw <= 0 || ph <= 0 || Wa <= 0 || Ha <= 0) return {};
  int dw = 0, dh = 0;
  bool centreX = false;  // else centred vertically
  // A picture larger than the area in either direction is shrunk along its own longer side first.
  // One that fits is enlarged along the area's shorter side.
  if (ph > Ha || pw > Wa) {
    if (ph > pw) {
      dh = std::min(ph, Ha);
      dw = dh * pw / ph;
      if (dw > Wa) {
        dw = Wa, dh = Wa * ph / pw;
      } else {
        centreX = true;
      }
    } else {
      dw = std::min(pw, Wa);
      dh = dw * ph / pw;
      // Fitting the width can still leave the height too large. A 100 by 80 picture in a 200 by 50
      // area first stays 100 by 80, then the height decides and it becomes 62 by 50.
      if (dh > Ha) {
        dh = Ha, dw = Ha * pw / ph, centreX = true;
      }
    }
  } else if (Ha > Wa) {
    dw = Wa;
    dh = Wa * ph / pw;
    if (dh > Ha) dh = Ha, dw = Ha * pw / ph, centreX = true;
  } else {
    dh = Ha;
    dw = Ha * pw / ph;
    if (dw > Wa) {
      dw = Wa, dh = Wa * ph / pw;
    } else {
      centreX = true;
    }
  }
  return centreX ? QRect(X + (Wa - dw) / 2, Y, dw, dh) : QRect(X, Y + (Ha - dh) / 2, dw, dh);
}

// Draws the picture inside the area only: stretched to fill it, scaled in proportion, or, for
// other fit values, unscaled and cropped from its top left corner. A null picture leaves the
// target as it was.
void FitPicture(QImage& target, const QImage& picture, const QRect& area, int fit) {
  if (picture.isNull() || area.isEmpty()) return;
  QPainter painter(&target);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (fit == FitSize) {
    painter.drawImage(area, picture);
  } else if (fit == FitRate) {
    painter.drawImage(ProportionalRect(picture.width(), picture.height(), area), picture);
  } else {
    const QRect part(0, 0, std::min(picture.width(), area.width()), std::min(picture.height(), area.height()));
    painter.drawImage(area.topLeft(), picture, part);
  }
}

// Copies the layer's pixels onto the target at x, y except those that are exactly black. A pixel
// of 0x010101 is copied, while pure black text disappears. The target must have 32-bit pixels,
// because its scan lines are written as QRgb; the layer may have another format, as it is
// converted first.
void OverlayNonBlack(QImage& target, const QImage& layer, int x, int y) {
  if (target.isNull() || layer.isNull()) return;
  const QImage src = layer.convertToFormat(QImage::Format_RGB32);
  // Clipping to the target keeps both indexes in range when the layer hangs over an edge or starts
  // at a negative position.
  const QRect area = QRect(x, y, src.width(), src.height()).intersected(target.rect());
  for (int ty = area.top(); ty <= area.bottom(); ++ty) {
    const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(ty - y));
    QRgb* d = reinterpret_cast<QRgb*>(target.scanLine(ty));
    for (int tx = area.left(); tx <= area.right(); ++tx) {
      // A select rather than a branch, so the loop runs on whole vectors.
      const QRgb v = s[tx - x], kept = d[tx];
      d[tx] = (v & 0xFFFFFFu) != 0 ? (v | 0xFF000000u) : kept;
    }
  }
}

// Flattens the document into one unit per UTF-16 code unit, in reading order, each with the font
// route, code, size and colour that RenderAreaText needs. The route depends on the character's
// length in the code page, on the font kinds and on the message direction.
std::vector<TBoardTextUnit> BoardTextUnits(const QTextDocument& document, const std::array<int, 3>& fontKinds,
                                           quint8 messageDirection) {
  // 16-bit codes when a slot holds a font addressed by 16-bit character codes.
  const bool wideCodes = (fontKinds[1] >= 2 && fontKinds[1] <= 4) || IsCodeFontKind(fontKinds[2]);
  std::vector<TBoardTextUnit> units;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // The break stands between paragraphs, not after each one: three paragraphs give two breaks.
    if (block != document.begin()) units.push_back({TBoardTextUnit::LineBreak, 0x0D0A, 0, {}});
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat f = fragment.charFormat();
      // Fractions of a point are dropped, so 10.5 becomes 10. Text without a point size counts as
      // 10 point.
      const int points = f.fontPointSize() > 0 ? static_cast<int>(f.fontPointSize()) : 10;
      const QColor colour = f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(Qt::black);
      for (QChar ch : fragment.text()) {
        TBoardTextUnit u{TBoardTextUnit::HalfWidth, 0, points, colour};
        const char16_t c = ch.unicode();
        // A line separator is a forced break inside a paragraph, so it ends the line just as a new
        // paragraph does.
        if (c == QChar::LineSeparator) {
          units.push_back({TBoardTextUnit::LineBreak, 0x0D0A, 0, {}});
          continue;
        }
        if (IsUserCharacter(c)) {
          // User characters U+E000 + n are the only ones taken from the user font by their code;
          // other characters whose code page bytes start at 0xE0 are drawn as what they are.
          u.kind = TBoardTextUnit::UserFont;
          // The code is the offset into the user range, so U+E005 becomes 5.
          u.code = c - 0xE000;
          units.push_back(u);
          continue;
        }
        const QByteArray bytes = platform::UnicodeToAnsi(QString(ch));
        const bool doubleByte = bytes.size() == 2;
        // A character that yields no code page bytes is shown as a question mark rather than
        // dropped.
        const quint8 first = bytes.isEmpty() ? '?' : quint8(bytes[0]);
        if (wideCodes) {
          if (doubleByte) {
            u.kind = TBoardTextUnit::CodeFont;
            // Double-byte characters keep their Unicode value here, while single-byte ones below
            // use their code page byte.
            u.code = c;
          } else {
            u.kind = messageDirection != 0 ? TBoardTextUnit::UserFont : TBoardTextUnit::CodeFont;
            u.code = first;
          }
        } else if (doubleByte) {
          const QByteArray johab = platform::Encode(platform::TCodePage::Johab1361, QString(ch));
          u.kind = TBoardTextUnit::Johab;
          // The two bytes are joined with the first as the high one, so 0x88 and 0x61 give 0x8861.
          // A character without a two-byte Johab form gets code 0.
          u.code = johab.size() == 2 ? (quint8(johab[0]) << 8) | quint8(johab[1]) : 0;
        } else if (messageDirection != 0) {
          u.kind = TBoardTextUnit::UserFont;
          u.code = first;
        } else {
          u.kind = TBoardTextUnit::HalfWidth;
          u.code = first;
        }
        units.push_back(u);
      }
    }
  }
  return units;
}

TFormTextImage::TFormTextImage(TBoardFonts& fonts) : fonts_(fonts) {
  platform::InstallFontSubstitutions();
  // Every slot gets its document here, because SetupLayout and the painting methods dereference
  // the slots directly.
  for (auto& d : documents_) d = std::make_unique<QTextDocument>();
}

TFormTextImage::~TFormTextImage() = default;

// Prepares the fixed part of a split page, which takes the modules SplitSize leaves over: with a
// board 10 modules wide and a split of 6, a left-right form gets a part 4 modules wide. It starts
// black, and only the two image forms load a picture into it. It relies on editor_ and layout_
// being set already.
void TFormTextImage::PrepareDivisionImage() {
  const int W = editor_.ModuleWidth, H = editor_.ModuleHeight, S = layout_.SplitSize;
  const int kind = layout_.FormKind;
  hasDivisionPicture_ = false;
  if (IsLeftRightForm(kind)) dDayImage_ = BlackImage((W - S) * ModulePixels, H * ModulePixels);
  if (IsTopBottomForm(kind)) dDayImage_ = BlackImage(W * ModulePixels, (H - S) * ModulePixels);
  if (kind != FormKindHoriImage && kind != FormKindVertImage) return;
  const QString name = PictureName(layout_.DivisionPictureName).trimmed();
  if (!IsFile(editor_.ImageDir, name)) return;
  // The page counts as having a division picture even when it cannot be decoded.
  hasDivisionPicture_ = true;
  QImage picture;
  if (LoadPicture(editor_.ImageDir + "/" + name, picture))
    FitPicture(dDayImage_, picture, dDayImage_.rect(), editor_.DivisionFit);
}

// Without an editor the record is emptied and the page blackened at its present size, and
// ComposeTextPage then does nothing and reports success. With one, the input is copied, so the
// caller may change its own afterwards.
void TFormTextImage::SetupLayout(const TTextComposeInput* editor, int blockIndex, bool fullPage) {
  layout_ = TTextLayoutRecord{};
  layout_.BlockCount = 0;
  layout_.WidthMultiple = layout_.HeightMultiple = 0;
  layout_.ColorDepth = 0;
  editorOpen_ = editor != nullptr;
  if (!editor) {
    image1_ = BlackImage(image1_.width(), image1_.height());
    return;
  }
  editor_ = *editor;
  layout_ = editor->Layout;
  blockIndex_ = blockIndex;
  fullPage_ = fullPage;
  // All slots are parsed whatever the block count says, because single-block mode may ask for any
  // of them.
  for (int k = 0; k < MaxTextBlocks; ++k) platform::ReadRtf(editor->BlockRtf[k], *documents_[k]);

  // A full page is made only for block index 0. Any other index switches to single-block mode,
  // where the image has just that block's size.
  if (!fullPage || blockIndex != 0) {
    fullPage_ = false;
    const TTextBlockInfo& b = layout_.Blocks[std::clamp(blockIndex, 0, MaxTextBlocks - 1)];
    image1_ = BlackImage(b.Width, b.Height);
    return;
  }
  const int W = editor_.ModuleWidth * ModulePixels, H = editor_.ModuleHeight * ModulePixels;
  const int a = layout_.WidthMultiple, b = std::max<int>(layout_.HeightMultiple, 1);
  // PrepareDivisionImage creates a picture only for split forms. Without this reset a form without
  // a split could still draw the part left from an earlier layout.
  dDayImage_ = QImage();
  PrepareDivisionImage();
  // Only the text part of a left-right form repeats, the fixed part is there once. With 10
  // modules, a split of 6 and a multiple of 3 the page is 4 + 6 * 3 = 22 modules wide.
  int width = W * std::max(a, 1);
  if (a <= 1) width = W;
  else if (IsLeftRightForm(layout_.FormKind)) width = dDayImage_.width() + (W - dDayImage_.width()) * a;
  image1_ = BlackImage(width, H * b);
}

// Gives the part of the page that the main background covers, in pixels. For the left-right
// example of 22 modules it starts at module 4 and is 18 wide, so it ends at the page's right edge.
// In a top-bottom form it lies below the fixed part and spans all repeated pages.
QRect TFormTextImage::TextArea() const {
  const int W = editor_.ModuleWidth, H = editor_.ModuleHeight, S = layout_.SplitSize;
  const int a = std::max<int>(layout_.WidthMultiple, 1), b = std::max<int>(layout_.HeightMultiple, 1);
  if (IsLeftRightForm(layout_.FormKind))
    return QRect((W - S) * ModulePixels, 0, S * ModulePixels * a, H * ModulePixels);
  if (IsTopBottomForm(layout_.FormKind))
    return QRect(0, (H - S) * ModulePixels, W * ModulePixels * a, S * ModulePixels);
  return QRect(0, 0, W * ModulePixels * a, H * ModulePixels * b);
}

QImage TFormTextImage::PaintRichBlock(const QTextDocument& source, QSize size, QColor background) const {
  QImage image = BlackImage(size.width(), size.height());
  image.fill(background);
  // A block without width or height gives a null image, on which a painter cannot start.
  if (image.isNull()) return image;
  // Paint device, margin and wrap width are set on a clone, so the stored document stays as parsed
  // and can be painted again at another size.
  std::unique_ptr<QTextDocument> doc(source.clone());
  doc->documentLayout()->setPaintDevice(&image);
  doc->setDocumentMargin(0);
  doc->setTextWidth(size.width());
  QPainter painter(&image);
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, Qt::black);  // a rich edit's default text colour
  context.clip = QRectF(image.rect());
  doc->documentLayout()->draw(&painter, context);
  return image;
}

// Lays out the block with board font glyphs, left to right with wrapping at the block's width. The
// result goes into bgImage_, which is replaced on every call, so the caller has to use it before
// the next block is drawn.
void TFormTextImage::RenderAreaText(int k, const QTextDocument& document, QColor blockColour) {
  const TTextBlockInfo& b = layout_.Blocks[std::clamp(k, 0, MaxTextBlocks - 1)];
  bgImage_ = BlackImage(b.Width, b.Height);
  bgImage_.fill(blockColour);
  int x = 0, y = 0, m = 0;
  for (const TBoardTextUnit& u : BoardTextUnits(document, editor_.FontKinds, editor_.MessageDirection)) {
    if (u.kind == TBoardTextUnit::LineBreak) {
      y += m;
      x = 0;
      m = 0;
      continue;
    }
    // The point size sets the cell: 10 point gives 2 * 10 - 4 = 16 pixels and q = (16 - 8) / 4 =
    // 2, and 14 point gives 24 pixels and q = 4. Half-width cells are half as wide, but at least 8
    // pixels.
    const int g = 2 * u.pointSize - 4;
    m = std::max(m, g);
    const int q = (g - 8) / 4;
    const int w = u.kind == TBoardTextUnit::HalfWidth ? std::max(g / 2, 8) : g;
    // The wrap is decided before drawing. A cell that ends exactly at the block's width still fits
    // on the line.
    if (x + w > b.Width) {
      y += m;
      x = 0;
      m = 0;
    }
    switch (u.kind) {
      case TBoardTextUnit::UserFont: fonts_.DrawFullWidthGlyph(bgImage_, u.code, 0, q, blockColour, u.colour, y, x); break;
      case TBoardTextUnit::CodeFont: fonts_.DrawFullWidthGlyph(bgImage_, u.code, 1, q, blockColour, u.colour, y, x); break;
      case TBoardTextUnit::HalfWidth: fonts_.DrawHalfWidthGlyph(bgImage_, u.code, q, blockColour, u.colour, y, x); break;
      case TBoardTextUnit::Johab:
        fonts_.DrawJohabSyllable(bgImage_, static_cast<quint16>(u.code), q, blockColour, u.colour, y, x);
        break;
      case TBoardTextUnit::LineBreak: break;
    }
    x += w;
  }
}

// Unlike RenderAreaText this does not clamp k, so the caller must pass a valid slot.
QImage TFormTextImage::BlockImage(int k) const {
  const TTextBlockInfo& b = layout_.Blocks[k];
  return PaintRichBlock(*documents_[k], QSize(b.Width, b.Height), BlockColour(b));
}

bool TFormTextImage::ComposeTextPage(const QString& targetPath, QString* error) {
  if (!editorOpen_) return true;
  // Single-block mode draws only into image1_ and returns without writing targetPath.
  if (!fullPage_) {
    const int k = std::clamp(blockIndex_, 0, MaxTextBlocks - 1);
    const TTextBlockInfo& b = layout_.Blocks[k];
    if (b.UsesBoardFont()) {
      RenderAreaText(k, *documents_[k], BlockColour(b));
      QPainter(&image1_).drawImage(QPoint(0, 0), bgImage_);
    } else {
      QPainter(&image1_).drawImage(QPoint(0, 0), BlockImage(k));
    }
    return true;
  }

  const TTextLayoutRecord& r = editor_.Layout;
  // Main background picture into the text area.
  const QString background = PictureName(r.BackgroundPictureName).trimmed();
  // In GIF edit mode the background name refers to a file in the video folder.
  const QString backgroundDir = r.EditMode == 2 ? editor_.VideoDir : editor_.ImageDir;
  // The background is loaded into bgImage_, which RenderAreaText reuses for blocks, so it must be
  // placed on the page before the first block is drawn.
  if (IsFile(backgroundDir, background) && LoadPicture(backgroundDir + "/" + background, bgImage_))
    FitPicture(image1_, bgImage_, TextArea(), editor_.MainFit);
  // Division picture over the fixed part.
  if (r.FormKind != 0 && IsFile(editor_.ImageDir, PictureName(r.DivisionPictureName)) && !dDayImage_.isNull())
    QPainter(&image1_).drawImage(QPoint(0, 0), dDayImage_);
  const QImage page = image1_;

  // Text layer: every block over black; black counts as transparent.
  textLayer_ = BlackImage(image1_.width(), image1_.height());
  const bool wide = editor_.ModuleWidth > WideBoardModules;
  for (int k = 0; k < layout_.EffectiveBlockCount(); ++k) {
    const TTextBlockInfo& b = layout_.Blocks[k];
    if (b.UsesBoardFont()) {
      RenderAreaText(k, *documents_[k], BlockColour(b));
      OverlayNonBlack(textLayer_, bgImage_.copy(0, 0, b.Width, b.Height), b.X, b.Y);
    } else {
      // On a wide board the block's number sets its place and its Y is ignored: the third block, k
      // = 2, with X = 0 starts at pixel 2560 in the top row.
      OverlayNonBlack(textLayer_, BlockImage(k), wide ? b.X + WideBlockStep * k : b.X, wide ? 0 : b.Y);
    }
  }
  if (!wide && IsTopBottomForm(layout_.FormKind)) {
    // The top part beside the first page is the division area's; no text shows there.
    const int W = editor_.ModuleWidth * ModulePixels;
    const int a = std::max<int>(layout_.WidthMultiple, 1);
    QPainter(&textLayer_).fillRect(QRect(QPoint(W + 1, 0), QPoint(W * a - 1, (editor_.ModuleHeight - layout_.SplitSize) * ModulePixels - 1)), Qt::black);
  }
  image1_ = page;
  OverlayNonBlack(image1_, textLayer_, 0, 0);
  // With an empty path the page is only kept in memory, in image1_ and textLayer_.
  if (targetPath.isEmpty()) return true;

  if (!platform::WriteImageWhole(targetPath, image1_.convertToFormat(QImage::Format_RGB888), "bmp")) {
    if (error) *error = lang::TextInForce("RenderPagePictureNotWritten").arg(targetPath);
    return false;
  }
  return true;
}

// Paints a single rich text over the background colour taken from the record file beside the item,
// without using the layout from SetupLayout. The result replaces image1_.
void TFormTextImage::CaptureRichEdit(const QString& itemPath, const QByteArray& rtf, int clientWidth,
                                     int clientHeight) {
  image1_ = BlackImage(clientWidth - 1, clientHeight);
  QColor colour = Qt::black;
  // Only the last extension is replaced, so an item named a.b.rtf looks for a.b.rbc.
  const QString rbc = QFileInfo(itemPath).path() + "/" + QFileInfo(itemPath).completeBaseName() + ".rbc";
  QFile file(rbc);
  if (platform::OpenStoredFile(file)) {
    const QByteArray record = file.read(TTextLayoutRecord::Size);
    // The record must reach past the blue byte, so at least 193 bytes are needed. With fewer the
    // colour stays black.
    if (record.size() > RbcColourOffset + 2)
      colour = QColor(quint8(record[RbcColourOffset]), quint8(record[RbcColourOffset + 1]),
                      quint8(record[RbcColourOffset + 2]));
  } else if (!file.exists()) {
    // An item without its record gets one whose background is black.
    platform::WriteWholeFile(rbc, QByteArray(TTextLayoutRecord::Size, '\0'));
  }
  QTextDocument document;
  platform::ReadRtf(rtf, document);
  const QImage painted = PaintRichBlock(document, QSize(clientWidth, clientHeight), colour);
  // The text is moved up one pixel and loses its three rightmost columns. As image1_ is one pixel
  // narrower than the client area, its last two columns and its bottom row stay black.
  QPainter(&image1_).drawImage(QPoint(0, -1), painted, QRect(0, 0, clientWidth - 3, clientHeight));
}

// The page is replaced by a black one, so its former content is lost rather than scaled.
void TFormTextImage::SizeImage(int width, int height) { image1_ = BlackImage(width, height); }

}  // namespace render
