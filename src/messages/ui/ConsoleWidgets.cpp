/*
 * Builds small Qt pieces for dialogs to assemble: a storage control group whose child pointers go
 * back to the caller, a black panel and a list of numbers.
 */
#include "messages/ui/ConsoleWidgets.h"

TSaveControlGroup BuildSaveControlGroup(const TAppServices& services, QWidget* parent, QBoxLayout::Direction direction) {
  TSaveControlGroup g;
  g.group = new QGroupBox(services.UiText("FormEntSetLabel26"), parent);
  g.group->setObjectName("RGSaveControl");
  auto* layout = new QBoxLayout(direction, g.group);
  g.change = new QRadioButton("RAM ---> ROM", g.group);
  g.clear = new QRadioButton("RAM Data Clear", g.group);
  g.change->setObjectName("rbChange");
  g.clear->setObjectName("rbClear");
  g.clear->setChecked(true);
  g.send = new QPushButton(services.UiText("FormServerDataTimeBtnSend"), g.group);
  g.send->setObjectName("SendSaveControl");
  layout->addWidget(g.change);
  layout->addWidget(g.clear);
  layout->addWidget(g.send);
  return g;
}

QFrame* BlackPanel(QWidget* parent, const char* name) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  // Without autofill a plain child QFrame leaves its background unpainted, and the colour set
  // below would not show.
  panel->setAutoFillBackground(true);
  QPalette p = panel->palette();
  p.setColor(QPalette::Window, Qt::black);
  panel->setPalette(p);
  return panel;
}

QStringList NumberItems(int from, int to, int step) {
  QStringList items;
  // Needs a positive step; a range such as 0 to -1 gives an empty list.
  for (int v = from; v <= to; v += step) items << QString::number(v);
  return items;
}
