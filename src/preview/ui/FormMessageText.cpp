/*
 * Runs the message text editor: it builds the window by hand, shows a message document in stacked
 * block editors and renders a preview of the board. The document holds the message; BindLists
 * carries list changes into it, and the Show...Values methods carry its record back to the lists
 * while showing_ stops the echo. SetDocument and LoadMessageFile change the message,
 * ArrangeForBoard then lays out the window and ends in RenderPreview. Closing goes through
 * AskToSave, and ApplyTag decides whether the dialog counts as accepted.
 */
#include "preview/ui/FormMessageText.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

#include "editor/TextEditorGeometry.h"
#include "messages/EffectDirections.h"
#include "platform/DialogFilter.h"
#include "platform/FileNames.h"
#include "render/BoardPixelBuffer.h"
#include "schedule/CellValues.h"
#include "schedule/EffectCodes.h"

namespace preview {

// Passes on the label's own code, so one handler serves a whole row; a label without a handler
// ignores the click.
void TColourLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && clicked) clicked(code_);
}

namespace {

constexpr int kBarHeight = 30;
constexpr int kLabelSize = 20;
constexpr int kRadioWidth = 60;

// The palette's order on the bar: the colour codes as the labels are packed side by side.
constexpr int kPackOrder[16] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 7};
// Indexed by colour code, not by place on the bar. The names become part of the labels' object
// names, as in laFRed and laBRed.
const char* const kColourNames[16] = {"Black",   "Red",          "Green",       "Yellow",   "Blue",       "RedOrange",
                                      "BlueGreen", "White",      "Brown",       "OrangeRed", "Orange",    "OrangeYellow",
                                      "GreenYellow", "BlueViolet", "Violet",     "RedViolet"};

// Program type 2 shows codes 0 to 3, type 3 shows 0 to 7, and other types show all sixteen. With
// code 7 packed last, type 3 still gets an unbroken row.
bool ShownFor(int code, int programType) {
  if (programType == 2) return code <= 3;
  if (programType == 3) return code <= 7;
  return true;
}

void SetGroundColour(QTextEdit& edit, const QColor& colour) {
  QPalette p = edit.palette();
  p.setColor(QPalette::Base, colour);
  edit.setPalette(p);
}

// A list position as the record keeps it (255: no entry) shown in a list.
void ShowPosition(QComboBox* box, quint8 index) { box->setCurrentIndex(index < box->count() ? index : -1); }

}  // namespace

// The order matters: the widgets must exist before BindLists connects them, and connecting after
// the lists are filled keeps their starting values from being written to the document. FormCreate
// comes last because it uses the editors, the lists and the preview label.
TFormMessageText::TFormMessageText(TAppServices& services, const TMessageTextSettings& settings, QWidget* parent)
    : QDialog(parent), services_(services), settings_(settings), fonts_(settings.FontSlots), doc_(static_cast<const TMessageTextBoard&>(settings)) {
  setObjectName("TFormMessageText");
  zoom_ = std::clamp<int>(settings_.PreviewTextZoom, 1, 4);
  BuildButtonBar();
  BuildEffectBar();
  BuildColourBar();
  BuildBlocks();
  BindLists();
  doc_.backgroundRetyped = [this](const QTextCharFormat& format) { BackgroundRetyped(format); };
  Imagetemp = QImage(settings_.ModuleWidth * render::ModulePixels, settings_.ModuleHeight * render::ModulePixels,
                     QImage::Format_RGB32);
  Imagetemp.fill(Qt::black);
  FormCreate();
}

TFormMessageText::~TFormMessageText() {
  // The layers' editors let go of the document's layers before the document goes.
  for (QTextEdit* edit : {RichEdit(1), RichEdit(2)}) {
    // Blocked so that detaching the document cannot run RichEditSelectionChange during
    // destruction.
    const QSignalBlocker block(edit);
    edit->setDocument(nullptr);
  }
}

void TFormMessageText::BuildButtonBar() {
  int x = 4;
  // Each button as wide as its caption needs (at least 80), side by side.
  auto place = [&](QAbstractButton* b, const char* name, const QString& text, const QString& hint) {
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    // A caption needing 60 pixels gets 80 and one needing 100 gets 108; x then moves on by that
    // width plus 2, so longer captions push the later buttons right.
    const int width = std::max(80, b->sizeHint().width() + 8);
    b->setGeometry(x, 2, width, kBarHeight - 4);
    x += width + 2;
  };
  place(ToolButtonNew = new QToolButton(this), "ToolButtonNew", services_.UiText("FormTextMenuNew"),
        services_.UiText("TextBNewHint"));
  place(ToolButtonOpen = new QToolButton(this), "ToolButtonOpen", services_.UiText("FormTextMenuOpen"),
        services_.UiText("TextBOpenHint"));
  place(ToolButtonSave = new QToolButton(this), "ToolButtonSave", services_.UiText("FormTextMenuSave"),
        services_.UiText("TextBSaveHint"));
  place(ToolButtonSaveAs = new QToolButton(this), "ToolButtonSaveAs", services_.UiText("FormTextMenuSaveAs"),
        services_.UiText("TextBSaveAsHint"));
  x += 8;
  place(SBCheck = new QPushButton(this), "SBCheck", services_.UiText("BtnApply"), services_.UiText("TextBApplyHint"));
  SBCheck->hide();  // the callers show it
  place(SBPreview = new QPushButton(this), "SBPreview", services_.UiText("FormTextBtnSBPreview"),
        services_.UiText("TextBPreviewHint"));
  ePreview = new QLineEdit(this);
  ePreview->setObjectName("ePreview");
  ePreview->setReadOnly(true);
  ePreview->setGeometry(x + 2, 4, 50, kBarHeight - 8);
  UpDownPreviewCnt = new QSpinBox(this);
  UpDownPreviewCnt->setObjectName("UpDownPreviewCnt");
  UpDownPreviewCnt->setRange(1, 4);
  UpDownPreviewCnt->setGeometry(x + 54, 4, 44, kBarHeight - 8);
  connect(ToolButtonNew, &QToolButton::clicked, this, &TFormMessageText::ToolButtonNewClick);
  connect(ToolButtonOpen, &QToolButton::clicked, this, &TFormMessageText::ToolButtonOpenClick);
  connect(ToolButtonSave, &QToolButton::clicked, this, &TFormMessageText::ToolButtonSaveClick);
  connect(ToolButtonSaveAs, &QToolButton::clicked, this, &TFormMessageText::ToolButtonSaveAsClick);
  connect(SBCheck, &QPushButton::clicked, this, &TFormMessageText::SBCheckClick);
  connect(SBPreview, &QPushButton::clicked, this, &TFormMessageText::SBPreviewClick);
  // Connected after setRange, because the range lifts the box's initial 0 to 1 and the handler
  // would take that for a chosen zoom.
  connect(UpDownPreviewCnt, &QSpinBox::valueChanged, this, &TFormMessageText::UpDownPreviewCntUpDownClick);
}

