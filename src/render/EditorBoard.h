#pragma once
// The board as the text editors lay it out, without a window: a board wider than 80 modules is
// edited in slices of 80 modules (1280 pixels); the board-font size list the editors offer; and
// the Windows colour values (red in the low byte) the editors' colour codes stand for.
#include <QColor>
#include <QStringList>

namespace render {

// Boards wider than this many modules are edited in slices of 1280 pixels.
inline constexpr int WideBoardModules = 80;
inline constexpr int SlicePixels = 1280;

struct TEditorBoard {
  int ModuleWidth = 6;   // M
  int ModuleHeight = 2;  // N
  int ProgramType = 2;

  bool Wide() const;          // more than 80 modules
  int SliceCount() const;     // slices of 80 modules (1 on a normal board)
  int LastSliceWidth() const; // modules of the last slice: the remainder, or 80
};

// The board-font size list: 12, 16 .. 64; entry k sets size 8 + 2k.
QStringList BoardFontSizeTexts();
int BoardFontPointSize(int entry);

// A Windows colour value (red in the low byte) and back.
quint32 ColourValue(QColor c);
QColor ColourOfValue(quint32 value);

}  // namespace render
