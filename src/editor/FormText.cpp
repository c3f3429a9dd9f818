// The text editor window: its controls and texts, the form kinds, the geometry that sizes
// blocks, panels, preview and window for the board, and the colour commands.
#include "editor/FormText.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "appcore/AppServices.h"
#include "appcore/ui/CaptionFit.h"
#include "platform/FileNames.h"
#include "platform/FontSubstitution.h"
#include "platform/Programs.h"
#include "render/BoardPixelBuffer.h"
#include "editor/FormFullColor.h"

namespace render {
namespace {

// The face a new text starts with: Korean, Japanese, any other language.
QStringList DefaultFaces() { return {QStringLiteral("굴림체"), QStringLiteral("MS PGothic"), QStringLiteral("Microsoft Sans Serif")}; }

// Each of the two tool bars is this high, so everything below them starts at 2 * 29 = 58 pixels in
// LayoutPanels.
constexpr int BarHeight = 29;
// Default width of a colour field. The two heading fields, laFontColor and Label10, are widened to
// 34 after construction.
constexpr int LabelWidth = 26;
// PlacePanels puts a block's button at left - 60 - 2, so a panel must stand at 62 or further right
// for its button to begin inside the window.
constexpr int BlockButtonWidth = 60;
constexpr int MaxFontSize = 1638;

QToolButton* MakeToolButton(QWidget* parent, const QString& name, const QString& text, bool checkable = false) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setCheckable(checkable);
  b->setFixedHeight(24);
  return b;
}

// The range goes in before the value because setValue clamps to the range in force, and a fresh
// spin box only covers 0 to 99. Callers connect their handlers afterwards, so the starting value
// triggers none.
QSpinBox* MakeSpin(QWidget* parent, const QString& name, int minimum, int maximum, int value) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(name);
  s->setRange(minimum, maximum);
  s->setValue(value);
  // Only Enter, focus loss and the arrows change the value, as the edit and its spinner did.
  s->setKeyboardTracking(false);
  // As wide as the widest number of its range needs in the window's font.
  s->setFixedWidth(std::max(54, s->sizeHint().width()));
  return s;
}

// The object name matters beyond styling: ApplyTexts finds the labels TntLabel1 to TntLabel5 by
// it.
QLabel* MakeLabel(QWidget* parent, const QString& name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  return l;
}

// The frame always gets a horizontal box layout, and RowOf depends on that when callers add
// controls.
QFrame* MakeGroup(QWidget* parent, const QString& name) {
  auto* f = new QFrame(parent);
  f->setObjectName(name);
  f->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QHBoxLayout(f);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(4);
  return f;
}

// The cast is unchecked, so pass only widgets whose layout is a QHBoxLayout, such as those from
// MakeGroup. gbBlockInfo, for one, has a grid layout and must not come here.
QHBoxLayout* RowOf(QWidget* w) { return static_cast<QHBoxLayout*>(w->layout()); }

}  // namespace

// --- Small controls ---

TUpDown::TUpDown(int minimum, int maximum, QWidget* parent)
    : QWidget(parent), min_(minimum), max_(maximum), position_(minimum) {
  // The two buttons are 16 by 11 each and stacked without margin or spacing, which gives the fixed
  // 16 by 22 of the whole control.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* up = new QToolButton(this);
  up->setArrowType(Qt::UpArrow);
  up->setObjectName("Up");
  auto* down = new QToolButton(this);
  down->setArrowType(Qt::DownArrow);
  down->setObjectName("Down");
  for (QToolButton* b : {up, down}) {
    b->setFixedSize(16, 11);
    layout->addWidget(b);
  }
  connect(up, &QToolButton::clicked, this, [this] { Step(1); });
  connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
  setFixedSize(16, 22);
}

// Out-of-range positions are clamped silently: with the range 1 to 4, a 7 becomes 4. No signal
// goes out, so code can set a position without running the Clicked handlers, but it must refresh
// the accompanying text itself.
void TUpDown::SetPosition(int position) { position_ = std::clamp(position, min_, max_); }

// An upper bound below the lower one is raised to it, because std::clamp needs ordered bounds:
// SetRange(5, 3) leaves 5 to 5. The position is then clamped again so that it cannot stay outside
// the new range.
void TUpDown::SetRange(int minimum, int maximum) {
  min_ = minimum;
  max_ = std::max(minimum, maximum);
  SetPosition(position_);
}

// Clicked goes out for every press, even at the end of the range where the position stays the
// same, so handlers must cope with an unchanged value.
void TUpDown::Step(int delta) {
  SetPosition(position_ + delta);
  emit Clicked();
}

TColourField::TColourField(const QString& name, QColor colour, QWidget* parent) : QLabel(parent) {
  setObjectName(name);
  setFixedSize(LabelWidth, 22);
  setAlignment(Qt::AlignCenter);
  // A label does not paint its own background by default; without this the Window colour set by
  // SetColour would not show.
  setAutoFillBackground(true);
  SetColour(colour);
}

// The caption turns white on pure black only; on every other colour, however dark, it is black.
void TColourField::SetColour(QColor colour) {
  colour_ = colour;
  QPalette p = palette();
  p.setColor(QPalette::Window, colour);
  p.setColor(QPalette::WindowText, colour == Qt::black ? Qt::white : Qt::black);
  setPalette(p);
}

// The signal goes out on the press, not the release, and for whichever mouse button was used.
void TColourField::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  emit Clicked();
}

// The index counts from 0 and travels with the mouse signals, while the object name counts from 1,
// so index 0 is ImageDiv1.
TOutlineImage::TOutlineImage(int index, QWidget* parent) : QWidget(parent), index_(index) {
  setObjectName(QStringLiteral("ImageDiv%1").arg(index + 1));
  setAttribute(Qt::WA_TranslucentBackground);
}

// Nothing is painted until LayoutPanels has given the widget a bitmap. The work is done on a
// converted copy, so Bitmap itself keeps its black pixels.
void TOutlineImage::paintEvent(QPaintEvent*) {
  if (Bitmap.isNull()) return;
  // Black is the transparent colour: only the frame and the block's lit pixels show.
  QImage shown = Bitmap.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < shown.height(); ++y) {
    // ARGB32 stores one 32-bit value per pixel, which makes this cast valid. The test masks off
    // the alpha byte, so opaque black 0xFF000000 counts as black and becomes fully transparent 0.
    QRgb* line = reinterpret_cast<QRgb*>(shown.scanLine(y));
    for (int x = 0; x < shown.width(); ++x)
      if ((line[x] & 0xFFFFFFu) == 0) line[x] = 0;
  }
  QPainter(this).drawImage(QPoint(0, 0), shown);
}

// Presses and moves are only forwarded with the block's index; the dragging itself is left to the
// window's ImageDivMouseDown and ImageDivMouseMove.
void TOutlineImage::mousePressEvent(QMouseEvent* event) { emit Pressed(index_, event); }
void TOutlineImage::mouseMoveEvent(QMouseEvent* event) { emit Moved(index_, event); }

// --- Construction ---

TFormText::TFormText(TAppServices& services, const TTextEditorSettings& settings, QWidget* owner)
    : QDialog(owner), services_(services), settings_(settings), fonts_(settings.FontSlots) {
  setObjectName("FormText");
  // The board is set before the bars are built, because they read it: the colour strips take their
  // labels from ProgramType and the split size takes its limit from ModuleWidth.
  board_ = {settings_.ModuleWidth, settings_.ModuleHeight, settings_.ProgramType};
  textImageEntry_ = settings_.TextImageEntryFlag;
  // A caller that supplies no image editor gets the system's default application, so the callback
  // is set from here on.
  if (!settings_.OpenImageEditor) settings_.OpenImageEditor = platform::OpenWithDefaultApplication;
  platform::InstallFontSubstitutions();
  // The font is set before any control exists, since MakeSpin and the font name box fix their
  // widths from what they measure at creation.
  QFont windowFont(platform::ResolveFontFace(QStringLiteral("MS Sans Serif")));
  windowFont.setPointSize(9);
  setFont(windowFont);
  editorColours_.fill(Qt::black);

  // All controls have to exist before ApplyTexts, which writes to controls of every bar and to the
  // block buttons. FormCreate comes last because it fills and resets them.
  BuildToolBars();
  BuildFormatBar();
  BuildPictureBar();
  BuildBlocks();
  ApplyTexts();
  PlaceColourLabels();
  {
    const QSignalBlocker blocker(cbFontSize);  // filling the list sets no size
    cbFontSize->addItems(BoardFontSizeTexts());
    cbFontSize->setCurrentIndex(1);
  }
  FormCreate();
}

TFormText::~TFormText() = default;

