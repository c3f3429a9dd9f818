/*
 * Runs the console dialog: an emergency and a normal message tab built by one routine, a page of
 * board commands, and below them the preview, send and repeat controls with the board view. The
 * widgets hold what is on show, document_ holds the parameters and texts of the sections, and
 * session_ sends, asking the tabs through TShownTabs when it needs them. A change in a control
 * marks its tab as edited, and KeepEdits stores such edits under the section still on show, so it
 * has to run before another section is chosen. While a section is loaded into a tab, showing_ is
 * set, so that filling the controls does not count as editing.
 */
#include "messages/ui/FormProtocol.h"
#include "messages/ui/ConsoleWidgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QTextEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

#include "appcore/Weekdays.h"
#include "appcore/ui/DropDownCombo.h"
#include "link/BoardData.h"
#include "messages/EffectDirections.h"
#include "platform/CodePage.h"
#include "platform/Rtf.h"
#include "platform/TextTrim.h"

namespace {

// The rows are placed by hand, so these numbers belong together: the pages end at 5 + 434 = 439,
// just above the preview row at 444, and the 28 high buttons of the target row end at 488 + 28 =
// 516, just above the board view at 520.
constexpr int kMinimumWidth = 540;
constexpr int kPagesTop = 5;
constexpr int kPagesHeight = 434;
constexpr int kPreviewRowTop = 444;
constexpr int kTargetRowTop = 488;
constexpr int kBoardSideTop = 520;
constexpr int kBoardSideLeft = 5;

// The combos say when their lists are about to open: the direction lists are built then.
QComboBox* Combo(QWidget* parent, const QString& name, bool editable = false) {
  // BuildMessageTab casts its effect and direction combos back to TDropDownCombo with static_cast,
  // which holds only as long as they are created here with that type.
  auto* combo = new TDropDownCombo(parent);
  combo->setObjectName(name);
  combo->setEditable(editable);
  return combo;
}

// Replaces a list without firing signals, so no handler runs and no edit is marked; a caller that
// needs the new selection acted on must do that itself.
void Fill(QComboBox* combo, const QStringList& items, int selected) {
  const QSignalBlocker quiet(combo);
  combo->clear();
  combo->addItems(items);
  // With 12 items a wish for 20 selects 11 and a wish for -1 selects 0. An empty list clamps
  // between -1 and -1, which leaves nothing selected.
  combo->setCurrentIndex(std::clamp(selected, items.isEmpty() ? -1 : 0, static_cast<int>(items.size()) - 1));
}

// The code-page round trip a stored text takes (characters code page 949 lacks are lost).
QString ThroughCodePage(const QString& text) { return platform::AnsiToUnicode(platform::UnicodeToAnsi(text)); }

// The group of an effect text, compared exactly, in the order the lists test the names.
int EffectGroup(const QStringList& names, const QString& text) {
  // The order matters only when two groups carry the same name: if names 1 and 2 were equal, 2
  // would win. The size test lets a short name list pass without reading beyond its end.
  for (int g : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 1, 11})
    if (g < names.size() && names.at(g) == text) return g;
  return -1;
}

// A text that is not in the list selects the first item, yet the result is still -1, so a caller
// can tell a match on item 0 from a miss.
int SelectText(QComboBox* combo, const QString& text) {
  const int i = combo->findText(text, Qt::MatchFixedString);  // letter case ignored
  combo->setCurrentIndex(i >= 0 ? i : 0);
  return i;
}

}  // namespace

// The message tabs as a send asks them, at the moment it asks.
class TFormProtocol::TShownTabs final : public TConsoleView {
 public:
  // Keeps only a reference to the dialog, since it is made before the widgets exist. None of its
  // questions may be asked until the tabs are built.
  explicit TShownTabs(TFormProtocol& w) : w_(w) {}
  // False with the commands page in front as well, so the normal tab then stands for the message
  // on show.
  bool EmergencyOnShow() const override { return w_.pcMessage->currentWidget() == w_.tsEnv; }
  int SectionChosen(bool emergency) const override { return w_.SectionChosen(w_.Tab(emergency)); }
  int PageChosen() const override { return w_.Nomarl.cbPageNo->currentIndex(); }
  int DisplayControlOnShow(bool emergency) const override { return w_.Tab(emergency).cbDispControl->currentIndex(); }
  // The background field is switched by the font size choice (cbFontSizeClick and
  // cbFontSize2Click), so its enabled state tells whether a background colour applies.
  bool BackgroundOnShow(bool emergency) const override { return w_.Tab(emergency).eBGColor->isEnabled(); }
  void StoreTab(bool emergency, TConsoleMessageParams& into) const override { w_.StoreTab(w_.Tab(emergency), into); }
  QString TextOnShow(bool emergency) const override { return w_.Tab(emergency).eData->toPlainText(); }
  // Clears both marks once the edits are held elsewhere, so a later KeepEdits does not store the
  // same ones again.
  void EditsKept(bool emergency) override {
    TMessageTab& tab = w_.Tab(emergency);
    tab.edited = tab.textEdited = false;
  }
  QString SectionPauseText() const override { return w_.Edit5->text(); }
  QString CyclePauseText() const override { return w_.Edit6->text(); }
  TTargetChoice Target() const override { return w_.Target(); }

 private:
  TFormProtocol& w_;
};

// session_ is given document_ and *shown_, so both must be declared before it in the class, as
// members are built in declaration order. The body then builds the pages first, the controls that
// depend on them next, and loads the last state at the end.
TFormProtocol::TFormProtocol(TAppServices& services, const TConsoleValues& values, TConsoleCommands& commands,
                             const TTargetSelection& target, TBoardData* boardData, TProtocolSettings& protocol,
                             QWidget* parent)
    : QDialog(parent),
      services_(services),
      commands_(commands),
      target_(target),
      boardData_(boardData),
      document_(protocol, values, commands, services),
      shown_(std::make_unique<TShownTabs>(*this)),
      session_(document_, *shown_, commands, services) {
  setObjectName("TFormProtocol");
  setWindowTitle(services_.UiText("FormProtocolCaption"));
  pcMessage = new QTabWidget(this);
  pcMessage->setObjectName("pcMessage");
  pcMessage->setGeometry(5, kPagesTop, kMinimumWidth - 10, kPagesHeight);
  // The order of the three page builders sets the tab indexes: 0 emergency, 1 normal, 2 commands.
  // TabKind is stored and read back as such an index, so a changed order would reopen the wrong
  // tab.
  BuildMessageTab(Env, true);
  BuildMessageTab(Nomarl, false);
  tsEnv = Env.page;
  tsNomarl = Nomarl.page;
  BuildCommandsPage();
  BuildBelowPages();

  // Has to follow BuildBelowPages, because the width of the sign list comes from the left edge of
  // DataSend: with the button at 330 the list is 200 wide, with the button at 300 it is min(200,
  // 170) = 170 and ends 5 pixels before it.
  Label20 = new QLabel(services_.UiText("CBSignBoard"), this);
  Label20->setObjectName("Label20");
  CBDisplay = new QComboBox(this);
  CBDisplay->setObjectName("CBDisplay");
  Label20->setGeometry(10, kTargetRowTop + 4, 110, 20);
  // Up to the send buttons.
  CBDisplay->setGeometry(125, kTargetRowTop, std::min(200, DataSend->x() - 130), 26);

  // The panels are nested, the middle and small boards both inside PanelBoard, so moving or hiding
  // an outer panel takes the inner ones along. LayOutBoard gives them their sizes.
  PBoardSide = BlackPanel(this, "PBoardSide");
  PanelPreMain = BlackPanel(PBoardSide, "PanelPreMain");
  PanelBoard = BlackPanel(PanelPreMain, "PanelBoard");
  PanelMidBoard = BlackPanel(PanelBoard, "PanelMidBoard");
  PanelSmlBoard = BlackPanel(PanelBoard, "PanelSmlBoard");
  // Connected only now, because adding the first page already changes the current tab and tsShow
  // touches buttons and panels that did not exist then.
  connect(pcMessage, &QTabWidget::currentChanged, this, &TFormProtocol::tsShow);
  connect(&session_, &TConsoleSession::changed, this, &TFormProtocol::ShowRun);
  FormCreate();
}

