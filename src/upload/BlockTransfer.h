#pragma once
// One file of an upload goes to the board in numbered blocks: block by block, each waiting for
// its reply and sent again when none (or a spoiled one) comes, or in windows of W blocks that the
// board acknowledges as a whole, a window that was not acknowledged being sent once more.
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "appcore/AppServices.h"
#include "link/DeviceText.h"
#include "link/ExchangeResult.h"

class TBoardLink;
class TUploadProgress;

enum class TFileInstance { Movie, ItemFile };

struct TBlockJob {
  TFileInstance instance = TFileInstance::ItemFile;
  QByteArray data;          // the whole file
  int fileIndex = 0;        // the schedule item
  TDeviceText deviceName{}; // the name its block 0 carries
  uint8_t command = 0x92;
  int blockSize = 1024;
  int linkKind = 0;
  int address = 0;
  bool backgroundList = false;
  QString logPrefix;        // "name : " in sign-list mode
};

struct TBlockResult {
  bool ok = false;           // false: the file failed (or was cancelled)
  bool cancelled = false;
  bool lastAcknowledged = false;
};

struct TBlockSettings {
  int svrCommRepeat = 3;    // tries of a block (at least one)
  int lanDelayTime = 0;     // ms between directly written blocks and before a resend
  int packetKind = 1;       // 0: an odd block count gets one zero block more
};

// The block count of a file of size bytes (PacketKind 0 makes it even).
int FileBlockCount(qint64 size, int blockSize, int packetKind);

class TBlockTransfer {
 public:
  TBlockTransfer(TAppServices& services, TBoardLink& link, const TBlockSettings& settings, TUploadProgress* progress);

  // Sends the file; base is the running number of its first block and comes back advanced by
  // its block count.
  TBlockResult SendFileInBlocks(const TBlockJob& job, uint32_t& base);

 private:
  TBlockResult BlockByBlock(const TBlockJob& job, uint32_t base, int count);
  TBlockResult Windowed(const TBlockJob& job, uint32_t base, int count);
  TExchangeResult SendWaiting(const TBlockJob& job, uint32_t base, int index, int count);
  bool WriteDirect(const TBlockJob& job, uint32_t base, int index, int count);
  QByteArray Block(const TBlockJob& job, int index) const;
  void LogBlock(const TBlockJob& job, const QString& label, bool ok);  // with the link's last packet text
  void LogBlock(const TBlockJob& job, const QString& label, bool ok, const QString& packetText);
  void FailureBox(const TBlockJob& job);
  void Advance(int done, int count);

  TAppServices& services_;
  TBoardLink& link_;
  TBlockSettings settings_;
  TUploadProgress* progress_;
};

// The failure box of the upload's transfers: "Playlist" (or "Block Playlist") and "Transmission
// failure".
void ShowTransferFailureBox(TAppServices& services, bool backgroundList);
