#pragma once
// The main program's settings and shared state that the sign list windows read and write. The
// main window fills it from its settings and reads the written fields back; the windows never
// reach into the main window.
#include <QString>
#include <QStringList>

struct TSignListSettings {
  int LinkMode = 0;              // menu set-up: 0 serial, 1 LAN, 2 USB memory, 3 HDMI
  int MultiComm = 0;             // 1: sign-list mode
  int MultiAddrStartNo = 1;      // first board number of a new list
  QString ShowControler = "KELM";
  int MainSrcPort = 5109;        // the program's local UDP port
  QString SignFilePath = "Default.ssf";  // current sign-list file (INI LastMultiFile); written back
  QString LastSignBoardName;
  int ProgramType = 24;          // colour depth; the colour-depth combo writes it
  int KelmAddress = 0;           // frame address of the single board; the address combo writes it
  QStringList KelmAddressItems;  // the main window's address combo ("KELM 00" ...)
};
