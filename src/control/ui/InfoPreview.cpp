/*
 * Plays one information set in a preview window docked in the caller's panel. The class is both
 * the preview handed to the caller and the host that the preview window asks for settings,
 * resources and counters. Construction copies the item, builds settings that refer to the copy and
 * then makes the window; Play loads a single item record and starts it. Destruction stops the play
 * before the window is freed.
 */
#include "control/ui/InfoPreview.h"

#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kKindInfoFirst = 20;

// The preview's settings: the item's own values where the window has them (the board size, the
// zoom, the sets and the D-Day it shows), the host's settings for the rest.
preview::TPreviewSettings InfoItemSettings(const preview::TPreviewSettings& base, const TInfoPreviewItem& item,
                                           const quint8& zoom) {
  const render::TInfoFieldSettings& fields = base.InfoFields;
  // The values go in by position, so their order must follow that of the settings' fields. item
  // and zoom must outlive the result, which refers to them.
  return {item.moduleWidth,
          item.moduleHeight,
          base.MidBoardWidth,
          base.MidBoardHeight,
          base.SmlBoardWidth,
          base.SmlBoardHeight,
          zoom,
          base.EffectSpeed,
          base.ProgramType,
          base.FlagRedGrnReverse,
          base.BackgroundListPath,
          item.timeSet,
          {fields.FontCheck1, fields.FontCheck2, fields.FontName11, fields.FontName12, item.dDayYear, item.dDayMonth,
           item.dDayDay},
          base.MessageDirection};
}

class TInfoPreviewWindow : public TInfoPreview, private preview::TPreviewHost {
 public:
  // The settings are built from the members item_ and zoom_, not from the parameter, which may be
  // gone after construction. The zoom is held to 1 to 255 before it is narrowed to a byte: 0
  // becomes 1 and 300 becomes 255.
  TInfoPreviewWindow(TAppServices& services, QWidget* panel, const preview::TPreviewSettings& base,
                     preview::TPreviewResources resources, const TInfoPreviewItem& item, TInfoPreviewEvents events)
      : services_(services), item_(item), zoom_(quint8(std::clamp(item.zoom, 1, 255))),
        settings_(InfoItemSettings(base, item_, zoom_)), resources_(std::move(resources)), events_(std::move(events)),
        window_(std::make_unique<preview::TFormPreview>(static_cast<preview::TPreviewHost&>(*this), panel)) {
    if (panel->layout()) panel->layout()->addWidget(window_.get());
    window_->show();
  }
  ~TInfoPreviewWindow() override {
    // An empty record replaces the item and the play is switched off first; stopping is then told
    // while window_ still exists, since members are freed after this body.
    window_->LoadItemRecord(0, TScheduleItem{});
    window_->StartItem(false, 0, 0);
    if (events_.stopping) events_.stopping();
  }

  void Play() override {
    // The preview window gets both counters by reference and may change them, so each Play sets
    // them back to 1.
    passCount_ = 1;
    TScheduleItem item{};
    // Set 2 gives kind 22.
    item.Kind = static_cast<qint8>(item_.set + kKindInfoFirst);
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
  const preview::TPreviewResources& PreviewResources() const override { return resources_; }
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
  // Members are initialised in the order they are declared, so item_ and zoom_ must stay above
  // settings_, which is built from them.
  const TInfoPreviewItem item_;  // what settings_ refers to of the item
  const quint8 zoom_;
  const preview::TPreviewSettings settings_;
  const preview::TPreviewResources resources_;
  TInfoPreviewEvents events_;
  int repeatCount_ = 1, passCount_ = 1;
  // Declared last, so it is made after and freed before the settings, resources and counters that
  // it reaches through the host.
  std::unique_ptr<preview::TFormPreview> window_;
};

}  // namespace

std::unique_ptr<TInfoPreview> MakeInfoPreview(TAppServices& services, QWidget* panel,
                                              const preview::TPreviewSettings& base,
                                              preview::TPreviewResources resources, const TInfoPreviewItem& item,
                                              TInfoPreviewEvents events) {
  return std::make_unique<TInfoPreviewWindow>(services, panel, base, std::move(resources), item, std::move(events));
}
