#pragma once
// The texts of the main window and of the sign list window after a load: which control shows
// which key (a data table), the few texts built from settings (title, board-size panel, board
// version panel), and one function that puts a list of texts on a window's controls by name.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "lang/NameTables.h"
#include "lang/UiTextTable.h"

class QObject;
class QWidget;

namespace lang {

enum class TTextRole {
  Caption,  // a menu item's, button's, label's or panel's text
  Hint,     // its tool tip
  Hide,     // the control is hidden
  Title,    // the window title (the control name is empty)
};

// One text for one control, found by its object name.
struct TAppliedText {
  QString control;
  TTextRole role = TTextRole::Caption;
  QString text;
};

// The settings of the main window that the texts depend on: references into them, read when
// the texts are made.
struct TMainWindowTextState {
  const int& programType;  // colour depth: 2, 3, 8 or 24
  const int& multiComm;    // 2: the board-size item names the split screen
  const int& linkMode;     // not 0: the sign list's connect buttons name connecting, not ports
  const int& moduleWidth;
  const int& moduleHeight;
  const QString& verInfo1;  // board version texts
  const QString& verInfo2;
  const QString& showTitleLeft;
  const QString& showTitleRight;
  const QStringList& versionParts;  // the program's file version split at its points
};

// The colour-depth part of the title: " - 256Color [Ver 3.120]" for depth 8 and version
// 3.12.0.5; nullopt for a depth that has none.
std::optional<QString> TitleDepthPart(int programType, const QStringList& versionParts);

// ShowTitleLeft + depth part + 40 blanks + ShowTitleRight; nullopt (title left as it was) for a
// depth without a part.
std::optional<QString> MainWindowTitle(const TMainWindowTextState& state);

// PanelName2 + " (" + height + FormUserSetGrid12 + " x " + width + FormUserSetGrid13 + ")".
QString BoardSizePanelText(const TUiTextTable& table, int moduleWidth, int moduleHeight);

// PanelName9 + " - " + VerInfo1 + VerInfo2 + ", BPP:" + depth in two digits + "Bit", as a board's
// reply sets it.
QString BoardVersionPanelText(const TUiTextTable& table, const TMainWindowTextState& state);

// Every text of the main window: toolbar, menus, hints, panels and (for a known depth) title.
std::vector<TAppliedText> MainWindowTexts(const TUiTextTable& table, const TMainWindowTextState& state);

// The sign list window's caption and buttons.
std::vector<TAppliedText> SignListWindowTexts(const TUiTextTable& table, const TMainWindowTextState& state);

// Puts the texts on the children of root found by object name (actions, menus, buttons, labels,
// group boxes, other widgets); Title sets root's window title. Returns the controls not found.
QStringList ApplyTexts(QObject* root, const std::vector<TAppliedText>& texts);

struct TAppliedWindowTexts {
  TNameTables names;           // the pickers' name lists for the new texts
  QStringList missingControls;  // names of the tables that neither window has
};

// Everything a load changes on the main window: its texts (and, when it exists, the sign list
// window's) and the name lists. The main window then rebuilds its empty schedule grid.
TAppliedWindowTexts ApplyMainWindowTexts(QWidget* mainWindow, QWidget* signListWindow, const TUiTextTable& table,
                                         const TMainWindowTextState& state, const QStringList& groupNames);

}  // namespace lang