void TFormText::BuildToolBars() {
  ToolBar = new QWidget(this);
  ToolBar->setObjectName("ToolBar");
  auto* row = new QHBoxLayout(ToolBar);
  row->setContentsMargins(2, 1, 2, 1);
  row->setSpacing(3);
  ToolButtonNew = MakeToolButton(ToolBar, "ToolButtonNew", QString());
  ToolButtonNew->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
  ToolButtonOpen = MakeToolButton(ToolBar, "ToolButtonOpen", QString());
  ToolButtonOpen->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
  ToolButtonSave = MakeToolButton(ToolBar, "ToolButtonSave", QString());
  ToolButtonSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  ToolButtonSaveAs = MakeToolButton(ToolBar, "ToolButtonSaveAs", QStringLiteral("..."));
  ToolButtonSaveAs->setIcon(style()->standardIcon(QStyle::SP_DriveFDIcon));
  for (QToolButton* b : {ToolButtonNew, ToolButtonOpen, ToolButtonSave, ToolButtonSaveAs}) row->addWidget(b);
  connect(ToolButtonNew, &QToolButton::clicked, this, &TFormText::NNewClick);
  connect(ToolButtonOpen, &QToolButton::clicked, this, &TFormText::NOpenClick);
  // The lambdas drop the checked flag that clicked delivers, so the save commands are called
  // without arguments.
  connect(ToolButtonSave, &QToolButton::clicked, this, [this] { NSaveClick(); });
  connect(ToolButtonSaveAs, &QToolButton::clicked, this, [this] { NSaveAsClick(); });

  QFrame* modes = MakeGroup(ToolBar, "TntGroupBox1");
  cbQuality = new QCheckBox(modes);
  cbQuality->setObjectName("cbQuality");
  cbGifEdit = new QCheckBox(modes);
  cbGifEdit->setObjectName("cbGifEdit");
  RowOf(modes)->addWidget(cbQuality);
  RowOf(modes)->addWidget(cbGifEdit);
  row->addWidget(modes);
  gbGIFMode = new QGroupBox(ToolBar);
  gbGIFMode->setObjectName("gbGIFMode");
  auto* gifRow = new QHBoxLayout(gbGIFMode);
  gifRow->setContentsMargins(2, 0, 2, 0);
  rbGIFMode1 = new QRadioButton(gbGIFMode);
  rbGIFMode1->setObjectName("rbGIFMode1");
  rbGIFMode1->setChecked(true);
  rbGIFMode2 = new QRadioButton(gbGIFMode);
  rbGIFMode2->setObjectName("rbGIFMode2");
  gifRow->addWidget(rbGIFMode1);
  gifRow->addWidget(rbGIFMode2);
  gbGIFMode->hide();
  row->addWidget(gbGIFMode);
  // toggled also fires when code changes a box, unlike clicked. Code that sets these boxes
  // therefore goes through SetChecked, which lowers HandlersEnabled meanwhile.
  connect(cbQuality, &QCheckBox::toggled, this, &TFormText::cbQualityClick);
  connect(cbGifEdit, &QCheckBox::toggled, this, &TFormText::cbQualityClick);

  SBPreview = new QPushButton(ToolBar);
  SBPreview->setObjectName("SBPreview");
  ePreview = new QLineEdit(ToolBar);
  ePreview->setObjectName("ePreview");
  ePreview->setReadOnly(true);
  ePreview->setFixedWidth(48);
  // The arrows hold the preview zoom itself, 1 to 4. Zoom reads it back from here and SetZoom is
  // clamped to this range.
  UpDownPreviewCnt = new TUpDown(1, 4, ToolBar);
  UpDownPreviewCnt->setObjectName("UpDownPreviewCnt");
  row->addWidget(SBPreview);
  row->addWidget(ePreview);
  row->addWidget(UpDownPreviewCnt);
  connect(SBPreview, &QPushButton::clicked, this, &TFormText::SBPreviewClick);
  connect(UpDownPreviewCnt, &TUpDown::Clicked, this, &TFormText::UpDownPreviewCntUpDownClick);

  SBCheck = new QPushButton(ToolBar);
  SBCheck->setObjectName("SBCheck");
  SBCheck->hide();  // the caller shows it
  connect(SBCheck, &QPushButton::clicked, this, &TFormText::SBCheckClick);
  SBExit = new QPushButton(ToolBar);
  SBExit->setObjectName("SBExit");
  SBExit->hide();
  row->addWidget(SBCheck);
  row->addWidget(SBExit);
  row->addStretch();
}

void TFormText::BuildFormatBar() {
  ToolBar1 = new QWidget(this);
  ToolBar1->setObjectName("ToolBar1");
  auto* row = new QHBoxLayout(ToolBar1);
  row->setContentsMargins(2, 1, 2, 1);
  row->setSpacing(0);
  FontName = new QComboBox(ToolBar1);
  FontName->setObjectName("FontName");
  FontName->setEditable(true);
  // NoInsert keeps a typed face out of the list; the box still accepts it as text.
  FontName->setInsertPolicy(QComboBox::NoInsert);
  // Wide enough for each language's first face (the box shows it whole, "Microsoft Sans Serif").
  FontName->setFixedWidth(qMax(124, ComboBoxRoomFor(*FontName, DefaultFaces())));
  row->addWidget(FontName);
  row->addSpacing(3);
  // textActivated reports the user's choice only. ResetForBoard and RichEditSelectionChange can
  // therefore write the face into the box without applying it to the text.
  connect(FontName, &QComboBox::textActivated, this, &TFormText::ApplyFontName);
  FontSize = new QLineEdit(ToolBar1);
  FontSize->setObjectName("FontSize");
  FontSize->setFixedWidth(40);
  UpDown = new TUpDown(1, MaxFontSize, ToolBar1);
  UpDown->setObjectName("UpDown");
  row->addWidget(FontSize);
  row->addWidget(UpDown);
  // textChanged also fires when code writes the size, so code that merely displays a size raises
  // UpdatingToolbar first.
  connect(FontSize, &QLineEdit::textChanged, this, &TFormText::FontSizeChange);
  // The arrows apply nothing themselves: they write the number into the edit, and its textChanged
  // then takes the same path as typing. At the end of the range the text stays equal, so nothing
  // further runs.
  connect(UpDown, &TUpDown::Clicked, this, [this] { FontSize->setText(QString::number(UpDown->Position())); });
  cbFontSize = new QComboBox(ToolBar1);
  cbFontSize->setObjectName("cbFontSize");
  cbFontSize->setEditable(true);
  cbFontSize->setInsertPolicy(QComboBox::NoInsert);
  cbFontSize->setFixedWidth(56);
  cbFontSize->hide();
  row->addWidget(cbFontSize);
  // currentTextChanged fires while the list is being filled too, which is why the constructor
  // blocks this box's signals when it adds the sizes.
  connect(cbFontSize, &QComboBox::currentTextChanged, this, &TFormText::cbFontSizeChange);
  row->addSpacing(6);

  laFontColor = new TColourField("laFontColor", Qt::red, ToolBar1);
  laFontColor->setFixedWidth(34);
  row->addWidget(laFontColor);
  connect(laFontColor, &TColourField::Clicked, this, &TFormText::laFontClick);
  // The fields depend on the board's ProgramType and keep the order of the label list. Their
  // object names are used later, by TextField, by ApplyTexts and by TextLabelColour, so a renamed
  // label has to be changed there as well.
  for (const TColourLabel& l : TextColourLabels(board_.ProgramType)) {
    auto* field = new TColourField(QString::fromLatin1(l.name), l.colour, ToolBar1);
    TextColourFields.push_back(field);
    row->addWidget(field);
    // The heading and all the fields share one slot, which tells them apart by sender().
    connect(field, &TColourField::Clicked, this, &TFormText::laFontClick);
  }
  row->addSpacing(6);
  Label10 = new TColourField("Label10", palette().color(QPalette::Window), ToolBar1);
  Label10->setFixedWidth(34);
  row->addWidget(Label10);
  // The cast is needed to reach the Clicked signal through Label10; it holds because the object
  // was made as a TColourField just above.
  connect(static_cast<TColourField*>(Label10), &TColourField::Clicked, this, &TFormText::laBackClick);
  for (const TColourLabel& l : BackColourLabels(board_.ProgramType)) {
    auto* field = new TColourField(QString::fromLatin1(l.name), l.colour, ToolBar1);
    BackColourFields.push_back(field);
    row->addWidget(field);
    connect(field, &TColourField::Clicked, this, &TFormText::laBackClick);
  }
  row->addSpacing(6);

  TePanel2 = new QWidget(ToolBar1);
  TePanel2->setObjectName("TePanel2");
  auto* panel = new QHBoxLayout(TePanel2);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->setSpacing(1);
  ToolButtonAlignLeft = MakeToolButton(TePanel2, "ToolButtonAlignLeft", QStringLiteral("≡←"), true);
  ToolButtonAlignCenter = MakeToolButton(TePanel2, "ToolButtonAlignCenter", QStringLiteral("≡"), true);
  ToolButtonAlignRight = MakeToolButton(TePanel2, "ToolButtonAlignRight", QStringLiteral("→≡"), true);
  ToolButtonBold = MakeToolButton(TePanel2, "ToolButtonBold", QStringLiteral("B"), true);
  ToolButtonItalic = MakeToolButton(TePanel2, "ToolButtonItalic", QStringLiteral("I"), true);
  ToolButtonUnderline = MakeToolButton(TePanel2, "ToolButtonUnderline", QStringLiteral("U"), true);
  QFont bold = ToolButtonBold->font();
  bold.setBold(true);
  ToolButtonBold->setFont(bold);
  QFont italic = ToolButtonItalic->font();
  italic.setItalic(true);
  ToolButtonItalic->setFont(italic);
  QFont underline = ToolButtonUnderline->font();
  underline.setUnderline(true);
  ToolButtonUnderline->setFont(underline);
  for (QToolButton* b : {ToolButtonAlignLeft, ToolButtonAlignCenter, ToolButtonAlignRight, ToolButtonBold,
                         ToolButtonItalic, ToolButtonUnderline}) {
    b->setFixedWidth(26);
    panel->addWidget(b);
  }
  // The three buttons are checkable but belong to no exclusive group, so Qt does not release the
  // others. RichEditSelectionChange sets all three from the paragraph at the caret.
  for (QToolButton* b : {ToolButtonAlignLeft, ToolButtonAlignCenter, ToolButtonAlignRight})
    connect(b, &QToolButton::clicked, this, &TFormText::AlignClick);
  connect(ToolButtonBold, &QToolButton::clicked, this, &TFormText::ToolButtonBoldClick);
  connect(ToolButtonItalic, &QToolButton::clicked, this, &TFormText::ToolButtonItalicClick);
  connect(ToolButtonUnderline, &QToolButton::clicked, this, &TFormText::ToolButtonUnderlineClick);
  Label8 = MakeLabel(TePanel2, "Label8");
  panel->addSpacing(4);
  panel->addWidget(Label8);
  ToolButtonSymbol = MakeToolButton(TePanel2, "ToolButtonSymbol", QString());
  ToolButtonSymbol->setFixedWidth(28);
  panel->addWidget(ToolButtonSymbol);
  // The menu is created empty here; FormCreate calls BuildSymbolMenu for its entries.
  PopupMenuSymbol = new QMenu(this);
  PopupMenuSymbol->setObjectName("PopupMenuSymbol");
  connect(ToolButtonSymbol, &QToolButton::clicked, this, &TFormText::ToolButtonSymbolClick);
  row->addWidget(TePanel2);
  row->addStretch();
}

