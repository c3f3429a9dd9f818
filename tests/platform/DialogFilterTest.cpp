#include <gtest/gtest.h>

#include <QRegularExpression>

#include "platform/DialogFilter.h"

using platform::DialogNameFilters;

namespace {

// What a Qt file dialog filters by: the blank-separated patterns of the last parentheses.
QStringList PatternsOf(const QString& nameFilter) {
  const QRegularExpression last(QStringLiteral("^(.*)\\(([^()]*)\\)$"));
  const QRegularExpressionMatch m = last.match(nameFilter);
  return m.hasMatch() ? m.captured(2).split(' ', Qt::SkipEmptyParts) : QStringList{};
}

}  // namespace

// Each filter takes its patterns from the pattern field of its pair, split at ';', and shows its
// label beside them; the label's own parentheses are only text.
TEST(DialogFilterTest, EachFilterFiltersByItsPatternFieldUnderItsLabel) {
  struct TCase {
    const char* name;
    QString pairs;
    QStringList filters;
  } cases[] = {
      {"patterns split at ';'", "Video Files(*.ANI;*.FRM)|*.ani;*.frm|KELM Video Format Files(*.FRM)|*.frm",
       {"Video Files(*.ANI;*.FRM) (*.ani *.frm)", "KELM Video Format Files(*.FRM) (*.frm)"}},
      {"a label that names other patterns", "Playlist File (*.pla)|*.pla|BG Playlist (*.bgp)|*.bgp|All files (*.*)|*.pla",
       {"Playlist File (*.pla)", "BG Playlist (*.bgp)", "All files (*.*) (*.pla)"}},
      {"a label without patterns", "AVI MPG|*.avi;*.mpg|All files|*", {"AVI MPG (*.avi *.mpg)", "All files (*)"}},
      {"blanks and empty patterns", "Image File (*.dat)| *.dat ; ;*.frm", {"Image File (*.dat) (*.dat *.frm)"}},
      {"a label with no pair", "Font File (*.fnt)|*.fnt|All File (*.*)", {"Font File (*.fnt)"}},
      {"an empty label", "|*.bgp", {"(*.bgp)"}},
      {"nothing", "", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DialogNameFilters(c.pairs), c.filters);
  }
  // What the dialog then filters by is the pattern field alone.
  EXPECT_EQ(PatternsOf(DialogNameFilters("Video Files(*.ANI;*.FRM)|*.ani;*.frm").first()),
            QStringList({"*.ani", "*.frm"}));
  EXPECT_EQ(PatternsOf(DialogNameFilters("All files (*.*)|*.dat;*.frm").first()), QStringList({"*.dat", "*.frm"}));
}
