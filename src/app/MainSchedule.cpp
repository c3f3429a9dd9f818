/*
 * Joins the schedule workspace and its grid editing to the main window's widgets, dialogs and
 * editors. The constructor has the workbench create the schedule with this object as its host,
 * then builds the grid editing on that workspace and routes the table's events to it. Requests
 * from the schedule code come back through the methods here, which pass them to the form, the
 * command table or a file dialog. Normal message pages are edited as copies: NormalPage hands one
 * out, and SaveDisplaySettings writes back those handed out before the form saves.
 */
#include "app/MainSchedule.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include "app/FormMain.h"
#include "app/StringGrid.h"
#include "appcore/ui/ChosenFiles.h"
#include "editor/ScheduleTextItems.h"
#include "platform/DialogFilter.h"
#include "render/MessageTextFile.h"
#include "render/PictureFit.h"
#include "render/PictureLoader.h"
#include "schedule/ui/GridEvents.h"
#include "schedule/ui/MainGridEditing.h"

namespace {

// The rows each list command switches: its button's and its menu item's.
struct TCommandRows {
  TListCommand command;
  const char* button;
  const char* item;
};
// SetCommandEnabled finds rows only through this table, so a command left out of it is silently
// never switched. A null name means there is no such button or menu item, and the spellings must
// match the command table's names.
const TCommandRows kCommandRows[] = {
    {TListCommand::New, "sbNew", "mmNew"},           {TListCommand::Open, "sbOpen", "mmOpen"},
    {TListCommand::Save, "sbSave", "mmSave"},        {TListCommand::SaveAs, "sbSaveAs", "mmSaveAs"},
    {TListCommand::Add, "sbAdd", "mmAdd"},           {TListCommand::Dupe, "sbDupe", "mmCopy"},
    {TListCommand::Modify, "sbModify", "mmModify"},  {TListCommand::QSchedule, "sbQSchdule", nullptr},
    {TListCommand::Up, "sbUp", "mmUp"},              {TListCommand::Down, "sbDown", "mmDown"},
    {TListCommand::Delete, "sbDelete", "mmDelete"},  {TListCommand::Preview, "SpeedButtonPreview", "mmPreview"},
    {TListCommand::SchTransfer, "SpeedButtonSchTransfer", "mmTransfer"},
    {TListCommand::SignMulti, nullptr, "NSignMulti"},
    {TListCommand::PopupAdd, nullptr, "PAdd"},       {TListCommand::PopupDelete, nullptr, "PDelete"},
    {TListCommand::PopupUp, nullptr, "PUp"},         {TListCommand::PopupDown, nullptr, "PDown"},
    {TListCommand::PopupSave, nullptr, "PSave"},     {TListCommand::PopupSaveAs, nullptr, "PSaveAs"},
    {TListCommand::PopupClose, nullptr, "PClose"},
};

// This and its reverse below have to stay in step: a field copied in one direction only would be
// lost or go stale between taking a page and saving it. BGImage is not carried, so writing back
// leaves the stored background as it was.
void CopySection(const TConsoleMessageParams& from, TNormalMessageSection& to) {
  to.displayControl = from.DispControl;
  to.fontSizeIndex = from.FontSize;
  to.entryEffect = from.EntEffect;
  to.entryDirection = from.EntDirect;
  to.exitEffect = from.LasEffect;
  to.exitDirection = from.LasDirect;
  to.speed = from.Speed;
  to.stay = from.Delay;
  to.text = from.Data;
  to.colours = from.Color;
  to.backgroundColours = from.BGColor;
}

void CopySection(const TNormalMessageSection& from, TConsoleMessageParams& to) {
  to.DispControl = from.displayControl;
  to.FontSize = from.fontSizeIndex;
  to.EntEffect = from.entryEffect;
  to.EntDirect = from.entryDirection;
  to.LasEffect = from.exitEffect;
  to.LasDirect = from.exitDirection;
  to.Speed = from.speed;
  to.Delay = from.stay;
  to.Data = from.text;
  to.Color = from.colours;
  to.BGColor = from.backgroundColours;
}

// The schedule as the text item command sees it, on the main window's workspace. The editor has
// just written files when the command counts, so the probes start anew; and the memory panel
// shows the pages of the whole list, not only those of the new item.
class TMainTextItems : public render::TScheduleTextItems {
 public:
  explicit TMainTextItems(TScheduleWorkspace& workspace)
      : TScheduleTextItems(workspace.Grid, workspace.Schedule), workspace_(workspace) {}
  int CountSchedulePages() override {
    // The probes are dropped before the count; counting first could use what was known of the
    // files before the editor wrote them.
    workspace_.Files.Invalidate();
    otherPages_ = TScheduleTextItems::CountSchedulePages();
    return otherPages_;
  }
  // If the list counted 12 pages and the new item has 3, the panel is given 15. The count must
  // have run first, or otherPages_ is still 0 and the item's pages stand alone.
  void SetListPageCount(int pages) override { TScheduleTextItems::SetListPageCount(pages + otherPages_); }

