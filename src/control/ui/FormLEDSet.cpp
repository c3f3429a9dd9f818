/*
 * Lets the operator pick an LED module type and colour order, keeps a note and a colour order for
 * each type, and sends the choice to the board. The current row of the type list ties everything
 * together: notices, note, remembered order, sending and saving all work on it. Notes live in
 * memory in notices_ and reach the file only through BSaveClick, which sending and closing also
 * call. What was learnt about the file when the window opened decides later whether it may be
 * written again.
 */
#include "control/ui/FormLEDSet.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "control/LedModules.h"
#include "control/ui/FormEtcSetting.h"

TFormLEDSet::TFormLEDSet(TControlContext context, THardwareSections sections, QWidget* parent)
    : THardwareWindow(context, sections, parent), etc_(context) {
  setObjectName("FormLEDSet");
  setWindowTitle(UiText("FormLEDSetCaption"));
  laDispType = new QLabel(UiText("FormSignSetinggbDispType"), this);
  lbDispType = new QListWidget(this);
  lbDispType->setObjectName("lbDispType");
  lbDispType->setMinimumWidth(220);
  laNotice = new QLabel(c_.services.UiText("ControlNotice"), this);
  eNotice = new QPlainTextEdit(this);
  eNotice->setObjectName("eNotice");
  eNotice->setReadOnly(true);
  TntLabel2 = new QLabel(c_.services.UiText("ControlColourOrder"), this);
  cbDispColor = new QComboBox(this);
  cbDispColor->setObjectName("cbDispColor");
  cbDispColor->addItems(ColourOrderNames());
  Label6 = new QLabel(UiText("FormLEDSetLabel1"), this);
  eUserNotice = new QPlainTextEdit(this);
  eUserNotice->setObjectName("eUserNotice");
  BSave = new QPushButton(UiText("FormUserSetbtnSave"), this);
  BSave->setObjectName("BSave");
  DataSend = new QPushButton(SendCaption(), this);
  DataSend->setObjectName("DataSend");
  BitBtnOk = new QPushButton(UiText("MessageButton10"), this);
  BitBtnOk->setObjectName("BitBtnOk");
  BitBtnCancel = new QPushButton(UiText("MessageButton03"), this);
  BitBtnCancel->setObjectName("BitBtnCancel");
  BitBtnCancel->setVisible(false);

  auto* right = new QGridLayout;
  right->addWidget(laNotice, 0, 0, 1, 2);
  right->addWidget(eNotice, 1, 0, 1, 2);
  right->addWidget(TntLabel2, 2, 0);
  right->addWidget(cbDispColor, 2, 1);
  right->addWidget(Label6, 3, 0, 1, 2);
  right->addWidget(eUserNotice, 4, 0, 1, 2);
  right->addWidget(BSave, 5, 1);
  auto* left = new QVBoxLayout;
  left->addWidget(laDispType);
  left->addWidget(lbDispType);
  auto* top = new QHBoxLayout;
  top->addLayout(left);
  top->addLayout(right);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Label14);
  bottom->addWidget(CBDisplay, 1);
  bottom->addStretch();
  bottom->addWidget(DataSend);
  bottom->addWidget(BitBtnOk);
  bottom->addWidget(BitBtnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(bottom);

  connect(lbDispType, &QListWidget::itemClicked, this, &TFormLEDSet::lbDispTypeClick);
  connect(BSave, &QPushButton::clicked, this, &TFormLEDSet::BSaveClick);
  connect(DataSend, &QPushButton::clicked, this, &TFormLEDSet::DataSendClick);
  connect(BitBtnOk, &QPushButton::clicked, this, &TFormLEDSet::BitBtnOkClick);
  connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FormCreate();
}

// Reading in FormCreate and writing in BSaveClick both go through this path, so they work on the
// same file.
QString TFormLEDSet::NoticeFilePath() const { return c_.settings.SysFolderPath + "/LEDModuleNoticeData.dat"; }

