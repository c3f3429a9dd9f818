#include "link/Firmware.h"

float FirmwareVersionFromText(const QString& verInfo2, float fallback) {
  qsizetype at = verInfo2.indexOf(" V");
  QString digits = at >= 0 ? verInfo2.mid(at + 2, 5) : verInfo2.mid(1, 5);
  bool ok = false;
  float v = digits.trimmed().toFloat(&ok);
  return ok ? v : fallback;
}