 private:
  TScheduleWorkspace& workspace_;
  int otherPages_ = 0;
};

// The grid editing's settings: references to where the workbench keeps them.
TGridEditSettings EditSettingsOf(const TWorkbench& bench) {
  const TMainSettings& s = bench.Settings;
  const TMenuSetupBlock& menu = bench.MenuSetup;
  // Matched to the struct's fields by position, so a new setting has to take the same place here
  // as in TGridEditSettings. The workbench must outlive the result.
  return {s.FileTypeCount,       s.InfoFileCount,       s.MeasFileCount,
          s.Transfer.SendInforImage, s.KELMType,        menu.Movie,
          menu.MessageItem,      menu.InforCount,       s.FlagLimitHoriEffect,
          s.FlagLimitVertEffect, s.Upload.ShowFormServerCtl, s.ShowMessageText,
          s.Reported.VerInfo1,   bench.Folders.ImageFolder,  bench.Folders.VideoFolder};
}

}  // namespace

TMainSchedule::TMainSchedule(TFormMain& form, QTableWidget& grid)
    : form_(form),
      editSettings_(EditSettingsOf(form.Bench())),
      advancedSettings_{form.Bench().Settings.Upload.FlagViewSchTime, form.Bench().MenuSetup.DivEffect, editSettings_} {
  // The schedule is created first, because StartEditing works on the workspace this call makes.
  form_.Bench().CreateSchedule(*this, uploadEditors_, *this, grid);
  StartEditing(grid);
}

TMainSchedule::~TMainSchedule() = default;

void TMainSchedule::StartEditing(QTableWidget& grid) {
  TScheduleWorkspace& w = Workspace();
  // Kept as a member because the editing is given the context itself and goes on using it after
  // this method returns.
  editContext_ = std::make_unique<TGridEditContext>(
      TGridEditContext{form_.Services(), *this, uploadEditors_, editSettings_, w.Settings, w.Board, w.Names});
  editing_ = std::make_unique<TMainGridEditing>(form_, w, *editContext_);
  editing_->runCommand = [this](TGridCommand command) { form_.RunGridCommand(command); };
  // Asked at each use rather than stored, so the editing sees the preview button as it is at that
  // moment.
  editing_->previewRunning = [this] { return form_.SpeedButtonPreview->isChecked(); };
  auto* events = new TGridEvents(grid);
  // The key is passed by reference, so the editing can change it before the grid goes on with it.
  events->onKeyDown = [this](int& key, Qt::KeyboardModifiers modifiers) { return editing_->StringGridKeyDown(key, modifiers); };
  events->onSelectCell = [this](int column, int row) { editing_->StringGridSelectCell(column, row); };
  events->onDoubleClick = [this](const QPoint& pos) { editing_->StringGridDblClick(pos); };
  events->onMouseUp = [this] { editing_->StringGridMouseUp(); };
}

void TMainSchedule::FreeCellEditors() { editing_->FreeCellEditors(); }

