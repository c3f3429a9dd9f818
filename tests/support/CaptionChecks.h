#pragma once
// Whether captions show whole: each names what is cut, so a failure says which caption and by how
// much. Widths come from the font metrics of the control that draws the text.
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QTableWidget;

// "<caption>: needs N, has M" for every shown column whose header caption is wider than the column
// (its text plus the style's header margins).
QStringList CutHeaderCaptions(const QTableWidget& grid);

// Empty when label shows its text whole, else "<text>: needs N, has M".
QString CutLabelCaption(const QLabel& label);

// Every line of a label of several lines that it does not show whole: "<line>: needs N, has M"
// for one wider than the label (within the window that holds it), and "(height)" when the lines
// reach below the label or behind a control of the window under it (a button).
QStringList CutLabelLines(const QLabel& label);

// Empty when the edit field of box shows text whole, else "<text>: needs N, has M".
QString CutComboBoxText(const QComboBox& box, const QString& text);

// "<entry>: needs N, has M" for every entry of the box's list that its row does not show whole,
// in width (its text and the row's margins) or in height (a pixel free above and below its
// glyphs, Hangul from a fallback face included); the list must be dropped down.
QStringList CutListEntries(const QComboBox& box);
