/*
 * Makes the shared search window the tool's main window, with settings it owns itself. The base
 * class holds references into that settings record, so the record is created first and later
 * filled in place, never replaced. FormCreate loads it from the file, and FormCloseQuery writes it
 * back.
 */
#include "lansearch/ui/KelmNetForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include "lansearch/LanSearchTexts.h"

namespace kelmnet {

using namespace lansearch;

// Makes the settings record as an argument of the private constructor, so that it exists before
// the base class is built.
TFormMain::TFormMain(TAppServices& services, TLanHostResolver& resolver, const QString& settingsPath,
                     const QString& version, QWidget* parent)
    : TFormMain(services, resolver, settingsPath, version, parent, std::make_unique<TLanSearchSettings>()) {}

// The record is made before the base, which refers to it; FormCreate reads it in place.
TFormMain::TFormMain(TAppServices& services, TLanHostResolver& resolver, const QString& settingsPath,
                     const QString& version, QWidget* parent, std::unique_ptr<TLanSearchSettings> own)
    : TLanSearchWindow(services, ReferTo(*own), resolver, TLanSearchVariant{}, parent),
      ownSettings_(std::move(own)),
      settingsPath_(settingsPath),
      version_(version) {}

QString TFormMain::CaptionForVersion(const QString& version) {
  const QStringList parts = version.split('.');
  const QString name = LanText(TLanText::ToolCaption);
  // Three parts are needed: "2.3" gives the bare name, and a fourth part is ignored.
  if (version.isEmpty() || parts.size() < 3) return name;
  return name + " [Ver " + parts[0] + "." + parts[1] + parts[2] + "]";
}

void TFormMain::FormCreate() {
  setWindowTitle(CaptionForVersion(version_));
  *ownSettings_ = ReadSettings(settingsPath_, nullptr, &settingsUnreadable_);
  if (settingsUnreadable_) ShowMessage(AddedMessage(services_, "LanSettingsUnreadable", settingsPath_));
  // Must follow the reading, since it binds SRC_PORT and fills the controls from the loaded
  // history.
  PrepareSocketAndDirectControls();
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TFormMain::FormCloseQuery() {
  TLanSearchWindow::FormCloseQuery();
  if (settingsUnreadable_) return;  // told at the start; the file stays as it is
  // A failed save is reported, but the window closes all the same.
  if (!WriteSettings(settingsPath_, *ownSettings_)) ShowMessage(AddedMessage(services_, "LanSettingsNotSaved", settingsPath_));
}

}  // namespace kelmnet
