/*
 * Holds the target list and the choice in it, emitting changed only when one of them differs.
 */
#include "appcore/TargetSelection.h"

void TTargetSelection::SetEntries(const QStringList& entries, int index) {
  if (entries == entries_) {
    Select(index);
    return;
  }
  entries_ = entries;
  index_ = Valid(index);
  emit changed();
}

void TTargetSelection::Select(int index) {
  const int valid = Valid(index);
  if (valid == index_) return;
  index_ = valid;
  emit changed();
}

void TTargetSelection::Choose(int index) {
  // Texts are compared, so a move between entries of equal text emits no chosen.
  const QString before = Text();
  Select(index);
  if (Text() != before) emit chosen();
}
