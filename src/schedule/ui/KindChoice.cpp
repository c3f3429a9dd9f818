#include "schedule/ui/KindChoice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/FileNames.h"
#include "platform/TextTrim.h"
#include "render/TextDataFile.h"
#include "schedule/CellValues.h"
#include "schedule/EffectCodes.h"
#include "schedule/ItemFiles.h"
#include "schedule/ui/CellLists.h"
#include "schedule/ui/ItemPictureCheck.h"
#include "platform/StoredFile.h"

using S = TCellSource;
// Effect, Direction, Speed, Hold, SplitEffect, SplitDirection, ExitEffect, ExitDirection, Background.
const TRowTable kPictureRowCells = {S::FirstEffect, S::FirstDirection, S::DefaultSpeed, S::DefaultHold, S::NoEffect,
                                    S::NoEffect,    S::NoEffect,       S::NoEffect,     S::NoEffect};
const TRowTable kMovieRowCells = {S::NoEffect, S::NoEffect, S::MovieSpeed, S::NoEffect, S::NoEffect,
                                  S::NoEffect, S::NoEffect, S::NoEffect,   S::NoEffect};
const TRowTable kPictureMovieRowCells = {S::NoEffect, S::NoEffect, S::MovieSpeed, S::NoEffect, S::NoEffect,
                                         S::NoEffect, S::NoEffect, S::NoEffect,   S::Keep};

const TKindRules kMainGridKindRules = {kPictureRowCells, kMovieRowCells, kPictureMovieRowCells, kPictureRowCells,
                                       kPictureRowCells};

namespace {
// The advanced editor's rows, every column: ..., SplitExitEffect, SplitExitDirection, ShowPeriod.
const TRowTable kEditorPictureRow = {S::FirstEffect, S::FirstDirection, S::DefaultSpeed, S::DefaultHold,
                                     S::NoEffect,    S::NoEffect,       S::FirstEffect,  S::FirstDirection,
                                     S::NoEffect,    S::NoEffect,       S::NoEffect,     S::EmptyPeriod};
const TRowTable kEditorMovieRow = {S::NoEffect, S::NoEffect, S::MovieSpeed, S::NoEffect, S::NoEffect, S::NoEffect,
                                   S::NoEffect, S::NoEffect, S::NoEffect,   S::NoEffect, S::NoEffect, S::EmptyPeriod};
const TRowTable kEditorMessageRow = {S::FirstEffect, S::FirstDirection, S::DefaultSpeed, S::DefaultHold,
                                     S::NoEffect,    S::NoEffect,       S::NoEffect,     S::NoEffect,
                                     S::NoEffect,    S::NoEffect,       S::NoEffect,     S::EmptyPeriod};
const TRowTable kNamedOnlyRow{};  // every cell but the content cell stays

TKindRules EditorKindRules() {
  TKindRules r{kEditorPictureRow, kEditorMovieRow, kEditorMovieRow, kEditorPictureRow, kEditorMessageRow};
  r.sizelessTextRefused = false;
  r.textExitFollowsLayout = true;
  r.graphicPictureChecked = true;
  r.infoBackgroundAsked = true;
  r.infoSecondNameCleared = true;
  r.messageLimitAlways = false;
  r.messageTextAsked = false;
  r.serverFilesMany = false;
  r.serverFilter = "Data File (*.txt)|*.txt|All files (*.*)|*.*";
  r.clipModel = "KELM-K";
  return r;
}
}  // namespace

const TKindRules kAdvancedEditorKindRules = EditorKindRules();

namespace {

constexpr int kMessageItemLimit = 50;  // general-message items a list may hold whatever the setting
const QString kSelectFile = QStringLiteral("Select File");

int FieldIndex(TCellField field) { return int(field); }

// A name with its extension in small letters ("Photo.JPG" -> "Photo.jpg").
QString LowerExtension(const QString& name) {
  const qsizetype dot = name.lastIndexOf('.');
  return dot < 0 ? name : name.left(dot) + name.mid(dot).toLower();
}

QString FileNameOf(const QString& path) { return TrimRight(QFileInfo(TrimRight(path)).fileName()); }


// The layout record of a text page file, all zeros when the file cannot be read.
QByteArray DatLayoutOrZeros(const QString& path) {
  QByteArray layout(kLayoutRecordSize, '\0');
  if (!ReadDatLayoutRecord(TrimRight(path), &layout)) layout.fill('\0', kLayoutRecordSize);
  return layout;
}

void ClearNewItemFields(TScheduleItem& item) {
  item.MainExitEffect = item.MainExitDirection = kEffectNotUsed;
  item.SplitExitEffect = item.SplitExitDirection = kEffectNotUsed;
  item.BackgroundNumber = 0;
  item.Reserved2 = 0;
}

}  // namespace

