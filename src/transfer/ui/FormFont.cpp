/*
 * Gives each of three rows either a font file with its kind or an installed Windows face, and
 * sends the choice. FormCreate fills the controls from the settings, EnableRow switches a row
 * between its two sources, and the two kind handlers adapt each other's row. Sending reads the
 * controls as they stand, through Rows for the files and kinds. A file picked in the dialog is
 * stored at once, while the close button stores all rows as shown.
 */
#include "transfer/ui/FormFont.h"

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
#include "registry/BoardJob.h"
#include "platform/FileNames.h"
#include "platform/FontSubstitution.h"
#include "transfer/ui/TransferWindowShared.h"

TFormFont::TFormFont(TTransferContext context, QWidget* parent) : QDialog(parent), c_(OwnedBy(context, this)) {
  TAppServices& t = c_.services();
  setWindowTitle(t.UiText("FormFontCaption"));
  body = new QWidget(this);
  rgFontSetup = new QGroupBox(t.UiText("FormFontLabel6"), body);
  laFontLabel1 = new QLabel(t.UiText("FormFontLabel1"), rgFontSetup);
  laFontLabel2 = new QLabel(t.UiText("FormFontLabel2"), rgFontSetup);
  laFontLabel3 = new QLabel(t.UiText("FormFontLabel3"), rgFontSetup);
  laFontLabel3->hide();
  auto* grid = new QGridLayout(rgFontSetup);
  grid->addWidget(laFontLabel1, 0, 0);
  grid->addWidget(laFontLabel2, 0, 1, 1, 2);
  for (int r = 0; r < 3; ++r) {
    cbFontKind[r] = new QComboBox(rgFontSetup);
    cbFontKind[r]->addItems(FontKindTexts(t, r == 2));
    for (int s = 0; s < 2; ++s) {
      eFont[s][r] = new QLineEdit(rgFontSetup);
      sbPathFont[s][r] = new QToolButton(rgFontSetup);
      sbPathFont[s][r]->setText("...");
      connect(sbPathFont[s][r], &QToolButton::clicked, this, &TFormFont::sbPathFontClick);
    }
    cWFont[r] = new QCheckBox(t.UiText("TransferWindowFont"), rgFontSetup);
    cbWFont1[r] = new QComboBox(rgFontSetup);
    cbWFont1[r]->setPlaceholderText(t.UiText("TransferFaceCombo"));
    const int row = 1 + 2 * r;
    grid->addWidget(cbFontKind[r], row, 0);
    grid->addWidget(eFont[0][r], row, 1);
    grid->addWidget(sbPathFont[0][r], row, 2);
    grid->addWidget(cWFont[r], row + 1, 0);
    grid->addWidget(cbWFont1[r], row + 1, 1, 1, 2);
    connect(cWFont[r], &QCheckBox::clicked, this, &TFormFont::cbWFontClick);
    // The second font set is filled from the settings and sent, never shown.
    eFont[1][r]->hide();
    sbPathFont[1][r]->hide();
  }
  grid->setColumnStretch(1, 1);
  cbFontKind[0]->setEnabled(false);  // row 1 keeps its kind
  // activated comes only from the operator's choice, not from setCurrentIndex. The two handlers
  // set each other's combo, and with a signal that also follows changes made by code they would
  // call each other.
  connect(cbFontKind[1], &QComboBox::activated, this, &TFormFont::cbFontKind2Click);
  connect(cbFontKind[2], &QComboBox::activated, this, &TFormFont::cbFontKind3Click);
  Label14 = new QLabel(t.UiText("CBSignBoard"), body);
  CBDisplay = new QComboBox(body);
  const bool drive = DriveMode(c_.link());
  BtnSend = new QPushButton(t.UiText(drive ? "BtnApply" : "FormServerDataTimeBtnSend"), body);
  BitBtnOk = new QPushButton(t.UiText("MessageButton10"), body);
  auto* target = new QHBoxLayout;
  target->addWidget(Label14);
  target->addWidget(CBDisplay, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BtnSend);
  buttons->addWidget(BitBtnOk);
  auto* layout = new QVBoxLayout(body);
  layout->addWidget(rgFontSetup);
  layout->addLayout(target);
  layout->addLayout(buttons);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(body);
  eFont[0][0]->setMinimumWidth(300);
  connect(BtnSend, &QPushButton::clicked, this, &TFormFont::BtnSendClick);
  connect(BitBtnOk, &QPushButton::clicked, this, &TFormFont::BitBtnOkClick);
  FormCreate();
}

