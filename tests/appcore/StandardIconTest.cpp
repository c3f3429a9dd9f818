#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPushButton>

#include "appcore/ui/StandardIcon.h"

namespace {

// Read when first painted, the icon still shows the style's picture in every mode and size.
TEST(StandardIconTest, ShowsTheStylesPicture) {
  for (QStyle::StandardPixmap which : {QStyle::SP_FileIcon, QStyle::SP_DialogSaveButton, QStyle::SP_ArrowUp}) {
    const QIcon lazy = StandardIcon(which), real = QApplication::style()->standardIcon(which);
    EXPECT_FALSE(lazy.isNull());
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
      for (int size : {16, 22, 32}) {
        SCOPED_TRACE(testing::Message() << which << " mode " << mode << " size " << size);
        EXPECT_EQ(lazy.pixmap(size, mode).toImage(), real.pixmap(size, mode).toImage());
      }
  }
  QPushButton button;  // a copy held by a button paints too
  button.setIcon(StandardIcon(QStyle::SP_FileIcon));
  EXPECT_EQ(button.icon().pixmap(16).toImage(), QApplication::style()->standardIcon(QStyle::SP_FileIcon).pixmap(16).toImage());
}

// The label paints the icon's picture in its place, at its size.
TEST(StandardIconTest, TheLabelPaintsTheIcon) {
  TStandardIconLabel label(QStyle::SP_DesktopIcon, 22);
  EXPECT_EQ(label.size(), QSize(22, 22));
  label.setStyleSheet("background: transparent");
  QImage shown = label.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QImage expected(shown.size(), QImage::Format_ARGB32_Premultiplied);
  expected.fill(Qt::transparent);
  QPainter painter(&expected);
  QApplication::style()->standardIcon(QStyle::SP_DesktopIcon).paint(&painter, QRect(QPoint(), shown.size()));
  painter.end();
  EXPECT_EQ(shown, expected);
}

}  // namespace
