#pragma once
// The drive a drive command works on: a removable drive with a medium is taken at once; only when
// there is none does the operator pick one of the removable drives (through the host: the drive
// chooser of upload/ui). Fixed disks are never offered, so a board file set never lands on the
// machine's own disks by mistake.
#include <QString>
#include <functional>
#include <vector>

#include "platform/RemovableDrives.h"

class TAppServices;
class TUploadHost;

using TDriveLister = std::function<std::vector<platform::TDriveInfo>()>;

// The drive's root folder, or an empty text when there is none or the operator cancelled; "There
// is no removable disk." is shown when there is none.
QString ChooseDrive(TAppServices& services, TUploadHost& host, const TDriveLister& lister, bool readTexts);
