#pragma once
// The check a picture item passes before the advanced editor gives it an exit effect or adds it
// as a graphic picture: the file can be read and its colour format suits the board. A board
// picture (.img) is judged by its header alone; a .jpg or .bmp is decoded by the picture loader
// of the editors. A failure has told the operator why before it returns.
#include <QString>

#include "appcore/AppServices.h"
#include "schedule/ScheduleModel.h"

struct TPictureCheck {
  bool passed = false;
  int width = 0, height = 0;  // pixels, on a pass
};

// extension: lower-cased with its dot (".img", ".jpg", ".bmp"). programType: the board's colour
// depth; a two-bit picture suits only a two-bit board and the other way round.
TPictureCheck CheckItemPicture(const QString& path, const QString& extension, int programType, TAppServices& services,
                               TScheduleEditors& pictures);
