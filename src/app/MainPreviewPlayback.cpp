/*
 * Plays the schedule, a console section or the item a board reports in preview windows, on the
 * main window's controls. TMainPreviewPlayback is the host that the preview messages and the
 * pop-up launch both call back into, and it owns both of them. A console preview has its own
 * window and host, and borrows only logging, refusals, message sources and the pop-up menu from
 * here. The board view reads a schedule, docks previews over the board panels and asks the board
 * for its show status; each report then stops the docked item and starts the new one.
 * SwitchBoardViewOn and ReleaseBoardView mirror each other, and their order of locking, sending
 * and freeing matters.
 */
#include "app/MainPreviewPlayback.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "app/FormMain.h"
#include "app/MainSchedule.h"
#include "app/StringGrid.h"
#include "appcore/CommandTable.h"
#include "appcore/TextNumbers.h"
#include "link/BoardLink.h"
#include "registry/BoardCommandLoop.h"
#include "registry/BoardJob.h"
#include "registry/SignList.h"
#include "registry/SignRecord.h"
#include "platform/TextTrim.h"
#include "schedule/CellValues.h"
#include "schedule/ScheduleCodes.h"
#include "records/TextRecord.h"
#include "upload/UnattendedSending.h"

namespace {

// The controls the preview locks while it plays (the editing buttons follow EnableEditing).
const char* const kLockedControls[] = {"ToolbarMain", "StringGrid",  "pnSchButton",          "PanelEdit",
                                       "mmKELMShow",  "Panel3",      "SpeedButtonSchTransfer", "BitBtnKELMSetup",
                                       "SpeedButtonLEDScreen"};

// ... and those the board view locks.
const char* const kBoardViewControls[] = {"ToolbarMain", "StringGrid", "pnSchButton",           "PanelEdit",
                                          "mmPreview",   "mmKELMShow", "Panel3",                "SpeedButtonSchTransfer",
                                          "BitBtnKELMSetup", "SpeedButtonPreview", "PopupMenu"};

// The command byte of the show request. The two values below are its data byte, and
// SendShowRequest also uses them to choose which targets it declines and what a declined request
// returns.
constexpr quint8 kShowStatus = 0x61;
constexpr quint8 kShowStart = 0xF0;
constexpr quint8 kShowStop = 0x00;

}  // namespace

TScheduleItem ConsolePreviewRecord(const TConsoleMessage& m, const TConsoleMessageParams& first,
                                   const preview::TPreviewResources& names, const TTextRecordOptions& texts) {
  // Fields not set below keep what the zero record gives them, so a newly previewed property has
  // to be set here explicitly.
  TScheduleItem item = ZeroScheduleItem();
  item.Kind = qint8(m.emergency ? kindConsoleMessage : kindMessageFirst);
  // The record holds positions in the name tables, not the names. Each index is narrowed to one
  // byte, so a table must stay within 256 entries, and the names must come from the same language
  // as the tables.
  auto index = [](const QString& name, const QStringList& table) { return quint8(FindNameIndex(name, table, int(table.size()))); };
  item.MainEntryEffect = index(m.params.EntEffect, names.EffectNames);
  item.MainEntryDirection = index(m.params.EntDirect, names.DirectionNames);
  item.MainExitEffect = index(m.params.LasEffect, names.EffectNames);
  item.MainExitDirection = index(m.params.LasDirect, names.DirectionNames);
  item.Speed = TextRecordSpeedByte(m.params.Speed, texts);
  // The hold the board takes from the stay code it is sent ("180(3Min)" holds 180 seconds).
  item.HoldTime = DecodeHoldTime(TextRecordStayByte(first.Delay, texts));
  item.RepeatCount = 1;
  item.BackgroundNumber = first.BGImage;
  return item;
}

TScheduleItem EntPreviewRecord(const TEntInfoSettings& info, bool emergency) {
  TScheduleItem item = ZeroScheduleItem();
  item.Kind = qint8(emergency ? kindConsoleMessage : kindMessageFirst);
  // The emergency message reads the plain fields and the normal one those ending in 2, here and
  // for the hold below.
  item.Speed = NumberOr(emergency ? info.FrameSpeed : info.FrameSpeed2, 20);
  item.HoldTime = NumberOr(emergency ? info.FrameDelay : info.FrameDelay2, 2);
  // The endless entry is stored as "240" for the board; previewed, it plays the three passes its
  // own text (no number) gives.
  const bool endless = TrimRight(info.DisplayCnt) == QLatin1String("240");
  // Worked through: an emergency DisplayCnt of "240 " is trimmed, matches and gives 3 passes, "5"
  // gives 5, and a text that is no number gives 3. Without the endless test the stored 240 would
  // be taken as a count of passes.
  item.RepeatCount = !emergency ? 1 : endless ? 3 : NumberOr(info.DisplayCnt, 3);
  return item;
}

