#include "preview/ui/PreviewMessages.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstring>

#include "schedule/CellValues.h"
#include "schedule/EffectCodes.h"
#include "schedule/ScheduleItem.h"
#include "platform/StoredFile.h"

namespace preview {

namespace {

// The layout record's form, split size and page count of a page file; zeros when it cannot be read.
void ReadPageLayout(const QString& path, TScheduleItem& item, bool onePage) {
  QFile file(path);
  if (!platform::OpenStoredFile(file) || !file.seek(32)) return;
  const QByteArray record = file.read(256).leftJustified(256, '\0');
  item.FormKind = quint8(record[9]);
  item.SplitSize = quint8(record[12]);
  item.PageCount = onePage ? 1 : quint8(record[10]);
}

// A speed cell: the two extremes by their texts, else the number.
std::optional<qint32> SpeedOf(const QString& cell, const TPreviewNames& n) {
  const int open = cell.indexOf('(');
  const QString tail = cell.mid(open + 1);
  if (!n.Fastest.isEmpty() && tail.left(n.Fastest.size()).compare(n.Fastest, Qt::CaseInsensitive) == 0) return 0;
  if (cell == n.NoEffect) return 0;
  if (!n.Slowest.isEmpty() && tail.left(n.Slowest.size()).compare(n.Slowest, Qt::CaseInsensitive) == 0) return 255;
  return CellInteger(cell);
}

std::optional<qint32> HoldOf(const QString& cell, const TPreviewNames& n) {
  const int open = cell.indexOf('(');
  if (open >= 0) return CellInteger(cell.left(open));
  if (cell == n.NoEffect) return 0;
  return CellInteger(cell);
}

int KindOfExtension(const QString& ext, TScheduleItem& item) {
  static const QStringList pictures{".bmp", ".jpg", ".img"};
  static const QStringList movies{".nor", ".norel", ".frm", ".ani", ".avi", ".mpeg", ".mpg", ".wmv"};
  if (pictures.contains(ext)) return 3;
  if (ext == ".dat" || ext == ".bzp") return 0;
  if (ext == ".mid") return 1;
  if (ext == ".sml") {
    item.SecondKind = 2;
    return 0;
  }
  if (movies.contains(ext)) return 4;
  return -1;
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

int KindOfPrefixedName(const QString& name, const QStringList& kindNames, QString* file) {
  const int kinds = int(kindNames.size());
  for (int n = 20; n <= 49 && n < kinds; ++n) {
    const QString prefix = kindNames[n] + '-';
    if (kindNames[n].isEmpty() || !name.startsWith(prefix)) continue;
    *file = name.mid(prefix.size());
    return n;
  }
  for (int n = 50; n <= 99 && n < kinds; ++n)
    if (!kindNames[n].isEmpty() && name.startsWith(kindNames[n])) return n;
  return -1;
}

TPreviewMessages::TPreviewMessages(TPreviewWindowHost& window, const TSchedule& schedule, TPreviewSettings settings,
                                   TPreviewNames names)
    : window_(window), schedule_(schedule), settings_(std::move(settings)), names_(std::move(names)) {}

bool TPreviewMessages::GridRowItem(int row, TScheduleItem& item) {
  item = ZeroScheduleItem();
  row = std::max(row, 1);
  QString text = window_.GridCell(1, row);
  while (text.endsWith(' ')) text.chop(1);
  const int k = FindNameIndex(text, names_.KindNames, int(names_.KindNames.size()));
  if (k >= 0) text = names_.KindNames[k];
  else if (text.isEmpty()) text = QStringLiteral("dummy");
  SetNameField(item.FileName, text);
  const int dot = text.lastIndexOf('.');
  const QString ext = dot >= 0 ? text.mid(dot).toLower() : QString();
  int kind = k;
  if (kind < 0) {
    QString file;
    kind = KindOfPrefixedName(text, names_.KindNames, &file);
    if (kind >= 20 && kind <= 24 && ext == ".dat") ReadPageLayout(settings_.ImageFolder + '/' + file, item, true);
  }
  if (kind < 0) {
    kind = KindOfExtension(ext, item);
    if (kind == 0 && item.SecondKind != 2) ReadPageLayout(settings_.ImageFolder + '/' + text, item, false);
  }
  item.Kind = qint8(kind);
  item.MainEntryEffect = quint8(FindNameIndex(window_.GridCell(2, row), names_.EffectNames, kEffectGroupCount));
  item.MainEntryDirection = quint8(FindNameIndex(window_.GridCell(3, row), names_.DirectionNames, kDirectionCount));
  const std::optional<qint32> speed = SpeedOf(window_.GridCell(4, row).trimmed(), names_);
  const std::optional<qint32> hold = HoldOf(window_.GridCell(5, row).trimmed(), names_);
  if (FormWidth >= 2) {
    item.SplitEntryEffect = quint8(FindNameIndex(window_.GridCell(6, row), names_.EffectNames, kEffectGroupCount));
    item.SplitEntryDirection = quint8(FindNameIndex(window_.GridCell(7, row), names_.DirectionNames, kDirectionCount));
  }
  CurrentItemIndex = row - 1;
  const TScheduleItem& stored = schedule_.Items[size_t(std::clamp(row - 1, 0, kMaxScheduleItems - 1))];
  std::memcpy(item.SecondFileName, stored.SecondFileName, kItemNameSize);
  CopyExitsAndBackground(stored, item);
  item.RepeatCount = 1;
  RepeatCount = 1;
  if (!speed || !hold) return false;
  item.Speed = *speed;
  item.HoldTime = *hold;
  return true;
}

bool TPreviewMessages::StatusItem(int wParam, TScheduleItem& item) {
  item = ZeroScheduleItem();
  if (ShowStatus[0] >= schedule_.ScheduleCount) ShowStatus[0] = 0;
  const int i = std::clamp(wParam != 0 ? int(ShowStatus[0]) : StopIndex(), 0, kMaxScheduleItems - 1);
  CurrentItemIndex = i;
  const TScheduleItem& stored = schedule_.Items[size_t(i)];
  const qint8 kind = OverriddenKind(stored.Kind, ShowStatus[2], ShowStatus[3]);
  item.Kind = kind;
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
    PreviewMain->LoadItemRecord(ShowFormServerCtl, schedule_.Items[size_t(i)]);
    if (start) {
      std::vector<TScheduleItem*> items;
      for (TFormPreview* p : {PreviewMain, PreviewMiddle, PreviewSmall}) items.push_back(p ? &p->State.Item : nullptr);
      ApplyPreviewEffect(ShowStatus[4], 0, items);
    }
    PreviewMain->StartItem(start, 0, 2);
    return;
  }
  TScheduleItem item = ZeroScheduleItem();
  bool playable = true;
  if (window_.PreviewButtonDown()) {
    if (window_.GridVisible()) playable = GridRowItem(window_.GridCurrentRow(), item);
  } else {
    StatusItem(wParam, item);
  }
  if (start && RepeatCount > 1) ++PassCount;
  if (!playable) {
    if (start) EndLater(lParam, QStringLiteral("speed or hold time is no number"));
    return;
  }
  Route(item, wParam, lParam);
}

void TPreviewMessages::Route(const TScheduleItem& item, int wParam, int lParam) {
  const bool start = wParam != 0;
  if (item.Kind == 1 || item.Kind == 2) {
    if (!PreviewMiddle && !PreviewSmall) {
      if (start) EndLater(lParam, QStringLiteral("no middle or small board window"));
      return;
    }
    if (PreviewMiddle) {
      PreviewMiddle->LoadItemRecord(ShowFormServerCtl, item);
      PreviewMiddle->StartItem(start, 0, lParam);
    }
    if (PreviewSmall) {
      PreviewSmall->LoadItemRecord(ShowFormServerCtl, item);
      PreviewSmall->StartItem(start, 1, lParam);
    }
    return;
  }
  if (!PreviewMain) return;
  PreviewMain->LoadItemRecord(ShowFormServerCtl, item);
  PreviewMain->StartItem(start, 0, lParam);
}

void TPreviewMessages::EndLater(int lParam, const QString& why) {
  window_.LogLine(QStringLiteral("Preview: row %1: %2").arg(CurrentItemIndex + 1).arg(why));
  std::weak_ptr<int> alive = alive_;
  QTimer::singleShot(10, [this, alive, lParam] {
    if (!alive.expired()) OnPreviewItemDone(lParam == 2 ? 2 : 0);
  });
}

void TPreviewMessages::OnPreviewItemDone(int lParam) {
  const int s = lParam == 2 ? 2 : 0, t = lParam == 2 ? 2 : 1;
  if (window_.PreviewButtonDown()) {
    OnShowPreviewItem(0, s);
    const int rows = window_.GridRowCount();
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
