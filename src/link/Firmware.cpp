/*
 * Cuts the version number out of a board's version text by position, converts it, and substitutes
 * the caller's fallback when that fails.
 */
#include "link/Firmware.h"

std::optional<float> FirmwareNumberInText(const QString& verInfo2) {
  qsizetype at = verInfo2.indexOf(" V");
  QString digits = at >= 0 ? verInfo2.mid(at + 2, 5) : verInfo2.mid(1, 5);
  bool ok = false;
  float v = digits.trimmed().toFloat(&ok);
  if (!ok) return std::nullopt;
  return v;
}

float FirmwareVersionFromText(const QString& verInfo2, float fallback) {
  return FirmwareNumberInText(verInfo2).value_or(fallback);
}