// Defined here, where TShownTabs is a complete type, as deleting it through a unique_ptr requires.
TFormProtocol::~TFormProtocol() = default;

// Fills the commands page from top to bottom: the grid of command groups, the two setup buttons,
// the power and clock buttons, and the clock label. It must run before FormCreate, which fills the
// clear list through FillPageCombos and shows or hides the storage control.
void TFormProtocol::BuildCommandsPage() {
  tsETC = new QWidget;
  tsETC->setObjectName("tsETC");
  pcMessage->addTab(tsETC, services_.UiText("FormEntSetcbEnt3"));
  auto* page = new QVBoxLayout(tsETC);
  // Two groups a row: the memory commands, then the background image beside the storage control,
  // and the signal outputs under it.
  auto* memory = new QGridLayout;
  int memoryCell = 0;
  // Makes one group of a list and a send button and assigns both to the members passed by
  // reference. The cell count places them two a row: cell 0 at (0,0), cell 1 at (0,1), cell 2 at
  // (1,0). Cell (1,1) stays free for the storage control, which covers rows 1 and 2 of the right
  // column.
  auto group = [&](const char* name, const char* key, QComboBox*& combo, const char* comboName, QPushButton*& button,
                   const char* buttonName) {
    auto* box = new QGroupBox(services_.UiText(key), tsETC);
    box->setObjectName(name);
    auto* v = new QHBoxLayout(box);
    combo = Combo(box, comboName);
    button = new QPushButton(services_.UiText("FormServerDataTimeBtnSend"), box);
    button->setObjectName(buttonName);
    v->addWidget(combo);
    v->addWidget(button);
    memory->addWidget(box, memoryCell / 2, memoryCell % 2);
    ++memoryCell;
    return box;
  };
  gbMemClear = group("gbMemClear", "FormProtocolLabel20", cbMsgMemClear, "cbMsgMemClear", BMemClear, "BMemClear");
  gbMemInput = group("gbMemInput", "FormProtocolLabel21", cbMsgInput, "cbMsgInput", BInput, "BInput");
  gbBGImage = group("gbBGImage", "FormProtocolLabel22", cbBGISelect, "cbBGISelect", BBGImage, "BBGImage");
  // The list starts at 1, so a count of 3 registered pages is item 2. A count of 0 asks for -1,
  // which Fill turns into the first item.
  Fill(cbMsgInput, NumberItems(1, kConsolePages), document_.RegisteredPageCount() - 1);
  // The extra first item moves the numbers up by one, so the index equals the number shown: index
  // 5 is background 5, and index 0 is the extra item.
  Fill(cbBGISelect, QStringList{services_.UiText("FormEntEffect15")} + NumberItems(1, 255), 0);
  connect(BMemClear, &QPushButton::clicked, this, [this] { BMemClearClick(BMemClear); });
  connect(BInput, &QPushButton::clicked, this, [this] { BMemClearClick(BInput); });
  connect(BBGImage, &QPushButton::clicked, this, [this] { BMemClearClick(BBGImage); });

  QGridLayout* groups = memory;
  gbSync = new QGroupBox(services_.UiText("FormKELMSetupButton3"), tsETC);
  gbSync->setObjectName("gbSync");
  auto* sync = new QGridLayout(gbSync);
  TeLabel22 = new QLabel("1.", gbSync);
  TeLabel23 = new QLabel("2.", gbSync);
  cbSoundSec1 = new QComboBox(gbSync);
  cbSoundSec2 = new QComboBox(gbSync);
  SLabel1 = new QLabel(services_.UiText("FormKELMSetupLabel3"), gbSync);
  SLabel2 = new QLabel(services_.UiText("FormKELMSetupLabel4"), gbSync);
  for (QComboBox* combo : {cbSoundSec1, cbSoundSec2}) {
    // A typed output is possible, so the current index cannot be trusted to match the text;
    // SendSyncClick looks the text up before it sends.
    combo->setEditable(true);
    combo->addItems(SignalOutputItems());
    combo->setCurrentIndex(0);
  }
  cbSoundSec1->setObjectName("cbSoundSec1");
  cbSoundSec2->setObjectName("cbSoundSec2");
  SendSync = new QPushButton(services_.UiText("FormServerDataTimeBtnSend"), gbSync);
  SendSync->setObjectName("SendSync");
  sync->addWidget(TeLabel22, 0, 0);
  sync->addWidget(cbSoundSec1, 0, 1);
  sync->addWidget(SLabel1, 0, 2);
  sync->addWidget(TeLabel23, 1, 0);
  sync->addWidget(cbSoundSec2, 1, 1);
  sync->addWidget(SLabel2, 1, 2);
  sync->addWidget(SendSync, 2, 1, 1, 2);
  groups->addWidget(gbSync, 2, 0);

  const TSaveControlGroup save = BuildSaveControlGroup(services_, tsETC, QBoxLayout::TopToBottom);
  RGSaveControl = save.group;
  rbChange = save.change;
  rbClear = save.clear;
  SendSaveControl = save.send;
  groups->addWidget(RGSaveControl, 1, 1, 2, 1);
  page->addLayout(groups);

  auto* setup = new QHBoxLayout;
  const int multiComm = commands_.Settings().MultiComm;
  // The captions follow the mode that holds while the page is built; they are not chosen again
  // afterwards.
  BComPort = new QPushButton(services_.UiText(multiComm == 1 ? "MenuSignMulti" : "MenuPort"), tsETC);
  BKELMSize = new QPushButton(services_.UiText(multiComm == 2 ? "MenuProgramSeting2" : "MenuProgramSeting"), tsETC);
  BComPort->setObjectName("BComPort");
  BKELMSize->setObjectName("BKELMSize");
  setup->addWidget(BComPort);
  setup->addWidget(BKELMSize);
  page->addLayout(setup);

  auto* power = new QGridLayout;
  BitBtnPowerLEDOn = new QPushButton(services_.UiText("BtnPowerLEDOn"), tsETC);
  BitBtnPowerLEDOff = new QPushButton(services_.UiText("BtnPowerLEDOff"), tsETC);
  BitBtnSyncLED = new QPushButton(services_.UiText("BtnSyncLED"), tsETC);
  BKELMTime = new QPushButton(services_.UiText("FormKELMSetupButton2"), tsETC);
  BitBtnPowerLEDOn->setObjectName("BitBtnPowerLEDOn");
  BitBtnPowerLEDOff->setObjectName("BitBtnPowerLEDOff");
  BitBtnSyncLED->setObjectName("BitBtnSyncLED");
  BKELMTime->setObjectName("BKELMTime");
  power->addWidget(BitBtnPowerLEDOn, 0, 0);
  power->addWidget(BitBtnPowerLEDOff, 0, 1);
  power->addWidget(BitBtnSyncLED, 1, 0);
  power->addWidget(BKELMTime, 1, 1);
  page->addLayout(power);

  Label25 = new QLabel(tsETC);
  Label25->setObjectName("Label25");
  Label25->setAlignment(Qt::AlignCenter);
  // Without this the label would not paint the black Window colour of its palette.
  Label25->setAutoFillBackground(true);
  QPalette clock = Label25->palette();
  clock.setColor(QPalette::Window, Qt::black);
  clock.setColor(QPalette::WindowText, Qt::red);
  Label25->setPalette(clock);
  QFont bold = Label25->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 4);
  Label25->setFont(bold);
  Label25->setMinimumHeight(40);
  page->addWidget(Label25);
  page->addStretch();

  connect(SendSaveControl, &QPushButton::clicked, this, &TFormProtocol::SendSaveControlClick);
  connect(SendSync, &QPushButton::clicked, this, &TFormProtocol::SendSyncClick);
  connect(BitBtnPowerLEDOn, &QPushButton::clicked, this, &TFormProtocol::BitBtnPowerLEDOnClick);
  connect(BitBtnPowerLEDOff, &QPushButton::clicked, this, &TFormProtocol::BitBtnPowerLEDOffClick);
  connect(BitBtnSyncLED, &QPushButton::clicked, this, &TFormProtocol::BitBtnSyncLEDClick);
  connect(BKELMTime, &QPushButton::clicked, this, &TFormProtocol::BKELMTimeClick);
  connect(BComPort, &QPushButton::clicked, this, &TFormProtocol::BComPortClick);
  connect(BKELMSize, &QPushButton::clicked, this, &TFormProtocol::BKELMSizeClick);
}

