#include "app/FormMain.h"
#include "app/MainPreviewPlayback.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWindow>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "control/OnlineCommands.h"
#include "appcore/ui/FormMessage.h"
#include "appcore/ui/StandardIcon.h"
#include "appcore/Weekdays.h"
#include "app/FrameLayout.h"
#include "app/MainItemPreviewHost.h"
#include "app/MainSchedule.h"
#include "app/StringGrid.h"
#include "lang/ui/MainWindowTexts.h"
#include "lang/UiTextLoader.h"
#include "link/BoardLink.h"
#include "link/SerialPorts.h"
#include "link/ui/CountdownNote.h"
#include "link/ui/FormTransfer.h"
#include "link/BoardParams.h"
#include "appcore/ui/CaptionFit.h"
#include "appcore/ui/DropDownCombo.h"
#include "appcore/ui/QtLanguage.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "registry/SignListStart.h"
#include "registry/ui/FormUserSet.h"
#include "registry/ui/SignListCommands.h"
#include "schedule/CellTexts.h"
#include "lang/NameTables.h"
#include "upload/BoardFileSet.h"
#include "upload/DriveExport.h"
#include "upload/UnattendedSending.h"

#ifndef VT_FILE_VERSION
#define VT_FILE_VERSION ""
#endif

// ---------------------------------------------------------------------------------------------
// The log view: the rich text view of the log panel, one coloured paragraph per line.
class TLogTextView : public TLogView {
 public:
  // A log is never undone: the document keeps no undo steps for its lines.
  explicit TLogTextView(QTextEdit* edit) : edit_(edit), shownWatch_(edit, [this] { LayOutHeldDocument(); }) {
    edit_->document()->setUndoRedoEnabled(false);
  }
  int LineCount() const override { return shown_; }
  void Clear() override {
    edit_->clear();
    shown_ = 0;
  }
  bool AppendLine(const QString& line, TColor colour) override {
    HoldLayoutWhileHidden();
    QTextCursor cursor(edit_->document());
    // The edit opens before the cursor moves: the move then measures no line for its x position.
    cursor.beginEditBlock();  // the new paragraph and its text laid out once
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    if (shown_ > 0) cursor.insertBlock();
    cursor.insertText(line, format);
    cursor.endEditBlock();
    ++shown_;
    ScrollToLastLine();
    return true;
  }

 private:
  // Tells its owner when the view is shown.
  class TShowWatch : public QObject {
   public:
    TShowWatch(QWidget* watched, std::function<void()> shown) : shown_(std::move(shown)) { watched->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Show) shown_();
      return false;
    }

   private:
    std::function<void()> shown_;
  };

  // A hidden view lays out none of its lines: the document lays out every line several times over
  // as the lines come. The first show lays them out once, and shows the last.
  void HoldLayoutWhileHidden() {
    QTextDocument* document = edit_->document();
    if (edit_->isVisible() || document->pageSize().isNull()) return;
    heldPageSize_ = document->pageSize();
    document->setPageSize(QSizeF(0, 0));  // a null page is not laid out
  }
  void LayOutHeldDocument() {
    if (!heldPageSize_) return;
    if (edit_->document()->pageSize().isNull()) edit_->document()->setPageSize(*heldPageSize_);
    heldPageSize_.reset();
    ScrollToLastLine();
  }
  void ScrollToLastLine() { edit_->verticalScrollBar()->setValue(edit_->verticalScrollBar()->maximum()); }

  QTextEdit* edit_;
  TShowWatch shownWatch_;
  std::optional<QSizeF> heldPageSize_;
  int shown_ = 0;  // paragraphs in the document
};

