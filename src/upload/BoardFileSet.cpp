/*
 * Turns a schedule into the folder of files a board plays. Both ways in, from records in memory or
 * from a list file, meet in one compile that empties the write folder, makes or copies a file for
 * each item that needs one, and then writes the parameter block, the board schedule and the font.
 * The order matters: the schedule is built by measuring the item files already in the folder, and
 * the fitted picture heights are put into the records before it copies them. A failed step ends
 * the compile and leaves what was written so far, except that a font problem is passed over. The
 * editor class at the end sends the schedule window's compile requests here and its other calls to
 * the wrapped editors.
 */
#include "upload/BoardFileSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "link/BoardLink.h"
#include "link/BoardParams.h"
#include "platform/FileNames.h"
#include "platform/StoredFile.h"
#include "platform/WholeFileWriter.h"
#include "render/BoardFileHeader.h"
#include "render/BoardPixelBuffer.h"
#include "render/PictureFit.h"
#include "render/PictureLoader.h"
#include "schedule/ScheduleCapacity.h"
#include "schedule/ScheduleFiles.h"

namespace {

constexpr int kPictureFormatCode = 10;
constexpr int kBlackFrameFormatCode = 11;
constexpr int kPageFrameRate = 15;

}  // namespace

// CompileItem, WriteBoardSchedule and the upload all take their context from here, so the names a
// file is written under and looked up by come from the same settings. Building the context
// differently in one of them would make finished files look missing.
TBoardFileContext BoardFileContextOf(const TUploadSections& sections, const QStringList& kindNames) {
  const TUploadFolders& f = sections.settings.folders;
  TBoardFileContext c;
  c.imageFolder = f.image;
  c.videoFolder = f.video;
  c.programFolder = f.program;
  c.kindNames = kindNames;
  c.bgImageFileName2 = sections.timeSet.BGImageFileName2;
  c.bgImageFileName32 = sections.timeSet.BGImageFileName32;
  return c;
}

// ForFrames lays out a header for one frame. The frame rate, format code and extra bytes are set
// after it so that they replace whatever it put there, and the encoded frame follows the header
// directly.
QByteArray BoardPictureFile(const QByteArray& frame, int width, int height, int depth, int formatCode) {
  render::TBoardFileHeader header = render::TBoardFileHeader::ForFrames(1, width, height, depth);
  header.FrameRate = kPageFrameRate;
  header.FormatCode = static_cast<quint8>(formatCode);
  header.Extra = {};
  return header.Serialize() + frame;
}

// Compares two yes/no answers, not the depths themselves: 3 against 8 is false == false and
// passes, 2 against 3 is true == false and is refused.
bool ColourDepthFits(int fileDepth, int programType) { return (fileDepth == 2) == (programType == 2); }

// The services, link and names are kept by reference, so they must outlive the compiler.
TBoardFileSetCompiler::TBoardFileSetCompiler(TAppServices& services, TBoardLink& link, const TScheduleNames& names,
                                             TUploadSections sections)
    : services_(services),
      link_(link),
      names_(names),
      sections_(sections),
      settings_(sections.settings),
      board_(sections.board) {}

void TBoardFileSetCompiler::NotFoundBox(const QString& fileName) {
  TMessageBoxArgs box;
  box.message = "\r\n" + fileName + " " + services_.UiText("Message06") + "\r\n";
  box.firstCaption = services_.UiText("MessageButton04");
  box.widthChars = static_cast<int>(box.message.size());
  services_.ShowMessageBox(box);
}

// A list that exists but could not be read gets its own text; only a list that is really absent is
// called not found.
void TBoardFileSetCompiler::ListNotReadBox(const QString& listPath) {
  if (!QFileInfo::exists(listPath)) return NotFoundBox(platform::FileNamePart(listPath));
  TMessageBoxArgs box;
  box.message = "\r\n" + platform::FileNamePart(listPath) + " " + services_.UiText("Message31") + "\r\n";
  box.firstCaption = services_.UiText("MessageButton04");
  box.widthChars = static_cast<int>(box.message.size());
  services_.ShowMessageBox(box);
}

bool TBoardFileSetCompiler::BuildBoardFileSet(TSchedule& schedule, const QString& listPath, const TFileSetForm& form) {
  // Runs on the caller's records, so the heights ConvertPicture stores reach the open list, and
  // the copy taken afterwards has them too. Copy and path are replaced even when the compile
  // failed.
  const bool built = Compile(schedule, listPath, form);
  // The file set's own copy: what the movie choice marks stays out of the open list.
  List().schedule = schedule;
  List().path = listPath;
  return built;
}

