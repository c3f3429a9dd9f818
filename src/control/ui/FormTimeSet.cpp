#include "control/ui/FormTimeSet.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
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

#include "appcore/TextNumbers.h"
#include "link/BoardLink.h"
#include "registry/BoardJob.h"
#include "platform/FileNames.h"
#include "platform/StoredFile.h"
#include "platform/TextTrim.h"
#include "registry/BoardCommandLoop.h"
#include "registry/SignList.h"
#include "schedule/ScheduleCodes.h"
#include "upload/BoardFileSetUpload.h"

namespace {

constexpr char kLinePrefix[] = {'F', 'S', 'T', 'G'};
constexpr int kFontEntries = 15;  // "사용안함", "12" ... "64"
constexpr int kMaxXEntries = 128;
constexpr int kDesignedWidth = 860;
constexpr int kKindInfoFirst = 20;

QString LabelName(int l, int s, int i) { return QString("%1Label%2%3").arg(kLinePrefix[l - 1]).arg(s).arg(i); }

QString Trimmed(const QString& text) { return ::TrimRight(text); }

// A size text "HHWWW": height from its first two characters (2 when no number), width from the
// next three (6 when no number).
std::pair<int, int> SizeOfText(const QString& text) {
  bool okH = false, okW = false;
  const int h = text.left(2).toInt(&okH);
  const int w = text.mid(2, 3).toInt(&okW);
  return {okW ? w : 6, okH ? h : 2};
}

// The sign whose size a choice of the target combo stands for: a group's first member, or the
// sign itself; none for a group no sign belongs to.
const TSignRecord* ChosenSign(const std::vector<TSignRecord>& signs, const TTargetChoice& choice) {
  const int groups = static_cast<int>(SignGroups(signs).size());
  if (choice.index < groups) {
    for (const TSignRecord& r : signs)
      if (SignGroupText(r) == Trimmed(choice.text)) return &r;
    return nullptr;
  }
  const int record = choice.index - groups;
  return record < static_cast<int>(signs.size()) ? &signs[size_t(record)] : nullptr;
}

}  // namespace

// ---- TIndexCombo -------------------------------------------------------------------------------

TIndexCombo::TIndexCombo(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::activated, this, [this](int index) { held_ = index; });
}

void TIndexCombo::SetItemIndex(int value) {
  held_ = value;
  setCurrentIndex(-1);
  setCurrentIndex(value >= 0 && value < count() ? value : -1);
}

int TIndexCombo::ItemIndex() const { return currentIndex() >= 0 ? currentIndex() : held_; }

// ---- construction ------------------------------------------------------------------------------

TFormTimeSet::TFormTimeSet(TInfoWindowContext context, QWidget* parent)
    : QDialog(parent),
      c_(context),
      sender_({context.services, context.link, context.signs, context.send, this}),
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
  FormCreate();
  connect(pcInfor, &QTabWidget::currentChanged, this, [this] { cbInforTypeChange(); });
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
  SpeedButtonPreview->installEventFilter(this);
  // A click from the keyboard leaves the button as the preview is; only the toggle changes it.
  connect(SpeedButtonPreview, &QPushButton::clicked, this, [this] { SpeedButtonPreview->setChecked(previewOn_); });
  DataSend = button("DataSend");
  BitBtnOk = button("BitBtnOk");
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
      for (int k = 3; k <= 16; ++k) font->addItem(QString::number(4 * k));
      font->setCurrentIndex(0);
    }
  // Set 1's analog clock controls follow the setting; F2 on the main window shows or hides them.
  TntPageControl2->setVisible(c_.settings.ShowAnalogClock);
}

