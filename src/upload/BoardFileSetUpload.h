#pragma once
// The compiled board file set sent to one board whose link is open, whose specification has been
// asked and whose display is stopped: the compiled list's general-message items as normal
// messages, its board schedule (rebuilt in memory for this board), the chosen movie files, the
// picture and text page files, and the information format when the list has information items.
// Every block is logged; the progress window follows; its Cancel stops the upload between blocks.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "appcore/AppServices.h"
#include "link/ExchangeResult.h"
#include "schedule/ScheduleModel.h"
#include "upload/BoardFileSet.h"
#include "records/InfoFormatBlock.h"
#include "records/TextRecord.h"
#include "upload/UploadProgress.h"
#include "upload/UploadSettings.h"

class TBoardLink;
class QWidget;

inline constexpr int kInfoFormatSize = TInfoFormatBlock::Size;

// The lists a board keeps, each with its commands for the board schedule, the picture and text
// files and the movie files.
enum class TBoardList { Schedule, Background, Reserve };
struct TBoardListCommands {
  uint8_t schedule = 0x91, itemFile = 0x92, movie = 0x93;
};
TBoardListCommands CommandsOfList(TBoardList list);

// How a file set goes to a board. The defaults are the upload's; the background list window
// sends the list alone: no message pages, no information format, every block of the block size
// (movies too), one retry budget for the schedule data, and a block the board refused is sent
// again within its tries.
struct TFileSetSendOptions {
  TBoardList list = TBoardList::Schedule;
  bool listWindow = false;
};

// One board as the upload addresses it.
struct TUploadBoard {
  int linkKind = 0;
  int address = 0;
  QString logPrefix;  // "name : " in sign-list mode, else empty
  QString signName;   // shown in the progress window in sign-list mode
  TCompression compress = TCompression::Off;  // the run's image compression for this board
  int boardPosition = 1, boardCount = 1;       // its place among the boards of the walk
  // The model and version texts the board named in this walk; none when it named none (its short
  // spec reply told its firmware and card alone).
  std::optional<TBoardIdentity> identity;
  // The colour depth and firmware its spec reply in this walk told. A board that told none (a walk
  // that asks none, as the automatic transfer, or boards set not to answer) is taken at the
  // program's depth, and at its version text's firmware or the fallback.
  TBoardVersionSaid versionSaid;
  // What this board's spec reply in this walk said of its SD memory; none: it said nothing of one,
  // and it has a card only when the setting or its version text names one.
  std::optional<bool> sdMemory;
};

// Normal message page p, section 0, as the text message console holds it; none when it has none.
using TNormalSectionSource = std::function<std::optional<TTextRecordSection>(int page)>;

// Sends general-message page p of the schedule (SendTextItem): true when the board took it.
bool SendTextItem(TAppServices& services, TBoardLink& link, const TUploadBoard& board, int page,
                  const TTextRecordSection& section, const TTextRecordOptions& options);

class TBoardFileSetUpload {
 public:
  TBoardFileSetUpload(TAppServices& services, TBoardLink& link, const TScheduleNames& names,
                      TUploadSections settingsSections, TNormalSectionSource sections);

  // The file set of list, the one last compiled (its schedule data's log lines name its path). The
  // progress window is shown when showProgress; it stays open after the call (Progress()).
  bool UploadBoardFileSet(const TCompiledList& list, const TUploadBoard& board, bool backgroundList, bool showProgress,
                          QWidget* progressParent = nullptr);
  bool UploadBoardFileSet(const TCompiledList& list, const TUploadBoard& board, const TFileSetSendOptions& options,
                          bool showProgress, QWidget* progressParent = nullptr);
  TUploadProgress& Progress() { return progress_; }
  // Options of the text records the upload sends (names and texts of the tables).
  TTextRecordOptions TextOptions(int page) const;

 private:
  // Sent first: one try a block; last (SD-memory boards): the tries of a block; the list window's:
  // one budget of retries for all its blocks.
  enum class TScheduleSend { First, Last, SharedRetries };
  bool SendSchedule(const TUploadBoard& board, const QByteArray& image, int unit, const TFileSetSendOptions& options,
                    const QString& listPath, TScheduleSend variant);
  void SendInfoFormat(const TUploadBoard& board);
  void NotFoundBox(const QString& name);

  TAppServices& services_;
  TBoardLink& link_;
  const TScheduleNames& names_;
  TUploadSections settingsSections_;
  TUploadSettings& settings_;
  const TBoardGeometry& board_;
  TNormalSectionSource sections_;
  TUploadProgress progress_;
};
