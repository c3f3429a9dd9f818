// The text kinds of the item preview: measurement texts (25-49), general messages (50-99) and
// the console message (100). Their picture and texts are drawn at one pixel per LED, then shown
// in the board's colours at the zoom.
#include <QFileInfo>
#include <QPainter>

#include <limits>

#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/TextTrim.h"
#include "preview/BoardImage.h"
#include "preview/ItemPreview.h"
#include "records/ServerRecord.h"
#include "render/BoardPictureFile.h"
#include "render/BoardPixelBuffer.h"
#include "render/PictureLoader.h"
#include "schedule/ScheduleCapacity.h"
#include "schedule/ScheduleFiles.h"

namespace preview {
namespace {

// DrawTextItem clears the shared led_ image, has DrawPictureUnderText paint it, adds the text
// lines of the item's kind and hands the result to BoardLook for the final image. The lines are
// built as render::TBoardTextLine values from one of three sources: measure infos refreshed from a
// data file, the display's console messages, or a server record. Text goes over the picture, so
// the order matters. A picture file that exists but cannot be read ends the drawing before any
// text; a missing one does not.
constexpr int kStoredLines = 3;
constexpr int kMeasureInfos = 8;  // the settings hold eight; kinds 33-49 have none and draw no lines
constexpr int kMeasureValueChars = 6;

}  // namespace

// Choices from 11 up drop by ten, so 11 gives 1 while 10 stays 10. 0 stays 0, which
// DrawPictureUnderText takes as no background.
int ConsoleBackgroundNumber(int choice) { return choice >= 11 ? choice - 10 : choice; }

// Without a record it returns false and leaves both outputs as they were.
bool ServerRecordText(const TServerRecordSource& reader, QString* text, QString* colours) {
  const std::optional<TTextMessageRecord> record = reader.MessageRecord();
  if (!record) return false;
  *text = ServerTextOfBytes(record->Text);
  colours->clear();
  // Each colour is a byte value, not a character: byte 1 appends "1". The quint8 cast keeps bytes
  // above 127 from printing as negative numbers.
  for (const char c : record->Colours) *colours += QString::number(quint8(c));
  return true;
}

void RefreshMeasureTexts(TMeasureInfo& info, const QString& sysFolder, int signComboIndex) {
  const QString dataName = signComboIndex == 1 ? "BackupData2.dat" : "BackupData.dat";
  const QString dataPath = platform::FindPathNoCase(sysFolder + "/" + dataName);
  // Without the file the lines keep the Data they already had.
  if (!QFileInfo(dataPath).isFile()) return;
  // Four values, each followed by a separator, of at most two bytes a character.
  QString text = TrimRight(ReadTextFile(dataPath, 2 * 4 * (kMeasureValueChars + 1)));
  for (TMeasureLine& line : info.Lines) {
    line.Data = text.left(kMeasureValueChars);
    // Values sit at fixed places, 0, 7, 14 and 21, so the separator is skipped without being
    // looked at. Once the text runs out, the remaining lines get empty Data.
    text.remove(0, kMeasureValueChars + 1);
  }
}

void DrawMeasureInfo(QImage& led, const TMeasureInfo& info, render::TBoardFonts& fonts,
                     const render::TGlyphWalkOptions& options) {
  for (const TMeasureLine& m : info.Lines) {
    if (m.FontSize <= 0) continue;
    render::TBoardTextLine line;
    // FontSize 1 gives index 2 and FontSize 2 gives index 6.
    line.SizeIndex = 4 * m.FontSize - 2;  // 16- and 32-LED cells
    // Positions are stored in steps of four LEDs: X = 5 starts at LED 20.
    line.OriginX = 4 * m.X;
    line.OriginY = 4 * m.Y;
    line.RightEdge = std::numeric_limits<int>::max() / 2;  // one line, neither wrapped nor clipped
    // One hexadecimal digit, so colour 10 becomes "a"; a value outside 0 to 15 falls back to "0".
    line.TextColors = m.Color >= 0 && m.Color < 16 ? QString::number(m.Color, 16) : QString("0");
    line.BackColors = "0";
    line.Shown = 1;
    line.Codes = platform::UnicodeToAnsi(m.Data);
    line.CodeCount = static_cast<int>(line.Codes.size());
    render::WalkBoardTextLine(led, line, fonts, options);
  }
}

bool TItemPreview::DrawTextItem(int row, const TPreviewItem& item, QImage& image) {
  const TItemPreviewSettings& s = c_.settings;
  QImage& led = led_;
  ClearBoardImage(led, s.ModuleWidth, s.ModuleHeight, 1);
  // On failure image is left untouched, and the status message has already been given.
  if (item.kind <= kindMessageLast && !DrawPictureUnderText(row, item, led)) return false;
  if (IsGeneralMessageKind(item.kind)) DrawGeneralMessageLines(row, item, led);
  if (IsMeasureKind(item.kind)) DrawMeasureLines(item, led);
  BoardLook(led, s.ModuleWidth, s.ModuleHeight, s.ProgramType, Zoom(), image);
  return true;
}

// The item's picture: a measurement item's file, a general message's console background.
bool TItemPreview::DrawPictureUnderText(int row, const TPreviewItem& item, QImage& led) {
  const TItemPreviewSettings& s = c_.settings;
  QString path;
  if (IsMeasureKind(item.kind)) {
    // An empty afterKind leaves only the folder path, which the isFile() test below turns away, so
    // the board stays black.
    path = c_.settings.ImageFolder + "/" + item.afterKind;
  } else {
    const int page = s.ShowFormServerCtl ? 0 : GeneralSlot(row);
    // The page's first line decides the background for the whole page. Pages start at entry 1 of
    // ConsoleMessages, hence page + 1.
    const int n = ConsoleBackgroundNumber(c_.display.Protocol.ConsoleMessages[size_t(page + 1)][0].BGImage);
    const QString listPath = s.BackgroundListPath.isEmpty() ? QString() : platform::FindPathNoCase(s.BackgroundListPath);
    if (n >= 1 && !listPath.isEmpty() && QFileInfo(listPath).isFile()) {
      const TScheduleFileRead list = ReadScheduleRecords(listPath);
      // An unreadable list is reported but does not stop the drawing: path stays empty and the
      // text still appears. A number past the list's end gives no picture either, without a
      // message.
      if (!list.opened) StatusCannotRead(platform::FileNamePart(listPath));
      else if (n - 1 < static_cast<int>(list.items.size()))
        path = c_.settings.ImageFolder + "/" + NameFieldText(list.items[size_t(n - 1)].FileName);
    }
  }
  path = path.isEmpty() ? QString() : platform::FindPathNoCase(path);
  if (path.isEmpty() || !QFileInfo(path).isFile()) return true;  // no picture: black
  const QString name = platform::FileNamePart(path);
  QString error;
  if (platform::LowerExt(path) == ".dat") {
    render::TFirstPages pages;
    if (!render::ReadFirstPages(path, pages, &error)) {
      StatusCannotRead(name, error);
      return false;
    }
    // Divided pages too at one pixel per LED: the board look takes the board's region from here.
    render::PaintFirstPages(led, pages, 1, s.FlagRedGrnReverse);
    return true;
  }
  QImage picture;
  if (!render::LoadPicture(path, picture, &error)) {
    StatusCannotRead(name, name + ": " + error);
    return false;
  }
  // The picture keeps its own size from the top left corner, and what reaches past the board is
  // clipped. The temporary painter ends with this statement, leaving led free for the text
  // drawing.
  QPainter(&led).drawImage(QPoint(0, 0), picture);
  return true;
}

// The console page of a general message: the general messages above its row, modulo 10.
int TItemPreview::GeneralSlot(int row) const { return c_.capacity.GeneralMessageSlot(row, kindMessageFirst); }

// Set line.TextCode before calling this, as it is read here; Codes, CodeFlags and CodeCount are
// overwritten.
void TItemPreview::PrepareCodes(render::TBoardTextLine& line, const QString& text) {
  TTextRecordSection section;
  section.text = text;
  section.textCode = line.TextCode;
  TTextRecordOptions options;
  options.messageDirection = c_.settings.MessageDirection;
  // A malformed escape shows the emergency text instead, padded to the line's buffer.
  options.fallbackText = c_.display.EntInfo.EntData;
  TextRecordTextBytes(section, options, &line.Codes, &line.CodeFlags);
  line.CodeCount = static_cast<int>(line.Codes.size());
}

render::TBoardTextLine TItemPreview::ServerMessageLine(const TPreviewItem& item) {
  const TItemPreviewSettings& s = c_.settings;
  render::TBoardTextLine line;
  line.Shown = 1;
  // The selected sign counts only when MultiComm is 1, otherwise sign 0 is used. A negative index
  // skips the load and ends in the blank line.
  const int sign = s.MultiComm == 1 ? c_.host.SelectedSignIndex() : 0;
  c_.serverData.Release();
  // The message number counts from 0 within the general kinds, so kind 50 asks for message 0.
  const bool loaded = sign >= 0 && c_.serverData.LoadServerDataFile(item.name, 1, item.kind - kindMessageFirst, sign);
  QString text;
  if (!loaded || !ServerRecordText(c_.serverData, &text, &line.TextColors)) {
    // No data (also a file without text): one blank.
    line.TextColors = "1";
    // This early return leaves the size, edges and wrapping at the defaults of TBoardTextLine.
    PrepareCodes(line, " ");
    return line;
  }
  line.BackColors = "0";
  line.SizeIndex = 2;
  line.RightEdge = s.ModuleWidth * render::ModulePixels;
  line.BottomEdge = s.ModuleHeight * render::ModulePixels;
  line.WrapInBox = 1;
  PrepareCodes(line, text);
  return line;
}

void TItemPreview::DrawGeneralMessageLines(int row, const TPreviewItem& item, QImage& led) {
  const TItemPreviewSettings& s = c_.settings;
  render::TGlyphWalkOptions options;
  options.pageWidth = s.ModuleWidth * render::ModulePixels;
  options.palette = ColourCodePalette(s.ProgramType);
  const bool wholeUnicode = s.FontSlots.FontKinds[2] == render::FontKindAllScripts;
  if (s.ShowFormServerCtl) {
    render::TBoardTextLine line = ServerMessageLine(item);
    line.WholeUnicodeFont = wholeUnicode;
    render::WalkBoardTextLine(led, line, fonts_, options);
    // The server form shows this one line in place of the stored ones.
    return;
  }
  const int page = GeneralSlot(row);
  for (int i = 0; i < kStoredLines; ++i) {
    const TConsoleMessageParams& m = c_.display.Protocol.ConsoleMessages[size_t(page + 1)][size_t(i)];
    render::TBoardTextLine line;
    line.TextColors = TrimRight(m.Color);
    line.BackColors = TrimRight(m.BGColor);
    line.SizeIndex = m.FontSize + 1;
    line.OriginX = 4 * m.StartXPos;
    line.OriginY = 4 * m.StartYPos;
    // An end position of 0 means the board's own edge; otherwise it counts in fours, so 20 ends at
    // LED 80. The bottom edge follows the same rule.
    line.RightEdge = m.EndXPos != 0 ? 4 * m.EndXPos : s.ModuleWidth * render::ModulePixels;
    line.BottomEdge = m.EndYPos != 0 ? 4 * m.EndYPos : s.ModuleHeight * render::ModulePixels;
    line.WrapInBox = 1;
    line.TextCode = m.CodeKind;
    line.Shown = m.DispControl;
    line.WholeUnicodeFont = wholeUnicode;
    PrepareCodes(line, m.Data);
    render::WalkBoardTextLine(led, line, fonts_, options);
  }
}

void TItemPreview::DrawMeasureLines(const TPreviewItem& item, QImage& led) {
  const int k = item.kind - kindMeasureFirst;
  if (k < 0 || k >= kMeasureInfos) return;
  // A reference, so the refreshed values stay in c_.display and are drawn again if the data file
  // is gone next time.
  TMeasureInfo& info = c_.display.MeasureInfos[size_t(k)];
  RefreshMeasureTexts(info, c_.settings.SysFolder, c_.target.Index());
  render::TGlyphWalkOptions options;
  options.palette = ColourCodePalette(c_.settings.ProgramType);
  DrawMeasureInfo(led, info, fonts_, options);
}

}  // namespace preview
