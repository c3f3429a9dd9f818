// A window made of plain Qt widgets from the lines its argument's file holds (BuildWidgetTree),
// shown and left at once, as Vantoric is with VANTORIC_QUIT_WHEN_SHOWN.
#include <QApplication>
#include <QFile>
#include <QTimer>

#include "WidgetTree.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QFile file(argc == 2 ? QString::fromLocal8Bit(argv[1]) : QString());
  if (!file.open(QIODevice::ReadOnly)) return 2;
  const std::unique_ptr<QMainWindow> window = BuildWidgetTree(QString::fromUtf8(file.readAll()).split('\n'));
  if (!window) return 2;
  window->show();
  QTimer::singleShot(0, &app, &QCoreApplication::quit);
  return app.exec();
}
