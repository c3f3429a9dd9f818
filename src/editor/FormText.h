#pragma once
// The text editor: up to six rich-text blocks laid over the board (one screen, or the board
// split left/right or top/bottom), optionally over background pictures, with fonts and colours
// limited to what the board's colour depth shows. It saves the text data file that the caller
// adds to the schedule or puts in place of an item's file.
//
// Callers: create it, optionally LoadDataFile, show SBCheck, exec(); afterwards ApplyTag is 1
// when the operator applied, CaptionFileName names the document and cbGifEdit tells whether it
// is an animation file.
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QTextCharFormat>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "appcore/AppServices.h"
#include "render/BoardFont.h"
#include "render/TextDataFile.h"
#include "render/TextPageComposer.h"
#include "editor/TextEditorGeometry.h"
#include "editor/TextEditorSettings.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTextEdit;
class QToolButton;

namespace render {

class TFormFullColor;

// The character set a face was listed with, kept on the character format beside the face.
inline constexpr int CharsetProperty = QTextFormat::UserProperty + 1;

// The character set number the font list gives a face (129 Hangul, 128 Japanese, 134 and 136
// Chinese, 0 otherwise).
int CharsetOfFamily(const QString& family);
// The font families of the font database, as it names them (a family several foundries supply
// carries a " [foundry]" tag).
QStringList DatabaseFontFamilies();

// A pair of arrow buttons over a position, as the edits' spinners are; it reports only the
// operator's clicks, never a position set from code.
class TUpDown : public QWidget {
  Q_OBJECT
 public:
  TUpDown(int minimum, int maximum, QWidget* parent);
  int Position() const { return position_; }
  void SetPosition(int position);
  void SetRange(int minimum, int maximum);
  int Minimum() const { return min_; }
  int Maximum() const { return max_; }
  void Step(int delta);  // as a click on an arrow
 signals:
  void Clicked();

 private:
  int min_, max_, position_;
};

// A coloured field of the formatting strip; a click selects its colour.
class TColourField : public QLabel {
  Q_OBJECT
 public:
  TColourField(const QString& name, QColor colour, QWidget* parent);
  QColor Colour() const { return colour_; }
  void SetColour(QColor colour);  // also the caption's colour: white on black, else black
 signals:
  void Clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QColor colour_;
};

// The outline of a block over the preview: its bitmap with black as the transparent colour.
class TOutlineImage : public QWidget {
  Q_OBJECT
 public:
  TOutlineImage(int index, QWidget* parent);
  int Index() const { return index_; }
  QImage Bitmap;
 signals:
  void Pressed(int index, QMouseEvent* event);
  void Moved(int index, QMouseEvent* event);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  int index_;
};

class TFormText : public QDialog {
  Q_OBJECT
 public:
  TFormText(TAppServices& services, const TTextEditorSettings& settings, QWidget* owner = nullptr);
  ~TFormText() override;

  // --- State ---
  TFormFullColor* ColorPickerForm = nullptr;
  int LayoutWidth = 0;
  int LayoutHeight = 0;
  int SliceCount = 1;
  int LastSliceWidth = 80;
  QString DefaultFontName;
  int DefaultFontSize = 9;
  QColor DefaultTextColor;
  QColor DefaultBackColor;
  int DragStartX = 0;
  int DragStartY = 0;
  QString FileName;
  const QString UntitledName = QStringLiteral("Untitled.rtf");
  bool UpdatingToolbar = false;
  bool HandlersEnabled = false;
  TTextLayoutRecord Layout;
  int ActiveBlock = 0;
  QString CaptionFileName;
  int ApplyTag = 0;  // the apply mark of SBCheck

  const TTextEditorSettings& Settings() const { return settings_; }
  TEditorBoard Board() const { return board_; }
  int Zoom() const;
  quint8 TextImageEntryFlag() const { return textImageEntry_; }

  // --- Operations ---
  void ResetForBoard(const QString& name, bool full);
  void LayoutPanels(int width, int height);
  void UpdateMultiples(int what);
  // The page size the handlers lay the window out with.
  void LayoutForPage();

  // Text data files.
  void StoreLayoutRecord(const QString& path, bool write);
  bool WriteDataFile(const QString& path, QString* error = nullptr);
  bool LoadDataFile(const QString& path);
  void BuildPreviewData(const QString& blockOnePath);
  // Reads a preview block file whole into bytes (empty when nothing is there). False, with the
  // operator told the file's name and reason, when something there gives nothing.
  bool ReadPreviewBlock(const QString& path, QByteArray& bytes);

