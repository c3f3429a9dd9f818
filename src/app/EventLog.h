#pragma once
// The event log: every outcome of the program as one line "[MM/DD hh:nn:ss]" TAB prefix " "
// message, shown in the main window's log view in the caller's colour and, with LogAutoSave on,
// appended to the daily file Log/YYYYMMDD_<n>.log in code page 949. A file passes to the next
// number once it would grow past 131,072 bytes; files LogLife days old or older are pruned when a
// new file is started.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <functional>
#include <vector>

#include "appcore/AppServices.h"

struct TMainSettings;

// What the window offers the log: its view.
class TLogView {
 public:
  virtual ~TLogView() = default;
  virtual int LineCount() const = 0;
  virtual void Clear() = 0;
  // False when the line could not be added.
  virtual bool AppendLine(const QString& line, TColor colour) = 0;
};

class TEventLog {
 public:
  static constexpr int kMaxViewLines = 500;
  static constexpr qint64 kMaxFileBytes = 131072;

  // logFolder: the Log folder, ending with '/'. saveSettings runs when the file number grows (the
  // counter must survive a restart). uiText gives the texts of the log's own notes.
  TEventLog(TLogView& view, TMainSettings& settings, QString logFolder, std::function<bool()> saveSettings,
            std::function<QString(const QString&)> uiText);

  void WriteLog(const QString& prefix, const QString& message, TColor colour);

  // Deletes the .log files of folder (not its subfolders) last written LogLife days ago or earlier.
  void PruneLogFiles(const QString& folder);

  // Who follows the log while it is open (the log window): every line the view takes, as it
  // takes it. An empty function ends it.
  void SetLineObserver(std::function<void(const QString& line)> observer) { observer_ = std::move(observer); }

  // Seams for tests: the clock and the regional settings that give the stamp's separators.
  void SetClock(std::function<QDateTime()> now) { now_ = std::move(now); }
  void SetLocale(const QLocale& locale) { locale_ = locale; }

  static QString FormatStamp(const QDateTime& when, const QLocale& locale);
  static QString FormatLine(const QString& stamp, const QString& prefix, const QString& message);

  // The file the next line goes to (for tests).
  QString LogFilePath(const QString& date, int number) const;
  // A day's log file in folder ("yyyyMMdd_<number>.log"); a file copied from Windows that ends in
  // ".LOG" is the same file.
  static QString DailyLogFile(const QString& folder, const QString& date, int number);

 private:
  void AddToView(const QString& line, TColor colour);
  bool AppendToFile(const QString& line, const QDateTime& now);
  void ReportFileFailure(const QString& path, const QDateTime& now);

  TLogView& view_;
  TMainSettings& settings_;
  QString logFolder_;
  std::function<bool()> saveSettings_;
  std::function<QString(const QString&)> uiText_;
  std::function<QDateTime()> now_;
  std::function<void(const QString&)> observer_;
  QLocale locale_ = QLocale::system();
  bool fileFailureShown_ = false;  // a failing file is reported once, until a write succeeds again
  bool inFileWrite_ = false;       // lines logged while a file write runs (a failed save) wait here
  std::vector<QString> pending_;
};
