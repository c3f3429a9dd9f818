#pragma once
// The LAN search tool's main window: the LAN search window on the tool's own settings file.
// Closing it ends the program.
#include <memory>

#include "lansearch/ui/LanSearchWindow.h"

namespace kelmnet {

class TFormMain : public lansearch::TLanSearchWindow {
  Q_OBJECT
 public:
  // settingsPath: KELMNet.ini beside the program; version: the program's file version ("2.3.2.0").
  TFormMain(TAppServices& services, lansearch::TLanHostResolver& resolver, const QString& settingsPath,
            const QString& version, QWidget* parent = nullptr);

  // The settings as read at creation and changed since (tests point BroadcastAddress at loopback).
  lansearch::TLanSearchSettings& Settings() { return *ownSettings_; }

  // Reads the settings, binds the socket and fills the direct-link controls.
  void FormCreate();

  // "KELMNet Setting Program [Ver 2.32]" for the file version 2.3.2.0; without a version, the name alone.
  static QString CaptionForVersion(const QString& version);

 protected:
  void FormCloseQuery() override;

 private:
  TFormMain(TAppServices& services, lansearch::TLanHostResolver& resolver, const QString& settingsPath,
            const QString& version, QWidget* parent, std::unique_ptr<lansearch::TLanSearchSettings> own);

  std::unique_ptr<lansearch::TLanSearchSettings> ownSettings_;
  QString settingsPath_;
  QString version_;
  bool settingsUnreadable_ = false;
};

}  // namespace kelmnet
