#pragma once
// The pieces every walk over the boards shares (the walk itself is registry/BoardJob): which
// boards a target means (the single board of the link settings, one sign, a group of signs, or the
// signs ticked in the sign list), a board as a step sees it, the opening of a board's link, the
// wait for the second reply that some boards announce (a first data byte of 3), and a run's image
// compression.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "appcore/AppServices.h"
#include "appcore/TargetChoice.h"
#include "link/ExchangeResult.h"
#include "link/NoReplyBox.h"
#include "link/OpenResult.h"
#include "link/Transports.h"
#include "registry/SignRecord.h"
#include "registry/SpecQuery.h"

class TBoardLink;

// What a command is sent to.
struct TCommandTarget {
  enum TKind { SingleBoard, Sign, Group, TickedSigns };
  TKind kind = SingleBoard;
  int recordIndex = -1;  // Sign: the record
  QString group;         // Group: the group name, trailing blanks removed
  int groupEntry = -1;   // Group: the combo entry chosen (0 the first group)
};

// A target combo's entries: the distinct group names first, then every sign's name (cut to 20
// characters), as the main window's sign combo and the command windows' copies hold them.
QStringList CommandTargetEntries(const std::vector<TSignRecord>& records);

// The target a combo choice means. In single-board mode (multiComm not 1) the single board; an
// index below the number of groups (or -1) is the group of the combo's text; a higher index is one
// sign, whose board number must give a frame address: otherwise the Message33 box is shown and
// false returned, and the command ends before anything is sent.
// boxKey names the box's text (the reset shows Message04, with the same default texts).
bool ResolveCommandTarget(TAppServices& services, int multiComm, const std::vector<TSignRecord>& records,
                          int comboIndex, const QString& comboText, TCommandTarget* target,
                          const QString& boxKey = QStringLiteral("Message33"));

// The link values of a sign record convert: its baud/port text is a decimal number (a record
// whose port would be 0 is never opened).
bool SignLinkValuesConvert(const TSignRecord& record);

struct TSpecRun;

// One board as the step sees it.
struct TBoardContext {
  int linkKind = 0;
  quint8 frameAddress = 0;
  QString logPrefix;     // "name : " of a sign, empty for the single board
  int recordIndex = -1;  // -1 for the single board
  TCommandTarget::TKind targetKind = TCommandTarget::SingleBoard;  // what the walk serves
  // This board's place among the boards the walk is to serve (1-based), and how many there are:
  // the progress windows show it.
  int position = 1;
  int boards = 1;
  TSpecRun* run = nullptr;  // the run's spec query and compression, when the job asked for them
  // What this board said it is in this walk (registry/BoardIdentity.h), once its step has asked it;
  // none before, and for a board that named no model.
  std::optional<TBoardIdentity> identity;
  // What its spec reply in this walk said of its SD memory, once its step has asked; none before.
  std::optional<bool> sdMemory;
  // What it told of its colour depth and firmware in this walk, once its step has asked; nothing before.
  TBoardVersionSaid versionSaid;
  // What a send to this board shows when no reply comes, as the walk took it from the settings:
  // the command's red box and the text record's black one (none outside a walk).
  TNoReplyBox noReplyBox = TNoReplyBox::None;
  TNoReplyBox recordBox = TNoReplyBox::None;
  bool singleBoard() const { return recordIndex < 0; }
  // The senders' error box: the single board and a chosen sign get it, a group member never does.
  bool wantsErrorBox() const { return targetKind != TCommandTarget::Group; }
  TNoReplyBox Box(bool wanted) const { return wanted ? noReplyBox : TNoReplyBox::None; }
  TNoReplyBox ShortBox(uint8_t command) const { return ShortCommandBox(noReplyBox, command); }
  TNoReplyBox RecordBox(bool wanted) const { return wanted ? recordBox : TNoReplyBox::None; }
};

// The sign name of a board of the sign list (trailing blanks removed); empty for the single board
// and for a record the list does not hold.
QString BoardSignName(const TBoardContext& board, const std::vector<TSignRecord>& signs);

enum class TStepResult { Ok, Failed, StopWalk };
// What a step came to, and the packet text of its exchange that the walk's result line ends with
// (empty for a step that writes its own lines).
struct TStepOutcome {
  TStepResult result = TStepResult::Ok;
  QString packetText;
  TStepOutcome(TStepResult r = TStepResult::Ok, QString text = {}) : result(r), packetText(std::move(text)) {}
};
using TCommandStep = std::function<TStepOutcome(const TBoardContext&)>;
// A step that is one exchange: good or failed, with the exchange's text.
inline TStepOutcome StepOutcomeOf(const TExchangeResult& sent) {
  return {sent.good ? TStepResult::Ok : TStepResult::Failed, sent.packetText};
}

