#pragma once
// Pictures of windows to look at (VT_SCREENSHOT_DIR, under Xvfb); nothing is saved without it.
#include <QString>

class QComboBox;
class QWidget;

// Saves the shown window as <name>.png; with a list, also the screen with that list dropped
// down as <name>-list.png.
void SaveScreenshot(QWidget& window, const QString& name, QComboBox* list = nullptr);
