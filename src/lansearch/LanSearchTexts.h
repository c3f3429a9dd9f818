#pragma once
// The LAN search window's texts. The window speaks English in a plain OK box and takes nothing
// from the UI text table, in the tool and in the main program alike: its captions and messages
// as the window was designed live here; the messages the program added are rows of the program's
// own texts, of which the window shows the English form. Its log lines are the program's: they
// follow the language in force (the tool's are English).
#include <QString>

#include "appcore/AppServices.h"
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
};

QString LanText(TLanText id);

// A message of the window: the box shows it in the window's English, the log line in the
// language of the program's texts.
struct TLanMessage {
  QString box;
  QString log;
};

// A message as the window was designed: the same text in the box and the log.
TLanMessage DesignedMessage(const QString& text);
// A message the program added (a row of its own texts), with what follows it.
TLanMessage AddedMessage(const TAppServices& services, const char* key, const QString& detail = {});

// The same with the system's failure after the detail, each in its side's language: the box
// names it in English (the program's words for a named failure, else the system's own text where
// that is English, else the program's general words), never in the translation Qt gave.
TLanMessage AddedMessage(const TAppServices& services, const char* key, const QString& detail,
                         const platform::TSystemError& why);

// The message for a refused setting field.
TLanMessage FieldErrorMessage(const TAppServices& services, TLanFieldError error);
QString FieldErrorText(TLanFieldError error);  // its box text

}  // namespace lansearch
