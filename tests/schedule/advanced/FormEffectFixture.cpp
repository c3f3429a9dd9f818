#include "FormEffectFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTableWidget>

#include "lang/UiTextLoader.h"
#include "support/WindowMouse.h"

void TFormEffectTest::TearDown() {
  editor.reset();
  languageTexts.reset();
  TScheduleTest::TearDown();
}

TFormEffect& TFormEffectTest::Editor() {
  if (!editor)
    editor = std::make_unique<TFormEffect>(TAdvancedEditorContext::Of(services, host, editors, Workspace(), editorSettings));
  return *editor;
}

TFormEffect& TFormEffectTest::ShownEditor() {
  TFormEffect& form = Editor();
  if (!form.isVisible()) {
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  return form;
}

QStringList TFormEffectTest::RowTexts(int row) {
  QStringList texts;
  for (int c = 0; c < Editor().StringGrid->columnCount(); ++c) texts << EditorCell(c, row);
  return texts;
}

void TFormEffectTest::NameMainList(const QString& path) {
  Workspace().Settings.ScheduleFilePath = path;
  State().OpenListPath = path;
}

void TFormEffectTest::WriteMainList(const QString& name, const std::vector<TScheduleItem>& records) {
  WriteFile("Data/Playlist/" + name, ScheduleFileBytes(records));
  NameMainList(Playlist(name));
}

QPoint TFormEffectTest::CellPoint(int col, int row) {
  QTableWidget& grid = *ShownEditor().StringGrid;
  return grid.visualRect(grid.model()->index(row - 1, col)).center();
}

void TFormEffectTest::ClickCell(int col, int row) {
  QTest::mouseClick(ShownEditor().StringGrid->viewport(), Qt::LeftButton, Qt::NoModifier, CellPoint(col, row));
}

void TFormEffectTest::DoubleClickCell(int col, int row) {
  testmouse::DoubleClick(ShownEditor().StringGrid->viewport(), CellPoint(col, row));
}

bool TFormEffectTest::PickInCell(int col, int row, const QString& entry) {
  ClickCell(col, row);
  QTest::keyClick(ShownEditor().StringGrid, Qt::Key_Return);
  TCellComboEditor* combo = ShownEditor().CellCombo;
  if (!combo || !combo->view()->isVisible()) return false;
  const int position = combo->findText(entry);
  if (position < 0) return false;
  QAbstractItemView* list = combo->view();
  QTest::qWait(QApplication::doubleClickInterval() + 50);  // the list ignores a release right after it opens
  list->scrollTo(list->model()->index(position, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualRect(list->model()->index(position, 0)).center());
  QApplication::processEvents();
  return true;
}

TTableServices& TFormEffectTest::LoadLanguage(const char* language) {
  editor.reset();
  workspace.reset();
  languageTexts = std::make_unique<TTableServices>();
  lang::LoadUiTexts(languageTexts->table, {folder_, language, "Vantoric", {}});
  names = LoadedScheduleNames(folder_, language);
  return *languageTexts;
}

TFormEffect& TFormEffectTest::LanguageEditor() {
  editor = std::make_unique<TFormEffect>(
      TAdvancedEditorContext::Of(*languageTexts, host, editors, Workspace(), editorSettings));
  return ShownEditor();
}
