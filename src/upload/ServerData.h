#pragma once
// Server data files: plain texts another program writes, one message for a board, with codes for
// the effect (/Cnn), the hold time (/Tnn), colours (/R /G /Y), page breaks (/N) and a literal
// slash (//). A load reads only as much of the file as a board of its size can show, keeps that
// as a backup (and the one before it) in Sys/Backup and turns
// the text into one message record laid out like the text message record (16-byte head, N colour
// bytes, N text bytes), which the previews of general-message items draw and the unattended
// sending sends.
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "appcore/AppServices.h"
#include "messages/DisplaySettings.h"
#include "registry/SignRecord.h"
#include "schedule/ScheduleModel.h"
#include "upload/TextRecord.h"
#include "upload/UploadSettings.h"

class TBoardLink;

// The kinds of server data (ReceiveKind).
enum TReceiveKind : int { rkEmergency = 0, rkNormal = 1, rkMeasure = 2 };

// The bytes of a file up to its first zero byte or its end, at most maxBytes of them, as text
// (code page 949); empty when it cannot be read.
QString ReadTextFile(const QString& path, qsizetype maxBytes);

// The most of a server text a board of n cells can use: each cell a double-byte character with a
// colour code before it and a line end after it, and the effect and hold codes in front.
inline constexpr qsizetype ServerTextBytes(int cells) { return 8 * qsizetype(cells > 0 ? cells : 0) + 16; }

// "BackupData" BB "_" II ".dat": board position and item index plus 1, two digits ("%02d", cut to
// two characters).
QString ServerBackupName(int boardPosition, int itemIndex);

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

class TServerDataLoader {
 public:
  TServerDataLoader(TAppServices& services, TBoardLink& link, const TSchedule& schedule,
                    const std::vector<TSignRecord>& signs, const TUploadSettings& settings,
                    const TBoardGeometry& board);

  // LoadServerDataFile: true when a record was built (or the empty-text reset made). Kind 1
  // (normal message) builds the message record; kind 0 (emergency) the same with page and section
  // 0; kind 2 (measurement) one 56-byte measurement record for each piece of the text between
  // "/|" (ServerDataCount of them, at most one a measurement info), each piece's lines on the
  // info's four lines in the font, place and colour its settings give.
  bool LoadServerDataFile(const QString& fileName, int kind, int itemIndex, int boardPosition);
  // The measurement settings kind 2 takes; without them its lines have no font, place or colour.
  void UseMeasureInfos(const TMeasureInfos* infos) { measureInfos_ = infos; }
  void Release() { ServerDataRecords.clear(); }

  QByteArray ServerDataRecords;  // one record of 2N + 16 bytes (kind 2: ServerDataCount of 56); empty when none
  // The V3 message records of the consoles and the server data record.
  TTextMessageRecordV3 EmergencyMessageV3 = TextRecordOf('T');
  TTextMessageRecordV3 NormalMessageV3 = TextRecordOf('S');
  TServerDataMessage ServerDataMessage;
  int ServerTextLength = 0;
  int ServerDataCount = 0;
  int ServerPageCounter = 0;

 private:
  int Capacity(int boardPosition) const;
  void EmptyTextReset(int itemIndex);
  // The backup copy of what a load read; the copy before it becomes the older copy.
  void KeepServerBackup(const QByteArray& bytes, int boardPosition, int itemIndex);
  void BuildMessageRecord(const QString& text, int kind, int itemIndex, int capacity);
  bool BuildMeasureRecords(const QString& text);

  TAppServices& services_;
  TBoardLink& link_;
  const TSchedule& schedule_;
  const std::vector<TSignRecord>& signs_;
  const TUploadSettings& settings_;
  const TBoardGeometry& board_;
  const TMeasureInfos* measureInfos_ = nullptr;
};

// The parsed message of a server data text for a capacity of n characters.
struct TServerMessage {
  QString text;                 // codes removed, page breaks as blanks
  std::vector<int> colours;     // colour code of each character (1 red, 2 green, 3 yellow)
  int effect = -1;              // /C value, -1 when none
  int holdSeconds = -1;         // /T value, -1 when none
};
TServerMessage ParseServerText(const QString& text, int capacity);