void TFormText::BuildPictureBar() {
  // This bar gets no layout of its own. LayoutPanels places its groups by hand, because they wrap,
  // hide and move with the mode and the language.
  ToolBarBGImage = new QWidget(this);
  ToolBarBGImage->setObjectName("ToolBarBGImage");

  TeGroupBox4 = MakeGroup(ToolBarBGImage, "TeGroupBox4");
  laFormKind = MakeLabel(TeGroupBox4, "laFormKind");
  rbBasic = new QRadioButton(TeGroupBox4);
  rbBasic->setObjectName("rbBasic");
  rgColDiv = new QRadioButton(TeGroupBox4);
  rgColDiv->setObjectName("rgColDiv");
  rgRowDiv = new QRadioButton(TeGroupBox4);
  rgRowDiv->setObjectName("rgRowDiv");
  for (QWidget* w : {static_cast<QWidget*>(laFormKind), static_cast<QWidget*>(rbBasic),
                     static_cast<QWidget*>(rgColDiv), static_cast<QWidget*>(rgRowDiv)})
    RowOf(TeGroupBox4)->addWidget(w);
  // Checked before the handlers are connected; otherwise this would run rbFormKindClick while half
  // of the controls it touches do not exist yet.
  rbBasic->setChecked(true);
  for (QRadioButton* r : {rbBasic, rgColDiv, rgRowDiv})
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      // A change of kind toggles two buttons, one off and one on. Acting on the one turned on runs
      // the change once.
      if (on) rbFormKindClick();
    });

  TeGroupBox3 = MakeGroup(ToolBarBGImage, "TeGroupBox3");
  laFormSize = MakeLabel(TeGroupBox3, "laFormSize");
  laRowCount = MakeLabel(TeGroupBox3, "laRowCount");
  UpDownCnt = MakeSpin(TeGroupBox3, "UpDownCnt", 1, 9, 1);
  laColCount = MakeLabel(TeGroupBox3, "laColCount");
  UpDownCnt2 = MakeSpin(TeGroupBox3, "UpDownCnt2", 1, 9, 1);
  laSplitCount = MakeLabel(TeGroupBox3, "laSplitCount");
  // The lower bound of 1 keeps the range valid for a board width of 0. Split forms later narrow
  // the maximum in rbFormKindClick.
  UpDownSize = MakeSpin(TeGroupBox3, "UpDownSize", 1, std::max(1, board_.ModuleWidth), 1);
  laFontRowPos = MakeLabel(TeGroupBox3, "laFontRowPos");
  UpDownY = MakeSpin(TeGroupBox3, "UpDownY", -999, 999, 0);
  laFontRowPos->hide();
  UpDownY->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{laFormSize, laRowCount, UpDownCnt, laColCount, UpDownCnt2,
                                                    laSplitCount, UpDownSize, laFontRowPos, UpDownY})
    RowOf(TeGroupBox3)->addWidget(w);
  // valueChanged also answers to setValue, so code that only displays a value uses SetSpin, which
  // blocks the signal.
  connect(UpDownCnt, &QSpinBox::valueChanged, this, &TFormText::UpDownCntClick);
  connect(UpDownCnt2, &QSpinBox::valueChanged, this, &TFormText::UpDownCntClick);
  connect(UpDownSize, &QSpinBox::valueChanged, this, &TFormText::UpDownSizeClick);
  connect(UpDownY, &QSpinBox::valueChanged, this, &TFormText::UpDownYClick);

  TntGroupBox2 = MakeGroup(ToolBarBGImage, "TntGroupBox2");
  cbBGImageOpen = new QCheckBox(TntGroupBox2);
  cbBGImageOpen->setObjectName("cbBGImageOpen");
  RowOf(TntGroupBox2)->addWidget(cbBGImageOpen);
  connect(cbBGImageOpen, &QCheckBox::toggled, this, &TFormText::cbBGImageOpenClick);
  SBPainter = new QPushButton(ToolBarBGImage);
  SBPainter->setObjectName("SBPainter");
  connect(SBPainter, &QPushButton::clicked, this, &TFormText::SBPainterClick);

  // The two picture rows; on split forms their edits change places (the labels stay).
  gbBGImageOpen = new QFrame(ToolBarBGImage);
  gbBGImageOpen->setObjectName("gbBGImageOpen");
  gbBGImageOpen->setFrameShape(QFrame::StyledPanel);
  laBGImage = MakeLabel(gbBGImageOpen, "laBGImage");
  laDivImage = MakeLabel(gbBGImageOpen, "laDivImage");
  auto makeFitGroup = [&](const QString& name, QRadioButton*& original, QRadioButton*& rate, QRadioButton*& size,
                          const QString& prefix) {
    // Radio buttons exclude each other within one parent, so giving each picture its own frame
    // keeps the main and the division choice independent. Mind the order: the parameters run
    // original, rate, size, while the buttons are shown as original, size, rate.
    QFrame* group = MakeGroup(gbBGImageOpen, name);
    original = new QRadioButton(group);
    original->setObjectName(prefix + "Original");
    size = new QRadioButton(group);
    size->setObjectName(prefix + "Size");
    rate = new QRadioButton(group);
    rate->setObjectName(prefix + "Rate");
    for (QRadioButton* r : {original, size, rate}) {
      RowOf(group)->addWidget(r);
      // The two slots run in the order of connection, so the layout is marked as changed before
      // the preview is drawn. clicked ignores setChecked, so the defaults FormCreate sets mark
      // nothing.
      connect(r, &QRadioButton::clicked, this, &TFormText::MarkLayoutChanged);
      connect(r, &QRadioButton::clicked, this, &TFormText::SBPreviewClick);
    }
    return group;
  };
  mainPictureRow_ = new QWidget(gbBGImageOpen);
  auto* mainRow = new QHBoxLayout(mainPictureRow_);
  mainRow->setContentsMargins(0, 0, 0, 0);
  eBGImage = new QLineEdit(mainPictureRow_);
  eBGImage->setObjectName("eBGImage");
  SBBGImagePath = MakeToolButton(mainPictureRow_, "SBBGImagePath", QStringLiteral("..."));
  gbMainImageKind = makeFitGroup("gbMainImageKind", rgOriginal, rgRate, rgSize, "rg");
  gbMainImageKind->setParent(mainPictureRow_);
  mainRow->addWidget(eBGImage, 1);
  mainRow->addWidget(SBBGImagePath);
  mainRow->addWidget(gbMainImageKind);
  connect(SBBGImagePath, &QToolButton::clicked, this, &TFormText::SBBGImagePathClick);
  // textEdited reports typing only; clearing or filling the edit from code does not mark the
  // layout as changed.
  connect(eBGImage, &QLineEdit::textEdited, this, &TFormText::MarkLayoutChanged);
  divisionPictureRow_ = new QWidget(gbBGImageOpen);
  auto* divRow = new QHBoxLayout(divisionPictureRow_);
  divRow->setContentsMargins(0, 0, 0, 0);
  Edit5 = new QLineEdit(divisionPictureRow_);
  Edit5->setObjectName("Edit5");
  SpeedButtonPath = MakeToolButton(divisionPictureRow_, "SpeedButtonPath", QStringLiteral("..."));
  gbDivImageKind = makeFitGroup("gbDivImageKind", rgDivOriginal, rgDivRate, rgDivSize, "rgDiv");
  gbDivImageKind->setParent(divisionPictureRow_);
  divRow->addWidget(Edit5, 1);
  divRow->addWidget(SpeedButtonPath);
  divRow->addWidget(gbDivImageKind);
  connect(SpeedButtonPath, &QToolButton::clicked, this, &TFormText::SpeedButtonPathClick);
  connect(Edit5, &QLineEdit::textEdited, this, &TFormText::MarkLayoutChanged);

  gbBlockInfo = new QFrame(ToolBarBGImage);
  gbBlockInfo->setObjectName("gbBlockInfo");
  gbBlockInfo->setFrameShape(QFrame::StyledPanel);
  auto* info = new QGridLayout(gbBlockInfo);
  info->setContentsMargins(4, 2, 4, 2);
  info->setHorizontalSpacing(4);
  info->setVerticalSpacing(2);
  auto* countLabel = MakeLabel(gbBlockInfo, "TntLabel1");
  eBlockCnt = new QLineEdit(QStringLiteral("2"), gbBlockInfo);
  eBlockCnt->setObjectName("eBlockCnt");
  eBlockCnt->setReadOnly(true);
  eBlockCnt->setFixedWidth(30);
  sbBlockCnt = new TUpDown(1, MaxTextBlocks, gbBlockInfo);
  sbBlockCnt->setObjectName("sbBlockCnt");
  // Must agree with the "2" the edit starts with, because SetPosition does not update the text.
  sbBlockCnt->SetPosition(2);
  connect(sbBlockCnt, &TUpDown::Clicked, this, &TFormText::sbBlockCntUpDownClick);
  cbBlockCnt = new QCheckBox(gbBlockInfo);
  cbBlockCnt->setObjectName("cbBlockCnt");
  connect(cbBlockCnt, &QCheckBox::toggled, this, &TFormText::cbBlockCntClick);
  SBTextCheck = new QPushButton(gbBlockInfo);
  SBTextCheck->setObjectName("SBTextCheck");
  connect(SBTextCheck, &QPushButton::clicked, this, &TFormText::SBTextCheckClick);
  cbBoardFont = new QCheckBox(QStringLiteral("Protocol Font"), gbBlockInfo);
  cbBoardFont->setObjectName("cbBoardFont");
  connect(cbBoardFont, &QCheckBox::toggled, this, &TFormText::cbBoardFontClick);
  info->addWidget(cbBlockCnt, 0, 0, 1, 2);
  info->addWidget(countLabel, 0, 2);
  info->addWidget(eBlockCnt, 0, 3);
  info->addWidget(sbBlockCnt, 0, 4);
  info->addWidget(cbBoardFont, 0, 5, 1, 2);
  udXPos = MakeSpin(gbBlockInfo, "udXPos", -9999, 9999, 1);
  udYPos = MakeSpin(gbBlockInfo, "udYPos", -9999, 9999, 1);
  udWidth = MakeSpin(gbBlockInfo, "udWidth", 1, 9999, 16);
  udHeight = MakeSpin(gbBlockInfo, "udHeight", 1, 9999, 16);
  // Label and spin box alternate, so the four pairs take columns 0 to 7 and the apply button lands
  // in column 8.
  int column = 0;
  for (auto [name, spin] : {std::pair{"TntLabel2", udXPos}, std::pair{"TntLabel3", udYPos},
                            std::pair{"TntLabel4", udWidth}, std::pair{"TntLabel5", udHeight}}) {
    QLabel* label = MakeLabel(gbBlockInfo, QString::fromLatin1(name));
    info->addWidget(label, 1, column++);
    info->addWidget(spin, 1, column++);
    // Everything collected here is shown by LayoutPanels with block input only, so a new control
    // of this row belongs in the list too.
    blockPlaceRow_.insert(blockPlaceRow_.end(), {label, spin});
  }
  info->addWidget(SBTextCheck, 1, column);
  blockPlaceRow_.push_back(SBTextCheck);
  connect(udXPos, &QSpinBox::valueChanged, this, &TFormText::udPosUpDownClick);
  connect(udYPos, &QSpinBox::valueChanged, this, &TFormText::udPosUpDownClick);
  connect(udWidth, &QSpinBox::valueChanged, this, &TFormText::udHWUpDownClick);
  connect(udHeight, &QSpinBox::valueChanged, this, &TFormText::udHWUpDownClick);
}

