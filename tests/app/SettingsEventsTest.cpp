// The settings tell their changes: every kind of change the main window makes or takes is told
// once, with its section, and what is read at use time shows the new value.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QPushButton>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <vector>

#include "MainWindowFixture.h"
#include "app/MainSchedule.h"
#include "app/StringGrid.h"
#include "messages/DisplaySettings.h"
#include "preview/ui/FormMessageText.h"
#include "schedule/advanced/FormEffect.h"
#include "schedule/ui/MainGridEditing.h"

namespace {

class SettingsEventsTest : public TMainWindowTest {
 protected:
  // The sections told while change ran, in order.
  std::vector<TSettingsSection> Told(const std::function<void()>& change) {
    std::vector<TSettingsSection> told;
    QObject::connect(&form_->Bench().SettingsEvents, &TSettingsEvents::changed, form_.get(),
                     [&told](TSettingsSection section) { told.push_back(section); });
    change();
    QObject::disconnect(&form_->Bench().SettingsEvents, &TSettingsEvents::changed, form_.get(), nullptr);
    return told;
  }
};

using S = TSettingsSection;

TEST_F(SettingsEventsTest, EachKindOfChangeIsToldOnceWithItsSection) {
  Start();
  const struct {
    const char* what;
    std::function<void(TFormMain&)> change;
    std::vector<TSettingsSection> told;
  } cases[] = {
      {"the board size window", [](TFormMain& f) {
         TBoardSizeSettings size;
         size.ModuleWidth = 10;
         size.ModuleHeight = 3;
         size.ProgramType = 8;
         f.ApplyBoardSize(size);
       }, {S::Board}},
      {"a drive's parameter block", [](TFormMain& f) {
         TBoardParamSettings params;
         params.ModuleWidth = 12;
         params.ModuleHeight = 2;
         f.TakeBoardParamSettings(params);
       }, {S::Board, S::Brightness}},
      {"the address combo", [](TFormMain& f) { f.cbKELMAddressClick(3); }, {S::Link}},
      {"the language", [](TFormMain& f) { f.ChangeLanguage("english"); }, {S::Main}},
      {"the menu set-up", [](TFormMain& f) { f.ApplyStoredMenuSetup(); }, {S::MenuSetup}},
      {"the information settings", [](TFormMain& f) { f.SaveDisplaySettings(dkTimeSet); }, {S::Display}},
      {"the brightness window", [](TFormMain& f) { f.Bench().Commands.Run("NControl"); }, {S::Brightness}},
      {"the power times window", [](TFormMain& f) { f.Bench().Commands.Run("NPowerOnOff"); }, {S::Power}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Told([&] { c.change(*form_); }), c.told);
  }
}

TEST_F(SettingsEventsTest, NothingIsToldWhenNothingChanged) {
  Start();
  EXPECT_TRUE(Told([&] {
                form_->ShowWindowTitle();
                form_->SaveSettings();
              }).empty());
}

// The text editor reads the board at the moment it opens: the size the board size window set
// (and told) is the editor's.
TEST_F(SettingsEventsTest, AWindowOpenedAfterAChangeShowsTheNewValue) {
  Start();
  QSignalSpy told(&form_->Bench().SettingsEvents, &TSettingsEvents::changed);
  TBoardSizeSettings size;
  size.ModuleWidth = 9;
  size.ModuleHeight = 4;
  form_->ApplyBoardSize(size);
  ASSERT_EQ(told.count(), 1);
  EXPECT_EQ(told.first().first().value<TSettingsSection>(), S::Board);

  int seenWidth = 0, seenHeight = 0;
  onTextEditor_ = [&](render::TFormText& editor) {
    seenWidth = editor.Settings().ModuleWidth;
    seenHeight = editor.Settings().ModuleHeight;
    QTimer::singleShot(0, &editor, [&editor] { editor.close(); });
  };
  Choose("mmQualityText");
  EXPECT_EQ(seenWidth, 9);
  EXPECT_EQ(seenHeight, 4);
}

// The block message editor reads the board, the text positions and the zoom where the settings
// keep them: what changed after its settings were made, and what changes while it is open, is what
// its next new message and drawing use.
TEST_F(SettingsEventsTest, TheMessageEditorUsesTheSettingsOfTheMoment) {
  Start();
  const preview::TMessageTextSettings settings = form_->MessageTextSettings();
  form_->Settings.TextXPos[0] = 24;
  form_->Settings.TextYPos[0] = 8;
  form_->MenuSetup.PreviewTextZoom = 3;
  preview::TFormMessageText editor(form_->Services(), settings);
  const render::TTextBlockInfo& block1 = editor.Document().Layout().Blocks[0];
  EXPECT_EQ(block1.X, 24);
  EXPECT_EQ(block1.Y, 8);
  EXPECT_EQ(editor.ePreview->text(), "300%");

  TBoardSizeSettings size;
  size.ModuleWidth = 9;
  size.ModuleHeight = 4;
  size.ProgramType = 3;
  form_->ApplyBoardSize(size);
  form_->MenuSetup.PreviewTextZoom = 2;
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  QTest::mouseClick(editor.ToolButtonNew, Qt::LeftButton, {}, editor.ToolButtonNew->rect().center());
  EXPECT_EQ(editor.Document().Layout().SplitSize, 9);
  EXPECT_EQ(editor.Document().Layout().Blocks[2].Width, 9 * 16);
  EXPECT_EQ(editor.Document().Layout().Blocks[2].Height, 4 * 16);
  EXPECT_EQ(editor.Document().SaveAsProposal(), "4x9-03B-N9F-");
  EXPECT_EQ(editor.ePreview->text(), "200%");
  EXPECT_EQ(editor.Imagetemp.size(), QSize(9 * 16, 4 * 16));
}

// The advanced editor and the grid read the menu set-up where the settings keep it, at each edit:
// the movie menu switched on while the editor is open (as the menu set-up window leaves it) is in
// the editor's next kind list; switched off once the editor closed, it is gone from the grid's.
TEST_F(SettingsEventsTest, TheKindListsUseTheMenuSetUpOfTheMoment) {
  Start();
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  form_->Settings.FileTypeCount = 5;  // the kinds up to the video kind
  form_->Settings.KELMType = 1;
  form_->MenuSetup.Movie = 0;
  const QString video = form_->Bench().Schedule().Names.KindNames.at(kindMovie);
  // Return on the first row's file cell opens the kind list; whether it offers the video kind.
  auto offered = [&](auto& grid, const std::function<TCellComboEditor*()>& list) {
    grid.setCurrentCell(0, effectcol::File);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Return);
    TCellComboEditor* kinds = list();
    if (!kinds || !kinds->view()->isVisible()) {
      ADD_FAILURE() << "no kind list opened";
      return false;
    }
    const bool found = kinds->findText(video) >= 0;
    QTest::keyClick(kinds->view(), Qt::Key_Escape);
    return found;
  };
  std::vector<bool> inEditor;
  onDialog_ = [&](QDialog& dialog) {
    auto& editor = static_cast<TFormEffect&>(dialog);
    editor.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&editor));
    auto list = [&editor] { return editor.CellCombo; };
    inEditor.push_back(offered(*editor.StringGrid, list));
    form_->MenuSetup.Movie = 1;
    inEditor.push_back(offered(*editor.StringGrid, list));
    return 0;
  };
  Press(form_->sbQSchdule);
  EXPECT_EQ(inEditor, std::vector<bool>({false, true}));

  auto gridList = [this] { return form_->Schedule().Editing().CellComboEditor(); };
  EXPECT_TRUE(offered(*form_->StringGrid, gridList));
  form_->MenuSetup.Movie = 0;
  EXPECT_FALSE(offered(*form_->StringGrid, gridList));
}

}  // namespace