void TMainSchedule::SelectCurrentCell() {
  const QTableWidget& grid = Workspace().Grid.Grid();
  // Runs the selection handler again for the cell already current, for when its surroundings
  // changed but the selection did not. Qt gives row -1 when no cell is current, and then nothing
  // happens.
  if (grid.currentRow() >= 0) editing_->StringGridSelectCell(grid.currentColumn(), grid.currentRow());
}

bool TMainSchedule::LoadPicture(const QString& path, QSize* size) {
  QImage picture;
  // On failure the caller's size is left untouched, so it may be used only after true.
  // ReadMessageFile below treats its blocks the same way.
  if (!render::LoadPicture(path, picture)) return false;
  *size = picture.size();
  return true;
}

bool TMainSchedule::ReadMessageFile(const QString& path, TMessageFileBlocks* blocks) {
  render::TMessageFileContent content;
  if (!render::LoadMessageFile(path, content)) return false;
  *blocks = {content.Layout.Serialize(), content.TextPart, content.BackgroundPart};
  return true;
}

QSize TMainSchedule::FitPictureToBoard(const QSize& picture, int moduleWidth, int moduleHeight) {
  const render::TBoardPictureFit fit =
      render::FitPictureToBoard(picture.width(), picture.height(), moduleWidth, moduleHeight, false);
  return {fit.width, fit.height};
}

TScheduleWorkspace& TMainSchedule::Workspace() { return form_.Bench().Schedule(); }

// The command runs at once and is finished on return, so callers may capture their locals by
// reference, as RunTextItemCommand does.
void TMainSchedule::Run(const std::function<void(TScheduleWorkspace&)>& command) { command(Workspace()); }

bool TMainSchedule::ConfirmSaveShowList() { return form_.ConfirmSaveShowList(); }

void TMainSchedule::SetCommandEnabled(TListCommand command, bool enabled) {
  TCommandTable& table = form_.Bench().Commands;
  // The loop does not stop at the first match, so a command may be given more than one line in the
  // table.
  for (const TCommandRows& c : kCommandRows) {
    if (c.command != command) continue;
    if (c.button) table.SetEnabled(c.button, enabled);
    if (c.item) table.SetEnabled(c.item, enabled);
  }
}

void TMainSchedule::DrawItemOnBoardImage(int gridRow) {
  form_.DrawItemOnBoardImage(gridRow);
}

void TMainSchedule::SetGridVisible(bool visible) {
  form_.StringGrid->setVisible(visible);
  // The kind name goes with the grid, but showing the grid again does not bring it back here.
  if (!visible) form_.pnKindName->hide();
}

void TMainSchedule::SetListCaption(const QString& caption) { form_.PanelSchName->setText(caption); }
void TMainSchedule::SetMemoryPanelText(const QString& text) { form_.laKELMInfor->setText(text); }
void TMainSchedule::FormResize() { form_.FormResize(); }
void TMainSchedule::SetMainWindowEnabled(bool enabled) { form_.setEnabled(enabled); }