// FormCreate asks this once, so a version text or link mode that changes while the window is open
// does not show or hide the face controls.
bool TFormFont::FacesAvailable() const {
  return c_.link().board.VerInfo1.contains("KELM-G") || c_.link().settings.LinkMode == 3;
}

void TFormFont::FillFaceNames() {
  // The board takes the family name alone: no foundry tags, each family once.
  const QStringList faces = platform::InstalledFaceNames();
  // Clearing first lets the slot run again without doubling the names. It also drops the current
  // choice, which FormCreate sets afterwards.
  for (QComboBox* combo : cbWFont1) {
    combo->clear();
    combo->addItems(faces);
  }
}

void TFormFont::FormCreate() {
  const TTransferSettings& s = c_.settings;
  // The face lists must be filled before the stored faces are looked up below, because findText
  // gives -1 for an empty list.
  FillFaceNames();
  FillTargetCombo(c_, Label14, CBDisplay);
  for (int set = 0; set < 2; ++set)
    for (int r = 0; r < 3; ++r) {
      // Only the name part of the stored path counts: a stored "D:/a/x.fnt" is looked for as x.fnt
      // in the font folder, and the field stays empty when no such file is there.
      const QString path = StoredFileIn(s.fontFolder, s.FontFileNames[set][r]);
      eFont[set][r]->clear();
      if (!platform::FileNamePart(s.FontFileNames[set][r]).isEmpty() && QFileInfo(path).isFile()) {
        eFont[set][r]->setText(path);
        eFont[set][r]->end(false);
      }
    }
  const bool faces = FacesAvailable();
  for (int r = 0; r < 3; ++r) {
    cWFont[r]->setVisible(faces);
    cWFont[r]->setChecked(faces && s.FontCheck[r]);
    // Needs the tick set just above, and has to be called here because setChecked does not emit
    // the clicked signal that runs cbWFontClick.
    EnableRow(r);
    // A stored Windows face ("MS Gothic", "바탕체") stands for its installed face, as in the text editor.
    const int face = cbWFont1[r]->findText(platform::ResolveFontFace(platform::BareFaceName(s.FontNames[0][r])));
    // A stored face that is not installed falls back to the first one in the list.
    cbWFont1[r]->setCurrentIndex(face >= 0 ? face : 0);
    cbWFont1[r]->setVisible(faces);
    const int kind = s.FontIndex[r];
    // The index is checked against this row's own list. A stored 6 is valid only with seven or
    // more entries; otherwise the first entry is chosen, as it is for a negative index.
    cbFontKind[r]->setCurrentIndex(kind >= 0 && kind < cbFontKind[r]->count() ? kind : 0);
  }
  adjustSize();
  setFixedSize(sizeHint());
}

// A ticked row works from its face, an unticked one from its file and kind, so only one group of
// controls is open at a time. The kind of the first row (r = 0) stays closed either way.
void TFormFont::EnableRow(int r) {
  const bool face = cWFont[r]->isChecked();
  cbFontKind[r]->setEnabled(r != 0 && !face);
  eFont[0][r]->setEnabled(!face);
  sbPathFont[0][r]->setEnabled(!face);
  cbWFont1[r]->setEnabled(face);
}

// One slot serves the three boxes and finds the row by its sender. Called directly, with no
// sender, it refreshes the first row.
void TFormFont::cbWFontClick() {
  for (int r = 0; r < 3; ++r)
    if (sender() == cWFont[r]) return EnableRow(r);
  EnableRow(0);
}