void SetCellField(TScheduleItem& item, TCellField field, qint32 value) {
  switch (field) {
    case TCellField::Effect: item.MainEntryEffect = quint8(value); break;
    case TCellField::Direction: item.MainEntryDirection = quint8(value); break;
    case TCellField::Speed: item.Speed = value; break;
    case TCellField::Hold: item.HoldTime = value; break;
    case TCellField::SplitEffect: item.SplitEntryEffect = quint8(value); break;
    case TCellField::SplitDirection: item.SplitEntryDirection = quint8(value); break;
    case TCellField::ExitEffect: item.MainExitEffect = quint8(value); break;
    case TCellField::ExitDirection: item.MainExitDirection = quint8(value); break;
    case TCellField::Background: item.BackgroundNumber = value; break;
    case TCellField::SplitExitEffect: item.SplitExitEffect = quint8(value); break;
    case TCellField::SplitExitDirection: item.SplitExitDirection = quint8(value); break;
    case TCellField::ShowPeriod: item.Period = TShowPeriod{}; break;
  }
}

qint32 CellFieldValue(const TScheduleItem& item, TCellField field) {
  switch (field) {
    case TCellField::Effect: return item.MainEntryEffect;
    case TCellField::Direction: return item.MainEntryDirection;
    case TCellField::Speed: return item.Speed;
    case TCellField::Hold: return item.HoldTime;
    case TCellField::SplitEffect: return item.SplitEntryEffect;
    case TCellField::SplitDirection: return item.SplitEntryDirection;
    case TCellField::ExitEffect: return item.MainExitEffect;
    case TCellField::ExitDirection: return item.MainExitDirection;
    case TCellField::Background: return item.BackgroundNumber;
    case TCellField::SplitExitEffect: return item.SplitExitEffect;
    case TCellField::SplitExitDirection: return item.SplitExitDirection;
    case TCellField::ShowPeriod: return 0;
  }
  return 0;
}

TKindChoice::TKindChoice(const TGridEditContext& context, TKindChoiceTarget& target, TItemFileCache& files,
                         const TKindRules& rules)
    : c_(context), target_(target), files_(files), rules_(rules) {}

void TKindChoice::Run(int kind) {
  TItemFileCache::TBatch batch(files_);  // every file of the choice is probed once
  if (kind == kindPicture) return PictureChoice();
  if (kind == kindMovie) return MovieChoice();
  if (IsInfoKind(kind) && kind != kindInfoFirst && rules_.infoBackgroundAsked) return InfoBackgroundChoice(kind);
  if (IsInfoKind(kind)) return InfoChoice(kind);
  const bool spare = kind == kindGraphic || (kind >= kindSpareFirst && kind <= kindSpareLast);
  const bool measure = (kind >= kindMeasureFirst && kind <= kindMeasureFirst + 18) || kind == kindMeasureLast;
  if (spare || measure) return SpareChoice(kind);
  if (IsGeneralMessageKind(kind)) return MessageChoice(kind);
  ClosingUpdate();  // a kind without files of its own
}

// ---------------------------------------------------------------------------------------------
// The rows of the kinds.

QString TKindChoice::KindPrefix(int kind) const {
  return TrimRight(TScheduleNames::At(c_.names.KindNames, kind)) + "-";
}

void TKindChoice::Set(TFileRow& row, TCellField field, qint32 value) const {
  row.cells[size_t(FieldIndex(field))] = value;
}

namespace {
// The not-used value of a field: the not-used code of an effect or direction, 0 elsewhere.
qint32 NotUsedValue(TCellField field) {
  switch (field) {
    case TCellField::Effect: case TCellField::Direction: case TCellField::SplitEffect:
    case TCellField::SplitDirection: case TCellField::ExitEffect: case TCellField::ExitDirection:
    case TCellField::SplitExitEffect: case TCellField::SplitExitDirection: return kEffectNotUsed;
    default: return 0;
  }
}
}  // namespace

