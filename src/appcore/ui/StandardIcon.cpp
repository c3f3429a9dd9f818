/*
 * Puts off reading a style's icon until it is needed. StandardIcon returns a QIcon around an
 * engine that holds only the icon's number; the first request for a picture, a size or painting
 * fetches the real icon, and the engine passes requests on to it.
 */
#include "appcore/ui/StandardIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>

namespace {

class TStandardIconEngine : public QIconEngine {
 public:
  explicit TStandardIconEngine(QStyle::StandardPixmap which) : which_(which) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, mode, state);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  // The copy takes only the number and fetches its own icon when asked.
  QIconEngine* clone() const override { return new TStandardIconEngine(which_); }
  QString key() const override { return QStringLiteral("TStandardIconEngine"); }

 private:
  const QIcon& Icon() {
    // Once fetched, the icon is kept, even if the application's style changes later.
    if (icon_.isNull()) icon_ = QApplication::style()->standardIcon(which_);
    return icon_;
  }

  QStyle::StandardPixmap which_;
  QIcon icon_;
};

}  // namespace

QIcon StandardIcon(QStyle::StandardPixmap which) { return QIcon(new TStandardIconEngine(which)); }

TStandardIconLabel::TStandardIconLabel(QStyle::StandardPixmap which, int size, QWidget* parent)
    : QLabel(parent), icon_(StandardIcon(which)) {
  // The label has no pixmap to take its size from.
  setFixedSize(size, size);
}

// Draws the icon itself, since setting a pixmap would read it at construction; QLabel's own
// painting is not called.
void TStandardIconLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  icon_.paint(&painter, rect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}
