/*
 * Looks a text up in the services' UI table first and falls back to a fixed English table here, so
 * a translation wins over the built-in wording.
 */
#include "control/ControlTexts.h"

#include <QHash>

namespace {

const QHash<QString, QString>& BuiltInTexts() {
  // Built once, on the first call, and constant afterwards. The placeholders %1 to %4 are handed
  // out unfilled.
  static const QHash<QString, QString> texts = {
      {"ControlAutoTransferMissing", "The automatic transfer is not part of this build yet"},
      {"ControlRowMissing", "%1 : not part of this build yet"},
      {"ControlLedTypeRefused", "LED module type %1 is not in the list of this board's colour depth: nothing sent"},
      // Captions the windows were designed with and the language files carry no key for.
      {"ControlCdsRead", "CDSRead"},
      {"ControlKelmType", "KELM Type"},
      {"ControlSdMemory", "SD Memory"},
      {"ControlNotice", "Notice :"},
      {"ControlColourOrder", "Color Order :"},
      {"ControlMacAddress", "MAC Address : "},
      {"ControlLocalIp", "Local IP Address : "},
      {"ControlSubnetMask", "Subnet Mask : "},
      {"ControlGateway", "Gateway : "},
      {"ControlLocalPort", "Local Port        :"},
      {"ControlServerIp", "Server IP Address : "},
      {"ControlServerPort", "Server Port      :"},
      {"ControlComMode", "Mode"},
      {"ControlComModeStatic", "Static"},
      {"ControlComModeDhcp", "DHCP"},
      {"ControlLanDefaultServer",
       "No server address was read from the board: send the default server address %1, port %2?"},
      {"ControlFieldRefused", "%1 : \"%2\" is not a valid value (%3 to %4); nothing was stored or sent"},
  };
  return texts;
}

}  // namespace

QString ControlText(const TAppServices& services, const QString& key) {
  const QString text = services.UiText(key);
  // An empty answer or the key echoed back both count as no translation: "ControlCdsRead" answered
  // with "ControlCdsRead" goes on to the table and gives "CDSRead".
  if (!text.isEmpty() && text != key) return text;
  // A key missing here too returns what the services answered, empty or the key itself.
  return BuiltInTexts().value(key, text);
}