// Brings the freshly built controls to the stored state. The order counts: the page list needs a
// current page before the normal section can be shown, and the board view needs its size before
// the tab decides what is visible.
void TFormProtocol::FormCreate() {
  // The lists were built: nothing is edited before the first sections are shown.
  Env.edited = Env.textEdited = Nomarl.edited = Nomarl.textEdited = false;
  // The last state: the tab, the emergency section, the normal page and section.
  const TProtocolSettings& block = document_.Block();
  // Only 0 and 2 are taken as they are; every other value, for example 7, opens the normal tab.
  const int tab = block.TabKind == 0 ? 0 : block.TabKind == 2 ? 2 : 1;
  {
    // The tab is set silently because the sections are not loaded yet; tsShow is called by hand at
    // the end instead.
    const QSignalBlocker quiet(pcMessage);
    pcMessage->setCurrentIndex(tab);
  }
  // Checking a radio button from code fires toggled but not clicked, and the handlers hang on
  // clicked, so the section has to be loaded by the call that follows. A stored number other than
  // 1 or 2 gives section 0.
  Env.rbNo[block.BlockNo == 1 ? 1 : block.BlockNo == 2 ? 2 : 0]->setChecked(true);
  rbTextNoRoadClick();
  // Must come before the normal section is shown: rbTextNoRoad2Click returns early when the page
  // list has no current page.
  FillPageCombos();
  Nomarl.rbNo[block.BlockNo2 == 1 ? 1 : block.BlockNo2 == 2 ? 2 : 0]->setChecked(true);
  rbTextNoRoad2Click();
  Edit5->setText(QString::number(document_.Values().SendingDelay));
  Edit6->setText(QString::number(document_.Values().SendingCycle));
  Edit5->setAlignment(Qt::AlignRight);
  Edit6->setAlignment(Qt::AlignRight);
  const TConsoleSettings settings = commands_.Settings();
  const bool signList = settings.MultiComm == 1;
  Label20->setVisible(signList);
  CBDisplay->setVisible(signList);
  if (signList) CopySignCombo();
  RGSaveControl->setVisible(settings.SaveControl);
  // The PC clock until a board's clock arrives, its weekday in the UI language as the board's is.
  Label25->setText(ClockWithWeekday(QDateTime::currentDateTime(), WeekdayNames(services_)));
  // Without board data nothing is connected and the label keeps the time at which the console was
  // opened.
  if (boardData_) connect(&boardData_->events, &TBoardEvents::clock, Label25, &QLabel::setText, Qt::UniqueConnection);
  LayOutBoard(settings);
  // Sets the visibility for the tab chosen above, whose change signal was blocked.
  tsShow(pcMessage->currentIndex());
}

// Copies the entries and the choice of the main target. Filling an empty combo selects its first
// item by itself, so an index out of range must be turned into -1 here, or the first sign would
// look chosen.
void TFormProtocol::CopySignCombo() {
  CBDisplay->clear();
  CBDisplay->addItems(target_.Entries());
  const int index = target_.Index();
  CBDisplay->setCurrentIndex(index >= 0 && index < CBDisplay->count() ? index : -1);
}

void TFormProtocol::LayOutBoard(const TConsoleSettings& s) {
  // A zoom of 0 or less counts as 1, so the view never shrinks to nothing.
  const int zoom = std::max<int>(1, s.PreviewZoom);
  // A module is 16 dots wide and high. With 6 modules across and zoom 2 the width is (6 * 16 + 1)
  // * 2 = 194, and the outer panel gets 5 more, 199.
  const int w = (s.ModuleWidth * 16 + 1) * zoom, h = (s.ModuleHeight * 16 + 1) * zoom;
  PBoardSide->setGeometry(kBoardSideLeft, kBoardSideTop, w + 5, h + 5);
  PanelPreMain->setGeometry(0, 0, w, h);
  PanelBoard->setGeometry(0, 0, w, h);
  PanelMidBoard->setGeometry(0, 0, w, h);
  PanelMidBoard->hide();
  const int smlW = s.SmlBoardWidth * 16, smlH = s.SmlBoardHeight * 16;
  // The small board sits in the lower left corner: its top is the board height less its own
  // height.
  PanelSmlBoard->setGeometry(0, h - smlH, smlW, smlH);
  PanelSmlBoard->hide();
  const int height = PBoardSide->y() + PBoardSide->height() + 40;
  const int width = PBoardSide->width() > kMinimumWidth ? PBoardSide->width() + 10 : kMinimumWidth;
  // The left margin has to be counted as well: a board panel 535 wide leaves width at 540, but
  // needs 5 + 535 + 10 = 550. This value is never below width, so the maximum set below equals the
  // minimum and the window has a fixed size in both directions.
  const int minimumWidth = std::max(width, PBoardSide->x() + PBoardSide->width() + 10);
  setMinimumSize(minimumWidth, height);
  setMaximumSize(std::max(width, minimumWidth), height);
  resize(std::max(width, minimumWidth), height);
}

// Runs on each tab change and once from FormCreate. Stopping goes through a click on the repeat
// button, so it takes the same path as the operator's own stop.
void TFormProtocol::tsShow(int page) {
  // A tab change stops a running repeat.
  if (session_.Repeating()) TotDataSend->click();
  // The commands page hides all that concerns a message. The repeat controls need the setting
  // ShowKelmProtoclTest besides a message tab in front.
  const bool messages = pcMessage->widget(page) != tsETC;
  for (QWidget* w : std::initializer_list<QWidget*>{DataSend, SpeedButtonPreview, NoteLabel, PBoardSide})
    w->setVisible(messages);
  const bool repeat = messages && commands_.Settings().ShowKelmProtoclTest != 0;
  for (QWidget* w : std::initializer_list<QWidget*>{Edit5, laAutoDelay, Edit6, laAutoCycle, TotDataSend})
    w->setVisible(repeat);
}

// Locks or frees the page around a board command. The buttons are switched one by one as well as
// the dialog: a child disabled by itself stays disabled when its parent is enabled again, so both
// have to be undone. The window comes to the front in both cases.
void TFormProtocol::EnableCommands(bool enable) {
  for (QWidget* w : std::initializer_list<QWidget*>{SendSync, SendSaveControl, BitBtnPowerLEDOn, BitBtnPowerLEDOff,
                                                   BitBtnSyncLED, BKELMTime, BMemClear, BInput, BBGImage})
    w->setEnabled(enable);
  setEnabled(enable);
  raise();
  activateWindow();
}

// Gives both the row and its text. When the sign list was not filled, as in the modes without one,
// this is -1 and an empty text.
TTargetChoice TFormProtocol::Target() const { return {CBDisplay->currentIndex(), CBDisplay->currentText()}; }