void TKindChoice::FillRow(TFileRow& row, const TRowTable& table, const QString& fileCell) const {
  row.fileCell = fileCell;
  SetNameField(row.record.FileName, fileCell);  // cut at 100 bytes between characters
  ClearNewItemFields(row.record);
  for (int f = 0; f < kCellFieldCount; ++f) {
    std::optional<qint32> value;
    switch (table[size_t(f)]) {
      case S::Keep: continue;
      case S::FirstEffect: value = effStop; break;
      case S::FirstDirection: value = dirNoDir; break;
      // A setting that names no number leaves the record's value.
      case S::DefaultSpeed:
        value = SpeedOfText(c_.settings.DefaultSpeedText, c_.names).value_or(qint32{row.record.Speed});
        break;
      case S::DefaultHold:
        value = HoldOfText(c_.settings.DefaultHoldText, c_.names).value_or(qint32{row.record.HoldTime});
        break;
      case S::NoEffect: value = NotUsedValue(TCellField(f)); break;
      case S::MovieSpeed: value = 0; break;
      case S::EmptyPeriod: value = 0; break;
    }
    row.cells[size_t(f)] = value;
  }
}

void TKindChoice::SetPair(TFileRow& row, TCellField effect, int group, int direction) const {
  Set(row, effect, group);
  Set(row, TCellField(int(effect) + 1), direction);
}

// A graphic picture is read before its row is made: one the board cannot show, or that cannot be
// read, adds nothing. A picture taller than the board once fitted to it scrolls up as it leaves.
bool TKindChoice::CheckGraphicPicture(const QString& path, TFileRow& row) {
  const TPictureCheck check =
      CheckItemPicture(TrimRight(path), ExtensionOf(path), c_.board.ProgramType, c_.services, c_.editors);
  if (!check.passed) return false;
  const int boardWidth = c_.board.ModuleWidth * 16, boardHeight = c_.board.ModuleHeight * 16;
  int height = boardHeight;
  if (check.width > boardWidth || check.height > boardHeight)
    height = c_.editors.FitPictureToBoard({check.width, check.height}, c_.board.ModuleWidth, c_.board.ModuleHeight).height();
  if (height > boardHeight) SetPair(row, TCellField::ExitEffect, effShift, dirUp);
  return true;
}

TKindChoice::TFileRow TKindChoice::PictureRow(const QString& path, const TScheduleItem& base, int kind,
                                              const QString& prefix, bool checked) {
  TFileRow row;
  row.record = base;
  if (OutsideFolder(path, c_.settings.ImageFolder, c_.edit.ImageFolderName, TVerdict::Stop, row)) return row;
  FillRow(row, rules_.pictureRow, prefix + LowerExtension(FileNameOf(path)));
  row.record.Kind = qint8(kind);
  if (checked && !CheckGraphicPicture(path, row)) row.verdict = TVerdict::Stop;
  return row;
}

TKindChoice::TFileRow TKindChoice::MovieRow(const QString& path, const TScheduleItem& base, bool underPictureKind) {
  TFileRow row;
  row.record = base;
  if (OutsideFolder(path, c_.settings.VideoFolder, c_.edit.VideoFolderName, TVerdict::Stop, row)) return row;
  // A frame file's pages are counted from its size; it is only read, so a read-only one is fine.
  QFile file(TrimRight(path));
  if (!IsMovieFileName(path) || (!IsClipFileName(path) && !platform::OpenStoredFile(file))) {
    FileNotice(path, QStringLiteral("Message31"));
    row.verdict = TVerdict::Stop;
    return row;
  }
  FillRow(row, underPictureKind ? rules_.pictureMovieRow : rules_.movieRow, LowerExtension(FileNameOf(path)));
  row.record.Kind = kindMovie;
  return row;
}

// A picture the lists take for no picture (a PNG, a GIF, a .jpeg) is named and left out, never
// read as a text page; the next file still comes.
TKindChoice::TFileRow TKindChoice::UnlistedPictureRow(const QString& path) {
  TFileRow row;
  row.verdict = TVerdict::Skip;
  FileNotice(path, QStringLiteral("SchedulePictureFormat"));
  return row;
}

