/*
 * Builds the entry lists for the in-cell editors and reads item kinds and file names out of
 * content texts. The kind, effect and direction builders leave out what the settings or rules
 * exclude and store each caption with its code, so a row's place and its code may differ. The
 * content helpers build on one another: a kind name found in a text is cut off to get the file
 * name, which then leads to the layout record. Nothing is kept between calls but the constant
 * table of direction rows.
 */
#include "schedule/ui/CellLists.h"

#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "schedule/CellValues.h"
#include "schedule/EffectCodes.h"
#include "schedule/ItemFiles.h"
#include "schedule/ScheduleCapacity.h"
#include "schedule/ScheduleFiles.h"
#include "schedule/ui/ScheduleGrid.h"

namespace {

// The name's extension arrives lower-cased and with its dot, so the entries passed in must be
// written the same way to match.
bool ExtensionIn(const QString& name, std::initializer_list<const char*> extensions) {
  const QString ext = ExtensionOf(name);
  for (const char* e : extensions)
    if (ext == QLatin1String(e)) return true;
  return false;
}

// Whether kind k is offered by the kind list; the first rule that speaks decides.
bool KindOffered(int k, const TGridEditSettings& s) {
  // These three are refused before the count rules below, which could otherwise let them in.
  if (k == kindMiddleText || k == kindSmallText || k == kindGraphic) return false;
  if (s.SendInforImage >= 1 && k >= kindSpareFirst) return false;
  if (k == kindMovie && (s.KELMType == 0 || s.MovieMenu == 0)) return false;
  if (s.FileTypeCount > 0 && k < s.FileTypeCount) return true;
  // Inside the information range this answer is final. With InfoFileCount 5 and InforCount 3, the
  // first three kinds from kindInfoFirst are offered and the next two refused, unless
  // FileTypeCount has already let them in.
  if (s.InfoFileCount > 0 && k >= kindInfoFirst && k < kindInfoFirst + s.InfoFileCount)
    return k < kindInfoFirst + s.InforCount;
  if (s.MeasFileCount > 0 && k >= kindMeasureFirst && k < kindMeasureFirst + s.MeasFileCount) return true;
  return k == kindMessageFirst && s.MessageMenu != 0;
}

}  // namespace

QString ExtensionOf(const QString& name) {
  // Both separators count, so a dot in a folder name starts no extension: in "a.b/c" the dot is at
  // 1 and the cut at 3. With neither dot nor separator both are -1, and the strict comparison
  // again gives "".
  const qsizetype cut = qMax(name.lastIndexOf('/'), name.lastIndexOf('\\'));
  const qsizetype dot = name.lastIndexOf('.');
  return dot > cut ? name.mid(dot).toLower() : QString();
}

bool IsMovieFileName(const QString& name) {
  return ExtensionIn(name, {".nor", ".norel", ".frm", ".ani", ".avi", ".mpeg", ".mpg", ".wmv"});
}
bool IsClipFileName(const QString& name) { return ExtensionIn(name, {".avi", ".mpeg", ".mpg", ".wmv"}); }
bool IsPictureFileName(const QString& name) { return ExtensionIn(name, {".bmp", ".jpg", ".img"}); }
bool IsTextItemFileName(const QString& name) { return ExtensionIn(name, {".dat", ".bzp"}); }

bool IsGeneralMessageContent(const QString& content, const QStringList& kindNames) {
  return FindKindByName(content, kindNames, kindMessageFirst, kindMessageLast, false) >= 0;
}

int PrefixedKind(const QString& content, const QStringList& kindNames) {
  return FindKindByName(content, kindNames, kindInfoFirst, kindMeasureLast, true);
}

QString ContentFileName(const QString& content, const QStringList& kindNames) {
  int kind = PrefixedKind(content, kindNames);
  if (kind < 0) kind = FindKindByName(content, kindNames, kindMessageFirst, kindMessageLast, false);
  if (kind < 0) return content;
  // The extra 1 skips the separator: with the kind name "ABC", "ABC-x.dat" is cut at 4 and leaves
  // "x.dat". A text that is just the kind name leaves an empty string.
  return content.mid(kindNames.at(kind).size() + 1);
}

QByteArray ContentLayoutRecord(const QString& content, const QStringList& kindNames, const QString& imageFolder,
                               bool fromDat) {
  QByteArray layout(kLayoutRecordSize, '\0');
  if (!IsTextItemFileName(content)) return layout;
  QString path = imageFolder + "/" + ContentFileName(content, kindNames);
  if (fromDat) path = platform::ChangeFileExt(path, QStringLiteral(".dat"));
  // Read into a separate buffer, so a failed read leaves the zero-filled record to be returned.
  QByteArray read;
  if (ReadDatLayoutRecord(path, &read)) layout = read;
  return layout;
}

int AnsiLength(const QString& text) { return int(platform::UnicodeToAnsi(text).size()); }

