// Vantoric_Movie: turns movie clips into the boards' movie frame files. It runs once per program
// folder and only beside a running main program, whose board settings it converts for.
#include <QApplication>

#include "movie/ConverterServices.h"
#include "movie/FormMain.h"
#include "platform/FileNames.h"
#include "appcore/ui/InstanceStart.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationVersion("2.0.0.0");
  platform::TInstanceLock lock("Vantoric_Movie", platform::ProgramFolder());
  switch (TakeInstanceLock(lock, "Vantoric_Movie", "Information", "Now, Program is running!", TStartLanguage::Suite)) {
    case platform::TLockOutcome::Acquired: break;
    case platform::TLockOutcome::HeldElsewhere: return 0;
    case platform::TLockOutcome::CannotCreate: return 1;
  }
  movie::TConverterServices services;
  movie::TFormMain window(services, [&services](const QString& language) { services.LoadUiTexts(language); });
  services.SetOwner(&window);
  QObject::connect(&window, &movie::TFormMain::TerminateRequest, &app, &QApplication::quit, Qt::QueuedConnection);
  window.FormCreate();
  window.show();
  app.exec();
  lock.Release();
  return 0;
}