void TFormTimeSet::FillPositionLists() {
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
  const QStringList codes = InfoFieldFormatNames().mid(0, n);
  for (int s = 1; s <= 3; ++s)
    for (int l = 1; l <= 4; ++l)
      for (int k = 1; k <= 6; ++k) {
        Code(l, s, k)->clear();
        Code(l, s, k)->addItems(codes);
      }
  settingFileMissing_ = false;

  // The D-Day date: 0 stands for today's year, month or day, and is stored so.
  const QDate today = c_.host.Today();
  if (w.DDayYear == 0) w.DDayYear = today.year();
  for (int y = w.DDayYear - 10; y <= w.DDayYear + 9; ++y) cbYear->addItem(QString::number(y));
  cbYear->setCurrentIndex(10);
  for (int m = 1; m <= 12; ++m) cbMonth->addItem(QString::number(m));
  if (w.DDayMonth == 0) w.DDayMonth = today.month();
  cbMonth->setCurrentIndex(w.DDayMonth >= 1 && w.DDayMonth <= 12 ? w.DDayMonth - 1 : 0);
  for (int d = 1; d <= DaysInMonth(w.DDayMonth, w.DDayYear); ++d) cbDay->addItem(QString::number(d));
  if (w.DDayDay == 0) w.DDayDay = today.day();
  cbDay->setCurrentIndex(w.DDayDay >= 1 && w.DDayDay <= cbDay->count() ? w.DDayDay - 1 : 0);
  connect(cbMonth, &QComboBox::currentIndexChanged, this, [this] { cbMonthChange(cbMonth); });
  connect(cbYear, &QComboBox::currentIndexChanged, this, [this] { cbMonthChange(cbYear); });

  // Pages: a controller without information sets 2 and 3, or a menu set-up offering fewer.
  if (w.KELMType <= 0 || w.InforCount < 2) pcInfor->setTabVisible(1, false);
  if (w.KELMType <= 0 || w.InforCount < 3) pcInfor->setTabVisible(2, false);

  FillPositionLists();
  ShowAnalogChoices();
  for (int s = 1; s <= 3; ++s)
    for (int l = 1; l <= 4; ++l) FillColourLists(l, s);
  LoadInfoControls();

  eAnalogFile->setText(ProgramPath(w.VideoFolder, platform::FileNamePart(w.TimeSet.AnalogFileName)));
  eBGImagePath2->setText(ProgramPath(w.ImageFolder, platform::FileNamePart(w.TimeSet.BGImageFileName2)));
  eBGImagePath3->setText(ProgramPath(w.ImageFolder, platform::FileNamePart(w.TimeSet.BGImageFileName32)));
  eFilePath->setText(w.LastInfoPathFile);

  {
    const QSignalBlocker block(pcInfor);
    pcInfor->setCurrentIndex(w.TimeSet.TimeType == 1 ? 1 : w.TimeSet.TimeType == 2 ? 2 : 0);
  }
  for (int s = 1; s <= 3; ++s) InforType(s)->SetItemIndex(w.TimeSet.InfoSets[size_t(s - 1)].InforType);

  record_ = TInfoSettings{};
  settingFileMissing_ = false;
  LoadInfoSettings(w.LastInfoPathFile);
  if (settingFileMissing_) DefaultSettings();
  // A file that gave nothing: the types start from their defaults, in memory only.
  if (!heldPath_.isEmpty()) record_ = DefaultInfoSettings();
  RebuildTypeCaptions();
  for (int s = 1; s <= 3; ++s) {
    shownType_[size_t(s - 1)] = ListedType(s - 1);
    auto* type = InforType(s);
    connect(type, &QComboBox::activated, this, [this, s](int index) {
      const int left = shownType_[size_t(s - 1)];
      if (cbInforTypeListBoxClick(s, left) && index != left) cbInforTypeChange();
    });
  }

  if (c_.link.settings.MultiComm == 1) {
    Label25->setVisible(true);
    CBDisplay->setVisible(true);
    CBDisplay->addItems(c_.target.Entries());
    CBDisplay->setCurrentIndex(0);
  }
  CBDisplay->setCurrentIndex(c_.target.Index());

  // Board panels at the board's size and zoom; the small and middle boards hidden.
  const int zoom = std::max(w.PreviewZoom, 1);
  PanelSmlBoard->setFixedSize(w.SmlBoardWidth * 16, w.SmlBoardHeight * 16);
  PanelMidBoard->setFixedSize(w.MidBoardWidth * 16 * zoom, w.MidBoardHeight * 16 * zoom);
  designedWidth_ = kDesignedWidth;
  previewWidth_ = w.ModuleWidth;
  previewHeight_ = w.ModuleHeight;
  SizeToBoard(w.ModuleWidth, w.ModuleHeight);
  HoldUnusableFile();
  formReady_ = true;
}

QString TFormTimeSet::ProgramPath(const QString& folder, const QString& name) const { return folder + "/" + name; }

void TFormTimeSet::SizeToBoard(int width, int height) {
  const int zoom = std::max(c_.settings.PreviewZoom, 1);
  const QSize board(std::max(width, 0) * 16 * zoom, std::max(height, 0) * 16 * zoom);
  PanelPreMain->setFixedSize(board);
  PanelBoard->setGeometry(QRect(QPoint(0, 0), board));
  PBoardSide->setFixedSize(board + QSize(5, 5));
  PanelPreMain->move(2, 2);
  // The height follows the board exactly (the layout's height: the pages, the buttons, the board
  // and 45 pixels); the width grows to the board but never shrinks here.
  layout()->invalidate();
  const int windowHeight = layout()->sizeHint().height();
  setFixedHeight(windowHeight);
  setMinimumWidth(0);
  setMaximumWidth(QWIDGETSIZE_MAX);
  resize(std::max({this->width(), designedWidth_, PBoardSide->width() + layout()->contentsMargins().left() + 45}), windowHeight);
  layout()->activate();
  designedWidth_ = this->width();
}

