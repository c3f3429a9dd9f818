// The advanced schedule editor's window: its controls, the new and close list commands, the
// layout, the close query, the row commands and the grid's events.
#include "schedule/advanced/FormEffect.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <cstring>

#include "platform/FileNames.h"
#include "platform/TextTrim.h"
#include "schedule/EffectCodes.h"

namespace {

constexpr int kClientWidth = 734;
constexpr int kClientHeight = 450;
constexpr int kSmallestPanelWidth = 740;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 28;

// Draws every cell through the window's own drawing, as the grid's OnDrawCell did.
class TEffectCellDelegate : public QStyledItemDelegate {
 public:
  explicit TEffectCellDelegate(TFormEffect& form) : QStyledItemDelegate(&form), form_(form) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    bool selected = option.state & QStyle::State_Selected;
    form_.StringGridDrawCell(*painter, option.rect, index.column(), index.row() + 1, selected);
  }

 private:
  TFormEffect& form_;
};

// The services with the event log left out: a row shown again names no missing file a second
// time (the open has named it).
class TQuietLogServices : public TAppServices {
 public:
  explicit TQuietLogServices(TAppServices& services) : services_(services) {}
  void WriteLog(const QString&, const QString&, TColor) override {}
  int ShowMessageBox(const TMessageBoxArgs& args) override { return services_.ShowMessageBox(args); }
  QString UiText(const QString& key) const override { return services_.UiText(key); }

 private:
  TAppServices& services_;
};

bool IsZeroRecord(const TScheduleItem& item) {
  static const TScheduleItem zero = ZeroScheduleItem();
  return std::memcmp(&item, &zero, sizeof item) == 0;
}

QPushButton* MakeButton(QWidget* parent, const char* name) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  button->setFixedSize(kButtonWidth, kButtonHeight);
  return button;
}

}  // namespace

TFormEffect::TFormEffect(const TAdvancedEditorContext& context, QWidget* owner)
    : QDialog(owner),
      context_(context),
      values_(context.MainGrid, context.Names, kEffectGridRules),
      quietServices_(std::make_unique<TQuietLogServices>(context.Services)),
      quietTexts_(std::make_unique<TCellTexts>(*quietServices_, context.Settings, context.Board, context.Names,
                                               context.Files)) {
  setObjectName("FormEffect");
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  AskOnNew = false;
  BuildControls();
  capacity_ = std::make_unique<TScheduleCapacity>(context_.Schedule, *StringGrid->selectionModel(), context_.Settings,
                                                  context_.Board, context_.Files,
                                                  [this](int gridRow) { return ContentText(gridRow + 1); });
  SetTexts();
  resize(kClientWidth, kClientHeight);
  FormCreate();
}

TFormEffect::~TFormEffect() {
  // The editors go with the window's children; their last notifications must not reach it.
  for (TCellComboEditor* combo : findChildren<TCellComboEditor*>()) combo->disconnect(this);
}