namespace {

// A console's preview window: its own host, so the passes and the end reach the console and not
// the main window's schedule.
class TConsolePreviewWindow : public TConsolePreview, public preview::TPreviewHost {
 public:
  TConsolePreviewWindow(TMainPreviewPlayback& playback, preview::TPreviewSettings settings,
                        preview::TPreviewResources resources, TTextRecordOptions texts, const TProtocolSettings& protocol,
                        QWidget* panel, TConsolePreviewEvents events)
      : playback_(playback), settings_(settings), resources_(std::move(resources)), texts_(std::move(texts)),
        protocol_(protocol), events_(std::move(events)), window_(std::make_unique<preview::TFormPreview>(*this, panel)) {
    // The window sits at the panel's top left corner and is shown at once, before any record is
    // loaded into it.
    window_->setObjectName("FormPreview");
    window_->move(0, 0);
    window_->show();
  }
  // The timers stop while the members still stand, so no tick can call back into a host that is
  // partly destroyed.
  ~TConsolePreviewWindow() override { window_->StopTimers(); }

  void Play(const TConsoleMessage& m) override {
    // The protocol settings are read at each Play, so an edit stored between two passes is picked
    // up. The message itself brings the effects and the speed; section 0 brings only the stay and
    // the background.
    const TConsoleMessageParams& first = m.emergency ? protocol_.Emergency(0) : protocol_.Normal(m.page, 0);
    window_->LoadItemRecord(0, ConsolePreviewRecord(m, first, resources_, texts_));
    window_->StartItem(true, 0, 0);
  }
  void PlayEnt(const TEntInfoSettings& info, bool emergency) override {
    const TScheduleItem item = EntPreviewRecord(info, emergency);
    // The console calls this again for each repeated pass. With three passes the first call sets
    // repeat_ to 3; later calls find pass_ above 1 and leave the total alone, so editing the count
    // midway does not change a running preview.
    if (pass_ == 1) repeat_ = item.RepeatCount;  // a new preview: its passes counted from here
    window_->LoadItemRecord(0, item);
    window_->StartItem(true, 0, 0);
  }
  void Stop() override {
    // The loaded record is emptied before the stop, so the window does not keep the last message's
    // record.
    window_->LoadItemRecord(0, ZeroScheduleItem());
    window_->StartItem(false, 0, 0);
  }

  const preview::TPreviewSettings& PreviewSettings() const override { return settings_; }
  const preview::TPreviewResources& PreviewResources() const override { return resources_; }
  std::array<quint8, 11> BoardShowStatus() const override { return {}; }
  // A repeated pass: the item stops, then the console stores and plays its controls again.
  void ShowPreviewItem(int wParam, int) override {
    // Either callback may be left unset, here and in PreviewItemDone; the preview then simply does
    // nothing at that point.
    if (wParam == 0) window_->StartItem(false, 0, 0);
    else if (events_.nextPass) events_.nextPass();
  }
  void PreviewItemDone(int) override {
    if (events_.ended) events_.ended();
  }
  // Both counters are handed out by reference, so the window can change them in place. This class
  // itself never moves pass_; PlayEnt only looks at it.
  int& PreviewRepeatCount() override { return repeat_; }
  int& PreviewPassCount() override { return pass_; }
  void LogLine(const QString& detail) override { playback_.LogLine(detail); }
  void ShowRefusal(const QString& text, QWidget* over) override { playback_.ShowRefusal(text, over); }
  preview::TMessageSources MessageSources() override { return playback_.MessageSources(); }
  void PopUpMenu(const QPoint& screenPos) override { playback_.PopUpMenu(screenPos); }