// The row just changed keeps its kind and the other gives way: row 2 leads here and row 3 follows.
// The kinds are taken from the combo texts, not from their positions.
void TFormFont::cbFontKind2Click() {
  const int k2 = KindOfText(c_.services(), cbFontKind[1]->currentText());
  const int k3 = KindOfText(c_.services(), cbFontKind[2]->currentText());
  cbFontKind[2]->setCurrentIndex(CompatibleOtherRow(k2, k3, true));
}

// The same in the other direction: row 3 is passed first as the leading row, and row 2 is set.
void TFormFont::cbFontKind3Click() {
  const int k3 = KindOfText(c_.services(), cbFontKind[2]->currentText());
  const int k2 = KindOfText(c_.services(), cbFontKind[1]->currentText());
  cbFontKind[1]->setCurrentIndex(CompatibleOtherRow(k3, k2, false));
}

// One slot serves the buttons of both sets; the loops find the set and row whose button was
// clicked.
void TFormFont::sbPathFontClick() {
  for (int s = 0; s < 2; ++s)
    for (int r = 0; r < 3; ++r) {
      if (sender() != sbPathFont[s][r]) continue;
      TAppServices& t = c_.services();
      TOpenFileRequest request;
      request.title = t.UiText("TransferOpenFontFile");
      request.filter = t.UiText("TransferFontFilter");
      request.defaultSuffix = "fnt";
      request.folder = c_.settings.fontFolder;
      QDir().mkpath(request.folder);
      const QString name = platform::FileNamePart(c_.settings.FontFileNames[s][r]);
      const QString offered = StoredFileIn(request.folder, name);
      if (!name.isEmpty() && name != " " && QFileInfo(offered).isFile()) request.fileName = offered;
      const QString chosen = c_.host.ChooseOpenFile(request);
      if (chosen.isEmpty()) return;
      eFont[s][r]->setText(chosen);
      eFont[s][r]->end(false);
      // Stored at once, so the choice stays in the settings even if the window is not closed with
      // its button.
      c_.settings.FontFileNames[s][r] = chosen;
      return;
    }
}

// Row r of both sets takes the kind of combo r, so rows[0][1] and rows[1][1] can differ only in
// their file. An empty field gives an empty path; nothing is checked here.
TFontRows TFormFont::Rows() const {
  TFontRows rows;
  for (int s = 0; s < 2; ++s)
    for (int r = 0; r < 3; ++r)
      rows[s][r] = {KindOfText(c_.services(), cbFontKind[r]->currentText()), eFont[s][r]->text()};
  return rows;
}

// The face text is passed for unticked rows too, and ticked tells which rows use theirs. TFontSend
// is made anew for each click, so the object carries nothing over from an earlier send.
void TFormFont::BtnSendClick() {
  std::array<QString, 3> faces;
  std::array<bool, 3> ticked{};
  for (int r = 0; r < 3; ++r) {
    faces[r] = cbWFont1[r]->currentText();
    ticked[r] = cWFont[r]->isChecked();
  }
  TFontSend(c_).Run(Rows(), faces, ticked, CBDisplay->currentIndex(), CBDisplay->currentText(), BodyLock(this, body));
}

// Stores the controls as shown, so an emptied field clears its stored path. Kinds are kept as
// combo positions, the form FormCreate reads back. Faces go to set 0 alone, and file sets 2 and 3
// of the settings are not touched.
void TFormFont::BitBtnOkClick() {
  TTransferSettings& s = c_.settings;
  for (int set = 0; set < 2; ++set)
    for (int r = 0; r < 3; ++r) s.FontFileNames[set][r] = eFont[set][r]->text();
  for (int r = 0; r < 3; ++r) {
    s.FontIndex[r] = cbFontKind[r]->currentIndex();
    s.FontCheck[r] = cWFont[r]->isChecked();
    s.FontNames[0][r] = cbWFont1[r]->currentText();
  }
  accept();
}