void TFormMessageText::BuildEffectBar() {
  const int top = kBarHeight;
  int x = 4;
  auto label = [&](const QString& text, int width) {
    auto* l = new QLabel(text, this);
    // The given width is a minimum; a longer caption widens the label and moves everything after
    // it.
    width = std::max(width, l->sizeHint().width());
    l->setGeometry(x, top + 4, width, kBarHeight - 8);
    x += width + 2;
  };
  auto combo = [&](const char* name, int width) {
    auto* c = new QComboBox(this);
    c->setObjectName(name);
    c->setGeometry(x, top + 3, width, kBarHeight - 6);
    x += width + 8;
    return c;
  };
  const QString direction = services_.UiText("FormMainGrid3");
  label(services_.UiText("FormProtocolLabel7").mid(2), 70);
  cbEntEffect2 = combo("cbEntEffect2", 100);
  label(direction, 60);
  cbEntDirect2 = combo("cbEntDirect2", 100);
  label(services_.UiText("FormProtocolLabel8").mid(2), 70);
  cbLasEffect2 = combo("cbLasEffect2", 100);
  label(direction, 60);
  cbLasDirect2 = combo("cbLasDirect2", 100);
  label(services_.UiText("FormProtocolLabel10").mid(3), 70);
  cbSpeed2 = combo("cbSpeed2", 90);
  label(services_.UiText("FormProtocolLabel11").mid(3), 70);
  cbDelay2 = combo("cbDelay2", 100);
  // ArrangeBlockPanels makes the window at least this wide, so the last box stays in view however
  // long the captions are.
  EffectBarRight = x;

  const QStringList effects = settings_.EffectNames.mid(0, kMessageEffects);
  cbEntEffect2->addItems(effects);
  cbEntEffect2->setCurrentIndex(0);
  // The extra first entry puts each exit effect one position after its index in EffectNames, which
  // is why effects are looked up by name and not by list position.
  cbLasEffect2->addItem(settings_.NoEffect);
  cbLasEffect2->addItems(effects);
  cbLasEffect2->setCurrentIndex(0);
  // Editable, so a direction name can be shown by setEditText while the list itself is empty.
  cbEntDirect2->setEditable(true);
  cbEntDirect2->setEditText(settings_.DirectionNames.value(0));
  cbLasDirect2->setEditable(true);
  cbLasDirect2->setEditText(settings_.NoEffect);
  cbSpeed2->addItems(settings_.SpeedTexts);
  cbSpeed2->setCurrentIndex(cbSpeed2->count() > 0 ? 0 : -1);
  cbDelay2->addItems(settings_.HoldTexts);
  // The second hold time is the starting choice; with fewer than two entries nothing is selected.
  cbDelay2->setCurrentIndex(cbDelay2->count() > 1 ? 1 : -1);
  // The activated signal comes from the user's choice only, so setting an effect from code does
  // not refill its direction list; ShowLoadedItemValues does that itself.
  connect(cbEntEffect2, &QComboBox::activated, this, &TFormMessageText::cbEntEffect2Click);
  connect(cbLasEffect2, &QComboBox::activated, this, &TFormMessageText::cbLasEffect2Click);
}

