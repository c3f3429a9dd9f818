#pragma once
// What a test's message text board and editor settings refer to, with the values of a new
// install: a test changes a value here and the document or the window reads it when it uses it.
#include <QString>

#include "preview/MessageTextDocument.h"

struct TMessageTextValues {
  int moduleWidth = 6, moduleHeight = 2, programType = 2;
  int textXPos[6] = {0, 0, 0, 0, 0, 0};
  int textYPos[6] = {0, 16, 32, 48, 64, 80};
  QString defaultSpeedText = QStringLiteral("30"), defaultHoldText = QStringLiteral("2");
  // What the editor window adds.
  quint8 previewTextZoom = 1;
  qint8 messageDirection = 0;
  int textCode = 0;
  bool fontCheck1 = false, fontCheck2 = false;
  QString fontName11, fontName12;

  // A board over these values, without lists.
  preview::TMessageTextBoard Board() const {
    return {moduleWidth, moduleHeight, programType, textXPos, textYPos, defaultSpeedText, defaultHoldText};
  }
};
