/*
 * Runs a TFormEffect form for tests and works its grid with simulated mouse and key events. The
 * form is built on first use over the shared services and workspace, then kept until a language
 * change or teardown drops it. Tests fill its records directly and redraw the rows, or click cells
 * and pick from the combo list that opens in them. For another language, LoadLanguage has to run
 * before LanguageEditor, which builds the form over the loaded texts.
 */
#include "FormEffectFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileInfo>

#include "lang/UiTextLoader.h"
#include "platform/FileNames.h"
#include "schedule/CellTexts.h"
#include "schedule/ItemFiles.h"
#include "schedule/ScheduleCapacity.h"
#include "schedule/ui/CellLists.h"
#include "support/WindowMouse.h"

void TFormEffectTest::TearDown() {
  // The form may have been built over languageTexts, so it is destroyed before them and before the
  // base fixture's teardown.
  editor.reset();
  languageTexts.reset();
  TScheduleTest::TearDown();
}

TFormEffect& TFormEffectTest::Editor() {
  if (!editor)
    editor = std::make_unique<TFormEffect>(TAdvancedEditorContext::Of(services, host, editors, Workspace(), editorView));
  return *editor;
}

TFormEffect& TFormEffectTest::ShownEditor() {
  TFormEffect& form = Editor();
  if (!form.isVisible()) {
    form.show();
    // A form that is not exposed in time fails the test but does not stop it; the form is still
    // returned.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  return form;
}

QStringList TFormEffectTest::RowTexts(int row) {
  QStringList texts;
  for (int c = 0; c < Editor().StringGrid->columnCount(); ++c) texts << EditorCell(c, row);
  return texts;
}

qint8 TFormEffectTest::KindOfItemName(const QString& name, const QStringList& kindNames) {
  // Order matters: a kind name found in the item name wins over its extension. The -1 marks no
  // match, so kind 0 still counts as found. With no match, "a.jpg" gives kindGraphic and "a.mid"
  // kindMiddleText.
  const int tagged = FindKindByName(name, kindNames, kindInfoFirst, kindMeasureLast, true, -1);
  if (tagged >= 0) return qint8(tagged);
  const int message = FindKindByName(name, kindNames, kindMessageFirst, kindMessageLast, false, -1);
  if (message >= 0) return qint8(message);
  const QString ext = platform::LowerExt(name);
  if (ext == ".bmp" || ext == ".jpg" || ext == ".img") return kindGraphic;
  if (ext == ".mid") return kindMiddleText;
  if (IsMovieFileName(name)) return kindMovie;
  return kindPicture;
}

void TFormEffectTest::PutEditorItem(int row, const QString& name) {
  PutEditorItem(row, KindOfItemName(name, Workspace().Names.KindNames), name);
}

void TFormEffectTest::PutEditorItem(int row, qint8 kind, const QString& name) {
  TFormEffect& form = Editor();
  const QString folder = kind == kindMovie ? "Data/Video/" : "Data/Image/";
  const bool shownByFile = kind == kindPicture || kind == kindMiddleText || kind == kindGraphic || kind == kindMovie;
  // Kinds shown from a file get a small placeholder when none exists, so a file the test wrote
  // earlier keeps its content.
  if (shownByFile && !name.isEmpty() && !QFileInfo::exists(folder_ + "/" + folder + name)) WriteFile(folder + name, "item");
  TScheduleItem& record = form.EditedRecord(row);
  record.Kind = kind;
  SetNameField(record.FileName, name);
  form.ShowRow(row);
}

void TFormEffectTest::ShowRecords() { Editor().ShowRows(1, Editor().RowCount() - 1); }

void TFormEffectTest::NameMainList(const QString& path) {
  Workspace().Settings.ScheduleFilePath = path;
  State().OpenListPath = path;
}

void TFormEffectTest::WriteMainList(const QString& name, const std::vector<TScheduleItem>& records) {
  WriteFile("Data/Playlist/" + name, ScheduleFileBytes(records));
  NameMainList(Playlist(name));
}

QPoint TFormEffectTest::CellPoint(int col, int row) {
  TEffectGrid& grid = *ShownEditor().StringGrid;
  // Form rows count from 1 and model rows from 0, so row 1 maps to index 0. The point is in
  // viewport coordinates, which is why clicks go to the viewport and not the grid.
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
  // findText gives -1 for an unknown entry, which ClickListEntry turns into false.
  return combo && ClickListEntry(combo->findText(entry));
}

bool TFormEffectTest::PickInCell(int col, int row, int position) {
  ClickCell(col, row);
  QTest::keyClick(ShownEditor().StringGrid, Qt::Key_Return);
  return ClickListEntry(position);
}

bool TFormEffectTest::ClickListEntry(int position) {
  TCellComboEditor* combo = ShownEditor().CellCombo;
  if (!combo || !combo->view()->isVisible() || position < 0 || position >= combo->count()) return false;
  QAbstractItemView* list = combo->view();
  QTest::qWait(QApplication::doubleClickInterval() + 50);  // the list ignores a release right after it opens
  // Scrolling comes first because an entry outside the visible part would have a rectangle the
  // click cannot reach.
  list->scrollTo(list->model()->index(position, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualRect(list->model()->index(position, 0)).center());
  QApplication::processEvents();
  // True means the click was sent, not that the cell took the entry.
  return true;
}

TTableServices& TFormEffectTest::LoadLanguage(const char* language) {
  // The form goes before the workspace and texts it was built over.
  editor.reset();
  workspace.reset();
  languageTexts = std::make_unique<TTableServices>();
  lang::LoadUiTexts(languageTexts->table, {folder_, language, "Vantoric", {}});
  names = LoadedScheduleNames(folder_, language);
  return *languageTexts;
}

TFormEffect& TFormEffectTest::LanguageEditor() {
  // Replaces any existing form, so ShownEditor finds this one and does not build one over the
  // default services.
  editor = std::make_unique<TFormEffect>(
      TAdvancedEditorContext::Of(*languageTexts, host, editors, Workspace(), editorView));
  return ShownEditor();
}