// All MaxTextBlocks blocks are made once and stay hidden. Later code only resizes them and shows
// as many as Layout.BlockCount asks for, so pointers to them stay valid for the life of the
// window.
void TFormText::BuildBlocks() {
  TextPanel = new QWidget(this);
  TextPanel->setObjectName("TextPanel");
  for (int i = 0; i < MaxTextBlocks; ++i) {
    auto* panel = new QFrame(TextPanel);
    panel->setObjectName(QStringLiteral("TextPanel%1").arg(i + 1));
    panel->setFrameShape(QFrame::Box);
    auto* edit = new QTextEdit(panel);
    edit->setObjectName(QStringLiteral("RichEdit%1").arg(i + 1));
    edit->setFrameShape(QFrame::NoFrame);
    // Scroll bars would take pixels from the block; without them the editor's area equals the
    // block's size on the board.
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setLineWrapMode(QTextEdit::WidgetWidth);
    // The default margin would shift the text; at 0 it starts at the block's own corner.
    edit->document()->setDocumentMargin(0);
    edit->move(2, 2);
    // A text edit receives its mouse presses through its viewport, so eventFilter has to watch
    // that and not the edit.
    edit->viewport()->installEventFilter(this);
    // Both signals are needed, since the selection can change without the caret moving, and the
    // other way round.
    connect(edit, &QTextEdit::cursorPositionChanged, this, &TFormText::RichEditSelectionChange);
    connect(edit, &QTextEdit::selectionChanged, this, &TFormText::RichEditSelectionChange);
    auto* button = new QRadioButton(TextPanel);
    button->setObjectName(QStringLiteral("rbBlock%1").arg(i + 1));
    button->setFixedWidth(BlockButtonWidth);
    // The block buttons share TextPanel as parent and so exclude each other; only the one turned
    // on selects a block.
    connect(button, &QRadioButton::toggled, this, [this](bool on) {
      if (on) rbBlockClick();
    });
    panels_[i] = panel;
    editors_[i] = edit;
    blockButtons_[i] = button;
    panel->hide();
    button->hide();
  }
  DDayImage = MakeLabel(TextPanel, "DDayImage");
  DDayImage->hide();

  ImagePanel = new QWidget(this);
  ImagePanel->setObjectName("ImagePanel");
  // Made before the outlines, which as later children of the same panel are stacked above the
  // preview.
  ImagePreview = MakeLabel(ImagePanel, "ImagePreview");
  for (int i = 0; i < MaxTextBlocks; ++i) {
    outlines_[i] = new TOutlineImage(i, ImagePanel);
    outlines_[i]->hide();
    connect(outlines_[i], &TOutlineImage::Pressed, this, &TFormText::ImageDivMouseDown);
    connect(outlines_[i], &TOutlineImage::Moved, this, &TFormText::ImageDivMouseMove);
  }
}

void TFormText::ApplyTexts() {
  // Each text comes from the services by key, so the captions follow the language in use and their
  // widths vary. LayoutPanels measures them for that reason.
  auto t = [this](const char* key) { return services_.UiText(QString::fromLatin1(key)); };
  setWindowTitle(t("FormTextCaption"));
  rbBasic->setText(t("FormTextFormItem1"));
  rgColDiv->setText(t("FormTextFormItem3"));
  rgRowDiv->setText(t("FormTextFormItem6"));
  for (QRadioButton* r : {rbBasic, rgColDiv, rgRowDiv}) r->setToolTip(r->text());
  laFontColor->setText(t("FormTextLabel1"));
  Label10->setText(t("FormTextLabel2"));
  laFormKind->setText(t("FormTextLabel3"));
  laFormSize->setText(t("FormTextLabel4"));
  laRowCount->setText(t("FormTextLabel5"));
  laColCount->setText(t("FormTextLabel6"));
  laSplitCount->setText(t("FormTextLabel7"));
  laFontRowPos->setText(t("FormTextLabel8"));
  for (QRadioButton* r : {rgOriginal, rgDivOriginal}) r->setText(t("FormTextLabel10"));
  for (QRadioButton* r : {rgSize, rgDivSize}) r->setText(t("FormTextLabel11"));
  for (QRadioButton* r : {rgRate, rgDivRate}) r->setText(t("FormTextLabel12"));
  cbBGImageOpen->setText(t("FormTextLabel13"));
  laBGImage->setText(t("FormTextLabel14"));
  laDivImage->setText(t("FormTextLabel15"));
  cbQuality->setText(t("FormTextLabel16"));
  cbBlockCnt->setText(t("FormTextLabel17"));
  cbGifEdit->setText(t("FormTextLabel24"));
  // TntLabel1 to TntLabel5 take the keys FormTextLabel18 to FormTextLabel22. They are looked up by
  // name because BuildPictureBar keeps no named member for them.
  for (int i = 0; i < 5; ++i)
    if (auto* l = findChild<QLabel*>(QStringLiteral("TntLabel%1").arg(i + 1)))
      l->setText(t(QStringLiteral("FormTextLabel%1").arg(18 + i).toLatin1().constData()));
  for (int i = 0; i < MaxTextBlocks; ++i) blockButtons_[i]->setText(t("FormTextLabel23") + QString::number(i + 1));
  rbGIFMode1->setText(t("FormTextLabel25"));
  rbGIFMode2->setText(t("FormTextLabel26"));
  SBPreview->setText(t("FormTextBtnSBPreview"));
  SBPainter->setText(t("FormTextBtnSBPainter"));
  SBCheck->setText(t("BtnApply"));
  SBTextCheck->setText(t("BtnApply"));
  SBExit->setText(t("FormTextMenuExit"));
  Label8->setText(t("TextSymbolHint"));
  ToolButtonSymbol->setToolTip(t("TextSymbolHint"));

  const std::pair<QWidget*, const char*> hints[] = {
      {ToolButtonNew, "TextBNewHint"},         {ToolButtonOpen, "TextBOpenHint"},
      {ToolButtonSave, "TextBSaveHint"},       {ToolButtonSaveAs, "TextBSaveAsHint"},
      {ToolButtonBold, "TextBBoldHint"},       {ToolButtonItalic, "TextBItalicHint"},
      {ToolButtonUnderline, "TextBUnderLineHint"}, {ToolButtonAlignLeft, "TextBAlignLeftHint"},
      {ToolButtonAlignCenter, "TextBAlignCenterHint"}, {ToolButtonAlignRight, "TextBAlignRightHint"},
      {FontName, "TextFontNameHint"},          {FontSize, "TextFontSizeHint"},
      {UpDown, "TextFontSizeHint"},            {laFontColor, "TextFontColorHint"},
      {Label10, "TextFontBGHint"},             {UpDownY, "TextPositionHint"},
      {SBPreview, "TextBPreviewHint"},         {SBCheck, "TextBApplyHint"},
      {SBExit, "TextBExitHint"},               {UpDownCnt, "TextFormCountHint"},
      {UpDownCnt2, "TextFormCountHint"},       {UpDownSize, "TextFormSizeHint"},
      {Edit5, "TextBImageHint"},               {SpeedButtonPath, "TextBImageHint"},
      {ImagePreview, "TextPreviewHint"},
  };
  for (const auto& [widget, key] : hints) widget->setToolTip(t(key));
  // Only the four fields named here get the hint; fields of other names in the strip stay without
  // one.
  for (TColourField* f : TextColourFields)
    if (f->objectName() == "laFRed" || f->objectName() == "laFGreen" || f->objectName() == "laFYellow" ||
        f->objectName() == "laFBlack")
      f->setToolTip(t("TextFontColorHint"));
  for (TColourField* f : BackColourFields)
    if (f->objectName() == "laBBlack" || f->objectName() == "laBRed" || f->objectName() == "laBGreen" ||
        f->objectName() == "laBYellow")
      f->setToolTip(t("TextFontBGHint"));

  // The symbol menu serves Korean only; the test of the language name is exact.
  const bool korean = settings_.LanguageName == QStringLiteral("korea");
  Label8->setVisible(korean);
  ToolButtonSymbol->setVisible(korean);
}

