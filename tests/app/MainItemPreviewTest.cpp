// The main window's board image: the module grid at start, and the item of the row the operator
// clicks, with its background, or the grid and a note in the hidden status bar; the pop-up
// preview from the main window, and the settings both read at each picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include "MainWindowFixture.h"
#include "appcore/ui/FormMessage.h"
#include "app/StringGrid.h"
#include "platform/CodePage.h"
#include "preview/BoardImage.h"
#include "preview/ui/FormPreview.h"
#include "render/BoardFileHeader.h"
#include "render/BoardPixelBuffer.h"
#include "render/RenderFixtures.h"
#include "schedule/ScheduleTestSupport.h"
#include "support/Faults.h"

namespace {

// A board-font file drawn from an installed face: glyph g of `codes` at 16 + 32 (code - first)
// (full width, 16 x 16) or 16 + 16 code (half width, 8 x 16).
QByteArray FontFromFace(const QString& face, const QString& characters, bool fullWidth, int first) {
  const int width = fullWidth ? 16 : 8, glyphBytes = fullWidth ? 32 : 16;
  int last = 0;
  for (QChar c : characters) last = std::max(last, int(c.unicode()));
  QByteArray file(16 + glyphBytes * (last - first + 1), '\0');
  QFont font(face);
  font.setPixelSize(15);
  font.setStyleStrategy(QFont::NoAntialias);
  for (QChar c : characters) {
    QImage glyph(width, 16, QImage::Format_RGB32);
    glyph.fill(Qt::black);
    QPainter painter(&glyph);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, width, 16), Qt::AlignCenter, QString(c));
    painter.end();
    const int at = 16 + glyphBytes * (c.unicode() - first);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < width; ++x)
        if (qRed(glyph.pixel(x, y)) > 128) file[at + y * (width / 8) + x / 8] = char(file[at + y * (width / 8) + x / 8] | (0x80 >> (x % 8)));
  }
  return file;
}

class MainItemPreviewTest : public TMainWindowTest {
 protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    QDir().mkpath(PathOf("Data/Image"));
    QDir().mkpath(PathOf("Data/Video"));
    QDir().mkpath(PathOf("Sys/Font"));
  }
  // Starts in the language with the list `items` as the last schedule, opened by the start timer.
  void StartWith(const QString& language, const std::function<std::vector<TScheduleItem>()>& items,
                 bool background = false) {
    WriteFile("Vantoric.ini", "[Main]\r\nLang=" + language.toLatin1() + "\r\nLastSchName=Test.pla\r\nProgramType=24\r\n"
                              "ModuleWidth=10\r\nModuleHeight=2\r\nFontIndex2=2\r\n"
                              "FontFileName11=ascii.fnt\r\nFontFileName12=korean.fnt\r\n");
    // The menu set-up: the background column, and two screen pixels an LED.
    TMenuSetupBlock block = TMenuSetupBlock::Defaults();
    block.BgEffect = background ? 1 : 0;
    block.PreviewContentsZoom = 2;
    WriteFile("Sys/Default.msf", block.ToBytes());
    Start();
    WriteFile("Data/Playlist/Test.pla", ScheduleFileBytes(items()));
    form_->BootTimerTimer();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }
  void ClickRow(int row) {
    TStringGrid* grid = form_->StringGrid;
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  }
  QRgb At(int x, int y) const { return form_->BoardImage.pixel(x, y) & 0xFFFFFF; }
  QImage Grid() const {
    return preview::BoardGridImage(form_->PanelBoard->width(), form_->PanelBoard->height(),
                                   form_->MenuSetup.PreviewContentsZoom);
  }
  void SaveShot(const QString& name, QWidget* widget = nullptr) {
    const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR");
    if (folder.isEmpty()) return;
    EXPECT_TRUE((widget ? widget : form_.get())->grab().save(QString::fromLocal8Bit(folder) + "/" + name));
  }
};