void TFormEffect::BuildControls() {
  PanelSchedule = new QFrame(this);
  PanelSchedule->setObjectName("PanelSchedule");
  auto* column = new QVBoxLayout(PanelSchedule);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  PanelSchName = new QLabel(PanelSchedule);
  PanelSchName->setObjectName("PanelSchName");
  PanelSchName->setFixedHeight(24);
  PanelSchName->setAlignment(Qt::AlignCenter);
  PanelSchName->setAutoFillBackground(true);
  QPalette captionColours = PanelSchName->palette();
  captionColours.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));  // the application-workspace colour
  captionColours.setColor(QPalette::WindowText, Qt::white);
  PanelSchName->setPalette(captionColours);
  QFont captionFont = PanelSchName->font();
  captionFont.setPixelSize(19);
  captionFont.setBold(true);
  PanelSchName->setFont(captionFont);
  column->addWidget(PanelSchName);

  // The header strip of the form: sized with the columns, never shown.
  pnKindName = new QFrame(PanelSchedule);
  pnKindName->setObjectName("pnKindName");
  pnNo = new QLabel(pnKindName);
  pnFileKind = new QLabel(pnKindName);
  pnLarge = new QLabel(pnKindName);
  pnSmall = new QLabel(pnKindName);
  pnKindName->hide();
  column->addWidget(pnKindName);

  // The view asks for a value cell as it shows it: the text comes from the row's record then.
  StringGrid = new TEffectGrid([this](int row, int col) { return ValueCellText(col, RowRecord(row + 1)); },
                               PanelSchedule);
  StringGrid->setObjectName("StringGrid");
  StringGrid->verticalHeader()->hide();
  StringGrid->verticalHeader()->setMinimumSectionSize(0);
  StringGrid->verticalHeader()->setDefaultSectionSize(18);
  StringGrid->horizontalHeader()->setMinimumSectionSize(0);
  StringGrid->horizontalHeader()->setDefaultSectionSize(60);
  StringGrid->horizontalHeader()->setFixedHeight(20);
  StringGrid->horizontalHeader()->setSectionsClickable(false);
  StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  StringGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
  StringGrid->setWordWrap(false);
  QFont gridFont = StringGrid->font();
  gridFont.setPixelSize(12);
  gridFont.setBold(true);
  StringGrid->setFont(gridFont);
  // The titles in the plain weight, so that the narrow effect columns keep them whole.
  QFont headerFont = gridFont;
  headerFont.setBold(false);
  StringGrid->horizontalHeader()->setFont(headerFont);
  StringGrid->setItemDelegate(new TEffectCellDelegate(*this));
  StringGrid->installEventFilter(this);
  StringGrid->viewport()->installEventFilter(this);
  connect(StringGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (current.row() >= 0) StringGridSelectCell(current.column(), current.row() + 1);
  });
  connect(StringGrid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { SizeHeaderPanels(); });
  column->addWidget(StringGrid, 1);

  PanelSchButton = new QFrame(PanelSchedule);
  PanelSchButton->setObjectName("PanelSchButton");
  PanelSchButton->setFixedHeight(110);
  Panel16 = new QLabel(PanelSchButton);
  Panel16->setObjectName("Panel16");
  auto* buttons = new QHBoxLayout(PanelSchButton);
  buttons->addWidget(Panel16);
  BNew = MakeButton(PanelSchButton, "BNew");
  BOpen = MakeButton(PanelSchButton, "BOpen");
  BUp = MakeButton(PanelSchButton, "BUp");
  BAdd = MakeButton(PanelSchButton, "BAdd");
  BDelete = MakeButton(PanelSchButton, "BDelete");
  BSave = MakeButton(PanelSchButton, "BSave");
  BSaveAs = MakeButton(PanelSchButton, "BSaveAs");
  BDown = MakeButton(PanelSchButton, "BDown");
  BClose = MakeButton(PanelSchButton, "BClose");
  BModify = MakeButton(PanelSchButton, "BModify");
  BDupe = MakeButton(PanelSchButton, "BDupe");
  for (QPushButton* b : {BNew, BOpen, BUp, BAdd, BDelete, BSave, BSaveAs, BDown, BClose, BModify, BDupe})
    buttons->addWidget(b);
  BClose->hide();
  for (QPushButton* b : {BUp, BDown, BAdd, BSave, BDelete, BSaveAs, BClose}) b->setEnabled(false);
  PanelSchButton->hide();
  column->addWidget(PanelSchButton);

  BSave2 = MakeButton(this, "BSave2");
  BApply = MakeButton(this, "BApply");

  connect(BNew, &QPushButton::clicked, this, &TFormEffect::BNewClick);
  connect(BOpen, &QPushButton::clicked, this, &TFormEffect::BOpenClick);
  connect(BUp, &QPushButton::clicked, this, &TFormEffect::BUpClick);
  connect(BDown, &QPushButton::clicked, this, &TFormEffect::BDownClick);
  connect(BAdd, &QPushButton::clicked, this, &TFormEffect::BAddClick);
  connect(BDelete, &QPushButton::clicked, this, &TFormEffect::BDeleteClick);
  connect(BSave, &QPushButton::clicked, this, &TFormEffect::BSaveClick);
  connect(BSave2, &QPushButton::clicked, this, &TFormEffect::BSaveClick);
  connect(BSaveAs, &QPushButton::clicked, this, &TFormEffect::BSaveAsClick);
  connect(BClose, &QPushButton::clicked, this, &TFormEffect::BCloseClick);
  connect(BApply, &QPushButton::clicked, this, &TFormEffect::BApplyClick);
}

void TFormEffect::SetTexts() {
  const TAppServices& s = context_.Services;
  setWindowTitle(s.UiText("FormEffectCaption"));
  BNew->setText(s.UiText("BtnNew"));
  BOpen->setText(s.UiText("BtnOpen"));
  BSave->setText(s.UiText("BtnSave"));
  BSave2->setText(s.UiText("BtnSave"));
  BSaveAs->setText(s.UiText("BtnSaveAs"));
  BUp->setText(s.UiText("BtnUp"));
  BDown->setText(s.UiText("BtnDown"));
  BAdd->setText(s.UiText("BtnAdd"));
  BDelete->setText(s.UiText("BtnDelete"));
  BApply->setText(s.UiText("MessageButton10"));
  Panel16->setText(s.UiText("PanelName7"));
}

// ---------------------------------------------------------------------------------------------
// Cells, rows counted from the header row as the commands count them.

int TFormEffect::RowCount() const { return StringGrid->rowCount() + 1; }
int TFormEffect::Row() const { return StringGrid->currentRow() < 0 ? 0 : StringGrid->currentRow() + 1; }
int TFormEffect::Col() const { return qMax(StringGrid->currentColumn(), 0); }

void TFormEffect::SetRow(int row) {
  if (row < 1 || row >= RowCount()) return;
  int column = StringGrid->currentColumn() >= 1 ? StringGrid->currentColumn() : effectcol::File;
  StringGrid->setCurrentCell(row - 1, qMin(column, StringGrid->columnCount() - 1));
}

QString TFormEffect::Cells(int col, int row) const {
  if (row == 0) return StringGrid->Model().Header(col);
  return StringGrid->Model().Text(row - 1, col);
}