void TFormMessageText::BuildColourBar() {
  ToolBar1 = new QFrame(this);
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setGeometry(0, 2 * kBarHeight, 1400, kBarHeight);
  auto* fontLabel = new QLabel(services_.UiText("FormProtocolLabel6").mid(2), ToolBar1);
  const int fontLabelWidth = std::max(60, fontLabel->sizeHint().width());
  fontLabel->setGeometry(4, 6, fontLabelWidth, kLabelSize);
  cbFontSize2 = new QComboBox(ToolBar1);
  cbFontSize2->setObjectName("cbFontSize2");
  cbFontSize2->addItems(render::BoardFontSizeTexts());
  cbFontSize2->setCurrentIndex(0);
  cbFontSize2->setGeometry(6 + fontLabelWidth, 3, 60, kBarHeight - 6);
  int x = cbFontSize2->x() + 66;
  auto captionWidth = [](QLabel* l) { return std::max(36, l->sizeHint().width() + 6); };
  laFontColor = new TColourLabel(-1, ToolBar1);
  laFontColor->setObjectName("laFontColor");
  laFontColor->setText(services_.UiText("FormTextLabel1"));
  laFontColor->setToolTip(services_.UiText("TextFontColorHint"));
  laFontColor->setGeometry(x, 5, captionWidth(laFontColor), kLabelSize);
  // The caption passes -1, which laFontClick turns into its default colour.
  laFontColor->clicked = [this](int) { laFontClick(-1); };
  x += laFontColor->width() + 2;
  // One row of colour labels, the ones the board type does not show hidden and left out of the row.
  auto colourRow = [&](const char* prefix, std::array<TColourLabel*, kColours>& into, const char* hint,
                       const std::function<void(int)>& click) {
    // Labels the board type does not show are still created and stored under their code, since the
    // click handlers walk the whole array and index it by code.
    for (int code : kPackOrder) {
      auto* l = new TColourLabel(code, ToolBar1);
      l->setObjectName(QString(prefix) + kColourNames[code]);
      l->SetGround(Colour(code));
      l->clicked = click;
      into[size_t(code)] = l;
      l->setToolTip(services_.UiText(hint));
      const bool shown = ShownFor(code, settings_.ProgramType);
      l->setVisible(shown);
      if (!shown) continue;
      l->setGeometry(x, 5, kLabelSize, kLabelSize);
      x += kLabelSize;
    }
    x += 6;
  };
  colourRow("laF", FontLabels, "TextFontColorHint", [this](int c) { laFontClick(c); });
  Label10 = new TColourLabel(-1, ToolBar1);
  Label10->setObjectName("Label10");
  Label10->setText(services_.UiText("FormTextLabel2"));
  Label10->setToolTip(services_.UiText("TextFontBGHint"));
  Label10->setGeometry(x, 5, captionWidth(Label10), kLabelSize);
  Label10->clicked = [this](int) { laBackClick(-1); };
  x += Label10->width() + 2;
  colourRow("laB", BackLabels, "TextFontBGHint", [this](int c) { laBackClick(c); });
  // The style buttons show the selection's style; they have no action of their own.
  auto style = [&](const char* name, const QString& text, const char* hint) {
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(name);
    b->setText(text);
    b->setCheckable(true);
    b->setToolTip(services_.UiText(hint));
    b->setGeometry(x, 3, 24, kBarHeight - 6);
    x += 26;
    return b;
  };
  ToolButtonBold = style("ToolButtonBold", "B", "TextBBoldHint");
  ToolButtonItalic = style("ToolButtonItalic", "I", "TextBItalicHint");
  ToolButtonUnderline = style("ToolButtonUnderline", "U", "TextBUnderLineHint");
  ToolButtonAlignLeft = style("ToolButtonAlignLeft", "L", "TextBAlignLeftHint");
  ToolButtonAlignCenter = style("ToolButtonAlignCenter", "C", "TextBAlignCenterHint");
  ToolButtonAlignRight = style("ToolButtonAlignRight", "R", "TextBAlignRightHint");
  // Without mouse events the checkable buttons cannot be toggled by hand, so their state comes
  // from RichEditSelectionChange alone.
  for (QToolButton* b : {ToolButtonBold, ToolButtonItalic, ToolButtonUnderline, ToolButtonAlignLeft,
                         ToolButtonAlignCenter, ToolButtonAlignRight})
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Creates every block's panel, editor and radio button hidden; ArrangeBlockPanels later places
// them and shows the ones in use. The arrays and CurrentBlock count from 0, while RichEdit(),
// ResetBlock and PlaceBlock take numbers from 1.
void TFormMessageText::BuildBlocks() {
  TextPanel = new QFrame(this);
  TextPanel->setObjectName("TextPanel");
  ImagePanel = new QFrame(this);
  ImagePanel->setObjectName("ImagePanel");
  for (int j = 0; j < kBlocks; ++j) {
    auto* panel = new QFrame(TextPanel);
    panel->setObjectName(QString("TextPanel%1").arg(j + 1));
    panel->setFrameShape(QFrame::Box);
    auto* edit = new QTextEdit(panel);
    edit->setObjectName(QString("RichEdit%1").arg(j + 1));
    if (j < 2) {  // the text and background layers are the document's
      QTextDocument& layer = j == 0 ? doc_.Text() : doc_.Background();
      // The layer takes the editor's font as its default, so text without a font of its own is
      // drawn with it.
      layer.setDefaultFont(edit->font());
      edit->setDocument(&layer);
    }
    edit->setAcceptRichText(true);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* radio = new QRadioButton(services_.UiText("FormTextLabel23") + QString::number(j + 1), TextPanel);
    radio->setObjectName(QString("rbBlock%1").arg(j + 1));
    radio->setFixedWidth(kRadioWidth);
    radio->hide();
    panel->hide();
    // Selection and caret signals both lead to the same handler, which makes the block current and
    // refreshes the style buttons.
    connect(edit, &QTextEdit::selectionChanged, this, [this, j] { RichEditSelectionChange(j); });
    connect(edit, &QTextEdit::cursorPositionChanged, this, [this, j] { RichEditSelectionChange(j); });
    TextPanels[size_t(j)] = panel;
    RichEdits[size_t(j)] = edit;
    rbBlocks[size_t(j)] = radio;
  }
  ImagePreview = new QLabel(ImagePanel);
  ImagePreview->setObjectName("ImagePreview");
  ImagePreview->setToolTip(services_.UiText("TextPreviewHint"));
  gbBlockInfo = new QGroupBox(this);
  gbBlockInfo->setObjectName("gbBlockInfo");
  gbBlockInfo->hide();
  cbBlockCnt = new QCheckBox(services_.UiText("FormTextLabel17"), gbBlockInfo);
  cbBlockCnt->setObjectName("cbBlockCnt");
  sbBlockCnt = new QSpinBox(gbBlockInfo);
  sbBlockCnt->setObjectName("sbBlockCnt");
  sbBlockCnt->setRange(1, kBlocks);
}

// ---------------------------------------------------------------------------------------------
// Creation, documents and arrangement.

void TFormMessageText::BindLists() {
  // Writes a box's text to the document through the given setter. An editable box is connected by
  // two signals, so the setter may get the same name twice in a row. While showing_ is set nothing
  // is written, otherwise the empty text left by clear() would overwrite the record being shown.
  auto store = [this](QComboBox* box, void (TMessageTextDocument::*set)(const QString&)) {
    auto text = [this, set](const QString& name) {
      if (!showing_) (doc_.*set)(name);
    };
    connect(box, &QComboBox::currentTextChanged, this, text);
    if (box->isEditable()) connect(box, &QComboBox::editTextChanged, this, text);
  };
  store(cbEntEffect2, &TMessageTextDocument::SetEntryEffect);
  store(cbEntDirect2, &TMessageTextDocument::SetEntryDirection);
  store(cbLasEffect2, &TMessageTextDocument::SetExitEffect);
  store(cbLasDirect2, &TMessageTextDocument::SetExitDirection);
  auto position = [this](QComboBox* box, void (TMessageTextDocument::*set)(int)) {
    // The index is -1 when the box loses its selection, so the setters have to cope with that
    // value.
    connect(box, &QComboBox::currentIndexChanged, this, [this, set](int index) {
      if (!showing_) (doc_.*set)(index);
    });
  };
  position(cbFontSize2, &TMessageTextDocument::SetFontSizeIndex);
  position(cbSpeed2, &TMessageTextDocument::SetSpeedIndex);
  position(cbDelay2, &TMessageTextDocument::SetHoldTimeIndex);
  connect(cbBlockCnt, &QCheckBox::toggled, this, [this](bool on) {
    if (!showing_) doc_.SetBlockInput(on);
  });
}

// Ready stays false until the new document is in place, so a zoom change meanwhile does not
// rearrange a half-prepared window.
void TFormMessageText::FormCreate() {
  Ready = false;
  SetDocument(QString::fromLatin1(TMessageTextDocument::UntitledName), true);  // a new message
  Ready = true;
  ArrangeForBoard();
}

// With reset false, only the title and the document's path change, as after loading or saving.
// With reset true, the message is emptied and the blocks, zoom and lists return to their starting
// values. Neither lays out the window; callers that need it call ArrangeForBoard afterwards.
void TFormMessageText::SetDocument(const QString& path, bool reset) {
  setWindowTitle(services_.UiText("FormEntSetcbEnt2") + " " + services_.UiText("FormAdvTextCaption") + " - " +
                 platform::FileNamePart(path));
  if (!reset) {
    doc_.SetDocumentPath(path);
    return;
  }
  {
    // Emptying the layers moves their carets; blocked signals keep that from changing CurrentBlock
    // or marking the document modified.
    const QSignalBlocker text(RichEdit(1)), background(RichEdit(2));
    doc_.Reset(path);
  }
  // A wide board's slices stacked one under the other, one block editor each, at zoom 1.
  cbBlockCnt->setEnabled(!doc_.Wide());
  UpDownPreviewCnt->setEnabled(!doc_.Wide());
  zoom_ = StartZoom();
  const int blocks = doc_.Wide() ? doc_.Layout().BlockCount : kBlocks;
  for (int j = 1; j <= blocks; ++j) ResetBlock(j);
  ShowZoom();
  CurrentBlock = 0;
  ShowNewItemValues();
  // Cleared last, so that none of the steps above leaves a new message marked as modified.
  RichEdit(1)->document()->setModified(false);
}

void TFormMessageText::ResetBlock(int j) {
  QTextEdit* edit = RichEdit(j);
  if (!edit) return;
  edit->blockSignals(true);
  if (j > 2) edit->clear();  // the layers the document emptied
  // Set after clear(), which can drop the editor's current format.
  edit->setCurrentCharFormat(TMessageTextDocument::NewTextFormat());
  edit->blockSignals(false);
  SetGroundColour(*edit, Qt::black);
  const render::TTextBlockInfo& b = doc_.Layout().Blocks[size_t(j - 1)];
  edit->setGeometry(2, 2, b.Width, b.Height);
  edit->document()->setModified(false);
}

void TFormMessageText::ShowNewItemValues() {
  showing_ = true;
  const render::TTextLayoutRecord& r = doc_.Layout();
  ShowPosition(cbFontSize2, r.FontSizeIndex);
  cbEntEffect2->setCurrentIndex(0);
  cbLasEffect2->setCurrentIndex(0);
  // The former message's directions go; only the new entry direction's name is put in as text,
  // without a list.
  cbEntDirect2->clear();
  cbEntDirect2->setEditText(settings_.DirectionNames.value(r.EntryDirection));
  cbLasDirect2->clear();
  cbLasDirect2->setEditText(settings_.NoEffect);
  ShowPosition(cbSpeed2, r.SpeedIndex);
  ShowPosition(cbDelay2, r.HoldTimeIndex);
  showing_ = false;
}

void TFormMessageText::ShowLoadedItemValues() {
  showing_ = true;
  const render::TTextLayoutRecord& r = doc_.Layout();
  cbBlockCnt->setChecked(doc_.BlockInput());
  sbBlockCnt->setValue(r.EffectiveBlockCount());
  SelectName(cbEntEffect2, settings_.EffectNames, r.EntryEffect);
  // The effect has to be selected first: this fills the list with the directions offered for it,
  // and SelectName then looks the stored one up there. A stored direction that is not offered
  // falls back to the first entry.
  cbEntDirect2DropDown();
  SelectName(cbEntDirect2, settings_.DirectionNames, r.EntryDirection);
  if (r.ExitEffect == kNoExitEffect) cbLasEffect2->setCurrentIndex(0);
  else SelectName(cbLasEffect2, settings_.EffectNames, r.ExitEffect);
  cbLasDirect2DropDown();
  SelectName(cbLasDirect2, settings_.DirectionNames, r.ExitDirection);
  ShowPosition(cbFontSize2, r.FontSizeIndex);
  ShowPosition(cbSpeed2, r.SpeedIndex);
  ShowPosition(cbDelay2, r.HoldTimeIndex);
  showing_ = false;
}

// Places block j under block j - 1, reading that panel's position. Blocks must therefore be placed
// in rising order and after WindowWidth is set.
void TFormMessageText::PlaceBlock(int j, bool blockInput) {
  QFrame* panel = TextPanels[size_t(j - 1)];
  QTextEdit* edit = RichEdit(j);
  const render::TTextBlockInfo& b = doc_.Layout().Blocks[size_t(j - 1)];
  edit->setGeometry(2, 2, std::max<int>(b.Width, 1), std::max<int>(b.Height, 1));
  // The editor sits at 2,2 inside the panel, so 4 more pixels leave an equal margin on each side.
  const int width = edit->width() + 4, height = edit->height() + 4;
  // Centred in the window, but block input keeps at least 62 on the left: the 60-pixel radio
  // button and its gap of 2 then start at 0.
  int left = std::max((WindowWidth - width) / 2, blockInput ? 62 : 2);
  int top = 2;
  if (j >= 2) {
    QFrame* above = TextPanels[size_t(j - 2)];
    top = above->y() + above->height() + 2;
    // With a form kind set, the first panel is moved to line up with the second; without one, the
    // second takes the first's left edge. Later blocks follow the panel above them.
    if (j == 2 && doc_.Layout().FormKind != 0) above->move(left, above->y());
    else left = above->x();
  }
  panel->setGeometry(left, top, width, height);
  QRadioButton* radio = rbBlocks[size_t(j - 1)];
  radio->setChecked(false);
  radio->move(std::max(0, left - 2 - radio->width()), top + (height - radio->sizeHint().height()) / 2);
}

// Takes the message's width in board pixels before zoom. It sizes the window, stacks the blocks,
// puts the preview below them and renders it. WindowWidth grows on the way, so what depends on it
// is placed again near the end.
void TFormMessageText::ArrangeBlockPanels(int width) {
  const render::TTextLayoutRecord& layout = doc_.Layout();
  // A message one screen wide is never laid out wider than a slice, because a wide board's slices
  // stand one under the other.
  if (layout.WidthMultiple <= 1) width = std::min(width, render::SlicePixels);
  int w = Zoom() * width + kRadioWidth;
  // Narrow messages get a fixed width by program type. At zoom 1, 192 pixels give 252 and so 766
  // for type 2; at zoom 2, 384 pixels give 828, which is over 756 and becomes 848.
  if (w <= 756) w = settings_.ProgramType == 2 ? 766 : settings_.ProgramType == 3 ? 910 : 1072;
  else w += 20;
  WindowWidth = w + 10;
  const int textTop = ToolBar1->y() + ToolBar1->height();
  gbBlockInfo->hide();
  const bool blockInput = doc_.BlockInput();
  for (int j = 1; j <= kBlocks; ++j) {
    TextPanels[size_t(j - 1)]->hide();
    // Hidden blocks are placed too, since each panel's position depends on the one above it.
    PlaceBlock(j, blockInput);
  }
  // Gives the preview label its final size before the heights below are taken from it; the picture
  // itself is rendered at the end.
  SizePreviewImage();
  const int shown = std::clamp<int>(layout.EffectiveBlockCount(), 1, kBlocks);
  for (int j = 1; j <= shown; ++j) {
    TextPanels[size_t(j - 1)]->show();
    rbBlocks[size_t(j - 1)]->setVisible(blockInput && settings_.ModuleWidth < render::WideBoardModules);
  }
  // In block input the panel is as tall as the number in the spin box asks, which may differ from
  // the count of blocks shown.
  const int lastPanel = blockInput ? std::clamp(sbBlockCnt->value(), 1, kBlocks) : shown;
  QFrame* last = TextPanels[size_t(lastPanel - 1)];
  TextPanel->setGeometry(0, textTop, WindowWidth, last->y() + last->height() + 2);
  const int imageTop = blockInput ? 30 : 5;
  const int areaHeight = imageTop + ImagePreview->height() + (blockInput ? 20 : 0);
  ImagePanel->setGeometry(0, TextPanel->y() + TextPanel->height(), WindowWidth, areaHeight);
  ImagePreview->move(std::max(0, (WindowWidth - ImagePreview->width()) / 2), imageTop);
  QFrame* first = TextPanels[0];
  // A zoomed first block can reach beyond the width worked out above, and the window then grows to
  // leave 10 pixels beside it.
  if (first->x() + first->width() + 10 > WindowWidth) WindowWidth = first->x() + first->width() + 10;
  // Captions longer than their boxes' room (English ones are) push the effect bar's last box out.
  WindowWidth = std::max(WindowWidth, EffectBarRight);
  TextPanel->resize(WindowWidth, TextPanel->height());
  ImagePanel->resize(WindowWidth, ImagePanel->height());
  // Centred a second time, because the window may have become wider since the first.
  ImagePreview->move(std::max(0, (WindowWidth - ImagePreview->width()) / 2), imageTop);
  WindowWidth += 10;
  WindowHeight = ImagePanel->y() + ImagePanel->height() + 50;
  setFixedSize(WindowWidth, WindowHeight);
  RenderPreview();
}

void TFormMessageText::ArrangeForBoard() {
  ArrangeBlockPanels(settings_.ModuleWidth * render::ModulePixels * std::max<int>(doc_.Layout().WidthMultiple, 1));
}

void TFormMessageText::ShowZoom() {
  // Blocked, as the zoom already holds this value and the handler would arrange the window once
  // more.
  UpDownPreviewCnt->blockSignals(true);
  UpDownPreviewCnt->setValue(zoom_);
  UpDownPreviewCnt->blockSignals(false);
  ePreview->setText(QString::number(zoom_ * 100) + "%");
}

TPreviewLayout TFormMessageText::PreviewLayout() const {
  TPreviewLayout l;
  l.moduleWidth = settings_.ModuleWidth;
  l.moduleHeight = settings_.ModuleHeight;
  const render::TTextLayoutRecord& layout = doc_.Layout();
  l.formKind = layout.FormKind;
  // A multiple of 0 in the record counts as one screen.
  l.screensAcross = std::max<int>(layout.WidthMultiple, 1);
  l.screensDown = std::max<int>(layout.HeightMultiple, 1);
  l.splitSize = layout.SplitSize;
  l.zoom = Zoom();
  l.lastSliceWidth = doc_.LastSliceWidth();
  return l;
}

int TFormMessageText::Zoom() const { return zoom_; }

// A wide board starts at zoom 1 whatever the settings say; otherwise the setting is held to 1 to
// 4, so 0 gives 1 and 9 gives 4.
int TFormMessageText::StartZoom() const { return doc_.Wide() ? 1 : std::clamp<int>(settings_.PreviewTextZoom, 1, 4); }

void TFormMessageText::SizePreviewImage() {
  const QImage blank = BlankPreviewImage(PreviewLayout());
  ImagePreview->resize(blank.size());
  ImagePreview->setPixmap(QPixmap::fromImage(blank));
}

// ---------------------------------------------------------------------------------------------
// Rendering.

QString TFormMessageText::LayerText(const QTextEdit& edit) { return MessageLayerText(*edit.document()); }

QString TFormMessageText::ColourDigits(const QTextEdit& edit) { return MessageColourDigits(*edit.document()); }

TBlockMessageSettings TFormMessageText::RenderSettings() const {
  // The values are passed by position, so their order has to match TBlockMessageSettings.
  const TMessageTextRender& r = settings_.Render;
  return {settings_.ModuleWidth, settings_.ModuleHeight, settings_.ProgramType, r.MessageDirection, r.TextCode,
          r.FontCheck1,          r.FontName11,           r.FontCheck2,          r.FontName12};
}

// Works in two stages: the message is rendered to Imagetemp in board pixels, then ComposePreview
// arranges and zooms that picture for the label. Imagetemp therefore holds the board's picture
// without the zoom.
void TFormMessageText::RenderPreview() {
  Imagetemp = RenderBlockMessage(doc_.Message(), RenderSettings(), fonts_);
  const QImage preview = ComposePreview(Imagetemp, PreviewLayout());
  ImagePreview->resize(preview.size());
  ImagePreview->setPixmap(QPixmap::fromImage(preview));
}

void TFormMessageText::SBPreviewClick() {
  RenderPreview();
  // The first block is current again after a preview, so the next colour click applies there until
  // a caret moves in another block.
  CurrentBlock = 0;
}

void TFormMessageText::UpDownPreviewCntUpDownClick() {
  zoom_ = UpDownPreviewCnt->value();
  ePreview->setText(QString::number(zoom_ * 100) + "%");
  // The new zoom is kept even when the window is not ready; the next arrangement uses it.
  if (!Ready) return;
  ArrangeForBoard();
}

// ---------------------------------------------------------------------------------------------
// Selection, colours and effects.

QTextEdit* TFormMessageText::CurrentEditor() const {
  QTextEdit* edit = RichEdit(CurrentBlock + 1);
  return edit ? edit : RichEdit(1);
}

void TFormMessageText::RichEditSelectionChange(int index) {
  CurrentBlock = index;
  QTextEdit* edit = RichEdit(index + 1);
  const QTextCharFormat f = edit->currentCharFormat();
  ToolButtonBold->setChecked(f.fontWeight() >= QFont::Bold);
  ToolButtonItalic->setChecked(f.fontItalic());
  ToolButtonUnderline->setChecked(f.fontUnderline());
  const Qt::Alignment a = edit->alignment();
  // Left means neither centred nor right, so justified text lights the left button too.
  ToolButtonAlignLeft->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight)));
  ToolButtonAlignCenter->setChecked((a & Qt::AlignHCenter) != 0);
  ToolButtonAlignRight->setChecked((a & Qt::AlignRight) != 0);
  // Any caret movement counts as a change of the document.
  RichEdit(1)->document()->setModified(true);
}

