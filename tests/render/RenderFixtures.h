#pragma once
// Small board-font files and pictures for the render tests.
#include <QByteArray>
#include <QImage>

#include <functional>

#include "render/TextDataFile.h"

// A .fnt of `count` glyphs of glyphBytes each behind a 16-byte header; bytes(g) gives glyph g.
QByteArray MakeFontFile(int glyphBytes, int count, const std::function<QByteArray(int)>& bytes);

// A 16 x 16 glyph with the single pixel (x, y) lit.
QByteArray OnePixelGlyph(int x, int y);

// A Johab font in which glyph g lights pixel (g % 16, (g / 16) % 16): the pixels of a drawn
// syllable tell which jamo glyphs it took.
QByteArray MarkedJohabFont();

// An animated GIF of `frames` 1 x 1 red frames of delayCs hundredths of a second each.
QByteArray MakeGif(int frames, int delayCs);

// Positions of pixels of the colour in an image.
std::vector<QPoint> PixelsOf(const QImage& image, QRgb colour);

// A page file as the text editor writes it for the record: the first page of the first area all
// `first`, that of the second area (divided forms) all `second`, later pages dark.
QByteArray PageFileBytes(render::TTextLayoutRecord record, QColor first = Qt::red, QColor second = Qt::green);
// The record of a page file: form, width, height and split size in modules, two pages.
render::TTextLayoutRecord PageLayout(int form, int widthModules, int heightModules, int split, int depth = 24);