// The width a number's cell needs, a few pixels each side: a number's text is as wide as its
// sign and its count of digits in the widest digit, so each count is shaped once, not each number
// (a list shows a thousand).
int TFormEffect::NumberWidth(qint32 number) const {
  int digits = 1;
  for (qint64 rest = qAbs(qint64(number)); rest >= 10; rest /= 10) ++digits;
  int& width = numberWidths_[number < 0 ? 1 : 0][size_t(digits)];
  if (width > 0) return width;
  const QFontMetrics metrics = StringGrid->fontMetrics();
  QChar widest = QLatin1Char('0');
  for (char digit = '1'; digit <= '9'; ++digit)
    if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(widest)) widest = QLatin1Char(digit);
  width = metrics.horizontalAdvance(QString(number < 0 ? "-" : "") + QString(digits, widest)) + 6;
  return width;
}

// 26 pixels, or as wide as the widest number shown.
int TFormEffect::NumberColumnWidth() const {
  int width = 26;
  for (int row = 1; row < RowCount(); ++row)
    if (StringGrid->Model().IsShown(row - 1)) width = qMax(width, NumberWidth(RowRecord(row).Number));
  return width;
}

// The number column grows with the widest number it shows (a list may number an item 2147483647).
void TFormEffect::WidenNumberColumn(int first, int last) {
  int width = 0;
  for (int row = first; row <= last; ++row) width = qMax(width, NumberWidth(RowRecord(row).Number));
  if (width > StringGrid->columnWidth(effectcol::Number)) StringGrid->setColumnWidth(effectcol::Number, width);
}

void TFormEffect::EmptyRow(int row) {
  StringGrid->Model().EmptyRow(row - 1);
  StringGrid->Model().RowsShown(row - 1, row - 1);
}

// ---------------------------------------------------------------------------------------------
// The rows as views of their records.

// The new list's first row while nothing has been put into its record.
bool TFormEffect::FirstRowUnfilled() const { return firstRowUnfilled_ && IsZeroRecord(context_.Schedule.Items[0]); }

const TScheduleItem& TFormEffect::RowRecord(int row) const {
  if (row == 1 && FirstRowUnfilled()) return firstRowShown_;
  return context_.Schedule.Items[size_t(qBound(1, row, kMaxScheduleItems) - 1)];
}

TScheduleItem& TFormEffect::EditedRecord(int row) {
  if (row == 1) FillFirstRow();
  return context_.Schedule.Items[size_t(qBound(1, row, kMaxScheduleItems) - 1)];
}

// The new list's first record takes the values its row shows, before anything changes or moves it.
void TFormEffect::FillFirstRow() {
  if (FirstRowUnfilled()) context_.Schedule.Items[0] = firstRowShown_;
  firstRowUnfilled_ = false;
}

// A new item row: no item, the first effect and direction in the main area's entry and exit, the
// split area's effects not used, the default speed and hold time, no background and no period.
TScheduleItem TFormEffect::NewRowRecord(const TScheduleItem& base, qint32 number) const {
  TScheduleItem record = base;
  record.Number = number;
  record.MainEntryEffect = record.MainExitEffect = effStop;
  record.MainEntryDirection = record.MainExitDirection = dirNoDir;
  record.SplitEntryEffect = record.SplitEntryDirection = kEffectNotUsed;
  record.SplitExitEffect = record.SplitExitDirection = kEffectNotUsed;
  record.Speed = values_.SpeedValue(context_.Settings.DefaultSpeedText, record).value_or(qint32{record.Speed});
  record.HoldTime = values_.HoldValue(context_.Settings.DefaultHoldText, record).value_or(qint32{record.HoldTime});
  record.BackgroundNumber = 0;
  record.Period = TShowPeriod{};
  return record;
}

QString TFormEffect::ValueCellText(int col, const TScheduleItem& r) const {
  const TCellTexts& texts = *quietTexts_;
  const TCellRules& rules = kEffectGridRules;
  switch (col) {
    case effectcol::Number: return QString::number(r.Number);
    case effectcol::MainEntryEffect: return texts.EffectCellText(r.MainEntryEffect, rules);
    case effectcol::MainEntryDirection: return texts.DirectionCellText(r.MainEntryDirection, rules);
    case effectcol::MainExitEffect: return texts.EffectCellText(r.MainExitEffect, rules);
    case effectcol::MainExitDirection: return texts.DirectionCellText(r.MainExitDirection, rules);
    case effectcol::SplitEntryEffect: return texts.EffectCellText(r.SplitEntryEffect, rules);
    case effectcol::SplitEntryDirection: return texts.DirectionCellText(r.SplitEntryDirection, rules);
    case effectcol::SplitExitEffect: return texts.EffectCellText(r.SplitExitEffect, rules);
    case effectcol::SplitExitDirection: return texts.DirectionCellText(r.SplitExitDirection, rules);
    case effectcol::Speed: return texts.SpeedCellText(r, false);
    case effectcol::Hold: return texts.HoldCellText(r);
    case effectcol::ShowPeriod: return ShowPeriodCellText(r.Period);
    default: return {};  // the content and the background need the files
  }
}

namespace {
// The content cell of a record showing item: a row with no item named keeps a single blank.
QString ContentCell(const TScheduleItem& record, const QString& item) {
  const bool noItemNamed = (record.Kind == kindEmpty || record.Kind == kindPicture) && TrimRight(ItemName(record)).isEmpty();
  return item.isEmpty() && noItemNamed ? QStringLiteral(" ") : item;
}
}  // namespace

