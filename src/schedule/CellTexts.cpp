// A record's values as the grids show them, and the kind names in their content cells.
#include "schedule/CellTexts.h"

#include "platform/FileNames.h"
#include "schedule/EffectCodes.h"
#include "schedule/ScheduleCapacity.h"
#include "schedule/ScheduleCodes.h"
#include "schedule/ScheduleFiles.h"

namespace {

// Stands in a cell for a value that has no text of its own. CellValues.cpp compares cells with its
// own constant of the same text and then keeps the stored value, so the two must change together.
const QString kOutOfRange = QStringLiteral("XXXX");

// The comparison is case-sensitive, so ext must come in lower case and with its dot.
bool IsPlayerMovieExt(const QString& ext) { return ext == ".avi" || ext == ".mpg" || ext == ".mpeg" || ext == ".wmv"; }

}  // namespace

// FormWidth is clamped to 1 to 3: a setting of 0 gives the 6-column grid and a setting of 7 the
// 10-column one, before the background column is added.
TGridColumns TGridColumns::From(const TScheduleSettings& settings) {
  TGridColumns columns;
  columns.formWidth = qBound(1, settings.FormWidth, 3);
  columns.background = settings.BackgroundColumn;
  return columns;
}

int FindKindByName(const QString& text, const QStringList& kindNames, int first, int last, bool withDash,
                   int shownKind) {
  int found = -1;
  qsizetype longest = -1;
  for (int kind = first; kind <= last && kind < kindNames.size(); ++kind) {
    const QString& name = kindNames.at(kind);
    // An empty name is a prefix of every text, so without this skip it could claim any cell when
    // withDash is false.
    if (name.isEmpty()) continue;
    QString prefix = withDash ? name + "-" : name;
    // A longer prefix replaces the match; one of equal length does so only for shownKind,
    // otherwise the lowest kind stays. Without the dash, "Message07-x" begins with both "Message"
    // and "Message07", and 9 characters beat 7.
    if (text.startsWith(prefix) && (prefix.size() > longest || (prefix.size() == longest && kind == shownKind))) {
      found = kind;
      longest = prefix.size();
    }
  }
  return found;
}

QString KindNameInForce(const QString& name, int kind, const QStringList& kindNames) {
  const QString own = TScheduleNames::At(kindNames, kind);
  if (!IsTaggedKind(kind) || own.isEmpty()) return name;
  const bool dashed = !IsGeneralMessageKind(kind);  // "Info.01-x.dat"; "Message" or "Message01-x.mtf"
  // Leaving a name that already fits also means a second call on the result changes nothing.
  if (name.startsWith(dashed ? own + "-" : own)) return name;
  const qsizetype dash = name.indexOf('-');
  // With no dash the whole name of a general message counts as its kind name and is replaced;
  // under the other tagged kinds it stays untouched.
  if (dash < 0) return dashed ? name : own;
  // The dash itself is kept: with "Info.01" in force, "Old-x.dat" becomes "Info.01-x.dat".
  return own + name.mid(dash);
}

// Follows the same choices by kind as TCellTexts::NamedText, except that a spare kind gets no
// prefix here. A change to one usually belongs in the other as well.
QString RecordFileName(const TScheduleItem& record, const QStringList& kindNames) {
  const int kind = record.Kind;
  const QString name = TrimRight(ItemName(record));
  if (IsTaggedKind(kind)) return KindNameInForce(name, kind, kindNames);
  if (kind == kindPicture || kind == kindMiddleText) {
    const QString ext = platform::LowerExt(name);
    return ext == ".dat" || ext == ".mid" ? platform::FileNamePart(name) : name;
  }
  if (kind == kindGraphic || kind == kindMovie || IsSpareKind(kind)) return platform::FileNamePart(name);
  return {};
}

bool HoldsNamedItems(const TSchedule& schedule, int itemCount, const QStringList& kindNames) {
  // The count is clamped before it is used to index Items; a negative count checks nothing and
  // gives false.
  const int count = qBound(0, itemCount, kMaxScheduleItems);
  for (int i = 0; i < count; ++i)
    if (!RecordFileName(schedule.Items[size_t(i)], kindNames).trimmed().isEmpty()) return true;
  return false;
}

int PrefixedKindOfCell(const QString& cell, const QStringList& kindNames, int shownKind, qsizetype* fileFrom) {
  const int kind = FindKindByName(cell, kindNames, kindSpareFirst, kindMeasureLast, true, shownKind);
  // The 1 steps over the dash: for "Spare01-a.dat" the file begins at 8. With no kind found it is
  // 0, so taking the text from there gives the whole cell.
  if (fileFrom) *fileFrom = kind < 0 ? 0 : kindNames.at(kind).size() + 1;
  return kind;
}

