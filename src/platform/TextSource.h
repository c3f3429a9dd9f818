#pragma once
// The few texts of this lowest layer (the writer's failure steps, the rich-text reader's faults)
// are rows of the program's own text table, which lives a layer above; the language layer
// installs its look-up here, so they come in the language in force like every other text.
#include <QString>

namespace platform {

using TTextSource = QString (*)(const char* key);

void SetTextSource(TTextSource source);

// The text of key from the installed source; the key itself while none is installed.
QString SourceText(const char* key);

}  // namespace platform
