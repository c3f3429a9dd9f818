#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QTreeView>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "appcore/MainBoardSettings.h"
#include "appcore/ui/InstanceStart.h"
#include "appcore/ui/QtLanguage.h"
#include "support/KoreanTexts.h"
#include "support/ProgramFolderTest.h"
#include "support/Screenshots.h"

namespace {

// What Qt's own file dialog (the widget one the programs show) and a button box say.
struct TQtShown {
  QStringList fileDialog;  // look in, file name, files of type, the two buttons, the labels shown
  QString okButton, cancelButton;
};

TQtShown Shown() {
  TQtShown shown;
  QFileDialog dialog(nullptr, "Open");
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setNameFilters({"Schedule (*.pla)"});
  for (auto label : {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType, QFileDialog::Reject})
    shown.fileDialog << dialog.labelText(label);
  for (QLabel* l : dialog.findChildren<QLabel*>())
    if (!l->text().isEmpty()) shown.fileDialog << l->text();
  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  shown.okButton = box.button(QDialogButtonBox::Ok)->text();
  shown.cancelButton = box.button(QDialogButtonBox::Cancel)->text();
  return shown;
}

class QtLanguageTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetQtTranslationsFolder({});
    UseQtLanguage("english");
  }
};

TEST_F(QtLanguageTest, QtsDialogsAndButtonsSpeakKoreanOnlyWhileTheLanguageIsKorean) {
  ASSERT_EQ(UseQtLanguage("english"), TQtLanguage::English);
  const TQtShown english = Shown();
  EXPECT_EQ(english.fileDialog.mid(0, 3), (QStringList{"Look in:", "File &name:", "Files of type:"}));
  EXPECT_EQ(english.cancelButton, "Cancel");

  const struct {
    const char* language;
    bool korean;
  } cases[] = {{"korea", true}, {"KOREA", true}, {"english", false}, {"japan", false}, {"korea", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(UseQtLanguage(c.language), c.korean ? TQtLanguage::Korean : TQtLanguage::English);
    const TQtShown shown = Shown();
    if (!c.korean) {
      EXPECT_EQ(shown.fileDialog, english.fileDialog);  // English stays as it was
      EXPECT_EQ(shown.okButton, english.okButton);
      continue;
    }
    for (const QString& text : shown.fileDialog) EXPECT_TRUE(HasHangul(text)) << text.toStdString();
    EXPECT_TRUE(HasHangul(shown.okButton)) << shown.okButton.toStdString();
    EXPECT_TRUE(HasHangul(shown.cancelButton)) << shown.cancelButton.toStdString();
  }
}

TEST_F(QtLanguageTest, WithoutTheCatalogueKoreanSaysSoAndQtStaysEnglish) {
  QTemporaryDir empty;
  SetQtTranslationsFolder(empty.path());
  EXPECT_EQ(QtTranslationsFolder(), empty.path());
  EXPECT_EQ(UseQtLanguage("korea"), TQtLanguage::KoreanMissing);
  EXPECT_EQ(Shown().cancelButton, "Cancel");
  SetQtTranslationsFolder({});
  EXPECT_EQ(UseQtLanguage("korea"), TQtLanguage::Korean);
}

// What Qt's file dialog cuts of its texts: "<header>: needs N, has M" for a column of its list
// narrower than its header, or one beyond the list's view; the same for an entry of its side bar.
QStringList CutFileDialogTexts(QFileDialog& dialog) {
  QStringList cut;
  auto* list = dialog.findChild<QTreeView*>("treeView");
  auto* sideBar = dialog.findChild<QListView*>("sidebar");
  if (!list || !sideBar) return {"not Qt's own dialog"};
  const QHeaderView& header = *list->header();
  for (int i = 0; i < header.count(); ++i) {
    const QString caption = header.model()->headerData(i, Qt::Horizontal).toString();
    const int shown = qMin(header.sectionSize(i), list->viewport()->width() - header.sectionViewportPosition(i));
    if (shown < header.sectionSizeHint(i))
      cut << QString("%1: needs %2, has %3").arg(caption).arg(header.sectionSizeHint(i)).arg(shown);
  }
  for (int row = 0; row < sideBar->model()->rowCount(); ++row) {
    const QModelIndex entry = sideBar->model()->index(row, 0);
    const int needs = sideBar->sizeHintForIndex(entry).width();
    if (needs > sideBar->viewport()->width())
      cut << QString("%1: needs %2, has %3").arg(entry.data().toString()).arg(needs).arg(sideBar->viewport()->width());
  }
  return cut;
}

// Qt's file dialog shows its column headers and its side bar whole in both languages (before, Qt's
// English sample widths cut the Korean headers, and its narrow side bar the English "Computer"),
// and the dialog still fits the screen. VT_SCREENSHOT_DIR, under Xvfb: a picture of each.
TEST_F(QtLanguageTest, TheFileDialogShowsItsHeadersAndSideBarWhole) {
  for (const char* language : {"english", "korea"}) {
    SCOPED_TRACE(language);
    UseQtLanguage(language);
    QFileDialog dialog(nullptr, "Open");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({"Schedule (*.pla)", "All Files (*.*)"});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(CutFileDialogTexts(dialog).join("; ").toStdString(), "");
    EXPECT_LE(dialog.frameGeometry().width(), dialog.screen()->availableGeometry().width());
    SaveScreenshot(dialog, QString("qt-filedialog-") + language);
  }
}

}  // namespace

namespace {

class SuiteLanguageTest : public TProgramFolderTest {};

// The LAN search tool speaks English but gives Qt's boxes the suite's language: Lang of the main
// program's settings, else the system's.
TEST_F(SuiteLanguageTest, IsTheMainProgramsLangElseTheSystems) {
  EXPECT_EQ(SuiteLanguage(), SystemLanguageFromLocale(QLocale::system()).name);
  WriteFile("Vantoric.ini", "[Main]\r\nLang=korea\r\n");
  EXPECT_EQ(SuiteLanguage(), "korea");
  WriteFile("Vantoric.ini", "[Main]\r\nLang=english\r\n");
  EXPECT_EQ(SuiteLanguage(), "english");
}

}  // namespace
