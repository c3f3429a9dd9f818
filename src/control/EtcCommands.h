#pragma once
// The commands of the other-settings window: the LED module type (0x49) with its copy in the
// parameter block, the board address (0x88), the system information display (0x8E, read or set,
// then block byte 24), the deletion of memory files (0x48), showing or hiding the screen (0x8F)
// and the screen fill (0x45, 0x42) or its end. Each walks the chosen boards with the per-board
// loop; the window's choice goes into the main window's sign combo first.
#include <QColor>
#include <array>

#include "control/CommandRun.h"
#include "link/BoardParams.h"

// The colour-depth entry of the fill combo for the board's depth.
QString FillDepthName(int programType);
// FillScreen's 5 bytes for a colour on a board of that depth.
std::array<uint8_t, 5> FillColourPayload(int programType, const QColor& colour);
// The new address as the address edit gives it: its digits read as hexadecimal, low 8 bits; 0 for
// anything that is no hexadecimal number ("G1", "0x10", an empty text).
uint8_t BoardAddressFromText(const QString& text);

class TEtcCommands {
 public:
  explicit TEtcCommands(TControlContext context) : c_(context) {}

  // The module type of a display type and colour order to the boards (or, in the removable-drive
  // mode, only into the block); the block gets bytes 33-38 in every case. False when the display
  // type lies outside the board's list: nothing is sent or written.
  bool SendDisplayType(const TTargetChoice& choice, int displayType, int colourOrder, const TWalkControls& controls);
  void SetAddress(const TTargetChoice& choice, const QString& addressText, const TWalkControls& controls);
  // read: the board's setting is asked; otherwise hide (true) or show it. cbCrcIndex goes into
  // block byte 24 afterwards, whatever the boards said.
  void SystemInfoDisplay(const TTargetChoice& choice, bool read, int cbCrcIndex, const TWalkControls& controls);
  // exceptVideo: every file but the movies.
  void DeleteMemoryFiles(const TTargetChoice& choice, bool exceptVideo, const TWalkControls& controls);
  // hide true hides the screen. (The window keeps its show/hide choice in MainFormHide after
  // either of these two.)
  void ScreenShowHide(const TTargetChoice& choice, bool hide, const TWalkControls& controls);
  // The screen filled with fill (5 bytes), or endOfFill: the board gets its schedule back.
  void FillScreen(const TTargetChoice& choice, const std::array<uint8_t, 5>& fill, bool endOfFill,
                  const TWalkControls& controls);

 private:
  // A one-byte command to the chosen boards with its labelled line; clearCancel: the run's cancel
  // is cleared before every board.
  void ShortCommand(const TTargetChoice& choice, uint8_t command, uint8_t data, const QString& label, bool clearCancel,
                    const TWalkControls& controls);
  // The version query to the board served: what it names itself (none when it names nothing).
  std::optional<TBoardIdentity> AskVersion(const TBoardContext& b);
  TStepResult FillBoard(const TBoardContext& b, bool group, const std::array<uint8_t, 5>& fill, bool endOfFill);
  bool DeferredCheck(const TBoardContext& b, bool group, bool lastCommand, const QString& okText,
                     const QString& failText, const TExchangeResult& sent);
  QString Text(const char* key) const { return c_.services.UiText(key); }

  TControlContext c_;
};
