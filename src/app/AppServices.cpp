/*
 * Shows a text in a message box with a single button, captioned from the language texts, and
 * returns the box's answer.
 */
#include "app/AppServices.h"

int ShowNotice(TAppServices& services, const QString& text, TColor colour, int extraLines) {
  TMessageBoxArgs box;
  box.message = "\r\n" + text + "\r\n";
  box.firstCaption = services.UiText("MessageButton04");
  box.widthChars = static_cast<int>(text.size()) - 2;
  box.extraLines = extraLines;
  box.buttonCount = 1;
  box.colour = colour;
  return services.ShowMessageBox(box);
}
