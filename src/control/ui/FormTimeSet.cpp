/*
 * Runs the dialog in which three information sets, of four lines with six fields each, are edited,
 * previewed, saved and sent. The document object doc_ holds the edits; bound controls write into
 * it as they change, and ShowDocument copies it back to the controls with showing_ set, so that
 * the copy does not count as an edit. Handlers therefore change the document first and show it
 * afterwards. The controls are built, given texts, bound and filled in that order. A preview can
 * be docked in the board panel; TogglePreview starts and stops it, and closing the window stops
 * it.
 */
#include "control/ui/FormTimeSet.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "link/BoardLink.h"
#include "platform/FileNames.h"
#include "platform/TextTrim.h"
#include "registry/BoardCommandLoop.h"
#include "registry/BoardJob.h"
#include "registry/SignList.h"
#include "schedule/ScheduleCodes.h"
#include "upload/BoardFileSetUpload.h"

namespace {

constexpr char kLinePrefix[] = {'F', 'S', 'T', 'G'};
constexpr int kFontEntries = 15;  // "사용안함", "12" ... "64"
// Positions go in steps of 4 pixels, so 128 entries end at 508 pixels.
constexpr int kMaxXEntries = 128;
constexpr int kDesignedWidth = 860;

QString LabelName(int l, int s, int i) { return QString("%1Label%2%3").arg(kLinePrefix[l - 1]).arg(s).arg(i); }

QString Trimmed(const QString& text) { return ::TrimRight(text); }
// A size text "HHWWW": height from its first two characters (2 when no number), width from the
// next three (6 when no number).
std::pair<int, int> SizeOfText(const QString& text) {
  // The text has the height first, while the pair returned has the width first. "02006" gives {6,
  // 2}, and "04" gives {6, 4}, because the missing width falls back by itself.
  bool okH = false, okW = false;
  const int h = text.left(2).toInt(&okH);
  const int w = text.mid(2, 3).toInt(&okW);
  return {okW ? w : 6, okH ? h : 2};
}

// The sign whose size a choice of the target combo stands for: a group's first member, or the
// sign itself; none for a group no sign belongs to.
const TSignRecord* ChosenSign(const std::vector<TSignRecord>& signs, const TTargetChoice& choice) {
  // The combo lists the groups and then the signs: with 2 groups, index 4 is signs[2]. An index of
  // -1, meaning no selection, takes the group branch and so does not index the vector. The pointer
  // returned points into signs and holds only while that vector is unchanged.
  const int groups = static_cast<int>(SignGroups(signs).size());
  if (choice.index < groups) {
    for (const TSignRecord& r : signs)
      if (SignGroupText(r) == Trimmed(choice.text)) return &r;
    return nullptr;
  }
  const int record = choice.index - groups;
  return record < static_cast<int>(signs.size()) ? &signs[size_t(record)] : nullptr;
}

TInfoSetFields DocumentFields(TInfoWindowSettings& w) {
  return {w.TimeSet, w.DDayYear, w.DDayMonth, w.DDayDay, w.LastInfoPathFile};
}

}  // namespace

// ---- TIndexCombo -------------------------------------------------------------------------------

TIndexCombo::TIndexCombo(QWidget* parent) : QComboBox(parent) {
  // held_ follows the operator's picks as well, so that ItemIndex still returns the last pick if
  // the list is emptied later. Index -1 is not told on, since it means that nothing is selected
  // and is not a choice.
  connect(this, &QComboBox::activated, this, [this](int index) { held_ = index; });
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) Tell(index);
  });
}

// Sets an index that the list may not contain. Value 40 in a list of 35 leaves the box blank while
// ItemIndex returns 40, so showing a document does not lose the value. Going through -1 first
// makes a change signal follow even for the index already current. The last call reports a value
// that is out of range too; a value within the list is therefore reported twice.
void TIndexCombo::SetItemIndex(int value) {
  held_ = value;
  setCurrentIndex(-1);
  setCurrentIndex(value >= 0 && value < count() ? value : -1);
  Tell(value);
}

int TIndexCombo::ItemIndex() const { return currentIndex() >= 0 ? currentIndex() : held_; }

void TIndexCombo::Tell(int value) {
  if (changed) changed(value);
}

// ---- construction ------------------------------------------------------------------------------

TFormTimeSet::TFormTimeSet(TInfoWindowContext context, QWidget* parent)
    : QDialog(parent),
      c_(context),
      sender_({context.services, context.link, context.signs, context.send, this}),
      doc_(context.services, DocumentFields(c_.settings),
           {context.settings.SysFolder, context.settings.ImageFolder, context.settings.VideoFolder}),
      lines_(12) {
  setObjectName("FormTimeSet");
  auto* root = new QVBoxLayout(this);
  pcInfor = new QTabWidget(this);
  pcInfor->setObjectName("pcInfor");
  for (int s = 1; s <= 3; ++s) pcInfor->addTab(BuildSetPage(s), QString());
  root->addWidget(pcInfor);
  root->addWidget(BuildButtons());
  root->addWidget(BuildBoardPanels(), 0, Qt::AlignLeft);
  // The window ends 45 pixels below the board panel.
  QMargins margins = root->contentsMargins();
  margins.setBottom(0);
  root->setContentsMargins(margins);
  root->addSpacing(45);
  ApplyTexts();
  BindControls();
  FormCreate();
  // Connected last, so that hiding tabs and showing the first document in FormCreate do not run
  // this handler. The set is stored before the refresh, because ShowDocument picks the tab from
  // ActiveSet and would otherwise turn the page back. The clamp covers the -1 that a tab widget
  // reports when it has no current page.
  connect(pcInfor, &QTabWidget::currentChanged, this, [this](int index) {
    doc_.Edits().ActiveSet = std::clamp(index, 0, 2);
    cbInforTypeChange();
  });
}

TFormTimeSet::~TFormTimeSet() {
  if (previewOn_) TogglePreview();
}

QString TFormTimeSet::T(const char* key) const { return c_.services.UiText(key); }