void TFormMessageText::laFontClick(int code) {
  for (TColourLabel* l : FontLabels) l->setText(QString());
  if (code < 0) code = 1;  // the caption picks red
  const QColor colour = Colour(code);
  QTextEdit* edit = CurrentEditor();
  QTextCharFormat format;
  // Only the foreground is set, so the merge keeps the selection's font, size and style.
  format.setForeground(colour);
  edit->mergeCurrentCharFormat(format);
  FontLabels[size_t(code)]->setText("F");
  // Read back from the editor rather than taken from the click, so the caption shows the colour
  // the text really has. Black, blue, brown and violet grounds get white lettering.
  const int shown = TMessageTextDocument::CodeOf(MessageCharColour(edit->currentCharFormat()));
  const bool dark = shown == 0 || shown == 4 || shown == 8 || shown == 14;
  laFontColor->SetGround(Colour(shown), dark ? Qt::white : Qt::black);
  SBPreviewClick();
}

QTextCharFormat TFormMessageText::BackgroundInsertion() const { return RichEdit(2)->currentCharFormat(); }

void TFormMessageText::BackgroundRetyped(const QTextCharFormat& format) {
  QTextEdit* layer = RichEdit(2);
  // Without the block, moving the caret here would make the background layer the current block.
  const QSignalBlocker block(layer);
  QTextCursor start = layer->textCursor();
  start.setPosition(0);
  layer->setTextCursor(start);
  // Set after the cursor, because moving the cursor replaces the current format with the one at
  // its new place.
  layer->setCurrentCharFormat(format);
}

