#pragma once
// The board file set: a schedule compiled into the files a board plays, in Memory/Write below the
// program folder (rebuilt from scratch every time): converted pictures (.img), copied text pages
// (.dat) and movies, the parameter block param000.set, the board schedule main_000.pla or
// book_000.bgp and the board font nfont_00.fnt. The compiler keeps the list it compiled; the
// upload, the drive export and the other transfers work from it and from this folder.
#include <QImage>
#include <QString>
#include <memory>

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

// The list a compile made the file set of: its own copy of the records (the movie choice marks in
// it which movies go), and the path that names it in the log and in the sign records.
struct TCompiledList {
  TSchedule schedule;
  QString path;
};

class TBoardFileSetCompiler {
 public:
  TBoardFileSetCompiler(TAppServices& services, TBoardLink& link, const TScheduleNames& names, TUploadSections sections);

  // Compiles schedule as it is in memory (the open list), named by listPath; nothing is read from
  // the file. A converted picture's record takes the height it was fitted to, as the open list
  // keeps it. The board schedule takes the SD form when form asks for it, the settings say so
  // (UseSD) or the board's version text names SD or USB memory (the setting is left as it is).
  // False after a failure the operator has been told about in a message box.
  bool BuildBoardFileSet(TSchedule& schedule, const QString& listPath, const TFileSetForm& form = {});
  // Compiles the list file at listPath, a list that is not the open one: its records are read into
  // the compiled list, never into the open schedule. A list that is not there or cannot be read
  // is named in a box.
  bool BuildBoardFileSet(const QString& listPath, const TFileSetForm& form = {});

  // The list of the last compile (an empty one before the first). Made when first asked for: it
  // holds a whole schedule's records, which a start that compiles nothing would fill in for nothing.
  TCompiledList& List();

 private:
  bool Compile(TSchedule& schedule, const QString& listPath, const TFileSetForm& form);
  // What a copied file is checked for before it goes into the set.
  enum class TCopyCheck { None, Depth, MovieFormat };
  bool CompileItem(TSchedule& schedule, int index, bool backgroundList);
  bool CopyChecked(int index, const TItemBoardFile& file, const QString& target, TCopyCheck check);
  // The checks of a copied file against the board, item index first; a file that does not fit is
  // named in a red line and a box.
  bool MovieFits(int index, const QString& sourceName, const QByteArray& bytes);
  bool DepthFits(int index, const QString& sourceName, const QByteArray& bytes);
  void NotForBoard(const QString& named, const QString& lead);
  // The fitted height goes into record's split size.
  bool ConvertPicture(TScheduleItem& record, const TItemBoardFile& file, const QString& target, bool backgroundList);
  bool WriteBlackFrame(const QString& target);
  bool WriteOutput(const QString& target, const QByteArray& bytes, const QString& reportName);
  bool WriteParamBlock();
  bool WriteBoardSchedule(const TSchedule& schedule, bool backgroundList, const TFileSetForm& form);
  void CopyBoardFont();
  void NotFoundBox(const QString& fileName);
  void ListNotReadBox(const QString& listPath);

  TAppServices& services_;
  TBoardLink& link_;
  const TScheduleNames& names_;
  TUploadSections sections_;
  TUploadSettings& settings_;
  const TBoardGeometry& board_;
  std::unique_ptr<TCompiledList> list_;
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
  bool BuildBoardFileSet(TSchedule& schedule, const QString& path, const TFileSetForm& form) override;
  bool LoadPicture(const QString& path, QSize* size) override;
  QSize FitPictureToBoard(const QSize& picture, int moduleWidth, int moduleHeight) override;

 private:
  TScheduleEditors* inner_;
  TBoardFileSetCompiler* compiler_ = nullptr;
};
