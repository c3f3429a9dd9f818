#include "registry/RegistryTexts.h"

#include <QHash>

namespace {

// Keys the registry logs with that older language files do not carry.
const QHash<QString, QString>& BuiltInTexts() {
  static const QHash<QString, QString> texts = {
      {"RegistryFoundBoards", "LAN search: %1 boards updated, %2 added, %3 kept as not connected"},
      {"RegistryFoundBoardsDropped", "LAN search: %1 signs beyond 256 left out of the list"},
      {"RegistryNoFoundBoards", "LAN search: no board found, the sign list is unchanged"},
      {"RegistryGroupRenamed", "Group %1 renamed to %2 in %3 signs"},
      {"RegistrySaveFailed", "Can't save file."},
      {"RegistryHeldBack", "%1: signs %2 to %3 are beyond the %4 the list holds (%5); they stay in the file, "
                           "written back behind the list"},
      {"RegistryPartRecord", "%1: the last %2 bytes are no whole sign; they stay in the file, written back behind "
                             "the list"},
      {"RegistryFileUnreadable", "%1 cannot be read; a default list is used and the file is left as it is"},
      {"RegistryNotReplaced", "%1 cannot be read, so it is not replaced"},
  };
  return texts;
}

const QStringList kColorDepthChoices = {"2BPP(3Color)", "3BPP(8Color)", "8BPP((256Color)", "24BPP(FullColor)"};
const int kColorDepths[] = {2, 3, 8, 24};

}  // namespace

QString RegistryText(const TAppServices& services, const QString& key) {
  return UiTextOr(services, key, BuiltInTexts().value(key, services.UiText(key)));
}

QStringList ColorDepthChoices() { return kColorDepthChoices; }

int ColorDepthOfChoice(int index) { return index >= 0 && index < 3 ? kColorDepths[index] : 24; }

int ChoiceOfColorDepth(int depth) {
  for (int i = 0; i < 3; ++i)
    if (kColorDepths[i] == depth) return i;
  return 3;
}