// What the content column shows: the item's text, a single blank for a row with no item named
// (as an appended empty text is kept), nothing for an item whose file is missing. Rows whose
// files were just checked (a kind choice's) show their names without a second look at the files.
QString TFormEffect::RowCellText(int col, const TScheduleItem& record, TCellTexts& texts,
                                 const std::vector<TScheduleItem>& backgrounds, TCellTexts::TRowFill& fill,
                                 TItemShown shown) const {
  if (col == effectcol::File) {
    const QString item =
        shown == TItemShown::ByName ? texts.NamedItemText(record) : texts.ContentCellText(record, fill, kEffectGridRules);
    return ContentCell(record, item);
  }
  if (col == effectcol::Background) return texts.BackgroundCellText(record.BackgroundNumber, backgrounds, kEffectGridRules);
  return ValueCellText(col, record);
}

QStringList TFormEffect::RowCellTexts(const TScheduleItem& record, TCellTexts& texts,
                                      const std::vector<TScheduleItem>& backgrounds, TCellTexts::TRowFill& fill,
                                      TItemShown shown) const {
  QStringList cells;
  const int columns = StringGrid->columnCount();
  cells.reserve(columns);
  for (int col = 0; col < columns; ++col) cells << RowCellText(col, record, texts, backgrounds, fill, shown);
  return cells;
}

void TFormEffect::KeepRowFiles(int row, const TScheduleItem& record, TCellTexts& texts,
                               const std::vector<TScheduleItem>& backgrounds, TCellTexts::TRowFill& fill,
                               TItemShown shown) {
  StringGrid->Model().KeepRowFiles(row - 1, {RowCellText(effectcol::File, record, texts, backgrounds, fill, shown),
                                             RowCellText(effectcol::Background, record, texts, backgrounds, fill, shown)});
}

void TFormEffect::RowsShown(int first, int last) {
  StringGrid->Model().RowsShown(first - 1, last - 1);
  WidenNumberColumn(first, last);
}

void TFormEffect::ShowRow(int row) { ShowRows(row, row); }

void TFormEffect::ShowRows(int first, int last, TItemShown shown) {
  first = qMax(first, 1);
  last = qMin(last, RowCount() - 1);
  if (first > last) return;
  const std::vector<TScheduleItem> backgrounds = context_.MainGrid.ReadBackgroundList();
  for (int row = first; row <= last; ++row) {
    TCellTexts::TRowFill fill;
    KeepRowFiles(row, RowRecord(row), *quietTexts_, backgrounds, fill, shown);
  }
  RowsShown(first, last);
}

QStringList TFormEffect::RowTextsOf(int row) {
  TCellTexts::TRowFill fill;
  return RowCellTexts(RowRecord(row), *quietTexts_, context_.MainGrid.ReadBackgroundList(), fill, TItemShown::ByFiles);
}

QString TFormEffect::ContentText(int row) {
  if (row < 1 || row >= RowCount()) return {};
  TCellTexts::TRowFill fill;
  const TScheduleItem& record = RowRecord(row);
  return ContentCell(record, quietTexts_->ContentCellText(record, fill, kEffectGridRules));
}

QString TFormEffect::ItemText(int row) {
  TCellTexts::TRowFill fill;
  return TrimRight(quietTexts_->ContentCellText(RowRecord(row), fill, kEffectGridRules));
}

bool TFormEffect::EnterCellText(int col, int row, const QString& text) {
  if (row < 1 || row >= RowCount()) return false;
  if (!TextIntoRecord(col, text, EditedRecord(row))) {
    ReportNoNumber(row, text);
    return false;
  }
  ShowRow(row);
  return true;
}

// A content text names the item: one that carries a spare kind's name keeps the kind in the
// record and the file after the "-" in its name, as the save once read such a cell.
void TFormEffect::ContentIntoRecord(const QString& text, TScheduleItem& record) const {
  // A kind's name before a file always ends in "-": a text without one is a name alone.
  if (!text.contains(QLatin1Char('-'))) {
    SetNameField(record.FileName, text);
    return;
  }
  qsizetype fileFrom = 0;
  const int tagged = PrefixedKindOfCell(text, context_.Names.KindNames, record.Kind, &fileFrom);
  if (IsSpareKind(tagged)) {
    record.Kind = qint8(tagged);
    SetNameField(record.FileName, text.mid(fileFrom));
    return;
  }
  SetNameField(record.FileName, text);
}

