#pragma once
// A controller's stored files, always on the single board of the link settings: the list read
// page by page (0x62, 13 entries a page), chosen files fetched block by block (0x63) into the
// KELM folder, deleted 13 to a request (0x64); and the controller's display list (its board
// schedule main_000.pla) fetched with the files it names, copied into the program's folders and
// opened as the schedule ReadSch.pla.
//
// A fetched file is written beside the one it replaces and takes its place only once every block
// has come, each the block asked for with the bytes the listed size gives it: a failed, short,
// misplaced or unwritable block leaves the folder's file as it was.
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include "registry/BoardCommandLoop.h"
#include "schedule/ScheduleItem.h"
#include "transfer/TransferContext.h"
#include "upload/DriveExport.h"

namespace platform {
class TWholeFileWriter;
}

inline constexpr int kFileListPageSize = 13;
inline constexpr int kDeleteLimit = 13;
inline constexpr int kFetchBlockSize = 1024;
inline constexpr char kBoardScheduleName[] = "main_000.pla";

// TFileBlockRequest: block count and index (32-bit), and in block 0 the name as device text.
QByteArray FileBlockRequest(quint32 blockCount, quint32 blockIndex, const QString& name);
// TFileDeleteRequest of the first 13 names: count, then per name its device text and 2 zeros.
QByteArray FileDeleteRequest(const QStringList& names);

// One line of the window's list: the entry of the board's file table it shows.
struct TListedFile {
  int entry = 0;
  QString name;
  quint32 size = 0;
};

enum class TDisplayListRead { Missing, Short, Read };

class TControllerFiles {
 public:
  explicit TControllerFiles(TTransferContext context);

  // sbReadListClick: true when every page came; lines then holds the named entries in order.
  bool ReadList(std::vector<TListedFile>* lines);
  // sbSendFileClick: the display stopped, each file fetched, the display started again.
  void FetchFiles(const std::vector<TListedFile>& files);
  // sbDelFileClick: every file deleted on the controller, 13 to a request; true when the board
  // took every request. After a failed request nothing more is sent.
  bool DeleteFiles(const std::vector<TListedFile>& files);
  // sbKELMDownClick: main_000.pla of the lines, then every file its records name.
  void FetchDisplayList(const std::vector<TListedFile>& lines);
  // sbKELMOpenClick: the fetched files into the program's folders and the display list opened;
  // true when it was opened.
  bool OpenDisplayList();

  // The display list read back from the KELM folder (kept until the window closes).
  TDisplayListRead ReadDisplayList();
  std::vector<TScheduleItem> DisplayRecords;
  bool DisplayListNamed = false;  // its records carry file names (written for SD memory)
  bool DisplayListSd = false;     // its header names the SD-memory form
  int CopiedFileCount = 0;
  // The item files of folder that the display list names go to the picture and movie folders,
  // .set and .fnt files to the system folder (asking before the program's own are replaced),
  // each a complete fetch and copied whole (a failed copy keeps the file it would replace); the
  // number of item files copied.
  int CopyFetchedFiles(const QString& folder);
  // A record of the display list names the file (as the board keeps it).
  bool IsListedItemFile(const QString& name) const;
  // The folder's file of that name and size is a complete fetch: its last fetch in this window
  // did not fail, and it has the size the board's last listing gave (when it listed the name).
  bool IsCompleteFetch(const QString& name, qint64 size) const;

 private:
  bool FetchOne(const TBoardContext& board, const TListedFile& file);
  bool FetchBlock(const TBoardContext& board, const TListedFile& file, quint32 index, platform::TWholeFileWriter& writer);
  template <typename Step> void OnSingleBoard(Step step);
  QString KelmPath(const QString& name) const { return c_.settings.kelmFolder + "/" + name; }

  TTransferContext c_;
  TDriveCopyProgress progress_;
  QHash<QString, quint32> listedSizes_;  // the last listing's sizes by the names files take here
  QSet<QString> unfinished_;             // files whose last fetch failed
};
