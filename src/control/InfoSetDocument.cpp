/*
 * Holds the working state of the info set window and moves it between three places: edits_ with
 * what is shown, fields_ with the main window's values, and record_ with the contents of the
 * setting file. Loading runs from the file into record_, then fields_, then edits_; saving takes
 * edits_ into record_ and writes that. StoreRecord works on the active set's lines, so the active
 * set and its listed type decide which block an edit lands in. A name too long for the file raises
 * storeRefused_, which makes a save report failure. A file that exists but gave nothing is
 * remembered in heldPath_ and is not overwritten while the edits equal heldState_.
 */
#include "control/InfoSetDocument.h"

#include <QFileInfo>

#include <algorithm>

#include "appcore/TextNumbers.h"
#include "platform/FileNames.h"
#include "platform/StoredFile.h"
#include "platform/TextTrim.h"
#include "schedule/ScheduleCodes.h"

namespace {

QString Trimmed(const QString& text) { return ::TrimRight(text); }

// A name into a main window's field, unless the setting file cannot hold it: the save refuses
// that name with its box, and the field (with the settings file behind it) keeps the name it had.
void StoreNameThatFits(QString& field, const QString& name) {
  if (!InfoNameTooLong(name)) field = name;
}

// The separators keep neighbouring values apart: without them 1, 23 and 12, 3 would give the same
// bytes and a change could go unnoticed. Texts end in a zero byte for the same reason.
void AppendNumber(QByteArray& state, int value) { state += QByteArray::number(value) + ','; }
void AppendText(QByteArray& state, const QString& text) { state += text.toUtf8() + '\0'; }

}  // namespace

TInfoSetDocument::TInfoSetDocument(TAppServices& services, TInfoSetFields fields, TInfoSetFolders folders)
    : services_(services), fields_(fields), folders_(std::move(folders)) {}

// An empty name still leaves the folder with a slash at its end.
QString TInfoSetDocument::ProgramPath(const QString& folder, const QString& name) const { return folder + "/" + name; }

void TInfoSetDocument::LogLine(const QString& text) { services_.WriteLog(QString(), text, clRed); }

void TInfoSetDocument::SaySaveFailed(const QString& text) {
  LogLine(text);
  ShowNotice(services_, text, clRed);
}

// ---- opening -------------------------------------------------------------------------------------

void TInfoSetDocument::Open(const QDate& today) {
  settingFileMissing_ = false;
  // Zero in the year, month or day means not set, and today's part is stored in the field itself.
  // Values out of range are treated differently: the edit shows 1 and the field keeps what it had.
  if (fields_.DDayYear == 0) fields_.DDayYear = today.year();
  firstYear_ = fields_.DDayYear - 10;
  edits_.DDayYear = QString::number(fields_.DDayYear);
  if (fields_.DDayMonth == 0) fields_.DDayMonth = today.month();
  edits_.DDayMonth = QString::number(fields_.DDayMonth >= 1 && fields_.DDayMonth <= 12 ? fields_.DDayMonth : 1);
  dayCount_ = DaysInMonth(fields_.DDayMonth, fields_.DDayYear);
  if (fields_.DDayDay == 0) fields_.DDayDay = today.day();
  edits_.DDayDay = QString::number(fields_.DDayDay >= 1 && fields_.DDayDay <= dayCount_ ? fields_.DDayDay : 1);

  const TTimeSetSettings& t = fields_.TimeSet;
  // The edits are filled from the fields first, so the window has something to show if the file
  // gives nothing. A file that loads replaces most of this.
  ShowAnalogChoices();
  ShowFields();
  edits_.AnalogFile = ProgramPath(folders_.Video, platform::FileNamePart(t.AnalogFileName));
  edits_.BackgroundFile2 = ProgramPath(folders_.Image, platform::FileNamePart(t.BGImageFileName2));
  edits_.BackgroundFile3 = ProgramPath(folders_.Image, platform::FileNamePart(t.BGImageFileName32));
  // Only 1 and 2 are taken as they are; any other TimeType shows the first set.
  edits_.ActiveSet = t.TimeType == 1 ? 1 : t.TimeType == 2 ? 2 : 0;
  // Must come before Load: ApplyRecord asks ListedType, which reads these edits, for the type
  // block to take each set's lines from.
  for (int s = 0; s < kInfoSets; ++s) edits_.Sets[size_t(s)].InforType = t.InfoSets[size_t(s)].InforType;

  // Starts from an empty record, so nothing of an earlier opening shows through when the file
  // cannot be read.
  record_ = TInfoSettings{};
  settingFileMissing_ = false;
  Load(fields_.LastInfoPathFile);
  // Defaults are written to disk only when the file is missing. A damaged or unreadable file is
  // left in its place.
  if (settingFileMissing_) DefaultSettings();
  // A file that gave nothing: the types start from their defaults, in memory only.
  if (!heldPath_.isEmpty()) record_ = DefaultInfoSettings();
  // TypeChosen needs to know which type the shown lines belong to once the list has already moved
  // on.
  for (int s = 0; s < kInfoSets; ++s) shownType_[size_t(s)] = ListedType(s);
}

