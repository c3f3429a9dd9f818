#include "support/TestServices.h"

#include "lang/ProgramTexts.h"

void TTestServices::WriteLog(const QString& prefix, const QString& message, TColor colour) {
  log.push_back({prefix, message, colour});
}

int TTestServices::ShowMessageBox(const TMessageBoxArgs& args) {
  boxes.push_back(args);
  return answers.isEmpty() ? mrNone : answers.dequeue();
}

// A key of the program's own texts gives its form in the branch, as the loader would.
QString TTestServices::UiText(const QString& key) const {
  if (const auto it = texts.find(key); it != texts.end()) return *it;
  const QString own = lang::ProgramText(key, branch);
  return own.isEmpty() ? key : own;
}

bool TTestServices::Logged(const QString& text) const {
  for (const TLoggedLine& l : log)
    if (l.message.contains(text) || l.prefix.contains(text)) return true;
  return false;
}
