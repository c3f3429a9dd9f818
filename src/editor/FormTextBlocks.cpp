// The board side of the text editor: the preview with its module grid and background pictures,
// the block outlines through which blocks are chosen, moved and sized, the block and page
// renders, the zoom, the edit modes, the board-font switch, the symbols and the Painter command.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>

#include "appcore/AppServices.h"
#include "platform/DialogFilter.h"
#include "platform/Rtf.h"
#include "platform/WholeFileWriter.h"
#include "render/BoardPixelBuffer.h"
#include "render/PictureLoader.h"
#include "render/TextDataWriter.h"
#include "editor/FormText.h"

namespace render {
namespace {

const QColor GridGrey(128, 128, 128);
constexpr int SymbolOnButton = 8;  // the telephone sign

bool HoldsName(const QString& text) { return !text.isEmpty() && text != QStringLiteral(" "); }

QString LowerExtension(const QString& name) { return QFileInfo(name).suffix().toLower(); }

// The label takes the size of the image, so one label pixel stays one preview pixel. The block
// outlines are placed by that scale from the label's corner.
void ShowOn(QLabel* label, const QImage& image) {
  label->setPixmap(QPixmap::fromImage(image));
  label->resize(image.size());
}

}  // namespace

// --- Pictures and the preview ---

int TFormText::LoadPicture(const QString& fileName) {
  // Draws the named picture into preview_ and returns 1, or returns 0 with preview_ untouched when
  // the name is empty, is no file, has another extension or can't be decoded. preview_ must
  // already have its size, which DrawBackgroundImages sees to before the call.
  const QString name = fileName.trimmed();
  if (!HoldsName(fileName) || !QFileInfo(name).isFile()) return 0;
  const QString extension = LowerExtension(name);
  if (extension != "bmp" && extension != "jpg" && extension != "gif") return 0;
  QImage picture;
  QString error;
  if (!render::LoadPicture(name, picture, &error)) return 0;
  const int z = Zoom();
  const QSize page = PreviewPageSize(board_, Layout.FormKind, UpDownSize->value(), UpDownCnt->value(), UpDownCnt2->value());
  const QRect area = MainPictureArea(board_, Layout.FormKind, UpDownSize->value(), UpDownCnt->value(), UpDownCnt2->value());
  QImage scratch(page, QImage::Format_RGB32);
  scratch.fill(Qt::black);
  FitPicture(scratch, picture, area, MainFit());
  // `drawn` shrinks to the part of the area that the picture covers; copying the whole area would
  // lay scratch's black over what preview_ already holds. With FitOriginal a picture of 100 x 20
  // in an area of 64 x 32 gives 64 x 20.
  QRect drawn = area;
  if (MainFit() == FitRate) drawn = ProportionalRect(picture.width(), picture.height(), area);
  if (MainFit() == FitOriginal)
    drawn = QRect(area.topLeft(), QSize(std::min(area.width(), picture.width()), std::min(area.height(), picture.height())));
  QPainter(&preview_).drawImage(QRect(drawn.topLeft() * z, drawn.size() * z), scratch, drawn);
  return 1;
}

void TFormText::DrawSlicesBeyondBoard(QImage& image) const {
  // The part of the last slice's row past the end of the board.
  const int z = Zoom();
  // x is where the last slice's modules end, y the top of the bottom row. The row height is taken
  // without the zoom, which fits the zoom of 1 that LoadDataFile and NNewClick set for a wide
  // board.
  const int x = z * LastSliceWidth * ModulePixels;
  const int y = image.height() - board_.ModuleHeight * ModulePixels;
  QPainter(&image).fillRect(QRect(x, y, image.width() - x, image.height() - y), Qt::yellow);
}

// Builds preview_ anew in layers: black ground, the strip past a wide board's end, the main
// picture, the division picture, then the grid. Later layers cover earlier ones, so the order
// decides what is seen. A page that ShowWidePreview had put there is gone afterwards.
void TFormText::DrawBackgroundImages() {
  const int z = Zoom();
  const QSize page = PreviewPageSize(board_, Layout.FormKind, UpDownSize->value(), UpDownCnt->value(), UpDownCnt2->value());
  preview_ = QImage(page * z, QImage::Format_RGB32);
  preview_.fill(Qt::black);
  if (board_.Wide()) DrawSlicesBeyondBoard(preview_);
  if (HoldsName(eBGImage->text())) LoadPicture(eBGImage->text());
  if (Layout.FormKind != FormKindBasic && HoldsName(Edit5->text())) {
    QImage picture;
    const QString name = Edit5->text().trimmed();
    const QRect area = DivisionPictureArea(board_, rgRowDiv->isChecked(), UpDownSize->value());
    // An empty area would make a null image, on which no painter can open, so the size is at least
    // 1 x 1.
    divisionImage_ = QImage(area.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    divisionImage_.fill(Qt::black);
    if (render::LoadPicture(name, picture)) {
      FitPicture(divisionImage_, picture, divisionImage_.rect(), DivisionFit());
      QPainter(&preview_).drawImage(QRect(QPoint(0, 0), divisionImage_.size() * z), divisionImage_);
    }
  }
  ShowOn(ImagePreview, preview_);
  DrawModuleGrid();
}

void TFormText::DrawModuleGrid() {
  if (preview_.isNull()) return;
  const int z = Zoom();
  const int M = board_.ModuleWidth, N = board_.ModuleHeight, s = UpDownSize->value(), a = UpDownCnt->value();
  const int step = ModulePixels * z;
  QPainter painter(&preview_);
  painter.setPen(QPen(GridGrey, 1));
  for (int x = step; x < preview_.width(); x += step) painter.drawLine(x, 0, x, preview_.height() - 1);
  for (int y = step; y < preview_.height(); y += step) painter.drawLine(0, y, preview_.width() - 1, y);
  painter.setPen(QPen(Qt::yellow, 1));
  // s counts modules from the right edge: with M = 8 and s = 3 the yellow line stands after the
  // fifth module column.
  if (IsLeftRightForm(Layout.FormKind)) painter.drawLine((M - s) * step, 0, (M - s) * step, preview_.height() - 1);
  if (IsTopBottomForm(Layout.FormKind)) {
    painter.drawLine(0, (N - s) * step, preview_.width() - 1, (N - s) * step);
    // Right of the upper part, when the pages run wider than the board, nothing shows.
    const int left = M * step + z, right = M * step * a;
    // With a = 1, right is smaller than left and nothing is filled. With M * step = 128, z = 2 and
    // a = 2 the black runs from 130 to 256, down to the dividing line.
    if (right > left) painter.fillRect(QRect(left, 0, right - left, (N - s) * step), Qt::black);
  }
  // The painter must be closed first, since DrawSlicesBeyondBoard opens its own on the same image
  // and Qt allows one at a time. The strip is painted again to cover the grid lines that crossed
  // it.
  painter.end();
  if (board_.Wide()) DrawSlicesBeyondBoard(preview_);
  ShowOn(ImagePreview, preview_);
}

// Puts the composed page in imagetemp_ on the preview. For a board that isn't wide it is stretched
// to the whole preview, which brings in the zoom. A wide page is cut into slices that are stacked
// from top to bottom at their own size.
void TFormText::ShowWidePreview() {
  if (preview_.isNull()) return;
  preview_.fill(Qt::black);
  if (!board_.Wide()) {
    QPainter(&preview_).drawImage(preview_.rect(), imagetemp_);
  } else {
    const int pageHeight = board_.ModuleHeight * ModulePixels;
    QPainter painter(&preview_);
    for (int k = 0; k < SliceCount; ++k) {
      // The last slice takes just its own modules; the rest of its row stays black here until
      // DrawModuleGrid paints it yellow.
      const int columns = k == SliceCount - 1 ? LastSliceWidth * ModulePixels : SlicePixels;
      painter.drawImage(QPoint(0, k * pageHeight), imagetemp_, QRect(SlicePixels * k, 0, columns, pageHeight));
    }
  }
  ShowOn(ImagePreview, preview_);
}

// Rebuilds the preview from the controls: the form kind first, then the page layout, then the
// working files, which BuildPreviewData reads back and composes. While HandlersEnabled is false it
// does nothing, so code that sets several controls can turn the flag off and trigger one rebuild
// at the end.
void TFormText::SBPreviewClick() {
  if (!HandlersEnabled) return;
  const bool named = HoldsName(Edit5->text());
  // A column division is tested before a row division, and a picture name in Edit5 turns a split
  // form into its image form. StoreLayoutRecord derives the kind by the same rule, so both places
  // must change together.
  Layout.FormKind = rgColDiv->isChecked()   ? (named ? FormKindHoriImage : FormKindHoriSplit)
                    : rgRowDiv->isChecked() ? (named ? FormKindVertImage : FormKindVertSplit)
                                            : FormKindBasic;
  LayoutForPage();
  const QString previewPath = SysFile(QStringLiteral("temp.dat"));
  if (!WritePreviewFiles(previewPath))
    WriteEditorLog(services_.UiText("EditorPreviewNotWritten").arg(settings_.SysDir), clRed);
  BuildPreviewData(previewPath);
  HandlersEnabled = false;
  // With the flag off rbBlockClick returns at once; otherwise checking the button would start a
  // block render. A rebuild thus leaves the first block active, whichever was active before.
  blockButtons_[0]->setChecked(true);
  ActiveBlock = 0;
  HandlersEnabled = true;
}

// --- Blocks ---

void TFormText::RenderBlockInto(int k, TOutlineImage* image) {
  TTextComposeInput in = ComposeInput();
  platform::WriteWholeFile(SysFile(QStringLiteral("Edittemp.dat")), in.BlockRtf[k]);
  TFormTextImage composer(fonts_);
  composer.SetupLayout(&in, k, false);
  composer.ComposeTextPage(QString());
  const int z = Zoom();
  if (image->Bitmap.isNull()) return;
  // The text is drawn z pixels in from each side, the margin in which DrawBlockOutline paints its
  // frame. At z = 2 a bitmap 132 wide keeps 128 for the text.
  QPainter(&image->Bitmap)
      .drawImage(QRect(z, z, image->Bitmap.width() - 2 * z, image->Bitmap.height() - 2 * z), composer.Image1());
  image->update();
}

void TFormText::SBTextCheckClick() {
  const int k = ActiveBlock;
  for (int i = 0; i < std::min<int>(Layout.EffectiveBlockCount(), MaxTextBlocks); ++i)
    if (outlines_[i]->isHidden()) outlines_[i]->show();
  // The active outline must be shown before SelectBlock runs below, because SelectBlock calls back
  // here for a hidden outline and the two would call each other without end.
  outlines_[k]->show();
  QTextEdit* edit = RichEdit(k + 1);
  if (!edit) return;
  const QColor colour = EditorColour(k + 1);
  Layout.Blocks[k].Red = static_cast<quint8>(colour.red());
  Layout.Blocks[k].Green = static_cast<quint8>(colour.green());
  Layout.Blocks[k].Blue = static_cast<quint8>(colour.blue());
  RenderBlockInto(k, outlines_[k]);
  const int z = Zoom();
  // Positions count from 1: X = 1 is the left edge of the preview, and X = 5 at a zoom of 2 lies 8
  // pixels to the right of it.
  outlines_[k]->move(ImagePreview->x() + (udXPos->value() - 1) * z, ImagePreview->y() + (udYPos->value() - 1) * z);
  edit->resize(udWidth->value(), udHeight->value());
  TTextBlockInfo& block = Layout.Blocks[k];
  // These must be stored before SelectBlock, which fills the spin boxes from the record and would
  // put the former values back.
  block.X = static_cast<qint16>(udXPos->value());
  block.Y = static_cast<qint16>(udYPos->value());
  block.Width = static_cast<quint16>(udWidth->value());
  block.Height = static_cast<quint16>(udHeight->value());
  SelectBlock();
  DrawBackgroundImages();
}

// Shows the record of the active block in the spin boxes and moves the red frame to it. A hidden
// outline goes through SBTextCheckClick, which shows it and then calls here again, so this first
// pass has to stop there.
void TFormText::SelectBlock() {
  TOutlineImage* image = ImageDiv(ActiveBlock + 1);
  if (!image) return;
  if (image->isHidden()) {
    SBTextCheckClick();
    return;
  }
  const TTextBlockInfo& block = Layout.Blocks[ActiveBlock];
  SetSpin(udXPos, block.X);
  SetSpin(udYPos, block.Y);
  SetSpin(udWidth, block.Width);
  SetSpin(udHeight, block.Height);
  for (int i = 0; i < std::min<int>(Layout.EffectiveBlockCount(), MaxTextBlocks); ++i) {
    DrawBlockOutline(outlines_[i], i == ActiveBlock ? QColor(Qt::red) : QColor(Qt::black));
    if (i == ActiveBlock) outlines_[i]->raise();
  }
}

void TFormText::DrawBlockOutline(TOutlineImage* image, QColor colour) {
  if (!image || image->Bitmap.isNull()) return;
  const int z = Zoom(), W = image->Bitmap.width(), H = image->Bitmap.height();
  QPainter painter(&image->Bitmap);
  // A frame z pixels thick along the edges (black, the transparent colour, erases it).
  painter.fillRect(QRect(0, 0, z, H), colour);
  painter.fillRect(QRect(0, H - z, W, z), colour);
  painter.fillRect(QRect(W - z, 0, z, H), colour);
  painter.fillRect(QRect(0, 0, W, z), colour);
  painter.end();
  image->update();
}

void TFormText::UpDownPreviewCntUpDownClick() {
  ePreview->setText(ZoomText(Zoom()));
  if (!HandlersEnabled) return;
  LayoutForPage();
  for (int k = 0; k < Layout.EffectiveBlockCount(); ++k) RenderBlockInto(k, outlines_[k]);
  SBPreviewClick();
}

void TFormText::rbBlockClick() {
  if (!HandlersEnabled) return;
  const int k = static_cast<int>(std::find(blockButtons_.begin(), blockButtons_.end(), sender()) - blockButtons_.begin());
  if (k >= MaxTextBlocks) return;
  ActiveBlock = k;
  const TTextBlockInfo& block = Layout.Blocks[k];
  // SBTextCheckClick below copies the spin boxes into the record, so they must first show this
  // block. Without this the values of the block chosen before would be stored here.
  SetSpin(udXPos, block.X);
  SetSpin(udYPos, block.Y);
  SetSpin(udWidth, block.Width);
  SetSpin(udHeight, block.Height);
  HandlersEnabled = false;
  cbBoardFont->setChecked(block.UsesBoardFont());
  HandlersEnabled = true;
  // Red is the lowest byte: red 255, green 255 and blue 0 give 255 + 65280 = 65535, the 0xFFFF
  // that MarkBackgroundColor takes for yellow.
  MarkBackgroundColor(block.Red + 256u * block.Green + 65536u * block.Blue);
  DrawBackgroundImages();
  SBTextCheckClick();
}

void TFormText::ImageDivMouseDown(int index, QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || index < 0 || index >= MaxTextBlocks) return;
  ActiveBlock = index;
  DragStartX = static_cast<int>(event->position().x());
  DragStartY = static_cast<int>(event->position().y());
  SelectBlock();
  HandlersEnabled = false;
  blockButtons_[index]->setChecked(true);
  HandlersEnabled = true;
}

void TFormText::ImageDivMouseMove(int index, QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || index < 0 || index >= MaxTextBlocks) return;
  ActiveBlock = index;
  TOutlineImage* image = outlines_[index];
  // The event's position is relative to the outline. An outline at x = 100, grabbed at 10 with the
  // pointer now at 25, is to go to 115.
  const QPoint moved(image->x() + static_cast<int>(event->position().x()) - DragStartX,
                     image->y() + static_cast<int>(event->position().y()) - DragStartY);
  const QPoint position = DraggedBlockPosition(moved, ImagePreview->pos(), Zoom());
  TTextBlockInfo& block = Layout.Blocks[index];
  // Compared before the record is overwritten, so a movement too small to reach another board
  // pixel marks no change.
  if (position != QPoint(block.X, block.Y)) MarkLayoutChanged();
  block.X = static_cast<qint16>(position.x());
  block.Y = static_cast<qint16>(position.y());
  // The outline snaps to whole board pixels.
  image->move(OutlineRect(block, ImagePreview->pos(), Zoom()).topLeft());
  SetSpin(udXPos, block.X);
  SetSpin(udYPos, block.Y);
}

