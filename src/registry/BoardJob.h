#pragma once
// One job over the boards of a target: the walk-busy state and the run's cancel token for the whole
// job, the job's own questions and checks as steps among the runner's, the target from the
// caller's combo, the removable drive, the spec query and image compression of a run, the caller's
// controls off and on, and the per-board walk with its result lines. Every command, transfer and
// upload names how its boards are walked (a TWalkPolicy) and gives only what is its own: texts,
// its checks, the step and its hooks; none resolves a combo choice or takes the drive branch
// itself. A job asks DriveMode() only where what it makes differs for a drive (the compile's SD
// form, a reset a drive cannot carry); the automatic transfer hands in its hub's target as given
// (job.target), since its rule names no box for a sign that is not set up.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "appcore/AppServices.h"
#include "appcore/TargetChoice.h"
#include "registry/BoardCommandLoop.h"
#include "registry/BoardRun.h"
#include "registry/SignRecord.h"
#include "registry/SpecQuery.h"

class TBoardLink;

// How the boards of a job are walked; each names a family of callers. Under every policy the
// operator's cancel ends the walk before its next board, also one that came during a board's
// restart under a suspension: the boards left count as not served (TCommandLoopResult::notServed).
enum class TWalkPolicy {
  // One exchange a board; a sign that does not open gets its red line and the walk goes on.
  Command,
  // Command, and a reply's cancel (one board's failure reply set it) is cleared before the next board.
  FreshCancel,
  // A board number or port text that is no number shows the Message33 box and ends the job; a
  // reply's cancel is cleared before each board (brightness, light sensor).
  Guarded,
  // Guarded's conversion rule; a sign that connects to the program's server socket gets nothing
  // and its link is closed (signal outputs, temperature).
  ServerSkipped,
  // A server sign gets a second of quiet and keeps listening; the modem link's single board waits
  // a second instead (the power commands).
  Power,
  // Every record's link is opened and logged, member or not; a failed open is not logged red.
  Reset,
  // The single board's failed open is logged red too (version, size and reset queries).
  Query,
  // Query, and a reply's cancel ends the walk before the next board and after a failed open too.
  Transfer,
  // Every sign's open is logged (the sign list's settings, the board view's show requests).
  OpensLogged,
};

// Which records a group entry of the combo reaches.
enum class TGroupReach {
  Members,              // the signs of the group named
  FirstEntryEverySign,  // the first group entry serves every sign (the set-up window's commands)
  EverySign,            // every group entry serves every sign
};

// How a run's image compression and its spec query start.
enum class TSpecCompression {
  Setting,            // the operator's ImageComp
  OffForOldFirmware,  // ImageComp, off for the run when the board last heard runs 6.24 or older
  Never,              // off, and the boards are told never to expect it (firmware images)
};
struct TSpecInputs {
  int programType = 0;
  QStringList versionParts;
  TSpecCompression compression = TSpecCompression::Setting;
};
// The spec query of one run and the compression its block sends take.
struct TSpecRun {
  TRunCompression compression{false};
  TSpecQuery query;  // empty for a run that asks no spec
};
// The compression a run starts with: from the setting, and from the firmware the link last heard.
TRunCompression RunCompressionOf(const TBoardLink& link, TSpecCompression rule);
// Written once for every run that asks the boards for their spec: the compression from the
// setting (and the firmware), then the query from the link's state.
TSpecRun BeginSpecRun(TBoardLink& link, const TSpecInputs& inputs);

// A step of a job before its walk, in the order the job needs them: one of its own questions and
// checks (a save question, the compile, the movie choice, the files it sends: false ends the job
// with nothing walked; it sees the target as resolved so far and may narrow it), or one of the
// runner's: the removable drive (LinkMode 2 takes the job there), the target (its box ends the
// job), and the start (the caller's controls off, its begin hook).
struct TJobStep {
  enum TKind { Check, Drive, Target, Start };
  TKind kind = Check;
  std::function<bool(TCommandTarget& target)> check;
  static TJobStep Checked(std::function<bool(TCommandTarget&)> check) { return {Check, std::move(check)}; }
  static TJobStep Checked(std::function<bool()> check) {
    return {Check, [check = std::move(check)](TCommandTarget&) { return check(); }};
  }
  static TJobStep Of(TKind kind) { return {kind, {}}; }
};

struct TBoardJob {
  TWalkPolicy policy = TWalkPolicy::Command;
  // The run the job is, when its caller shows it (the upload button): running from the job's first
  // step to its end, its token the one every send takes. None: the runner's own run.
  TBoardRun* boardRun = nullptr;
  // The target: the caller's combo choice, resolved by the runner (the boxKey box when a chosen
  // sign is not set up: nothing runs), or, without a choice, the target as given.
  std::optional<TTargetChoice> choice;
  QString boxKey = QStringLiteral("Message33");
  TCommandTarget target;
  TGroupReach groups = TGroupReach::Members;

  // The result line after each step: ok or fail text followed by the step's packet text. Without
  // them the step writes its own lines.
  std::optional<QString> okText, failText;

  // LinkMode 2 (removable drive): no board is walked; onDrive runs (what the drive gets), then
  // driveLine is logged black, when there is one. driveBeforeTarget: the drive is looked at before
  // the target (no box for a sign that is not set up).
  std::optional<QString> driveLine;
  std::function<void()> onDrive;
  bool driveBeforeTarget = false;

  std::optional<TSpecInputs> spec;  // the run asks its boards for their spec (TBoardContext::run)
  // A run that asks no spec and sends blocks: its compression (TBoardContext::run, no query).
  std::optional<TSpecCompression> compression;

  TWalkControls controls;             // off at the start (by default once the target is resolved), on at the end
  std::function<void()> begin;        // at the start, after the controls went off (outcome, progress)
  std::function<void()> showChoice;   // the window's choice into the main window, before the walk
  // The steps before the walk in the job's order; none: the drive when it is looked at first, the
  // target, the start, the drive.
  std::vector<TJobStep> steps;
  std::function<void(const TBoardContext&)> beforeOpen;  // e.g. the sign list blanks its state cell
  std::function<void(const TBoardContext&)> onOpenFailed;

  // The single board's link: already open (a console keeps it over a page), kept open afterwards.
  bool linkOpen = false;
  bool keepLinkOpen = false;
  // MultiComm 2 (divided screen): the single board's link takes this serial port name as its port
  // and its address text, and the frame address 0xF0.
  std::optional<QString> dividedScreenPort;
  bool quietOpenFailures = false;  // a sign that does not open gets no red line

  std::function<TStepOutcome(const TBoardContext&)> step;
};

// LinkMode 2: the program writes to a removable drive and sends nothing. Every job and export asks here.
bool DriveMode(const TBoardLink& link);
// The removable-drive line of a job: the text and " [USB Save OK]".
QString DriveSavedLine(const QString& text);

// Runs the job. The result's resolved is false when the target box ended it before anything ran,
// declined when one of the job's own checks did; driveSaved when the removable drive took the job.
TCommandLoopResult RunBoardJob(TBoardLink& link, TAppServices& services, const std::vector<TSignRecord>& records,
                               const TBoardJob& job);
