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
#include "platform/Rtf.h"
#include "render/BoardPixelBuffer.h"
#include "render/MessageTextFile.h"
#include "render/TextDataWriter.h"
#include "schedule/CellValues.h"
#include "schedule/EffectCodes.h"
#include "schedule/ScheduleCapacity.h"
#include "schedule/ScheduleCodes.h"

namespace preview {

void TColourLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && clicked) clicked(code_);
}

namespace {

constexpr int kBarHeight = 30;
constexpr int kLabelSize = 20;
constexpr int kRadioWidth = 60;
constexpr int kNoEffectCode = 255;

// The palette's order on the bar: the colour codes as the labels are packed side by side.
constexpr int kPackOrder[16] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 7};
const char* const kColourNames[16] = {"Black",   "Red",          "Green",       "Yellow",   "Blue",       "RedOrange",
                                      "BlueGreen", "White",      "Brown",       "OrangeRed", "Orange",    "OrangeYellow",
                                      "GreenYellow", "BlueViolet", "Violet",     "RedViolet"};

bool ShownFor(int code, int programType) {
  if (programType == 2) return code <= 3;
  if (programType == 3) return code <= 7;
  return true;
}

QColor CharColour(const QTextCharFormat& format) {
  return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor(Qt::black);
}

// Every character's text colour, paragraph ends included (a paragraph end counts CR and LF).
std::vector<QColor> LayerColours(const QTextDocument& document) {
  std::vector<QColor> colours;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block != document.begin()) colours.insert(colours.end(), 2, CharColour(block.charFormat()));
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (f.isValid()) colours.insert(colours.end(), size_t(f.text().size()), CharColour(f.charFormat()));
    }
  }
  return colours;
}

void SetCharColour(QTextEdit& edit, int from, int count, const QColor& colour) {
  if (count <= 0) return;
  QTextCursor cursor(edit.document());
  cursor.setPosition(from);
  cursor.setPosition(from + count, QTextCursor::KeepAnchor);
  QTextCharFormat format;
  format.setForeground(colour);
  cursor.mergeCharFormat(format);
}

void SetGroundColour(QTextEdit& edit, const QColor& colour) {
  QPalette p = edit.palette();
  p.setColor(QPalette::Base, colour);
  edit.setPalette(p);
}
QColor GroundColour(const QTextEdit& edit) { return edit.palette().color(QPalette::Base); }

bool EmptyOrBlank(const QTextEdit& edit) {
  const QString text = edit.toPlainText();
  return text.isEmpty() || text == " ";
}

}  // namespace

TFormMessageText::TFormMessageText(TAppServices& services, const TMessageTextSettings& settings, QWidget* parent)
    : QDialog(parent), services_(services), settings_(settings), fonts_(settings.FontSlots) {
  setObjectName("TFormMessageText");
  zoom_ = std::clamp(settings_.PreviewTextZoom, 1, 4);
  BuildButtonBar();
  BuildEffectBar();
  BuildColourBar();
  BuildBlocks();
  Imagetemp = QImage(settings_.ModuleWidth * render::ModulePixels, settings_.ModuleHeight * render::ModulePixels,
                     QImage::Format_RGB32);
  Imagetemp.fill(Qt::black);
  FormCreate();
}

TFormMessageText::~TFormMessageText() = default;