void TFormText::udPosUpDownClick() {
  TOutlineImage* image = ImageDiv(ActiveBlock + 1);
  TTextBlockInfo& block = Layout.Blocks[ActiveBlock];
  if (block.X != udXPos->value() || block.Y != udYPos->value()) MarkLayoutChanged();
  block.X = static_cast<qint16>(udXPos->value());
  block.Y = static_cast<qint16>(udYPos->value());
  if (image) image->move(OutlineRect(block, ImagePreview->pos(), Zoom()).topLeft());
}

void TFormText::udHWUpDownClick() {
  QTextEdit* edit = RichEdit(ActiveBlock + 1);
  QFrame* panel = TextPanelOf(ActiveBlock + 1);
  TOutlineImage* image = ImageDiv(ActiveBlock + 1);
  if (!edit || !panel) return;
  const bool width = sender() == udWidth;
  QSpinBox* spin = width ? udWidth : udHeight;
  // Neither side of a block goes below 16 pixels: 9 typed in becomes 16 before it reaches the
  // editor or the record.
  if (spin->value() < 16) SetSpin(spin, 16);
  const int value = spin->value();
  TTextBlockInfo& block = Layout.Blocks[ActiveBlock];
  if (value != (width ? block.Width : block.Height)) MarkLayoutChanged();
  if (width) {
    edit->resize(value, edit->height());
    block.Width = static_cast<quint16>(value);
    panel->resize(edit->x() + value + 4, panel->height());
  } else {
    edit->resize(edit->width(), value);
    block.Height = static_cast<quint16>(value);
    panel->resize(panel->width(), value + 4);
  }
  MoveCaretToStart(edit);
  if (image) DrawBlockOutline(image, Qt::black);
  LayoutForPage();
  HandlersEnabled = false;
  blockButtons_[ActiveBlock]->setChecked(true);
  HandlersEnabled = true;
}

