/*
 * Keeps the editable list of signs and makes the default records for new ones. Load and Save pass
 * the records through the sign file functions and take a copy as the baseline, which
 * HoldsUnsavedEdits later compares with the working list. Bytes the load handed back beyond the
 * records are held apart and given to each Save again. The editing methods change only the working
 * list, and those that take an index refuse one that is not valid.
 */
#include "registry/SignList.h"

#include <algorithm>

#include "registry/SignListFile.h"
#include "registry/SignListSettings.h"

QString TwoDigitNumber(int n) { return n < 10 && n >= 0 ? "0" + QString::number(n) : QString::number(n); }

QStringList KelmAddressEntries(const QString& showControler) {
  QStringList entries;
  for (int i = 0; i < 16; ++i) entries << showControler + " " + TwoDigitNumber(i);
  return entries;
}

QString NextIpAddress(const QString& previous) {
  QStringList parts = previous.split('.');
  if (parts.size() != 4) return previous;
  int value = 0;
  for (const QString& part : parts) {
    bool ok = false;
    value = part.toInt(&ok, 10);
    // toInt accepts surrounding spaces, hence the separate trim test. After the loop value holds
    // the last octet.
    if (!ok || part.trimmed() != part || value < 0 || value > 255) return previous;
  }
  if (value >= 255) return previous;  // never propose an octet above 255
  parts[3] = QString::number(value + 1);
  return parts.join('.');
}

TSignRecord NewSignRecord(const TNewSignContext& context, const TSignRecord* previous, int runningNumber) {
  TSignRecord r;
  r.Selected = 1;
  // The running number counts from 1: with a start number of 0 the third sign gets "02", with 1 it
  // gets "03".
  SetFieldText(r.SignName, context.showControler + TwoDigitNumber(runningNumber + context.multiAddrStartNo - 1));
  SetFieldText(r.GroupName, context.firstGroupName);
  // A new sign has a link kind of the link mode in force: the editor shows only those. It follows
  // the previous sign when that one has such a kind; a first LAN sign is a TCP client.
  const bool serial = context.linkMode == 0;
  // True when both are serial or both are not; a LAN sign may thus follow a UDP or TCP server one
  // and take over its kind.
  const bool followsPrevious = previous && (previous->ComKind == ckSerialPort) == serial;
  if (!followsPrevious) {
    r.ComKind = serial ? ckSerialPort : ckTcpClient;
    SetFieldText(r.ComOrIp, serial ? context.serialPort : QString("192.168.0.1"));
  } else {
    r.ComKind = previous->ComKind;
    SetFieldText(r.ComOrIp, serial ? context.serialPort : NextIpAddress(FieldText(previous->ComOrIp)));
  }
  SetFieldText(r.BaudOrPort, serial ? QString("115200") : QString("5000"));
  SetFieldText(r.BoardSize, QString("02006"));
  SetFieldText(r.BoardNumber, TwoDigitNumber(context.multiAddrStartNo));
  SetFieldText(r.Notice, context.showControler + " Board");
  return r;
}

// Groups come in the order of their first sign, and names differing only in letter case stay
// separate.
QStringList SignGroups(const std::vector<TSignRecord>& records) {
  QStringList groups;
  for (const TSignRecord& r : records) {
    QString g = SignGroupText(r);
    if (!groups.contains(g, Qt::CaseSensitive)) groups << g;
  }
  return groups;
}

int RenameGroupInSigns(std::vector<TSignRecord>* records, const QString& oldName, const QString& newName) {
  QString from = TrimRight(oldName);
  int changed = 0;
  for (TSignRecord& r : *records) {
    if (SignGroupText(r) != from) continue;
    SetFieldText(r.GroupName, newName);
    ++changed;
  }
  return changed;
}

// Reads into locals first, so a failed load leaves the present list, its baseline and the
// held-back bytes as they were; only lastLoad_ changes.
bool TSignList::Load(const QString& path) {
  std::vector<TSignRecord> read;
  QByteArray beyond;
  lastLoad_ = ReadSignFile(path, &read, &beyond);
  if (lastLoad_ != TSignFileRead::Loaded) return false;
  for (TSignRecord& r : read) r.Selected = 1;
  records_ = std::move(read);
  stored_ = records_;
  heldBack_ = beyond;
  return true;
}

