#pragma once
// The server data's records: a plain text another program writes, one message for a board, with
// codes for the effect (/Cnn), the hold time (/Tnn), colours (/R /G /Y), page breaks (/N) and a
// literal slash (//), turned into one message record laid out as the text message record (16-byte
// head, N colour bytes, N text bytes); and the 'U' frame's server data record.
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "link/BlockFrames.h"
#include "records/TextRecord.h"
#include "schedule/ScheduleItem.h"

// The text of a file's bytes: up to the first zero byte, in code page 949.
QString ServerTextOfBytes(QByteArray bytes);
// The bytes of a file up to its first zero byte or its end, at most maxBytes of them, as text
// (code page 949); empty when it cannot be read.
QString ReadTextFile(const QString& path, qsizetype maxBytes);

// The most of a server text a board of n cells can use: each cell a double-byte character with a
// colour code before it and a line end after it, and the effect and hold codes in front.
inline constexpr qsizetype ServerTextBytes(int cells) { return 8 * qsizetype(cells > 0 ? cells : 0) + 16; }

// The parsed message of a server data text for a capacity of n characters.
struct TServerMessage {
  QString text;                 // codes removed, page breaks as blanks
  std::vector<int> colours;     // colour code of each character (1 red, 2 green, 3 yellow)
  int effect = -1;              // /C value, -1 when none
  int holdSeconds = -1;         // /T value, -1 when none
};
TServerMessage ParseServerText(const QString& text, int capacity);

// The message record of a parsed text for n cells on the given page: the text's effect and hold
// time, else the schedule item's; the item's exit and speed; every cell past the colours the last
// colour (yellow when none).
TTextMessageRecord ServerMessageRecord(const TServerMessage& message, int cells, int page, const TScheduleItem& item,
                                       bool swapRedGreen);

// The server data record the 'U' frame carries.
struct TServerDataMessage {
  std::array<uint8_t, 8> head{};
  std::array<uint8_t, 40> first{};
  std::array<uint8_t, 3> middle{};
  std::array<uint8_t, 49> second{};

  // The frame's parts with the first and second texts at the lengths given (at most 40 and 49).
  TServerDataFrame Frame(int firstLength, int secondLength) const {
    const auto n = [](int length, size_t max) { return static_cast<size_t>(std::clamp<int>(length, 0, static_cast<int>(max))); };
    return {head, std::span(first).first(n(firstLength, first.size())), middle,
            std::span(second).first(n(secondLength, second.size()))};
  }
};

// What the previews ask of the server data: a load of an item's file and the message record it built.
class TServerRecordSource {
 public:
  virtual ~TServerRecordSource() = default;
  virtual void Release() = 0;
  // kind: 0 emergency, 1 normal, 2 measurement (ReceiveKind).
  virtual bool LoadServerDataFile(const QString& fileName, int kind, int itemIndex, int boardPosition) = 0;
  // The message record the last load built, at its text length; none when it built no such record.
  virtual std::optional<TTextMessageRecord> MessageRecord() const = 0;
};