// On boards other than types 2 and 3 the first background field is no fixed choice: it shows the
// block's current background, which starts black and is kept up to date by ApplyBackColour.
void TFormText::PlaceColourLabels() {
  // The strip's order comes from the depth's label lists; the bars' layouts place them.
  if (board_.ProgramType != 2 && board_.ProgramType != 3 && !BackColourFields.empty())
    BackColourFields.front()->SetColour(Qt::black);
}

// Returns null when the board's label list has no field of that name. MarkTextField accepts null
// and then marks nothing.
TColourField* TFormText::TextField(const char* name) const {
  for (TColourField* f : TextColourFields)
    if (f->objectName() == QLatin1String(name)) return f;
  return nullptr;
}

TColourField* TFormText::BackField(const char* name) const {
  for (TColourField* f : BackColourFields)
    if (f->objectName() == QLatin1String(name)) return f;
  return nullptr;
}

void TFormText::FormCreate() {
  // Handlers stay off while the controls get their first values, and are switched on again just
  // before the first layout.
  HandlersEnabled = false;
  // The list has to be filled before ResetForBoard, which looks up the language's default face in
  // it.
  FillFontNames();
  BuildSymbolMenu();
  // Needed before ResetForBoard, which takes the block count of a wide board from it.
  SliceCount = board_.SliceCount();
  LastSliceWidth = board_.LastSliceWidth();
  Layout.WidthMultiple = 1;
  Layout.HeightMultiple = 1;
  Layout.SplitSize = static_cast<quint8>(board_.ModuleWidth);
  UpDownPreviewCnt->SetPosition(settings_.PreviewTextZoom);
  ePreview->setText(ZoomText(UpDownPreviewCnt->Position()));
  rgSize->setChecked(true);
  rgDivSize->setChecked(true);
  // A board one module high has no second row to split off.
  if (board_.ModuleHeight == 1) rgRowDiv->hide();
  ResetForBoard(UntitledName, true);
  UpDownSize->setMaximum(std::max(1, board_.ModuleWidth));
  ActiveBlock = 0;
  HandlersEnabled = true;
  LayoutForPage();
}

// --- Geometry ---

int TFormText::Zoom() const { return UpDownPreviewCnt->Position(); }

// The text is made from the position after clamping, not from the argument, so edit and arrows
// agree even for a zoom outside 1 to 4.
void TFormText::SetZoom(int zoom) {
  UpDownPreviewCnt->SetPosition(zoom);
  ePreview->setText(ZoomText(UpDownPreviewCnt->Position()));
}

// The spin box's handler does not run, but the value is still clamped to the range. Set a new
// maximum before calling this, or the old one cuts the value.
void TFormText::SetSpin(QSpinBox* spin, int value) {
  const QSignalBlocker blocker(spin);
  spin->setValue(value);
}

// Moving the caret of an empty block would drop what its next typing is formatted with.
void TFormText::MoveCaretToStart(QTextEdit* edit) {
  const QTextCharFormat typing = edit->currentCharFormat();
  QTextCursor start = edit->textCursor();
  start.movePosition(QTextCursor::Start);
  edit->setTextCursor(start);
  // Only an empty block gets its format back; in a block with text the caret takes the format
  // found at the start.
  if (edit->document()->isEmpty()) edit->setCurrentCharFormat(typing);
}

// The toggled signal still goes out here, unlike in SetSpin; handlers are held off by the flag
// alone. The previous flag is restored rather than set to true, so calls inside an already quiet
// section keep it quiet.
void TFormText::SetChecked(QCheckBox* box, bool checked) {
  const bool was = HandlersEnabled;
  HandlersEnabled = false;
  box->setChecked(checked);
  HandlersEnabled = was;
}

// Sizes the window for the current form kind, split size and repeat count; anything that changes
// those without calling LayoutPanels itself can end with this.
void TFormText::LayoutForPage() {
  LayoutPanels(LayoutPageWidth(board_, Layout.FormKind, UpDownSize->value(), UpDownCnt->value()),
               board_.ModuleHeight * ModulePixels);
}

// Without full, only the title and the remembered file name change; rbFormKindClick uses that to
// keep the typed text. With full, the layout record, font, spin boxes and all blocks start anew.
void TFormText::ResetForBoard(const QString& name, bool full) {
  setWindowTitle(services_.UiText(QStringLiteral("FormTextCaption")) + QStringLiteral(" - ") +
                 platform::FileNamePart(name));
  CaptionFileName = name;
  if (!full) return;

  const QString language = settings_.LanguageName.toLower();
  const QStringList faces = DefaultFaces();
  const QString face = language == QStringLiteral("korea") ? faces[0] : language == QStringLiteral("japan") ? faces[1] : faces[2];
  // The face is shown even when it is not installed in the list; the entry is selected only if it
  // is found.
  FontName->setEditText(face);
  const int entry = FontName->findText(face);
  if (entry >= 0) FontName->setCurrentIndex(entry);

  // Parsing a record of zero bytes gives a blank layout. The two branches below then set kind,
  // multiples, block count, split size and block rectangles.
  Layout = TTextLayoutRecord::Parse(QByteArray(TTextLayoutRecord::Size, '\0'));
  UpDown->SetPosition(9);
  {
    const bool was = UpdatingToolbar;
    UpdatingToolbar = true;  // no selection takes the size while the strip is set
    FontSize->setText(QStringLiteral("9"));
    UpdatingToolbar = was;
  }
  udWidth->setMaximum(SlicePixels);
  udHeight->setMaximum(SlicePixels);
  // Takes back what the wide branch disables, in case an earlier reset was for a wide board.
  for (QWidget* w : {static_cast<QWidget*>(TeGroupBox4), static_cast<QWidget*>(TeGroupBox3),
                     static_cast<QWidget*>(cbBlockCnt), static_cast<QWidget*>(UpDownPreviewCnt)})
    w->setEnabled(true);
  SetChecked(cbBoardFont, false);
  // Clearing a box that is already clear emits no toggled, so the handler is called directly.
  cbBoardFontClick();

  const int M = board_.ModuleWidth, N = board_.ModuleHeight;
  if (!board_.Wide()) {
    Layout.FormKind = FormKindBasic;
    Layout.WidthMultiple = 1;
    Layout.HeightMultiple = 1;
    Layout.BlockCount = 1;
    Layout.SplitSize = static_cast<quint8>(M);
    SetChecked(cbQuality, false);
    SetChecked(cbGifEdit, false);
    SetSpin(UpDownCnt, 1);
    SetSpin(UpDownCnt2, 1);
    SetZoom(PreviewZoom(board_, 1, 1, settings_.PreviewTextZoom));
    // This runs rbFormKindClick, which calls ResetForBoard again but without full, so it returns
    // after the title and does not recurse further. The block rectangles are computed afterwards
    // and overwrite what it left.
    if (!rbBasic->isChecked()) SetFormKindRadio(rbBasic);
    SetSpin(UpDownSize, Layout.SplitSize);
    // With the split size equal to the board and both multiples 1, every block comes out as large
    // as the board: on 6 by 2 modules each is 6 by 2 modules in pixels.
    const int s = Layout.SplitSize, a = Layout.WidthMultiple, b = Layout.HeightMultiple;
    for (int i = 0; i < MaxTextBlocks; ++i) {
      TTextBlockInfo& block = Layout.Blocks[i];
      if (i == 0) {
        block.Width = M * ModulePixels, block.Height = N * ModulePixels;
      } else {
        block.Width = s * ModulePixels * a, block.Height = N * ModulePixels * b;
      }
      // The settings hold start positions for the first two blocks only; the others start at 0.
      block.X = i < 2 ? static_cast<qint16>(settings_.TextXPos[i]) : 0;
      block.Y = i < 2 ? static_cast<qint16>(settings_.TextYPos[i]) : 0;
    }
  } else {
    // A wide board is cut into slices with one block per slice, so the choices for block input,
    // form kind, size and zoom are locked.
    cbBlockCnt->setEnabled(false);
    SetChecked(cbGifEdit, false);
    UpDownPreviewCnt->setEnabled(false);
    if (!rbBasic->isChecked()) SetFormKindRadio(rbBasic);
    Layout.FormKind = FormKindBasic;
    Layout.WidthMultiple = Layout.HeightMultiple = 1;
    Layout.BlockCount = static_cast<quint8>(std::min(SliceCount, MaxTextBlocks));
    Layout.SplitSize = WideBoardModules;
    TeGroupBox4->setEnabled(false);
    TeGroupBox3->setEnabled(false);
    SetZoom(1);
    SetSpin(UpDownSize, WideBoardModules);
    // The slices stand one below the other in the layout: slice i starts at i board heights, so
    // with 2 modules of height the third slice begins 4 modules down. Widths come from the list
    // because they need not be equal.
    const std::vector<int> widths = SliceEditorWidths(board_);
    for (int i = 0; i < static_cast<int>(widths.size()); ++i) {
      TTextBlockInfo& block = Layout.Blocks[i];
      block.X = 0;
      block.Y = static_cast<qint16>(i * N * ModulePixels);
      block.Width = static_cast<quint16>(widths[i]);
      block.Height = static_cast<quint16>(N * ModulePixels);
    }
  }
  // Runs after the font box and size arrows are set, because PrepareBlock reads both. The block
  // number counts from 1 here.
  for (int n = 1; n <= MaxTextBlocks; ++n) PrepareBlock(n);
  ClearChangeMarks();  // a fresh layout
  // These are what later code falls back on, for example RichEditSelectionChange when the text at
  // the caret carries no point size.
  DefaultFontName = FontName->currentText();
  DefaultFontSize = UpDown->Position();
  DefaultTextColor = Qt::red;
  DefaultBackColor = EditorColour(1);
  ActiveBlock = 0;
  SetSpin(udXPos, Layout.Blocks[0].X);
  SetSpin(udYPos, Layout.Blocks[0].Y);
  SetSpin(udWidth, Layout.Blocks[0].Width);
  SetSpin(udHeight, Layout.Blocks[0].Height);
  // Leaves all panels hidden; LayoutPanels shows those in use.
  PlacePanels();
}

