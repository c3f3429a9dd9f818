#pragma once
// What a board reported of itself last: model and version texts, firmware, colour depth. The main
// settings keep it as a section (the model and version texts are INI keys), and the board data
// write into that one record, so what a reply said reaches the parameter block, the windows and
// the saved settings without a copy to bring into step.
#include <QString>

struct TBoardReport {
  int BoardReportedDepth = 0;    // the colour depth the board reports; the program's until then
  float FirmwareVersion_ = 0.f;  // from VerInfo2
  QString VerInfo1;              // model, e.g. "[KELM-H]-02x12"
  QString VerInfo2;              // version text, e.g. "-003 ML V06.00 2011-10-01"
};
