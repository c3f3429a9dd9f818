// Vantoric: the editor, scheduler and transmitter of the LED board suite.
#include <QApplication>
#include <QTimer>

#include "app/FormMain.h"
#include "platform/FileNames.h"
#include "appcore/ui/InstanceStart.h"

#ifndef VT_FILE_VERSION
#define VT_FILE_VERSION ""
#endif

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Vantoric");
  QApplication::setApplicationVersion(VT_FILE_VERSION);

  // One Vantoric per program folder: two would write the same settings, logs and board files.
  platform::TInstanceLock lock("Vantoric");
  if (TakeInstanceLock(lock, "Vantoric", "Information", "Now, Program is running!",
                       TStartLanguage::Suite) != platform::TLockOutcome::Acquired)
    return 1;

  TFormMain main;
  main.FormCreate();
  main.show();
  // Start-up timing: quit as soon as the window has been shown once.
  if (qEnvironmentVariableIsSet("VANTORIC_QUIT_WHEN_SHOWN")) QTimer::singleShot(0, &app, &QCoreApplication::quit);
  const int result = app.exec();
  lock.Release();
  return result;
}
