/*
 * Shows the information window: a product page, a folder page and, below them, the version query
 * with its sign choice. The constructor builds the widgets and leaves their starting state to
 * FormCreate, which must come last because it uses all of them. BVerCheckClick hands the chosen
 * sign to ReadControllerVersions; text about the board comes back separately, through the board's
 * aboutText event into Label5. Label4 acts as a link by means of the event filter.
 */
#include "control/ui/FormAbout.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "control/VersionQuery.h"
#include "link/BoardLink.h"

namespace {

constexpr int kClientWidth = 275;
constexpr int kClientHeight = 324;
// Leaves 67 of the 324 pixels for the combo and button rows; the buttons start at 257 + 36 = 293
// and end at 321.
constexpr int kPagesHeight = 257;
constexpr int kLabelWidth = 264;

QLabel* CentredLabel(QWidget* parent, const char* name, const QString& text = {}) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  label->setFixedWidth(kLabelWidth);
  return label;
}

void SetUnderlined(QLabel* label, bool italic) {
  QFont f = label->font();
  f.setUnderline(true);
  f.setItalic(italic);
  label->setFont(f);
}

}  // namespace

QString TFormAbout::WebAddress() { return QStringLiteral("https://www.vantoric.example"); }

TFormAbout::TFormAbout(TControlContext context, QWidget* parent) : QDialog(parent), c_(context) {
  setObjectName("TFormAbout");
  setWindowTitle(c_.services.UiText("FormAboutCaption"));
  // A dialog is a window of its own and does not take over its parent's font by itself.
  if (parent) setFont(parent->font());
  pcInfor = new QTabWidget(this);
  pcInfor->setObjectName("pcInfor");
  pcInfor->setGeometry(0, 0, kClientWidth, kPagesHeight);
  BuildProductPage();
  BuildFolderPage();

  Label14 = new QLabel(c_.services.UiText("CBSignBoard"), this);
  Label14->setObjectName("Label14");
  Label14->setGeometry(6, kPagesHeight + 8, 90, 22);
  CBDisplay = new QComboBox(this);
  CBDisplay->setObjectName("CBDisplay");
  CBDisplay->setGeometry(98, kPagesHeight + 6, kClientWidth - 104, 24);
  BVerCheck = new QPushButton(c_.services.UiText("FormAboutBVerCheck"), this);
  BVerCheck->setObjectName("BVerCheck");
  BVerCheck->setGeometry(20, kPagesHeight + 36, 110, 28);
  BSave = new QPushButton(c_.services.UiText("MessageButton04"), this);
  BSave->setObjectName("BSave");
  BSave->setGeometry(kClientWidth - 130, kPagesHeight + 36, 110, 28);
  connect(BVerCheck, &QPushButton::clicked, this, &TFormAbout::BVerCheckClick);
  connect(BSave, &QPushButton::clicked, this, &QDialog::accept);
  // Adding the first tab already emits currentChanged. Connected only here, the signal cannot
  // reach pcInforClick before BVerCheck exists.
  connect(pcInfor, &QTabWidget::currentChanged, this, &TFormAbout::pcInforClick);
  setFixedSize(kClientWidth, kClientHeight);
  FormCreate();
}

TFormAbout::~TFormAbout() = default;

void TFormAbout::BuildProductPage() {
  tsProduct = new QWidget;
  tsProduct->setObjectName("tsProduct");
  pcInfor->addTab(tsProduct, c_.services.UiText("FormAbouttsProductCaption"));
  auto* column = new QVBoxLayout(tsProduct);
  column->setSpacing(2);
  ImageLogo = CentredLabel(tsProduct, "ImageLogo");
  ImageLogo->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(32, 32));
  Label1 = CentredLabel(tsProduct, "Label1");
  Label2 = CentredLabel(tsProduct, "Label2", c_.settings.ShowTitleLeft);
  // The depth is the one known when the window is built.
  Label3 = CentredLabel(tsProduct, "Label3",
                        EditionLine(c_.link.board.BoardReportedDepth, c_.settings.ProgramVersionParts));
  Label7 = CentredLabel(tsProduct, "Label7", c_.services.UiText("FormAboutLabel4"));
  Label5 = CentredLabel(tsProduct, "Label5");
  // A fixed height keeps the labels below in place when text arrives later; the wrapping lets a
  // long text use that space.
  Label5->setFixedHeight(69);
  Label5->setWordWrap(true);
  Label6 = CentredLabel(tsProduct, "Label6", c_.services.UiText("FormAboutLabel5"));
  Label4 = CentredLabel(tsProduct, "Label4", WebAddress());
  QPalette link = Label4->palette();
  link.setColor(QPalette::WindowText, Qt::blue);
  Label4->setPalette(link);
  SetUnderlined(Label4, false);
  Label4->setCursor(Qt::PointingHandCursor);
  // A QLabel has no click signal, so presses and releases are caught in eventFilter.
  Label4->installEventFilter(this);
  // The list gives the order from top to bottom. FormCreate may hide the logo and the address, and
  // the layout then closes their gaps; the stretch below keeps the rest at the top.
  for (QLabel* label : {ImageLogo, Label1, Label2, Label3, Label7, Label5, Label6, Label4})
    column->addWidget(label, 0, Qt::AlignHCenter);
  column->addStretch();
}