TEST_F(MainItemPreviewTest, TheEmptyBoardIsTheModuleGrid) {
  Start();
  EXPECT_EQ(form_->BoardImage, Grid());
  EXPECT_EQ(form_->ImageLattice->pixmap().toImage().convertToFormat(QImage::Format_RGB32), Grid());
  ASSERT_NE(form_->StatusBar, nullptr);
  EXPECT_TRUE(form_->StatusBar->isHidden());
}

TEST_F(MainItemPreviewTest, AClickedRowShowsItsItemOrTheGridAndANote) {
  QImage picture(160, 32, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(PathOf("Data/Image/red.bmp")));
  WriteFile("Data/Image/empty.dat", QByteArray());
  StartWith("english", [] {
    return std::vector<TScheduleItem>{MakeItem(1, kindGraphic, "red.bmp"), MakeItem(2, kindPicture, "empty.dat")};
  });
  ClickRow(2);
  EXPECT_EQ(form_->BoardImage, Grid());
  EXPECT_EQ(form_->StatusPanels[1]->text(), "empty.dat " + T("Message31"));
  ClickRow(1);
  EXPECT_EQ(At(0, 0), 0xFF0000u);
  EXPECT_EQ(At(319, 63), 0xFF0000u);
  EXPECT_EQ(form_->ImageLattice->pixmap().toImage().pixel(0, 0) & 0xFFFFFF, 0xFF0000u);

  // Not while the preview button is down.
  form_->SpeedButtonPreview->setChecked(true);
  ClickRow(2);
  EXPECT_EQ(At(0, 0), 0xFF0000u);
}

// A picture under a background that is black but for its frame, and a Korean general message,
// in both languages.
TEST_F(MainItemPreviewTest, ScreenshotOfAPictureWithItsBackgroundAndOfAKoreanMessage) {
  for (const QString language : {"korea", "english"}) {
    QImage picture(160, 32, QImage::Format_RGB32);
    for (int x = 0; x < 160; ++x)
      for (int y = 0; y < 32; ++y) picture.setPixel(x, y, qRgb(255 * x / 159, 160, 255 - 255 * x / 159));
    ASSERT_TRUE(picture.save(PathOf("Data/Image/sky.bmp")));
    QImage frame(160, 32, QImage::Format_RGB32);
    frame.fill(Qt::black);
    for (int i = 0; i < 160; ++i) frame.setPixel(i, 0, qRgb(255, 0, 0)), frame.setPixel(i, 31, qRgb(255, 0, 0));
    for (int i = 0; i < 32; ++i) frame.setPixel(0, i, qRgb(255, 0, 0)), frame.setPixel(159, i, qRgb(255, 0, 0));
    WriteFile("Data/Video/frame.frm", render::TBoardFileHeader::ForFrames(1, 160, 32, 24).Serialize() +
                                          render::EncodeBoardFrame(frame, 0, 0, 160, 32, 24));
    WriteFile("Data/Playlist/BlockImg.bgp", ScheduleFileBytes({MakeItem(1, kindMovie, "frame.frm")}));
    const QString text = QString::fromUtf8("안녕하세요 KELM 전광판");
    WriteFile("Sys/Font/ascii.fnt", FontFromFace("DejaVu Sans Mono", " KELM", false, 0));
    WriteFile("Sys/Font/korean.fnt", FontFromFace("NanumGothic", QString::fromUtf8("안녕하세요전광판"), true, 33));

    StartWith(language, [this] {
      TScheduleItem pictureItem = MakeItem(1, kindGraphic, "sky.bmp");
      pictureItem.BackgroundNumber = 1;
      TScheduleItem message = MakeItem(2, kindMessageFirst, form_->KindNames.NameOf(kindMessageFirst) + "-hello.mtf");
      return std::vector<TScheduleItem>{pictureItem, message};
    }, true);
    ClickRow(1);
    EXPECT_EQ(At(0, 0), 0xFF0000u) << "the background's frame";
    EXPECT_NE(At(40, 20), 0u) << "the picture inside it";
    SaveShot("mainwindow-preview-picture-" + language + ".png");

    TConsoleMessageParams& m = form_->Display.Protocol.ConsoleMessages[1][0];
    m.DispControl = 1;
    m.CodeKind = 1;  // two-byte codes: Hangul from the code font
    m.FontSize = 1;
    m.Data = text;
    m.Color = "1111112222333";
    m.BGColor = "0";
    form_->Display.Protocol.ConsoleMessages[1][1].DispControl = 0;
    form_->Display.Protocol.ConsoleMessages[1][2].DispControl = 0;
    ClickRow(2);
    int lit = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 320; ++x) lit += At(x, y) != 0 ? 1 : 0;
    EXPECT_GT(lit, 500) << language.toStdString();
    SaveShot("mainwindow-preview-message-" + language + ".png");
    form_.reset();
  }
}

