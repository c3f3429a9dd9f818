/*
 * Supplies the search window's wording: fixed captions by id, and messages as a pair of box text
 * and log text. A designed message uses one text for both sides; an added one looks its key up
 * twice, in English for the box and through the services for the log. Refused setting fields go
 * through two tables: the designed texts are tried first, and a null from there leads to a key of
 * the program's own texts.
 */
#include "lansearch/LanSearchTexts.h"

#include <QHash>

#include "lang/ProgramTexts.h"
#include "platform/SystemErrors.h"

namespace lansearch {

// The table is built once, on the first call. An id without a row gives an empty caption, so a new
// TLanText value needs its row here. The texts are read as Latin-1, which limits what a row may
// contain.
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
  };
  return QString::fromLatin1(texts.value(id, ""));
}

TLanMessage DesignedMessage(const QString& text) { return {text, text}; }

namespace {

// Asks for the English branch by name, so the language in force has no influence on the box text.
QString EnglishText(const char* key) { return lang::ProgramText(QString::fromLatin1(key), lang::TUiBranch::English); }

// The English box names the failure in English: the program's words for a named one, else the
// system's own where it is English, else the program's general words.
QString EnglishErrorText(const platform::TSystemError& why) {
  if (const char* named = platform::ErrorNameKey(why.name)) return EnglishText(named);
  const QString system = platform::EnglishSystemText(why);
  return system.isEmpty() ? EnglishText("PlatformErrorUnnamed") : system;
}

}  // namespace

// The detail is joined directly to both texts. No separator is added, so the row's text or the
// detail has to bring it.
TLanMessage AddedMessage(const TAppServices& services, const char* key, const QString& detail) {
  return {EnglishText(key) + detail, services.UiText(key) + detail};
}

TLanMessage AddedMessage(const TAppServices& services, const char* key, const QString& detail,
                         const platform::TSystemError& why) {
  // Starts from the pair without a cause, then extends each side separately, because the two name
  // the same failure in different languages.
  TLanMessage message = AddedMessage(services, key, detail);
  message.box += EnglishErrorText(why);
  message.log += SystemErrorText(services, why);
  return message;
}

namespace {

// The refusals the window was designed with; the others are the program's own texts.
const char* DesignedFieldError(TLanFieldError error) {
  switch (error) {
    case TLanFieldError::LocalIp: return "Wrong Local IP Address";
    case TLanFieldError::SubnetMask: return "Wrong SubnetMask Address";
    case TLanFieldError::Gateway: return "Wrong Gateway IP Address";
    case TLanFieldError::GatewayNotLocal: return "Not Correct between Gateway IP And Local IP Address";
    case TLanFieldError::LocalPort: return "Wrong Local Port Number";
    case TLanFieldError::ServerIp: return "Wrong Server IP Address";
    case TLanFieldError::ServerPort: return "Wrong Server Port Number";
    // Null is the signal to go on to FieldErrorKey; it covers MacAddress, BoardName and None.
    default: return nullptr;
  }
}

const char* FieldErrorKey(TLanFieldError error) {
  switch (error) {
    case TLanFieldError::MacAddress: return "LanNoBoardChosen";
    case TLanFieldError::BoardName: return "LanBoardNameRefused";
    // An empty string instead of null, because FieldErrorMessage looks at the first character
    // without a null test.
    default: return "";
  }
}

}  // namespace

TLanMessage FieldErrorMessage(const TAppServices& services, TLanFieldError error) {
  if (const char* text = DesignedFieldError(error)) return DesignedMessage(QString::fromLatin1(text));
  // For None both tables have nothing, and the caller gets a message with both sides empty.
  return *FieldErrorKey(error) ? AddedMessage(services, FieldErrorKey(error)) : TLanMessage{};
}

QString FieldErrorText(TLanFieldError error) {
  // Needs no services, unlike FieldErrorMessage, because it gives the English side alone.
  if (const char* text = DesignedFieldError(error)) return QString::fromLatin1(text);
  return lang::ProgramText(QString::fromLatin1(FieldErrorKey(error)), lang::TUiBranch::English);
}

}  // namespace lansearch
