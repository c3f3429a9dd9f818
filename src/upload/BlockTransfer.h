#pragma once
// One file of a transfer goes to the board in numbered blocks: block by block, each waiting for
// its reply and sent again when none (or a spoiled one) comes, or in windows of W blocks that the
// board acknowledges as a whole, a window that was not acknowledged being sent once more. The
// same loop carries the upload's movie and item files, the list transfer's, the font blocks and
// the firmware blocks; the job says which frame each block goes in.
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "appcore/AppServices.h"
#include "link/BlockModes.h"
#include "link/DeviceText.h"
#include "link/ExchangeResult.h"
#include "platform/StoredFile.h"

class TBoardLink;
class TUploadProgress;

// The frame a block goes in: image blocks (0x93, 0x9B, 0xA3), file blocks (0x92, 0x9A, 0xA2,
// 0x57), font blocks (0x98) or firmware blocks (0x9F, sent as a data command).
enum class TFileInstance { Movie, ItemFile, Font, Firmware };

// How the blocks of a window sent once more are logged.
enum class TResendLine {
  SetupBlock,  // "Setup Block [OK]" / "[FAIL]" (the schedule upload)
  Own,         // the block's own line, as in the first sending (fonts, the list's files)
  // The clock picture: "Font Image [OK]" without the sign's name, then the block's own line; a
  // window that fails again "Setup Block [FAIL]".
  MarkedOwn,
};

struct TBlockJob {
  TFileInstance instance = TFileInstance::ItemFile;
  QByteArray data;          // the whole file (a font set's part of the font data)
  // A movie: the open file its blocks are read from as each goes, in place of data, so the file
  // is never held whole; a block the file no longer holds fails the file.
  platform::TStoredFileReader* file = nullptr;
  int fileIndex = 0;        // the schedule item; fonts: the set 1 or 2
  TDeviceText deviceName{}; // the name its block 0 carries
  uint8_t command = 0x92;
  int blockSize = 1024;
  int linkKind = 0;
  int address = 0;
  bool backgroundList = false;
  QString logPrefix;        // "name : " in sign-list mode
  // Fonts: the set's first block in the whole transfer, and the transfer's block total.
  int firstBlock = 0;
  int totalBlocks = 0;
  // Firmware: the block total the frames carry (-1: the real count; the automatic transfer sends
  // 0) and whether a missing reply brings up the link's box (the single board).
  int frameBlockTotal = -1;
  bool showErrorBox = false;
  // The details of a good and a failed block before the exchange text ("" : "<label> [OK]" and
  // "<label> [FAIL]"), and the text of the failure box ("": the list's "Playlist" text).
  QString okText, failText, boxText;
  // Windowed: the running-number field carries the block's place in its window (0 to W - 1), and
  // a movie's waited-for block sent once more its index in the file (the list transfer); else
  // the running number.
  bool numberInWindow = false;
  TResendLine resendLine = TResendLine::SetupBlock;
  // Progress over several jobs (the sets of a font transfer): blocks sent before this job and
  // the blocks of all jobs; 0 shows this job's own progress.
  int progressBefore = 0;
  int progressTotal = 0;
};

struct TBlockResult {
  bool ok = false;           // false: the file failed (or was cancelled)
  bool cancelled = false;
  bool lastAcknowledged = false;
};

struct TBlockSettings {
  int svrCommRepeat = 3;    // tries of a block (at least one)
  int lanDelayTime = 0;     // ms between directly written blocks and before a resend
  int packetKind = 1;       // 0: an odd block count of a file gets one zero block more
  // A block the board refused (a failure result) is sent again like one without a reply, within
  // the same tries, instead of failing the file at once.
  bool resendRefused = false;
  // The run's for this board: compression of images, files and fonts, windows, image block size.
  TBlockModes modes;
};

// The block count of a file of size bytes (PacketKind 0 makes it even).
int FileBlockCount(qint64 size, int blockSize, int packetKind);

class TBlockTransfer {
 public:
  TBlockTransfer(TAppServices& services, TBoardLink& link, const TBlockSettings& settings, TUploadProgress* progress);

  // Sends the file; base is the running number of its first block and comes back advanced by
  // its block count.
  TBlockResult SendFileInBlocks(const TBlockJob& job, uint32_t& base);
  // The blocks the job's data makes.
  int BlockCount(const TBlockJob& job) const;

 private:
  TBlockResult BlockByBlock(const TBlockJob& job, uint32_t base, int count);
  TBlockResult Windowed(const TBlockJob& job, uint32_t base, int count);
  TExchangeResult SendWaiting(const TBlockJob& job, const QByteArray& block, uint32_t number, int index, int count);
  TExchangeResult WriteDirect(const TBlockJob& job, const QByteArray& block, uint32_t number, int index, int count);
  uint32_t WindowNumber(const TBlockJob& job, uint32_t base, int index, int windowStart, bool resentWaiting) const;
  void LogResent(const TBlockJob& job, bool ok, const QString& packetText);
  // Block index of the job (false when its file could not give it, logged and boxed: the file fails).
  bool Block(const TBlockJob& job, int index, int count, QByteArray& block);
  QString Label(const TBlockJob& job) const;
  void LogBlock(const TBlockJob& job, bool ok, const QString& packetText);
  void FailureBox(const TBlockJob& job);
  void Advance(const TBlockJob& job, int done, int count);
  bool TakeBackReplyCancel();
  // The way out while the run's cancel stands: a refusal that is not sent again fails the file,
  // with its line and box; any other cancel is the operator's.
  TBlockResult Stopped(const TBlockJob& job, bool lastAcknowledged, const QString& packetText);

  TAppServices& services_;
  TBoardLink& link_;
  TBlockSettings settings_;
  TUploadProgress* progress_;
};

// The failure box of the upload's transfers: "Playlist" (or "Block Playlist") and "Transmission
// failure".
void ShowTransferFailureBox(TAppServices& services, bool backgroundList);
// The same box with a text of its own.
void ShowTransferFailureText(TAppServices& services, const QString& text);
