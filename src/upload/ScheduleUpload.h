#pragma once
// The upload command (upload button and mmTransfer): the open schedule, saved first, compiled
// once into the board file set, goes to the single board of the settings, to one sign or to every
// sign of a group: for each board the link is opened, its specification asked (0x6B) and checked,
// its display stopped, its general messages cleared, the file set sent, the display started again
// and the list name recorded in its sign record.
#include <QString>
#include <functional>
#include <vector>

#include "appcore/AppServices.h"
#include "appcore/TargetSelection.h"
#include "registry/BoardCommandLoop.h"
#include "registry/BoardRun.h"
#include "registry/SignListSettings.h"
#include "registry/SignRecord.h"
#include "schedule/OpenSchedule.h"
#include "upload/BoardFileSet.h"
#include "upload/BoardFileSetUpload.h"
#include "upload/UploadHost.h"
#include "upload/UploadSettings.h"

class TBoardLink;
class TBoardData;

// Everything the upload commands work with, by reference, as the workbench holds it: the link (and
// its section), the signs, the schedule (and its section), the upload's own section, the board's
// (which a drive's parameter block may change), the sign list's (its file), the display settings'
// information sets and the program's version for the version boxes.
struct TUploadContext {
  TAppServices& services;
  TBoardLink& link;
  std::vector<TSignRecord>& signs;
  TOpenSchedule& workspace;
  TUploadSettings& settings;
  TUploadHost& host;
  TBoardGeometry& board;
  const TSignListSettings& signList;
  const TTimeSetSettings& timeSet;
  const QStringList& versionParts;
  const TDisplaySettings& display;  // the measurement settings the unattended sending's records take
  TTargetSelection& target;         // the main window's target

  TUploadSections Sections() const { return {settings, board, workspace.Settings, timeSet}; }
};

// The comparison text of the version boxes: the board's model, firmware and depth against the
// program's version and depth ("[KELM-H] V06.52 BPP:08Bit" CR LF "[Vantoric] V03.15 BPP:24Bit").
QString VersionComparisonText(const QString& verInfo1, float firmware, int boardDepth,
                              const QStringList& programVersion, int programType);

// How what a board said in this walk fits the program: its colour depth first, then its firmware
// (below 5.0 is too old for any transfer). A board that told neither is taken at the program's
// depth and the transfers' fallback firmware.
enum class TVersionVerdict { Fits, DepthDiffers, FirmwareTooOld };
TVersionVerdict JudgeBoardVersion(const TBoardVersionSaid& said, int programType);
// The red box of a refusal, with the comparison text (model: the model text shown); the reason is
// logged on prefix when log. firmwareLead goes between the comparison's " V" and the board's
// version (the font window shows the first characters of the version text there).
void ShowVersionRefusal(TAppServices& services, TVersionVerdict verdict, const QString& model,
                        const TBoardVersionSaid& said, const QStringList& programVersion, int programType,
                        const QString& prefix, bool log, const QString& firmwareLead = QString());

// Who records a sent list, and over which road: each writer has its own rule for the record's two
// list names (own at 139, group at 209) and its sent flag (299); see kSentListRules.
enum class TSentListWriter { Upload, SetupWindow, AutoTransfer };
enum class TSentListRoad { SingleBoard, Sign, Group };
// The list name as a sign record keeps it: the file name, cut to 70 bytes, in the fields the
// writer's rule names for the road.
void RecordSentList(TSignRecord& record, const QString& listPath, TSentListWriter writer, TSentListRoad road);
// The upload's rule: a group upload writes both names and sets the flag, any other the own name
// and clears it.
inline void RecordSentList(TSignRecord& record, const QString& listPath, bool group) {
  RecordSentList(record, listPath, TSentListWriter::Upload, group ? TSentListRoad::Group : TSentListRoad::Sign);
}

struct TUploadOutcome {
  bool started = false;   // past the save question and the compile
  int boardsSent = 0;     // boards whose file set upload succeeded
  int boardsFailed = 0;   // boards reached whose upload failed
  bool stopped = false;   // a version box or a cancel ended the walk
  bool cancelled = false; // the operator's cancel
};

