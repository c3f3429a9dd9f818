#pragma once
// What the board's replies tell about it: type, colour depth, versions, clock, file list, fetched
// files, parameter block and show status. What windows show of a reply reaches them through the
// board events.
#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "link/BoardEvents.h"
#include "link/BoardParams.h"
#include "link/BoardReport.h"
#include "link/ReplyParser.h"

#include "appcore/AppServices.h"

class TBoardData;

// The board a walk of the sign list serves, named before the link's own lines while it lasts.
class TBoardLogPrefix {
 public:
  TBoardLogPrefix(TBoardData& board, const QString& prefix);
  ~TBoardLogPrefix();
  TBoardLogPrefix(const TBoardLogPrefix&) = delete;
  TBoardLogPrefix& operator=(const TBoardLogPrefix&) = delete;

 private:
  TBoardData& board_;
  QString before_;
};

class TBoardData : public TReplyHandler {
  TBoardReport ownReport_;  // when no record was given

 public:
  static constexpr int kFileSlots = 256;
  static constexpr int kFileListPage = 13;
  static constexpr int kFetchBlockSize = 1024;

  // The board data on the report record they are given (the settings' section, so that what a
  // board says is what the settings keep), or on a record of their own (tests, tools).
  TBoardData(TAppServices& services, TBoardReport& report) : report(report), services_(services) {}
  explicit TBoardData(TAppServices& services) : TBoardData(services, ownReport_) {}

  // param000.set's path.
  QString paramFilePath;

  // The board a walk of the sign list serves now ("name : "), before every line the link writes
  // about it; empty for the single board and between boards.
  QString LogPrefix;

  // A block of a stored file as the board's fetch reply carried it. The fetch that asked for it
  // takes it, once it knows the block is the one asked for with the bytes the file has there.
  struct TFetchedBlock {
    bool came = false;
    uint32_t index = 0;
    QByteArray bytes;
  };

  // Board data written by the replies.
  int BoardTypeCode = 0;
  // What the replies of the running exchange said; the link starts each exchange from none of it
  // (BeginReplies) and hands it back in the exchange's result.
  int BoardTypeKnown = 0;
  bool BoardTypeTaken = false;
  std::optional<float> FirmwareNamed;
  std::optional<int> DepthNamed;
  TBoardReport& report;
  int& BoardReportedDepth = report.BoardReportedDepth;
  float& FirmwareVersion_ = report.FirmwareVersion_;
  QString& VerInfo1 = report.VerInfo1;
  QString& VerInfo2 = report.VerInfo2;
  int SpecReplyReceived = 0;
  int UseSD = 0;
  int ImageSendingBlockCount = 0;  // the configured blocks per window
  int WindowBlockCount = 0;        // the working value a spec reply may lower
  std::array<uint8_t, 11> BoardShowStatus{};
  // The item whose preview is stopped when a new status arrives: the schedule's one, where the
  // owner points this (none: a status changes nothing there).
  int* previewStopIndex = nullptr;
  TBoardParams BoardParams;
  TBoardParamSettings paramSettings;  // what param000.set is built from
  // Puts the fields a built block takes from the settings into paramSettings (the owner sets it,
  // so that a block is always built from the settings as they are when it is built).
  std::function<void(TBoardParamSettings&)> paramSettingsFromSettings;
  TBoardParamSettings& CurrentParamSettings() {
    if (paramSettingsFromSettings) paramSettingsFromSettings(paramSettings);
    return paramSettings;
  }
  std::vector<QString> BoardFileNames = std::vector<QString>(kFileSlots);
  std::array<uint32_t, kFileSlots> BoardFileSizes{};
  int BoardFileCount = 0;
  int BoardFileIndex = 0;
  int BoardFileCursor = 0;
  TFetchedBlock FetchedBlock;
  int CurrentItemIndex = 0;

  TBoardEvents events;
  // The board view (the preview's LED screen button) is down: show-status replies set the stop
  // index and are passed on.
  bool followShowStatus = false;

  void BeginReplies();

  // TReplyHandler
  bool OnReplyComplete(const TReplyView& reply, TReplyFlags& flags) override;
  void OnReplyRefused(const TReplyView& reply, TReplyRefusal why) override;
  // A data frame is going out: what its reply is taken against. A screen-size frame (0x40, 0x4A:
  // depth, height, width, ...): its size is what a limit reply is compared with (a sign of a walk
  // is asked its own size, not the program's). A file-list page request (0x62, the page): where the
  // page's entries go, the first page starting the list afresh.
  void NoteRequest(uint8_t command, std::span<const uint8_t> data);
  // The replies whose data the board data take (a refused one of them is named in the log).
  static bool CarriesBoardData(uint8_t command);
  // The replies whose first byte is the board's type code (taken also from a failed result).
  static bool ReportsBoardType(uint8_t command);
  float FirmwareVersion() const { return FirmwareVersion_; }
  bool FirmwareIsAbove(double version) const override;

  // The version panel's text: PanelName9 - VerInfo1VerInfo2, BPP:ddBit.
  QString VersionCaption() const;

 private:
  void TakeBoardType(const TReplyView& r);
  void TakeScreenLimit(const TReplyView& r);
  bool TakeSpec(const TReplyView& r);
  bool TakeVersion(const TReplyView& r);  // true when the reply named the model and version
  void TakeShowStatus(const TReplyView& r);
  void TakeParameterBlock(const TReplyView& r);
  void TakeFileList(const TReplyView& r);
  void TakeFetchedBlock(const TReplyView& r);
  void TakeClock(const TReplyView& r);
  void TakeTemperature(const TReplyView& r);
  void TakeLanSettings(const TReplyView& r);
  void TakeMacAddress(const TReplyView& r);
  void TakeFirmwareBlock(const TReplyView& r, TReplyFlags& flags);
  void SplitVersionText(const QString& t, QChar mark, int dropTail);
  void RefreshVersionCaption();
  // Message boxes of the reply handling are shown once the reply has been taken, so the parser is
  // never re-entered from inside its own handling.
  void ShowBoxLater(const QString& text, TColor colour, int extraLines, int widthChars);

  TAppServices& services_;
  int askedHeight_ = 0, askedWidth_ = 0;  // of the last screen-size frame
};

// Single-byte text of the reply data from an offset up to its first zero byte, at most max chars.
QString ReplyText(const TReplyView& r, size_t offset, int max);
// A fetched file's name as the program may use it: a plain file name (no folder, no "..", no
// drive), or the empty text when nothing usable is left.
QString SafeFetchFileName(const QString& boardName);
