/*
 * Packs the chosen font files into one buffer of blocks with a summary of where each row lies, and
 * sends them, along with window font names, to boards. The rows form two sets of three.
 * BuildFontData fills the buffer, TFontFileTransfer sends it set by set and the summary last, then
 * stores both locally. TFontSend runs this over the target boards as a job: spec request, version
 * test, display stopped, fonts and names sent, display started again. In drive mode the same data
 * is built and stored but nothing is sent.
 */
#include "transfer/FontTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "link/BoardLink.h"
#include "link/Firmware.h"
#include "platform/CodePage.h"
#include "platform/EventWait.h"
#include "platform/FileNames.h"
#include "platform/SafeFile.h"
#include "platform/StoredFile.h"
#include "registry/BoardIdentity.h"
#include "registry/BoardJob.h"
#include "transfer/TransferSteps.h"
#include "upload/BlockTransfer.h"
#include "upload/BoardFileSet.h"

namespace {

constexpr quint8 kCmdFontSummary = 0x4D;
constexpr quint8 kCmdWindowFonts = 0x81;
constexpr quint8 kFontDisplayStop = 0;
constexpr int kParamFontOffset = 100;

// FontKindInfo uses the kind as index and KindOfText returns the index as kind, so every entry
// must stand at the position of its own number. Entry 0 doubles as the answer for an unknown kind,
// and the whole-Unicode kind must stay last because FontKindTexts leaves it out by shortening the
// loop.
constexpr TFontKindInfo kKinds[kFontKindCount] = {
    {fkDisabled, "FormEtcSetingItem4", 0, 0, 0, 0, false},
    {fkEnglish, "FormFontItem1", 0x0000, 0x007F, 16, 0, false},
    {fkHangul, "FormFontItem2", 0xAC00, 0xD7A3, 32, 0, true},
    {fkJapanese, "FormFontItem3", 0x3040, 0x30FF, 32, 0, true},
    {fkChinese, "FormFontItem4", 0x4E00, 0x9FFF, 32, 0, true},
    {fkJohab, "FormFontItem5", 0x8861, 0xD3BD, 32, 12, false},
    {fkUser, "FormFontItem6", 0xE000, 0xE07F, 32, 8, false},
    {fkUnicode, "FormFontItem7", 0x0000, 0xD7A3, 32, 0, false},
};

// Low byte first: 0xAC00 in two bytes is written as 00 AC. The array is not enlarged, so the
// caller must have made room.
void PutLe(QByteArray& b, int at, quint32 value, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A single blank also stands for no file, so both forms have to be tested wherever a row may be
// unused.
bool Blank(const QString& text) { return text.isEmpty() || text == " "; }

// Where a row's file is: its own path, else its name in the font folder; "" when neither exists.
QString FindFontFile(const QString& path, const QString& fontFolder) {
  // isFile is false for a folder and for an empty path, so neither is ever taken for a font.
  if (QFileInfo(path).isFile()) return path;
  const QString inFolder = fontFolder + "/" + platform::FileNamePart(path);
  return QFileInfo(inFolder).isFile() ? inFolder : QString();
}

void FileBox(TAppServices& services, const QString& text) {
  TMessageBoxArgs box;
  box.message = "\r\n" + text + "\r\n";
  box.firstCaption = services.UiText("MessageButton04");
  box.widthChars = static_cast<int>(services.UiText("Message33").size()) - 2;
  services.ShowMessageBox(box);
}

}  // namespace

// A kind outside the table, such as a bad stored setting, is treated as disabled instead of
// reading past the array.
const TFontKindInfo& FontKindInfo(int kind) { return kKinds[kind >= 0 && kind < kFontKindCount ? kind : 0]; }

QStringList FontKindTexts(const TAppServices& services, bool withWholeUnicode) {
  QStringList items;
  for (int k = 0; k < (withWholeUnicode ? kFontKindCount : kFontKindCount - 1); ++k) items << services.UiText(kKinds[k].textKey);
  return items;
}

// The kind is found again by its displayed text, so it must be given in the language the services
// now use. A text that matches nothing gives 0, the disabled kind.
int KindOfText(const TAppServices& services, const QString& text) {
  for (int k = 0; k < kFontKindCount; ++k)
    if (services.UiText(kKinds[k].textKey) == text) return k;
  return 0;
}

// Returns the kind the other row may keep after one row has changed. Johab cannot stand beside
// Hangul, Japanese, Chinese or whole Unicode, and the row that was not changed gives way: choosing
// Johab here disables a Hangul row there, and the reverse. English and user fonts go with either.
int CompatibleOtherRow(int changedKind, int otherKind, bool otherIsRow3) {
  const auto unicodeCode = [](int k, bool mayBeWhole) {
    return k == fkHangul || k == fkJapanese || k == fkChinese || (mayBeWhole && k == fkUnicode);
  };
  // Row 3 alone offers the whole-Unicode kind.
  if (changedKind == fkJohab && unicodeCode(otherKind, true)) return fkDisabled;
  // The changed row can be row 3 only when the other one is not, so the whole-Unicode kind is
  // considered just in that case.
  if (unicodeCode(changedKind, !otherIsRow3) && otherKind == fkJohab) return fkDisabled;
  return otherKind;
}

// A path that ends in a folder separator has no file name and therefore does not count as used,
// even with a kind chosen.
bool TFontRow::Used() const { return kind != fkDisabled && !Blank(platform::FileNamePart(path)); }

bool AnyRowUsed(const TFontRows& rows) {
  for (const TFontSet& set : rows)
    for (const TFontRow& row : set)
      if (row.Used()) return true;
  return false;
}

// The kind is stored once per row and shared by both sets; only the file names differ between
// them.
TFontRows FontRowsFromSettings(const TTransferSettings& settings) {
  TFontRows rows;
  for (size_t s = 0; s < 2; ++s)
    for (size_t r = 0; r < 3; ++r) rows[s][r] = {settings.FontIndex[r], settings.FontFileNames[s][r]};
  return rows;
}

// For most kinds the blocks follow from the code range and not from the file: Hangul has 11,172
// glyphs of 32 bytes, 357,504 bytes, so 350 blocks of 1024 or 699 of 512. English needs 2 blocks
// of 1024. A short file therefore still takes up its full range.
int FontRowBlocks(int kind, qint64 fileSize, int blockSize) {
  const TFontKindInfo& k = FontKindInfo(kind);
  if (k.kind == fkDisabled || blockSize <= 0) return 0;
  // Johab and user fonts go by the file's size without its header, rounded up to blocks and held
  // to the cap. A file no longer than the header gives 0 blocks.
  if (k.blockCap > 0) {
    const qint64 data = std::max<qint64>(0, fileSize - kFontHeaderSize);
    return static_cast<int>(std::min<qint64>(k.blockCap, (data + blockSize - 1) / blockSize));
  }
  const qint64 bytes = (static_cast<qint64>(k.lastCode) - k.firstCode + 1) * k.glyphBytes;
  const int blocks = static_cast<int>((bytes + blockSize - 1) / blockSize);
  // Whole Unicode gets two blocks beyond its glyphs, 1726 + 2 = 1728 at 1024 bytes. BuildFontData
  // takes the same two off again when it limits the glyph bytes, so both places must change
  // together.
  return blocks + (k.kind == fkUnicode ? 2 : 0);
}

// The summary stands at the start and the rest of the fixed-size block stays zero.
QByteArray TFontData::ParamBlock() const {
  QByteArray block(kFontParamBlockSize, '\0');
  block.replace(0, summary.size(), summary);
  return block;
}

// Works in two passes because the buffer can be allocated only when the blocks of all rows are
// known. On an error the data is left partly filled, so callers must test error before they use
// it.
TFontDataResult BuildFontData(const TFontRows& rows, const QString& fontFolder, int blockSize) {
  TFontDataResult result;
  TFontData& d = result.data;
  d.blockSize = blockSize;
  d.summary = QByteArray(kFontSummarySize, '\0');
  d.summary[0] = 1;
  std::array<std::array<qint64, 3>, 2> sizes{};
  // First pass: every used row's file, its blocks and its entry of the summary.
  for (size_t s = 0; s < 2; ++s) {
    // Counts blocks from the start of the set, so it begins at 0 again for the second set.
    int inSet = 0;
    for (size_t r = 0; r < 3; ++r) {
      const TFontRow& row = rows[s][r];
      // An unused row leaves its 8 bytes of the summary zero and its file name empty; the second
      // pass skips it by that empty name.
      if (!row.Used()) continue;
      const QString file = FindFontFile(row.path, fontFolder);
      if (file.isEmpty()) {
        result.error = TFontDataError::Missing;
        result.fileName = platform::FileNamePart(row.path);
        return result;
      }
      d.files[s][r] = file;
      sizes[s][r] = QFileInfo(file).size();
      const TFontKindInfo& k = FontKindInfo(row.kind);
      const int blocks = FontRowBlocks(row.kind, sizes[s][r], blockSize);
      d.rowBlocks[s][r] = blocks;
      // Byte 0 is followed by 28 bytes per set: 4 for the set's size, then 8 for each row. The
      // rows of the first set start at 5, 13 and 21, those of the second at 33, 41 and 49.
      const int at = 5 + 28 * static_cast<int>(s) + 8 * static_cast<int>(r);
      // The row's first block within its set: after an English row of 2 blocks, a Hangul row
      // starts at 2.
      PutLe(d.summary, at, static_cast<quint32>(inSet), 2);
      PutLe(d.summary, at + 2, k.firstCode, 2);
      PutLe(d.summary, at + 4, k.lastCode, 2);
      // Only the range that ends at 0x007F, the English one, gets 8 here; every other kind gets
      // 16.
      d.summary[at + 6] = static_cast<char>(k.lastCode == 0x007F ? 8 : 16);
      d.summary[at + 7] = 16;
      inSet += blocks;
    }
    d.setBlocks[s] = inSet;
    // The set's size goes in as bytes, at offset 1 or 29: 352 blocks of 1024 are written as
    // 360,448.
    PutLe(d.summary, 1 + 28 * static_cast<int>(s), static_cast<quint32>(inSet) * static_cast<quint32>(blockSize), 4);
    d.totalBlocks += inSet;
  }
  // Zero-filled, so lead-ins, missing glyphs and the unused end of a row's last block need no
  // further writing.
  d.buffer = QByteArray(static_cast<qsizetype>(d.totalBlocks) * blockSize, '\0');
  // Second pass: each row's glyphs into its own blocks; nothing goes past the row's last block.
  qint64 rowStart = 0;
  // Unlike the block numbers in the summary, rowStart runs on through both sets, since they share
  // one buffer.
  for (size_t s = 0; s < 2; ++s) {
    for (size_t r = 0; r < 3; ++r) {
      if (d.files[s][r].isEmpty()) continue;
      const TFontKindInfo& k = FontKindInfo(rows[s][r].kind);
      const qint64 span = static_cast<qint64>(d.rowBlocks[s][r]) * blockSize;
      // Glyphs do not always begin at the row's first byte: rows of the second set leave room for
      // a header, and whole Unicode leaves its lead-in as well.
      const qint64 lead = (k.kind == fkUnicode ? kUnicodeLeadIn : 0) + (s == 1 ? kFontHeaderSize : 0);
      const qint64 byCodes = static_cast<qint64>(d.rowBlocks[s][r] - (k.kind == fkUnicode ? 2 : 0)) * blockSize;
      // The smallest of three limits: what the file holds after its header, what the code range
      // fills, and what is left of the row's blocks after the lead. The last one keeps a read from
      // running into the next row. A file smaller than its header makes this negative, and the
      // read is then skipped.
      const qint64 wanted = std::min({sizes[s][r] - kFontHeaderSize, byCodes, span - lead});
      // For these kinds the first glyph after the file's header is taken as code 33, so the row's
      // first code has to be sought: Hangul starts 32 * (44032 - 33) = 1,407,968 bytes after the
      // header. The other kinds are read from right behind it.
      const qint64 from = k.glyphsFromCode33 ? kFontHeaderSize + 32 * (static_cast<qint64>(k.firstCode) - 33) : kFontHeaderSize;
      QFile file(d.files[s][r]);
      const auto unreadable = [&] {
        result.error = TFontDataError::Unreadable;
        result.fileName = platform::FileNamePart(d.files[s][r]);
        return result;
      };
      if (!platform::OpenStoredFile(file)) return unreadable();
      // A file that ends before the row's glyphs leaves the rest of its blocks zero.
      // The glyphs are read straight into their blocks: a whole-Unicode font is 1.7 MB.
      if (wanted > 0 && from < file.size()) {
        if (!file.seek(from)) return unreadable();
        // A short read is accepted and only a negative result or a file error fails. The bytes
        // land directly in the buffer, so wanted must already be limited to the row.
        if (file.read(d.buffer.data() + rowStart + lead, wanted) < 0 || file.error() != QFileDevice::NoError)
          return unreadable();
      }
      // Moves on by the full span even if little or nothing was read; otherwise later rows would
      // not lie where the summary says.
      rowStart += span;
    }
  }
  return result;
}

// Each ticked name goes into the slot of its row and an unticked slot stays zero, so the position
// tells which row a name belongs to. If one ticked name is too long, no payload is made at all.
std::optional<QByteArray> BuildWindowFontNames(const std::array<QString, 3>& faces, const std::array<bool, 3>& ticked,
                                               QString* tooLong) {
  QByteArray payload(kWindowFontNamesSize, '\0');
  for (size_t r = 0; r < 3; ++r) {
    if (!ticked[r]) continue;
    const QByteArray ansi = platform::UnicodeToAnsi(faces[r]);
    // The limit applies to the converted bytes, not to the characters, as one character can take
    // more than one byte in a multi-byte code page.
    if (ansi.size() > kFaceNameLimit) {
      // The caller may pass null if it does not want the name that was refused.
      if (tooLong) *tooLong = faces[r];
      return std::nullopt;
    }
    payload.replace(static_cast<qsizetype>(r) * kFaceSlotSize, ansi.size(), ansi);
  }
  return payload;
}

// ---------------------------------------------------------------- one board's font files

TFontFileTransfer::TFontFileTransfer(TTransferContext context) : c_(context) {}

bool TFontFileTransfer::SendSet(const TBoardContext& board, const TFontData& data, int set, int before,
                                const TBlockModes& modes, bool* lastOk) {
  TAppServices& services = c_.services();
  const int v = data.setBlocks[static_cast<size_t>(set)];
  // An empty set is a success and leaves lastOk untouched, so the caller must not read lastOk for
  // it.
  if (v == 0) return true;
  TBlockJob job;
  job.instance = TFileInstance::Font;
  // Cuts this set's blocks out of the common buffer; before is the number of blocks in the sets
  // ahead of it.
  job.data = data.buffer.mid(static_cast<qsizetype>(before) * data.blockSize, static_cast<qsizetype>(v) * data.blockSize);
  job.fileIndex = set + 1;
  job.command = 0x98;
  job.blockSize = data.blockSize;
  job.linkKind = board.linkKind;
  job.address = board.frameAddress;
  job.logPrefix = board.logPrefix;
  // Block numbers run on across the sets: with 352 blocks in the first, the second begins at 352,
  // and the total covers both.
  job.firstBlock = before;
  job.totalBlocks = data.totalBlocks;
  const QString label = services.UiText("LogMessage63") + " " + services.UiText("LogMessage45");
  job.okText = label + "OK]";
  job.failText = label + "FAIL]";
  job.boxText = services.UiText("Message44");
  job.resendLine = TResendLine::Own;
  job.progressBefore = before;
  job.progressTotal = data.totalBlocks;
  const TUploadSettings& u = c_.upload.settings;
  TBlockTransfer transfer(services, c_.link(), {u.SvrCommRepeat, u.LanDelayTime, u.PacketKind, true, modes},
                          &progress_);
  uint32_t base = 0;
  const TBlockResult r = transfer.SendFileInBlocks(job, base);
  *lastOk = r.lastAcknowledged;
  // Success of the whole set and the reply to its last block are reported separately; SendFontData
  // needs both before it sends the summary.
  return r.ok;
}

bool TFontFileTransfer::SendSummary(const TBoardContext& board, const TFontData& data) {
  TAppServices& services = c_.services();
  TBoardLink& link = c_.link();
  const TExchangeResult sent =
      link.SendDataCommand(board.linkKind, board.frameAddress, TNoReplyBox::None, kCmdFontSummary, 0, 0, ByteSpan(data.summary));
  const bool ok = sent.good;
  const QString label = services.UiText("LogMessage63") + " " + services.UiText("LogMessage45");
  // After a cancel the missing reply was caused by the operator, so it brings up no box.
  if (!ok && !link.CancelRequested() && FailureBoxesShown(link.settings)) ShowNotice(services, services.UiText("Message44"));
  services.WriteLog(board.logPrefix, label + (ok ? "OK]" : "FAIL]") + sent.packetText, ok ? clBlack : clRed);
  // The bar is filled only when the board has taken the summary, the last thing sent.
  if (ok) progress_.SetFilePercent(100);
  return ok;
}

void TFontFileTransfer::StoreFiles(const TFontData& data) {
  TBoardLink& link = c_.link();
  QDir().mkpath(c_.upload.settings.folders.write);
  link.StoreParamBytes(kParamFontOffset, data.ParamBlock());
  const QString fontFile = c_.upload.settings.folders.sys + "/" + kBoardFontName;
  // A failed write is only logged: the result of the transfer to the board stays as it was.
  if (!WriteFileWhole(fontFile, data.buffer))
    c_.services().WriteLog("", c_.services().UiText("TransferFontDataNotWritten").arg(fontFile), clRed);
}

bool TFontFileTransfer::SendFontFiles(const TBoardContext& board, const TFontRows& rows, TCompression compress,
                                      bool driveMode) {
  return SendFontData(board, BuildData(rows), compress, driveMode);
}

// Uses the same packet setting that SendSet passes to the link, since blocks are cut from the
// buffer by the size chosen here.
TFontDataResult TFontFileTransfer::BuildData(const TFontRows& rows) const {
  const int blockSize = c_.upload.settings.PacketKind == 0 ? 512 : 1024;
  return BuildFontData(rows, c_.settings.fontFolder, blockSize);
}

bool TFontFileTransfer::SendFontData(const TBoardContext& board, const TFontDataResult& built, TCompression compress,
                                     bool driveMode) {
  TAppServices& services = c_.services();
  TBoardLink& link = c_.link();
  // A build error ends the call before the progress window opens or a file is stored, so the files
  // of the last good build stay in place.
  if (built.error == TFontDataError::Missing) {
    FileBox(services, built.fileName + " " + services.UiText("Message06"));
    return false;
  }
  if (built.error == TFontDataError::Unreadable) {
    FileBox(services, services.UiText("Message31"));
    return false;
  }
  const TFontData& data = built.data;
  if (!driveMode) {
    // In sign-list mode the window names the board and its place in the walk.
    progress_.SetBoardCount(board.position, board.boards);
    progress_.Open(link, c_.ProgressOwner(), BoardSignName(board, c_.upload.signs), link.settings.MultiComm == 1,
                   data.totalBlocks, "Font File Data");
    progress_.HideTotalBar();
  }
  // The board's own firmware: the report's may be another board's.
  const float firmware = board.versionSaid.TransferFirmware();
  // Blocks go in windows only if the link's board data gives a window size and this board's
  // firmware is above 6.6.
  TBlockModes modes(compress, link.board.WindowBlockCount != 0 && FirmwareAbove(firmware, 6.6), 0);
  modes.firmware = firmware;

  bool result = false;
  // False from the start in drive mode or when no row produced a block. The loop is then skipped
  // and the result is false, yet StoreFiles still runs.
  bool sentAll = !driveMode && data.totalBlocks > 0;
  int before = 0;
  for (int set = 0; set < 2 && sentAll; ++set) {
    if (link.CancelRequested()) {
      sentAll = false;
      break;
    }
    bool lastOk = false;
    // A set that fails ends the transfer: the board never gets a font with a block missing.
    if (!SendSet(board, data, set, before, modes, &lastOk)) sentAll = false;
    // An empty set must not overwrite the result: with only the first set in use, its last reply
    // still decides.
    if (data.setBlocks[static_cast<size_t>(set)] > 0) result = lastOk;
    before += data.setBlocks[static_cast<size_t>(set)];
  }
  // The summary describes the whole buffer, so it goes out only after every set got through and
  // the last block was acknowledged.
  if (sentAll && result) result = SendSummary(board, data);
  else if (!sentAll) result = false;
  // Done after a failed or cancelled transfer too, so the stored files match the rows last built
  // and not what a board has accepted.
  StoreFiles(data);
  if (progress_.IsOpen()) {
    progress_.ShowEnd(result);
    platform::PumpFor(100);
    progress_.Close();
  }
  return result;
}

// ---------------------------------------------------------------- the font window's send

TFontSend::TFontSend(TTransferContext context) : c_(context) {}

// Lists every row with a path, also one whose kind is disabled, and leaves a comma and blank after
// the last name.
QString TFontSend::FontListText(const TAppServices& services, const TFontRows& rows) {
  QString text = services.UiText("LogMessage53") + " - ";
  for (const TFontSet& set : rows)
    for (const TFontRow& row : set)
      if (!Blank(row.path)) text += platform::FileNamePart(row.path) + ", ";
  return text;
}

TFontSendOutcome TFontSend::Run(const TFontRows& rows, const std::array<QString, 3>& faces,
                                const std::array<bool, 3>& ticked, int comboIndex, const QString& comboText,
                                const TWindowLock& lock) {
  TFontSendOutcome outcome;
  TAppServices& services = c_.services();
  TBoardLink& link = c_.link();
  int tickedCount = 0;
  for (bool t : ticked) tickedCount += t ? 1 : 0;
  // Filled by a step of the job and dereferenced in the board step. A name that is too long ends
  // the job before Start, so it always has a value by then.
  std::optional<QByteArray> faceNames;

  TBoardJob job;
  job.choice = TTargetChoice{comboIndex, comboText};
  // The order matters: both checks come before Start, so a refused choice neither locks the window
  // nor changes the main window's target.
  job.steps = {TJobStep::Of(TJobStep::Target), TJobStep::Checked([&] {
                 const bool anyRow = AnyRowUsed(rows);
                 const bool anyFace = tickedCount > 0;
                 // The drive takes font files only: the faces go to a board over its link.
                 if (anyRow || (anyFace && !DriveMode(link))) return true;
                 // Nothing to send: no board is walked for it.
                 ShowNotice(services, services.UiText("TransferNoFontChosen"));
                 return false;
               }),
               TJobStep::Checked([&] {
                 QString tooLong;
                 faceNames = BuildWindowFontNames(faces, ticked, &tooLong);
                 if (faceNames) return true;
                 ShowNotice(services, services.UiText("TransferFaceTooLong").arg(tooLong).arg(kFaceNameLimit));
                 return false;
               }),
               TJobStep::Of(TJobStep::Start), TJobStep::Of(TJobStep::Drive)};
  job.begin = [&] {
    outcome.started = true;
    lock.Disable();
    c_.upload.target.Select(comboIndex);  // the main window's target takes the window's choice
  };
  // The drive gets the font files as the single board would, nothing is sent.
  job.onDrive = [&] {
    TBoardContext single;
    single.linkKind = link.settings.ComKind;
    // Only the low byte of the address setting fits the frame address.
    single.frameAddress = static_cast<quint8>(link.settings.KelmAddress & 0xFF);
    // Nothing goes over a link, so nothing is compressed.
    TFontFileTransfer(c_).SendFontFiles(single, rows, TCompression::Off, true);
  };
  job.driveLine = DriveSavedLine(services.UiText("LogMessage63"));
  job.spec = TSpecInputs{c_.upload.board.ProgramType, c_.upload.versionParts, TSpecCompression::OffForOldFirmware};
  job.step = [&](const TBoardContext& board) {
    const TStepResult r = SendToBoard(board, board.targetKind == TCommandTarget::Group, board.run->query,
                                      board.run->compression.Blocks(), rows, *faceNames, tickedCount, outcome);
    // Counts every board the step was run for, including those that failed or refused.
    ++outcome.boardsServed;
    return r;
  };
  const TCommandLoopResult walk = RunBoardJob(link, services, c_.upload.signs, job);
  // Without begin the window was never locked and no board served, so there is nothing to enable
  // or log.
  if (!outcome.started) return outcome;
  outcome.driveSaved = walk.driveSaved;
  outcome.stopped = walk.stopped;
  outcome.cancelled = outcome.cancelled || walk.CancelledByOperator();
  if (outcome.cancelled) LogWalkCancelled(services, services.UiText("LogMessage53"), c_.upload.signs, walk);
  LogWalkSummary(services, services.UiText("LogMessage53"), walk);
  lock.Enable();
  return outcome;
}

// Everything that can refuse the board comes before the display is stopped, so those early returns
// need not start it again. After StopDisplay there is one way out, and it passes StartDisplay.
TStepResult TFontSend::SendToBoard(const TBoardContext& board, bool groupWalk, const TSpecQuery& query,
                                   TCompression compress, const TFontRows& rows, const QByteArray& faces, int tickedCount,
                                   TFontSendOutcome& outcome) {
  TAppServices& services = c_.services();
  TBoardLink& link = c_.link();
  // The last argument is off in a group walk and on otherwise.
  const TExchangeResult spec = SendSpecRequest(services, link, board, query, !groupWalk);
  // Each board is judged by what it says itself: a spec reply that names no model is followed by
  // the version query.
  TBoardContext served = board;
  if (spec) served.identity = BoardIdentityOf(link, services, board, spec);
  if (!spec || OperatorCancelled(link)) {
    // A cancel ends the walk; a spec request that merely failed costs this board only.
    outcome.cancelled = OperatorCancelled(link);
    return outcome.cancelled ? TStepResult::StopWalk : TStepResult::Failed;
  }
  served.versionSaid = BoardVersionSaid(spec.depth, spec.firmware, served.identity);
  // The firmware its own texts name (none a number: 0, as the reply parser reads it), else the
  // one its short reply told; the refusal shows this board's model, version and depth.
  const float firmware = served.versionSaid.Firmware();
  // With the version check in force, firmware below 5.0 ends the whole walk and not just this
  // board. A board whose texts give no number counts as 0 and is refused too.
  if (!c_.link().settings.FlagVersionCheck && FirmwareBelow(firmware, 5.0)) {
    const QString model = ModelSaid(served.identity);
    const QString version = served.identity ? served.identity->version : QString();
    ShowVersionRefusal(services, TVersionVerdict::FirmwareTooOld, model, served.versionSaid,
                       c_.upload.versionParts, c_.upload.board.ProgramType, board.logPrefix, !board.singleBoard(),
                       version.left(5));
    return TStepResult::StopWalk;
  }
  // The ticks count on a board that said it is a KELM-G only.
  const bool kelmG = SaidKelmG(served.identity);
  // On other boards the ticks count as none, so the font files go there even if all three names
  // are ticked.
  const int facesTicked = kelmG ? tickedCount : 0;
  // Three names on a KELM-G leave no row for a font file, so the files are skipped; with two or
  // fewer they go as well, if a row is used.
  const bool files = facesTicked < 3 && AnyRowUsed(rows);
  // Happens when only names were ticked and this board does not take them. It fails without its
  // display being touched.
  if (!files && !kelmG) {
    services.WriteLog(board.logPrefix, services.UiText("TransferNoFontForBoard").arg(services.UiText("LogMessage53")),
                      clRed);
    return TStepResult::Failed;
  }
  bool ok = StopDisplay(services, link, board, kFontDisplayStop);
  if (ok) {
    services.WriteLog(board.logPrefix, FontListText(services, rows), clBlack);
    if (files) ok = TFontFileTransfer(c_).SendFontFiles(served, rows, compress, false);
    // After a Cancel the faces do not go either.
    if (kelmG && !OperatorCancelled(link)) {
      // The names go to every KELM-G, even after its font files failed and even with nothing
      // ticked, in which case the payload is all zeros.
      const TExchangeResult faceSent =
          link.SendDataCommand(board.linkKind, board.frameAddress, TNoReplyBox::None, kCmdWindowFonts, 0, 0, ByteSpan(faces));
      const bool faceOk = faceSent.good;
      services.WriteLog(board.logPrefix, "Window Font " + services.UiText("LogMessage45") + (faceOk ? "OK]" : "FAIL]") +
                                             faceSent.packetText,
                        faceOk ? clBlack : clRed);
      // Names that arrive cannot make up for font files that failed: both must succeed for the
      // board to count as served well.
      ok = ok && faceOk;
    }
  }
  // The board shows again whatever became of the fonts, also after a cancel; a cancel left by a
  // refused block belongs to this board only.
  const bool cancelled = OperatorCancelled(link);
  // The operator's cancel has been read into the local just before this, so taking back a reply's
  // cancel cannot hide it.
  link.RunCancel().TakeBackReply();
  {
    const TBoardLink::TCancelSuspension clean(link);
    // Also runs when StopDisplay failed, since a lost reply does not prove that the board kept its
    // display on.
    StartDisplay(services, link, board);
  }
  if (cancelled) {
    outcome.cancelled = true;
    return TStepResult::StopWalk;
  }
  return ok ? TStepResult::Ok : TStepResult::Failed;
}
