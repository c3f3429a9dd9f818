/*
 * Runs the text editor modally and turns an applied text into a schedule row. RunTextItemCommand
 * takes the file name and the animation flag from the closed editor and hands them to
 * InsertTextItem, which reads the layout record back from the saved file and chooses page count,
 * item kind and effects from it. Grid cells are written one by one as they are chosen, while the
 * item's own fields gather in a local copy that is stored at the end. The row has to be settled
 * before the current row is asked for.
 */
#include "editor/TextItemCommand.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>

#include <optional>

#include "appcore/AppServices.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/StoredFile.h"
#include "render/BoardPixelBuffer.h"
#include "editor/FormText.h"

namespace render {
namespace {

constexpr quint8 NotUsed = 0xFF;
constexpr quint8 EffectStop = 0;
constexpr quint8 DirectionNone = 0;
constexpr quint8 EffectShift = 2;
constexpr quint8 DirectionLeft = 5;
constexpr quint8 DirectionUpDown = 10;

// A single space counts as empty too; two or more spaces do not.
bool Blank(const QString& text) { return text.isEmpty() || text == QStringLiteral(" "); }

// The number a default's text names (the number before any "("; the not-used text 0); none when
// it names none, and the field keeps its value.
std::optional<qint32> NumberOf(const QString& text, const QString& noEffect) {
  // Tested first because a word such as "None" is no number: it would end as nullopt below and
  // leave the cell unchanged instead of setting 0.
  if (text == noEffect) return 0;
  bool ok = false;
  const qsizetype bracket = text.indexOf('(');
  // "5 (slow)" is cut to "5 ", trimmed and read as 5; "slow" fails toInt and gives nullopt.
  const int number = (bracket >= 0 ? text.left(bracket) : text).trimmed().toInt(&ok);
  return ok ? std::optional<qint32>(number) : std::nullopt;
}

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
    // The record follows the last frame. The cast makes the product 64 bits wide: 10 frames of
    // 6144 bytes put the record 61440 bytes behind the header.
    offset = TBoardFileHeader::Size + qint64(header.FrameTotal) * BoardFrameSize(header.Width, header.Height, header.ColorDepth);
  }
  QByteArray bytes;
  // An offset at or past the end leaves bytes empty, so the padding below yields a record made
  // wholly of zeros. A read never returns more than Size, which keeps the padding length from
  // going negative.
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
  // The folder is chosen again from gif, so a folder inside fileName has no effect.
  const QString path = (gif ? settings.Editor.VideoDir : settings.Editor.ImageDir) + QLatin1Char('/') + name;
  TTextLayoutRecord record;
  if (!ReadTextItemLayout(path, gif, record)) {
    WriteItemLog(services, services.UiText("RenderCannotOpen").arg(name), clRed);
    return false;
  }
  // An empty list (the title row and one empty row) takes the item in its row.
  if (!Blank(schedule.FileCell(1)) || schedule.RowCount() > 2)
    if (!schedule.InsertScheduleRow()) return false;
  const int pages = TextItemPages(record);
  // CountSchedulePages leaves out the current row, so the new item's pages are added here. The sum
  // must stay below the limit: with a limit of 100, 97 + 2 passes and 98 + 2 is refused.
  if (pages + schedule.CountSchedulePages() >= settings.Schedule.LimitSchCnt) {
    ShowLimitReached(services);
    WriteItemLog(services, services.UiText("TextItemPageLimit").arg(name).arg(settings.Schedule.LimitSchCnt), clRed);
    return false;
  }
  schedule.SetListPageCount(pages);

  // Asked only now, because InsertScheduleRow makes the new row the current one.
  const int r = schedule.CurrentRow();
  TTextItemFields item = schedule.ItemFields(r);
  // Starting values; the split and multiple-page branches below overwrite them where an exit
  // effect applies.
  item.MainExitEffect = item.MainExitDirection = NotUsed;
  item.SplitExitEffect = item.SplitExitDirection = NotUsed;
  item.BackgroundNumber = 0;
  item.Reserved2 = 0;
  item.Kind = record.EditMode == 2 ? 4 : 0;
  // The name goes into the file column, whichever column the operator last selected.
  QString cell = name;
  while (cell.endsWith(' ')) cell.chop(1);
  schedule.SetFileCell(r, cell);
  // The limit counts code-page-949 bytes, not characters, and a Hangul syllable takes two. The
  // padding then fills the field to its fixed length: a 12-byte name gets 88 zeros.
  item.FileName = platform::TruncateAnsi(platform::UnicodeToAnsi(cell), TextItemNameBytes);
  item.FileName.append(QByteArray(TextItemNameBytes - item.FileName.size(), '\0'));