namespace {

// Paints the schedule grid's cells as the frame wants them: greyed empty effects and general-text
// rows, the current row highlighted, every text centred.
class TGridCellDelegate : public QStyledItemDelegate {
 public:
  // notUsed(item, column): whether the item's record holds the not-used value of the column.
  TGridCellDelegate(TStringGrid* grid, std::function<TGridLook()> look, std::function<int(int row)> itemKind,
                    std::function<bool(int item, int column)> notUsed)
      : QStyledItemDelegate(grid),
        grid_(grid),
        look_(std::move(look)),
        itemKind_(std::move(itemKind)),
        notUsed_(std::move(notUsed)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    TGridCell cell;
    cell.col = index.column();
    cell.row = index.row() + 1;
    cell.notUsed = notUsed_(index.row(), index.column());
    cell.itemKind = itemKind_(cell.row);
    cell.currentAndSelected = cell.row == grid_->Row() && (option.state & QStyle::State_Selected);
    const TGridCellFill fill = GridCellFill(cell, look_());
    QColor background = option.palette.color(QPalette::Base), text = option.palette.color(QPalette::Text);
    if (fill == TGridCellFill::Grey) {
      background = option.palette.color(QPalette::Button);
      text = QColor(160, 160, 164);
    } else if (fill == TGridCellFill::Highlight) {
      background = option.palette.color(QPalette::Highlight);
      text = Qt::white;
    }
    painter->fillRect(option.rect, background);
    painter->setPen(text);
    painter->setFont(option.font);
    painter->drawText(option.rect.adjusted(0, 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop, index.data().toString());
  }

 private:
  TStringGrid* grid_;
  std::function<TGridLook()> look_;
  std::function<int(int row)> itemKind_;
  std::function<bool(int item, int column)> notUsed_;
};

QFrame* MakePanel(const char* name, QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setObjectName(name);
  return f;
}

// The titles take their colour, font and indent from the palette, the font and the margins, not
// from a style sheet: a style sheet puts the title and every control on it under the style sheet
// style, a slower polish and layout at every start.
void SetTitleText(QLabel* title, const QColor& text) {
  QPalette p = title->palette();
  p.setColor(QPalette::WindowText, text);  // in every state, the disabled one too
  title->setPalette(p);
}

QLabel* MakeTitle(const char* name, QWidget* parent, int height, int pixelSize) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setFixedHeight(height);
  QFont font = l->font();
  font.setBold(true);
  font.setPixelSize(pixelSize);
  l->setFont(font);
  l->setContentsMargins(4, 0, 0, 0);
  l->setIndent(QFontMetrics(font).horizontalAdvance(QLatin1Char('x')) / 2);  // as a framed label's
  SetTitleText(l, Qt::white);
  return l;
}

// A button on a title looks as the buttons elsewhere: the title's colours and font are not its own.
void KeepButtonLook(QWidget* button) {
  QPalette palette = QApplication::palette(button);
  palette.setResolveMask(~QPalette::ResolveMask(0));
  button->setPalette(palette);
  QFont font = QApplication::font(button);
  font.setResolveMask(QFont::AllPropertiesResolved);
  button->setFont(font);
}

void SetBackground(QWidget* w, const QColor& c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, c);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction: the program folder, the folder tree and the defaults other areas read.

TFormMain::TFormMain(QWidget* owner)
    : QMainWindow(owner),
      bench_(services_, platform::ProgramFolder() + "/"),
      AppDir(bench_.AppDir),
      Folders(bench_.Folders),
      Settings(bench_.Settings),
      MenuSetup(bench_.MenuSetup),
      GroupNames(bench_.GroupNames),
      VersionParts(bench_.VersionParts),
      HoldTimeTexts(bench_.HoldTimeTexts),
      UiTexts(bench_.UiTexts),
      KindNames(bench_.KindNames),
      EffectNames(bench_.EffectNames),
      DirectionNames(bench_.DirectionNames),
      SpeedTexts(bench_.SpeedTexts),
      GroupNameList(bench_.GroupNameList),
      Display(bench_.Display) {
  setObjectName("FormMain");
  Tag = 0;
  SystemLanguage = SystemLanguageFromLocale(QLocale::system());

  BuildFrame();
  BuildPopupMenu();  // over the grid, built with the frame
  ListFrameControls();
  ApplyFrameColours();
  schedule_ = std::make_unique<TMainSchedule>(*this, *StringGrid);
  bench_.TakeTexts();
  InstallCommands();
  StringGrid->hide();
  bench_.Commands.SetEnabled("SpeedButtonPreview", false);
  SpeedButtonPreview->setChecked(false);

  logView_ = std::make_unique<TLogTextView>(RichEditLog);
  eventLog_ = std::make_unique<TEventLog>(
      *logView_, Settings, AppDir + Folders.LogFolder + "/", [this] { return SaveSettings(); },
      [this](const QString& key) { return UiText(key); });

  Link().SetCountdownNoteFactory(DefaultCountdownNoteFactory(Services()));
  Link().SetTransferProgressFactory(DefaultTransferProgressFactory(Services()));
  schedule_->UploadEditors().SetCompiler(&bench_.Compiler());
  TerminateHook = [] { QCoreApplication::exit(0); };
  // The function keys reach the main window from every window of the program.
  if (qApp) qApp->installEventFilter(this);

  resize(780, 630);
}

TFormMain::~TFormMain() {
  if (qApp) qApp->removeEventFilter(this);
  // The child windows go after the workbench: the combo's last signals must not reach its target.
  if (cbSign) cbSign->disconnect(this);
}

void TFormMain::BuildFrame() {
  auto* central = new QWidget(this);
  auto* root = new QVBoxLayout(central);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  setCentralWidget(central);

  BuildToolbar();
  BuildMainButtons();
  BuildStatusBar();
  root->addWidget(ToolbarMain);
  root->addWidget(pnMainButton);

  Splitter1 = new QSplitter(Qt::Horizontal, central);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setHandleWidth(3);
  root->addWidget(Splitter1, 1);
  PanelSG = MakePanel("PanelSG", Splitter1);
  PanelBitBtn = MakePanel("PanelBitBtn", Splitter1);
  PanelBitBtn->setMinimumWidth(126);
  BtnGrapic = new QPushButton(PanelBitBtn);
  BtnGrapic->setObjectName("BtnGrapic");
  BtnGrapic->setGeometry(4, 4, 118, 26);
  ConnectCommand(BtnGrapic);
  BReset = new QPushButton("Reset", PanelBitBtn);
  BReset->setObjectName("BReset");
  BReset->setGeometry(4, 34, 118, 26);
  BReset->hide();  // a service button: F3 shows it
  ConnectCommand(BReset);
  Splitter1->addWidget(PanelSG);
  Splitter1->addWidget(PanelBitBtn);
  Splitter1->setStretchFactor(0, 1);
  connect(Splitter1, &QSplitter::splitterMoved, this, &TFormMain::Splitter1Moved);

  auto* sg = new QVBoxLayout(PanelSG);
  sg->setContentsMargins(0, 0, 0, 0);
  sg->setSpacing(0);
  Splitter4 = new QSplitter(Qt::Vertical, PanelSG);
  Splitter4->setObjectName("Splitter4");
  Splitter4->setHandleWidth(3);
  sg->addWidget(Splitter4, 1);
  pVerInfor = MakeTitle("pVerInfor", PanelSG, 26, 12);
  sg->addWidget(pVerInfor);

  PanelStringGrid = MakePanel("PanelStringGrid", Splitter4);
  Splitter4->addWidget(PanelStringGrid);
  BuildLogPanel();
  Splitter4->addWidget(Panel7);
  Splitter4->setStretchFactor(0, 1);
  Splitter4->setSizes({450, 151});
  connect(Splitter4, &QSplitter::splitterMoved, this, &TFormMain::Splitter2Moved);

  auto* psg = new QVBoxLayout(PanelStringGrid);
  psg->setContentsMargins(0, 0, 0, 0);
  psg->setSpacing(0);
  BuildScheduleArea();
  psg->addWidget(PanelSchedule, 1);
  Splitter2 = MakePanel("Splitter2", PanelStringGrid);
  Splitter2->setFixedHeight(3);
  Splitter2->hide();
  psg->addWidget(Splitter2);
  BuildBoardView();
  psg->addWidget(PanelPreView);
}

void TFormMain::BuildToolbar() {
  ToolbarMain = MakePanel("ToolbarMain", this);
  ToolbarMain->setFixedHeight(30);
  auto* bar = new QHBoxLayout(ToolbarMain);
  bar->setContentsMargins(2, 2, 2, 2);
  bar->setSpacing(0);
  auto make = [&](const char* name) {
    auto* b = new QToolButton(ToolbarMain);
    b->setObjectName(name);
    b->setPopupMode(QToolButton::InstantPopup);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    bar->addWidget(b);  // a hidden button takes no room: the visible ones close up
    return b;
  };
  NFile = make("NFile");
  NEdit = make("NEdit");
  NOption = make("NOption");
  NFormat = make("NFormat");
  NShow = make("NShow");
  NSchedule = make("NSchedule");
  NOnline = make("NOnline");
  NQuality = make("NQuality");
  NHelp = make("NHelp");
  bar->addStretch(1);
  Image1 = new TStandardIconLabel(QStyle::SP_DesktopIcon, 22, ToolbarMain);
  Image1->setObjectName("Image1");
  Image1->setCursor(Qt::PointingHandCursor);
  bar->addWidget(Image1);
  BuildMenus();
}

void TFormMain::BuildMainButtons() {
  pnMainButton = MakePanel("pnMainButton", this);
  pnMainButton->setFixedHeight(30);
  int left = 2;
  auto make = [&](const char* name, QStyle::StandardPixmap icon, int width = 30) {
    auto* b = new QPushButton(pnMainButton);
    b->setObjectName(name);
    b->setGeometry(left, 2, width, 26);
    if (icon != QStyle::SP_CustomBase) b->setIcon(StandardIcon(icon));
    left += width + 2;
    commandButtons_.push_back(b);
    return b;
  };
  SpeedButtonPreview = make("SpeedButtonPreview", QStyle::SP_MediaPlay);
  SpeedButtonPreview->setCheckable(true);
  sbNew = make("sbNew", QStyle::SP_FileIcon);
  sbOpen = make("sbOpen", QStyle::SP_DialogOpenButton);
  sbSave = make("sbSave", QStyle::SP_DialogSaveButton);
  sbSaveAs = make("sbSaveAs", QStyle::SP_DriveFDIcon);
  BitBtnQualityText = make("BitBtnQualityText", QStyle::SP_FileDialogDetailedView);
  BtnFrame = make("BtnFrame", QStyle::SP_MediaSeekForward);
  BtnInfor = make("BtnInfor", QStyle::SP_FileDialogInfoView);
  SpeedButtonSchTransfer = make("SpeedButtonSchTransfer", QStyle::SP_ArrowUp);
  sbAddOpen = make("sbAddOpen", QStyle::SP_FileDialogNewFolder);
  sbServer = make("sbServer", QStyle::SP_DriveNetIcon);
  sbProtocolV5 = make("sbProtocolV5", QStyle::SP_MessageBoxInformation);
  BitBtnKELMSetup = make("BitBtnKELMSetup", QStyle::SP_ComputerIcon);
  SpeedButtonLEDScreen = make("SpeedButtonLEDScreen", QStyle::SP_DesktopIcon);
  SpeedButtonLEDScreen->setCheckable(true);  // down while the board view follows the board
  BitBtnPClose = make("BitBtnPClose", QStyle::SP_DialogCloseButton, 72);
  commandButtons_.pop_back();  // placed from the right by the resize layout
  ConnectCommand(BitBtnPClose);
  // The exit panel holds the exit button and, along its bottom, the empty strip that shows or
  // hides the generation-3 console's menu item.
  PanelEdit = MakePanel("PanelEdit", pnMainButton);
  BitBtnPClose->setParent(PanelEdit);
  Label2 = new QLabel(PanelEdit);
  Label2->setObjectName("Label2");
  SpeedButtonSchTransfer->setCheckable(true);  // down while an upload runs
  // Every other button of the bar runs the command-table row of its name.
  for (QPushButton* b : commandButtons_) ConnectCommand(b);
  sbServer->hide();
  sbProtocolV5->hide();

  Label25 = new QLabel(pnMainButton);
  Label25->setObjectName("Label25");
  QPalette clockColour = Label25->palette();
  clockColour.setColor(QPalette::WindowText, Qt::red);
  Label25->setPalette(clockColour);
  QFont clockFont = Label25->font();
  clockFont.setBold(true);  // the label's own font, so that the clock can measure itself
  Label25->setFont(clockFont);
  // The selectors are placed by PlaceButtonBar; sized now, a show does not measure all their entries.
  cbKELMAddress = new QComboBox(pnMainButton);
  cbKELMAddress->setObjectName("cbKELMAddress");
  cbKELMAddress->resize(96, 22);
  connect(cbKELMAddress, &QComboBox::activated, this, &TFormMain::cbKELMAddressClick);
  cbSign = new TDropDownCombo(pnMainButton, [this] { cbSignDropDown(); });
  cbSign->setObjectName("cbSign");
  cbSign->resize(156, 22);
  // cbSign is a view of the workbench's target: the operator's pick goes there first, then runs
  // the choice; a window's Choose of the target runs it likewise.
  connect(cbSign, &QComboBox::currentIndexChanged, this, [this](int index) { bench_.Target.Select(index); });
  connect(cbSign, &QComboBox::activated, this, &TFormMain::cbSignClick);
  connect(&bench_.Target, &TTargetSelection::changed, this, &TFormMain::ShowTarget);
  // A window chooses after its own question about the open list (the board size window's).
  connect(&bench_.Target, &TTargetSelection::chosen, this, [this] { ChooseWorkingBoard(false); });
  cbSign->hide();
}

void TFormMain::BuildScheduleArea() {
  PanelSchedule = MakePanel("PanelSchedule", PanelStringGrid);
  auto* v = new QVBoxLayout(PanelSchedule);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  PanelSchName = MakeTitle("PanelSchName", PanelSchedule, 27, 15);
  pnSchButton = MakePanel("pnSchButton", PanelSchName);
  pnSchButton->setGeometry(0, 0, 200, 27);
  int left = 2;
  auto listButton = [&](const char* name, QStyle::StandardPixmap icon) {
    auto* b = new QPushButton(pnSchButton);
    b->setObjectName(name);
    b->setGeometry(left, 2, 26, 23);
    b->setIcon(StandardIcon(icon));
    KeepButtonLook(b);
    ConnectCommand(b);
    left += 28;
    return b;
  };
  sbAdd = listButton("sbAdd", QStyle::SP_FileDialogNewFolder);
  sbDelete = listButton("sbDelete", QStyle::SP_TrashIcon);
  sbDupe = listButton("sbDupe", QStyle::SP_FileDialogContentsView);
  sbModify = listButton("sbModify", QStyle::SP_FileDialogDetailedView);
  sbUp = listButton("sbUp", QStyle::SP_ArrowUp);
  sbDown = listButton("sbDown", QStyle::SP_ArrowDown);
  sbQSchdule = listButton("sbQSchdule", QStyle::SP_FileDialogListView);
  v->addWidget(PanelSchName);
  pnKindName = MakePanel("pnKindName", PanelSchedule);
  pnKindName->setFixedHeight(15);
  pnKindName->hide();
  pnNo = new QLabel(pnKindName);
  pnFileKind = new QLabel(pnKindName);
  pnLarge = new QLabel(pnKindName);
  pnSmall = new QLabel(pnKindName);
  pnNo->setObjectName("pnNo");
  pnFileKind->setObjectName("pnFileKind");
  pnLarge->setObjectName("pnLarge");
  pnSmall->setObjectName("pnSmall");
  v->addWidget(pnKindName);
  StringGrid = new TStringGrid(PanelSchedule);
  StringGrid->setObjectName("StringGrid");
  StringGrid->setItemDelegate(new TGridCellDelegate(StringGrid, [this] {
    TGridLook look;
    look.formWidth = Settings.Schedule.FormWidth;
    look.bgEffect = Settings.Schedule.BackgroundColumn;
    look.backgroundListExists = !Settings.Schedule.BackgroundListPath.isEmpty() && QFileInfo::exists(Settings.Schedule.BackgroundListPath);
    return look;
  }, [this](int row) {
    const TSchedule& schedule = bench_.Schedule().Schedule;
    return row >= 1 && row <= kMaxScheduleItems ? int(schedule.Items[size_t(row - 1)].Kind) : int(kindEmpty);
  }, [this](int item, int column) { return bench_.Schedule().Grid.ShowsNotUsed(item, column); }));
  v->addWidget(StringGrid, 1);
}

void TFormMain::BuildBoardView() {
  PanelPreView = MakePanel("PanelPreView", PanelStringGrid);
  PanelPreView->setFixedHeight(160);
  auto* h = new QHBoxLayout(PanelPreView);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  PanelBoardMain = MakePanel("PanelBoardMain", PanelPreView);
  PanelBoardMain->hide();
  h->addWidget(PanelBoardMain, 1);
  Splitter3 = MakePanel("Splitter3", PanelPreView);
  Splitter3->setFixedWidth(2);
  h->addWidget(Splitter3);
  TePanel1 = MakePanel("TePanel1", PanelPreView);
  TePanel1->setFixedWidth(160);
  auto* memory = new QVBoxLayout(TePanel1);
  memory->setContentsMargins(0, 0, 0, 0);
  pKELMInfor = MakeTitle("pKELMInfor", TePanel1, 26, 15);
  pKELMInfor->setAlignment(Qt::AlignCenter);
  laKELMInfor = new QLabel(TePanel1);
  laKELMInfor->setObjectName("laKELMInfor");
  memory->addWidget(pKELMInfor);
  memory->addWidget(laKELMInfor, 1);
  h->addWidget(TePanel1);

  PanelShowName = MakeTitle("PanelShowName", PanelBoardMain, 26, 15);
  PBoardSide = MakePanel("PBoardSide", PanelBoardMain);
  PanelPreMain = MakePanel("PanelPreMain", PBoardSide);
  PanelPreMain->move(2, 2);
  PanelMidBoard = MakePanel("PanelMidBoard", PanelPreMain);
  PanelSmlBoard = MakePanel("PanelSmlBoard", PanelPreMain);
  PanelBoard = MakePanel("PanelBoard", PanelPreMain);
  ImageLattice = new QLabel(PanelBoard);
  ImageLattice->setObjectName("ImageLattice");
  ImageLattice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TFormMain::BuildLogPanel() {
  Panel7 = MakePanel("Panel7", Splitter4);
  auto* v = new QVBoxLayout(Panel7);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  pnLog = MakeTitle("pnLog", Panel7, 26, 15);
  pnLogButton = MakePanel("pnLogButton", pnLog);
  pnLogButton->setGeometry(0, 0, 60, 26);
  sbLogClear = new QPushButton(pnLogButton);
  sbLogClear->setObjectName("sbLogClear");
  sbLogClear->setGeometry(2, 2, 56, 22);
  KeepButtonLook(sbLogClear);
  ConnectCommand(sbLogClear);
  v->addWidget(pnLog);
  RichEditLog = new QTextEdit(Panel7);
  RichEditLog->setObjectName("RichEditLog");
  RichEditLog->setReadOnly(true);
  RichEditLog->setLineWrapMode(QTextEdit::NoWrap);
  RichEditLog->setTabStopDistance(16);
  RichEditLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEditLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  v->addWidget(RichEditLog, 1);
}

void TFormMain::ColourTitle(QLabel* title, const QColor& text, const QColor& bar) {
  SetTitleText(title, text);
  SetBackground(title, bar);
}

void TFormMain::ApplyFrameColours() {
  const QColor dark(65, 86, 85), title = kTitleBarColour, buttons(23, 55, 94);
  SetBackground(pKELMInfor, dark);
  for (QWidget* w : std::initializer_list<QWidget*>{PanelShowName, PanelSchName, pnLog, pnLogButton, pnSchButton, pVerInfor})
    SetBackground(w, title);
  SetBackground(pnMainButton, buttons);
  SetBackground(PanelSchedule, Qt::white);
  SetBackground(PanelBoard, Qt::black);
  SetBackground(PanelPreMain, Qt::black);
  SetBackground(PanelMidBoard, Qt::black);
  SetBackground(PanelSmlBoard, Qt::black);
  SetBackground(PBoardSide, Qt::blue);
}

// ---------------------------------------------------------------------------------------------
// Services.

void TFormMain::WriteLog(const QString& prefix, const QString& message, TColor colour) {
  eventLog_->WriteLog(prefix, message, colour);
}

int TFormMain::ShowMessageBox(const TMessageBoxArgs& args) {
  if (MessageBoxHook) return MessageBoxHook(args);
  return RunMessageBox(args.owner ? args.owner : this, args, UiText("MessageCaption"));
}

QString TFormMain::UiText(const QString& key) const { return UiTexts.Text(key); }

void TFormMain::PruneLogFiles(const QString& folder) { eventLog_->PruneLogFiles(folder); }

void TFormMain::BLogClearClick() { logView_->Clear(); }

QString TFormMain::GetVersionValue(const QString& name) const {
  if (name == "FileVersion") return QString(VT_FILE_VERSION);
  return {};
}

// ---------------------------------------------------------------------------------------------
// Settings files.

TScheduleState& TFormMain::ScheduleState() { return bench_.Schedule().State; }

void TFormMain::LoadSettings() {
  TSettingsContext context{AppDir, QDateTime::currentDateTime(), SystemLanguage,
                           [this] { return DefaultSerialPort(MachinePorts()); }};
  const QFileInfo file(SettingsFilePath());
  settingsFromDefaults_ = !file.exists() || (file.isFile() && file.size() == 0);
  settingsRefusals_ = LoadMainSettings(SettingsFilePath(), context, Settings);
}

// The settings are read before the texts, whose language they name: their notes wait for them.
void TFormMain::LogSettingsNotes() {
  for (const QString& line : SettingsRefusalLines(Services(), settingsRefusals_))
    WriteLog("", platform::FileNamePart(SettingsFilePath()) + ": " + line, clRed);
  settingsRefusals_ = {};
}

QString TFormMain::SaveFailureText(const QString& path) const {
  return UiText("Message32") + " " + QDir::toNativeSeparators(path);
}

void TFormMain::ReportSaveFailure(const QString& path) { WriteLog("", SaveFailureText(path), clRed); }

void TFormMain::ShowSaveFailure(const QString& path) { ShowNotice(Services(), SaveFailureText(path), clRed); }

bool TFormMain::SaveSettings() {
  const bool fromDefaults = startSettings_ && SameWrittenKeys(*startSettings_, Settings);
  if (SaveMainSettings(SettingsFilePath(), Settings, fromDefaults)) return true;
  ReportSaveFailure(SettingsFilePath());
  return false;
}

void TFormMain::LoadGroupNames() { GroupNames = ::LoadGroupNames(GroupFilePath()); }

bool TFormMain::SaveGroupNames() {
  if (::SaveGroupNames(GroupFilePath(), GroupNames)) return true;
  ReportSaveFailure(GroupFilePath());
  return false;
}

bool TFormMain::SaveRetryCount() {
  if (Link().Retries.Reset()) return true;
  ReportSaveFailure(RetryFilePath());
  return false;
}

void TFormMain::ReadMenuSetup() {
  // An unreadable file leaves the block as far as it was read; a missing one gives the defaults.
  ReadMenuSetupFile(Settings.LastMenuPathFile, MenuSetup);
  bench_.TakeMenuSetup();
}

// ---------------------------------------------------------------------------------------------
// Start-up.

QStringList TFormMain::MachinePorts() {
  const auto lookUp = [this] { return SerialPortLister ? SerialPortLister() : MachineSerialPorts(); };
  if (!starting_) return lookUp();
  if (!startPorts_) startPorts_ = lookUp();
  return *startPorts_;
}

void TFormMain::FormCreate() {
  starting_ = true;
  PanelBitBtn->hide();  // its splitter handle goes with it
  VersionParts = GetVersionValue("FileVersion").split('.', Qt::SkipEmptyParts).mid(0, 4);
  LoadSettings();
  LoadGroupNames();
  LoadUiTexts(Settings.LanguageName);  // the menu set-up below starts the new, empty schedule
  LogSettingsNotes();
  ReadMenuSetup();
  ConnectBoardData();
  SaveRetryCount();  // every start begins the count at 0

  WriteLog("", Settings.ShowTitleLeft + " " + UiText("Message70"));
  WriteLog("", UiText("Message71"));
  WriteLog("", QString(122, '-'));
  WriteLog("", Settings.ShowTitleLeft + " " + UiText("LogMessage02"));
  const int linkMode = Settings.Link.LinkMode;
  WriteLog("", UiText(linkMode == 0 ? "FormComportrbSerial" : linkMode == 2 ? "FormMenuSetupLabel24" : "FormMenuSetupLabel23"));

  MenuSetup.ReplaceZeroZooms();
  LayOutBoardView();
  ShowBoardView();

  Link().ClearParams();
  BoardParamFile(QFileInfo::exists(Link().ParamFilePath()) ? TParamFileMode::Read : TParamFileMode::Build);

  if (Settings.ReceiveData == 2) OpenServerSocket();
  FillBoardAddressList();
  ReadSignList();
  CreateUploadCommands();
  ApplyMenuSetup();
  SelectLastSignBoard();
  UpdateClockLabel();
  TePanel1->hide();
  resize(width(), 682);
  heightFixed_ = false;
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, 682 / 2));
  starting_ = false;
  startPorts_.reset();
  // Last: the first unattended walk (its counter from 0 again) and the start timer.
  Unattended().OnFormCreate();
  if (settingsFromDefaults_) startSettings_ = Settings;
}

