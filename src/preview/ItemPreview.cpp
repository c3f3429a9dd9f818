// The frame of the item preview and its picture, movie, information and background branches.
#include "preview/ItemPreview.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include "platform/FileNames.h"
#include "platform/TextTrim.h"
#include "preview/BoardImage.h"
#include "render/BoardPictureFile.h"
#include "render/BoardPixelBuffer.h"
#include "render/ClockHands.h"
#include "render/PictureFit.h"
#include "render/PictureLoader.h"
#include "schedule/CellTexts.h"
#include "schedule/ScheduleCapacity.h"
#include "schedule/ScheduleFiles.h"
#include "platform/StoredFile.h"

namespace preview {
namespace {

// Pictures the loader decodes; the board file set converts each into one board frame.
bool IsPictureFile(const QString& extension) {
  static const QStringList kPictures{".bmp", ".jpg", ".jpeg", ".png", ".gif"};
  // The comparison is case-sensitive, so the extension has to come in lower case with its dot, as
  // LowerExt gives it.
  return kPictures.contains(extension);
}

// Background files read as board movie files: their first frame is the picture.
bool IsMovieBackground(const QString& extension) {
  static const QStringList kMovies{".frm", ".ani", ".avi", ".mpeg", ".mpg", ".wmv"};
  return kMovies.contains(extension);
}

// The information set of a kind: 21 the second, 22 the third, the others the first.
int InfoSetOf(int kind) { return kind == 21 ? 1 : kind == 22 ? 2 : 0; }

}  // namespace

// Starts from a fresh item, so nothing of an earlier record stays in it. The extension is taken
// from the name as shown; a caller that later replaces item.name still finds the shown name's
// extension here.
bool RecordPreviewItem(const TScheduleItem& record, const QStringList& kindNames, TPreviewItem& item) {
  item = TPreviewItem{};
  item.kind = record.Kind;
  item.name = RecordFileName(record, kindNames);
  item.extension = platform::LowerExt(item.name);
  if (IsTaggedKind(item.kind)) {
    const QString own = TScheduleNames::At(kindNames, item.kind);
    // The kind's name and one separator are cut off: with the kind name "Info", "Info-a.dat" gives
    // "a.dat". A name that does not begin with the kind's name is kept whole.
    item.afterKind = !own.isEmpty() && item.name.startsWith(own) ? item.name.mid(own.size() + 1) : item.name;
  }
  return !item.name.isEmpty();
}

// Runs through the whole list without stopping at a match, which is what makes a later duplicate
// win: matches at indexes 1 and 4 give 5. Trailing blanks are trimmed from the record's name but
// not from `name`, so the caller passes it trimmed.
int BackgroundNumber(const std::vector<TScheduleItem>& records, const QString& name) {
  int number = 0;
  for (size_t i = 0; i < records.size(); ++i)
    if (TrimRight(NameFieldText(records[i].FileName)) == name) number = static_cast<int>(i) + 1;
  return number;
}

void DrawInformationLines(QImage& target, const TInfoSet& set, render::TInfoFieldRenderer& renderer,
                          const std::array<QColor, 16>& palette) {
  for (int i = 0; i < static_cast<int>(set.Lines.size()); ++i) {
    const TInfoLine& line = set.Lines[size_t(i)];
    if (!line.Enabled) continue;
    // Positions are stored in steps of 4 LEDs: an XPos of 3 starts the line at pixel 12.
    int x = 4 * line.XPos;
    const int y = 4 * line.YPos;
    // Font 1 gives (4 + 12) / 2 = 8 pixels and font 3 gives 12; font 0 would give 6 and is raised
    // to 8.
    const int blankCell = std::max(8, (4 * line.Font + 12) / 2);
    for (const TInfoField& field : line.Fields) {
      if (field.Code <= 0) break;
      x += blankCell * field.Count;
      if (line.Font == 0) continue;
      // The mask keeps the index inside the 16 palette entries whatever the stored colour holds.
      const QColor colour = palette[size_t(field.Color & 0x0F)];
      // The returned width moves x on, so the next field begins behind this one and its own blank
      // cells.
      x += renderer.DrawInfoField(target, colour, x, y, field.Code, i, line.Font, 0);
    }
  }
}

// infoFields_ is built from fonts_, so fonts_ must stay declared before it in the class: members
// are initialised in the order of declaration. The context holds references, so the objects behind
// them must outlive the preview.
TItemPreview::TItemPreview(TItemPreviewContext context)
    : c_(context), fonts_(context.settings.FontSlots), infoFields_(fonts_, context.settings.InfoFields) {}

// The clock is held by infoFields_ alone; DrawInfoItem asks it for the time of the analog hands
// too, so hands and text fields follow one clock.
void TItemPreview::SetClock(std::function<QDateTime()> clock) { infoFields_.SetClock(std::move(clock)); }

// The type is spelled out because the stored zoom is a quint8 and std::max needs both arguments of
// one type.
int TItemPreview::Zoom() const { return std::max<int>(c_.settings.Zoom, 1); }

QString TItemPreview::ImagePath(const QString& name) const {
  return platform::FindPathNoCase(c_.settings.ImageFolder + "/" + name);
}

QString TItemPreview::VideoPath(const QString& name) const {
  return platform::FindPathNoCase(c_.settings.VideoFolder + "/" + name);
}

// Called at the start of each drawing, so changed font settings take effect with the next one. The
// slots are handed over again when the file names or kinds differ from those held.
void TItemPreview::SyncFonts() {
  const render::TBoardFontSlots& now = c_.settings.FontSlots;
  const render::TBoardFontSlots& held = fonts_.Slots();
  if (now.FontFileNames != held.FontFileNames || now.FontKinds != held.FontKinds) fonts_.SetSlots(now);
  // A program folder without the board's font files still shows its texts, in the faces the
  // Windows-font settings name, as the preview window does; nothing here is built for a board.
  fonts_.SetMissingGlyphFaces({true, c_.settings.InfoFields.FontName11, c_.settings.InfoFields.FontName12});
}

// Replaces the whole image, including anything a failed branch had already painted. It returns
// false in every case, so a caller can end with "return ShowGrid(image)" and report at once that
// the item was not drawn.
bool TItemPreview::ShowGrid(QImage& image) {
  const int z = Zoom();
  image = BoardGridImage(c_.settings.ModuleWidth * render::ModulePixels * z,
                         c_.settings.ModuleHeight * render::ModulePixels * z, z);
  return false;
}

// The operator sees the file name with a general note in the status bar; the exact reason, when
// there is one, goes to the log.
void TItemPreview::StatusCannotRead(const QString& fileName, const QString& reason) {
  c_.host.SetStatusText(fileName + " " + c_.services.UiText("Message31"));
  if (!reason.isEmpty()) c_.services.WriteLog(QString(), reason, clRed);
}

// A file the branch reads: false (grid drawn by the caller) when it is missing; an empty one also
// gets the status text.
bool TItemPreview::ReadableItemFile(const QString& path, const QString& shownName) {
  const QFileInfo info(path);
  if (!info.isFile()) return false;
  if (info.size() == 0) {
    StatusCannotRead(shownName);
    return false;
  }
  return true;
}

// Tests whether a complete layout record stands at byte 32 of the file. A file that ends before
// the record does gives a status text and a log line; one that cannot be opened just gives false.
bool TItemPreview::LayoutCheck(const QString& path, const QString& shownName, bool zeroTest) {
  if (!ReadableItemFile(path, shownName)) return false;
  QFile file(path);
  if (!platform::OpenStoredFile(file) || !file.seek(32)) return false;
  const QByteArray record = file.read(render::TTextLayoutRecord::Size);
  if (record.size() != render::TTextLayoutRecord::Size) {
    StatusCannotRead(shownName, c_.services.UiText("PreviewLayoutShort").arg(shownName));
    return false;
  }
  // Page items stop here: for them a complete record is enough, whatever its values.
  if (!zeroTest) return true;
  const render::TTextLayoutRecord layout = render::TTextLayoutRecord::Parse(record);
  // One value other than zero is enough: 0, 6, 0 passes, while a record with all three at zero
  // counts as no layout.
  return layout.WidthMultiple != 0 || layout.BoardWidth != 0 || layout.BoardHeight != 0;
}

// Works in three stages: find the row's record and settle its file name, let the branch for its
// kind draw, then lay the background over the result. The background step runs only after the item
// itself was drawn, and a failure before it ends in the bare grid.
bool TItemPreview::DrawItemOnBoardImage(int row, QImage& image) {
  SyncFonts();
  // Rows count from 1, so row 1 is Items[0]; row 0 gives -1 and is turned away below, before the
  // array is read.
  const int index = row - 1;
  if (index < 0 || index >= kMaxScheduleItems) return ShowGrid(image);
  const TScheduleItem& record = c_.schedule.Items[size_t(index)];
  TPreviewItem item;
  // A row without an item shows the bare board, not what was drawn before.
  if (!RecordPreviewItem(record, c_.kindNames, item)) return ShowGrid(image);
  const int kind = item.kind;
  // A page file's small-text part (.sml) is a small text: nothing of it shows here.
  if (kind == kindMiddleText || (kind == kindPicture && item.extension == ".sml")) return ShowGrid(image);
  if (IsInfoKind(kind)) {
    // The file is looked up without the kind's name, which is part of the shown name only. The
    // zero test below applies to .dat files; information items with another extension go on
    // without it.
    item.name = item.afterKind;
    if (item.extension == ".dat" && !LayoutCheck(ImagePath(item.name), item.name, true)) return ShowGrid(image);
  } else if (IsGeneralMessageKind(kind) && c_.settings.ShowFormServerCtl) {
    // The second file name takes the place of the kind's name in front of the rest.
    item.name = NameFieldText(record.SecondFileName) + item.afterKind;
  } else if (kind == kindPicture && !LayoutCheck(ImagePath(item.name), item.name, false)) {
    return ShowGrid(image);
  }

  // Pictures are painted into the black board at the zoom; texts and information items are
  // composed at one pixel per LED and then shown in the board's colours.
  bool drawn = false;
  if (kind == kindMovie || kind == kindPicture || kind == kindGraphic)
    ClearBoardImage(image, c_.settings.ModuleWidth, c_.settings.ModuleHeight, Zoom());
  if (kind == kindMovie) drawn = DrawMovieItem(item, image);
  else if (kind == kindPicture) drawn = DrawPageItem(item, image);
  else if (kind == kindGraphic) drawn = DrawGraphicItem(item, image);
  else if (IsInfoKind(kind)) drawn = DrawInfoItem(item, image);
  else if (kind >= kindMeasureFirst && kind <= kindConsoleMessage) drawn = DrawTextItem(row, item, image);
  else return ShowGrid(image);
  // A branch may have cleared or partly painted the image before it failed, so the grid is drawn
  // over everything.
  if (!drawn) return ShowGrid(image);
  return BackgroundStep(row, image);
}

bool TItemPreview::DrawMovieItem(const TPreviewItem& item, QImage& image) {
  const QString path = VideoPath(item.name);
  if (!ReadableItemFile(path, item.name)) return false;
  render::TBoardFileFrame f;
  QString error;
  if (!render::ReadBoardFileFrame(path, 0, true, f, &error)) {
    StatusCannotRead(item.name, error);
    return false;
  }
  // A frame smaller than one module has nothing the board view can show.
  if (f.header.Width < render::ModulePixels || f.header.Height < render::ModulePixels) return false;
  // Pixels beyond the last whole module are left out: a frame 100 pixels wide is shown as 100 / 16
  // x 16 = 96.
  PaintWholeModules(image, f.frame, f.header.Width, f.header.Height, f.header.ColorDepth, c_.settings.FlagRedGrnReverse,
                    0, 0, Zoom());
  return true;
}

bool TItemPreview::DrawPageItem(const TPreviewItem& item, QImage& image) {
  // The pages are read from the .dat file with the item's base name, whatever extension the item
  // shows: "menu.txt" leads to "menu.dat".
  const QString name = platform::ChangeFileExt(platform::FileNamePart(item.name), ".dat");
  const QString path = ImagePath(name);
  if (!QFileInfo(path).isFile()) return false;
  render::TFirstPages pages;
  QString error;
  if (!render::ReadFirstPages(path, pages, &error)) {
    StatusCannotRead(name, error);
    return false;
  }
  render::PaintFirstPages(image, pages, Zoom(), c_.settings.FlagRedGrnReverse);
  return true;
}

bool TItemPreview::DrawGraphicItem(const TPreviewItem& item, QImage& image) {
  const QString path = ImagePath(item.name);
  const TItemPreviewSettings& s = c_.settings;
  QString error;
  if (!QFileInfo(path).isFile()) return false;
  // These two go through the picture loader, which reports its own failures; other extensions are
  // read as board files, after the test for an empty file.
  if (item.extension == ".jpg" || item.extension == ".bmp") return DrawPictureFile(path, item.name, image, false);
  if (!ReadableItemFile(path, item.name)) return false;
  render::TBoardFileFrame f;
  if (!render::ReadBoardFileFrame(path, 0, false, f, &error)) {
    StatusCannotRead(item.name, error);
    return false;
  }
  PaintWholeModules(image, f.frame, f.header.Width, f.header.Height, f.header.ColorDepth, s.FlagRedGrnReverse, 0, 0,
                    Zoom());
  return true;
}

// The picture takes the way it would take to a board: fitted, packed into the board's pixel
// format, then painted back from that buffer. The preview so shows the colours left after packing,
// not those of the file.
bool TItemPreview::DrawPictureFile(const QString& path, const QString& shownName, QImage& image, bool keepUnderBlack) {
  const TItemPreviewSettings& s = c_.settings;
  QString error;
  QImage picture;
  if (!render::LoadPicture(path, picture, &error)) {
    StatusCannotRead(shownName, shownName + ": " + error);
    return false;
  }
  const render::TBoardPictureFit fit =
      render::FitPictureToBoard(picture.width(), picture.height(), s.ModuleWidth, s.ModuleHeight, false);
  render::TBoardBuffer buffer({s.ModuleWidth, s.ModuleHeight, static_cast<quint8>(s.FlagRedGrnReverse ? 1 : 0),
                               s.ChangeColor, Zoom()});
  // The red/green flag given here must match the one given to PaintBoardFrame below, since the
  // buffer is unpacked by the same rule it was packed by.
  if (!buffer.StretchImageToBoardBuffer(picture, 0, 0, fit.stretch, s.ProgramType, s.FlagRedGrnReverse ? 1 : 0,
                                        fit.height, fit.width))
    return false;
  // A picture taller than the board shows its top.
  render::PaintBoardFrame(image, buffer.BoardBuffer(), 0, fit.width, fit.height, s.ProgramType, s.FlagRedGrnReverse,
                          0, 0, Zoom(), keepUnderBlack);
  return true;
}

// Builds the item in layers at one pixel per LED: background, clock hands, then the information
// lines, each over the one before. BoardLook then brings the result to the board's colours and the
// zoom; it also sizes and clears the target image, which the caller has not done for this kind.
bool TItemPreview::DrawInfoItem(const TPreviewItem& item, QImage& image) {
  const TItemPreviewSettings& s = c_.settings;
  const TTimeSetSettings& timeSet = c_.display.TimeSet;
  const int setIndex = InfoSetOf(item.kind);
  QImage& led = led_;
  // led_ is kept between drawings, so it is cleared here or the last item would show through.
  ClearBoardImage(led, s.ModuleWidth, s.ModuleHeight, 1);

  // The background of the second and third sets, read by its own extension.
  const QString background = setIndex == 1 ? timeSet.BGImageFileName2 : setIndex == 2 ? timeSet.BGImageFileName32 : QString();
  const QString backgroundName = platform::FileNamePart(background);
  const QString backgroundPath = backgroundName.isEmpty() ? QString() : ImagePath(backgroundName);
  // A background that is not set or not there is passed over and the item is drawn without it; one
  // that is there but cannot be read makes the whole item fail.
  if (!backgroundPath.isEmpty() && QFileInfo(backgroundPath).isFile()) {
    QString error;
    if (platform::LowerExt(backgroundName) == ".dat") {
      render::TFirstPages pages;
      if (!render::ReadFirstPages(backgroundPath, pages, &error)) {
        StatusCannotRead(backgroundName, error);
        return false;
      }
      // Zoom 1, because led_ has one pixel per LED; BoardLook applies the preview zoom at the end.
      render::PaintFirstPages(led, pages, 1, s.FlagRedGrnReverse);
    } else {
      QImage picture;
      if (!render::LoadPicture(backgroundPath, picture, &error)) {
        StatusCannotRead(backgroundName, backgroundName + ": " + error);
        return false;
      }
      // Drawn unscaled from the top left, so what reaches beyond the board is cut off. The
      // temporary painter ends with this statement and leaves led_ free for the next layers.
      QPainter(&led).drawImage(QPoint(0, 0), picture);
    }
  }

  const TInfoSet& set = timeSet.InfoSets[size_t(setIndex)];
  if (set.Analog != 0) {
    const QString clockName = platform::FileNamePart(timeSet.AnalogFileName);
    const QString clockPath = VideoPath(clockName);
    if (clockName.isEmpty() || !QFileInfo(clockPath).isFile()) {
      // A missing clock file costs the hands only: the status text is set and the lines are still
      // drawn.
      c_.host.SetStatusText(clockName + " " + c_.services.UiText("Message06"));
    } else {
      // The second and third sets keep their clock on the top row.
      const int y = setIndex == 0 ? 4 * set.AnalogYPos : 0;
      render::DrawClockHands(led, clockPath, 4 * set.AnalogXPos, y, infoFields_.Now().time(), nullptr);
    }
  }
  DrawInformationLines(led, set, infoFields_, ColourCodePalette(s.ProgramType));
  BoardLook(led, s.ModuleWidth, s.ModuleHeight, s.ProgramType, Zoom(), image);
  return true;
}

bool TItemPreview::BackgroundStep(int row, QImage& image) {
  const TItemPreviewSettings& s = c_.settings;
  if (!s.BackgroundLayer) return true;
  // DrawItemOnBoardImage has already checked the row's range, so the index needs no test here.
  const qint32 number = c_.schedule.Items[size_t(row - 1)].BackgroundNumber;
  if (number == 0) return true;
  const QString listPath = s.BackgroundListPath.isEmpty() ? QString() : platform::FindPathNoCase(s.BackgroundListPath);
  if (listPath.isEmpty() || !QFileInfo(listPath).isFile()) return false;
  // The list is read from the disk at each drawing, so a saved change shows the next time the item
  // is drawn.
  const TScheduleFileRead list = ReadScheduleRecords(listPath);
  if (!list.opened) {
    StatusCannotRead(platform::FileNamePart(listPath));
    return false;
  }
  // A number the list does not hold (its cell shows "XXXX") lays nothing over the item.
  if (number < 0 || number > kMaxBackgroundNumber || size_t(number) > list.items.size()) return true;
  // Part of the background may be on the image when this fails, so the grid replaces the item as
  // well.
  if (!DrawBackgroundPicture(number, list.items, image)) return ShowGrid(image);
  return true;
}

// Here n counts from 1. The record's kind decides the folder, the file's extension decides the
// reader: page file, first movie frame or picture. Each route paints with keepUnderBlack set.
bool TItemPreview::DrawBackgroundPicture(int n, const std::vector<TScheduleItem>& records, QImage& image) {
  const TItemPreviewSettings& s = c_.settings;
  if (n < 1) return false;
  if (n > static_cast<int>(records.size())) {
    StatusCannotRead(QString());
    return false;
  }
  const TScheduleItem& record = records[size_t(n - 1)];
  const QString name = NameFieldText(record.FileName);
  const QString path = record.Kind == kindMovie ? VideoPath(name) : ImagePath(name);
  if (name.isEmpty() || !QFileInfo(path).isFile()) {
    StatusCannotRead(name);
    return false;
  }
  // The background's black lets the item show through: only its lit LEDs are painted over it.
  const QString extension = platform::LowerExt(name);
  QString error;
  if (extension == ".dat") {
    render::TFirstPages pages;
    if (!render::ReadFirstPages(path, pages, &error)) {
      StatusCannotRead(name, error);
      return false;
    }
    // Refuses a mismatch either way: depth 2 pages on a ProgramType of 24, or depth 24 pages on a
    // ProgramType of 2. Two different depths that are both other than 2 pass. This case is told in
    // a message box instead of the status bar.
    if ((pages.depth == 2) != (s.ProgramType == 2)) {
      TMessageBoxArgs box;
      const QString first = c_.services.UiText("Message87");
      box.message = "\r\n" + first + "\r\n\r\n" + c_.services.UiText("Message89") + "\r\n";
      box.firstCaption = c_.services.UiText("MessageButton04");
      box.extraLines = 5;
      box.widthChars = static_cast<int>(first.size()) - 2;
      c_.services.ShowMessageBox(box);
      return false;
    }
    render::PaintFirstPages(image, pages, Zoom(), s.FlagRedGrnReverse, true);
  } else if (IsMovieBackground(extension)) {
    render::TBoardFileFrame f;
    if (!render::ReadBoardFileFrame(path, 0, true, f, &error)) {
      StatusCannotRead(name, error);
      return false;
    }
    // A frame smaller than one module in either direction paints nothing and still counts as
    // drawn, so the item stays as it is.
    PaintWholeModules(image, f.frame, f.header.Width, f.header.Height, f.header.ColorDepth, s.FlagRedGrnReverse, 0, 0,
                      Zoom(), true);
  } else if (IsPictureFile(extension)) {
    return DrawPictureFile(path, name, image, true);
  } else {
    // Nothing drawn is no background shown: the grid and a note, not the item as if it had one.
    StatusCannotRead(name, c_.services.UiText("PreviewBackgroundNotDrawn").arg(name));
    return false;
  }
  return true;
}

}  // namespace preview