// --- Block count, edit modes, multiples ---

void TFormText::cbBlockCntClick() {
  if (!HandlersEnabled) return;
  const int count = board_.Wide() ? SliceCount
                    : cbBlockCnt->isChecked() || rgColDiv->isChecked() || rgRowDiv->isChecked() ? 2
                                                                                              : 1;
  sbBlockCnt->SetPosition(count);
  eBlockCnt->setText(QString::number(sbBlockCnt->Position()));
  Layout.BlockCount = static_cast<quint8>(sbBlockCnt->Position());
  MarkLayoutChanged();
  SBPreviewClick();
}

void TFormText::sbBlockCntUpDownClick() {
  eBlockCnt->setText(QString::number(sbBlockCnt->Position()));
  if (!HandlersEnabled) return;
  if (Layout.BlockCount != sbBlockCnt->Position()) MarkLayoutChanged();
  Layout.BlockCount = static_cast<quint8>(sbBlockCnt->Position());
  SBPreviewClick();
}

void TFormText::cbQualityClick() {
  if (!HandlersEnabled) return;
  // Has to stand before the flag goes off, since MarkLayoutChanged does nothing while the handlers
  // are off.
  MarkLayoutChanged();
  HandlersEnabled = false;
  if (sender() == cbGifEdit && cbGifEdit->isChecked()) cbQuality->setChecked(false);
  // Toggling cbQuality either way clears the GIF mode and the background box; turning it off
  // clears the block box too. The flag is off meanwhile, so these changes don't come back here.
  if (sender() == cbQuality) {
    cbGifEdit->setChecked(false);
    cbBGImageOpen->setChecked(false);
    if (!cbQuality->isChecked()) cbBlockCnt->setChecked(false);
  }
  gbGIFMode->setVisible(cbGifEdit->isChecked());
  HandlersEnabled = true;
  SBPreviewClick();
}

