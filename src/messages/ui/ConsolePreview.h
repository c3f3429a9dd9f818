#pragma once
// The console's preview: the section on show played as the board shows it, in the console's own
// board panel. The console draws nothing itself: the area that owns the preview window (above the
// consoles) installs the maker, and the console hands the preview the section it has just stored.
#include <functional>
#include <memory>

#include "messages/ConsoleCommands.h"

class QWidget;

// What a playing preview tells the console: a repeated preview's next pass is due (the console
// stores its controls again and plays them), or the last pass has ended.
struct TConsolePreviewEvents {
  std::function<void()> nextPass;
  std::function<void()> ended;
};

class TConsolePreview {
 public:
  virtual ~TConsolePreview() = default;
  // Plays the section (the stay and the background are those of its page's section 0).
  virtual void Play(const TConsoleMessage& message) = 0;
  // Plays the generation-3 console's emergency or normal message from its stored values.
  virtual void PlayEnt(const TEntInfoSettings& info, bool emergency) = 0;
  virtual void Stop() = 0;
};

// Docks a new preview window in panel; null when there is none to dock.
using TConsolePreviewMaker =
    std::function<std::unique_ptr<TConsolePreview>(QWidget* panel, TConsolePreviewEvents events)>;
