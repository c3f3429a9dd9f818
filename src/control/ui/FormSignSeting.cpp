/*
 * Builds the dialog in which the operator sets a board's width, height and colour depth and sends
 * them, or resets the controller. The scroll bars hold the real width and height; typed text
 * passes through a scroll bar, which limits it, before the edit shows it again. Values gathers the
 * shown and the hidden controls into one settings record, which the size command and both resets
 * hand to the shared command object. FormCreate runs at the end of the constructor because it
 * fills controls that must already exist.
 */
#include "control/ui/FormSignSeting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "appcore/TextNumbers.h"
#include "link/BoardLink.h"
#include "registry/SignRecord.h"

namespace {

constexpr int kMaxHeight = 32;
constexpr int kMaxWidth = 240;
// Fallbacks for an edit whose text gives no number: 6 by 2 modules, which is 96 by 32 pixels.
constexpr int kDefaultHeight = 2;
constexpr int kDefaultWidth = 6;

QLineEdit* SizeEdit(const char* name, int maxLength, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setMaxLength(maxLength);
  edit->setMaximumWidth(48);
  return edit;
}

}  // namespace

TFormSignSeting::TFormSignSeting(TControlContext context, THardwareSections sections, QWidget* parent)
    : THardwareWindow(context, sections, parent) {
  setObjectName("FormSignSeting");
  setWindowTitle(UiText("FormSignSetingCaption"));
  gbSignSize = new QGroupBox(UiText("FormSignSetinggbSignSize"), this);
  gbSignSize->setObjectName("gbSignSize");
  Label1 = new QLabel(UiText("FormSignSetingLabel1"), gbSignSize);
  Label2 = new QLabel(UiText("FormSignSetingLabel2"), gbSignSize);
  Label10 = new QLabel(UiText("FormEtcSetingProgramType"), gbSignSize);
  Edit1 = SizeEdit("Edit1", 3, gbSignSize);
  Edit2 = SizeEdit("Edit2", 2, gbSignSize);
  UpDownWidth = MakeUpDown("UpDownWidth", 1, kMaxWidth, Edit1, gbSignSize, 1);
  UpDownHeight = MakeUpDown("UpDownHeight", 1, kMaxHeight, Edit2, gbSignSize, 1);
  cbProgramType = new QComboBox(gbSignSize);
  cbProgramType->setObjectName("cbProgramType");
  cbProgramType->addItems({"2BPP(3Color)", "3BPP(8Color)", "8BPP((256Color)", "24BPP(FullColor)"});
  cbProgram = new QCheckBox(UiText("FormSignSetingcbProgram"), gbSignSize);
  cbProgram->setObjectName("cbProgram");
  BtnSignSize = new QPushButton(SendCaption(), gbSignSize);
  BtnSignSize->setObjectName("BtnSignSize");

  // Kept for the settings they carry; the operator does not see them.
  Label9 = new QLabel(UiText("FormSignSetingLabel5"), gbSignSize);
  Edit3 = SizeEdit("Edit3", 2, gbSignSize);
  UpDownDivision = MakeUpDown("UpDownDivision", 0, 1, Edit3, gbSignSize, 1);
  Label11 = new QLabel(UiText("FormSignSetingLabel6"), gbSignSize);
  cbSectionSize = new QComboBox(gbSignSize);
  cbSectionSize->setObjectName("cbSectionSize");
  // Entry n sits at index n - 1 and Values passes the index on, so the entry "8" travels as 7.
  for (int n = 1; n <= 16; ++n) cbSectionSize->addItem(QString::number(n));
  Label12 = new QLabel(UiText("FormSignSetingLabel7"), gbSignSize);
  cbDirection = new QComboBox(gbSignSize);
  cbDirection->setObjectName("cbDirection");
  for (int n = 1; n <= 3; ++n) cbDirection->addItem(UiText(QString("FormSignSetingItem%1").arg(n)));
  Label15 = new QLabel(c_.services.UiText("ControlKelmType"), gbSignSize);
  cbKELMType = new QComboBox(gbSignSize);
  cbKELMType->setObjectName("cbKELMType");
  cbKELMType->addItems({"Nomarl", "Protocol"});
  cbSDMemory = new QCheckBox(c_.services.UiText("ControlSdMemory"), gbSignSize);
  cbSDMemory->setObjectName("cbSDMemory");
  for (QWidget* w : std::initializer_list<QWidget*>{Label9, Edit3, UpDownDivision, Label11, cbSectionSize, Label12,
                                                    cbDirection, Label15, cbKELMType, cbSDMemory})
    w->setVisible(false);

  auto* grid = new QGridLayout(gbSignSize);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(Edit1, 0, 1);
  grid->addWidget(UpDownWidth, 0, 2);
  grid->addWidget(new QLabel("X 16", gbSignSize), 0, 3);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(Edit2, 1, 1);
  grid->addWidget(UpDownHeight, 1, 2);
  grid->addWidget(new QLabel("X 16", gbSignSize), 1, 3);
  grid->addWidget(Label10, 2, 0);
  grid->addWidget(cbProgramType, 2, 1, 1, 3);
  grid->addWidget(cbProgram, 3, 0, 1, 4);
  grid->addWidget(BtnSignSize, 4, 0, 1, 4);

  BtnReset = new QPushButton(UiText("Message19"), this);
  BtnReset->setObjectName("BtnReset");
  BtnFactoryReset = new QPushButton(UiText("FormSignSetingFactoryReset"), this);
  BtnFactoryReset->setObjectName("BtnFactoryReset");
  BitBtnOk = new QPushButton(UiText("MessageButton10"), this);
  BitBtnOk->setObjectName("BitBtnOk");
  auto* target = new QHBoxLayout;
  target->addWidget(Label14);
  target->addWidget(CBDisplay, 1);
  auto* resets = new QHBoxLayout;
  resets->addWidget(BtnReset);
  resets->addWidget(BtnFactoryReset);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(target);
  layout->addWidget(gbSignSize);
  layout->addLayout(resets);
  layout->addWidget(BitBtnOk);

  Edit1->installEventFilter(this);
  Edit2->installEventFilter(this);
  // activated reports the operator's own picks, so preselecting an entry of the target list in
  // code does not overwrite the size shown.
  connect(CBDisplay, qOverload<int>(&QComboBox::activated), this, &TFormSignSeting::CBDisplayClick);
  connect(BtnSignSize, &QPushButton::clicked, this, &TFormSignSeting::BtnSignSizeClick);
  for (QPushButton* b : {BtnReset, BtnFactoryReset})
    connect(b, &QPushButton::clicked, this, [this, b] { BtnResetClick(b); });
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
  FormCreate();
}

