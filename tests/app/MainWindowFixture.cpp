/*
 * Builds a main window whose outlets to the user and the system are lambdas that record each
 * request in the fixture's members and answer from them. The answers are read when a hook runs, so
 * a test may set them after the window is started. Settings files are plain writes to the program
 * folder and belong before Start if the window is to find them as it starts. The grid and input
 * helpers work on the window already built.
 */
#include "MainWindowFixture.h"

#include "app/MainSchedule.h"
#include "app/MenuSetup.h"
#include "app/StringGrid.h"

#include <QAction>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

// The hooks capture this fixture and are set before FormCreate runs, so a box or window that
// start-up opens is caught too.
void TMainWindowTest::Build() {
  form_ = std::make_unique<TFormMain>();
  form_->MessageBoxHook = [this](const TMessageBoxArgs& args) {
    boxes_.push_back(args);
    // Answers are used up front to back: with {mrCancel} the first box gets mrCancel and a second
    // one mrNone.
    if (answers_.empty()) return int(mrNone);
    const int a = answers_.front();
    answers_.erase(answers_.begin());
    return a;
  };
  form_->RunDialogHook = [this](QDialog& dialog) {
    dialogs_ << dialog.metaObject()->className();
    return onDialog_ ? onDialog_(dialog) : 0;
  };
  form_->Programs.start = [this](const QString& program, const QString& parameter, const QString& folder) {
    started_.push_back({program, parameter, folder});
    return startSucceeds_;
  };
  form_->Programs.openDefault = [this](const QString& what) {
    opened_ << what;
    return startSucceeds_;
  };
  form_->TerminateHook = [this] { terminated_ = true; };
  form_->Schedule().openDialog = [this](const TOpenDialogArgs& args) {
    openDialogs_.push_back(args);
    return openChoice_.isEmpty() ? QStringList() : QStringList{openChoice_};
  };
  form_->Schedule().saveDialog = [this](const TOpenDialogArgs& args) {
    saveDialogs_.push_back(args);
    return saveChoice_;
  };
  form_->LanBroadcastAddress = "127.0.0.1";
  form_->DriveLister = [] { return std::vector<platform::TDriveInfo>{}; };  // never the machine's own drives
  form_->TextEditorHook = [this](render::TFormText& editor) {
    // Keeps only the part after the last "::", so render::TFormText is recorded as TFormText.
    dialogs_ << QString(editor.metaObject()->className()).section("::", -1);
    if (onTextEditor_) {
      onTextEditor_(editor);
      return;
    }
    // The zero timer fires once events are processed, so the close comes after the editor has
    // started running. With the editor as context, it is dropped if the editor is destroyed first.
    QTimer::singleShot(0, &editor, [&editor] { editor.close(); });
  };
  form_->TextEditorSaveFileHook = [this](const render::TFileChoice&) {
    return textSaveAnswers_.isEmpty() ? QString() : textSaveAnswers_.takeFirst();
  };
  form_->TextEditorOpenFileHook = [this](const render::TFileChoice&) {
    return textOpenAnswers_.isEmpty() ? QString() : textOpenAnswers_.takeFirst();
  };
}

void TMainWindowTest::Start() {
  Build();
  form_->FormCreate();
}

QStringList TMainWindowTest::LogLines() const {
  return form_->RichEditLog->toPlainText().split('\n', Qt::SkipEmptyParts);
}

bool TMainWindowTest::Logged(const QString& text) const {
  for (const QString& l : LogLines())
    if (l.contains(text)) return true;
  return false;
}

bool TMainWindowTest::LoggedInRed(const QString& text) const {
  // Only the colour of a line's first fragment counts, while the text may stand anywhere in it. A
  // matching line that is not red does not end the search.
  for (QTextBlock b = form_->RichEditLog->document()->begin(); b.isValid(); b = b.next())
    if (b.text().contains(text) && b.begin() != b.end() &&
        b.begin().fragment().charFormat().foreground().color() == QColor(255, 0, 0))
      return true;
  return false;
}

void TMainWindowTest::PutFirstItem(const QString& picture) { PutPictureItem(1, picture); }

void TMainWindowTest::PutPictureItem(int row, const QString& picture) {
  // The file holds just the three letters "bmp": it exists but is no decodable picture.
  WriteFile("Data/Image/" + picture, "bmp");
  PutItem(row, kindGraphic, picture);
}

void TMainWindowTest::PutItem(int row, qint8 kind, const QString& name) {
  TScheduleItem& item = form_->Bench().Schedule().Schedule.Items[size_t(row - 1)];
  item = ZeroScheduleItem();
  item.Number = row;
  item.Kind = kind;
  SetNameField(item.FileName, name);
  // Must come before ShowRow, which would otherwise show the row from file knowledge older than
  // this item.
  form_->Bench().Schedule().Files.Invalidate();  // the files as they are now
  form_->Bench().Schedule().Grid.ShowRow(row - 1);
}

void TMainWindowTest::Press(QAbstractButton* button) {
  ASSERT_NE(button, nullptr);
  if (!form_->isVisible()) {
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

void TMainWindowTest::WriteBoardIni(quint16 port, const QByteArray& user, const QByteArray& main) const {
  // The user lines must end in a line break, or [Main] would be joined to the last of them.
  WriteFile("Vantoric.ini", "[USER]\r\n" + user + "[Main]\r\nComKind=1\r\nIPAddress=127.0.0.1\r\nIPPort=" +
                                QByteArray::number(port) + "\r\n" + main);
}

void TMainWindowTest::Choose(const char* item) {
  QAction* action = form_->MenuItem(item);
  // A failed assertion leaves only this helper; the calling test goes on.
  ASSERT_NE(action, nullptr) << item;
  action->trigger();
}

TSignRecord TestSign(const QString& name, const QString& group, const QString& size, const QString& list,
                     const QString& groupList) {
  TSignRecord r;
  r.Selected = 1;
  SetFieldText(r.SignName, name);
  SetFieldText(r.GroupName, group);
  SetFieldText(r.ComOrIp, "127.0.0.1");
  SetFieldText(r.BaudOrPort, "5000");
  SetFieldText(r.BoardSize, size);
  SetFieldText(r.Notice, "KELM Board");
  SetFieldText(r.BoardNumber, "01");
  SetFieldText(r.LastListName, list);
  SetFieldText(r.LastListName2, groupList);
  return r;
}

void TMainWindowTest::WriteSignList(const std::vector<TSignRecord>& signs, quint8 linkMode) const {
  // Starting from the defaults leaves the other set-up bytes at their installation values.
  TMenuSetupBlock block = TMenuSetupBlock::Defaults();
  block.SignListMode = 1;
  block.LinkMode = linkMode;
  WriteFile("Sys/Default.msf", block.ToBytes());
  QByteArray bytes;
  // Records follow one another with no count or separator; no signs give an empty file.
  for (const TSignRecord& r : signs) bytes += SignRecordToBytes(r);
  WriteFile("Sys/Default.ssf", bytes);
}
