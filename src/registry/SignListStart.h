#pragma once
// The sign list as a start reads it and a save writes it, apart from its window: the records are
// the workbench's, and the window is made only when the operator or a command first needs it.
#include <QString>
#include <QStringList>
#include <functional>

#include "appcore/AppServices.h"
#include "platform/WriteMode.h"
#include "registry/SignList.h"
#include "registry/SignListSettings.h"

enum class TSignListSave { Saved, Incomplete, WriteFailed };

// The Sys folder, and the file of path's name in it (a list always lives there).
QString SignListFolder();
QString SignListPathInSys(const QString& path);

// What a new sign takes from the settings; its port is the first of machinePorts.
TNewSignContext NewSignContextOf(const TLinkSettings& link, const TSignListSettings& settings,
                                 const QStringList& groupNames, const QStringList& machinePorts);

// Writes list to path. Refused with the Message55 notice while a sign lacks a required field, and
// never over a file that is there but cannot be read (it may hold signs the operator still wants);
// a refusal or a failed write is logged.
TSignListSave SaveSignList(TAppServices& services, TSignList& list, const QString& path, int linkMode,
                           platform::TWriteMode mode = platform::TWriteMode::Whole);

// Logs the signs beyond the list's room, and a part record, that the load of path held back.
void ReportHeldBackSigns(TAppServices& services, const TSignList& list, const QString& path);

struct TStartSignList {
  bool fromFile = false;  // read from path; otherwise the new one-sign list
  QString path;           // the list's file in Sys, now settings.SignFilePath
};

// The list a start begins with: the current file from Sys, or a new one-sign list (newSign gives
// its defaults), which is written plainly as it holds nothing the operator made.
TStartSignList ReadStartSignList(TAppServices& services, TSignList& list, TSignListSettings& settings, int linkMode,
                                 const std::function<TNewSignContext()>& newSign);