void TFormMessageText::laBackClick(int code) {
  for (TColourLabel* l : BackLabels) l->setText(QString());
  if (code < 0) code = 0;  // the caption picks black
  if (QTextEdit* source = RichEdit(CurrentBlock + 1)) {
    const QTextCursor from = source->textCursor();
    {
      const QSignalBlocker block(RichEdit(2));
      // The current block's selection is handed on as start and length: characters 2 to 5 give 2
      // and 3, and a bare caret gives length 0.
      doc_.PickBackground(std::min(from.selectionStart(), from.selectionEnd()),
                          std::abs(from.selectionEnd() - from.selectionStart()), Colour(code), BackgroundInsertion());
    }
    BackLabels[size_t(code)]->setText("B");
    CurrentBlock = 0;
  }
  SBPreviewClick();
}

void TFormMessageText::FillDirections(QComboBox* effect, QComboBox* direction, bool exit, bool keepText) {
  // Taken before clear(), which empties the text that keepText is meant to preserve.
  const QString before = direction->currentText();
  const int code = FindNameIndex(effect->currentText(), settings_.EffectNames, kEffectGroupCount);
  const TEffectDirections d = EffectDirectionsOf(code);
  direction->clear();
  // No known effect: the exit side shows the no-effect entry, while the entry side is left without
  // a selection.
  if (code < 0) {
    if (exit) direction->addItem(settings_.NoEffect);
    direction->setCurrentIndex(exit ? 0 : -1);
    return;
  }
  // A newly chosen effect starts with just its default direction; with keepText the list holds
  // every direction offered and stays on the former one if it is among them.
  if (!keepText) {
    direction->addItem(settings_.DirectionNames.value(d.defaultDirection));
    direction->setCurrentIndex(0);
    return;
  }
  for (int dir : d.offered) direction->addItem(settings_.DirectionNames.value(dir));
  const int found = direction->findText(before);
  direction->setCurrentIndex(found >= 0 ? found : 0);
}

