#include "schedule/ui/ScheduleModify.h"

#include <QFile>
#include <QFileInfo>

#include "platform/FileNames.h"
#include "platform/SystemErrors.h"
#include "render/TextDataFile.h"
#include "schedule/CellValues.h"
#include "schedule/EffectCodes.h"

namespace {

bool IsMovieExt(const QString& ext) {
  return ext == ".frm" || ext == ".avi" || ext == ".mpeg" || ext == ".mpg" || ext == ".wmv";
}

void SetPair(quint8& effect, quint8& direction, quint8 e, quint8 d) {
  effect = e;
  direction = d;
}

void ClearExitPairs(TScheduleItem& item) {
  SetPair(item.MainExitEffect, item.MainExitDirection, kEffectNotUsed, kEffectNotUsed);
  SetPair(item.SplitExitEffect, item.SplitExitDirection, kEffectNotUsed, kEffectNotUsed);
}

// Layout record bytes of a text item.
constexpr quint8 kGifEditMode = 2;

}  // namespace

TScheduleModify::TScheduleModify(TAppServices& services, TScheduleEditors& editors, TScheduleGrid& grid,
                                 TSchedule& schedule, TScheduleState& state, const TScheduleSettings& settings,
                                 const TBoardGeometry& board, const TScheduleNames& names, TItemFileCache& files)
    : services_(services),
      editors_(editors),
      grid_(grid),
      schedule_(schedule),
      state_(state),
      settings_(settings),
      board_(board),
      names_(names),
      files_(files) {}

void TScheduleModify::ShowCannotRead(const QString& name) {
  ShowNotice(services_, platform::FileNamePart(name) + " " + services_.UiText("Message31"));
}

void TScheduleModify::BModifyClick() {
  TItemFileCache::TBatch batch(files_);
  int row = grid_.CurrentItem();
  QString cell = grid_.FileText(row);
  QString name = TrimRight(cell);
  QString ext = platform::LowerExt(cell);
  if (name.isEmpty()) {
    // A row shows no item when its record names a file that is not there (gone since the row was
    // shown, say): that file is named, as the editors would find it unreadable.
    const QString named = row >= 0 && row < kMaxScheduleItems ? TrimRight(ItemName(schedule_.Items[size_t(row)])) : QString();
    if (!named.isEmpty()) return ShowCannotRead(named);
    ShowNotice(services_, services_.UiText("Message37"));
    return;
  }
  // The kind tag in front of the file name: "<kind name>-<file>"; among equal names the row's own
  // kind wins.
  const int shownKind = row >= 0 && size_t(row) < schedule_.Items.size() ? schedule_.Items[size_t(row)].Kind : -1;
  int kind = FindKindByName(name, names_.KindNames, kindInfoFirst, kindMessageLast, true, shownKind);
  bool tagged = IsInfoKind(kind) || IsMeasureKind(kind);
  if (kind >= 0) name = name.mid(names_.KindNames.at(kind).size() + 1);
  // A name with a folder part ("../x.bmp") would have the editors read, rename and write files
  // outside the program's folders.
  if (!platform::IsPlainFileName(name)) {
    ShowCannotRead(name);
    return;
  }
  if (!tagged) {
    int message = FindKindByName(name, names_.KindNames, kindMessageFirst, kindMessageLast, false, shownKind);
    if (message >= 0) {
      kind = message;
      tagged = true;
    }
  }

  if (ext == ".dat" || ext == ".ani") {
    TextEditorBranch(row, name, ext);
  } else if (tagged) {
    if (kind != kindInfoFirst) PaintBranch(row, name);
  } else if (ext == ".bmp" || ext == ".jpg") {
    PaintBranch(row, name);
  } else if (IsMovieExt(ext)) {
    // movies are not edited here
  } else if (ext == ".mtf") {
    if (MessageBranch(row, name, kind) && kind < 0) TextEditorBranch(row, name, ext);
  } else if (kind < 0) {
    TextEditorBranch(row, name, ext);
  }
}

