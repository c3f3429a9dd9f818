#pragma once
// The console's section text files and the page resets around its block (TProtocolSettings).
#include <QString>

#include "messages/DisplaySettings.h"

// The file that keeps a section's text as the console's rich edit wrote it: EnvData<s>.dat for an
// emergency section, MessageData<p><s>.dat for normal page p (decimal, no leading zeros).
QString SectionFileName(bool emergency, int page, int section);

// The page count the console works with: the setting clamped to the 50 pages the block holds.
int ConsolePageCount(int svrMsgMaxCnt);

// The UI texts a reset page takes its names from.
struct TNormalPageTexts {
  QString firstEffect;     // EffectType1
  QString firstDirection;  // DirType1
  QString noEffect;        // NoEffect
  QString normalText;      // FormEntSetcbEnt2, followed by "01-01" ...
};

// A normal page back to its first content: section 0 on, sections 1 and 2 off.
void ResetNormalPage(TProtocolSettings& protocol, int page, const TNormalPageTexts& texts);
