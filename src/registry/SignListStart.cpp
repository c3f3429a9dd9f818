/*
 * Finds the sign list a start begins with and guards each save made through SaveSignList.
 * ReadStartSignList fixes the path in Sys, loads the file there or falls back to a one-sign list,
 * and writes that new list only where no unreadable file stands in its place. Results reach the
 * operator through the log and notices of the services passed in.
 */
#include "registry/SignListStart.h"

#include <QDir>
#include <QFileInfo>

#include "link/SerialPorts.h"
#include "platform/FileNames.h"
#include "registry/SignListFile.h"

QString SignListFolder() { return platform::ProgramFolder() + "/Sys"; }

QString SignListPathInSys(const QString& path) { return platform::ProgramFile("Sys/" + platform::FileNamePart(path)); }

TNewSignContext NewSignContextOf(const TLinkSettings& link, const TSignListSettings& settings,
                                 const QStringList& groupNames, const QStringList& machinePorts) {
  TNewSignContext c;
  c.linkMode = link.LinkMode;
  c.multiAddrStartNo = settings.MultiAddrStartNo;
  c.showControler = settings.ShowControler;
  c.firstGroupName = groupNames.isEmpty() ? QString("Group1") : groupNames.first();
  c.serialPort = DefaultSerialPort(machinePorts);
  return c;
}

// The checks run from the list to the disk: an incomplete list is refused before the path is
// looked at, and an unreadable file before anything is written.
TSignListSave SaveSignList(TAppServices& services, TSignList& list, const QString& path, int linkMode,
                           platform::TWriteMode mode) {
  if (list.FirstIncompleteSign(linkMode) >= 0) {
    ShowNotice(services, services.UiText("Message55"));
    return TSignListSave::Incomplete;
  }
  if (SignFileUnreadable(path)) {
    services.WriteLog("", services.UiText("RegistryNotReplaced").arg(path), clRed);
    return TSignListSave::WriteFailed;
  }
  if (!list.Save(path, mode)) {
    services.WriteLog("", services.UiText("Message32") + " " + path, clRed);
    return TSignListSave::WriteFailed;
  }
  return TSignListSave::Saved;
}

void ReportHeldBackSigns(TAppServices& services, const TSignList& list, const QString& path) {
  const QString name = platform::FileNamePart(path);
  // With 3 records held back the message names signs 257 to 259 and the room of 256.
  if (const int records = list.HeldBackRecords(); records > 0)
    services.WriteLog("", services.UiText("RegistryHeldBack")
                              .arg(name)
                              .arg(kMaxSigns + 1)
                              .arg(kMaxSigns + records)
                              .arg(kMaxSigns)
                              .arg(list.HeldBackNames().join(", ")),
                      clRed);
  if (const int part = list.HeldBackPartBytes(); part > 0)
    services.WriteLog("", services.UiText("RegistryPartRecord").arg(name).arg(part), clRed);
}

TStartSignList ReadStartSignList(TAppServices& services, TSignList& list, TSignListSettings& settings, int linkMode,
                                 const std::function<TNewSignContext()>& newSign) {
  // Made first, because the save at the end needs the folder to put a new file in.
  QDir().mkpath(SignListFolder());
  TStartSignList start;
  start.path = SignListPathInSys(settings.SignFilePath);
  settings.SignFilePath = start.path;  // saves go where the list came from, or where it goes
  if (QFileInfo::exists(start.path) && list.Load(start.path)) {
    ReportHeldBackSigns(services, list, start.path);
    start.fromFile = true;
    return start;
  }
  // newSign is called only here, so its defaults are not gathered when a file was loaded.
  list.ResetToDefault(newSign());
  // A list that is there but cannot be read is not replaced by the default one.
  if (SignFileUnreadable(start.path)) {
    services.WriteLog("", services.UiText("RegistryFileUnreadable").arg(start.path) + " (" + SignFileRefusal(start.path) + ")",
                      clRed);
    return start;
  }
  // An incomplete list has already brought up its own notice in SaveSignList, whereas a failed
  // write was only logged there, so just that case gets a notice here.
  if (SaveSignList(services, list, start.path, linkMode, platform::TWriteMode::Plain) == TSignListSave::WriteFailed)
    ShowNotice(services, services.UiText("Message32"));
  return start;
}