void TScheduleModify::PaintBranch(int row, QString name) {
  QString path = settings_.ImageFolder + "/" + name;
  if (!platform::ExistsNoCase(path)) {
    ShowCannotRead(name);
    return;
  }
  // The picture editor is given a name without blanks: the file, the item and the cell follow,
  // and only once the file has it.
  if (name.contains(' ')) {
    QString renamed = QString(name).replace(' ', '_');
    if (!RenamePicture(name, renamed)) return;
    SetNameField(schedule_.Items[size_t(row)].FileName, renamed);
    grid_.SetFileCell(row, renamed);
    name = renamed;
  }
  editors_.RunPaint(settings_.ImageFolder + "/" + name);
  state_.ScheduleSaved = false;
}

bool TScheduleModify::RenamePicture(const QString& name, const QString& renamed) {
  const QString target = settings_.ImageFolder + "/" + renamed;
  QString why;
  // Another picture of that name is never replaced, nor one that differs only in its letters.
  if (platform::ExistsNoCase(target)) {
    why = services_.UiText("ScheduleRenameTaken");
  } else {
    QFile file(platform::FindPathNoCase(settings_.ImageFolder + "/" + name));
    if (file.rename(target)) return true;
    why = platform::FileErrorText(file);
  }
  const QString text = services_.UiText("ScheduleRenameRefused").arg(name, renamed, why);
  services_.WriteLog(QString(), text, clRed);
  ShowNotice(services_, text, clRed);
  return false;
}

bool TScheduleModify::MessageBranch(int row, const QString& name, int kind) {
  TEditorResult edited = editors_.RunMessageTextEditor(settings_.ImageFolder + "/" + name);
  if (!edited.loaded) {
    ShowCannotRead(name);
    return false;
  }
  if (!edited.applied) return true;
  QString newName = platform::FileNamePart(edited.currentFile);
  // The file cell names the item under its kind: its text gives the record's kind and name.
  const QString fileCell =
      TrimRight(TScheduleNames::At(names_.KindNames, kind < 0 ? 0 : kind)) + "-" + TrimRight(newName);
  QByteArray record;
  if (!ReadDatLayoutRecord(settings_.ImageFolder + "/" + newName, &record)) {
    grid_.SetFileCell(row, fileCell);
    ShowCannotRead(newName);
    return true;
  }
  TScheduleItem& item = schedule_.Items[size_t(row)];
  ClearExitPairs(item);
  const render::TTextLayoutRecord message = render::TTextLayoutRecord::Parse(record);
  SetPair(item.MainEntryEffect, item.MainEntryDirection, message.EntryEffect, message.EntryDirection);
  SetPair(item.MainExitEffect, item.MainExitDirection, message.ExitEffect, message.ExitDirection);
  // The speed and hold time the file's presets name; an index the picker does not have, or a
  // preset that names no number, leaves the value as it was.
  const QString speed = TScheduleNames::At(names_.SpeedTexts, message.SpeedIndex);
  const QString hold = TScheduleNames::At(names_.HoldTimeTexts, message.HoldTimeIndex);
  if (!speed.isEmpty()) item.Speed = SpeedOfText(speed, names_).value_or(qint32{item.Speed});
  if (!hold.isEmpty()) item.HoldTime = HoldOfText(hold, names_).value_or(qint32{item.HoldTime});
  grid_.SetFileCell(row, fileCell);
  state_.ScheduleSaved = false;
  return true;
}

