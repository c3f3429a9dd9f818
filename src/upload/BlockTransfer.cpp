#include "upload/BlockTransfer.h"

#include "link/BoardLink.h"
#include "upload/UploadProgress.h"

int FileBlockCount(qint64 size, int blockSize, int packetKind) {
  const qint64 b = blockSize > 0 ? blockSize : 1024;
  int n = static_cast<int>((size + b - 1) / b);
  if (packetKind == 0 && n % 2 == 1) ++n;  // the boards take 512-byte blocks in pairs
  return n;
}

void ShowTransferFailureBox(TAppServices& services, bool backgroundList) {
  const QString list = services.UiText(backgroundList ? "LogMessage65" : "Message43");
  TMessageBoxArgs box;
  box.message = "\r\n" + list + " " + services.UiText("Message44") + "\r\n";
  box.firstCaption = services.UiText("MessageButton04");
  box.widthChars = static_cast<int>(box.message.size());
  box.colour = clRed;
  services.ShowMessageBox(box);
}

TBlockTransfer::TBlockTransfer(TAppServices& services, TBoardLink& link, const TBlockSettings& settings,
                               TUploadProgress* progress)
    : services_(services), link_(link), settings_(settings), progress_(progress) {}

QByteArray TBlockTransfer::Block(const TBlockJob& job, int index) const {
  // A block past the end of the file (the even pair of 512-byte blocks) is all zeros.
  QByteArray block = job.data.mid(static_cast<qsizetype>(index) * job.blockSize, job.blockSize);
  if (block.size() < job.blockSize) block.append(job.blockSize - block.size(), '\0');
  return block;
}

void TBlockTransfer::LogBlock(const TBlockJob& job, const QString& label, bool ok) {
  LogBlock(job, label, ok, link_.PacketText());
}

void TBlockTransfer::LogBlock(const TBlockJob& job, const QString& label, bool ok, const QString& packetText) {
  services_.WriteLog(job.logPrefix, label + (ok ? " [OK]" : " [FAIL]") + packetText, ok ? clBlack : clRed);
}

void TBlockTransfer::FailureBox(const TBlockJob& job) {
  if (link_.CancelRequested() || link_.settings.MultiComm == 1 || link_.settings.ReceiveAuto) return;
  ShowTransferFailureBox(services_, job.backgroundList);
}

void TBlockTransfer::Advance(int done, int count) {
  if (progress_) progress_->SetFilePercent(count > 0 ? done * 100.0 / count : 100.0);
}

TExchangeResult TBlockTransfer::SendWaiting(const TBlockJob& job, uint32_t base, int index, int count) {
  const QByteArray block = Block(job, index);
  return link_.SendFileBlock(job.linkKind, job.address, job.fileIndex, index, count, base + static_cast<uint32_t>(index),
                             std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(block.constData()),
                                                      static_cast<size_t>(block.size())),
                             job.command, job.deviceName);
}

bool TBlockTransfer::WriteDirect(const TBlockJob& job, uint32_t base, int index, int count) {
  const QByteArray block = Block(job, index);
  const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(block.constData()), static_cast<size_t>(block.size()));
  const uint32_t number = base + static_cast<uint32_t>(index);
  if (job.instance == TFileInstance::Movie)
    return link_.WriteImageBlockFrame(job.linkKind, job.address, job.command, job.fileIndex, index, count, number, data,
                                      job.deviceName);
  return link_.WriteFileBlockFrame(job.linkKind, job.address, job.command, job.fileIndex, index, count, number, data,
                                   job.deviceName);
}

TBlockResult TBlockTransfer::SendFileInBlocks(const TBlockJob& job, uint32_t& base) {
  const int count = FileBlockCount(job.data.size(), job.blockSize, settings_.packetKind);
  const TBlockResult result = link_.WindowedTransfer ? Windowed(job, base, count) : BlockByBlock(job, base, count);
  base += static_cast<uint32_t>(count);
  return result;
}

TBlockResult TBlockTransfer::BlockByBlock(const TBlockJob& job, uint32_t base, int count) {
  const QString label = services_.UiText(job.instance == TFileInstance::Movie ? "LogMessage60" : "LogMessage58");
  const int tries = std::max(1, settings_.svrCommRepeat);
  TBlockResult result;
  int retries = 0;
  for (int i = 0; i < count;) {
    if (link_.CancelRequested()) return {false, true, result.lastAcknowledged};
    const TExchangeResult sent = SendWaiting(job, base, i, count);
    if (sent) {
      LogBlock(job, label, true, sent.packetText);
      Advance(i + 1, count);
      result.lastAcknowledged = true;
      retries = 0;
      ++i;
      continue;
    }
    result.lastAcknowledged = false;
    // The board refused the block: the file has failed.
    if (sent.dataFailed) {
      LogBlock(job, label, false, sent.packetText);
      FailureBox(job);
      return result;
    }
    if (sent.cancelled) return {false, true, false};
    // No reply, or a reply spoiled on the way (CRC): the block goes again, up to SvrCommRepeat tries.
    if (retries >= tries - 1) {
      LogBlock(job, label, false, sent.packetText);
      FailureBox(job);
      return result;
    }
    ++retries;
    link_.flags.replyReceived = false;
    link_.WaitForReply(settings_.lanDelayTime);
    services_.WriteLog(job.logPrefix, services_.UiText("LogMessage69") + " " + QString::number(retries) + link_.PacketText(),
                       clRed);
  }
  result.ok = true;
  return result;
}

TBlockResult TBlockTransfer::Windowed(const TBlockJob& job, uint32_t base, int count) {
  const QString label = services_.UiText(job.instance == TFileInstance::Movie ? "LogMessage60" : "LogMessage58");
  const QString resendLabel = services_.UiText("LogMessage74");
  const int w = std::max(1, link_.board.WindowBlockCount);
  TBlockResult result;
  for (int s = 0; s < count; s += w) {
    if (link_.CancelRequested()) return {false, true, result.lastAcknowledged};
    // A window acknowledgement that arrives late (during the pause below) marks it as received.
    link_.flags.replyReceived = false;
    bool windowFailed = false;
    const int last = std::min(s + w, count) - 1;
    for (int i = s; i <= last && !link_.CancelRequested(); ++i) {
      const bool waits = i == last;
      bool ok = false;
      if (waits) {
        ok = SendWaiting(job, base, i, count).good;
      } else {
        ok = WriteDirect(job, base, i, count);
        link_.Delay(settings_.lanDelayTime);
      }
      if (!ok) {
        windowFailed = true;
        break;
      }
      LogBlock(job, label, true);
      Advance(i + 1, count);
    }
    if (link_.CancelRequested()) return {false, true, false};
    link_.Delay(settings_.lanDelayTime);
    result.lastAcknowledged = !windowFailed || link_.ReplyReceived();
    if (!windowFailed || link_.ReplyReceived()) continue;
    // The window is sent once more, back to back; its last block waits for the acknowledgement.
    for (int i = s; i <= last; ++i) {
      const bool ok = i == last ? SendWaiting(job, base, i, count).good : WriteDirect(job, base, i, count);
      if (!ok) {
        LogBlock(job, resendLabel, false);
        FailureBox(job);
        result.lastAcknowledged = false;
        return result;
      }
      LogBlock(job, resendLabel, true);
    }
    result.lastAcknowledged = true;
  }
  result.ok = true;
  return result;
}