// The baseline moves only after a successful write, so after a failed one the edits still count as
// unsaved.
bool TSignList::Save(const QString& path, platform::TWriteMode mode) {
  if (!WriteSignFile(path, records_, heldBack_, mode)) return false;
  stored_ = records_;
  return true;
}

namespace {

// A record as an edit changes it: the tick and the connection state cleared.
QByteArray EditedBytes(TSignRecord record) {
  record.Selected = 0;
  record.Connected = 0;
  return SignRecordToBytes(record);
}

}  // namespace

// Compares position by position, so moving a sign counts as an edit, while ticking it or a changed
// connection state does not.
bool TSignList::HoldsUnsavedEdits() const {
  if (records_.size() != stored_.size()) return true;
  for (size_t i = 0; i < records_.size(); ++i)
    if (EditedBytes(records_[i]) != EditedBytes(stored_[i])) return true;
  return false;
}

int TSignList::HeldBackRecords() const { return static_cast<int>(heldBack_.size() / kSignRecordSize); }

int TSignList::HeldBackPartBytes() const { return static_cast<int>(heldBack_.size() % kSignRecordSize); }

// Reads whole records only; a partial one at the end gives no name.
QStringList TSignList::HeldBackNames() const {
  QStringList names;
  for (int i = 0; i < HeldBackRecords(); ++i)
    names << SignNameText(SignRecordFromBytes(heldBack_.constData() + qsizetype(i) * kSignRecordSize, kSignRecordSize));
  return names;
}

int TSignList::FirstIncompleteSign(int linkMode) const {
  auto blank = [](const QString& text) { return TrimRight(text).isEmpty(); };
  for (int i = 0; i < Count(); ++i) {
    const TSignRecord& r = records_[static_cast<size_t>(i)];
    if (blank(FieldText(r.SignName)) || blank(FieldText(r.GroupName)) || blank(FieldText(r.ComOrIp)) ||
        blank(FieldText(r.BaudOrPort)) || blank(FieldText(r.Notice)))
      return i;
    // The board number is required in link mode 0 only.
    if (linkMode == 0 && blank(FieldText(r.BoardNumber))) return i;
  }
  return -1;
}

bool TSignList::Add(const TNewSignContext& context) {
  if (Count() >= kMaxRowSigns) return false;
  const TSignRecord* previous = records_.empty() ? nullptr : &records_.back();
  // The new record is built before push_back, which may reallocate the list and leave previous
  // dangling.
  TSignRecord r = NewSignRecord(context, previous, Count() + 1);
  records_.push_back(r);
  return true;
}

bool TSignList::Delete(int index) {
  if (!Valid(index)) return false;
  records_.erase(records_.begin() + index);
  return true;
}

bool TSignList::MoveUp(int index) {
  if (!Valid(index) || index < 1) return false;
  std::swap(records_[static_cast<size_t>(index)], records_[static_cast<size_t>(index - 1)]);
  return true;
}

bool TSignList::MoveDown(int index) {
  if (!Valid(index) || index + 1 >= Count()) return false;
  std::swap(records_[static_cast<size_t>(index)], records_[static_cast<size_t>(index + 1)]);
  return true;
}

bool TSignList::Duplicate(int index) {
  if (!Valid(index) || Count() >= kMaxRowSigns) return false;
  TSignRecord copy = records_[static_cast<size_t>(index)];
  records_.insert(records_.begin() + index + 1, copy);
  return true;
}

void TSignList::SetAllSelected(bool selected) {
  for (TSignRecord& r : records_) r.Selected = selected ? 1 : 0;
}

void TSignList::ToggleSelected(int index) {
  // A stored value other than 1 counts as not ticked and becomes 1.
  if (Valid(index)) At(index).Selected = At(index).Selected == 1 ? 0 : 1;
}

// The held-back bytes go too, so the next Save no longer writes them. The baseline stays, so the
// reset shows as an unsaved edit if it differs from what was last loaded or saved.
void TSignList::ResetToDefault(const TNewSignContext& context) {
  records_.clear();
  heldBack_.clear();
  records_.push_back(NewSignRecord(context, nullptr, 1));
}
