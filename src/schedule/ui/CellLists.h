#pragma once
// The lists the in-cell editors of the schedule grids offer. Every entry carries the value it
// stands for (item kind, effect group, direction, speed, hold time, background number), so a
// choice goes into the record as that value, not as its caption read back and not by its place in
// a list that may leave entries out. The rules that differ between the grids are
// arguments, and the direction rows are data.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "schedule/ScheduleModel.h"
#include "schedule/ui/GridEditSettings.h"

struct TCellList {
  QStringList texts;
  std::vector<int> codes;  // the value of each entry; -1 for an entry that stands for none

  void Add(const QString& text, int code = -1) {
    texts << text;
    codes.push_back(code);
  }
  int Count() const { return int(texts.size()); }
  bool IsEmpty() const { return texts.isEmpty(); }
  int CodeAt(int position) const { return position >= 0 && position < Count() ? codes[size_t(position)] : -1; }
  // The first entry whose text equals text, -1 when none does.
  int PositionOf(const QString& text) const { return int(texts.indexOf(text)); }
};

// File names by their extension, compared without regard to letter case.
bool IsMovieFileName(const QString& name);    // .nor .norel .frm .ani .avi .mpeg .mpg .wmv
bool IsClipFileName(const QString& name);     // .avi .mpeg .mpg .wmv: no board frames of their own
bool IsPictureFileName(const QString& name);  // .bmp .jpg .img
bool IsTextItemFileName(const QString& name); // .dat .bzp
// The extension from the last "." of the file name on, lower-cased ("" when none).
QString ExtensionOf(const QString& name);

// What a content (column 1) text says of its item.
bool IsGeneralMessageContent(const QString& content, const QStringList& kindNames);  // a kind 50-99 name first
int PrefixedKind(const QString& content, const QStringList& kindNames);  // kind 20-49 whose name and "-" begin it, -1
// The file a content text names: the text after the kind name and the character after it (the
// "-") for information, measurement and general-message items, otherwise the text itself.
QString ContentFileName(const QString& content, const QStringList& kindNames);

// The layout record of a text item's file (256 bytes at offset 32 of a .dat or .bzp in the image
// folder named by the content text); all zero for other items and for a missing, unreadable or
// short file. fromDat: a .bzp item's record is read from the .dat of its name, which holds it.
QByteArray ContentLayoutRecord(const QString& content, const QStringList& kindNames, const QString& imageFolder,
                               bool fromDat = false);

// Length of a text in code page 949 bytes (a Hangul syllable counts 2).
int AnsiLength(const QString& text);

// Column 1: the item kinds the settings allow, in code order.
TCellList KindList(const TGridEditSettings& edit, const QStringList& kindNames);

// Effect groups 0..lastGroup in code order; Shift left out when shiftLimited (both limit flags
// set), 3D Effect only when threeD; the not-used text first when leadingNoEffect.
struct TEffectListRules {
  int lastGroup = 12;
  bool shiftLimited = false;
  bool threeD = true;
  bool leadingNoEffect = false;
};
TCellList EffectList(const TScheduleNames& names, const TEffectListRules& rules);

// The directions an effect offers: the first row naming the effect text (compared exactly with
// the group names) gives them in its order.
struct TDirectionRow {
  std::vector<int> groups;
  std::vector<int> directions;
};
// The rows of the main grid's direction editors (columns 3, 7 and 9).
const std::vector<TDirectionRow>& GridDirectionRows();
struct TDirectionListRules {
  bool leftToAdd = false;  // Shift adds "Left to Add" (a prefixed item, or a text filling the board)
  bool noBlue = false;     // boards of two colours: the blinking effects have no blue
};
TCellList DirectionList(const QString& effectText, const TScheduleNames& names, const std::vector<TDirectionRow>& rows,
                        const TDirectionListRules& rules);

// Column 4: the 27 speeds, "0" first for a movie and "0(Fastest)" otherwise; each its speed.
TCellList SpeedList(const TScheduleNames& names, bool movie);
// Column 5: the 20 hold-time presets, each the seconds it names.
TCellList HoldList(const TScheduleNames& names);
// The background editor: the not-used text (background 0), then the name of every record of the
// list at path, numbered from 1 (read whole, read-only; a missing or unreadable list gives the
// not-used text alone).
TCellList BackgroundList(const TScheduleNames& names, const QString& listPath);

// Width of the longest entry in code page 949 bytes.
int LongestEntry(const TCellList& list);
