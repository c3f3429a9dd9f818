#pragma once
// What a command takes from the window it starts on: the target combo's choice, and the window's
// own controls that the command switches off while it runs.
#include <QString>
#include <functional>

// A target combo's choice as a command takes it: its selected index (-1 for none) and its text.
struct TTargetChoice {
  int index = -1;
  QString text;
};

// The caller's own controls around a command: disable runs once the target is resolved, enable
// when the command is over. A target box that ends the command first runs neither.
struct TWalkControls {
  std::function<void()> disable;
  std::function<void()> enable;
};
