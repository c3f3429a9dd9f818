#include "FormEffectFixture.h"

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