// Supplies the pair of callbacks a command gets, the first locking the page and the second freeing
// it. Both hold this, so the dialog must outlive the command that uses them.
TWalkControls TFormProtocol::PageControls() {
  return {[this] { EnableCommands(false); }, [this] { EnableCommands(true); }};
}

// The current index is no use here, since after typing it can still be that of the item picked
// before. Spaces around the text are ignored, but letter case counts.
int TFormProtocol::OutputIndex(const QComboBox* combo) const {
  // A typed text counts as the item it names; -1 when it names none.
  return combo->findText(combo->currentText().trimmed(), Qt::MatchExactly);
}

// Uses its own pair instead of PageControls: it switches only the dialog and this one button and
// does not bring the window to the front.
void TFormProtocol::SendSaveControlClick() {
  commands_.MemoryControl(Target(), rbChange->isChecked(),
                          {[this] {
                             setEnabled(false);
                             SendSaveControl->setEnabled(false);
                           },
                           [this] {
                             setEnabled(true);
                             SendSaveControl->setEnabled(true);
                           }});
}

void TFormProtocol::SendSyncClick() {
  // A typed value the list does not hold has no setting of its own: the board would take it as
  // one short pulse, so nothing goes and the operator is told which output it was.
  int output = 1;
  // The count runs along with the two lists, so the notice names output 1 or 2. The first one not
  // found ends the click with the focus in it, so a payload is built only from two indexes of 0 or
  // more.
  for (QComboBox* combo : {cbSoundSec1, cbSoundSec2}) {
    if (OutputIndex(combo) < 0) {
      ShowNotice(services_, services_.UiText("ConsoleOutputNotListed").arg(output).arg(combo->currentText()));
      combo->setFocus();
      return;
    }
    ++output;
  }
  commands_.SetOutputs(Target(), SignalOutputsPayload(OutputIndex(cbSoundSec1), OutputIndex(cbSoundSec2)),
                       PageControls());
}

// These four commands differ only in the call they make; each gets the target on show at the click
// and the pair that locks and frees the page.
void TFormProtocol::BitBtnPowerLEDOnClick() { commands_.PowerOn(Target(), PageControls()); }
void TFormProtocol::BitBtnPowerLEDOffClick() { commands_.PowerOff(Target(), PageControls()); }
void TFormProtocol::BitBtnSyncLEDClick() { commands_.SetClock(Target(), PageControls()); }
void TFormProtocol::BKELMTimeClick() { commands_.ReadClock(Target(), PageControls()); }

// The setup window may have changed the signs or the mode, so the settings are read afresh and the
// list is copied again, which puts the selection back to that of the main target.
void TFormProtocol::BComPortClick() {
  commands_.OpenLinkSetup(this);
  if (commands_.Settings().MultiComm == 1) CopySignCombo();
  raise();
  activateWindow();
}

void TFormProtocol::BKELMSizeClick() {
  commands_.OpenBoardSize(this);
  LayOutBoard(commands_.Settings());  // the board as that window left it
  raise();
  activateWindow();
}

// ---------------------------------------------------------------------------------------------
// The message tabs

