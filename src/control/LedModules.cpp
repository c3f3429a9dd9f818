/*
 * Turns a module's list position and a colour order into the bytes that describe the module to a
 * board. The colour depth selects one of three lists; ScanTypeNames parses the name at the
 * position, corrects entries whose name does not give the right bytes, and lets the KELM-G tables
 * have the last word for those controllers. Names, duties, corrections and KELM-G rows are tied
 * together by position alone, so inserting or moving a name means changing all of them.
 */
#include "control/LedModules.h"

#include "appcore/TextNumbers.h"
#include "link/Firmware.h"

#include <span>

namespace {

const QStringList& TwoColourNames() {
  static const QStringList names = {
      "16D-P16D1S11",  "16D-P16D1S10-1", "16D-P16D1S21-1",       "08D-P32D1S22-9<1",       "08D-P16D2S10-1^9",
      "08D-P16D2S11-1^9", "08D-P16D2S31-9^1", "08D-P16D2S23-1^2", "08D-P32D1S31",        "08D-HUB75-D2-R",
      "08D-P64D1S31",  "08D-P64D1S91-11", "04D-P32D2S31-2<1^4<3", "04D-P32D2S41",         "04D-P32D2S51",
      "04D-P16D4S21-1^5^9^13", "01D-P64D4S21-4^8^12^16", "01D-P128D2S31"};
  return names;
}

const QStringList& GeneralNames() {
  static const QStringList names = {
      "16D-P16D1S11",     "16D-P16D1S10-1",   "16D-P16D1S21-1",  "08D-P32D1S22-9<1",       "08D-P16D2S11-1^9",
      "08D-P16D2S31-9^1", "08D-P32D1S31",     "08D-P64D1S31",    "08D-P64D1S91-11",        "08D-P64D1S41-11",
      "08D-P64D1S11",     "08D-P16D2S81",     "08D-P32D1S32",    "08D-P32D1S21",           "08D-P128D1S42",
      "04D-P32D2S21",     "04D-P32D2S31",     "04D-P32D2S41",    "04D-P32D2S51",           "04D-P16D4S11-1^5^9^13",
      "04D-P32D2S21-13",  "02D-P64D2S21",     "02D-P64D2S31",    "01D-P64D4S21-4^8^12^16", "01D-P128D2S21",
      "01D-P128D2S31",    "32D-P16D1S11"};
  return names;
}

// Full colour: the general list's entries at these positions, then one without a name.
constexpr int kFullColourPicks[] = {0, 2, 3, 4, 5, 6, 7, 11, 15, 16, 17, 18, 20, 21, 23, 24};
// The 16 picks above and the one nameless entry.
constexpr int kFullColourCount = 17;
const char* const kFullColourLastShown = "32D-P16D1S11";

enum class TList { TwoColour, General, FullColour };

// The duty each list's notices name, by position (1 static, 0 no heading).
constexpr int kTwoColourDuties[] = {16, 16, 16, 8, 8, 8, 8, 8, 8, 8, 8, 8, 4, 4, 4, 4, 1, 1};
// The duty can differ from the number in the name: positions 21 and 22 are "02D" types, yet have 1
// here.
constexpr int kGeneralDuties[] = {16, 16, 16, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 4, 4, 4, 4, 4, 4, 1, 1, 1, 1, 1, 0};
constexpr int kFullColourDuties[] = {16, 16, 8, 8, 8, 8, 8, 8, 4, 4, 4, 4, 4, 1, 1, 1, 1};

TList ListOf(int programType) {
  if (programType == 2) return TList::TwoColour;
  if (programType == 24) return TList::FullColour;
  return TList::General;
}

// The name the parameters are read from (empty for full colour's last entry).
QString ParseName(TList list, int index) {
  if (list == TList::TwoColour) return TwoColourNames().value(index);
  if (list == TList::General) return GeneralNames().value(index);
  // Example: full colour position 7 picks general entry 11, "08D-P16D2S81".
  if (index < static_cast<int>(std::size(kFullColourPicks))) return GeneralNames().value(kFullColourPicks[index]);
  return QString();
}

int CountOf(TList list) {
  if (list == TList::TwoColour) return static_cast<int>(TwoColourNames().size());
  if (list == TList::General) return static_cast<int>(GeneralNames().size());
  return kFullColourCount;
}

// 1-based position of the first occurrence, 0 when absent.
int Pos(const QString& needle, const QString& text) { return static_cast<int>(text.indexOf(needle)) + 1; }

// Positions here are those of the two-colour list. For the other lists OtherCorrections sets byte
// 0 back to 0.
constexpr uint8_t TypeCode(int index) {
  switch (index) {
    case 0: return 16;
    case 1: return 15;
    case 4: return 11;
    case 7: return 9;
    case 9: return 12;
    case 15: return 6;
    case 17: return 4;
    default: return 0;
  }
}

// Example: "08D-P16D2S11-1^9" has "D-" at 3, "-P" at 4 and "S" at 10. Byte 1 is the text before
// "D-", 8; p is 7 and count 10 - 7 - 2 = 1, so byte 2 is the "2" after the second "D"; byte 3 is
// "11" read as 0x11.
void Parse(const QString& name, bool twoColour, uint8_t o, TLedModuleParams& b) {
  const int dash = Pos("D-", name);
  b[1] = static_cast<uint8_t>(dash > 0 ? NumberOr(name.left(dash - 1), 16) : 16);
  const int p = Pos("-P", name) + 3;
  // The offsets expect two digits after "P". For "P128D2" the cut gives "D2" instead of "2", which
  // is why the corrections set byte 2 for those entries.
  const int s = Pos("S", name);
  const int count = s - p - 2;
  // An empty name gives p = 3 and s = 0, so count is -5 and the fallback 1 is used.
  b[2] = static_cast<uint8_t>(count > 0 ? NumberOr(name.mid(p + 1, count), 1) : 1);
  if (s > 0) {
    b[3] = static_cast<uint8_t>(NumberOr(name.mid(s, 2), 0, 16));
    // Two-colour modules carry a fixed 1 here, whatever colour order was chosen.
    b[4] = twoColour ? 1 : o;
  } else {
    b[3] = 0;
    b[4] = 1;
  }
  b[5] = 1;
}

void SetBytes(TLedModuleParams& b, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5) {
  b[1] = b1;
  b[2] = b2;
  b[3] = b3;
  b[4] = b4;
  b[5] = b5;
}

// Position 9, "08D-HUB75-D2-R", has neither "-P" nor "S", so parsing yields little but fallbacks
// and the whole row is set here. Positions 1 and 4 differ from the parsed bytes in the variant
// code alone.
void TwoColourCorrections(int index, TLedModuleParams& b) {
  switch (index) {
    case 6: SetBytes(b, 8, 2, 0x31, 1, 1); break;
    case 9: SetBytes(b, 8, 2, 0x10, 1, 3); break;
    case 16: SetBytes(b, 1, 4, 0x21, 1, 1); break;
    case 17: SetBytes(b, 1, 2, 0x31, 1, 1); break;
    case 1: case 4: b[5] = 2; break;
    default: break;
  }
}

// The paired positions are the same module, as kFullColourPicks maps 4, 14 and 15 to general 5, 23
// and 24. Full colour 16 has no name to parse, so it gets its bytes 1 to 4 here, equal to those of
// general 25.
void OtherCorrections(TList list, int index, uint8_t o, TLedModuleParams& b) {
  const bool f = list == TList::FullColour, g = list == TList::General;
  if ((f && index == 4) || (g && index == 5)) SetBytes(b, 8, 2, 0x31, o, 1);
  else if ((f && index == 14) || (g && index == 23)) SetBytes(b, 1, 4, 0x21, o, 1);
  else if ((f && index == 15) || (g && index == 24)) SetBytes(b, 1, 2, 0x21, o, 1);
  else if ((f && index == 16) || (g && index == 25)) SetBytes(b, 1, 2, 0x31, o, 1);
  b[0] = 0;
  // Runs last and decides the variant code, replacing the one SetBytes wrote: 2 for general
  // position 1, 3 for general position 20, otherwise 1.
  b[5] = g && index == 1 ? 2 : (g && index == 20 ? 3 : 1);
}

// A row of the KELM-G table; byte 4 is the colour order code unless literal.
struct TKelmGRow {
  uint8_t b0, b1, b2, b3;
  bool colourOrder;
  uint8_t b4, b5, b6;
};
// Short marks for the colourOrder column: O puts the chosen colour order code in byte 4, L keeps
// the row's own b4.
constexpr bool O = true, L = false;

// One row per list position. A row replaces all seven bytes, so nothing parsed from the name
// remains.
constexpr TKelmGRow kKelmGGeneral[] = {
    {0x10, 0x10, 0x01, 0x01, O, 0, 0x01, 0x00}, {0x0F, 0x10, 0x01, 0x10, O, 0, 0x02, 0x00},
    {0x10, 0x10, 0x01, 0x21, O, 0, 0x01, 0x01}, {0x08, 0x08, 0x02, 0x02, O, 0, 0x01, 0x00},
    {0x08, 0x08, 0x01, 0x01, O, 0, 0x01, 0x01}, {0x08, 0x08, 0x31, 0x01, O, 0, 0x01, 0x01},
    {0x08, 0x08, 0x03, 0x01, O, 0, 0x01, 0x01}, {0x08, 0x08, 0x31, 0x01, O, 0, 0x01, 0x01},
    {0x00, 0x08, 0x01, 0x41, O, 0, 0x01, 0x00}, {0x00, 0x08, 0x01, 0x41, O, 0, 0x01, 0x00},
    {0x00, 0x08, 0x01, 0x11, O, 0, 0x01, 0x00}, {0x00, 0x08, 0x02, 0x81, O, 0, 0x01, 0x00},
    {0x00, 0x08, 0x01, 0x32, O, 0, 0x01, 0x00}, {0x00, 0x08, 0x01, 0x21, O, 0, 0x01, 0x00},
    {0x00, 0x08, 0x01, 0x42, O, 0, 0x01, 0x00}, {0x00, 0x04, 0x02, 0x01, O, 0, 0x01, 0x00},
    {0x00, 0x04, 0x03, 0x01, O, 0, 0x01, 0x00}, {0x00, 0x04, 0x04, 0x01, O, 0, 0x01, 0x00},
    {0x00, 0x04, 0x05, 0x01, O, 0, 0x01, 0x00}, {0x00, 0x04, 0x01, 0x01, O, 0, 0x01, 0x00},
    {0x00, 0x04, 0x02, 0x21, O, 0, 0x01, 0x03}, {0x00, 0x02, 0x02, 0x21, O, 0, 0x01, 0x00},
    {0x00, 0x02, 0x02, 0x31, O, 0, 0x01, 0x00}, {0x00, 0x04, 0x02, 0x21, O, 0, 0x01, 0x00},
    {0x00, 0x01, 0x02, 0x21, O, 0, 0x01, 0x00}, {0x00, 0x01, 0x02, 0x31, O, 0, 0x01, 0x00},
    {0x00, 0x20, 0x01, 0x01, O, 0, 0x01, 0x00},
};

constexpr TKelmGRow kKelmGFullColour[] = {
    {0x10, 0x01, 0x01, 0x01, O, 0, 0x01, 0x00}, {0x10, 0x01, 0x02, 0x01, O, 0, 0x01, 0x01},
    {0x08, 0x01, 0x02, 0x02, O, 0, 0x01, 0x00}, {0x08, 0x02, 0x01, 0x01, O, 0, 0x01, 0x01},
    {0x08, 0x02, 0x31, 0x01, O, 0, 0x01, 0x01}, {0x08, 0x01, 0x03, 0x01, O, 0, 0x01, 0x01},
    {0x08, 0x01, 0x31, 0x01, O, 0, 0x01, 0x01}, {0x08, 0x08, 0x01, 0x41, O, 0, 0x01, 0x00},
    {0x04, 0x02, 0x02, 0x01, O, 0, 0x01, 0x00}, {0x04, 0x02, 0x03, 0x01, O, 0, 0x01, 0x00},
    {0x04, 0x02, 0x04, 0x01, O, 0, 0x01, 0x00}, {0x04, 0x02, 0x05, 0x01, O, 0, 0x01, 0x00},
    {0x04, 0x04, 0x01, 0x01, O, 0, 0x01, 0x00}, {0x01, 0x02, 0x02, 0x21, O, 0, 0x01, 0x00},
    {0x01, 0x04, 0x02, 0x21, O, 0, 0x01, 0x00}, {0x01, 0x01, 0x02, 0x21, O, 0, 0x01, 0x00},
    {0x01, 0x01, 0x02, 0x31, O, 0, 0x01, 0x00},
};

// The two-colour table has rows for three positions only; the others keep their parsed bytes.
struct TKelmGTwoColourRow {
  int index;
  TKelmGRow row;
};
constexpr TKelmGTwoColourRow kKelmGTwoColour[] = {
    {5, {0x08, 0x02, 0x01, 0x01, L, 0x01, 0x01, 0x00}},
    {7, {0x08, 0x02, 0x02, 0x03, L, 0x01, 0x01, 0x00}},
    {12, {0x04, 0x02, 0x03, 0x01, L, 0x01, 0x01, 0x00}},
};

// Example: general row 1 with BGR (code 6) gives 0F 10 01 10 06 02 00.
TLedModuleParams RowBytes(const TKelmGRow& r, uint8_t o) {
  return {r.b0, r.b1, r.b2, r.b3, r.colourOrder ? o : r.b4, r.b5, r.b6};
}

// The index is used unchecked: ScanTypeNames has already refused positions beyond the list, and
// the tables are as long as their lists.
void ApplyKelmG(TList list, int index, uint8_t o, TLedModuleParams& b) {
  if (list == TList::General) {
    b = RowBytes(kKelmGGeneral[index], o);
  } else if (list == TList::FullColour) {
    b = RowBytes(kKelmGFullColour[index], o);
  } else {
    // Rows are found by their stored index, since the table is sparse. Without a match b stays as
    // parsed and corrected.
    for (const TKelmGTwoColourRow& r : kKelmGTwoColour)
      if (r.index == index) b = RowBytes(r.row, o);
  }
}

// The name lists are built at run time, so their lengths stand here as plain numbers. Adding a
// module means changing these along with the tables.
static_assert(std::size(kKelmGGeneral) == 27);
static_assert(std::size(kKelmGFullColour) == kFullColourCount);
static_assert(std::size(kTwoColourDuties) == 18 && std::size(kGeneralDuties) == 27 &&
              std::size(kFullColourDuties) == kFullColourCount);

}  // namespace