// Writes the default record directly, with store false, because StoreRecord would put the current
// edits over it. Reading the file back then fills fields and edits by the same path as any other
// file.
void TInfoSetDocument::DefaultSettings() {
  record_ = DefaultInfoSettings();
  if (Write(fields_.LastInfoPathFile, false) == TWrite::Written) StoreBackgroundPaths();
  Load(fields_.LastInfoPathFile);
}

// ---- the D-Day date ------------------------------------------------------------------------------

void TInfoSetDocument::SetDDayYear(const QString& text) {
  edits_.DDayYear = text;
  if (NumberOr(edits_.DDayMonth, 0) == 2) KeepDDayDay();  // only February depends on the year
}

void TInfoSetDocument::SetDDayMonth(const QString& text) {
  // A new month can change the day count in any year, so the day is checked every time.
  edits_.DDayMonth = text;
  KeepDDayDay();
}

void TInfoSetDocument::KeepDDayDay() {
  dayCount_ = DaysInMonth(NumberOr(edits_.DDayMonth, 0), NumberOr(edits_.DDayYear, fields_.DDayYear));
  const int day = NumberOr(edits_.DDayDay, 0);
  // A day that no longer fits goes to 1, not to the month's last day: 31 with the month changed to
  // April becomes 1. The text comparison also resets forms such as "05", so the edit holds a plain
  // number without leading zeros.
  if (day < 1 || day > dayCount_ || QString::number(day) != edits_.DDayDay) edits_.DDayDay = QStringLiteral("1");
}

// Text that is not a number falls back to today's part if a date is given, otherwise to
// fallbackYear, month 1 and day 1.
void TInfoSetDocument::StoreDDay(int fallbackYear, const QDate* today) {
  fields_.DDayYear = NumberOr(edits_.DDayYear, today ? today->year() : fallbackYear);
  fields_.DDayMonth = NumberOr(edits_.DDayMonth, today ? today->month() : 1);
  fields_.DDayDay = NumberOr(edits_.DDayDay, today ? today->day() : 1);
}

// ---- lines and fields -----------------------------------------------------------------------------

int TInfoSetDocument::ListedType(int set) const {
  // -1 stands for no usable type, whether the set is out of range or its type is not in the list.
  // Callers pass it on unchecked, so record_.Type and LoadFieldsFromType have to cope with it.
  if (set < 0 || set >= kInfoSets) return -1;
  const int t = edits_.Sets[size_t(set)].InforType;
  return t >= 0 && t < kInfoListedTypes ? t : -1;
}

QString TInfoSetDocument::TypeCaption(int set, int type) const { return InfoTypeSummary(record_, set, type); }

void TInfoSetDocument::ClickLine(int set, int line) {
  // Only a click on the first line has an effect: it unticks the set's other lines. The first
  // line's own tick is not touched here.
  if (line != 0 || set < 0 || set >= kInfoSets) return;
  for (int next = 1; next < kInfoLines; ++next) edits_.Sets[size_t(set)].Lines[size_t(next)].Enabled = false;
}

