#pragma once
// A run of a board job as the windows see it: stopped, running, or cancelling (the operator's
// cancel stands and the run winds down; a board's restart may still go out). The run owns the
// cancel token the link hands to each of its sends and waits, and tells every change of its state,
// so a window shows the run and never keeps a flag of its own about it.
#include <QObject>

#include "link/CancelToken.h"

class TBoardRun : public QObject {
  Q_OBJECT

 public:
  enum class TState { Stopped, Running, Cancelling };
  Q_ENUM(TState)

  explicit TBoardRun(QObject* parent = nullptr);

  TState State() const { return state_; }
  bool Running() const { return state_ != TState::Stopped; }
  // The token of the run: the link hands it to every send and wait while the run lasts.
  TCancelToken& Cancel() { return cancel_; }
  const TCancelToken& Cancel() const { return cancel_; }

  // From Stopped: a clean token, Running. False (nothing changes) when the run is running already.
  bool Start();
  // The run has ended, whatever ended it.
  void Stop();

  // Running for its lifetime (when the run was stopped at its start).
  class TScope {
   public:
    explicit TScope(TBoardRun& run) : run_(run), started_(run.Start()) {}
    ~TScope() {
      if (started_) run_.Stop();
    }
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;
    bool Started() const { return started_; }

   private:
    TBoardRun& run_;
    bool started_;
  };

 signals:
  void changed(TBoardRun::TState state);

 private:
  void Enter(TState state);

  TState state_ = TState::Stopped;
  TCancelToken cancel_;
};
