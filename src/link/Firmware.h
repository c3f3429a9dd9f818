#pragma once
// The board's firmware version as the program holds it: a single-precision number read from the
// version text, compared with thresholds held in double precision. Every firmware check of the
// suite goes through these functions, so that 6.3 reported counts as above 6.3 and 6.24 does not
// count as above 6.24, as the boards in the field have always been judged.
#include <QString>
#include <optional>

// The five characters of verInfo2 that follow its first " V" (without " V": its characters 2 to 6),
// read as a decimal number; fallback when they are no number (6.5 at start-up, 6.6 in transfers,
// 0 in reply handling).
float FirmwareVersionFromText(const QString& verInfo2, float fallback);
// The same number; none when those characters are no number.
std::optional<float> FirmwareNumberInText(const QString& verInfo2);

// version > threshold, version < threshold, version >= threshold at full precision.
inline bool FirmwareAbove(float version, double threshold) { return static_cast<double>(version) > threshold; }
inline bool FirmwareBelow(float version, double threshold) { return static_cast<double>(version) < threshold; }
inline bool FirmwareAtLeast(float version, double threshold) { return !FirmwareBelow(version, threshold); }
inline bool FirmwareAtMost(float version, double threshold) { return !FirmwareAbove(version, threshold); }

// The controller model KELM-G, known by its name in the model text of the last spec or version
// reply; it takes longer payloads and other block bytes in several commands.
inline bool IsKelmGModel(const QString& verInfo1) { return verInfo1.contains(QStringLiteral("KELM-G")); }

// The board's version text names a memory card (SD or USB): the board keeps long file names.
inline bool VersionNamesCard(const QString& verInfo2) {
  return verInfo2.contains(QStringLiteral("SD")) || verInfo2.contains(QStringLiteral("USB"));
}