void TFormProtocol::BuildMessageTab(TMessageTab& t, bool emergency) {
  // Builds either message tab into the structure passed in. Both share the grid and the lists; the
  // differences are the repeat box, the first items of some lists and the object names, where the
  // normal tab adds a 2, as in eData and eData2.
  t.emergency = emergency;
  const QString n = emergency ? "" : "2";
  t.page = new QWidget;
  t.page->setObjectName(emergency ? "tsEnv" : "tsNomarl");
  pcMessage->addTab(t.page, services_.UiText(emergency ? "FormEntSetcbEnt" : "FormEntSetcbEnt2"));
  auto* grid = new QGridLayout(t.page);
  grid->setVerticalSpacing(2);
  int labelNo = 0;
  auto label = [&](const QString& key, bool pixel, int row, int column) {
    // The number in an object name is the count of calls so far, so the 18 captions made here
    // become Label1 to Label18 or TeLabel1 to TeLabel18. A call added in between would rename all
    // that follow; the other captions are named by hand.
    ++labelNo;
    auto* l = new QLabel(services_.UiText(key) + (pixel ? "(Pixel)" : ""), t.page);
    l->setObjectName(emergency ? QString("Label%1").arg(labelNo) : QString("TeLabel%1").arg(labelNo));
    l->setMinimumWidth(l->sizeHint().width());  // the captions are never cut; the fields give way
    grid->addWidget(l, row, column);
    return l;
  };
  auto combo = [&](const char* name, bool editable, int row, int column, int span = 1) {
    QComboBox* c = Combo(t.page, QString(name) + n, editable);
    // The fields give way to the captions: a combo may be narrower than its longest item.
    c->setMinimumContentsLength(4);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    grid->addWidget(c, row, column, 1, span);
    return c;
  };
  const int pages = document_.PageCount();
  const TConsoleSettings settings = commands_.Settings();
  label("FormProtocolLabel1", false, 0, 0);
  t.cbPageNo = combo("cbPageNo", false, 0, 1, 2);
  // An emergency message is chosen by section alone, so its page list is only for show.
  t.cbPageNo->setEnabled(!emergency);

  label("FormProtocolLabel2", false, 1, 0);
  t.rbTextNo = new QGroupBox(t.page);
  t.rbTextNo->setObjectName("rbTextNo" + n);
  auto* radios = new QHBoxLayout(t.rbTextNo);
  radios->setContentsMargins(2, 0, 2, 0);
  for (int i = 0; i < 3; ++i) {
    t.rbNo[i] = new QRadioButton(QString::number(i), t.rbTextNo);
    // The suffix comes before the number: rbNo1 to rbNo3 on the emergency tab, rbNo21 to rbNo23 on
    // the normal one.
    t.rbNo[i]->setObjectName(QString("rbNo%1%2").arg(n).arg(i + 1));
    radios->addWidget(t.rbNo[i]);
  }
  grid->addWidget(t.rbTextNo, 1, 1, 1, 2);

  label("FormProtocolLabel3", false, 2, 0);
  t.cbDispControl = combo("cbDispControl", false, 2, 1, 2);
  // The box exists on the emergency tab alone, so code shared by both tabs has to test the pointer
  // before using it.
  if (emergency) {
    t.cbRevRefeat = new QCheckBox(services_.UiText("FormProtocolLabel25"), t.page);
    t.cbRevRefeat->setObjectName("cbRevRefeat");
    grid->addWidget(t.cbRevRefeat, 8, 3, 1, 2);
  }
  label("FormProtocolLabel4", false, 3, 0);
  t.cbDispType = combo("cbDispType", false, 3, 1, 2);
  label("FormProtocolLabel5", false, 4, 0);
  t.cbCodeKind = combo("cbCodeKind", false, 4, 1, 2);
  label("FormProtocolLabel6", true, 5, 0);
  t.cbFontSize = combo("cbFontSize", false, 5, 1, 2);
  label("FormProtocolLabel7", false, 6, 0);
  t.cbEntEffect = combo("cbEntEffect", true, 6, 1, 2);
  label("FormProtocolLabel8", false, 8, 0);
  t.cbLasEffect = combo("cbLasEffect", true, 8, 1, 2);
  // The direction rows beside the effects.
  auto* entDirLabel = new QLabel(services_.UiText("FormMainGrid3"), t.page);
  entDirLabel->setObjectName(emergency ? "Label23" : "TeLabel19");
  grid->addWidget(entDirLabel, 7, 0);
  t.cbEntDirect = combo("cbEntDirect", true, 7, 1, 2);
  auto* lasDirLabel = new QLabel(services_.UiText("FormMainGrid3"), t.page);
  lasDirLabel->setObjectName(emergency ? "Label24" : "TeLabel20");
  grid->addWidget(lasDirLabel, 9, 0);
  t.cbLasDirect = combo("cbLasDirect", true, 9, 1, 2);
  label("FormProtocolLabel9", false, 10, 0);
  t.cbAssistEffect = combo("cbAssistEffect", false, 10, 1, 2);
  // The list has a single item and cannot be opened, so the index stored for it is 0.
  t.cbAssistEffect->setEnabled(false);
  label("FormProtocolLabel10", false, 11, 0);
  t.cbSpeed = combo("cbSpeed", true, 11, 1, 2);
  label("FormProtocolLabel11", false, 12, 0);
  t.cbDelay = combo("cbDelay", true, 12, 1, 2);

  label("FormProtocolLabel12", true, 0, 3);
  t.cbStartXPos = combo("cbStartXPos", false, 0, 4);
  label("FormProtocolLabel13", true, 1, 3);
  t.cbStartYPos = combo("cbStartYPos", false, 1, 4);
  label("FormProtocolLabel14", true, 2, 3);
  t.cbEndXPos = combo("cbEndXPos", false, 2, 4);
  label("FormProtocolLabel15", true, 3, 3);
  t.cbEndYPos = combo("cbEndYPos", false, 3, 4);
  label("FormProtocolLabel16", false, 4, 3);
  t.cbBGImage = combo("cbBGImage", false, 4, 4);
  label("FormProtocolLabel17", false, 5, 3);
  t.eColor = new QLineEdit("1", t.page);
  t.eColor->setObjectName("eColor" + n);
  grid->addWidget(t.eColor, 5, 4);
  t.bgColorLabel = label("FormProtocolLabel18", false, 6, 3);
  t.eBGColor = new QLineEdit("0", t.page);
  t.eBGColor->setObjectName("eBGColor" + n);
  grid->addWidget(t.eBGColor, 6, 4);
  auto* dataLabel = new QLabel(services_.UiText("FormProtocolLabel19"), t.page);
  dataLabel->setObjectName(emergency ? "Label19" : "TeLabel21");
  grid->addWidget(dataLabel, 7, 3);
  t.eData = new QTextEdit(t.page);
  t.eData->setObjectName("eData" + n);
  // Pasted text loses its formatting, since only the plain characters belong to the message.
  t.eData->setAcceptRichText(false);
  grid->addWidget(t.eData, 9, 3, 4, 2);

  // The lists.
  QStringList control{"Off", "On"};
  // Off, On and 98 numbers make 100 items, so the highest index is 99. That stays below 0x80, the
  // bit StoreTab adds for the repeat box.
  if (emergency) control += NumberItems(1, 98);
  Fill(t.cbDispControl, control, 0);
  const QString notUsed = services_.UiText("FormEntEffect15");
  if (emergency) Fill(t.cbPageNo, QStringList{notUsed} + NumberItems(0, pages - 1), 0);
  Fill(t.cbDispType, {"Normal", "Clear"}, 0);
  Fill(t.cbCodeKind, {services_.UiText("FormEntEffect19"), services_.UiText("FormEntEffect20")}, 0);
  Fill(t.cbFontSize, NumberItems(12, 64, 4), 0);
  Fill(t.cbEntEffect, settings.EffectNames.mid(0, 12), 0);
  // The extra first item shifts the exit list by one against the entry list. That does no harm,
  // because effects are stored and found by their text and not by their index.
  Fill(t.cbLasEffect, QStringList{settings.NoEffect} + settings.EffectNames.mid(0, 12), 0);
  // The direction lists start without items and show only a text; choosing an effect or opening
  // the list fills them.
  Fill(t.cbEntDirect, {}, -1);
  t.cbEntDirect->setEditText(settings.DirectionNames.value(0));
  Fill(t.cbLasDirect, {}, -1);
  t.cbLasDirect->setEditText(settings.NoEffect);
  Fill(t.cbAssistEffect, {notUsed}, 0);
  Fill(t.cbSpeed, settings.SpeedChoiceTexts, 0);
  Fill(t.cbDelay, settings.StayChoiceTexts, 1);
  // The position lists stay as the board was when the console opened.
  const QStringList xs = NumberItems(0, settings.ModuleWidth * 16, 4), ys = NumberItems(0, settings.ModuleHeight * 16, 4);
  Fill(t.cbStartXPos, xs, 0);
  Fill(t.cbEndXPos, xs, static_cast<int>(xs.size()) - 1);
  Fill(t.cbStartYPos, ys, 0);
  Fill(t.cbEndYPos, ys, static_cast<int>(ys.size()) - 1);
  Fill(t.cbBGImage, QStringList{notUsed} + NumberItems(1, 10), 0);

  // The effect and direction lists, the switches and the font size.
  QComboBox *ent = t.cbEntEffect, *entDir = t.cbEntDirect, *las = t.cbLasEffect, *lasDir = t.cbLasDirect;
  // Both signals are needed: currentTextChanged covers typing and a new choice, while activated
  // also comes when the item already on show is picked again, which puts the direction back to the
  // effect's default.
  connect(ent, &QComboBox::currentTextChanged, this, [=, this] { EffectChosen(ent, entDir, false); });
  connect(ent, &QComboBox::activated, this, [=, this] { EffectChosen(ent, entDir, false); });
  connect(las, &QComboBox::currentTextChanged, this, [=, this] { EffectChosen(las, lasDir, true); });
  connect(las, &QComboBox::activated, this, [=, this] { EffectChosen(las, lasDir, true); });
  // The lists are brought up to date just before they open, so a direction list offers what suits
  // the effect text of that moment, typed or picked.
  static_cast<TDropDownCombo*>(ent)->dropDown = [=, this] { EffectDropDown(ent); };
  static_cast<TDropDownCombo*>(las)->dropDown = [=, this] { EffectDropDown(las); };
  static_cast<TDropDownCombo*>(entDir)->dropDown = [=, this] { DirectionDropDown(ent, entDir, false); };
  static_cast<TDropDownCombo*>(lasDir)->dropDown = [=, this] { DirectionDropDown(las, lasDir, true); };
  for (QRadioButton* rb : t.rbNo)
    connect(rb, &QRadioButton::clicked, this, emergency ? &TFormProtocol::rbTextNoRoadClick : &TFormProtocol::rbTextNoRoad2Click);
  if (emergency) {
    connect(t.cbPageNo, &QComboBox::activated, this, &TFormProtocol::rbTextNoRoadClick);
    connect(t.cbFontSize, &QComboBox::currentIndexChanged, this, &TFormProtocol::cbFontSizeClick);
  } else {
    // Reacts to a change from code too, not only to the operator. FillPageCombos therefore fills
    // this list with signals blocked and leaves showing the section to its caller.
    connect(t.cbPageNo, &QComboBox::currentIndexChanged, this, &TFormProtocol::rbTextNoRoad2Click);
    connect(t.rbTextNo, &QGroupBox::clicked, this, &TFormProtocol::rbTextNo2Click);
    connect(t.cbFontSize, &QComboBox::currentIndexChanged, this, &TFormProtocol::cbFontSize2Click);
  }
  // Comes last, so that setting the texts and lists above marks nothing as edited.
  WatchEdits(t);
}

void TFormProtocol::WatchEdits(TMessageTab& t) {
  // Holds the tab by reference, so the tab must live as long as the connections. Once the text was
  // touched, textEdited stays set through later changes of other controls, until the edits are
  // stored.
  auto mark = [this, &t](bool text) {
    if (showing_) return;
    t.edited = true;
    t.textEdited = t.textEdited || text;
  };
  // The page list and the section buttons are left out on purpose: they choose which section is on
  // show and are no part of its content.
  for (QComboBox* c : {t.cbDispControl, t.cbDispType, t.cbCodeKind, t.cbFontSize, t.cbEntEffect, t.cbEntDirect,
                       t.cbLasEffect, t.cbLasDirect, t.cbAssistEffect, t.cbSpeed, t.cbDelay, t.cbStartXPos,
                       t.cbStartYPos, t.cbEndXPos, t.cbEndYPos, t.cbBGImage}) {
    // Picking an item changes the index, typing into an editable list changes only the text, so
    // both are watched.
    connect(c, &QComboBox::currentIndexChanged, this, [mark] { mark(false); });
    connect(c, &QComboBox::editTextChanged, this, [mark] { mark(false); });
  }
  if (t.cbRevRefeat) connect(t.cbRevRefeat, &QCheckBox::toggled, this, [mark] { mark(false); });
  for (QLineEdit* e : {t.eColor, t.eBGColor}) connect(e, &QLineEdit::textChanged, this, [mark] { mark(false); });
  connect(t.eData, &QTextEdit::textChanged, this, [mark] { mark(true); });
}

