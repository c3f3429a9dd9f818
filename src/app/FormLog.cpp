#include "app/FormLog.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

#include "app/EventLog.h"
#include "app/MainSettings.h"
#include "platform/DialogFilter.h"
#include "platform/FileNames.h"
#include "platform/SafeFile.h"
#include "platform/CodePage.h"
#include "platform/StoredFile.h"

namespace {
const QString kLogFilter = "Log File (*.log)|*.log|All Files (*.*)|*.*";

// A text's lines without their CR LF and without the empty ones it ends in.
QStringList TextLines(const QString& text) {
  QStringList lines = text.split('\n');
  for (QString& line : lines)
    if (line.endsWith('\r')) line.chop(1);
  while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}
}  // namespace

bool WriteLogText(const QString& path, const QString& text) {
  QByteArray bytes;
  for (const QString& line : TextLines(text)) bytes += platform::UnicodeToAnsi(line) + "\r\n";
  return WriteFileWhole(path, bytes);
}

QStringList LinesAfterFile(const QString& fileText, const QString& mainLogText) {
  const QStringList file = TextLines(fileText);
  const QStringList main = TextLines(mainLogText);
  if (file.isEmpty()) return main;
  const qsizetype last = main.lastIndexOf(file.back());
  if (last >= 0) return main.mid(last + 1);
  // The file goes on past the view's lines (or holds other ones): only the lines it lacks.
  const QSet<QString> held(file.begin(), file.end());
  QStringList missing;
  for (const QString& line : main)
    if (!held.contains(line)) missing << line;
  return missing;
}

TFormLog::TFormLog(TAppServices& services, TFormLogContext context, QWidget* owner)
    : QDialog(owner), services_(services), context_(std::move(context)) {
  setObjectName("FormLog");
  setModal(true);
  setWindowTitle(services_.UiText("FormLogCaption"));
  setFixedSize(466, 424);
  RichEditLog = new QTextEdit(this);
  RichEditLog->setObjectName("RichEditLog");
  RichEditLog->setGeometry(0, 0, 465, 361);
  RichEditLog->setReadOnly(true);
  RichEditLog->setAcceptRichText(false);
  RichEditLog->setLineWrapMode(QTextEdit::NoWrap);
  RichEditLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEditLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  CheckBoxAutoSave = new QCheckBox(services_.UiText("FormLogcbAutoSave"), this);
  CheckBoxAutoSave->setObjectName("CheckBoxAutoSave");
  CheckBoxAutoSave->setGeometry(8, 370, 145, 17);
  Label1 = new QLabel(services_.UiText("FormLogLabel1"), this);
  Label1->setGeometry(12, 394, 64, 13);
  EditLogLife = new QLineEdit(this);
  EditLogLife->setObjectName("EditLogLife");
  EditLogLife->setGeometry(79, 390, 31, 23);
  EditLogLife->setMaxLength(3);
  Label2 = new QLabel(services_.UiText("FormLogLabel2"), this);
  Label2->setGeometry(112, 394, 35, 13);
  auto button = [this](const char* name, const char* key, int left) {
    auto* b = new QPushButton(services_.UiText(key), this);
    b->setObjectName(name);
    b->setGeometry(left, 377, 90, 26);
    b->setAutoDefault(false);
    return b;
  };
  btnLogSave = button("btnLogSave", "FormLogBtnLogSave", 165);
  btnLogOpen = button("btnLogOpen", "FormLogBtnLogOpen", 261);
  BitBtnOk = button("BitBtnOk", "BtnCon", 357);
  connect(btnLogSave, &QPushButton::clicked, this, &TFormLog::btnLogSaveClick);
  connect(btnLogOpen, &QPushButton::clicked, this, &TFormLog::btnLogOpenClick);
  connect(BitBtnOk, &QPushButton::clicked, this, &TFormLog::BitBtnOkClick);
  if (!context_.today) context_.today = [] { return QDate::currentDate(); };
  FormCreate();
}

QString TFormLog::TodayLogFile() const {
  return TEventLog::DailyLogFile(context_.logFolder, context_.today().toString("yyyyMMdd"),
                                 context_.settings->LogFileCnt);
}

