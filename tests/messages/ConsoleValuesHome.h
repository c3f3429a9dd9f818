#pragma once
// The homes of the values a message console changes, as the program's settings start them, for a
// console opened without the main window.
#include "messages/ConsoleCommands.h"

struct TConsoleValuesHome {
  int SendingDelay = 300;
  int SendingCycle = 50;
  int SvrMsgMaxCnt = 10;
  int MessageCount = 10;
  TConsoleValues Values() { return {SendingDelay, SendingCycle, SvrMsgMaxCnt, MessageCount}; }
};