// Every line ticked and shown from the fields (a place below 0 shows the first entry).
void TInfoSetDocument::ShowFields() {
  for (int s = 0; s < kInfoSets; ++s)
    for (int l = 0; l < kInfoLines; ++l) {
      const TInfoLine& field = fields_.TimeSet.InfoSets[size_t(s)].Lines[size_t(l)];
      TInfoLine& shown = edits_.Sets[size_t(s)].Lines[size_t(l)];
      // The copy has to come first, since it would otherwise undo the tick and the two lower
      // limits. The fields keep their own values: a place of -1 shows as 0 but stays -1 there.
      shown = field;
      shown.Enabled = true;
      shown.XPos = std::max(field.XPos, 0);
      shown.YPos = std::max(field.YPos, 0);
    }
}

void TInfoSetDocument::ShowAnalogChoices() {
  const auto& sets = fields_.TimeSet.InfoSets;
  for (int s = 0; s < kInfoSets; ++s) {
    edits_.Sets[size_t(s)].Analog = sets[size_t(s)].Analog;
    edits_.Sets[size_t(s)].AnalogXPos = sets[size_t(s)].AnalogXPos;
  }
  // A vertical place is carried for the first set only. CopyAnalogChoices and the record follow
  // the same rule.
  edits_.Sets[0].AnalogYPos = sets[0].AnalogYPos;
}

// Writes into the format it is given, so FormatToSend can fill its copy without touching the main
// window's analog choices.
void TInfoSetDocument::CopyAnalogChoices(TTimeSetSettings& t) const {
  for (int s = 0; s < kInfoSets; ++s) {
    t.InfoSets[size_t(s)].Analog = edits_.Sets[size_t(s)].Analog;
    t.InfoSets[size_t(s)].AnalogXPos = edits_.Sets[size_t(s)].AnalogXPos;
  }
  t.InfoSets[0].AnalogYPos = edits_.Sets[0].AnalogYPos;
}

// The tick is copied for every line. With tickedOnly the rest of an unticked line stays as it was
// in the fields; without withCounts the slot counts stay too. The preview takes all lines, the
// send takes ticked lines without counts, and Close takes ticked lines with counts.
void TInfoSetDocument::CopyLinesToFields(bool tickedOnly, bool withCounts) {
  for (int s = 0; s < kInfoSets; ++s)
    for (int l = 0; l < kInfoLines; ++l) {
      const TInfoLine& shown = edits_.Sets[size_t(s)].Lines[size_t(l)];
      TInfoLine& line = fields_.TimeSet.InfoSets[size_t(s)].Lines[size_t(l)];
      line.Enabled = shown.Enabled;
      if (tickedOnly && !shown.Enabled) continue;
      line.Font = shown.Font;
      line.XPos = shown.XPos;
      line.YPos = shown.YPos;
      for (int k = 0; k < kInfoSlots; ++k) {
        TInfoField& f = line.Fields[size_t(k)];
        f.Color = shown.Fields[size_t(k)].Color;
        f.Code = shown.Fields[size_t(k)].Code;
        if (withCounts) f.Count = shown.Fields[size_t(k)].Count;
      }
    }
}

// Each name is judged on its own: one that is too long leaves its field alone while the other is
// still stored.
void TInfoSetDocument::StoreBackgroundPaths() {
  StoreNameThatFits(fields_.TimeSet.BGImageFileName2, Trimmed(edits_.BackgroundFile2));
  StoreNameThatFits(fields_.TimeSet.BGImageFileName32, Trimmed(edits_.BackgroundFile3));
}

// ---- the record -----------------------------------------------------------------------------------

void TInfoSetDocument::ApplyRecord() {
  // Moves the record into the main window's fields. The file has one flag per set, so all lines of
  // a set go on or off together, and a set that is off keeps its previous line contents.
  TTimeSetSettings& t = fields_.TimeSet;
  for (int s = 0; s < kInfoSets; ++s) {
    TInfoSet& set = t.InfoSets[size_t(s)];
    const bool on = record_.LineFlag[size_t(s)] != 0;
    for (TInfoLine& line : set.Lines) line.Enabled = on;
    // The type comes from edits_, not from the record, so the listed types must be set before a
    // file is applied.
    if (on) LoadFieldsFromType(record_, s, ListedType(s), set);
    set.Analog = record_.AnalogKind[size_t(s)];
    set.AnalogXPos = record_.AnalogX[size_t(s)];
  }
  t.InfoSets[0].AnalogYPos = record_.AnalogY[0];
  // Only the file name is taken from the record and placed under the program's video folder, so a
  // path from elsewhere still leads there. The background names are stored as the record has them.
  t.AnalogFileName = ProgramPath(folders_.Video, platform::FileNamePart(record_.AnalogFile));
  t.BGImageFileName2 = record_.BackgroundFile2;
  t.BGImageFileName32 = record_.BackgroundFile3;
}

