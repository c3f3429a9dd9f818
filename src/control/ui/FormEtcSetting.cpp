/*
 * Lets the operator change the program language and start maintenance commands on the board, such
 * as filling the screen, deleting memory files and showing or hiding the display. The constructor
 * builds all groups, hides those not offered, sets the texts, connects the buttons and finally
 * loads the settings. Each command button hands commands_ a target taken from a sign list and a
 * pair of callbacks from Controls that lock and release the window around the work. Some choices
 * take effect through their own button, while BitBtnOkClick stores several of them on closing. The
 * fill colour lives in screenColour_, which the palette squares and the colour chooser both set.
 */
#include "control/ui/FormEtcSetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "control/LedModules.h"
#include "link/BoardLink.h"
#include "registry/BoardJob.h"

namespace {

// The names as the settings store them, so their spelling must stay. The first four positions
// match the entries of cbLanguage; the fifth has no entry there and is handled through
// carriedLanguage_.
const char* const kLanguageNames[] = {"korea", "english", "japan", "china", "arap"};
// Pixel measures of the palette. The chosen-colour square starts at 14 and ends at 40, so palette
// squares starting at 62 leave a gap after it.
constexpr int kSquareWidth = 26, kSquareHeight = 25, kPaletteLeft = 62;

struct TSquare {
  const char* name;
  QColor colour;
};
// The order must equal that of Squares(), because laSColorClick uses a label's position there as
// the index here. The names must equal those BuildScreenGroup searches for.
const TSquare kSquares[] = {
    {"laSBlack", QColor(0, 0, 0)},        {"laSRed", QColor(255, 0, 0)},     {"laSOrange", QColor(255, 128, 0)},
    {"laSYellow", QColor(255, 255, 0)},   {"laSGreen", QColor(0, 255, 0)},   {"laSBlue", QColor(0, 0, 255)},
    {"laSNavy", QColor(0, 0, 128)},       {"laSPurple", QColor(180, 84, 233)}, {"laSWhite", QColor(255, 255, 255)},
};

// A label paints no background of its own unless auto fill is on. The text turns white on pure
// black only, so that the S mark stays visible there.
void Paint(QLabel* label, const QColor& colour) {
  label->setAutoFillBackground(true);
  QPalette p = label->palette();
  p.setColor(QPalette::Window, colour);
  p.setColor(QPalette::WindowText, colour.rgb() == qRgb(0, 0, 0) ? Qt::white : Qt::black);
  label->setPalette(p);
}

// A scan of 1 or less reads as static; a scan of 16 is shown as 1/16.
QString DutyText(const TAppServices& services, int scan) {
  if (scan <= 1) return services.UiText("ControlNoticeStatic");
  return services.UiText("ControlNoticeDuty").arg(QString("1/%1").arg(scan));
}

}  // namespace

// An index outside the table, including the -1 of an empty selection, gives english.
QString TFormEtcSetting::LanguageNameOf(int index) {
  return index >= 0 && index < 5 ? kLanguageNames[index] : "english";
}

// An unknown name gives 1, the position of english, so both directions share the same fallback.
int TFormEtcSetting::LanguageIndexOf(const QString& name) {
  for (int i = 0; i < 5; ++i)
    if (name == kLanguageNames[i]) return i;
  return 1;
}

// The heading of a scan type's built-in notice: the duty its depth's list gives it and the boards
// it is for; empty where the notice has no heading.
QString TFormEtcSetting::NoticeText(const TAppServices& services, int programType, int displayType) {
  const int duty = ScanTypeDuty(programType, displayType);
  if (duty <= 0) return {};
  const char* boards = programType == 2 ? "ControlNoticeTwoColour" : programType == 24 ? "ControlNoticeFullColour" : "ControlNoticeBoards";
  // Both values go in with one call, so a percent sign inside the first text cannot be taken for
  // the place of the second.
  return services.UiText("ControlNoticeModules").arg(DutyText(services, duty), services.UiText(boards));
}