 private:
  // This and protocol_ are references, so a console has to drop its preview before the main
  // window's playback and display settings go.
  TMainPreviewPlayback& playback_;
  const preview::TPreviewSettings settings_;
  const preview::TPreviewResources resources_;
  TTextRecordOptions texts_;
  const TProtocolSettings& protocol_;
  TConsolePreviewEvents events_;
  int repeat_ = 1, pass_ = 1;
  // Declared last, so it is built after the settings, texts and counters it reaches through the
  // host methods, and destroyed before them.
  std::unique_ptr<preview::TFormPreview> window_;
};

}  // namespace

// The caller owns the preview. Its texts and name tables are taken now, so a language loaded later
// does not reach a console preview that is already open.
std::unique_ptr<TConsolePreview> TMainPreviewPlayback::MakeConsolePreview(QWidget* panel, TConsolePreviewEvents events) {
  TTextRecordOptions texts;
  texts.twoMinutesAsHoldCode = true;  // as the console sends its stays
  texts.fastestText = form_.UiText("Message76");
  texts.slowestText = form_.UiText("Message77");
  return std::make_unique<TConsolePreviewWindow>(*this, Settings(), Resources(), texts, form_.Display.Protocol, panel,
                                                 std::move(events));
}

TMainPreviewPlayback::TMainPreviewPlayback(TFormMain& form) : form_(form) {
  // The settings are read where they are kept; the texts are taken when a preview opens (Refresh).
  const TMainSettings& s = form_.Settings;
  // The workbench's schedule must exist before this object is made, as the messages are bound to
  // it here.
  messages_ = std::make_unique<preview::TPreviewMessages>(
      *this, form_.Bench().Schedule().Schedule, Settings(),
      preview::TPreviewGridSettings{s.Schedule.FormWidth, s.Upload.ShowFormServerCtl});
  // A pointer, not a copy: the messages and the schedule state share one stop index.
  messages_->PreviewStopIndex = &form_.ScheduleState().PreviewStopIndex;
  // The launch works on messages_, so it is made after it, and the header declares it after it so
  // that it also goes first.
  launch_ = std::make_unique<preview::TPreviewLaunch>(*this, *messages_);
  // The pop-up's last place. PreviewPosition hands it out for changes, and LockForPreview writes
  // it back to the settings when the preview ends.
  position_ = {form_.Settings.PreviewXPos, form_.Settings.PreviewYPos};
  // Each show status the board reports while the view follows it: stop the item, play the new one.
  QObject::connect(&form_.Link().board.events, &TBoardEvents::showStatus, &form_, [this](int) {
    // A report that arrives once the button is up is dropped, as the docked windows are being
    // released or are already gone.
    if (!BoardViewDown()) return;
    // The whole reported array is copied, so the messages' array must be at least as long. It is
    // filled before the two calls below, so that they work on the new report.
    std::copy(form_.Link().board.BoardShowStatus.begin(), form_.Link().board.BoardShowStatus.end(),
              messages_->ShowStatus.begin());
    messages_->OnShowPreviewItem(0, 2);
    messages_->OnShowPreviewItem(1, 2);
  });
}

TMainPreviewPlayback::~TMainPreviewPlayback() = default;

preview::TPreviewSettings TMainPreviewPlayback::Settings() const {
  const TMainSettings& s = form_.Settings;
  const TBoardGeometry& board = s.Board;
  // The values are matched to the struct's fields by position. Several neighbours are plain sizes,
  // so two of them swapped could still compile and show only as a wrongly drawn preview.
  return {board.ModuleWidth,
          board.ModuleHeight,
          form_.MidBoardWidth,
          form_.MidBoardHeight,
          form_.SmlBoardWidth,
          form_.SmlBoardHeight,
          form_.MenuSetup.PreviewZoom,
          s.Brightness.EffectSpeed,
          board.ProgramType,
          board.FlagRedGrnReverse,
          s.Schedule.BackgroundListPath,
          form_.Display.TimeSet,
          form_.InfoFieldSettings(),
          board.MessageDirection};
}

