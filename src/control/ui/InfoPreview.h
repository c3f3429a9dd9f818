#pragma once
// The information window's preview: the set on show played once as the board shows it, in the
// window's own board panel, at the chosen board's size. The window asks its host to dock it
// (TInfoWindowHost::DockPreview), since only the host knows the main window's previews: they end
// first, and the main window's preview messages reach this one while it plays. MakeInfoPreview
// makes the preview window a host docks.
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "appcore/AppServices.h"
#include "messages/DisplaySettings.h"
#include "preview/ui/FormPreview.h"

class QWidget;

// What the preview plays: information set `set` (0-2, item kind 20 + set) from the window's
// values, on a board of the size given.
struct TInfoPreviewItem {
  int set = 0;
  int moduleWidth = 6, moduleHeight = 2;
  int zoom = 1;
  TTimeSetSettings timeSet;
  int dDayYear = 0, dDayMonth = 0, dDayDay = 0;
};

// What the docked preview tells its host: the end of its item, and that it stops (it stops and
// is freed with its owner; stopping comes first).
struct TInfoPreviewEvents {
  std::function<void(int lParam)> itemDone;
  std::function<std::array<quint8, 11>()> showStatus;  // the board's last show status
  std::function<void()> stopping;
};

class TInfoPreview {
 public:
  virtual ~TInfoPreview() = default;
  // Starts the item (the host first makes the window its preview slot's).
  virtual void Play() = 0;
  virtual preview::TFormPreview& Window() = 0;
};

// A preview window shown in panel (filling it) that plays the item with the host's preview
// settings (base: the references are kept) and resources, at the item's board size and zoom, with
// its sets and D-Day; its log lines and refusals go to services.
std::unique_ptr<TInfoPreview> MakeInfoPreview(TAppServices& services, QWidget* panel,
                                              const preview::TPreviewSettings& base,
                                              preview::TPreviewResources resources, const TInfoPreviewItem& item,
                                              TInfoPreviewEvents events);