// A text page file (any extension not of a picture or movie). Under the picture kind a file whose
// layout names no size is refused; the spare and measurement kinds take it as it is.
TKindChoice::TFileRow TKindChoice::TextPageRow(const QString& path, const TScheduleItem& base, int kind,
                                               const QString& prefix, bool pictureKind) {
  TFileRow row;
  row.record = base;
  if (OutsideFolder(path, c_.settings.ImageFolder, c_.edit.ImageFolderName, TVerdict::Skip, row)) return row;
  const render::TTextLayoutRecord layout = render::TTextLayoutRecord::Parse(DatLayoutOrZeros(path));
  const quint8 form = layout.FormKind, wide = layout.WidthMultiple, high = layout.HeightMultiple;
  if (pictureKind && rules_.sizelessTextRefused && wide == 0 && layout.BoardWidth == 0 && layout.BoardHeight == 0) {
    FileNotice(path, QStringLiteral("Message31"));
    row.verdict = TVerdict::End;
    return row;
  }
  FillRow(row, rules_.pictureRow, prefix + FileNameOf(path));
  TScheduleItem& item = row.record;
  item.Kind = qint8(kind);
  const bool exitCells = rules_.textExitFollowsLayout;
  const bool split = target_.HasField(TCellField::SplitEffect), exit = target_.HasField(TCellField::ExitEffect);
  if (split && form != 0) {
    SetPair(row, TCellField::SplitEffect, effStop, dirNoDir);
    item.SplitEntryEffect = item.SplitEntryDirection = 0;
    if (exitCells) SetPair(row, TCellField::SplitExitEffect, effStop, dirNoDir);
  } else if (split && (exit || !pictureKind)) {
    item.SplitEntryEffect = item.SplitEntryDirection = kEffectNotUsed;
  }
  if (exit) SetPair(row, TCellField::ExitEffect, effStop, dirNoDir);
  if (high > 1) {
    item.MainExitEffect = effShift, item.MainExitDirection = dirUpDown;
    Set(row, TCellField::Hold, 0);
    if (exitCells && wide <= 1) SetPair(row, TCellField::ExitEffect, effShift, dirUpDown);
  }
  if (wide > 1) {
    if (form == 0) {
      SetPair(row, TCellField::Effect, effShift, dirLeft);
      item.MainExitEffect = effShift, item.MainExitDirection = dirLeft;
      if (exitCells) SetPair(row, TCellField::ExitEffect, effShift, dirLeft);
    } else {
      if (split) SetPair(row, TCellField::SplitEffect, effShift, dirLeft);
      item.SplitExitEffect = effShift, item.SplitExitDirection = dirLeft;
      if (exitCells) SetPair(row, TCellField::SplitExitEffect, effShift, dirLeft);
    }
    Set(row, TCellField::Hold, 0);
  }
  return row;
}

// A general-message row from a message text file's layout record (zeros when it cannot be read).
TKindChoice::TFileRow TKindChoice::MessageFileRow(const QString& path, const TScheduleItem& base, int kind,
                                                  const QString& cell) {
  TFileRow row;
  row.record = base;
  FillRow(row, rules_.messageRow, cell);
  const render::TTextLayoutRecord layout = render::TTextLayoutRecord::Parse(DatLayoutOrZeros(path));
  TScheduleItem& item = row.record;
  const quint8 effect = layout.EntryEffect, direction = layout.EntryDirection;
  item.MainEntryEffect = effect, item.MainEntryDirection = direction;
  SetPair(row, TCellField::Effect, effect, direction);
  const quint8 exitEffect = layout.ExitEffect;
  item.MainExitEffect = exitEffect;
  item.MainExitDirection = exitEffect >= 0x80 ? kEffectNotUsed : layout.ExitDirection;
  // The speed and hold time of the file's presets; a preset the lists do not have, or one that
  // names no number, leaves the record's value.
  const QStringList& speeds = c_.names.SpeedTexts;
  const QStringList& holds = c_.names.HoldTimeTexts;
  const std::optional<qint32> speed =
      layout.SpeedIndex < speeds.size() ? SpeedOfText(speeds.at(layout.SpeedIndex), c_.names) : std::nullopt;
  const std::optional<qint32> hold =
      layout.HoldTimeIndex < holds.size() ? HoldOfText(holds.at(layout.HoldTimeIndex), c_.names) : std::nullopt;
  Set(row, TCellField::Speed, speed.value_or(qint32{item.Speed}));
  Set(row, TCellField::Hold, hold.value_or(qint32{item.HoldTime}));
  FinishMessageRow(row, kind);
  return row;
}

