#pragma once
// What the in-place editing of a schedule grid reads besides the schedule's own settings: the
// switches of the kind list, the effect limits, the general-message modes and the board model.
// References into the settings where they are kept, read at each edit, so that a change (the menu
// set-up, the model a board reports) is what the next edit sees.
#include <QString>

#include "appcore/AppServices.h"
#include "appcore/BoardGeometry.h"
#include "schedule/ScheduleModel.h"

struct TGridEditSettings {
  const int& FileTypeCount;   // kinds below it may be offered
  const int& InfoFileCount;   // information kinds from kind 20
  const int& MeasFileCount;   // measurement kinds from kind 25
  const int& SendInforImage;  // 1 or more: no kind from 5 on
  const int& KELMType;        // 0 keeps the video kind out
  const quint8& MovieMenu;    // menu set-up byte 15: movie items allowed
  const quint8& MessageMenu;  // byte 16: general messages allowed
  const quint8& InforCount;   // byte 17: information texts offered (0 to 3)
  const bool& FlagLimitHoriEffect;  // both set: no Shift; this one alone: Shift moves up
  const bool& FlagLimitVertEffect;
  const bool& ShowFormServerCtl;  // general messages come from server data text files
  const bool& ShowMessageText;    // the general-message choice asks create / open / none
  const QString& VerInfo1;        // board model of the last specification reply
  const QString& ImageFolderName;  // as the folder messages name them ("Data/Image")
  const QString& VideoFolderName;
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