bool TFormEffect::TextIntoRecord(int col, const QString& entered, TScheduleItem& r) {
  const QString text = TrimRight(entered);
  switch (col) {
    case effectcol::Number: {
      const std::optional<qint32> number = CellInteger(text);
      if (!number) return false;
      r.Number = *number;
      return true;
    }
    case effectcol::File: ContentIntoRecord(text, r); return true;
    case effectcol::MainEntryEffect: r.MainEntryEffect = values_.EffectCode(text, r.MainEntryEffect); return true;
    case effectcol::MainEntryDirection: r.MainEntryDirection = values_.DirectionCode(text, r.MainEntryDirection); return true;
    case effectcol::MainExitEffect: r.MainExitEffect = values_.EffectCode(text, r.MainExitEffect); return true;
    case effectcol::MainExitDirection: r.MainExitDirection = values_.DirectionCode(text, r.MainExitDirection); return true;
    case effectcol::SplitEntryEffect: r.SplitEntryEffect = values_.EffectCode(text, r.SplitEntryEffect); return true;
    case effectcol::SplitEntryDirection: r.SplitEntryDirection = values_.DirectionCode(text, r.SplitEntryDirection); return true;
    case effectcol::SplitExitEffect: r.SplitExitEffect = values_.EffectCode(text, r.SplitExitEffect); return true;
    case effectcol::SplitExitDirection: r.SplitExitDirection = values_.DirectionCode(text, r.SplitExitDirection); return true;
    case effectcol::Speed: {
      const std::optional<qint32> speed = values_.SpeedValue(text, r);
      if (!speed) return false;
      r.Speed = *speed;
      return true;
    }
    case effectcol::Hold: {
      const std::optional<qint32> hold = values_.HoldValue(text, r);
      if (!hold) return false;
      r.HoldTime = *hold;
      return true;
    }
    case effectcol::Background: {
      // The list is read only for a name: no background needs none.
      const bool none = r.BackgroundNumber == 0 && text.compare(context_.Names.NoEffect, Qt::CaseInsensitive) == 0;
      const std::vector<TScheduleItem> backgrounds = none ? std::vector<TScheduleItem>{} : context_.MainGrid.ReadBackgroundList();
      r.BackgroundNumber = values_.BackgroundValue(text, backgrounds, r.BackgroundNumber);
      return true;
    }
    case effectcol::ShowPeriod: {
      if (StringGrid->columnCount() <= effectcol::ShowPeriod || text == ShowPeriodCellText(r.Period)) return true;
      TShowPeriod parsed{};
      r.Period = ParseShowPeriodCell(text, &parsed) ? parsed : TShowPeriod{};
      return true;
    }
    default: return true;
  }
}

// A text that is no number never reaches the record; the operator is told which row refused it.
void TFormEffect::ReportNoNumber(int row, const QString& text) {
  const QString message = context_.Services.UiText("EffectNumberEntry").arg(row).arg(text);
  context_.Services.WriteLog(QString(), message, clRed);
  ShowNotice(context_.Services, message, clRed);
}

void TFormEffect::SetHeaders() {
  static const char* const kHeaderKeys[] = {"FormMainGrid11", "FormMainGrid1",  "FormMainGrid17", "FormMainGrid3",
                                            "FormMainGrid18", "FormMainGrid3",  "FormMainGrid19", "FormMainGrid3",
                                            "FormMainGrid20", "FormMainGrid3",  "FormMainGrid8",  "FormMainGrid9",
                                            "FormMainGrid21", "FormMainGrid10"};
  QStringList headers;
  for (int c = 0; c < StringGrid->columnCount(); ++c) headers << context_.Services.UiText(kHeaderKeys[c]);
  StringGrid->Model().SetHeaders(headers);
}

void TFormEffect::ListCaption() {
  PanelSchName->setText(context_.Services.UiText("PanelName6") + " (" +
                        platform::FileNamePart(context_.State.OpenListPath) + ")");
}

bool TFormEffect::IsDefaultListName(const QString& path) const {
  return TrimRight(platform::FileNamePart(path)) == TrimRight(platform::FileNamePart(context_.Settings.DefaultScheduleName));
}

void TFormEffect::ShowMemoryUsage() { context_.Host.SetMemoryPanelText(capacity_->MemoryUsageText(context_.Services)); }

