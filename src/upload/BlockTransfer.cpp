/*
 * Cuts a file or byte array into equal blocks and drives them to the board. SendFileInBlocks
 * counts the blocks and chooses BlockByBlock or Windowed; both get the bytes from Block and pass
 * them to SendWaiting, which waits for a reply, or in a window also to WriteDirect, which does
 * not. The link's run cancel is shared state: a refusing reply sets it as the operator does, so a
 * refusal that is to be sent again must be taken back before the cancel is tested. Failures are
 * logged and boxed where they occur, and the result only tells the caller how the file ended.
 */
#include "upload/BlockTransfer.h"

#include <QFileInfo>

#include <algorithm>

#include "link/BoardLink.h"
#include "upload/UploadProgress.h"

namespace {

constexpr uint8_t kCmdFirmwareBlock = 0x9F;

// The span is only a view; the byte array must live, unchanged, until the link call has returned.
std::span<const uint8_t> Bytes(const QByteArray& b) {
  return {reinterpret_cast<const uint8_t*>(b.constData()), static_cast<size_t>(b.size())};
}

// Low byte first: 300 goes out as 2C 01. Bits above the lower 16 are dropped.
void PutLe16(QByteArray& out, int value) {
  out.append(static_cast<char>(value & 0xFF));
  out.append(static_cast<char>((value >> 8) & 0xFF));
}

}  // namespace

// Rounds up: 1025 bytes in 1024-byte blocks make 2. With packetKind 0, 1100 bytes in 512-byte
// blocks make 3, raised to 4. An empty file makes 0 blocks, and a block size of zero or less
// counts as 1024.
int FileBlockCount(qint64 size, int blockSize, int packetKind) {
  const qint64 b = blockSize > 0 ? blockSize : 1024;
  int n = static_cast<int>((size + b - 1) / b);
  if (packetKind == 0 && n % 2 == 1) ++n;  // the boards take 512-byte blocks in pairs
  return n;
}

void ShowTransferFailureText(TAppServices& services, const QString& text) {
  TMessageBoxArgs box;
  box.message = "\r\n" + text + "\r\n";
  box.firstCaption = services.UiText("MessageButton04");
  // The width counts the line breaks as well, so a text of 20 characters gives 24.
  box.widthChars = static_cast<int>(box.message.size());
  box.colour = clRed;
  services.ShowMessageBox(box);
}

void ShowTransferFailureBox(TAppServices& services, bool backgroundList) {
  const QString list = services.UiText(backgroundList ? "LogMessage65" : "Message43");
  ShowTransferFailureText(services, list + " " + services.UiText("Message44"));
}

TBlockTransfer::TBlockTransfer(TAppServices& services, TBoardLink& link, const TBlockSettings& settings,
                               TUploadProgress* progress)
    : services_(services), link_(link), settings_(settings), progress_(progress) {}

// Only movies and item files follow packetKind; fonts and firmware pass 1 and keep an odd count.
// An open file takes precedence over data.
int TBlockTransfer::BlockCount(const TBlockJob& job) const {
  const bool pairs = job.instance == TFileInstance::Movie || job.instance == TFileInstance::ItemFile;
  return FileBlockCount(job.file ? job.file->Size() : job.data.size(), job.blockSize, pairs ? settings_.packetKind : 1);
}

// Leaves exactly blockSize bytes in block, plus four in front for firmware. With 2500 bytes and
// blocks of 1024, block 2 starts at 2048, takes 452 bytes and gets 572 zeros. On false the failure
// has already been logged and boxed, so callers just return.
bool TBlockTransfer::Block(const TBlockJob& job, int index, int count, QByteArray& block) {
  // Widened before multiplying, so that the offset of a large file does not overflow an int.
  const qint64 at = qint64(index) * job.blockSize;
  if (job.file) {
    const qint64 size = job.file->Size();
    const qsizetype length = at < size ? qsizetype(std::min<qint64>(job.blockSize, size - at)) : 0;
    if (length > 0 && !job.file->ReadAt(at, length, block)) {
      const QString name = QFileInfo(job.file->Path()).fileName();
      services_.WriteLog(job.logPrefix, services_.UiText("CommonReadFailed").arg(name) + " " + job.file->ErrorString(),
                         clRed);
      FailureBox(job);
      return false;
    }
    // The callers reuse one buffer; without this the previous block's bytes would go out again in
    // place of zeros.
    if (length == 0) block.clear();
  } else {
    block = job.data.mid(static_cast<qsizetype>(at), job.blockSize);
  }
  // A block past the end of the file (the even pair of 512-byte blocks) is all zeros.
  if (block.size() < job.blockSize) block.append(job.blockSize - block.size(), '\0');
  if (job.instance != TFileInstance::Firmware) return true;
  // A firmware block carries the block count and its index before the image bytes.
  QByteArray payload;
  PutLe16(payload, count);
  PutLe16(payload, index);
  block = payload + block;
  return true;
}