void TFormMessageText::BuildButtonBar() {
  int x = 4;
  // Each button as wide as its caption needs (at least 80), side by side.
  auto place = [&](QAbstractButton* b, const char* name, const QString& text, const QString& hint) {
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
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
  connect(UpDownPreviewCnt, &QSpinBox::valueChanged, this, &TFormMessageText::UpDownPreviewCntUpDownClick);
}

void TFormMessageText::BuildEffectBar() {
  const int top = kBarHeight;
  int x = 4;
  auto label = [&](const QString& text, int width) {
    auto* l = new QLabel(text, this);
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
  EffectBarRight = x;

  const QStringList effects = settings_.EffectNames.mid(0, 12);
  cbEntEffect2->addItems(effects);
  cbEntEffect2->setCurrentIndex(0);
  cbLasEffect2->addItem(settings_.NoEffect);
  cbLasEffect2->addItems(effects);
  cbLasEffect2->setCurrentIndex(0);
  cbEntDirect2->setEditable(true);
  cbEntDirect2->setEditText(settings_.DirectionNames.value(0));
  cbLasDirect2->setEditable(true);
  cbLasDirect2->setEditText(settings_.NoEffect);
  cbSpeed2->addItems(settings_.SpeedTexts);
  cbSpeed2->setCurrentIndex(cbSpeed2->count() > 0 ? 0 : -1);
  cbDelay2->addItems(settings_.HoldTexts);
  cbDelay2->setCurrentIndex(cbDelay2->count() > 1 ? 1 : -1);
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
  laFontColor->clicked = [this](int) { laFontClick(-1); };
  x += laFontColor->width() + 2;
  // One row of colour labels, the ones the board type does not show hidden and left out of the row.
  auto colourRow = [&](const char* prefix, std::array<TColourLabel*, kColours>& into, const char* hint,
                       const std::function<void(int)>& click) {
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
  for (QToolButton* b : {ToolButtonBold, ToolButtonItalic, ToolButtonUnderline, ToolButtonAlignLeft,
                         ToolButtonAlignCenter, ToolButtonAlignRight})
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
}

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
    edit->setAcceptRichText(true);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* radio = new QRadioButton(services_.UiText("FormTextLabel23") + QString::number(j + 1), TextPanel);
    radio->setObjectName(QString("rbBlock%1").arg(j + 1));
    radio->setFixedWidth(kRadioWidth);
    radio->hide();
    panel->hide();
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

void TFormMessageText::FormCreate() {
  Ready = false;
  const render::TEditorBoard board{settings_.ModuleWidth, settings_.ModuleHeight, settings_.ProgramType};
  if (board.Wide()) {
    SliceCount = board.SliceCount();
    LastSliceWidth = board.LastSliceWidth();
  }
  SetDocument(UntitledName, true);  // the record, the blocks and the zoom of a new message
  Ready = true;
  ArrangeForBoard();
}

void TFormMessageText::SetDocument(const QString& path, bool reset) {
  setWindowTitle(services_.UiText("FormEntSetcbEnt2") + " " + services_.UiText("FormAdvTextCaption") + " - " +
                 platform::FileNamePart(path));
  DocumentPath = path;
  if (!reset) return;
  Layout = render::TTextLayoutRecord{};
  Layout.BlockCount = 0;
  cbBlockCnt->setEnabled(true);
  UpDownPreviewCnt->setEnabled(true);
  const int w = settings_.ModuleWidth, h = settings_.ModuleHeight;
  const int boardH = h * render::ModulePixels;
  Layout.FormKind = 0;
  Layout.WidthMultiple = 1;
  Layout.HeightMultiple = 1;
  if (w <= render::WideBoardModules) {
    Layout.BlockCount = 1;
    Layout.SplitSize = static_cast<quint8>(w);
    zoom_ = std::clamp(settings_.PreviewTextZoom, 1, 4);
    ResetBlock(1, 1040, 30, settings_.TextXPos1, settings_.TextYPos1);
    ResetBlock(2, 1040, 30, settings_.TextXPos2, settings_.TextYPos2);
    for (int j = 3; j <= kBlocks; ++j) ResetBlock(j, Layout.SplitSize * render::ModulePixels, boardH, 0, 0);
  } else {
    // The slices of a wide board stacked one under the other, one block editor each. A board has
    // at most 240 modules, so three slices; every slice is placed by the same rule.
    cbBlockCnt->setEnabled(false);
    UpDownPreviewCnt->setEnabled(false);
    render::ApplyWideBoardLayout(Layout, SliceCount);
    zoom_ = 1;
    for (int i = 1; i <= Layout.BlockCount; ++i)
      ResetBlock(i, i == SliceCount ? LastSliceWidth * render::ModulePixels : render::SlicePixels, boardH, 0,
                 boardH * (i - 1));
  }
  ShowZoom();
  CurrentBlock = 0;
  cbFontSize2->setCurrentIndex(1);
  cbEntEffect2->setCurrentIndex(0);
  cbLasEffect2->setCurrentIndex(0);
  cbEntDirect2->clear();
  cbEntDirect2->setEditText(settings_.DirectionNames.value(0));
  cbLasDirect2->clear();
  cbLasDirect2->setEditText(settings_.NoEffect);
  const int speed = cbSpeed2->findText(settings_.DefaultSpeedText);
  cbSpeed2->setCurrentIndex(speed >= 0 ? speed : std::min(3, cbSpeed2->count() - 1));
  const int hold = cbDelay2->findText(settings_.DefaultHoldText);
  cbDelay2->setCurrentIndex(hold >= 0 ? hold : std::min(1, cbDelay2->count() - 1));
  RichEdit(1)->document()->setModified(false);
}

// A reset block: emptied, red 16-point text on black, its size and place in the record.
void TFormMessageText::ResetBlock(int j, int width, int height, int x, int y) {
  QTextEdit* edit = RichEdit(j);
  if (!edit) return;
  edit->blockSignals(true);
  edit->clear();
  QTextCharFormat format;
  format.setForeground(QColor(Qt::red));
  format.setFontPointSize(16);
  edit->setCurrentCharFormat(format);
  edit->blockSignals(false);
  SetGroundColour(*edit, Qt::black);
  edit->setGeometry(2, 2, width, height);
  render::TTextBlockInfo& b = Layout.Blocks[size_t(j - 1)];
  b.X = static_cast<qint16>(x);
  b.Y = static_cast<qint16>(y);
  b.Width = static_cast<quint16>(width);
  b.Height = static_cast<quint16>(height);
  b.Red = b.Green = b.Blue = 0;
  edit->document()->setModified(false);
}

void TFormMessageText::PlaceBlock(int j, bool blockInput) {
  QFrame* panel = TextPanels[size_t(j - 1)];
  QTextEdit* edit = RichEdit(j);
  const render::TTextBlockInfo& b = Layout.Blocks[size_t(j - 1)];
  edit->setGeometry(2, 2, std::max<int>(b.Width, 1), std::max<int>(b.Height, 1));
  const int width = edit->width() + 4, height = edit->height() + 4;
  int left = std::max((WindowWidth - width) / 2, blockInput ? 62 : 2);
  int top = 2;
  if (j >= 2) {
    QFrame* above = TextPanels[size_t(j - 2)];
    top = above->y() + above->height() + 2;
    if (j == 2 && Layout.FormKind != 0) above->move(left, above->y());
    else left = above->x();
  }
  panel->setGeometry(left, top, width, height);
  QRadioButton* radio = rbBlocks[size_t(j - 1)];
  radio->setChecked(false);
  radio->move(std::max(0, left - 2 - radio->width()), top + (height - radio->sizeHint().height()) / 2);
}

void TFormMessageText::ArrangeBlockPanels(int width) {
  if (Layout.WidthMultiple <= 1) width = std::min(width, render::SlicePixels);
  int w = Zoom() * width + kRadioWidth;
  if (w <= 756) w = settings_.ProgramType == 2 ? 766 : settings_.ProgramType == 3 ? 910 : 1072;
  else w += 20;
  WindowWidth = w + 10;
  const int textTop = ToolBar1->y() + ToolBar1->height();
  gbBlockInfo->hide();
  const bool blockInput = cbBlockCnt->isChecked();
  for (int j = 1; j <= kBlocks; ++j) {
    TextPanels[size_t(j - 1)]->hide();
    PlaceBlock(j, blockInput);
  }
  SizePreviewImage();
  const int shown = std::clamp<int>(Layout.EffectiveBlockCount(), 1, kBlocks);
  for (int j = 1; j <= shown; ++j) {
    TextPanels[size_t(j - 1)]->show();
    rbBlocks[size_t(j - 1)]->setVisible(blockInput && settings_.ModuleWidth < render::WideBoardModules);
  }
  const int lastPanel = blockInput ? std::clamp(sbBlockCnt->value(), 1, kBlocks) : shown;
  QFrame* last = TextPanels[size_t(lastPanel - 1)];
  TextPanel->setGeometry(0, textTop, WindowWidth, last->y() + last->height() + 2);
  const int imageTop = blockInput ? 30 : 5;
  const int areaHeight = imageTop + ImagePreview->height() + (blockInput ? 20 : 0);
  ImagePanel->setGeometry(0, TextPanel->y() + TextPanel->height(), WindowWidth, areaHeight);
  ImagePreview->move(std::max(0, (WindowWidth - ImagePreview->width()) / 2), imageTop);
  QFrame* first = TextPanels[0];
  if (first->x() + first->width() + 10 > WindowWidth) WindowWidth = first->x() + first->width() + 10;
  // Captions longer than their boxes' room (English ones are) push the effect bar's last box out.
  WindowWidth = std::max(WindowWidth, EffectBarRight);
  TextPanel->resize(WindowWidth, TextPanel->height());
  ImagePanel->resize(WindowWidth, ImagePanel->height());
  ImagePreview->move(std::max(0, (WindowWidth - ImagePreview->width()) / 2), imageTop);
  WindowWidth += 10;
  WindowHeight = ImagePanel->y() + ImagePanel->height() + 50;
  setFixedSize(WindowWidth, WindowHeight);
  RenderPreview();
}

void TFormMessageText::ArrangeForBoard() {
  ArrangeBlockPanels(settings_.ModuleWidth * render::ModulePixels * std::max<int>(Layout.WidthMultiple, 1));
}

void TFormMessageText::ShowZoom() {
  UpDownPreviewCnt->blockSignals(true);
  UpDownPreviewCnt->setValue(zoom_);
  UpDownPreviewCnt->blockSignals(false);
  ePreview->setText(QString::number(zoom_ * 100) + "%");
}

TPreviewLayout TFormMessageText::PreviewLayout() const {
  TPreviewLayout l;
  l.moduleWidth = settings_.ModuleWidth;
  l.moduleHeight = settings_.ModuleHeight;
  l.formKind = Layout.FormKind;
  l.screensAcross = std::max<int>(Layout.WidthMultiple, 1);
  l.screensDown = std::max<int>(Layout.HeightMultiple, 1);
  l.splitSize = Layout.SplitSize;
  l.zoom = Zoom();
  l.lastSliceWidth = LastSliceWidth;
  return l;
}

int TFormMessageText::Zoom() const { return zoom_; }

void TFormMessageText::SizePreviewImage() {
  const QImage blank = BlankPreviewImage(PreviewLayout());
  ImagePreview->resize(blank.size());
  ImagePreview->setPixmap(QPixmap::fromImage(blank));
}

// ---------------------------------------------------------------------------------------------
// Rendering.

QString TFormMessageText::LayerText(const QTextEdit& edit) { return platform::RichEditText(*edit.document()); }

QString TFormMessageText::ColourDigits(const QTextEdit& edit) {
  QString digits;
  for (const QColor& c : LayerColours(*edit.document()))
    digits += QString::number(RgbToColorCode(render::ColourValue(c)), 16).toUpper();
  return digits;
}

void TFormMessageText::RenderPreview() {
  TBlockMessageText message;
  message.text = LayerText(*RichEdit(1));
  message.textColours = ColourDigits(*RichEdit(1));
  message.backColours = RichEdit(2)->toPlainText().isEmpty() ? QStringLiteral("0") : ColourDigits(*RichEdit(2));
  message.fontSizeIndex = std::max(cbFontSize2->currentIndex(), 0);
  TBlockMessageSettings s = settings_.Render;
  s.moduleWidth = settings_.ModuleWidth;
  s.moduleHeight = settings_.ModuleHeight;
  s.programType = settings_.ProgramType;
  Imagetemp = RenderBlockMessage(message, s, fonts_);
  const QImage preview = ComposePreview(Imagetemp, PreviewLayout());
  ImagePreview->resize(preview.size());
  ImagePreview->setPixmap(QPixmap::fromImage(preview));
}

void TFormMessageText::SBPreviewClick() {
  RenderPreview();
  CurrentBlock = 0;
}

void TFormMessageText::UpDownPreviewCntUpDownClick() {
  zoom_ = UpDownPreviewCnt->value();
  ePreview->setText(QString::number(zoom_ * 100) + "%");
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
  ToolButtonAlignLeft->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight)));
  ToolButtonAlignCenter->setChecked((a & Qt::AlignHCenter) != 0);
  ToolButtonAlignRight->setChecked((a & Qt::AlignRight) != 0);
  // Any caret movement counts as a change of the document.
  RichEdit(1)->document()->setModified(true);
}

