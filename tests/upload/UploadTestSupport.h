#pragma once
// A program folder with a schedule workspace, a board link, the board file set compiler and the
// upload commands, and a simulated board to send to.
#include <QImage>
#include <QTableWidget>
#include <memory>
#include <vector>

#include "BoardSim.h"
#include "BoardSimRelay.h"
#include "link/BoardLink.h"
#include "schedule/ScheduleTestSupport.h"
#include "upload/BoardFileSet.h"
#include "upload/ScheduleUpload.h"
#include "upload/ui/UploadWindowHost.h"

class TFakeUploadHost : public TUploadWindowHost {
 public:
  using TUploadWindowHost::TUploadWindowHost;
  void LockMainWindow(bool locked) override { lockEvents.push_back(locked); }
  void SetWatchTimerEnabled(bool enabled) override { watchTimer = enabled; }
  bool SaveSignFile(const QString& path) override {
    savedSignFiles << path;
    return saveSucceeds;
  }
  int RunDialog(QDialog& dialog) override { return runDialog ? runDialog(dialog) : 6; }
  void TakeBoardParamSettings(const TBoardParamSettings& s) override { taken.push_back(s); }
  void SyncBoardTime() override { ++clockSyncs; }
  void LoadDisplaySettings() override { ++displayLoads; }

  std::vector<bool> lockEvents;
  bool watchTimer = false;
  QStringList savedSignFiles;
  bool saveSucceeds = true;
  std::function<int(QDialog&)> runDialog;
  std::vector<TBoardParamSettings> taken;
  int clockSyncs = 0, displayLoads = 0;
};

// Bytes of a text page file made for depth with the given layout bytes 9 and 10.
QByteArray PageFile(int depth, int pages = 1, quint8 form = 0, quint8 count = 1);
// A movie file of frames frames, size bytes long (at least its header), made for a board of
// width x height pixels at depth (by default the tests' board: 6 x 2 modules, full colour).
QByteArray MovieFile(int frames, int size, int width = 96, int height = 32, int depth = 24);
std::span<const uint8_t> SpanOf(const QByteArray& bytes);
// Whether the board got one Clear Message Memory (0x4B, data 0x80) after its display stop and
// before the first command before, or (cleared false) none at all.
testing::AssertionResult MessagesCleared(const TBoardSim& board, bool cleared, uint8_t before);

// The operator's Cancel as it comes: a click at the Cancel button of the progress window that is
// up or, with none up (between two boards' windows, a reset), the cancel that button gives.
void PressCancel(TBoardLink& link);

// Cancel pressed once while a board receives its request number `request` of a run (0 its first),
// before the board answers it.
class TCancelAtRequest {
 public:
  TCancelAtRequest(TBoardSim& board, TBoardLink& link, size_t request);
  ~TCancelAtRequest();
  TCancelAtRequest(const TCancelAtRequest&) = delete;
  TCancelAtRequest& operator=(const TCancelAtRequest&) = delete;
  bool Pressed() const { return pressed_; }
  // What the board received after the request the Cancel came in.
  std::vector<TSimRequest> After() const;

 private:
  TBoardSim& board_;
  size_t request_;
  bool pressed_ = false;
  QMetaObject::Connection connection_;
};

// A cancel table: the walk run once whole, then once for every request `board` received in that
// run, with Cancel while the board receives it; the boards' requests and files and the log are
// emptied before each run. check sees the whole run's requests of the board, the request
// cancelled and the press (what came after it).
using TCancelCheck = std::function<void(const std::vector<TSimRequest>& whole, size_t at, const TCancelAtRequest& cancel)>;
void CancelAtEveryRequest(const std::vector<TBoardSim*>& boards, TBoardSim& board, TBoardLink& link,
                          TTestServices& services, const std::function<void()>& run, const TCancelCheck& check);

// A request as the cancel tables name it: its command in hexadecimal, and its data when it is one
// or two bytes ("45 01").
QString RequestText(const TSimRequest& request);
QStringList RequestTexts(const std::vector<TSimRequest>& requests);
// What a board may still get after a Cancel at its request `at` of a walk whose whole run it got
// as `whole`: the restart (45 01) that gives it back its display once something had stopped it
// (from its request `stoppedFrom` on), none when the Cancel came in that restart itself.
QStringList AllowedAfterCancel(const std::vector<TSimRequest>& whole, size_t at, size_t stoppedFrom);
// The index of the first request of command (and first data byte, when given) in requests; its
// size when there is none.
size_t FirstRequest(const std::vector<TSimRequest>& requests, uint8_t command, int data = -1);

// What the transfer progress windows showed, in order: each new text of the count line and of the
// sign line (the real windows, recorded as they change).
struct TProgressShown {
  QStringList counts, signs;
};
// A factory of real progress windows that notes what they show.
TTransferProgressFactory RecordingProgressFactory(TAppServices& services, TProgressShown& shown);

// Two boards of different models behind the single board's address in turn (TPortRelay): the first
// names its model in the text form of its spec reply, the second answers in the short form, which
// names none.
struct TSwappedBoards {
  TBoardSim first, second;
  TPortRelay relay;
  bool firstIsKelmG = false;
  bool IsKelmG(const TBoardSim& board) const { return (&board == &first) == firstIsKelmG; }
};

class TUploadTest : public TProgramFolderTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the items as a playlist file and opens it as the workspace's saved list.
  QString SetSchedule(const std::vector<TScheduleItem>& items, const QString& name = "Test.pla");
  void WriteImage(const QString& relative, int w, int h, QColor colour = Qt::red);
  QByteArray WriteFolderFile(const QString& name) const { return ReadFile("Memory/Write/" + name); }
  // The single board's link points at the simulator's TCP port.
  void UseTcpBoard();
  // count signs, each a board of its own on loopback TCP (board 0 is sim, the others new
  // simulators in others), named Board1, Board2, ...
  void UseSimulatedSigns(int count);
  TBoardSim& Board(int i) { return i == 0 ? sim : *others[static_cast<size_t>(i - 1)]; }
  // A KELM-G and a KELM-H board (the KELM-G first or second) behind the single board's TCP link.
  std::unique_ptr<TSwappedBoards> SwappedBoards(bool kelmGFirst);
  void ExpectNoBoxes() const;
  // The sections and the context of the upload commands, as the workbench gives them.
  TUploadSections Sections() { return {settings, workspace->Board, workspace->Settings, timeSet}; }
  TUploadContext Context() {
    return {services, *link, signs, *workspace, settings, host, workspace->Board, signList, timeSet, versionParts,
            display, target};
  }

  TTestServices services;
  TFakeScheduleHost scheduleHost;
  TFakeConsole console;
  TUploadEditors editors;
  TFakeUploadHost host{services};
  TTargetSelection target;  // the main window's target
  TUploadSettings settings;
  TSignListSettings signList;
  TTimeSetSettings timeSet;
  TDisplaySettings display;
  QStringList versionParts{"1", "0", "0", "0"};
  std::unique_ptr<QTableWidget> table;
  std::unique_ptr<TScheduleWorkspace> workspace;
  std::unique_ptr<TBoardLink> link;
  std::unique_ptr<TBoardFileSetCompiler> compiler;
  std::vector<TSignRecord> signs;
  TBoardSim sim;
  std::vector<std::unique_ptr<TBoardSim>> others;
};
