/*
 * Takes the first removable drive that has both a medium and a root folder, in the order the
 * lister gives them, without asking. A lister passed in replaces the platform's own search. An
 * empty result means there is no drive to work on, so callers stop there.
 */
#include "upload/DriveChoice.h"

#include "appcore/AppServices.h"
#include "upload/UploadHost.h"

namespace {

void NoDriveBox(TAppServices& services) {
  ShowNotice(services, services.UiText("Message80"));
}

}  // namespace

QString ChooseDrive(TAppServices& services, TUploadHost& host, const TDriveLister& lister, bool readTexts) {
  const std::vector<platform::TDriveInfo> drives = lister ? lister() : platform::RemovableDrives();
  for (const platform::TDriveInfo& d : drives)
    if (d.hasMedium && !d.root.isEmpty()) return d.root;
  if (drives.empty()) {
    NoDriveBox(services);
    return {};
  }
  const int index = host.PickDrive(drives, readTexts);
  // An index outside the list, such as -1, counts as cancelled and ends without a notice.
  if (index < 0 || index >= static_cast<int>(drives.size())) return {};
  const platform::TDriveInfo& chosen = drives[static_cast<size_t>(index)];
  // A card reader without its card cannot be written to or read.
  if (!chosen.hasMedium || chosen.root.isEmpty()) {
    NoDriveBox(services);
    return {};
  }
  return chosen.root;
}