void TFormEffect::FreeCellCombo() {
  if (!CellCombo) return;
  // Never released inside its own events: hidden now, deleted once they are over.
  CellCombo->hide();
  CellCombo->deleteLater();
  CellCombo = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Creation, new and close list, layout.

void TFormEffect::FormCreate() {
  TScheduleState& state = context_.State;
  bool named = !IsDefaultListName(state.OpenListPath);
  BNewClick();
  QString file = platform::FindPathNoCase(context_.Settings.ScheduleFilePath);
  if (named && !context_.Settings.ScheduleFilePath.isEmpty() && QFileInfo::exists(file)) {
    state.OpenListPath = context_.Settings.ScheduleFilePath;
    OpenScheduleFile(state.OpenListPath);
    ListCaption();
    context_.MainGrid.ReadScheduleFile(state.OpenListPath);
  }
  // The list counts as unchanged after creation, whatever the reader found.
  ListSaved = true;
}

void TFormEffect::BNewClick() {
  if (AskOnNew && !ConfirmSaveChanges()) return;
  AskOnNew = true;
  BCloseClick();
  StringGrid->show();
  StringGrid->setColumnCount(context_.Editor.FlagViewSchTime ? 14 : 13);
  SetHeaders();
  StringGrid->setRowCount(1);
  context_.Schedule.Clear();
  context_.Schedule.NotShown = {};
  // The first row shows a new item while its record stays zero, as a new list's records are.
  firstRowShown_ = NewRowRecord(ZeroScheduleItem(), 1);
  firstRowUnfilled_ = true;
  ShowRow(1);
  TScheduleState& state = context_.State;
  state.OpenListPath = context_.Settings.PlaylistFolder + "/" + context_.Settings.DefaultScheduleName;
  ListCaption();
  SetRow(1);
  BUp->setEnabled(false);
  BDown->setEnabled(false);
  BDelete->setEnabled(false);
  BAdd->setEnabled(true);
  BSave->setEnabled(true);
  BSaveAs->setEnabled(true);
  CellCombo = nullptr;  // the close above has freed it
  context_.Schedule.ListPageCount = 1;
  context_.Schedule.MoviePageCount = 0;
  ShowMemoryUsage();
  FormResize();
}

void TFormEffect::BCloseClick() {
  if (!AskOnNew && !ConfirmSaveChanges()) return;
  FreeCellCombo();
  StringGrid->setRowCount(1);
  EmptyRow(1);
  for (QWidget* w : PanelSchButton->findChildren<QWidget*>()) w->setEnabled(false);
  BOpen->setEnabled(true);
  BNew->setEnabled(true);
  StringGrid->hide();
  pnKindName->hide();
  AskOnNew = true;
}

void TFormEffect::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

void TFormEffect::FormResize() {
  if (inResize_) return;
  inResize_ = true;
  PanelSchedule->setGeometry(0, 0, width() - 10, height() - BApply->height() - 46);
  if (PanelSchedule->width() < kSmallestPanelWidth) {
    resize(kSmallestPanelWidth + 10, height());
    PanelSchedule->resize(kSmallestPanelWidth, PanelSchedule->height());
  }
  BApply->move(PanelSchedule->width() - BApply->width() - 10, PanelSchedule->height() + 4);
  BSave2->move(BApply->x() - BSave2->width() - 10, BApply->y());
  if (StringGrid->isVisibleTo(this)) SetColumnWidths();
  inResize_ = false;
}

// The columns without width are hidden as well, so that the grid's keys and the in-cell editor's
// Left and Right pass them by: the operator cannot see them.
void TFormEffect::SetColumnWidths() {
  const bool division = context_.Editor.DivisionEffect != 0;
  for (int c = 0; c < StringGrid->columnCount(); ++c) {
    int width = 80;
    if (c == effectcol::Number) width = NumberColumnWidth();
    else if (c == effectcol::ShowPeriod) width = ShowPeriodColumnWidth();
    else if (c == effectcol::File) width = division ? 130 : 220;
    else if (c == effectcol::MainExitEffect || c == effectcol::SplitExitEffect) width = 95;
    else if (c != effectcol::MainExitDirection && c != effectcol::SplitExitDirection) width = 0;
    if (!division && (c == effectcol::SplitExitEffect || c == effectcol::SplitExitDirection)) width = 0;
    StringGrid->setColumnHidden(c, width == 0);
    if (width > 0) StringGrid->setColumnWidth(c, width);
  }
}

// 200 pixels, or what the installed grid font needs for a whole show period.
int TFormEffect::ShowPeriodColumnWidth() const {
  return qMax(200, StringGrid->fontMetrics().horizontalAdvance(kEmptyShowPeriodText) + 8);
}

void TFormEffect::SizeHeaderPanels() {
  auto widths = [this](int first, int last) {
    int sum = 0;
    for (int c = first; c <= last && c < StringGrid->columnCount(); ++c) sum += StringGrid->columnWidth(c);
    return sum + (last - first + 1);
  };
  pnNo->setFixedWidth(widths(0, 0));
  pnFileKind->setFixedWidth(widths(1, 2));
  pnLarge->setFixedWidth(widths(3, 6));
  pnSmall->setFixedWidth(widths(7, 10));
}

// ---------------------------------------------------------------------------------------------
// Closing.

void TFormEffect::BApplyClick() { close(); }

void TFormEffect::reject() {
  // Escape and the close box go through the close query like the Close button.
  if (inCloseEvent_) {
    QDialog::reject();
    return;
  }
  close();
}

void TFormEffect::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  FormCloseQuery(canClose);
  if (!canClose) {
    event->ignore();
    return;
  }
  inCloseEvent_ = true;
  QDialog::closeEvent(event);
  inCloseEvent_ = false;
}

int AskSaveChanges(TAppServices& services, int widthExtra) {
  const QString text = services.UiText("Message01");
  TMessageBoxArgs box;
  box.message = "\r\n" + text + "\r\n";
  box.firstCaption = services.UiText("MessageButton01");
  box.secondCaption = services.UiText("MessageButton02");
  box.thirdCaption = services.UiText("MessageButton03");
  box.widthChars = int(text.size()) + widthExtra;
  box.extraLines = 3;
  box.buttonCount = 3;
  box.colour = clBlack;
  return services.ShowMessageBox(box);
}

void TFormEffect::FormCloseQuery(bool& canClose) {
  Tag = 2;
  if (!ListSaved) {
    int answer = AskSaveChanges(context_.Services, 4);
    if (answer == mrCancel) {
      canClose = false;
      return;
    }
    if (answer == mrYes) {
      BSaveClick();
      // A save that was cancelled or failed keeps the window and the list.
      if (!ListSaved) {
        canClose = false;
        return;
      }
    }
  }
  Tag = IsDefaultListName(context_.State.OpenListPath) ? 2 : 1;
  BCloseClick();
  canClose = true;
}

// ---------------------------------------------------------------------------------------------
// Row commands.

void TFormEffect::BAddClick() { InsertScheduleRow(); }

bool TFormEffect::InsertScheduleRow() {
  TItemFileCache::TBatch batch(context_.Files);
  return InsertRow(nullptr);
}