QGroupBox* TFormTimeSet::BuildLineGroup(int l, int s) {
  TLineControls& line = lines_[Li(l, s)];
  auto* group = new QGroupBox;
  group->setObjectName(QString("gbLine%1%2").arg(l).arg(s));
  line.group = group;
  auto* grid = new QGridLayout(group);
  auto label = [&](int i, int row, int column) {
    auto* w = new QLabel(group);
    w->setObjectName(LabelName(l, s, i));
    grid->addWidget(w, row, column);
    line.labels.push_back(w);
    return w;
  };
  auto combo = [&](const QString& name, int row, int column, int width) {
    auto* w = new TIndexCombo(group);
    w->setObjectName(name);
    w->setMinimumWidth(width);
    grid->addWidget(w, row, column);
    return w;
  };
  line.check = new QCheckBox(group);
  line.check->setObjectName(QString("cbLine%1%2").arg(l).arg(s));
  // The tick is out of sight but still in use: ShowLine sets it from the document, and its toggled
  // signal writes Enabled back and greys the line.
  line.check->setVisible(false);
  label(1, 0, 0);
  line.x = combo(QString("cbXPos%1%2").arg(l).arg(s), 0, 1, 90);
  label(2, 0, 2);
  line.y = combo(QString("cbYPos%1%2").arg(l).arg(s), 0, 3, 90);
  label(3, 0, 4);
  line.font = combo(QString("cbFont%1%2").arg(l).arg(s), 0, 5, 90);
  label(11, 1, 0);
  label(12, 2, 0);
  label(13, 3, 0)->setVisible(false);  // the blank counts travel with the slots but stay hidden
  for (int k = 1; k <= 6; ++k) {
    line.code[size_t(k - 1)] = combo(QString("cbCode%1%2%3").arg(l).arg(s).arg(k), 1, k, 100);
    line.color[size_t(k - 1)] = combo(QString("cbColor%1%2%3").arg(l).arg(s).arg(k), 2, k, 100);
    TIndexCombo* count = combo(QString("cbCount%1%2%3").arg(l).arg(s).arg(k), 3, k, 60);
    for (int n = 0; n <= 10; ++n) count->addItem(QString::number(n));
    count->setVisible(false);
    line.count[size_t(k - 1)] = count;
  }
  return group;
}

QWidget* TFormTimeSet::BuildSetPage(int s) {
  TSetControls& set = sets_[size_t(s - 1)];
  auto* page = new QWidget;
  page->setObjectName(QString("tsInfor%1").arg(s));
  set.page = page;
  auto* column = new QVBoxLayout(page);
  auto* typeRow = new QHBoxLayout;
  set.typeLabel = new QLabel(page);
  set.typeLabel->setObjectName(QString("laInforType%1").arg(s));
  set.type = new TIndexCombo(page);
  set.type->setObjectName(QString("cbInforType%1").arg(s));
  set.type->setMinimumWidth(420);
  for (int t = 0; t < kInfoListedTypes; ++t) set.type->addItem(QString());
  typeRow->addWidget(set.typeLabel);
  typeRow->addWidget(set.type);
  typeRow->addStretch();
  column->addLayout(typeRow);
  column->addWidget(BuildLineGroup(1, s));
  auto* lineTabs = new QTabWidget(page);
  lineTabs->setObjectName(s == 1 ? "pcLine1" : s == 2 ? "pcLine2" : "TntPageControl5");
  for (int l = 2; l <= 4; ++l) {
    QGroupBox* group = BuildLineGroup(l, s);
    auto* tab = new QWidget;
    tab->setObjectName(QString("tsLine%1%2").arg(l).arg(s));
    auto* tabLayout = new QVBoxLayout(tab);
    tabLayout->addWidget(group);
    lineTabs->addTab(tab, QString());
  }
  column->addWidget(lineTabs);
  auto* extra = new QTabWidget(page);
  if (s == 1) {
    TntPageControl2 = extra;
    extra->setObjectName("TntPageControl2");
    extra->addTab(BuildAnalogPage(), QString());
  } else if (s == 2) {
    TntPageControl3 = extra;
    extra->setObjectName("TntPageControl3");
    extra->addTab(BuildBackgroundPage(2), QString());
    extra->addTab(BuildDDayPage(), QString());
  } else {
    TntPageControl6 = extra;
    extra->setObjectName("TntPageControl6");
    extra->addTab(BuildBackgroundPage(3), QString());
  }
  column->addWidget(extra);
  column->addStretch();
  return page;
}

QWidget* TFormTimeSet::BuildAnalogPage() {
  auto* page = new QWidget;
  page->setObjectName("tsAnalog");
  auto* grid = new QGridLayout(page);
  auto label = [&](const QString& name, int row, int column) {
    auto* w = new QLabel(page);
    w->setObjectName(name);
    grid->addWidget(w, row, column);
    lines_[Li(1, 1)].labels.push_back(w);
    return w;
  };
  TSetControls& set = sets_[0];
  label("FLabel114", 0, 0);
  set.analog = new TIndexCombo(page);
  set.analog->setObjectName("cbAnalog1");
  set.analog->addItems({QString(), QString()});
  grid->addWidget(set.analog, 0, 1);
  label("FLabel115", 0, 2);
  set.analogX = new TIndexCombo(page);
  set.analogX->setObjectName("cbAnalogXPos1");
  grid->addWidget(set.analogX, 0, 3);
  label("FLabel116", 0, 4);
  cbAnalogYPos1 = new TIndexCombo(page);
  cbAnalogYPos1->setObjectName("cbAnalogYPos1");
  grid->addWidget(cbAnalogYPos1, 0, 5);
  auto* fileLabel = new QLabel(page);
  fileLabel->setObjectName("Label1");
  grid->addWidget(fileLabel, 1, 0);
  eAnalogFile = new QLineEdit(page);
  eAnalogFile->setObjectName("eAnalogFile");
  grid->addWidget(eAnalogFile, 1, 1, 1, 4);
  sbBIPath = new QPushButton("...", page);
  sbBIPath->setObjectName("sbBIPath");
  grid->addWidget(sbBIPath, 1, 5);
  BtnSend = new QPushButton(page);
  BtnSend->setObjectName("BtnSend");
  grid->addWidget(BtnSend, 1, 6);
  connect(sbBIPath, &QPushButton::clicked, this, [this] { sbBIPathClick(); });
  connect(BtnSend, &QPushButton::clicked, this, [this] { BtnSendClick(); });
  return page;
}

