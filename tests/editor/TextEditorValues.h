#pragma once
// What a test's text editor settings refer to, with the values of a new install.
#include <QString>

#include "editor/TextEditorSettings.h"

struct TTextEditorValues {
  int moduleWidth = 6, moduleHeight = 2, programType = 2;
  bool flagRedGrnReverse = false;
  quint8 changeColor = 0;
  QString languageName = QStringLiteral("english");
  quint8 previewTextZoom = 1;
  int divisionHeight = 1;
  int textXPos[6] = {0, 0, 0, 0, 0, 0};
  int textYPos[6] = {0, 16, 32, 48, 64, 80};
  qint8 messageDirection = 0;

  // Settings over these values; folders and hooks left empty.
  render::TTextEditorSettings Settings() const {
    return {moduleWidth,    moduleHeight,   programType, flagRedGrnReverse, changeColor,     languageName,
            previewTextZoom, divisionHeight, textXPos,   textYPos,          messageDirection};
  }
};