bool TInfoSetDocument::StoreRecord() {
  // A name too long for its field stops the save before anything is stored, so neither the
  // record, the file nor the main window's fields take half of the edits.
  for (const QString* name : {&edits_.AnalogFile, &edits_.BackgroundFile2, &edits_.BackgroundFile3})
    if (InfoNameTooLong(Trimmed(*name))) {
      ShowNotice(services_, services_.UiText("Message38"));
      // Tells a refused name from a file that could not be written: Finish and TypeChosen both
      // read this flag, and the public saves clear it before they start.
      storeRefused_ = true;
      return false;
    }
  TTimeSetSettings& t = fields_.TimeSet;
  t.AnalogFileName = Trimmed(edits_.AnalogFile);
  CopyAnalogChoices(t);
  // The analog choices of all sets are stored, while the lines below are stored for the active set
  // alone.
  for (int s = 0; s < kInfoSets; ++s) {
    record_.AnalogKind[size_t(s)] = t.InfoSets[size_t(s)].Analog;
    record_.AnalogX[size_t(s)] = t.InfoSets[size_t(s)].AnalogXPos;
  }
  record_.AnalogY[0] = t.InfoSets[0].AnalogYPos;
  StoreBackgroundPaths();
  record_.AnalogFile = Trimmed(t.AnalogFileName);
  record_.BackgroundFile2 = Trimmed(t.BGImageFileName2);
  record_.BackgroundFile3 = Trimmed(t.BGImageFileName32);
  const int s = std::clamp(edits_.ActiveSet, 0, kInfoSets - 1);
  // Null when the set has no listed type. The lines then have no block to go to, and only the flag
  // below is stored.
  TInfoTypeBlock* type = record_.Type(s, ListedType(s));
  bool anyTicked = false;
  for (int l = 0; l < kInfoLines; ++l) {
    const TInfoLine& shown = edits_.Sets[size_t(s)].Lines[size_t(l)];
    anyTicked = anyTicked || shown.Enabled;
    // An unticked line is skipped, so the record keeps what it held for that line. The tick is
    // counted before this test, because the flag needs it even without a type block.
    if (!shown.Enabled || !type) continue;
    const auto li = size_t(l);
    type->LineFont[li] = shown.Font;
    type->LineX[li] = shown.XPos;
    type->LineY[li] = shown.YPos;
    for (int k = 0; k < kInfoSlots; ++k) {
      const TInfoField& f = shown.Fields[size_t(k)];
      type->SlotColor[li][size_t(k)] = f.Color;
      type->SlotCode[li][size_t(k)] = f.Code;
      type->SlotCount[li][size_t(k)] = f.Count;
    }
  }
  // One flag for four line boxes: the set's lines are on while any of them is.
  record_.LineFlag[size_t(s)] = anyTicked ? 1 : 0;
  return true;
}

// ---- the setting file -----------------------------------------------------------------------------

bool TInfoSetDocument::Load(const QString& path) {
  int damagedAt = -1;
  const TInfoFileRead read = ReadInfoSettingsFile(path, record_, &damagedAt);
  // Only noted here: Open decides whether a missing file is to be created with defaults.
  if (read == TInfoFileRead::Missing) settingFileMissing_ = true;
  // A file that is there but gives nothing is named, and held: see Write.
  if (read == TInfoFileRead::Damaged) LogLine(services_.UiText("ControlInfoFileDamaged").arg(path).arg(damagedAt));
  if (read == TInfoFileRead::Unreadable) LogLine(services_.UiText("ControlInfoFileUnreadable").arg(path));
  // Remembers the path so that Write can recognise it. The record is applied only after a full
  // load, so a bad file leaves the fields and edits as they were.
  if (read == TInfoFileRead::Damaged || read == TInfoFileRead::Unreadable) heldPath_ = path;
  if (read != TInfoFileRead::Loaded) return false;
  // The fields are filled first, because the edits below are taken from them. ShowFields ticks
  // every line again, even those of a set whose flag is off.
  ApplyRecord();
  const TTimeSetSettings& t = fields_.TimeSet;
  ShowAnalogChoices();
  edits_.AnalogFile = Trimmed(t.AnalogFileName);
  edits_.BackgroundFile2 = ProgramPath(folders_.Image, platform::FileNamePart(t.BGImageFileName2));
  edits_.BackgroundFile3 = ProgramPath(folders_.Image, platform::FileNamePart(t.BGImageFileName32));
  ShowFields();
  return true;
}

