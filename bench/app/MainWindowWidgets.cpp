// Writes the widgets Vantoric's main window shows after a first start in this program's folder,
// one line each (WidgetTreeLines), to the file its argument names: what the start-up benchmark's
// copy of the window is made from.
#include <QApplication>
#include <QFile>

#include "WidgetTree.h"
#include "app/FormMain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  TFormMain main;
  main.FormCreate();
  main.show();
  QCoreApplication::processEvents();
  QFile out(QString::fromLocal8Bit(argv[1]));
  if (!out.open(QIODevice::WriteOnly)) return 1;
  const QByteArray lines = WidgetTreeLines(main).join('\n').toUtf8();
  return out.write(lines) == lines.size() ? 0 : 1;
}