// Cuts the model line out of the scan type's name. The pitch is what stands between the first "-P"
// and the next D, and the last part is all that follows the first S: a name of the form M-P10D4S8
// would give 10 and 8.
QString TFormEtcSetting::ModelText(const TAppServices& services, int programType, int displayType) {
  const QStringList names = ScanTypeDisplayNames(programType);
  // Also covers the index -1 that an empty list reports.
  if (displayType < 0 || displayType >= names.size()) return "Model : ";
  const QString name = names[displayType];
  if (name.contains("HUB75")) return "Model : " + services.UiText("ControlModelHub75");
  const QString pitch = name.section("-P", 1).section('D', 0, 0);
  return "Model : " + services.UiText("ControlModelPitch").arg(pitch, name.section('S', 1));
}

// The builders run first because the layout, the hiding and the connections below use the widgets
// they create. FormCreate comes last, when texts and connections are in place, and fixes the
// window size from the result.
TFormEtcSetting::TFormEtcSetting(TControlContext context, QWidget* parent)
    : QDialog(parent), c_(context), commands_(context) {
  setObjectName("TFormEtcSetting");
  auto* column = new QVBoxLayout(this);
  BuildLanguageGroup();
  BuildMemoryGroup();
  BuildScreenGroup();
  BuildSmallGroups();
  BuildHiddenGroups();
  column->addWidget(rgLanguage);
  column->addWidget(gbKELMMemory);
  column->addWidget(gbScreen);
  column->addWidget(gbCRCCheck);
  column->addWidget(gbDSC);
  column->addWidget(gbDispType);
  column->addWidget(gbCRC);
  column->addWidget(gbSignAddr);
  auto* target = new QHBoxLayout;
  Label6 = new QLabel(this);
  CBDisplay2 = new QComboBox(this);
  Label6->setObjectName("Label6");
  CBDisplay2->setObjectName("CBDisplay2");
  target->addWidget(Label6);
  target->addWidget(CBDisplay2, 1);
  column->addLayout(target);
  BitBtnOk = new QPushButton(this);
  BitBtnOk->setObjectName("BitBtnOk");
  column->addWidget(BitBtnOk, 0, Qt::AlignHCenter);

  // The removable-drive mode keeps only the language and the display type.
  const bool drive = DriveMode(c_.link);
  for (QGroupBox* g : {gbKELMMemory, gbScreen, gbCRCCheck, gbDSC}) g->setVisible(!drive);
  // Hidden in both modes, yet built and filled all the same: BitBtnOkClick still reads cbDispType,
  // cbDispColor and cbCRC from these groups.
  gbDispType->hide();
  TntPanel1->hide();
  gbCRC->hide();
  gbSignAddr->hide();
  ApplyTexts();

  connect(BtnLangType, &QPushButton::clicked, this, &TFormEtcSetting::BtnLangTypeClick);
  connect(BtnDispType, &QPushButton::clicked, this, &TFormEtcSetting::BtnDispTypeClick);
  connect(BtnKELMMemory, &QPushButton::clicked, this, &TFormEtcSetting::BtnKELMMemoryClick);
  // Shares its slot with BtnKELMMemory; the slot tells the two apart by sender(). BtnCRC and
  // BtnReadCRC are handled in the same way.
  connect(BDRCCon, &QPushButton::clicked, this, &TFormEtcSetting::BtnKELMMemoryClick);
  connect(BtnSignAddr, &QPushButton::clicked, this, &TFormEtcSetting::BtnSignAddrClick);
  connect(BtnCRC, &QPushButton::clicked, this, &TFormEtcSetting::BtnCRCClick);
  connect(BtnReadCRC, &QPushButton::clicked, this, &TFormEtcSetting::BtnCRCClick);
  connect(BClearCon, &QPushButton::clicked, this, &TFormEtcSetting::BClearConClick);
  connect(BCRCCon, &QPushButton::clicked, this, &TFormEtcSetting::BCRCConClick);
  connect(BitBtnOk, &QPushButton::clicked, this, &TFormEtcSetting::BitBtnOkClick);
  // This signal also follows changes made by code, so the notice and model lines keep up with the
  // list. The two connections below use activated, which only the operator causes, so refilling
  // the lists neither resets the palette nor drops the carried language.
  connect(cbDispType, &QComboBox::currentIndexChanged, this, &TFormEtcSetting::cbDispTypeClick);
  connect(cbProgramType, &QComboBox::activated, this, &TFormEtcSetting::cbProgramTypeChange);
  // Once the operator picks an entry, the language without an entry is given up and the list alone
  // decides.
  connect(cbLanguage, &QComboBox::activated, this, [this] { carriedLanguage_ = -1; });
  FormCreate();
}

