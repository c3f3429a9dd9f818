/*
 * Works out slices for wide boards, the font size list and Windows colour values; the slice
 * methods share the strict limit in Wide, so exactly 80 modules stay one slice.
 */
#include "render/EditorBoard.h"

namespace render {

bool TEditorBoard::Wide() const { return ModuleWidth > WideBoardModules; }

int TEditorBoard::SliceCount() const {
  if (!Wide()) return 1;
  // Rounds up: 200 modules make 3 slices, the last 40 wide.
  return ModuleWidth / WideBoardModules + (ModuleWidth % WideBoardModules != 0 ? 1 : 0);
}

int TEditorBoard::LastSliceWidth() const {
  if (!Wide()) return ModuleWidth;
  const int rest = ModuleWidth % WideBoardModules;
  return rest != 0 ? rest : WideBoardModules;
}

QStringList BoardFontSizeTexts() {
  QStringList texts;
  for (int h = 12; h <= 64; h += 4) texts << QString::number(h);
  return texts;
}

int BoardFontPointSize(int entry) { return 8 + 2 * entry; }

quint32 ColourValue(QColor c) { return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16; }

QColor ColourOfValue(quint32 value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

}  // namespace render
