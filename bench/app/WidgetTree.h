// The shown widgets of a window as lines of text, and a window made again from those lines out of
// plain Qt widgets: the same classes, places, sizes, fonts, texts, items and pictures' sizes, no
// layouts and no program behind them. The start-up benchmark times such a copy of Vantoric's main
// window beside the bare window, the least a start that shows those widgets costs.
#pragma once

#include <QMainWindow>
#include <QStringList>

#include <memory>

// One line a shown widget, parents before their children, depth first. Widgets that their owner
// makes (scroll bars, viewports, headers, splitter handles) are left to the owner.
QStringList WidgetTreeLines(const QWidget& top);

// The window the lines describe; an empty pointer when the first line is not a main window.
std::unique_ptr<QMainWindow> BuildWidgetTree(const QStringList& lines);