QColor TFormMessageText::Colour(int code) const {
  return render::ColourOfValue(ColorCodeToRgb(quint8(code), settings_.ProgramType));
}
int TFormMessageText::CodeOf(const QColor& colour) const { return RgbToColorCode(render::ColourValue(colour)); }

void TFormMessageText::laFontClick(int code) {
  for (TColourLabel* l : FontLabels) l->setText(QString());
  if (code < 0) code = 1;  // the caption picks red
  const QColor colour = Colour(code);
  QTextEdit* edit = CurrentEditor();
  QTextCharFormat format;
  format.setForeground(colour);
  edit->mergeCurrentCharFormat(format);
  FontLabels[size_t(code)]->setText("F");
  const int shown = CodeOf(CharColour(edit->currentCharFormat()));
  const bool dark = shown == 0 || shown == 4 || shown == 8 || shown == 14;
  laFontColor->SetGround(Colour(shown), dark ? Qt::white : Qt::black);
  SBPreviewClick();
}

// The background layer holds block 1's characters: a layer out of step takes the text again and
// keeps each remembered position's colour (black for new positions).
void TFormMessageText::SyncBackgroundLayer() {
  QTextEdit* source = RichEdit(1);
  QTextEdit* layer = RichEdit(2);
  const QString text = source->toPlainText();
  if (layer->toPlainText() == text) return;
  const bool wasEmpty = EmptyOrBlank(*layer);
  std::vector<QColor> kept;
  if (!wasEmpty)
    for (const QColor& c : LayerColours(*layer->document())) kept.push_back(Colour(CodeOf(c)));
  layer->blockSignals(true);
  layer->setPlainText(text);
  const QString plain = layer->toPlainText();
  if (wasEmpty) {
    SetCharColour(*layer, 0, int(plain.size()), GroundColour(*source));
  } else {
    for (int k = 0; k < int(plain.size()); ++k)
      SetCharColour(*layer, k, 1, k < int(kept.size()) ? kept[size_t(k)] : QColor(Qt::black));
  }
  layer->blockSignals(false);
}

