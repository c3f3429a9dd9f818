#pragma once
// The built-in texts as data: one array of rows per language-file section, in the order the
// loader reads them. The texts are UTF-8 here and go to the files in code page 949.
#include <span>

namespace lang {

struct TTextRow {
  const char* key;                   // as the file holds it ("BtnSpeedButtonSchTransfer " ends in a blank)
  const char* korean;                // nullptr: the Korean branch does not read the key
  const char* english;               // nullptr: the English branch does not read the key
  const char* englishKey = nullptr;  // the English branch reads this entry under another key
};

namespace rows {
extern const std::span<const TTextRow> MainMenu;
extern const std::span<const TTextRow> MainButton;
extern const std::span<const TTextRow> MainGrid;
extern const std::span<const TTextRow> Hint;
extern const std::span<const TTextRow> FormComport;
extern const std::span<const TTextRow> FormControl;
extern const std::span<const TTextRow> FormDDaySeting;
extern const std::span<const TTextRow> FormEntSet;
extern const std::span<const TTextRow> FormProtocol;
extern const std::span<const TTextRow> FormPLCSet;
extern const std::span<const TTextRow> FormServerDataTime;
extern const std::span<const TTextRow> FormLog;
extern const std::span<const TTextRow> FormMessageInfo;
extern const std::span<const TTextRow> FormOnOffTime;
extern const std::span<const TTextRow> FormSignSeting;
extern const std::span<const TTextRow> FormEtcSeting;
extern const std::span<const TTextRow> FormSignInput;
extern const std::span<const TTextRow> FormText;
extern const std::span<const TTextRow> FormTransfer;
extern const std::span<const TTextRow> FormTransferOption;
extern const std::span<const TTextRow> FormUserSet;
extern const std::span<const TTextRow> FormAbout;
extern const std::span<const TTextRow> FormTimeSet;
extern const std::span<const TTextRow> KELMImage;
extern const std::span<const TTextRow> FormGroupName;
extern const std::span<const TTextRow> FormFont;
extern const std::span<const TTextRow> FormKELMSetup;
extern const std::span<const TTextRow> FormTempSetup;
extern const std::span<const TTextRow> FormKELMType;
extern const std::span<const TTextRow> FormMenuSetup;
extern const std::span<const TTextRow> EffectCaption;
extern const std::span<const TTextRow> FormKELMFileList;
extern const std::span<const TTextRow> FormLEDSet;
extern const std::span<const TTextRow> Message;
extern const std::span<const TTextRow> FileType;
extern const std::span<const TTextRow> EffectNames;
extern const std::span<const TTextRow> FormFrame;  // the movie converter only
extern const std::span<const TTextRow> ProgramTexts;  // the program's own texts, both forms in every row
}  // namespace rows

}  // namespace lang
