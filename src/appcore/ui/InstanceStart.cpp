#include "appcore/ui/InstanceStart.h"

#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>

#include "platform/FileNames.h"

platform::TLockOutcome TakeInstanceLock(platform::TInstanceLock& lock, const QString& program, const QString& caption,
                                        const QString& runningText) {
  const platform::TLockOutcome outcome = lock.Acquire();
  if (outcome == platform::TLockOutcome::Acquired) return outcome;
  const bool held = outcome == platform::TLockOutcome::HeldElsewhere;
  const QString text =
      held ? runningText : "The program folder is not writable: " + QDir::toNativeSeparators(platform::ProgramFolder());
  std::fprintf(stderr, "%s: %s\n", qPrintable(program), qPrintable(text));
  if (QGuiApplication::platformName() == "offscreen") return outcome;
  if (held) QMessageBox::information(nullptr, caption, text);
  else QMessageBox::critical(nullptr, program, text);
  return outcome;
}
