#pragma once
// The transfers' own texts that the language files do not carry (the file dialogs' titles and
// filters, the firmware window's headings, the notes on refused input). The language file's text
// wins when it has the key; otherwise the built-in English text is used.
#include <QString>

#include "appcore/AppServices.h"

QString TransferText(const TAppServices& services, const QString& key);