void TScheduleModify::TextEditorBranch(int row, const QString& name, const QString& ext) {
  QString folder = ext == ".ani" ? settings_.VideoFolder : settings_.ImageFolder;
  TEditorResult edited = editors_.RunTextEditor(folder + "/" + name);
  if (!edited.loaded) {
    ShowCannotRead(name);
    return;
  }
  if (!edited.applied) return;
  files_.Invalidate();  // the editor has written files
  QString newName = platform::FileNamePart(edited.currentFile);
  QString newPath = (edited.gifEdit ? settings_.VideoFolder : settings_.ImageFolder) + "/" + newName;
  QByteArray layout;
  bool read = edited.gifEdit ? ReadAniLayoutRecord(newPath, &layout) : ReadDatLayoutRecord(newPath, &layout);
  if (!read) {
    ShowCannotRead(newName);
    return;
  }
  bool animation = render::TTextLayoutRecord::Parse(layout).EditMode == kGifEditMode;
  int pages = LayoutRecordPages(layout);
  qint64 ownMovie = animation ? MoviePages(QFileInfo(platform::FindPathNoCase(newPath)).size(), board_.ModuleWidth,
                                           board_.ModuleHeight)
                              : 0;
  TCountResult others = grid_.Capacity().CountSchedulePages();
  schedule_.MoviePageCount = int(ownMovie + others.moviePages);
  if (pages + others.pages >= settings_.LimitSchCnt) {
    ShowNotice(services_, services_.UiText("Message34"));
    return;
  }
  schedule_.ListPageCount = pages + others.pages;
  TScheduleItem& item = schedule_.Items[size_t(row)];
  ClearExitPairs(item);
  item.BackgroundNumber = 0;
  item.Reserved2 = 0;
  item.Kind = animation ? kindMovie : kindPicture;
  SetNameField(item.FileName, TrimRight(newName));
  ApplyTextDefaults(row, layout, animation);
  grid_.SetFileCell(row, TrimRight(newName));
}

// The values the row's cells get go in after the fields the layout sets: a cell the layout shows
// (the main exit pair of the widest layout) has the last word, as on the screen.
void TScheduleModify::ApplyTextDefaults(int row, const QByteArray& layout, bool animation) {
  std::vector<std::pair<int, qint32>> cells;
  auto set = [&cells](int column, std::optional<qint32> value) {
    if (value) cells.emplace_back(column, *value);
  };
  TScheduleItem& item = schedule_.Items[size_t(row)];
  const qint32 notUsed = kEffectNotUsed;
  if (animation) {
    set(colEffect, notUsed);
    set(colDirection, notUsed);
    set(colSpeed, 0);
    set(colHold, 0);
  } else {
    set(colEffect, effStop);
    set(colDirection, dirNoDir);
    set(colSpeed, SpeedOfText(settings_.DefaultSpeedText, names_));
    set(colHold, HoldOfText(settings_.DefaultHoldText, names_));
  }
  ClearExitPairs(item);

  const render::TTextLayoutRecord read = render::TTextLayoutRecord::Parse(layout);
  int screenKind = read.FormKind;
  const TGridColumns& columns = grid_.Columns();
  if (columns.HasSplit()) {
    if (screenKind > 0) {
      set(colSplitEffect, effStop);
      set(colSplitDirection, dirNoDir);
      SetPair(item.SplitEntryEffect, item.SplitEntryDirection, 0, 0);
      SetPair(item.SplitExitEffect, item.SplitExitDirection, 0, 0);
    } else {
      set(colSplitEffect, notUsed);
      set(colSplitDirection, notUsed);
      if (columns.HasMainExit()) SetPair(item.SplitEntryEffect, item.SplitEntryDirection, kEffectNotUsed, kEffectNotUsed);
    }
  }
  if (columns.HasMainExit()) {
    set(colExitEffect, effStop);
    set(colExitDirection, dirNoDir);
  }
  if (columns.background) set(columns.BackgroundColumn(), 0);

  // Pages taller than the board scroll up; wider ones shift left, and neither waits.
  if (read.HeightMultiple > 1) {
    SetPair(item.MainExitEffect, item.MainExitDirection, effShift, dirUpDown);
    set(colHold, 0);
  }
  if (read.WidthMultiple > 1) {
    if (screenKind == 0) {
      set(colEffect, effShift);
      set(colDirection, dirLeft);
      SetPair(item.MainExitEffect, item.MainExitDirection, effShift, dirLeft);
    } else {
      if (columns.HasSplit()) {
        set(colSplitEffect, effShift);
        set(colSplitDirection, dirLeft);
      }
      SetPair(item.SplitExitEffect, item.SplitExitDirection, effShift, dirLeft);
    }
    set(colHold, 0);
  }
  for (const auto& [column, value] : cells) grid_.SetColumnValue(item, column, value);
}