// The list is made once and then kept, so a reference handed out earlier still points at the
// current list after another compile.
TCompiledList& TBoardFileSetCompiler::List() {
  if (!list_) list_ = std::make_unique<TCompiledList>();
  return *list_;
}

bool TBoardFileSetCompiler::BuildBoardFileSet(const QString& listPath, const TFileSetForm& form) {
  const TScheduleFileRead read = ReadScheduleRecords(listPath);
  // Returns before List() is touched, so the list of the previous compile stays as it was, and so
  // does the write folder.
  if (!read.opened) {
    // The schedule held in memory is some other list: it never goes in the place of this one.
    ListNotReadBox(listPath);
    return false;
  }
  TSchedule& schedule = List().schedule;
  // Starts from a fresh schedule so that no record of a longer earlier list is left behind the
  // ones read now.
  schedule = TSchedule{};
  schedule.Clear();
  std::copy(read.items.begin(), read.items.end(), schedule.Items.begin());
  schedule.ScheduleCount = static_cast<int>(read.items.size());
  List().path = listPath;
  // Compiles the kept list in place, so fitted heights land in it directly and no copy is needed
  // afterwards.
  return Compile(schedule, listPath, form);
}

bool TBoardFileSetCompiler::Compile(TSchedule& schedule, const QString& schedulePath, const TFileSetForm& form) {
  // The list's extension alone decides this. It changes how pictures are fitted and which name the
  // board schedule is written under.
  const bool backgroundList = platform::LowerExt(schedulePath) == ".bgp";

  // Files of an earlier compile are never mixed in.
  const QString folder = settings_.folders.write;
  // Deletes everything below the folder, so the write folder must hold nothing but compiled
  // output.
  QDir(folder).removeRecursively();
  if (!QDir().mkpath(folder)) {
    services_.WriteLog("", folder + " : [FAIL]", clRed);
    return false;
  }
  // The second bound stops at the last record slot even if the count is larger. A count of zero
  // skips the loop, and the parameter block and an empty schedule are still written.
  for (int i = 0; i < schedule.ScheduleCount && i < kMaxScheduleItems; ++i)
    if (!CompileItem(schedule, i, backgroundList)) return false;
  if (!WriteParamBlock()) return false;
  // Must follow the item loop: it measures the files the items left in the write folder and fails
  // if one is missing.
  if (!WriteBoardSchedule(schedule, backgroundList, form)) return false;
  // Gives no result back, so a font that is absent or cannot be copied does not fail the compile.
  CopyBoardFont();
  services_.WriteLog("", services_.UiText("Message43") + " (" + platform::FileNamePart(schedulePath) +
                             ") : " + folder + " [OK]", clBlack);
  return true;
}

// Resolves the record to a file kind and a device name, then makes that file. Only the Picture
// case changes the record.
bool TBoardFileSetCompiler::CompileItem(TSchedule& schedule, int index, bool backgroundList) {
  TScheduleItem& item = schedule.Items[static_cast<size_t>(index)];
  const TItemBoardFile file = ResolveItemBoardFile(item, BoardFileContextOf(sections_, names_.KindNames));
  if (file.unsafeName) {
    // A name with a folder part would put the compiled file outside the write folder.
    const QString text = services_.UiText("UploadItemNameRefused").arg(file.itemName);
    services_.WriteLog("", text + " [FAIL]", clRed);
    TMessageBoxArgs box;
    box.message = "\r\n" + text + "\r\n";
    box.firstCaption = services_.UiText("MessageButton04");
    box.colour = clRed;
    box.widthChars = static_cast<int>(text.size());
    services_.ShowMessageBox(box);
    return false;
  }
  const QString target = settings_.folders.write + "/" + file.deviceName;
  switch (file.kind) {
    // An item without a file is no failure; the compile goes on with the next one.
    case TBoardFileKind::None:
      return true;
    case TBoardFileKind::BlackFrame:
      return WriteBlackFrame(target);
    case TBoardFileKind::Movie:
      return CopyChecked(index, file, target, TCopyCheck::MovieFormat);
    case TBoardFileKind::PageFile:
    case TBoardFileKind::PictureCopy:
      return CopyChecked(index, file, target, TCopyCheck::Depth);
    case TBoardFileKind::Picture:
      return ConvertPicture(item, file, target, backgroundList);
  }
  return true;
}