// Stores under the section the document still names as shown, so it must be called before
// ChooseSection, ChoosePage or a refill of the page list moves on. The text is saved only when it
// was itself edited; changes of the other controls go into the parameters alone.
void TFormProtocol::KeepEdits(TMessageTab& t) {
  if (!t.edited) return;
  const TConsoleSection at = document_.Shown(t.emergency);
  StoreTab(t, document_.Params(at));
  if (t.textEdited) document_.SaveSectionText(at, t.eData->toPlainText());  // a failure is logged
  t.edited = t.textEdited = false;
}

void TFormProtocol::BuildBelowPages() {
  SpeedButtonPreview = new QPushButton(services_.UiText("FormTextBtnSBPreview"), this);
  SpeedButtonPreview->setObjectName("SpeedButtonPreview");
  SpeedButtonPreview->setCheckable(true);
  // Usable once the owner installs the preview (SetPreviewMaker).
  SpeedButtonPreview->setEnabled(false);
  connect(SpeedButtonPreview, &QPushButton::clicked, this, &TFormProtocol::SpeedButtonPreviewClick);
  SpeedButtonPreview->setGeometry(10, kPreviewRowTop, std::max(80, SpeedButtonPreview->sizeHint().width()), 28);
  NoteLabel = new QLabel(services_.UiText("FormProtocolLabel23") + "\r\n" + services_.UiText("FormProtocolLabel24"), this);
  NoteLabel->setObjectName("NoteLabel");
  QFont small = NoteLabel->font();
  small.setPointSizeF(small.pointSizeF() * 0.75);
  NoteLabel->setFont(small);
  NoteLabel->setGeometry(95, kPreviewRowTop - 4, 270, 46);
  NoteLabel->setWordWrap(true);
  Edit5 = new QLineEdit(this);
  Edit6 = new QLineEdit(this);
  Edit5->setObjectName("Edit5");
  Edit6->setObjectName("Edit6");
  for (QLineEdit* e : {Edit5, Edit6}) e->setMaxLength(5);
  laAutoDelay = new QLabel("ms", this);
  laAutoCycle = new QLabel("x100ms", this);
  laAutoDelay->setObjectName("laAutoDelay");
  laAutoCycle->setObjectName("laAutoCycle");
  Edit5->setGeometry(370, kPreviewRowTop + 2, 45, 24);
  laAutoDelay->setGeometry(417, kPreviewRowTop + 4, 20, 20);
  Edit6->setGeometry(440, kPreviewRowTop + 2, 45, 24);
  laAutoCycle->setGeometry(487, kPreviewRowTop + 4, 50, 20);
  // In drive mode the same button is captioned as applying rather than sending.
  DataSend = new QPushButton(services_.UiText(commands_.DriveMode() ? "BtnApply" : "FormServerDataTimeBtnSend"), this);
  TotDataSend = new QPushButton(services_.UiText("MessageButton06"), this);
  BitBtnOk = new QPushButton(services_.UiText("MessageButton10"), this);
  DataSend->setObjectName("DataSend");
  TotDataSend->setObjectName("TotDataSend");
  BitBtnOk->setObjectName("BitBtnOk");
  // From the right edge, each as wide as its caption needs.
  int right = kMinimumWidth - 8;
  // With three captions that fit into 66 pixels the left edges become 532 - 66 = 466 for BitBtnOk,
  // then 464 - 66 = 398, then 396 - 66 = 330 for DataSend. A longer caption pushes the buttons to
  // its left further left and so narrows the sign list.
  for (QPushButton* b : {BitBtnOk, TotDataSend, DataSend}) {
    const int w = std::max(66, b->sizeHint().width());
    b->setGeometry(right - w, kTargetRowTop, w, 28);
    right -= w + 2;
  }
  connect(DataSend, &QPushButton::clicked, this, [this] { DataSendClick(DataSend); });
  connect(TotDataSend, &QPushButton::clicked, this, [this] { DataSendClick(TotDataSend); });
  connect(BitBtnOk, &QPushButton::clicked, this, &TFormProtocol::BitBtnOkClick);
}

// Refills both lists that depend on the number of pages, keeping their selection where it still
// exists. No signal fires, so a caller must show the section itself when the page may have
// changed.
void TFormProtocol::FillPageCombos() {
  const int pages = document_.PageCount();
  // An empty list, as at the start, falls back to the stored page. With 5 pages a page 7 is
  // brought down to 4.
  const int page = Nomarl.cbPageNo->currentIndex() >= 0 ? Nomarl.cbPageNo->currentIndex() : document_.Block().PageNo2;
  Fill(Nomarl.cbPageNo, NumberItems(0, pages - 1), std::min(page, pages - 1));
  const int clear = cbMsgMemClear->currentIndex();
  // The item for all pages comes first, so page p is item p + 1 and the last valid index equals
  // the number of pages.
  Fill(cbMsgMemClear, QStringList{services_.UiText("FormTransferOptionrbSelectAll")} + NumberItems(0, pages - 1),
       std::min(std::max(clear, 0), pages));
}

// Gives -1 when no button is checked, as before FormCreate has set one.
int TFormProtocol::SectionChosen(const TMessageTab& t) const {
  for (int i = 0; i < 3; ++i)
    if (t.rbNo[i]->isChecked()) return i;
  return -1;
}

// Copies the controls into m and changes nothing in the tab. Lists with a fixed meaning are stored
// by index, where no selection counts as 0; effects, directions, speed, stay and colours are
// stored as text.
void TFormProtocol::StoreTab(const TMessageTab& t, TConsoleMessageParams& m) const {
  auto index = [](const QComboBox* c) { return std::max(0, c->currentIndex()); };
  m.DispControl = index(t.cbDispControl);
  // The repeat box travels in the top bit: item 3 with the box checked is stored as 3 + 128 = 131.
  // ShowTab takes the two apart again.
  if (t.cbRevRefeat && t.cbRevRefeat->isChecked()) m.DispControl += 0x80;
  m.DispType = index(t.cbDispType);
  m.CodeKind = index(t.cbCodeKind);
  m.FontSize = index(t.cbFontSize);
  m.EntEffect = ThroughCodePage(t.cbEntEffect->currentText());
  m.EntDirect = ThroughCodePage(t.cbEntDirect->currentText());
  m.LasEffect = ThroughCodePage(t.cbLasEffect->currentText());
  m.LasDirect = ThroughCodePage(t.cbLasDirect->currentText());
  m.AssistEffect = index(t.cbAssistEffect);
  m.Speed = TrimRight(t.cbSpeed->currentText());
  m.Delay = TrimRight(t.cbDelay->currentText());
  m.StartXPos = index(t.cbStartXPos);
  m.StartYPos = index(t.cbStartYPos);
  m.EndXPos = index(t.cbEndXPos);
  m.EndYPos = index(t.cbEndYPos);
  m.BGImage = index(t.cbBGImage);
  m.Color = TrimRight(t.eColor->text());
  m.BGColor = TrimRight(t.eBGColor->text());
  m.Data = ThroughCodePage(platform::RichEditText(*t.eData->document()));
}

