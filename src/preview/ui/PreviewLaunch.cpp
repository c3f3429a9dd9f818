/*
 * Turns a click into either opening or closing the preview window and keeps the message object's
 * window pointer in step with that window's life. Opening first compares the colour format of the
 * scheduled files with the program type and saves the schedule, then locks the host, builds the
 * window and asks for the first item. Closing runs the other way: playback is told to stop, the
 * window is detached and hidden, the temporary folder goes and the host is unlocked.
 */
#include "preview/ui/PreviewLaunch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include "appcore/CommandTable.h"
#include "preview/ItemPreview.h"
#include "schedule/ScheduleItem.h"
#include "platform/StoredFile.h"

namespace preview {

namespace {

// Byte 8 of the file's first 32 bytes (0 where it is shorter); -1 when it cannot be opened.
int ColourFormatOf(const QString& path) {
  QByteArray head;
  qint64 size = 0;
  if (!platform::ReadStoredFileStart(path, 32, &head, &size)) return -1;
  return head.size() > 8 ? quint8(head[8]) : 0;
}

}  // namespace

// A board of 6 by 2 modules at zoom 1 gives 6 * 16 + 6 = 102 by 2 * 16 + 26 = 58.
QSize PreviewWindowSize(int moduleWidth, int moduleHeight, int zoom) {
  return {moduleWidth * 16 * zoom + 6, moduleHeight * 16 * zoom + 26};
}

QString WrongColourFile(const TPreviewListInput& in) {
  if (!in.schedule) return {};
  // Row 0 is the title, so grid row r reads record r - 1, and the cap keeps that index below
  // kMaxScheduleItems.
  const int rows = std::min(in.rowCount, kMaxScheduleItems + 1);
  for (int r = 1; r < rows; ++r) {
    const TScheduleItem& record = in.schedule->Items[size_t(r - 1)];
    TPreviewItem shown;
    if (!RecordPreviewItem(record, in.kindNames, shown) || shown.kind >= kindMeasureFirst) continue;
    QString path;
    if (IsInfoKind(shown.kind) && shown.extension == ".dat") path = in.imageFolder + '/' + shown.afterKind;
    else if (shown.extension == ".img") path = in.imageFolder + '/' + ItemName(record);
    else if (!IsInfoKind(shown.kind) && (shown.extension == ".dat" || shown.extension == ".bzp"))
      path = in.imageFolder + '/' + shown.name;
    if (path.isEmpty()) continue;
    const int format = ColourFormatOf(path);
    // A file that cannot be opened is passed over, so it does not block the preview.
    if (format < 0) continue;
    // Only 2 against not 2 counts: format 1 under program type 24 passes, format 2 under 24 is
    // returned.
    if ((format == 2) != (in.programType == 2)) return path;
  }
  return {};
}

TPreviewLaunch::TPreviewLaunch(TPreviewLaunchHost& host, TPreviewMessages& messages)
    : host_(host), messages_(messages) {}

TPreviewLaunch::~TPreviewLaunch() {
  if (window_) messages_.PreviewMain = nullptr;
}

bool TPreviewLaunch::CheckPreviewList() {
  const QString wrong = WrongColourFile(host_.ListInput());
  if (wrong.isEmpty()) return true;
  host_.ShowWrongColour(QFileInfo(wrong).fileName());
  return false;
}

void TPreviewLaunch::SpeedButtonPreviewClick(bool fromMenu) {
  // The button has flipped before its click arrives but the menu item has not touched it, so the
  // menu reads the state inverted.
  const bool opening = fromMenu ? !host_.PreviewButtonDown() : host_.PreviewButtonDown();
  // A closing click skips the check and the save: a file changed while the preview played
  // must not keep the window open.
  if (opening) {
    // The list check comes first, so a schedule with a wrong file is not saved here.
    if (!CheckPreviewList() || (!host_.ScheduleSaved() && !host_.SaveSchedule())) {
      host_.SetPreviewButtonDown(false);
      return;
    }
  }
  if (fromMenu) host_.SetPreviewButtonDown(opening);
  messages_.CurrentItemIndex = 0;
  messages_.OnShowPreviewItem(0, 1);
  messages_.PassCount = 1;
  if (opening) messages_.BeginPlayback();
  if (opening) Open();
  else Close();
}

void TPreviewLaunch::Open() {
  host_.LockForPreview(true);
  if (window_) {
    // Cleared before the old window is destroyed, so the messages never hold a dangling pointer.
    messages_.PreviewMain = nullptr;
    window_.reset();
  }
  window_ = std::make_unique<TFormPreview>(messages_, host_.PreviewOwner());
  window_->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
  window_->setAttribute(Qt::WA_ShowWithoutActivating);
  const TPreviewSettings& set = messages_.PreviewSettings();
  window_->setObjectName("FormPreview");
  window_->setWindowTitle(host_.PreviewCaption());
  // The board at the zoom, widened where the caption needs it.
  const QSize board = PreviewWindowSize(set.ModuleWidth, set.ModuleHeight, std::max<int>(set.PreviewZoom, 1)) - QSize(6, 26);
  window_->setFixedSize(window_->WindowSizeFor(board));
  const QSize outer = window_->size() + QSize(6, 26);
  if (QWidget* owner = host_.PreviewOwner()) {
    const QRect frame = owner->frameGeometry();
    window_->move(frame.center() - QPoint(outer.width() / 2, outer.height() / 2));
  } else {
    window_->move(host_.PreviewPosition());
  }
  window_->show();
  window_->raise();
  // Set before the call below, so the window can already be reached when the first item is asked
  // for.
  messages_.PreviewMain = window_.get();
  messages_.OnShowPreviewItem(1, 0);
}

void TPreviewLaunch::Close() {
  messages_.OnShowPreviewItem(0, 0);
  if (window_) {
    // The host returns a reference, so this stores the position; Open uses it only when there is
    // no owner to centre on.
    host_.PreviewPosition() = window_->pos();
    messages_.PreviewMain = nullptr;
    window_->StopTimers();
    // Hidden at once (a quit in progress counts the windows still shown); the window may be
    // inside one of its own handlers (its close box): freed afterwards.
    window_->hide();
    // Releasing empties window_ at once, so a new Open or the destructor cannot delete the same
    // window twice.
    window_.release()->deleteLater();
  }
  // The preview's temporary folder goes with the window.
  const QString& sys = messages_.PreviewResources().SysFolder;
  const QString temp = sys + "/TempImage";
  // With an empty SysFolder the path would be "/TempImage" at the root, hence the test before the
  // recursive removal.
  if (!sys.isEmpty() && QDir(temp).exists()) QDir(temp).removeRecursively();
  host_.LockForPreview(false);
}

void TPreviewLaunch::CloseRequested() {
  // The button must go up first: the click below reads it and would otherwise take this for an
  // opening.
  host_.SetPreviewButtonDown(false);
  SpeedButtonPreviewClick(false);
}

void InstallPreviewCommands(TCommandTable& table, TPreviewLaunch& launch) {
  // Both handlers hold launch by reference, so it must outlive their use in the table.
  table.Install(std::vector<TCommandRow>{
      {"SpeedButtonPreview", "BtnSpeedButtonPreview", [&launch] { launch.SpeedButtonPreviewClick(false); }, {}},
      {"mmPreview", "BtnSpeedButtonPreview", [&launch] { launch.SpeedButtonPreviewClick(true); }, {}},
  });
}

}  // namespace preview