// The log gets the full path and the system's reason, while the box names only reportName, which
// for a converted picture is the source the operator knows.
bool TBoardFileSetCompiler::WriteOutput(const QString& target, const QByteArray& bytes, const QString& reportName) {
  // An output that cannot be created or written is reported like a missing file.
  QString error;
  if (!platform::WriteWholeFile(target, bytes, &error)) {
    services_.WriteLog("", services_.UiText("CommonWriteFailedWhy").arg(target, error), clRed);
    NotFoundBox(reportName);
    return false;
  }
  return true;
}

// Takes only the start of the movie, as CopyChecked read it; the header is all it looks at.
bool TBoardFileSetCompiler::MovieFits(int index, const QString& sourceName, const QByteArray& bytes) {
  // A converted movie is made for one depth: another would show garbled. Frames larger than the
  // board do not fit it; smaller ones show at its top left.
  if (platform::LowerExt(sourceName) != ".frm") return true;
  // The geometry counts modules, the movie header pixels, so the board size is converted before
  // the two are compared.
  const int w = board_.ModuleWidth * render::ModulePixels, h = board_.ModuleHeight * render::ModulePixels;
  render::TBoardFileHeader header;
  const bool parsed = render::TBoardFileHeader::Parse(bytes, header) && header.HasMagic();
  // The depth must match exactly, which is stricter than ColourDepthFits: a movie of depth 8 is
  // refused on a board of type 3, though a copied picture of that depth would pass.
  if (parsed && header.Width <= w && header.Height <= h && header.ColorDepth == board_.ProgramType) return true;
  const QString made =
      parsed ? services_.UiText("UploadMovieMadeFor").arg(header.Width).arg(header.Height).arg(header.ColorDepth)
             : services_.UiText("UploadMovieNoHeader");
  // Each value fills the lowest place marker still open in the text, so the order here must follow
  // the text's numbering. Rows are counted from 1 for the operator: index 0 is row 1.
  const QString named = services_.UiText("UploadMovieNotForBoard")
                            .arg(index + 1)
                            .arg(sourceName, made)
                            .arg(w)
                            .arg(h)
                            .arg(board_.ProgramType);
  NotForBoard(named, {});
  return false;
}

bool TBoardFileSetCompiler::DepthFits(int index, const QString& sourceName, const QByteArray& bytes) {
  // The depth is the byte at offset 8, so at least 9 bytes are needed; a file of 8 gives -1. The
  // cast to unsigned keeps a byte of 128 or more from turning negative and being taken for that
  // -1.
  const int depth = bytes.size() > 8 ? static_cast<quint8>(bytes.at(8)) : -1;
  if (depth >= 0 && ColourDepthFits(depth, board_.ProgramType)) return true;
  const QString named = depth < 0 ? services_.UiText("UploadFileNoDepth").arg(index + 1).arg(sourceName)
                                  : services_.UiText("UploadFileDepthNotForBoard")
                                        .arg(index + 1)
                                        .arg(sourceName)
                                        .arg(depth)
                                        .arg(board_.ProgramType);
  NotForBoard(named, services_.UiText("Message87"));
  return false;
}

void TBoardFileSetCompiler::NotForBoard(const QString& named, const QString& lead) {
  // Named at every compile, in the log and in a box: which row, which file, which boards.
  services_.WriteLog("", named + " [FAIL]", clRed);
  const QString last = services_.UiText("Message89");
  TMessageBoxArgs box;
  box.message = "\r\n" + (lead.isEmpty() ? QString() : lead + "\r\n\r\n") + named + "\r\n\r\n" + last + "\r\n";
  box.firstCaption = services_.UiText("MessageButton04");
  box.colour = clRed;
  box.extraLines = lead.isEmpty() ? 5 : 8;
  // The box is as wide as the longer of the two variable texts; the closing line is not counted.
  box.widthChars = static_cast<int>(std::max(named.size(), lead.size()));
  services_.ShowMessageBox(box);
}

