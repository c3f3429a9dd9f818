#pragma once
// The target the main program's commands go to: the entries of the main window's target list
// (in sign-list mode the distinct group names, then every sign) and the one chosen. The workbench
// owns it; the main window's combo cbSign shows it, and every window and command that starts on
// the main window's target reads it here (a window that copies the list reads it when it opens).
#include <QObject>
#include <QString>
#include <QStringList>

#include "appcore/TargetChoice.h"

class TTargetSelection : public QObject {
  Q_OBJECT
 public:
  const QStringList& Entries() const { return entries_; }
  int Index() const { return index_; }
  QString Text() const { return entries_.value(index_); }
  TTargetChoice Choice() const { return {index_, Text()}; }

  // New entries, and the one of them chosen (outside them: none).
  void SetEntries(const QStringList& entries, int index);
  // The entry chosen (outside the entries: none).
  void Select(int index);
  // A window's choice taken as the operator's own in the main window: selected, and chosen
  // emitted when the chosen text is another one. The window has asked about the open list
  // first: the main window follows without a question of its own.
  void Choose(int index);

 signals:
  // The entries or the entry chosen are others now.
  void changed();
  // Choose took another entry: the main window follows it as it follows its own combo.
  void chosen();

 private:
  int Valid(int index) const { return index >= 0 && index < entries_.size() ? index : -1; }

  QStringList entries_;
  int index_ = -1;
};
