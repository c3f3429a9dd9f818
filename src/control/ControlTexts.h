#pragma once
// The controller commands' own log texts where the language file has no key for them.
#include <QString>

#include "appcore/AppServices.h"

// The UI text of key; the built-in English text when the table has none.
QString ControlText(const TAppServices& services, const QString& key);
