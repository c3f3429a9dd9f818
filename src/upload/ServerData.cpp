/*
 * Turns the start of a server data file into record bytes for one board. LoadServerDataFile runs
 * the whole path: it reads as much as the board can show, backs those bytes up and passes the
 * trimmed text to the measurement or the message builder. The result stays in ServerDataRecords,
 * with ServerTextLength or ServerDataCount saying how much of it counts, until Release or the next
 * build replaces it. One loader therefore holds one result at a time, and a caller must use it
 * before loading again.
 */
#include "upload/ServerData.h"

#include <QDir>
#include <QFileInfo>

#include "link/BoardLink.h"
#include "messages/MeasureTexts.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/StoredFile.h"
#include "platform/WholeFileWriter.h"
#include "schedule/ScheduleFiles.h"

// Both numbers come in counted from 0 and are written from 1: board 0 with item 4 gives
// "BackupData01_05.dat".
QString ServerBackupName(int boardPosition, int itemIndex) {
  return "BackupData" + QString::asprintf("%02d", boardPosition + 1).left(2) + "_" +
         QString::asprintf("%02d", itemIndex + 1).left(2) + ".dat";
}

TServerDataLoader::TServerDataLoader(TAppServices& services, TBoardLink& link, const TSchedule& schedule,
                                     const std::vector<TSignRecord>& signs, const TUploadSettings& settings,
                                     const TBoardGeometry& board)
    : services_(services), link_(link), schedule_(schedule), signs_(signs), settings_(settings), board_(board) {}

// With MultiComm at 1 and a position inside the sign list, the sign's own module size counts,
// otherwise the common board geometry. A size of 6 by 2 gives 24.
int TServerDataLoader::Capacity(int boardPosition) const {
  if (link_.settings.MultiComm == 1 && boardPosition >= 0 && boardPosition < static_cast<int>(signs_.size())) {
    const TBoardModules m = SignBoardModules(signs_[static_cast<size_t>(boardPosition)]);
    return m.height * m.width * 2;
  }
  return board_.ModuleWidth * board_.ModuleHeight * 2;
}

void TServerDataLoader::EmptyTextReset(int itemIndex) {
  TTextMessageRecordV3& r = NormalMessageV3;
  r.colours = {0};
  r.text = {0x20};
  r.opcode = 0x95;
  r.head = {.Screen = static_cast<uint8_t>(itemIndex & 0xFF), .Display = 0x3F, .Layout = 7, .Reserved6 = 0xF0, .Effect = 0x80};
  ServerTextLength = 1;
}

bool TServerDataLoader::LoadServerDataFile(const QString& fileName, int kind, int itemIndex, int boardPosition) {
  // Cleared before the early returns, so after a declined load MessageRecord gives nothing even
  // though ServerDataRecords may still hold the record before it.
  ServerTextLength = 0;
  const int n = Capacity(boardPosition);
  if (fileName.isEmpty() || fileName == " ") return false;
  if (!QFileInfo::exists(fileName)) {
    services_.WriteLog("", platform::FileNamePart(fileName) + " " + services_.UiText("Message06"), clRed);
    return false;
  }
  // Only the part a board of this size can show is read: another program's file may be of any size.
  QByteArray bytes;
  qint64 size = 0;
  if (!platform::ReadStoredFileStart(fileName, ServerTextBytes(n), &bytes, &size)) {
    services_.WriteLog("", services_.UiText("UploadServerDataUnreadable").arg(fileName), clRed);
    return false;
  }
  // The copy is made before the text is looked at, so an empty file is backed up too.
  KeepServerBackup(bytes, boardPosition, itemIndex);
  const QString text = TrimRight(ServerTextOfBytes(bytes));
  ServerDataCount = 0;
  if (text.isEmpty() || text == " ") {
    // Unattended, an empty text counts as nothing to send; otherwise the message is reset to a
    // single blank.
    if (link_.settings.ReceiveAuto) return false;
    EmptyTextReset(itemIndex);
    return true;
  }
  if (kind == rkMeasure) return BuildMeasureRecords(text);
  BuildMessageRecord(text, kind, itemIndex, n);
  return true;
}

// A backup that can't be written is only logged; the load goes on with the bytes it has.
void TServerDataLoader::KeepServerBackup(const QByteArray& bytes, int boardPosition, int itemIndex) {
  QDir().mkpath(settings_.folders.backup);
  const QString backup = settings_.folders.backup + "/" + ServerBackupName(boardPosition, itemIndex);
  // The copy before becomes the older one only once the new copy is whole: a full disk keeps both.
  platform::TWholeFileWriter writer(backup);
  if (writer.Open() && writer.Write(bytes) && writer.Commit(ScheduleBackupPath(backup))) return;
  services_.WriteLog("", services_.UiText("UploadServerBackupNotWritten").arg(backup, writer.ErrorString()), clRed);
}

// An item index outside the schedule takes the zero item. The page counter goes up by one with
// each message other than an emergency and is not reset here, so the sender puts its own page over
// it.
void TServerDataLoader::BuildMessageRecord(const QString& text, int kind, int itemIndex, int n) {
  ServerTextLength = n;
  const TScheduleItem item = itemIndex >= 0 && itemIndex < kMaxScheduleItems ? schedule_.Items[static_cast<size_t>(itemIndex)]
                                                                               : ZeroScheduleItem();
  // The emergency message has one page of one section.
  const int page = kind != rkEmergency ? ServerPageCounter++ : 0;
  ServerDataRecords = ServerMessageRecord(ParseServerText(text, n), n, page, item, board_.FlagRedGrnReverse).Serialize();
}

std::optional<TTextMessageRecord> TServerDataLoader::MessageRecord() const {
  const int n = ServerTextLength;
  // A text length of 24 needs 16 + 48 = 64 bytes; fewer give no record.
  if (n <= 0 || ServerDataRecords.size() < 16 + 2 * n) return std::nullopt;
  return TTextMessageRecord::Parse(ServerDataRecords.left(16 + 2 * n));
}

// The text "A/|B" gives two pieces and so a count of 2; pieces beyond kMeasureWindowInfos are
// dropped.
bool TServerDataLoader::BuildMeasureRecords(const QString& text) {
  const TMeasureColourRules rules{board_.ProgramType, board_.FlagRedGrnReverse};
  const QStringList pieces = text.split(QStringLiteral("/|"));
  const int count = std::min<int>(static_cast<int>(pieces.size()), kMeasureWindowInfos);
  QByteArray records;
  for (int p = 0; p < count; ++p) {
    // The piece's lines go to the info's four lines; a line beyond them is left out.
    const QStringList lines = QString(pieces[p]).remove('\r').split('\n');
    // Four lines are written even when the piece has fewer, since value() gives an empty string
    // for a missing one; this keeps each record at its fixed size.
    for (int l = 0; l < 4; ++l) {
      TMeasureLine line = measureInfos_ ? (*measureInfos_)[size_t(p)].Lines[size_t(l)] : TMeasureLine{};
      line.Data = lines.value(l);
      records += MeasureLineBytes(line, rules);
    }
  }
  ServerDataRecords = records;
  ServerDataCount = count;
  return count > 0;
}
