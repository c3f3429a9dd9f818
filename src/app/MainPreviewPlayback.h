#pragma once
// The main window's preview: the preview messages that play the schedule in the preview windows,
// and the preview button's launch of the pop-up window, on the main window's controls.
#include <memory>

#include "preview/ui/PreviewLaunch.h"
#include "preview/ui/PreviewMessages.h"

class TFormMain;
class TCommandTable;

class TMainPreviewPlayback : public preview::TPreviewWindowHost, public preview::TPreviewLaunchHost {
 public:
  explicit TMainPreviewPlayback(TFormMain& form);
  ~TMainPreviewPlayback() override;

  void InstallCommands(TCommandTable& table);
  preview::TPreviewMessages& Messages() { return *messages_; }

  // Both hosts
  bool PreviewButtonDown() const override;
  void LogLine(const QString& detail) override;
  void ShowRefusal(const QString& text) override;
  // The preview messages
  bool BoardViewDown() const override { return false; }
  bool GridVisible() const override;
  int GridRowCount() const override;
  int GridCurrentRow() const override;
  void SelectGridRow(int row) override;
  QString GridCell(int column, int row) const override;
  void PreviewCloseRequested() override { launch_->CloseRequested(); }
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
  preview::TPreviewSettings Settings() const;
  preview::TPreviewNames Names() const;
  void Refresh();

  TFormMain& form_;
  std::unique_ptr<preview::TPreviewMessages> messages_;
  std::unique_ptr<preview::TPreviewLaunch> launch_;
  QPoint position_;
};
