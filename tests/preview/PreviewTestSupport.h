#pragma once
// A program folder with a schedule grid, the display settings and a server data reader, and the
// item preview drawing its rows; small board files to draw.
#include <QColor>
#include <QImage>
#include <memory>

#include "link/BoardLink.h"
#include "preview/ItemPreview.h"
#include "schedule/ScheduleTestSupport.h"
#include "upload/ServerData.h"
#include "upload/UploadSettings.h"

class TFakePreviewHost : public preview::TItemPreviewHost {
 public:
  void SetStatusText(const QString& text) override { status = text; }
  int SelectedSignIndex() const override { return selectedSign; }

  QString status;
  int selectedSign = 0;
};

// A board picture (.img) of w x h pixels of one colour.
QByteArray BoardPicture(int w, int h, int depth, QColor colour);
// A movie of frames of w x h, frame k in colours[k % colours.size()].
QByteArray BoardMovie(int frames, int w, int h, int depth, const std::vector<QColor>& colours);
// A picture file (by the name's extension) of w x h; the top half `top`, the bottom half `bottom`.
void SavePicture(const QString& path, int w, int h, QColor top, QColor bottom);
// A board-font file whose every glyph is lit (half width: 8 x 16; full width: 16 x 16).
QByteArray LitFont(int glyphBytes, int count);

class ItemPreviewTest : public TScheduleTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Puts an item into grid row `row` (1 the first): its record, and its file cell as it shows.
  void Row(int row, qint8 kind, const QString& cell);
  // Writes the text into the cell alone, the row's record untouched: a cell an edit left behind.
  void CellShows(int row, int column, const QString& text);
  // The background number of the row's record (1-based in the background list, 0 none).
  void Background(int row, qint32 number);
  // The preview of the current settings, made on first use.
  preview::TItemPreview& Preview();
  // Draws grid row `row`; image is the board image afterwards.
  bool Draw(int row);
  QImage Grid() const;
  QRgb At(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }
  // Pixels of the colour in the board image.
  int Count(QRgb colour) const;
  QString Image(const QString& name) const { return settings.ImageFolder + "/" + name; }
  QString Video(const QString& name) const { return settings.VideoFolder + "/" + name; }
  void WriteTo(const QString& path, const QByteArray& bytes) const;
  // Font slots in the Sys folder: lit ASCII, lit Johab, the user font.
  void UseLitFonts();

  preview::TItemPreviewSettingsHome preview;  // what previewSettings refers to
  preview::TItemPreviewSettings previewSettings = preview.Refer();
  TDisplaySettings display;
  TUploadSettings upload;
  std::vector<TSignRecord> signs;
  std::unique_ptr<TBoardLink> link;
  std::unique_ptr<TServerDataLoader> loader;
  std::unique_ptr<TFakePreviewHost> previewHost;
  TTargetSelection target;  // the main window's target, as the workbench holds it
  std::unique_ptr<preview::TItemPreview> itemPreview;
  QDateTime now = QDateTime(QDate(2024, 5, 6), QTime(12, 47, 30));
  QImage image;
};
