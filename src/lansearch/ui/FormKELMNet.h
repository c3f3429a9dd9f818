#pragma once
// The main program's LAN search window: the same window on the main program's settings, writing
// the packets it exchanges into the event log, with an Add button that hands the boards found to
// the sign list (or the single board's link settings). The main window opens it modally from its
// menu, the link settings dialog and the sign list window.
#include <functional>

#include "lansearch/ui/LanSearchWindow.h"

// What the main program gives the window besides the search settings.
struct TKelmNetMainOptions {
  bool ShowKelmnetLogView = true;  // UDP records and received data go to the event log
};

class TFormKELMNet : public lansearch::TLanSearchWindow {
  Q_OBJECT
 public:
  // settings: references into the main window's own (DSP_PORT as DST_PORT, its history, IPPort
  // and waits); the window changes IPPort, DirectIPCnt, DirectIPIndex and the history in place.
  TFormKELMNet(TAppServices& services, lansearch::TLanSearchSettingsRef settings,
               lansearch::TLanHostResolver& resolver, const TKelmNetMainOptions& options,
               QWidget* owner = nullptr);

  // Add: receives every board found and the chosen one as the fields show it. True takes them
  // and closes the window; false (the sign list refused them, and said why) keeps it open.
  std::function<bool(const TLanSearchAddition& addition)> onAddBoards;
  // When the window closes: the main window writes its direct-IP history file.
  std::function<void()> saveDirectIpHistory;

  void FormCreate();

 public slots:
  void btnAddKELMClick();

 protected:
  void FormCloseQuery() override;
};
