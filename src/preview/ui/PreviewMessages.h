#pragma once
// The main window's side of the preview: the two preview messages (show item, item done) that
// drive the preview windows, and the preview windows' host. In preview-button mode it plays the
// schedule's records in the grid's row order and wraps to row 1; in board-view mode it plays the
// item the board reports.
// Messages run at once, nested inside the caller, as the windows' timers expect.
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

#include "preview/ui/FormPreview.h"
#include "schedule/ScheduleModel.h"

namespace preview {

// What the handlers ask of the main window.
class TPreviewWindowHost {
 public:
  virtual ~TPreviewWindowHost() = default;
  virtual bool PreviewButtonDown() const = 0;
  virtual bool BoardViewDown() const = 0;
  virtual bool GridVisible() const = 0;
  virtual int GridRowCount() const = 0;  // with the title row
  virtual int GridCurrentRow() const = 0;
  virtual void SelectGridRow(int row) = 0;
  virtual void LogLine(const QString& detail) = 0;
  virtual void ShowRefusal(const QString& text, QWidget* over) = 0;
  // The board view's start request (show status on), after an item ended.
  virtual void RequestShowStatus() {}
  // The window's close box: the preview button is released as a click would.
  virtual void PreviewCloseRequested() {}
  // What message items read of the main window (the consoles, the grid row's page, the selector).
  virtual TMessageSources MessageSources() { return {}; }
  // The main window's pop-up menu at that screen place (a right click on a clip).
  virtual void PopUpMenu(const QPoint& /*screenPos*/) {}
};

// What the schedule walk reads of the grid's settings when it plays a row, by reference: the
// layout (a grid without the split columns plays no split entry) and whether the server data
// controls show.
struct TPreviewGridSettings {
  const int& FormWidth;
  const bool& ShowFormServerCtl;
};

inline constexpr int kShowPreviewItem = 2026;
inline constexpr int kPreviewItemDone = 2028;

class TPreviewMessages : public TPreviewHost {
 public:
  TPreviewMessages(TPreviewWindowHost& window, const TSchedule& schedule, TPreviewSettings settings,
                   TPreviewGridSettings grid);

  void OnShowPreviewItem(int wParam, int lParam);
  void OnPreviewItemDone(int lParam);
  // A new playback (the preview button pressed, the board view switched on): its unplayable
  // rows and files are logged again, once each, here and by the preview windows.
  void BeginPlayback();

  // The preview windows (null when absent); the creator owns them.
  TFormPreview* PreviewMain = nullptr;
  TFormPreview* PreviewMiddle = nullptr;
  TFormPreview* PreviewSmall = nullptr;

  std::array<quint8, 11> ShowStatus{};
  int* PreviewStopIndex = nullptr;  // the link's, set by the reply parser
  int CurrentItemIndex = 0;
  int RepeatCount = 1;
  int PassCount = 1;

  // The folders, fonts, texts and names of the language loaded: a played row's kind name in force
  // goes in front of an information, measurement or general-message item's file, as the grid
  // shows it.
  void SetResources(TPreviewResources resources) { resources_ = std::move(resources); }

  // The item grid row `row` plays, from its record (row 1 is item 0): the record's kind, codes,
  // speed and hold, its name as the file cell shows it ("dummy" when it shows none) and a page
  // file's layout; false when the speed or hold lies outside what a cell shows.
  bool GridRowItem(int row, TScheduleItem& item);

  // TPreviewHost
  const TPreviewSettings& PreviewSettings() const override { return settings_; }
  const TPreviewResources& PreviewResources() const override { return resources_; }
  std::array<quint8, 11> BoardShowStatus() const override { return ShowStatus; }
  void ShowPreviewItem(int wParam, int lParam) override { OnShowPreviewItem(wParam, lParam); }
  void PreviewItemDone(int lParam) override { OnPreviewItemDone(lParam); }
  int& PreviewRepeatCount() override { return RepeatCount; }
  int& PreviewPassCount() override { return PassCount; }
  void LogLine(const QString& detail) override { window_.LogLine(detail); }
  QString ItemName(const QString& fileName) const override;
  void ShowRefusal(const QString& text, QWidget* over) override { window_.ShowRefusal(text, over); }
  void PreviewCloseRequested() override { window_.PreviewCloseRequested(); }
  TMessageSources MessageSources() override { return window_.MessageSources(); }
  void PopUpMenu(const QPoint& screenPos) override { window_.PopUpMenu(screenPos); }

 private:
  bool StatusItem(int wParam, TScheduleItem& item);
  void Route(const TScheduleItem& item, int wParam, int lParam);
  // An item that reaches no window still ends, so playback goes on; the log says which row and
  // why, once a playback.
  void EndLater(int lParam, const TScheduleItem& item, const QString& why);
  int StopIndex() const { return PreviewStopIndex ? *PreviewStopIndex : 0; }
  quint8 ServerControls() const { return grid_.ShowFormServerCtl ? 1 : 0; }

  TPreviewWindowHost& window_;
  const TSchedule& schedule_;
  TPreviewSettings settings_;
  TPreviewGridSettings grid_;
  TPreviewResources resources_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  QSet<QString> logged_;
};

}  // namespace preview
