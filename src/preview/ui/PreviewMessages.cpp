/*
 * Plays schedule items one after another in the preview windows. A show message builds a record
 * from the grid row or the board's status, then loads and starts it in the main window or the
 * split ones. A done message stops the item, moves on and starts the next, so the two handlers
 * keep calling each other. A start that cannot play posts its own done message through a timer.
 * CurrentItemIndex, ShowStatus and the pass counters carry the position between calls.
 */
#include "preview/ui/PreviewMessages.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstring>

#include "lang/ProgramTexts.h"
#include "preview/ItemPreview.h"
#include "render/TextDataFile.h"
#include "schedule/CellTexts.h"
#include "schedule/EffectCodes.h"
#include "schedule/ScheduleItem.h"
#include "platform/StoredFile.h"

namespace preview {

namespace {

// The layout record's form, split size and page count of a page file; zeros when it cannot be read.
void ReadPageLayout(const QString& path, TScheduleItem& item, bool onePage) {
  QFile file(path);
  // A failed open or seek returns early, so the item keeps the zeros it was built with.
  if (!platform::OpenStoredFile(file) || !file.seek(32)) return;
  const render::TTextLayoutRecord record = render::TTextLayoutRecord::Parse(file.read(render::TTextLayoutRecord::Size));
  item.FormKind = record.FormKind;
  item.SplitSize = record.SplitSize;
  item.PageCount = onePage ? 1 : record.WidthMultiple;
}

// What a played item always takes from the stored schedule: its exits and its background.
void CopyExitsAndBackground(const TScheduleItem& stored, TScheduleItem& item) {
  item.MainExitEffect = stored.MainExitEffect;
  item.MainExitDirection = stored.MainExitDirection;
  item.SplitExitEffect = stored.SplitExitEffect;
  item.SplitExitDirection = stored.SplitExitDirection;
  item.BackgroundNumber = stored.BackgroundNumber;
  item.Reserved2 = stored.Reserved2;
}

}  // namespace

// The window and schedule are held by reference and must outlive this object. The grid settings
// are references too, so later layout changes take effect on the next row.
TPreviewMessages::TPreviewMessages(TPreviewWindowHost& window, const TSchedule& schedule, TPreviewSettings settings,
                                   TPreviewGridSettings grid)
    : window_(window), schedule_(schedule), settings_(settings), grid_(grid) {}

bool TPreviewMessages::GridRowItem(int row, TScheduleItem& item) {
  item = ZeroScheduleItem();
  row = std::max(row, 1);
  CurrentItemIndex = row - 1;
  // Row 0 counts as row 1, so rows 0 and 1 both give item 0. The clamp keeps a row past the table
  // on its last record.
  const TScheduleItem& stored = schedule_.Items[size_t(std::clamp(row - 1, 0, kMaxScheduleItems - 1))];
  TPreviewItem shown;
  // A row that shows no file plays as the empty row; the name is the file cell's.
  if (RecordPreviewItem(stored, resources_.KindNames, shown)) {
    SetNameField(item.FileName, shown.name);
    item.Kind = qint8(shown.kind);
  } else {
    SetNameField(item.FileName, QStringLiteral("dummy"));
    item.Kind = kindEmpty;
  }
  if (IsInfoKind(item.Kind) && shown.extension == ".dat")
    ReadPageLayout(resources_.ImageFolder + '/' + shown.afterKind, item, true);
  if (item.Kind == kindPicture && shown.extension == ".sml") item.SecondKind = 2;
  else if (item.Kind == kindPicture) ReadPageLayout(resources_.ImageFolder + '/' + shown.name, item, false);
  item.MainEntryEffect = stored.MainEntryEffect;
  item.MainEntryDirection = stored.MainEntryDirection;
  // A grid without the split columns plays no split entry.
  if (grid_.FormWidth >= 2) {
    item.SplitEntryEffect = stored.SplitEntryEffect;
    item.SplitEntryDirection = stored.SplitEntryDirection;
  }
  std::memcpy(item.SecondFileName, stored.SecondFileName, kItemNameSize);
  CopyExitsAndBackground(stored, item);
  item.RepeatCount = 1;
  // The windows reach this counter by reference; at 1 it also keeps OnShowPreviewItem from
  // counting passes for grid rows.
  RepeatCount = 1;
  // A speed or hold the grid shows as "XXXX" is no value to play.
  if (stored.Speed < 0 || stored.Speed > kMaxSpeed || stored.HoldTime < 0 || stored.HoldTime > kMaxHoldSeconds)
    return false;
  // When the check above refuses the row, both stay zero, but the name is already filled in for
  // the log line.
  item.Speed = stored.Speed;
  item.HoldTime = stored.HoldTime;
  return true;
}

bool TPreviewMessages::StatusItem(int wParam, TScheduleItem& item) {
  item = ZeroScheduleItem();
  if (ShowStatus[0] >= schedule_.ScheduleCount) ShowStatus[0] = 0;
  // A start takes the board's index and a stop takes StopIndex, which is not checked against the
  // schedule's count, hence the clamp.
  const int i = std::clamp(wParam != 0 ? int(ShowStatus[0]) : StopIndex(), 0, kMaxScheduleItems - 1);
  CurrentItemIndex = i;
  const TScheduleItem& stored = schedule_.Items[size_t(i)];
  const qint8 kind = OverriddenKind(stored.Kind, ShowStatus[2], ShowStatus[3]);
  item.Kind = kind;
  // For these three status values the name stays zeroed; the other fields are still copied.
  if (ShowStatus[2] != 16 && ShowStatus[2] != 32 && ShowStatus[2] != 64)
    std::memcpy(item.FileName, stored.FileName, kItemNameSize);
  item.MainEntryEffect = stored.MainEntryEffect;
  item.MainEntryDirection = stored.MainEntryDirection;
  item.HoldTime = stored.HoldTime;
  item.Speed = stored.Speed;
  item.SplitEntryEffect = stored.SplitEntryEffect;
  item.SplitEntryDirection = stored.SplitEntryDirection;
  CopyExitsAndBackground(stored, item);
  return true;
}

void TPreviewMessages::OnShowPreviewItem(int wParam, int lParam) {
  const bool start = wParam != 0;
  if (lParam == 2) {
    // A board view without its large window has nothing to follow.
    if (!PreviewMain) return;
    const int i = std::clamp(start ? int(ShowStatus[0]) : StopIndex(), 0, kMaxScheduleItems - 1);
    PreviewMain->LoadItemRecord(ServerControls(), schedule_.Items[size_t(i)]);
    if (start) {
      std::vector<TScheduleItem*> items;
      // These point into the windows' own records, so the effect is applied after the load and
      // before StartItem. An absent window gives a null entry.
      for (TFormPreview* p : {PreviewMain, PreviewMiddle, PreviewSmall}) items.push_back(p ? &p->State.Item : nullptr);
      ApplyPreviewEffect(ShowStatus[4], 0, items);
    }
    PreviewMain->StartItem(start, 0, 2);
    return;
  }
  TScheduleItem item = ZeroScheduleItem();
  bool playable = true;
  if (window_.PreviewButtonDown()) {
    // With the grid hidden the zeroed item stays playable and goes on to Route.
    if (window_.GridVisible()) playable = GridRowItem(window_.GridCurrentRow(), item);
  } else {
    StatusItem(wParam, item);
  }
  if (start && RepeatCount > 1) ++PassCount;
  if (!playable) {
    // Only a start posts an end. OnPreviewItemDone sends a stop first, so posting on stops too
    // would pile up timers and skip rows.
    if (start) EndLater(lParam, item, lang::TextInForce("PreviewWhySpeedOrHold"));
    return;
  }
  Route(item, wParam, lParam);
}

void TPreviewMessages::Route(const TScheduleItem& item, int wParam, int lParam) {
  const bool start = wParam != 0;
  if (item.Kind == 1 || item.Kind == 2) {
    // One split window is enough to play the item; only when both are absent does it end unplayed.
    if (!PreviewMiddle && !PreviewSmall) {
      if (start) EndLater(lParam, item, lang::TextInForce("PreviewWhyNoSplitWindow"));
      return;
    }
    if (PreviewMiddle) {
      PreviewMiddle->LoadItemRecord(ServerControls(), item);
      PreviewMiddle->StartItem(start, 0, lParam);
    }
    if (PreviewSmall) {
      PreviewSmall->LoadItemRecord(ServerControls(), item);
      PreviewSmall->StartItem(start, 1, lParam);
    }
    return;
  }
  if (!PreviewMain) return;
  PreviewMain->LoadItemRecord(ServerControls(), item);
  PreviewMain->StartItem(start, 0, lParam);
}

void TPreviewMessages::BeginPlayback() {
  logged_.clear();
  for (TFormPreview* window : {PreviewMain, PreviewMiddle, PreviewSmall})
    if (window) window->BeginPlayback();
}

QString TPreviewMessages::ItemName(const QString& fileName) const {
  return lang::TextInForce("PreviewRowItem").arg(CurrentItemIndex + 1).arg(fileName);
}

void TPreviewMessages::EndLater(int lParam, const TScheduleItem& item, const QString& why) {
  // The two-argument arg fills both places in one pass, so a percent sign in a file name is not
  // taken for a place marker.
  const QString line = lang::TextInForce("PreviewUnplayable").arg(ItemName(NameFieldText(item.FileName)), why);
  if (!logged_.contains(line)) {
    logged_.insert(line);
    window_.LogLine(line);
  }
  // The timer can fire after this object is gone; alive_ dies with it, and the expired pointer
  // stops the call.
  std::weak_ptr<int> alive = alive_;
  // Going through the event loop keeps a run of unplayable rows from recursing, which would never
  // end if no row could play.
  QTimer::singleShot(10, [this, alive, lParam] {
    if (!alive.expired()) OnPreviewItemDone(lParam == 2 ? 2 : 0);
  });
}

void TPreviewMessages::OnPreviewItemDone(int lParam) {
  const int s = lParam == 2 ? 2 : 0, t = lParam == 2 ? 2 : 1;
  if (window_.PreviewButtonDown()) {
    // The stop comes before the move because, with the grid visible, it also resets
    // CurrentItemIndex from the selected row.
    OnShowPreviewItem(0, s);
    const int rows = window_.GridRowCount();
    // The row count includes the title. With 4 rows the items are 0 to 2: items 0 and 1 move on,
    // and item 2 wraps to row 1.
    if (CurrentItemIndex < rows - 2) {
      if (window_.GridCurrentRow() < rows - 1) window_.SelectGridRow(window_.GridCurrentRow() + 1);
      ++CurrentItemIndex;
      ++ShowStatus[0];
    } else {
      CurrentItemIndex = 0;
      ShowStatus[0] = 0;
      PassCount = 1;
      window_.SelectGridRow(1);
    }
    OnShowPreviewItem(1, t);
  } else if (window_.BoardViewDown()) {
    OnShowPreviewItem(0, s);
    window_.RequestShowStatus();
    OnShowPreviewItem(1, t);
  }
}

}  // namespace preview
