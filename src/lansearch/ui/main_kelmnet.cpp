// KELMNet: finds the controllers on the local network and sets their network addresses.
#include <QApplication>

#include "lansearch/HostResolver.h"
#include "lansearch/ui/KelmNetForm.h"
#include "lansearch/LanSearchSettings.h"
#include "lansearch/LanSearchTexts.h"
#include "lansearch/ui/ToolServices.h"
#include "appcore/ui/InstanceStart.h"
#include "appcore/ui/QtLanguage.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("KELMNet");
  QApplication::setApplicationVersion(VT_KELMNET_VERSION);

  platform::TInstanceLock lock("KELMNet");
  switch (TakeInstanceLock(lock, "KELMNet", lansearch::LanText(lansearch::TLanText::InformationCaption),
                           lansearch::LanText(lansearch::TLanText::AlreadyRunning), TStartLanguage::English)) {
    case platform::TLockOutcome::Acquired: break;
    case platform::TLockOutcome::HeldElsewhere: return 0;
    case platform::TLockOutcome::CannotCreate: return 1;
  }

  kelmnet::TToolServices services;
  // The tool's own texts are English; Qt's boxes and buttons speak the suite's language, as the
  // system's message box did.
  if (UseQtLanguage(SuiteLanguage()) == TQtLanguage::KoreanMissing)
    services.WriteLog("", services.UiText("AppcoreQtKoreanMissing").arg(QtTranslationsFolder()));
  lansearch::TPingDnsResolver resolver;
  kelmnet::TFormMain window(services, resolver, lansearch::SettingsFilePath(), QApplication::applicationVersion());
  window.FormCreate();
  QObject::connect(&window, &QDialog::finished, &app, &QApplication::quit);
  window.show();
  const int result = app.exec();
  lock.Release();
  return result;
}