void TInfoSetDocument::OpenFile(const QString& path) {
  // The result is not tested: the chosen path becomes the current file even if it gave nothing,
  // and later saves go there.
  Load(path);
  // Set before the hold is taken, because EditState includes this path; the other way round the
  // snapshot would already differ at the next save.
  fields_.LastInfoPathFile = path;
  HoldUnusableFile();
}

// A snapshot for comparison only, made of the record, the edits and the current file's path. A new
// edit has to be added here as well, or changing it alone would not release a held file.
QByteArray TInfoSetDocument::EditState() const {
  QByteArray state = SerializeInfoSettings(record_);
  for (const TInfoSet& set : edits_.Sets) {
    for (int v : {set.InforType, set.Analog, set.AnalogXPos, set.AnalogYPos}) AppendNumber(state, v);
    for (const TInfoLine& line : set.Lines) {
      for (int v : {int(line.Enabled), line.Font, line.XPos, line.YPos}) AppendNumber(state, v);
      for (const TInfoField& f : line.Fields)
        for (int v : {f.Code, f.Color, f.Count}) AppendNumber(state, v);
    }
  }
  for (const QString& text : {edits_.AnalogFile, edits_.BackgroundFile2, edits_.BackgroundFile3, edits_.DDayYear,
                              edits_.DDayMonth, edits_.DDayDay, fields_.LastInfoPathFile})
    AppendText(state, text);
  AppendNumber(state, edits_.ActiveSet);
  AppendNumber(state, edits_.SignChoice);
  return state;
}

void TInfoSetDocument::HoldUnusableFile() {
  // Call this once the edits have settled, since any later difference counts as the operator's
  // change and lets the file be replaced.
  if (!heldPath_.isEmpty()) heldState_ = EditState();
}

TInfoSetDocument::TWrite TInfoSetDocument::Write(const QString& path, bool store) {
  // A file that is there but cannot be read is never replaced. One that was damaged when it was
  // loaded stays while nothing was changed: the window's saves (Close among them) put no defaults
  // in the place of what the operator may still want to look at.
  if (platform::StoredFileUnreadable(path)) {
    SaySaveFailed(services_.UiText("ControlInfoFileNotReplaced").arg(path));
    return TWrite::Failed;
  }
  // Kept is not a failure: Save tests for Failed alone, so the window can still close over a held
  // file.
  if (path == heldPath_ && EditState() == heldState_) return TWrite::Kept;
  // With store false the record is written as it stands; DefaultSettings depends on that.
  if (store && !StoreRecord()) return TWrite::Failed;  // the box is shown
  QString why;
  if (!WriteInfoSettingsFile(path, record_, &why)) {
    SaySaveFailed(services_.UiText("ControlInfoFileNotSaved").arg(why));
    return TWrite::Failed;
  }
  // The file now holds good data, so the hold ends and later saves write without comparing.
  if (path == heldPath_) heldPath_.clear();
  return TWrite::Written;
}

bool TInfoSetDocument::Finish(bool saved) {
  // Needs storeRefused_ cleared before the write it reports on. After a refusal nothing more is
  // stored, but after a failed file write the background names still go to the fields.
  if (storeRefused_) return false;
  StoreBackgroundPaths();
  return saved;
}

bool TInfoSetDocument::Save() {
  storeRefused_ = false;
  return Finish(Write(fields_.LastInfoPathFile, true) != TWrite::Failed);
}

// Replaces only the last suffix, or adds one: "week" and "week.txt" both become "week.isf", and
// "a.b.txt" becomes "a.b.isf".
QString TInfoSetDocument::SettingFileName(const QString& chosen) {
  const QFileInfo info(chosen);
  if (info.suffix().isEmpty()) return info.path() + "/" + info.fileName() + ".isf";
  return info.path() + "/" + info.completeBaseName() + ".isf";
}

