#pragma once
// Controller commands against simulated boards on 127.0.0.1: a link with short waits in its own
// program folder, sign records that point at simulators, a recording main-window host, and the
// lines and boxes the commands left.
#include <QDir>
#include <functional>
#include <memory>
#include <vector>

#include "BoardSim.h"
#include "control/ControlContext.h"
#include "control/ui/ControlWindowHost.h"
#include "link/BoardLink.h"
#include "messages/ConsoleValuesHome.h"
#include "support/ProgramFolderTest.h"
#include "support/TestServices.h"

class TRecordingControlHost : public TControlWindowHost {
 public:
  void EndBoardViewAndPreview() override { ++viewsEnded; }
  bool ChangeLanguage(const QString& name) override {
    languages << name;
    return languageAccepted;
  }
  void ShowMemoryUsage() override { ++memoryShown; }
  int RunDialog(QDialog& dialog) override {
    dialogs << dialog.metaObject()->className();
    return onDialog ? onDialog(dialog) : dialog.result();
  }
  bool ChooseColour(QColor* colour) override {
    if (!dialogColour.isValid()) return false;
    *colour = dialogColour;
    return true;
  }
  void OpenWebAddress(const QString& address) override { webAddresses << address; }
  void OpenLinkSetup(QWidget*) override { ++linkSetups; }
  void OpenBoardSizeWindow(QWidget*) override { ++boardSizeWindows; }
  TConsoleSettings ConsoleSettings() const override { return console; }
  TBoardSizeSource BoardSize() const override { return boardSize.Source(); }
  bool ConfirmScheduleReplace() override {
    ++scheduleQuestions;
    return replaceSchedule;
  }
  void ApplyBoardSize(const TBoardSizeSettings& values) override { applied.push_back(values); }

  QStringList dialogs;                      // class names of the modal windows run
  std::function<int(QDialog&)> onDialog;    // what a modal window does (default: its result)
  int viewsEnded = 0;
  QStringList languages;
  bool languageAccepted = true;
  int memoryShown = 0;
  QColor dialogColour;  // invalid: the dialog is cancelled
  QStringList webAddresses;
  int linkSetups = 0, boardSizeWindows = 0;
  TConsoleSettingsHome console;
  TConsoleValuesHome consoleValues;  // the settings the consoles write their pauses and page counts to
  TBoardSizeHome boardSize;
  bool replaceSchedule = true;
  int scheduleQuestions = 0;
  std::vector<TBoardSizeSettings> applied;
};

class TControlTest : public TProgramFolderTest {
 protected:
  void SetUp() override;

  // A board listening for the program's TCP client.
  TBoardSim& NewSim();
  // A sign record of a board on 127.0.0.1.
  static TSignRecord Sign(const QString& name, const QString& group, int port, const QString& number = "01",
                          int linkKind = ckTcpClient);
  // Sign-list mode over these records; the main window's target holds their entries, the first chosen.
  void UseSigns(const std::vector<TSignRecord>& records);
  // Single-board mode on the simulator's TCP port.
  void UseSingleBoard(TBoardSim& sim, int address = 1);
  // The link settings' TCP client on the simulator's port; the mode and the address stay.
  void PointLinkAt(TBoardSim& sim);
  // The combo choice of an entry by its text (a group or a sign name).
  TTargetChoice Choice(const QString& entry) const;
  TControlContext Context() { return {services_, link_, signs_, settings_, host_, target_}; }

  // Lines about one board whose message starts with start.
  std::vector<TLoggedLine> LinesOf(const QString& prefix, const QString& start) const;
  // The data of every request of a command the simulator received, as hexadecimal text.
  static QStringList Requests(const TBoardSim& sim, uint8_t command);
  // The parameter block the commands write.
  QByteArray ParamBlock() const { return ReadFile("Memory/Write/param000.set"); }

  TTestServices services_;
  TBoardLink link_{services_};
  std::vector<TSignRecord> signs_;
  // What the main program's settings would hold; the commands see it through settings_.
  struct {
    int programType = 24;
    QStringList versionParts{"1", "0", "0", "0"};
    int displayType = 0, colorOder = 0, infoDisplayChoice = 0;
    QString languageName;
    bool mainFormHide = false, showHomePage = false;
    QString showTitleLeft, logFolder = "Log", homePage, divPort1;
    int kelmType = 1;
  } stored_;
  TControlSettings settings_{stored_.programType,  stored_.versionParts,      stored_.displayType,
                             stored_.colorOder,    stored_.languageName,      stored_.infoDisplayChoice,
                             stored_.mainFormHide, stored_.showHomePage,      stored_.showTitleLeft,
                             stored_.logFolder,    stored_.homePage,          stored_.divPort1,
                             stored_.kelmType,     QString()};
  TRecordingControlHost host_;
  TTargetSelection target_;         // the main window's target
  std::vector<int> copiedChoices_;  // its entry each time a command's Choose changed it
  std::vector<std::unique_ptr<TBoardSim>> sims_;
};

// Hexadecimal text of bytes, "24 10 07".
QString HexBytes(std::span<const uint8_t> bytes);

quint16 FreeTcpPort();
