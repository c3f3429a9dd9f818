/*
 * Takes the instance lock at a program's start and, when that fails, reports the reason on stderr
 * and, where there is a screen, in a box. The outcome goes back to the caller; nothing here ends
 * the program.
 */
#include "appcore/ui/InstanceStart.h"

#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>

#include "appcore/MainBoardSettings.h"
#include "lang/ProgramTexts.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"

namespace {

// Read only when the lock fails, so a normal start reads the settings file once, as before.
lang::TUiBranch StartBranch(TStartLanguage language) {
  if (language == TStartLanguage::English) return lang::TUiBranch::English;
  return lang::BranchOfLanguage(SuiteLanguage());
}

}  // namespace

QString SuiteLanguage() {
  const platform::TIniFile ini(platform::FindPathNoCase(platform::ProgramFile("Vantoric.ini")));
  return ReadMainBoardSettings(ini, SystemLanguageFromLocale(QLocale::system())).LanguageName;
}

platform::TLockOutcome TakeInstanceLock(platform::TInstanceLock& lock, const QString& program, const QString& caption,
                                        const QString& runningText, TStartLanguage language) {
  const platform::TLockOutcome outcome = lock.Acquire();
  if (outcome == platform::TLockOutcome::Acquired) return outcome;
  const bool held = outcome == platform::TLockOutcome::HeldElsewhere;
  // The folder text is looked up only in its own case, as its language may need the settings file.
  const QString text = held ? runningText
                            : lang::ProgramText("AppcoreFolderNotWritable", StartBranch(language))
                                  .arg(QDir::toNativeSeparators(platform::ProgramFolder()));
  // Written before the box, which blocks until it is dismissed.
  std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(text));
  // On the offscreen platform nobody could close a modal box, and the start would hang.
  if (QGuiApplication::platformName() == "offscreen") return outcome;
  if (held) QMessageBox::information(nullptr, caption, text);
  else QMessageBox::critical(nullptr, program, text);
  return outcome;
}
