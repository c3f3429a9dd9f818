#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QScreen>
#include <QTest>
#include <QWidget>

void SaveScreenshot(QWidget& window, const QString& name, QComboBox* list) {
  const QString folder = qEnvironmentVariable("VT_SCREENSHOT_DIR");
  if (folder.isEmpty()) return;
  EXPECT_TRUE(window.grab().save(folder + "/" + name + ".png"));
  if (!list) return;
  list->showPopup();
  QTest::qWait(50);  // the popup is a window of its own: it must be drawn before the screen is taken
  EXPECT_TRUE(window.screen()->grabWindow(0).save(folder + "/" + name + "-list.png"));
  list->hidePopup();
}
