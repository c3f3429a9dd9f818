#pragma once
// The block message text editor: one message text with a text colour and a background colour
// for every character (the text layer RichEdit1 and the background layer RichEdit2 holding the
// same characters), a font size, entry and exit effects with their directions, a speed and a hold
// time. It shows a TMessageTextDocument (preview/MessageTextDocument.h), which keeps them in a
// layout record and stores them as a message text file (.mtf) that schedule items name: RichEdit1
// and RichEdit2 edit the document's two layers, and every list stores its value there as it
// changes. The window previews the message with the boards' own fonts.
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QStringList>
#include <array>
#include <functional>

#include "appcore/AppServices.h"
#include "editor/TextEditorSettings.h"
#include "preview/BlockMessageRender.h"
#include "preview/MessageTextDocument.h"
#include "render/BoardFont.h"
#include "render/TextDataFile.h"
#include "schedule/ScheduleModel.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTextEdit;
class QToolButton;

namespace preview {

// What the preview draws with besides the board: references into the settings, read at each
// drawing.
struct TMessageTextRender {
  const qint8& MessageDirection;  // vertical boards: single-byte characters go as 0xE0 pairs
  const int& TextCode;            // the console's normal page 0, section 0: 0 code page 949, 1 Unicode
  const bool& FontCheck1;         // half-width characters in the Windows font FontName11
  const QString& FontName11;
  const bool& FontCheck2;         // double-byte characters in the Windows font FontName12
  const QString& FontName12;
};

// The board and its lists (the document's), and what the window adds: the zoom and what the
// preview draws with refer to the settings, beside the folder, the fonts found and the hooks given.
struct TMessageTextSettings : TMessageTextBoard {
  const quint8& PreviewTextZoom;  // the zoom each new or loaded message starts with, 1 to 4
  TMessageTextRender Render;
  QString ImageFolder{};  // where message files are opened and saved
  render::TBoardFontSlots FontSlots{};
  render::TOpenFileFunction ChooseOpenFile{}, ChooseSaveFile{};  // empty: the platform's dialogs
};

// A clickable colour square of the palette (a label, as the palette's squares are).
class TColourLabel : public QLabel {
 public:
  TColourLabel(int code, QWidget* parent) : QLabel(parent), code_(code) {
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
  }
  int Code() const { return code_; }
  std::function<void(int)> clicked;
  void SetGround(const QColor& colour, const QColor& textColour = Qt::black) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, textColour);
    setPalette(p);
  }
  QColor Ground() const { return palette().color(QPalette::Window); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int code_;
};

