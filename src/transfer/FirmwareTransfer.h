#pragma once
// Controller firmware: an image file (.bin) with an information block (the block count, the
// version byte, the model and description texts) at 512 or 256; the version check (0x6F); the
// upgrade (the spec request 0x6B, then the image in firmware blocks 0x9F, each waiting for its
// reply); and the image written as binary00.bin for a board that reads it from a removable drive.
#include <QByteArray>
#include <QString>

#include "registry/BoardCommandLoop.h"
#include "transfer/TransferContext.h"
#include "upload/BlockTransfer.h"
#include "upload/DriveChoice.h"
#include "upload/UploadProgress.h"

inline constexpr int kFirmwareInfoSize = 48;  // count 2, spare 1, version 1, model 17, description 27
inline constexpr int kFirmwareInfoEnd = 512 + kFirmwareInfoSize;  // the block of either layout ends here
inline constexpr int kMaxFirmwareBlocks = 65535;
inline constexpr char kDriveFirmwareName[] = "binary00.bin";

// TFirmwareInfoBlock as read from an image, and where it lies: FirmwareLayout 2 (the family word
// at 516, base 512), 0 (at 260, base 256) or 1 (at neither, base 512).
struct TFirmwareInfo {
  int layout = 1;
  int base = 512;
  int version = 0;
  QString model, description;
  bool complete = false;  // the image holds the whole block
};
TFirmwareInfo ReadFirmwareInfo(const QByteArray& image);
// The window's two lines: "<vvv> model+description" split after the blank before the first "V".
QString FirmwareInfoText(const TFirmwareInfo& info);
// Where the block count goes: 256 for layout 0, else 512.
int FirmwareCountOffset(int layout);

// An image ready to send: the file's bytes with its block count written in.
struct TFirmwareImage {
  QByteArray bytes;
  int blockSize = 1024;
  int blockCount = 0;
  int layout = 1;
};
enum class TFirmwareImageError { None, Missing, Unreadable, TooShort, TooManyBlocks };
// Reads the file whole and writes the block count; refuses an image shorter than its information
// block or of more than 65,535 blocks.
TFirmwareImageError LoadFirmwareImage(const QString& path, int blockSize, TFirmwareImage* image);
// The box of a refused image (file name and the reason).
void ShowFirmwareImageError(TAppServices& services, const QString& path, TFirmwareImageError error);

// binary00.bin of an image loaded with 1024-byte blocks: the image (its count written in), zeros
// to whole blocks, then a 1024-byte trailer beginning "KELM RX OK".
QByteArray DriveFirmwareFile(const TFirmwareImage& image);

struct TFirmwareSendOptions {
  int frameBlockTotal = -1;  // the block total the frames carry (-1: the real count)
  bool showErrorBox = false; // a missing block reply brings up the link's box
  QString label;             // "<file> Upload Data"
};

struct TFirmwareOutcome {
  bool started = false;
  int boardsUpgraded = 0;
  int boardsFailed = 0;
  bool cancelled = false;
};

class TFirmwareTransfer {
 public:
  explicit TFirmwareTransfer(TTransferContext context);

  // BVerCheckClick: the version query to the target (a group: its first sign); true when the
  // board answered it (the window's Send becomes usable).
  bool VersionCheck(int comboIndex, const QString& comboText);
  // DataTransferClick: the image of LastFirmwarePathFile to every target board.
  TFirmwareOutcome Upgrade(int comboIndex, const QString& comboText, const TWindowLock& lock = {});
  // The same for the image at path (the one the window's field shows).
  TFirmwareOutcome Upgrade(const QString& path, int comboIndex, const QString& comboText, const TWindowLock& lock = {});
  // One board whose link is open and which took the spec request: the image in blocks. The
  // automatic transfer calls it too (frame block total 0).
  TBlockResult SendImage(const TBoardContext& board, const TFirmwareImage& image, const TFirmwareSendOptions& options);
  // BUSBDriveClick: binary00.bin into the write folder and onto the chosen drive, from path
  // (LastFirmwarePathFile when empty).
  bool ExportToDrive(const TDriveLister& lister, const TWindowLock& lock = {}, const QString& path = {});

  TUploadProgress& Progress() { return progress_; }

 private:
  TStepResult UpgradeBoard(const TBoardContext& board, bool groupWalk, const TSpecQuery& query,
                           const TFirmwareImage& image, const QString& label, TFirmwareOutcome& outcome);
  bool QueryVersion(const TBoardContext& board, bool failureBox);

  TTransferContext c_;
  TUploadProgress progress_;
};
