/*
 * Runs the window that lists signs in a grid and edits, loads and saves that list. The sign
 * records live in list_, shared with the owner; the grid is a copy of their text, so a command
 * changes the list first, then calls RefreshGrid and SelectRow. LinkMode decides the column
 * layout, the captions and whether the address combo shows. SignFilePath in the settings names the
 * file to save to, while SignFile is what Save checks for the default name. Work beyond the list,
 * such as connecting or searching the LAN, goes out through hooks, which the owner sets after
 * construction.
 */
#include "registry/ui/FormUserSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QtMath>
#include <QTableWidget>
#include <QVBoxLayout>

#include "appcore/ui/CaptionFit.h"
#include "platform/DialogFilter.h"
#include "link/SerialPorts.h"
#include "platform/FileNames.h"
#include "registry/ui/FormGroupName.h"
#include "registry/ui/FormSignInput.h"
#include "registry/FoundBoards.h"
#include "registry/RegistryTexts.h"
#include "registry/SignListFile.h"
#include "registry/SignListStart.h"

namespace {

// Kept in the "text|pattern" form; ChooseFile passes it through DialogNameFilters before Qt's
// dialog gets it.
const QString kFileFilter = "SignBoard Setup File (*.ssf)|*.ssf|All files (*.*)|*.*";
// While SignFile carries this name, the Save button asks for a new one instead of writing.
const QString kDefaultFileName = "Default.ssf";
// Counts the characters of the name with its ".ssf" but without the folder: a name of 100 passes,
// 101 is refused.
constexpr int kMaxFileNameLength = 100;

// Width factors of the grid's columns (times the font's point size, minus 12).
const int kSerialWidths[] = {4, 6, 16, 10, 10, 14, 10, 8, 8, 24};
// Nine entries against ten for serial, because the board number column is left out. The lengths
// must match the column counts in SetupColumns, which indexes these arrays without a check.
const int kLanWidths[] = {4, 6, 16, 10, 10, 14, 10, 8, 24};

// What the address and port columns hold for a serial link (the modem's too) and for the others.
struct TLinkWords {
  // One pair serves two uses: plain column headers in SetupColumns, and prefixes in FillRow for a
  // sign whose kind differs from those headers.
  const char* address;
  const char* port;
};
constexpr TLinkWords kPortWords{"COM", "Baud"};
constexpr TLinkWords kNetworkWords{"IP", "Port"};

// The modem counts as a port kind since its sign also carries a COM name and a baud rate; every
// other kind is shown as IP and port.
bool PortKind(int comKind) { return comKind == ckSerialPort || comKind == kModemComKind; }

// Widens a column to its widest cell (an address or port that names its kind is longer than the
// width given for the column): the text, a cell's margins each side and the grid line.
void FitColumnToCells(QTableWidget& grid, int column) {
  const QFontMetricsF metrics(grid.font());  // a cell elides at the text's exact width
  // The style's margin plus one pixel on both sides, and one more pixel for the grid line: a style
  // margin of 2 gives 2 * (2 + 1) + 1 = 7.
  const int margins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1) + 1;
  // Starting from the present width means the column can only grow here; SetupColumns is what
  // brings it back to its base width.
  int room = grid.columnWidth(column);
  for (int row = 0; row < grid.rowCount(); ++row)
    if (const QTableWidgetItem* item = grid.item(row, column))
      room = qMax(room, qCeil(metrics.horizontalAdvance(item->text())) + margins);
  grid.setColumnWidth(column, room);
}

}  // namespace

// The order of the body matters: the widgets must exist before ApplyTexts labels them, and
// FormCreate fills them last. The other hooks are still unset while this runs.
TFormUserSet::TFormUserSet(TAppServices& services, TSignListContext context, TSignList& list, QStringList& groupNameList,
                           QWidget* parent, std::function<QStringList()> machinePorts, TSignListOpening opening)
    : QDialog(parent),
      services_(services),
      context_(context),
      settings_(context.settings),
      link_(context.link),
      board_(context.board),
      groupNames_(groupNameList),
      list_(list) {
  // Set before FormCreate, because reading the start list may ask NewSignContext for the ports;
  // set later, the machine's real ports would be used there instead.
  hooks.machinePorts = std::move(machinePorts);
  BuildControls();
  ApplyTexts();
  FormCreate(opening);
}

