#pragma once
// The main window's preview: the preview messages that play the schedule in the preview windows,
// and the preview button's launch of the pop-up window, on the main window's controls.
#include <memory>

#include "messages/ui/ConsolePreview.h"
#include "preview/ui/PreviewLaunch.h"
#include "preview/ui/PreviewMessages.h"

class TFormMain;
class TCommandTable;
struct TTextRecordOptions;

// The record a console section previews as: kind 100 (emergency) or 50, its effects by name, its
// speed, the stay (as the hold the board takes from the stay code it is sent) and background of
// its page's section 0 (first), one pass. names: the effect and direction name tables; texts: the
// console's speed and stay reading.
TScheduleItem ConsolePreviewRecord(const TConsoleMessage& message, const TConsoleMessageParams& first,
                                   const preview::TPreviewResources& names, const TTextRecordOptions& texts);

// The record the generation-3 console previews its emergency (kind 100) or normal (kind 50)
// message as: its speed and hold (20 and 2 for texts that are no number), the emergency repeat
// (3 when no number, and for the endless entry), one pass on the normal tab.
TScheduleItem EntPreviewRecord(const TEntInfoSettings& info, bool emergency);

class TMainPreviewPlayback : public preview::TPreviewWindowHost, public preview::TPreviewLaunchHost {
 public:
  explicit TMainPreviewPlayback(TFormMain& form);
  ~TMainPreviewPlayback() override;

  void InstallCommands(TCommandTable& table);
  preview::TPreviewMessages& Messages() { return *messages_; }
  // What a preview plays with (a window that docks its own preview starts from them): references
  // into the settings where they are kept, and the folders, the fonts found and the texts and
  // names of the language now loaded.
  preview::TPreviewSettings Settings() const;
  preview::TPreviewResources Resources() const;
  // Another window takes the preview slot: the pop-up preview and the board view end first.
  void ReleaseForDockedPreview();
  // The main window closes: the pop-up preview ends as its close box would end it.
  void EndPopUpPreview();

  // Both hosts
  bool PreviewButtonDown() const override;
  void LogLine(const QString& detail) override;
  void ShowRefusal(const QString& text, QWidget* over) override;
  // The board view (SpeedButtonLEDScreen, mmKELMShow): the docked preview follows the board.
  void SpeedButtonLEDScreenClick(bool fromMenu);
  // Leaves the board view as a release of its button would (an upload takes the link).
  void LeaveBoardView();
  bool BoardViewNoStop = false;  // the release sends the single board no stop request
  // The preview messages
  bool BoardViewDown() const override;
  void RequestShowStatus() override;
  bool GridVisible() const override;
  int GridRowCount() const override;
  int GridCurrentRow() const override;
  void SelectGridRow(int row) override;
  void PreviewCloseRequested() override { launch_->CloseRequested(); }
  preview::TMessageSources MessageSources() override;
  void PopUpMenu(const QPoint& screenPos) override;
  // The consoles' preview: a preview window of its own docked in panel, playing the section's
  // one-item record; its passes and its end go to the console.
  std::unique_ptr<TConsolePreview> MakeConsolePreview(QWidget* panel, TConsolePreviewEvents events);
  // The launch
  void SetPreviewButtonDown(bool down) override;
  bool ScheduleSaved() const override;
  bool SaveSchedule() override;
  void LockForPreview(bool locked) override;
  preview::TPreviewListInput ListInput() const override;
  void ShowWrongColour(const QString& file) override;
  QString PreviewCaption() const override;
  QWidget* PreviewOwner() override;
  QPoint& PreviewPosition() override { return position_; }

 private:
  QString BoardSizeText() const;
  void Refresh();
  void SwitchBoardViewOn();
  void ReleaseBoardView();
  void ForcedRelease();
  void DockPreviews();
  void FreeDockedPreviews();
  void SetBoardViewCaption(bool on);
  void LockForBoardView(bool locked);
  void SetBoardViewCommandsEnabled(bool enabled);  // the board view's button and menu item
  // Sends the show-status request (0xF0 start, 0x00 stop) to the view's board or group; false
  // when it did not reach a board.
  bool SendShowRequest(quint8 data, bool keepLinkOpen);

  TFormMain& form_;
  std::unique_ptr<preview::TPreviewMessages> messages_;
  std::unique_ptr<preview::TPreviewLaunch> launch_;
  QPoint position_;
  bool targetRefused_ = false;  // the last request's sign gave no board address
  std::unique_ptr<preview::TFormPreview> dockedMain_, dockedMiddle_, dockedSmall_;
};
