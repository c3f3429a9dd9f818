#pragma once
// A preview window on a fake host in a folder of its own, and the means to run its timers.
#include <gtest/gtest.h>

#include <QColor>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

#include "preview/ui/FormPreview.h"

class TRecordingPreviewHost : public preview::TPreviewHost {
 public:
  const preview::TPreviewSettings& PreviewSettings() const override { return refer_; }
  const preview::TPreviewResources& PreviewResources() const override { return resources; }
  std::array<quint8, 11> BoardShowStatus() const override { return status; }
  void ShowPreviewItem(int wParam, int lParam) override {
    shows.push_back({wParam, lParam});
    if (onShow) onShow(wParam, lParam);
  }
  void PreviewItemDone(int lParam) override { done.push_back(lParam); }
  int& PreviewRepeatCount() override { return repeat; }
  int& PreviewPassCount() override { return pass; }
  void LogLine(const QString& detail) override { log.push_back(detail); }
  void ShowRefusal(const QString& text, QWidget* over) override {
    refusals.push_back(text);
    refusalOwners.push_back(over);
    loggedBeforeBox.push_back(log.size());
  }
  preview::TMessageSources MessageSources() override { return sources; }
  void PopUpMenu(const QPoint& screenPos) override { popups.push_back(screenPos); }

  preview::TPreviewSettingsHome settings;  // what the preview's settings refer to
  preview::TPreviewResources resources;
  std::array<quint8, 11> status{};
  std::vector<std::pair<int, int>> shows;
  std::vector<int> done;
  std::vector<QString> log, refusals;
  std::vector<QWidget*> refusalOwners;  // the window each box was shown in front of
  std::vector<size_t> loggedBeforeBox;  // log lines written when each box was shown
  std::vector<QPoint> popups;  // screen places of the pop-up menu asked for
  std::function<void(int, int)> onShow;
  preview::TMessageSources sources;
  int repeat = 1, pass = 1;

 private:
  const preview::TPreviewSettings refer_ = settings.Refer();
};

// The pages of fresh memory the process has faulted in so far: a playback that makes its
// pictures anew for every frame faults each of them in again.
long FaultedPages();

class PreviewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  // An item of kind and file with the given entry pair, speed 0 and hold 0, exit Stop.
  static TScheduleItem Item(qint8 kind, const QString& file, quint8 group = 0, quint8 direction = 0);
  // Runs the event loop until done() or the timeout; false on timeout.
  static bool RunUntil(const std::function<bool()>& done, int timeoutMs = 30000);
  void WriteFile(const QString& name, const QByteArray& bytes) const;
  // A one-colour picture file in the picture folder, by the name's extension.
  void SavePicture(const QString& name, int w, int h, QColor colour) const;
  QRgb PaintAt(int x, int y) const { return window->Paint.pixel(x, y) & 0xFFFFFF; }
  // Plays the item twice from a clean host record, as a schedule that comes round to it again:
  // each pass must end at once, its frame timer never started, so the schedule goes on. Returns
  // the largest allocation a start made (-1 where the build cannot say).
  qint64 PlayTwiceEndingAtOnce(qint8 kind, const QString& file);

  QTemporaryDir dir;
  TRecordingPreviewHost host;
  std::unique_ptr<preview::TFormPreview> window;
};