  // File commands; the save commands return true when the text was stored.
  void NNewClick();
  void NOpenClick();
  bool NSaveClick();
  bool NSaveAsClick();
  bool ConfirmSave();
  // True when the text or the layout (block places and sizes, pictures, multiples, block count,
  // edit mode) changed since the text was last opened, saved or started anew. A layout changed
  // on a new text that holds nothing (no text, no picture) counts for nothing: there is nothing
  // to lose.
  bool HasUnsavedChanges() const;
  QString ProposedSaveName() const;
  // True when the text is named (saved or opened under CaptionFileName).
  bool Named() const { return CaptionFileName == FileName; }

  // Formatting. The face list holds the installed families (fontFamilies, the font database's by
  // default) by their bare names.
  std::function<QStringList()> fontFamilies = DatabaseFontFamilies;
  void FillFontNames();
  QTextEdit* CurrentTextAttributes() const;  // the active block's editor (RichEdit1 when none)
  void ApplyToSelection(const QTextCharFormat& format);
  void UpdateEditRects();

  // Blocks, pictures and preview.
  int LoadPicture(const QString& fileName);
  void DrawBackgroundImages();
  void DrawModuleGrid();
  void ShowWidePreview();
  void SelectBlock();
  void DrawBlockOutline(TOutlineImage* image, QColor colour);
  void MarkBackgroundColor(quint32 colour);
  void BuildSymbolMenu();
  void PasteSymbol();
  // The file dialogs (or the settings' stand-ins, when set) and the picture files' choice.
  QString ChooseOpenFile(const TFileChoice& choice);
  QString ChooseSaveFile(const TFileChoice& choice);
  TFileChoice PictureChoice() const;
  const QImage& PreviewBitmap() const { return preview_; }
  const QImage& ComposedPage() const { return imagetemp_; }

  // Controls by block number (1 to 6); null for a number without one.
  QTextEdit* RichEdit(int n) const;
  QFrame* TextPanelOf(int n) const;
  QRadioButton* BlockButton(int n) const;
  TOutlineImage* ImageDiv(int n) const;
  QColor EditorColour(int n) const;
  void SetEditorColour(int n, QColor colour);

  // --- Controls, named as the form names them ---
  QWidget* ToolBar;
  QToolButton* ToolButtonNew;
  QToolButton* ToolButtonOpen;
  QToolButton* ToolButtonSave;
  QToolButton* ToolButtonSaveAs;
  QCheckBox* cbQuality;
  QCheckBox* cbGifEdit;
  QGroupBox* gbGIFMode;
  QRadioButton* rbGIFMode1;
  QRadioButton* rbGIFMode2;
  QPushButton* SBPreview;
  QLineEdit* ePreview;
  TUpDown* UpDownPreviewCnt;
  QPushButton* SBCheck;
  QPushButton* SBExit;

  QWidget* ToolBar1;
  QComboBox* FontName;
  QLineEdit* FontSize;
  TUpDown* UpDown;
  QComboBox* cbFontSize;
  TColourField* laFontColor;
  std::vector<TColourField*> TextColourFields;
  QLabel* Label10;
  std::vector<TColourField*> BackColourFields;
  QWidget* TePanel2;
  QToolButton* ToolButtonAlignLeft;
  QToolButton* ToolButtonAlignCenter;
  QToolButton* ToolButtonAlignRight;
  QToolButton* ToolButtonBold;
  QToolButton* ToolButtonItalic;
  QToolButton* ToolButtonUnderline;
  QLabel* Label8;
  QToolButton* ToolButtonSymbol;
  QMenu* PopupMenuSymbol;

  QWidget* ToolBarBGImage;
  QFrame* TeGroupBox4;
  QLabel* laFormKind;
  QRadioButton* rbBasic;
  QRadioButton* rgColDiv;
  QRadioButton* rgRowDiv;
  QFrame* TeGroupBox3;
  QLabel* laFormSize;
  QLabel* laRowCount;
  QSpinBox* UpDownCnt;
  QLabel* laColCount;
  QSpinBox* UpDownCnt2;
  QLabel* laSplitCount;
  QSpinBox* UpDownSize;
  QLabel* laFontRowPos;
  QSpinBox* UpDownY;
  QFrame* TntGroupBox2;
  QCheckBox* cbBGImageOpen;
  QFrame* gbBGImageOpen;
  QLabel* laBGImage;
  QLineEdit* eBGImage;
  QToolButton* SBBGImagePath;
  QFrame* gbMainImageKind;
  QRadioButton* rgOriginal;
  QRadioButton* rgRate;
  QRadioButton* rgSize;
  QLabel* laDivImage;
  QLineEdit* Edit5;
  QToolButton* SpeedButtonPath;
  QFrame* gbDivImageKind;
  QRadioButton* rgDivOriginal;
  QRadioButton* rgDivRate;
  QRadioButton* rgDivSize;
  QFrame* gbBlockInfo;
  QLineEdit* eBlockCnt;
  TUpDown* sbBlockCnt;
  QCheckBox* cbBlockCnt;
  QPushButton* SBTextCheck;
  QSpinBox* udXPos;
  QSpinBox* udYPos;
  QSpinBox* udWidth;
  QSpinBox* udHeight;
  QCheckBox* cbBoardFont;
  QPushButton* SBPainter;

