/*
 * Gives one set of pointers over either tab's keys, so a write through a field lands directly in
 * the caller's settings, which must outlive the result.
 */
#include "messages/EntTabs.h"

TEntTabFields EntTabFields(TEntInfoSettings& e, bool emergency) {
  // In the order of TEntTabFields.
  if (emergency)
    return {&e.YScreen, &e.DisEffect, &e.BGImage, &e.DisplayCnt, nullptr,
            {&e.FontSize1, &e.FontSize2, &e.FontSize3}, &e.DispKind, &e.Vriable, &e.LModuleCnt,
            &e.LImageData, &e.RImageData, &e.CodeIndex, &e.FrameLREffect, &e.FrameMEffect,
            &e.FrameSpeed, &e.FrameDelay, &e.YStartNum, &e.EntData, &e.EntColor, &e.Block};
  // The values are matched to fields by position alone: a key added to the struct needs an entry,
  // or a nullptr, at the same place in both lists.
  return {&e.YScreen2, nullptr, &e.BGImage2, nullptr, &e.FlahSave2,
          {&e.FontSize21, &e.FontSize22, &e.FontSize23}, &e.DispKind2, &e.Vriable2, &e.LModuleCnt2,
          &e.UserFontPos2, &e.UserFontColor2, &e.CodeIndex2, &e.FrameDEffect2, &e.FrameMEffect2,
          &e.FrameSpeed2, &e.FrameDelay2, &e.YStartNum2, &e.EntData2, &e.EntColor2, &e.Block2};
}