QWidget* TFormTimeSet::BuildBackgroundPage(int s) {
  auto* page = new QWidget;
  page->setObjectName(QString("tsGBImage%1").arg(s));
  auto* grid = new QGridLayout(page);
  auto* label = new QLabel(page);
  label->setObjectName(QString("laBGImagePath%1").arg(s));
  auto* edit = new QLineEdit(page);
  edit->setObjectName(QString("eBGImagePath%1").arg(s));
  auto* pick = new QPushButton("...", page);
  pick->setObjectName(QString("sbBGImgePath%1").arg(s));
  grid->addWidget(label, 0, 0);
  grid->addWidget(edit, 0, 1);
  grid->addWidget(pick, 0, 2);
  (s == 2 ? eBGImagePath2 : eBGImagePath3) = edit;
  (s == 2 ? sbBGImgePath2 : sbBGImgePath3) = pick;
  connect(pick, &QPushButton::clicked, this, [this, pick] { sbBGImgePathClick(pick); });
  // The analog clock choices of sets 2 and 3 exist and travel with the others, but stay hidden.
  TSetControls& set = sets_[size_t(s - 1)];
  // Loops over the three sets use Analog(s) and AnalogXPos(s) without a null check, so sets 2 and
  // 3 need these objects although they are not seen.
  set.analog = new TIndexCombo(page);
  set.analog->setObjectName(QString("cbAnalog%1").arg(s));
  set.analog->addItems({QString(), QString()});
  set.analogX = new TIndexCombo(page);
  set.analogX->setObjectName(QString("cbAnalogXPos%1").arg(s));
  for (QWidget* hidden : std::initializer_list<QWidget*>{set.analog, set.analogX}) hidden->setVisible(false);
  for (int i : {14, 15}) {
    auto* l = new QLabel(page);
    l->setObjectName(LabelName(1, s, i));
    l->setVisible(false);
    lines_[Li(1, s)].labels.push_back(l);
  }
  return page;
}

QWidget* TFormTimeSet::BuildDDayPage() {
  auto* page = new QWidget;
  page->setObjectName("tsDDay");
  auto* row = new QHBoxLayout(page);
  auto add = [&](QWidget* w, const char* name) {
    w->setObjectName(name);
    row->addWidget(w);
    return w;
  };
  add(new QLabel(page), "TeLabel2");
  cbYear = static_cast<QComboBox*>(add(new QComboBox(page), "cbYear"));
  add(new QLabel(page), "laYear");
  cbMonth = static_cast<QComboBox*>(add(new QComboBox(page), "cbMonth"));
  add(new QLabel(page), "laMonth");
  cbDay = static_cast<QComboBox*>(add(new QComboBox(page), "cbDay"));
  add(new QLabel(page), "laDay");
  row->addStretch();
  return page;
}

QWidget* TFormTimeSet::BuildButtons() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  auto button = [&](const char* name) {
    auto* b = new QPushButton(bar);
    b->setObjectName(name);
    row->addWidget(b);
    return b;
  };
  Label25 = new QLabel(bar);
  Label25->setObjectName("Label25");
  row->addWidget(Label25);
  CBDisplay = new QComboBox(bar);
  CBDisplay->setObjectName("CBDisplay");
  CBDisplay->setMinimumWidth(160);
  row->addWidget(CBDisplay);
  laFilePath = new QLabel(bar);
  laFilePath->setObjectName("laFilePath");
  row->addWidget(laFilePath);
  eFilePath = new QLineEdit(bar);
  eFilePath->setObjectName("eFilePath");
  row->addWidget(eFilePath);
  BOpen = button("BOpen");
  BSave = button("BSave");
  BSaveAs = button("BSaveAs");
  row->addStretch();
  BClear = button("BClear");
  BTypeClear = button("BTypeClear");
  SpeedButtonPreview = button("SpeedButtonPreview");
  SpeedButtonPreview->setCheckable(true);
  // The filter takes over the mouse release, so clicked is left to the keyboard or to code.
  SpeedButtonPreview->installEventFilter(this);
  // A click from the keyboard leaves the button as the preview is; only the toggle changes it.
  connect(SpeedButtonPreview, &QPushButton::clicked, this, [this] { SpeedButtonPreview->setChecked(previewOn_); });
  DataSend = button("DataSend");
  BitBtnOk = button("BitBtnOk");
  // FormCreate shows the label and the combo again in sign-list mode. BSave has a second use as
  // the sender that DataSendClick passes to BSaveClick.
  for (QWidget* hidden : std::initializer_list<QWidget*>{Label25, CBDisplay, laFilePath, eFilePath, BOpen, BSave, BSaveAs})
    hidden->setVisible(false);
  connect(BOpen, &QPushButton::clicked, this, [this] { BOpenClick(); });
  connect(BSave, &QPushButton::clicked, this, [this] { BSaveClick(BSave); });
  connect(BSaveAs, &QPushButton::clicked, this, [this] { BSaveClick(BSaveAs); });
  connect(BClear, &QPushButton::clicked, this, [this] { BClearClick(); });
  connect(BTypeClear, &QPushButton::clicked, this, [this] { BTypeClearClick(); });
  connect(DataSend, &QPushButton::clicked, this, [this] { DataSendClick(); });
  connect(BitBtnOk, &QPushButton::clicked, this, [this] { BitBtnOkClick(); });
  connect(CBDisplay, &QComboBox::activated, this, [this] { CBDisplayClick(); });
  return bar;
}

QWidget* TFormTimeSet::BuildBoardPanels() {
  auto frame = [](QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    return f;
  };
  PBoardSide = frame(this, "PBoardSide");
  PBoardSide->setFrameShape(QFrame::Panel);
  PBoardSide->setFrameShadow(QFrame::Sunken);
  PanelPreMain = frame(PBoardSide, "PanelPreMain");
  PanelBoard = frame(PanelPreMain, "PanelBoard");
  PanelMidBoard = frame(PanelPreMain, "PanelMidBoard");
  PanelSmlBoard = frame(PanelPreMain, "PanelSmlBoard");
  for (QFrame* f : {PanelBoard, PanelMidBoard, PanelSmlBoard}) {
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, Qt::black);
    f->setPalette(p);
  }
  auto* fill = new QVBoxLayout(PanelBoard);
  fill->setContentsMargins(0, 0, 0, 0);
  PanelMidBoard->setVisible(false);
  PanelSmlBoard->setVisible(false);
  return PBoardSide;
}