// ---- controls and fields ---------------------------------------------------------------------------

void TFormTimeSet::LoadInfoControls() {
  const auto& sets = c_.settings.TimeSet.InfoSets;
  for (int s = 1; s <= 3; ++s)
    for (int l = 1; l <= 4; ++l) {
      const TInfoLine& line = sets[size_t(s - 1)].Lines[size_t(l - 1)];
      Line(l, s)->setChecked(true);
      LineClick(l, Line(l, s));
      XPos(l, s)->SetItemIndex(std::max(line.XPos, 0));
      YPos(l, s)->SetItemIndex(std::max(line.YPos, 0));
      Font(l, s)->SetItemIndex(line.Font);
      for (int k = 1; k <= 6; ++k) {
        const TInfoField& f = line.Fields[size_t(k - 1)];
        Code(l, s, k)->SetItemIndex(f.Code);
        Color(l, s, k)->SetItemIndex(f.Color);
        Count(l, s, k)->SetItemIndex(f.Count);
      }
    }
}

void TFormTimeSet::SetLineEnabled(int l, int s, bool on) {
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

void TFormTimeSet::LineClick(int l, QCheckBox* sender) {
  const int s = sender == Line(l, 2) ? 2 : sender == Line(l, 3) ? 3 : 1;
  SetLineEnabled(l, s, Line(l, s)->isChecked());
  if (l != 1) return;
  // Switching line 1 switches the later lines off.
  for (int next = 2; next <= 4; ++next)
    if (Line(next, s)->isChecked()) {
      Line(next, s)->setChecked(false);
      LineClick(next, Line(next, s));
    }
}

void TFormTimeSet::cbFirstlineClick(QCheckBox* sender) { LineClick(1, sender); }
void TFormTimeSet::cbSecondlineClick(QCheckBox* sender) { LineClick(2, sender); }
void TFormTimeSet::cbThirdlineClick(QCheckBox* sender) { LineClick(3, sender); }
void TFormTimeSet::cbFourthlineClick(QCheckBox* sender) { LineClick(4, sender); }

int TFormTimeSet::ActiveSet() const { return std::clamp(pcInfor->currentIndex(), 0, 2); }

int TFormTimeSet::ListedType(int s) const {
  const int t = InforType(s + 1)->ItemIndex();
  return t >= 0 && t < kInfoListedTypes ? t : -1;
}

void TFormTimeSet::CopyLinesToFields(bool tickedOnly, bool withCounts) {
  auto& sets = c_.settings.TimeSet.InfoSets;
  for (int s = 1; s <= 3; ++s)
    for (int l = 1; l <= 4; ++l) {
      TInfoLine& line = sets[size_t(s - 1)].Lines[size_t(l - 1)];
      const bool ticked = Line(l, s)->isChecked();
      line.Enabled = ticked;
      if (tickedOnly && !ticked) continue;
      line.Font = Font(l, s)->ItemIndex();
      line.XPos = XPos(l, s)->ItemIndex();
      line.YPos = YPos(l, s)->ItemIndex();
      for (int k = 1; k <= 6; ++k) {
        TInfoField& f = line.Fields[size_t(k - 1)];
        f.Color = Color(l, s, k)->ItemIndex();
        f.Code = Code(l, s, k)->ItemIndex();
        if (withCounts) f.Count = Count(l, s, k)->ItemIndex();
      }
    }
}

void TFormTimeSet::StoreDDay(int fallbackYear, bool fallbackToday) {
  const QDate today = c_.host.Today();
  c_.settings.DDayYear = NumberOr(cbYear->currentText(), fallbackToday ? today.year() : fallbackYear);
  c_.settings.DDayMonth = NumberOr(cbMonth->currentText(), fallbackToday ? today.month() : 1);
  c_.settings.DDayDay = NumberOr(cbDay->currentText(), fallbackToday ? today.day() : 1);
}

// The values the send and OK keep besides the lines: the active set, the types, the analog
// clock choices and the D-Day date.
void TFormTimeSet::StoreTail() {
  TTimeSetSettings& t = c_.settings.TimeSet;
  t.TimeType = ActiveSet();
  for (int s = 1; s <= 3; ++s) t.InfoSets[size_t(s - 1)].InforType = InforType(s)->ItemIndex();
  CopyAnalogChoices(t);
  StoreDDay(0, true);
}

void TFormTimeSet::ShowAnalogChoices() {
  const auto& sets = c_.settings.TimeSet.InfoSets;
  for (int s = 1; s <= 3; ++s) {
    Analog(s)->SetItemIndex(sets[size_t(s - 1)].Analog);
    AnalogXPos(s)->SetItemIndex(sets[size_t(s - 1)].AnalogXPos);
  }
  cbAnalogYPos1->SetItemIndex(sets[0].AnalogYPos);
}

void TFormTimeSet::CopyAnalogChoices(TTimeSetSettings& t) const {
  for (int s = 1; s <= 3; ++s) {
    t.InfoSets[size_t(s - 1)].Analog = Analog(s)->ItemIndex();
    t.InfoSets[size_t(s - 1)].AnalogXPos = AnalogXPos(s)->ItemIndex();
  }
  t.InfoSets[0].AnalogYPos = cbAnalogYPos1->ItemIndex();
}

void TFormTimeSet::StoreBackgroundPaths() {
  StoreNameThatFits(c_.settings.TimeSet.BGImageFileName2, Trimmed(eBGImagePath2->text()));
  StoreNameThatFits(c_.settings.TimeSet.BGImageFileName32, Trimmed(eBGImagePath3->text()));
}

void TFormTimeSet::StoreNameThatFits(QString& field, const QString& name) {
  if (!InfoNameTooLong(name)) field = name;
}

// ---- types ---------------------------------------------------------------------------------------

void TFormTimeSet::cbInforTypeChange() {
  const int s = ActiveSet();
  const int t = ListedType(s);
  // A set without a listed type keeps its working values.
  LoadFieldsFromType(record_, s, t, c_.settings.TimeSet.InfoSets[size_t(s)]);
  shownType_[size_t(s)] = t;
  LoadInfoControls();
  if (!formReady_) return;
  if (previewOn_) TogglePreview();
  TogglePreview();
}

bool TFormTimeSet::cbInforTypeListBoxClick(int set, int leftType) {
  // The edits of the type being left are saved before the new one is shown. A store refused
  // (a name too long) kept none of them: the list stays on that type, so they stay shown.
  const int chosen = InforType(set)->ItemIndex();
  const QSignalBlocker block(InforType(set));
  InforType(set)->SetItemIndex(leftType);
  BSaveClick(BSave);
  if (storeRefused_) return false;
  InforType(set)->SetItemIndex(chosen);
  return true;
}

void TFormTimeSet::LoadInitialValues() {
  const int s = ActiveSet();
  for (int t = 0; t < kInfoTypes; ++t) *record_.Type(s, t) = TInfoTypeBlock{};
  SetPresetTypeCodes(record_, s);
  TInfoSet& set = c_.settings.TimeSet.InfoSets[size_t(s)];
  for (int l = 0; l < kInfoLines; ++l) {
    TInfoLine& line = set.Lines[size_t(l)];
    line.Font = l < 2 ? 2 : 0;
    line.XPos = 0;
    line.YPos = l == 1 ? 4 : 0;
    for (int t = 0; t < kInfoListedTypes; ++t) {
      TInfoTypeBlock* type = record_.Type(s, t);
      type->LineFont[size_t(l)] = line.Font;
      type->LineX[size_t(l)] = line.XPos;
      type->LineY[size_t(l)] = line.YPos;
    }
  }
  // The slots of the chosen type; without one the working slots stay.
  if (const TInfoTypeBlock* type = record_.Type(s, ListedType(s)))
    for (int l = 0; l < kInfoLines; ++l)
      for (int k = 0; k < kInfoSlots; ++k)
        set.Lines[size_t(l)].Fields[size_t(k)] = {type->SlotCode[size_t(l)][size_t(k)],
                                                  type->SlotColor[size_t(l)][size_t(k)],
                                                  type->SlotCount[size_t(l)][size_t(k)]};
  LoadInfoControls();
}

void TFormTimeSet::RebuildTypeCaption(int s, int t) {
  if (t < 0 || t >= kInfoListedTypes) return;
  InforType(s + 1)->setItemText(t, InfoTypeSummary(record_, s, t));
}

void TFormTimeSet::RebuildTypeCaptions() {
  for (int s = 0; s < 3; ++s) {
    for (int t = 0; t < kInfoListedTypes; ++t) RebuildTypeCaption(s, t);
    InforType(s + 1)->SetItemIndex(InforType(s + 1)->ItemIndex());
  }
}

void TFormTimeSet::cbMonthChange(QObject* sender) {
  const int m = cbMonth->currentIndex() + 1;
  if (sender == cbYear && m != 2) return;
  const int y = NumberOr(cbYear->currentText(), c_.settings.DDayYear);
  const QString day = cbDay->currentText();
  const QSignalBlocker block(cbDay);
  cbDay->clear();
  for (int d = 1; d <= DaysInMonth(m, y); ++d) cbDay->addItem(QString::number(d));
  const int at = cbDay->findText(day);
  cbDay->setCurrentIndex(at >= 0 ? at : 0);
}

// ---- sending and closing ---------------------------------------------------------------------------

TTargetChoice TFormTimeSet::Choice() const { return {CBDisplay->currentIndex(), CBDisplay->currentText()}; }

void TFormTimeSet::CopyChoiceToMainCombo() {
  // Outside sign-list mode the window's list is empty: the main window keeps its own choice.
  if (c_.link.settings.MultiComm == 1) c_.target.Select(CBDisplay->currentIndex());
}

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
  CopyLinesToFields(true, false);
  TTimeSetSettings format = c_.settings.TimeSet;
  CopyAnalogChoices(format);
  format.AnalogFileName = Trimmed(eAnalogFile->text());
  const QByteArray block = BuildInfoFormatBlock(format, c_.settings.FlagRedGrnReverse, true);
  const std::array<quint8, 3> dDay = DDayPayload(cbYear->currentText(), cbMonth->currentText(), cbDay->currentText());
  StoreBackgroundPaths();

  bool disabled = false;
  const TInfoSendOutcome outcome = sender_.SendFormat(Choice(), block, dDay, ActiveSet(), SendLock(DataSend, disabled));
  if (outcome.refused) return;  // the chosen sign has no address: nothing is kept either
  StoreTail();
  StoreInfoFormatInParams(c_.link, block);
  BSaveClick(BSave);
  SendUnlock(DataSend, disabled);
  raise();
}