TCellList KindList(const TGridEditSettings& edit, const QStringList& kindNames) {
  TCellList list;
  // The bound on kindNames keeps at(k) in range when fewer than 100 names are loaded.
  for (int k = 0; k < 100 && k < kindNames.size(); ++k)
    if (KindOffered(k, edit)) list.Add(kindNames.at(k), k);
  return list;
}

TCellList EffectList(const TScheduleNames& names, const TEffectListRules& rules) {
  TCellList list;
  if (rules.leadingNoEffect) list.Add(names.NoEffect, kEffectNotUsed);
  // lastGroup is itself included; the second bound stops a larger value from running past the
  // known groups.
  for (int g = 0; g <= rules.lastGroup && g < kEffectGroupCount; ++g) {
    if (g == effShift && rules.shiftLimited) continue;
    if (g == eff3D && !rules.threeD) continue;
    list.Add(TScheduleNames::At(names.EffectNames, g), g);
  }
  return list;
}

const std::vector<TDirectionRow>& GridDirectionRows() {
  static const std::vector<TDirectionRow> rows = {
      {{effStop}, {dirNoDir, dirBrightOn, dirBrightOff, dirHoriMirror, dirVertMirror}},
      {{eff3D}, {dirLeft}},
      {{effShift}, {dirLeft, dirRight, dirUp, dirDown}},
      {{effWipe, effBlind}, {dirLeft, dirRight, dirUp, dirDown}},
      {{effCurtain}, {dirHoriSide, dirHoriCenter, dirVertSide, dirVertCenter}},
      {{effZoomOut}, {dirLeft, dirRight, dirUp, dirDown, dirLeftUp}},
      {{effZoomIn}, {dirLeft, dirRight, dirUp, dirDown, dirRightDown}},
      {{effRotate}, {dirClockwise, dirCounter, dirClockwise2, dirCounter2}},
      {{effBlinkBackground, effBlinkText}, {dirRed, dirGreen, dirBlue, dirYellow, dirAll}},
      {{effTest}, {dirLeft, dirDown, dirRightDown}},
      {{effRandom}, {dirRandom}},
  };
  return rows;
}

TCellList DirectionList(const QString& effectText, const TScheduleNames& names, const std::vector<TDirectionRow>& rows,
                        const TDirectionListRules& rules) {
  TCellList list;
  for (const TDirectionRow& row : rows) {
    bool named = false;
    // The size check comes first because at() must not be given an index past the loaded names.
    for (int g : row.groups) named = named || (g < names.EffectNames.size() && names.EffectNames.at(g) == effectText);
    if (!named) continue;
    for (int d : row.directions) {
      if (d == dirBlue && rules.noBlue) continue;
      list.Add(TScheduleNames::At(names.DirectionNames, d), d);
    }
    const bool shift = std::find(row.groups.begin(), row.groups.end(), int(effShift)) != row.groups.end();
    if (shift && rules.leftToAdd) list.Add(TScheduleNames::At(names.DirectionNames, dirLeftToAdd), dirLeftToAdd);
    // Only the first matching row counts. A text that names no group in the rows never gets here,
    // and the list stays empty.
    break;
  }
  return list;
}

TCellList SpeedList(const TScheduleNames& names, bool movie) {
  TCellList list;
  // Both captions carry code 0, so the wording has no effect on the stored speed. The count is 1 +
  // 3 + 10 (10 to 55) + 11 (60 to 160) + 2 = 27.
  list.Add(movie ? QStringLiteral("0") : "0(" + names.Message76 + ")", 0);
  for (int s : {3, 5, 8}) list.Add(QString::number(s), s);
  for (int s = 10; s <= 55; s += 5) list.Add(QString::number(s), s);
  for (int s = 60; s <= 160; s += 10) list.Add(QString::number(s), s);
  list.Add(QStringLiteral("200"), 200);
  list.Add("255(" + names.Message77 + ")", 255);
  return list;
}

TCellList HoldList(const TScheduleNames& names) {
  TCellList list;
  // A preset that HoldOfText cannot turn into a value keeps its row but carries -1, the code for
  // "stands for none".
  for (const QString& text : names.HoldTimeTexts) list.Add(text, HoldOfText(text, names).value_or(-1));
  return list;
}

TCellList BackgroundList(const TScheduleNames& names, const QString& listPath) {
  TCellList list;
  list.Add(names.NoEffect, 0);
  const TScheduleFileRead read = ReadScheduleRecords(platform::FindPathNoCase(listPath));
  int number = 0;
  // Counted up before use, so the first record gets 1 and 0 stays with the not-used text. No
  // record is skipped, which keeps the numbers in step with the records' places in the file.
  for (const TScheduleItem& record : read.items) list.Add(ItemName(record), ++number);
  return list;
}

int LongestEntry(const TCellList& list) {
  int longest = 0;
  for (const QString& text : list.texts) longest = qMax(longest, AnsiLength(text));
  return longest;
}
