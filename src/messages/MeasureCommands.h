#pragma once
// What the measurement text window asks of the rest of the program: the send of its frame to the
// boards of its target choice (the controller commands area implements it, on the board job
// runner). No widgets, so the window walks no boards and knows no link.
#include <QByteArray>

#include "appcore/TargetChoice.h"

class TMeasureCommands {
 public:
  virtual ~TMeasureCommands() = default;
  // The frame of command 0x97 (payload) to the boards of choice, one result line a board; in
  // removable-drive mode one line and nothing sent. A cancel of a connection wait ends the send.
  virtual void SendMeasureTexts(const TTargetChoice& choice, const QByteArray& payload) {}
};