void TFormTimeSet::BitBtnOkClick() {
  CopyLinesToFields(true, true);
  // A save that failed keeps the window open with its edits; a refused name is stored nowhere.
  if (!BSaveClick(BSave)) return;
  StoreTail();
  StoreBackgroundPaths();
  c_.settings.TimeSet.AnalogFileName = Trimmed(eAnalogFile->text());
  accept();
}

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
  sender_.SendClockPicture(Choice(), eAnalogFile->text(), SendLock(BtnSend, disabled));
  SendUnlock(BtnSend, disabled);
}

// ---- the setting file ------------------------------------------------------------------------------

bool TFormTimeSet::LoadInfoSettings(const QString& path) {
  int damagedAt = -1;
  const TInfoFileRead read = ReadInfoSettingsFile(path, record_, &damagedAt);
  if (read == TInfoFileRead::Missing) settingFileMissing_ = true;
  // A file that is there but gives nothing is named, and held: see WriteSettingFile.
  if (read == TInfoFileRead::Damaged) LogLine(c_.services.UiText("ControlInfoFileDamaged").arg(path).arg(damagedAt));
  if (read == TInfoFileRead::Unreadable) LogLine(c_.services.UiText("ControlInfoFileUnreadable").arg(path));
  if (read == TInfoFileRead::Damaged || read == TInfoFileRead::Unreadable) heldPath_ = path;
  if (read != TInfoFileRead::Loaded) return false;
  ApplyInfoSettings();
  const TTimeSetSettings& t = c_.settings.TimeSet;
  ShowAnalogChoices();
  eAnalogFile->setText(Trimmed(t.AnalogFileName));
  eBGImagePath2->setText(ProgramPath(c_.settings.ImageFolder, platform::FileNamePart(t.BGImageFileName2)));
  eBGImagePath3->setText(ProgramPath(c_.settings.ImageFolder, platform::FileNamePart(t.BGImageFileName32)));
  LoadInfoControls();
  return true;
}

