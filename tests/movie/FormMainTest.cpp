#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>

#include <memory>

#include "GeneratedClip.h"
#include "appcore/ui/FormMessage.h"
#include "appcore/MainBoardSettings.h"
#include "movie/ConverterServices.h"
#include "movie/FormConverter.h"
#include "movie/FormMain.h"
#include "movie/FramePictures.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/InstanceLock.h"
#include "support/Faults.h"
#include "support/KoreanTexts.h"
#include "support/ProgramFolderTest.h"
#include "support/TestServices.h"

using namespace movie;

namespace {
// The frame number a grabbed picture came from (the generated clip's red channel is i * 10).
int FrameOf(const QImage& picture) { return picture.isNull() ? -1 : (qRed(picture.pixel(10, 10)) + 5) / 10; }

class ConverterWindowTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    platform::SetProgramBaseName("Vantoric_Movie");
    mainProgram_ = std::make_unique<platform::TInstanceLock>("Vantoric", folder_);
    ASSERT_TRUE(mainProgram_->TryAcquire());
  }
  void TearDown() override {
    form_.reset();
    mainProgram_.reset();
    TProgramFolderTest::TearDown();
  }

  TFormMain& Start() {
    form_ = std::make_unique<TFormMain>(services_, [this](const QString& language) { languages_ << language; });
    form_->FormCreate();
    return *form_;
  }

  // The window on the program's own services, its texts those of the suite's language, shown.
  bool StartShownIn(const char* language, const QByteArray& mainKeys = {}) {
    WriteFile("Vantoric.ini", "[Main]\r\n" + mainKeys + "Lang=" + language + "\r\n");
    form_.reset();
    programServices_ = std::make_unique<TConverterServices>();
    form_ = std::make_unique<TFormMain>(*programServices_, [this](const QString& l) { programServices_->LoadUiTexts(l); });
    programServices_->SetOwner(form_.get());
    form_->FormCreate();
    form_->show();
    return QTest::qWaitForWindowExposed(form_.get());
  }

  QString Clip(const QString& name, const movietest::TClipRecipe& recipe = {}) {
    const QString path = PathOf("Data/Video/" + name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString why;
    EXPECT_TRUE(movietest::WriteClip(path, recipe, &why)) << why.toStdString();
    return path;
  }

  void Open(const QString& path) {
    form_->OpenDialog = [path](const QString&, const QString&, const QString&, const QString&) { return path; };
    form_->NOpenClick();
  }

  void Ticks(int count) {
    for (int i = 0; i < count; ++i) form_->MMPlayTimerTimer();
  }

  QString Frames() const { return form_->FrameFolder; }
  // The status line, where the window says what a save came to.
  QLabel* SaveNote() const { return form_->findChild<QLabel*>("laSaveNote"); }
  int Pictures() const { return CountFramePictures(Frames()); }
  QImage Picture(int n) const { return LoadFramePicture(Frames(), n, form_->BoardPixelWidth, form_->BoardPixelHeight); }

  // Plays the generated clip from its start for ticks play-timer ticks, then pauses.
  void Capture(int ticks) {
    form_->btnPlayClick();
    Ticks(ticks);
    form_->btnPauseClick();
  }

  void SaveAnswer(const QString& name) {
    saveDialogs_ = 0;
    form_->SaveDialog = [this, name](const QString&, const QString&, const QString&, const QString&) {
      ++saveDialogs_;
      return name;
    };
  }

  TTestServices services_;
  QStringList languages_;
  std::unique_ptr<platform::TInstanceLock> mainProgram_;
  std::unique_ptr<TConverterServices> programServices_;  // StartShownIn's
  std::unique_ptr<TFormMain> form_;
  int saveDialogs_ = 0;
};
}  // namespace

// ---------------------------------------------------------------- start-up and settings

// A fresh install: the main program's file holds no keys yet, so the board and the language are
// the main program's own defaults (a three-colour board of 6 x 2 modules, the system's language).
TEST_F(ConverterWindowTest, StartsWithTheMainProgramsDefaultsWhenNoSettingsExist) {
  TFormMain& form = Start();
  EXPECT_TRUE(QFileInfo::exists(PathOf("Vantoric.ini")));
  EXPECT_TRUE(QFileInfo::exists(PathOf("Vantoric_Movie.ini")));
  EXPECT_TRUE(QFileInfo::exists(PathOf("Data/Video")));
  EXPECT_EQ(form.Board(), (TSize{96, 32}));
  EXPECT_EQ(form.Region(), (TRegion{0, 0, 96, 32}));
  EXPECT_EQ(form.ProgramType, 2);
  EXPECT_EQ(form.laProgramType->text(), "2BPP(3Color)");
  EXPECT_EQ(form.CaptureFps, 24);
  EXPECT_EQ(languages_, QStringList{SystemLanguageFromLocale(QLocale::system()).name});
  EXPECT_FALSE(languages_.front().isEmpty());
  EXPECT_EQ(form.windowTitle(), "FormFrameCaption [Ver .]");
  EXPECT_TRUE(services_.boxes.empty());
  EXPECT_FALSE(form.TerminateRequested());
  EXPECT_FALSE(form.btnPlay->isEnabled());
}

