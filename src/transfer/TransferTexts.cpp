/*
 * Finds a text by its key in up to three places: the language file, the built-in English table,
 * and last the key itself. A key that neither source knows is therefore shown as it stands instead
 * of leaving a blank caption.
 */
#include "transfer/TransferTexts.h"

#include <QHash>

namespace {

const QHash<QString, QString>& BuiltInTexts() {
  // Built on the first call and shared by the later ones.
  static const QHash<QString, QString> texts = {
      {"TransferOpenFile", "Open File"},
      {"TransferSpecialListFilter", "Special Image Schedule File (*.vt3)"},
      {"TransferOpenFontFile", "Open Font File"},
      {"TransferFontFilter", "Font File (*.fnt)|*.fnt|All File (*.*)|*.*"},
      {"TransferWindowFont", "WindowFont"},
      {"TransferFaceCombo", "Font"},
      {"TransferFaceTooLong", "%1: a font face name of more than %2 bytes does not fit the board; nothing was sent"},
      {"TransferFontDataNotWritten", "%1 : write [FAIL]"},
      {"TransferOpenFirmwareFile", "Open Firmware File"},
      {"TransferFirmwareFilter", "Firmware File (*.bin)|*.bin|All files (*.*)|*.*"},
      {"TransferFirmwareHeading", "Firmware Information(Binary File) :"},
      {"TransferBoardHeading", "%1 Information :"},
      {"TransferFirmwareShort", "%1: shorter than its information block (%2 bytes); nothing was sent"},
      {"TransferFirmwareTooLong", "%1: more than 65,535 blocks; nothing was sent"},
      {"TransferFirmwareEnd", "%1 : %2 of %3 boards upgraded"},
      {"TransferDriveCopyFailed", "%1 Firmeare File [USB COPY FAIL]"},
      {"TransferListShort", "%1: the list is shorter than the records it counts; nothing was written"},
      {"TransferReplaceProgramFiles", "These files replace the program's own. Replace them?"},
  };
  return texts;
}

}  // namespace

QString TransferText(const TAppServices& services, const QString& key) {
  const QString text = services.UiText(key);
  // An empty text and one equal to its key both count as not carried by the language file: if
  // UiText answers "TransferOpenFile" for that key, the table's "Open File" is returned.
  if (!text.isEmpty() && text != key) return text;
  return BuiltInTexts().value(key, key);
}