void TFormTimeSet::ApplyInfoSettings() {
  TTimeSetSettings& t = c_.settings.TimeSet;
  for (int s = 0; s < 3; ++s) {
    TInfoSet& set = t.InfoSets[size_t(s)];
    const bool on = record_.LineFlag[size_t(s)] != 0;
    for (TInfoLine& line : set.Lines) line.Enabled = on;
    if (on) LoadFieldsFromType(record_, s, ListedType(s), set);
    set.Analog = record_.AnalogKind[size_t(s)];
    set.AnalogXPos = record_.AnalogX[size_t(s)];
  }
  t.InfoSets[0].AnalogYPos = record_.AnalogY[0];
  t.AnalogFileName = ProgramPath(c_.settings.VideoFolder, platform::FileNamePart(record_.AnalogFile));
  t.BGImageFileName2 = record_.BackgroundFile2;
  t.BGImageFileName32 = record_.BackgroundFile3;
}

bool TFormTimeSet::StoreInfoSettings() {
  // A name too long for its field stops the save before anything is stored, so neither the
  // record, the file nor the main window's fields take half of the edits.
  for (QLineEdit* edit : {eAnalogFile, eBGImagePath2, eBGImagePath3})
    if (InfoNameTooLong(Trimmed(edit->text()))) {
      ShowNotice(c_.services, T("Message38"));
      storeRefused_ = true;
      return false;
    }
  TTimeSetSettings& t = c_.settings.TimeSet;
  t.AnalogFileName = Trimmed(eAnalogFile->text());
  CopyAnalogChoices(t);
  for (int s = 1; s <= 3; ++s) {
    record_.AnalogKind[size_t(s - 1)] = t.InfoSets[size_t(s - 1)].Analog;
    record_.AnalogX[size_t(s - 1)] = t.InfoSets[size_t(s - 1)].AnalogXPos;
  }
  record_.AnalogY[0] = t.InfoSets[0].AnalogYPos;
  StoreBackgroundPaths();
  record_.AnalogFile = Trimmed(t.AnalogFileName);
  record_.BackgroundFile2 = Trimmed(t.BGImageFileName2);
  record_.BackgroundFile3 = Trimmed(t.BGImageFileName32);
  const int s = ActiveSet();
  TInfoTypeBlock* type = record_.Type(s, ListedType(s));
  bool anyTicked = false;
  for (int l = 1; l <= 4; ++l) {
    const bool ticked = Line(l, s + 1)->isChecked();
    anyTicked = anyTicked || ticked;
    if (!ticked || !type) continue;
    const auto li = size_t(l - 1);
    type->LineFont[li] = Font(l, s + 1)->ItemIndex();
    type->LineX[li] = XPos(l, s + 1)->ItemIndex();
    type->LineY[li] = YPos(l, s + 1)->ItemIndex();
    for (int k = 1; k <= 6; ++k) {
      type->SlotColor[li][size_t(k - 1)] = Color(l, s + 1, k)->ItemIndex();
      type->SlotCode[li][size_t(k - 1)] = Code(l, s + 1, k)->ItemIndex();
      type->SlotCount[li][size_t(k - 1)] = Count(l, s + 1, k)->ItemIndex();
    }
  }
  // One flag for four line boxes: the set's lines are on while any of them is.
  record_.LineFlag[size_t(s)] = anyTicked ? 1 : 0;
  return true;
}