TFormEtcSetting::~TFormEtcSetting() = default;

void TFormEtcSetting::BuildLanguageGroup() {
  rgLanguage = new QGroupBox(this);
  rgLanguage->setObjectName("rgLanguage");
  auto* row = new QHBoxLayout(rgLanguage);
  Label5 = new QLabel(rgLanguage);
  cbLanguage = new QComboBox(rgLanguage);
  cbLanguage->setObjectName("cbLanguage");
  // The order must follow kLanguageNames, because the entry index is used directly as the table
  // index.
  cbLanguage->addItems({"Korean", "English", "Japanese", "Chinese"});
  BtnLangType = new QPushButton(rgLanguage);
  BtnLangType->setObjectName("BtnLangType");
  row->addWidget(Label5);
  row->addWidget(cbLanguage, 1);
  row->addWidget(BtnLangType);
}

// The list stays empty here; FillTextCombos gives it its entries in the current language.
void TFormEtcSetting::BuildMemoryGroup() {
  gbKELMMemory = new QGroupBox(this);
  gbKELMMemory->setObjectName("gbKELMMemory");
  auto* row = new QHBoxLayout(gbKELMMemory);
  cbKELMMemory = new QComboBox(gbKELMMemory);
  cbKELMMemory->setObjectName("cbKELMMemory");
  BtnKELMMemory = new QPushButton(gbKELMMemory);
  BtnKELMMemory->setObjectName("BtnKELMMemory");
  row->addWidget(cbKELMMemory, 1);
  row->addWidget(BtnKELMMemory);
}

// The squares are placed by coordinates instead of a layout because cbProgramTypeChange later
// hides some and closes the gaps by moving the rest.
void TFormEtcSetting::BuildScreenGroup() {
  gbScreen = new QGroupBox(this);
  gbScreen->setObjectName("gbScreen");
  auto* grid = new QGridLayout(gbScreen);
  gbScreenColor = new QGroupBox(gbScreen);
  gbScreenColor->setObjectName("gbScreenColor");
  // Nine squares of 26 from 62 on end at 296; the margin of 12 makes the width 308.
  const int paletteWidth = kPaletteLeft + 9 * kSquareWidth + 12;
  gbScreenColor->setMinimumSize(paletteWidth, kSquareHeight + 34);
  laScreenColor = new QLabel(gbScreenColor);
  laScreenColor->setObjectName("laScreenColor");
  laScreenColor->setGeometry(14, 24, kSquareWidth, kSquareHeight);
  laScreenColor->setFrameShape(QFrame::Box);
  laScreenColor->setCursor(Qt::PointingHandCursor);
  // A label has no click signal, so this one and the squares below report their mouse releases
  // through eventFilter.
  laScreenColor->installEventFilter(this);
  int x = kPaletteLeft;
  for (const TSquare& s : kSquares) {
    auto* square = new QLabel(gbScreenColor);
    square->setObjectName(s.name);
    square->setAlignment(Qt::AlignCenter);
    square->setGeometry(x, 24, kSquareWidth, kSquareHeight);
    square->setCursor(Qt::PointingHandCursor);
    square->installEventFilter(this);
    Paint(square, s.colour);
    x += kSquareWidth;
  }
  // The members are found by object name. A name missing from kSquares would leave a null pointer,
  // which the code below and Squares() do not expect.
  laSBlack = gbScreenColor->findChild<QLabel*>("laSBlack");
  laSRed = gbScreenColor->findChild<QLabel*>("laSRed");
  laSOrange = gbScreenColor->findChild<QLabel*>("laSOrange");
  laSYellow = gbScreenColor->findChild<QLabel*>("laSYellow");
  laSGreen = gbScreenColor->findChild<QLabel*>("laSGreen");
  laSBlue = gbScreenColor->findChild<QLabel*>("laSBlue");
  laSNavy = gbScreenColor->findChild<QLabel*>("laSNavy");
  laSPurple = gbScreenColor->findChild<QLabel*>("laSPurple");
  laSWhite = gbScreenColor->findChild<QLabel*>("laSWhite");
  // The S marks the chosen square. It must agree with the colour set on the next line, as the two
  // are kept separately.
  laSBlack->setText("S");
  SetScreenColour(Qt::black);

  gbProgramType = new QGroupBox(gbScreen);
  gbProgramType->setObjectName("gbProgramType");
  auto* depth = new QHBoxLayout(gbProgramType);
  cbProgramType = new QComboBox(gbProgramType);
  cbProgramType->setObjectName("cbProgramType");
  depth->addWidget(cbProgramType);
  BClearCon = new QPushButton(gbScreen);
  BClearCon->setObjectName("BClearCon");
  grid->addWidget(gbScreenColor, 0, 0, 1, 2);
  grid->addWidget(gbProgramType, 1, 0);
  grid->addWidget(BClearCon, 1, 1, Qt::AlignBottom);
}

