#pragma once
// What the schedule's grids show in their cells, without a grid: the column set and numbers of
// the main grid, the kind names in content cells, and the texts of a record's values. The grids
// (schedule/ui) write these texts; the upload, the previews and the readers of a list's cells go
// by the same rules.
#include <QString>
#include <QStringList>
#include <vector>

#include "appcore/AppServices.h"
#include "schedule/ItemFiles.h"
#include "schedule/ScheduleModel.h"

// The column set of the grid, fixed when a list is set up.
struct TGridColumns {
  int formWidth = 2;        // 1 to 3
  bool background = false;  // the background column after the others

  static TGridColumns From(const TScheduleSettings& settings);
  int Count() const { return BaseCount() + (background ? 1 : 0); }
  int BaseCount() const { return formWidth <= 1 ? 6 : formWidth == 2 ? 8 : 10; }
  int BackgroundColumn() const { return background ? BaseCount() : -1; }
  bool HasSplit() const { return formWidth >= 2; }     // columns 6 and 7: split entry pair
  bool HasMainExit() const { return formWidth >= 3; }  // columns 8 and 9: main exit pair
};

// The largest speed, hold time and background number a record's cells show; a value past them
// (or below 0) shows "XXXX".
inline constexpr int kMaxSpeed = 255;
inline constexpr int kMaxHoldSeconds = 32400;
inline constexpr int kMaxBackgroundNumber = 21;

inline constexpr int colNumber = 0;
inline constexpr int colFile = 1;
inline constexpr int colEffect = 2;
inline constexpr int colDirection = 3;
inline constexpr int colSpeed = 4;
inline constexpr int colHold = 5;
inline constexpr int colSplitEffect = 6;
inline constexpr int colSplitDirection = 7;
inline constexpr int colExitEffect = 8;
inline constexpr int colExitDirection = 9;

// Where the advanced editor shows a record's values otherwise than the main grid (each grid keeps
// its own rule).
struct TCellRules {
  bool codesPastTableNotUsed = false;   // an effect or direction byte past its table shows NoEffect, not "XXXX"
  bool unlistedBackgroundEmpty = false; // a background number the list does not hold shows nothing, not "XXXX"
  bool taggedItemsTakePage = false;     // information and measurement items take one page when opened
  bool middleTextPagesFromDat = false;  // a middle text's pages are those of the .dat beside it, not its own
  bool labelsAnyCase = false;           // NoEffect and the speed labels read back in any letter case
  bool missingNotLogged = false;        // a question about a row, not its showing: a missing file is not logged
};

// Where a record's value shows the not-used text, by the record alone (the cells and the paints
// that grey them go by the same rules): an effect group or direction byte from 0x80 on (and one
// past its table under codesPastTableNotUsed), a player clip's speed 0 (not when appended) and a
// movie's hold time 0; background 0.
bool EffectCodeNotUsed(quint8 group, const TCellRules& rules = {});
bool DirectionCodeNotUsed(quint8 direction, const TCellRules& rules = {});
bool SpeedNotUsed(const TScheduleItem& item, bool appended = false);
bool HoldNotUsed(const TScheduleItem& item);
inline bool BackgroundNotUsed(qint32 number) { return number == 0; }

// The kind whose name begins text (followed by "-" when withDash), among kinds first..last;
// the longest such name wins, so "Message07-..." is kind 57 and not kind 50. Among names of one
// text shownKind (the kind the cell was filled from) wins, so every kind keeps its code. -1 when
// none.
int FindKindByName(const QString& text, const QStringList& kindNames, int first, int last, bool withDash,
                   int shownKind = -1);

// The name of an information, measurement or general-message record (kind 20 to 99) with the
// kind's name in force in front: a list written under one language keeps its kinds under the
// other, since the kind is the record's byte and every reader of a cell goes by the names in
// force. The written kind name is what comes before the first "-" (or the whole name); a name
// that already begins with the kind's name in force stays as it is.
QString KindNameInForce(const QString& name, int kind, const QStringList& kindNames);
// The file cell of a record as the record alone gives it, no file looked at: an information,
// measurement or general-message item under its kind's name in force, a page file (.dat, .mid),
// picture or movie by its file name without a folder, another file under kinds 0 and 1 as it is
// named; empty for a record whose cell shows no file (an empty item, a small text, a console
// message, a kind outside the table). The grid shows it with a spare text's kind in front.
QString RecordFileName(const TScheduleItem& record, const QStringList& kindNames);
// Whether any of the first itemCount records of the schedule names a file in its file cell.
bool HoldsNamedItems(const TSchedule& schedule, int itemCount, const QStringList& kindNames);

// The general-message items a list may hold: the setting's number, and never more than 50.
int GeneralMessageLimit(const TScheduleSettings& settings);

// A content cell that carries a kind's name and "-" before a file (spare, information and
// measurement texts): the kind among kinds 5 to 49 (-1 when none), with fileFrom set to where
// the text after the "-" begins.
int PrefixedKindOfCell(const QString& cell, const QStringList& kindNames, int shownKind, qsizetype* fileFrom);

// The cell texts of a record's values, by the name tables and the item files.
class TCellTexts {
 public:
  TCellTexts(TAppServices& services, const TScheduleSettings& settings, const TBoardGeometry& board,
             const TScheduleNames& names, TItemFileCache& files);

  // The probes of the item files the texts are made from (a command that writes item files
  // drops them, so the rows it shows see the files as they now are).
  TItemFileCache& Files() const { return files_; }

  QString EffectCellText(quint8 group, const TCellRules& rules = {}) const;
  QString DirectionCellText(quint8 direction, const TCellRules& rules = {}) const;
  QString SpeedCellText(const TScheduleItem& item, bool appended) const;
  QString HoldCellText(const TScheduleItem& item) const;
  QString BackgroundCellText(qint32 number, const std::vector<TScheduleItem>& backgrounds,
                             const TCellRules& rules = {}) const;
  // The file cell of a record, with the pages and movie pages it takes and whether its file is
  // missing (items of kind 0, 1 and 4; other kinds' missing files are logged only).
  struct TRowFill {
    int pages = 0;
    qint64 moviePages = 0;
    bool missing = false;
  };
  QString ContentCellText(const TScheduleItem& record, TRowFill& fill, const TCellRules& rules = {});
  // The item record names, as its content cell shows it while its file is there (a spare kind's
  // name before the file, an information or message item under the kind name in force); no file
  // is looked at.
  QString NamedItemText(const TScheduleItem& record) const;
  // "Spare01-": what a spare-text row's content cell carries before its file.
  QString SpareKindPrefix(int kind) const;
  // The records of the open background list (their names name the background numbers); none
  // when there is no list or it cannot be read.
  std::vector<TScheduleItem> ReadBackgroundList() const;

 protected:
  // NamedItemText of record, its name already read.
  QString NamedText(const TScheduleItem& record, const QString& name) const;
  void LogMissingFile(const QString& path);

  TAppServices& services_;
  const TScheduleSettings& settings_;
  const TBoardGeometry& board_;
  const TScheduleNames& names_;
  TItemFileCache& files_;
};
