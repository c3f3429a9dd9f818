/*
 * Converts schedule records to and from raw bytes, and their name fields to and from text. The
 * plain memory copies work because the header packs the struct to 288 bytes in file order and
 * asserts its offsets; a changed field would change every stored file.
 */
#include "schedule/ScheduleItem.h"

#include <cstring>

#include "platform/CodePage.h"

TScheduleItem FreshScheduleItem() {
  TScheduleItem item = ZeroScheduleItem();
  item.Kind = kindEmpty;
  item.RepeatCount = 1;  // the background effect every written item has
  return item;
}

TScheduleItem ZeroScheduleItem() {
  TScheduleItem item;
  std::memset(&item, 0, sizeof item);
  return item;
}

QByteArray ScheduleItemToBytes(const TScheduleItem& item) {
  return QByteArray(reinterpret_cast<const char*>(&item), kScheduleItemSize);
}

// Null data or a size of 0 or less gives an all-zero record, whose Kind is kindPicture and not
// kindEmpty.
TScheduleItem ScheduleItemFromBytes(const char* data, qsizetype size) {
  TScheduleItem item = ZeroScheduleItem();
  if (data && size > 0) std::memcpy(&item, data, size_t(qMin<qsizetype>(size, kScheduleItemSize)));
  return item;
}

TScheduleArea MainArea(const TScheduleItem& item) {
  return {item.MainEntryEffect, item.MainEntryDirection, item.MainMiddleEffect, item.MainMiddleDirection,
          item.MainExitEffect,  item.MainExitDirection,  item.Speed,            item.HoldTime,
          item.MainExtra};
}

TScheduleArea SplitArea(const TScheduleItem& item) {
  return {item.SplitEntryEffect, item.SplitEntryDirection, item.SplitMiddleEffect, item.SplitMiddleDirection,
          item.SplitExitEffect,  item.SplitExitDirection,  item.SplitSpeed,        item.SplitHoldTime,
          item.SplitExtra};
}

TEffectBytes EffectBytes(const TScheduleItem& item) {
  TEffectBytes bytes;
  // The twelve bytes run from MainEntryEffect through SplitExitDirection without a gap, so one
  // copy takes them all.
  std::memcpy(bytes.data(), reinterpret_cast<const char*>(&item) + offsetof(TScheduleItem, MainEntryEffect), bytes.size());
  return bytes;
}

void SetEffectBytes(TScheduleItem& item, const TEffectBytes& bytes) {
  std::memcpy(reinterpret_cast<char*>(&item) + offsetof(TScheduleItem, MainEntryEffect), bytes.data(), bytes.size());
}

// The length is bounded because a full field has no terminator; a plain string read would run on
// into the next field.
QByteArray NameFieldBytes(const char (&field)[kItemNameSize]) {
  qsizetype length = 0;
  while (length < kItemNameSize && field[length] != 0) ++length;
  return QByteArray(field, length);
}

QString NameFieldText(const char (&field)[kItemNameSize]) { return platform::AnsiToUnicode(NameFieldBytes(field)); }

bool SetNameField(char (&field)[kItemNameSize], const QString& text) {
  bool ok = true;
  // Cut after the conversion because the limit is in bytes: 60 double-byte characters are 120
  // bytes, and 50 of them stay.
  QByteArray bytes = platform::TruncateAnsi(platform::UnicodeToAnsi(text, &ok), kItemNameSize);
  // Clearing first leaves no rest of a longer old name behind the new one.
  std::memset(field, 0, kItemNameSize);
  std::memcpy(field, bytes.constData(), size_t(bytes.size()));
  return ok;
}

