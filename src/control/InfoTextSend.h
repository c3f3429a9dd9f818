#pragma once
// What the information window sends: the information format (0x96) with the D-Day date (0x43)
// and a one-entry board schedule (0x91) that makes the board show the chosen information set,
// each board asked its spec (0x6B: the schedule's form is the one its reply says), stopped before
// and started after; and the analog clock picture as a one-entry background list (0x99) with its
// file in 1024-byte blocks (0x9B). Also where the format is kept: bytes 213-465 of the board
// parameter block and param000.set.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "appcore/AppServices.h"
#include "registry/BoardCommandLoop.h"
#include "registry/SignRecord.h"
#include "upload/UploadSettings.h"

class TBoardLink;
class QWidget;

inline constexpr quint8 kCmdSetDDay = 0x43;
inline constexpr quint8 kCmdInfoTextFormat = 0x96;
inline constexpr quint8 kCmdScheduleBlock = 0x91;
inline constexpr quint8 kCmdBgScheduleBlock = 0x99;
inline constexpr quint8 kCmdBgImageBlock = 0x9B;
inline constexpr int kInfoParamOffset = 213;  // where the parameter block keeps the format

// The D-Day payload: characters 3 and 4 of the year text (16 when no number), the month and the
// day (1 when no number); plain numbers, not BCD.
std::array<quint8, 3> DDayPayload(const QString& yearText, const QString& monthText, const QString& dayText);

// The one-entry board schedule of information set `set` (0-2): class 16, stop in and out, speeds
// 50, the hold code. 39 bytes, 48 with the date window, 109 with the name, 118 with both. The
// flags byte says 1 without names even when the date window is there, as the boards expect.
struct TInfoScheduleOptions {
  bool useSd = false;
  bool dateWindows = false;  // FlagViewSchTime
  quint8 holdCode = 90;      // low byte of InfoStayTime
};
QByteArray BuildInfoScheduleImage(int set, const TInfoScheduleOptions& options);
// The frame's data: 512 bytes (the schedule and zeros) when PacketKind is 0, else the schedule.
QByteArray InfoSchedulePayload(const QByteArray& schedule, int packetKind);

// The background list of the clock picture: one movie entry of blocks blocks, stop in and out,
// the device name when the board keeps names. 39, 109 or 118 bytes.
QByteArray BuildClockListBlock(int blocks, bool useSd, bool dateWindows, const QString& deviceName);

// Puts the format into the parameter block and writes param000.set (built from the settings
// first when it is missing). False when the file could not be written.
bool StoreInfoFormatInParams(TBoardLink& link, const QByteArray& block);

// What the sends read besides the link and the sign list.
struct TInfoSendSettings {
  TUploadSettings& upload;      // PacketKind, SvrCommRepeat, LanDelayTime, FlagViewSchTime, UseSD
  int programType = 24;
  int infoStayTime = 90;
  QStringList versionParts;     // the program's file version, for the spec query
};

struct TInfoSendContext {
  TAppServices& services;
  TBoardLink& link;
  const std::vector<TSignRecord>& signs;
  TInfoSendSettings settings;
  QWidget* progressOwner = nullptr;
};

struct TInfoSendOutcome {
  bool refused = false;     // the chosen sign's board number is no address: nothing sent
  bool driveSaved = false;  // removable-drive mode: nothing sent
  int boardsServed = 0;
  int boardsFailed = 0;
};

class TInfoTextSender {
 public:
  explicit TInfoTextSender(TInfoSendContext context);

  // DataSendClick's sending: the format block, the D-Day date and the schedule of `set` to the
  // target chosen in the combo (index and text). lock runs once the target is resolved.
  TInfoSendOutcome SendFormat(const TTargetChoice& choice, const QByteArray& block, const std::array<quint8, 3>& dDay,
                              int set, const TWalkControls& lock = {});
  // SendSch: the one-entry schedule to the board whose link is open, in the SD form of what that
  // board said in this walk (board.identity, board.sdMemory) or the operator's setting. False
  // after the last failed try, and when a cancel stopped it.
  bool SendSch(const TBoardContext& board, int set, int comboIndex);

  // BtnSendClick: the clock picture at path to the target.
  TInfoSendOutcome SendClockPicture(const TTargetChoice& choice, const QString& path, const TWalkControls& lock = {});
  // SendImageFileSch: the picture to the board whose link is open, judged by the depth and
  // firmware that board told in this walk (board.versionSaid; the program's depth and the
  // fallback firmware when it told none).
  bool SendImageFileSch(const TBoardContext& board, const QString& path, int comboIndex);

 private:
  // The spec query of the run to this board, and the board as its answer says it is (its model
  // and version texts, its SD memory); the answer never ends the board's sequence.
  TBoardContext AskSpec(const TBoardContext& asked, bool showErrorBox);
  TStepResult FormatToBoard(const TBoardContext& board, const QByteArray& block, const std::array<quint8, 3>& dDay,
                            int set, int comboIndex);
  // Good when the board took the list; its text is the last try's.
  TExchangeResult SendClockList(const TBoardContext& board, const QByteArray& listBlock, int comboIndex,
                                TCompression compress);
  bool FailureBoxAllowed(int comboIndex) const;
  void Box(const QString& text, TColor colour, int widthChars);
  QString T(const char* key) const;

  TInfoSendContext c_;
};