// Empties block n (from 1) and gives it the font now shown in the bar, in red on black. The editor
// is at least 1 by 1 pixel even if the record holds 0.
void TFormText::PrepareBlock(int n) {
  QTextEdit* edit = editors_[n - 1];
  const TTextBlockInfo& block = Layout.Blocks[n - 1];
  edit->clear();
  edit->resize(std::max<int>(block.Width, 1), std::max<int>(block.Height, 1));
  QTextCharFormat format;
  format.setFontFamilies({FontName->currentText()});
  format.setFontPointSize(UpDown->Position());
  format.setForeground(QColor(Qt::red));
  // Governs what is typed next, so it follows clear(). The document's default font below covers
  // text without a format of its own.
  edit->setCurrentCharFormat(format);
  QFont font(FontName->currentText());
  font.setPointSize(UpDown->Position());
  edit->document()->setDefaultFont(font);
  SetEditorColour(n, Qt::black);
  // Comes last so that the preparation does not count as an edit in the save question.
  edit->document()->setModified(false);
}

// toggled goes out on a real change only, so for a button already on this does nothing. Callers
// test isChecked first to make that plain.
void TFormText::SetFormKindRadio(QRadioButton* radio) {
  // Selecting from code runs the form-kind change as a click does.
  radio->setChecked(true);
}

// Stacks the panels of all blocks from the top, centred in LayoutWidth, with each block's button
// to the left of its panel. LayoutWidth must be current, and every panel and button is left hidden
// for LayoutPanels to show.
void TFormText::PlacePanels() {
  const bool blockInput = cbBlockCnt->isChecked();
  // 62 is the button's width plus its gap of 2, which puts the button at x = 0 at the least;
  // without block input only the frame's margin is kept.
  const int minLeft = blockInput ? 62 : 2;
  int previousTop = 0, previousHeight = 0, previousLeft = 0;
  for (int i = 0; i < MaxTextBlocks; ++i) {
    const TTextBlockInfo& block = Layout.Blocks[i];
    QTextEdit* edit = editors_[i];
    QFrame* panel = panels_[i];
    edit->resize(std::max<int>(block.Width, 1), std::max<int>(block.Height, 1));
    edit->move(2, 2);
    // The editor sits 2 pixels inside the frame on each side. A block 192 wide gives a panel of
    // 196, which in a window of 700 starts at (700 - 196) / 2 = 252.
    const int pw = edit->width() + 4, ph = edit->height() + 4;
    int left = std::max((LayoutWidth - pw) / 2, minLeft);
    int top = 0;
    if (i > 0) {
      top = previousTop + previousHeight + 2;
      // Later panels line up with the one above instead of being centred one by one.
      left = previousLeft;
      if (i == 1 && Layout.FormKind != 0) {
        // The second area's panel stands where the first would; the first follows it.
        left = std::max((LayoutWidth - pw) / 2, minLeft);
        // The first panel and its button were placed in the previous round, so both have to be
        // moved to the new left edge.
        panels_[0]->move(left, panels_[0]->y());
        blockButtons_[0]->move(left - BlockButtonWidth - 2, blockButtons_[0]->y());
      }
    }
    panel->setGeometry(left, top, pw, ph);
    panel->hide();
    QRadioButton* button = blockButtons_[i];
    button->move(left - BlockButtonWidth - 2, top + (ph - button->height()) / 2);
    button->hide();
    previousTop = top, previousHeight = ph, previousLeft = left;
  }
}

void TFormText::LayoutPanels(int width, int height) {
  height *= UpDownCnt2->value();
  const int zoom = Zoom();
  // The width is settled first, because the bars, the panels and the preview are all placed
  // against it.
  LayoutWidth = ComputeLayoutWidth(width, Layout.WidthMultiple, zoom, board_.ProgramType);
  // The tool bars show whole in the language shown: the window grows where its texts need more.
  LayoutWidth = std::max({LayoutWidth, ToolBar->sizeHint().width(), ToolBar1->sizeHint().width()});

  const bool quality = cbQuality->isChecked(), gif = cbGifEdit->isChecked();
  int top = 2 * BarHeight;
  // The picture bar exists only in quality or GIF mode; otherwise the text panel follows directly
  // below the two tool bars.
  if (quality || gif) {
    if (gif) {
      // GIF mode forces its own settings: a picture, and two blocks or, on a wide board, one per
      // slice. Handlers are off meanwhile so that the boxes do not start further layouts.
      HandlersEnabled = false;
      cbBGImageOpen->setChecked(true);
      if (!board_.Wide()) {
        cbBlockCnt->setChecked(true);
        sbBlockCnt->SetPosition(2);
      } else {
        cbBlockCnt->setChecked(false);
        sbBlockCnt->SetPosition(SliceCount);
      }
      eBlockCnt->setText(QString::number(sbBlockCnt->Position()));
      Layout.BlockCount = static_cast<quint8>(sbBlockCnt->Position());
      HandlersEnabled = true;
      // Done with handlers on again. The form-kind change calls LayoutPanels from inside this
      // pass; by then rbBasic is checked, so that inner pass does not repeat the step.
      if (!rbBasic->isChecked()) SetFormKindRadio(rbBasic);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{laFormKind, rbBasic, laFormSize, cbBGImageOpen, gbDivImageKind,
                                                      TeGroupBox4, TeGroupBox3})
      w->setEnabled(!gif);
    for (QWidget* w : std::initializer_list<QWidget*>{laDivImage, divisionPictureRow_, TntGroupBox2})
      w->setVisible(!gif);
    TeGroupBox3->setVisible(!board_.Wide() && !gif);
    TeGroupBox4->setVisible(!board_.Wide() && !gif);
    gbBlockInfo->setVisible(!board_.Wide());
    const bool pictures = cbBGImageOpen->isChecked();
    const bool blockInput = cbBlockCnt->isChecked();
    gbBGImageOpen->setVisible(pictures);
    // GIF mode hides the groups of the first row, so the picture frame moves to the top (-1 is
    // raised to 0 below) and needs height for one picture row instead of two.
    const int groupTop = gif ? -1 : 39, groupHeight = gif ? 48 : 80;
    const int barWidth = std::max(LayoutWidth, 700);
    // The groups of the first row; where the language's texts make them wider than the
    // window they wrap to a second row and the bar grows by it.
    int left = 2, rowTop = 2, extra = 0;
    for (QWidget* group : {static_cast<QWidget*>(TeGroupBox4), static_cast<QWidget*>(TeGroupBox3),
                           static_cast<QWidget*>(TntGroupBox2)}) {
      // With a bar of 700 the limit is 698. Groups of 300, 250 and 200 start at 2 and 304; the
      // third would end at 756, so it wraps to the second row and extra becomes 37. The test left
      // > 2 stops an over-wide group from wrapping when it already leads its row.
      const int w = group->sizeHint().width();
      if (left > 2 && left + w > barWidth - 2) {
        left = 2, rowTop += 37, extra += 37;
      }
      group->setGeometry(left, rowTop, w, 35);
      left += w + 2;
    }
    gbBGImageOpen->setGeometry(2, std::max(groupTop, 0) + extra, barWidth - 6, groupHeight);
    // The block places and sizes show with block input only; the group takes what its captions
    // and numbers need in the language shown, at least its designed size.
    sbBlockCnt->setVisible(blockInput);
    eBlockCnt->setVisible(blockInput);
    for (QWidget* w : blockPlaceRow_) w->setVisible(blockInput);
    // The visibility changes above are not yet in the size hint; without this the group would be
    // measured with its former contents.
    gbBlockInfo->layout()->activate();
    const QSize infoNeeds = gbBlockInfo->sizeHint();
    const int infoWidth = blockInput ? std::max(590, infoNeeds.width()) : infoNeeds.width();
    const int infoHeight = std::max(blockInput ? 65 : 35, infoNeeds.height());
    // The group follows the picture frame, or the first row if no frame is shown. QRect's bottom()
    // is the last row inside, hence the + 1: a frame at 39 with height 80 gives 118 + 1 + 2 = 121.
    const int infoTop = (pictures ? gbBGImageOpen->geometry().bottom() + 1 : 37 + extra) + 2;
    gbBlockInfo->setGeometry(2, infoTop, infoWidth, infoHeight);
    // Takes the designed height or what the contents reach, whichever is larger. With pictures and
    // block input and no wrapping that is 80 + 110 = 190 against 121 + 65 + 1 = 187, so 190.
    const int barHeight =
        std::max(extra + (pictures ? groupHeight + (blockInput ? 110 : 80) : (blockInput ? 105 : 75)),
                 infoTop + infoHeight + 1);
    SBPainter->setGeometry(gbBlockInfo->geometry().right() + 8, infoTop + 3, 90, 26);
    SBPainter->setVisible(!gif);
    ToolBarBGImage->setGeometry(0, top, barWidth, barHeight);
    ToolBarBGImage->show();
    // The two picture rows sit one above the other; split forms swap their edits.
    const bool split = rgColDiv->isChecked() || rgRowDiv->isChecked();
    const int rowHeight = (gbBGImageOpen->height() - 4) / 2;
    const int labelWidth = 110;
    laBGImage->setGeometry(4, 2, labelWidth, rowHeight);
    laDivImage->setGeometry(4, 2 + rowHeight, labelWidth, rowHeight);
    (split ? divisionPictureRow_ : mainPictureRow_)->setGeometry(labelWidth + 6, 2, gbBGImageOpen->width() - labelWidth - 10, rowHeight);
    (split ? mainPictureRow_ : divisionPictureRow_)->setGeometry(labelWidth + 6, 2 + rowHeight, gbBGImageOpen->width() - labelWidth - 10, rowHeight);
    top += barHeight;
  } else {
    TeGroupBox4->hide();
    ToolBarBGImage->hide();
    gbBlockInfo->hide();
    SBPainter->hide();
  }
  ToolBar->setGeometry(0, 0, std::max(LayoutWidth, 700), BarHeight);
  ToolBar1->setGeometry(0, BarHeight, std::max(LayoutWidth, 700), BarHeight);

  // Hides every panel, so the loop below has to show the used ones again.
  PlacePanels();
  DrawBackgroundImages();
  const bool blockInput = cbBlockCnt->isChecked();
  // A record may hold a block count of 0 or too many; at least one panel is shown and never more
  // than exist.
  const int count = std::clamp<int>(Layout.BlockCount, 1, MaxTextBlocks);
  int textHeight = 0;
  for (int i = 0; i < count; ++i) {
    panels_[i]->show();
    blockButtons_[i]->setVisible(blockInput && !board_.Wide());
    textHeight = std::max(textHeight, panels_[i]->geometry().bottom() + 1 + 2);
  }
  // With block input the count arrows decide where the text area ends, not the lowest visible
  // panel.
  if (blockInput) {
    const int k = std::clamp(sbBlockCnt->Position(), 1, MaxTextBlocks);
    textHeight = panels_[k - 1]->geometry().bottom() + 1 + 2;
  }
  TextPanel->setGeometry(0, top, LayoutWidth, textHeight);
  const int previewTop = blockInput ? 30 : 5;
  // A preview wider than the window starts at the left edge instead of at a negative position.
  const int previewLeft = std::max((LayoutWidth - preview_.width()) / 2, 0);
  ImagePreview->setGeometry(previewLeft, previewTop, preview_.width(), preview_.height());
  const int imageHeight = ImagePreview->geometry().bottom() + 1 + (blockInput ? 20 : 0);
  ImagePanel->setGeometry(0, TextPanel->geometry().bottom() + 1, LayoutWidth, imageHeight);
  LayoutHeight = ImagePanel->geometry().bottom() + 1 + 50;
  // The window cannot be resized by the user; its size comes from this calculation, so a change of
  // content needs another layout pass.
  setFixedSize(LayoutWidth, LayoutHeight);

  for (int i = 0; i < MaxTextBlocks; ++i) {
    TOutlineImage* outline = outlines_[i];
    // Each outline is placed over its block's area in the preview, so the preview's position has
    // to be final by now.
    const QRect r = OutlineRect(Layout.Blocks[i], ImagePreview->pos(), zoom);
    outline->setGeometry(r);
    // A fresh black bitmap of the outline's size: black is what paintEvent makes transparent, so
    // only what is drawn on it appears. The outlines stay hidden until something such as a press
    // in a block shows them.
    outline->Bitmap = QImage(r.size(), QImage::Format_RGB32);
    outline->Bitmap.fill(Qt::black);
    DrawBlockOutline(outline, Qt::black);
    outline->hide();
  }
  DrawModuleGrid();
}

