#pragma once
// The upload's rows of the command table: the drive commands of the online menu (mmUSBDrive,
// mmUSBDriveRead). Installed once the drive commands exist (after the sign list has been read);
// before that the items run nothing.
class TCommandTable;
class TRemovableDriveExport;
class TRemovableDriveRead;

void InstallDriveCommands(TCommandTable& table, TRemovableDriveExport& driveExport, TRemovableDriveRead& driveRead);