// Checks the file against the board before anything is written, so a refused file leaves nothing
// at target.
bool TBoardFileSetCompiler::CopyChecked(int index, const TItemBoardFile& file, const QString& target, TCopyCheck check) {
  const QString sourceName = platform::FileNamePart(file.source);
  if (!QFileInfo(file.source).isFile()) {
    NotFoundBox(sourceName);
    return false;
  }
  // The header first: a file made for another board is refused before any more of it is read,
  // and one that fits is copied a piece at a time (a movie can be larger than the memory).
  QByteArray head;
  qint64 size = 0;
  // Reads one header's length, which covers both checks: MovieFits parses the header and DepthFits
  // needs byte 8.
  if (!platform::ReadStoredFileStart(file.source, render::TBoardFileHeader::Size, &head, &size)) {
    NotFoundBox(sourceName);
    return false;
  }
  // At most one of the two checks runs. TCopyCheck::None would skip both and copy the file as it
  // is.
  if (check == TCopyCheck::MovieFormat && !MovieFits(index, sourceName, head)) return false;
  if (check == TCopyCheck::Depth && !DepthFits(index, sourceName, head)) return false;
  QString error;
  if (!platform::CopyWholeFile(file.source, target, &error)) {
    services_.WriteLog("", services_.UiText("CommonWriteFailedWhy").arg(target, error), clRed);
    NotFoundBox(sourceName);
    return false;
  }
  return true;
}

// Loads the picture, fits it to the board, draws it into a board buffer at the board's depth and
// writes that as a one-frame file. A picture that is absent, cannot be decoded or cannot be drawn
// ends in the same not found box; for a decoding error the log has the reason.
bool TBoardFileSetCompiler::ConvertPicture(TScheduleItem& record, const TItemBoardFile& file, const QString& target,
                                           bool backgroundList) {
  const QString sourceName = platform::FileNamePart(file.source);
  if (!QFileInfo(file.source).isFile()) {
    NotFoundBox(sourceName);
    return false;
  }
  QImage picture;
  QString error;
  if (!render::LoadPicture(file.source, picture, &error)) {
    services_.WriteLog("", sourceName + " : " + error, clRed);
    NotFoundBox(sourceName);
    return false;
  }
  const render::TBoardPictureFit fit = render::FitPictureToBoard(picture.width(), picture.height(), board_.ModuleWidth,
                                                                 board_.ModuleHeight, backgroundList);
  render::TBoardBuffer buffer({board_.ModuleWidth, board_.ModuleHeight,
                               static_cast<quint8>(board_.FlagRedGrnReverse ? 1 : 0), board_.ChangeColor, 1});
  // Takes the fitted height before the width, the other way round from BoardPictureFile below;
  // swapping them would still compile.
  if (!buffer.StretchImageToBoardBuffer(picture, 0, 0, fit.stretch, board_.ProgramType,
                                        board_.FlagRedGrnReverse ? 1 : 0, fit.height, fit.width)) {
    NotFoundBox(sourceName);
    return false;
  }
  // Stored once the drawing has succeeded but before the file is written, so a failed write leaves
  // the new height in the record. WriteBoardSchedule copies the records after the item loop and so
  // is handed this height.
  record.SplitSize = fit.height;
  return WriteOutput(target, BoardPictureFile(buffer.BoardBuffer(), fit.width, fit.height, board_.ProgramType,
                                              kPictureFormatCode),
                     sourceName);
}

// Fills the whole board, encoded at the board's own depth, so no depth check is needed. There is
// no source to name in a failure, so the target's own name is reported.
bool TBoardFileSetCompiler::WriteBlackFrame(const QString& target) {
  const int w = board_.ModuleWidth * render::ModulePixels, h = board_.ModuleHeight * render::ModulePixels;
  QImage black(w, h, QImage::Format_RGB32);
  black.fill(Qt::black);
  const QByteArray frame = render::EncodeBoardFrame(black, 0, 0, w, h, board_.ProgramType);
  return WriteOutput(target, BoardPictureFile(frame, w, h, board_.ProgramType, kBlackFrameFormatCode),
                     platform::FileNamePart(target));
}

bool TBoardFileSetCompiler::WriteParamBlock() {
  const QString path = settings_.folders.write + "/" + kParamFileName;
  TBoardData& board = link_.board;
  // A reference into the link's board data: the module sizes set here stay there after the
  // compile.
  TBoardParamSettings& params = board.CurrentParamSettings();
  params.ModuleWidth = board_.ModuleWidth;
  params.ModuleHeight = board_.ModuleHeight;
  params.VerInfo1 = board.VerInfo1;
  // The folder is new, so the block is always built from the settings, then stored over it.
  if (!QFileInfo::exists(path) && !BoardParamFile(path, TParamFileMode::Build, board.BoardParams, params, services_))
    return false;
  return BoardParamFile(path, TParamFileMode::Store, board.BoardParams, params, services_);
}

