/*
 * Looks a text up in the services first and in a built-in English table second. Placeholders such
 * as %1 come back unfilled, for the caller to replace.
 */
#include "app/AppTexts.h"

#include <QHash>

namespace {

// Built on the first call and kept for the life of the program, so the reference stays valid.
const QHash<QString, QString>& BuiltInTexts() {
  static const QHash<QString, QString> texts = {
      {"AppSideFileShort", "%1: %2 bytes instead of %3; the defaults are used"},
      {"AppSideFileUnreadable", "%1 cannot be read; the defaults are used"},
      {"AppSideFileNotSaved", "Display settings not saved (%1)"},
      {"AppProgramStarted", "%1 started"},
      {"AppProgramNotStarted", "%1 could not be started"},
      {"AppImageEditorMissing", "No image editor is set (ImageEditor) and none is known to the desktop"},
      {"AppHomePageRefused", "The home page is not a web address (http or https): %1"},
      {"AppServerManagerMissing", "The server manager is not installed: %1"},
      {"AppLogLifeRange", "Log files are kept for %1 to %2 days: please type a number in that range."},
      {"AppMenuPLCSet", "PLC Setting"},
      {"AppMenuBaseball", "Baseball"},
      {"AppImageEditorDefault", "Default image application"},
      {"AppTemplateNotWritten", "The blank picture could not be written: %1"},
  };
  return texts;
}

}  // namespace

QString AppText(const TAppServices& services, const QString& key) {
  const QString text = services.UiText(key);
  // An empty text or the key itself counts as missing. A key that the table lacks too is returned
  // as it is.
  if (!text.isEmpty() && text != key) return text;
  return BuiltInTexts().value(key, key);
}
