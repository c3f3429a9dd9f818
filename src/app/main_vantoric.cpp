// Vantoric: the editor, scheduler and transmitter of the LED board suite.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

#include "app/FormMain.h"
#include "platform/FileNames.h"
#include "platform/InstanceLock.h"

#ifndef VT_FILE_VERSION
#define VT_FILE_VERSION ""
#endif

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Vantoric");
  QApplication::setApplicationVersion(VT_FILE_VERSION);

  // One Vantoric per program folder: two would write the same settings, logs and board files.
  platform::TInstanceLock lock("Vantoric");
  const bool onScreen = QGuiApplication::platformName() != "offscreen";
  switch (lock.Acquire()) {
    case platform::TLockOutcome::Acquired: break;
    case platform::TLockOutcome::HeldElsewhere:
      std::fprintf(stderr, "Vantoric: Now, Program is running!\n");
      if (onScreen) QMessageBox::information(nullptr, "Information", "Now, Program is running!");
      return 1;
    case platform::TLockOutcome::CannotCreate: {
      // Settings, logs and board files are all written beside the program: it cannot work here.
      const QString text = "The program folder is not writable: " + QDir::toNativeSeparators(platform::ProgramFolder());
      std::fprintf(stderr, "Vantoric: %s\n", qPrintable(text));
      if (onScreen) QMessageBox::critical(nullptr, "Vantoric", text);
      return 1;
    }
  }

  TFormMain main;
  main.FormCreate();
  main.show();
  // Start-up timing: quit as soon as the window has been shown once.
  if (qEnvironmentVariableIsSet("VANTORIC_QUIT_WHEN_SHOWN")) QTimer::singleShot(0, &app, &QCoreApplication::quit);
  const int result = app.exec();
  lock.Release();
  return result;
}
