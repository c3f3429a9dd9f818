#include "app/MainPreviewPlayback.h"

#include <QPushButton>

#include "app/FormMain.h"
#include "app/MainSchedule.h"
#include "app/StringGrid.h"
#include "appcore/CommandTable.h"

namespace {

// The controls the preview locks while it plays (the editing buttons follow EnableEditing).
const char* const kLockedControls[] = {"ToolbarMain", "StringGrid",  "pnSchButton",          "PanelEdit",
                                       "mmKELMShow",  "Panel3",      "SpeedButtonSchTransfer", "BitBtnKELMSetup",
                                       "SpeedButtonLEDScreen"};

}  // namespace

TMainPreviewPlayback::TMainPreviewPlayback(TFormMain& form) : form_(form) {
  messages_ = std::make_unique<preview::TPreviewMessages>(*this, form_.Bench().Schedule().Schedule, Settings(), Names());
  messages_->PreviewStopIndex = &form_.ScheduleState().PreviewStopIndex;
  launch_ = std::make_unique<preview::TPreviewLaunch>(*this, *messages_);
  position_ = {form_.Settings.PreviewXPos, form_.Settings.PreviewYPos};
}

TMainPreviewPlayback::~TMainPreviewPlayback() = default;

preview::TPreviewSettings TMainPreviewPlayback::Settings() const {
  preview::TPreviewSettings s;
  s.ModuleWidth = form_.Settings.Board.ModuleWidth;
  s.ModuleHeight = form_.Settings.Board.ModuleHeight;
  s.MidBoardWidth = form_.MidBoardWidth;
  s.MidBoardHeight = form_.MidBoardHeight;
  s.SmlBoardWidth = form_.SmlBoardWidth;
  s.SmlBoardHeight = form_.SmlBoardHeight;
  s.PreviewZoom = std::max<int>(form_.MenuSetup.PreviewZoom, 1);
  s.EffectSpeed = form_.Settings.Brightness.EffectSpeed;
  s.ProgramType = form_.Settings.Board.ProgramType;
  s.FlagRedGrnReverse = form_.Settings.Board.FlagRedGrnReverse;
  s.ImageFolder = form_.AppDir + form_.Folders.ImageFolder;
  s.VideoFolder = form_.AppDir + form_.Folders.VideoFolder;
  s.SysFolder = form_.AppDir + form_.Folders.SysFolder;
  return s;
}

preview::TPreviewNames TMainPreviewPlayback::Names() const {
  preview::TPreviewNames n;
  n.KindNames = form_.KindNames.Names();
  n.EffectNames = form_.EffectNames.Names();
  n.DirectionNames = form_.DirectionNames.Names();
  n.Fastest = form_.UiText("Message76");
  n.Slowest = form_.UiText("Message77");
  n.NoEffect = form_.UiText("NoEffect");
  return n;
}

// The settings and names as they are when the preview opens (the board may have changed).
void TMainPreviewPlayback::Refresh() {
  messages_->SetSettings(Settings());
  messages_->FormWidth = form_.Settings.Schedule.FormWidth;
  messages_->ShowFormServerCtl = form_.Settings.Upload.ShowFormServerCtl ? 1 : 0;
}

void TMainPreviewPlayback::InstallCommands(TCommandTable& table) {
  preview::InstallPreviewCommands(table, *launch_);
  // The button's rows refresh the settings first.
  for (const char* name : {"SpeedButtonPreview", "mmPreview"}) {
    const TCommandRow* row = table.Find(name);
    if (!row) continue;
    TCommandRow wrapped = *row;
    wrapped.handler = [this, inner = row->handler] {
      Refresh();
      inner();
    };
    table.Install(wrapped);
  }
}

bool TMainPreviewPlayback::PreviewButtonDown() const { return form_.SpeedButtonPreview->isChecked(); }
void TMainPreviewPlayback::SetPreviewButtonDown(bool down) { form_.SpeedButtonPreview->setChecked(down); }
void TMainPreviewPlayback::LogLine(const QString& detail) { form_.WriteLog(QString(), detail, clRed); }

void TMainPreviewPlayback::ShowRefusal(const QString& text) {
  TMessageBoxArgs args;
  args.message = "\r\n" + text + "\r\n";
  args.firstCaption = form_.UiText("MessageButton04");
  args.colour = clRed;
  args.extraLines = 5;
  form_.ShowMessageBox(args);
}

bool TMainPreviewPlayback::GridVisible() const { return form_.StringGrid->isVisible(); }
int TMainPreviewPlayback::GridRowCount() const { return form_.StringGrid->RowCount(); }
int TMainPreviewPlayback::GridCurrentRow() const { return std::max(form_.StringGrid->Row(), 1); }
void TMainPreviewPlayback::SelectGridRow(int row) {
  form_.StringGrid->setCurrentCell(row - 1, std::max(form_.StringGrid->currentColumn(), 0));
}
QString TMainPreviewPlayback::GridCell(int column, int row) const { return form_.StringGrid->Cells(column, row); }

bool TMainPreviewPlayback::ScheduleSaved() const { return form_.ScheduleState().ScheduleSaved; }
bool TMainPreviewPlayback::SaveSchedule() {
  form_.Bench().Commands.Run("sbSave");  // the save button, with its own dialogs
  return form_.ScheduleState().ScheduleSaved;
}

void TMainPreviewPlayback::LockForPreview(bool locked) {
  form_.DrawBoardGrid();
  for (const char* name : kLockedControls)
    if (auto* w = form_.findChild<QWidget*>(name)) w->setEnabled(!locked);
  form_.EnableEditing(!locked);
  if (!locked) {
    form_.Settings.PreviewXPos = position_.x();
    form_.Settings.PreviewYPos = position_.y();
  }
}

preview::TPreviewListInput TMainPreviewPlayback::ListInput() const {
  preview::TPreviewListInput in;
  in.rowCount = form_.StringGrid->RowCount();
  in.cell = [this](int c, int r) { return form_.StringGrid->Cells(c, r); };
  in.schedule = &form_.Bench().Schedule().Schedule;
  in.kindNames = form_.KindNames.Names();
  in.imageFolder = form_.AppDir + form_.Folders.ImageFolder;
  in.programType = form_.Settings.Board.ProgramType;
  return in;
}

void TMainPreviewPlayback::ShowWrongColour(const QString&) {
  TMessageBoxArgs args;
  const QString first = form_.UiText("Message87");
  args.message = "\r\n" + first + "\r\n\r\n" + form_.UiText("Message89") + "\r\n";
  args.firstCaption = form_.UiText("MessageButton04");
  args.extraLines = 5;
  args.widthChars = int(first.size()) - 2;
  form_.ShowMessageBox(args);
}

QString TMainPreviewPlayback::PreviewCaption() const {
  return form_.UiText("PanelName1") + " (" + QString::number(form_.Settings.Board.ModuleHeight) +
         form_.UiText("FormUserSetGrid12") + " x " + QString::number(form_.Settings.Board.ModuleWidth) +
         form_.UiText("FormUserSetGrid13") + ")";
}

QWidget* TMainPreviewPlayback::PreviewOwner() { return &form_; }
