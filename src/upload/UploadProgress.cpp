#include "upload/UploadProgress.h"

#include <cmath>

void TUploadProgress::Open(TAppServices& services, std::function<void()> onCancel, QWidget* parent,
                           const QString& signName, bool signListMode, int count, const QString& firstName) {
  form_ = std::make_unique<TFormTransfer>(services, std::move(onCancel), parent);
  position_ = 1;
  count_ = count;
  name_ = firstName;
  total_ = file_ = 0;
  form_->Begin(signName, signListMode, 1, count, firstName);
}

void TUploadProgress::Close() {
  if (!form_) return;
  form_->hide();
  form_.reset();
}

void TUploadProgress::StartItem(int position, int count, const QString& name) {
  position_ = position;
  count_ = count;
  name_ = name;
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

void TUploadProgress::Refresh() {
  if (form_) form_->Update(position_, count_, name_, total_, file_);
}