void TFormText::cbBGImageOpenClick() {
  if (!HandlersEnabled) return;
  MarkLayoutChanged();
  gbBGImageOpen->setVisible(cbBGImageOpen->isChecked());
  LayoutForPage();
}

void TFormText::ApplyMultipleLimits() {
  // Only one multiple exceeds 1, and stacked pages exclude the split forms.
  const bool wideMultiple = UpDownCnt->value() > 1, tallMultiple = UpDownCnt2->value() > 1;
  // Each multiple locks the controls of the other: at UpDownCnt = 3 the height multiple can't be
  // changed until UpDownCnt is back to 1.
  for (QWidget* w : {static_cast<QWidget*>(laColCount), static_cast<QWidget*>(UpDownCnt2)})
    w->setEnabled(!wideMultiple);
  for (QWidget* w : std::initializer_list<QWidget*>{laRowCount, UpDownCnt, rgColDiv, rgRowDiv})
    w->setEnabled(!tallMultiple);
}

void TFormText::UpDownCntClick() {
  if (!HandlersEnabled) return;
  MarkLayoutChanged();
  UpdateMultiples(0);
  ApplyMultipleLimits();
  HandlersEnabled = false;
  SetZoom(PreviewZoom(board_, UpDownCnt->value(), UpDownCnt2->value(), settings_.PreviewTextZoom));
  HandlersEnabled = true;
  SBPreviewClick();
}

