#include "support/TestServices.h"

void TTestServices::WriteLog(const QString& prefix, const QString& message, TColor colour) {
  log.push_back({prefix, message, colour});
}

int TTestServices::ShowMessageBox(const TMessageBoxArgs& args) {
  boxes.push_back(args);
  return answers.isEmpty() ? mrNone : answers.dequeue();
}

QString TTestServices::UiText(const QString& key) const { return texts.value(key, key); }

bool TTestServices::Logged(const QString& text) const {
  for (const TLoggedLine& l : log)
    if (l.message.contains(text) || l.prefix.contains(text)) return true;
  return false;
}