// Builds the CRC option and the show or hide choice. The two radio buttons exclude each other
// because they share gbDSC as parent.
void TFormEtcSetting::BuildSmallGroups() {
  gbCRCCheck = new QGroupBox(this);
  gbCRCCheck->setObjectName("gbCRCCheck");
  auto* crc = new QHBoxLayout(gbCRCCheck);
  cbCRCCheck = new QCheckBox("CRC 16", gbCRCCheck);
  cbCRCCheck->setObjectName("cbCRCCheck");
  BCRCCon = new QPushButton(gbCRCCheck);
  BCRCCon->setObjectName("BCRCCon");
  crc->addWidget(cbCRCCheck, 1);
  crc->addWidget(BCRCCon);

  gbDSC = new QGroupBox("KELM Display Screen Control", this);
  gbDSC->setObjectName("gbDSC");
  auto* dsc = new QHBoxLayout(gbDSC);
  rbShow = new QRadioButton(gbDSC);
  rbHide = new QRadioButton(gbDSC);
  rbShow->setObjectName("rbShow");
  rbHide->setObjectName("rbHide");
  BDRCCon = new QPushButton(gbDSC);
  BDRCCon->setObjectName("BDRCCon");
  dsc->addWidget(rbShow);
  dsc->addWidget(rbHide);
  dsc->addStretch();
  dsc->addWidget(BDRCCon);
}

