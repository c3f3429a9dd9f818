#pragma once
// General-message items reach the board as normal messages of the text message console. While a
// schedule is saved, the n-th general-message item whose file is a message text file (.mtf) fills
// normal page n, section 0, of the console state, and its text is stored as that page's section
// file Sys/MessageData<n>0.dat.
#include <QString>
#include <array>
#include <vector>

#include "appcore/AppServices.h"
#include "schedule/ScheduleModel.h"

inline constexpr int kNormalMessagePages = 50;

// The fields of one section of a normal-message page, as the console's controls show them.
struct TNormalMessageSection {
  int displayControl = 0;  // 0 "Off", 1 "On"
  int fontSizeIndex = 0;
  QString entryEffect, entryDirection, exitEffect, exitDirection;
  QString speed, stay;
  QString text;              // the message text
  QString colours;           // one hexadecimal colour code per character
  QString backgroundColours; // the same for the background; "0" when there is none
};
struct TNormalMessagePage {
  std::array<TNormalMessageSection, 3> sections;
};

// The console state the conversion writes (the text message console owns it).
class TMessageConsoleState {
 public:
  virtual ~TMessageConsoleState() = default;
  // Normal page 0-49, or null when the console has none.
  virtual TNormalMessagePage* NormalPage(int page) = 0;
  // Stores the console state (section ProtocolInfo and ProtocolData.dat); part 0 is the console.
  virtual void SaveDisplaySettings(int part) = 0;
};

// Rich text of the message text editor's blocks: the plain text with the colour of every
// character, and a copy of a block in black at 9 points for the console's section file.
class TRichTextBlocks {
 public:
  virtual ~TRichTextBlocks() = default;
  virtual bool Read(const QString& path, QString* text, std::vector<TColor>* colours);
  virtual bool SaveBlackNinePoint(const QString& sourcePath, const QString& targetPath);
};

// Stores the bytes of a block of the message text file at path in the work folder (made when missing) as
// <name>.mtf for block 1 and <name>.mtf<block> for later blocks. Reports nothing.
void ExtractMessageBlock(const QString& path, int block, const QByteArray& bytes, const QString& workFolder);

struct TMessageConversionContext {
  const TScheduleSettings& settings;
  const TScheduleNames& names;
  TMessageConsoleState& console;
  TRichTextBlocks& richText;
  TScheduleEditors& editors;  // the message text file's reader
};

// Converts the general-message item whose file cell is fileCell (its kind's name, "-" and the
// file name; kindName the name that begins it) into normal page pageNumber. Failures stop the
// conversion where they happen and are not reported; the save's result does not change.
void ConvertMessageItem(const TMessageConversionContext& context, const QString& fileCell, const QString& kindName,
                        int pageNumber);
