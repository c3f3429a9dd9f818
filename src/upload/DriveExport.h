#pragma once
// Boards that keep their files on an SD memory can be loaded from a drive: the export copies the
// board file set (the schedules' item files, the board schedules, the parameter block and the
// font) flat into the drive's root, each file whole and the schedules last; the read-back takes
// such a drive's files into the program's folders and opens its board schedule as "ReadSch.pla".
#include <QString>
#include <memory>
#include <vector>

#include "link/TransferProgressView.h"
#include "upload/DriveChoice.h"
#include "upload/ScheduleUpload.h"
#include "upload/UploadHost.h"

// Extensions of item files (".dat", ".img", ... ".wmv") and of the files every export carries
// (".pla", ".bgp", ".set", ".fnt"), compared in lower case.
bool IsItemFileExtension(const QString& lowerExt);
bool IsBoardSetExtension(const QString& lowerExt);

// The transfer window (the link's, with the total bar only) and the "please wait" note (the
// host's) of a drive copy.
class TDriveCopyProgress {
 public:
  void Open(const TUploadContext& context, QWidget* parent, const QString& messageKey, int total,
            const QString& name = QStringLiteral("SD Memory Data"));
  void Step(const QString& name, int copied, int total);
  void Finish(int total);
  void Close();
  ~TDriveCopyProgress();

 private:
  std::unique_ptr<TTransferProgressView> view_;
  std::unique_ptr<TWaitNote> note_;
  QString name_;  // the name the window shows
};

class TRemovableDriveExport {
 public:
  TRemovableDriveExport(TUploadContext context, TDriveLister lister = {});

  // mmUSBDriveClick: save (and so compile, in the SD form), choose the drive, copy. True when every
  // file copied.
  bool Run();
  // A list its caller has just compiled in the SD form (the set-up window's upload in drive mode):
  // the drive gets that list's file set; nothing is saved first, so the main window's grid
  // overwrites no file.
  bool RunCompiledList(const QString& listPath);
  // The files of the write folder that go to a drive for these items; copied into root when copy
  // (the copying stops at the first file that fails).
  int CopyFileSetToDrive(const QString& root, const std::vector<TScheduleItem>& items, bool copy);
  // Those files in the order they are copied: the item files, the parameter block and the font,
  // the board schedules last, so that a schedule reaches the drive only after what it names.
  QStringList DriveFileSet(const std::vector<TScheduleItem>& items) const;
  // Whether name is the board file of one of the items (exact letter case).
  bool FileUsedBySchedule(const QString& name, const std::vector<TScheduleItem>& items) const;
  // The first of names (files of the write folder) the drive at root has no room for, each copy
  // written whole beside the file it replaces; empty when all fit or the drive tells nothing.
  QString FirstFileWithoutRoom(const QString& root, const QStringList& names) const;

 private:
  // Chooses the drive and copies the file sets of the two lists (either may be empty). A file
  // that does not fit copies nothing; one that fails ends the copying. Both end in a red box
  // naming the file.
  bool CopyLists(const QString& mainPath, const QString& backgroundPath, const QString& listName);
  std::vector<TScheduleItem> ItemsOfLists(const QString& mainPath, const QString& backgroundPath);
  // The room check, then the copy under the progress window; false when a file did not go.
  bool CopyToDrive(const QString& root, const QStringList& names);
  bool CopyNamesToDrive(const QString& root, const QStringList& names);
  void ShowCopyFailure();

  TUploadContext c_;
  TDriveLister lister_;
  TDriveCopyProgress progress_;
  int copied_ = 0, total_ = 0;
  QString failedName_, failedReason_;  // the file that did not go and why ("" when it had no room)
};

class TRemovableDriveRead {
 public:
  TRemovableDriveRead(TUploadContext context, TDriveLister lister = {});

  // mmUSBDriveReadClick. True when the drive's files were read (the steps that follow report
  // their own failures in the log).
  bool Run();
  // The files of root's own folder (not its subfolders) that qualify; copied on when copy.
  int CopyDriveToReadFolder(const QString& root, bool copy, bool overwrite);
  // Files of the drive that would replace one of the program's own files with other contents.
  QStringList ConflictingFiles(const QString& root) const;
  // The drive's board schedule last read was in the SD-memory form (its records name their files).
  bool ReadSdForm = false;

 private:
  QString TargetFolderOf(const QString& lowerExt) const;
  void TakeParameterBlock();
  void TakeBoardSchedules();

  TUploadContext c_;
  TDriveLister lister_;
  TDriveCopyProgress progress_;
  int copied_ = 0, total_ = 0;
};

// A board schedule read back (from a drive, or fetched from a board) becomes the open list: it is
// written as ReadSch.pla in the playlist folder and opened in place of the open schedule, which
// the caller has let go. False when it could not be written or opened (logged).
inline constexpr char kReadScheduleName[] = "ReadSch.pla";
bool OpenReadSchedule(TUploadContext& context, const std::vector<TScheduleItem>& items, bool markSaved);

// Bytes 1, 2 of a parameter block as a board size; false when no board has that size.
bool BoardSizeOfParams(const QByteArray& params, int* width, int* height);
// The settings of a parameter block: module size, brightness percentages, their start hours.
TBoardParamSettings ParamSettingsOf(const QByteArray& params, TBoardParamSettings base);