// running: the count of the rows so far, kept by a caller that adds rows at the end one after
// another (the reader), so that each insertion counts only its own row.
bool TFormEffect::InsertRow(TCountResult* running) {
  const int current = qMax(Row(), 1);
  const bool atEnd = current == StringGrid->rowCount();
  const TCountResult count = running && atEnd ? *running : capacity_->CountRows({});
  if (!InsertCountedRow(count)) return false;
  if (running) {
    if (atEnd) capacity_->AddRow(current, {}, *running);
    else *running = capacity_->CountRows({});
    return true;
  }
  ShowMemoryUsage();
  return true;
}

// The insertion itself, with the list's count before it: refused at the item and page limits.
// newRowTexts: the cells of a new row; a caller that writes every cell itself leaves them out.
bool TFormEffect::InsertCountedRow(const TCountResult& count, bool newRowTexts) {
  TSchedule& schedule = context_.Schedule;
  int rows = StringGrid->rowCount();
  int current = qMax(Row(), 1);
  bool atEnd = current == rows;
  if (!MayInsertRow(count, rows)) return false;
  int item = current;  // the new row's record: the one after the current row's
  // At the end the new row is numbered by its place, inside the list one past the current row's.
  const qint32 number = atEnd ? qint32(current + 1) : NextNumber(RowRecord(current).Number);
  StringGrid->insertRow(item);
  EnableRowMoves();
  if (!atEnd) {
    std::memmove(schedule.Items.data() + item + 1, schedule.Items.data() + item,
                 sizeof(TScheduleItem) * size_t(rows - item));
    for (int k = item + 1; k <= rows; ++k) schedule.Items[size_t(k)].Number = NextNumber(schedule.Items[size_t(k)].Number);
  }
  // A new row stands for a new item, not for the record that moved down.
  const TScheduleItem fresh = FreshScheduleItem();
  schedule.Items[size_t(item)] = newRowTexts ? NewRowRecord(fresh, number) : fresh;
  schedule.Items[size_t(item)].Number = number;
  ShowRows(item + 1, RowCount() - 1);
  SetRow(item + 1);
  ListSaved = false;
  return true;
}

// The number after number, as the list's numbers count (past the largest it wraps round).
qint32 TFormEffect::NextNumber(qint32 number) { return qint32(quint32(number) + 1u); }

// The row commands that need more than one row, once the grid has them.
void TFormEffect::EnableRowMoves() {
  if (RowCount() > 2) {
    BUp->setEnabled(true);
    BDown->setEnabled(true);
    BDelete->setEnabled(true);
  }
}

// The limits of an insertion into a grid of rows rows with the list's count before it.
bool TFormEffect::MayInsertRow(const TCountResult& count, int rows) {
  context_.Schedule.MoviePageCount = int(count.moviePages);
  if (count.items >= kMaxScheduleItems || rows >= kMaxScheduleItems) return false;
  if (count.pages >= context_.Settings.LimitSchCnt) {
    BAdd->setEnabled(false);
    return false;
  }
  return true;
}

// The outcome of count insertions at the end by a kind choice (their records are the caller's,
// behind the grid's last row, their files just chosen and checked): the rows shown from them at
// once, the last one current.
void TFormEffect::AppendShownRows(int count) {
  if (count <= 0) return;
  const int first = RowCount();
  StringGrid->setRowCount(StringGrid->rowCount() + count);
  EnableRowMoves();
  ShowRows(first, RowCount() - 1, TItemShown::ByName);
  SetRow(RowCount() - 1);
  ListSaved = false;
}

void TFormEffect::BUpClick() {
  int y = Row();
  if (y < 2) return;
  ExchangeRecords(y - 1, y);
  SetRow(y - 1);
  ListSaved = false;
}

void TFormEffect::BDownClick() {
  int y = Row();
  if (y < 1 || y >= RowCount() - 1) return;
  ExchangeRecords(y, y + 1);
  SetRow(y + 1);
  ListSaved = false;
}

// The items of rows upper and upper + 1 change places; each row keeps its number.
void TFormEffect::ExchangeRecords(int upper, int lower) {
  FillFirstRow();
  TScheduleItem& a = context_.Schedule.Items[size_t(upper) - 1];
  TScheduleItem& b = context_.Schedule.Items[size_t(lower) - 1];
  std::swap(a, b);
  std::swap(a.Number, b.Number);
  ShowRows(upper, lower);
}

void TFormEffect::BDeleteClick() {
  TItemFileCache::TBatch batch(context_.Files);
  TSchedule& schedule = context_.Schedule;
  int rows = RowCount();
  int y = qMax(Row(), 1);
  if (rows > 2) {
    BAdd->setEnabled(true);
    FillFirstRow();
    // The rows below move up a row and count one less, as their numbers did.
    for (int k = y; k < rows - 1; ++k) schedule.Items[size_t(k)].Number = qint32(quint32(schedule.Items[size_t(k)].Number) - 1u);
    std::memmove(schedule.Items.data() + y - 1, schedule.Items.data() + y, sizeof(TScheduleItem) * size_t(rows - 1 - y));
    // The slot that falls free at the end of the list holds no item.
    TScheduleItem& freed = schedule.Items[size_t(rows) - 2];
    freed = ZeroScheduleItem();
    TEffectBytes unused;
    unused.fill(kEffectNotUsed);
    SetEffectBytes(freed, unused);
    freed.Kind = kindEmpty;
    StringGrid->removeRow(y - 1);
    ShowRows(y, RowCount() - 1);
    SetRow(qMin(y, RowCount() - 1));
    if (RowCount() == 2) {
      BUp->setEnabled(false);
      BDown->setEnabled(false);
      BDelete->setEnabled(false);
    }
  }
  if (Row() == RowCount() - 1) BDown->setEnabled(false);
  ListSaved = false;
  UpdatePageCounts();
}

