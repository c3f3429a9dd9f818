#pragma once
// What a test's grid editing and advanced editor settings refer to, with the values of a new
// install. A test changes a value here; the editing made over it reads the change at its next edit.
#include <QString>

#include "schedule/advanced/AdvancedEditorContext.h"
#include "schedule/ui/GridEditSettings.h"

struct TGridEditValues {
  int FileTypeCount = 5;
  int InfoFileCount = 3;
  int MeasFileCount = 0;
  int SendInforImage = 0;
  int KELMType = 1;
  quint8 MovieMenu = 1;
  quint8 MessageMenu = 1;
  quint8 InforCount = 3;
  bool FlagLimitHoriEffect = false;
  bool FlagLimitVertEffect = false;
  bool ShowFormServerCtl = false;
  bool ShowMessageText = false;
  QString VerInfo1;
  QString ImageFolderName = QStringLiteral("Data/Image");
  QString VideoFolderName = QStringLiteral("Data/Video");

  TGridEditSettings Settings() const {
    return {FileTypeCount,       InfoFileCount,       MeasFileCount,     SendInforImage,  KELMType,
            MovieMenu,           MessageMenu,         InforCount,        FlagLimitHoriEffect,
            FlagLimitVertEffect, ShowFormServerCtl,   ShowMessageText,   VerInfo1,        ImageFolderName,
            VideoFolderName};
  }
};

struct TAdvancedEditorValues {
  bool FlagViewSchTime = true;
  quint8 DivisionEffect = 0;
  TGridEditValues Edit;

  TAdvancedEditorSettings Settings() const { return {FlagViewSchTime, DivisionEffect, Edit.Settings()}; }
};