QString TBlockTransfer::Label(const TBlockJob& job) const {
  return services_.UiText(job.instance == TFileInstance::Movie ? "LogMessage60" : "LogMessage58");
}

void TBlockTransfer::LogBlock(const TBlockJob& job, bool ok, const QString& packetText) {
  QString detail = ok ? job.okText : job.failText;
  if (detail.isEmpty()) detail = Label(job) + (ok ? " [OK]" : " [FAIL]");
  services_.WriteLog(job.logPrefix, detail + packetText, ok ? clBlack : clRed);
}

void TBlockTransfer::FailureBox(const TBlockJob& job) {
  // The cancel a refusing reply left is the failure itself, not the operator's.
  const bool operatorCancelled = link_.RunCancel().ByOperator();
  if (operatorCancelled || !FailureBoxesShown(link_.settings)) return;
  if (!job.boxText.isEmpty()) ShowTransferFailureText(services_, job.boxText);
  else ShowTransferFailureBox(services_, job.backgroundList);
}

// With several jobs the blocks sent before this one count too: 30 before, 5 done and a total of 70
// show 50 percent. A job without blocks shows 100.
void TBlockTransfer::Advance(const TBlockJob& job, int done, int count) {
  if (!progress_) return;
  if (job.progressTotal > 0) progress_->SetFilePercent((job.progressBefore + done) * 100.0 / job.progressTotal);
  else progress_->SetFilePercent(count > 0 ? done * 100.0 / count : 100.0);
}

// A refusal returns a plain failure with cancelled false, so the caller does not take it for the
// operator's stop.
TBlockResult TBlockTransfer::Stopped(const TBlockJob& job, bool lastAcknowledged, const QString& packetText) {
  if (!link_.RunCancel().ByReply()) return {false, true, lastAcknowledged};
  LogBlock(job, false, packetText);
  FailureBox(job);
  return {};
}

// With resendRefused off the link is not asked at all; the cancel stands, and the caller's next
// cancel test ends the file.
bool TBlockTransfer::TakeBackReplyCancel() {
  return settings_.resendRefused && link_.RunCancel().TakeBackReply();
}

void TBlockTransfer::LogResent(const TBlockJob& job, bool ok, const QString& packetText) {
  switch (job.resendLine) {
    case TResendLine::Own: LogBlock(job, ok, packetText); return;
    case TResendLine::MarkedOwn:
      // A failed block leaves the switch here and gets the setup line below, as SetupBlock does.
      if (!ok) break;
      services_.WriteLog("", services_.UiText("LogMessage63") + " " + services_.UiText("LogMessage45") + "OK]" + packetText,
                         clBlack);
      LogBlock(job, true, packetText);
      return;
    case TResendLine::SetupBlock: break;
  }
  services_.WriteLog(job.logPrefix, services_.UiText("LogMessage74") + (ok ? " [OK]" : " [FAIL]") + packetText,
                     ok ? clBlack : clRed);
}

// For base 100 and a window starting at block 8, block 10 gets 110 as its running number or 2 as
// its place in the window. When it is a movie's waited-for block sent again under numberInWindow,
// it gets 10.
uint32_t TBlockTransfer::WindowNumber(const TBlockJob& job, uint32_t base, int index, int windowStart,
                                      bool resentWaiting) const {
  if (!job.numberInWindow) return base + static_cast<uint32_t>(index);
  if (resentWaiting && job.instance == TFileInstance::Movie) return static_cast<uint32_t>(index);
  return static_cast<uint32_t>(index - windowStart);
}

