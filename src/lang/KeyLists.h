#pragma once
// The ordered key lists of the language files: what the main program's loader reads, what the
// movie converter's loader reads, and what the default file writer writes, per language. Each
// list is built from the row tables in texts/ and a few rows of differences, so every text
// stands in one place.
#include <QString>
#include <vector>

namespace lang {

// The loader's branch: the Korean texts for the language name "korea" (in any letter case),
// the English texts for every other name.
enum class TUiBranch { Korean, English };

TUiBranch BranchOfLanguage(const QString& languageName);

// One key of a list: where the file holds it, the table entry it fills and its text.
struct TKeyRef {
  const char* section;  // section name in the file
  const char* key;      // key in the file (may end in a blank)
  const char* entry;    // table entry it fills (differs from key for the board type keys in English)
  const char* text;     // built-in text of the branch, UTF-8
};

// The main program's loader, in reading order (1046 Korean, 1054 English keys).
std::vector<TKeyRef> LoaderKeys(TUiBranch branch);

// The movie converter's loader: the main list without the keys the converter never shows,
// plus its own window's section (1050 Korean, 1057 English keys).
std::vector<TKeyRef> ConverterKeys(TUiBranch branch);

// The default language file in writing order (1043 Korean, 1041 English keys). The text of
// every key is the one written, which differs from the loader's in a few rows.
std::vector<TKeyRef> WriterKeys(TUiBranch branch);

// Keys whose built-in text is computed when the texts are read or written.
inline constexpr const char* kShowTitleKey = "FormAboutLabel1";  // the setting ShowTitleLeft
inline constexpr const char* kVersionKey = "FormAboutLabel3";    // gets the version appended

// The upload button key, which ends in one blank in the file and in the table.
inline constexpr const char* kSchTransferKey = "BtnSpeedButtonSchTransfer ";

}  // namespace lang