// The set-up window's upload: the list named in its path edit (a schedule, or a background list
// when the extension is .bgp in any case), to the target of its own combo, with its address combo's
// entry as the file set's address on the main link. The window locks its commands through
// controls; driveExport writes the compiled list for a removable drive (LinkMode 2).
struct TSetupUploadRequest {
  QString listPath;
  TTargetChoice choice;
  int addressEntry = 0;
  TWalkControls controls;
  std::function<void()> bringToFront;
  std::function<void(const QString& listPath)> driveExport;
  QWidget* progressParent = nullptr;  // owner of the progress window (the main window when null)
};

class TScheduleUpload {
 public:
  TScheduleUpload(TUploadContext context, TBoardFileSetCompiler& compiler, TNormalSectionSource sections,
                  std::function<void()> driveExport = {});

  // The command, once the upload button is down (SpeedButtonSchTransferClick).
  TUploadOutcome Run();

  // The set-up window's upload button (BSchSend): compile the request's list, choose its movies,
  // then for each board of the target: spec request and checks, display stop, message clear, file
  // set, display start, the list recorded by the set-up window's rule; the sign list saved after a
  // sign-list walk. A board silent to the spec request is not judged on an older reply: it fails
  // and the next board follows. A refusal ends the whole run (its board's link closed, the sign
  // list not saved); a cancel ends it after the cancelled board has been started again.
  TUploadOutcome RunFromSetupWindow(const TSetupUploadRequest& request);

  TBoardFileSetUpload& FileSetUpload() { return upload_; }
  // The upload command's run: running from the save question to the end of its walk.
  TBoardRun& BoardRun() { return run_; }
  const TBoardRun& BoardRun() const { return run_; }

 private:
  TStepResult SetupWindowBoard(const TBoardContext& board, const TSetupUploadRequest& request, bool backgroundList,
                               bool groupRoad, const TSpecQuery& query, TUploadOutcome& outcome);
  void EndSetupRun(const TSetupUploadRequest& request);
  void SaveSignList();
  bool SaveFirst(bool backgroundList, QString* listPath);
  bool ChooseMovies();
  TStepResult UploadToBoard(const TBoardContext& board, const QString& listPath, bool backgroundList,
                            bool groupRoad, const TSpecQuery& query, TUploadOutcome& outcome);
  bool VersionChecks(const TBoardVersionSaid& said, const QString& prefix, bool groupRoad,
                     TRunCompression& compression);
  // The steps both uploads take on each board: the spec request and its line (good when the board
  // answered, with the model and version texts it named); a silent board failed, or the walk ends
  // when it was cancelled; the file set's target; the board's end, a failure counted and logged, a
  // cancel ending the walk.
  TExchangeResult AskSpec(const TBoardContext& board, const QString& prefix, bool groupRoad, const TSpecQuery& query);
  TStepResult SpecFailed(TUploadOutcome& outcome);
  TUploadBoard UploadTarget(const TBoardContext& board, const QString& prefix) const;
  // The display stop and the message clear before the file set; after the operator's Cancel
  // nothing more goes that changes what the board holds (its restart still does).
  void StopBoard(const TBoardContext& board, bool waitAfter);
  // Whether the operator cancelled the run; a cancel a refused block left belongs to this board only
  // and is taken back.
  bool TakeBoardCancel();
  // A board that took its file set is served whatever came after it; a cancel ends the walk.
  TStepResult BoardEnd(bool sent, bool cancelled, const QString& prefix, const QString& listPath,
                       TUploadOutcome& outcome);
  // "Playlist (<list file>)": what the upload's failure and cancel lines name.
  QString ListText(const QString& listPath) const;
  // One short command and its labelled line; a pause for the board's reply after a good one when waitAfter.
  bool ShortCommand(const TBoardContext& board, uint8_t command, uint8_t data, const QString& labelKey, bool waitAfter);
  void Unlock();

  TUploadContext c_;
  TBoardFileSetCompiler& compiler_;
  TBoardFileSetUpload upload_;
  // The running upload's compression: off for this and every later board once one cannot take it.
  std::function<void()> driveExport_;
  TBoardRun run_;
};