void TFormSignSeting::FormCreate() {
  const TBoardSizeSource v = c_.host.BoardSize();
  ShowSize(v.ModuleHeight, v.ModuleWidth);
  const int division = v.ModuleHeight > 1 ? v.DivisionHeight : 1;
  // The maximum has to be set before the value, because a scroll bar cuts a value to its current
  // range. With a height of 4 the maximum is 3, so a stored division of 5 becomes 3; with a height
  // of 1 both are 1.
  UpDownDivision->setMaximum(v.ModuleHeight > 1 ? v.ModuleHeight - 1 : 1);
  UpDownDivision->setValue(division);
  Edit3->setText(QString::number(UpDownDivision->value()));
  cbProgramType->setCurrentIndex(ItemOfDepth(v.ProgramType));
  cbProgramTypeChange();
  cbSectionSize->setCurrentIndex(v.SectionSize);
  cbDirection->setCurrentIndex(v.MessageDirection);
  cbKELMType->setCurrentIndex(0);
  cbSDMemory->setChecked(v.UseSD);
  PrepareTargetCombo(true);
  FixSize();
}

// Reads the numbers back from the scroll bars, so the edits show what was accepted: a height of 40
// appears as 32 and a width of 0 as 1.
void TFormSignSeting::ShowSize(int height, int width) {
  UpDownHeight->setValue(height);
  UpDownWidth->setValue(width);
  Edit2->setText(QString::number(UpDownHeight->value()));
  Edit1->setText(QString::number(UpDownWidth->value()));
}