void TFormEffect::UpdatePageCounts() {
  TItemFileCache::TBatch batch(context_.Files);
  TCountResult count = capacity_->CountRows({});
  context_.Schedule.MoviePageCount = int(count.moviePages);
  context_.Schedule.ListPageCount = count.pages;
  ShowMemoryUsage();
}

// ---------------------------------------------------------------------------------------------
// Grid events.

void TFormEffect::StringGridSelectCell(int col, int row) {
  BUp->setEnabled(true);
  BDown->setEnabled(true);
  if (row == 1) BUp->setEnabled(false);
  if (row == RowCount() - 1) BDown->setEnabled(false);
}

void TFormEffect::StringGridMouseUp() {
  bool hideCombo = Col() >= 2 && CellCombo;
  if (OpenedByDblClick) {
    // The editor a double click opened on the file column stays over its cell.
    if (hideCombo) {
      CellCombo->lower();
      CellCombo->hide();
      StringGrid->setFocus();
    }
    OpenedByDblClick = false;
    return;
  }
  if (hideCombo) {
    CellCombo->lower();
    CellCombo->hide();
  }
  StringGrid->setFocus();
}

void TFormEffect::StringGridDblClick(const QPoint& position) {
  QModelIndex cell = StringGrid->indexAt(position);
  if (!cell.isValid() || cell.row() != StringGrid->currentRow() || cell.column() != StringGrid->currentColumn()) return;
  if (cell.column() >= StringGrid->columnCount()) return;
  const TCellComboEditor* before = CellCombo;
  int key = Qt::Key_Return;
  StringGridKeyDown(key, Qt::NoModifier);
  OpenedByDblClick = true;
  if (CellCombo && CellCombo != before) CellCombo->HoldOverRelease();
}

bool TFormEffect::eventFilter(QObject* watched, QEvent* event) {
  if (watched == StringGrid && event->type() == QEvent::KeyPress) {
    auto* press = static_cast<QKeyEvent*>(event);
    int key = press->key();
    StringGridKeyDown(key, press->modifiers());
    // Enter belongs to the editor it opened, not to the grid's own handling.
    if (key == 0 || key == Qt::Key_Return || key == Qt::Key_Enter) return true;
  }
  if (watched == StringGrid->viewport()) {
    if (event->type() == QEvent::MouseButtonRelease) {
      StringGridMouseUp();
    } else if (event->type() == QEvent::MouseButtonDblClick) {
      StringGridDblClick(static_cast<QMouseEvent*>(event)->position().toPoint());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// By the row's record: a value not used (but the main exit pair's and the background's), every
// background on a board wider than 32 modules, and the effect pairs of a general message, whose
// effects are the board's own.
bool TFormEffect::CellGreyed(int col, int row) const {
  if (row < 1 || row >= RowCount()) return false;
  const TScheduleItem& r = RowRecord(row);
  const TCellRules& rules = kEffectGridRules;
  if (col == effectcol::Background) return context_.Board.ModuleWidth > 32;
  if (col >= effectcol::MainEntryEffect && col <= effectcol::SplitExitDirection && IsGeneralMessageKind(r.Kind))
    return true;
  switch (col) {
    case effectcol::MainEntryEffect: return EffectCodeNotUsed(r.MainEntryEffect, rules);
    case effectcol::MainEntryDirection: return DirectionCodeNotUsed(r.MainEntryDirection, rules);
    case effectcol::SplitEntryEffect: return EffectCodeNotUsed(r.SplitEntryEffect, rules);
    case effectcol::SplitEntryDirection: return DirectionCodeNotUsed(r.SplitEntryDirection, rules);
    case effectcol::SplitExitEffect: return EffectCodeNotUsed(r.SplitExitEffect, rules);
    case effectcol::SplitExitDirection: return DirectionCodeNotUsed(r.SplitExitDirection, rules);
    case effectcol::Speed: return SpeedNotUsed(r);
    case effectcol::Hold: return HoldNotUsed(r);
    default: return false;  // the main exit pair, the number, the content and the show period
  }
}

void TFormEffect::StringGridDrawCell(QPainter& painter, const QRect& rect, int col, int row, bool selected) const {
  const QString text = Cells(col, row);
  QPalette colours = StringGrid->palette();
  QColor brush = colours.color(QPalette::Base), pen = colours.color(QPalette::Text);
  if (CellGreyed(col, row)) {
    brush = colours.color(QPalette::Button);
    pen = QColor(160, 160, 164);
  }
  if (row == Row() && col != 0 && selected) {
    brush = colours.color(QPalette::Highlight);
    pen = Qt::white;
  }
  painter.save();
  painter.fillRect(rect, brush);
  painter.setPen(pen);
  painter.setFont(StringGrid->font());
  painter.setClipRect(rect);
  painter.drawText(rect.adjusted(0, 2, 0, 0), Qt::AlignHCenter | Qt::AlignTop, text);
  painter.restore();
}
