/*
 * Links controls and command-table rows both ways: a control's signal runs the row of its object
 * name, and the table's state listener switches the controls of that name on or off. Bind reads
 * the state once and the listener keeps it current, so the object name must be set before Bind.
 */
#include "appcore/ui/CommandControls.h"

#include <QAbstractButton>
#include <QAction>

#include "appcore/CommandTable.h"

namespace {

// Keeps the control under its name, shows its row's state now and runs the row on its signal.
template <class TControl, class TSignal>
void BindControl(TCommandTable& table, QMultiHash<QString, QPointer<TControl>>& controls, TControl* control,
                 TSignal signal) {
  const QString name = control->objectName();
  controls.insert(name, control);
  control->setEnabled(table.ControlsEnabled(name));
  // The control is also the connection's context, so the connection ends with it; the table must
  // outlive the bound controls.
  QObject::connect(control, signal, control, [&table, name] { table.Run(name); });
}

template <class TControl>
void ShowOn(const QMultiHash<QString, QPointer<TControl>>& controls, const QString& name, bool enabled) {
  // Several controls may share a name, and a deleted one leaves a null QPointer.
  for (const QPointer<TControl>& control : controls.values(name))
    if (control) control->setEnabled(enabled);
}

}  // namespace

TCommandControls::TCommandControls(TCommandTable& table) : table_(table) {
  table_.SetStateListener([this](const QString& name, bool enabled) { Show(name, enabled); });
}

// The listener captures this, so it must not stay in the table.
TCommandControls::~TCommandControls() { table_.SetStateListener({}); }

void TCommandControls::Bind(QAction* item) { BindControl(table_, items_, item, &QAction::triggered); }

void TCommandControls::Bind(QAbstractButton* button) { BindControl(table_, buttons_, button, &QAbstractButton::clicked); }

void TCommandControls::Show(const QString& name, bool enabled) {
  ShowOn(items_, name, enabled);
  ShowOn(buttons_, name, enabled);
}
