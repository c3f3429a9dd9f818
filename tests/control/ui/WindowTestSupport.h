#pragma once
// The control windows under test: the texts of a language, real clicks, and the screenshot that
// also checks that no caption is cut and, in Korean, that none of the program's own texts shows
// in English (VT_SCREENSHOT_DIR, under Xvfb).
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "../ControlTestSupport.h"
#include "lang/KeyLists.h"
#include "support/KoreanTexts.h"

class TControlWindowTest : public TControlTest {
 protected:
  void UseLanguage(const QString& language) {
    services_.texts.clear();
    services_.branch = lang::BranchOfLanguage(language);
    for (const lang::TKeyRef& k : lang::LoaderKeys(lang::BranchOfLanguage(language)))
      services_.texts.insert(QString::fromLatin1(k.entry).trimmed(), QString::fromUtf8(k.text));
  }
  static void Click(QWidget* w) {
    ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
  }
  // Shows a window, checks that no caption is cut, and saves its picture when asked for.
  void Shot(QWidget& window, const QString& name) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (QPushButton* b : window.findChildren<QPushButton*>()) {
      if (!b->isVisible()) continue;
      EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
    }
    for (QLabel* l : window.findChildren<QLabel*>()) {
      if (!l->isVisible() || l->text().isEmpty() || l->wordWrap()) continue;
      EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << l->objectName().toStdString();
    }
    if (services_.branch == lang::TUiBranch::Korean)
      EXPECT_EQ(EnglishProgramTextsShownBy(window), QStringList()) << name.toStdString();
    const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR");
    if (folder.isEmpty()) return;
    EXPECT_TRUE(window.grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png"));
  }
};