void TFormText::UpDownSizeClick() {
  if (!HandlersEnabled) return;
  if (UpDownSize->minimum() == UpDownSize->maximum()) SetSpin(UpDownSize, UpDownSize->minimum());
  MarkLayoutChanged();
  UpdateMultiples(1);
  SBPreviewClick();
}

void TFormText::UpDownYClick() {
  if (!HandlersEnabled) return;
  SBPreviewClick();
}

// --- Board fonts and the background marker ---

void TFormText::cbBoardFontClick() {
  // The tools are switched even while the handlers are off, because rbBlockClick and LoadDataFile
  // count on it when they show a stored block. Writing to the record is left to a real click,
  // after the flag is tested.
  const bool board = cbBoardFont->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{FontName, ToolButtonBold, ToolButtonItalic, ToolButtonUnderline,
                                                    ToolButtonSymbol})
    w->setEnabled(!board);
  FontSize->setVisible(!board);
  UpDown->setVisible(!board);
  cbFontSize->setVisible(board);
  if (!HandlersEnabled) return;
  if (Layout.Blocks[ActiveBlock].ProtocolFont != (board ? 1 : 0)) MarkLayoutChanged();
  Layout.Blocks[ActiveBlock].ProtocolFont = board ? 1 : 0;
}

void TFormText::MarkBackgroundColor(quint32 colour) {
  if (board_.ProgramType != 2 && board_.ProgramType != 3) {
    if (!BackColourFields.empty()) BackColourFields.front()->SetColour(ColourOfValue(colour));
    return;
  }
  for (TColourField* f : BackColourFields) f->setText(QString());
  TColourField* marked = nullptr;
  if (board_.ProgramType == 2) {
    // 0xFF00 is pure green and 0xFFFF red with green. Whatever matches none of the three falls to
    // red, so red itself needs no test.
    marked = colour == 0        ? BackField("laBBlack")
             : colour == 0xFF00 ? BackField("laBGreen")
             : colour == 0xFFFF ? BackField("laBYellow")
                                : BackField("laBRed");
  } else {
    // Eight labels: the one of that colour, else black.
    for (TColourField* f : BackColourFields)
      if (ColourValue(f->Colour()) == colour) marked = f;
    if (!marked) marked = BackField("laBBlack");
  }
  if (marked) marked->setText(QStringLiteral("B"));
}

