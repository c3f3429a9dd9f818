#pragma once
// The transfer file selection dialog: before a transfer sends the files of a schedule with movie
// items, the operator ticks which movie items go out this time. Confirming writes each listed
// item's tick into its valid byte; the upload sends only the movies of items whose byte is set.
// Cancel stops the whole transfer. A click on a row's box ticks it once; a click on the row's text
// ticks it as well; every movie left unticked is named in the log when the choice is confirmed.
// upload/MovieChoice.h asks for it through the host (TUploadWindowHost).
#include <QDialog>
#include <vector>

#include "schedule/ScheduleItem.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class TAppServices;

class TFormTransferOption : public QDialog {
  Q_OBJECT
 public:
  TFormTransferOption(TAppServices& services, const QString& scheduleName, QWidget* parent = nullptr);

  // The items (the schedule table) and their count; lists every movie item whose valid byte is
  // set, unticked.
  void SetScheduleItems(TScheduleItem* items, int count);
  int RowCount() const;
  int ItemOfRow(int row) const { return rowToItem_.at(static_cast<size_t>(row)); }
  void SetRowChecked(int row, bool checked);
  bool RowChecked(int row) const;

  QLabel* Label1 = nullptr;
  QLabel* LabelSchedule = nullptr;
  QLabel* Label3 = nullptr;
  QListWidget* CheckListBoxFile = nullptr;
  QRadioButton* RadioButtonSelectAll = nullptr;
  QRadioButton* RadioButtonUnselectAll = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BCancel = nullptr;

 public slots:
  void RadioButtonSelectAllClick();
  void RadioButtonUnselectAllClick();
  void BitBtnOkClick();
  void BCancelClick();

 private:
  void MarkAll(bool checked);
  void SetMark(QListWidgetItem* row, bool checked);
  void RowClicked(QListWidgetItem* row);
  bool eventFilter(QObject* watched, QEvent* event) override;

  TAppServices& services_;
  // Set when the operator's click toggled a row's box itself, cleared by the click notification
  // that follows (and by the next press), so that the row's own handler does not toggle it back.
  bool boxClicked_ = false;
  bool settingMarks_ = false;  // the dialog changes marks itself: no box was clicked
  TScheduleItem* items_ = nullptr;
  int count_ = 0;
  std::vector<int> rowToItem_;
};