QStringList ScanTypeDisplayNames(int programType) {
  const TList list = ListOf(programType);
  QStringList names;
  for (int i = 0; i < CountOf(list); ++i) names << ParseName(list, i);
  // ParseName returns an empty text for this entry, which would show as a blank choice.
  if (list == TList::FullColour) names.back() = kFullColourLastShown;
  return names;
}

int ScanTypeCount(int programType) { return CountOf(ListOf(programType)); }

QStringList ColourOrderNames() { return {"RGB", "RBG", "GRB", "GBR", "BRG", "BGR"}; }

bool IsColourOrder(int colourOrder) { return colourOrder >= 0 && colourOrder < ColourOrderNames().size(); }

std::optional<TLedModuleParams> ScanTypeNames(int displayType, int colourOrder, int programType,
                                              const QString& verInfo1) {
  const TList list = ListOf(programType);
  // The mask makes the index non-negative, so the upper bound is the one check needed: -1 becomes
  // 255 and is refused, while 256 becomes 0 and is accepted.
  const int index = displayType & 0xFF;
  if (index >= CountOf(list) || !IsColourOrder(colourOrder)) return std::nullopt;
  const auto o = static_cast<uint8_t>(colourOrder + 1);
  // Starts as all zeros; byte 6 stays 0 unless a KELM-G row sets it.
  TLedModuleParams b{};
  b[0] = TypeCode(index);
  Parse(ParseName(list, index), list == TList::TwoColour, o, b);
  // Corrections overwrite parsed bytes, so they must come after Parse, and the KELM-G rows after
  // both.
  if (list == TList::TwoColour) TwoColourCorrections(index, b);
  else OtherCorrections(list, index, o, b);
  if (IsKelmGModel(verInfo1)) ApplyKelmG(list, index, o, b);
  return b;
}

int ScanTypeDuty(int programType, int displayType) {
  const TList list = ListOf(programType);
  const std::span<const int> duties = list == TList::TwoColour ? std::span<const int>(kTwoColourDuties)
                                      : list == TList::General ? std::span<const int>(kGeneralDuties)
                                                               : std::span<const int>(kFullColourDuties);
  // Unlike in ScanTypeNames the position is not cut to a byte, so 256 gives -1 here, not the duty
  // of position 0.
  return displayType >= 0 && displayType < static_cast<int>(duties.size()) ? duties[static_cast<size_t>(displayType)] : -1;
}

// The seventh byte is byte 6, which ApplyKelmG alone fills.
int LedModulePayloadLength(const QString& verInfo1) { return IsKelmGModel(verInfo1) ? 7 : 6; }
