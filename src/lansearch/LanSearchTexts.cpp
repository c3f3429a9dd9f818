#include "lansearch/LanSearchTexts.h"

#include <QHash>

namespace lansearch {

QString LanText(TLanText id) {
  static const QHash<TLanText, const char*> texts = {
      {TLanText::ToolCaption, "KELMNet Setting Program"},
      {TLanText::WindowCaption, "KELMNet Setting Window [Ver 3.0]"},
      {TLanText::BoardList, "Board List"},
      {TLanText::Name, "Name : "},
      {TLanText::ComModeTitle, "IP Configuration Method"},
      {TLanText::ComModeStatic, "Static"},
      {TLanText::ComModeDhcp, "DHCP"},
      {TLanText::LocalIp, "Local IP : "},
      {TLanText::Port, "Port :"},
      {TLanText::SubnetMask, "Subnet Mask : "},
      {TLanText::Gateway, "Gateway : "},
      {TLanText::OperationModeTitle, "Operation Mode"},
      {TLanText::OperationModeTitleMain, "KELM Operation Mode"},
      {TLanText::OperationClient, "Client"},
      {TLanText::OperationServer, "Sever"},
      {TLanText::ServerIp, "Server IP : "},
      {TLanText::Searching, "Searching"},
      {TLanText::SearchingMain, "Search"},
      {TLanText::Setting, "Setting"},
      {TLanText::SettingMain, "Set"},
      {TLanText::Add, "Add"},
      {TLanText::Reset, "Reset"},
      {TLanText::Exit, "Exit"},
      {TLanText::MacAddress, "MAC Address : "},
      {TLanText::DirectIp, "Direct IP/DDNS Search"},
      {TLanText::AlreadyRunning, "Now, Program is running!"},
      {TLanText::InformationCaption, "Information"},
      {TLanText::WrongDirectAddress, "Wrong Local IP Address"},
      {TLanText::WrongDirectPort, "Wrong Direct Port Number (1 to 65535)"},
      {TLanText::HostNotFound, "Cannot find the address of the host: "},
      {TLanText::NoBoardChosen, "Choose a board in the Board List first"},
      {TLanText::SettingsNotSaved, "Cannot write the settings file: "},
      {TLanText::SocketNotBound, "Cannot open the UDP port "},
      {TLanText::LinkNotOpened, "Direct link did not open: "},
      {TLanText::NoAnswer, "No answer from "},
      {TLanText::NotSent, "Cannot send to "},
      {TLanText::SettingsUnreadable, "The settings file cannot be read; the defaults are used and the file is left as it is: "},
  };
  return QString::fromLatin1(texts.value(id, ""));
}

QString FieldErrorText(TLanFieldError error) {
  static const QHash<TLanFieldError, const char*> texts = {
      {TLanFieldError::MacAddress, "Choose a board in the Board List first"},
      {TLanFieldError::LocalIp, "Wrong Local IP Address"},
      {TLanFieldError::SubnetMask, "Wrong SubnetMask Address"},
      {TLanFieldError::Gateway, "Wrong Gateway IP Address"},
      {TLanFieldError::GatewayNotLocal, "Not Correct between Gateway IP And Local IP Address"},
      {TLanFieldError::LocalPort, "Wrong Local Port Number"},
      {TLanFieldError::ServerIp, "Wrong Server IP Address"},
      {TLanFieldError::ServerPort, "Wrong Server Port Number"},
      {TLanFieldError::BoardName, "Wrong Board Name (at most 20 bytes in code page 949)"},
  };
  return QString::fromLatin1(texts.value(error, ""));
}

}  // namespace lansearch