  // Writes to the grid only, never to item. An empty optional leaves the cell as it was, which is
  // how an unreadable default text is passed over.
  auto set = [&](int col, std::optional<qint32> value) {
    if (value) schedule.SetCellValue(col, r, *value);
  };
  if (record.EditMode == 2) {
    set(2, NotUsed);
    set(3, NotUsed);
    set(4, 0);
    set(5, 0);
  } else {
    set(2, EffectStop);
    set(3, DirectionNone);
    set(4, NumberOf(settings.Schedule.DefaultSpeedText, settings.NoEffect));
    set(5, NumberOf(settings.Schedule.DefaultHoldText, settings.NoEffect));
  }
  const bool split = record.FormKind != FormKindBasic;
  // FormWidth decides where the background column lies: column 6 up to width 1, column 8 at width
  // 2 behind the split pair 6 and 7, column 10 above that behind the further pair 8 and 9.
  if (settings.Schedule.FormWidth <= 1) {
    if (settings.Schedule.BackgroundColumn) set(6, 0);
  } else {
    set(6, split ? EffectStop : NotUsed);
    set(7, split ? DirectionNone : NotUsed);
    if (split) item.SplitEntryEffect = item.SplitEntryDirection = item.SplitExitEffect = item.SplitExitDirection = 0;
    if (settings.Schedule.FormWidth == 2) {
      if (settings.Schedule.BackgroundColumn) set(8, 0);
    } else {
      if (!split) item.SplitEntryEffect = item.SplitEntryDirection = NotUsed;
      set(8, EffectStop);
      set(9, DirectionNone);
      if (settings.Schedule.BackgroundColumn) set(10, 0);
    }
  }
  if (record.HeightMultiple > 1) {
    // Stacked pages scroll up and down.
    item.MainExitEffect = EffectShift;
    item.MainExitDirection = DirectionUpDown;
    set(5, 0);
  }
  // Comes after the height block on purpose of order: with both multiples above 1, a basic form
  // ends with the leftward exit, while a split form keeps the up-down main exit and gets the
  // leftward one on its split part.
  if (record.WidthMultiple > 1) {
    // Pages side by side scroll to the left.
    if (record.FormKind == FormKindBasic) {
      set(2, EffectShift);
      set(3, DirectionLeft);
      item.MainExitEffect = EffectShift;
      item.MainExitDirection = DirectionLeft;
    } else {
      if (settings.Schedule.FormWidth > 1) {
        set(6, EffectShift);
        set(7, DirectionLeft);
      }
      item.SplitExitEffect = EffectShift;
      item.SplitExitDirection = DirectionLeft;
    }
    set(5, 0);
  }
  schedule.SetItemFields(r, item);
  WriteItemLog(services, services.UiText("TextItemAdded").arg(cell).arg(r));
  return true;
}

bool RunTextItemCommand(TAppServices& services, const TTextItemCommandSettings& settings, TTextItemSchedule& schedule,
                        QWidget* owner, const std::function<void(TFormText&)>& beforeRun) {
  // A copy, since the flag below differs per command and settings.Editor is const. The reference
  // members still refer to the main program's values.
  TTextEditorSettings editorSettings = settings.Editor;
  editorSettings.TextImageEntryFlag = settings.TextImageCommand ? 1 : 0;
  TFormText editor(services, editorSettings, owner);
  editor.SBCheck->setVisible(true);
  // Must precede exec, which does not return until the editor closes.
  if (beforeRun) beforeRun(editor);
  editor.exec();
  const bool applied = editor.ApplyTag == 1;
  const QString caption = editor.CaptionFileName;
  const bool gif = editor.cbGifEdit->isChecked();
  if (!applied || Blank(caption)) return false;
  return InsertTextItem(services, settings, schedule, caption, gif);
}

}  // namespace render
