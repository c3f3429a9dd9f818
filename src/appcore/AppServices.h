#pragma once
// What the main window offers every other window and service: the event log, the message box and
// the UI texts. Windows and services take a TAppServices& instead of reaching into TFormMain, so
// each area builds and tests on its own; TFormMain implements it, tests use a recording fake.
#include <QString>
#include <QtGlobal>

namespace platform {
struct TSystemError;
}
class QWidget;

// A 24-bit colour value with red in the low byte, as the log and message colours are given.
using TColor = quint32;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;

// Results of ShowMessageBox: the platform's codes for yes, no and cancel; 0 when closed otherwise.
enum TMessageResult : int { mrNone = 0, mrCancel = 2, mrYes = 6, mrNo = 7 };

// The message box's arguments by name, so that no caller depends on their order.
struct TMessageBoxArgs {
  QString message;
  QString firstCaption;
  QString secondCaption;
  QString thirdCaption;
  int widthChars = 0;
  int extraLines = 3;
  int buttonCount = 1;
  TColor colour = clBlack;
  QWidget* owner = nullptr;  // the window the box stops, which it stands in front of; null: the main window
};

class TAppServices {
 public:
  virtual ~TAppServices() = default;

  // One event-log line: "[stamp]" TAB prefix " " message, in the colour given.
  virtual void WriteLog(const QString& prefix, const QString& message, TColor colour = clBlack) = 0;

  // The modal message box; returns the button pressed (mrYes, mrNo, mrCancel) or mrNone.
  virtual int ShowMessageBox(const TMessageBoxArgs& args) = 0;

  // The UI text of a language-file key (keys are unique across sections).
  virtual QString UiText(const QString& key) const = 0;
};

// The UI text of key, or fallback when the language file has none (the table then gives the key
// itself): the areas' own wording for keys older language files do not carry.
QString UiTextOr(const TAppServices& services, const QString& key, const QString& fallback);

// A failure the system reported, in the services' language: the program's words for the named
// ones (address in use, refused, ...), the system's text for the others.
QString SystemErrorText(const TAppServices& services, const platform::TSystemError& error);

// The one-button notice every area shows: the text framed by line breaks, as wide as the text
// (less two characters), captioned "Confirm" (MessageButton04). Returns the box's result.
int ShowNotice(TAppServices& services, const QString& text, TColor colour = clBlack, int extraLines = 3);
// The same with a lead line (a file name, a first sentence) above the text, a blank line between;
// the box is as wide as the text, not the lead.
int ShowLeadNotice(TAppServices& services, const QString& lead, const QString& text, TColor colour = clBlack);
// The same for a text of several lines (split at CR LF): as wide as its longest line, as high as
// its lines.
int ShowLinesNotice(TAppServices& services, const QString& lead, const QString& text, TColor colour = clBlack);
// A message already framed by its line breaks (CR LF), shown in front of owner: as wide as its
// longest line, as high as its lines.
int ShowFramedMessage(TAppServices& services, const QString& message, TColor colour, QWidget* owner);
// The question before something replaces what the operator made and has not saved: "Will you
// save?" (Message01) with Yes, No and Cancel, in front of owner. Returns the box's result.
int AskToSave(TAppServices& services, QWidget* owner = nullptr);
