/*
 * Turns each event into one stamped line, adds it to the view and, with LogAutoSave on, appends it
 * to the day's file. WriteLog drives this: it formats, fills the view, then calls AppendToFile,
 * which picks the file by the date and number kept in the shared settings. Lines logged during a
 * file write join a queue that the outer WriteLog drains. A file failure goes to the view alone,
 * so reporting it cannot start another write.
 */
#include "app/EventLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/MainSettings.h"
#include "platform/FileNames.h"
#include "platform/CodePage.h"
#include "platform/StoredFile.h"

namespace {
// The first character of a regional format that is neither a letter nor a blank.
QChar SeparatorOf(const QString& format, QChar fallback) {
  for (QChar c : format)
    if (!c.isLetter() && !c.isSpace()) return c;
  return fallback;
}
}  // namespace

TEventLog::TEventLog(TLogView& view, TMainSettings& settings, QString logFolder, std::function<bool()> saveSettings,
                     std::function<QString(const QString&)> uiText)
    : view_(view),
      settings_(settings),
      logFolder_(std::move(logFolder)),
      saveSettings_(std::move(saveSettings)),
      uiText_(std::move(uiText)),
      now_([] { return QDateTime::currentDateTime(); }) {}

QString TEventLog::FormatStamp(const QDateTime& when, const QLocale& locale) {
  const QChar date = SeparatorOf(locale.dateFormat(QLocale::ShortFormat), '/');
  const QChar time = SeparatorOf(locale.timeFormat(QLocale::ShortFormat), ':');
  // Month, day and time keep this order in every locale; only the separators change. The quotes
  // keep them literal: '.' and ':' give MM'.'dd HH':'mm':'ss.
  return when.toString(QString("MM'%1'dd HH'%2'mm'%2'ss").arg(date, time));
}

QString TEventLog::FormatLine(const QString& stamp, const QString& prefix, const QString& message) {
  return "[" + stamp + "]\t" + prefix + " " + message;
}

QString TEventLog::DailyLogFile(const QString& folder, const QString& date, int number) {
  return platform::FindPathNoCase(folder + date + "_" + QString::number(number) + ".log");
}

QString TEventLog::LogFilePath(const QString& date, int number) const { return DailyLogFile(logFolder_, date, number); }

void TEventLog::AddToView(const QString& line, TColor colour) {
  // Tested before the append, so the view can reach 501 lines; the next line finds 501 > 500 and
  // becomes the first of an emptied view.
  if (view_.LineCount() > kMaxViewLines) view_.Clear();
  if (!view_.AppendLine(line, colour)) {
    view_.Clear();  // a view that refuses a line is emptied and given the line once more
    view_.AppendLine(line, colour);
  }
  if (observer_) observer_(line);
}

void TEventLog::WriteLog(const QString& prefix, const QString& message, TColor colour) {
  const QDateTime now = now_();
  const QString line = FormatLine(FormatStamp(now, locale_), prefix, message);
  AddToView(line, colour);
  if (!settings_.LogAutoSave) return;
  if (inFileWrite_) {
    pending_.push_back(line);
    return;
  }
  inFileWrite_ = true;
  AppendToFile(line, now);
  while (!pending_.empty()) {
    // Copied and removed before the write, because a settings save inside AppendToFile may log
    // again and grow the queue.
    const QString next = pending_.front();
    pending_.erase(pending_.begin());
    AppendToFile(next, now_());
  }
  inFileWrite_ = false;
}

bool TEventLog::AppendToFile(const QString& line, const QDateTime& now) {
  const QString today = now.toString("yyyyMMdd");
  QString path = LogFilePath(today, settings_.LogFileCnt);
  const QByteArray fileLine = platform::UnicodeToAnsi(line) + "\r\n";
  if (today != settings_.OldLogDate) settings_.LogFileCnt = 1;  // the path stays as formed above

  if (!QFileInfo::exists(path)) {
    PruneLogFiles(logFolder_);
    // The number may have just gone back to 1: with LogFileCnt at 4 on a new day, the missing file
    // _4 gives way to _1.
    path = LogFilePath(today, settings_.LogFileCnt);
  }
  // Something other than a plain file in the log's place (a FIFO) is refused, never waited on.
  QFile f(path);
  if (!platform::OpenStoredFileForAppend(f) || f.write(fileLine) != fileLine.size() || !f.flush()) {
    ReportFileFailure(path, now);
    return false;
  }
  fileFailureShown_ = false;
  // The line that crosses the limit stays in this file; the next line opens a new one.
  if (f.size() + fileLine.size() > kMaxFileBytes) {
    // The size already includes this line, whose length also stands in for the next one's: 131,000
    // bytes after an 80-byte line make 131,080, over the limit.
    settings_.LogFileCnt += 1;
    if (saveSettings_) saveSettings_();
  }
  // Stored only after a successful write, so a failed first line of the day leaves the day change
  // to the next line.
  settings_.OldLogDate = today;
  return true;
}

void TEventLog::ReportFileFailure(const QString& path, const QDateTime& now) {
  if (fileFailureShown_) return;
  fileFailureShown_ = true;
  const QString text = (uiText_ ? uiText_("Message32") : QString("Message32")) + " " + QDir::toNativeSeparators(path);
  AddToView(FormatLine(FormatStamp(now, locale_), QString(), text), clRed);
}

void TEventLog::PruneLogFiles(const QString& folder) {
  // QDir takes an empty name as the current directory, whose .log files would then be deleted.
  if (folder.isEmpty() || folder == " ") return;
  if (settings_.LogLife <= 0) return;
  const QDateTime limit = now_().addDays(-settings_.LogLife);
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QFileInfo& e : entries) {
    if (e.suffix().compare("log", Qt::CaseInsensitive) != 0) continue;
    if (e.lastModified() > limit) continue;
    QFile::remove(e.absoluteFilePath());  // a file that cannot go stays
  }
}