// --- Symbols ---

void TFormText::BuildSymbolMenu() {
  PopupMenuSymbol->clear();
  const std::vector<TSymbol>& symbols = Symbols();
  for (int i = 0; i < static_cast<int>(symbols.size()); ++i) {
    QAction* action = PopupMenuSymbol->addAction(symbols[i].text);
    action->setData(i);
    connect(action, &QAction::triggered, this, [this, i] { SymbolItemClick(i); });
  }
  ToolButtonSymbol->setText(symbols[SymbolOnButton].text);
}

void TFormText::ToolButtonSymbolClick() {
  if (cbBoardFont->isChecked()) return;
  PopupMenuSymbol->popup(ToolButtonSymbol->mapToGlobal(QPoint(0, ToolButtonSymbol->height())));
}

void TFormText::SymbolItemClick(int symbol) {
  const std::vector<TSymbol>& symbols = Symbols();
  if (symbol < 0 || symbol >= static_cast<int>(symbols.size())) return;
  // The button's text is the hand-over: PasteSymbol inserts what the button shows, so it must be
  // set first.
  ToolButtonSymbol->setText(symbols[symbol].text);
  PasteSymbol();
}

void TFormText::PasteSymbol() {
  // Typed in at the caret; the clipboard keeps what the operator put there.
  QTextEdit* edit = RichEdit(ActiveBlock + 1);
  if (!edit) return;
  edit->textCursor().insertText(ToolButtonSymbol->text());
}

