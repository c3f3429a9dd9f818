#pragma once
// A started main window in its own program folder: message boxes answered from a queue, modal
// windows recorded by class and closed at once (or handed to a test's own handler), programs
// recorded instead of started.
#include <QAbstractButton>
#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "app/FormMain.h"
#include "editor/FormText.h"
#include "registry/SignRecord.h"
#include "schedule/ScheduleModel.h"
#include "support/ProgramFolderTest.h"

// A sign of a sign list reached on 127.0.0.1:5000: its name, group, size text ("02006": 2 x 6
// modules), the list last sent to it and the list last sent to it as a group member.
TSignRecord TestSign(const QString& name, const QString& group, const QString& size = "02006", const QString& list = {},
                     const QString& groupList = {});

struct TStartedProgram {
  QString program;
  QString parameter;
  QString folder;
};

class TMainWindowTest : public TProgramFolderTest {
 protected:
  void Build();
  void Start();
  QStringList LogLines() const;
  bool Logged(const QString& text) const;
  // A line of the log holds text and begins in red.
  bool LoggedInRed(const QString& text) const;
  QString T(const char* key) const { return form_->UiText(key); }
  // Triggers the menu item of that name (it must exist).
  void Choose(const char* item);
  // A left click of the mouse in the middle of the button, the main window shown.
  void Press(QAbstractButton* button);
  // A picture item in the grid's first row: its file, its record, and the row shown from it.
  void PutFirstItem(const QString& picture);
  // The same in the grid's row (1 the first, the row already there).
  void PutPictureItem(int row, const QString& picture);
  // The grid's row (1 the first) holds an item of that kind and name, its record written and the
  // row shown from it; no file is made (a file the record names that is not there shows a blank).
  void PutItem(int row, qint8 kind, const QString& name);
  // Vantoric.ini naming one board reached by TCP on 127.0.0.1 at that port: the [USER] lines
  // given, then [Main] with the address and the further lines given.
  void WriteBoardIni(quint16 port, const QByteArray& user, const QByteArray& main) const;
  // A sign-list installation: the menu set-up in sign-list mode and the signs as the sign-list file.
  void WriteSignList(const std::vector<TSignRecord>& signs, quint8 linkMode = 1) const;

  std::unique_ptr<TFormMain> form_;
  std::vector<TMessageBoxArgs> boxes_;
  std::vector<int> answers_;
  QStringList dialogs_;                        // class names of the modal windows run, in order
  std::function<int(QDialog&)> onDialog_;      // what a modal window does while it runs
  // What the text editor does once it runs (by default it is closed at once, as the other
  // windows); its file dialogs answer from these queues (empty: cancelled).
  std::function<void(render::TFormText&)> onTextEditor_;
  QStringList textSaveAnswers_, textOpenAnswers_;
  std::vector<TStartedProgram> started_;
  QStringList opened_;                         // files and addresses given to the default application
  bool startSucceeds_ = true;
  bool terminated_ = false;
  // The schedule's file dialogs: what they were asked, what they answer (empty: cancelled).
  std::vector<TOpenDialogArgs> openDialogs_, saveDialogs_;
  QString openChoice_;
  TSaveDialogResult saveChoice_;
};
