/*
 * Shows the stored list files, lets the operator pick others and hands the shown one to the
 * transfer. The constructor builds the controls and then calls FormCreate, which fills the fields
 * from the settings through ShowStoredList. sbPathClick writes a picked path into both its field
 * and the setting behind it, so the pick stays even when the window is left without BitBtnOk.
 * BtnSendClick reads the fields, not the settings; a path typed into the background field can
 * therefore be sent at once, but is stored only by BitBtnOkClick.
 */
#include "transfer/ui/FormKELMImage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "link/BoardLink.h"
#include "platform/FileNames.h"
#include "transfer/ui/TransferWindowShared.h"

// Members are initialised in the order the class declares them, and transfer_ is built from c_, so
// c_ must stay declared before it. The same holds for the body: FormCreate uses the controls and
// has to remain the last call.
TFormKELMImage::TFormKELMImage(TTransferContext context, QWidget* parent)
    : QDialog(parent), c_(OwnedBy(context, this)), transfer_(c_) {
  TAppServices& t = c_.services();
  setWindowTitle(t.UiText("FormKELMImageCaption"));
  body = new QWidget(this);
  rgImageSetup = new QGroupBox(body);
  Label1 = new QLabel(t.UiText("FormKELMImageLabel1"), rgImageSetup);
  eBlockImg = new QLineEdit(rgImageSetup);
  sbBIPath = new QToolButton(rgImageSetup);
  sbBIPath->setText("...");
  BtnSend = new QPushButton(t.UiText("FormServerDataTimeBtnSend"), rgImageSetup);
  Label2 = new QLabel(t.UiText("FormKELMImageLabel2"), rgImageSetup);
  eBlockAni = new QLineEdit(rgImageSetup);
  sbBAPath = new QToolButton(rgImageSetup);
  sbBAPath->setText("...");
  laLabel1 = new QLabel(t.UiText("FormKELMImageLabel4"), rgImageSetup);
  cbADCycle = new QComboBox(rgImageSetup);
  BtnSend2 = new QPushButton(t.UiText("FormServerDataTimeBtnSend"), rgImageSetup);
  cbInforImg = new QCheckBox(t.UiText("FormKELMImageLabel3"), rgImageSetup);
  eInforImg = new QLineEdit(rgImageSetup);
  sbIIPath = new QToolButton(rgImageSetup);
  sbIIPath->setText("...");
  sbIIPath->setEnabled(false);
  Label14 = new QLabel(t.UiText("CBSignBoard"), body);
  CBDisplay = new QComboBox(body);
  BitBtnOk = new QPushButton(t.UiText("MessageButton10"), body);

  auto* rows = new QGridLayout(rgImageSetup);
  rows->addWidget(Label1, 0, 0, 1, 3);
  rows->addWidget(eBlockImg, 1, 0);
  rows->addWidget(sbBIPath, 1, 1);
  rows->addWidget(BtnSend, 1, 2);
  rows->addWidget(Label2, 2, 0, 1, 3);
  rows->addWidget(eBlockAni, 3, 0);
  rows->addWidget(sbBAPath, 3, 1);
  rows->addWidget(BtnSend2, 3, 2);
  rows->addWidget(laLabel1, 4, 0);
  rows->addWidget(cbADCycle, 4, 1, 1, 2);
  rows->addWidget(cbInforImg, 5, 0, 1, 3);
  rows->addWidget(eInforImg, 6, 0);
  rows->addWidget(sbIIPath, 6, 1);
  rows->setColumnStretch(0, 1);
  auto* target = new QHBoxLayout;
  target->addWidget(Label14);
  target->addWidget(CBDisplay, 1);
  auto* layout = new QVBoxLayout(body);
  layout->addWidget(rgImageSetup);
  layout->addLayout(target);
  layout->addWidget(BitBtnOk, 0, Qt::AlignRight);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(body);
  // The reserve and special rows stay out of sight.
  for (QWidget* w : std::initializer_list<QWidget*>{Label2, eBlockAni, sbBAPath, laLabel1, cbADCycle, BtnSend2,
                                                    cbInforImg, eInforImg, sbIIPath})
    w->hide();
  eBlockImg->setMinimumWidth(320);

  // The three path buttons share one slot, as do both send buttons; the slots tell them apart by
  // sender(), so a new button needs its own branch there.
  connect(sbBIPath, &QToolButton::clicked, this, &TFormKELMImage::sbPathClick);
  connect(sbBAPath, &QToolButton::clicked, this, &TFormKELMImage::sbPathClick);
  connect(sbIIPath, &QToolButton::clicked, this, &TFormKELMImage::sbPathClick);
  connect(BtnSend, &QPushButton::clicked, this, &TFormKELMImage::BtnSendClick);
  connect(BtnSend2, &QPushButton::clicked, this, &TFormKELMImage::BtnSendClick);
  connect(BitBtnOk, &QPushButton::clicked, this, &TFormKELMImage::BitBtnOkClick);
  FormCreate();
}

