/*
 * Turns a shown window into flat text and the text back into a window of stock Qt widgets. Writing
 * walks the live tree from the top and gives each widget one line of percent-encoded fields parted
 * by tabs. Reading takes the lines in order and finds each widget's parent from the depth field
 * alone, so the order of the lines matters as much as their content. The two halves agree only
 * through the order of TField and the layout packed into the text and more fields: a change to
 * what one side writes needs the same change where the other reads it.
 */
#include "WidgetTree.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

#include <vector>

namespace {

// Fields: depth, class, x, y, width, height, font (empty where it is the parent's), colours (the
// background a widget fills and its text's colour, where it has its own), text, more (a picture's
// or icon's size, a combo box's items, a table's column widths, row count and cells, a splitter's
// direction).
enum TField { kDepth, kClass, kX, kY, kWidth, kHeight, kFont, kColours, kText, kMore, kFields };

// A tab becomes %09, a line break %0A and a percent sign %25, so nothing inside a field can be
// taken for the tab between fields or the break between lines.
QString Encoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }
QString Decoded(const QString& field) { return QUrl::fromPercentEncoding(field.toLatin1()); }

QString SizeText(QSize size) { return QString("%1x%2").arg(size.width()).arg(size.height()); }
// "16x24" gives 16 by 24; text without exactly two parts gives an invalid size.
QSize SizeOf(const QString& text) {
  const QStringList parts = text.split('x');
  return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].toInt()) : QSize();
}

// The Qt class a widget is made of: its own classes are left out.
QString QtClass(const QWidget& widget) {
  // Climbs from the widget's own class to the nearest base whose name starts with Q, so a program
  // class derived from QLabel is written as QLabel.
  const QMetaObject* meta = widget.metaObject();
  while (meta && meta->className()[0] != 'Q') meta = meta->superClass();
  return meta ? QString(meta->className()) : QString("QWidget");
}

// AddLines stops at such a widget, so whatever lies beneath it is left out as well.
bool MadeByItsOwner(const QWidget& widget) {
  return qobject_cast<const QScrollBar*>(&widget) || qobject_cast<const QHeaderView*>(&widget) ||
         qobject_cast<const QSplitterHandle*>(&widget) || widget.objectName().startsWith("qt_");
}

void TextAndMore(const QWidget& widget, QString& text, QString& more) {
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    text = label->text();
    if (!label->pixmap().isNull()) more = SizeText(label->pixmap().size());
  } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
    text = button->text();
    if (!button->icon().isNull()) more = SizeText(button->iconSize());
  } else if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    more = items.join('\n');
  } else if (const auto* edit = qobject_cast<const QTextEdit*>(&widget)) {
    text = edit->toHtml();
  } else if (const auto* table = qobject_cast<const QTableWidget*>(&widget)) {
    QStringList heads, widths;
    for (int c = 0; c < table->columnCount(); ++c) {
      heads << (table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : QString());
      widths << QString::number(table->columnWidth(c));
    }
    text = heads.join('\n');
    // Column widths first, then the row count, then the cells row by row. With 2 columns, the cell
    // at row 1, column 0 is entry 2 + 1 * 2 + 0 = 4. A missing item is written as an empty entry
    // to keep the later ones in place.
    QStringList cells{widths.join(','), QString::number(table->rowCount())};
    for (int r = 0; r < table->rowCount(); ++r)
      for (int c = 0; c < table->columnCount(); ++c) cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
    more = cells.join('\n');
  } else if (const auto* splitter = qobject_cast<const QSplitter*>(&widget)) {
    more = splitter->orientation() == Qt::Vertical ? "v" : "h";
  }
}

// The space is written even when one side is empty: "#ff0000 " is a background alone, " #ffffff" a
// text colour alone. With neither, the result is empty and SetColours leaves the widget as it is.
QString Colours(const QWidget& widget) {
  const QWidget* parent = widget.parentWidget();
  const QColor text = widget.palette().color(QPalette::WindowText);
  const bool ownText = parent && parent->palette().color(QPalette::WindowText) != text;
  if (!widget.autoFillBackground() && !ownText) return {};
  return (widget.autoFillBackground() ? widget.palette().color(QPalette::Window).name() : QString()) + " " +
         (ownText ? text.name() : QString());
}

void AddLines(const QWidget& widget, int depth, QStringList& lines) {
  // A hidden widget takes its whole subtree with it, and a window not yet shown gives no lines at
  // all.
  if (!widget.isVisible() || MadeByItsOwner(widget)) return;
  const QWidget* parent = widget.parentWidget();
  const bool ownFont = !parent || parent->font() != widget.font();
  QString text, more;
  TextAndMore(widget, text, more);
  const QStringList fields{QString::number(depth),
                           depth == 0 ? QString("QMainWindow") : QtClass(widget),
                           QString::number(widget.x()),
                           QString::number(widget.y()),
                           QString::number(widget.width()),
                           QString::number(widget.height()),
                           ownFont ? widget.font().toString() : QString(),
                           Colours(widget),
                           text,
                           more};
  QStringList encoded;
  for (const QString& field : fields) encoded << Encoded(field);
  lines << encoded.join('\t');
  // A splitter's parts in their order in it, which its children need not keep.
  if (const auto* splitter = qobject_cast<const QSplitter*>(&widget)) {
    for (int i = 0; i < splitter->count(); ++i) AddLines(*splitter->widget(i), depth + 1, lines);
    return;
  }
  // Child windows, such as dialogs, are separate from this one's surface and are passed over.
  for (const QObject* child : widget.children())
    if (const auto* w = qobject_cast<const QWidget*>(child); w && !w->isWindow()) AddLines(*w, depth + 1, lines);
}

