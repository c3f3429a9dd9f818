#include "lansearch/ui/KelmNetForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include "lansearch/LanSearchTexts.h"

namespace kelmnet {

using namespace lansearch;

TFormMain::TFormMain(TAppServices& services, TLanHostResolver& resolver, const QString& settingsPath,
                     const QString& version, QWidget* parent)
    // The base keeps a reference to the settings member; it touches them first in FormCreate.
    : TLanSearchWindow(services, ownSettings_, resolver, TLanSearchVariant{}, parent),
      settingsPath_(settingsPath),
      version_(version) {}

QString TFormMain::CaptionForVersion(const QString& version) {
  const QStringList parts = version.split('.');
  const QString name = LanText(TLanText::ToolCaption);
  if (version.isEmpty() || parts.size() < 3) return name;
  return name + " [Ver " + parts[0] + "." + parts[1] + parts[2] + "]";
}

void TFormMain::FormCreate() {
  setWindowTitle(CaptionForVersion(version_));
  ownSettings_ = ReadSettings(settingsPath_, nullptr, &settingsUnreadable_);
  if (settingsUnreadable_) ShowMessage(AddedMessage(services_, "LanSettingsUnreadable", settingsPath_));
  PrepareSocketAndDirectControls();
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TFormMain::FormCloseQuery() {
  TLanSearchWindow::FormCloseQuery();
  if (settingsUnreadable_) return;  // told at the start; the file stays as it is
  if (!WriteSettings(settingsPath_, ownSettings_)) ShowMessage(AddedMessage(services_, "LanSettingsNotSaved", settingsPath_));
}

}  // namespace kelmnet
