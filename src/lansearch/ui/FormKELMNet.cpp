/*
 * Fits the shared search window to the main program: modal, with an Add button, working on
 * settings owned elsewhere. The constructor runs FormCreate itself, so the settings must be loaded
 * before the window is made.
 */
#include "lansearch/ui/FormKELMNet.h"

#include <QToolButton>

#include "lansearch/LanSearchTexts.h"

using namespace lansearch;

TFormKELMNet::TFormKELMNet(TAppServices& services, TLanSearchSettingsRef settings, TLanHostResolver& resolver,
                           const TKelmNetMainOptions& options, QWidget* owner)
    : TLanSearchWindow(services, settings, resolver, TLanSearchVariant{true, options.ShowKelmnetLogView}, owner) {
  setModal(true);
  connect(btnAddKELM, &QToolButton::clicked, this, &TFormKELMNet::btnAddKELMClick);
  FormCreate();
}

void TFormKELMNet::FormCreate() {
  setWindowTitle(LanText(TLanText::WindowCaption));
  PrepareSocketAndDirectControls();
  adjustSize();
  if (QWidget* owner = parentWidget()) move(owner->window()->frameGeometry().center() - rect().center());
}

void TFormKELMNet::btnAddKELMClick() {
  const TLanSearchAddition addition = CurrentAddition();
  services_.WriteLog("", services_.UiText("LanBoardsAdded").arg(addition.boards.size()), clBlack);
  // Without a callback the window simply closes.
  if (onAddBoards && !onAddBoards(addition)) return;
  close();
}

void TFormKELMNet::FormCloseQuery() {
  // The base part goes first: it puts the port and chosen history entry into the settings.
  TLanSearchWindow::FormCloseQuery();
  if (saveDirectIpHistory) saveDirectIpHistory();
}
