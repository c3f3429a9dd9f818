/*
 * Runs open, save and save as for the list in the grid: the host asks the operator, the grid or
 * the writer moves the records, and the shared state then notes the paths and whether the list
 * counts as saved. Open and save as file the path as a main or a background-type list by its
 * extension, and save picks its target from those two paths the same way. A save writes the list
 * first and builds the board file set from the written file.
 */
#include "schedule/ScheduleFileCommands.h"

#include <QDir>
#include <QFileInfo>

#include "platform/FileNames.h"
#include "schedule/ScheduleFiles.h"

namespace {

// The main window stays disabled while a save runs, and is enabled again on every way out.
class TWindowDisabled {
 public:
  explicit TWindowDisabled(TScheduleHost& host) : host_(host) { host_.SetMainWindowEnabled(false); }
  ~TWindowDisabled() { host_.SetMainWindowEnabled(true); }

 private:
  TScheduleHost& host_;
};

}  // namespace

TScheduleFileCommands::TScheduleFileCommands(TScheduleHost& host, TScheduleEditors& editors, TScheduleGrid& grid,
                                             TScheduleWriter& writer, TScheduleState& state,
                                             const TScheduleSettings& settings)
    : host_(host), editors_(editors), grid_(grid), writer_(writer), state_(state), settings_(settings) {}

// Height 2, width 8 and type 3 give "2x8-03B-"; a type of two digits is kept as it is.
QString ProposedScheduleName(const TScheduleSettings& settings) {
  return QString::number(settings.ModuleHeight) + "x" + QString::number(settings.ModuleWidth) + "-" +
         QString::number(settings.ProgramType).rightJustified(2, '0') + "B-";
}

// A grid without rows gives false, so an empty list passes this test.
bool TScheduleFileCommands::HasRowWithoutItem() const {
  for (int row = 0; row < grid_.RowCount(); ++row) {
    QString cell = GridCellText(grid_.Grid(), row, colFile);
    if (cell.isEmpty() || cell == " ") return true;
  }
  return false;
}

void TScheduleFileCommands::SetListCaption() { host_.SetListCaption(grid_.ListCaption()); }

void TScheduleFileCommands::BOpenClick() {
  // Every return down to the empty-file test leaves the open list and its paths alone; the list is
  // replaced only after that.
  if (!host_.ConfirmSaveShowList()) return;
  QDir().mkpath(settings_.PlaylistFolder);
  TOpenDialogArgs dialog{"Open File", kListFilter, settings_.PlaylistFolder,
                         QFileInfo::exists(state_.ScheduleFilePath) ? state_.ScheduleFilePath : QString()};
  QString chosen = host_.RunOpenDialog(dialog);
  if (chosen.isEmpty()) return;
  QFileInfo file(chosen);
  // A file of 0 bytes is turned away here, before the current list is given up for it.
  if (file.exists() && file.size() == 0) return;

  state_.SkipSaveQuestion = true;
  grid_.BNewClick();
  // Set after BNewClick, so the new path stands whatever that call leaves in the state.
  state_.ListFilePath = chosen;
  state_.PreviewStopIndex = 0;
  bool result = grid_.OpenScheduleFile(state_.ListFilePath);
  if (IsBackgroundTypeList(chosen)) state_.BackgroundListPath = chosen;
  else state_.ScheduleFilePath = chosen;
  state_.OpenListPath = state_.ListFilePath;
  SetListCaption();
  // The list counts as saved only when OpenScheduleFile reported success.
  state_.ScheduleSaved = result;
  host_.SetCommandEnabled(TListCommand::SchTransfer, true);
  host_.SetCommandEnabled(TListCommand::SignMulti, true);
  if (grid_.RowCount() > 0) grid_.SetCurrentItem(0);
}

void TScheduleFileCommands::BSaveClick() {
  if (HasRowWithoutItem()) return;
  TWindowDisabled disabled(host_);
  // A list that has no name of its own yet is saved under a new name.
  if (TrimRight(platform::FileNamePart(state_.OpenListPath)) == TrimRight(settings_.DefaultScheduleName)) {
    // BSaveAsClick has a guard of its own that enables the window when it ends, so only the return
    // may follow this call.
    BSaveAsClick();
    return;
  }
  // The list goes back to the file it came from or was last saved to, in that file's folder.
  QString target = IsBackgroundTypeList(state_.ListFilePath) ? state_.BackgroundListPath : state_.ScheduleFilePath;
  // No file of that kind is known yet, so the operator has to choose one.
  if (target.isEmpty()) {
    BSaveAsClick();
    return;
  }
  state_.ListFilePath = target;
  if (!writer_.SaveScheduleFile(state_.ListFilePath)) return;
  // The list is on disk by now. If the file set cannot be built, ScheduleSaved keeps its earlier
  // value and no save request is made.
  if (editors_.BuildBoardFileSet(state_.ListFilePath)) {
    state_.ScheduleSaved = true;
    state_.SaveRequest = 1;
  }
  state_.ScheduleFilePath = state_.ListFilePath;
  state_.OpenListPath = state_.ListFilePath;
  SetListCaption();
  host_.SetCommandEnabled(TListCommand::SchTransfer, true);
  host_.SetCommandEnabled(TListCommand::SignMulti, true);
  host_.SetCommandEnabled(TListCommand::FileTransfer, true);
}

void TScheduleFileCommands::BSaveAsClick() {
  if (HasRowWithoutItem()) return;
  TWindowDisabled disabled(host_);
  QDir().mkpath(settings_.PlaylistFolder);
  TSaveDialogResult chosen =
      host_.RunSaveDialog({"Save As", kListFilter, settings_.PlaylistFolder, ProposedSaveName()});
  if (!chosen.accepted || chosen.path.isEmpty()) return;
  // The chosen filter decides the extension, not what was typed: "Norel.txt" becomes "Norel.bgp"
  // under the second filter and "Norel.pla" under any other.
  QString path = ChangeFileExt(chosen.path, chosen.filterIndex == 2 ? ".bgp" : ".pla");
  if (chosen.filterIndex == 2) state_.BackgroundListPath = path;
  // The limit is the 100 of a record's name field and includes the extension; a longer name ends
  // the command without writing.
  if (platform::FileNamePart(path).size() > kItemNameSize) return;
  // Written where the operator chose (the dialog starts in the playlist folder).
  state_.ListFilePath = path;
  state_.PreviewStopIndex = 0;
  // A failed write returns before OpenListPath, the caption and the commands change.
  if (!writer_.SaveScheduleFile(state_.ListFilePath)) return;
  if (IsBackgroundTypeList(state_.ListFilePath)) state_.BackgroundListPath = state_.ListFilePath;
  else state_.ScheduleFilePath = state_.ListFilePath;
  state_.OpenListPath = state_.ListFilePath;
  if (editors_.BuildBoardFileSet(state_.ListFilePath)) {
    state_.ScheduleSaved = true;
    state_.SaveRequest = 1;
  }
  SetListCaption();
  // Follows the flag, not just this build: after a failed build it still has the value it had
  // before the command.
  host_.SetCommandEnabled(TListCommand::SchTransfer, state_.ScheduleSaved);
}