preview::TPreviewResources TMainPreviewPlayback::Resources() const {
  preview::TPreviewResources r;
  // The folder is joined on without a separator, here and below, so the slash has to come from
  // AppDir or from the folder setting.
  r.ImageFolder = form_.AppDir + form_.Folders.ImageFolder;
  r.VideoFolder = form_.AppDir + form_.Folders.VideoFolder;
  r.SysFolder = form_.AppDir + form_.Folders.SysFolder;
  r.FontSlots = form_.BoardFontSlots();
  r.CannotRead = form_.UiText("Message31");
  r.OtherDepth = form_.UiText("Message87");
  r.RemoveFromList = form_.UiText("Message89");
  r.PageTooLarge = form_.UiText("Message105");
  r.FileMissing = form_.UiText("Message06");
  r.KindNames = form_.KindNames.Names();
  r.EffectNames = form_.EffectNames.Names();
  r.DirectionNames = form_.DirectionNames.Names();
  return r;
}

// The fonts found and the texts and names of the language now loaded, as they are when the
// preview opens.
void TMainPreviewPlayback::Refresh() { messages_->SetResources(Resources()); }

// The preview's own rows go in first, because the loop at the end looks them up by name to wrap
// them.
void TMainPreviewPlayback::InstallCommands(TCommandTable& table) {
  preview::InstallPreviewCommands(table, *launch_);
  table.Install(std::vector<TCommandRow>{
      {"SpeedButtonLEDScreen", "BtnSpeedButtonLEDScreen", [this] { Refresh(); SpeedButtonLEDScreenClick(false); }, {}},
      {"mmKELMShow", "BtnSpeedButtonLEDScreen", [this] { Refresh(); SpeedButtonLEDScreenClick(true); }, {}},
  });
  // The button's rows refresh the settings first.
  for (const char* name : {"SpeedButtonPreview", "mmPreview"}) {
    // The row found belongs to the table, and Install changes the table, so the row and its
    // handler are copied before it is installed again.
    const TCommandRow* row = table.Find(name);
    if (!row) continue;
    TCommandRow wrapped = *row;
    // The original handler is kept by value. Looking the name up again at run time would find this
    // wrapper and call it without end.
    wrapped.handler = [this, inner = row->handler] {
      Refresh();
      inner();
    };
    table.Install(wrapped);
  }
}

void TMainPreviewPlayback::PopUpMenu(const QPoint& screenPos) { form_.PopupMenu->popup(screenPos); }

preview::TMessageSources TMainPreviewPlayback::MessageSources() {
  // Built anew on each call, since the open forms, the selected row and the chosen sign may have
  // changed since the last one.
  preview::TMessageSources m;
  m.display = &form_.Display;
  m.entSetOpen = form_.EntSetForm != nullptr;
  m.protocolOpen = form_.ProtocolForm != nullptr;
  m.generalSlot = form_.Bench().Schedule().Grid.Capacity().GeneralMessageSlot(GridCurrentRow(), kindMessageFirst);
  m.target = &form_.Bench().Target;
  // Without unattended sending the field keeps its default and no loader is offered.
  if (TUnattendedSending* unattended = form_.Bench().Unattended()) m.serverData = &unattended->Loader();
  // The selected sign counts only when MultiComm is 1; otherwise index 0 is used whatever the list
  // shows.
  m.serverSign = form_.Settings.Link.MultiComm == 1 ? form_.SelectedSignIndex() : 0;
  return m;
}

bool TMainPreviewPlayback::PreviewButtonDown() const { return form_.SpeedButtonPreview->isChecked(); }
// In Qt setChecked sends no clicked signal, so this changes the button's state without acting as a
// press of it.
void TMainPreviewPlayback::SetPreviewButtonDown(bool down) { form_.SpeedButtonPreview->setChecked(down); }
void TMainPreviewPlayback::LogLine(const QString& detail) { form_.WriteLog(QString(), detail, clRed); }

void TMainPreviewPlayback::ShowRefusal(const QString& text, QWidget* over) {
  ShowFramedMessage(form_.Services(), text, clRed, over);  // the source's text, framed as its box has it
}

bool TMainPreviewPlayback::GridVisible() const { return form_.StringGrid->isVisible(); }
int TMainPreviewPlayback::GridRowCount() const { return form_.StringGrid->RowCount(); }
// Rows count from 1 here. A grid with no current row is read as row 1, so callers never get 0 or
// less.
int TMainPreviewPlayback::GridCurrentRow() const { return std::max(form_.StringGrid->Row(), 1); }
void TMainPreviewPlayback::SelectGridRow(int row) {
  // The table widget counts from 0, so row 3 becomes its row 2. A current column of -1, which Qt
  // gives when no cell is current, is raised to 0, as -1 would name no cell.
  form_.StringGrid->setCurrentCell(row - 1, std::max(form_.StringGrid->currentColumn(), 0));
}