QStringList TMainSchedule::RunOpenDialog(const TOpenDialogArgs& args) {
  // A handler set in openDialog answers in place of the real dialog, and the remembered filter is
  // then neither used nor changed.
  if (openDialog) return openDialog(args);
  const QStringList filters = platform::DialogNameFilters(args.filter);
  QFileDialog dialog(&form_, args.title, args.folder);
  dialog.setNameFilters(filters);
  dialog.setFileMode(args.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  if (!args.defaultExt.isEmpty()) dialog.setDefaultSuffix(args.defaultExt);
  // Filters count from 1, and 0 means the one last used: after the user chose the second filter, a
  // call with 0 opens on the second again. An index beyond this dialog's filters is ignored below.
  const int index = args.filterIndex > 0 ? args.filterIndex : openFilterIndex_;
  if (index >= 1 && index <= filters.size()) dialog.selectNameFilter(filters.at(index - 1));
  if (!args.fileName.isEmpty()) dialog.selectFile(args.fileName);
  // Cancelling returns an empty list and keeps the remembered filter.
  if (dialog.exec() != QDialog::Accepted) return {};
  // indexOf gives -1 for a filter not in the list, which becomes 0 and is raised to 1, so the
  // stored index is always usable.
  openFilterIndex_ = qMax(1, int(filters.indexOf(dialog.selectedNameFilter())) + 1);
  return ChosenFiles(dialog);
}

TSaveDialogResult TMainSchedule::RunSaveDialog(const TOpenDialogArgs& args) {
  if (saveDialog) return saveDialog(args);
  const QStringList filters = platform::DialogNameFilters(args.filter);
  QFileDialog dialog(&form_, args.title, args.folder);
  dialog.setNameFilters(filters);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  if (!args.fileName.isEmpty()) dialog.selectFile(args.fileName);
  TSaveDialogResult result;
  // A cancelled dialog, or one without a chosen file, returns the result as constructed, with
  // accepted not set here.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return result;
  result.accepted = true;
  result.path = dialog.selectedFiles().first();
  // Counted from 1 as in the open dialog, but handed to the caller and not remembered.
  result.filterIndex = qMax(1, int(filters.indexOf(dialog.selectedNameFilter())) + 1);
  return result;
}

bool TMainSchedule::RunTextItemCommand(const render::TTextItemCommandSettings& settings,
                                       const std::function<void(render::TFormText&)>& beforeRun) {
  bool inserted = false;
  Run([&](TScheduleWorkspace& w) {
    // Made anew for each command, so its page count starts from 0 and never carries over from the
    // last one.
    TMainTextItems items(w);
    inserted = render::RunTextItemCommand(form_.Services(), settings, items, &form_, beforeRun);
    // When nothing was inserted the saved flag and the memory panel stay as they were.
    if (!inserted) return;
    // The list took a new item even where the empty first row took it without an insertion.
    w.State.ScheduleSaved = false;
    w.Grid.ShowMemoryUsage();
  });
  return inserted;
}

TEditorResult TMainSchedule::RunTextEditor(const QString& path) { return form_.RunTextEditor(path); }
TEditorResult TMainSchedule::RunMessageTextEditor(const QString& path) { return form_.RunMessageTextEditor(path); }

bool TMainSchedule::RunPaint(const QString& path) { return form_.StartImageEditor(path); }

// Page 0 is kept in slot 1, page 1 in slot 2 and so on; a page out of range gives null. The
// pointer is to a copy owned by this object, and asking for the same page again refills it from
// the settings, which discards edits not yet saved.
TNormalMessagePage* TMainSchedule::NormalPage(int page) {
  if (page < 0 || page >= kNormalMessagePages) return nullptr;
  const auto& slot = form_.Display.Protocol.ConsoleMessages[static_cast<size_t>(page + 1)];
  TNormalMessagePage& p = pages_[static_cast<size_t>(page)];
  for (int s = 0; s < kConsoleSections; ++s) CopySection(slot[static_cast<size_t>(s)], p.sections[static_cast<size_t>(s)]);
  // Marks the copy for SaveDisplaySettings, which writes back marked pages only.
  pageTaken_[static_cast<size_t>(page)] = true;
  return &p;
}

void TMainSchedule::SaveDisplaySettings(int part) {
  for (int page = 0; page < kNormalMessagePages; ++page) {
    if (!pageTaken_[static_cast<size_t>(page)]) continue;
    auto& slot = form_.Display.Protocol.ConsoleMessages[static_cast<size_t>(page + 1)];
    for (int s = 0; s < kConsoleSections; ++s)
      CopySection(pages_[static_cast<size_t>(page)].sections[static_cast<size_t>(s)], slot[static_cast<size_t>(s)]);
    // Once written back, the copy is detached: later edits through the old pointer are not saved
    // until NormalPage is called for that page again.
    pageTaken_[static_cast<size_t>(page)] = false;
  }
  // The form saves after the copies are back in its settings; the other way round it would save
  // the old pages.
  form_.SaveDisplaySettings(static_cast<quint8>(part));
}
