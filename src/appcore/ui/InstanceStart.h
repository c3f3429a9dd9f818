#pragma once
// The start of each program of the suite: one copy per program folder.
#include <QString>

#include "platform/InstanceLock.h"

// The language of the note on a folder that is not writable, which comes before any texts are
// loaded: the suite's (Lang of Vantoric.ini, else the system's) or English (the LAN search tool,
// which speaks English).
enum class TStartLanguage { Suite, English };

// Takes the program's lock; when it cannot, tells why on stderr and, on a screen, in a box:
// runningText when another copy holds it, else that the program folder is not writable (every
// program writes its settings and logs beside itself, so it cannot work there).
// The suite's language name: Lang of Vantoric.ini in the program folder, else the system's.
QString SuiteLanguage();

platform::TLockOutcome TakeInstanceLock(platform::TInstanceLock& lock, const QString& program, const QString& caption,
                                        const QString& runningText, TStartLanguage language);
