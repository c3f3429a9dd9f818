// The generation-3 console's one binding of its two tabs: each name reaches the key of its tab in
// the EntInfo block (the normal tab's with a 2), and a key only one tab has is none on the other.
#include <gtest/gtest.h>

#include <functional>

#include "messages/EntTabs.h"

namespace {

// The checks compare addresses, not values, so a name bound to the wrong key fails even when both
// keys hold the same number. Both tabs are taken from the one record e, and the pointers they give
// lie inside it, so e has to outlive them.
TEST(EntTabsTest, EachTabReachesItsOwnKeys) {
  TEntInfoSettings e;
  const TEntTabFields emergency = EntTabFields(e, true), normal = EntTabFields(e, false);
  using TField = std::function<const void*(const TEntTabFields&)>;
  // A row gives the expected key of the emergency tab first and of the normal tab second, with
  // nullptr where a tab has no such key. The getters return const void* so that keys of different
  // types fit one table. Some pairs can't be told from their names: LeftDiv is LImageData on one
  // tab and UserFontPos2 on the other. With the font sizes, FontSize2 is the emergency tab's
  // second size, while the normal tab's first is FontSize21.
  const struct {
    const char* name;
    TField field;
    const void *emergencyKey, *normalKey;
  } roles[] = {
      {"YScreen", [](const TEntTabFields& f) { return f.YScreen; }, &e.YScreen, &e.YScreen2},
      {"DisEffect", [](const TEntTabFields& f) { return f.DisEffect; }, &e.DisEffect, nullptr},
      {"BGImage", [](const TEntTabFields& f) { return f.BGImage; }, &e.BGImage, &e.BGImage2},
      {"DisplayCnt", [](const TEntTabFields& f) { return f.DisplayCnt; }, &e.DisplayCnt, nullptr},
      {"FlahSave", [](const TEntTabFields& f) { return f.FlahSave; }, nullptr, &e.FlahSave2},
      {"FontSize 1", [](const TEntTabFields& f) { return f.FontSizes[0]; }, &e.FontSize1, &e.FontSize21},
      {"FontSize 2", [](const TEntTabFields& f) { return f.FontSizes[1]; }, &e.FontSize2, &e.FontSize22},
      {"FontSize 3", [](const TEntTabFields& f) { return f.FontSizes[2]; }, &e.FontSize3, &e.FontSize23},
      {"DispKind", [](const TEntTabFields& f) { return f.DispKind; }, &e.DispKind, &e.DispKind2},
      {"Vriable", [](const TEntTabFields& f) { return f.Vriable; }, &e.Vriable, &e.Vriable2},
      {"LModuleCnt", [](const TEntTabFields& f) { return f.LModuleCnt; }, &e.LModuleCnt, &e.LModuleCnt2},
      {"LeftDiv", [](const TEntTabFields& f) { return f.LeftDiv; }, &e.LImageData, &e.UserFontPos2},
      {"RightDiv", [](const TEntTabFields& f) { return f.RightDiv; }, &e.RImageData, &e.UserFontColor2},
      {"CodeIndex", [](const TEntTabFields& f) { return f.CodeIndex; }, &e.CodeIndex, &e.CodeIndex2},
      {"SideEffect", [](const TEntTabFields& f) { return f.SideEffect; }, &e.FrameLREffect, &e.FrameDEffect2},
      {"MainEffect", [](const TEntTabFields& f) { return f.MainEffect; }, &e.FrameMEffect, &e.FrameMEffect2},
      {"Speed", [](const TEntTabFields& f) { return f.Speed; }, &e.FrameSpeed, &e.FrameSpeed2},
      {"Delay", [](const TEntTabFields& f) { return f.Delay; }, &e.FrameDelay, &e.FrameDelay2},
      {"YStartNum", [](const TEntTabFields& f) { return f.YStartNum; }, &e.YStartNum, &e.YStartNum2},
      {"Data", [](const TEntTabFields& f) { return f.Data; }, &e.EntData, &e.EntData2},
      {"Color", [](const TEntTabFields& f) { return f.Color; }, &e.EntColor, &e.EntColor2},
      {"Block", [](const TEntTabFields& f) { return f.Block; }, &e.Block, &e.Block2},
  };
  // A new role needs only a row above; the name is printed on failure because the addresses alone
  // would not tell which row broke.
  for (const auto& r : roles) {
    EXPECT_EQ(r.field(emergency), r.emergencyKey) << r.name;
    EXPECT_EQ(r.field(normal), r.normalKey) << r.name;
  }
}

}  // namespace