// The pop-up preview of a small board is wide enough for its caption in both languages: the
// title bar's bold letters, a fifth wider as a window manager draws them, and its icon and three
// buttons (a window manager cut the caption of a window only four bar heights wider than its
// letters). The board's picture stays at its size in the middle, black on either side.
TEST_F(MainItemPreviewTest, ThePopUpPreviewShowsItsWholeCaption) {
  for (const QString language : {"korea", "english"}) {
    SCOPED_TRACE(language.toStdString());
    QImage picture(96, 32, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(PathOf("Data/Image/red.bmp")));
    StartWith(language, [] { return std::vector<TScheduleItem>{MakeItem(1, kindGraphic, "red.bmp")}; });
    form_->Settings.Board.ModuleWidth = 6;  // the smallest boards cut the caption most
    form_->ScheduleState().ScheduleSaved = true;
    Press(form_->SpeedButtonPreview);
    QWidget* window = form_->findChild<QWidget*>("FormPreview");
    ASSERT_NE(window, nullptr);
    const QString caption = window->windowTitle();
    EXPECT_EQ(caption, T("PanelName1") + " (2" + T("FormUserSetGrid12") + " x 6" + T("FormUserSetGrid13") + ")");
    QFont bold = window->font();
    bold.setBold(true);
    const int bar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    EXPECT_GE(window->width(), QFontMetrics(bold).horizontalAdvance(caption) * 6 / 5 + 5 * bar) << window->width();
    const int zoom = std::max<int>(form_->MenuSetup.PreviewZoom, 1);
    const QImage shown = window->grab().toImage();
    int red = 0, firstRed = -1;
    for (int x = 0; x < shown.width(); ++x)
      if ((shown.pixel(x, 16) & 0xFFFFFF) == 0xFF0000u) {
        if (firstRed < 0) firstRed = x;
        ++red;
      }
    EXPECT_EQ(red, 96 * zoom) << "the board's picture at its size";
    EXPECT_LE(std::abs(firstRed - (shown.width() - 96 * zoom) / 2), 1) << "in the middle";
    SaveShot("preview-caption-" + language + ".png", window);
    Press(form_->SpeedButtonPreview);
    form_.reset();
  }
}

