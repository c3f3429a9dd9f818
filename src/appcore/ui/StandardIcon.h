#pragma once
// A standard icon of the style that is read when it is first painted, at the size painted. The
// style's own icons read every size they come in (three pictures each) when they are made, which
// for a window of many buttons was a good part of the time to start; a button that stays hidden
// never reads its icon at all.
#include <QIcon>
#include <QStyle>

QIcon StandardIcon(QStyle::StandardPixmap which);
