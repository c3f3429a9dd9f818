#pragma once
// Controls both message consoles show alike.
#include <QBoxLayout>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

#include "appcore/AppServices.h"

// The storage control group: "RAM ---> ROM" or "RAM Data Clear" (the default) and its send
// button, laid out in the given direction.
struct TSaveControlGroup {
  QGroupBox* group = nullptr;
  QRadioButton *change = nullptr, *clear = nullptr;
  QPushButton* send = nullptr;
};
TSaveControlGroup BuildSaveControlGroup(const TAppServices& services, QWidget* parent, QBoxLayout::Direction direction);

// A named panel filled black: the board side both consoles draw their preview on.
QFrame* BlackPanel(QWidget* parent, const char* name);

// The list items "from" to "to" in steps of "step".
QStringList NumberItems(int from, int to, int step = 1);