// The two settings files a fresh install lacks are made empty in place: they hold nothing to lose,
// and the syncs of a save were most of the converter's first start.
TEST_F(ConverterWindowTest, AFreshInstallsSettingsFilesAreMadeWithoutAFlush) {
  const TInjectedWriteFailure noFlush(TInjectedWriteFailure::TCall::Fsync);
  Start();
  EXPECT_EQ(TInjectedWriteFailure::Failures(), 0) << "a file of the first start was flushed to the disk";
  for (const char* name : {"Vantoric.ini", "Vantoric_Movie.ini"}) {
    EXPECT_TRUE(QFileInfo(PathOf(name)).isFile()) << name;
    EXPECT_EQ(QFileInfo(PathOf(name)).size(), 0) << name;
  }
}

TEST_F(ConverterWindowTest, ReadsTheMainProgramsBoardAndItsOwnSettings) {
  WriteFile("Vantoric.ini", "[Main]\r\nModuleWidth=12\r\nModuleHeight=4\r\nProgramType=8\r\nLang=KOREA\r\n[USER]\r\nFlagRedGrnReverse=1\r\n");
  WriteFile("Vantoric_Movie.ini", "[Main]\r\nFrameCount=1\r\nConverterColorR=300\r\nConvertMode=1\r\n");
  TFormMain& form = Start();
  EXPECT_EQ(form.Board(), (TSize{192, 64}));
  EXPECT_TRUE(form.FlagRedGrnReverse);
  EXPECT_EQ(languages_, QStringList{"KOREA"});
  EXPECT_EQ(form.CaptureFps, 10);
  EXPECT_EQ(form.ConverterColorR, 44);  // stored in a byte
  EXPECT_EQ(form.laLEDRow->text(), "4");
  EXPECT_EQ(form.laLEDCol->text(), "12");
  form.close();
  const QByteArray own = ReadFile("Vantoric_Movie.ini");
  EXPECT_TRUE(own.contains("ConverterColorR=44")) << own.toStdString();
  EXPECT_TRUE(own.contains("ConvertMode=1"));
  EXPECT_FALSE(ReadFile("Vantoric.ini").contains("FrameCount"));  // the main program's file is only read
}

struct TDepthCase {
  int programType;
  const char* shown;
};
void PrintTo(const TDepthCase& c, std::ostream* os) { *os << "depth " << c.programType; }

class ConverterDepthTest : public ConverterWindowTest, public ::testing::WithParamInterface<TDepthCase> {};

