#pragma once
// The upload host with the upload's windows: the movie choice (TFormTransferOption), the drive
// chooser (TFormDriveView) and the drive copy's note, each run through RunDialog or shown in front
// of DialogParent. The main window derives from it; tests' hosts do too and answer the dialogs in
// RunDialog without showing them.
#include <QDialog>

#include "upload/UploadHost.h"

class TAppServices;

class TUploadWindowHost : public TUploadHost {
 public:
  explicit TUploadWindowHost(TAppServices& services) : services_(services) {}

  // Runs a modal dialog and returns its result (tests answer without showing it).
  virtual int RunDialog(QDialog& dialog) { return dialog.exec(); }

  bool ChooseMovies(TScheduleItem* items, int count, const QString& listName) override;
  int PickDrive(const std::vector<platform::TDriveInfo>& drives, bool readTexts) override;
  std::unique_ptr<TWaitNote> ShowWaitNote(const QString& text, QWidget* owner) override;

 private:
  TAppServices& services_;
};
