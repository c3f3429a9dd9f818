// KELMNet: finds the controllers on the local network and sets their network addresses.
#include <QApplication>
#include <QMessageBox>

#include "lansearch/HostResolver.h"
#include "lansearch/KelmNetForm.h"
#include "lansearch/LanSearchSettings.h"
#include "lansearch/LanSearchTexts.h"
#include "lansearch/ToolServices.h"
#include "platform/InstanceLock.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("KELMNet");
  QApplication::setApplicationVersion(VT_KELMNET_VERSION);

  // Taken before the window exists, so a second start ends here without binding the UDP port or
  // touching the settings file.
  platform::TInstanceLock lock("KELMNet");
  if (!lock.TryAcquire()) {
    QMessageBox::information(nullptr, lansearch::LanText(lansearch::TLanText::InformationCaption),
                             lansearch::LanText(lansearch::TLanText::AlreadyRunning), QMessageBox::Ok);
    return 0;
  }

  // Declared before the window, which keeps references to both; locals are destroyed in reverse
  // order, so the window goes first.
  kelmnet::TToolServices services;
  lansearch::TPingDnsResolver resolver;
  kelmnet::TFormMain window(services, resolver, lansearch::SettingsFilePath(), QApplication::applicationVersion());
  window.FormCreate();
  QObject::connect(&window, &QDialog::finished, &app, &QApplication::quit);
  window.show();
  const int result = app.exec();
  // Reached after the event loop has ended, when closing the window has already written the
  // settings.
  lock.Release();
  return result;
}