void TFormMessageText::cbEntEffect2Click() { FillDirections(cbEntEffect2, cbEntDirect2, false, false); }
void TFormMessageText::cbLasEffect2Click() { FillDirections(cbLasEffect2, cbLasDirect2, true, false); }
void TFormMessageText::cbEntDirect2DropDown() { FillDirections(cbEntEffect2, cbEntDirect2, false, true); }
void TFormMessageText::cbLasDirect2DropDown() { FillDirections(cbLasEffect2, cbLasDirect2, true, true); }

// ---------------------------------------------------------------------------------------------
// Files.

void TFormMessageText::SelectName(QComboBox* box, const QStringList& table, int index) {
  // Goes by name because list positions can differ from table indexes. An index outside the table
  // or a name not in the list selects the first entry, and an empty list selects nothing.
  const int found = index >= 0 && index < table.size() ? box->findText(table[index]) : -1;
  box->setCurrentIndex(found >= 0 ? found : (box->count() > 0 ? 0 : -1));
}

bool TFormMessageText::LoadMessageFile(const QString& path, QString* error) {
  // Loading comes first, so on failure the form's own widgets and state have not been touched.
  if (!doc_.Load(path, error)) return false;
  Ready = false;
  SetDocument(path, false);
  SetGroundColour(*RichEdit(1), doc_.TextGround());
  SetGroundColour(*RichEdit(2), doc_.BackgroundGround());
  CurrentBlock = 0;
  // Makes the text layer's ground the current background colour and marks its label. CurrentBlock
  // is set to 0 before the call because the selection is taken from that block.
  laBackClick(TMessageTextDocument::CodeOf(doc_.TextGround()));
  CurrentBlock = 0;
  Ready = false;
  cbBlockCnt->setEnabled(true);
  UpDownPreviewCnt->setEnabled(!doc_.Wide());
  zoom_ = StartZoom();
  ShowZoom();
  ShowLoadedItemValues();
  ArrangeForBoard();
  CurrentBlock = 0;
  // Yellow becomes the writing colour after a load, applied to the text layer since CurrentBlock
  // is 0.
  laFontClick(3);
  RenderPreview();
  Ready = true;
  return true;
}

