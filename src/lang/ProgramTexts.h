#pragma once
// The texts the program adds beyond the language files: refusals, failures, damaged files,
// values out of range, captions no language file carries. Each key has its Korean and its
// English form side by side (texts/ProgramRows.cpp); the loader puts the form of the branch in
// force into the UI text table, so they are looked up by key like every other text. A language
// file that carries the key in its section [ProgramTexts] still wins. The default language
// files never hold them.
#include <QString>
#include <span>

#include "lang/KeyLists.h"
#include "lang/texts/TextRows.h"

namespace lang {

class TLanguageFile;
class TUiTextTable;

inline constexpr const char* kProgramTextsSection = "ProgramTexts";

std::span<const TTextRow> ProgramTextRows();

// The form of the branch; empty when the key is none of the table's.
QString ProgramText(const QString& key, TUiBranch branch);

// Puts every program text into the table: the file's text where it has one, else the branch's.
void AddProgramTexts(TUiTextTable& table, TUiBranch branch, const TLanguageFile& file);

// Code with no services at hand (file readers, decoders, the lowest layer's writer) takes its
// texts from the UI text table the program put in force, as a translation catalogue is one per
// process: the main program's or the converter's loaded table. While none is in force (the LAN
// search tool, tests) a program text gives its English form.
class TTextsInForce {
 public:
  explicit TTextsInForce(const TUiTextTable& table);
  ~TTextsInForce();  // the table put in force before it (still there) is again
  TTextsInForce(const TTextsInForce&) = delete;
  TTextsInForce& operator=(const TTextsInForce&) = delete;

 private:
  const TUiTextTable& table_;
};

// The text of key in the table in force; without one the English form of a program text, else
// the key itself.
QString TextInForce(const char* key);

}  // namespace lang
