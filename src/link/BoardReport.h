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

// The model a board named in this walk; empty when it named none.
inline QString ModelSaid(const std::optional<TBoardIdentity>& said) { return said ? said->model : QString(); }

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
// may be another board's. Built by BoardVersionSaid alone.
struct TBoardVersionSaid {
  std::optional<int> depth;
  std::optional<float> firmware;   // a version text that holds no number names 0, as the replies are read
  bool textWithoutNumber = false;  // the version text it named holds no number
  // A board that told no depth is taken at the program's.
  int DepthOr(int programType) const { return depth.value_or(programType); }
  // What the checks judge (depth and firmware refusals, the size command, the clock picture's compression):
  // the firmware its replies named; one that named none, the transfers' fallback.
  float Firmware() const { return firmware.value_or(kTransferFirmwareFallback); }
  // What a transfer serves the board as (windowed blocks, file block form, the compression of a
  // file set or font):
  // the same, but the fallback also for a version text that holds no number.
  float TransferFirmware() const { return textWithoutNumber ? kTransferFirmwareFallback : Firmware(); }
};

// The one rule of what a board told of its version: the depth of its spec reply; the firmware of
// the version text it named (a version reply's, else its spec reply's text form), 0 when that
// holds no number; a board that named no text, the number its short spec reply carried.
inline TBoardVersionSaid BoardVersionSaid(std::optional<int> specDepth, std::optional<float> specFirmware,
                                          const std::optional<TBoardIdentity>& named) {
  if (!named) return {specDepth, specFirmware, false};
  const std::optional<float> number = FirmwareNumberInText(named->version);
  return {specDepth, number.value_or(0.0f), !number};
}
