#pragma once
// The schedule as the main window holds it: the schedule area's workspace on the main window's
// grid, with the main window as its host (buttons, captions, dialogs), the editors of the other
// areas and the text message console state of the display settings. A save reaches the board file
// set compiler through UploadEditors().
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "schedule/ScheduleWorkspace.h"
#include "upload/BoardFileSet.h"

class TFormMain;
namespace render {
class TFormText;
struct TTextItemCommandSettings;
}  // namespace render

class TMainSchedule : public TScheduleHost, public TScheduleEditors, public TMessageConsoleState {
 public:
  TMainSchedule(TFormMain& form, QTableWidget& grid);
  ~TMainSchedule() override;

  TScheduleWorkspace& Workspace() { return *workspace_; }
  TUploadEditors& UploadEditors() { return uploadEditors_; }

  // Runs a schedule command on the main window's current settings and state, and takes the
  // state it leaves back into the main window's fields. A command run from inside another (a
  // callback of the upload, say) first hands the outer command's state to the main window, so
  // that neither loses what the other changed.
  void Run(const std::function<void(TScheduleWorkspace&)>& command);

  // TScheduleHost
  bool ConfirmSaveShowList() override;
  void SetCommandEnabled(TListCommand command, bool enabled) override;
  void SetGridVisible(bool visible) override;
  void SetListCaption(const QString& caption) override;
  void SetMemoryPanelText(const QString& text) override;
  void DrawItemOnBoardImage(int gridRow) override;
  void FormResize() override;
  void FreeCellEditors() override {}
  void SetMainWindowEnabled(bool enabled) override;
  QString RunOpenDialog(const TOpenDialogArgs& args) override;
  TSaveDialogResult RunSaveDialog(const TOpenDialogArgs& args) override;

  // The text-image command on the grid: the editor's applied text becomes a new row. True when
  // a row took it.
  bool RunTextItemCommand(const render::TTextItemCommandSettings& settings,
                          const std::function<void(render::TFormText&)>& beforeRun);

  // TScheduleEditors: the text editor and the picture editor of the settings (the block message
  // editor is not in this build).
  TEditorResult RunTextEditor(const QString& path) override;
  bool RunPaint(const QString& path) override;

  // TMessageConsoleState: the normal pages of the V6 console in the display settings.
  TNormalMessagePage* NormalPage(int page) override;
  void SaveDisplaySettings(int part) override;

  // Seams for tests: the file dialogs.
  std::function<QString(const TOpenDialogArgs&)> openDialog;
  std::function<TSaveDialogResult(const TOpenDialogArgs&)> saveDialog;

 private:
  void FillSettings();
  void PushState();
  void PullState();

  TFormMain& form_;
  TUploadEditors uploadEditors_{this};
  std::unique_ptr<TScheduleWorkspace> workspace_;
  std::array<TNormalMessagePage, kNormalMessagePages> pages_{};
  std::array<bool, kNormalMessagePages> pageTaken_{};
  int depth_ = 0;
};

// "Playlist File (*.pla)|*.pla|..." as the platform's file dialogs take it: "Playlist File (*.pla);;...".
QString DialogFilter(const QString& pairs);
