#pragma once
// What the in-place editing of a schedule grid reads besides the schedule's own settings: the
// switches of the kind list, the effect limits, the general-message modes and the board model.
// The owner keeps one; the editing holds it by reference and never keeps a copy.
#include <QString>

#include "appcore/AppServices.h"
#include "appcore/BoardGeometry.h"
#include "schedule/ScheduleModel.h"

struct TGridEditSettings {
  int FileTypeCount = 5;   // kinds below it may be offered
  int InfoFileCount = 3;   // information kinds from kind 20
  int MeasFileCount = 0;   // measurement kinds from kind 25
  int SendInforImage = 0;  // 1 or more: no kind from 5 on
  int KELMType = 1;        // 0 keeps the video kind out
  int MovieMenu = 1;       // menu set-up byte 15: movie items allowed
  int MessageMenu = 1;     // byte 16: general messages allowed
  int InforCount = 3;      // byte 17: information texts offered (0 to 3)
  bool FlagLimitHoriEffect = false;  // both set: no Shift; this one alone: Shift moves up
  bool FlagLimitVertEffect = false;
  bool ShowFormServerCtl = false;  // general messages come from server data text files
  bool ShowMessageText = false;    // the general-message choice asks create / open / none
  QString VerInfo1;                // board model of the last specification reply
  QString DataFolder;              // absolute: the program folder's Data
  QString ImageFolderName = QStringLiteral("Data/Image");  // as the folder messages name them
  QString VideoFolderName = QStringLiteral("Data/Video");
};

// Everything the editing of one grid works with, by reference.
struct TGridEditContext {
  TAppServices& services;
  TScheduleHost& host;
  TScheduleEditors& editors;
  const TGridEditSettings& edit;
  const TScheduleSettings& settings;
  const TBoardGeometry& board;
  const TScheduleNames& names;
};
