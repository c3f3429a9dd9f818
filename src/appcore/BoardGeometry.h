#pragma once
// The board every area draws, compiles and sends for: its size in modules of 16 by 16 pixels,
// its colour depth and how its pixels and texts are laid out. One section of the main settings
// (keys ModuleWidth, ModuleHeight, ProgramType of [Main]; FlagRedGrnReverse, ChangeColor,
// MessageDirection of [USER]); every area holds it by reference, so a change reaches all of them.
#include <QtGlobal>

// The sizes a board can have, in modules: 1 to 240 wide, 1 to 32 high (3840 x 512 pixels).
inline constexpr int MaxBoardModulesWide = 240;
inline constexpr int MaxBoardModulesHigh = 32;
constexpr bool IsBoardSize(int moduleWidth, int moduleHeight) {
  return moduleWidth >= 1 && moduleWidth <= MaxBoardModulesWide && moduleHeight >= 1 &&
         moduleHeight <= MaxBoardModulesHigh;
}

struct TBoardGeometry {
  int ModuleWidth = 6;
  int ModuleHeight = 2;
  int ProgramType = 2;             // colour depth 2, 3, 8 or 24
  bool FlagRedGrnReverse = false;  // red and green swapped on the board
  quint8 ChangeColor = 0;
  qint8 MessageDirection = 0;      // 0, 1 or 2; renderers test "not 0"

  int WidthPixels() const { return ModuleWidth * 16; }
  int HeightPixels() const { return ModuleHeight * 16; }
};
