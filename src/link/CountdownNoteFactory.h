#pragma once
// The note a long connection wait shows: the link asks a factory for one, so that it holds no
// window of its own (the main program gives it the window of link/ui; tests, a recorder).
#include <QString>
#include <functional>
#include <memory>

class TCountdownNote {
 public:
  virtual ~TCountdownNote() = default;
  virtual void SetText(const QString& text) = 0;
};

// Makes a note; onCancel runs when its Cancel button is pressed.
using TCountdownNoteFactory = std::function<std::unique_ptr<TCountdownNote>(std::function<void()> onCancel)>;
