#include "registry/BoardRun.h"

TBoardRun::TBoardRun(QObject* parent) : QObject(parent) {
  // The operator's cancel is the run's from then on: it winds down.
  cancel_.OnOperatorCancel([this] {
    if (state_ == TState::Running) Enter(TState::Cancelling);
  });
}

bool TBoardRun::Start() {
  if (state_ != TState::Stopped) return false;
  cancel_.Clear();
  Enter(TState::Running);
  return true;
}

void TBoardRun::Stop() { Enter(TState::Stopped); }

void TBoardRun::Enter(TState state) {
  if (state_ == state) return;
  state_ = state;
  emit changed(state_);
}
