#pragma once
// The main window's part in the schedule: the host of the workbench's schedule workspace (buttons,
// captions, dialogs on the main window), the editors of the other areas and the text message
// console state of the display settings. A save reaches the board file set compiler through
// UploadEditors().
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "schedule/advanced/AdvancedEditorContext.h"
#include "schedule/ui/GridEditSettings.h"
#include "schedule/ui/ScheduleWorkspace.h"
#include "upload/BoardFileSet.h"

class TMainGridEditing;

class TFormMain;
namespace render {
class TFormText;
struct TTextItemCommandSettings;
}  // namespace render

class TMainSchedule : public TScheduleHost, public TScheduleEditors, public TMessageConsoleState {
 public:
  // Makes the workbench's schedule workspace on grid, with this as its host.
  TMainSchedule(TFormMain& form, QTableWidget& grid);
  ~TMainSchedule() override;

  TScheduleWorkspace& Workspace();
  TUploadEditors& UploadEditors() { return uploadEditors_; }

  // Runs a schedule command on the workspace (its settings and state are the workbench's own).
  void Run(const std::function<void(TScheduleWorkspace&)>& command);

  // TScheduleHost
  bool ConfirmSaveShowList() override;
  void SetCommandEnabled(TListCommand command, bool enabled) override;
  void SetGridVisible(bool visible) override;
  void SetListCaption(const QString& caption) override;
  void SetMemoryPanelText(const QString& text) override;
  void DrawItemOnBoardImage(int gridRow) override;
  void FormResize() override;
  void FreeCellEditors() override;
  void SetMainWindowEnabled(bool enabled) override;
  QStringList RunOpenDialog(const TOpenDialogArgs& args) override;
  TSaveDialogResult RunSaveDialog(const TOpenDialogArgs& args) override;

  // The text-image command on the grid: the editor's applied text becomes a new row. True when
  // a row took it.
  bool RunTextItemCommand(const render::TTextItemCommandSettings& settings,
                          const std::function<void(render::TFormText&)>& beforeRun);

  // TScheduleEditors: the text editor, the block message text editor and the picture editor of
  // the settings.
  TEditorResult RunTextEditor(const QString& path) override;
  TEditorResult RunMessageTextEditor(const QString& path) override;
  bool ReadMessageFile(const QString& path, TMessageFileBlocks* blocks) override;
  bool RunPaint(const QString& path) override;
  bool LoadPicture(const QString& path, QSize* size) override;
  QSize FitPictureToBoard(const QSize& picture, int moduleWidth, int moduleHeight) override;

  // The advanced editor's settings (the grid editing's among them), referring to the settings.
  const TAdvancedEditorSettings& AdvancedEditorSettings() const { return advancedSettings_; }

  // TMessageConsoleState: the normal pages of the V6 console in the display settings.
  TNormalMessagePage* NormalPage(int page) override;
  void SaveDisplaySettings(int part) override;

  // The grid's in-place editing.
  TMainGridEditing& Editing() { return *editing_; }
  // The cell-selection handler for the grid's current cell (the row buttons and the board image).
  void SelectCurrentCell();

  // Seams for tests: the file dialogs.
  std::function<QStringList(const TOpenDialogArgs&)> openDialog;
  std::function<TSaveDialogResult(const TOpenDialogArgs&)> saveDialog;

 private:
  void StartEditing(QTableWidget& grid);

  TFormMain& form_;
  TUploadEditors uploadEditors_{this};
  std::array<TNormalMessagePage, kNormalMessagePages> pages_{};
  std::array<bool, kNormalMessagePages> pageTaken_{};
  const TGridEditSettings editSettings_;
  const TAdvancedEditorSettings advancedSettings_;
  std::unique_ptr<TGridEditContext> editContext_;
  std::unique_ptr<TMainGridEditing> editing_;
  int openFilterIndex_ = 1;  // what the last open dialog left, for a use that keeps it
};