QByteArray TFormTimeSet::EditState() const {
  QByteArray state = SerializeInfoSettings(record_);
  for (const QComboBox* c : findChildren<QComboBox*>()) {
    const auto* held = dynamic_cast<const TIndexCombo*>(c);  // it may hold a value its list lacks
    state += QByteArray::number(held ? held->ItemIndex() : c->currentIndex()) + ':' + c->currentText().toUtf8() + '\0';
  }
  for (const QCheckBox* b : findChildren<QCheckBox*>()) state += b->isChecked() ? '1' : '0';
  for (const QLineEdit* e : findChildren<QLineEdit*>()) state += e->text().toUtf8() + '\0';
  return state + QByteArray::number(pcInfor->currentIndex());
}

void TFormTimeSet::HoldUnusableFile() {
  if (!heldPath_.isEmpty()) heldState_ = EditState();
}

void TFormTimeSet::SaySaveFailed(const QString& text) {
  LogLine(text);
  ShowNotice(c_.services, text, clRed);
}

TFormTimeSet::TSettingWrite TFormTimeSet::WriteSettingFile(const QString& path, bool store) {
  // A file that is there but cannot be read is never replaced. One that was damaged when it was
  // loaded stays while nothing was changed: the window's saves (Close among them) put no defaults
  // in the place of what the operator may still want to look at.
  if (platform::StoredFileUnreadable(path)) {
    SaySaveFailed(c_.services.UiText("ControlInfoFileNotReplaced").arg(path));
    return TSettingWrite::Failed;
  }
  if (path == heldPath_ && EditState() == heldState_) return TSettingWrite::Kept;
  if (store && !StoreInfoSettings()) return TSettingWrite::Failed;  // the box is shown
  QString why;
  if (!WriteInfoSettingsFile(path, record_, &why)) {
    SaySaveFailed(c_.services.UiText("ControlInfoFileNotSaved").arg(why));
    return TSettingWrite::Failed;
  }
  if (path == heldPath_) heldPath_.clear();
  return TSettingWrite::Written;
}