bool TBoardFileSetCompiler::WriteBoardSchedule(const TSchedule& schedule, bool backgroundList,
                                               const TFileSetForm& form) {
  const QString name = backgroundList ? kBackgroundBoardSchedule : kMainBoardSchedule;
  const QString path = settings_.folders.write + "/" + name;
  // The clamp keeps the copied range inside Items: a negative count gives no records, one above
  // kMaxScheduleItems is cut to it.
  std::vector<TScheduleItem> items(schedule.Items.begin(),
                                   schedule.Items.begin() + std::clamp(schedule.ScheduleCount, 0, kMaxScheduleItems));
  TBoardEntrySettings es{board_.ProgramType, board_.ModuleHeight, sections_.schedule.SvrMsgMaxCnt, settings_.FlagViewSchTime};
  TBoardEntries entries = BuildBoardEntries(items, BoardFileContextOf(sections_, names_.KindNames), es);
  // PacketKind 0 measures in blocks of 512, any other in 1024, the same rule UploadBoardFileSet
  // uses for its unit. Change both together, or the schedule in the folder and the one sent are
  // measured differently.
  const TMeasuredFiles files = MeasureItemFiles(items, entries, settings_.folders.write,
                                                settings_.PacketKind == 0 ? 512 : 1024);
  if (!files.missing.isEmpty()) {
    NotFoundBox(files.missing);
    return false;
  }
  // Long names for a board with an SD memory: the compile's form or the operator's setting. The
  // compile comes before any board of the walk is asked, so the version text last heard is an
  // earlier board's; each board's own form is given to it when its file set goes. The setting
  // stays as the operator left it.
  const bool sdMemory = form.sdMemory || settings_.UseSD;
  TBoardScheduleOptions o{settings_.FlagViewSchTime, sdMemory, settings_.ShowFormServerCtl};
  const QByteArray bytes = BuildBoardScheduleImage(entries, files, o);
  QString error;
  if (!platform::WriteWholeFile(path, bytes, &error)) {
    services_.WriteLog("", services_.UiText("CommonWriteFailedWhy").arg(path, error), clRed);
    return false;
  }
  return true;
}

void TBoardFileSetCompiler::CopyBoardFont() {
  // The font is looked up without regard to case, but the copy always gets the fixed name
  // kBoardFontName.
  const QString font = platform::FindPathNoCase(settings_.folders.sys + "/" + kBoardFontName);
  // A missing font is passed over without a log line; only a failed copy is logged.
  if (!QFileInfo(font).isFile()) return;
  const QString target = settings_.folders.write + "/" + kBoardFontName;
  if (!platform::CopyWholeFile(font, target)) services_.WriteLog("", services_.UiText("CommonCopyFailed").arg(target), clRed);
}

// The calls below go to the wrapped editors if there are any. Without them this one returns a
// default result; the two file readers return false and leave their output untouched.
TEditorResult TUploadEditors::RunTextEditor(const QString& path) {
  return inner_ ? inner_->RunTextEditor(path) : TEditorResult{};
}
TEditorResult TUploadEditors::RunMessageTextEditor(const QString& path) {
  return inner_ ? inner_->RunMessageTextEditor(path) : TEditorResult{};
}
bool TUploadEditors::ReadMessageFile(const QString& path, TMessageFileBlocks* blocks) {
  return inner_ && inner_->ReadMessageFile(path, blocks);
}
bool TUploadEditors::LoadPicture(const QString& path, QSize* size) { return inner_ && inner_->LoadPicture(path, size); }
// A size is needed even without wrapped editors, so the base class works it out instead of a blank
// result being returned.
QSize TUploadEditors::FitPictureToBoard(const QSize& picture, int moduleWidth, int moduleHeight) {
  return inner_ ? inner_->FitPictureToBoard(picture, moduleWidth, moduleHeight)
                : TScheduleEditors::FitPictureToBoard(picture, moduleWidth, moduleHeight);
}
bool TUploadEditors::RunPaint(const QString& path) {
  return inner_ ? inner_->RunPaint(path) : TScheduleEditors::RunPaint(path);
}
// Not passed to the wrapped editors: the compiler alone answers, and until SetCompiler has been
// given one the result is false and no box is shown.
bool TUploadEditors::BuildBoardFileSet(TSchedule& schedule, const QString& path, const TFileSetForm& form) {
  return compiler_ ? compiler_->BuildBoardFileSet(schedule, path, form) : false;
}
