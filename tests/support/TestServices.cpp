/*
 * Records what the tested code logs and asks, in call order, and answers it from scripted data;
 * the checks read those records afterwards. Texts are looked up in the map first and then among
 * the program's own rows. The records are not cleared here, so a test with several steps has to
 * clear log and boxes between them.
 */
#include "support/TestServices.h"

#include "lang/KeyLists.h"
#include "lang/ProgramTexts.h"

void TTestServices::WriteLog(const QString& prefix, const QString& message, TColor colour) {
  log.push_back({prefix, message, colour});
}

int TTestServices::ShowMessageBox(const TMessageBoxArgs& args) {
  boxes.push_back(args);
  // Each box uses up one answer from the front of the queue, so answers must be queued in the
  // order the boxes appear.
  return answers.isEmpty() ? mrNone : answers.dequeue();
}

// A key of the program's own texts gives its form in the language in use (English unless
// UseLanguage chose another), as the loader would.
QString TTestServices::UiText(const QString& key) const {
  // An entry in the map wins even when its text is empty, whereas an empty own text counts as
  // missing and gives the key back.
  if (const auto it = texts.find(key); it != texts.end()) return *it;
  const QString own = lang::ProgramText(key, branch);
  return own.isEmpty() ? key : own;
}

bool TTestServices::Logged(const QString& text) const {
  for (const TLoggedLine& l : log)
    if (l.message.contains(text) || l.prefix.contains(text)) return true;
  return false;
}

bool TTestServices::LoggedIn(const QString& text, TColor colour) const {
  for (const TLoggedLine& l : log)
    if (l.colour == colour && (l.message.contains(text) || l.prefix.contains(text))) return true;
  return false;
}

testing::AssertionResult TTestServices::SendLineBeforeResult(const QString& sendLine, const QString& resultStart,
                                                             bool shown) const {
  // Index of the first match of each kind, -1 while there is none.
  int send = -1, result = -1;
  for (int i = 0; i < int(log.size()); ++i) {
    const TLoggedLine& l = log[size_t(i)];
    if (send < 0 && l.message == sendLine) send = i;
    if (result < 0 && l.message.startsWith(resultStart)) result = i;
  }
  // The result line is required in both modes, so a run that logged nothing cannot pass as "not
  // shown".
  if (result < 0) return testing::AssertionFailure() << "no line starts with " << resultStart.toStdString();
  if (!shown) {
    if (send < 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "line " << send << " is " << sendLine.toStdString();
  }
  if (send < 0) return testing::AssertionFailure() << "no line is " << sendLine.toStdString();
  if (log[size_t(send)].colour != clBlack) return testing::AssertionFailure() << sendLine.toStdString() << " is not black";
  if (send > result) return testing::AssertionFailure() << "line " << send << " comes after the result line " << result;
  return testing::AssertionSuccess();
}

void TTestServices::UseLanguage(const QString& language) {
  // This also drops entries a test put in by hand, so those must be added after the language is
  // chosen.
  texts.clear();
  branch = lang::BranchOfLanguage(language);
  for (const lang::TKeyRef& k : lang::LoaderKeys(lang::BranchOfLanguage(language)))
    texts.insert(QString::fromLatin1(k.entry).trimmed(), QString::fromUtf8(k.text));
}

testing::AssertionResult CancelledWalkLogged(const TTestServices& services, const QString& cancelLine,
                                             const QString& summaryLine) {
  const QString notConnected = services.UiText("LogMessage06");
  int cancelLines = 0;
  for (const TLoggedLine& l : services.log) {
    if (l.message.contains("Open [FAIL]") || l.message.contains(notConnected))
      return testing::AssertionFailure() << "a failed open: " << (l.prefix + l.message).toStdString();
    if (!l.message.contains("cancelled [FAIL]")) continue;
    ++cancelLines;
    // The whole message must match, not just the part that marks it as a cancel line; the prefix
    // is not compared.
    if (l.message != cancelLine || l.colour != clRed)
      return testing::AssertionFailure() << "cancel line: " << l.message.toStdString();
  }
  // No cancel line fails just as two do.
  if (cancelLines != 1) return testing::AssertionFailure() << cancelLines << " cancel lines";
  if (summaryLine.isEmpty()) return testing::AssertionSuccess();
  if (services.log.empty() || services.log.back().message != summaryLine || services.log.back().colour != clRed)
    return testing::AssertionFailure() << "last line: "
                                       << (services.log.empty() ? std::string() : services.log.back().message.toStdString());
  return testing::AssertionSuccess();
}