bool TFormTimeSet::BSaveClick(QObject* sender) {
  QString& current = c_.settings.LastInfoPathFile;
  storeRefused_ = false;
  bool saved = true;
  if (sender == BSaveAs) {
    QDir().mkpath(c_.settings.SysFolder);
    TInfoFileRequest request;
    request.save = true;
    request.title = "Save As";
    request.folder = c_.settings.SysFolder;
    request.filter = "Info. Setting File (*.isf)|*.isf|All files (*.*)|*.isf";
    request.proposed = current;
    QString chosen = c_.host.ChooseFile(request);
    if (!chosen.isEmpty()) {
      const QFileInfo info(chosen);
      chosen = info.path() + "/" + info.completeBaseName() + ".isf";
      if (info.suffix().isEmpty()) chosen = info.path() + "/" + info.fileName() + ".isf";
      // The current file becomes the new one only once it is written.
      saved = WriteSettingFile(chosen, true) != TSettingWrite::Failed;
      if (!saved) return false;
      current = chosen;
      eFilePath->setText(current);
    }
  } else {
    saved = WriteSettingFile(current, true) != TSettingWrite::Failed;
    eFilePath->setText(current);
  }
  if (storeRefused_) return false;
  StoreBackgroundPaths();
  const int s = ActiveSet();
  RebuildTypeCaption(s, ListedType(s));
  return saved;
}

void TFormTimeSet::BOpenClick() {
  QDir().mkpath(c_.settings.SysFolder);
  TInfoFileRequest request;
  request.title = "Open File";
  request.folder = c_.settings.SysFolder;
  request.filter = "Info. Setting File (*.isf)|*.isf|All files (*.*)|*.isf";
  request.defaultSuffix = "isf";
  request.proposed = c_.settings.SysFolder + "/" + platform::FileNamePart(c_.settings.LastInfoPathFile);
  const QString chosen = c_.host.ChooseFile(request);
  if (chosen.isEmpty()) return;
  LoadInfoSettings(chosen);
  c_.settings.LastInfoPathFile = chosen;
  eFilePath->setText(chosen);
  RebuildTypeCaptions();
  HoldUnusableFile();
}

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
  const int s = ActiveSet();
  const int t = std::max(InforType(s + 1)->ItemIndex(), 0);
  if (TInfoTypeBlock* type = record_.Type(s, t)) *type = TInfoTypeBlock{};
  record_.LineFlag[size_t(s)] = 1;
  for (int l = 1; l <= 4; ++l) {
    Font(l, s + 1)->SetItemIndex(2);
    XPos(l, s + 1)->SetItemIndex(0);
    YPos(l, s + 1)->SetItemIndex(0);
    for (int k = 1; k <= 6; ++k) {
      Color(l, s + 1, k)->SetItemIndex(0);
      Code(l, s + 1, k)->SetItemIndex(0);
      Count(l, s + 1, k)->SetItemIndex(0);
    }
  }
  ApplyInfoSettings();
  ShowAnalogChoices();
  // One name serves the start-up default and Clear, whatever case the file system keeps.
  c_.settings.LastInfoPathFile = c_.settings.SysFolder + "/Default.isf";
  eFilePath->setText(c_.settings.LastInfoPathFile);
  eBGImagePath2->clear();
  eBGImagePath3->clear();
  RebuildTypeCaption(s, t);
  raise();
}

void TFormTimeSet::BTypeClearClick() {
  if (!Ask("Message100")) return;
  LoadInitialValues();
  const int s = ActiveSet();
  for (int t = 0; t < kInfoListedTypes; ++t) RebuildTypeCaption(s, t);
  raise();
}

void TFormTimeSet::sbBIPathClick() {
  const QString folder = c_.settings.VideoFolder;
  QDir().mkpath(folder);
  const QString name = platform::FileNamePart(c_.settings.TimeSet.AnalogFileName);
  TInfoFileRequest request;
  request.title = "Open File";
  request.folder = folder;
  request.filter = "Analog Time File (*.frm;*.ani)|*.frm;*.ani|(*.frm)|*.frm|(*.ani)|*.ani|All files (*.*)|*.*";
  request.defaultSuffix = "frm";
  request.proposed = name.isEmpty() || name == " " ? folder : folder + "/" + name;
  const QString chosen = c_.host.ChooseFile(request);
  if (chosen.isEmpty()) return;
  eAnalogFile->setText(chosen);
  StoreNameThatFits(c_.settings.TimeSet.AnalogFileName, chosen);
}

