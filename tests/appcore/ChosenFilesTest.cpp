// The names typed into an open dialog's file-name field.
#include <gtest/gtest.h>

#include "appcore/ui/ChosenFiles.h"

// Checks TypedFileNames row by row: text without quotes is one name, trimmed but keeping inner
// spaces.
TEST(TypedFileNames, EachQuotedNameOrTheWholeText) {
  const struct {
    const char* field;
    // Expected in typed order; an empty quoted pair adds no name, and an unclosed quote runs to
    // the text's end.
    QStringList names;
  } cases[] = {
      {"", {}},
      {"  ", {}},
      {"a.dat", {"a.dat"}},
      {" a b.dat ", {"a b.dat"}},
      {"\"hello.dat\" \"pic96.bmp\" \"wide.jpg\"", {"hello.dat", "pic96.bmp", "wide.jpg"}},
      {"\"a b.dat\"\"c.bmp\"", {"a b.dat", "c.bmp"}},
      {"\"\" \"x.jpg\"", {"x.jpg"}},
      {"\"unclosed.dat", {"unclosed.dat"}},
      {"\"이미지.bmp\" \"/tmp/elsewhere.jpg\"", {"이미지.bmp", "/tmp/elsewhere.jpg"}},
  };
  // A failure prints the raw field, which tells the rows apart.
  for (const auto& c : cases) EXPECT_EQ(TypedFileNames(QString::fromUtf8(c.field)), c.names) << c.field;
}