bool TMainPreviewPlayback::ScheduleSaved() const { return form_.ScheduleState().ScheduleSaved; }
bool TMainPreviewPlayback::SaveSchedule() {
  // The user may cancel in one of those dialogs, so the answer is read from the saved flag
  // afterwards and not assumed from the command having run.
  form_.Bench().Commands.Run("sbSave");  // the save button, with its own dialogs
  return form_.ScheduleState().ScheduleSaved;
}

void TMainPreviewPlayback::LockForPreview(bool locked) {
  form_.DrawBoardGrid();
  // SpeedButtonPreview is not in the list, so the button that started the preview can also end it.
  for (const char* name : kLockedControls) form_.SetControlEnabled(name, !locked);
  form_.EnableEditing(!locked);
  // The place is stored only on unlocking, when the user has finished moving the window.
  if (!locked) {
    form_.Settings.PreviewXPos = position_.x();
    form_.Settings.PreviewYPos = position_.y();
  }
}

preview::TPreviewListInput TMainPreviewPlayback::ListInput() const {
  preview::TPreviewListInput in;
  in.rowCount = form_.StringGrid->RowCount();
  // The live schedule is passed by pointer, while the names and the folder are values taken at
  // this moment.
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
  // The box's width follows the first text in the loaded language, less 2: a text of 40 characters
  // asks for 38.
  args.widthChars = int(first.size()) - 2;
  form_.ShowMessageBox(args);
}

// The board's size as both captions give it: " (rows x columns)".
QString TMainPreviewPlayback::BoardSizeText() const {
  // Height comes first: a board 16 high and 128 wide reads " (16", its unit text, " x 128", its
  // unit text and ")".
  return " (" + QString::number(form_.Settings.Board.ModuleHeight) + form_.UiText("FormUserSetGrid12") + " x " +
         QString::number(form_.Settings.Board.ModuleWidth) + form_.UiText("FormUserSetGrid13") + ")";
}

QString TMainPreviewPlayback::PreviewCaption() const { return form_.UiText("PanelName1") + BoardSizeText(); }

QWidget* TMainPreviewPlayback::PreviewOwner() { return &form_; }

// ---- The board view

bool TMainPreviewPlayback::BoardViewDown() const { return form_.SpeedButtonLEDScreen->isChecked(); }

void TMainPreviewPlayback::SpeedButtonLEDScreenClick(bool fromMenu) {
  QPushButton* button = form_.SpeedButtonLEDScreen;
  // A click has already toggled the checkable button when this runs, but the menu item has not, so
  // the menu's call toggles it here. After that both take the same path by the button's state.
  if (fromMenu) button->setChecked(!button->isChecked());
  if (button->isChecked()) SwitchBoardViewOn();
  else ReleaseBoardView();
}

void TMainPreviewPlayback::LeaveBoardView() {
  if (!BoardViewDown()) return;
  // The button goes up before the release, as a click would leave it. BoardViewDown is false from
  // here on, so reports that come in during the stop request are ignored.
  form_.SpeedButtonLEDScreen->setChecked(false);
  ReleaseBoardView();
}

void TMainPreviewPlayback::ReleaseForDockedPreview() {
  EndPopUpPreview();
  LeaveBoardView();
}

void TMainPreviewPlayback::EndPopUpPreview() {
  // Without a pop-up window there is nothing to close, so this may be called at any time.
  if (launch_->Window()) launch_->CloseRequested();
}

void TMainPreviewPlayback::ForcedRelease() {
  // Set before the release, because SendShowRequest reads it there and declines the stop for a
  // single board. It stays set until the next SwitchBoardViewOn clears it.
  BoardViewNoStop = true;
  form_.SpeedButtonLEDScreen->setChecked(false);
  ReleaseBoardView();
}

void TMainPreviewPlayback::SetBoardViewCaption(bool on) {
  // Off, the bar reads as it did before the view, not as the two captions run together.
  form_.PanelShowName->setText(form_.UiText(on ? "BtnSpeedButtonLEDScreen" : "PanelName2") + BoardSizeText());
  // Grey-blue letters would vanish on the grey-blue bar, and red on it is hard to read: the view
  // shows its red caption on black, like the board under it; off, the bar is a title as before.
  if (on) form_.ColourTitle(form_.PanelShowName, QColor(255, 0, 0), Qt::black);
  else form_.ColourTitle(form_.PanelShowName, Qt::white, TFormMain::kTitleBarColour);
}