void TFormTimeSet::sbBGImgePathClick(QObject* sender) {
  TInfoFileRequest request;
  request.title = "Open File";
  request.folder = c_.settings.ImageFolder;
  request.filter = "Image File (*.dat)|*.dat";
  request.defaultSuffix = "dat";
  const QString chosen = c_.host.ChooseFile(request);
  if (chosen.isEmpty()) return;
  const bool second = sender == sbBGImgePath2;
  (second ? eBGImagePath2 : eBGImagePath3)->setText(chosen);
  StoreNameThatFits(second ? c_.settings.TimeSet.BGImageFileName2 : c_.settings.TimeSet.BGImageFileName32,
                    ProgramPath(c_.settings.ImageFolder, platform::FileNamePart(chosen)));
}

void TFormTimeSet::DefaultSettings() {
  record_ = DefaultInfoSettings();
  if (WriteSettingFile(c_.settings.LastInfoPathFile, false) == TSettingWrite::Written) {
    eFilePath->setText(c_.settings.LastInfoPathFile);
    StoreBackgroundPaths();
  }
  LoadInfoSettings(c_.settings.LastInfoPathFile);
}

// ---- the preview ----------------------------------------------------------------------------------

void TFormTimeSet::TogglePreview() {
  previewOn_ = !previewOn_;
  TInfoWindowSettings& w = c_.settings;
  if (previewOn_) {
    // The chosen sign's size plays in the preview only; the program's board size stays.
    previewWidth_ = w.ModuleWidth;
    previewHeight_ = w.ModuleHeight;
    if (c_.link.settings.MultiComm == 1)
      if (const TSignRecord* sign = ChosenSign(c_.signs, Choice()))
        std::tie(previewWidth_, previewHeight_) = SizeOfText(FieldText(sign->BoardSize));
  }
  w.TimeSet.TimeType = ActiveSet();
  CopyLinesToFields(false, true);
  CopyAnalogChoices(w.TimeSet);
  StoreDDay(2010, false);
  StoreBackgroundPaths();

  if (previewOn_) {
    c_.host.ReleaseMainPreviews();
    PanelMidBoard->setVisible(false);
    PanelSmlBoard->setVisible(false);
    previewSettings_ = c_.host.PreviewSettings();
    previewSettings_.ModuleWidth = previewWidth_;
    previewSettings_.ModuleHeight = previewHeight_;
    previewSettings_.PreviewZoom = std::max(w.PreviewZoom, 1);
    previewSettings_.TimeSet = w.TimeSet;
    previewSettings_.InfoFields.DDayYear = w.DDayYear;
    previewSettings_.InfoFields.DDayMonth = w.DDayMonth;
    previewSettings_.InfoFields.DDayDay = w.DDayDay;
    preview_ = std::make_unique<preview::TFormPreview>(static_cast<preview::TPreviewHost&>(*this), PanelBoard);
    PanelBoard->layout()->addWidget(preview_.get());
    preview_->show();
    PanelBoard->raise();
    PanelBoard->show();
    c_.host.SetPreviewMain(preview_.get());
    passCount_ = 1;
    TScheduleItem item{};
    item.Kind = static_cast<qint8>(w.TimeSet.TimeType + kKindInfoFirst);
    item.Speed = 20;
    item.HoldTime = 1;
    item.RepeatCount = 1;
    repeatCount_ = item.RepeatCount;
    preview_->LoadItemRecord(0, item);
    preview_->StartItem(true, 0, 0);
  } else {
    if (preview_) {
      preview_->LoadItemRecord(0, TScheduleItem{});
      preview_->StartItem(false, 0, 0);
    }
    PanelMidBoard->setVisible(false);
    PanelSmlBoard->setVisible(false);
    PanelBoard->raise();
    PanelBoard->show();
    c_.host.SetPreviewMain(nullptr);
    preview_.reset();
  }
  SpeedButtonPreview->setChecked(previewOn_);
}

void TFormTimeSet::SpeedButtonPreviewMouseUp(Qt::MouseButton button) {
  if (button == Qt::LeftButton) TogglePreview();
}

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

void TFormTimeSet::done(int result) {
  FormCloseQuery();
  QDialog::done(result);
}

void TFormTimeSet::closeEvent(QCloseEvent* event) {
  FormCloseQuery();
  QDialog::closeEvent(event);
}

void TFormTimeSet::LogLine(const QString& detail) { c_.services.WriteLog(QString(), detail, clRed); }

void TFormTimeSet::ShowRefusal(const QString& text, QWidget* over) { ShowFramedMessage(c_.services, text, clRed, over); }