void TFormAbout::BuildFolderPage() {
  tsFolder = new QWidget;
  tsFolder->setObjectName("tsFolder");
  pcInfor->addTab(tsFolder, c_.services.UiText("FormAbouttsFolderCaption"));
  auto* column = new QVBoxLayout(tsFolder);
  column->setContentsMargins(0, 0, 0, 0);
  reFolder = new QTextEdit(tsFolder);
  reFolder->setObjectName("reFolder");
  reFolder->setReadOnly(true);
  reFolder->setLineWrapMode(QTextEdit::NoWrap);
  reFolder->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reFolder->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette white = reFolder->palette();
  white.setColor(QPalette::Base, Qt::white);
  reFolder->setPalette(white);
  column->addWidget(reFolder);
  const QString indent(8, ' ');
  const struct {
    const char* key;
    QString path;
  } entries[] = {
      {"FormAbouttsFolderLabel1", "../Data/Playlist"}, {"FormAbouttsFolderLabel2", "../Data/Image"},
      {"FormAbouttsFolderLabel4", "../Data/Video"},    {"FormAbouttsFolderLabel7", "../Sys/Font"},
      {"FormAbouttsFolderLabel5", "../" + c_.settings.LogFolder},
  };
  QString text;
  // Each entry takes two lines, the caption and then the path indented by eight spaces.
  for (const auto& e : entries) text += c_.services.UiText(e.key) + "\n" + indent + e.path + "\n";
  reFolder->setPlainText(text);
}

void TFormAbout::FormCreate() {
  Label4->setVisible(c_.settings.ShowHomePage);
  ImageLogo->setVisible(c_.settings.ShowHomePage);
  pcInfor->setCurrentWidget(tsProduct);
  // Only sign-list mode offers a choice. Otherwise the combo stays hidden and empty, and its index
  // is -1.
  const bool signList = c_.link.settings.MultiComm == 1;
  Label14->setVisible(signList);
  CBDisplay->setVisible(signList);
  if (signList) {
    CBDisplay->addItems(c_.target.Entries());
    CBDisplay->setCurrentIndex(CBDisplay->count() > 0 ? 0 : -1);
    const int index = c_.target.Index();
    // An index past the end leaves the first entry chosen: with three entries, 5 keeps entry 0. A
    // negative index passes the test and clears the selection.
    if (index < CBDisplay->count()) CBDisplay->setCurrentIndex(index);
  }
  // Qt drops the connection when Label5 is destroyed, so board events after the window has closed
  // do not reach it.
  connect(&c_.link.board.events, &TBoardEvents::aboutText, Label5, &QLabel::setText, Qt::UniqueConnection);
}

void TFormAbout::BVerCheckClick() {
  // Both callbacks run inside this call, the first before the walk and the second after it, so the
  // button cannot start a second query meanwhile. The window is then brought back to the front.
  ReadControllerVersions(c_, {CBDisplay->currentIndex(), CBDisplay->currentText()},
                         {[this] { BVerCheck->setEnabled(false); },
                          [this] {
                            BVerCheck->setEnabled(true);
                            raise();
                            activateWindow();
                          }});
}

void TFormAbout::Label4Click() { c_.host.OpenWebAddress(TrimRight(Label4->text())); }

// Switches the button's visibility only; its enabled state belongs to the running query.
void TFormAbout::pcInforClick(int page) { BVerCheck->setVisible(pcInfor->widget(page) != tsFolder); }

// Italic type marks the address as pressed. The release restores the look first and opens the
// address only if the pointer is still inside the label, so dragging off it cancels the click. The
// events also go on to the base class and are not swallowed here.
bool TFormAbout::eventFilter(QObject* watched, QEvent* event) {
  if (watched != Label4) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::MouseButtonPress) {
    SetUnderlined(Label4, true);
  } else if (event->type() == QEvent::MouseButtonRelease) {
    SetUnderlined(Label4, false);
    if (Label4->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) Label4Click();
  }
  return QDialog::eventFilter(watched, event);
}