int GeneralMessageLimit(const TScheduleSettings& settings) {
  constexpr int kFixedLimit = 50;
  return qMin(settings.SvrMsgMaxCnt, kFixedLimit);
}

// The arguments are kept as references, not copies, so all five objects must outlive this one.
TCellTexts::TCellTexts(TAppServices& services, const TScheduleSettings& settings, const TBoardGeometry& board,
                       const TScheduleNames& names, TItemFileCache& files)
    : services_(services), settings_(settings), board_(board), names_(names), files_(files) {}

namespace {
bool CodeNotUsed(quint8 code, int tableSize, const TCellRules& rules) {
  // Read as signed, the bytes 0x80 to 0xFF are negative, so they count as not used whatever the
  // rules say. A code from the table's end up to 0x7F does so only under codesPastTableNotUsed.
  return qint8(code) < 0 || (code >= tableSize && rules.codesPastTableNotUsed);
}
}  // namespace

bool EffectCodeNotUsed(quint8 group, const TCellRules& rules) { return CodeNotUsed(group, kEffectGroupCount, rules); }

bool DirectionCodeNotUsed(quint8 direction, const TCellRules& rules) {
  return CodeNotUsed(direction, kDirectionCount, rules);
}

// Clips the media player plays have no speed; board movies show 0 (an append always does).
bool SpeedNotUsed(const TScheduleItem& item, bool appended) {
  return item.Speed == 0 && item.Kind == kindMovie && !appended &&
         IsPlayerMovieExt(platform::LowerExt(TrimRight(ItemName(item))));
}

bool HoldNotUsed(const TScheduleItem& item) { return item.Kind == kindMovie && item.HoldTime == 0; }

QString TCellTexts::EffectCellText(quint8 group, const TCellRules& rules) const {
  // Tested before the table, so "XXXX" is left for codes past the table while
  // codesPastTableNotUsed is off; with it on, those codes have already returned NoEffect.
  if (EffectCodeNotUsed(group, rules)) return names_.NoEffect;
  return group < kEffectGroupCount ? TScheduleNames::At(names_.EffectNames, group) : kOutOfRange;
}

QString TCellTexts::DirectionCellText(quint8 direction, const TCellRules& rules) const {
  if (DirectionCodeNotUsed(direction, rules)) return names_.NoEffect;
  return direction < kDirectionCount ? TScheduleNames::At(names_.DirectionNames, direction) : kOutOfRange;
}

QString TCellTexts::SpeedCellText(const TScheduleItem& item, bool appended) const {
  qint32 speed = item.Speed;
  if (speed < 0 || speed > kMaxSpeed) return kOutOfRange;
  // Must come before the zero test below, or a player clip that was not appended would show a
  // plain "0".
  if (SpeedNotUsed(item, appended)) return names_.NoEffect;
  // The label in brackets is what SpeedOfText looks for when the cell is read back, so the two
  // formats belong together.
  if (speed == 0) return item.Kind != kindMovie ? "0(" + names_.Message76 + ")" : QStringLiteral("0");
  if (speed == 255) return "255(" + names_.Message77 + ")";
  return QString::number(speed);
}

QString TCellTexts::HoldCellText(const TScheduleItem& item) const {
  qint32 hold = item.HoldTime;
  // The limit itself is still shown: 32400 gets its text, 32401 gives "XXXX".
  if (hold < 0 || hold > kMaxHoldSeconds) return kOutOfRange;
  if (HoldNotUsed(item)) return names_.NoEffect;
  return HoldTimeText(hold);
}

QString TCellTexts::BackgroundCellText(qint32 number, const std::vector<TScheduleItem>& backgrounds,
                                          const TCellRules& rules) const {
  if (BackgroundNotUsed(number)) return names_.NoEffect;
  if (number < 0 || number > kMaxBackgroundNumber) return kOutOfRange;
  // A number the open background list does not hold names nothing; nothing past the list is read.
  if (size_t(number) > backgrounds.size()) return rules.unlistedBackgroundEmpty ? QString() : kOutOfRange;
  // Numbers count from 1, so number 3 names backgrounds[2]. The name is not trimmed, as
  // BackgroundValue compares the cell with the untrimmed ItemName.
  return ItemName(backgrounds[size_t(number) - 1]);
}

std::vector<TScheduleItem> TCellTexts::ReadBackgroundList() const {
  if (settings_.BackgroundListPath.isEmpty()) return {};
  // Nothing is kept between calls, so a caller filling many rows should read the list once and
  // pass it to BackgroundCellText.
  return ReadScheduleRecords(platform::FindPathNoCase(settings_.BackgroundListPath)).items;
}

