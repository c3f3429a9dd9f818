#pragma once
// The message console's sends as a run: a single send of the section on show, or a repeat of the
// tab's sections pass after pass. The run has a state the window shows (changed), the cancel token
// of its walk (the commands hand it out at BeginSend; the operator's stop and the console's close
// cancel it) and its pauses, which wait on the event loop. Also the memory commands ('K', 'L',
// 'O') and the page count the board takes. No widgets: what the run needs of the window it asks
// through TConsoleView, each time it needs it.
#include <QObject>

#include "appcore/AppServices.h"
#include "link/CancelToken.h"
#include "messages/ConsoleCommands.h"
#include "messages/ConsoleDocument.h"

// What a send asks of the window that shows the console, at the moment it asks: the operator may
// turn to the other tab, or choose another section, while a repeat runs.
class TConsoleView {
 public:
  virtual ~TConsoleView() = default;
  // The emergency tab is in front (any other tab sends normal messages).
  virtual bool EmergencyOnShow() const = 0;
  // The section the tab's buttons chose, -1 when none is.
  virtual int SectionChosen(bool emergency) const = 0;
  // The page the normal tab's list chose, -1 when none is.
  virtual int PageChosen() const = 0;
  // The display control the tab shows.
  virtual int DisplayControlOnShow(bool emergency) const = 0;
  // Whether the tab's text background colour field is enabled.
  virtual bool BackgroundOnShow(bool emergency) const = 0;
  // The tab's controls into a section of the block, and the tab's text as its section file keeps it.
  virtual void StoreTab(bool emergency, TConsoleMessageParams& into) const = 0;
  virtual QString TextOnShow(bool emergency) const = 0;
  // What the operator changed on the tab is in the block and its file now.
  virtual void EditsKept(bool emergency) = 0;
  // The pauses' edits: ms between the sections of a page, x 100 ms between passes.
  virtual QString SectionPauseText() const = 0;
  virtual QString CyclePauseText() const = 0;
  virtual TTargetChoice Target() const = 0;
};

enum class TConsoleRunState {
  Stopped,
  Running,
  Stopping,  // stopped by the operator (or the console closing); the run ends at its next test
};

// The three memory commands by their buttons: 'K' clears a page (item 0: all), 'L' registers the
// page count (item + 1), 'O' chooses the background image (item 0: none).
enum class TConsoleMemoryCommand { ClearMessages, RegisterPages, ChooseBackground };

class TConsoleSession : public QObject {
  Q_OBJECT
 public:
  TConsoleSession(TConsoleDocument& document, TConsoleView& view, TConsoleCommands& commands,
                  TAppServices& services);

  TConsoleRunState State() const { return state_; }
  // A repeat runs and no stop was asked.
  bool Repeating() const { return state_ == TConsoleRunState::Running && repeat_; }

  // Runs a single send (repeat false) or a repeat to its end: a section refused, the removable
  // drive, the stop or a cancel of the walk ends it. False, with nothing sent, while a send runs.
  bool Send(bool repeat);
  // The operator's stop of a running send: its token is cancelled, the run ends at its next test.
  void Stop();

  // What a memory command came to: the page count a board took is the count listed now
  // (pagesRegistered), and the normal section on show may have been reset with its page.
  struct TMemoryEnd {
    bool pagesRegistered = false;
    bool shownPageReset = false;
  };
  // One memory command to the target with the item chosen in its list.
  TMemoryEnd SendMemoryCommand(TConsoleMemoryCommand command, int item, const TWalkControls& controls);

 signals:
  void changed();  // the state

 private:
  enum class TPassEnd { Done, Refused, DriveSaved };
  TPassEnd RunPass();
  bool SpeedAccepted(const QString& speed);
  int SectionPause() const;
  int CyclePause() const;
  void SetState(TConsoleRunState state);

  TConsoleDocument& document_;
  TConsoleView& view_;
  TConsoleCommands& commands_;
  TAppServices& services_;
  TConsoleRunState state_ = TConsoleRunState::Stopped;
  bool repeat_ = false;
  const TCancelToken* cancel_ = nullptr;  // the running send's, its walk's
};
