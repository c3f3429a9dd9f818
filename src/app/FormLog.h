#pragma once
// The event log window: today's log file, saving the shown log under another name, opening any
// other log file, and the two log settings (automatic saving, days log files are kept). Log files
// are plain text lines in code page 949, the same form the event log appends to them, so a file
// this window writes and the lines added to it later stay one format. Today's log shows what the
// log holds when the window opens: the file, then the main window's lines it does not hold yet
// (with automatic saving off the file stops where it was first written); while it shows today's
// log it follows the lines logged meanwhile.
#include <QDate>
#include <QDialog>
#include <functional>

#include "appcore/AppServices.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
struct TMainSettings;

struct TLogFileDialogArgs {
  bool save = false;
  QString title;
  QString folder;
  QString proposedFile;
  QString filter;  // label and pattern pairs ("Log File (*.log)|*.log|...")
  QString defaultSuffix;
};

struct TFormLogContext {
  TMainSettings* settings = nullptr;  // LogAutoSave, LogLife, LogFileCnt
  QString logFolder;                  // ends with '/'
  std::function<QString()> mainLogText;                  // the main window's log view, one line a row
  std::function<void(const QString& folder)> pruneLogFiles;
  std::function<QString(const TLogFileDialogArgs&)> chooseFile;  // empty: cancelled; default the platform's
  std::function<QDate()> today;                          // default the system date
};

class TFormLog : public QDialog {
  Q_OBJECT
 public:
  TFormLog(TAppServices& services, TFormLogContext context, QWidget* owner = nullptr);

  void FormCreate();
  QString TodayLogFile() const;
  // Reads a log file into the view; false when it cannot be read (the view then stays as it was).
  bool LoadLogFile(const QString& path);
  // A line the event log took while the window is open.
  void FollowLogLine(const QString& line);

  static constexpr int kMinLogLife = 1;
  static constexpr int kMaxLogLife = 365;

  QTextEdit* RichEditLog;
  QCheckBox* CheckBoxAutoSave;
  QLabel* Label1;
  QLineEdit* EditLogLife;
  QLabel* Label2;
  QPushButton* btnLogSave;
  QPushButton* btnLogOpen;
  QPushButton* BitBtnOk;

 public slots:
  void btnLogSaveClick();
  void btnLogOpenClick();
  void BitBtnOkClick();

 private:
  QString ChooseFile(const TLogFileDialogArgs& args);
  void AppendLines(const QStringList& lines);
  TAppServices& services_;
  TFormLogContext context_;
  bool showingToday_ = false;
};

// Writes text as log file lines (code page 949, CR LF), replacing the file whole.
bool WriteLogText(const QString& path, const QString& text);

// The lines of the main window's log that come after the last line of a log file's text; when
// that line is not among them (the view was emptied since, or the file holds lines it does not),
// those the file does not hold.
QStringList LinesAfterFile(const QString& fileText, const QString& mainLogText);