TEST_P(ConverterDepthTest, ShowsTheBoardsOwnDepth) {
  WriteFile("Vantoric.ini", QString("[Main]\r\nProgramType=%1\r\n").arg(GetParam().programType).toLatin1());
  EXPECT_EQ(Start().laProgramType->text(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Depths, ConverterDepthTest,
                         ::testing::Values(TDepthCase{2, "2BPP(3Color)"}, TDepthCase{3, "3BPP(8Color)"},
                                           TDepthCase{8, "8BPP(256Color)"}, TDepthCase{24, "24BPP(FullColor)"},
                                           TDepthCase{5, "24BPP(FullColor)"}));

TEST_F(ConverterWindowTest, RefusesToWorkWithoutTheMainProgram) {
  mainProgram_.reset();
  services_.texts["Message108"] = "Please Vantoric.exe first run after run.";
  TFormMain& form = Start();
  ASSERT_EQ(services_.boxes.size(), 1u);
  const TMessageBoxArgs& box = services_.boxes[0];
  EXPECT_EQ(box.message, "\r\nPlease Vantoric.exe first run after run.\r\n");
  EXPECT_EQ(box.colour, clRed);
  EXPECT_EQ(box.buttonCount, 1);
  EXPECT_EQ(box.widthChars, 38);
  EXPECT_EQ(box.firstCaption, "MessageButton04");
  EXPECT_TRUE(form.TerminateRequested());
}

// Refused because the main program is not running: nothing is written, no settings file, no
// folder (a lock file of the program is all a start may leave).
TEST_F(ConverterWindowTest, ARefusedStartWritesNothing) {
  mainProgram_.reset();
  Start();
  ASSERT_TRUE(form_->TerminateRequested());
  form_->close();
  form_.reset();
  QStringList written;
  QDirIterator it(folder_, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (!path.endsWith(".lock")) written << QDir(folder_).relativeFilePath(path);
  }
  EXPECT_EQ(written, QStringList());
}

// The board and the language come from the main program's file as the main program itself reads
// it: a key the file lacks has the main program's default (6 x 2 modules, three colours, the
// system's language).
TEST_F(ConverterWindowTest, ReadsTheBoardAsTheMainProgramReadsIt) {
  const QString system = SystemLanguageFromLocale(QLocale::system()).name;
  struct TCase {
    const char* file;
    int width, height, depth;
    bool swap;
    QString language;
  } const cases[] = {
      {"", 6, 2, 2, false, system},
      {"[Main]\r\nModuleWidth=12\r\n", 12, 2, 2, false, system},
      {"[Main]\r\nProgramType=8\r\nLang=korea\r\nModuleHeight=3\r\n[USER]\r\nFlagRedGrnReverse=1\r\n", 6, 3, 8, true,
       "korea"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFile("Vantoric.ini", c.file);
    languages_.clear();
    TFormMain& form = Start();
    EXPECT_EQ(form.ModuleWidth, c.width);
    EXPECT_EQ(form.ModuleHeight, c.height);
    EXPECT_EQ(form.ProgramType, c.depth);
    EXPECT_EQ(form.FlagRedGrnReverse, c.swap);
    EXPECT_EQ(languages_, QStringList{c.language});
    const TMainBoardSettings main = ReadMainBoardSettings(platform::TIniFile(PathOf("Vantoric.ini")), {system, 1});
    EXPECT_EQ(main.ProgramType, c.depth);  // the same reader
    form_.reset();
  }
}

// A stored size no board has (one that overflows once turned into pixels) is named in red and
// the converter works at the default size; a size within the limits is kept beside it.
TEST_F(ConverterWindowTest, AStoredBoardSizeOutOfRangeIsNamedAndTheDefaultUsed) {
  WriteFile("Vantoric.ini", "[Main]\r\nModuleWidth=268435456\r\nModuleHeight=4\r\n");
  TFormMain& form = Start();
  EXPECT_EQ(form.Board(), (TSize{96, 64}));
  EXPECT_EQ(form.laLEDCol->text(), "6");
  EXPECT_TRUE(services_.Logged("Vantoric.ini: ModuleWidth=268435456 is out of range (1 to 240 modules); 6 is used"));
  form_.reset();
  WriteFile("Vantoric.ini", "[Main]\r\nModuleWidth=-2147483648\r\nModuleHeight=2147483647\r\n");
  EXPECT_EQ(Start().Board(), (TSize{96, 32}));
  EXPECT_TRUE(services_.Logged("ModuleHeight=2147483647 is out of range (1 to 32 modules); 2 is used"));
}

// Its own settings file there but unreadable: the defaults are used, and closing leaves the file.
TEST_F(ConverterWindowTest, ItsOwnSettingsFileThatCannotBeReadIsLeftAsItIs) {
  VT_CONTINUE_IN_CHILD(child, EnterUnprivileged());
  const QByteArray before = "[Main]\r\nFrameCount=1\r\nConvertMode=1\r\nNote=kept\r\n";
  WriteFile("Vantoric_Movie.ini", before);
  ASSERT_TRUE(MakeUnreadable(PathOf("Vantoric_Movie.ini")));
  TFormMain& form = Start();
  EXPECT_EQ(form.ConvertMode, 0);
  EXPECT_TRUE(services_.Logged("Vantoric_Movie.ini cannot be read"));
  form.close();
  form_.reset();
  QFile::setPermissions(PathOf("Vantoric_Movie.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(ReadFile("Vantoric_Movie.ini"), before);
}

TEST(ConverterMessageBoxTest, IsAtMostSixHundredPixelsWide) {
  const std::pair<int, int> cases[] = {{15, 300}, {20, 400}, {31, 600}, {36, 600}};
  for (auto [chars, width] : cases)
    EXPECT_EQ(LayOutMessageBox(chars, 3, 1, kConverterMessageBoxWidth).windowWidth, width) << chars << " characters";
}

// ---------------------------------------------------------------- opening and playing

TEST_F(ConverterWindowTest, AWideClipIsFittedAndTheRegionStaysAtTheBoardSize) {
  Start();
  Open(Clip("wide.avi", {1280, 720, 25, 2, {}}));
  EXPECT_EQ(form_->Picture(), (TSize{640, 364}));
  EXPECT_EQ(form_->Region(), (TRegion{0, 0, 96, 32}));
  EXPECT_TRUE(form_->btnPlay->isEnabled());
  EXPECT_FALSE(form_->btnPause->isEnabled());
  EXPECT_EQ(form_->MSMediaPlayer1->size(), QSize(640, 364));
  EXPECT_TRUE(form_->OutputFileName.isEmpty());
}

TEST_F(ConverterWindowTest, ASmallClipNarrowsTheRegion) {
  WriteFile("Vantoric.ini", "[Main]\r\nModuleWidth=12\r\nModuleHeight=4\r\n");
  Start();
  Open(Clip("small.avi", {160, 120, 25, 2, {}}));
  EXPECT_EQ(form_->Region(), (TRegion{0, 0, 160, 64}));
}

TEST_F(ConverterWindowTest, CapturesAtTheTickScheduleFromTheDecodedPictures) {
  Start();
  Open(Clip("clip.avi"));
  form_->btnPlayClick();
  EXPECT_TRUE(form_->Capturing());
  EXPECT_EQ(Pictures(), 1);  // the first picture at the start
  Ticks(9);
  // Ticks 3, 5, 7 and 9: 60, 100, 140 and 180 ms into the 25-picture-a-second clip.
  ASSERT_EQ(Pictures(), 5);
  const int expected[] = {0, 1, 2, 3, 4};
  for (int n = 0; n < 5; ++n) EXPECT_EQ(FrameOf(Picture(n)), expected[n]) << "picture " << n;
  EXPECT_EQ(form_->CaptureTrack->maximum(), 5);

  Ticks(100);  // past the end of the one-second clip
  EXPECT_FALSE(form_->PlayTimerActive());
  EXPECT_FALSE(form_->Capturing());
  EXPECT_TRUE(form_->btnPlay->isEnabled());
  EXPECT_EQ(Pictures(), 25);  // one every 40 ms of the clip
  EXPECT_EQ(FrameOf(Picture(24)), 24);
}

// The frame view is grabbed anew when the picture, the region or the scaling changes, and only
// then (the tick between two pictures of the clip keeps it): it is always the grab of the picture
// the player shows.
TEST_F(ConverterWindowTest, TheFrameViewIsAlwaysTheGrabOfThePictureOnShow) {
  movietest::TClipRecipe recipe;
  recipe.width = 320;
  recipe.height = 240;
  recipe.picture = [](int i) {
    QImage image(320, 240, QImage::Format_RGB888);
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) image.setPixel(x, y, qRgb((x + i * 9) & 0xFF, (y * 3) & 0xFF, (x ^ y) & 0xFF));
    return image;
  };
  Start();
  Open(Clip("ramp.avi", recipe));
  const auto grab = [&] {
    return GrabRegion(form_->MSMediaPlayer1->pixmap().toImage(), form_->Region(), form_->Board(), ScaleModeOf(form_->ConvertMode));
  };
  form_->btnPlayClick();
  for (int tick = 0; tick < 6; ++tick) {
    Ticks(1);
    ASSERT_EQ(form_->FrameView(), grab()) << "tick " << tick;
  }
  form_->btnPauseClick();
  const QImage paused = form_->FrameView();
  form_->btZIClick();  // a larger region of the same picture
  EXPECT_EQ(form_->FrameView(), grab());
  EXPECT_NE(form_->FrameView(), paused);
  for (QRadioButton* mode : {form_->rgDefinitionSmooth, form_->rgDefinitionSharp}) {
    const QImage before = form_->FrameView();
    mode->click();
    EXPECT_EQ(form_->FrameView(), grab());
    EXPECT_NE(form_->FrameView(), before);
  }
}

TEST_F(ConverterWindowTest, PlayingAgainContinuesTheNumbering) {
  Start();
  Open(Clip("clip.avi"));
  Capture(3);
  EXPECT_EQ(Pictures(), 2);
  form_->btnPlayClick();
  EXPECT_EQ(Pictures(), 3);
  EXPECT_EQ(FrameOf(Picture(2)), 1);  // the paused picture, 60 ms in
  EXPECT_EQ(form_->CapturedFrameCount, 3);
}

TEST_F(ConverterWindowTest, StopGoesBackToTheStart) {
  Start();
  Open(Clip("clip.avi"));
  form_->btnPlayClick();
  Ticks(30);
  form_->btnStopClick();
  EXPECT_FALSE(form_->Capturing());
  EXPECT_FALSE(form_->btnStop->isEnabled());
  EXPECT_EQ(form_->MovieTrack->value(), 0);
  form_->btnPlayClick();
  Ticks(1);
  EXPECT_EQ(FrameOf(form_->FrameView()), 0);
}

TEST_F(ConverterWindowTest, AClipThatCannotBeOpenedKeepsWhatWasThere) {
  Start();
  const QString clip = Clip("clip.avi");
  Open(clip);
  Capture(5);
  ASSERT_EQ(Pictures(), 3);
  WriteFile("Data/Video/broken.avi", QByteArray(2048, 'x'));
  services_.texts["Message31"] = "Can't read file.";
  Open(PathOf("Data/Video/broken.avi"));
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_TRUE(services_.boxes[0].message.contains("Can't read file."));
  EXPECT_TRUE(services_.boxes[0].message.contains("broken.avi"));
  EXPECT_EQ(Pictures(), 3);
  EXPECT_EQ(form_->MovieFileName, clip);
  EXPECT_FALSE(form_->Busy);
  // Still usable: the clip plays on and the capture goes on numbering.
  form_->btnPlayClick();
  EXPECT_EQ(Pictures(), 4);
}

TEST_F(ConverterWindowTest, OpeningAnotherClipDiscardsTheFrames) {
  Start();
  Open(Clip("clip.avi"));
  Capture(5);
  Open(Clip("other.avi"));
  EXPECT_FALSE(QFileInfo::exists(Frames()));
  EXPECT_EQ(form_->CapturedFrameCount, 0);
}

TEST_F(ConverterWindowTest, AFrameFileCannotBePlayed) {
  Start();
  Open(Clip("clip.avi"));
  Open(PathOf("Data/Video/old.frm"));
  EXPECT_FALSE(form_->btnPlay->isEnabled());
  EXPECT_FALSE(form_->sbCapturePause->isEnabled());
  EXPECT_TRUE(form_->Busy);
  Open(Clip("clip.avi"));
  EXPECT_TRUE(form_->btnPlay->isEnabled());
  EXPECT_FALSE(form_->Busy);
}

TEST_F(ConverterWindowTest, AFrameFileChosenWhilePlayingStopsPlaybackAndCapture) {
  Start();
  Open(Clip("clip.avi"));
  form_->btnPlayClick();
  Ticks(5);
  ASSERT_TRUE(form_->PlayTimerActive());
  ASSERT_TRUE(form_->Capturing());
  Open(PathOf("Data/Video/old.frm"));
  EXPECT_FALSE(form_->PlayTimerActive());
  EXPECT_FALSE(form_->Capturing());
  EXPECT_FALSE(QFileInfo::exists(Frames()));
  // Ticks the timer would have given, and Play: nothing is stored, the clip never ends into a
  // state where Play is enabled again.
  Ticks(100);
  form_->btnPlayClick();
  EXPECT_FALSE(form_->PlayTimerActive());
  EXPECT_FALSE(QFileInfo::exists(Frames()));
  EXPECT_EQ(form_->CapturedFrameCount, 0);
  for (QToolButton* b : {form_->btnPlay, form_->btnPause, form_->btnStop, form_->sbCapturePause, form_->sbCaptureStop})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_TRUE(form_->Busy);
}

TEST_F(ConverterWindowTest, AFrameFileChosenDuringTheReviewStopsIt) {
  Start();
  Open(Clip("clip.avi"));
  Capture(9);
  form_->btnCapturePlayClick();
  ASSERT_TRUE(form_->ReviewTimerActive());
  Open(PathOf("Data/Video/old.frm"));
  EXPECT_FALSE(form_->ReviewTimerActive());
  EXPECT_FALSE(form_->PlayTimerActive());
}

// ---------------------------------------------------------------- region by mouse and keys

TEST_F(ConverterWindowTest, KeysAndMouseChangeTheRegion) {
  Start();
  Open(Clip("clip640.avi", {640, 480, 25, 2, {}}));
  form_->ShortCut(Qt::Key_I, Qt::NoModifier);
  EXPECT_EQ(form_->Region(), (TRegion{0, 0, 102, 34}));
  form_->ShortCut(Qt::Key_9, Qt::KeypadModifier);
  EXPECT_EQ(form_->Region(), (TRegion{0, 0, 108, 36}));
  form_->ShortCut(Qt::Key_Slash, Qt::KeypadModifier);
  EXPECT_EQ(form_->Region(), (TRegion{0, 0, 102, 34}));
  form_->ShortCut(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(form_->Region(), (TRegion{1, 0, 102, 34}));
  // A press on the picture away from the region moves its corner there.
  form_->RegionMouseMove({300, 200}, false, false, false);
  form_->RegionMousePress({300, 200});
  EXPECT_EQ(form_->Region(), (TRegion{300, 200, 102, 34}));
  // Over the bottom-right corner, a drag resizes.
  form_->RegionMouseMove({402, 234}, false, false, false);
  EXPECT_EQ(form_->DragMode, TDragMode::SizeNWSE);
  form_->RegionMousePress({402, 234});
  form_->RegionMouseMove({500, 260}, true, false, true);
  EXPECT_EQ(form_->Region(), (TRegion{300, 200, 200, 60}));
  form_->rgRateClick();
  EXPECT_EQ(form_->Region(), (TRegion{0, 0, 640, 213}));
  form_->Busy = true;
  form_->ShortCut(Qt::Key_O, Qt::NoModifier);
  EXPECT_EQ(form_->Region(), (TRegion{0, 0, 640, 213}));
}

TEST_F(ConverterWindowTest, KeyFTogglesTheCapture) {
  Start();
  Open(Clip("clip.avi"));
  form_->btnPlayClick();
  form_->ShortCut(Qt::Key_F, Qt::NoModifier);
  EXPECT_FALSE(form_->Capturing());
  EXPECT_TRUE(form_->PlayTimerActive());
  Ticks(5);
  EXPECT_EQ(Pictures(), 1);
  form_->ShortCut(Qt::Key_F, Qt::NoModifier);
  EXPECT_TRUE(form_->Capturing());
  EXPECT_EQ(Pictures(), 2);
}

// ---------------------------------------------------------------- review

TEST_F(ConverterWindowTest, DeletingAFrameRenumbersTheRest) {
  Start();
  Open(Clip("clip.avi"));
  Capture(9);
  ASSERT_EQ(Pictures(), 5);
  form_->CaptureTrack->setValue(2);
  EXPECT_EQ(form_->ReviewIndex, 2);
  EXPECT_EQ(FrameOf(form_->FrameView()), 2);
  form_->sbDeleteClick();
  EXPECT_EQ(Pictures(), 4);
  EXPECT_EQ(form_->CapturedFrameCount, 4);
  EXPECT_EQ(form_->CaptureTrack->maximum(), 4);
  EXPECT_EQ(FrameOf(Picture(2)), 3);  // the old 3 and 4 are now 2 and 3
  EXPECT_EQ(FrameOf(Picture(3)), 4);
  EXPECT_FALSE(QFileInfo::exists(FramePictureName(Frames(), 4)));
  EXPECT_EQ(FrameOf(form_->FrameView()), 2);  // the deleted frame stays on show until the next step
}

TEST_F(ConverterWindowTest, DeletingTheOnlyFrameRemovesTheFolder) {
  Start();
  Open(Clip("clip.avi"));
  Capture(1);
  ASSERT_EQ(Pictures(), 1);
  form_->sbDeleteClick();
  EXPECT_FALSE(QFileInfo::exists(Frames()));
  EXPECT_EQ(form_->CapturedFrameCount, 1);
  EXPECT_EQ(form_->CaptureTrack->maximum(), 1);
}

TEST_F(ConverterWindowTest, ReviewShowsEveryFrameThenStopsAtFrameZero) {
  Start();
  Open(Clip("clip.avi"));
  Capture(9);
  form_->btnCapturePlayClick();
  EXPECT_TRUE(form_->ReviewTimerActive());
  EXPECT_EQ(form_->ReviewTimerInterval(), 41);
  std::vector<int> shown;
  for (int tick = 0; tick < 6 && form_->ReviewTimerActive(); ++tick) {
    form_->MMCapturePlayTimerTimer();
    shown.push_back(FrameOf(form_->FrameView()));
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 0}));
  EXPECT_FALSE(form_->ReviewTimerActive());
  EXPECT_EQ(form_->ReviewIndex, 0);
  EXPECT_EQ(form_->CaptureTrack->value(), 0);
}

// ---------------------------------------------------------------- saving

TEST_F(ConverterWindowTest, SaveAsWritesTheFrameFileAndClearsTheFrames) {
  WriteFile("Vantoric.ini", "[Main]\r\nProgramType=24\r\n");
  Start();
  Open(Clip("clip.avi"));
  Capture(9);
  SaveAnswer(PathOf("Data/Video/clip.avi"));
  form_->sbSaveAsClick();
  const QByteArray file = ReadFile("Data/Video/clip.frm");
  ASSERT_EQ(file.size(), 16 + 5 * 9216);
  // Five frames of 96 x 32 at depth 24, stated as 24 a second as every board file is.
  EXPECT_EQ(file.left(16).toHex(), "01fd050060002000181801" "4e00000000");
  // The frames in capture order: the red of frame n is the clip picture's n * 10.
  for (int n = 0; n < 5; ++n) EXPECT_NEAR(static_cast<unsigned char>(file[16 + n * 9216]), n * 10, 4) << "frame " << n;
  EXPECT_FALSE(QFileInfo::exists(Frames()));
  EXPECT_EQ(form_->OutputFileName, PathOf("Data/Video/clip.frm"));
  EXPECT_TRUE(services_.boxes.empty());
  EXPECT_TRUE(form_->centralWidget()->isEnabled());
  EXPECT_TRUE(form_->Converter()->isHidden());

  // The next Save writes to the same file without asking.
  Capture(3);
  form_->sbSaveClick();
  EXPECT_EQ(saveDialogs_, 1);
  EXPECT_EQ(ReadFile("Data/Video/clip.frm").size(), 16 + 2 * 9216);
}

// Save says in the window's status line that the file was written, with its frames, in the
// converter's language. Clicked as the operator clicks; the window after it is saved as a picture
// (VT_SCREENSHOT_DIR, Xvfb).
TEST_F(ConverterWindowTest, SaveSaysInTheStatusLineWhatItCameTo) {
  for (const char* language : {"korea", "english"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(StartShownIn(language, "ProgramType=24\r\n"));
    QLabel* note = SaveNote();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().isEmpty());
    Open(Clip("clip.avi"));
    Capture(9);
    SaveAnswer(PathOf("Data/Video/clip.frm"));
    QTest::mouseClick(form_->sbSave, Qt::LeftButton);
    ASSERT_TRUE(QFileInfo::exists(PathOf("Data/Video/clip.frm")));
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), programServices_->UiText("MovieSaved").arg(PathOf("Data/Video/clip.frm")).arg(5));
    EXPECT_EQ(HasHangul(note->text()), QString(language) == "korea");
    const QString target = qEnvironmentVariable("VT_SCREENSHOT_DIR", folder_);
    EXPECT_TRUE(form_->grab().save(target + QString("/converter-saved-%1.png").arg(language)));
    form_.reset();
  }
}

// Boards take the file as it is: its header says 24 frames a second whatever rate the list
// chose for the capture (the capture itself keeps its own schedule).
TEST_F(ConverterWindowTest, TheHeaderStatesTwentyFourFramesASecondAtEveryCaptureRate) {
  for (int index = 0; index < int(std::size(CaptureRates)); ++index) {
    SCOPED_TRACE(CaptureRates[index]);
    WriteFile("Vantoric.ini", "[Main]\r\nProgramType=24\r\n");
    WriteFile("Vantoric_Movie.ini", "[Main]\r\nFrameCount=" + QByteArray::number(index) + "\r\n");
    Start();
    ASSERT_EQ(form_->CaptureFps, CaptureRates[index]);
    Open(Clip("clip.avi"));
    Capture(9);
    SaveAnswer(PathOf("Data/Video/clip.frm"));
    form_->sbSaveAsClick();
    const QByteArray file = ReadFile("Data/Video/clip.frm");
    ASSERT_GE(file.size(), 16);
    EXPECT_EQ(quint8(file[9]), 0x18);
    form_.reset();
  }
}

TEST_F(ConverterWindowTest, SaveRightAfterOpeningAsksForAName) {
  Start();
  Open(Clip("clip.avi"));
  Capture(3);
  SaveAnswer(QString());
  form_->sbSaveClick();
  EXPECT_EQ(saveDialogs_, 1);
}

TEST_F(ConverterWindowTest, ACancelledSaveAsKeepsTheFrames) {
  Start();
  Open(Clip("clip.avi"));
  Capture(5);
  SaveAnswer(QString());
  form_->sbSaveAsClick();
  EXPECT_EQ(Pictures(), 3);
  EXPECT_TRUE(QDir(PathOf("Data/Video")).entryList({"*.frm"}).isEmpty());
}

TEST_F(ConverterWindowTest, CancellingTheWritingKeepsTheOldFileAndTheFrames) {
  Start();
  Open(Clip("clip.avi"));
  Capture(9);
  WriteFile("Data/Video/show.frm", "the old movie");
  QObject::connect(form_->Converter(), &TFormConverter::ProgressReported, form_->Converter(), [this](int percent) {
    if (percent > 0) form_->Converter()->BCancel->click();
  });
  SaveAnswer(PathOf("Data/Video/show.frm"));
  form_->sbSaveAsClick();
  EXPECT_EQ(ReadFile("Data/Video/show.frm"), QByteArray("the old movie"));
  EXPECT_EQ(Pictures(), 5);
  EXPECT_TRUE(services_.boxes.empty());
  EXPECT_TRUE(form_->centralWidget()->isEnabled());
  EXPECT_FALSE(form_->CancelRequested);
}

TEST_F(ConverterWindowTest, AFailedWritingSaysSoAndKeepsTheFrames) {
  Start();
  Open(Clip("clip.avi"));
  Capture(5);
  services_.texts["Message32"] = "Can't save file.";
  SaveAnswer(PathOf("no such folder/show.frm"));
  form_->sbSaveAsClick();
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_EQ(services_.boxes[0].message, "\r\nCan't save file.\r\n");
  EXPECT_EQ(Pictures(), 3);
  // The status line says it too, in red: it never goes on showing an earlier save's success.
  ASSERT_NE(SaveNote(), nullptr);
  EXPECT_EQ(SaveNote()->text(), services_.UiText("MovieSaveNotWritten").arg(PathOf("no such folder/show.frm")));
  EXPECT_TRUE(SaveNote()->styleSheet().contains("red"));
}

TEST_F(ConverterWindowTest, NothingCapturedIsNothingToSaveAndSaysSo) {
  Start();
  Open(Clip("clip.avi"));
  SaveAnswer(PathOf("Data/Video/empty.frm"));
  form_->sbSaveAsClick();  // Save As, then Save to the name it chose
  form_->OutputFileName = PathOf("Data/Video/empty.frm");
  form_->sbSaveClick();
  ASSERT_EQ(services_.boxes.size(), 2u);
  for (const TMessageBoxArgs& box : services_.boxes)
    EXPECT_EQ(box.message, "\r\nNo frames have been captured: there is nothing to save.\r\n");
  EXPECT_FALSE(QFileInfo::exists(PathOf("Data/Video/empty.frm")));
  EXPECT_TRUE(form_->centralWidget()->isEnabled());
}

TEST_F(ConverterWindowTest, ANameLongerThanAHundredCharactersIsRefused) {
  Start();
  Open(Clip("clip.avi"));
  Capture(5);
  SaveAnswer(PathOf("Data/Video/" + QString(101, 'n')));
  form_->sbSaveAsClick();
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_EQ(services_.boxes[0].message, "\r\nMessage53\r\n");
  EXPECT_EQ(Pictures(), 3);
  EXPECT_TRUE(form_->OutputFileName.isEmpty());
}

TEST_F(ConverterWindowTest, ProposesTheBoardsNameInTheMovieFolder) {
  WriteFile("Vantoric.ini", "[Main]\r\nProgramType=8\r\n");
  Start();
  QString folder, proposed;
  form_->SaveDialog = [&](const QString&, const QString& f, const QString& p, const QString&) {
    folder = f;
    proposed = p;
    return QString();
  };
  form_->sbSaveAsClick();
  EXPECT_EQ(proposed, "2x6-08B-NF-");
  EXPECT_EQ(QDir(folder).canonicalPath(), QDir(PathOf("Data/Video")).canonicalPath());
}

// A second conversion writes over the picture files the first one left aside and makes the same
// frame file; the program's end leaves neither those files nor the frames.
TEST_F(ConverterWindowTest, ASecondConversionReusesThePictureFilesAndMakesTheSameFile) {
  WriteFile("Vantoric.ini", "[Main]\r\nProgramType=24\r\n");
  Start();
  const QString clip = Clip("clip.avi");
  for (const char* name : {"first.frm", "second.frm"}) {
    Open(clip);
    Capture(9);
    SaveAnswer(PathOf(QString("Data/Video/") + name));
    form_->sbSaveAsClick();
    EXPECT_FALSE(QFileInfo::exists(Frames()));
  }
  const QByteArray first = ReadFile("Data/Video/first.frm");
  EXPECT_EQ(first.size(), 16 + 5 * 9216);
  EXPECT_EQ(ReadFile("Data/Video/second.frm"), first);
  ASSERT_TRUE(QFileInfo::exists(SparePictureFolder(Frames())));
  form_->close();
  EXPECT_FALSE(QFileInfo::exists(Frames()));
  EXPECT_FALSE(QFileInfo::exists(SparePictureFolder(Frames())));
}

// A capture after a discarded one writes over its files, but only its own frames count: while it
// runs, the files past its last frame are none to review, and when it ends they go back aside.
TEST_F(ConverterWindowTest, AShorterCaptureAfterALongerOneHoldsOnlyItsOwnFrames) {
  WriteFile("Vantoric.ini", "[Main]\r\nProgramType=24\r\n");
  Start();
  const QString clip = Clip("clip.avi");
  Open(clip);
  Capture(9);
  ASSERT_EQ(Pictures(), 5);
  const auto inode = [](const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  const auto firstInode = inode(FramePictureName(Frames(), 1));
  ASSERT_NE(firstInode, ino_t(0));

  Open(clip);
  form_->btnPlayClick();
  Ticks(3);  // pictures 0 and 1 of the clip
  ASSERT_TRUE(form_->Capturing());
  EXPECT_EQ(inode(FramePictureName(Frames(), 1)), firstInode) << "the discarded capture's file was not written over";
  const int shown = FrameOf(form_->FrameView());
  form_->CaptureTrack->setValue(form_->CaptureTrack->maximum());  // the next number: no frame yet
  EXPECT_EQ(FrameOf(form_->FrameView()), shown) << "a file the capture has not written over was shown as a frame";
  form_->btnPauseClick();

  EXPECT_EQ(Pictures(), 2);
  EXPECT_EQ(form_->CapturedFrameCount, 2);
  for (int n = 0; n < 2; ++n) EXPECT_EQ(FrameOf(Picture(n)), n) << "picture " << n;
  EXPECT_EQ(CountFramePictures(SparePictureFolder(Frames())), 3);
  SaveAnswer(PathOf("Data/Video/short.frm"));
  form_->sbSaveAsClick();
  EXPECT_EQ(ReadFile("Data/Video/short.frm").size(), 16 + 2 * 9216);
}

TEST_F(ConverterWindowTest, ClosingDeletesTheFramesAndSavesTheSettings) {
  Start();
  Open(Clip("clip.avi"));
  Capture(3);
  ASSERT_TRUE(QFileInfo::exists(Frames()));
  form_->close();
  EXPECT_FALSE(QFileInfo::exists(Frames()));
  EXPECT_TRUE(ReadFile("Vantoric_Movie.ini").contains("FrameCount=5"));
}

// ---------------------------------------------------------------- what the window shows

// The open button shows Qt's file dialog in the converter's language: Korean for a Korean suite.
TEST_F(ConverterWindowTest, QtsOwnFileDialogSpeaksTheConvertersLanguage) {
  for (const char* language : {"korea", "english"}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(StartShownIn(language));
    const QStringList texts = FileDialogTextsOnceShown([this] { QTest::mouseClick(form_->sbOpen, Qt::LeftButton); });
    ASSERT_EQ(texts.size(), 4);
    if (QString(language) == "english") {
      EXPECT_EQ(texts, (QStringList{"Look in:", "File &name:", "Files of type:", "Cancel"}));
    } else {
      for (const QString& text : texts) EXPECT_TRUE(HasHangul(text)) << text.toStdString();
    }
    form_.reset();
  }
}


TEST_F(ConverterWindowTest, ScreenshotWithAClipLoaded) {
  // The program's own services, so the window shows its built-in English texts.
  TConverterServices services;
  form_ = std::make_unique<TFormMain>(services, [&services](const QString& language) { services.LoadUiTexts(language); });
  services.SetOwner(form_.get());
  form_->FormCreate();
  auto picture = [](int i) {
    QImage image(640, 480, QImage::Format_RGB888);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) image.setPixel(x, y, qRgb((x + i * 8) % 256, y % 256, (x ^ y) % 256));
    return image;
  };
  Open(Clip("pattern.avi", {640, 480, 25, 25, picture}));
  form_->rgRateClick();
  form_->show();
  form_->btnPlayClick();
  Ticks(12);
  form_->btnPauseClick();
  const QImage shot = form_->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_GE(form_->PanelSouce->width(), 640 + 6);
  EXPECT_EQ(form_->PanelDest->width(), 664);
  const QString target = qEnvironmentVariable("VT_SCREENSHOT_DIR", folder_);
  EXPECT_TRUE(shot.save(target + "/converter-window.png"));
  form_.reset();
}
