#pragma once
// The automatic transfer: one button brings the single board, one sign or every sign of a group
// to a known state by running the ticked steps of a fixed check list, board after board, in the
// list's order: firmware, screen size, display type, clock, schedule and pictures, fonts, message
// page count, normal and urgent messages. A step that decides by the board's model or firmware
// takes them from what that board said in this run. Each step's failure either skips the board's
// remaining steps or stops the whole run; every end of the run closes its progress window and
// unlocks the caller's window (its compression and its cancel are the walk's own and end with it).
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <array>
#include <functional>

#include "messages/DisplaySettings.h"
#include "registry/BoardCommandLoop.h"
#include "transfer/FirmwareTransfer.h"
#include "transfer/FontTransfer.h"
#include "transfer/TransferContext.h"
#include "upload/BoardFileSetUpload.h"
#include "records/TextRecord.h"

// The steps of the check list, in the order they run.
enum class TAutoTransferStep {
  FirmwareUpgrade = 0, ScreenSize, DisplayType, TimeSet, ScheduleImage, Font, TotalPage, NormalMessage, UrgentMessage
};
inline constexpr int kAutoTransferSteps = 9;
using TAutoTransferChecks = std::array<bool, kAutoTransferSteps>;
// The item texts of the check list.
const std::array<const char*, kAutoTransferSteps>& AutoTransferStepTexts();

// The console keeps its normal pages; a page count above them has no sections to send.
inline constexpr int kAutoTransferMaxPages = kConsolePages;
// A firmware image must hold both places its family word may lie at.
inline constexpr int kAutoFirmwareMinSize = 520;

// The pause edits' texts as numbers: the fallback when a text is no number.
int AutoPauseFromText(const QString& text, int fallback);

// The set-up values the steps send that belong to no area's section (the main settings').
struct TAutoTransferValues {
  int DisplayType = 0;  // LED module type index
  int ColorOder = 0;    // colour order index
  int KELMType2 = 0;
  int MessageCount = 0; // normal-message pages
};

// What the set-up window hands the run, once.
struct TAutoTransferContext {
  TTransferContext transfer;            // texts, log, link, signs, schedule, upload and font settings, owner
  TBoardFileSetUpload& fileSetUpload;   // the upload's file set sender
  const TProtocolSettings& protocol;    // the console's message sections
  TAutoTransferValues values;
  std::function<void()> unlock;         // the window's commands enabled again (every end)
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

// One click of the button.
struct TAutoTransferRequest {
  TAutoTransferChecks checks{};
  int firstPause = 1000;   // AutoSendingDelayTime1: after a good prelude
  int secondPause = 2500;  // AutoSendingDelayTime2: after the firmware step (UDP: 2 s more)
  TCommandTarget target;   // single board, one sign or a group
  QString schedulePath;    // the window's schedule path
  // Whether the prelude runs: asked afresh for each board (the service key may show or hide it).
  std::function<bool()> preludeShown;
};

// The target of the window's board combo (the groups first, then the signs); unlike the commands'
// resolver it shows no box: a sign whose values do not convert gets its red line in the walk.
TCommandTarget AutoTransferTarget(int multiComm, const std::vector<TSignRecord>& signs, int comboIndex,
                                  const QString& comboText);

// The 6 bytes of the screen size step: depth, height, width, message direction, board type, 0xF1.
std::array<uint8_t, 6> AutoScreenSizeBytes(const TBoardGeometry& board, int kelmType2);
// The options of the message steps' records.
TTextRecordOptions AutoMessageOptions(int page, const TBoardGeometry& board, const TScheduleNames& names,
                                      const TAppServices& services);
struct TAutoTransferOutcome {
  bool started = false;   // past the firmware image and the board file set
  int boardsServed = 0;   // boards every ticked step reached
  int boardsFailed = 0;   // boards skipped or stopped by a failure, or passed over by a step
  bool stopped = false;   // a stop ended the run
  bool cancelled = false; // the operator's cancel ended it
  bool signListSaved = false;
};

class TAutoTransfer {
 public:
  explicit TAutoTransfer(TAutoTransferContext context);

  // BAutoSetupClick after the window locked itself: returns when the run has ended.
  TAutoTransferOutcome Run(const TAutoTransferRequest& request);

  // The run's progress window (tests look at it).
  TUploadProgress& Progress() { return firmware_.Progress(); }

 private:
  enum class TStepEnd { Ok, Skip, Stop };
  TStepResult ServeBoard(const TBoardContext& board);
  // A step that did not end well: was it the operator's cancel? Then the run names the step.
  void NoteCancel(const QString& step);
  // Whether the board served was asked what it is (once a board); false when the operator's cancel
  // came meanwhile.
  bool AskedItself(const TBoardContext& board);
  // What the board is served as: what it named, else no model and no version text.
  TBoardIdentity ServedAs() const;
  TBoardVersionSaid VersionTold() const;
  // The compression of the board's blocks: the run's, off when its own firmware is old.
  TCompression BlocksOf(const TBoardContext& board) const;
  // The ticked schedule step passed over: its red line says why (no list, or not one to send).
  void ScheduleSkipped(const TBoardContext& board);
  TStepEnd RunStep(TAutoTransferStep step, const TBoardContext& board);
  bool ReopenIfClosed(const TBoardContext& board);
  void ShowBoardProgress(const TBoardContext& board);
  bool Prelude(const TBoardContext& board);
  // sent: the setting's exchange, whose reply may have announced the second one.
  bool Confirmed(const TBoardContext& board, const QString& okText, const QString& failText, const TExchangeResult& sent);
  TStepEnd Firmware(const TBoardContext& board);
  TStepEnd ScreenSize(const TBoardContext& board);
  TStepEnd DisplayType(const TBoardContext& board);
  TStepEnd TimeSet(const TBoardContext& board);
  TStepEnd ScheduleImage(const TBoardContext& board);
  TStepEnd Font(const TBoardContext& board);
  TStepEnd TotalPage(const TBoardContext& board);
  bool SendMessages(const TBoardContext& board, bool normal);
  bool SendMessageSection(const TBoardContext& board, bool normal, int page);
  bool PageCountFits(const TBoardContext& board, const QString& labelKey);
  void LogMarked(const TBoardContext& board, const QString& label, bool ok, const QString& packetText);
  QString SignName(const TBoardContext& board) const;
  QString Text(const char* key) const;
  // The list the run compiled, else the main window's open list.
  const TSchedule& ListOfRun() const;

  TAutoTransferContext c_;
  TFirmwareTransfer firmware_;
  TFontFileTransfer fonts_;
  // One run's state.
  TAutoTransferRequest request_;
  TFirmwareImage image_;
  QString uploadText_;
  bool scheduleCondition_ = false;
  bool backgroundList_ = false;
  bool linkClosed_ = false;      // the prelude or the firmware step closed the board's link
  bool saveSignsAtStop_ = false; // a stop that still ends with the sign list saved
  QString cancelledStep_;        // the step the operator's cancel cut short ("" none, or between boards)
  // What the board being served said it is in this run: asked once, by its first step that needs it.
  struct TBoardSaid {
    bool asked = false;
    std::optional<TBoardIdentity> identity;
  };
  TBoardSaid said_;
  TAutoTransferOutcome outcome_;
};
