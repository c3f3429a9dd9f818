#include "upload/ServerData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "link/BoardLink.h"
#include "messages/MeasureTexts.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/StoredFile.h"
#include "platform/WholeFileWriter.h"
#include "schedule/EffectCodes.h"
#include "schedule/ScheduleCodes.h"
#include "schedule/ScheduleFiles.h"

namespace {

bool IsColourCode(QChar c) { return QString("RrGgYy").contains(c); }
int ColourOf(QChar c) {
  const QChar u = c.toUpper();
  return u == 'R' ? 1 : u == 'G' ? 2 : 3;
}

// Position of the first "/" and the character after it ("" when none).
QString FirstPair(const QString& text, qsizetype* at) {
  *at = text.indexOf('/');
  return *at < 0 ? QString() : text.mid(*at, 2);
}

// The text of a file's bytes: up to the first zero byte, in code page 949.
QString TextOfBytes(QByteArray bytes) {
  const qsizetype zero = bytes.indexOf('\0');
  if (zero >= 0) bytes.truncate(zero);
  return platform::AnsiToUnicode(bytes);
}

}  // namespace

QString ReadTextFile(const QString& path, qsizetype maxBytes) {
  QByteArray bytes;
  qint64 size = 0;
  if (!platform::ReadStoredFileStart(path, maxBytes, &bytes, &size)) return {};
  return TextOfBytes(std::move(bytes));
}

QString ServerBackupName(int boardPosition, int itemIndex) {
  return "BackupData" + QString::asprintf("%02d", boardPosition + 1).left(2) + "_" +
         QString::asprintf("%02d", itemIndex + 1).left(2) + ".dat";
}

TServerMessage ParseServerText(const QString& source, int n) {
  TServerMessage m;
  QString text = source;
  // Effect and hold codes count only while they open the text.
  for (int pass = 0; pass < source.size(); ++pass) {
    qsizetype at = 0;
    const QString pair = FirstPair(text, &at);
    if (pair != "/C" && pair != "/T") break;
    bool ok = false;
    int value = text.mid(at + 2, 2).toInt(&ok);
    if (!ok) value = 0;
    (pair == "/C" ? m.effect : m.holdSeconds) = value;
    text.remove(at, 4);
  }
  QString colourText = text;
  for (int pass = 0; pass < text.size() + 1; ++pass) {
    qsizetype p = 0;
    const QString pair = FirstPair(text, &p);
    if (pair.size() < 2) break;
    const QChar code = pair.at(1);
    if (code == '/') {
      text.replace(p, 2, "|");
      const qsizetype q = colourText.indexOf("//");
      if (q >= 0) colourText.replace(q, 2, "|");
    } else if (code == 'N' || code == 'n') {
      text.remove(p, 2);
      const int blanks = n > 0 ? n - static_cast<int>((p + 1) % n) + 1 : 0;
      text.insert(p, QString(blanks, ' '));
      qsizetype q = colourText.indexOf("/N");
      const qsizetype q2 = colourText.indexOf("/n");
      if (q < 0 || (q2 >= 0 && q2 < q)) q = q2;
      if (q >= 0) {
        colourText.insert(q, QString(blanks, ' '));
        colourText.remove(q + blanks, 2);
      }
    } else if (IsColourCode(code)) {
      text.remove(p, 2);
    } else {
      break;
    }
  }
  text.replace('|', '/');
  text.remove("\r\r\n");
  text.remove("\r\n");
  colourText.remove("\r\r\n");
  colourText.remove("\r\n");
  int current = 3;
  const int passes = static_cast<int>(colourText.size());
  for (int pass = 0; pass < passes; ++pass) {
    qsizetype p = 0;
    const QString pair = FirstPair(colourText, &p);
    if (p < 0) {
      m.colours.insert(m.colours.end(), static_cast<size_t>(colourText.size()), current);
      break;
    }
    if (pair.size() == 2 && IsColourCode(pair.at(1))) {
      m.colours.insert(m.colours.end(), static_cast<size_t>(p), current);
      current = ColourOf(pair.at(1));
      colourText.remove(0, p + 2);
    } else {
      // Any other pair: the rest keeps the current colour.
      m.colours.insert(m.colours.end(), static_cast<size_t>(colourText.size()), current);
      break;
    }
  }
  m.text = text;
  return m;
}