// What a walk came to.
struct TCommandLoopResult {
  bool resolved = true;  // false: the target box ended the job before anything ran
  bool declined = false; // one of the job's own checks ended it before anything was walked
  TCommandTarget target; // the target walked
  int served = 0;       // boards whose step ran
  int failed = 0;       // steps that failed
  int notOpened = 0;    // boards whose link did not open
  bool stopped = false; // a step, a cancel or a guarded conversion failure ended the walk
  bool guardFailed = false;  // the Message33 box of a guarded command ended it
  bool driveSaved = false;   // LinkMode 2 took the removable-drive branch: nothing was sent
  int lastLinkKind = -1;  // kind of the last link the loop opened
  TCancelSource cancelledBy = TCancelSource::None;  // who cancelled the run, as it stood at the end
  // The operator cancelled the run, at any moment of it (a board's restart included): the walk
  // ended as cancelled.
  bool CancelledByOperator() const { return cancelledBy == TCancelSource::Operator; }
  int boards = 0;         // every board the target means, reached or not
  // The boards of the target that did not get the command: a failed open or step, and those a
  // stop kept the walk from (record indices in record order; -1 the single board).
  std::vector<int> notServed;
};

// The opens of the walks: a failed one shows its box by the one rule of the failure boxes
// (OpenFailureBoxShown, link/NoReplyBox.h), the link only logs it.
// A link of an endpoint, with the log prefix of its sign.
TOpenResult OpenWalkLink(TBoardLink& link, const TLinkEndpoint& endpoint, bool alwaysLog, const QString& prefix = {});
// A sign's link from its record (link kind, address, port or baud, the link settings' DTR and
// RTS) with its log prefix; a record whose port is no number is not opened (no line, no box).
TOpenResult OpenSignLink(TBoardLink& link, const TSignRecord& record, bool alwaysLog);
// The single board's link from the link settings.
TOpenResult OpenSettingsLink(TBoardLink& link, bool alwaysLog);

// The red line of a walk the operator cancelled: what was cancelled and the boards left without
// it (by sign name; the single board as such). Nothing when every board had been served.
void LogWalkCancelled(TAppServices& services, const QString& what, const std::vector<TSignRecord>& records,
                      const TCommandLoopResult& walk);

// The one line a walk over the boards ends with: what it was, and how many of the boards it was to
// serve got it, those it never reached counted too; red when one did not. Nothing for a walk the
// target box or one of its checks ended, or that the removable drive took.
void LogWalkSummary(TAppServices& services, const QString& what, const TCommandLoopResult& walk);
// How many boards of the walk were served well.
int BoardsServedWell(const TCommandLoopResult& walk);

// The wait for a second reply that a board announced (first data byte 3), and its log line.
struct TFollowUpTexts {
  QString label;          // "DVI " for signs, "KELM-G " for the single board, ...
  int failCode = 4;       // the first data byte that reports a failure
  QString successText;
  QString failureText;
  bool showBoxOnFailure = false;  // the red LogMessage76 box (the single board)
  int waitMs = 6000;              // how long the second reply is awaited
  // A second reply whose result the reply parser judged a failure (or whose CRC failed) is a
  // failure whatever failCode says. Off only where failCode alone decides (the other-settings
  // window's check after a group's last command).
  bool parserJudges = true;
};
// The normal shape: a sign fails on 4 ("DVI "), the single board on 0x80 ("KELM-G ") with its box.
TFollowUpTexts StandardFollowUp(const TBoardContext& board, const QString& successText, const QString& failureText);
// When the board announced a second reply in its answer to the command (sent: that exchange's
// result) and the boards answer, waits up to texts.waitMs for it and logs the line with what the
// wait heard.
// Returns false when the second reply reported the failure code, was judged a failure by the
// reply parser, or never came: a board that announced a result and gave none has not confirmed
// the command.
bool BoardTypeFollowUp(TBoardLink& link, TAppServices& services, const QString& logPrefix, const TFollowUpTexts& texts,
                       const TExchangeResult& sent);

// The image compression of one run over its boards: the operator's ImageComp to begin with, off
// for the rest of the run once a board cannot unpack it. Every block send of the run takes it.
class TRunCompression {
 public:
  explicit TRunCompression(bool setting) : on_(setting) {}
  void Off() { on_ = false; }
  // Off when the firmware (what the link last heard of the board) is 6.24 or older.
  void OffForOldFirmware(float firmware);
  // The upload to a group: off when a board's firmware is older than 5.5.
  void OffForOldGroupFirmware(float firmware);
  bool On() const { return on_; }
  TCompression Blocks() const { return CompressionOf(on_); }

 private:
  bool on_;
};

// The spec request payload of a command: the working block count is first set back to its
// setting (a reply may have lowered it), then the payload is built from the link's state and the
// run's compression.
TSpecQuery PrepareSpecQuery(TBoardLink& link, int programType, const QStringList& versionParts, TCompression compress,
                            bool neverCompress = false);
