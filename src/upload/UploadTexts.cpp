/*
 * Finds the wording of an upload message, with a small built-in table behind the language table.
 */
#include "upload/UploadTexts.h"

#include <QHash>

#include "appcore/AppServices.h"

namespace {

const QHash<QString, QString>& BuiltInTexts() {
  static const QHash<QString, QString> texts = {
      {"UploadReadBadParams", "not a board's parameter block"},
      {"UploadReadOverwrite", "These files are in the program's folders already. Replace them?"},
      {"UploadItemNameRefused", "%1 : not a plain file name, the item is refused"},
      {"UploadMovieLeftOut", "%1 : not ticked, the movie is not sent"},
      {"UploadSignListNotSaved", "The sign list %1 was not saved: the names of the lists just sent are not in it"},
  };
  return texts;
}

}  // namespace

QString UploadText(const TAppServices& services, const QString& key) {
  // A key missing from both tables comes back as the text itself. A %1 stays in the text for the
  // caller to fill.
  return UiTextOr(services, key, BuiltInTexts().value(key, key));
}
