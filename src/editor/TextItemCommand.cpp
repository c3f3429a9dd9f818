#include "editor/TextItemCommand.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>

#include "appcore/AppServices.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/StoredFile.h"
#include "render/BoardPixelBuffer.h"
#include "editor/FormText.h"

namespace render {
namespace {

constexpr quint8 NotUsed = 0xFF;
constexpr quint8 EffectShift = 2;
constexpr quint8 DirectionLeft = 5;
constexpr quint8 DirectionUpDown = 10;

QString NameAt(const QStringList& names, int i) { return i >= 0 && i < names.size() ? names[i] : QString(); }

bool Blank(const QString& text) { return text.isEmpty() || text == QStringLiteral(" "); }

void WriteItemLog(TAppServices& services, const QString& message, TColor colour = clBlack) {
  // No board's name in front: the item leads the message, after the stamp's blank as on every such line.
  services.WriteLog(QString(), services.UiText(QStringLiteral("TextItemLogPrefix")) + QLatin1Char(' ') + message, colour);
}

void ShowLimitReached(TAppServices& services) { ShowNotice(services, services.UiText(QStringLiteral("Message34"))); }

}  // namespace

bool ReadTextItemLayout(const QString& path, bool animation, TTextLayoutRecord& record) {
  QFile file(path);
  if (!platform::OpenStoredFile(file)) return false;
  qint64 offset = TTextPageHeader::Size;
  if (animation) {
    TBoardFileHeader header;
    TBoardFileHeader::Parse(file.read(TBoardFileHeader::Size), header);
    offset = TBoardFileHeader::Size + qint64(header.FrameTotal) * BoardFrameSize(header.Width, header.Height, header.ColorDepth);
  }
  QByteArray bytes;
  if (offset < file.size() && file.seek(offset)) bytes = file.read(TTextLayoutRecord::Size);
  bytes.append(QByteArray(TTextLayoutRecord::Size - bytes.size(), '\0'));
  record = TTextLayoutRecord::Parse(bytes);
  return true;
}

int TextItemPages(const TTextLayoutRecord& record) {
  return IsTopBottomForm(record.FormKind) ? 1 : record.WidthMultiple;
}

bool InsertTextItem(TAppServices& services, const TTextItemCommandSettings& settings, TTextItemSchedule& schedule,
                    const QString& fileName, bool gif) {
  const QString name = platform::FileNamePart(fileName);
  const QString path = (gif ? settings.Editor.VideoDir : settings.Editor.ImageDir) + QLatin1Char('/') + name;
  TTextLayoutRecord record;
  if (!ReadTextItemLayout(path, gif, record)) {
    WriteItemLog(services, services.UiText("RenderCannotOpen").arg(name), clRed);
    return false;
  }
  // An empty list (the title row and one empty row) takes the item in its row.
  if (!Blank(schedule.Cell(FileColumn, 1)) || schedule.RowCount() > 2)
    if (!schedule.InsertScheduleRow()) return false;
  const int pages = TextItemPages(record);
  if (pages + schedule.CountSchedulePages() >= settings.Schedule.LimitSchCnt) {
    ShowLimitReached(services);
    WriteItemLog(services, services.UiText("TextItemPageLimit").arg(name).arg(settings.Schedule.LimitSchCnt), clRed);
    return false;
  }
  schedule.SetListPageCount(pages);

  const int r = schedule.CurrentRow();
  TTextItemFields item = schedule.ItemFields(r);
  item.MainExitEffect = item.MainExitDirection = NotUsed;
  item.SplitExitEffect = item.SplitExitDirection = NotUsed;
  item.BackgroundNumber = 0;
  item.Reserved2 = 0;
  item.Kind = record.EditMode == 2 ? 4 : 0;
  // The name goes into the file column, whichever column the operator last selected.
  QString cell = name;
  while (cell.endsWith(' ')) cell.chop(1);
  schedule.SetCell(FileColumn, r, cell);
  item.FileName = platform::TruncateAnsi(platform::UnicodeToAnsi(cell), TextItemNameBytes);
  item.FileName.append(QByteArray(TextItemNameBytes - item.FileName.size(), '\0'));

  const QString stop = NameAt(settings.EffectNames, 0), noDirection = NameAt(settings.DirectionNames, 0);
  if (record.EditMode == 2) {
    schedule.SetCell(2, r, settings.NoEffect);
    schedule.SetCell(3, r, settings.NoEffect);
    schedule.SetCell(4, r, QStringLiteral("0"));
    schedule.SetCell(5, r, settings.NoEffect);
  } else {
    schedule.SetCell(2, r, stop);
    schedule.SetCell(3, r, noDirection);
    schedule.SetCell(4, r, settings.Schedule.DefaultSpeedText);
    schedule.SetCell(5, r, settings.Schedule.DefaultHoldText);
  }
  const bool split = record.FormKind != FormKindBasic;
  if (settings.Schedule.FormWidth <= 1) {
    if (settings.Schedule.BackgroundColumn) schedule.SetCell(6, r, settings.NoEffect);
  } else {
    schedule.SetCell(6, r, split ? stop : settings.NoEffect);
    schedule.SetCell(7, r, split ? noDirection : settings.NoEffect);
    if (split) item.SplitEntryEffect = item.SplitEntryDirection = item.SplitExitEffect = item.SplitExitDirection = 0;
    if (settings.Schedule.FormWidth == 2) {
      if (settings.Schedule.BackgroundColumn) schedule.SetCell(8, r, settings.NoEffect);
    } else {
      if (!split) item.SplitEntryEffect = item.SplitEntryDirection = NotUsed;
      schedule.SetCell(8, r, stop);
      schedule.SetCell(9, r, noDirection);
      if (settings.Schedule.BackgroundColumn) schedule.SetCell(10, r, settings.NoEffect);
    }
  }
  if (record.HeightMultiple > 1) {
    // Stacked pages scroll up and down.
    item.MainExitEffect = EffectShift;
    item.MainExitDirection = DirectionUpDown;
    schedule.SetCell(5, r, QStringLiteral("0"));
  }
  if (record.WidthMultiple > 1) {
    // Pages side by side scroll to the left.
    if (record.FormKind == FormKindBasic) {
      schedule.SetCell(2, r, NameAt(settings.EffectNames, EffectShift));
      schedule.SetCell(3, r, NameAt(settings.DirectionNames, DirectionLeft));
      item.MainExitEffect = EffectShift;
      item.MainExitDirection = DirectionLeft;
    } else {
      if (settings.Schedule.FormWidth > 1) {
        schedule.SetCell(6, r, NameAt(settings.EffectNames, EffectShift));
        schedule.SetCell(7, r, NameAt(settings.DirectionNames, DirectionLeft));
      }
      item.SplitExitEffect = EffectShift;
      item.SplitExitDirection = DirectionLeft;
    }
    schedule.SetCell(5, r, QStringLiteral("0"));
  }
  schedule.SetItemFields(r, item);
  WriteItemLog(services, services.UiText("TextItemAdded").arg(cell).arg(r));
  return true;
}

bool RunTextItemCommand(TAppServices& services, const TTextItemCommandSettings& settings, TTextItemSchedule& schedule,
                        QWidget* owner, const std::function<void(TFormText&)>& beforeRun) {
  TTextEditorSettings editorSettings = settings.Editor;
  editorSettings.TextImageEntryFlag = settings.TextImageCommand ? 1 : 0;
  TFormText editor(services, editorSettings, owner);
  editor.SBCheck->setVisible(true);
  if (beforeRun) beforeRun(editor);
  editor.exec();
  const bool applied = editor.ApplyTag == 1;
  const QString caption = editor.CaptionFileName;
  const bool gif = editor.cbGifEdit->isChecked();
  if (!applied || Blank(caption)) return false;
  return InsertTextItem(services, settings, schedule, caption, gif);
}

}  // namespace render