void TFormLog::FormCreate() {
  CheckBoxAutoSave->setChecked(context_.settings->LogAutoSave);
  EditLogLife->setText(QString::number(context_.settings->LogLife));
  if (context_.pruneLogFiles) context_.pruneLogFiles(context_.logFolder);
  const QString today = TodayLogFile();
  showingToday_ = true;
  // Without a file for today the main window's lines become it, in the form the log appends.
  if (!QFileInfo::exists(today) && context_.mainLogText && !WriteLogText(today, context_.mainLogText())) {
    services_.WriteLog("", services_.UiText("Message32") + " " + today, clRed);
    RichEditLog->setPlainText(context_.mainLogText());
    return;
  }
  if (!LoadLogFile(today) || !context_.mainLogText) return;
  // What was logged after the file's last line is part of today's log too.
  AppendLines(LinesAfterFile(RichEditLog->toPlainText(), context_.mainLogText()));
}

void TFormLog::AppendLines(const QStringList& lines) {
  if (lines.isEmpty()) return;
  QTextCursor end(RichEditLog->document());
  end.movePosition(QTextCursor::End);
  // The view ends in a line break when a file was loaded; a view without one gets it first.
  const QString shown = RichEditLog->toPlainText();
  // Plain lines, in the look of the loaded file's (no format of the text before them).
  end.insertText((shown.isEmpty() || shown.endsWith('\n') ? QString() : QString("\n")) + lines.join('\n') + "\n",
                 QTextCharFormat());
  RichEditLog->verticalScrollBar()->setValue(RichEditLog->verticalScrollBar()->maximum());
}

void TFormLog::FollowLogLine(const QString& line) {
  if (showingToday_) AppendLines({line});
}

bool TFormLog::LoadLogFile(const QString& path) {
  // The log's own files stop at 128 KiB and a line; the operator may choose any file, and one of
  // more than sixteen times that is refused from its size.
  constexpr qint64 kMaxShownLogBytes = 16 * TEventLog::kMaxFileBytes;
  const platform::TStoredFileBytes read = platform::ReadStoredFileWhole(path, kMaxShownLogBytes);
  if (!read.Read()) {
    const QString why = read.reason.isEmpty() ? QString() : " (" + read.reason + ")";
    services_.WriteLog("", services_.UiText("Message31") + " " + path + why, clRed);
    return false;
  }
  QString text = platform::AnsiToUnicode(read.bytes);
  text.replace("\r\n", "\n");
  RichEditLog->setPlainText(text);
  return true;
}

QString TFormLog::ChooseFile(const TLogFileDialogArgs& args) {
  if (context_.chooseFile) return context_.chooseFile(args);
  QFileDialog dialog(this, args.title, args.folder);
  dialog.setNameFilters(platform::DialogNameFilters(args.filter));
  dialog.setAcceptMode(args.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(args.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(args.defaultSuffix);
  dialog.selectFile(args.proposedFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

void TFormLog::btnLogSaveClick() {
  TLogFileDialogArgs args;
  args.save = true;
  args.title = "Log File Save";
  args.folder = context_.logFolder;
  args.proposedFile = TodayLogFile();
  args.filter = kLogFilter;
  QString path = ChooseFile(args);
  if (path.isEmpty()) return;
  // Whatever extension was typed, the file is a .log file.
  const QFileInfo info(path);
  if (!info.suffix().isEmpty()) path.chop(info.suffix().size() + 1);
  path += ".log";
  if (!WriteLogText(path, RichEditLog->toPlainText())) {
    services_.WriteLog("", services_.UiText("Message32") + " " + path, clRed);
    return;
  }
  services_.WriteLog("", services_.UiText("FormLogBtnLogSave") + " : " + path);
}

void TFormLog::btnLogOpenClick() {
  TLogFileDialogArgs args;
  args.title = "Log File Open";
  args.folder = context_.logFolder;
  args.proposedFile = TodayLogFile();
  args.filter = kLogFilter;
  args.defaultSuffix = "log";
  const QString path = ChooseFile(args);
  if (path.isEmpty()) return;
  // Another day's file is shown as it stands; today's again follows the log.
  if (LoadLogFile(path)) showingToday_ = QFileInfo(path) == QFileInfo(TodayLogFile());
}

void TFormLog::BitBtnOkClick() {
  bool ok = false;
  const int days = EditLogLife->text().trimmed().toInt(&ok);
  if (!ok || days < kMinLogLife || days > kMaxLogLife) {
    const QString text = services_.UiText("AppLogLifeRange").arg(kMinLogLife).arg(kMaxLogLife);
    ShowNotice(services_, text);
    EditLogLife->setFocus();
    return;  // nothing is stored until the number fits
  }
  context_.settings->LogAutoSave = CheckBoxAutoSave->isChecked();
  context_.settings->LogLife = days;
  done(QDialog::Accepted);
}