void TKindChoice::FinishMessageRow(TFileRow& row, int kind) const {
  row.record.SplitExitEffect = row.record.SplitExitDirection = kEffectNotUsed;
  row.record.Kind = qint8(kind);
  row.record.BackgroundNumber = 0;
  row.record.Reserved2 = 0;
  std::fill(std::begin(row.record.SecondFileName), std::end(row.record.SecondFileName), '\0');
}

// ---------------------------------------------------------------------------------------------
// The choices.

// The "all files" entry lists every file: the pictures and movies the kinds take are no .dat.
TOpenDialogArgs TKindChoice::ItemFileDialog() const {
  return FileDialog(QStringLiteral("Image File (*.dat)|*.dat|All files (*.*)|*.*"), QStringLiteral("dat"),
                    c_.settings.ImageFolder);
}

void TKindChoice::PictureChoice() {
  const QStringList files = c_.host.RunOpenDialog(ItemFileDialog());
  const bool goOn = AddFiles(files, [this](const QString& path, const TScheduleItem& base) {
    if (IsPictureFileName(path)) return PictureRow(path, base, kindGraphic, QString(), false);
    if (IsMovieFileName(path)) return MovieRow(path, base, true);
    if (IsUnlistedPictureFile(TrimRight(path))) return UnlistedPictureRow(path);
    return TextPageRow(path, base, kindPicture, QString(), true);
  });
  if (goOn) ClosingUpdate();
}

void TKindChoice::MovieChoice() {
  TOpenDialogArgs args;
  args.title = kSelectFile;
  args.folder = c_.settings.VideoFolder;
  args.multiSelect = true;
  args.filterIndex = 0;  // as the last use of the dialog left it
  const QString kindName = TScheduleNames::At(c_.names.KindNames, kindMovie);
  const QString kelm = c_.services.UiText(QStringLiteral("Message103"));
  if (c_.edit.VerInfo1.contains(QLatin1String(rules_.clipModel))) {
    args.filter = kindName + " Files(*.ANI;*.FRM;*.AVI;*.MPG;*.MPEG;*.WMV)|*.ani;*.frm;*.avi;*.mpg;*.mpeg;*.wmv|" + kelm +
                  " Files(*.FRM)|*.frm|" + c_.services.UiText(QStringLiteral("Message104")) +
                  "Files(*.ANI;*.MPEG;MPG;*.WMV)|*.ani;*.mpeg;*mpg;*.wmv";
  } else {
    args.filter = kindName + " Files(*.ANI;*.FRM)|*.ani;*.frm|" + kelm + " Files(*.FRM)|*.frm";
  }
  const QStringList files = c_.host.RunOpenDialog(args);
  const bool goOn = AddFiles(
      files, [this](const QString& path, const TScheduleItem& base) { return MovieRow(path, base, false); });
  if (goOn) ClosingUpdate();
}

void TKindChoice::InfoChoice(int kind) {
  const int current = target_.CurrentRow();
  TFileRow row;
  row.record = target_.Item(current);
  FillRow(row, rules_.infoRow, KindPrefix(kind));
  row.record.MainExitEffect = effStop, row.record.MainExitDirection = dirNoDir;
  row.record.Kind = qint8(kind);
  if (rules_.infoSecondNameCleared) std::fill(std::begin(row.record.SecondFileName), std::end(row.record.SecondFileName), '\0');
  WriteRow(current, row);
  ClosingUpdate();
}

// Information texts 21-24 in the advanced editor: a text page or a picture behind the text, or
// nothing. The background file must lie in the image folder; a refused one changes nothing.
void TKindChoice::InfoBackgroundChoice(int kind) {
  const int answer = AskThreeWay("Message69", "MessageButton08", "MessageButton09", "MessageButton16");
  if (answer == mrCancel) {  // the third button: no background
    const int current = target_.CurrentRow();
    TFileRow row;
    row.record = target_.Item(current);
    FillRow(row, rules_.infoRow, KindPrefix(kind));
    row.record.Kind = qint8(kind);
    WriteRow(current, row);
    return ClosingUpdate();
  }
  if (answer != mrYes && answer != mrNo) return;  // closed without a button
  const bool graphic = answer == mrNo;
  TOpenDialogArgs args = FileDialog(QStringLiteral("Text File (*.dat)|*.dat|All files (*.*)|*.*"),
                                    graphic ? QStringLiteral("bmp") : QStringLiteral("dat"), c_.settings.ImageFolder);
  args.multiSelect = false;
  const QStringList files = c_.host.RunOpenDialog(args);
  if (files.isEmpty()) return;
  const bool goOn = AddFiles(files.mid(0, 1), [&](const QString& path, const TScheduleItem& base) {
    return InfoBackgroundRow(path, base, kind, graphic);
  });
  if (goOn) ClosingUpdate();
}