void TFormTimeSet::ApplyTexts() {
  setWindowTitle(T("FormTimeSetCaption"));
  for (int s = 1; s <= 3; ++s) {
    pcInfor->setTabText(s - 1, T(s == 1 ? "FormTimeSetTitle1" : s == 2 ? "FormTimeSetTitle2" : "FormTimeSetTitle3"));
    sets_[size_t(s - 1)].typeLabel->setText(T("FormTimeSetLabel7") + " :");
    for (int l = 1; l <= 4; ++l) {
      const QString lineText = T(l == 1 ? "FormTimeSetcbLine1" : l == 2 ? "FormTimeSetcbLine2"
                                                             : l == 3 ? "FormTimeSetcbLine3" : "FormTimeSetcbLine4");
      Line(l, s)->setText(lineText);
      if (l == 1) lines_[Li(l, s)].group->setTitle(lineText);
      else if (auto* tabs = qobject_cast<QTabWidget*>(lines_[Li(l, s)].group->parentWidget()->parentWidget()->parentWidget()))
        tabs->setTabText(l - 2, lineText);
      const char* keys[] = {"FormTimeSetLabel1", "FormTimeSetLabel2", "FormTimeSetLabel3",
                            "FormTimeSetLabel4", "FormTimeSetLabel5", "FormTimeSetLabel6"};
      // Label numbers are matched with the keys by position, so label 11 takes
      // "FormTimeSetLabel4". The two arrays must keep the same order.
      const int numbers[] = {1, 2, 3, 11, 12, 13};
      for (int n = 0; n < 6; ++n)
        if (auto* w = findChild<QLabel*>(LabelName(l, s, numbers[n]))) w->setText(T(keys[n]));
    }
    if (auto* w = findChild<QLabel*>(LabelName(1, s, 14))) w->setText(T("FormTimeSetLabel10"));
    if (auto* w = findChild<QLabel*>(LabelName(1, s, 15))) w->setText(T("FormTimeSetLabel11"));
    TIndexCombo* analog = Analog(s);
    analog->setItemText(0, T("FormEtcSetingItem4"));
    analog->setItemText(1, T("FormEtcSetingItem3"));
  }
  findChild<QLabel*>("FLabel116")->setText(T("FormTimeSetLabel12"));
  findChild<QLabel*>("TeLabel2")->setText(T("FormTimeSetLabel8"));
  BTypeClear->setText(T("FormTimeSetLabel9"));
  findChild<QLabel*>("Label1")->setText(T("FormTimeSetLabel13"));
  laFilePath->setText(T("FormTimeSetLabel14"));
  TntPageControl2->setTabText(0, T("FormTimeSetLabel15"));
  TntPageControl3->setTabText(0, T("FormTimeSetLabel17"));
  TntPageControl3->setTabText(1, T("FormTimeSetLabel16"));
  TntPageControl6->setTabText(0, T("FormTimeSetLabel17"));
  Label25->setText(T("CBSignBoard"));
  DataSend->setText(T(DriveMode(c_.link) ? "BtnApply" : "FormServerDataTimeBtnSend"));
  BtnSend->setText(T("FormServerDataTimeBtnSend"));
  BitBtnOk->setText(T("MessageButton10"));
  findChild<QLabel*>("laYear")->setText(T("FormDDaySetingLabel1"));
  findChild<QLabel*>("laMonth")->setText(T("FormDDaySetingLabel2"));
  findChild<QLabel*>("laDay")->setText(T("FormDDaySetingLabel3"));
  SpeedButtonPreview->setText(T("FormTextBtnSBPreview"));
  for (const char* name : {"laBGImagePath2", "laBGImagePath3"}) findChild<QLabel*>(name)->setText(T("FormTextLabel9"));
  BOpen->setText(T("FormUserSetbtnOpen"));
  BSave->setText(T("FormUserSetbtnSave"));
  BSaveAs->setText(T("FormUserSetbtnSaveAs"));
  BClear->setText("Clear");
  // The font lists: not used, then 12 to 64 pixels.
  for (int s = 1; s <= 3; ++s)
    for (int l = 1; l <= 4; ++l) {
      TIndexCombo* font = Font(l, s);
      font->clear();
      font->addItem(T("FormEtcSetingItem4"));
      // Index 1 is 12 pixels and index 14 is 64, so an index i above 0 means 4 * (i + 2) pixels.
      for (int k = 3; k <= 16; ++k) font->addItem(QString::number(4 * k));
      font->setCurrentIndex(0);
    }
  // Set 1's analog clock controls follow the setting; F2 on the main window shows or hides them.
  TntPageControl2->setVisible(c_.settings.ShowAnalogClock);
}

void TFormTimeSet::FillPositionLists() {
  // A module is 16 pixels, hence four steps of 4. A width of 6 gives 24 entries, "0 Pixel" to "92
  // Pixel"; a width of 40 would give 160 and is cut to 128. The height has no such limit: 2
  // modules give 8 entries up to "28 Pixel".
  const int wx = std::min(4 * c_.settings.ModuleWidth, kMaxXEntries);
  const int hy = 4 * c_.settings.ModuleHeight;
  QStringList xs, ys;
  for (int i = 0; i < wx; ++i) xs << QString::number(4 * i) + " Pixel";
  for (int i = 0; i < hy; ++i) ys << QString::number(4 * i) + " Pixel";
  for (int s = 1; s <= 3; ++s) {
    AnalogXPos(s)->clear();
    for (int l = 1; l <= 4; ++l) {
      XPos(l, s)->clear();
      XPos(l, s)->addItems(xs);
      YPos(l, s)->clear();
      YPos(l, s)->addItems(ys);
    }
  }
  // The analog clock of set 1 stands where line 1 of set 1 can; those of sets 2 and 3 stay empty.
  cbAnalogYPos1->clear();
  AnalogXPos(1)->addItems(xs);
  cbAnalogYPos1->addItems(ys);
}

void TFormTimeSet::FillColourLists(int l, int s) {
  const int n = c_.settings.ProgramType == 2 ? 4 : c_.settings.ProgramType == 3 ? 8 : 16;
  QStringList names;
  for (int i = 1; i <= n; ++i) names << c_.services.UiText(QString("FormTimeSetColor%1").arg(i));
  for (int k = 1; k <= 6; ++k) {
    Color(l, s, k)->clear();
    Color(l, s, k)->addItems(names);
  }
}

