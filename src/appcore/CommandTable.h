#pragma once
// The commands of the main program's menus and buttons, one row each, named by the object name of
// the menu item or button that runs it (mmNew, sbNew, NPort, ...). Each area installs the rows of
// its commands (Install*Commands in the area's folder, given the area's context); the main window
// binds its menus and buttons to the rows by name (appcore/ui/CommandControls.h) and runs them
// through the table. The table owns each row's enabled state: its rule, and the switch that locks
// and running walks turn off and on; the bound controls show it.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct TCommandRow {
  QString name;        // object name of the menu item or button
  QString captionKey;  // language key of its caption (empty: the control's own caption)
  std::function<void()> handler;
  std::function<bool()> enabled;  // empty: always; when it says no, the controls are off and Run does nothing
};

class TCommandTable {
 public:
  // Told a name and its controls' new state whenever that state changes.
  using TStateListener = std::function<void(const QString& name, bool enabled)>;

  // Adds the row, or replaces the row of the same name.
  void Install(TCommandRow row);
  void Install(std::vector<TCommandRow> rows);
  const TCommandRow* Find(const QString& name) const;
  bool Has(const QString& name) const { return Find(name) != nullptr; }
  // True when the row exists and its rule lets it run.
  bool Enabled(const QString& name) const;
  // Runs the command; false when there is no such row, it has no handler or its rule says no. A
  // row switched off by hand still runs when the program itself calls it: the grid's keys run
  // their buttons' rows while the buttons are off, and the command's own checks decide.
  bool Run(const QString& name) const;
  QStringList Names() const;  // in the order the rows were first installed

  // Switches the controls of a name on or off by hand (a lock, a running walk). Kept by name: a
  // row installed later starts switched as its name is.
  void SetEnabled(const QString& name, bool enabled);
  // What the controls of a name show: off while switched off or while the row's rule says no; a
  // name without a row is on unless switched off.
  bool ControlsEnabled(const QString& name) const;
  // Asks the rules again, after something they read has changed.
  void Refresh();
  // The binding of the controls; told at once of every name that is off.
  void SetStateListener(TStateListener listener);

 private:
  void Tell(const QString& name, bool always);

  std::vector<TCommandRow> rows_;
  QSet<QString> switchedOff_;
  QHash<QString, bool> shown_;  // the state last told; a name not in it is on
  TStateListener listener_;
};