void TFormMain::FillBoardAddressList() {
  const int address = Settings.Link.KelmAddress;
  cbKELMAddress->clear();
  for (int i = 0; i < 16; ++i) cbKELMAddress->addItem(Settings.SignList.ShowControler + " " + QString("%1").arg(i, 2, 10, QChar('0')));
  Settings.Link.KelmAddress = address;  // clearing the list ran the change handler
  cbKELMAddress->setCurrentIndex(address >= 0 && address < 16 ? address : -1);
}

void TFormMain::cbKELMAddressClick(int index) {
  Settings.Link.KelmAddress = index;  // -1 when no entry is chosen
  bench_.TellSettings(TSettingsSection::Link);
}

void TFormMain::ConnectBoardData() {
  // The board data write into the settings' report section: what the board said last is what
  // the settings keep, until a board says more.
  TBoardData& board = Link().board;
  connect(&board.events, &TBoardEvents::versionCaption, pVerInfor, &QLabel::setText);
  // The board clock read last shows in the clock label from then on.
  connect(&board.events, &TBoardEvents::clock, this, [this](const QString& text) {
    boardClock_ = text;
    UpdateClockLabel();
  });
}

void TFormMain::UpdateClockLabel() {
  const QFontMetrics metrics(Label25->font());
  // Once a board's clock was read, the label shows it until the next one.
  Label25->setText(boardClock_.isEmpty()
                       ? ClockText(QDateTime::currentDateTime(), ::WeekdayNames(Services()), clockRoom_,
                                   [&metrics](const QString& text) { return metrics.horizontalAdvance(text); })
                       : boardClock_);
  Label25->adjustSize();
  // Right-aligned against the selector, never over the command buttons.
  Label25->move(clockLeft_ + qMax(0, clockRoom_ - Label25->width()), 8);
}

void TFormMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The skin file belongs to a theme engine this program does not have; the frame colours are
  // its own, so a missing or unknown skin changes nothing.
  if (!heightFixed_) {
    heightFixed_ = true;
    const int frame = frameGeometry().height() - geometry().height();
    if (frame > 0 && frame < 100) resize(width(), 682 - frame);  // 682 is the outer height
  }
  layoutHeld_ = false;
  FormResize();
}

// ---------------------------------------------------------------------------------------------
// Frame layout.

void TFormMain::LayOutBoardView() {
  PanelSmlBoard->resize(SmlBoardWidth * 16, SmlBoardHeight * 16);
  PanelSmlBoard->hide();
  const int z = MenuSetup.PreviewContentsZoom;
  const int w = Settings.Board.ModuleWidth * 16 * z, h = Settings.Board.ModuleHeight * 16 * z;
  PanelPreMain->resize(w, h);
  PanelBoard->setGeometry(0, 0, w, h);  // fills PanelPreMain
  PanelMidBoard->resize(MidBoardWidth * 16, MidBoardHeight * 16);
  PanelMidBoard->hide();
  DrawBoardGrid();
  PBoardSide->resize(PanelBoard->width() + 5, PanelBoard->height() + 5);
  int preview = PanelShowName->height() + PBoardSide->height() + 8;
  preview = preview < 128 ? 128 : Settings.Board.ModuleHeight * 16 * z + PanelShowName->height() + 10;
  PanelPreView->setFixedHeight(preview);
  PanelShowName->setText(UiText("PanelName2") + " (" + QString::number(Settings.Board.ModuleHeight) + UiText("FormUserSetGrid12") +
                         " x " + QString::number(Settings.Board.ModuleWidth) + UiText("FormUserSetGrid13") + ")");
}

