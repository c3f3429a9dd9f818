/*
 * Makes room in Qt's file dialogs as they appear. A filter on the application sees each Show
 * event, the two widening helpers report how many pixels the columns and the side bar need, and
 * the window grows by their sum, limited by the screen.
 */
#include "appcore/ui/FileDialogRoom.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>

namespace {

// The columns as wide as their headers ask; returns the pixels the list needs beyond its view.
int WidenColumns(QTreeView& list) {
  QHeaderView& header = *list.header();
  int total = 0;
  for (int i = 0; i < header.count(); ++i) {
    if (header.isSectionHidden(i)) continue;
    if (header.sectionSize(i) < header.sectionSizeHint(i)) header.resizeSection(i, header.sectionSizeHint(i));
    total += header.sectionSize(i);
  }
  // Columns of 700 pixels in a 620 pixel view return 80; a list with room to spare returns 0.
  return qMax(0, total - list.viewport()->width());
}

// The side bar as wide as its widest entry; returns the pixels it took from the list beside it.
int WidenSideBar(QListView& sideBar, QSplitter& splitter) {
  // Width less viewport is the frame and scroll bar, which the entries' size hint leaves out.
  const int needed = sideBar.sizeHintForColumn(0) + sideBar.width() - sideBar.viewport()->width();
  QList<int> sizes = splitter.sizes();
  const int at = splitter.indexOf(&sideBar);
  if (at < 0 || at + 1 >= sizes.size() || sizes[at] >= needed) return 0;
  const int taken = needed - sizes[at];
  sizes[at] = needed;
  // The splitter's total stays the same: a side bar of 90 that needs 120 takes 30 from its
  // neighbour, and the window gives those back.
  sizes[at + 1] -= taken;
  splitter.setSizes(sizes);
  return taken;
}

class TFileDialogShowFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<QFileDialog*>(watched)) GiveFileDialogRoom(*dialog);
    // False lets the event go on to the dialog.
    return false;
  }
};

}  // namespace

void GiveFileDialogRoom(QFileDialog& dialog) {
  auto* list = dialog.findChild<QTreeView*>("treeView");
  auto* sideBar = dialog.findChild<QListView*>("sidebar");
  auto* splitter = dialog.findChild<QSplitter*>("splitter");
  if (!list) return;  // not Qt's own dialog
  int wider = WidenColumns(*list);
  if (sideBar && splitter) wider += WidenSideBar(*sideBar, *splitter);
  if (wider <= 0) return;
  const QScreen* screen = dialog.screen();
  const int room = screen ? screen->availableGeometry().width() : dialog.width() + wider;
  dialog.resize(qMin(dialog.width() + wider, room), dialog.height());
}

void GiveFileDialogsRoom() {
  static bool installed = false;
  // The flag is set only once an application exists, so a call before that does not block a later
  // one.
  if (installed || !qApp) return;
  installed = true;
  qApp->installEventFilter(new TFileDialogShowFilter(qApp));
}