QString TFormMessageText::SaveDialogFilter() const {
  return services_.UiText("FormEntSetcbEnt2") + " Text File (*.mtf)|*.mtf|All files (*)|*";
}

void TFormMessageText::ReportFailure(const QString& path, const QString& why) {
  services_.WriteLog("", platform::FileNamePart(path) + " [FAIL] " + why, clRed);
  ShowLeadNotice(services_, platform::FileNamePart(path), why, clRed);
}

void TFormMessageText::ToolButtonNewClick() {
  if (!AskToSave()) return;
  SetDocument(QString::fromLatin1(TMessageTextDocument::UntitledName), true);
  ArrangeForBoard();
}

void TFormMessageText::ToolButtonOpenClick() {
  if (!AskToSave()) return;
  render::TFileChoice choice;
  choice.title = "Select Text Data";
  choice.folder = settings_.ImageFolder;
  choice.proposedName = doc_.DocumentPath();
  choice.filter = services_.UiText("FormEntSetcbEnt2") + " Text File (*.mtf)|*.mtf|All Files (*)|*";
  choice.defaultSuffix = "mtf";
  // A chooser supplied in the settings takes the place of the file dialog; an empty path from
  // either means cancelled.
  const QString path = settings_.ChooseOpenFile
                           ? settings_.ChooseOpenFile(choice)
                           : QFileDialog::getOpenFileName(this, choice.title, choice.folder,
                                                           platform::DialogNameFilters(choice.filter).join(";;"));
  if (path.isEmpty()) return;
  QString why;
  if (!LoadMessageFile(path, &why)) {
    ReportFailure(path, why);
    return;
  }
  RichEdit(1)->setFocus();
  // Loading picks colours and moves carets, which can mark the text as modified, so the flag is
  // cleared once all that is done.
  RichEdit(1)->document()->setModified(false);
}