TKindChoice::TFileRow TKindChoice::InfoBackgroundRow(const QString& path, const TScheduleItem& base, int kind,
                                                     bool graphic) {
  TFileRow row;
  row.record = base;
  if (OutsideFolder(path, c_.settings.ImageFolder, c_.edit.ImageFolderName, TVerdict::End, row)) return row;
  const QString cell = KindPrefix(kind) + LowerExtension(FileNameOf(path));
  if (IsPictureFileName(path)) {
    FillRow(row, graphic ? rules_.infoRow : kNamedOnlyRow, cell);
  } else if (ExtensionOf(path) == QLatin1String(".dat")) {
    const render::TTextLayoutRecord layout = render::TTextLayoutRecord::Parse(DatLayoutOrZeros(path));
    FillRow(row, rules_.infoRow, cell);
    if (layout.WidthMultiple >= 2) SetPair(row, TCellField::ExitEffect, effShift, dirLeft);
    if (layout.FormKind != 0) {
      SetPair(row, TCellField::SplitEffect, effStop, dirNoDir);
      SetPair(row, TCellField::SplitExitEffect, effStop, dirNoDir);
    }
  } else {
    FillRow(row, kNamedOnlyRow, cell);
  }
  row.record.Kind = qint8(kind);
  return row;
}

// Spare texts, measurement texts and graphic pictures: rows whose content cell carries the kind.
// A cancelled dialog changes nothing, not even the row's kind.
void TKindChoice::SpareChoice(int kind) {
  const QStringList files = c_.host.RunOpenDialog(ItemFileDialog());
  if (files.isEmpty()) return;
  const QString prefix = KindPrefix(kind);
  // Text pages under a spare kind are text items, as their content cell reads back.
  const int textKind = IsMeasureKind(kind) ? kind : kindPicture;
  // A graphic picture is named by its file alone, and checked.
  const bool graphic = kind == kindGraphic && rules_.graphicPictureChecked;
  AddFiles(files, [&](const QString& path, const TScheduleItem& base) {
    if (IsPictureFileName(path)) return PictureRow(path, base, kind, graphic ? QString() : prefix, graphic);
    if (IsMovieFileName(path)) return MovieRow(path, base, false);
    if (IsUnlistedPictureFile(TrimRight(path))) return UnlistedPictureRow(path);
    return TextPageRow(path, base, textKind, prefix, false);
  });
  ClosingUpdate();
}

void TKindChoice::MessageChoice(int kind) {
  const int messages = target_.CountGeneralMessages();
  if ((rules_.messageLimitAlways || c_.edit.ShowFormServerCtl) && messages >= c_.settings.SvrMsgMaxCnt) {
    CapacityNotice();
    return;
  }
  if (c_.edit.ShowFormServerCtl) return MessageDataFiles(kind, messages);
  if (!c_.edit.ShowMessageText || !rules_.messageTextAsked) return MessageWithoutFile(kind);
  const int answer = AskThreeWay("Message110", "MessageButton19", "FormTextMenuOpen", "MessageButton16");
  if (answer == mrYes) return MessageTextEditor(kind);
  if (answer == mrNo) return MessageTextFiles(kind, messages);
  MessageWithoutFile(kind);
}

TOpenDialogArgs TKindChoice::FileDialog(const QString& filter, const QString& defaultExt, const QString& folder) const {
  TOpenDialogArgs args;
  args.title = kSelectFile;
  args.filter = filter;
  args.filterIndex = 1;
  args.defaultExt = defaultExt;
  args.folder = folder;
  args.multiSelect = true;
  return args;
}