// Builds the groups the constructor hides. Their lists must exist before FormCreate runs, which
// fills them and sets their selections.
void TFormEtcSetting::BuildHiddenGroups() {
  gbDispType = new QGroupBox(this);
  gbDispType->setObjectName("gbDispType");
  auto* disp = new QGridLayout(gbDispType);
  TntLabel1 = new QLabel("Display Type :", gbDispType);
  TntLabel2 = new QLabel(c_.services.UiText("ControlColourOrder"), gbDispType);
  cbDispType = new QComboBox(gbDispType);
  cbDispColor = new QComboBox(gbDispType);
  cbDispType->setObjectName("cbDispType");
  cbDispColor->setObjectName("cbDispColor");
  TntPanel2 = new QFrame(gbDispType);
  laNotice = new QLabel(c_.services.UiText("ControlNotice"), TntPanel2);
  laNotice->setObjectName("laNotice");
  TntPanel1 = new QFrame(gbDispType);
  laModel = new QLabel("Model :", TntPanel1);
  laModel->setObjectName("laModel");
  (new QVBoxLayout(TntPanel2))->addWidget(laNotice);
  (new QVBoxLayout(TntPanel1))->addWidget(laModel);
  BtnDispType = new QPushButton(gbDispType);
  BtnDispType->setObjectName("BtnDispType");
  disp->addWidget(TntLabel1, 0, 0);
  disp->addWidget(cbDispType, 0, 1);
  disp->addWidget(TntLabel2, 1, 0);
  disp->addWidget(cbDispColor, 1, 1);
  disp->addWidget(TntPanel2, 2, 0, 1, 2);
  disp->addWidget(TntPanel1, 3, 0, 1, 2);
  disp->addWidget(BtnDispType, 4, 1);

  gbCRC = new QGroupBox(this);
  gbCRC->setObjectName("gbCRC");
  auto* info = new QGridLayout(gbCRC);
  cbCRC = new QComboBox(gbCRC);
  cbCRC->setObjectName("cbCRC");
  BtnCRC = new QPushButton(gbCRC);
  BtnReadCRC = new QPushButton(gbCRC);
  BtnCRC->setObjectName("BtnCRC");
  BtnReadCRC->setObjectName("BtnReadCRC");
  laCRC = new QLabel(gbCRC);
  laCRC->setObjectName("laCRC");
  QPalette red = laCRC->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  laCRC->setPalette(red);
  Label9 = new QLabel(gbCRC);
  CBDisplay4 = new QComboBox(gbCRC);
  CBDisplay4->setObjectName("CBDisplay4");
  info->addWidget(cbCRC, 0, 0);
  info->addWidget(BtnCRC, 0, 1);
  info->addWidget(BtnReadCRC, 0, 2);
  info->addWidget(laCRC, 1, 0);
  info->addWidget(Label9, 2, 0);
  info->addWidget(CBDisplay4, 2, 1, 1, 2);

  gbSignAddr = new QGroupBox(this);
  gbSignAddr->setObjectName("gbSignAddr");
  auto* addr = new QGridLayout(gbSignAddr);
  Label7 = new QLabel(gbSignAddr);
  eSignAddr = new QLineEdit("0", gbSignAddr);
  eSignAddr->setObjectName("eSignAddr");
  BtnSignAddr = new QPushButton(gbSignAddr);
  BtnSignAddr->setObjectName("BtnSignAddr");
  Label8 = new QLabel(gbSignAddr);
  CBDisplay3 = new QComboBox(gbSignAddr);
  CBDisplay3->setObjectName("CBDisplay3");
  addr->addWidget(Label7, 0, 0);
  addr->addWidget(eSignAddr, 0, 1);
  addr->addWidget(BtnSignAddr, 0, 2);
  addr->addWidget(Label8, 1, 0);
  addr->addWidget(CBDisplay3, 1, 1, 1, 2);
}

// Sets the captions that follow the language. It runs at construction and again after a language
// change; list entries are left to FillTextCombos, since refilling a list loses its selection.
void TFormEtcSetting::ApplyTexts() {
  TAppServices& t = c_.services;
  setWindowTitle(t.UiText("FormEtcSetingCaption"));
  rgLanguage->setTitle(t.UiText("FormSignSetingrgLanguage"));
  gbDispType->setTitle(t.UiText("FormSignSetinggbDispType"));
  gbSignAddr->setTitle(t.UiText("FormSignSetinggbSignAddr"));
  gbCRC->setTitle(t.UiText("FormEtcSetingInforCaption"));
  gbKELMMemory->setTitle(t.UiText("FormEtcSetingKELMMemory"));
  Label5->setText(t.UiText("FormSignSetingLabel3"));
  Label7->setText(t.UiText("FormSignSetingLabel4"));
  Label6->setText(t.UiText("CBSignBoard"));
  Label8->setText(t.UiText("CBSignBoard"));
  Label9->setText(t.UiText("CBSignBoard"));
  // In removable-drive mode the command buttons read as apply, otherwise as send.
  const QString send = t.UiText(DriveMode(c_.link) ? "BtnApply" : "FormServerDataTimeBtnSend");
  for (QPushButton* b : {BtnDispType, BtnKELMMemory, BtnSignAddr, BClearCon}) b->setText(send);
  for (QPushButton* b : {BtnLangType, BCRCCon, BDRCCon}) b->setText(t.UiText("BtnApply"));
  BtnCRC->setText(t.UiText("FormServerDataTimeBtnSend"));
  BtnReadCRC->setText(t.UiText("MessageButton15"));
  BitBtnOk->setText(t.UiText("MessageButton10"));
  gbScreen->setTitle(t.UiText("FormEtcSetingScreen"));
  gbScreenColor->setTitle(t.UiText("FormEtcSetingColor"));
  gbProgramType->setTitle(t.UiText("FormEtcSetingProgramType"));
  rbShow->setText(t.UiText("FormEtcSetingShow"));
  rbHide->setText(t.UiText("FormEtcSetingHide"));
}