void TMainPreviewPlayback::LockForBoardView(bool locked) {
  // The preview's button and menu item are locked here too, so no pop-up can be started over the
  // board view. SpeedButtonLEDScreen is not in the list, as it ends the view.
  for (const char* name : kBoardViewControls) form_.SetControlEnabled(name, !locked);
}

void TMainPreviewPlayback::DockPreviews() {
  // The first item alone decides the layout, so the schedule file has to be read before this runs.
  const TScheduleItem& first = form_.Bench().Schedule().Schedule.Items[0];
  auto dock = [this](std::unique_ptr<preview::TFormPreview>& slot, QWidget* panel) {
    slot = std::make_unique<preview::TFormPreview>(*messages_, panel);
    slot->setObjectName("FormPreview");
    slot->move(0, 0);
    slot->show();
  };
  // Kind 1 with SecondKind 2 docks both the middle and the small preview; Kind 1 with another
  // SecondKind docks the middle one only, though both panels are shown. Kinds other than 1 and 2
  // use the one large panel.
  if (first.Kind == 1 || first.Kind == 2) {
    if (first.Kind == 1) dock(dockedMiddle_, form_.PanelMidBoard);
    if (first.SecondKind == 2) dock(dockedSmall_, form_.PanelSmlBoard);
    for (QFrame* panel : {form_.PanelSmlBoard, form_.PanelMidBoard}) {
      panel->raise();
      panel->show();
    }
  } else {
    form_.PanelMidBoard->hide();
    form_.PanelSmlBoard->hide();
    dock(dockedMain_, form_.PanelBoard);
    form_.PanelBoard->raise();
    form_.PanelBoard->show();
  }
  // Slots that were not docked are empty and give null, which tells the messages that there is no
  // such window. This relies on FreeDockedPreviews having emptied all three after the last view.
  messages_->PreviewMain = dockedMain_.get();
  messages_->PreviewMiddle = dockedMiddle_.get();
  messages_->PreviewSmall = dockedSmall_.get();
}

void TMainPreviewPlayback::FreeDockedPreviews() {
  // The messages lose their pointers before the windows go, so nothing can be played into a window
  // about to be deleted.
  messages_->PreviewMain = messages_->PreviewMiddle = messages_->PreviewSmall = nullptr;
  // A docked preview may be inside its own timer event (its end asked the board again).
  for (auto* slot : {&dockedMain_, &dockedMiddle_, &dockedSmall_}) {
    if (!*slot) continue;
    (*slot)->StopTimers();
    (*slot)->hide();
    // The slot gives up ownership and Qt deletes the window once control is back in the event
    // loop. Deleting it here could destroy it beneath its own running timer handler.
    slot->release()->deleteLater();
  }
}

bool TMainPreviewPlayback::SendShowRequest(quint8 data, bool keepLinkOpen) {
  const std::vector<TSignRecord>& records = form_.Bench().Signs.Records();
  TBoardJob job;
  job.policy = TWalkPolicy::OpensLogged;
  job.choice = TTargetChoice{form_.Bench().Target.Index(), form_.Bench().Target.Text()};
  // A group is not followed; a single board asked to keep showing gets no stop.
  job.steps = {TJobStep::Of(TJobStep::Target), TJobStep::Checked([data, this](TCommandTarget& target) {
                 // A start is judged by the target alone; BoardViewNoStop matters only to a stop.
                 if (data == kShowStart) return target.kind != TCommandTarget::Group;
                 return !(target.kind == TCommandTarget::SingleBoard && BoardViewNoStop);
               })};
  job.okText = form_.UiText("LogMessage42") + " OK]";
  job.failText = form_.UiText("LogMessage42") + " FAIL]";
  job.keepLinkOpen = keepLinkOpen;  // the board's show reports come back over the open link
  TBoardLink& link = form_.Link();
  job.step = [&](const TBoardContext& b) {
    return StepOutcomeOf(link.SendShortCommand(b.linkKind, b.frameAddress, b.ShortBox(kShowStatus), kShowStatus, data));
  };
  const TCommandLoopResult result = RunBoardJob(link, form_.Services(), records, job);
  if (!result.resolved) {
    targetRefused_ = true;  // its box is shown once: the release sends nothing either
    return false;
  }
  // A declined stop counts as done, because nothing was meant to be sent. A declined start is a
  // failure, which makes SwitchBoardViewOn let go of the view again.
  if (result.declined) return data == kShowStop;
  // At least one board must have been served and none have failed; a job that reached no board at
  // all is not a success.
  return result.served > 0 && result.failed == 0;
}

