#pragma once
// The text message record (TTextMessageRecord) the boards take with commands 0x94 (emergency)
// and 0x95 (normal): a 16-byte head, one colour byte per text byte, the text bytes. Built in one
// place for everyone who sends one: the upload's general-message items, the text message console
// and the automatic transfer. Where these senders have always differed (the stay code of
// "120(2Min)", how colour digits are read, backgrounds above 7, the repeat bit, the vertical
// text layouts) the caller says so in TTextRecordOptions, which TextRecordOptionsFor fills for
// each of them. The server data's message record has the same layout.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// One section of a message as the console stores it.
struct TTextRecordSection {
  QString text;                 // the message text
  QString colours;              // text colour digits, one a character
  QString backgroundColours;    // background colour digits
  int displayControl = 0;       // 0 "Off", 1 "On", n: entry n - 1; +0x80 for the repeat box
  int displayMethod = 0;        // 0 "Normal", 1 "Clear"
  int textCode = 0;             // 0 KS C 5601 (code page 949), 1 Unicode
  int fontSize = 0;             // index of the font size choice (0 = 12 pixels)
  QString entryEffect, entryDirection, exitEffect, exitDirection;  // names of the name tables
  int assistEffect = 0;
  QString speed = "20";
  QString stay = "2";
  int xStart = 0, yStart = 0, xEnd = 0, yEnd = 0;
  int background = 0;           // background picture number, 0 none
};

struct TTextRecordOptions {
  int page = 0;
  int section = 0;
  // The upload and the automatic transfer send "120(2Min)" as 120; the console as code 240.
  bool twoMinutesAsHoldCode = false;
  // The automatic transfer reads colour digits as decimal (3 for a non-digit and for none);
  // the others as hexadecimal (0 for a non-digit and for none).
  bool decimalColourDigits = false;
  // Background digits above 7 count as 0 (all but the console's emergency messages).
  bool backgroundAbove7IsZero = true;
  // The background pass runs (the console skips it while its background field is disabled).
  bool backgroundColours = true;
  // Display control keeps bit 7 (the repeat box) of the stored value.
  bool repeatBit = false;
  // MessageDirection of the board: with a vertical layout (not 0) single-byte characters go as
  // two bytes with 0xE0 first. Only the upload's records know it.
  int messageDirection = 0;
  bool swapRedGreen = false;  // FlagRedGrnReverse
  QStringList effectNames, directionNames;  // EffectNames, DirectionNames
  QString fastestText = "Fastest";  // Message76
  QString slowestText = "Slowest";  // Message77
  // Text used when an escape is malformed (the console's rich edit); empty: the section's text.
  QString fallbackText;
  // The preview window's reading of escapes: an empty one ("^[^]") is removed, and a malformed one
  // makes the section's own text go as typed, trailing blanks and all (fallbackText unused). The
  // consoles' records give up on an empty escape too and send the trimmed text.
  bool previewEscapes = false;
};

// The senders, each with the options it has always given.
enum class TTextRecordSender {
  Upload,            // the upload's general-message items: the board's message direction
  ConsoleEmergency,  // page 0, the repeat bit, every background, "120(2Min)" as code 240
  ConsoleNormal,     // "120(2Min)" as code 240
  AutoTransfer,      // decimal colour digits, the repeat bit
};

// What every sender knows of its board and its texts.
struct TTextRecordBoard {
  QStringList effectNames, directionNames;  // EffectNames, DirectionNames
  QString fastestText = "Fastest";          // Message76
  QString slowestText = "Slowest";          // Message77
  bool swapRedGreen = false;                // FlagRedGrnReverse
  int messageDirection = 0;                 // MessageDirection (the upload's records alone use it)
};

// The one builder of the options. backgroundEnabled: the console's background field (the others
// always run the background pass).
TTextRecordOptions TextRecordOptionsFor(TTextRecordSender sender, const TTextRecordBoard& board, int page,
                                        int section = 0, bool backgroundEnabled = true);

// The record: a 16-byte head, one colour byte per text byte (text colour in the low, background in
// the high four bits), the text bytes.
struct TTextMessageRecord {
  static constexpr int HeadSize = 16;
  quint8 Page = 0;
  quint8 Section = 0;
  quint8 DisplayControl = 0;  // 0 off, 0x63 on, n - 1 for entry n; bit 7 the repeat where kept
  quint8 DisplayMethod = 0;
  quint8 TextCode = 0;        // 0 code page 949, 1 Unicode
  quint8 FontCode = 0;
  quint8 EntryEffect = 0;     // effect group and direction as one board code
  quint8 ExitEffect = 0;
  quint8 AssistEffect = 0;
  quint8 Speed = 0;
  quint8 Stay = 0;
  quint8 XStart = 0, YStart = 0, XEnd = 0, YEnd = 0;
  quint8 Background = 0;
  QByteArray Colours;         // as many as text bytes
  QByteArray Text;

  QByteArray Serialize() const;
  // A record of 16 + 2N bytes; none when shorter than its head or of an odd length.
  static std::optional<TTextMessageRecord> Parse(const QByteArray& bytes);
};

// The record of a section.
TTextMessageRecord TextMessageRecordOf(const TTextRecordSection& section, const TTextRecordOptions& options);
// The whole record's bytes: 16 + 2N.
QByteArray BuildTextRecord(const TTextRecordSection& section, const TTextRecordOptions& options);

// The parts, for the callers that need only one of them.
quint8 TextRecordSpeedByte(const QString& speedText, const TTextRecordOptions& options);
quint8 TextRecordStayByte(const QString& stayText, const TTextRecordOptions& options);
quint8 TextRecordDisplayControl(int stored, bool repeatBit);
quint8 TextRecordBackgroundByte(int background);
// The text bytes of a section (escapes replaced, code page or Unicode); false when an escape was
// malformed and the plain text was used instead. marks (when given) gets one byte per text byte:
// the section's text code for a byte that came from the text, 0 for a raw byte an escape put in.
bool TextRecordTextBytes(const TTextRecordSection& section, const TTextRecordOptions& options, QByteArray* bytes,
                         QByteArray* marks = nullptr);
// The colour bytes for text bytes (text colour in the low, background in the high four bits).
QByteArray TextRecordColourBytes(const QByteArray& text, const TTextRecordSection& section,
                                 const TTextRecordOptions& options);
