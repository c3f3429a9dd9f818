#pragma once
// What the text editor needs of the main program's settings. TFormMain fills it from its own
// settings; the editor never reaches back into the main window.
#include <QString>

#include <array>
#include <functional>

#include "render/BoardFont.h"
#include "render/EditorBoard.h"

namespace render {

// The file dialogs the editor opens; tests answer them without a window.
struct TFileChoice {
  QString title;
  QString folder;        // initial folder
  QString proposedName;  // proposed file name (may be empty)
  QString filter;        // label and pattern pairs ("Text File (*.dat)|*.dat|All Files (*)|*")
  QString defaultSuffix;
};
// Returns the chosen path, or an empty text when the operator cancelled.
using TOpenFileFunction = std::function<QString(const TFileChoice&)>;

struct TTextEditorSettings {
  // The board.
  int ModuleWidth = 6;
  int ModuleHeight = 2;
  int ProgramType = 2;  // colour depth 2, 3, 8 or 24
  quint8 FlagRedGrnReverse = 0;
  quint8 ChangeColor = 0;

  // Language and start values of the editor.
  QString LanguageName = QStringLiteral("english");
  int PreviewTextZoom = 1;  // initial zoom of the text screens, 1 to 4
  int DivisionHeight = 1;
  std::array<int, 6> TextXPos{0, 0, 0, 0, 0, 0};
  std::array<int, 6> TextYPos{0, 16, 32, 48, 64, 80};
  quint8 TextImageEntryFlag = 1;  // 1 through the text-image command, 0 the advanced one
  quint8 MessageDirection = 0;

  // Folders (absolute, no trailing separator).
  QString AppDir;    // the program folder
  QString ImageDir;  // pictures and text data files
  QString VideoDir;  // GIF backgrounds and animation files
  QString SysDir;    // working files of the previews

  // The board fonts (slots and kinds) the board-font blocks are drawn with.
  TBoardFontSlots FontSlots;

  // Opens a bitmap in the operator's image editor (the Painter command). The main program sets
  // it from its image editor setting; the default opens the desktop's default application.
  std::function<bool(const QString& bitmapPath)> OpenImageEditor;

  // File dialogs (Open, Save As, picture choices); empty: the platform's own dialogs.
  TOpenFileFunction ChooseOpenFile;
  TOpenFileFunction ChooseSaveFile;
};

}  // namespace render
