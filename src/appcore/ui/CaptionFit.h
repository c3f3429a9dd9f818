#pragma once
// Room for captions: controls whose width was given in characters or fixed pixels are widened to
// what their text needs in the font they show it in, so no caption is cut in either language.
#include <QString>
#include <QStringList>

class QComboBox;
class QTableWidget;
class QWidget;

// Pixels text takes in control's font.
int CaptionTextWidth(const QWidget& control, const QString& text);

// The width a window needs for its title bar to show caption whole: the caption in the bold
// letters title bars use, with room for a window manager's larger ones, and for the bar's icon and
// its buttons.
int WindowCaptionRoom(const QWidget& window, const QString& caption);

// The width a header section of grid needs to show its caption whole.
int HeaderCaptionRoom(const QTableWidget& grid, int column);

// Widens every column of grid whose header caption does not fit; no column is narrowed.
void FitColumnsToCaptions(QTableWidget& grid);

// The width box needs to show the widest of texts whole (its frame and arrow included).
int ComboBoxRoomFor(const QComboBox& box, const QStringList& texts);
