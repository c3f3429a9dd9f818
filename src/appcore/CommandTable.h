#pragma once
// The commands of the main program's menus and buttons, one row each, named by the object name of
// the menu item or button that runs it (mmNew, sbNew, NPort, ...). Each area installs the rows of
// its commands (Install*Commands in the area's folder, given the area's context); the main window
// builds its menus and connects its buttons to the rows by name and runs them through the table.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct TCommandRow {
  QString name;        // object name of the menu item or button
  QString captionKey;  // language key of its caption (empty: the control's own caption)
  std::function<void()> handler;
  std::function<bool()> enabled;  // empty: always; when it says no, the command does nothing
};

class TCommandTable {
 public:
  // Adds the row, or replaces the row of the same name.
  void Install(TCommandRow row);
  void Install(std::vector<TCommandRow> rows);
  const TCommandRow* Find(const QString& name) const;
  bool Has(const QString& name) const { return Find(name) != nullptr; }
  // True when the row exists and its rule lets it run.
  bool Enabled(const QString& name) const;
  // Runs the command; false when there is no such row, it has no handler or it may not run now.
  bool Run(const QString& name) const;
  QStringList Names() const;  // in the order the rows were first installed

 private:
  std::vector<TCommandRow> rows_;
};
