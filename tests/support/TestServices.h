#pragma once
// A TAppServices for tests: records log lines and message boxes, answers message boxes from a
// queue of scripted results, and returns UI texts from a map (when absent, the program's own
// text in the branch set, English unless a test sets Korean, else the key itself).
#include <gtest/gtest.h>

#include <QMap>
#include <QQueue>
#include <QString>
#include <vector>

#include "appcore/AppServices.h"
#include "lang/KeyLists.h"

struct TLoggedLine {
  QString prefix;
  QString message;
  TColor colour;
};

class TTestServices : public TAppServices {
 public:
  void WriteLog(const QString& prefix, const QString& message, TColor colour = clBlack) override;
  int ShowMessageBox(const TMessageBoxArgs& args) override;
  QString UiText(const QString& key) const override;

  // True when some logged message contains text.
  bool Logged(const QString& text) const;
  // ... and that line is in colour.
  bool LoggedIn(const QString& text, TColor colour) const;
  // shown: a line that is sendLine, in black, comes before the first line that starts with
  // resultStart; not shown: there is that result line and no such line.
  testing::AssertionResult SendLineBeforeResult(const QString& sendLine, const QString& resultStart, bool shown) const;
  // The texts of a language's language file ("english", "korea"), as the loader fills the table.
  void UseLanguage(const QString& language);

  std::vector<TLoggedLine> log;
  std::vector<TMessageBoxArgs> boxes;
  QQueue<int> answers;  // results for the next message boxes; mrNone when empty
  QMap<QString, QString> texts;
  lang::TUiBranch branch = lang::TUiBranch::English;  // the form of the program's own texts
};

// The log of a walk a Cancel ended: no open failed and no board is named as not connected, the
// cancel is said once, in red, as cancelLine, and the last line is summaryLine in red (when given).
testing::AssertionResult CancelledWalkLogged(const TTestServices& services, const QString& cancelLine,
                                             const QString& summaryLine);
