/*
 * Gives surfaces and blink-text rules short fixed names, with a question mark for values outside
 * their enums.
 */
#include "preview/effects/EffectCanvas.h"

namespace preview {

QString SurfaceName(TSurface s) {
  // Indexed by the enumerator's value, so the entries must stay in TSurface's order and their
  // number must match kSurfaceCount.
  static const char* const names[kSurfaceCount] = {"Source", "Outgoing", "Previous", "Paint",   "Work",
                                                   "Zoom",   "Strip",    "RotateA",  "RotateB", "Scratch"};
  const int i = static_cast<int>(s);
  return i >= 0 && i < kSurfaceCount ? QString::fromLatin1(names[i]) : QStringLiteral("?");
}

QString BlinkTextRuleName(TBlinkTextRule rule) {
  switch (rule) {
    case TBlinkTextRule::ClearRed: return QStringLiteral("clear-red");
    case TBlinkTextRule::ClearGreen: return QStringLiteral("clear-green");
    case TBlinkTextRule::ClearBlue: return QStringLiteral("clear-blue");
    case TBlinkTextRule::ClearRedGreen: return QStringLiteral("clear-red-green");
    case TBlinkTextRule::BlankRedClass: return QStringLiteral("blank-red");
    case TBlinkTextRule::BlankGreenClass: return QStringLiteral("blank-green");
    case TBlinkTextRule::BlankYellowClass: return QStringLiteral("blank-yellow");
  }
  // Reached only by a value cast from outside the enum, as every listed rule returns above.
  return QStringLiteral("?");
}

}  // namespace preview
