#pragma once
// The board file set: the open schedule compiled into the files a board plays, in Memory/Write
// below the program folder (rebuilt from scratch every time): converted pictures (.img), copied
// text pages (.dat) and movies, the parameter block param000.set, the board schedule
// main_000.pla or book_000.bgp and the board font nfont_00.fnt. The upload, the drive export and
// the other transfers work from this folder.
#include <QImage>
#include <QString>

#include "appcore/AppServices.h"
#include "schedule/ScheduleModel.h"
#include "upload/BoardSchedule.h"
#include "upload/UploadSettings.h"

class TBoardLink;

inline constexpr char kMainBoardSchedule[] = "main_000.pla";
inline constexpr char kBackgroundBoardSchedule[] = "book_000.bgp";
inline constexpr char kParamFileName[] = "param000.set";
inline constexpr char kBoardFontName[] = "nfont_00.fnt";

// The file context of the settings and names (where item files are found).
TBoardFileContext BoardFileContextOf(const TUploadSections& sections, const QStringList& kindNames);

// A board picture file (.img): the 16-byte header and the frame. formatCode 10 for a converted
// picture, 11 for the black frame of a missing file.
QByteArray BoardPictureFile(const QByteArray& frame, int width, int height, int depth, int formatCode);

// True when a copied .img or .dat made for fileDepth may go to a board of programType: two-bit
// files only to two-bit boards, the others (3, 8, 24 are not told apart) only to the others.
bool ColourDepthFits(int fileDepth, int programType);

class TBoardFileSetCompiler {
 public:
  TBoardFileSetCompiler(TAppServices& services, TBoardLink& link, TSchedule& schedule, const TScheduleNames& names,
                        TUploadSections sections);

  // Compiles the schedule file at path (its items are reloaded into the schedule first). False
  // after a failure the operator has been told about in a message box, a list that is not there
  // or cannot be read among them.
  bool BuildBoardFileSet(const QString& schedulePath);

  // The entries and files of the last compile.
  const TBoardEntries& Entries() const { return entries_; }
  QString WriteFolder() const { return settings_.folders.write; }

 private:
  // What a copied file is checked for before it goes into the set.
  enum class TCopyCheck { None, Depth, MovieFormat };
  bool CompileItem(int index, bool backgroundList);
  bool CopyChecked(int index, const TItemBoardFile& file, const QString& target, TCopyCheck check);
  // The checks of a copied file against the board, item index first; a file that does not fit is
  // named in a red line and a box.
  bool MovieFits(int index, const QString& sourceName, const QByteArray& bytes);
  bool DepthFits(int index, const QString& sourceName, const QByteArray& bytes);
  void NotForBoard(const QString& named, const QString& lead);
  bool ConvertPicture(int index, const TItemBoardFile& file, const QString& target, bool backgroundList);
  bool WriteBlackFrame(const QString& target);
  bool WriteOutput(const QString& target, const QByteArray& bytes, const QString& reportName);
  bool WriteParamBlock();
  bool WriteBoardSchedule(bool backgroundList);
  void CopyBoardFont();
  void NotFoundBox(const QString& fileName);
  void ListNotReadBox(const QString& listPath);

  TAppServices& services_;
  TBoardLink& link_;
  TSchedule& schedule_;
  const TScheduleNames& names_;
  TUploadSections sections_;
  TUploadSettings& settings_;
  const TBoardGeometry& board_;
  TBoardEntries entries_;
};

// The schedule's call point for the board file set: the other editors of the main window are
// passed through, the board file set comes from the compiler.
class TUploadEditors : public TScheduleEditors {
 public:
  explicit TUploadEditors(TScheduleEditors* inner = nullptr) : inner_(inner) {}
  void SetCompiler(TBoardFileSetCompiler* compiler) { compiler_ = compiler; }

  TEditorResult RunTextEditor(const QString& path) override;
  TEditorResult RunMessageTextEditor(const QString& path) override;
  bool ReadMessageFile(const QString& path, TMessageFileBlocks* blocks) override;
  bool RunPaint(const QString& path) override;
  bool BuildBoardFileSet(const QString& path) override;
  bool LoadPicture(const QString& path, QSize* size) override;
  QSize FitPictureToBoard(const QSize& picture, int moduleWidth, int moduleHeight) override;

 private:
  TScheduleEditors* inner_;
  TBoardFileSetCompiler* compiler_ = nullptr;
};