// Creates the widgets, lays them out and wires them up. Most captions stay blank until ApplyTexts;
// the arrows, "KELMNet" and the color label are set here as they do not come from the text table.
void TFormUserSet::BuildControls() {
  UserGrid = new QTableWidget(this);
  UserGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  UserGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  UserGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  UserGrid->verticalHeader()->hide();
  UserGrid->horizontalHeader()->setStretchLastSection(true);
  UserGrid->verticalHeader()->setDefaultSectionSize(18);
  QFont gridFont = UserGrid->font();
  // A size in pixels keeps the text within the fixed 18-pixel rows whatever the screen's
  // resolution. It also leaves the font without a point size of its own, which SetupColumns has to
  // allow for.
  gridFont.setPixelSize(12);
  UserGrid->setFont(gridFont);

  auto button = [this] {
    auto* b = new QPushButton(this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    b->setAutoDefault(false);
    return b;
  };
  btnOpen = button();
  btnSave = button();
  btnSaveAs = button();
  btnAdd = button();
  btnModify = button();
  btnDelete = button();
  btnDupe = button();
  btnUp = button();
  btnDown = button();
  btnUp->setText(QString::fromUtf8("\u25B2"));
  btnDown->setText(QString::fromUtf8("\u25BC"));
  BGroupModify = button();
  btnConnect = button();
  btnKELMSet = button();
  BConnect = button();
  BDisconnect = button();
  BKELMNet = button();
  BKELMNet->setText("KELMNet");
  btnCancel = button();
  cbSelect = new QCheckBox(this);
  cbSelect->setChecked(true);
  cbProgramType = new QComboBox(this);
  cbProgramType->addItems(ColorDepthChoices());
  cbKELM = new QComboBox(this);
  laAddress = new QLabel(this);
  Label10 = new QLabel(QString::fromUtf8("픽셀 당 색상수 : "), this);

  auto* rows = new QHBoxLayout;
  for (QPushButton* b : {btnOpen, btnSave, btnSaveAs, btnAdd, btnModify, btnDelete, btnDupe, btnUp, btnDown})
    rows->addWidget(b);
  rows->addStretch();
  auto* boards = new QHBoxLayout;
  boards->addWidget(cbSelect);
  boards->addWidget(BGroupModify);
  boards->addWidget(Label10);
  boards->addWidget(cbProgramType);
  boards->addWidget(laAddress);
  boards->addWidget(cbKELM);
  boards->addStretch();
  auto* links = new QHBoxLayout;
  for (QPushButton* b : {btnConnect, btnKELMSet, BConnect, BDisconnect, BKELMNet}) links->addWidget(b);
  links->addStretch();
  links->addWidget(btnCancel);
  auto* main = new QVBoxLayout(this);
  main->addLayout(rows);
  main->addWidget(UserGrid, 1);
  main->addLayout(boards);
  main->addLayout(links);

  // The connections use clicked, cellClicked and activated, which answer the operator. Setting a
  // combo's index or a check box from code therefore does not run the handlers and cannot write
  // values back.
  connect(btnAdd, &QPushButton::clicked, this, &TFormUserSet::btnAddClick);
  connect(btnDelete, &QPushButton::clicked, this, &TFormUserSet::btnDeleteClick);
  connect(btnUp, &QPushButton::clicked, this, &TFormUserSet::btnUpClick);
  connect(btnDown, &QPushButton::clicked, this, &TFormUserSet::btnDownClick);
  connect(btnDupe, &QPushButton::clicked, this, &TFormUserSet::btnDupeClick);
  connect(btnModify, &QPushButton::clicked, this, &TFormUserSet::btnModifyClick);
  connect(btnSave, &QPushButton::clicked, this, &TFormUserSet::btnSaveClick);
  // Save and Save As share one slot; btnSaveClick tells them apart by sender().
  connect(btnSaveAs, &QPushButton::clicked, this, &TFormUserSet::btnSaveClick);
  connect(btnOpen, &QPushButton::clicked, this, &TFormUserSet::btnOpenClick);
  connect(UserGrid, &QTableWidget::cellClicked, this, &TFormUserSet::UserGridMouseUp);
  connect(cbSelect, &QCheckBox::clicked, this, &TFormUserSet::cbSelectClick);
  connect(btnCancel, &QPushButton::clicked, this, &TFormUserSet::BitBtnOkClick);
  connect(BGroupModify, &QPushButton::clicked, this, &TFormUserSet::BGroupModifyClick);
  connect(BKELMNet, &QPushButton::clicked, this, &TFormUserSet::BKELMNetClick);
  connect(cbProgramType, QOverload<int>::of(&QComboBox::activated), this, &TFormUserSet::cbProgramTypeClick);
  connect(cbKELM, QOverload<int>::of(&QComboBox::activated), this, &TFormUserSet::cbKELMClick);
  connect(btnConnect, &QPushButton::clicked, this, &TFormUserSet::btnConnectClick);
  connect(btnKELMSet, &QPushButton::clicked, this, &TFormUserSet::btnKELMSetClick);
  connect(BConnect, &QPushButton::clicked, this, &TFormUserSet::BConnectClick);
  connect(BDisconnect, &QPushButton::clicked, this, &TFormUserSet::BDisconnectClick);
}

void TFormUserSet::ApplyTexts() {
  auto ui = [this](const char* key) { return services_.UiText(key); };
  cbSelect->setText(ui("FormUserSetbtnCheck"));
  BGroupModify->setText(ui("FormUserSetbtnGroupName"));
  btnConnect->setText(ui("FormComportButton3"));
  btnOpen->setText(ui("FormUserSetbtnOpen"));
  btnSave->setText(ui("FormUserSetbtnSave"));
  btnSaveAs->setText(ui("FormUserSetbtnSaveAs"));
  btnAdd->setText(ui("FormUserSetbtnAdd"));
  btnModify->setText(ui("FormUserSetbtnModify"));
  btnDelete->setText(ui("FormUserSetbtnDelete"));
  btnDupe->setText(ui("FormUserSetbtnDupe"));
  btnKELMSet->setText(ui("FormUserSetbtnKELMSet"));
  // The two connection buttons have their own wording for each link type, chosen by the LinkMode
  // in force when this runs.
  bool lan = link_.LinkMode != 0;
  BConnect->setText(ui(lan ? "FormComportButton5" : "FormComportButton2"));
  BDisconnect->setText(ui(lan ? "FormComportButton4" : "FormComportButton1"));
  laAddress->setText(ui("FormComportAddress"));
  btnCancel->setText(ui("MessageButton10"));
  UpdateCaption();
}

void TFormUserSet::FormCreate(TSignListOpening opening) {
  // The owner refills its sign combos once it has set the hooks.
  if (opening == TSignListOpening::ReadTheFile) LoadOrDefault();
  else ShowList();
  // Only shows the stored depth; board_.ProgramType is written in cbProgramTypeClick alone.
  cbProgramType->setCurrentIndex(ChoiceOfColorDepth(board_.ProgramType));
  // The entries go in before the index is set, since an index into an empty combo would not hold.
  cbKELM->addItems(KelmAddressEntries(settings_.ShowControler));
  cbKELM->setCurrentIndex(link_.KelmAddress);
  laAddress->setVisible(link_.LinkMode != 0);
  cbKELM->setVisible(link_.LinkMode != 0);
  resize(1000, 520);
}

QString TFormUserSet::SysFolder() const { return SignListFolder(); }

QString TFormUserSet::SysPathOf(const QString& path) const { return SignListPathInSys(path); }

// Gathers the defaults for a new sign. The ports are asked for at each call, so a port plugged in
// since the window opened is seen by the next Add.
TNewSignContext TFormUserSet::NewSignContext() const {
  return NewSignContextOf(link_, settings_, groupNames_, hooks.machinePorts ? hooks.machinePorts() : MachineSerialPorts());
}

// The leading :: picks the free function; without it the name would resolve to this member.
QStringList TFormUserSet::SignGroups() const { return ::SignGroups(list_.Records()); }

void TFormUserSet::UpdateCaption() {
  setWindowTitle(services_.UiText("FormUserSetCaption") + " - " + platform::FileNamePart(settings_.SignFilePath));
}

// ---- grid -------------------------------------------------------------------------------------

void TFormUserSet::SetupColumns() {
  // Both layouts share columns 0 to 7, among them the check at 1, the connection state at 4 and
  // address and port at 5 and 6. They differ from column 8 on, so the fixed column numbers used
  // elsewhere in this class hold for either. A column inserted earlier would break those numbers.
  bool serial = link_.LinkMode == 0;
  int columns = serial ? 10 : 9;
  UserGrid->setColumnCount(columns);
  const TLinkWords& words = serial ? kPortWords : kNetworkWords;
  QStringList headers = {services_.UiText("FormUserSetGrid1"), services_.UiText("FormUserSetGrid2"),
                         services_.UiText("FormUserSetGrid3"), services_.UiText("FormUserSetGrid4"),
                         services_.UiText("FormUserSetGrid5"), words.address,
                         words.port,                          services_.UiText("FormUserSetGrid9")};
  if (serial)
    headers << services_.UiText("FormUserSetGrid10") << services_.UiText("FormUserSetGrid11");
  else
    headers << services_.UiText("FormUserSetGrid11");
  UserGrid->setHorizontalHeaderLabels(headers);
  // QFontInfo reports the size of the font really used; QFont::pointSize would give -1 here
  // because the font was set in pixels.
  int points = qMax(1, QFontInfo(UserGrid->font()).pointSize());
  const int* widths = serial ? kSerialWidths : kLanWidths;
  // At 9 points a factor of 16 gives 9 * 16 - 12 = 132 pixels. At 6 points a factor of 4 would
  // give 12, so the floor of 16 applies.
  for (int c = 0; c < columns; ++c) UserGrid->setColumnWidth(c, qMax(16, points * widths[c] - 12));
  // Widths in points fit the Windows font; captions in the installed one may need more.
  captionRooms_.Fit(*UserGrid);
}

// Rebuilds one row from its record. The row must already exist in the grid and in the list; the
// editor's Applied signal uses this to renew a single row without a full refresh.
void TFormUserSet::FillRow(int row) {
  const TSignRecord& r = list_.At(row);
  bool serial = link_.LinkMode == 0;
  QString address = FieldText(r.ComOrIp), port = FieldText(r.BaudOrPort);
  // A sign of another kind than the headers name (a serial sign in a LAN list, a LAN one in a
  // serial list) names its own.
  if (PortKind(r.ComKind) != serial) {
    // The kinds differ here, so the sign's own words are the opposite of the headers'. In a LAN
    // list, a serial sign with address COM3 and rate 9600 shows "COM: COM3" and "Baud: 9600".
    const TLinkWords& own = serial ? kNetworkWords : kPortWords;
    address = QString("%1: %2").arg(own.address, address);
    port = QString("%1: %2").arg(own.port, port);
  }
  QStringList cells = {QString::number(row + 1),
                       QString(),
                       FieldText(r.SignName),
                       FieldText(r.GroupName),
                       r.Connected ? kConnectText : kDisconnectText,
                       address,
                       port,
                       BoardSizeCell(FieldBytes(r.BoardSize))};
  if (serial)
    cells << TrimRight(FieldText(r.BoardNumber)) << TrimRight(FieldText(r.Notice));
  else
    cells << TrimRight(FieldText(r.Notice));
  for (int c = 0; c < cells.size(); ++c) {
    auto* item = new QTableWidgetItem(cells[c]);
    item->setTextAlignment(Qt::AlignCenter);
    // Without ItemIsUserCheckable Qt does not flip the box by itself. The click reaches
    // ToggleSignCheck, which changes the record and then draws the box from it, so the two stay in
    // step.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (c == 1) item->setCheckState(r.Selected == 1 ? Qt::Checked : Qt::Unchecked);
    // The grid takes ownership of the new item and deletes the one it replaces.
    UserGrid->setItem(row, c, item);
  }
}

// Rebuilds columns and rows from the list and keeps the current row if it is still within the
// list. When the last row was current and has just been deleted, CurrentRow already yields -1 and
// nothing is selected, which is why row commands note their row beforehand and select again
// afterwards.
void TFormUserSet::RefreshGrid() {
  int current = CurrentRow();
  UserGrid->clearContents();
  SetupColumns();
  UserGrid->setRowCount(list_.Count());
  for (int row = 0; row < list_.Count(); ++row) FillRow(row);
  // Must follow the filling, as it measures the cell texts. SetupColumns has reset the widths, so
  // a column narrows again once its long entry is gone.
  for (int column : {5, 6}) FitColumnToCells(*UserGrid, column);
  SelectRow(qMin(current, list_.Count() - 1));
}

// Changes only the text on screen, not the record's Connected value, so the next refresh shows the
// record's state again. A row the grid does not hold is ignored.
void TFormUserSet::SetConnectionCell(int row, const QString& text) {
  if (QTableWidgetItem* item = UserGrid->item(row, 4)) item->setText(text);
}

// Gives -1 when no row is current or when the grid's row lies beyond the list, which can happen
// between a change to the list and the refresh.
int TFormUserSet::CurrentRow() const {
  int row = UserGrid->currentRow();
  return row >= 0 && row < list_.Count() ? row : -1;
}

void TFormUserSet::SelectRow(int row) {
  // Lets callers pass 0 or Count() - 1 for an empty list without a test of their own.
  if (row < 0 || row >= list_.Count()) return;
  // Keeps the current column; with no current cell that is -1, and column 0 is used.
  UserGrid->setCurrentCell(row, qMax(0, UserGrid->currentColumn()));
  UserGrid->selectRow(row);
}

void TFormUserSet::ToggleSignCheck(int row) {
  list_.ToggleSelected(row);
  if (QTableWidgetItem* item = UserGrid->item(row, 1))
    item->setCheckState(list_.At(row).Selected == 1 ? Qt::Checked : Qt::Unchecked);
}

void TFormUserSet::UserGridMouseUp(int row, int column) {
  if (column == 1 && row >= 0 && row < list_.Count()) ToggleSignCheck(row);
}

void TFormUserSet::cbSelectClick() {
  list_.SetAllSelected(cbSelect->isChecked());
  RefreshGrid();
}

// ---- file -------------------------------------------------------------------------------------

bool TFormUserSet::LoadSignFile(const QString& path) {
  // A failed load returns before the grid is touched, and the caller decides what to tell the
  // operator.
  if (!list_.Load(path)) return false;
  ReportHeldBack(path);
  RefreshGrid();
  SelectRow(0);
  return true;
}

void TFormUserSet::ReportHeldBack(const QString& path) { ReportHeldBackSigns(services_, list_, path); }

// Turns the result of SaveSignList into this form's own outcome and shows no Message32 itself.
// Callers show that for WriteFailed only; Incomplete also counts as not saved, but they return
// without this notice.
TFormUserSet::TSaveOutcome TFormUserSet::SaveList(const QString& path, platform::TWriteMode mode) {
  switch (SaveSignList(services_, list_, path, link_.LinkMode, mode)) {
    case TSignListSave::Saved: return TSaveOutcome::Saved;
    case TSignListSave::Incomplete: return TSaveOutcome::Incomplete;
    case TSignListSave::WriteFailed: break;
  }
  return TSaveOutcome::WriteFailed;
}

bool TFormUserSet::SaveSignFile(const QString& path) { return SaveList(path) == TSaveOutcome::Saved; }

// Saves to the file named in the settings. Caption and signListChanged follow only a full save,
// and the result is true only then, which MayReplaceList relies on.
bool TFormUserSet::SaveCurrentSignFile(platform::TWriteMode mode) {
  // A bare file name stands for the file of that name in the Sys folder.
  if (QFileInfo(settings_.SignFilePath).isRelative()) settings_.SignFilePath = SysPathOf(settings_.SignFilePath);
  TSaveOutcome outcome = SaveList(settings_.SignFilePath, mode);
  if (outcome == TSaveOutcome::WriteFailed) ShowNotice(services_, services_.UiText("Message32"));
  if (outcome != TSaveOutcome::Saved) return false;
  UpdateCaption();
  if (hooks.signListChanged) hooks.signListChanged();
  return true;
}

void TFormUserSet::LoadOrDefault() {
  // The context goes in as a function, so the serial ports are looked up only if the reader needs
  // to make a new sign.
  const TStartSignList start =
      ReadStartSignList(services_, list_, settings_, link_.LinkMode, [this] { return NewSignContext(); });
  // When the list did not come from a file, SignFile keeps its former value.
  if (start.fromFile) SignFile = start.path;
  ShowList();
}

void TFormUserSet::ShowList() {
  RefreshGrid();
  SelectRow(0);
  UpdateCaption();
}

void TFormUserSet::PrepareToShow() {
  // The list in memory, which the commands and uploads walk: edits made at an earlier opening are
  // still there until saved (the Exit saves them), never replaced by the file's.
  RefreshGrid();
  SelectRow(0);
  cbProgramType->setCurrentIndex(ChoiceOfColorDepth(board_.ProgramType));
  laAddress->setVisible(link_.LinkMode != 0);
  cbKELM->setVisible(link_.LinkMode != 0);
  for (QPushButton* b : {btnOpen, btnSave, btnSaveAs, btnAdd, btnModify, btnDelete, btnDupe}) b->setVisible(true);
}

// Returns an empty string when the operator cancels; callers take that as "do nothing". A
// chooseFile hook replaces the whole dialog.
QString TFormUserSet::ChooseFile(const TFileDialogArgs& args) {
  if (hooks.chooseFile) return hooks.chooseFile(args);
  QFileDialog dialog(this, args.title, args.folder);
  dialog.setNameFilters(platform::DialogNameFilters(args.filter));
  dialog.setAcceptMode(args.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(args.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(args.defaultSuffix);
  if (!args.proposedFile.isEmpty()) dialog.selectFile(args.proposedFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

int TFormUserSet::RunDialog(QDialog& dialog) { return hooks.runDialog ? hooks.runDialog(dialog) : dialog.exec(); }

void TFormUserSet::btnSaveClick() {
  // With SignFile ending in Default.ssf even plain Save asks for a name; with Site.ssf it writes
  // straight to the settings' path.
  bool asked = sender() == btnSaveAs || TrimRight(platform::FileNamePart(SignFile)) == kDefaultFileName;
  if (asked)
    SaveAs();
  else
    SaveCurrentSignFile();
}

void TFormUserSet::SaveAs() {
  QDir().mkpath(SysFolder());
  TFileDialogArgs args;
  args.save = true;
  args.title = "Save As";
  args.folder = SysFolder();
  args.proposedFile = link_.LinkMode != 0 ? "LAN- " : "RS232-";
  args.filter = kFileFilter;
  args.defaultSuffix = "ssf";
  QString path = ChooseFile(args);
  if (path.isEmpty()) return;
  QFileInfo info(path);
  QString suffix = info.suffix();
  // Whatever follows the last dot is replaced, so "Site.txt" becomes "Site.ssf", "Site" becomes
  // "Site.ssf" and "a.b.ssf" stays as it is.
  if (!suffix.isEmpty()) path.chop(suffix.size() + 1);
  path += ".ssf";
  // Tested after the suffix is in place: 96 characters plus ".ssf" still pass, 97 do not. Nothing
  // has been written at this point.
  if (QFileInfo(path).fileName().size() > kMaxFileNameLength) {
    ShowNotice(services_, services_.UiText("Message52") + "\r\n\r\n" + services_.UiText("Message53"), clBlack, 5);
    return;
  }
  TSaveOutcome outcome = SaveList(path);
  if (outcome == TSaveOutcome::WriteFailed) ShowNotice(services_, services_.UiText("Message32"));
  if (outcome != TSaveOutcome::Saved) return;
  // Both paths move to the new file only after a full save; otherwise the list still belongs to
  // the earlier one.
  settings_.SignFilePath = path;
  SignFile = path;
  UpdateCaption();
  if (hooks.signListChanged) hooks.signListChanged();
}

// Guards commands that throw the list away. True means go on: there were no unsaved edits, they
// were saved, or the operator answered No. Any other answer keeps the list.
bool TFormUserSet::MayReplaceList() {
  if (!list_.HoldsUnsavedEdits()) return true;
  const int answer = AskToSave(services_, this);
  if (answer == mrYes) return SaveCurrentSignFile();  // a refused or failed save keeps the list
  return answer == mrNo;
}

void TFormUserSet::btnOpenClick() {
  // Asked before the file dialog, so a Yes here saves the old list under its own path before that
  // path can change.
  if (!MayReplaceList()) return;
  QDir().mkpath(SysFolder());
  TFileDialogArgs args;
  args.title = "Open File";
  args.folder = SysFolder();
  args.proposedFile = SysFolder() + "/" + platform::FileNamePart(settings_.SignFilePath);
  args.filter = kFileFilter;
  args.defaultSuffix = "ssf";
  QString path = ChooseFile(args);
  if (path.isEmpty()) return;
  // A file that does not load leaves the list and the file it belongs to as they were.
  if (!LoadSignFile(path)) {
    ShowNotice(services_, services_.UiText("Message31"));
    return;
  }
  settings_.SignFilePath = path;
  SignFile = path;
  UpdateCaption();
  if (hooks.signListChanged) hooks.signListChanged();
}

// ---- row commands -----------------------------------------------------------------------------

void TFormUserSet::btnAddClick() {
  // A refused Add leaves the list as it was and shows Message34.
  if (!list_.Add(NewSignContext())) {
    ShowNotice(services_, services_.UiText("Message34"));
    return;
  }
  RefreshGrid();
  SelectRow(list_.Count() - 1);
}

void TFormUserSet::btnDeleteClick() {
  int row = CurrentRow();
  if (!list_.Delete(row)) return;
  RefreshGrid();
  // The same index now holds the sign that followed. Deleting row 4 of five leaves four, and
  // min(4, 3) selects the new last row.
  SelectRow(qMin(row, list_.Count() - 1));
}

void TFormUserSet::btnUpClick() {
  int row = CurrentRow();
  if (!list_.MoveUp(row)) return;
  RefreshGrid();
  // The selection goes along with the moved sign, so repeated clicks carry it further up.
  SelectRow(row - 1);
}

void TFormUserSet::btnDownClick() {
  int row = CurrentRow();
  if (!list_.MoveDown(row)) return;
  RefreshGrid();
  SelectRow(row + 1);
}

void TFormUserSet::btnDupeClick() {
  int row = CurrentRow();
  // Having no selection ends quietly; Message34 is kept for a duplicate the list refuses.
  if (row < 0) return;
  if (!list_.Duplicate(row)) {
    ShowNotice(services_, services_.UiText("Message34"));
    return;
  }
  RefreshGrid();
  SelectRow(row + 1);
}

void TFormUserSet::btnModifyClick() {
  int row = CurrentRow();
  if (row < 0) return;
  TFormSignInput editor(services_, list_, row, groupNames_, context_, this);
  // Shows each applied edit in the grid while the editor is still open; column widths are fitted
  // again by the refresh after it closes.
  connect(&editor, &TFormSignInput::Applied, this, [this](int applied) { FillRow(applied); });
  // Valid only while the dialog runs. The editor lives on this function's stack, so the pointer
  // must be cleared before returning.
  SignInputForm = &editor;
  RunDialog(editor);
  SignInputForm = nullptr;
  RefreshGrid();
  // First, previous, next and last may have led the editor to another sign than the one it opened
  // on, so its last row is selected.
  SelectRow(editor.CurrentRow());
}

// ---- groups, combos, closing --------------------------------------------------------------------

void TFormUserSet::BGroupModifyClick() {
  TFormGroupName dialog(services_, groupNames_, this);
  dialog.SetSelectedIndex(0);
  GroupNameForm = &dialog;
  RunDialog(dialog);
  GroupNameForm = nullptr;
  // Whatever closed the window, its names are the program's group names now.
  std::vector<TGroupRename> renames = StoreGroupNames(dialog.Names(), &groupNames_);
  if (hooks.saveGroupNames) hooks.saveGroupNames();
  // A renamed group keeps its signs: they take the new name.
  for (const TGroupRename& rename : renames) {
    // Signs refer to their group by name, so without this they would keep the old one. A rename
    // that no sign used writes no log line.
    int changed = RenameGroupInSigns(&list_.Records(), rename.from, rename.to);
    if (changed > 0)
      services_.WriteLog("", services_.UiText("RegistryGroupRenamed").arg(rename.from, rename.to).arg(changed));
  }
  RefreshGrid();
  // Signalled for a rename only; names merely added or removed reach the owner through
  // saveGroupNames.
  if (!renames.empty() && hooks.signListChanged) hooks.signListChanged();
  raise();
}

void TFormUserSet::cbProgramTypeClick() {
  board_.ProgramType = ColorDepthOfChoice(cbProgramType->currentIndex());
  if (hooks.depthChanged) hooks.depthChanged();
}

void TFormUserSet::cbKELMClick() {
  // The stored address is the combo's index itself, so choosing the third entry stores 2.
  link_.KelmAddress = cbKELM->currentIndex();
  if (hooks.kelmAddressChanged) hooks.kelmAddressChanged(link_.KelmAddress);
}

void TFormUserSet::BitBtnOkClick() {
  // Runs before reject, while the window is still open.
  if (hooks.closing) hooks.closing();
  reject();
}

void TFormUserSet::BKELMNetClick() {
  // Hooks are tested before each call, as calling an empty std::function throws; a button whose
  // hook is unset simply does nothing.
  if (hooks.openLanSearch) hooks.openLanSearch();
  raise();
}

void TFormUserSet::btnConnectClick() {
  if (hooks.connectionTest) hooks.connectionTest();
}

void TFormUserSet::btnKELMSetClick() {
  if (hooks.settingsSend) hooks.settingsSend();
}

void TFormUserSet::BConnectClick() {
  if (hooks.connectSigns) hooks.connectSigns();
}

void TFormUserSet::BDisconnectClick() {
  if (hooks.disconnectSigns) hooks.disconnectSigns();
  raise();
}

// ---- boards found on the LAN ------------------------------------------------------------------

void TFormUserSet::AddFoundBoards(const TLanSearchAddition& addition) {
  // An empty search result is only logged: neither the list nor the file is touched and the owner
  // is not signalled.
  if (addition.boards.empty()) {
    services_.WriteLog("", services_.UiText("RegistryNoFoundBoards"));
    return;
  }
  TFoundBoardContext context;
  context.newSign = NewSignContext();
  context.mainSrcPort = link_.Main_SRC_PORT;
  TFoundBoardMerge merge = MergeFoundBoards(list_.Records(), addition.boards, context);
  // Logs updated, added and kept boards in one line; dropped ones get a line of their own in red,
  // and only if there are some.
  services_.WriteLog("", services_.UiText("RegistryFoundBoards").arg(merge.updated).arg(merge.added).arg(merge.kept));
  if (merge.dropped > 0)
    services_.WriteLog("", services_.UiText("RegistryFoundBoardsDropped").arg(merge.dropped), clRed);
  QDir().mkpath(SysFolder());
  QString path = SysPathOf(settings_.SignFilePath);
  // What the file held beyond the list stays behind it; a file that cannot be read stays as it is.
  const bool written = !SignFileUnreadable(path) && WriteSignFile(path, merge.records, list_.HeldBack());
  // The merged records reach the list by way of the file: written, then read back, so list and
  // file agree. If the write is skipped or fails, the && leaves the load out and the other branch
  // takes over.
  if (written && LoadSignFile(path)) {
    SignFile = settings_.SignFilePath;
  } else {
    // The list still takes the boards; the file is written at the next save.
    list_.Records() = merge.records;
    // Comes after the records are replaced, so the boards just added are checked as well.
    list_.SetAllSelected(true);
    RefreshGrid();
    ShowNotice(services_, services_.UiText("Message32"));
  }
  // Signalled on both branches, since the list in memory has changed either way.
  if (hooks.signListChanged) hooks.signListChanged();
}
