#pragma once
// The LAN search window's own texts. The window speaks English in a plain OK box and takes nothing
// from the UI text table, in the tool and in the main program alike; all of its texts live here.
#include <QString>

#include "lansearch/LanRecords.h"

namespace lansearch {

enum class TLanText {
  ToolCaption,        // "KELMNet Setting Program" (the version follows)
  WindowCaption,      // the main program's window
  BoardList,
  Name,
  ComModeTitle,
  ComModeStatic,
  ComModeDhcp,
  LocalIp,
  Port,
  SubnetMask,
  Gateway,
  OperationModeTitle,
  OperationModeTitleMain,
  OperationClient,
  OperationServer,
  ServerIp,
  Searching,
  SearchingMain,
  Setting,
  SettingMain,
  Add,
  Reset,
  Exit,
  MacAddress,
  DirectIp,
  AlreadyRunning,
  InformationCaption,
  WrongDirectAddress,
  WrongDirectPort,
  HostNotFound,
  NoBoardChosen,
  SettingsNotSaved,
  SocketNotBound,
  LinkNotOpened,
  NoAnswer,
  NotSent,
  SettingsUnreadable,
};

QString LanText(TLanText id);

// The message for a refused setting field.
QString FieldErrorText(TLanFieldError error);

}  // namespace lansearch
