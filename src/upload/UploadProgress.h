#pragma once
// The transfer progress window as an upload drives it: which item of how many, the file being
// sent and both percentages. The window comes from the link's factory; without one (or before
// Open, or after Close) every call does nothing, so the transfer code never tests for one.
#include <QString>
#include <memory>

#include "link/TransferProgressView.h"

class TBoardLink;
class QWidget;

class TUploadProgress {
 public:
  TUploadProgress() = default;
  // Creates the window (owned here) in front of parent; its Cancel is the operator's cancel of the
  // running transfer.
  void Open(TBoardLink& link, QWidget* parent, const QString& signName, bool signListMode, int count,
            const QString& firstName);
  void Close();
  bool IsOpen() const { return open_; }

  // At the start of item position (1-based) of count: name, total percent from the items before.
  void StartItem(int position, int count, const QString& name);
  void SetFilePercent(double percent);
  void SetTotalPercent(double percent);
  double TotalPercent() const { return total_; }
  double FilePercent() const { return file_; }
  // The last figures: every item done, the total bar full, the file bar full when complete (else
  // as it is).
  void ShowEnd(bool complete);

  // The window filled anew as at its start (the figures kept here stay as they are).
  void BeginAgain(const QString& signName, bool signListMode, int first, int count, const QString& name);
  void SetSignLine(const QString& text);
  // Which board of how many the walk serves now; kept for every window this progress opens
  // until it is set again (0 of 0: none said).
  void SetBoardCount(int position, int count);
  void HideCountLine();
  void HideTotalBar();

 private:
  void Refresh();
  std::unique_ptr<TTransferProgressView> view_;
  bool open_ = false;
  int position_ = 0, count_ = 0;
  int boardPosition_ = 0, boardCount_ = 0;
  QString name_;
  double total_ = 0, file_ = 0;
};
