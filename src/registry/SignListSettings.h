#pragma once
// The sign list's section of the main settings (names are the INI keys), and what the sign list
// windows and commands hold by reference: this section, the link's (sign-list mode MultiComm, the
// single board's KelmAddress, Main_SRC_PORT, the menu set-up's LinkMode) and the board's
// (ProgramType, which the colour-depth combo writes). The windows never reach into the main window.
#include <QString>
#include <QStringList>

#include "appcore/BoardGeometry.h"
#include "link/LinkSettings.h"

struct TSignListSettings {
  int MultiAddrStartNo = 1;      // first board number of a new list
  QString ShowControler = "KELM";
  QString SignFilePath = "Default.ssf";  // current sign-list file (INI LastMultiFile)
  QString LastSignBoardName;
};

struct TSignListContext {
  TSignListSettings& settings;
  TLinkSettings& link;     // MultiComm, KelmAddress (the address combo writes it), Main_SRC_PORT, LinkMode
  TBoardGeometry& board;   // ProgramType (the colour-depth combo writes it)
};

// The entries of the board address combos: ShowControler, a blank and the address 00 .. 15.
QStringList KelmAddressEntries(const QString& showControler);
