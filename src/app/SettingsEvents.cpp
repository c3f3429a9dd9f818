/*
 * Passes each settings change to whatever is connected to the signal.
 */
#include "app/SettingsEvents.h"

void TSettingsEvents::Tell(TSettingsSection section) { emit changed(section); }
