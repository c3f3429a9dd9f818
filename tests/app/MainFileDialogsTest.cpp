// The main window's file dialogs as the operator sees them: each filter lists the files of its
// pattern field, whatever its label says.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>
#include <QTimer>
#include <functional>

#include "MainWindowFixture.h"
#include "app/MainSchedule.h"

namespace {

class MainFileDialogsTest : public TMainWindowTest {
 protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    Start();
    for (const char* name : {"clip.ani", "SHOW.FRM", "notes.txt", "list.pla", "back.bgp"})
      WriteFile(QString("Data/Video/") + name, "x");
    // The real dialogs, not the fixture's answers.
    form_->Schedule().openDialog = nullptr;
    form_->Schedule().saveDialog = nullptr;
  }

  // While the next file dialog runs: inspect is called on it, then it is closed (accepted when
  // inspect returns true).
  void WhileTheDialogRuns(const std::function<bool(QFileDialog&)>& inspect) {
    QTimer::singleShot(0, [inspect] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      if (inspect(*dialog)) static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, which checks the name
      else dialog->reject();
    });
  }

  // The names the dialog lists under the filter of that index (1-based), once its folder is read.
  static QStringList Listed(QFileDialog& dialog, int filter, const QStringList& expected) {
    dialog.selectNameFilter(dialog.nameFilters().value(filter - 1));
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model) return {"no model"};
    QStringList names;
    auto read = [&] {
      names.clear();
      const QModelIndex root = model->index(dialog.directory().absolutePath());
      for (int r = 0; r < model->rowCount(root); ++r) names << model->index(r, 0, root).data().toString();
      names.sort();
      return names == expected;
    };
    (void)QTest::qWaitFor(read);  // what it lists once read, or at the end of the wait
    return names;
  }

  TOpenDialogArgs Args(const QString& filter) {
    return TOpenDialogArgs::One("Select File", filter, PathOf("Data/Video"), QString());
  }
};

TEST_F(MainFileDialogsTest, EachFilterListsTheFilesOfItsPatternField) {
  struct TCase {
    const char* name;
    QString filter;
    int index;
    QStringList listed;
  } cases[] = {
      {"patterns split at ';'", "Video Files(*.ANI;*.FRM)|*.ani;*.frm|KELM Video Format Files(*.FRM)|*.frm", 1,
       {"SHOW.FRM", "clip.ani"}},
      {"one pattern", "Video Files(*.ANI;*.FRM)|*.ani;*.frm|KELM Video Format Files(*.FRM)|*.frm", 2, {"SHOW.FRM"}},
      {"a label that names all files", kListFilter, 3, {"list.pla"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList listed, filters;
    WhileTheDialogRuns([&](QFileDialog& dialog) {
      filters = dialog.nameFilters();
      listed = Listed(dialog, c.index, c.listed);
      // With VT_SCREENSHOT_DIR set (under Xvfb), the dialog as the operator sees it.
      if (const QByteArray shots = qgetenv("VT_SCREENSHOT_DIR"); !shots.isEmpty())
        EXPECT_TRUE(dialog.grab().save(QString("%1/file-dialog-%2.png").arg(QString::fromLocal8Bit(shots)).arg(&c - cases)));
      return false;
    });
    EXPECT_TRUE(form_->Schedule().RunOpenDialog(Args(c.filter)).isEmpty());
    EXPECT_EQ(listed.join(", ").toStdString(), c.listed.join(", ").toStdString());
    // The label shows beside the patterns it filters by.
    EXPECT_EQ(filters.size(), c.filter.count('|') / 2 + 1);
    EXPECT_TRUE(filters.value(c.index - 1).startsWith(c.filter.section('|', 2 * (c.index - 1), 2 * (c.index - 1))));
  }
}

// The save dialog tells which filter the name was chosen under.
TEST_F(MainFileDialogsTest, TheSaveDialogTellsTheChosenFilter) {
  WhileTheDialogRuns([](QFileDialog& dialog) {
    dialog.selectNameFilter(dialog.nameFilters().value(1));
    dialog.selectFile("pool");
    return true;
  });
  const TSaveDialogResult result = form_->Schedule().RunSaveDialog(Args(kListFilter));
  EXPECT_TRUE(result.accepted);
  EXPECT_EQ(result.filterIndex, 2);
  EXPECT_TRUE(result.path.endsWith("/pool") || result.path.endsWith("/pool.bgp")) << result.path.toStdString();
}

}  // namespace
