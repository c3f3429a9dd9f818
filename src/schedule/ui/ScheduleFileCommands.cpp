#include "schedule/ui/ScheduleFileCommands.h"

#include <QDir>
#include <QFileInfo>

#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "schedule/ScheduleFiles.h"

namespace {

// The main window stays disabled while a save runs, and is enabled again on every way out.
class TWindowDisabled {
 public:
  explicit TWindowDisabled(TScheduleHost& host) : host_(host) { host_.SetMainWindowEnabled(false); }
  ~TWindowDisabled() { host_.SetMainWindowEnabled(true); }

 private:
  TScheduleHost& host_;
};

}  // namespace

TScheduleFileCommands::TScheduleFileCommands(TAppServices& services, TScheduleHost& host, TScheduleEditors& editors,
                                             TScheduleGrid& grid, TScheduleWriter& writer, TSchedule& schedule,
                                             TScheduleState& state, TScheduleSettings& settings,
                                             const TBoardGeometry& board)
    : services_(services),
      host_(host),
      editors_(editors),
      grid_(grid),
      writer_(writer),
      schedule_(schedule),
      state_(state),
      settings_(settings),
      board_(board) {}

QString ProposedScheduleName(const TBoardGeometry& board) {
  return QString::number(board.ModuleHeight) + "x" + QString::number(board.ModuleWidth) + "-" +
         QString::number(board.ProgramType).rightJustified(2, '0') + "B-";
}

void ReportRowWithoutItem(TAppServices& services, const QString& listPath, int rowNumber, const TScheduleItem& record) {
  const QString name = TrimRight(ItemName(record));
  const int kind = record.Kind;
  const bool fileKind = (kind >= kindPicture && kind <= kindMovie && kind != kindSmallText) || IsSpareKind(kind);
  QString why;
  if (name.isEmpty()) why = services.UiText("ScheduleRowNoItem");
  else if (fileKind) why = services.UiText("ScheduleRowFileMissing").arg(name);
  else why = services.UiText("ScheduleRowKindUnknown").arg(kind);
  const QString text = services.UiText("ScheduleRowWithoutItem").arg(rowNumber).arg(why);
  const QString list = platform::FileNamePart(listPath);
  services.WriteLog(QString(), list + ": " + QString(text).replace("\r\n", " "), clRed);
  ShowLinesNotice(services, list, text, clRed);
}

bool ListNameTooLong(TAppServices& services, const QString& listPath) {
  const QString name = platform::FileNamePart(listPath);
  const qsizetype bytes = platform::UnicodeToAnsi(name).size();
  if (bytes <= kItemNameSize) return false;
  // The log names the file; the box, whose width such a name would overrun, says why.
  const QString text = services.UiText("ScheduleListNameTooLong").arg(bytes);
  services.WriteLog(QString(), name + ": " + text, clRed);
  ShowNotice(services, text, clRed);
  return true;
}

int TScheduleFileCommands::FirstRowWithoutItem() const {
  for (int row = 0; row < grid_.RowCount(); ++row) {
    const QString cell = grid_.FileText(row);
    if (cell.isEmpty() || cell == " ") return row;
  }
  return -1;
}

bool TScheduleFileCommands::RowWithoutItemStops() {
  const int row = FirstRowWithoutItem();
  if (row < 0) return false;
  ReportRowWithoutItem(services_, state_.OpenListPath, row + 1, schedule_.Items[size_t(qMin(row, kMaxScheduleItems - 1))]);
  return true;
}

void TScheduleFileCommands::SetListCaption() { host_.SetListCaption(grid_.ListCaption()); }

