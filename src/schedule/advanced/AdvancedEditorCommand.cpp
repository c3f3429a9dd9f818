#include "schedule/advanced/AdvancedEditorCommand.h"

#include <memory>

#include "appcore/CommandTable.h"
#include "platform/FileNames.h"
#include "schedule/advanced/FormEffect.h"

namespace {

// False when the editor must not open: the operator cancelled, or chose to save and the list is
// still unsaved (the save was cancelled or failed).
bool SaveBeforeOpening(const TCommandTable& table, const TAdvancedEditorCommandContext& c) {
  TScheduleState& state = c.workspace.State;
  if (!c.workspace.Grid.HoldsUnsavedItems()) return true;  // a new list, or one unchanged, has nothing to save
  const int answer = AskSaveChanges(c.services, 4);
  if (answer == mrCancel) return false;
  if (answer != mrYes) return true;  // the second button, or the box closed otherwise
  table.Run("sbSave");
  return state.ScheduleSaved;
}

void ReopenEditedList(const TAdvancedEditorCommandContext& c) {
  TScheduleWorkspace& w = c.workspace;
  const QString path = w.Settings.ScheduleFilePath;
  const bool opened = w.OpenListFile(path);
  // The caption names the list whether or not it opened.
  c.host.SetListCaption(c.services.UiText("PanelName6") + " (" + platform::FileNamePart(path) + ")");
  w.State.ScheduleSaved = opened;
  w.Grid.ReadScheduleFile(path);
  // A background-type list shown is the open background list, as after the main window's open:
  // a transfer sends the list on show.
  if (IsBackgroundTypeList(path)) w.Settings.BackgroundListPath = path;
  // The open has logged the list's outcome by its name.
}

void BQSchduleClick(const TCommandTable& table, const TAdvancedEditorCommandContext& c) {
  if (!SaveBeforeOpening(table, c)) {
    c.services.WriteLog("", c.services.UiText("EffectNotOpened").arg(c.services.UiText("FormEffectCaption")), clRed);
    return;
  }
  auto editor = std::make_unique<TFormEffect>(TAdvancedEditorContext::Of(c.services, c.host, c.editors, c.workspace, c.editor), c.owner);
  c.openEditor = editor.get();
  c.runDialog(*editor);
  const int tag = editor->Tag;
  // Whatever the editor did to the records, the main list starts anew without a question.
  c.workspace.State.SkipSaveQuestion = true;
  table.Run("sbNew");
  if (tag == 1) ReopenEditedList(c);
  editor.reset();
  c.openEditor = nullptr;
}

}  // namespace

void InstallAdvancedEditorCommands(TCommandTable& table, const TAdvancedEditorCommandContext& context) {
  table.Install({"sbQSchdule", "BtnQSchedule", [&table, context] { BQSchduleClick(table, context); }, {}});
}
