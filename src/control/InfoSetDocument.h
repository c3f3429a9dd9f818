#pragma once
// The information text formats as the information window edits them, without the window. Four
// places hold the same values, and the document's rules move them between them:
//   - the setting file (.isf) of the current path;
//   - its record (TInfoSettings): every type of the three sets;
//   - what the window shows (TInfoEdits): per set its type, its analog clock choices and four lines
//     of a tick, a font, a place and six field slots; the picture names as typed; the D-Day date
//     as its lists show it; the set on show;
//   - the main window's information fields (TInfoSetFields), which the preview, the upload and the
//     settings file read after the window has gone.
// The window stores each value it shows into the edits as it changes, runs the rules, and shows
// the edits again after a rule.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <array>

#include "appcore/AppServices.h"
#include "messages/DisplaySettings.h"
#include "messages/InfoSettings.h"

// The main window's values the document works on (references: they outlive the window).
struct TInfoSetFields {
  TTimeSetSettings& TimeSet;
  int& DDayYear;
  int& DDayMonth;
  int& DDayDay;
  QString& LastInfoPathFile;  // the current setting file
};

struct TInfoSetFolders {
  QString Sys, Image, Video;  // absolute, without a trailing '/'
};

// What the window shows. A list's value may be one the list does not offer (a stored number above
// its entries): the list then shows no entry, and the value is stored back unchanged.
struct TInfoEdits {
  // The type lists, the analog clock lists (the y position: set 1's only) and the lines, Enabled
  // being the line's tick.
  std::array<TInfoSet, kInfoSets> Sets{};
  QString AnalogFile, BackgroundFile2, BackgroundFile3;  // the path boxes as typed
  QString DDayYear, DDayMonth, DDayDay;                  // the D-Day lists' texts
  int ActiveSet = 0;                                     // the page on show, 0-2
  int SignChoice = -1;  // the sign list's entry: only a changed held file looks at it
};

class TInfoSetDocument {
 public:
  TInfoSetDocument(TAppServices& services, TInfoSetFields fields, TInfoSetFolders folders);

  const TInfoSettings& Record() const { return record_; }
  const TInfoEdits& Edits() const { return edits_; }
  // The values the window stores as the operator changes them; the rules below read them.
  TInfoEdits& Edits() { return edits_; }
  const QString& CurrentFile() const { return fields_.LastInfoPathFile; }

  // The window's opening: the D-Day date (0 stands for today's, and is stored so), every value
  // shown from the main window's fields, then the current setting file read into the record: one
  // that is missing written first with the preset types; one there that gives nothing (damaged or
  // unreadable) named in red and held, the types the presets in memory only.
  void Open(const QDate& today);
  // The entries of the D-Day lists: the first of the 20 years, and the days of the month on show.
  int FirstDDayYear() const { return firstYear_; }
  int DDayDays() const { return dayCount_; }
  // A year or month chosen: the day list follows the month (February the year), keeping the day
  // on show while the month has it, else the 1st.
  void SetDDayYear(const QString& text);
  void SetDDayMonth(const QString& text);

  // The set's type on show, 0-3; -1 for none or one the list does not offer (no block to read or
  // write then).
  int ListedType(int set) const;
  // The type list's text of type t of set s (from the record).
  QString TypeCaption(int set, int type) const;

  // A line's box clicked (its tick stored first): the line's controls follow its tick, and
  // switching line 1 switches lines 2-4 of the set off.
  void ClickLine(int set, int line);

  // Reads a setting file into the record and shows it: the fields from the record, every line
  // ticked and shown from the fields. False when it is missing or gives nothing (named in red and
  // held: a save keeps it while nothing changed).
  bool Load(const QString& path);
  // Open: the chosen file loaded, and the current file from then on.
  void OpenFile(const QString& path);
  // Save to the current file, and Save As to a chosen one (its extension made ".isf"; empty: the
  // dialog was cancelled, nothing written); the record takes the edits of the active set's type.
  // False when nothing was saved: the write failed (said in red and in a box), or a name too long
  // for the file stopped the save before anything was stored (said in a box).
  bool Save();
  bool SaveAs(const QString& chosen);
  // The name Save As writes for the chosen one.
  static QString SettingFileName(const QString& chosen);
  // Clear: the active set's chosen type emptied in the record, its lines shown empty, the current
  // file the Sys folder's Default.isf; nothing written.
  void Clear();
  // Initial values: every type of the active set back to the presets, its lines shown from them.
  void InitialValues();

  // A page or type change: the set on show takes its chosen type from the record (none: it keeps
  // its working values) and every line is shown from the fields again.
  void TypeChanged();
  // The type list of set s has just been chosen from: the type being left is saved first. False
  // when that save stored nothing (a name too long): the list goes back to the type left.
  bool TypeChosen(int set);

  // The pickers: the chosen analog clock picture and background pictures of sets 2 and 3 (a name
  // too long for the file reaches no field).
  void ChooseAnalogFile(const QString& path);
  void ChooseBackground(int set, const QString& path);
  // The file the analog clock picker proposes: its folder, or the picture named in the fields.
  QString AnalogProposal() const;

  // The preview: the edits into the fields, every line ticked or not, the active set as the one
  // shown last.
  void StoreForPreview();
  // What the send gives the boards: the fields with the ticked lines (their blank counts kept), the
  // analog clock choices and the picture as typed.
  TTimeSetSettings FormatToSend();
  // After a send or OK: the active set, the types, the analog clock choices and the D-Day date
  // (today's where a list gives no number) kept in the fields.
  void StoreTail(const QDate& today);
  // OK: the ticked lines kept and the file saved; false (the window stays) when the save failed.
  bool Close(const QDate& today);

  // Notes the state a held file is kept in (the window's opening and Open end with it).
  void HoldUnusableFile();

 private:
  enum class TWrite { Written, Kept, Failed };
  void ShowFields();
  void ShowAnalogChoices();
  void CopyAnalogChoices(TTimeSetSettings& t) const;
  void CopyLinesToFields(bool tickedOnly, bool withCounts);
  void ApplyRecord();
  bool StoreRecord();
  void StoreDDay(int fallbackYear, const QDate* today);
  void StoreBackgroundPaths();
  void KeepDDayDay();
  void DefaultSettings();
  TWrite Write(const QString& path, bool store);
  bool Finish(bool saved);
  QByteArray EditState() const;
  QString ProgramPath(const QString& folder, const QString& name) const;
  void LogLine(const QString& text);
  void SaySaveFailed(const QString& text);

  TAppServices& services_;
  TInfoSetFields fields_;
  TInfoSetFolders folders_;
  TInfoSettings record_;
  TInfoEdits edits_;
  std::array<int, kInfoSets> shownType_{{-1, -1, -1}};  // the type whose values each set shows
  int firstYear_ = 0, dayCount_ = 31;
  bool settingFileMissing_ = false;
  bool storeRefused_ = false;  // the last save stopped at a name too long for the file
  // A setting file that was damaged or unreadable when loaded, and the edits then: a save writes
  // it only once they have changed.
  QString heldPath_;
  QByteArray heldState_;
};