// The pop-up preview stays on top of the other windows: a file it refuses is told in a box that
// stands in front of it (the playback waits on the box), says why the file was refused, and
// comes after the log line of the refusal. The box is answered by a click on its button.
TEST_F(MainItemPreviewTest, ARefusalBoxStandsInFrontOfThePopUpPreviewAndSaysWhy) {
  for (const QString language : {"korea", "english"}) {
    SCOPED_TRACE(language.toStdString());
    WriteFile("Data/Video/gone.frm", QByteArray("there when the list opens"));
    WriteFile("Data/Video/empty.frm", QByteArray());
    WriteFile("Data/Image/broken.jpg", QByteArray("\xFF\xD8\xFF\xE0 not a picture"));
    StartWith(language, [] {
      return std::vector<TScheduleItem>{MakeItem(1, kindMovie, "gone.frm"), MakeItem(2, kindMovie, "empty.frm"),
                                        MakeItem(3, kindGraphic, "broken.jpg")};
    });
    ASSERT_TRUE(QFile::remove(PathOf("Data/Video/gone.frm")));
    ClickRow(1);
    form_->ScheduleState().ScheduleSaved = true;
    form_->MessageBoxHook = nullptr;  // the real boxes
    struct TSeenBox {
      QWidget* parent = nullptr;
      bool onTop = false;
      QString text;
      bool logged = false;  // the refusal's log line was there when the box showed
    };
    std::vector<TSeenBox> seen;
    const QString names[] = {"gone.frm", "empty.frm", "broken.jpg"};
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<TFormMessage*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible() || seen.size() >= std::size(names)) return;
      const QString name = names[seen.size()];
      seen.push_back({box->parentWidget(), box->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                      box->laMessage->text(), Logged(name)});
      SaveShot(QString("preview-refusal-%1-%2.png").arg(seen.size()).arg(language), box);
      QTest::mouseClick(box->btnYes, Qt::LeftButton, {}, box->btnYes->rect().center());
    });
    answer.start();
    Press(form_->SpeedButtonPreview);
    QWidget* preview = form_->findChild<QWidget*>("FormPreview");
    ASSERT_NE(preview, nullptr);
    const QString reasons[] = {T("PreviewBoxMissing"), T("PreviewBoxEmptyClip"), T("PreviewBoxNotJpeg")};
    QElapsedTimer clock;
    clock.start();
    while (seen.size() < std::size(names) && clock.elapsed() < 8000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    ASSERT_EQ(seen.size(), std::size(names));
    for (size_t i = 0; i < seen.size(); ++i) {
      SCOPED_TRACE(names[i].toStdString());
      EXPECT_EQ(seen[i].parent, preview);
      EXPECT_TRUE(seen[i].onTop);
      EXPECT_TRUE(seen[i].text.contains(names[i])) << seen[i].text.toStdString();
      EXPECT_TRUE(seen[i].text.contains(reasons[i])) << seen[i].text.toStdString();
      EXPECT_TRUE(seen[i].logged);
    }
    answer.stop();
    Press(form_->SpeedButtonPreview);
    form_.reset();
  }
}

