/*
 * Builds the message boxes and fallback texts that the windows share, out of the UI texts and the
 * box a TAppServices supplies. The notice helpers differ in how they frame the message and measure
 * its width and height, then go through ShowFramedNotice, which fills in the arguments and returns
 * the box's result. AskToSave needs three buttons and so fills in its own. Nothing is kept between
 * calls.
 */
#include "appcore/AppServices.h"

#include <QStringList>

#include "platform/SystemErrors.h"

namespace {

int ShowFramedNotice(TAppServices& services, const QString& message, const QString& widest, TColor colour,
                     int extraLines, QWidget* owner = nullptr) {
  TMessageBoxArgs box;
  box.owner = owner;
  box.message = message;
  box.firstCaption = services.UiText("MessageButton04");
  // The width comes from the caller's widest line, as message can hold several lines and its size
  // would count them all.
  box.widthChars = static_cast<int>(widest.size()) - 2;
  box.extraLines = extraLines;
  box.buttonCount = 1;
  box.colour = colour;
  return services.ShowMessageBox(box);
}

// The box grows 13 px an extra line from 18; a line of its text takes up to 20.
int ExtraLinesFor(const QString& message) {
  const int lines = int(message.count("\r\n")) + 1;
  // Rounds up, so that the last line has its room: five lines take 100 px, (100 - 18 + 12) / 13
  // gives 7, and 18 + 7 * 13 = 109 holds them where 6 would give 96.
  return (20 * lines - 18 + 12) / 13;
}

}  // namespace

QString UiTextOr(const TAppServices& services, const QString& key, const QString& fallback) {
  const QString text = services.UiText(key);
  return text.isEmpty() || text == key ? fallback : text;
}

QString SystemErrorText(const TAppServices& services, const platform::TSystemError& error) {
  const char* key = platform::ErrorNameKey(error.name);
  // A named error whose key has no UI text still ends in the system's text, so the operator does
  // not read a bare key.
  return key ? UiTextOr(services, QString::fromLatin1(key), error.systemText) : error.systemText;
}

int ShowNotice(TAppServices& services, const QString& text, TColor colour, int extraLines) {
  return ShowFramedNotice(services, "\r\n" + text + "\r\n", text, colour, extraLines);
}

int ShowLeadNotice(TAppServices& services, const QString& lead, const QString& text, TColor colour) {
  return ShowFramedNotice(services, "\r\n" + lead + "\r\n\r\n" + text + "\r\n", text, colour, 5);
}

int ShowLinesNotice(TAppServices& services, const QString& lead, const QString& text, TColor colour) {
  const QString message = "\r\n" + lead + "\r\n\r\n" + text + "\r\n";
  QString widest = lead;
  for (const QString& line : text.split("\r\n"))
    if (line.size() > widest.size()) widest = line;
  return ShowFramedNotice(services, message, widest, colour, ExtraLinesFor(message));
}

int ShowFramedMessage(TAppServices& services, const QString& message, TColor colour, QWidget* owner) {
  QString widest;
  for (const QString& line : message.split("\r\n"))
    if (line.size() > widest.size()) widest = line;
  return ShowFramedNotice(services, message, widest, colour, ExtraLinesFor(message), owner);
}

int AskToSave(TAppServices& services, QWidget* owner) {
  const QString text = services.UiText("Message01");
  TMessageBoxArgs box;
  box.owner = owner;
  box.message = "\r\n" + text + "\r\n";
  box.firstCaption = services.UiText("MessageButton01");
  box.secondCaption = services.UiText("MessageButton02");
  box.thirdCaption = services.UiText("MessageButton03");
  box.widthChars = static_cast<int>(text.size()) + 4;
  box.extraLines = 3;
  box.buttonCount = 3;
  box.colour = clBlack;
  return services.ShowMessageBox(box);
}