// Fonts and firmware ignore number: a font block is placed by firstBlock + index in the whole
// transfer. Movies share the default call here, but have a frame writer of their own in
// WriteDirect; a new kind of block needs a case in both.
TExchangeResult TBlockTransfer::SendWaiting(const TBlockJob& job, const QByteArray& block, uint32_t number, int index,
                                            int count) {
  switch (job.instance) {
    case TFileInstance::Font:
      return link_.SendFontBlock(job.linkKind, job.address, job.fileIndex, index, count, job.firstBlock + index,
                                 job.totalBlocks, Bytes(block), settings_.modes);
    case TFileInstance::Firmware:
      return link_.SendDataCommand(job.linkKind, job.address, CommandNoReplyBox(link_.settings, job.showErrorBox), kCmdFirmwareBlock, index,
                                   job.frameBlockTotal < 0 ? count : job.frameBlockTotal, Bytes(block));
    default:
      return link_.SendFileBlock(job.linkKind, job.address, job.fileIndex, index, count, number, Bytes(block),
                                 job.command, settings_.modes, job.deviceName);
  }
}

TExchangeResult TBlockTransfer::WriteDirect(const TBlockJob& job, const QByteArray& block, uint32_t number, int index,
                                            int count) {
  switch (job.instance) {
    case TFileInstance::Movie:
      return link_.WriteImageBlockFrame(job.linkKind, job.address, job.command, job.fileIndex, index, count, number,
                                        Bytes(block), settings_.modes, job.deviceName);
    case TFileInstance::Font:
      return link_.WriteFontBlockFrame(job.linkKind, job.address, job.fileIndex, index, count, job.firstBlock + index,
                                       job.totalBlocks, Bytes(block), settings_.modes);
    case TFileInstance::Firmware:
      return link_.WriteDataFrame(job.linkKind, job.address, kCmdFirmwareBlock, index,
                                  job.frameBlockTotal < 0 ? count : job.frameBlockTotal, Bytes(block));
    default:
      return link_.WriteFileBlockFrame(job.linkKind, job.address, job.command, job.fileIndex, index, count, number,
                                       Bytes(block), settings_.modes, job.deviceName);
  }
}

TBlockResult TBlockTransfer::SendFileInBlocks(const TBlockJob& job, uint32_t& base) {
  const int count = BlockCount(job);
  const TBlockResult result = settings_.modes.windowed ? Windowed(job, base, count) : BlockByBlock(job, base, count);
  // Advances by the full count even after a failure or cancel: a file of 5 blocks from base 100
  // leaves 105. Both loops got base by value, so their numbering is not disturbed.
  base += static_cast<uint32_t>(count);
  return result;
}

TBlockResult TBlockTransfer::BlockByBlock(const TBlockJob& job, uint32_t base, int count) {
  // This counts the first sending: 3 means one sending and two repeats, 0 or less still means one.
  // retries returns to 0 after each acknowledged block, so every block has the full number of
  // tries.
  const int tries = std::max(1, settings_.svrCommRepeat);
  TBlockResult result;
  int retries = 0;
  QByteArray block;
  // i moves on only after a good reply. An empty file skips the loop and ends ok with
  // lastAcknowledged false.
  for (int i = 0; i < count;) {
    if (link_.CancelRequested()) return {false, true, result.lastAcknowledged};
    if (!Block(job, i, count, block)) return {};
    const TExchangeResult sent = SendWaiting(job, block, base + static_cast<uint32_t>(i), i, count);
    if (sent) {
      LogBlock(job, true, sent.packetText);
      Advance(job, i + 1, count);
      result.lastAcknowledged = true;
      retries = 0;
      ++i;
      continue;
    }
    result.lastAcknowledged = false;
    // The board refused the block: the file has failed, unless refused blocks go again.
    if (sent.dataFailed && !settings_.resendRefused) {
      LogBlock(job, false, sent.packetText);
      FailureBox(job);
      return result;
    }
    // Has to come before the cancel test below, which would otherwise report the refusal as a
    // cancelled transfer instead of repeating the block.
    if (sent.dataFailed) TakeBackReplyCancel();
    if (link_.CancelRequested()) return {false, true, false};
    // No reply, or a reply spoiled on the way (CRC): the block goes again, up to SvrCommRepeat
    // tries; the next block never goes before this one got through.
    if (retries >= tries - 1) {
      LogBlock(job, false, sent.packetText);
      FailureBox(job);
      return result;
    }
    ++retries;
    const TExchangeResult pause = link_.WaitForSecondReply(settings_.lanDelayTime);
    services_.WriteLog(job.logPrefix,
                       services_.UiText("LogMessage69") + " " + QString::number(retries) + sent.packetText + pause.packetText,
                       clRed);
  }
  result.ok = true;
  return result;
}