// The longest movie a header can count at the largest board, 65535 full-colour frames of 3840 x
// 512 (386 GB, a sparse file: the frames after the first three are a hole), once ended the program
// when Preview was pressed: it was read whole (std::bad_alloc). On the largest board it plays from
// the Preview button, its first frames on show in turn, and what the press adds to the memory (the
// heap's peak growth, every allocation and free as the sanitizer build sees them) is the window's
// pictures and a frame, not the movie.
TEST_F(MainItemPreviewTest, TheLongestMovieAtTheLargestBoardPlaysFromThePreviewButton) {
  const int w = render::MaxFrameWidth, h = render::MaxFrameHeight;
  const qint64 frame = render::BoardFrameBytes(w, h, 24);
  QByteArray start = render::TBoardFileHeader::ForFrames(65535, w, h, 24).Serialize();
  for (const QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    start += render::EncodeBoardFrame(picture, 0, 0, w, h, 24);
  }
  WriteFile("Data/Video/longest.frm", start);
  if (!QFile::resize(PathOf("Data/Video/longest.frm"), 16 + 65535 * frame)) GTEST_SKIP() << "no sparse file of 386 GB here";
  WriteFile("Vantoric.ini", "[Main]\r\nLang=english\r\nLastSchName=Test.pla\r\nProgramType=24\r\n"
                            "ModuleWidth=240\r\nModuleHeight=32\r\n");
  Start();
  WriteFile("Data/Playlist/Test.pla", ScheduleFileBytes({MakeItem(1, kindMovie, "longest.frm")}));
  form_->BootTimerTimer();
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  form_->ScheduleState().ScheduleSaved = true;
  preview::TFormPreview* window = nullptr;
  std::vector<QRgb> shown;
  const qint64 added = PeakHeapGrowthDuring([&] {
    Press(form_->SpeedButtonPreview);
    window = form_->findChild<preview::TFormPreview*>("FormPreview");
    ASSERT_NE(window, nullptr);
    QElapsedTimer clock;
    clock.start();
    while (shown.size() < 3 && clock.elapsed() < 20000) {
      const QRgb at = window->Paint.pixel(5, 5) & 0xFFFFFF;
      if (shown.empty() || at != shown.back()) shown.push_back(at);
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
  });
  EXPECT_EQ(shown, (std::vector<QRgb>{0xFF0000, 0x00FF00, 0x0000FF}));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Paint.size(), QSize(w, h) * std::max<int>(form_->MenuSetup.PreviewZoom, 1));
  if (added >= 0) {
    // The paint box, the source picture and the effects' work pictures, each of the board's size, and a frame.
    const qint64 picture = qint64(window->Paint.width()) * window->Paint.height() * 4;
    EXPECT_LT(added, 8 * picture + 2 * frame) << "the movie was read whole";
  }
  Press(form_->SpeedButtonPreview);
  EXPECT_FALSE(Logged("longest.frm"));
}

// The previews refer to the settings where they are kept: a D-Day changed while the pop-up
// preview plays is what its next pass draws (the same picture a preview opened afterwards
// shows), and what the board image of the row shows when it is drawn again.
TEST_F(MainItemPreviewTest, ADDayChangedAfterThePreviewOpenedIsWhatItsNextPictureShows) {
  StartWith("english", [] {
    TScheduleItem info = MakeItem(1, 20, "Info.01-x");  // information set 1, shown at once
    return std::vector<TScheduleItem>{info};
  });
  TInfoSet& set = form_->Display.TimeSet.InfoSets[0];
  set = TInfoSet{};
  set.Lines[0] = {true, 2, 0, 0, {TInfoField{34, 1, 0}}};  // the D-Day counter, in red
  auto dDayIn = [this](int days) {
    const QDate day = QDate::currentDate().addDays(days);
    form_->Settings.DDayYear = day.year();
    form_->Settings.DDayMonth = day.month();
    form_->Settings.DDayDay = day.day();
  };
  dDayIn(5);
  form_->ScheduleState().ScheduleSaved = true;
  auto openPreview = [this] {
    Press(form_->SpeedButtonPreview);
    return form_->findChild<preview::TFormPreview*>("FormPreview");
  };
  preview::TFormPreview* window = openPreview();
  ASSERT_NE(window, nullptr);
  const QImage inFive = window->SourcePicture;
  ASSERT_FALSE(PixelsOf(inFive, 0xFFFF0000u).empty()) << "the counter is drawn";

  dDayIn(7);
  QElapsedTimer clock;
  clock.start();
  while (window->SourcePicture == inFive && clock.elapsed() < 20000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  const QImage nextPass = window->SourcePicture;
  EXPECT_NE(nextPass, inFive) << "the next pass still counts to the old D-Day";
  Press(form_->SpeedButtonPreview);
  window = openPreview();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->SourcePicture, nextPass) << "a preview opened now shows the same";
  Press(form_->SpeedButtonPreview);

  // The board image: drawn once, then again after the D-Day moved back.
  ASSERT_TRUE(form_->DrawItemOnBoardImage(1));
  const QImage boardInSeven = form_->BoardImage;
  dDayIn(5);
  ASSERT_TRUE(form_->DrawItemOnBoardImage(1));
  EXPECT_NE(form_->BoardImage, boardInSeven);
}

}  // namespace
