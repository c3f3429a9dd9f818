#pragma once
// The main program's settings the upload, the drive export and the unattended sending read. The
// main window fills one from its INI settings (names are the INI keys) and reads back the fields
// marked "written".
#include <QString>
#include <QStringList>
#include <array>

// One of the three information display sets (TimeSetData.dat): where the clock picture and the
// four text lines of information items stand and which fields they show.
struct TInfoDisplaySet {
  int AnalogOn = 0, AnalogX = 0, AnalogY = 0;
  QString BackgroundFile;  // second and third sets only
  struct TLine {
    int LineOn = 0, LineFont = 0, LineX = 0, LineY = 0;
    std::array<int, 6> SlotCode{};
    std::array<int, 6> SlotColor{};
    int SlotCount = 0;
  };
  std::array<TLine, 4> Lines;
};

struct TUploadFolders {
  // Absolute folders, as the main window's constructor creates them.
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

  // Board and pictures
  int ModuleWidth = 6;
  int ModuleHeight = 2;
  int ProgramType = 24;
  bool FlagRedGrnReverse = false;
  quint8 ChangeColor = 0;
  // Board schedule
  bool FlagViewSchTime = false;
  bool UseSD = false;            // written: set by the compile, the upload and the export
  bool ShowFormServerCtl = false;
  int SvrMsgMaxCnt = 10;
  int PacketKind = 1;            // 0: 512-byte units
  QString BGImageFileName2;      // background pictures of information sets 2 and 3
  QString BGImageFileName32;
  // Transfer
  int FlagSendFileSize = 0;
  int SvrCommRepeat = 3;
  int LanDelayTime = 0;
  bool FlagVersionCheck = false;
  int MessageDirection = 0;
  QStringList ProgramVersionParts{"1", "0", "0", "0"};
  std::array<TInfoDisplaySet, 3> InfoSets;
  QString AnalogFileName;
  // Sign list
  QString SignFilePath = "Default.ssf";
  QString DefaultScheduleName = "Default.pla";
  // Unattended sending
  int ReceiveKind = 1;
  int SvrMsgChkTime = 20;
  int SvrCommReset = 216000;
  bool FlagChangeServerData = false;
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
