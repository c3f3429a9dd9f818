/*
 * Turns a general message's text file into section 0 of a normal console page. The file is split
 * into blocks, and these are written to a work folder because the rich-text reader takes paths.
 * The reader returns text and colours of equal length, and the colours become a string with one
 * code per character. The layout record supplies indexes that are looked up in the name tables,
 * since the console state holds texts. Each step needs the one before it, and the work folder goes
 * last.
 */
#include "schedule/MessageConversion.h"

#include "platform/Rtf.h"
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/FileNames.h"
#include "platform/RtfFile.h"
#include "platform/WholeFileWriter.h"
#include "render/TextDataFile.h"
#include "schedule/ItemFiles.h"
#include "schedule/ScheduleCapacity.h"
#include "schedule/ScheduleCodes.h"

namespace {

// Red goes in the low byte: red 255, green 128, blue 0 gives 0x0080FF.
TColor ToColor(const QColor& c) { return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16); }

// count, not the size of colours, sets how many codes come out: missing entries are filled with
// black and surplus ones ignored.
QString ColourDigits(const std::vector<TColor>& colours, qsizetype count) {
  QString digits;
  for (qsizetype i = 0; i < count; ++i) {
    TColor c = i < qsizetype(colours.size()) ? colours[size_t(i)] : clBlack;
    digits += QString::number(RgbToColorCode(c), 16).toUpper();
  }
  return digits;
}

// For "a.mtf" block 1 is "a.mtf" and block 2 "a.mtf2". Writing and reading a block both build the
// name here, so they must pass the same path and number.
QString BlockFileName(const QString& path, int block) {
  QString name = platform::ChangeFileExt(platform::FileNamePart(path), ".mtf");
  return block == 1 ? name : name + QString::number(block);
}

bool LoadDocument(const QString& path, QTextDocument& document) {
  // Block files hold rich text as the editors store it (plain code-page-949 bytes load as text);
  // one that cannot be read, too large or damaged converts nothing.
  return platform::ReadRtfFile(path, document).Read();
}

}  // namespace

bool TRichTextBlocks::Read(const QString& path, QString* text, std::vector<TColor>* colours) {
  QTextDocument document;
  // On failure text and colours keep what they held; they are cleared only once the document is
  // loaded.
  if (!LoadDocument(path, document)) return false;
  text->clear();
  colours->clear();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block != document.begin()) {
      *text += '\n';
      // The line break is a character of the text too, so it gets a colour; without it every
      // colour after the first paragraph would shift by one.
      colours->push_back(clBlack);
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      // A fragment with no colour of its own comes out black, the colour of a default brush.
      TColor colour = ToColor(fragment.charFormat().foreground().color());
      *text += fragment.text();
      // One entry per QChar of the fragment keeps both outputs the same length.
      colours->insert(colours->end(), size_t(fragment.text().size()), colour);
    }
  }
  return true;
}

bool TRichTextBlocks::SaveBlackNinePoint(const QString& sourcePath, const QString& targetPath) {
  QTextDocument document;
  if (!LoadDocument(sourcePath, document)) return false;
  QTextCursor cursor(&document);
  cursor.select(QTextCursor::Document);
  QTextCharFormat format;
  format.setForeground(QColor(Qt::black));
  format.setFontPointSize(9);
  // Merging changes just the colour and the size; other character formats, such as bold, stay.
  cursor.mergeCharFormat(format);
  return platform::WriteWholeFile(targetPath, platform::WriteRtf(document));
}

void ExtractMessageBlock(const QString& path, int block, const QByteArray& bytes, const QString& workFolder) {
  // mkdir makes one level only, so the parent folder must be there; a work folder that already
  // exists is no problem.
  QDir().mkdir(workFolder);
  platform::WriteWholeFile(workFolder + "/" + BlockFileName(path, block), bytes);
}

void ConvertMessageItem(const TMessageConversionContext& context, const QString& fileCell, const QString& kindName,
                        int pageNumber) {
  if (pageNumber < 0 || pageNumber >= kNormalMessagePages) return;
  const TScheduleSettings& settings = context.settings;
  const TScheduleNames& names = context.names;
  // Skips the kind's name and the one separator after it: with a kind name of 7 characters the
  // file name starts at position 8. A cell without a file name leads to the folder itself, which
  // the isFile test turns away.
  QString path = platform::FindPathNoCase(settings.ImageFolder + "/" + fileCell.mid(kindName.size() + 1));
  if (!QFileInfo(path).isFile()) return;
  TNormalMessagePage* page = context.console.NormalPage(pageNumber);
  if (!page) return;
  TNormalMessageSection& section = page->sections[0];

  // The editor's reader checks the record's sizes against the file: a damaged file converts nothing.
  TMessageFileBlocks blocks;
  // The size test guards the parse below, which expects a whole record.
  if (!context.editors.ReadMessageFile(path, &blocks) || blocks.layout.size() < kLayoutRecordSize) return;
  const render::TTextLayoutRecord record = render::TTextLayoutRecord::Parse(blocks.layout);
  QString workFolder = settings.ImageFolder + "/Temp";

  ExtractMessageBlock(path, 1, blocks.text, workFolder);
  QString text;
  std::vector<TColor> colours;
  if (!context.richText.Read(workFolder + "/" + BlockFileName(path, 1), &text, &colours)) return;
  section.text = text;
  section.colours = ColourDigits(colours, text.size());

  // The last digit is the section: page 7 gives "MessageData70.dat".
  QString sectionFile = settings.SysFolder + "/MessageData" + QString::number(pageNumber) + "0.dat";
  if (!context.richText.SaveBlackNinePoint(workFolder + "/" + BlockFileName(path, 1), sectionFile)) return;

  // Sections are switched only after the section file is written. Sections 1 and 2 go off, so the
  // page shows this message alone.
  page->sections[0].displayControl = 1;
  page->sections[1].displayControl = 0;
  page->sections[2].displayControl = 0;
  section.fontSizeIndex = record.FontSizeIndex;
  section.entryEffect = TScheduleNames::At(names.EffectNames, record.EntryEffect);
  section.entryDirection = TScheduleNames::At(names.DirectionNames, record.EntryDirection);
  // 0xFF marks an exit pair that is not used and shows the not-used text; it is no index into the
  // name tables.
  const quint8 exitEffect = record.ExitEffect, exitDirection = record.ExitDirection;
  section.exitEffect = exitEffect == 0xFF ? names.NoEffect : TScheduleNames::At(names.EffectNames, exitEffect);
  section.exitDirection = exitDirection == 0xFF ? names.NoEffect : TScheduleNames::At(names.DirectionNames, exitDirection);
  section.speed = TScheduleNames::At(names.SpeedTexts, record.SpeedIndex);
  section.stay = TScheduleNames::At(names.HoldTimeTexts, record.HoldTimeIndex);

  // This value stays when there is no background block or it cannot be read.
  section.backgroundColours = "0";
  if (!blocks.background.isEmpty()) {
    ExtractMessageBlock(path, 2, blocks.background, workFolder);
    QString background;
    std::vector<TColor> backgroundColours;
    // The count is the message text's length, not the background's, so both colour strings match
    // character by character.
    if (context.richText.Read(workFolder + "/" + BlockFileName(path, 2), &background, &backgroundColours))
      section.backgroundColours = ColourDigits(backgroundColours, text.size());
  }
  // Removes the folder with everything in it, so nothing lasting may be kept in the image folder's
  // Temp.
  QDir(workFolder).removeRecursively();
}