QPixmap Picture(const QString& size) {
  QPixmap picture(SizeOf(size));
  picture.fill(Qt::darkBlue);
  return picture;
}

void SetColours(QWidget& widget, const QString& colours) {
  const QStringList parts = colours.split(' ');
  if (parts.size() != 2) return;
  QPalette palette = widget.palette();
  if (!parts[0].isEmpty()) {
    palette.setColor(QPalette::Window, QColor(parts[0]));
    widget.setAutoFillBackground(true);
  }
  if (!parts[1].isEmpty()) palette.setColor(QPalette::WindowText, QColor(parts[1]));
  widget.setPalette(palette);
}

// Indexes the fields unchecked, so the caller must pass a full set of kFields. Any class without a
// branch here becomes a plain QWidget that keeps only its place, font and colours.
QWidget* MakeWidget(const QStringList& f, QWidget* parent) {
  const QString& kind = f[kClass];
  if (kind == "QLabel") {
    auto* label = new QLabel(f[kText], parent);
    if (!f[kMore].isEmpty()) label->setPixmap(Picture(f[kMore]));
    return label;
  }
  if (kind == "QPushButton" || kind == "QToolButton") {
    // The cast gives both arms of the conditional one type; the two button classes do not convert
    // to each other.
    QAbstractButton* button = kind == "QPushButton" ? static_cast<QAbstractButton*>(new QPushButton(parent))
                                                    : new QToolButton(parent);
    button->setText(f[kText]);
    if (!f[kMore].isEmpty()) {
      button->setIcon(Picture(f[kMore]));
      button->setIconSize(SizeOf(f[kMore]));
    }
    return button;
  }
  if (kind == "QComboBox") {
    auto* combo = new QComboBox(parent);
    combo->addItems(f[kMore].split('\n'));
    return combo;
  }
  if (kind == "QTextEdit") {
    auto* edit = new QTextEdit(parent);
    edit->setHtml(f[kText]);
    return edit;
  }
  if (kind == "QTableWidget") {
    auto* table = new QTableWidget(parent);
    const QStringList heads = f[kText].split('\n');
    const QStringList cells = f[kMore].split('\n');
    const QStringList widths = cells.value(0).split(',');
    table->setColumnCount(heads.size());
    table->setRowCount(cells.value(1).toInt());
    for (int c = 0; c < heads.size(); ++c) {
      table->setHorizontalHeaderItem(c, new QTableWidgetItem(heads[c]));
      table->setColumnWidth(c, widths.value(c).toInt());
    }
    // Undoes the row-by-row order: with 2 columns, entry 4 goes to row (4 - 2) / 2 = 1, column 0.
    // Splitting even an empty text gives one heading, so the divisor is never zero.
    for (int i = 2; i < cells.size(); ++i)
      if (!cells[i].isEmpty()) table->setItem((i - 2) / heads.size(), (i - 2) % heads.size(), new QTableWidgetItem(cells[i]));
    table->verticalHeader()->hide();
    return table;
  }
  if (kind == "QSplitter") return new QSplitter(f[kMore] == "v" ? Qt::Vertical : Qt::Horizontal, parent);
  if (kind == "QFrame") return new QFrame(parent);
  return new QWidget(parent);
}

}  // namespace

QStringList WidgetTreeLines(const QWidget& top) {
  QStringList lines;
  AddLines(top, 0, lines);
  return lines;
}

std::unique_ptr<QMainWindow> BuildWidgetTree(const QStringList& lines) {
  std::unique_ptr<QMainWindow> window;
  std::vector<QWidget*> parents;  // the last widget made at each depth
  for (const QString& line : lines) {
    QStringList f;
    for (const QString& field : line.split('\t')) f << Decoded(field);
    // Skips incomplete lines, including the single empty one that splitting an empty file gives.
    if (f.size() != kFields) continue;
    const int depth = f[kDepth].toInt();
    if (depth == 0) {
      // A second top line also voids the result; the window built so far is destroyed on return.
      if (f[kClass] != "QMainWindow" || window) return {};
      window = std::make_unique<QMainWindow>();
      parents = {window.get()};
      window->resize(f[kWidth].toInt(), f[kHeight].toInt());
      continue;
    }
    // Drops a line whose depth skips a level, as it has no parent to go to.
    if (!window || depth > int(parents.size())) continue;
    // The window's first child is its central widget; any other is placed on the window.
    const bool central = depth == 1 && !window->centralWidget();
    QWidget* parent = parents[depth - 1];
    // The central widget starts without a parent because setCentralWidget hands it to the window,
    // which then also sets its geometry.
    QWidget* widget = MakeWidget(f, central ? nullptr : parent);
    if (central) window->setCentralWidget(widget);
    // An empty field leaves the font to be inherited from the parent, just as AddLines left it
    // out.
    if (!f[kFont].isEmpty()) {
      QFont font;
      if (font.fromString(f[kFont])) widget->setFont(font);
    }
    SetColours(*widget, f[kColours]);
    if (auto* splitter = qobject_cast<QSplitter*>(parent)) {
      splitter->addWidget(widget);
      QList<int> sizes = splitter->sizes();  // each part as large as it was shown
      sizes.back() = splitter->orientation() == Qt::Vertical ? f[kHeight].toInt() : f[kWidth].toInt();
      splitter->setSizes(sizes);
    }
    else if (!central) widget->setGeometry(f[kX].toInt(), f[kY].toInt(), f[kWidth].toInt(), f[kHeight].toInt());
    // Forgets the widgets at this depth and below before adding the new one. For depths 0, 1, 2, 1
    // the last line cuts the list to the window alone, then becomes the parent for a following
    // depth 2.
    parents.resize(depth);
    parents.push_back(widget);
  }
  return window;
}