// General-message items a list may hold: the setting's number, and never more than 50.
TKindChoice::TFileCheck TKindChoice::MessageLimit(int messages) {
  const int limit = qMin(c_.settings.SvrMsgMaxCnt, kMessageItemLimit);
  return [this, messages, limit](int placed) {
    if (messages + placed + 1 <= limit) return true;
    CapacityNotice();
    return false;
  };
}

// Server data text files: one row each, the file's folder kept as the item's second name.
void TKindChoice::MessageDataFiles(int kind, int messages) {
  TOpenDialogArgs args = FileDialog(QLatin1String(rules_.serverFilter), QStringLiteral("txt"), c_.settings.DataFolder);
  args.multiSelect = rules_.serverFilesMany;
  const int current = target_.CurrentRow();
  const QString stored = NameFieldText(target_.Item(current).SecondFileName);
  if (!TrimRight(target_.FileCell(current)).isEmpty() && !stored.isEmpty() && QFileInfo(stored).isDir())
    args.folder = stored;
  const QStringList files = c_.host.RunOpenDialog(args);
  if (files.isEmpty()) return;
  const QString prefix = KindPrefix(kind);
  const bool goOn = AddFiles(
      files,
      [&](const QString& path, const TScheduleItem& base) {
        TFileRow row;
        row.record = base;
        FillRow(row, rules_.messageRow, prefix + FileNameOf(path));
        row.record.Kind = qint8(kind);
        SetNameField(row.record.SecondFileName, TrimRight(FolderOf(path) + "/"));
        row.record.MainExitEffect = effStop, row.record.MainExitDirection = dirNoDir;
        return row;
      },
      MessageLimit(messages));
  if (!goOn) return;
  target_.FocusGrid();
  ClosingUpdate();
}

// Message text files picked in the dialog; every row is finished as a general-message item.
void TKindChoice::MessageTextFiles(int kind, int messages) {
  const QString filter =
      c_.services.UiText(QStringLiteral("FormEntSetcbEnt2")) + " Text File (*.mtf)|*.mtf|All files (*.*)|*.*";
  const QStringList files = c_.host.RunOpenDialog(FileDialog(filter, QStringLiteral("mtf"), c_.settings.ImageFolder));
  if (files.isEmpty()) return;
  const QString prefix = KindPrefix(kind);
  const bool goOn = AddFiles(
      files,
      [&](const QString& path, const TScheduleItem& base) {
        return MessageFileRow(path, base, kind, prefix + FileNameOf(path));
      },
      MessageLimit(messages));
  if (!goOn) return;
  target_.FocusGrid();
  ClosingUpdate();
}

// A new message text made in the message text editor.
void TKindChoice::MessageTextEditor(int kind) {
  const TEditorResult edited = c_.editors.RunMessageTextEditor(QString());
  if (!edited.loaded) {
    c_.services.WriteLog(QString(),
                         c_.services.UiText(QStringLiteral("ScheduleEditorNotOpened"))
                             .arg(c_.services.UiText(QStringLiteral("FormAdvTextCaption"))),
                         clRed);
    return;
  }
  if (!edited.applied) return;  // closed without its check button: nothing changes
  const QString name = FileNameOf(edited.currentFile);
  const int current = target_.CurrentRow();
  WriteRow(current, MessageFileRow(c_.settings.ImageFolder + "/" + name, target_.Item(current), kind,
                                   KindPrefix(kind) + name));
  target_.FocusGrid();
  ClosingUpdate();
}

void TKindChoice::MessageWithoutFile(int kind) {
  const int current = target_.CurrentRow();
  TFileRow row;
  row.record = target_.Item(current);
  FillRow(row, rules_.messageRow, TrimRight(TScheduleNames::At(c_.names.KindNames, kind)));
  row.record.MainExitEffect = effStop, row.record.MainExitDirection = dirNoDir;
  FinishMessageRow(row, kind);
  WriteRow(current, row);
  target_.FocusGrid();
  ClosingUpdate();
}

// ---------------------------------------------------------------------------------------------
// Adding rows.

