#pragma once
// What a board reported of itself last: model and version texts, firmware, colour depth. The main
// settings keep it as a section (the model and version texts are INI keys), and the board data
// write into that one record, so what a reply said reaches the parameter block, the windows and
// the saved settings without a copy to bring into step.
#include <QString>
#include <optional>

#include "link/Firmware.h"

struct TBoardReport {
  int BoardReportedDepth = 0;    // the colour depth the board reports; the program's until then
  float FirmwareVersion_ = 0.f;  // from VerInfo2
  QString VerInfo1;              // model, e.g. "[KELM-H]-02x12"
  QString VerInfo2;              // version text, e.g. "-003 ML V06.00 2011-10-01"
};

// What one board said it is, in one reply: the model and version texts of a spec reply's text
// form or of a version reply. The short spec reply names neither; a decision about a board rests on
// its own identity, never on the texts another board's reply left in the report.
struct TBoardIdentity {
  QString model;    // as VerInfo1
  QString version;  // as VerInfo2
  bool IsKelmG() const { return IsKelmGModel(model); }
};

// A board is taken for a KELM-G only when it said so; one that named no model is of none.
inline bool SaidKelmG(const std::optional<TBoardIdentity>& said) { return said && said->IsKelmG(); }

// A board keeps its files on a memory card (long file names in its schedules) when the operator's
// setting says so, or the board itself did in this walk: its version text names a card, or its
// short spec reply's card flag is set (specSaidCard; none when it gave no such reply). Never the
// link's report: that may be another board's.
inline bool BoardKeepsCard(bool setting, const std::optional<TBoardIdentity>& said, std::optional<bool> specSaidCard) {
  return setting || (said && VersionNamesCard(said->version)) || specSaidCard.value_or(false);
}

// The firmware a transfer serves a board as when nothing it said names one.
constexpr float kTransferFirmwareFallback = 6.6f;

// What one board said of its version in this walk, for the checks and choices made on it: the
// colour depth of its spec reply and the firmware its replies named; none when nothing it said
// told them (no reply came, or the boards are set not to answer). Never the link's report: that
// may be another board's.
struct TBoardVersionSaid {
  std::optional<int> depth;
  std::optional<float> firmware;
  // A board that told no depth is taken at the program's, one that told no firmware at the
  // transfers' fallback.
  int DepthOr(int programType) const { return depth.value_or(programType); }
  float Firmware() const { return firmware.value_or(kTransferFirmwareFallback); }
};

// The firmware a board runs as its own reply told it: the number of the version text it named
// (fallback when that holds none), else the number its short spec reply carried (reported).
inline float FirmwareOfBoard(const std::optional<TBoardIdentity>& said, float reported, float fallback) {
  return said ? FirmwareVersionFromText(said->version, fallback) : reported;
}
