#pragma once
// The controller file list window: the files stored on the single board of the link settings,
// listed, fetched into the KELM folder or deleted; and the board's display list fetched and
// opened as the schedule.
#include <QDialog>
#include <vector>

#include "transfer/ControllerFiles.h"
#include "transfer/TransferContext.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

class TFormKELMFileList : public QDialog {
  Q_OBJECT
 public:
  TFormKELMFileList(TTransferContext context, QWidget* parent = nullptr);

  QWidget* body = nullptr;
  QListWidget* CheckListBoxFile = nullptr;
  QGroupBox* rgDisplayForm = nullptr;
  QRadioButton* rbAll = nullptr;
  QRadioButton* rbUnAll = nullptr;
  QPushButton* sbReadList = nullptr;
  QPushButton* sbSendFile = nullptr;
  QPushButton* sbDelFile = nullptr;
  QPushButton* sbKELMDown = nullptr;
  QPushButton* sbKELMOpen = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QLabel* Label3 = nullptr;

  // The lines with their board entries, and the ticked ones in list order.
  const std::vector<TListedFile>& Lines() const { return lines_; }
  std::vector<TListedFile> TickedLines() const;
  TControllerFiles& Files() { return files_; }

 public slots:
  void sbReadListClick();
  void sbSendFileClick();
  void sbDelFileClick();
  void sbKELMDownClick();
  void sbKELMOpenClick();
  void rgDisplayFormClick();
  void CheckListBoxFileClick(QListWidgetItem* item);
  void CheckListBoxFileClickCheck(QListWidgetItem* item);
  // Escape (and the window's close) while a list, fetch or delete runs stops it as the progress
  // window's Cancel does; the window closes once it has ended.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Begin();
  void End(bool allButtons);
  // The board's list read into the lines; false (the lines as they were) when it did not come.
  bool ShowBoardList();

  TTransferContext c_;
  TControllerFiles files_;
  std::vector<TListedFile> lines_;
  bool tickChanged_ = false;  // since the last press on a line its tick changed (its box was hit)
  bool running_ = false;      // a command of the window talks to the board
  bool closeWhenDone_ = false;
};