void TFormTimeSet::FormCreate() {
  TInfoWindowSettings& w = c_.settings;
  // Code lists: every format in Korean, the first 35 otherwise.
  const int n = InfoFieldFormatsOffered(w.LanguageName);
  // A stored code beyond the offered count has no entry here; it shows blank, and TIndexCombo
  // keeps its number.
  const QStringList codes = InfoFieldFormatNames().mid(0, n);
  for (int s = 1; s <= 3; ++s)
    for (int l = 1; l <= 4; ++l)
      for (int k = 1; k <= 6; ++k) {
        Code(l, s, k)->clear();
        Code(l, s, k)->addItems(codes);
      }

  doc_.Open(c_.host.Today());
  // The D-Day lists: twenty years around the date's, its month and the days of that month.
  const TInfoEdits& e = doc_.Edits();
  for (int y = doc_.FirstDDayYear(); y < doc_.FirstDDayYear() + 20; ++y) cbYear->addItem(QString::number(y));
  // Index 10 is FirstDDayYear() + 10: with a first year of 2015 the list runs to 2034 and 2025 is
  // selected.
  cbYear->setCurrentIndex(10);
  for (int m = 1; m <= 12; ++m) cbMonth->addItem(QString::number(m));
  // A month text that is not among "1" to "12", such as "05", gives -1 and leaves the box blank.
  cbMonth->setCurrentIndex(cbMonth->findText(e.DDayMonth));
  FillDayList();
  // Connected after the first selection, so filling the date lists does not write to the document.
  connect(cbMonth, &QComboBox::currentIndexChanged, this, [this] { cbMonthChange(cbMonth); });
  connect(cbYear, &QComboBox::currentIndexChanged, this, [this] { cbMonthChange(cbYear); });
  connect(cbDay, &QComboBox::currentTextChanged, this, [this](const QString& day) {
    if (!showing_) doc_.Edits().DDayDay = day;
  });

  // Pages: a controller without information sets 2 and 3, or a menu set-up offering fewer.
  if (w.KELMType <= 0 || w.InforCount < 2) pcInfor->setTabVisible(1, false);
  if (w.KELMType <= 0 || w.InforCount < 3) pcInfor->setTabVisible(2, false);

  FillPositionLists();
  for (int s = 1; s <= 3; ++s)
    for (int l = 1; l <= 4; ++l) FillColourLists(l, s);
  // activated comes after the index change, which has already stored the new type in the edits,
  // and it also comes when the same entry is picked again. A true result from TypeChosen goes on
  // to restart the preview.
  for (int s = 1; s <= 3; ++s)
    connect(InforType(s), &QComboBox::activated, this, [this, s] {
      const bool change = doc_.TypeChosen(s - 1);
      ShowDocument();
      if (change) cbInforTypeChange();
    });

  if (c_.link.settings.MultiComm == 1) {
    Label25->setVisible(true);
    CBDisplay->setVisible(true);
    CBDisplay->addItems(c_.target.Entries());
    CBDisplay->setCurrentIndex(0);
  }
  // Outside sign-list mode the combo is empty, so its index stays -1 whatever the target says, and
  // -1 becomes the SignChoice.
  CBDisplay->setCurrentIndex(c_.target.Index());
  doc_.Edits().SignChoice = CBDisplay->currentIndex();
  connect(CBDisplay, &QComboBox::currentIndexChanged, this, [this](int index) { doc_.Edits().SignChoice = index; });

  // Board panels at the board's size and zoom; the small and middle boards hidden.
  const int zoom = std::max<int>(w.PreviewZoom, 1);
  PanelSmlBoard->setFixedSize(w.SmlBoardWidth * 16, w.SmlBoardHeight * 16);
  PanelMidBoard->setFixedSize(w.MidBoardWidth * 16 * zoom, w.MidBoardHeight * 16 * zoom);
  designedWidth_ = kDesignedWidth;
  previewWidth_ = w.ModuleWidth;
  previewHeight_ = w.ModuleHeight;
  SizeToBoard(w.ModuleWidth, w.ModuleHeight);
  // Cleared after the lists are filled: the first entry added to an empty combo becomes current
  // and reports index 0, which must not be taken for a choice.
  showing_ = false;
  ShowDocument();
  doc_.HoldUnusableFile();
  // Until this is set, cbInforTypeChange refreshes the controls without starting a preview.
  formReady_ = true;
}

// Rebuilds the days for the document's month and selects the stored day again. A day the month
// lacks, such as 31 in a month of 30, gives -1 from findText, and the max turns that into entry 0,
// day 1. The old showing_ is restored rather than cleared, since a caller may have set it.
void TFormTimeSet::FillDayList() {
  const bool was = showing_;
  showing_ = true;
  const QSignalBlocker block(cbDay);
  cbDay->clear();
  for (int d = 1; d <= doc_.DDayDays(); ++d) cbDay->addItem(QString::number(d));
  cbDay->setCurrentIndex(std::max(cbDay->findText(doc_.Edits().DDayDay), 0));
  showing_ = was;
}

// The days are refilled after a year change too, since February has 28 or 29 of them.
void TFormTimeSet::cbMonthChange(QObject* sender) {
  if (showing_) return;
  if (sender == cbYear) doc_.SetDDayYear(cbYear->currentText());
  else doc_.SetDDayMonth(cbMonth->currentText());
  FillDayList();
}