bool TInfoSetDocument::SaveAs(const QString& chosen) {
  storeRefused_ = false;
  // An empty choice writes no file and keeps the current path, yet still goes through Finish and
  // returns true.
  if (!chosen.isEmpty()) {
    const QString path = SettingFileName(chosen);
    // The current file becomes the new one only once it is written.
    if (Write(path, true) == TWrite::Failed) return false;
    fields_.LastInfoPathFile = path;
  }
  return Finish(true);
}

void TInfoSetDocument::Clear() {
  const int s = std::clamp(edits_.ActiveSet, 0, kInfoSets - 1);
  TInfoSet& set = edits_.Sets[size_t(s)];
  // An unset type of -1 is taken as type 0, so Clear has a block to empty even when nothing is
  // chosen in the list.
  if (TInfoTypeBlock* type = record_.Type(s, std::max(set.InforType, 0))) *type = TInfoTypeBlock{};
  // The flag must be on before ApplyRecord below, which reads the emptied block into the fields
  // only for a set that is on.
  record_.LineFlag[size_t(s)] = 1;
  for (TInfoLine& line : set.Lines) {  // the ticks stay
    line.Font = 2;
    line.XPos = line.YPos = 0;
    line.Fields.fill(TInfoField{});
  }
  // The shown lines were emptied by hand above, because ShowFields would tick them all again.
  // Nothing is written to disk here; that waits for the next save.
  ApplyRecord();
  ShowAnalogChoices();
  // One name serves the start-up default and Clear, whatever case the file system keeps.
  fields_.LastInfoPathFile = folders_.Sys + "/Default.isf";
  edits_.BackgroundFile2.clear();
  edits_.BackgroundFile3.clear();
}

void TInfoSetDocument::InitialValues() {
  const int s = std::clamp(edits_.ActiveSet, 0, kInfoSets - 1);
  // Every type block of the active set is emptied before the preset codes go in; the other order
  // would wipe them. The pointer is not tested, so Type must know all indexes below kInfoTypes.
  for (int t = 0; t < kInfoTypes; ++t) *record_.Type(s, t) = TInfoTypeBlock{};
  SetPresetTypeCodes(record_, s);
  TInfoSet& set = fields_.TimeSet.InfoSets[size_t(s)];
  for (int l = 0; l < kInfoLines; ++l) {
    TInfoLine& line = set.Lines[size_t(l)];
    // The first two lines get font 2 and the rest font 0; only the second line starts at height 4.
    // The same values go into each listed type's block, so changing the type later finds them
    // there.
    line.Font = l < 2 ? 2 : 0;
    line.XPos = 0;
    line.YPos = l == 1 ? 4 : 0;
    for (int t = 0; t < kInfoListedTypes; ++t) {
      TInfoTypeBlock* type = record_.Type(s, t);
      type->LineFont[size_t(l)] = line.Font;
      type->LineX[size_t(l)] = line.XPos;
      type->LineY[size_t(l)] = line.YPos;
    }
  }
  // The slots of the chosen type; without one the working slots stay.
  if (const TInfoTypeBlock* type = record_.Type(s, ListedType(s)))
    for (int l = 0; l < kInfoLines; ++l)
      for (int k = 0; k < kInfoSlots; ++k)
        set.Lines[size_t(l)].Fields[size_t(k)] = {type->SlotCode[size_t(l)][size_t(k)],
                                                  type->SlotColor[size_t(l)][size_t(k)],
                                                  type->SlotCount[size_t(l)][size_t(k)]};
  // Shows all sets from the fields with every line ticked, not just the set that was reset.
  ShowFields();
}

// ---- types ----------------------------------------------------------------------------------------

void TInfoSetDocument::TypeChanged() {
  const int s = std::clamp(edits_.ActiveSet, 0, kInfoSets - 1);
  const int t = ListedType(s);
  // A set without a listed type keeps its working values.
  LoadFieldsFromType(record_, s, t, fields_.TimeSet.InfoSets[size_t(s)]);
  // Records which type the shown lines now belong to; TypeChosen uses it as the type being left.
  shownType_[size_t(s)] = t;
  ShowFields();
}

