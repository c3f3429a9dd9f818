#pragma once
// The transfer progress window as an upload drives it: which item of how many, the file being
// sent and both percentages. Without a window (the progress is not wanted) every call does
// nothing, so the transfer code never tests for one.
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "link/ui/FormTransfer.h"

class TAppServices;

class TUploadProgress {
 public:
  TUploadProgress() = default;
  // Creates the window (owned here) in front of parent; onCancel stops the transfer.
  void Open(TAppServices& services, std::function<void()> onCancel, QWidget* parent, const QString& signName,
            bool signListMode, int count, const QString& firstName);
  void Close();
  bool IsOpen() const { return form_ != nullptr; }
  TFormTransfer* Form() { return form_.get(); }

  // At the start of item position (1-based) of count: name, total percent from the items before.
  void StartItem(int position, int count, const QString& name);
  void SetFilePercent(double percent);
  void SetTotalPercent(double percent);
  double TotalPercent() const { return total_; }
  double FilePercent() const { return file_; }

 private:
  void Refresh();
  std::unique_ptr<TFormTransfer> form_;
  int position_ = 0, count_ = 0;
  QString name_;
  double total_ = 0, file_ = 0;
};
