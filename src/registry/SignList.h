#pragma once
// The sign list in memory: up to 256 sign records in list order, the row commands that the sign
// list window offers (add, delete, move, duplicate), the values a new sign gets and the check a
// list must pass before it is saved. No windows here: TFormUserSet shows and edits it.
#include <QString>
#include <QStringList>
#include <vector>

#include "registry/SignListFile.h"
#include "registry/SignRecord.h"

// What a new sign is made of: settings of the main program the window passes in.
struct TNewSignContext {
  int linkMode = 0;           // 0 serial, 1 LAN, 2 USB memory, 3 HDMI
  int multiAddrStartNo = 1;   // first board number of the list
  QString showControler = "KELM";
  QString firstGroupName = "Group1";
  // The port of a new serial sign, as a new install's link settings take it: the machine's first
  // (DefaultSerialPort), "COM1" where it has none.
  QString serialPort = "COM1";
};

// A number with a leading "0" when it is below 10 ("7" -> "07", "12" -> "12").
QString TwoDigitNumber(int n);

// The address proposed for the sign after one at previous: the fourth number one higher
// ("192.168.0.9" -> "192.168.0.10"). A text that is no dotted address of four numbers 0 to 255,
// or whose fourth number is 255 already, is proposed unchanged.
QString NextIpAddress(const QString& previous);

// The values of a new sign; previous is the sign it follows (null for the first of a list), and
// runningNumber its 1-based row number.
TSignRecord NewSignRecord(const TNewSignContext& context, const TSignRecord* previous, int runningNumber);

// The distinct group names of the records in order of first occurrence (trailing blanks removed,
// compared case-sensitively; an empty name is a group too).
QStringList SignGroups(const std::vector<TSignRecord>& records);

// Gives every sign of group oldName the group newName; returns how many signs changed.
int RenameGroupInSigns(std::vector<TSignRecord>* records, const QString& oldName, const QString& newName);

class TSignList {
 public:
  std::vector<TSignRecord>& Records() { return records_; }
  const std::vector<TSignRecord>& Records() const { return records_; }
  int Count() const { return static_cast<int>(records_.size()); }
  TSignRecord& At(int index) { return records_.at(static_cast<size_t>(index)); }

  // Reads a sign-list file; every loaded sign is ticked. False (list unchanged) when the file is
  // missing, unreadable or empty. What the file holds beyond the 256 signs of the list is kept.
  bool Load(const QString& path);
  TSignFileRead LastLoad() const { return lastLoad_; }
  // Writes the list and, behind it, what the loaded file held beyond the list (in mode, see
  // WriteSignFile); false when the file could not be written (the old file is kept).
  bool Save(const QString& path, platform::TWriteMode mode = platform::TWriteMode::Whole);
  // Whether a sign was added, removed, moved or changed since the list was last loaded or saved
  // (the ticks and the connection states aside: every load ticks each sign, a test sets its state).
  bool HoldsUnsavedEdits() const;

  // The bytes of the loaded file beyond the 256 signs: whole records the list cannot hold and a
  // trailing part of a record. A new list (ResetToDefault) has none.
  const QByteArray& HeldBack() const { return heldBack_; }
  int HeldBackRecords() const;        // whole records among them
  int HeldBackPartBytes() const;      // bytes of a trailing part record
  QStringList HeldBackNames() const;  // the sign names of the whole ones
  // Index of the first sign with a required field empty (name, group, address, port or baud,
  // notice and, in serial link mode, board number), or -1 when the list may be saved.
  int FirstIncompleteSign(int linkMode) const;

  // Row commands. Each returns false when it did nothing.
  bool Add(const TNewSignContext& context);       // not beyond kMaxRowSigns
  bool Delete(int index);
  bool MoveUp(int index);                         // index 1 and above
  bool MoveDown(int index);                       // not the last
  bool Duplicate(int index);                      // copy below index, not beyond kMaxRowSigns
  void SetAllSelected(bool selected);
  void ToggleSelected(int index);
  // Replaces the list with one default sign (the first sign of a new list).
  void ResetToDefault(const TNewSignContext& context);

 private:
  bool Valid(int index) const { return index >= 0 && index < Count(); }
  std::vector<TSignRecord> records_;
  std::vector<TSignRecord> stored_;  // the records as the file holds them after the last load or save
  QByteArray heldBack_;
  TSignFileRead lastLoad_ = TSignFileRead::Missing;
};