void TFormMain::ShowBoardView() {
  PanelBoardMain->show();
  Splitter2->show();
  FormResize();
}

void TFormMain::FormResize() {
  if (inResize_ || layoutHeld_) return;
  inResize_ = true;
  const int showName = PanelShowName->height();
  int preview = PBoardSide->height() + showName + 14;
  PanelPreView->setFixedHeight(preview < 128 ? 128 : preview);

  PanelShowName->setGeometry(0, 0, PanelBoardMain->width(), showName);
  int left = (PanelBoardMain->width() - PBoardSide->width()) / 2;
  // The clear button is as wide as its caption (the Korean one is longer).
  sbLogClear->resize(qMax(56, sbLogClear->sizeHint().width()), 22);
  pnLogButton->resize(sbLogClear->width() + 4, 26);
  int logButton = pnLog->width() - 2 * pnLogButton->width() + 6;
  int schButton = PanelSchName->width() - pnSchButton->width();
  int top = (PanelBoardMain->height() - showName - PBoardSide->height()) / 2 + showName;
  if (top < showName) top = showName + 1;
  PBoardSide->move(qMax(left, 0), top);
  pnLogButton->move(qMax(logButton, 0), 0);
  pnSchButton->move(qMax(schButton, 0), 0);
  PlaceButtonBar();

  if (StringGrid->isVisible() || StringGrid->isVisibleTo(this)) {
    const std::vector<int> widths = GridColumnWidths(StringGrid->width(), StringGrid->ColCount(), StringGrid->ColWidth(0),
                                                     MenuSetup.DivEffect != 0, Settings.Schedule.BackgroundColumn, Settings.Schedule.FormWidth);
    for (int c = 1; c < static_cast<int>(widths.size()); ++c) StringGrid->SetColWidth(c, widths[static_cast<size_t>(c)]);
    // The shares are even; a caption longer than its share ("Stay Time(S)" once the background
    // column shows) widens its column, and the grid scrolls.
    FitColumnsToCaptions(*StringGrid);
  }
  const TGroupHeaderWidths header = GroupHeaderWidths([this](int c) { return StringGrid->ColWidth(c); });
  pnNo->setGeometry(0, 0, header.pnNo, 15);
  pnFileKind->setGeometry(pnNo->geometry().right() + 1, 0, header.pnFileKind, 15);
  pnLarge->setGeometry(pnFileKind->geometry().right() + 1, 0, header.pnLarge, 15);
  pnSmall->setGeometry(pnLarge->geometry().right() + 1, 0, header.pnSmall, 15);
  inResize_ = false;
}

