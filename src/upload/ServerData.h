#pragma once
// Server data files (their texts and records: records/ServerRecord.h). A load reads only as much
// of the file as a board of its size can show, keeps that as a backup (and the one before it) in
// Sys/Backup and turns the text into one message record, which the previews of general-message
// items draw and the unattended sending sends.
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "appcore/AppServices.h"
#include "messages/DisplaySettings.h"
#include "registry/SignRecord.h"
#include "schedule/ScheduleModel.h"
#include "records/EntRecords.h"
#include "records/ServerRecord.h"
#include "upload/UploadSettings.h"

class TBoardLink;

// The kinds of server data (ReceiveKind).
enum TReceiveKind : int { rkEmergency = 0, rkNormal = 1, rkMeasure = 2 };

// "BackupData" BB "_" II ".dat": board position and item index plus 1, two digits ("%02d", cut to
// two characters).
QString ServerBackupName(int boardPosition, int itemIndex);

class TServerDataLoader : public TServerRecordSource {
 public:
  TServerDataLoader(TAppServices& services, TBoardLink& link, const TSchedule& schedule,
                    const std::vector<TSignRecord>& signs, const TUploadSettings& settings,
                    const TBoardGeometry& board);

  // LoadServerDataFile: true when a record was built (or the empty-text reset made). Kind 1
  // (normal message) builds the message record; kind 0 (emergency) the same with page and section
  // 0; kind 2 (measurement) one 56-byte measurement record for each piece of the text between
  // "/|" (ServerDataCount of them, at most one a measurement info), each piece's lines on the
  // info's four lines in the font, place and colour its settings give.
  bool LoadServerDataFile(const QString& fileName, int kind, int itemIndex, int boardPosition) override;
  // The measurement settings kind 2 takes; without them its lines have no font, place or colour.
  void UseMeasureInfos(const TMeasureInfos* infos) { measureInfos_ = infos; }
  void Release() override { ServerDataRecords.clear(); }
  std::optional<TTextMessageRecord> MessageRecord() const override;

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