// Fits the board panel and the window to a size in modules. At zoom 1 a board of 6 by 2 is 96 by
// 32 pixels and PBoardSide is 101 by 37, which leaves 2 pixels at the left and top and 3 at the
// right and bottom. Negative sizes count as 0.
void TFormTimeSet::SizeToBoard(int width, int height) {
  const int zoom = std::max<int>(c_.settings.PreviewZoom, 1);
  const QSize board(std::max(width, 0) * 16 * zoom, std::max(height, 0) * 16 * zoom);
  PanelPreMain->setFixedSize(board);
  PanelBoard->setGeometry(QRect(QPoint(0, 0), board));
  PBoardSide->setFixedSize(board + QSize(5, 5));
  PanelPreMain->move(2, 2);
  // The height follows the board exactly (the layout's height: the pages, the buttons, the board
  // and 45 pixels); the width grows to the board but never shrinks here.
  layout()->invalidate();
  // The layout is invalidated first, so this hint counts the new panel size and not a cached one.
  const int windowHeight = layout()->sizeHint().height();
  setFixedHeight(windowHeight);
  setMinimumWidth(0);
  setMaximumWidth(QWIDGETSIZE_MAX);
  resize(std::max({this->width(), designedWidth_, PBoardSide->width() + layout()->contentsMargins().left() + 45}), windowHeight);
  layout()->activate();
  // The width reached becomes the floor for the next call, so a smaller board leaves the window as
  // wide as it is.
  designedWidth_ = this->width();
}

// ---- the document ------------------------------------------------------------------------------

void TFormTimeSet::Bind(TIndexCombo* combo, std::function<void(TInfoEdits&, int)> store) {
  // A combo has one changed callback, so binding it a second time replaces the first store. The
  // edits are fetched at call time and not captured.
  combo->changed = [this, store = std::move(store)](int value) {
    if (!showing_) store(doc_.Edits(), value);
  };
}

void TFormTimeSet::Bind(QLineEdit* edit, QString TInfoEdits::*text) {
  connect(edit, &QLineEdit::textChanged, this, [this, text](const QString& value) {
    if (!showing_) doc_.Edits().*text = value;
  });
}

// Ties the controls to their places in the edits. The lambdas capture zero-based indexes by value,
// because the loop variables are gone when they run; Color(2, 3, 4), for example, writes
// Sets[2].Lines[1].Fields[3].Color.
void TFormTimeSet::BindControls() {
  for (int s = 1; s <= 3; ++s) {
    const auto si = size_t(s - 1);
    Bind(InforType(s), [si](TInfoEdits& e, int v) { e.Sets[si].InforType = v; });
    Bind(Analog(s), [si](TInfoEdits& e, int v) { e.Sets[si].Analog = v; });
    Bind(AnalogXPos(s), [si](TInfoEdits& e, int v) { e.Sets[si].AnalogXPos = v; });
    for (int l = 1; l <= 4; ++l) {
      const auto li = size_t(l - 1);
      auto line = [si, li](TInfoEdits& e) -> TInfoLine& { return e.Sets[si].Lines[li]; };
      Bind(Font(l, s), [line](TInfoEdits& e, int v) { line(e).Font = v; });
      Bind(XPos(l, s), [line](TInfoEdits& e, int v) { line(e).XPos = v; });
      Bind(YPos(l, s), [line](TInfoEdits& e, int v) { line(e).YPos = v; });
      for (int k = 1; k <= 6; ++k) {
        const auto ki = size_t(k - 1);
        Bind(Code(l, s, k), [line, ki](TInfoEdits& e, int v) { line(e).Fields[ki].Code = v; });
        Bind(Color(l, s, k), [line, ki](TInfoEdits& e, int v) { line(e).Fields[ki].Color = v; });
        Bind(Count(l, s, k), [line, ki](TInfoEdits& e, int v) { line(e).Fields[ki].Count = v; });
      }
      // The line's controls follow its tick.
      connect(Line(l, s), &QCheckBox::toggled, this, [this, l, s, line](bool on) {
        if (showing_) return;
        line(doc_.Edits()).Enabled = on;
        ShowLineEnabled(l, s);
      });
    }
  }
  Bind(cbAnalogYPos1, [](TInfoEdits& e, int v) { e.Sets[0].AnalogYPos = v; });
  Bind(eAnalogFile, &TInfoEdits::AnalogFile);
  Bind(eBGImagePath2, &TInfoEdits::BackgroundFile2);
  Bind(eBGImagePath3, &TInfoEdits::BackgroundFile3);
}

void TFormTimeSet::ShowText(QLineEdit* edit, const QString& text) {
  if (edit->text() != text) edit->setText(text);  // the caret after the last character
}

// Copies the whole document to the controls. showing_ is put back to its former value and not
// simply to false, so a call made while it is already set does not lift the guard early.
void TFormTimeSet::ShowDocument() {
  const bool was = showing_;
  showing_ = true;
  const TInfoEdits& e = doc_.Edits();
  // A control that already has the value is left alone, as SetItemIndex would run through -1 and
  // report again.
  auto show = [](TIndexCombo* combo, int value) {
    if (combo->ItemIndex() != value) combo->SetItemIndex(value);
  };
  for (int s = 1; s <= 3; ++s) {
    const TInfoSet& set = e.Sets[size_t(s - 1)];
    show(InforType(s), set.InforType);
    show(Analog(s), set.Analog);
    show(AnalogXPos(s), set.AnalogXPos);
    for (int l = 1; l <= 4; ++l) ShowLine(l, s);
  }
  show(cbAnalogYPos1, e.Sets[0].AnalogYPos);
  ShowText(eAnalogFile, e.AnalogFile);
  ShowText(eBGImagePath2, e.BackgroundFile2);
  ShowText(eBGImagePath3, e.BackgroundFile3);
  ShowText(eFilePath, doc_.CurrentFile());
  {
    // Blocked because currentChanged would call cbInforTypeChange, which calls ShowDocument again
    // and restarts the preview. The page still turns: QTabWidget listens to its own tab bar, whose
    // signals are not blocked.
    const QSignalBlocker block(pcInfor);
    pcInfor->setCurrentIndex(e.ActiveSet);
  }
  ShowTypeCaptions();
  showing_ = was;
}

void TFormTimeSet::ShowLine(int l, int s) {
  const TInfoLine& line = doc_.Edits().Sets[size_t(s - 1)].Lines[size_t(l - 1)];
  auto show = [](TIndexCombo* combo, int value) {
    if (combo->ItemIndex() != value) combo->SetItemIndex(value);
  };
  if (Line(l, s)->isChecked() != line.Enabled) Line(l, s)->setChecked(line.Enabled);
  show(XPos(l, s), line.XPos);
  show(YPos(l, s), line.YPos);
  show(Font(l, s), line.Font);
  for (int k = 1; k <= 6; ++k) {
    const TInfoField& f = line.Fields[size_t(k - 1)];
    show(Code(l, s, k), f.Code);
    show(Color(l, s, k), f.Color);
    show(Count(l, s, k), f.Count);
  }
  // Needed here because the toggled handler returns early while showing_ is set, and because the
  // tick may not have changed at all.
  ShowLineEnabled(l, s);
}

