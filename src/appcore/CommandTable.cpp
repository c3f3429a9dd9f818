#include "appcore/CommandTable.h"

#include <algorithm>

void TCommandTable::Install(TCommandRow row) {
  auto same = [&](const TCommandRow& r) { return r.name == row.name; };
  const auto it = std::find_if(rows_.begin(), rows_.end(), same);
  if (it != rows_.end()) {
    *it = std::move(row);
    return;
  }
  rows_.push_back(std::move(row));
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