TServerDataLoader::TServerDataLoader(TAppServices& services, TBoardLink& link, const TSchedule& schedule,
                                     const std::vector<TSignRecord>& signs, const TUploadSettings& settings,
                                     const TBoardGeometry& board)
    : services_(services), link_(link), schedule_(schedule), signs_(signs), settings_(settings), board_(board) {}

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
  r.record = {static_cast<uint8_t>(itemIndex & 0xFF), 0x3F, 0, 7, 0, 0, 0xF0, 0x80, 0, 0, 0};
  ServerTextLength = 1;
}

bool TServerDataLoader::LoadServerDataFile(const QString& fileName, int kind, int itemIndex, int boardPosition) {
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
  KeepServerBackup(bytes, boardPosition, itemIndex);
  const QString text = TrimRight(TextOfBytes(bytes));
  ServerDataCount = 0;
  if (text.isEmpty() || text == " ") {
    if (link_.settings.ReceiveAuto) return false;
    EmptyTextReset(itemIndex);
    return true;
  }
  if (kind == rkMeasure) return BuildMeasureRecords(text);
  BuildMessageRecord(text, kind, itemIndex, n);
  return true;
}

void TServerDataLoader::KeepServerBackup(const QByteArray& bytes, int boardPosition, int itemIndex) {
  QDir().mkpath(settings_.folders.backup);
  const QString backup = settings_.folders.backup + "/" + ServerBackupName(boardPosition, itemIndex);
  // The copy before becomes the older one only once the new copy is whole: a full disk keeps both.
  platform::TWholeFileWriter writer(backup);
  if (writer.Open() && writer.Write(bytes) && writer.Commit(ScheduleBackupPath(backup))) return;
  services_.WriteLog("", services_.UiText("UploadServerBackupNotWritten").arg(backup, writer.ErrorString()), clRed);
}

void TServerDataLoader::BuildMessageRecord(const QString& text, int kind, int itemIndex, int n) {
  const TServerMessage m = ParseServerText(text, n);
  ServerTextLength = n;
  QByteArray r(2 * n + 16, '\0');
  const TScheduleItem item = itemIndex >= 0 && itemIndex < kMaxScheduleItems ? schedule_.Items[static_cast<size_t>(itemIndex)]
                                                                               : ZeroScheduleItem();
  // The emergency message has one page of one section.
  if (kind != rkEmergency) r[0] = static_cast<char>(ServerPageCounter++ & 0xFF);
  r[2] = 0x63;
  r[5] = 3;
  r[6] = static_cast<char>(m.effect >= 0 ? m.effect & 0xFF : EncodeEffect(item.MainEntryEffect, item.MainEntryDirection));
  r[7] = static_cast<char>(EncodeEffect(item.MainExitEffect, item.MainExitDirection));
  r[9] = static_cast<char>(item.Speed & 0xFF);
  r[10] = static_cast<char>(EncodeHoldTime(m.holdSeconds >= 0 ? m.holdSeconds : item.HoldTime));
  const int digits = std::min<int>(n, static_cast<int>(m.colours.size()));
  auto swapped = [&](int c) { return board_.FlagRedGrnReverse && (c == 1 || c == 2) ? 3 - c : c; };
  const int fill = swapped(digits > 0 ? m.colours[static_cast<size_t>(digits - 1)] : 3);
  for (int i = 0; i < n; ++i) r[16 + i] = static_cast<char>(fill);
  for (int i = 0; i < digits; ++i) r[16 + i] = static_cast<char>(swapped(m.colours[static_cast<size_t>(i)]));
  const QByteArray bytes = platform::TruncateAnsi(platform::UnicodeToAnsi(TrimRight(m.text).left(n)), n);
  r.replace(16 + n, bytes.size(), bytes);
  ServerDataRecords = r;
}

bool TServerDataLoader::BuildMeasureRecords(const QString& text) {
  const TMeasureColourRules rules{board_.ProgramType, board_.FlagRedGrnReverse};
  const QStringList pieces = text.split(QStringLiteral("/|"));
  const int count = std::min<int>(static_cast<int>(pieces.size()), kMeasureWindowInfos);
  QByteArray records;
  for (int p = 0; p < count; ++p) {
    // The piece's lines go to the info's four lines; a line beyond them is left out.
    const QStringList lines = QString(pieces[p]).remove('\r').split('\n');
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