void TFormTimeSet::ShowLineEnabled(int l, int s) {
  const bool on = doc_.Edits().Sets[size_t(s - 1)].Lines[size_t(l - 1)].Enabled;
  const TLineControls& line = lines_[Li(l, s)];
  for (QWidget* w : line.labels) w->setEnabled(on);
  for (QWidget* w : std::initializer_list<QWidget*>{line.x, line.y, line.font}) w->setEnabled(on);
  for (int k = 0; k < 6; ++k)
    for (QWidget* w : std::initializer_list<QWidget*>{line.code[size_t(k)], line.color[size_t(k)], line.count[size_t(k)]})
      w->setEnabled(on);
  if (l == 1) {
    Analog(s)->setEnabled(on);
    AnalogXPos(s)->setEnabled(on);
  }
}

void TFormTimeSet::ShowTypeCaptions() {
  for (int s = 1; s <= 3; ++s)
    for (int t = 0; t < kInfoListedTypes; ++t) InforType(s)->setItemText(t, doc_.TypeCaption(s - 1, t));
}

// Tells the set from the tick that was clicked; a sender that belongs to neither set 2 nor set 3
// counts as set 1. The document counts sets and lines from 0, hence the subtractions.
void TFormTimeSet::LineClick(int l, QCheckBox* sender) {
  const int s = sender == Line(l, 2) ? 2 : sender == Line(l, 3) ? 3 : 1;
  doc_.ClickLine(s - 1, l - 1);
  ShowDocument();
}

void TFormTimeSet::cbFirstlineClick(QCheckBox* sender) { LineClick(1, sender); }
void TFormTimeSet::cbSecondlineClick(QCheckBox* sender) { LineClick(2, sender); }
void TFormTimeSet::cbThirdlineClick(QCheckBox* sender) { LineClick(3, sender); }
void TFormTimeSet::cbFourthlineClick(QCheckBox* sender) { LineClick(4, sender); }

int TFormTimeSet::ActiveSet() const { return std::clamp(doc_.Edits().ActiveSet, 0, 2); }

// Once the form is ready this ends with the preview on: one that is running is stopped and started
// again, which takes in the new type, and one that is off is started.
void TFormTimeSet::cbInforTypeChange() {
  doc_.TypeChanged();
  ShowDocument();
  if (!formReady_) return;
  if (previewOn_) TogglePreview();
  TogglePreview();
}

// ---- sending and closing ---------------------------------------------------------------------------

TTargetChoice TFormTimeSet::Choice() const { return {CBDisplay->currentIndex(), CBDisplay->currentText()}; }

void TFormTimeSet::CopyChoiceToMainCombo() {
  // Outside sign-list mode the window's list is empty: the main window keeps its own choice.
  if (c_.link.settings.MultiComm == 1) c_.target.Select(CBDisplay->currentIndex());
}

// Builds the callback that locks the window when a send begins. It sets disabled through a
// reference, so the caller's variable must outlive the send; SendUnlock later tells from it
// whether the lock ran. Because the choice is copied in the callback, a send that does not get
// that far leaves the main window's target as it was.
TWalkControls TFormTimeSet::SendLock(QPushButton* button, bool& disabled) {
  return {[this, button, &disabled] {
            disabled = true;
            setEnabled(false);
            button->setEnabled(false);
            CopyChoiceToMainCombo();
          },
          {}};
}

void TFormTimeSet::SendUnlock(QPushButton* button, bool disabled) {
  if (!disabled) return;
  setEnabled(true);
  button->setEnabled(true);
}

void TFormTimeSet::DataSendClick() {
  // The format, its block and the date are taken before the send, so the block stored in the
  // parameters afterwards is the very one handed to the sender.
  const TTimeSetSettings format = doc_.FormatToSend();
  const QByteArray block = BuildInfoFormatBlock(format, c_.settings.FlagRedGrnReverse, true);
  const TInfoEdits& e = doc_.Edits();
  const std::array<quint8, 3> dDay = DDayPayload(e.DDayYear, e.DDayMonth, e.DDayDay);

  bool disabled = false;
  const TInfoSendOutcome outcome = sender_.SendFormat(Choice(), block, dDay, ActiveSet(), SendLock(DataSend, disabled));
  if (outcome.refused) return;  // the chosen sign has no address: nothing is kept either
  // A refusal is the one outcome tested. After any other, the format is kept in the parameters and
  // the setting file is saved.
  doc_.StoreTail(c_.host.Today());
  StoreInfoFormatInParams(c_.link, block);
  BSaveClick(BSave);
  SendUnlock(DataSend, disabled);
  raise();
}

// A false from Close keeps the window open. The document is shown in either case, in line with
// whatever Close did to it. accept leads to done, which stops the preview.
void TFormTimeSet::BitBtnOkClick() {
  const bool closing = doc_.Close(c_.host.Today());
  ShowDocument();
  if (closing) accept();
}

// Resizes the board panel to the chosen target. In sign-list mode a BoardSize of "02006" gives 6
// by 2 modules, and a choice without a sign gives an empty board of 0 by 0. The program's own size
// setting is not changed.
void TFormTimeSet::CBDisplayClick() {
  int width = c_.settings.ModuleWidth, height = c_.settings.ModuleHeight;
  if (c_.link.settings.MultiComm == 1) {
    if (const TSignRecord* sign = ChosenSign(c_.signs, Choice())) std::tie(width, height) = SizeOfText(FieldText(sign->BoardSize));
    else width = height = 0;
  }
  SizeToBoard(width, height);
}


void TFormTimeSet::BtnSendClick() {
  bool disabled = false;
  sender_.SendClockPicture(Choice(), doc_.Edits().AnalogFile, SendLock(BtnSend, disabled));
  SendUnlock(BtnSend, disabled);
}

// ---- the setting file ------------------------------------------------------------------------------