void TScheduleFileCommands::BOpenClick() {
  if (!host_.ConfirmSaveShowList()) return;
  QDir().mkpath(settings_.PlaylistFolder);
  const TOpenDialogArgs dialog = TOpenDialogArgs::One(
      "Open File", kListFilter, settings_.PlaylistFolder,
      QFileInfo::exists(settings_.ScheduleFilePath) ? settings_.ScheduleFilePath : QString());
  const QStringList files = host_.RunOpenDialog(dialog);
  if (files.isEmpty() || files.first().isEmpty()) return;
  const QString chosen = files.first();
  QFileInfo file(chosen);
  if (file.exists() && file.size() == 0) return;

  state_.SkipSaveQuestion = true;
  grid_.BNewClick();
  state_.OpenListPath = chosen;
  state_.PreviewStopIndex = 0;
  bool result = grid_.OpenScheduleFile(chosen);
  if (IsBackgroundTypeList(chosen)) settings_.BackgroundListPath = chosen;
  else settings_.ScheduleFilePath = chosen;
  SetListCaption();
  state_.ScheduleSaved = result;
  host_.SetCommandEnabled(TListCommand::SchTransfer, true);
  host_.SetCommandEnabled(TListCommand::SignMulti, true);
  if (grid_.RowCount() > 0) grid_.SetCurrentItem(0);
}

TSaveOutcome TScheduleFileCommands::BSaveClick(const TFileSetForm& form) {
  if (RowWithoutItemStops()) return TSaveOutcome::NotSaved;
  TWindowDisabled disabled(host_);
  // A list that has no name of its own yet is saved under a new name.
  if (TrimRight(platform::FileNamePart(state_.OpenListPath)) == TrimRight(settings_.DefaultScheduleName))
    return BSaveAsClick(form);
  // The list goes back to the file it came from or was last saved to, in that file's folder; a
  // background-type list is the open background list.
  const QString target = state_.OpenListPath;
  if (target.isEmpty()) return BSaveAsClick(form);
  if (IsBackgroundTypeList(target)) settings_.BackgroundListPath = target;
  if (!writer_.SaveScheduleFile(target)) return TSaveOutcome::NotSaved;
  // The list is saved once its file is written; a compile that refuses a file (and says so) only
  // keeps the command that asked for the save from going on.
  state_.ScheduleSaved = true;
  const bool built = editors_.BuildBoardFileSet(schedule_, target, form);
  settings_.ScheduleFilePath = target;
  SetListCaption();
  host_.SetCommandEnabled(TListCommand::SchTransfer, true);
  host_.SetCommandEnabled(TListCommand::SignMulti, true);
  host_.SetCommandEnabled(TListCommand::FileTransfer, true);
  return built ? TSaveOutcome::SavedAndBuilt : TSaveOutcome::Saved;
}

TSaveOutcome TScheduleFileCommands::BSaveAsClick(const TFileSetForm& form) {
  if (RowWithoutItemStops()) return TSaveOutcome::NotSaved;
  TWindowDisabled disabled(host_);
  QDir().mkpath(settings_.PlaylistFolder);
  TSaveDialogResult chosen =
      host_.RunSaveDialog(TOpenDialogArgs::One("Save As", kListFilter, settings_.PlaylistFolder, ProposedSaveName()));
  if (!chosen.accepted || chosen.path.isEmpty()) return TSaveOutcome::NotSaved;
  QString path = platform::ChangeFileExt(chosen.path, chosen.filterIndex == 2 ? ".bgp" : ".pla");
  // Refused before anything changes: the background list stays the one it was.
  if (ListNameTooLong(services_, path)) return TSaveOutcome::NotSaved;
  if (chosen.filterIndex == 2) settings_.BackgroundListPath = path;
  // Written where the operator chose (the dialog starts in the playlist folder); the list takes
  // that name once it is written there.
  state_.PreviewStopIndex = 0;
  if (!writer_.SaveScheduleFile(path)) return TSaveOutcome::NotSaved;
  if (IsBackgroundTypeList(path)) settings_.BackgroundListPath = path;
  else settings_.ScheduleFilePath = path;
  state_.OpenListPath = path;
  state_.ScheduleSaved = true;
  const bool built = editors_.BuildBoardFileSet(schedule_, path, form);
  SetListCaption();
  host_.SetCommandEnabled(TListCommand::SchTransfer, state_.ScheduleSaved);
  return built ? TSaveOutcome::SavedAndBuilt : TSaveOutcome::Saved;
}
