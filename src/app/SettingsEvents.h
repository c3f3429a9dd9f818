#pragma once
// The settings tell their changes. The settings are plain structs that windows and commands read
// by reference at the moment they act; what shows a setting while it is open hears changed(section)
// once for every change of that section, made by a window, a command or a board's parameter block.
#include <QObject>

// The sections of the settings a change names: the areas' sections of the settings file, its own
// keys ([USER] and [Main]), the power times and brightness windows' sections, the menu set-up
// block and the information-display settings.
enum class TSettingsSection { Board, Link, SignList, Schedule, Upload, Transfer, Main, Power, Brightness, MenuSetup, Display };

class TSettingsEvents : public QObject {
  Q_OBJECT
 public:
  // A change of section is complete: tell it.
  void Tell(TSettingsSection section);

 signals:
  void changed(TSettingsSection section);
};