class TFormMessageText : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kBlocks = 6;
  static constexpr int kColours = 16;

  TFormMessageText(TAppServices& services, const TMessageTextSettings& settings, QWidget* parent = nullptr);
  ~TFormMessageText() override;

  // Editor state (the document's own in Document()).
  int WindowWidth = 0, WindowHeight = 0;
  int EffectBarRight = 0;  // where the effect bar's last box ends: the window is never narrower
  int CurrentBlock = 0;
  bool Ready = false;
  int ApplyTag = 0;  // SBCheck's Tag: 1 after Apply
  QImage Imagetemp;  // the board picture of the last rendering

  // Controls.
  QToolButton *ToolButtonNew = nullptr, *ToolButtonOpen = nullptr, *ToolButtonSave = nullptr,
              *ToolButtonSaveAs = nullptr;
  QPushButton *SBCheck = nullptr, *SBPreview = nullptr;
  QLineEdit* ePreview = nullptr;
  QSpinBox* UpDownPreviewCnt = nullptr;
  QComboBox *cbEntEffect2 = nullptr, *cbEntDirect2 = nullptr, *cbLasEffect2 = nullptr, *cbLasDirect2 = nullptr,
            *cbSpeed2 = nullptr, *cbDelay2 = nullptr, *cbFontSize2 = nullptr;
  QFrame* ToolBar1 = nullptr;
  std::array<TColourLabel*, kColours> FontLabels{}, BackLabels{};  // by colour code
  TColourLabel *laFontColor = nullptr, *Label10 = nullptr;
  QToolButton *ToolButtonBold = nullptr, *ToolButtonItalic = nullptr, *ToolButtonUnderline = nullptr,
              *ToolButtonAlignLeft = nullptr, *ToolButtonAlignCenter = nullptr, *ToolButtonAlignRight = nullptr;
  QFrame *TextPanel = nullptr, *ImagePanel = nullptr;
  std::array<QFrame*, kBlocks> TextPanels{};
  std::array<QTextEdit*, kBlocks> RichEdits{};
  std::array<QRadioButton*, kBlocks> rbBlocks{};
  QLabel* ImagePreview = nullptr;
  QGroupBox* gbBlockInfo = nullptr;  // never shown; its values are kept
  QCheckBox* cbBlockCnt = nullptr;
  QSpinBox* sbBlockCnt = nullptr;

  QTextEdit* RichEdit(int n) const { return n >= 1 && n <= kBlocks ? RichEdits[size_t(n - 1)] : nullptr; }

  const TMessageTextDocument& Document() const { return doc_; }

  // Operations.
  void SetDocument(const QString& path, bool reset);
  void ArrangeBlockPanels(int width);
  // The panels arranged for the board's width (times the record's screens across).
  void ArrangeForBoard();
  bool AskToSave();
  // Loads a message file into the editor; false (with the reason) when it is missing, short or
  // damaged: nothing is created and the editor keeps what it held.
  bool LoadMessageFile(const QString& path, QString* error = nullptr);
  void RenderPreview();
  TPreviewLayout PreviewLayout() const;
  // The renderer's settings as they are now.
  TBlockMessageSettings RenderSettings() const;
  // The colour codes, one hexadecimal digit per character of a layer.
  static QString ColourDigits(const QTextEdit& edit);
  // The text of a layer as the renderer takes it (paragraphs joined by CR LF).
  static QString LayerText(const QTextEdit& edit);
  int Zoom() const;
  quint8 PlainTextImageMode() const { return doc_.PlainTextImageMode(); }

 public slots:
  void ToolButtonNewClick();
  void ToolButtonOpenClick();
  void ToolButtonSaveClick();
  void ToolButtonSaveAsClick();
  void SBCheckClick();
  void SBPreviewClick();
  void laFontClick(int code);  // -1: the caption label (red)
  void laBackClick(int code);  // -1: the caption label (black)
  void cbEntEffect2Click();
  void cbLasEffect2Click();
  void cbEntDirect2DropDown();
  void cbLasDirect2DropDown();
  void UpDownPreviewCntUpDownClick();
  void RichEditSelectionChange(int index);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildButtonBar();
  void BuildEffectBar();
  void BuildColourBar();
  void BuildBlocks();
  // Every list's value into the document as it changes.
  void BindLists();
  void FormCreate();
  void PlaceBlock(int j, bool blockInput);
  // A reset block's editor: red 16-point text on black, the size the record gives it.
  void ResetBlock(int j);
  // The item values' lists from the document: as a new message shows them, or a loaded one.
  void ShowNewItemValues();
  void ShowLoadedItemValues();
  // The background layer's editor after its layer took the text again: its caret at the start,
  // typing in the layer's format, as after the editor's own text was set.
  void BackgroundRetyped(const QTextCharFormat& format);
  QTextCharFormat BackgroundInsertion() const;
  void SizePreviewImage();
  // The zoom in its spin box (without a change signal) and as a percentage beside it.
  void ShowZoom();
  // The zoom a new or loaded message starts with: the set-up's, 1 on a wide board.
  int StartZoom() const;
  void FillDirections(QComboBox* effect, QComboBox* direction, bool exit, bool keepText);
  void SelectName(QComboBox* box, const QStringList& table, int index);
  QColor Colour(int code) const { return doc_.Colour(code); }
  QString SaveDialogFilter() const;
  // A file that could not be read or written: a red log line and the notice.
  void ReportFailure(const QString& path, const QString& why);
  QTextEdit* CurrentEditor() const;
  // Save and Save As; true when the document was written.
  bool Save();
  bool SaveAs();

  TAppServices& services_;
  TMessageTextSettings settings_;
  render::TBoardFonts fonts_;
  TMessageTextDocument doc_;
  int zoom_ = 1;
  bool showing_ = false;  // the lists are shown from the document: nothing goes back to it
};

// The editor on an item's message file as the schedule's modify command runs it (an empty path:
// a new message, as the kind choice asks for): loaded, then run with Apply shown.
TEditorResult RunMessageTextEditorOnFile(TAppServices& services, const TMessageTextSettings& settings,
                                         const QString& path, QWidget* owner,
                                         const std::function<void(TFormMessageText&)>& beforeRun = {});

}  // namespace preview