// The button bar: the visible command buttons close up from the left, the exit button sits near
// the right end, the board selector left of it, and the clock takes the room between.
void TFormMain::PlaceButtonBar() {
  int left = 2;
  for (QPushButton* b : commandButtons_) {
    if (b->isHidden()) continue;
    b->move(left, 2);
    left += b->width() + 2;
  }
  const int buttonsRight = left - 2;
  // The exit button is as wide as its caption (the Korean one is longer).
  BitBtnPClose->resize(qMax(72, BitBtnPClose->sizeHint().width()), 26);
  // 66 pixels stay free right of it, as the bar was designed for the 72 pixel button.
  const int closeLeft = qMax(pnMainButton->width() - BitBtnPClose->width() - 66, buttonsRight + 2);
  PanelEdit->setGeometry(closeLeft, 0, BitBtnPClose->width(), pnMainButton->height());
  BitBtnPClose->move(0, 2);
  Label2->setGeometry(0, 28, PanelEdit->width(), PanelEdit->height() - 28);
  cbKELMAddress->setGeometry(closeLeft - 100, 4, 96, 22);
  cbSign->setGeometry(closeLeft - 160, 4, 156, 22);
  int selectorLeft = closeLeft;
  for (QComboBox* selector : {cbKELMAddress, cbSign})
    if (!selector->isHidden()) selectorLeft = qMin(selectorLeft, selector->x());
  clockLeft_ = buttonsRight + 6;
  clockRoom_ = qMax(0, selectorLeft - 8 - clockLeft_);
  // The bar keeps room for the clock with its date beside the selector in view (sign-list mode
  // shows the wider one), so the window cannot be made narrower than that.
  const int clockWidth = QFontMetrics(Label25->font()).horizontalAdvance(FullClockText(QDateTime::currentDateTime(), ::WeekdayNames(Services())));
  pnMainButton->setMinimumWidth(clockLeft_ + clockWidth + 8 + (closeLeft - selectorLeft) + BitBtnPClose->width() + 66);
  UpdateClockLabel();
}

void TFormMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
  // The filter watches the whole program (installed on the application), so every control's
  // events pass here once.
  switch (event->type()) {
    case QEvent::Resize:
      // The panels get their sizes from the layouts after the window's own resize; lay out again then.
      if (watched == PanelBoardMain || watched == StringGrid) FormResize();
      break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
      // A button or selector of the button bar shown or hidden: the others close up around it.
      if (watched->parent() == pnMainButton) FormResize();
      break;
    case QEvent::MouseButtonPress:
      if (watched == Image1) LogoImageMouseDown();
      if (watched == Label2 && Label2->isEnabled()) Label2Click();  // not while the exit panel is locked
      break;
    case QEvent::KeyPress:
      // Every key-down of every window of the program reaches its window first, once (the focused
      // control and its parents get it afterwards, and the key goes on to them unchanged).
      if (qobject_cast<QWindow*>(watched)) ApplicationEvents1ShortCut(static_cast<QKeyEvent*>(event)->key());
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TFormMain::Splitter1Moved() { FormResize(); }
void TFormMain::Splitter2Moved() { FormResize(); }
void TFormMain::Splitter3Moved() { FormResize(); }

lang::TMainWindowTextState TFormMain::MainWindowTextState() const {
  const TMainSettings& s = Settings;
  return {s.Board.ProgramType,  s.Link.MultiComm,    s.Link.LinkMode,  s.Board.ModuleWidth, s.Board.ModuleHeight,
          s.Reported.VerInfo1, s.Reported.VerInfo2, s.ShowTitleLeft, s.ShowTitleRight,   VersionParts};
}

void TFormMain::ShowWindowTitle() {
  if (const std::optional<QString> title = lang::MainWindowTitle(MainWindowTextState())) setWindowTitle(*title);
}

void TFormMain::ApplyMainWindowTexts() {
  // Captions, hints, panels and title from the text table (a row naming a control this window
  // does not have is passed over), then the pickers' name lists.
  const QStringList groups(GroupNames.begin(), GroupNames.end());
  const lang::TAppliedWindowTexts applied =
      lang::ApplyMainWindowTexts(this, signListWindow_, UiTexts, MainWindowTextState(), groups);
  ApplyPopupMenuTexts();
  KindNames = applied.names.kinds;
  EffectNames = applied.names.effects;
  DirectionNames = applied.names.directions;
  SpeedTexts = applied.names.speeds;
  GroupNameList = applied.names.groupNames;
  if (signListWindow_) {
    // Its captions with the file name, and its grid headers, in the new language (a window made
    // later takes them when made).
    signListWindow_->ApplyTexts();
    signListWindow_->RefreshGrid();
  }
  Settings.Reported.BoardReportedDepth = Settings.Board.ProgramType;
  bench_.TakeTexts();
}

// ---------------------------------------------------------------------------------------------
// Shutdown.

void TFormMain::BitBtnPCloseClick() {
  Tag = 2;
  close();
}

void TFormMain::closeEvent(QCloseEvent* event) {
  // The pop-up preview ends first (its position is saved with the settings): a tool window still
  // up when the program quits refuses the quit's close, and the program would stay in its loop
  // with no window left.
  playback_->EndPopUpPreview();
  bool canClose = true;
  FormCloseQuery(canClose);
  if (canClose) event->accept();
  else event->ignore();
}

void TFormMain::FormCloseQuery(bool& canClose) {
  if (Settings.Link.ReceiveAuto || Tag != 2) {
    CloseQuerySilent();
    return;
  }
  canClose = AskToLeave();
  if (canClose) RunExitSequence();
}

bool TFormMain::HoldsUnsavedItems() {
  if (ScheduleState().ScheduleSaved) return false;
  return HoldsNamedItems(bench_.Schedule().Schedule, StringGrid->RowCount() - 1, KindNames.Names());
}

bool TFormMain::AskToLeave() {
  // A list with nothing unsaved asks only whether to go; one with unsaved items asks to save it.
  const bool toSave = HoldsUnsavedItems();
  const QString text = UiText(toSave ? "Message01" : "Message02");
  TMessageBoxArgs box;
  box.message = "\r\n" + text + "\r\n";
  box.firstCaption = UiText("MessageButton01");
  box.secondCaption = UiText("MessageButton02");
  box.thirdCaption = toSave ? UiText("MessageButton03") : QString();
  box.widthChars = static_cast<int>(text.size()) + (toSave ? 4 : -2);
  box.extraLines = 3;
  box.buttonCount = toSave ? 3 : 2;
  box.colour = clBlack;
  const int answer = ShowMessageBox(box);
  if (!toSave) return answer == mrYes;
  if (answer == mrYes) {
    BSaveClick();
    return ScheduleState().ScheduleSaved;  // a cancelled or failed save keeps the program
  }
  return answer == mrNo;
}

void TFormMain::CloseQuerySilent() {
  CloseBoardLinks();
  FreeBoardEntryBuffers();
  // A failure is logged and the old file stays as it was; an operator at the window is told as
  // well, as at Exit. Unattended sending has no one to answer a box.
  if (!SaveSettings() && !Settings.Link.ReceiveAuto) ShowSaveFailure(SettingsFilePath());
}

void TFormMain::RunExitSequence() {
  SaveForExit();  // what failed is told; the exit goes on
  EndForExit();
}

bool TFormMain::SaveForExit() {
  bool saved = true;
  // The sign list says itself why it was not saved (an incomplete sign, a failed write).
  if (Settings.Link.MultiComm == 1)
    saved = SaveSignFile(AppDir + Folders.SysFolder + "/" + platform::FileNamePart(Settings.SignList.SignFilePath));
  // A failed save is logged by the save itself; the operator leaving the program is told as well.
  if (!SaveSettings()) {
    ShowSaveFailure(SettingsFilePath());
    saved = false;
  }
  if (!SaveGroupNames()) {
    ShowSaveFailure(GroupFilePath());
    saved = false;
  }
  return saved;
}

void TFormMain::EndForExit() {
  ScheduleState().SkipSaveQuestion = true;
  CloseBoardLinks();
  FreeBoardEntryBuffers();
  BCloseClick();
  WriteLog("", Settings.ShowTitleLeft + " " + UiText("LogMessage01"));
}

void TFormMain::CloseBoardLinks() {
  // Every link the board link may hold: the serial port, the TCP client, the server socket, UDP.
  TBoardLink& link = Link();
  link.ComPort1().Close();
  if (TDataModuleClient* client = link.ClientModule()) client->Close();
  link.ServerSocket1().Close();
  if (TUdpTransport* udp = link.UdpBinding()) udp->Close();
}

void TFormMain::FreeBoardEntryBuffers() {
  // The board file set's buffers belong to the upload area, which frees them here.
}

bool TFormMain::ConfirmSaveShowList() {
  // Any row counts, not only the first: rows added below an empty first row are edits too.
  if (!HoldsUnsavedItems()) return true;
  const QString text = UiText("Message01");
  TMessageBoxArgs box;
  box.message = "\r\n" + text + "\r\n";
  box.firstCaption = UiText("MessageButton01");
  box.secondCaption = UiText("MessageButton02");
  box.thirdCaption = UiText("MessageButton03");
  box.widthChars = static_cast<int>(text.size()) - 2;
  box.extraLines = 3;
  box.buttonCount = 3;
  box.colour = clBlack;
  const int answer = ShowMessageBox(box);
  if (answer == mrYes) {
    // A cancelled Save As, a refused or a failed save keeps the list: only a saved one may go.
    BSaveClick();
    return ScheduleState().ScheduleSaved;
  }
  return answer == mrNo;
}

// ---------------------------------------------------------------------------------------------
// Timers.

void TFormMain::BootTimerTimer() {
  BootTimerRan = true;
  if (TUnattendedSending* u = bench_.Unattended()) u->BootTimerTimer();
}

void TFormMain::NowTimerTimer() {
  if (TUnattendedSending* u = bench_.Unattended()) u->NowTimerTimer();
  UpdateClockLabel();
}

void TFormMain::GolfTimerTimer() {
  if (TUnattendedSending* u = bench_.Unattended()) u->GolfTimerTimer();
}

// ---------------------------------------------------------------------------------------------
// Call points of neighbouring areas.

void TFormMain::LoadUiTexts(const QString& languageName) {
  // Whatever the language file holds is read, the rest is built in; a missing Korean or English
  // file is written for the next start. Neither a damaged file nor a failed write stops the start.
  lang::LoadUiTexts(UiTexts, {QDir(AppDir).absolutePath(), languageName, Settings.ShowTitleLeft, VersionParts});
  if (UseQtLanguage(languageName) == TQtLanguage::KoreanMissing)
    WriteLog("", UiText("AppcoreQtKoreanMissing").arg(QtTranslationsFolder()), clRed);
  ApplyMainWindowTexts();
}

bool TFormMain::BoardParamFile(TParamFileMode mode) { return Link().BoardParamFile(mode); }

void TFormMain::OpenServerSocket() {
  // The board link's server socket listens for a board; what a board sends is the link's.
  const QString text = UiText("Message03");
  platform::TSystemError why;
  if (Link().ServerSocket1().Listen(Settings.Link.ServerPort, &why)) {
    WriteLog("", text + " - [OK]", clBlack);
    return;
  }
  // The line says why (a port another program holds, ...), in the operator's words.
  WriteLog("", text + " - [FAIL] " + QString::number(Settings.Link.ServerPort) + " : " + SystemErrorText(Services(), why),
           clRed);
  ShowNotice(Services(), text);
}

// The schedule's commands, on the main window's grid (the schedule area owns them).
void TFormMain::BNewClick() {
  schedule_->Run([](TScheduleWorkspace& w) { w.Grid.BNewClick(); });
}

void TFormMain::BSaveClick() {
  schedule_->Run([](TScheduleWorkspace& w) { w.FileCommands.BSaveClick(); });
}

void TFormMain::BCloseClick() {
  schedule_->Run([](TScheduleWorkspace& w) { w.Grid.BCloseClick(); });
}

bool TFormMain::AppendScheduleFile(const QString& path) {
  bool appended = false;
  schedule_->Run([&](TScheduleWorkspace& w) { appended = w.Grid.AppendScheduleFile(path); });
  return appended;
}

bool TFormMain::OpenScheduleFile(const QString& path) {
  bool opened = false;
  schedule_->Run([&](TScheduleWorkspace& w) { opened = w.OpenListFile(path); });
  return opened;
}

bool TFormMain::SaveSignFile(const QString& path) {
  return signListRead_ && SaveSignList(Services(), bench_.Signs, path, Settings.Link.LinkMode) == TSignListSave::Saved;
}
