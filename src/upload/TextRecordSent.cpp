/*
 * Makes the callback that logs a sent 0x94 or 0x95 record; it copies the command but refers to the
 * services, which must outlive it.
 */
#include "upload/TextRecordSent.h"

#include "appcore/AppServices.h"
#include "link/LinkSettings.h"

std::function<void()> TextRecordSentLine(TAppServices& services, const TLinkSettings& settings, uint8_t command) {
  if (!settings.ShowKelmProtoclTest || (command != 0x94 && command != 0x95)) return {};
  return [&services, command] {
    services.WriteLog("", services.UiText(command == 0x95 ? "LogMessage55" : "LogMessage56") + " " +
                              services.UiText("LogMessage45") + "SEND]", clBlack);
  };
}
