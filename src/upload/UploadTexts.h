#pragma once
// The upload's own wording where the language file has no key for it (log lines and the few
// messages added to the transfers). One table, looked up by key.
#include <QString>

class TAppServices;

// The UI text of key; the upload's built-in text when the table has none.
QString UploadText(const TAppServices& services, const QString& key);
