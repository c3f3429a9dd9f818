#pragma once
// The in-cell editor of the schedule grids: a drop-down list made anew for every opened cell,
// owned and parented by the window (not the grid), so that it floats over the cell. It reports to
// the window as the window's command handler expects: a pick with the mouse, the list closing,
// the focus leaving and a closing without a pick, each as its notification code. Every key
// pressed while it or its list has the focus goes to keyHandler and nowhere else.
#include <QComboBox>
#include <functional>

#include "schedule/ui/CellLists.h"

class QTableView;

class TCellComboEditor : public QComboBox {
  Q_OBJECT
 public:
  // The notification codes of the window's command handler.
  enum TNotification : int { KillFocus = 4, CloseUp = 8, SelEndOk = 9, SelEndCancel = 10 };

  explicit TCellComboEditor(QWidget* window);

  void SetEntries(const TCellList& list);
  const TCellList& Entries() const { return list_; }
  // The chosen entry: its position (-1 none), its caption, whether that caption is among the
  // entries, and the code it stands for.
  int Chosen() const { return currentIndex(); }
  QString ChosenCaption() const { return currentIndex() >= 0 ? itemText(currentIndex()) : QString(); }
  bool ChosenIsEntry() const { return currentIndex() >= 0 && list_.texts.contains(ChosenCaption()); }
  int ChosenCode() const { return list_.CodeAt(currentIndex()); }
  void Choose(int position);

  // Places the editor with its top-left at topLeft (window coordinates), width pixels wide. An
  // empty cell text, or firstEntryChosen, chooses entry 0; a cell text that is an entry chooses
  // that entry; any other text stands in the field with no entry chosen. Then the list drops
  // down and the editor is shown and focused.
  void Open(const QPoint& topLeft, int width, const QString& cellText, bool firstEntryChosen);

  // Opened by a double click whose button is still down: its list takes the release that ends the
  // double click (a dropped-down list owns the mouse), so the list stays and the grid sees no
  // mouse-up. A press that comes first means the release has passed; nothing is held then.
  void HoldOverRelease();

  // Called with the key code of every key press; the editor itself acts on none.
  std::function<void(int key)> keyHandler;

  void showPopup() override;
  void hidePopup() override;

 signals:
  void EditorCommand(int code);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void HandleKey(int key);
  bool TakeHeldRelease(QObject* watched, QEvent* event);

  TCellList list_;
  bool picked_ = false;  // an entry was picked since the list last dropped down
  bool releaseHeld_ = false;  // the release of the double click that opened it is still to come
};

// One key of an open in-cell editor, carried out on the editor and its grid as the key table
// (EditorKeyOf) says: Enter runs commit, Left and Right move the grid's current cell to the next
// column the operator sees (not left of column 1, not past the last column), Up and Down choose the entry above or below, every other
// key does nothing. True when the editor must now close (Enter, Escape, Left, Right); the caller
// releases it once the key event is over. Both schedule grids' editors run their keys here.
bool RunEditorKey(int key, TCellComboEditor& editor, QTableView& grid, const std::function<void()>& commit);