// Goes the opposite way to rbTextNoRoadClick: the controls are written into the section just
// chosen instead of being loaded from it.
void TFormProtocol::rbTextNoClick() {
  document_.ChooseSection(true, SectionChosen(Env));
  StoreTab(Env, document_.Params(document_.Shown(true)));
}

void TFormProtocol::rbTextNo2Click() {
  document_.ChooseSection(false, SectionChosen(Nomarl));
  const int page = Nomarl.cbPageNo->currentIndex();
  if (page < 0) return;  // the page list is being refilled
  document_.ChoosePage(page);
  StoreTab(Nomarl, document_.Params(document_.Shown(false)));
}

// Clearing and setting the text both fire textChanged, so callers hold showing_ set during this
// call, or the loaded text would count as typed.
void TFormProtocol::ShowSectionText(TMessageTab& t, const TConsoleSection& at) {
  t.eData->clear();
  t.eData->setPlainText(document_.SectionText(at));
}

// Loads a section into the controls. Section 0 of a page is recognised by address, so m and first
// must be references to the document's own entries; a copy of either would never count as the
// first section.
void TFormProtocol::ShowTab(TMessageTab& t, const TConsoleMessageParams& m, const TConsoleMessageParams& first) {
  const bool firstSection = &m == &first;
  // Removes the repeat bit on the emergency tab: 131 & 0x7F gives item 3, and the bit itself goes
  // to the box below. A value beyond the list selects the last item.
  t.cbDispControl->setCurrentIndex(std::clamp(t.emergency ? m.DispControl & 0x7F : m.DispControl, 0,
                                              t.cbDispControl->count() - 1));
  if (t.cbRevRefeat) {
    t.cbRevRefeat->setChecked(firstSection && (m.DispControl & 0x80));
    t.cbRevRefeat->setVisible(firstSection);
  }
  auto select = [](QComboBox* c, int i) { c->setCurrentIndex(std::clamp(i, 0, c->count() - 1)); };
  select(t.cbDispType, m.DispType);
  select(t.cbCodeKind, m.CodeKind);
  select(t.cbFontSize, m.FontSize);
  // Called by hand because selecting the font size already on show fires no signal, and the
  // background field must fit this section in any case.
  if (t.emergency) cbFontSizeClick();
  else cbFontSize2Click();
  // Passing through no selection makes the next one a change even when the same effect was on
  // show, so EffectChosen runs for it.
  if (t.emergency) t.cbEntEffect->setCurrentIndex(-1);
  SelectText(t.cbEntEffect, m.EntEffect);
  // The order is effect, offered directions, direction. EffectChosen leaves at most one direction
  // in the list, so the stored one could not be found before the full list is built here.
  DirectionDropDown(t.cbEntEffect, t.cbEntDirect, false);
  SelectText(t.cbEntDirect, m.EntDirect);
  if (t.emergency) t.cbLasEffect->setCurrentIndex(-1);
  SelectText(t.cbLasEffect, m.LasEffect);
  DirectionDropDown(t.cbLasEffect, t.cbLasDirect, true);
  SelectText(t.cbLasDirect, m.LasDirect);
  // A speed or stay that is no item: no item selected, the shown text stays.
  for (auto [combo, text] : {std::pair{t.cbSpeed, m.Speed}, std::pair{t.cbDelay, m.Delay}}) {
    const int i = combo->findText(text, Qt::MatchFixedString);
    if (i >= 0) {
      combo->setCurrentIndex(i);
    } else {
      // Selecting -1 empties the edit field, so the text on show is kept aside and put back.
      const QString shown = combo->currentText();
      combo->setCurrentIndex(-1);
      combo->setEditText(shown);
    }
  }
  select(t.cbStartXPos, m.StartXPos);
  select(t.cbStartYPos, m.StartYPos);
  select(t.cbEndXPos, m.EndXPos);
  select(t.cbEndYPos, m.EndYPos);
  // The background image and the stay belong to section 0.
  if (firstSection) select(t.cbBGImage, first.BGImage);
  t.cbBGImage->setEnabled(firstSection);
  t.cbDelay->setEnabled(firstSection);
  select(t.cbAssistEffect, m.AssistEffect);
  t.eColor->setText(TrimRight(m.Color));
  t.eBGColor->setText(TrimRight(m.BGColor));
}

// Leaves the section on show and loads the one now checked. KeepEdits comes first, because after
// ChooseSection the edits would be stored under the new section.
void TFormProtocol::rbTextNoRoadClick() {
  KeepEdits(Env);
  document_.ChooseSection(true, SectionChosen(Env));
  const TConsoleSection at = document_.ShowEmergency();
  // Restores the former value on leaving the function, after the last control is filled, so real
  // edits are noticed again from then on.
  const QScopedValueRollback showing(showing_, true);
  ShowTab(Env, document_.Params(at), document_.PageFirst(at));
  ShowSectionText(Env, at);
}

void TFormProtocol::rbTextNoRoad2Click() {
  // The section on show is the one of the block's numbers until they change here.
  KeepEdits(Nomarl);
  document_.ChooseSection(false, SectionChosen(Nomarl));
  // A page list being refilled has no page: the block stays untouched.
  const int page = Nomarl.cbPageNo->currentIndex();
  if (page < 0) return;
  // From here the new section is the one on show, and the next KeepEdits stores under it.
  const TConsoleSection at = document_.ShowNormal(page);
  const QScopedValueRollback showing(showing_, true);
  ShowTab(Nomarl, document_.Params(at), document_.PageFirst(at));
  ShowSectionText(Nomarl, at);
}

// With the first font size selected the background colour cannot be edited, and TShownTabs reports
// that no background applies. cbFontSize2Click keeps the same rule for the normal tab.
void TFormProtocol::cbFontSizeClick() {
  const bool on = Env.cbFontSize->currentIndex() != 0;
  Env.eBGColor->setEnabled(on);
  Env.bgColorLabel->setEnabled(on);
}

void TFormProtocol::cbFontSize2Click() {
  const bool on = Nomarl.cbFontSize->currentIndex() != 0;
  Nomarl.eBGColor->setEnabled(on);
  Nomarl.bgColorLabel->setEnabled(on);
}

// ---------------------------------------------------------------------------------------------
// The effect and direction lists

void TFormProtocol::EffectChosen(QComboBox* effect, QComboBox* direction, bool exitSide) {
  // Reduces the direction list to the effect's default direction, so a direction of the former
  // effect does not remain. The full choice is built later, when the list opens or a section is
  // loaded.
  const TConsoleSettings settings = commands_.Settings();
  // A text that is no effect name, such as the no-effect item or a half typed word, gives -1.
  const int group = static_cast<int>(settings.EffectNames.indexOf(effect->currentText()));
  const QSignalBlocker quiet(direction);
  direction->clear();
  const int d = EffectDirectionsOf(group).defaultDirection;
  // Without a default direction the exit list shows the no-effect text, while the entry list stays
  // empty.
  if (d >= 0) direction->addItem(settings.DirectionNames.value(d));
  else if (exitSide) direction->addItem(settings.NoEffect);
  direction->setCurrentIndex(direction->count() > 0 ? 0 : -1);
  if (direction->count() == 0) direction->setEditText("");
}

void TFormProtocol::DirectionDropDown(QComboBox* effect, QComboBox* direction, bool exitSide) {
  const TConsoleSettings settings = commands_.Settings();
  // Read before clear(), which would also wipe the text of an editable list.
  const QString shown = direction->currentText();
  const QSignalBlocker quiet(direction);
  direction->clear();
  const int group = EffectGroup(settings.EffectNames, effect->currentText());
  // Offers the directions of the effect now on show. When the text matches no effect, the exit
  // list gets the no-effect item as well.
  for (int d : EffectDirectionsOf(group).offered) direction->addItem(settings.DirectionNames.value(d));
  if (group < 0 && exitSide) direction->addItem(settings.NoEffect);
  // A direction still offered stays selected at its new place; otherwise the first one is taken,
  // or none when the list is empty.
  const int i = direction->findText(shown, Qt::MatchExactly);
  direction->setCurrentIndex(i >= 0 ? i : direction->count() > 0 ? 0 : -1);
  if (direction->count() == 0) direction->setEditText("");
}