void TFormMessageText::laBackClick(int code) {
  for (TColourLabel* l : BackLabels) l->setText(QString());
  if (code < 0) code = 0;  // the caption picks black
  QTextEdit* source = RichEdit(CurrentBlock + 1);
  if (source) {
    const QTextCursor from = source->textCursor();
    SyncBackgroundLayer();
    CurrentBlock = 1;
    QTextEdit* layer = RichEdit(2);
    layer->blockSignals(true);
    SetCharColour(*layer, std::min(from.selectionStart(), from.selectionEnd()), std::abs(from.selectionEnd() - from.selectionStart()),
                  Colour(code));
    layer->blockSignals(false);
    BackLabels[size_t(code)]->setText("B");
    CurrentBlock = 0;
    render::TTextBlockInfo& b = Layout.Blocks[0];
    b.Red = b.Green = b.Blue = 0;
  }
  SBPreviewClick();
}

void TFormMessageText::FillDirections(QComboBox* effect, QComboBox* direction, bool exit, bool keepText) {
  const QString before = direction->currentText();
  const int code = FindNameIndex(effect->currentText(), settings_.EffectNames, 13);
  const TEffectDirections d = EffectDirectionsOf(code);
  direction->clear();
  if (code < 0) {
    if (exit) direction->addItem(settings_.NoEffect);
    direction->setCurrentIndex(exit ? 0 : -1);
    return;
  }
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

void TFormMessageText::WriteLayoutRecord() {
  Layout.FormKind = 0;
  Layout.WidthMultiple = 1;
  Layout.HeightMultiple = 1;
  Layout.BoardWidth = static_cast<quint8>(settings_.ModuleWidth);
  Layout.SplitSize = static_cast<quint8>(settings_.ModuleWidth);
  Layout.BoardHeight = static_cast<quint8>(settings_.ModuleHeight);
  Layout.TextImageEntry = settings_.PlainTextImageMode;
  Layout.ColorDepth = static_cast<quint8>(settings_.ProgramType);
  Layout.EditMode = 0;
  Layout.BackgroundOn = 0;
  Layout.BlockInput = cbBlockCnt->isChecked() ? 1 : 0;
  auto code = [&](QComboBox* box, const QStringList& table, int count, int missing) {
    const int found = FindNameIndex(box->currentText(), table, count);
    return static_cast<quint8>(found >= 0 ? found : missing);
  };
  Layout.EntryEffect = code(cbEntEffect2, settings_.EffectNames, kEffectGroupCount, 0);
  Layout.EntryDirection = code(cbEntDirect2, settings_.DirectionNames, kDirectionCount, 0);
  Layout.ExitEffect = code(cbLasEffect2, settings_.EffectNames, kEffectGroupCount, kNoEffectCode);
  Layout.ExitDirection = code(cbLasDirect2, settings_.DirectionNames, kDirectionCount, 0);
  Layout.FontSizeIndex = static_cast<quint8>(cbFontSize2->currentIndex() & 0xFF);
  Layout.SpeedIndex = static_cast<quint8>(cbSpeed2->currentIndex() & 0xFF);
  Layout.HoldTimeIndex = static_cast<quint8>(cbDelay2->currentIndex() & 0xFF);
  Layout.DivisionPictureName.fill(0);
  Layout.BackgroundPictureName.fill(0);
}

bool TFormMessageText::WriteMessageFile(const QString& path, QString* error) {
  WriteLayoutRecord();
  render::TMessageFileContent content;
  content.Layout = Layout;
  content.TextPart = platform::WriteRtf(*RichEdit(1)->document());
  content.BackgroundPart = platform::WriteRtf(*RichEdit(2)->document());
  if (!render::WriteMessageFile(path, content, error)) return false;
  Layout = content.Layout;
  return true;
}

void TFormMessageText::SelectName(QComboBox* box, const QStringList& table, int index) {
  const int found = index >= 0 && index < table.size() ? box->findText(table[index]) : -1;
  box->setCurrentIndex(found >= 0 ? found : (box->count() > 0 ? 0 : -1));
}

bool TFormMessageText::LoadMessageFile(const QString& path, QString* error) {
  render::TMessageFileContent content;
  if (!render::LoadMessageFile(path, content, error)) return false;
  Ready = false;
  OpenedPath = path;
  render::TTextLayoutRecord r = content.Layout;
  settings_.PlainTextImageMode = r.TextImageEntry != 0 ? 1 : 0;
  if (r.BlockCount == 0) r.BlockCount = 1;
  if (r.HeightMultiple == 0 || r.FormKind >= 2) r.HeightMultiple = 1;
  Layout = r;
  SetDocument(path, false);
  QTextEdit* text = RichEdit(1);
  QTextEdit* layer = RichEdit(2);
  // A part that does not read as rich text loads what could be read; the block keeps the rest.
  platform::ReadRtf(content.TextPart, *text->document());
  SetGroundColour(*text, QColor(r.Blocks[0].Red, r.Blocks[0].Green, r.Blocks[0].Blue));
  platform::ReadRtf(content.BackgroundPart, *layer->document());
  layer->document()->setModified(false);
  SetGroundColour(*layer, QColor(r.Blocks[1].Red, r.Blocks[1].Green, r.Blocks[1].Blue));
  CurrentBlock = 0;
  laBackClick(CodeOf(GroundColour(*text)));
  CurrentBlock = 0;
  Ready = false;
  zoom_ = std::clamp(settings_.PreviewTextZoom, 1, 4);
  cbBlockCnt->setEnabled(true);
  UpDownPreviewCnt->setEnabled(true);
  if (settings_.ModuleWidth > render::WideBoardModules) {
    UpDownPreviewCnt->setEnabled(false);
    render::ApplyWideBoardLayout(Layout, SliceCount);
    zoom_ = 1;
  }
  ShowZoom();
  cbBlockCnt->setChecked(Layout.BlockInput != 0);
  sbBlockCnt->setValue(Layout.EffectiveBlockCount());
  SelectName(cbEntEffect2, settings_.EffectNames, Layout.EntryEffect);
  cbEntDirect2DropDown();
  SelectName(cbEntDirect2, settings_.DirectionNames, Layout.EntryDirection);
  if (Layout.ExitEffect == kNoEffectCode) cbLasEffect2->setCurrentIndex(0);
  else SelectName(cbLasEffect2, settings_.EffectNames, Layout.ExitEffect);
  cbLasDirect2DropDown();
  SelectName(cbLasDirect2, settings_.DirectionNames, Layout.ExitDirection);
  auto item = [](QComboBox* box, int index) { box->setCurrentIndex(index < box->count() ? index : -1); };
  item(cbFontSize2, Layout.FontSizeIndex);
  item(cbSpeed2, Layout.SpeedIndex);
  item(cbDelay2, Layout.HoldTimeIndex);
  ArrangeForBoard();
  CurrentBlock = 0;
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

void TFormMessageText::FillBackgroundLayer() {
  if (EmptyOrBlank(*RichEdit(2))) SyncBackgroundLayer();
}

void TFormMessageText::ToolButtonNewClick() {
  if (!AskToSave()) return;
  SetDocument(UntitledName, true);
  ArrangeForBoard();
}

void TFormMessageText::ToolButtonOpenClick() {
  if (!AskToSave()) return;
  render::TFileChoice choice;
  choice.title = "Select Text Data";
  choice.folder = settings_.ImageFolder;
  choice.proposedName = DocumentPath;
  choice.filter = services_.UiText("FormEntSetcbEnt2") + " Text File (*.mtf)|*.mtf|All Files (*)|*";
  choice.defaultSuffix = "mtf";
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
  RichEdit(1)->document()->setModified(false);
}

void TFormMessageText::ToolButtonSaveClick() { Save(); }

void TFormMessageText::ToolButtonSaveAsClick() { SaveAs(); }

bool TFormMessageText::Save() {
  if (DocumentPath != OpenedPath) return SaveAs();
  FillBackgroundLayer();
  QString why;
  if (!WriteMessageFile(DocumentPath, &why)) {
    ReportFailure(DocumentPath, why);
    return false;
  }
  RichEdit(1)->document()->setModified(false);
  RichEdit(2)->document()->setModified(false);
  return true;
}

bool TFormMessageText::SaveAs() {
  const QString proposed = QString("%1x%2-%3B-N%2F-")
                               .arg(settings_.ModuleHeight)
                               .arg(settings_.ModuleWidth)
                               .arg(settings_.ProgramType, 2, 10, QChar('0'));
  render::TFileChoice choice;
  choice.title = "Text Data File Save";
  choice.folder = settings_.ImageFolder;
  choice.proposedName = proposed;
  choice.filter = SaveDialogFilter();
  QString path = settings_.ChooseSaveFile
                     ? settings_.ChooseSaveFile(choice)
                     : QFileDialog::getSaveFileName(this, choice.title, choice.folder + "/" + proposed,
                                                     platform::DialogNameFilters(choice.filter).join(";;"));
  if (path.isEmpty()) {
    ApplyTag = 0;
    return false;
  }
  path = ChangeFileExt(path, render::MessageFileExt);
  FillBackgroundLayer();
  // The document takes the new name only once its file is there: after a failed write it keeps
  // the one it had, so neither Save nor Apply hands on a file that was never written.
  QString why;
  if (!WriteMessageFile(path, &why)) {
    ReportFailure(path, why);
    return false;
  }
  SetDocument(path, false);
  OpenedPath = path;
  RichEdit(1)->document()->setModified(false);
  return true;
}

bool TFormMessageText::AskToSave() {
  QTextEdit* text = RichEdit(1);
  if (!text->document()->isModified()) return true;
  if (EmptyOrBlank(*text)) return true;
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
  if (answer != mrYes) return true;
  // A save that failed keeps the window open with the edits, whatever Apply asked.
  return Save() && ApplyTag == 1;
}

void TFormMessageText::SBCheckClick() {
  ApplyTag = 1;
  close();
}

void TFormMessageText::closeEvent(QCloseEvent* event) {
  if (!AskToSave()) {
    event->ignore();
    return;
  }
  event->accept();
  QDialog::closeEvent(event);
  done(ApplyTag == 1 ? QDialog::Accepted : QDialog::Rejected);
}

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
  if (beforeRun) beforeRun(editor);
  editor.exec();
  result.applied = editor.ApplyTag == 1;
  result.currentFile = editor.DocumentPath;
  return result;
}

}  // namespace preview
