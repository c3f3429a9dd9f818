/*
 * Shows the information block of a firmware image, asks the board for its version and then has
 * transfer_ send the image or, in drive mode, write it for a removable drive. FileOpenClick and
 * FieldPath take a new path into the settings only after ReadFileInformation could read it, so the
 * label and the stored path change together there. Send starts disabled, and the outcome of the
 * latest version check decides whether it can be used.
 */
#include "transfer/ui/FormFirmware.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/BoardEvents.h"
#include "link/BoardLink.h"
#include "registry/BoardJob.h"
#include "platform/FileNames.h"
#include "platform/StoredFile.h"
#include "transfer/ui/TransferWindowShared.h"

// transfer_ is built from c_ and not from the argument, so it gets the context whose owner is this
// dialog. That relies on c_ being declared before transfer_ in the class.
TFormFirmware::TFormFirmware(TTransferContext context, QWidget* parent)
    : QDialog(parent), c_(OwnedBy(context, this)), transfer_(c_) {
  TAppServices& t = c_.services();
  const QString family = c_.upload.signList.ShowControler;
  setWindowTitle(t.UiText("MenuKELMDownload"));
  body = new QWidget(this);
  TeLabel1 = new QLabel(t.UiText("TransferBoardHeading").arg(family), body);
  Label1 = new QLabel(body);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setMinimumHeight(54);
  Label1->setFrameShape(QFrame::StyledPanel);
  TeLabel2 = new QLabel(t.UiText("TransferFirmwareHeading"), body);
  Label2 = new QLabel(body);
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setMinimumHeight(40);
  Label2->setFrameShape(QFrame::StyledPanel);
  TntLabel2 = new QLabel(t.UiText("FormMenuSetupLabel10"), body);
  ePath = new QLineEdit(body);
  ePath->setMinimumWidth(330);
  Label14 = new QLabel(t.UiText("CBSignBoard"), body);
  CBDisplay = new QComboBox(body);
  BVerCheck = new QPushButton(family + " " + t.UiText("MessageButton15"), body);
  FileOpen = new QPushButton(t.UiText("FormTextMenuOpen"), body);
  DataTransfer = new QPushButton(t.UiText("FormServerDataTimeBtnSend"), body);
  DataTransfer->setEnabled(false);
  BUSBDrive = new QPushButton(t.UiText("MenuCopyUSBDrive"), body);
  BitBtnOk = new QPushButton(t.UiText("MessageButton10"), body);

  auto* path = new QHBoxLayout;
  path->addWidget(TntLabel2);
  path->addWidget(ePath, 1);
  auto* target = new QHBoxLayout;
  target->addWidget(Label14);
  target->addWidget(CBDisplay, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {BVerCheck, FileOpen, DataTransfer, BUSBDrive, BitBtnOk}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(body);
  layout->addWidget(TeLabel1);
  layout->addWidget(Label1);
  layout->addWidget(TeLabel2);
  layout->addWidget(Label2);
  layout->addLayout(path);
  layout->addLayout(target);
  layout->addLayout(buttons);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(body);

  connect(FileOpen, &QPushButton::clicked, this, &TFormFirmware::FileOpenClick);
  connect(BVerCheck, &QPushButton::clicked, this, &TFormFirmware::BVerCheckClick);
  connect(DataTransfer, &QPushButton::clicked, this, &TFormFirmware::DataTransferClick);
  connect(BUSBDrive, &QPushButton::clicked, this, &TFormFirmware::BUSBDriveClick);
  connect(BitBtnOk, &QPushButton::clicked, this, &TFormFirmware::BitBtnOkClick);
  // The board's version replies show here while the window is open.
  connect(&c_.link().board.events, &TBoardEvents::firmwareText, Label1, &QLabel::setText);
  // Comes last because it fills and measures the controls and layouts made above.
  FormCreate();
}

TFormFirmware::~TFormFirmware() = default;

void TFormFirmware::FormCreate() {
  ePath->setText(c_.settings.LastFirmwarePathFile);
  ePath->end(false);
  FillTargetCombo(c_, Label14, CBDisplay);
  const QString last = c_.settings.LastFirmwarePathFile;
  // The path field shows the stored path even when the file is gone; the information is read only
  // from a file that is there.
  if (!last.isEmpty() && QFileInfo(last).isFile()) ReadFileInformation(last);
  const bool drive = DriveMode(c_.link());
  DataTransfer->setVisible(!drive);
  BUSBDrive->setVisible(drive);
  // The size is fixed only after one of the two buttons was hidden, since the layout leaves hidden
  // widgets out of its size hint.
  adjustSize();
  setFixedSize(sizeHint());
}

// On failure the label, FirmwareLayout and FirmwareFileVersion keep the values of the last file
// that could be read.
bool TFormFirmware::ReadFileInformation(const QString& path) {
  // Only the information block is shown: nothing behind it is read.
  QByteArray bytes;
  qint64 size = 0;
  const bool opened = platform::ReadStoredFileStart(path, kFirmwareInfoEnd, &bytes, &size);
  if (!opened || bytes.isEmpty()) {
    c_.host.ShowStatusText(platform::FileNamePart(path) + " " + c_.services().UiText("Message31"));
    return false;
  }
  const TFirmwareInfo info = ReadFirmwareInfo(bytes);
  FirmwareLayout = info.layout;
  FirmwareFileVersion = info.version;
  Label2->setText(FirmwareInfoText(info));
  return true;
}

void TFormFirmware::FileOpenClick() {
  TAppServices& t = c_.services();
  TOpenFileRequest request;
  request.title = t.UiText("TransferOpenFirmwareFile");
  request.filter = t.UiText("TransferFirmwareFilter");
  request.defaultSuffix = "bin";
  request.folder = c_.settings.firmwareFolder;
  const QString last = c_.settings.LastFirmwarePathFile;
  // A stored path that is empty or a single blank counts as none, and a file that has gone is not
  // offered either.
  if (last != "" && last != " " && QFileInfo(last).isFile()) request.fileName = last;
  const QString chosen = c_.host.ChooseOpenFile(request);
  // A cancelled dialog or an unreadable file ends here, before the setting and the field are
  // touched.
  if (chosen.isEmpty() || !ReadFileInformation(chosen)) return;
  c_.settings.LastFirmwarePathFile = chosen;
  ePath->setText(chosen);
  ePath->end(false);
}

// Both buttons are off while the check runs. A failed check leaves Send disabled even if an
// earlier one had enabled it.
void TFormFirmware::BVerCheckClick() {
  BVerCheck->setEnabled(false);
  DataTransfer->setEnabled(false);
  const bool ok = transfer_.VersionCheck(CBDisplay->currentIndex(), CBDisplay->currentText());
  DataTransfer->setEnabled(ok);
  BVerCheck->setEnabled(true);
  raise();
}

QString TFormFirmware::FieldPath() {
  // The path the field shows is the one the operator means, typed or chosen; a file that is there
  // becomes the stored one, as a choice in the dialog does.
  const QString path = ePath->text();
  // The tests run from left to right: an unchanged path is not read again, and one that names no
  // file never reaches ReadFileInformation. The text is returned in each case, so the transfer is
  // given what the field shows even when the setting stays as it was.
  if (path != c_.settings.LastFirmwarePathFile && QFileInfo(path).isFile() && ReadFileInformation(path))
    c_.settings.LastFirmwarePathFile = path;
  return path;
}

// FieldPath goes first, so that a typed path has its information shown and is stored before the
// upgrade starts.
void TFormFirmware::DataTransferClick() {
  const QString path = FieldPath();
  transfer_.Upgrade(path, CBDisplay->currentIndex(), CBDisplay->currentText(), BodyLock(this, body));
}

// Unlike Send, this button does not wait for a version check.
void TFormFirmware::BUSBDriveClick() {
  const QString path = FieldPath();
  transfer_.ExportToDrive(c_.driveLister, BodyLock(this, body), path);
}

// Closing with this button stores a typed path if it names a file; otherwise the earlier setting
// stays. Closing the window in another way does not come through here.
void TFormFirmware::BitBtnOkClick() {
  if (QFileInfo(ePath->text()).isFile()) c_.settings.LastFirmwarePathFile = ePath->text();
  accept();
}