void TFormLEDSet::FormCreate() {
  lbDispType->addItems(ScanTypeDisplayNames(ProgramType()));
  const int type = c_.settings.DisplayType;
  // A stored type outside the list falls back to the first row instead of the nearest one: with 12
  // types, a stored 15 selects row 0, not row 11.
  lbDispType->setCurrentRow(type >= 0 && type < lbDispType->count() ? type : 0);
  // Called before the notes are read, so it mainly fills the built-in notice. The colour order it
  // sets is replaced below by the stored setting, and the note is set again once the file is read.
  // Calling it after the read would show the type's remembered order in place of the one in the
  // settings.
  lbDispTypeClick();
  const bool twoColour = ProgramType() == 2;
  TntLabel2->setVisible(!twoColour);
  cbDispColor->setVisible(!twoColour);
  // A stored order beyond the list is drawn back to its end: with six entries, a stored 9 selects
  // index 5.
  cbDispColor->setCurrentIndex(twoColour ? 0 : std::clamp(c_.settings.ColorOder, 0, cbDispColor->count() - 1));
  notesUnreadable_ = !ReadLedModuleNotices(NoticeFilePath(), &notices_, c_.services, &notesDamaged_);
  // Kept for BSaveClick, which compares against it to tell whether the operator changed anything
  // since a damaged file was read.
  notesAsRead_ = notices_.Bytes();
  eUserNotice->setPlainText(notices_.Note(ProgramType(), lbDispType->currentRow()));
  PaintTypes();
  PrepareTargetCombo(true);
  FixSize();
}

// Goes over all rows because a click changes two of them: the one that gains the selection and the
// one that loses it.
void TFormLEDSet::PaintTypes() {
  for (int i = 0; i < lbDispType->count(); ++i) {
    QListWidgetItem* item = lbDispType->item(i);
    const bool selected = i == lbDispType->currentRow();
    const QString note = notices_.Note(ProgramType(), i);
    QFont font = lbDispType->font();
    font.setBold(selected);
    item->setFont(font);
    // Selection comes before the note, so a selected type with a note is still red. A note of one
    // single space counts as no note.
    item->setForeground(selected ? Qt::red : (note.isEmpty() || note == " ") ? Qt::black : Qt::blue);
  }
}

void TFormLEDSet::lbDispTypeClick() {
  const int type = lbDispType->currentRow();
  // Under its "Notice :" label: the duty heading, where the type's notice has one, then the models.
  const QString heading = TFormEtcSetting::NoticeText(c_.services, ProgramType(), type);
  const QString models = TFormEtcSetting::ModelText(c_.services, ProgramType(), type);
  // Without a heading the models stand alone, so the notice does not begin with an empty line.
  eNotice->setPlainText(heading.isEmpty() ? models : heading + "\r\n" + models);
  eUserNotice->setPlainText(notices_.Note(ProgramType(), type));
  // Picking a type brings up the order remembered for it, in place of the one shown before.
  cbDispColor->setCurrentIndex(notices_.ColourOrder(ProgramType(), type));
  PaintTypes();
}

void TFormLEDSet::BSaveClick() {
  const int type = lbDispType->currentRow();
  // The change goes into notices_ first, because the comparison with notesAsRead_ below must
  // already see it. With an undamaged file the notes are written even if nothing changed. With a
  // damaged one an unchanged save writes nothing, and the mark is cleared only by a successful
  // write, so a failed one is tried again at the next save.
  notices_.SetNote(ProgramType(), type, eUserNotice->toPlainText());
  notices_.SetColourOrder(ProgramType(), type, cbDispColor->currentIndex());
  // Notes read from a file that could not be read are empty, not the file's: they never replace it.
  // A damaged file stays as it is until the operator saves a change.
  if (notesUnreadable_)
    c_.services.WriteLog("", c_.services.UiText("ControlNotesNotReplaced").arg(NoticeFilePath()), clRed);
  else if ((!notesDamaged_ || notices_.Bytes() != notesAsRead_) && WriteLedModuleNotices(NoticeFilePath(), notices_, c_.services))
    notesDamaged_ = false;
  // The note may have just been added or emptied. The colours follow notices_ in memory, so they
  // change even when the file was not written.
  PaintTypes();
}

void TFormLEDSet::DataSendClick() {
  // On a board of type 2 the combo is hidden, yet lbDispTypeClick may have set it to a remembered
  // order; the send uses 0 whatever it holds.
  const int colour = ProgramType() == 2 ? 0 : cbDispColor->currentIndex();
  etc_.SendDisplayType(Choice(), lbDispType->currentRow(), colour, Controls({DataSend}, true));
  // The note and order are saved without looking at how the send went.
  BSaveClick();
}

void TFormLEDSet::BitBtnOkClick() {
  // The settings take the choice only at this point; DataSendClick sends a type without changing
  // them.
  c_.settings.DisplayType = lbDispType->currentRow();
  c_.settings.ColorOder = cbDispColor->currentIndex();
  BSaveClick();
  accept();
}
