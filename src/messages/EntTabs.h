#pragma once
// The generation-3 console's two message tabs over the EntInfo block: each tab's keys by
// reference under one set of names (the normal tab's are the keys with a 2), so that both tabs are
// shown and stored by one binding. A key only one of the tabs has is null on the other.
#include <QString>
#include <array>

#include "messages/DisplaySettings.h"

struct TEntTabFields {
  int* YScreen = nullptr;
  int* DisEffect = nullptr;  // the emergency tab's only
  int* BGImage = nullptr;
  QString* DisplayCnt = nullptr;  // the emergency tab's only: the repeat count
  int* FlahSave = nullptr;        // the normal tab's only
  std::array<int*, 3> FontSizes{};
  int* DispKind = nullptr;
  int* Vriable = nullptr;
  int* LModuleCnt = nullptr;
  int* LeftDiv = nullptr;     // LImageData, UserFontPos2
  int* RightDiv = nullptr;    // RImageData, UserFontColor2
  int* CodeIndex = nullptr;
  int* SideEffect = nullptr;  // FrameLREffect, FrameDEffect2
  int* MainEffect = nullptr;
  QString* Speed = nullptr;
  QString* Delay = nullptr;
  int* YStartNum = nullptr;
  QString* Data = nullptr;
  QString* Color = nullptr;
  bool* Block = nullptr;
};

// The keys of the emergency tab (true) or of the normal tab, in info.
TEntTabFields EntTabFields(TEntInfoSettings& info, bool emergency);
