#pragma once
// What the console's commands page asks of the rest of the program: the controller commands (the
// controller commands area implements them) and the link set-up and board size windows. Every
// member has a harmless default.
#include <QStringList>
#include <array>
#include <cstdint>

#include "appcore/TargetChoice.h"
#include "link/CancelToken.h"
#include "messages/DisplaySettings.h"

class QWidget;

// The signal output combos' 31 items: "None", "On", "Off", then durations in steps of 100 ms.
QStringList SignalOutputItems();
// The value and mode bytes of one output from its combo's selected index (-1: a typed text).
std::array<uint8_t, 2> SignalOutputBytes(int comboIndex);
// SetOutputs' 4 bytes from the two combos.
std::array<uint8_t, 4> SignalOutputsPayload(int output1Index, int output2Index);

// What the consoles read of the settings: read-only references into their homes, read when a
// console uses them (TConsoleCommands::Settings), so a board size the board size window changed is
// what the console lays itself out from next. The values a console changes are TConsoleValues.
struct TConsoleSettings {
  const int& MultiComm;      // 1 sign-list mode, 2 divided screen
  const bool& SaveControl;   // EntInfo: the storage control group is shown
  const int &ModuleWidth, &ModuleHeight;
  const int &SmlBoardWidth, &SmlBoardHeight;
  const quint8& PreviewZoom;  // 0 is taken as 1
  // The message pages and their sending.
  const int& ShowKelmProtoclTest;  // not 0: the repeat controls; 2: the repeat sends every normal page
  const bool& FlagRedGrnReverse;
  const QStringList &EffectNames, &DirectionNames;  // the main window's name tables
  QString NoEffect;                                  // the "no effect" text of the exit lists
  const QStringList &SpeedChoiceTexts, &StayChoiceTexts;
  QString SysFolder;  // where the section text files are (no trailing '/')
};

// The same values held for the references to refer to, where no settings are (a console's
// default commands, tests).
struct TConsoleSettingsHome {
  int MultiComm = 0;
  bool SaveControl = false;
  int ModuleWidth = 6, ModuleHeight = 2;
  int SmlBoardWidth = 0, SmlBoardHeight = 0;
  quint8 PreviewZoom = 1;
  int ShowKelmProtoclTest = 0;
  bool FlagRedGrnReverse = false;
  QStringList EffectNames, DirectionNames;
  QString NoEffect;
  QStringList SpeedChoiceTexts, StayChoiceTexts;
  QString SysFolder;
  operator TConsoleSettings() const {
    return {MultiComm,   SaveControl,    ModuleWidth,    ModuleHeight,     SmlBoardWidth,    SmlBoardHeight,
            PreviewZoom, ShowKelmProtoclTest, FlagRedGrnReverse, EffectNames, DirectionNames, NoEffect,
            SpeedChoiceTexts, StayChoiceTexts, SysFolder};
  }
};

// The values a console changes, by reference to their one home in the program's settings (USER
// SendingDelay and SendingCycle, the schedule's SvrMsgMaxCnt, MessageCount): the console writes
// them there as it takes them, nothing is handed back.
struct TConsoleValues {
  int& SendingDelay;  // ms between the sections of a repeat (taken from its edit at each send)
  int& SendingCycle;  // x 100 ms between the passes of a repeat (likewise)
  int& SvrMsgMaxCnt;  // normal pages listed (set by the page count command)
  int& MessageCount;  // page count last registered (likewise)
};

// One section as the console sends it: the message kind, its page and section, its stored
// parameters and whether the tab's background colour field is enabled.
struct TConsoleMessage {
  bool emergency = false;
  int page = 0;
  int section = 0;
  TConsoleMessageParams params;
  bool backgroundEnabled = true;
};

enum class TConsoleSendResult {
  Sent,            // the targets were served (each result is logged)
  TargetRefused,   // the chosen sign is not set up: its box was shown, nothing sent
  TooLong,         // the record does not fit one frame: its box was shown, nothing sent
  DriveSaved,      // removable-drive mode: logged, nothing sent
};

class TConsoleCommands {
 public:
  virtual ~TConsoleCommands() = default;
  // What the consoles read of the settings, from their homes at each call.
  virtual TConsoleSettings Settings() const {
    static const TConsoleSettingsHome defaults;
    return defaults;
  }
  virtual void PowerOn(const TTargetChoice& target, const TWalkControls& controls) {}
  virtual void PowerOff(const TTargetChoice& target, const TWalkControls& controls) {}
  // The PC clock is taken when the call is made.
  virtual void SetClock(const TTargetChoice& target, const TWalkControls& controls) {}
  virtual void ReadClock(const TTargetChoice& target, const TWalkControls& controls) {}
  virtual void MemoryControl(const TTargetChoice& target, bool ramToRom, const TWalkControls& controls) {}
  virtual void SetOutputs(const TTargetChoice& target, const std::array<uint8_t, 4>& payload,
                          const TWalkControls& controls) {}
  // The sign list (sign-list mode) or the link settings window, modal over owner.
  virtual void OpenLinkSetup(QWidget* owner) {}
  // The board size and colour depth window, modal over owner; the console then lays its board out
  // again from Settings().
  virtual void OpenBoardSize(QWidget* owner) {}

  // LinkMode 2: the removable drive takes the sends, nothing goes to a board.
  virtual bool DriveMode() const { return false; }

  // ---- The message sends
  // A whole send (every pass of a repeat, its pauses included) is a walk: it holds the walk-busy
  // state, so the data-file watch and the daily job wait for its end, and it brings a cancel token
  // of its own, fresh, which every send and wait of it takes and which lives until EndSend. The
  // operator's stop (a repeat's stop, the console closing) is CancelSend: the token is cancelled,
  // the waits wake and the running send ends at its next test.
  virtual const TCancelToken& BeginSend() {
    ownRun_.Clear();
    return ownRun_;
  }
  virtual void EndSend() {}
  virtual void CancelSend() { ownRun_.Cancel(TCancelSource::Operator); }
  // Pauses on the event loop: one that lasts, and one that a new reply or the cancel ends early
  // (the last send's reply does not count).
  virtual void Delay(int milliseconds) {}
  virtual void WaitForReply(int milliseconds) {}
  // Builds the section's record (0x94 or 0x95) and sends it to the target. The single board's
  // link is opened by the first send of a page and stays open for its other sections.
  virtual TConsoleSendResult SendMessage(const TTargetChoice& target, const TConsoleMessage& message) {
    return TConsoleSendResult::Sent;
  }
  // The page's last section has gone: the single board's link the page opened is closed.
  virtual void EndPage() {}
  // One short memory command ('K', 'L', 'O') with its data byte to the target, one result line a
  // board, labelled with the text of labelKey. -1 when the target was refused (its box was shown),
  // else the number of boards that acknowledged it.
  virtual int SendMemoryCommand(const TTargetChoice& target, uint8_t command, uint8_t data, const QString& labelKey,
                                const TWalkControls& controls) {
    return 0;
  }
  // ---- The generation-3 console
  // The tab's record ('T' or 'S') from its stored values, to the target, one board at a time.
  virtual TConsoleSendResult SendEntMessage(const TTargetChoice& target, const TEntInfoSettings& info,
                                            bool emergency) {
    return TConsoleSendResult::Sent;
  }
  // The service commands to the single board over the link that is open.
  virtual void SendCommCheckTime(uint8_t seconds) {}
  virtual void SendFndText(const std::array<uint8_t, 4>& bytes) {}
  virtual void SendUserFonts() {}

 private:
  TCancelToken ownRun_;  // the harmless default's run
};