void TMainPreviewPlayback::RequestShowStatus() {
  // Both commands are off while the request runs, so the view cannot be switched in the middle of
  // it. The result is not used: a request that fails here leaves the view on.
  SetBoardViewCommandsEnabled(false);
  SendShowRequest(kShowStart, true);
  SetBoardViewCommandsEnabled(true);
}

void TMainPreviewPlayback::SetBoardViewCommandsEnabled(bool enabled) {
  TCommandTable& table = form_.Bench().Commands;
  table.SetEnabled("SpeedButtonLEDScreen", enabled);
  table.SetEnabled("mmKELMShow", enabled);
}

void TMainPreviewPlayback::SwitchBoardViewOn() {
  messages_->BeginPlayback();
  // The item index and the first status byte start from 0, as ReleaseBoardView also leaves them,
  // so nothing of an earlier view is carried over.
  messages_->CurrentItemIndex = 0;
  messages_->ShowStatus[0] = 0;
  form_.Bench().Commands.SetEnabled("SpeedButtonSchTransfer", false);
  LockForBoardView(true);
  SetBoardViewCaption(true);
  TScheduleWorkspace& w = form_.Bench().Schedule();
  QString path = w.Settings.ScheduleFilePath;
  if (form_.Settings.Link.MultiComm == 1) {
    const int sign = form_.SelectedSignIndex();
    const std::vector<TSignRecord>& records = form_.Bench().Signs.Records();
    // With several signs the list last recorded for the selected one is read from the playlist
    // folder. A selection outside the records keeps the workspace's own path.
    if (sign >= 0 && sign < int(records.size()))
      path = form_.AppDir + form_.Folders.PlaylistFolder + '/' + FieldText(records[size_t(sign)].LastListName);
  }
  // An empty path leaves the schedule in memory as it is, and the docking below works from that.
  if (!path.isEmpty()) w.Grid.ReadScheduleFile(path);
  DockPreviews();
  SetBoardViewCommandsEnabled(false);
  // Following starts before the request goes out, so that the first report cannot be missed.
  form_.Link().FollowShowStatus(true);
  const bool started = SendShowRequest(kShowStart, true);
  // Only the button comes back here, so that the user can end the view with it; the menu item is
  // left off.
  form_.Bench().Commands.SetEnabled("SpeedButtonLEDScreen", true);
  // Cleared after the start, which does not read it, so that a later ordinary release sends its
  // stop. ForcedRelease below sets it again.
  BoardViewNoStop = false;
  // A group, a sign without an address or a board that did not answer ends here: the window is
  // restored and the button goes up.
  if (!started) ForcedRelease();
}

void TMainPreviewPlayback::ReleaseBoardView() {
  messages_->CurrentItemIndex = 0;
  messages_->ShowStatus[0] = 0;
  // Following ends before the stop request, so late reports do not start items in windows that are
  // about to go.
  form_.Link().FollowShowStatus(false);
  form_.Bench().Commands.SetEnabled("SpeedButtonLEDScreen", false);
  // A board number that gives no address shows its box and gets no stop request; the window
  // is restored all the same.
  if (!targetRefused_) SendShowRequest(kShowStop, false);
  // The refusal covers this one release only; the next view tries its target afresh.
  targetRefused_ = false;
  SetBoardViewCaption(false);
  // The item is stopped while the messages still know the docked windows; after FreeDockedPreviews
  // they would have none to stop.
  messages_->OnShowPreviewItem(0, 2);
  form_.PanelMidBoard->hide();
  form_.PanelSmlBoard->hide();
  form_.PanelBoard->raise();
  form_.PanelBoard->show();
  FreeDockedPreviews();
  // Everything is unlocked last, when the windows are gone and a new view or preview can start
  // cleanly.
  SetBoardViewCommandsEnabled(true);
  LockForBoardView(false);
  form_.Bench().Commands.SetEnabled("SpeedButtonSchTransfer", true);
}
