/*
 * Keeps an upload's progress figures and pushes them to the transfer window. StartItem,
 * SetFilePercent, SetTotalPercent and ShowEnd store their values first and then call Refresh,
 * which sends the whole set when a window exists. The figures are therefore kept without a window
 * too, and TotalPercent and FilePercent still answer. Open resets them, while Close leaves them as
 * they stand.
 */
#include "upload/UploadProgress.h"

#include <cmath>

#include "link/BoardLink.h"

void TUploadProgress::Open(TBoardLink& link, QWidget* parent, const QString& signName, bool signListMode, int count,
                           const QString& firstName) {
  // The callback holds link by reference, so link must outlive the window.
  view_ = link.NewTransferProgress([&link] { link.CancelByOperator(); }, parent);
  open_ = true;
  position_ = 1;
  count_ = count;
  name_ = firstName;
  total_ = file_ = 0;
  if (!view_) return;
  view_->Begin(signName, signListMode, 1, count, firstName);
  // A board count set before Open reaches the new window here; a count of 0 sends none.
  if (boardCount_ > 0) view_->SetBoardCount(boardPosition_, boardCount_);
}

void TUploadProgress::Close() {
  if (!open_) return;
  open_ = false;
  if (view_) view_->Hide();
  view_.reset();
}

void TUploadProgress::StartItem(int position, int count, const QString& name) {
  position_ = position;
  count_ = count;
  name_ = name;
  // Rounded down from the items already finished: item 3 of 7 gives floor(200 / 7) = 28. A count
  // of 0 gives 0 instead of a division by zero.
  total_ = count > 0 ? std::floor((position - 1) * 100.0 / count) : 0;
  file_ = 0;
  Refresh();
}

void TUploadProgress::SetFilePercent(double percent) {
  file_ = percent;
  Refresh();
}

void TUploadProgress::SetTotalPercent(double percent) {
  total_ = percent;
  Refresh();
}

void TUploadProgress::ShowEnd(bool complete) {
  position_ = count_;
  total_ = 100;
  if (complete) file_ = 100;
  Refresh();
}

void TUploadProgress::BeginAgain(const QString& signName, bool signListMode, int first, int count,
                                 const QString& name) {
  if (!view_) return;
  view_->Begin(signName, signListMode, first, count, name);
  if (boardCount_ > 0) view_->SetBoardCount(boardPosition_, boardCount_);
}

void TUploadProgress::SetSignLine(const QString& text) {
  if (view_) view_->SetSignLine(text);
}

void TUploadProgress::SetBoardCount(int position, int count) {
  boardPosition_ = position;
  boardCount_ = count;
  if (view_) view_->SetBoardCount(position, count);
}

void TUploadProgress::HideCountLine() {
  if (view_) view_->HideCountLine();
}

void TUploadProgress::HideTotalBar() {
  if (view_) view_->HideTotalBar();
}

void TUploadProgress::Refresh() {
  if (view_) view_->Update(position_, count_, name_, total_, file_);
}