// Takes width, height and division from the scroll bars and not from the edits, so they are within
// range whatever text is being typed. The hidden controls are read too and carry the values
// FormCreate gave them.
TBoardSizeSettings TFormSignSeting::Values() const {
  TBoardSizeSettings v;
  v.ModuleWidth = UpDownWidth->value();
  v.ModuleHeight = UpDownHeight->value();
  v.ProgramType = DepthOfItem(cbProgramType->currentIndex());
  v.DivisionHeight = UpDownDivision->value();
  v.SectionSize = cbSectionSize->currentIndex();
  v.MessageDirection = cbDirection->currentIndex();
  v.KELMType2 = cbKELMType->currentIndex();
  v.UseSD = cbSDMemory->isChecked();
  return v;
}

// Runs on a key release in the width edit. A typed "300" turns into 240 at once, and text without
// a number takes the default of 6, so the edit is not left blank.
void TFormSignSeting::Edit1KeyUp() {
  UpDownWidth->setValue(NumberOr(Edit1->text(), kDefaultWidth));
  Edit1->setText(QString::number(UpDownWidth->value()));
}

void TFormSignSeting::Edit2KeyUp() {
  UpDownHeight->setValue(NumberOr(Edit2->text(), kDefaultHeight));
  Edit2->setText(QString::number(UpDownHeight->value()));
}

void TFormSignSeting::CBDisplayClick() {
  // The combo holds the group names, then one entry per sign.
  const int groups = CBDisplay->count() - static_cast<int>(c_.signs.size());
  // With 3 groups and 5 signs the combo has 8 entries, and entry 4 is record 1. A group entry, or
  // a combo with fewer entries than there are signs, leaves the size as it is.
  const int record = CBDisplay->currentIndex() - groups;
  if (groups < 0 || CBDisplay->currentIndex() < groups || record >= static_cast<int>(c_.signs.size())) return;
  const TBoardModules modules = SignBoardModules(c_.signs[static_cast<size_t>(record)]);
  ShowSize(modules.height, modules.width);
}

void TFormSignSeting::cbProgramTypeChange() {
  const bool eightColours = cbProgramType->currentIndex() == 1;
  Label11->setEnabled(eightColours);
  cbSectionSize->setEnabled(eightColours);
}

TWalkControls TFormSignSeting::CommandButtons() { return Controls({BtnSignSize, BtnReset, BtnFactoryReset}, false); }

void TFormSignSeting::BtnSignSizeClick() {
  // Copied before the command runs, so that the size the operator asked for can be shown again
  // afterwards. If the command returns false, the window is left as it is.
  const TBoardSizeSettings values = Values();
  if (!commands_.ApplyBoardSize(Choice(), values, cbProgram->isChecked(), CommandButtons())) return;
  // The program keeps the window's size, whatever a board said about its limits.
  ShowSize(values.ModuleHeight, values.ModuleWidth);
}

// Serves both reset buttons. The flag tells the factory reset from the plain one, and the shown
// values go along in either case.
void TFormSignSeting::BtnResetClick(QPushButton* sender) {
  commands_.ResetBoards(Choice(), sender == BtnFactoryReset, Values(), CommandButtons());
}

// The release comes after the edit has taken in the typed character, so the handlers read the new
// text. The event is still passed on, as the filter merely watches.
bool TFormSignSeting::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyRelease) {
    if (watched == Edit1) Edit1KeyUp();
    if (watched == Edit2) Edit2KeyUp();
  }
  return THardwareWindow::eventFilter(watched, event);
}
