#pragma once
// Room for captions: controls whose width was given in characters or fixed pixels are widened to
// what their text needs in the font they show it in, so no caption is cut in either language.
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStyle>

class QComboBox;
class QTableWidget;
class QWidget;

// Pixels text takes in control's font.
int CaptionTextWidth(const QWidget& control, const QString& text);

// The width a window needs for its title bar to show caption whole: the caption in the bold
// letters title bars use, with room for a window manager's larger ones, and for the bar's icon and
// its buttons.
int WindowCaptionRoom(const QWidget& window, const QString& caption);

// The width a header section of grid needs to show its caption whole (in bold, as the column of
// the chosen cell shows it where the header marks that column).
int HeaderCaptionRoom(const QTableWidget& grid, int column);

// Widens every column of grid whose header caption does not fit; no column is narrowed.
void FitColumnsToCaptions(QTableWidget& grid);

// FitColumnsToCaptions for a grid whose columns are set up again and again with the same
// captions (each new or opened list): the captions are measured again only when they, the
// header's letters or marking, its screen's resolution or its style changed since the last fit.
class TCaptionRooms {
 public:
  void Fit(QTableWidget& grid);

 private:
  QStringList captions_;
  QFont font_;
  bool highlighted_ = false;
  QPointer<QStyle> style_;
  int dpi_ = 0;
  QList<int> rooms_;
};

// The width box needs to show the widest of texts whole (its frame and arrow included).
int ComboBoxRoomFor(const QComboBox& box, const QStringList& texts);
