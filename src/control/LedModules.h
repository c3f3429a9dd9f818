#pragma once
// The LED module kinds a board can be driven with, as the module-type command (0x49) and the
// parameter block (bytes 33-38) carry them. A kind is chosen by its position in the list of the
// board's colour depth (DisplayType) and a colour order (ColorOder); ScanTypeNames turns the two
// into the seven module bytes. Every sender of the module type and the parameter block builder
// take their bytes from here.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

// Bytes 0-6: type code, scan number, the number after the module's "D", the two digits after "S"
// (as hexadecimal), colour order code, variant code, KELM-G byte.
using TLedModuleParams = std::array<uint8_t, 7>;

// The names an operator chooses from for a colour depth (2 two-colour, 24 full colour, any other
// value the general list), in position order. Full colour's last entry has no name of its own for
// its parameters; it is shown as "32D-P16D1S11".
QStringList ScanTypeDisplayNames(int programType);
int ScanTypeCount(int programType);

// The six colour orders, position = ColorOder: RGB, RBG, GRB, GBR, BRG, BGR.
QStringList ColourOrderNames();
// Whether a colour order is a position of that list (0 to 5); the board knows only their codes,
// 1 to 6.
bool IsColourOrder(int colourOrder);

// The module bytes of a display type (taken as one unsigned byte, as the settings hold it) and a
// colour order for the board's colour depth and model. A type outside the depth's list names no
// module, and a colour order outside the list no code: either is refused (nullopt), and callers
// send and write nothing for it.
std::optional<TLedModuleParams> ScanTypeNames(int displayType, int colourOrder, int programType,
                                              const QString& verInfo1);

// The duty the built-in notice of a type names, by the depth's list and the type's position:
// 16, 8 or 4 for 1/16, 1/8 or 1/4 duty, 1 for static, 0 for a notice without a duty heading (one
// module designation); -1 for a position the list does not have. It is the list's, not the scan
// number in the type's name.
int ScanTypeDuty(int programType, int displayType);

// Bytes of the 0x49 payload: seven on a KELM-G controller, six on any other.
int LedModulePayloadLength(const QString& verInfo1);