// Refills the lists whose entries are translated. Clearing drops the selection, so the memory
// choice is saved first when keepMemoryChoice is set; on the first call the list is still empty
// and entry 0 is taken.
void TFormEtcSetting::FillTextCombos(bool keepMemoryChoice) {
  TAppServices& t = c_.services;
  cbCRC->clear();
  cbCRC->addItems({t.UiText("FormEtcSetingItem1"), t.UiText("FormEtcSetingItem2")});
  cbCRC->setCurrentIndex(c_.settings.InfoDisplayChoice);
  const int memory = keepMemoryChoice ? cbKELMMemory->currentIndex() : 0;
  cbKELMMemory->clear();
  cbKELMMemory->addItems({t.UiText("FormEtcSetingItem5"), t.UiText("FormEtcSetingItem6")});
  cbKELMMemory->setCurrentIndex(memory);
  cbProgramType->clear();
  // The second entry must come from the same text key that BClearConClick compares with, as it is
  // recognised by its text.
  cbProgramType->addItems({FillDepthName(c_.settings.ProgramType), t.UiText("PanelName6")});
  cbProgramType->setCurrentIndex(0);
}

// Loads the settings into the widgets. The lists are filled before their index is set, because an
// index without an entry cannot be selected.
void TFormEtcSetting::FormCreate() {
  const int programType = c_.settings.ProgramType;
  cbDispType->addItems(ScanTypeDisplayNames(programType));
  cbDispType->setCurrentIndex(c_.settings.DisplayType < 0 ? 0 : c_.settings.DisplayType);
  // Called directly so that the lines are also set when the list is empty and no index change is
  // signalled.
  cbDispTypeClick();
  cbDispColor->addItems(ColourOrderNames());
  const bool twoColour = programType == 2;
  TntLabel2->setVisible(!twoColour);
  cbDispColor->setVisible(!twoColour);
  cbDispColor->setCurrentIndex(twoColour ? 0 : c_.settings.ColorOder);
  CopySignCombos();
  const int language = LanguageIndexOf(c_.settings.LanguageName);
  // The list has four entries, so a stored arap, index 4, cannot be shown. It is kept in
  // carriedLanguage_ and the list stays blank; without this, closing with BitBtnOk would replace
  // the stored language.
  if (language < cbLanguage->count()) {
    cbLanguage->setCurrentIndex(language);
  } else {
    carriedLanguage_ = language;
    cbLanguage->setCurrentIndex(-1);
  }
  FillTextCombos(false);
  cbCRCCheck->setChecked(c_.link.settings.CrcCheck);
  (c_.settings.MainFormHide ? rbHide : rbShow)->setChecked(true);
  // While the label is there, reply 0x8E is the CRC check's answer.
  connect(&c_.link.board.events, &TBoardEvents::crcChecked, laCRC, &QLabel::setText, Qt::UniqueConnection);
  // The size is fixed last, when all texts, entries and hidden parts are settled.
  adjustSize();
  setFixedSize(sizeHint());
}

// Fills the three target lists from the shared target. Without a sign list they stay empty, and
// ChoiceOf then reports index -1 and an empty text.
void TFormEtcSetting::CopySignCombos() {
  const bool signList = c_.link.settings.MultiComm == 1;
  Label6->setVisible(signList);
  CBDisplay2->setVisible(signList);
  if (signList) {
    const QStringList entries = c_.target.Entries();
    for (QComboBox* combo : {CBDisplay2, CBDisplay3, CBDisplay4}) {
      combo->addItems(entries);
      combo->setCurrentIndex(entries.isEmpty() ? -1 : 0);
    }
  }
  const int index = c_.target.Index();
  // Only the main list follows the target's current sign; the other two stay on their first entry.
  // An index beyond the list clears the selection: with three signs, index 3 gives -1.
  CBDisplay2->setCurrentIndex(index < CBDisplay2->count() ? index : -1);
}

// The carried language wins while it is set; otherwise the list's index counts.
int TFormEtcSetting::LanguageChoice() const {
  return carriedLanguage_ >= 0 ? carriedLanguage_ : cbLanguage->currentIndex();
}