// Ten blocks with a window of 4 go as 0 to 3, 4 to 7 and 8 to 9; blocks 3, 7 and 9 wait for the
// reply. A window size below 1 is taken as 1, since the loop would not advance with 0.
TBlockResult TBlockTransfer::Windowed(const TBlockJob& job, uint32_t base, int count) {
  const int w = std::max(1, link_.board.WindowBlockCount);
  TBlockResult result;
  QString text;  // what the last exchange and the pauses after it showed, for a refusal's line
  QByteArray block;
  for (int s = 0; s < count; s += w) {
    if (link_.CancelRequested()) return Stopped(job, result.lastAcknowledged, text);
    bool windowFailed = false;
    // Every window ends with a block that waits, the last short one too.
    const int last = std::min(s + w, count) - 1;
    // A cancel ends this loop without setting windowFailed; the test after the loop catches it, so
    // such a window is not taken for acknowledged.
    for (int i = s; i <= last && !link_.CancelRequested(); ++i) {
      const bool waits = i == last;
      bool ok = false;
      const uint32_t number = WindowNumber(job, base, i, s, false);
      if (!Block(job, i, count, block)) return {};
      if (waits) {
        const TExchangeResult sent = SendWaiting(job, block, number, i, count);
        ok = sent.good;
        text = sent.packetText;
      } else {
        const TExchangeResult written = WriteDirect(job, block, number, i, count);
        const TExchangeResult pause = link_.PauseForAnswer(settings_.lanDelayTime);
        text = written.packetText + pause.packetText;
        // The board refused what it got so far: this block is not taken for written.
        ok = written.sent && pause.cancelledBy != TCancelSource::Reply;
      }
      if (!ok) {
        windowFailed = true;
        break;
      }
      LogBlock(job, true, text);
      Advance(job, i + 1, count);
    }
    // Same order as in BlockByBlock: a refusal taken back here lets the window go again, one left
    // standing makes Stopped fail the file.
    if (windowFailed) TakeBackReplyCancel();
    if (link_.CancelRequested()) return Stopped(job, false, text);
    // A failed window's acknowledgement may still come during this pause; only one that comes now
    // counts (a spoiled or refused reply is no acknowledgement).
    const TExchangeResult late = link_.PauseForAnswer(settings_.lanDelayTime);
    text += late.packetText;
    result.lastAcknowledged = !windowFailed || late.answered;
    if (!windowFailed || late.answered) continue;
    // The window is sent once more, back to back; its last block waits for the acknowledgement.
    for (int i = s; i <= last; ++i) {
      // Only the last block is flagged as resent and waiting, which is the case WindowNumber
      // numbers differently for movies.
      const uint32_t number = WindowNumber(job, base, i, s, i == last);
      if (!Block(job, i, count, block)) return {};
      const TExchangeResult sent =
          i == last ? SendWaiting(job, block, number, i, count) : WriteDirect(job, block, number, i, count);
      // There is no third sending: one block that fails in the repeat fails the whole file.
      if (!sent.good) {
        LogResent(job, false, sent.packetText);
        TakeBackReplyCancel();
        FailureBox(job);
        result.lastAcknowledged = false;
        return result;
      }
      LogResent(job, true, sent.packetText);
    }
    // Reached only when the repeated last block got a good reply through SendWaiting.
    result.lastAcknowledged = true;
  }
  result.ok = true;
  return result;
}
