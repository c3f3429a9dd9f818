#include "upload/ui/UploadWindowHost.h"

#include "upload/ui/FormDriveView.h"
#include "upload/ui/FormTransferOption.h"

bool TUploadWindowHost::ChooseMovies(TScheduleItem* items, int count, const QString& listName) {
  TFormTransferOption dialog(services_, listName, DialogParent());
  dialog.SetScheduleItems(items, count);
  return RunDialog(dialog) != 2;
}

int TUploadWindowHost::PickDrive(const std::vector<platform::TDriveInfo>& drives, bool readTexts) {
  TFormDriveView dialog(services_, readTexts, DialogParent());
  dialog.Candidates = drives;
  dialog.FillDriveList();
  if (RunDialog(dialog) != 1) return -1;
  return dialog.ChosenIndex();
}
