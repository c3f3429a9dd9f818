#pragma once
// What the controller commands and their windows work with: the services, the board link (its
// settings hold the link and frame options the windows change), the sign records, the settings of
// this area and the few main-window actions they trigger (TControlHost).
#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

#include "appcore/AppServices.h"
#include "appcore/TargetSelection.h"
#include "control/HardwareSettings.h"
#include "messages/ConsoleCommands.h"
#include "registry/SignRecord.h"

class QWidget;
class TBoardLink;

// The main program's settings these commands and windows read, and the ones they write (marked):
// references into the settings where they are kept, so a window's OK changes them there.
struct TControlSettings {
  int& ProgramType;
  QStringList& ProgramVersionParts;
  int& DisplayType;          // written by the other-settings window's OK
  int& ColorOder;            // written likewise
  QString& LanguageName;     // written by OK and the language switch
  int& InfoDisplayChoice;    // written by OK (not saved)
  bool& MainFormHide;        // written by the screen show/hide command
  // The information window.
  bool& ShowHomePage;
  QString& ShowTitleLeft;
  QString& LogFolder;
  QString& HomePage;         // the maker's web address of the information window
  // The hardware windows: the divided screen's first port (temperature, MAC), the controller
  // kind (0 or less: no light sensor, the brightness window hides its automatic panel).
  QString& DivPort1;
  int& KELMType;
  QString SysFolderPath;  // the program's Sys folder (LEDModuleNoticeData.dat)
};

// What the commands ask of the main window (its windows' modal runs are control/ui's
// TControlWindowHost). TFormMain implements it; every member has a harmless default, so tests
// override what they look at. An owner is the window a command runs from, passed through.
class TControlHost {
 public:
  virtual ~TControlHost() = default;
  // The end of a reset: the board screen view and the preview end, the edit panel is enabled.
  virtual void EndBoardViewAndPreview() {}
  // The program's language, switched now through the main window (which asks before an unsaved
  // schedule goes); false when it did not switch.
  virtual bool ChangeLanguage(const QString& languageName) { return false; }
  // The main window's board memory panel, in the present language.
  virtual void ShowMemoryUsage() {}
  // The colour dialog (false when cancelled).
  virtual bool ChooseColour(QColor* colour) { return false; }
  // Opens a web address with the desktop's program for it.
  virtual void OpenWebAddress(const QString& address) {}
  // The console's link set-up: the sign list in sign-list mode, else the link settings window.
  virtual void OpenLinkSetup(QWidget* owner) {}
  // The board size and colour depth window.
  virtual void OpenBoardSizeWindow(QWidget* owner) {}
  // The board size window: where the program's size and depth settings are; the question before the open
  // schedule is replaced by a new one (false: the operator keeps it, nothing changes); and the
  // program rebuilt for new values (settings, console sections, new schedule, board panels,
  // captions).
  virtual TBoardSizeSource BoardSize() const {
    static const TBoardSizeHome defaults;
    return defaults.Source();
  }
  virtual bool ConfirmScheduleReplace() { return true; }
  virtual void ApplyBoardSize(const TBoardSizeSettings& values) {}
  // What the console is laid out from (the board size after that window, among others), read
  // from the settings' homes at each call.
  virtual TConsoleSettings ConsoleSettings() const {
    static const TConsoleSettingsHome defaults;
    return defaults;
  }
};

struct TControlContext {
  TAppServices& services;
  TBoardLink& link;
  std::vector<TSignRecord>& signs;
  TControlSettings& settings;
  TControlHost& host;
  // The main window's target: the windows copy its entries and choice, and a command's Choose
  // of it is taken as the operator's own choice in the main window.
  TTargetSelection& target;
};
