/*
 * Names the section files, clamps the page count and refills a page's sections with starting
 * content built from the caller's texts.
 */
#include "messages/ConsoleSections.h"

#include <algorithm>

QString SectionFileName(bool emergency, int page, int section) {
  if (emergency) return QString("EnvData%1.dat").arg(section);
  // The last digit is the section, so page 12, section 1 gives MessageData121.dat.
  return QString("MessageData%1%2.dat").arg(page).arg(section);
}

int ConsolePageCount(int svrMsgMaxCnt) { return std::clamp(svrMsgMaxCnt, 1, kConsolePages); }

void ResetNormalPage(TProtocolSettings& protocol, int page, const TNormalPageTexts& texts) {
  for (int s = 0; s < kConsoleSections; ++s) {
    TConsoleMessageParams& m = protocol.Normal(page, s);
    // Cleared first, so fields not set below return to their defaults.
    m = TConsoleMessageParams{};
    m.DispControl = s == 0 ? 1 : 0;
    m.FontSize = 1;
    m.EntEffect = texts.firstEffect;
    m.EntDirect = texts.firstDirection;
    m.LasEffect = texts.noEffect;
    m.LasDirect = texts.noEffect;
    m.Speed = "20";
    m.Delay = "2";
    m.Color = "1";
    m.BGColor = "0";
    m.Data = texts.normalText + QString::asprintf("%02d-%02d", page + 1, s + 1);
  }
}