QString TFormKELMImage::ListFolder() const { return c_.upload.settings.folders.playlist; }

// The reference leads to the live workspace setting, so assigning through it changes the
// schedule's path at once, although the method is const.
QString& TFormKELMImage::BackgroundListPath() const { return c_.upload.workspace.Settings.BackgroundListPath; }

// Fills the field only when the stored value has a file name part and that file exists under the
// list folder; otherwise the field stays empty. The cursor goes to the end so that a long path
// shows its file name.
void TFormKELMImage::ShowStoredList(QLineEdit* edit, const QString& stored) {
  const QString path = StoredFileIn(ListFolder(), stored);
  edit->clear();
  if (!platform::FileNamePart(stored).isEmpty() && QFileInfo(path).isFile()) {
    edit->setText(path);
    edit->end(false);
  }
}

void TFormKELMImage::FormCreate() {
  FillTargetCombo(c_, Label14, CBDisplay);
  ShowStoredList(eBlockImg, BackgroundListPath());
  ShowStoredList(eBlockAni, c_.settings.BlockAniFileName);
  ShowStoredList(eInforImg, c_.settings.InforImageFileName);
  TAppServices& t = c_.services();
  // Clearing first keeps a second call of this public slot from doubling the entries.
  cbADCycle->clear();
  for (const char* key : {"FormKELMImageItem1", "FormKELMImageItem2", "FormKELMImageItem3", "FormKELMImageItem4"})
    cbADCycle->addItem(t.UiText(key));
  cbADCycle->setCurrentIndex(0);
  adjustSize();
  // Comes last because hidden controls take no room in a layout: FillTargetCombo has by now
  // decided whether the target row counts towards the size.
  setFixedSize(sizeHint());
}

// Each branch picks the field, the setting and the file type, and the shared end stores the
// choice. A direct call has no sender() and so takes the background branch.
void TFormKELMImage::sbPathClick() {
  TAppServices& t = c_.services();
  TOpenFileRequest request;
  request.title = t.UiText("TransferOpenFile");
  request.folder = ListFolder();
  QDir().mkpath(request.folder);
  QLineEdit* edit = nullptr;
  QString* field = nullptr;
  QString stored;
  if (sender() == sbBAPath) {
    edit = eBlockAni;
    field = &c_.settings.BlockAniFileName;
    request.filter = t.UiText("FormKELMImageLabel2") + "|*.pla";
    request.defaultSuffix = "pla";
    request.fileName = StoredFileIn(ListFolder(), *field);
  } else if (sender() == sbIIPath) {
    edit = eInforImg;
    field = &c_.settings.InforImageFileName;
    request.filter = t.UiText("TransferSpecialListFilter") + "|*.vt3";
    request.defaultSuffix = "vt3";
    request.fileName = StoredFileIn(ListFolder(), *field);
  } else {
    edit = eBlockImg;
    field = &BackgroundListPath();
    request.filter = t.UiText("FormKELMImageLabel1") + "|*.bgp";
    request.defaultSuffix = "bgp";
    // The stored value is cut to its file name and looked up in the list folder; it is offered
    // only when the file is there, while the other two branches offer theirs unchecked.
    const QString name = platform::FileNamePart(*field);
    const QString offered = StoredFileIn(ListFolder(), name);
    if (!name.trimmed().isEmpty() && QFileInfo(offered).isFile()) request.fileName = offered;
  }
  const QString chosen = c_.host.ChooseOpenFile(request);
  // An empty answer means nothing was chosen, and field and setting keep their values.
  if (chosen.isEmpty()) return;
  edit->setText(chosen);
  edit->end(false);
  *field = edit->text();
}

// Target and path are read before the command starts, so the send uses what stood in the window at
// the press. The lambda holds these locals by reference, so RunScheduleCommand has to run it
// before returning. The cycle byte is 0 for a background list, which has none.
void TFormKELMImage::BtnSendClick() {
  const TListKind kind = sender() == BtnSend2 ? TListKind::Reserve : TListKind::Background;
  const quint8 cycle = kind == TListKind::Reserve ? AdCycleByte(cbADCycle->currentIndex()) : 0;
  const int index = CBDisplay->currentIndex();
  const QString text = CBDisplay->currentText();
  // The list the field shows goes; an empty field names the stored list, which is not there.
  const QString shown = (kind == TListKind::Reserve ? eBlockAni : eBlockImg)->text();
  const QString path = shown.trimmed().isEmpty() ? ListPathOf(c_, kind) : shown;
  const TWindowLock lock = BodyLock(this, body);
  c_.host.RunScheduleCommand([&] { transfer_.Run(kind, path, index, text, cycle, lock); });
}

// The fields are stored as they stand: one left empty, for instance because its file was not found
// at opening, empties its setting too.
void TFormKELMImage::BitBtnOkClick() {
  BackgroundListPath() = eBlockImg->text();
  c_.settings.BlockAniFileName = eBlockAni->text();
  accept();
}