// Call this after the list has changed but before the new type is loaded. The save stores the
// active set's lines, so the set given should be the active one. True means there is a new type to
// show.
bool TInfoSetDocument::TypeChosen(int set) {
  if (set < 0 || set >= kInfoSets) return false;
  // The edits of the type being left are saved before the new one is shown. A store refused
  // (a name too long) kept none of them: the list goes back to that type, so they stay shown.
  int& listed = edits_.Sets[size_t(set)].InforType;
  const int chosen = listed;
  const int left = shownType_[size_t(set)];
  // The list is put back for the moment of the save, because StoreRecord finds its block through
  // ListedType and would otherwise store the old lines under the new type.
  listed = left;
  // The return value is not used: a file that could not be written does not hold back the change
  // of type, only a refused name does.
  Save();
  if (storeRefused_) return false;
  listed = chosen;
  return chosen != left;
}

// ---- pickers --------------------------------------------------------------------------------------

void TInfoSetDocument::ChooseAnalogFile(const QString& path) {
  edits_.AnalogFile = path;
  // The edit shows the chosen path even when it is too long. The field then keeps its old name,
  // and the box appears at the next save.
  StoreNameThatFits(fields_.TimeSet.AnalogFileName, path);
}

void TInfoSetDocument::ChooseBackground(int set, const QString& path) {
  // Set 1 takes the first of the two backgrounds and any other value takes the second, so callers
  // should ask only for sets that have one.
  const bool second = set == 1;
  (second ? edits_.BackgroundFile2 : edits_.BackgroundFile3) = path;
  // The field gets the file's name under the program's image folder, while the edit shows the path
  // as chosen.
  StoreNameThatFits(second ? fields_.TimeSet.BGImageFileName2 : fields_.TimeSet.BGImageFileName32,
                    ProgramPath(folders_.Image, platform::FileNamePart(path)));
}

QString TInfoSetDocument::AnalogProposal() const {
  const QString name = platform::FileNamePart(fields_.TimeSet.AnalogFileName);
  // A single blank counts as no name too; the proposal is then the folder itself.
  return name.isEmpty() || name == " " ? folders_.Video : folders_.Video + "/" + name;
}

// ---- the preview, the send and OK -------------------------------------------------------------------

void TInfoSetDocument::StoreForPreview() {
  fields_.TimeSet.TimeType = std::clamp(edits_.ActiveSet, 0, kInfoSets - 1);
  // Unticked lines are copied in full as well, counts included, so the preview works from
  // everything the window shows.
  CopyLinesToFields(false, true);
  CopyAnalogChoices(fields_.TimeSet);
  StoreDDay(2010, nullptr);
  StoreBackgroundPaths();
}

TTimeSetSettings TInfoSetDocument::FormatToSend() {
  // The ticked lines also reach the main window's fields here, but without their counts. The
  // analog choices and analog file go into the returned copy alone.
  CopyLinesToFields(true, false);
  TTimeSetSettings format = fields_.TimeSet;
  CopyAnalogChoices(format);
  format.AnalogFileName = Trimmed(edits_.AnalogFile);
  StoreBackgroundPaths();
  return format;
}

void TInfoSetDocument::StoreTail(const QDate& today) {
  TTimeSetSettings& t = fields_.TimeSet;
  t.TimeType = std::clamp(edits_.ActiveSet, 0, kInfoSets - 1);
  for (int s = 0; s < kInfoSets; ++s) t.InfoSets[size_t(s)].InforType = edits_.Sets[size_t(s)].InforType;
  CopyAnalogChoices(t);
  // The fallback year of 0 is never used, because today is given.
  StoreDDay(0, &today);
}

bool TInfoSetDocument::Close(const QDate& today) {
  // Lines reach the fields before the save, whether or not it then succeeds.
  CopyLinesToFields(true, true);
  // A save that failed keeps the window open with its edits; a refused name is stored nowhere.
  if (!Save()) return false;
  // Only after a save that went through, so the active set, the types and the D-Day date stay
  // unchanged in the fields while the window remains open.
  StoreTail(today);
  StoreBackgroundPaths();
  fields_.TimeSet.AnalogFileName = Trimmed(edits_.AnalogFile);
  return true;
}