bool TFormTimeSet::BSaveClick(QObject* sender) {
  bool saved = false;
  if (sender == BSaveAs) {
    QDir().mkpath(c_.settings.SysFolder);
    TInfoFileRequest request;
    request.save = true;
    request.title = "Save As";
    request.folder = c_.settings.SysFolder;
    request.filter = "Info. Setting File (*.isf)|*.isf|All files (*.*)|*.isf";
    request.proposed = doc_.CurrentFile();
    saved = doc_.SaveAs(c_.host.ChooseFile(request));
  } else {
    saved = doc_.Save();
  }
  ShowDocument();
  return saved;
}

QString TFormTimeSet::ChooseToOpen(const QString& folder, const char* filter, const char* suffix,
                                   const QString& proposed) {
  TInfoFileRequest request;
  request.title = "Open File";
  request.folder = folder;
  request.filter = filter;
  request.defaultSuffix = suffix;
  request.proposed = proposed;
  return c_.host.ChooseFile(request);
}

void TFormTimeSet::BOpenClick() {
  QDir().mkpath(c_.settings.SysFolder);
  // Proposes the bare name of the current file inside SysFolder, even if the file itself lies in
  // another folder.
  const QString chosen = ChooseToOpen(c_.settings.SysFolder, "Info. Setting File (*.isf)|*.isf|All files (*.*)|*.isf",
                                      "isf", c_.settings.SysFolder + "/" + platform::FileNamePart(doc_.CurrentFile()));
  if (chosen.isEmpty()) return;
  doc_.OpenFile(chosen);
  ShowDocument();
}

// mrYes alone counts as consent, so any other answer drops the action. The box width follows the
// text: 30 characters give 28.
bool TFormTimeSet::Ask(const char* key) {
  TMessageBoxArgs box;
  box.message = "\r\n" + T(key) + "\r\n";
  box.firstCaption = T("MessageButton01");
  box.secondCaption = T("MessageButton02");
  box.thirdCaption = T("MessageButton03");
  box.buttonCount = 3;
  box.widthChars = static_cast<int>(T(key).size()) - 2;
  return c_.services.ShowMessageBox(box) == mrYes;
}

void TFormTimeSet::BClearClick() {
  if (!Ask("Message99")) return;
  doc_.Clear();
  ShowDocument();
  raise();
}

void TFormTimeSet::BTypeClearClick() {
  if (!Ask("Message100")) return;
  doc_.InitialValues();
  ShowDocument();
  raise();
}

void TFormTimeSet::sbBIPathClick() {
  QDir().mkpath(c_.settings.VideoFolder);
  const QString chosen = ChooseToOpen(
      c_.settings.VideoFolder, "Analog Time File (*.frm;*.ani)|*.frm;*.ani|(*.frm)|*.frm|(*.ani)|*.ani|All files (*.*)|*.*",
      "frm", doc_.AnalogProposal());
  if (chosen.isEmpty()) return;
  doc_.ChooseAnalogFile(chosen);
  ShowDocument();
}

void TFormTimeSet::sbBGImgePathClick(QObject* sender) {
  const QString chosen = ChooseToOpen(c_.settings.ImageFolder, "Image File (*.dat)|*.dat", "dat", QString());
  if (chosen.isEmpty()) return;
  // The document counts sets from 0, so set 2 is index 1 and set 3 is index 2.
  doc_.ChooseBackground(sender == sbBGImgePath2 ? 1 : 2, chosen);
  ShowDocument();
}

// ---- the preview ----------------------------------------------------------------------------------

void TFormTimeSet::TogglePreview() {
  previewOn_ = !previewOn_;
  TInfoWindowSettings& w = c_.settings;
  if (previewOn_) {
    // The chosen sign's size plays in the preview only; the program's board size stays.
    previewWidth_ = w.ModuleWidth;
    previewHeight_ = w.ModuleHeight;
    // A choice that stands for no sign keeps the program's size here, whereas CBDisplayClick shows
    // an empty board for it.
    if (c_.link.settings.MultiComm == 1)
      if (const TSignRecord* sign = ChosenSign(c_.signs, Choice()))
        std::tie(previewWidth_, previewHeight_) = SizeOfText(FieldText(sign->BoardSize));
  }
  // Puts the edits where the item below can read them from the settings; with the order reversed
  // the preview would play the old values. It runs when the preview stops as well.
  doc_.StoreForPreview();

  PanelMidBoard->setVisible(false);
  PanelSmlBoard->setVisible(false);
  if (previewOn_) {
    TInfoPreviewItem item;
    item.set = w.TimeSet.TimeType;
    item.moduleWidth = previewWidth_;
    item.moduleHeight = previewHeight_;
    item.zoom = std::max<int>(w.PreviewZoom, 1);
    item.timeSet = w.TimeSet;
    item.dDayYear = w.DDayYear;
    item.dDayMonth = w.DDayMonth;
    item.dDayDay = w.DDayDay;
    preview_ = c_.host.DockPreview(PanelBoard, item);
  } else {
    preview_.reset();
  }
  PanelBoard->raise();
  PanelBoard->show();
  // Keeps the button checked exactly while the preview is on, whoever called the toggle.
  SpeedButtonPreview->setChecked(previewOn_);
}

void TFormTimeSet::SpeedButtonPreviewMouseUp(Qt::MouseButton button) {
  if (button == Qt::LeftButton) TogglePreview();
}

// Swallows the mouse release, so the button neither toggles itself nor emits clicked, and its
// pressed look has to be lifted by hand. If the release went through, the click would act on the
// button's state as well. Other events go on to QDialog.
bool TFormTimeSet::eventFilter(QObject* watched, QEvent* event) {
  if (watched == SpeedButtonPreview && event->type() == QEvent::MouseButtonRelease) {
    // The button shows the preview's state; only the toggle changes it.
    SpeedButtonPreview->setDown(false);
    SpeedButtonPreviewMouseUp(static_cast<QMouseEvent*>(event)->button());
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TFormTimeSet::FormCloseQuery() {
  if (previewOn_) TogglePreview();
}

// accept and reject both end in done, so the preview is stopped before the dialog hides.
void TFormTimeSet::done(int result) {
  FormCloseQuery();
  QDialog::done(result);
}

// QDialog::closeEvent can itself lead to done and so to a second FormCloseQuery, which finds the
// preview off and does nothing.
void TFormTimeSet::closeEvent(QCloseEvent* event) {
  FormCloseQuery();
  QDialog::closeEvent(event);
}
