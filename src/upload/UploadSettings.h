#pragma once
// The upload's section of the main settings (names are the INI keys): what the upload, the drive
// export and the unattended sending read, UseSD among them (the operator's: a run takes its SD form
// from it and from what its boards say, and never writes it). The board, the link, the sign list and the schedule sections they also read come beside
// it in TUploadContext.
#include <QString>
#include <QStringList>
#include <array>

#include "appcore/BoardGeometry.h"
#include "messages/DisplaySettings.h"
#include "schedule/ScheduleModel.h"

struct TUploadFolders {
  // Absolute folders, as the main window's constructor creates them (not keys: set once).
  QString program;    // AppDir without the trailing separator
  QString image;      // Data/Image
  QString video;      // Data/Video
  QString playlist;   // Data/Playlist
  QString sys;        // Sys
  QString backup;     // Sys/Backup
  QString write;      // Memory/Write
  QString read;       // Memory/Read

  void SetUnder(const QString& programFolder);
};

struct TUploadSettings {
  TUploadFolders folders;

  // Board schedule
  bool FlagViewSchTime = false;
  bool UseSD = false;            // the operator's SD-memory form (the sign set-up window)
  bool ShowFormServerCtl = false;
  int PacketKind = 1;            // 0: 512-byte units
  // Transfer
  int FlagSendFileSize = 0;
  int SvrCommRepeat = 3;
  int LanDelayTime = 0;
  // Unattended sending
  int ReceiveKind = 1;
  int SvrMsgChkTime = 20;
  int SvrCommReset = 216000;
  bool FlagChangeServerData = false;
  QString DataFile;        // the server data file of ReceiveKind 0 and 2
  QString DataTimes[10];   // keys DataTime, DataTime2 ... DataTime10: [0] is the DataFile's stamp
                           // ("yyyymmddhhnnss") last sent to every board; the others stay as stored
};

// The sections the compile and the file set upload read, by reference: their own, the board's, the
// schedule's (SvrMsgMaxCnt, DefaultScheduleName) and the information sets of the display settings.
struct TUploadSections {
  TUploadSettings& settings;
  const TBoardGeometry& board;
  const TScheduleSettings& schedule;
  const TTimeSetSettings& timeSet;
};

inline void TUploadFolders::SetUnder(const QString& programFolder) {
  program = programFolder;
  image = programFolder + "/Data/Image";
  video = programFolder + "/Data/Video";
  playlist = programFolder + "/Data/Playlist";
  sys = programFolder + "/Sys";
  backup = programFolder + "/Sys/Backup";
  write = programFolder + "/Memory/Write";
  read = programFolder + "/Memory/Read";
}