// --- Picture files and Painter ---

TFileChoice TFormText::PictureChoice() const {
  TFileChoice choice;
  choice.title = QStringLiteral("Select Image File");
  choice.filter = QStringLiteral("All files (*.bmp *.jpg)|*.bmp;*.jpg|BMP File (*.bmp)|*.bmp|JPG File (*.jpg)|*.jpg");
  choice.defaultSuffix = QStringLiteral("bmp");
  choice.folder = settings_.ImageDir;
  return choice;
}

QString TFormText::ChooseOpenFile(const TFileChoice& choice) {
  // A chooser set in the settings takes the place of the dialog. Either way an empty path is what
  // the callers take for a cancel.
  if (settings_.ChooseOpenFile) return settings_.ChooseOpenFile(choice);
  return QFileDialog::getOpenFileName(this, choice.title, choice.folder + '/' + choice.proposedName,
                                      platform::DialogNameFilters(choice.filter).join(";;"));
}

QString TFormText::ChooseSaveFile(const TFileChoice& choice) {
  if (settings_.ChooseSaveFile) return settings_.ChooseSaveFile(choice);
  return QFileDialog::getSaveFileName(this, choice.title, choice.folder + '/' + choice.proposedName,
                                      platform::DialogNameFilters(choice.filter).join(";;"));
}

void TFormText::SBBGImagePathClick() {
  TFileChoice choice = PictureChoice();
  if (cbGifEdit->isChecked()) {
    choice.filter = QStringLiteral("GIF File (*.gif)|*.gif");
    choice.defaultSuffix = QStringLiteral("gif");
    choice.folder = settings_.VideoDir;
  }
  const QString path = ChooseOpenFile(choice);
  if (path.isEmpty()) return;
  MarkLayoutChanged();
  eBGImage->setText(path);
  eBGImage->setCursorPosition(path.size());
  SBPreviewClick();
}

void TFormText::SpeedButtonPathClick() {
  const QString path = ChooseOpenFile(PictureChoice());
  if (path.isEmpty()) return;
  MarkLayoutChanged();
  Edit5->setText(path);
  Edit5->setCursorPosition(path.size());
  QImage picture;
  if (!render::LoadPicture(path, picture)) return;
  Layout.FormKind = rgRowDiv->isChecked() ? FormKindVertImage : FormKindHoriImage;
  SBPreviewClick();
}

void TFormText::SBPainterClick() {
  // Both files are replaced through the writer, never deleted first: a failed write keeps them.
  const QString templatePath = SysFile(QStringLiteral("Template.bmp"));
  QImage bitmap(board_.ModuleWidth * ModulePixels, board_.ModuleHeight * ModulePixels * UpDownCnt2->value(),
                QImage::Format_RGB888);
  bitmap.fill(Qt::black);
  QDir().mkpath(settings_.SysDir);
  const QString target = settings_.ImageDir + QStringLiteral("/NoTitle.bmp");
  // The || stops at a failed template, so the copy isn't tried from a file that wasn't written. A
  // successful run replaces NoTitle.bmp with the black page.
  if (!platform::WriteImageWhole(templatePath, bitmap, "bmp") || !platform::CopyWholeFile(templatePath, target)) {
    WriteEditorLog(services_.UiText("EditorPainterNotWritten").arg(target), clRed);
    return;
  }
  const bool started = settings_.OpenImageEditor && settings_.OpenImageEditor(target);
  WriteEditorLog(QStringLiteral("Painter %1 %2").arg(QFileInfo(target).fileName(),
                                                                    started ? QStringLiteral("[OK]") : QStringLiteral("[FAIL]")),
                     started ? clBlack : clRed);
}

}  // namespace render
