#pragma once
// What the text editor needs of the main program's settings: references into them, read when the
// editor uses them, beside the folders and the hooks it is given. The editor never reaches back
// into the main window.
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
  const int& ModuleWidth;
  const int& ModuleHeight;
  const int& ProgramType;  // colour depth 2, 3, 8 or 24
  const bool& FlagRedGrnReverse;
  const quint8& ChangeColor;

  // Language and start values of the editor.
  const QString& LanguageName;
  const quint8& PreviewTextZoom;  // initial zoom of the text screens, 1 to 4
  const int& DivisionHeight;
  const int (&TextXPos)[6];
  const int (&TextYPos)[6];
  const qint8& MessageDirection;
  quint8 TextImageEntryFlag = 1;  // 1 through the text-image command, 0 the advanced one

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
