#pragma once
// Faces the stored texts and settings name come from Windows ("굴림", "바탕체", "MS Gothic", ...).
// Here they resolve to faces that are installed (Nanum for Korean: fonts-nanum; DejaVu and the
// URW faces for Latin) through one table, so every renderer draws a named face the same way.
#include <QFont>
#include <QString>
#include <QStringList>

namespace platform {

// The installed faces that stand for a Windows face, best first (empty for a face the table lacks).
QStringList SubstituteFaces(const QString& windowsFace);

// The installed face to draw a Windows face with: the face itself when installed, else the first
// installed substitute, else the fallback face for Korean text.
QString ResolveFontFace(const QString& windowsFace);

// The family names as a Windows face list shows them: a family that several foundries supply
// comes once, without the " [foundry]" tag the font database adds to tell them apart; sorted.
QStringList BareFaceNames(const QStringList& families);
// The installed faces so named.
QStringList InstalledFaceNames();
// A face name without its foundry tag ("C059 [urw]" gives "C059").
QString BareFaceName(const QString& family);

// Registers the table with Qt's font matching, so rich text naming a Windows face (read from a
// stored block) lays out with its substitute. Safe to call more than once.
void InstallFontSubstitutions();

// A font of the face whose character cells are cellHeight pixels high, as a Windows font created
// with that height has them.
QFont PixelFont(const QString& windowsFace, int cellHeight, bool bold);

}  // namespace platform