// Rebuilds both lines from the program type in the settings and the selected scan type. An index
// of -1 leaves the model line without a model.
void TFormEtcSetting::cbDispTypeClick() {
  laNotice->setText(c_.services.UiText("ControlNotice") + " " +
                    NoticeText(c_.services, c_.settings.ProgramType, cbDispType->currentIndex()));
  laModel->setText(ModelText(c_.services, c_.settings.ProgramType, cbDispType->currentIndex()));
}

TTargetChoice TFormEtcSetting::ChoiceOf(const QComboBox* combo) const {
  return {combo->currentIndex(), combo->currentText()};
}

// Makes the two callbacks a command gets: the first locks the window, the second releases it and,
// with toFront, brings it forward again. Both hold this, so the window must still exist when they
// are called.
TWalkControls TFormEtcSetting::Controls(bool toFront) {
  // The buttons are switched one by one as well as with the window. A button disabled on its own
  // stays disabled when its parent is enabled, so releasing must name the same buttons as locking.
  // The lambda is copied into both callbacks because this local ends with the call.
  auto set = [this](bool on) {
    setEnabled(on);
    for (QPushButton* b : {BtnLangType, BtnDispType, BtnKELMMemory, BtnSignAddr, BClearCon, BtnCRC}) b->setEnabled(on);
  };
  return {[set] { set(false); },
          [this, set, toFront] {
            set(true);
            if (toFront) {
              raise();
              activateWindow();
            }
          }};
}

// Two-colour programs have no colour order to choose, so 0 is sent for them whatever the hidden
// list holds.
void TFormEtcSetting::BtnDispTypeClick() {
  commands_.SendDisplayType(ChoiceOf(CBDisplay2), cbDispType->currentIndex(),
                            c_.settings.ProgramType == 2 ? 0 : cbDispColor->currentIndex(),
                            Controls(true));
}

// The host changes the language first and may decline, in which case neither setting nor texts are
// touched. After that the captions and lists are read again, so they come out in the new language.
void TFormEtcSetting::BtnLangTypeClick() {
  const QString name = LanguageNameOf(LanguageChoice());
  if (!c_.host.ChangeLanguage(name)) return;  // the operator kept the open schedule
  c_.settings.LanguageName = name;
  ApplyTexts();
  FillTextCombos(true);
  c_.host.ShowMemoryUsage();
  raise();
  activateWindow();
}

// Stores the choices and closes the window. The language name is only stored here; switching the
// running program to it is the work of BtnLangTypeClick.
void TFormEtcSetting::BitBtnOkClick() {
  c_.settings.LanguageName = LanguageNameOf(LanguageChoice());
  c_.settings.InfoDisplayChoice = cbCRC->currentIndex();
  // With no scan type selected the index is -1, and the stored type is kept.
  if (cbDispType->currentIndex() >= 0) c_.settings.DisplayType = cbDispType->currentIndex();
  c_.settings.ColorOder = std::max(0, cbDispColor->currentIndex());
  // The system information choice also stands for the frame options it was once shared with;
  // the byte-stuffing option is kept as it is (it is the link settings' own).
  const int choice = c_.settings.InfoDisplayChoice;
  // These lines only switch options on: choice 1 sets the CRC check, and choice 0 leaves both
  // options as they were.
  if (choice == 1 || choice == 3) c_.link.settings.CrcCheck = true;
  if (choice == 2 || choice == 3) c_.link.settings.FlagDlePacket = true;
  accept();
}

void TFormEtcSetting::BtnSignAddrClick() {
  commands_.SetAddress(ChoiceOf(CBDisplay3), eSignAddr->text(), Controls(false));
}

// Serves both buttons: the second argument is true when BtnReadCRC sent the signal. It depends on
// sender(), so a direct call counts as the other button.
void TFormEtcSetting::BtnCRCClick() {
  commands_.SystemInfoDisplay(ChoiceOf(CBDisplay2), sender() == BtnReadCRC, cbCRC->currentIndex(), Controls(false));
}

