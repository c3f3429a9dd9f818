/*
 * Keeps the commands as rows in a vector, searched by name, and reports to one listener what their
 * controls should show. A change of a row or a switch ends in Tell, which combines switch and rule
 * through ControlsEnabled and drops reports that repeat shown_. Run goes by the row's rule and
 * leaves the switch aside.
 */
#include "appcore/CommandTable.h"

#include <algorithm>

void TCommandTable::Install(TCommandRow row) {
  // Copied first, since row has been moved from by the time Tell needs the name.
  const QString name = row.name;
  auto same = [&](const TCommandRow& r) { return r.name == name; };
  const auto it = std::find_if(rows_.begin(), rows_.end(), same);
  if (it != rows_.end()) *it = std::move(row);
  else rows_.push_back(std::move(row));
  Tell(name, false);
}

void TCommandTable::Install(std::vector<TCommandRow> rows) {
  for (TCommandRow& row : rows) Install(std::move(row));
}

const TCommandRow* TCommandTable::Find(const QString& name) const {
  const auto it = std::find_if(rows_.begin(), rows_.end(), [&](const TCommandRow& r) { return r.name == name; });
  return it == rows_.end() ? nullptr : &*it;
}

bool TCommandTable::Enabled(const QString& name) const {
  const TCommandRow* row = Find(name);
  return row && (!row->enabled || row->enabled());
}

bool TCommandTable::Run(const QString& name) const {
  const TCommandRow* row = Find(name);
  if (!row || !row->handler || !Enabled(name)) return false;
  // A copy: the command may install rows (and so move the table's storage) while it runs.
  const std::function<void()> handler = row->handler;
  handler();
  return true;
}

QStringList TCommandTable::Names() const {
  QStringList names;
  for (const TCommandRow& row : rows_) names << row.name;
  return names;
}

void TCommandTable::SetEnabled(const QString& name, bool enabled) {
  if (enabled) switchedOff_.remove(name);
  else switchedOff_.insert(name);
  // Told even when unchanged: the switch is what the controls show from now on.
  Tell(name, true);
}

bool TCommandTable::ControlsEnabled(const QString& name) const {
  if (switchedOff_.contains(name)) return false;
  const TCommandRow* row = Find(name);
  return !row || !row->enabled || row->enabled();
}

void TCommandTable::Refresh() {
  for (const QString& name : Names()) Tell(name, false);
}

void TCommandTable::SetStateListener(TStateListener listener) {
  listener_ = std::move(listener);
  shown_.clear();
  // Switched-off names may have no row yet, so they are added; one in both lists is told once, as
  // shown_ stops the second.
  for (const QString& name : Names() + switchedOff_.values()) Tell(name, false);
}

void TCommandTable::Tell(const QString& name, bool always) {
  if (!listener_) return;
  const bool enabled = ControlsEnabled(name);
  if (!always && shown_.value(name, true) == enabled) return;
  // Stored before the call, so that a listener which changes the table again is compared with the
  // new state.
  shown_.insert(name, enabled);
  listener_(name, enabled);
}