QString TCellTexts::SpareKindPrefix(int kind) const {
  return TrimRight(TScheduleNames::At(names_.KindNames, kind)) + "-";
}

void TCellTexts::LogMissingFile(const QString& path) {
  services_.WriteLog(QString(), platform::FileNamePart(path) + " " + services_.UiText("Message31") + " (" + path + ")",
                     clRed);
}

namespace {
// A picture kind's item: a text page by its file alone, any other file by its whole name.
QString PictureItemName(const QString& name, const QString& ext) {
  return ext == ".dat" || ext == ".mid" ? platform::FileNamePart(name) : name;
}
}  // namespace

QString TCellTexts::NamedItemText(const TScheduleItem& record) const { return NamedText(record, TrimRight(ItemName(record))); }

// Looks at no file and touches no counts. The spare prefix has to be in the text because
// FileCellValue finds the kind again from it.
QString TCellTexts::NamedText(const TScheduleItem& record, const QString& name) const {
  const int kind = record.Kind;
  if (IsTaggedKind(kind)) return KindNameInForce(name, kind, names_.KindNames);
  if (kind == kindGraphic || IsSpareKind(kind))
    return (IsSpareKind(kind) ? SpareKindPrefix(kind) : QString()) + platform::FileNamePart(name);
  if (kind == kindPicture || kind == kindMiddleText) return PictureItemName(name, platform::LowerExt(name));
  if (kind == kindMovie) return platform::FileNamePart(name);
  return {};  // small texts, console messages and empty items show nothing
}

// Counts are added to fill and missing is set but not cleared, so the caller decides whether one
// fill covers a single row or a running total. An empty result can mean a missing file as well as
// a kind that shows nothing.
QString TCellTexts::ContentCellText(const TScheduleItem& record, TRowFill& fill, const TCellRules& rules) {
  int kind = record.Kind;
  QString name = TrimRight(ItemName(record));
  if (IsTaggedKind(kind)) {
    // General messages take no page under either rule. Tagged items return before any file is
    // looked at, so they are neither logged nor marked missing.
    if (rules.taggedItemsTakePage && !IsGeneralMessageKind(kind)) fill.pages += 1;
    return NamedText(record, name);
  }
  if (kind == kindGraphic || IsSpareKind(kind)) {
    // A missing picture is named in the log but fails nothing: it still takes its page. A spare
    // row's record names its file; its cell carries the kind as it was added.
    fill.pages += 1;
    QString path = settings_.ImageFolder + "/" + name;
    if (files_.Exists(path)) return NamedText(record, name);
    if (!rules.missingNotLogged) LogMissingFile(path);
    return {};
  }
  if (kind == kindPicture || kind == kindMiddleText) {
    QString path = settings_.ImageFolder + "/" + name;
    QString ext = platform::LowerExt(name);
    // Only a text page's layout is read; of any other file it is enough to know it is there.
    const bool textPage = ext == ".dat" || ext == ".mid";
    const TItemFileInfo* file = textPage ? &files_.Probe(path) : nullptr;
    // file is null for anything but a text page, and Exists answers in its place.
    if (!(file ? file->exists : files_.Exists(path))) {
      fill.missing = true;
      if (!rules.missingNotLogged) LogMissingFile(path);
      return {};
    }
    if (!textPage) return PictureItemName(name, ext);
    // Reached by text pages alone, so file is not null here. Existence was checked on the .mid
    // itself; the .dat beside it supplies just the page count.
    const TItemFileInfo& pages =
        ext == ".mid" && rules.middleTextPagesFromDat ? files_.Probe(platform::ChangeFileExt(path, ".dat")) : *file;
    // A page file that exists but cannot be read still takes one page.
    fill.pages += pages.readable ? LayoutRecordPages(pages.layout) : 1;
    return PictureItemName(name, ext);
  }
  if (kind == kindMovie) {
    QString path = settings_.VideoFolder + "/" + name;
    // A movie is probed rather than just checked for existence, because its size is needed for the
    // page count below.
    const TItemFileInfo& file = files_.Probe(path);
    if (!file.exists) {
      fill.missing = true;
      if (!rules.missingNotLogged) LogMissingFile(path);
      return {};
    }
    // Movies count in moviePages alone and leave pages as it was.
    fill.moviePages += MoviePages(file.size, board_.ModuleWidth, board_.ModuleHeight);
    return NamedText(record, name);
  }
  return {};  // small texts, console messages and empty items show nothing
}