// Copies the spin boxes into the layout record: 0 takes the repeat counts, 1 the split size, 2
// both. The block rectangles are computed again in every case.
void TFormText::UpdateMultiples(int what) {
  if (what == 1 || what == 2) {
    // A basic form always covers the board, so a smaller size is raised: 4 on a board of 6 modules
    // becomes 6.
    if (rbBasic->isChecked() && UpDownSize->value() < board_.ModuleWidth) SetSpin(UpDownSize, board_.ModuleWidth);
    Layout.SplitSize = static_cast<quint8>(UpDownSize->value());
  }
  if (what == 0 || what == 2) {
    Layout.WidthMultiple = static_cast<quint8>(UpDownCnt->value());
    Layout.HeightMultiple = static_cast<quint8>(UpDownCnt2->value());
  }
  UpdateBlockRects(Layout, board_, UpDownCnt->value(), UpDownCnt2->value(), cbBlockCnt->isChecked());
}

// --- Form kinds ---

void TFormText::rbFormKindClick() {
  // The change drops the pictures and the layout's sizes, so the save question comes first and can
  // stop it.
  if (!ConfirmSave()) return;
  ResetForBoard(UntitledName, false);
  const int M = board_.ModuleWidth, N = board_.ModuleHeight;
  const bool colDiv = rgColDiv->isChecked(), rowDiv = rgRowDiv->isChecked();
  Layout.FormKind = FormKindBasic;
  Layout.WidthMultiple = Layout.HeightMultiple = 1;
  Layout.BlockCount = cbBlockCnt->isChecked() || colDiv || rowDiv ? 2 : 1;
  Layout.SplitSize = static_cast<quint8>(M);
  // The repeat counts are reset before the layout pass, and silently, so that their handlers do
  // not start one of their own.
  SetSpin(UpDownCnt, 1);
  SetSpin(UpDownCnt2, 1);
  LayoutPanels(M * ModulePixels, N * ModulePixels);
  // Name and edit are cleared together so that the record and the screen agree.
  Layout.BackgroundPictureName.fill(0);
  Layout.DivisionPictureName.fill(0);
  eBGImage->clear();
  Edit5->clear();
  SetZoom(PreviewZoom(board_, 1, 1, settings_.PreviewTextZoom));

  if (colDiv || rowDiv) {
    for (QWidget* w : {static_cast<QWidget*>(laColCount), static_cast<QWidget*>(UpDownCnt2)}) w->setEnabled(false);
    for (QWidget* w : {static_cast<QWidget*>(laSplitCount), static_cast<QWidget*>(UpDownSize)}) w->setEnabled(true);
    if (colDiv) {
      Layout.FormKind = FormKindHoriSplit;
      // The maximum leaves at least one module for the other area and is set before the value. On
      // 5 modules the limit is 4 and the split starts at 5 / 2 = 2.
      UpDownSize->setMaximum(std::max(M - 1, 1));
      SetSpin(UpDownSize, M / 2);
      // Read back from the spin box, which has a minimum of 1: on a board one module wide, M / 2
      // is 0 but the box holds 1.
      Layout.SplitSize = static_cast<quint8>(UpDownSize->value());
    } else {
      Layout.FormKind = FormKindVertSplit;
      // The same rule for rows: 4 modules give a limit of 3 and a start of 2, while a single row
      // gives 1 for both.
      UpDownSize->setMaximum(N > 1 ? N - 1 : 1);
      Layout.SplitSize = static_cast<quint8>(N > 1 ? N / 2 : 1);
      SetSpin(UpDownSize, Layout.SplitSize);
    }
    Layout.BlockCount = 2;
    for (QWidget* w : {static_cast<QWidget*>(laDivImage), static_cast<QWidget*>(divisionPictureRow_)})
      w->setEnabled(true);
  } else {
    for (QWidget* w : std::initializer_list<QWidget*>{laRowCount, UpDownCnt, laColCount, UpDownCnt2})
      w->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{laSplitCount, UpDownSize, laDivImage, divisionPictureRow_})
      w->setEnabled(false);
    // The limit left by a split form must go before UpdateMultiples raises the size to the board's
    // full width, or the box would cut it short.
    UpDownSize->setMaximum(std::max(M, 1));
    Layout.FormKind = FormKindBasic;
  }
  MoveCaretToStart(editors_[0]);
  UpdateMultiples(2);
  if (colDiv) {
    Layout.Blocks[0].X = 0, Layout.Blocks[0].Y = 0;
    // The second area takes the last modules: with 5 modules and a split of 2 it starts at module
    // 3, which is X = 3 * ModulePixels.
    Layout.Blocks[1].X = static_cast<qint16>((M - UpDownSize->value()) * ModulePixels), Layout.Blocks[1].Y = 0;
  } else if (rowDiv) {
    Layout.Blocks[0].X = 0, Layout.Blocks[0].Y = 0;
    Layout.Blocks[1].X = 0, Layout.Blocks[1].Y = static_cast<qint16>((N - UpDownSize->value()) * ModulePixels);
  } else {
    for (int i = 0; i < 2; ++i) {
      Layout.Blocks[i].X = static_cast<qint16>(settings_.TextXPos[i]);
      Layout.Blocks[i].Y = static_cast<qint16>(settings_.TextYPos[i]);
    }
  }
  SBPreviewClick();
  if (!HandlersEnabled) LayoutForPage();  // during a load the preview waits; the panels do not
}

// --- Selection refresh and colours ---