void TFormProtocol::EffectDropDown(QComboBox* effect) {
  // Typing leaves the selected item behind, so the item matching the text is selected as the list
  // opens. A text that is no item is replaced by the first one.
  const int i = effect->findText(effect->currentText(), Qt::MatchExactly);
  effect->setCurrentIndex(i >= 0 ? i : 0);
}

// ---------------------------------------------------------------------------------------------
// Sending

void TFormProtocol::DataSendClick(QPushButton* sender) {
  // Serves both send buttons. Only the repeat button can stop a run; a press on the other one
  // during a run is refused by Send.
  const bool repeat = sender == TotDataSend;
  if (repeat && session_.Repeating()) {  // the stop: the running send sees its token cancelled
    session_.Stop();
    return;
  }
  if (!session_.Send(repeat)) return;  // a send runs already
  raise();
  activateWindow();
}

void TFormProtocol::ShowRun() {
  // Follows the session's changed signal. The repeat button itself is not disabled here, because a
  // second press on it is what ends a repeat.
  TotDataSend->setText(services_.UiText(session_.Repeating() ? "MessageButton20" : "MessageButton06"));
  // A stopped repeat frees the buttons at once, while its last section still goes.
  const bool idle = session_.State() != TConsoleRunState::Running;
  DataSend->setEnabled(idle);
  SendSaveControl->setEnabled(idle);
}

// ---------------------------------------------------------------------------------------------
// The memory commands

void TFormProtocol::BMemClearClick(QPushButton* sender) {
  // The button decides both the command and the list it reads; a button that is neither of the
  // first two counts as the background choice.
  const auto [command, list] = sender == BMemClear ? std::pair{TConsoleMemoryCommand::ClearMessages, cbMsgMemClear}
                               : sender == BInput  ? std::pair{TConsoleMemoryCommand::RegisterPages, cbMsgInput}
                                                   : std::pair{TConsoleMemoryCommand::ChooseBackground, cbBGISelect};
  // The list index is passed on as it is. In the clear list 0 means all pages and p + 1 means page
  // p.
  const TConsoleSession::TMemoryEnd end = session_.SendMemoryCommand(command, list->currentIndex(), PageControls());
  // Only a registration of pages can change how many there are, so after the other commands the
  // lists and the section on show stay as they are.
  if (!end.pagesRegistered) return;
  // The section on show was reset with its page: what was typed there goes with it.
  if (end.shownPageReset) Nomarl.edited = Nomarl.textEdited = false;
  // The marks had to be cleared before this point: rbTextNoRoad2Click starts with KeepEdits, which
  // would otherwise write the old typing over the reset section. The refill is silent, so that
  // call also has to load the section.
  FillPageCombos();
  rbTextNoRoad2Click();
}

// ---------------------------------------------------------------------------------------------
// Closing

void TFormProtocol::StoreTabKind() { document_.Block().TabKind = pcMessage->currentIndex(); }

// accept() leads on to done(), which keeps the edits, stops a running send and ends the preview.
void TFormProtocol::BitBtnOkClick() {
  StoreTabKind();
  accept();
}

void TFormProtocol::SetPreviewMaker(TConsolePreviewMaker maker) {
  previewMaker_ = std::move(maker);
  // An empty maker keeps the button disabled, so a press always finds something to build the
  // preview with.
  SpeedButtonPreview->setEnabled(static_cast<bool>(previewMaker_));
}

void TFormProtocol::SpeedButtonPreviewClick() {
  // The dialog's own flag decides, not the checked state of the button; UpdatePreview sets the
  // button to match it at the end.
  PreviewOn = !PreviewOn;
  preview_.reset();  // a press always starts from a fresh window (or none)
  PanelMidBoard->hide();
  PanelSmlBoard->hide();
  if (PreviewOn && previewMaker_) {
    TConsolePreviewEvents events;
    // Each new pass goes through UpdatePreview again, so it plays the message with the edits made
    // during the pass before.
    events.nextPass = [this] { UpdatePreview(); };
    // The preview window is kept here and goes only with the next press or when the dialog is
    // done, so its last picture can stay.
    events.ended = [this] {
      // The last picture stays on the board view, stopped.
      PreviewOn = false;
      SpeedButtonPreview->setChecked(false);
    };
    preview_ = previewMaker_(PanelBoard, std::move(events));
    PanelBoard->raise();
    PanelBoard->show();
  }
  // Needed for both directions: it starts the new window when the preview was turned on and clears
  // the board view when it was turned off.
  UpdatePreview();
}

void TFormProtocol::UpdatePreview() {
  // The commands tab shows no message: the normal tab's controls are the ones previewed.
  const bool emergency = pcMessage->currentWidget() == tsEnv;
  // Stores the tab on show into its section and then plays or stops, depending on PreviewOn. The
  // button, each new pass and done() come through here.
  TMessageTab& tab = Tab(emergency);
  // Section and page are chosen first, so that Shown names the one the controls belong to and the
  // parameters do not land in another section.
  document_.ChooseSection(emergency, SectionChosen(tab));
  if (!emergency) document_.ChoosePage(std::max(0, Nomarl.cbPageNo->currentIndex()));
  const TConsoleSection at = document_.Shown(emergency);
  TConsoleMessageParams& m = document_.Params(at);
  // StoreTab overwrites the stay with the list's text, so the former value is taken beforehand and
  // handed to KeepPageStay.
  const QString stay = m.Delay;
  StoreTab(tab, m);
  m.Data = platform::RichEditText(*tab.eData->document());  // as the rich edit gives it
  // Only section 0 takes the page's stay from its list.
  document_.KeepPageStay(at, stay);
  // Nothing is started from a section that could not be written.
  if (!document_.SaveSectionText(at, tab.eData->toPlainText())) return;
  // Parameters and text are both stored by now, so KeepEdits has nothing left to do for this tab.
  tab.edited = tab.textEdited = false;
  // There are three cases: on with a window plays a copy of the section's place and its
  // parameters, off stops and removes the window, and on without a window does nothing.
  if (PreviewOn && preview_) {
    preview_->Play({at.emergency, at.page, at.section, m});
  } else if (!PreviewOn) {
    if (preview_) preview_->Stop();
    PanelMidBoard->hide();
    PanelSmlBoard->hide();
    PanelBoard->raise();
    PanelBoard->show();
    preview_.reset();
  }
  SpeedButtonPreview->setChecked(PreviewOn);
}

// Common end for every way out. Both tabs are kept, since edits may wait in the one not in front.
// A second call stores no edits again, because the first cleared the marks.
void TFormProtocol::EndForClose() {
  StoreTabKind();
  KeepEdits(Env);
  KeepEdits(Nomarl);
  session_.Stop();  // a running send ends at its next test
}

void TFormProtocol::done(int result) {
  // Escape and the buttons come here, the close box through closeEvent: each ends a running send.
  EndForClose();
  if (PreviewOn) {
    // Set before the call, so that UpdatePreview takes its stopping branch instead of playing once
    // more.
    PreviewOn = false;  // the preview stops and its window goes before the console does
    UpdatePreview();
  }
  // Still needed after the block above: UpdatePreview returns early when the text cannot be saved,
  // and a preview that ended by itself has PreviewOn false with its window still held.
  preview_.reset();
  QDialog::done(result);
}

// The handler of QDialog, which would lead to done(), is not called, so the edits and the running
// send have to be dealt with here.
void TFormProtocol::closeEvent(QCloseEvent* event) {
  EndForClose();
  event->accept();
}