void TFormMessageText::ToolButtonSaveClick() { Save(); }

void TFormMessageText::ToolButtonSaveAsClick() { SaveAs(); }

bool TFormMessageText::Save() {
  if (!doc_.SavesInPlace()) return SaveAs();
  QString why;
  bool saved = false;
  {
    // Saving gets the background layer's insertion format and may retype that layer; the block
    // keeps this from changing the current block.
    const QSignalBlocker block(RichEdit(2));
    saved = doc_.Save(BackgroundInsertion(), &why);
  }
  if (!saved) ReportFailure(doc_.DocumentPath(), why);
  return saved;
}

bool TFormMessageText::SaveAs() {
  const QString proposed = doc_.SaveAsProposal();
  render::TFileChoice choice;
  choice.title = "Text Data File Save";
  choice.folder = settings_.ImageFolder;
  choice.proposedName = proposed;
  choice.filter = SaveDialogFilter();
  const QString chosen = settings_.ChooseSaveFile
                             ? settings_.ChooseSaveFile(choice)
                             : QFileDialog::getSaveFileName(this, choice.title, choice.folder + "/" + proposed,
                                                             platform::DialogNameFilters(choice.filter).join(";;"));
  if (chosen.isEmpty()) {
    // Cancelling the file dialog withdraws the Apply request too, so a later plain close is not
    // taken as accepted.
    ApplyTag = 0;
    return false;
  }
  QString why;
  bool saved = false;
  {
    const QSignalBlocker block(RichEdit(2));
    saved = doc_.SaveAs(chosen, BackgroundInsertion(), &why);
  }
  if (!saved) {
    ReportFailure(TMessageTextDocument::FileNameFor(chosen), why);
    return false;
  }
  // Only the title and path are renewed; the text, carets and lists stay as they are.
  SetDocument(doc_.DocumentPath(), false);
  return true;
}

bool TFormMessageText::AskToSave() {
  if (!doc_.AsksToSave()) return true;
  TMessageBoxArgs box;
  const QString message = services_.UiText("Message01");
  box.message = "\n" + message + "\n";
  box.firstCaption = services_.UiText("MessageButton01");
  box.secondCaption = services_.UiText("MessageButton02");
  box.thirdCaption = services_.UiText("MessageButton03");
  box.buttonCount = 3;
  box.extraLines = 3;
  box.widthChars = int(message.size()) + 4;
  const int answer = services_.ShowMessageBox(box);
  if (answer == mrCancel) {
    ApplyTag = 0;
    return false;
  }
  // Any answer but Yes or Cancel goes on without saving, and the edits are given up.
  if (answer != mrYes) return true;
  // A save that failed keeps the window open with the edits, whatever Apply asked.
  return Save() && ApplyTag == 1;
}

void TFormMessageText::SBCheckClick() {
  // Set before close(), because closeEvent reads it to choose the dialog's result.
  ApplyTag = 1;
  close();
}

void TFormMessageText::closeEvent(QCloseEvent* event) {
  if (!AskToSave()) {
    // Ignoring the event keeps the window open with its edits.
    event->ignore();
    return;
  }
  event->accept();
  QDialog::closeEvent(event);
  done(ApplyTag == 1 ? QDialog::Accepted : QDialog::Rejected);
}

// Runs the editor modally and reports what came of it. An empty path starts with a new message. A
// file that cannot be loaded is only logged, and the result goes back in its default state without
// the window being shown.
TEditorResult RunMessageTextEditorOnFile(TAppServices& services, const TMessageTextSettings& settings,
                                         const QString& path, QWidget* owner,
                                         const std::function<void(TFormMessageText&)>& beforeRun) {
  TFormMessageText editor(services, settings, owner);
  TEditorResult result;
  if (!path.isEmpty()) {
    QString why;
    if (!editor.LoadMessageFile(path, &why)) {
      services.WriteLog("", platform::FileNamePart(path) + " [FAIL] " + why, clRed);
      return result;
    }
  }
  result.loaded = true;
  editor.RichEdit(1)->document()->setModified(false);
  editor.SBCheck->setVisible(true);
  // Called after loading and before the modal loop, so the caller can still adjust the finished
  // window.
  if (beforeRun) beforeRun(editor);
  editor.exec();
  // Read from the editor after exec() returns, while the local dialog and its document still
  // exist.
  result.applied = editor.ApplyTag == 1;
  result.currentFile = editor.Document().DocumentPath();
  return result;
}

}  // namespace preview
