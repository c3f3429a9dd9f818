#pragma once
// The main window's own log and notice texts that older language files do not carry (windows not
// in this build, programs that could not be started, files that were not whole). The language
// file's text wins when it has the key; otherwise the built-in English text is used.
#include <QString>

#include "appcore/AppServices.h"

QString AppText(const TAppServices& services, const QString& key);
