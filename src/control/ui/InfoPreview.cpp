#include "control/ui/InfoPreview.h"

#include <QLayout>
#include <QWidget>

namespace {

constexpr int kKindInfoFirst = 20;

class TInfoPreviewWindow : public TInfoPreview, private preview::TPreviewHost {
 public:
  TInfoPreviewWindow(TAppServices& services, QWidget* panel, preview::TPreviewSettings settings, int set,
                     TInfoPreviewEvents events)
      : services_(services), settings_(std::move(settings)), set_(set), events_(std::move(events)),
        window_(std::make_unique<preview::TFormPreview>(static_cast<preview::TPreviewHost&>(*this), panel)) {
    if (panel->layout()) panel->layout()->addWidget(window_.get());
    window_->show();
  }
  ~TInfoPreviewWindow() override {
    window_->LoadItemRecord(0, TScheduleItem{});
    window_->StartItem(false, 0, 0);
    if (events_.stopping) events_.stopping();
  }

  void Play() override {
    passCount_ = 1;
    TScheduleItem item{};
    item.Kind = static_cast<qint8>(set_ + kKindInfoFirst);
    item.Speed = 20;
    item.HoldTime = 1;
    item.RepeatCount = 1;
    repeatCount_ = item.RepeatCount;
    window_->LoadItemRecord(0, item);
    window_->StartItem(true, 0, 0);
  }
  preview::TFormPreview& Window() override { return *window_; }

 private:
  const preview::TPreviewSettings& PreviewSettings() const override { return settings_; }
  std::array<quint8, 11> BoardShowStatus() const override {
    return events_.showStatus ? events_.showStatus() : std::array<quint8, 11>{};
  }
  void ShowPreviewItem(int, int) override {}
  void PreviewItemDone(int lParam) override {
    if (events_.itemDone) events_.itemDone(lParam);
  }
  int& PreviewRepeatCount() override { return repeatCount_; }
  int& PreviewPassCount() override { return passCount_; }
  void LogLine(const QString& detail) override { services_.WriteLog(QString(), detail, clRed); }
  void ShowRefusal(const QString& text, QWidget* over) override { ShowFramedMessage(services_, text, clRed, over); }

  TAppServices& services_;
  preview::TPreviewSettings settings_;
  int set_;
  TInfoPreviewEvents events_;
  int repeatCount_ = 1, passCount_ = 1;
  std::unique_ptr<preview::TFormPreview> window_;
};

}  // namespace

std::unique_ptr<TInfoPreview> MakeInfoPreview(TAppServices& services, QWidget* panel,
                                              const preview::TPreviewSettings& base, const TInfoPreviewItem& item,
                                              TInfoPreviewEvents events) {
  preview::TPreviewSettings settings = base;
  settings.ModuleWidth = item.moduleWidth;
  settings.ModuleHeight = item.moduleHeight;
  settings.PreviewZoom = std::max(item.zoom, 1);
  settings.TimeSet = item.timeSet;
  settings.InfoFields.DDayYear = item.dDayYear;
  settings.InfoFields.DDayMonth = item.dDayMonth;
  settings.InfoFields.DDayDay = item.dDayDay;
  return std::make_unique<TInfoPreviewWindow>(services, panel, std::move(settings), item.set, std::move(events));
}
