/*
 * Ties the two drive menu commands to their export and read objects, held by reference, so both
 * must outlive the table's use.
 */
#include "upload/UploadCommands.h"

#include "appcore/CommandTable.h"
#include "upload/DriveExport.h"

void InstallDriveCommands(TCommandTable& table, TRemovableDriveExport& driveExport, TRemovableDriveRead& driveRead) {
  table.Install({"mmUSBDrive", "MenuCopyUSBDrive", [&driveExport] { driveExport.Run(); }, {}});
  table.Install({"mmUSBDriveRead", "MenuUSBDriveRead", [&driveRead] { driveRead.Run(); }, {}});
}