  QWidget* TextPanel;
  QLabel* DDayImage;
  QWidget* ImagePanel;
  QLabel* ImagePreview;

 public slots:
  // Window and form kinds.
  void rbFormKindClick();
  void RichEditSelectionChange();
  void laFontClick();
  void laBackClick();
  // Formatting.
  void ApplyFontName();
  void FontSizeChange();
  void cbFontSizeChange();
  void ToolButtonBoldClick();
  void ToolButtonItalicClick();
  void ToolButtonUnderlineClick();
  void AlignClick();
  // Files.
  void SBCheckClick();
  // Blocks, pictures and preview.
  void SBPreviewClick();
  void SBTextCheckClick();
  void SBBGImagePathClick();
  void SpeedButtonPathClick();
  void SBPainterClick();
  void ToolButtonSymbolClick();
  void SymbolItemClick(int symbol);
  void UpDownPreviewCntUpDownClick();
  void UpDownCntClick();
  void UpDownSizeClick();
  void UpDownYClick();
  void sbBlockCntUpDownClick();
  void cbBlockCntClick();
  void cbQualityClick();
  void cbBGImageOpenClick();
  void cbBoardFontClick();
  void rbBlockClick();
  void ImageDivMouseDown(int index, QMouseEvent* event);
  void ImageDivMouseMove(int index, QMouseEvent* event);
  void udPosUpDownClick();
  void udHWUpDownClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
 public:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildToolBars();
  void BuildFormatBar();
  void BuildPictureBar();
  void BuildBlocks();
  void ApplyTexts();
  void PlaceColourLabels();
  void FormCreate();
  void PrepareBlock(int n);
  void PlacePanels();
  void SetZoom(int zoom);
  void ApplyMultipleLimits();
  void RenderBlockInto(int k, TOutlineImage* image);
  void SetSpin(QSpinBox* spin, int value);
  static void MoveCaretToStart(QTextEdit* edit);
  void SetChecked(QCheckBox* box, bool checked);
  void ApplyTextColour(QColor colour, TColourField* marked);
  void ApplyBackColour(QColor colour, TColourField* marked);
  bool ChooseColour(QColor& colour);
  void MarkTextField(TColourField* field);
  void ToggleStyle(QToolButton* button, int which);
  TColourField* TextField(const char* name) const;
  TColourField* BackField(const char* name) const;
  TTextComposeInput ComposeInput() const;
  QByteArray BlockRtf(int n) const;
  bool StoreTo(const QString& target, const QString& workFolder);
  bool WritePreviewFiles(const QString& blockOnePath);
  void DrawSlicesBeyondBoard(QImage& image) const;
  void SetFormKindRadio(QRadioButton* radio);
  QString WorkFolder() const;
  QString SysFile(const QString& name) const;
  int MainFit() const;
  int DivisionFit() const;
  void ShowError(const QString& text);
  void WriteEditorLog(const QString& message, TColor colour = clBlack);  // under the editor's prefix
  void MarkLayoutChanged();  // an operator's change of the layout (not one made while restoring)
  void ClearChangeMarks();   // the text as stored: nothing to ask about
  bool HoldsAnything() const;  // a block's text or a picture

  bool layoutChanged_ = false;

  TAppServices& services_;
  TTextEditorSettings settings_;
  TEditorBoard board_;
  TBoardFonts fonts_;
  quint8 textImageEntry_ = 1;
  std::array<QFrame*, MaxTextBlocks> panels_{};
  std::array<QTextEdit*, MaxTextBlocks> editors_{};
  std::array<QColor, MaxTextBlocks> editorColours_{};
  std::array<QRadioButton*, MaxTextBlocks> blockButtons_{};
  std::array<TOutlineImage*, MaxTextBlocks> outlines_{};
  QWidget* mainPictureRow_ = nullptr;
  QWidget* divisionPictureRow_ = nullptr;
  std::vector<QWidget*> blockPlaceRow_;  // the block's place and size, shown with block input
  QImage preview_;    // the bitmap of ImagePreview
  QImage imagetemp_;  // the composed page after a preview
  QImage divisionImage_;
};

}  // namespace render