bool TKindChoice::AddFiles(const QStringList& files, const TRowBuilder& build, const TFileCheck& check) {
  int placed = 0;
  for (const QString& path : files) {
    if (check && !check(placed)) return false;
    // A name typed in the dialog need not be there; it is named and the next file goes on. One
    // that is there but is no plain file is for the kind's reader to refuse as unreadable.
    if (!platform::ExistsNoCase(TrimRight(path))) {
      FileNotice(path, QStringLiteral("Message06"));
      continue;
    }
    const int current = target_.CurrentRow();
    const TFileRow row = build(path, placed == 0 ? target_.Item(current) : FreshScheduleItem());
    if (row.verdict == TVerdict::End) return false;
    if (row.verdict == TVerdict::Stop) break;
    if (row.verdict == TVerdict::Skip) continue;
    // Tested before the row exists: a file the board has no room for adds nothing.
    const TCountResult count = target_.CountWith(placed == 0 ? current : -1, row.record, row.fileCell);
    if (count.pages > c_.settings.LimitSchCnt) {
      c_.services.WriteLog(QString(), FileNameOf(path) + " " + c_.services.UiText(QStringLiteral("Message34")), clRed);
      CapacityNotice();
      break;
    }
    if (placed > 0 && !target_.InsertRow()) break;
    WriteRow(target_.CurrentRow(), row);
    ++placed;
  }
  return true;
}

void TKindChoice::WriteRow(int row, const TFileRow& fileRow) {
  target_.BeginRow(row);
  target_.Item(row) = fileRow.record;
  target_.SetFileCell(row, fileRow.fileCell);
  for (int f = 0; f < kCellFieldCount; ++f)
    if (fileRow.cells[size_t(f)] && target_.HasField(TCellField(f)))
      target_.SetCell(row, TCellField(f), *fileRow.cells[size_t(f)]);
  target_.EndRow(row);
}

void TKindChoice::ClosingUpdate() { target_.ShowListPages(target_.CountList()); }

// ---------------------------------------------------------------------------------------------
// Folders and notices.

QString TKindChoice::FolderOf(const QString& path) const { return QFileInfo(TrimRight(path)).absolutePath(); }

bool TKindChoice::InFolder(const QString& path, const QString& folder) const {
  // The dialog names files by absolute paths: such a file's folder is what comes before its name.
  const QString name = TrimRight(path);
  const qsizetype cut = name.lastIndexOf('/');
  const QString last = name.mid(cut + 1);
  const bool plain = QDir::isAbsolutePath(name) && cut > 0 && !last.isEmpty() && last != "." && last != "..";
  const QString own = QDir::cleanPath(plain ? name.left(cut) : FolderOf(path));
  const QString wanted = QDir::cleanPath(folder);
  return own == wanted || own.compare(wanted, Qt::CaseInsensitive) == 0;
}

// A file outside its folder gets the folder notice and the verdict; true when it was outside.
bool TKindChoice::OutsideFolder(const QString& path, const QString& folder, const QString& folderName, TVerdict verdict,
                                TFileRow& row) {
  if (InFolder(path, folder)) return false;
  FolderNotice(path, folderName);
  row.verdict = verdict;
  return true;
}

// The refused file above the folder it must lie in.
void TKindChoice::FolderNotice(const QString& path, const QString& folderName) {
  const QString text = folderName + " " + c_.services.UiText(QStringLiteral("Message39"));
  c_.services.WriteLog(QString(), FileNameOf(path) + ": " + text, clRed);
  ShowLeadNotice(c_.services, FileNameOf(path), text);
}

void TKindChoice::FileNotice(const QString& path, const QString& key) {
  const QString text = FileNameOf(path) + " " + c_.services.UiText(key);
  c_.services.WriteLog(QString(), text, clRed);
  ShowNotice(c_.services, text);
}

// A question with three answers (mrYes, mrNo, mrCancel from the first button on), as wide as its
// text and four characters.
int TKindChoice::AskThreeWay(const char* question, const char* first, const char* second, const char* third) {
  const QString text = c_.services.UiText(QLatin1String(question));
  TMessageBoxArgs box;
  box.message = "\r\n" + text + "\r\n";
  box.firstCaption = c_.services.UiText(QLatin1String(first));
  box.secondCaption = c_.services.UiText(QLatin1String(second));
  box.thirdCaption = c_.services.UiText(QLatin1String(third));
  box.buttonCount = 3;
  box.widthChars = int(text.size()) + 4;
  return c_.services.ShowMessageBox(box);
}

void TKindChoice::CapacityNotice() { ShowNotice(c_.services, c_.services.UiText(QStringLiteral("Message34"))); }
