// The face names a Windows face list shows: bare family names, each once.
#include <gtest/gtest.h>

#include "platform/FontSubstitution.h"

using platform::BareFaceName;
using platform::BareFaceNames;

TEST(FontFacesTest, FoundryTagsGoAndEachFamilyComesOnce) {
  // A family two foundries supply comes from the font database as "C059 [UKWN]" and "C059 [urw]".
  const QStringList installed{"NanumGothic", "C059 [UKWN]", "C059 [urw]", "DejaVu Sans", "Nimbus Sans [URW]"};
  EXPECT_EQ(BareFaceNames(installed), (QStringList{"C059", "DejaVu Sans", "NanumGothic", "Nimbus Sans"}));
  struct TCase { QString family, bare; };
  for (const TCase& c : {TCase{"C059 [UKWN]", "C059"}, TCase{"NanumGothic", "NanumGothic"},
                         TCase{" Nimbus Mono PS [urw] ", "Nimbus Mono PS"}, TCase{"[odd]", "[odd]"},
                         TCase{QString::fromUtf8("바탕체"), QString::fromUtf8("바탕체")}})
    EXPECT_EQ(BareFaceName(c.family), c.bare) << c.family.toStdString();
}
