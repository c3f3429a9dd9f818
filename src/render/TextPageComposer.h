#pragma once
// The text page composer: turns the blocks of a text item into pictures. It composes a whole
// page (the main background picture fitted into the text area, the division picture of a divided
// form, and every block's rich text laid over them), renders a single block, shows a rich-text
// page for the previews, or gives them a black canvas to draw on.
// Rich text is laid out and painted offscreen (QTextDocument into an image), so a page composes
// the same whether or not any window is on screen; blocks marked for the board's own fonts are
// drawn character by character with the board-font glyphs.
#include <QImage>
#include <QString>
#include <QTextDocument>

#include <array>
#include <memory>

#include "render/TextDataFile.h"

namespace render {

class TBoardFonts;

// Fit of a picture into an area: 0 unscaled (top-left part), 1 stretched to the area,
// 2 proportions kept, centred along the axis it does not fill.
enum TPictureFit : int { FitOriginal = 0, FitSize = 1, FitRate = 2 };

// The rectangle a pw x ph picture takes in area with proportions kept.
QRect ProportionalRect(int pw, int ph, const QRect& area);
// Draws the picture into area of target with the fit.
void FitPicture(QImage& target, const QImage& picture, const QRect& area, int fit);

// What the composer needs of the open text editor.
struct TTextComposeInput {
  TTextLayoutRecord Layout;                         // the editor's record
  std::array<QByteArray, MaxTextBlocks> BlockRtf;  // rich text of blocks 1 to 6
  int ModuleWidth = 6;                              // the board, in modules
  int ModuleHeight = 2;
  int MainFit = FitOriginal;  // the editor's picture-fit choices
  int DivisionFit = FitOriginal;
  QString ImageDir;  // folder of pictures (main and division pictures)
  QString VideoDir;  // folder of the GIF backgrounds of GIF edit mode
  std::array<int, 3> FontKinds{1, 5, 6};
  quint8 MessageDirection = 0;
};

class TFormTextImage {
 public:
  explicit TFormTextImage(TBoardFonts& fonts);
  ~TFormTextImage();

  // Copies the editor's record and lays the composer out for a full page or for one block.
  // Without an editor only Image1 is reset to black.
  void SetupLayout(const TTextComposeInput* editor, int blockIndex, bool fullPage);

  // Full page: composes Image1 and, given a path, writes it there as a 24-bit bitmap (false with a
  // reason when that fails; the previous file stays). Block mode: renders the block into Image1.
  bool ComposeTextPage(const QString& targetPath, QString* error = nullptr);

  // Draws block k's text with the board fonts into BGImage, sized to the block.
  void RenderAreaText(int k, const QTextDocument& document, QColor blockColour);

  // Shows a rich-text page as the previews do: the text on the background colour kept in the
  // item's ".rbc" (black, and a new all-zero ".rbc", when there is none), the top pixel row
  // dropped. clientWidth and clientHeight are the size of the page's text area.
  void CaptureRichEdit(const QString& itemPath, const QByteArray& rtf, int clientWidth, int clientHeight);

  // Image1 becomes a black canvas of width x height.
  void SizeImage(int width, int height);

  const QImage& Image1() const { return image1_; }
  QImage& Image1() { return image1_; }
  const QImage& DDayImage() const { return dDayImage_; }
  const QImage& BGImage() const { return bgImage_; }
  // The text layer of the last full page: black where no block paints (laid over GIF frames).
  const QImage& TextLayer() const { return textLayer_; }
  const TTextLayoutRecord& Layout() const { return layout_; }
  bool FullPage() const { return fullPage_; }
  int BlockIndex() const { return blockIndex_; }
  // The text area of the full page (where the main background picture goes).
  QRect TextArea() const;

 private:
  void PrepareDivisionImage();
  QImage PaintRichBlock(const QTextDocument& document, QSize size, QColor background) const;
  QImage BlockImage(int k) const;

  TBoardFonts& fonts_;
  bool editorOpen_ = false;
  TTextComposeInput editor_;
  TTextLayoutRecord layout_;
  int blockIndex_ = 0;
  bool fullPage_ = false;
  bool hasDivisionPicture_ = false;
  std::array<std::unique_ptr<QTextDocument>, MaxTextBlocks> documents_;
  QImage image1_;
  QImage dDayImage_;
  QImage bgImage_;
  QImage textLayer_;
};

// A picture made to replace black as "nothing here": every non-black pixel of layer is copied
// over target at (x, y).
void OverlayNonBlack(QImage& target, const QImage& layer, int x, int y);

// The text of a document as a rich edit gives it, one unit per character, for board-font drawing.
struct TBoardTextUnit {
  enum TKind { LineBreak, HalfWidth, CodeFont, UserFont, Johab } kind = HalfWidth;
  int code = 0;  // byte, 16-bit code, user character number or Johab code
  int pointSize = 10;
  QColor colour;
};
std::vector<TBoardTextUnit> BoardTextUnits(const QTextDocument& document, const std::array<int, 3>& fontKinds,
                                           quint8 messageDirection);

}  // namespace render
