/*
 * Builds the fixture that grid editing tests run on, then drives it with simulated keys and
 * clicks. SetUp puts the table into a window and loads English texts; Fresh then makes a
 * workspace, context, editing object and event hooks that depend on one another, so a test calls
 * it, or ListOf, before touching the grid. Input goes through the table's events to the editing
 * object, whose commands come back to the workspace's grid.
 */
#include "GridEditTestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QTest>

#include "lang/UiTextLoader.h"

void TGridEditTest::SetUp() {
  TScheduleTest::SetUp();
  window = std::make_unique<QWidget>();
  window->resize(900, 500);
  table->setParent(window.get());
  table->setGeometry(10, 40, 860, 400);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  UseLanguage("english");
}

void TGridEditTest::TearDown() {
  // The event handlers call into the editing object, so they go first, then the editing, then the
  // workspace built on the table.
  delete events;
  events = nullptr;
  editing.reset();
  workspace.reset();
  table.reset();  // before the window that holds it
  window.reset();
  TScheduleTest::TearDown();
}

void TGridEditTest::UseLanguage(const QString& language) {
  names = LoadedScheduleNames(folder_, language);
  tableServices.table = lang::TUiTextTable();
  lang::LoadUiTexts(tableServices.table, {folder_, language, "Vantoric", {}});
  // UiText looks in texts before the table, so entries left here would hide those of the new
  // language.
  tableServices.texts.clear();
}

void TGridEditTest::Fresh() {
  delete events;
  events = nullptr;
  editing.reset();
  workspace = std::make_unique<TScheduleWorkspace>(tableServices, host, editors, console, *table);
  // Settings, board and names are handed over here, so a test changes the fixture's own before it
  // calls Fresh.
  workspace->Settings = settings;
  workspace->Board = board;
  workspace->Names = names;
  context = std::make_unique<TGridEditContext>(
      TGridEditContext{tableServices, host, editors, editSettings, workspace->Settings, workspace->Board, workspace->Names});
  window->show();
  // Qt gives keyboard focus only inside the active window; setFocus below depends on this.
  QApplication::setActiveWindow(window.get());
  // Runs while no event handlers are attached, since they would call an editing object that does
  // not exist yet.
  NewList();
  editing = std::make_unique<TMainGridEditing>(*window, *workspace, *context);
  editing->previewRunning = [this] { return previewDown; };
  editing->runCommand = [this](TGridCommand command) {
    // Recorded before the switch, so commands without a case below are seen by tests too.
    commandsRun.push_back(command);
    TScheduleGrid& grid = workspace->Grid;
    switch (command) {
      case TGridCommand::Add: grid.BAddClick(); break;
      case TGridCommand::Delete: grid.BDeleteClick(); break;
      case TGridCommand::Up: grid.BUpClick(); break;
      case TGridCommand::Down: grid.BDownClick(); break;
      case TGridCommand::Close: grid.BCloseClick(); break;
      default: break;
    }
  };
  events = new TGridEvents(*table);
  events->onKeyDown = [this](int& key, Qt::KeyboardModifiers m) { return editing->StringGridKeyDown(key, m); };
  events->onSelectCell = [this](int column, int row) { editing->StringGridSelectCell(column, row); };
  events->onDoubleClick = [this](const QPoint& pos) { editing->StringGridDblClick(pos); };
  events->onMouseUp = [this] { editing->StringGridMouseUp(); };
  table->setFocus();
}

void TGridEditTest::ListOf(const QStringList& contents) {
  Fresh();
  // Starts at 1 because a fresh list already has one row: three contents need two inserts, then
  // rows 0 to 2 are filled.
  for (int i = 1; i < contents.size(); ++i) ASSERT_TRUE(Workspace().Grid.InsertScheduleRow());
  for (int i = 0; i < contents.size(); ++i) PutFileItem(i, kindGraphic, contents.at(i));
  Workspace().State.ScheduleSaved = true;
}

void TGridEditTest::SelectCell(int row, int column) {
  table->setCurrentCell(row, column);
  table->setFocus();
}

void TGridEditTest::PressOnGrid(int key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(table.get(), Qt::Key(key), modifiers);
  QApplication::processEvents();
}

void TGridEditTest::PressOnEditor(int key) {
  ASSERT_NE(Editor(), nullptr);
  // An open list takes the keys itself; the combo box gets them only while its list is closed.
  QWidget* receiver = Editor()->view()->isVisible() ? static_cast<QWidget*>(Editor()->view()) : Editor();
  QTest::keyClick(receiver, Qt::Key(key));
  QApplication::processEvents();
}

QStringList TGridEditTest::EditorEntries() {
  QStringList entries;
  if (!Editor()) return entries;
  for (int i = 0; i < Editor()->count(); ++i) entries << Editor()->itemText(i);
  return entries;
}

void TGridEditTest::PickWithMouse(int position) {
  ASSERT_NE(Editor(), nullptr);
  QAbstractItemView* list = Editor()->view();
  ASSERT_TRUE(list->isVisible());
  QTest::qWait(QApplication::doubleClickInterval() + 50);  // the list ignores a release right after it opens
  const QRect entry = list->visualRect(list->model()->index(position, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
  QApplication::processEvents();
  QApplication::processEvents();
}

QImage TGridEditTest::WindowWithList() {
  QImage shot = window->grab().toImage();
  if (!Editor() || !Editor()->view()->isVisible()) return shot;
  QWidget* popup = Editor()->view()->window();
  QPainter painter(&shot);
  // The popup is a window of its own, so grabbing the main window misses it. With the window at
  // global (100, 200) and the popup at (150, 260), it is painted at (50, 60).
  painter.drawPixmap(window->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
  return shot;
}

QStringList TGridEditTest::RowCells(int row) const {
  QStringList cells;
  // Column 0 is skipped, so entry i of the result is column i + 1.
  for (int column = 1; column < table->columnCount(); ++column) cells << Cell(row, column);
  return cells;
}

void TGridEditTest::ChooseFiles(const QStringList& relative) {
  QStringList paths;
  for (const QString& r : relative) paths << PathOf(r);
  // Captured by value, because the dialog is asked after this function has returned.
  host.openChoices = [paths](const TOpenDialogArgs&) { return paths; };
}

void TGridEditTest::ChooseNothing() {
  host.openChoices = [](const TOpenDialogArgs&) { return QStringList(); };
}

QString TGridEditTest::BoxText(size_t index) const {
  if (index >= tableServices.boxes.size()) return QString();
  // Trims the ends only; line breaks inside the message stay.
  return tableServices.boxes[index].message.trimmed();
}