// Serves two buttons: BDRCCon shows or hides the display, the other deletes memory files, with the
// flag true for the second list entry. The show or hide choice is stored after either one.
void TFormEtcSetting::BtnKELMMemoryClick() {
  if (sender() == BDRCCon) commands_.ScreenShowHide(ChoiceOf(CBDisplay2), rbHide->isChecked(), Controls(true));
  else commands_.DeleteMemoryFiles(ChoiceOf(CBDisplay2), cbKELMMemory->currentIndex() == 1, Controls(true));
  c_.settings.MainFormHide = rbHide->isChecked();
}

// Sends screenColour_, converted for the program type, and not the marked square, so a freely
// chosen colour works too. The second list entry is recognised by its text, which FillTextCombos
// took from the same key.
void TFormEtcSetting::BClearConClick() {
  const bool endOfFill = cbProgramType->currentText() == c_.services.UiText("PanelName6");
  commands_.FillScreen(ChoiceOf(CBDisplay2), FillColourPayload(c_.settings.ProgramType, screenColour_), endOfFill,
                       Controls(true));
}

// The order must match kSquares, as laSColorClick relies on equal positions.
QList<QLabel*> TFormEtcSetting::Squares() const {
  return {laSBlack, laSRed, laSOrange, laSYellow, laSGreen, laSBlue, laSNavy, laSPurple, laSWhite};
}

void TFormEtcSetting::ClearMarks() {
  for (QLabel* square : Squares()) square->clear();
}

// Keeps the stored colour and the square that displays it together; changing screenColour_ alone
// would show one colour and send another.
void TFormEtcSetting::SetScreenColour(const QColor& colour) {
  screenColour_ = colour;
  Paint(laScreenColor, colour);
}

// Handles a click on the chosen-colour square or on a palette square. The first opens the host's
// colour chooser unless the two-bit depth is selected, and declining there leaves mark and colour
// alone. A chosen colour gets no S, since it belongs to no palette square.
void TFormEtcSetting::laSColorClick(QLabel* sender) {
  if (sender == laScreenColor && cbProgramType->currentText() != "2BPP(3Color)") {
    QColor chosen = screenColour_;
    if (!c_.host.ChooseColour(&chosen)) return;
    ClearMarks();
    SetScreenColour(chosen);
    return;
  }
  ClearMarks();
  const QList<QLabel*> squares = Squares();
  const int at = static_cast<int>(squares.indexOf(sender));
  // The chosen-colour square is not in the list and gives -1, so the colour stays unchanged.
  if (at < 0) return;
  SetScreenColour(kSquares[at].colour);
  sender->setText("S");
}

// Reduces the palette to the colours of the program type in the settings: black, red and green,
// plus yellow for type 2 or blue and white for the others. It runs only when the operator uses the
// list, so the window opens with all nine squares.
void TFormEtcSetting::cbProgramTypeChange() {
  for (QLabel* square : {laSOrange, laSBlue, laSPurple, laSNavy, laSWhite, laSYellow}) square->hide();
  QList<QLabel*> row = {laSBlack, laSRed, laSGreen};
  if (c_.settings.ProgramType == 2) row << laSYellow;
  else row << laSBlue << laSWhite;
  // The visible squares close up from the left: with four of them they stand at 62, 88, 114 and
  // 140.
  int x = kPaletteLeft;
  for (QLabel* square : row) {
    square->show();
    square->move(x, square->y());
    x += square->width();
  }
  // The colour chosen before may belong to a square that is now hidden, so the choice returns to
  // black, which is always shown.
  ClearMarks();
  laSBlack->setText("S");
  SetScreenColour(Qt::black);
}

// Takes effect in the link settings at once and does not wait for BitBtnOk.
void TFormEtcSetting::BCRCConClick() { c_.link.settings.CrcCheck = cbCRCCheck->isChecked(); }

// Turns a mouse release on one of the colour labels into laSColorClick and consumes it. All other
// events, including those of other watched objects, go on to the base class.
bool TFormEtcSetting::eventFilter(QObject* watched, QEvent* event) {
  auto* label = qobject_cast<QLabel*>(watched);
  if (label && event->type() == QEvent::MouseButtonRelease && (label == laScreenColor || Squares().contains(label))) {
    laSColorClick(label);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
