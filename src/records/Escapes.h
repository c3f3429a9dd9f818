#pragma once
// The raw-byte escapes of the board texts, "^[41;1B^]": one walk for every record that carries
// them. Each record has always read them its own way, so it hands the walk its rule.
#include <QByteArray>
#include <functional>

struct TEscapeRule {
  // The closing mark is looked for after the opening one; else the first in the text counts, and
  // one before the opening mark ends the walk.
  bool closeAfterOpen = true;
  // "^[^]" gives no byte; else its one empty item is malformed.
  bool emptyRemoved = false;
  // Blanks around an item are allowed.
  bool trimItems = true;
  // An item's most hexadecimal digits; 0 for any (the last two count).
  int maxDigits = 0;
  // An untrimmed item may end in one line feed (the generation-3 console's pattern let it).
  bool finalLineFeed = false;
};

// Replaces each escape in turn, calling replace(start, after, raw) with its place in the text as
// the earlier replacements left it (each raw byte one character) and its bytes. False for a
// malformed item or when replace refuses; an escape without its closing mark ends the walk
// (true), the rest being plain text.
using TEscapeReplace = std::function<bool(qsizetype start, qsizetype after, const QByteArray& raw)>;
bool WalkEscapes(QByteArray text, const TEscapeRule& rule, const TEscapeReplace& replace);
