#pragma once
// Board fonts: each of three rows names a board font file of one kind (English, Unicode Korean,
// Japanese or Chinese, Korean Johab combination, user font, whole Unicode); up to two font sets of
// three rows are cut into one font data buffer, sent to a board as font blocks (0x98) with the
// font summary (0x4D), and kept as the font data file nfont_00.fnt and in the parameter block for
// the removable-drive export. A KELM-G board also takes the Windows font face of each row whose
// box is ticked (0x81).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "link/BlockModes.h"
#include "registry/BoardCommandLoop.h"
#include "transfer/TransferContext.h"
#include "upload/UploadProgress.h"

class TAppServices;

// TFontKindCode: the item index of a row's kind combo.
enum TFontKindCode : int {
  fkDisabled = 0, fkEnglish = 1, fkHangul = 2, fkJapanese = 3, fkChinese = 4, fkJohab = 5, fkUser = 6, fkUnicode = 7
};
inline constexpr int kFontKindCount = 8;
inline constexpr int kFontHeaderSize = 16;       // a board font file's header, not read
inline constexpr int kUnicodeLeadIn = 1056;      // the 33 glyphs before code 33 of a whole-Unicode row
inline constexpr int kFontSummarySize = 57;      // payload of 0x4D
inline constexpr int kFontParamBlockSize = 113;  // bytes 100-212 of the parameter block
inline constexpr int kWindowFontNamesSize = 600; // payload of 0x81
inline constexpr int kFaceSlotSize = 50;
inline constexpr int kFaceNameLimit = 49;        // bytes a face name may take in its slot

struct TFontKindInfo {
  int kind;
  const char* textKey;  // the combo item's UI text
  quint16 firstCode, lastCode;
  int glyphBytes;       // bytes a glyph
  int blockCap;         // 0: blocks follow from the codes; else from the file size, at most this
  bool glyphsFromCode33;
};
const TFontKindInfo& FontKindInfo(int kind);  // kinds outside 0..7 are kind 0

// The kind combos' items: kinds 0 to 6, and 7 for row 3.
QStringList FontKindTexts(const TAppServices& services, bool withWholeUnicode);
// KindOfText: the kind whose item text equals text; 0 when none does.
int KindOfText(const TAppServices& services, const QString& text);

// Rows 2 and 3 may not combine the Johab combination font with a Unicode code font: the kind the
// other row must take when this row's kind changes (the other row's kind when it may stay).
int CompatibleOtherRow(int changedKind, int otherKind, bool otherIsRow3);

// One row of a font set: its kind and its file.
struct TFontRow {
  int kind = 0;
  QString path;
  // Used: a kind other than 0 and a file name that is neither empty nor a single blank.
  bool Used() const;
};
using TFontSet = std::array<TFontRow, 3>;
using TFontRows = std::array<TFontSet, 2>;
// Some row of either set names a font file to send.
bool AnyRowUsed(const TFontRows& rows);

// The rows the settings hold (sets 1 and 2, the kinds of rows 1 to 3): the automatic transfer's.
TFontRows FontRowsFromSettings(const TTransferSettings& settings);

// The font data of the used rows, as the board takes it.
struct TFontData {
  int blockSize = 1024;
  int totalBlocks = 0;                 // T, over both sets
  std::array<int, 2> setBlocks{};      // v of each set
  std::array<std::array<int, 3>, 2> rowBlocks{};  // blocks of each row (a whole-Unicode row's 2 more included)
  QByteArray buffer;                   // T x B bytes
  QByteArray summary;                  // the 57 bytes of 0x4D
  std::array<std::array<QString, 3>, 2> files;  // where each used row was read from
  QByteArray ParamBlock() const;       // the 113 bytes of parameter block bytes 100-212
};

enum class TFontDataError { None, Missing, Unreadable };
struct TFontDataResult {
  TFontData data;
  TFontDataError error = TFontDataError::None;
  QString fileName;  // the file that failed
};

// Builds the font data: a used row's file is taken at its path, else under its name in the font
// folder. Each row's glyphs go into its own blocks (a second set's 16 bytes in), never past them.
TFontDataResult BuildFontData(const TFontRows& rows, const QString& fontFolder, int blockSize);
// The blocks a row of kind takes for a file of fileSize bytes (the whole-Unicode extra included).
int FontRowBlocks(int kind, qint64 fileSize, int blockSize);

// TWindowFontNames: three 50-byte slots (the ticked rows' faces in code page 949), then zeros.
// None, with the face that does not fit in tooLong, when a face takes more than 49 bytes.
std::optional<QByteArray> BuildWindowFontNames(const std::array<QString, 3>& faces, const std::array<bool, 3>& ticked,
                                               QString* tooLong = nullptr);

// The font file transfer to one board whose link is open (or, for the removable drive, only the
// two files). Usable without the window: the automatic transfer gives the rows of the settings.
class TFontFileTransfer {
 public:
  explicit TFontFileTransfer(TTransferContext context);

  // SendFontFiles: true when the last exchange (normally the summary) succeeded; false when
  // nothing was sent (drive mode, no used row, a missing or unreadable file: a box says which).
  // A missing or unreadable file changes no file; otherwise param000.set and nfont_00.fnt are
  // written whatever the transfer's outcome.
  bool SendFontFiles(const TBoardContext& board, const TFontRows& rows, TCompression compress, bool driveMode);
  // The two halves of SendFontFiles, for a caller that looks at the data before it sends them:
  // the rows' font data read from their files, and the send of data so read.
  TFontDataResult BuildData(const TFontRows& rows) const;
  bool SendFontData(const TBoardContext& board, const TFontDataResult& built, TCompression compress, bool driveMode);

 private:
  bool SendSet(const TBoardContext& board, const TFontData& data, int set, int before, const TBlockModes& modes,
               bool* lastOk);
  bool SendSummary(const TBoardContext& board, const TFontData& data);
  void StoreFiles(const TFontData& data);

  TTransferContext c_;
  TUploadProgress progress_;
};

// What a font send reports.
struct TFontSendOutcome {
  bool started = false;
  int boardsServed = 0;
  bool stopped = false;  // a firmware box or the operator's cancel ended the walk
  bool cancelled = false;  // the operator's cancel
  bool driveSaved = false;
};

// The font window's send: per target board the spec request, the firmware check, the display
// stop, the font files (unless all three rows use Windows faces), the faces of a KELM-G board and
// the display start; whether a board is a KELM-G board its own spec reply says. In drive mode
// (LinkMode 2) only the two files are written. Nothing to send refuses at once with a box.
class TFontSend {
 public:
  explicit TFontSend(TTransferContext context);

  TFontSendOutcome Run(const TFontRows& rows, const std::array<QString, 3>& faces, const std::array<bool, 3>& ticked,
                       int comboIndex, const QString& comboText, const TWindowLock& lock = {});
  // The log text of the rows: "KELM Font - name, name, ".
  static QString FontListText(const TAppServices& services, const TFontRows& rows);

 private:
  TStepResult SendToBoard(const TBoardContext& board, bool groupWalk, const TSpecQuery& query, TCompression compress,
                          const TFontRows& rows, const QByteArray& faces, int tickedCount, TFontSendOutcome& outcome);
  TTransferContext c_;
};