void TFormText::RichEditSelectionChange() {
  // The editor is recognised by sender(). A call from anything else finds no match, yields the
  // array's end and is ignored.
  const int index = static_cast<int>(std::find(editors_.begin(), editors_.end(), sender()) - editors_.begin());
  if (index >= MaxTextBlocks) return;
  ActiveBlock = index;
  QTextEdit* edit = editors_[index];
  // The writes below only display the caret's format; with the flag up they are not applied back
  // to the text.
  UpdatingToolbar = true;
  const QTextCharFormat f = edit->currentCharFormat();
  ToolButtonBold->setChecked(f.fontWeight() >= QFont::Bold);
  ToolButtonItalic->setChecked(f.fontItalic());
  ToolButtonUnderline->setChecked(f.fontUnderline());
  // A format without a point size reports 0 or less and shows the default size. Fractions are cut
  // off, so 10.5 shows as 10.
  const int size = f.fontPointSize() > 0 ? static_cast<int>(f.fontPointSize()) : DefaultFontSize;
  FontSize->setText(QString::number(size));
  UpDown->SetPosition(size);
  const QStringList families = f.fontFamilies().toStringList();
  if (!families.isEmpty()) FontName->setEditText(families.front());
  const Qt::Alignment align = edit->alignment();
  // Left is shown for everything that is neither centred nor right, justified text included.
  ToolButtonAlignLeft->setChecked(!(align & (Qt::AlignHCenter | Qt::AlignRight)));
  ToolButtonAlignCenter->setChecked((align & Qt::AlignHCenter) != 0);
  ToolButtonAlignRight->setChecked((align & Qt::AlignRight) != 0);
  UpdatingToolbar = false;
  // A caret move is not a change of the text: the save question goes by the editors' own
  // modified flags, which typing and formatting raise.
}

// At most one field carries the F. Null clears them all, as for a colour chosen in the dialog that
// belongs to no field.
void TFormText::MarkTextField(TColourField* marked) {
  for (TColourField* f : TextColourFields) f->setText(QString());
  if (marked) marked->setText(QStringLiteral("F"));
}

// The argument is both the starting colour and the result, and is changed only when the function
// returns true.
bool TFormText::ChooseColour(QColor& colour) {
  if (board_.ProgramType == 8) {
    // The member points to the dialog only while it is open. The chosen colour is copied out
    // before the dialog is deleted.
    ColorPickerForm = new TFormFullColor(this);
    const bool ok = ColorPickerForm->exec() == QDialog::Accepted;
    if (ok) colour = ColorPickerForm->SelectedColor;
    delete ColorPickerForm;
    ColorPickerForm = nullptr;
    return ok;
  }
  const QColor chosen = QColorDialog::getColor(colour, this);
  if (!chosen.isValid()) return false;
  colour = chosen;
  return true;
}

// The format holds nothing but the foreground, so face, size and style are not part of what is
// applied. The heading field then shows the new colour.
void TFormText::ApplyTextColour(QColor colour, TColourField* marked) {
  QTextCharFormat format;
  format.setForeground(colour);
  ApplyToSelection(format);
  MarkTextField(marked);
  laFontColor->SetColour(colour);
}

void TFormText::laFontClick() {
  auto* field = qobject_cast<TColourField*>(sender());
  if (!field) return;
  const int depth = board_.ProgramType;
  // On types 2 and 3 the colours are fixed, so the heading stands for red and marks the red field;
  // on the others it opens a colour dialog, and cancelling leaves the text as it was.
  if (field == laFontColor && depth != 2 && depth != 3) {
    QColor colour = laFontColor->Colour();
    if (!ChooseColour(colour)) return;
    ApplyTextColour(colour, nullptr);
    return;
  }
  const QColor colour = field == laFontColor ? QColor(Qt::red) : TextLabelColour(field->objectName(), depth);
  ApplyTextColour(colour, field == laFontColor ? TextField("laFRed") : field);
}

// The background is kept in three places that must agree: the editor's palette, the block's record
// as red, green and blue bytes, and the marks or first field of the strip.
void TFormText::ApplyBackColour(QColor colour, TColourField* marked) {
  QTextEdit* edit = CurrentTextAttributes();
  const int n = static_cast<int>(std::find(editors_.begin(), editors_.end(), edit) - editors_.begin()) + 1;
  SetEditorColour(n, colour);
  TTextBlockInfo& block = Layout.Blocks[n - 1];
  block.Red = static_cast<quint8>(colour.red());
  block.Green = static_cast<quint8>(colour.green());
  block.Blue = static_cast<quint8>(colour.blue());
  edit->document()->setModified(true);  // the block's colour is part of the text
  // Types 2 and 3 mark the chosen field with a B; the others have no fixed choice to mark and
  // recolour the first field instead.
  if (board_.ProgramType == 2 || board_.ProgramType == 3) {
    for (TColourField* f : BackColourFields) f->setText(QString());
    if (marked) marked->setText(QStringLiteral("B"));
  } else if (!BackColourFields.empty()) {
    BackColourFields.front()->SetColour(colour);
  }
}

void TFormText::laBackClick() {
  auto* field = qobject_cast<TColourField*>(sender());
  if (!field) return;
  if (board_.ProgramType == 2 || board_.ProgramType == 3) {
    // The heading acts as the black field here. On other boards any background field opens the
    // dialog, starting from the active block's colour.
    const bool header = field == Label10;
    ApplyBackColour(header ? QColor(Qt::black) : field->Colour(), header ? BackField("laBBlack") : field);
    return;
  }
  QColor colour = EditorColour(ActiveBlock + 1);
  if (!ChooseColour(colour)) return;
  ApplyBackColour(colour, nullptr);
}

// --- Controls by number ---

QTextEdit* TFormText::RichEdit(int n) const { return n >= 1 && n <= MaxTextBlocks ? editors_[n - 1] : nullptr; }
// The accessors of this section count blocks from 1 and return null outside 1 to MaxTextBlocks, so
// callers may pass a number unchecked but must test the result.
QFrame* TFormText::TextPanelOf(int n) const { return n >= 1 && n <= MaxTextBlocks ? panels_[n - 1] : nullptr; }
QRadioButton* TFormText::BlockButton(int n) const {
  return n >= 1 && n <= MaxTextBlocks ? blockButtons_[n - 1] : nullptr;
}
TOutlineImage* TFormText::ImageDiv(int n) const { return n >= 1 && n <= MaxTextBlocks ? outlines_[n - 1] : nullptr; }

QColor TFormText::EditorColour(int n) const {
  return n >= 1 && n <= MaxTextBlocks ? editorColours_[n - 1] : QColor(Qt::black);
}

// Keeps the remembered colour and the palette together; Base is the role a text edit fills its
// background with. The layout record is not touched, so a colour that is to be saved has to go
// through ApplyBackColour.
void TFormText::SetEditorColour(int n, QColor colour) {
  if (n < 1 || n > MaxTextBlocks) return;
  editorColours_[n - 1] = colour;
  QPalette p = editors_[n - 1]->palette();
  p.setColor(QPalette::Base, colour);
  editors_[n - 1]->setPalette(p);
}

// --- Window events ---

void TFormText::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QTextEdit* edit = RichEdit(ActiveBlock + 1); edit && edit->isVisible()) edit->setFocus();
}

// Every way of closing (the close box, Escape, Apply) passes the save question.
void TFormText::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }

// QDialog's close event and the Escape key both end here. If the user declines, the dialog stays
// visible, and QDialog then ignores the close event.
void TFormText::reject() {
  if (!ConfirmSave()) return;
  QDialog::reject();
}

bool TFormText::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    for (int i = 0; i < MaxTextBlocks; ++i) {
      if (watched != editors_[i]->viewport()) continue;
      // A press in a block makes it the active one while blocks are entered one by one.
      if (!cbBlockCnt->isChecked()) break;
      ActiveBlock = i;
      // Setting the font box and the block button below would fire their handlers and write back
      // the values just being loaded.
      HandlersEnabled = false;
      const TTextBlockInfo& block = Layout.Blocks[i];
      SetSpin(udXPos, block.X);
      SetSpin(udYPos, block.Y);
      SetSpin(udWidth, block.Width);
      SetSpin(udHeight, block.Height);
      // Packs the colour with red in the lowest byte: red 255, green 128, blue 0 gives 255 + 256 *
      // 128 = 33023.
      MarkBackgroundColor(block.Red + 256u * block.Green + 65536u * block.Blue);
      cbBoardFont->setChecked(block.UsesBoardFont());
      SelectBlock();
      blockButtons_[i]->setChecked(true);
      HandlersEnabled = true;
      DrawBackgroundImages();
      // Only the blocks in use get their outline back, after the preview has been redrawn.
      for (int k = 0; k < std::min<int>(Layout.BlockCount, MaxTextBlocks); ++k) outlines_[k]->setVisible(true);
      break;
    }
  }
  // The press is not consumed, so the editor still receives it and places the caret.
  return QDialog::eventFilter(watched, event);
}

QString TFormText::SysFile(const QString& name) const { return settings_.SysDir + QLatin1Char('/') + name; }

// Only builds the path; the folder is not created here.
QString TFormText::WorkFolder() const { return settings_.ImageDir + QStringLiteral("/Temp"); }

// Original is the fallback when neither size nor rate is chosen.
int TFormText::MainFit() const { return rgSize->isChecked() ? FitSize : rgRate->isChecked() ? FitRate : FitOriginal; }

int TFormText::DivisionFit() const {
  return rgDivSize->isChecked() ? FitSize : rgDivRate->isChecked() ? FitRate : FitOriginal;
}

void TFormText::ShowError(const QString& text) { ShowNotice(services_, text, clRed); }

}  // namespace render
