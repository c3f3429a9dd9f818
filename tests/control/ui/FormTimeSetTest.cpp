// The information text format window: its lists by board, language and colour depth, the first
// start that writes the preset file, the D-Day lists, the pages a controller offers, the sign
// choice, the analog clock page, values a list does not offer, the send with its block, date and
// parameter file, the type change that saves the type being left, Save, Save As, Clear and the
// initial values, the docked preview and the screenshots.
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

#include "BoardSimUpload.h"
#include "WindowTestSupport.h"
#include "control/ui/FormTimeSet.h"
#include "messages/InfoSettings.h"
#include "support/Faults.h"

namespace {

class TTestInfoHost : public TInfoWindowHost {
 public:
  QString ChooseFile(const TInfoFileRequest& r) override {
    requests.push_back(r);
    return files.isEmpty() ? QString() : files.takeFirst();
  }
  QDate Today() const override { return {2026, 12, 14}; }
  // As the main window docks it: its own previews released, the slot taken while it plays.
  std::unique_ptr<TInfoPreview> DockPreview(QWidget* panel, const TInfoPreviewItem& item) override {
    ++released;
    TInfoPreviewEvents events;
    events.stopping = [this] { previewMain = nullptr; };
    auto docked = MakeInfoPreview(*services, panel, base.Refer(), resources, item, std::move(events));
    previewMain = &docked->Window();
    docked->Play();
    return docked;
  }

  TAppServices* services = nullptr;
  QStringList files;
  std::vector<TInfoFileRequest> requests;
  preview::TPreviewSettingsHome base;  // what the preview's settings refer to
  preview::TPreviewResources resources;
  preview::TFormPreview* previewMain = nullptr;
  int released = 0;
};

class FormTimeSetTest : public TControlWindowTest {
 protected:
  void SetUp() override {
    TControlWindowTest::SetUp();
    QDir(folder_).mkpath("Sys");
    lastInfo_ = folder_ + "/Sys/Default.isf";
    SetDefaultInfoSets(timeSet_.InfoSets);
    infoHost_.services = &services_;
  }
  std::unique_ptr<TFormTimeSet> Open() {
    TInfoWindowSettings w{timeSet_,     dDayYear_,      dDayMonth_,     dDayDay_,      lastInfo_,  moduleWidth_,
                          moduleHeight_, midBoardWidth_, midBoardHeight_, smlBoardWidth_, smlBoardHeight_, programType_,
                          kelmType_,     inforCount_,    previewZoom_,   showAnalog_,   swap_,      language_,
                          {},            {},             {}};
    w.SysFolder = folder_ + "/Sys";
    w.ImageFolder = folder_ + "/Data/Image";
    w.VideoFolder = folder_ + "/Data/Video";
    link_.settings.LinkMode = linkMode_;
    TInfoSendSettings send{upload_, programType_, 90, {"6", "7", "6", "0"}};
    auto window = std::make_unique<TFormTimeSet>(TInfoWindowContext{services_, link_, signs_, w, send, infoHost_, target_});
    window->show();  // clicks go to shown controls
    return window;
  }
  static QStringList Items(QComboBox* c) {
    QStringList items;
    for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
    return items;
  }

  TTimeSetSettings timeSet_;
  int dDayYear_ = 0, dDayMonth_ = 0, dDayDay_ = 0;
  QString lastInfo_;
  int moduleWidth_ = 6, moduleHeight_ = 2, programType_ = 24, kelmType_ = 1, linkMode_ = 0;
  int midBoardWidth_ = 6, midBoardHeight_ = 1, smlBoardWidth_ = 4, smlBoardHeight_ = 1;
  quint8 inforCount_ = 3, previewZoom_ = 1;
  bool showAnalog_ = false, swap_ = false;
  QString language_ = "korea";
  TUploadSettings upload_;
  TTestInfoHost infoHost_;
};

TEST_F(FormTimeSetTest, ListsFollowBoardLanguageAndDepth) {
  struct TCase {
    int width, height, depth;
    const char* language;
    int xEntries;
    const char* lastX;
    int yEntries;
    int colours, codes;
  } cases[] = {
      {6, 2, 2, "korea", 24, "92 Pixel", 8, 4, 44},
      {40, 2, 3, "KOREA", 128, "508 Pixel", 8, 8, 44},
      {6, 4, 8, "english", 24, "92 Pixel", 16, 16, 35},
      {6, 2, 24, "japan", 24, "92 Pixel", 8, 16, 35},
  };
  for (const TCase& c : cases) {
    moduleWidth_ = c.width;
    moduleHeight_ = c.height;
    programType_ = c.depth;
    language_ = c.language;
    auto w = Open();
    EXPECT_EQ(w->XPos(2, 3)->count(), c.xEntries) << c.width;
    EXPECT_EQ(w->XPos(1, 1)->itemText(c.xEntries - 1), c.lastX);
    EXPECT_EQ(w->YPos(4, 2)->count(), c.yEntries);
    EXPECT_EQ(w->YPos(1, 1)->itemText(c.yEntries - 1), QString::number(4 * (c.yEntries - 1)) + " Pixel");
    EXPECT_EQ(w->Color(3, 1, 6)->count(), c.colours) << c.depth;
    EXPECT_EQ(w->Code(4, 3, 6)->count(), c.codes) << c.language;
    EXPECT_EQ(w->Font(1, 2)->count(), 15);
    EXPECT_EQ(w->Font(1, 2)->itemText(14), "64");
    EXPECT_EQ(Items(w->AnalogXPos(1)), Items(w->XPos(1, 1)));
    EXPECT_EQ(w->AnalogXPos(2)->count(), 0);
  }
}

TEST_F(FormTimeSetTest, FirstStartWritesThePresetFile) {
  auto w = Open();
  ASSERT_TRUE(QFileInfo::exists(lastInfo_));
  EXPECT_EQ(QFileInfo(lastInfo_).size(), 6696);
  const QStringList expected = {"YYYY'-'MM'-'DD 24H-HH':' OnNN':' BlinkSS", "YYYY/MM/DD AM/PM12H-HH':' OnNN",
                                "SUN~SAT' ' Space24H-HH':' OnNN JAN~DEC' ' SpaceM/DD",
                                "am/pm' ' Space24H-HH':' OnNN YYYY' ' SpaceM'-'DD"};
  for (int s = 1; s <= 3; ++s) EXPECT_EQ(Items(w->InforType(s)), expected) << s;
  // Every line box is ticked by the load, and every line enabled.
  for (int s = 1; s <= 3; ++s)
    for (int l = 1; l <= 4; ++l) {
      EXPECT_TRUE(w->Line(l, s)->isChecked());
      EXPECT_TRUE(w->Font(l, s)->isEnabled());
    }
  // The chosen type 0 of set 1 is in the working fields: "YYYY" in red.
  EXPECT_EQ(timeSet_.InfoSets[0].Lines[0].Fields[0].Code, 1);
  EXPECT_EQ(w->Code(1, 1, 1)->currentText(), "YYYY");
}

TEST_F(FormTimeSetTest, DDayListsAndFebruary) {
  auto w = Open();
  EXPECT_EQ(w->cbYear->count(), 20);
  EXPECT_EQ(w->cbYear->itemText(0), "2016");
  EXPECT_EQ(w->cbYear->itemText(19), "2035");
  EXPECT_EQ(w->cbYear->currentText(), "2026");
  EXPECT_EQ(w->cbMonth->currentText(), "12");
  EXPECT_EQ(w->cbDay->count(), 31);
  EXPECT_EQ(w->cbDay->currentText(), "14");
  EXPECT_EQ(std::tuple(dDayYear_, dDayMonth_, dDayDay_), std::tuple(2026, 12, 14));

  w->cbYear->setCurrentText("2024");
  w->cbMonth->setCurrentIndex(1);
  EXPECT_EQ(w->cbDay->count(), 29);
  w->cbDay->setCurrentText("29");
  w->cbYear->setCurrentText("2023");
  EXPECT_EQ(w->cbDay->count(), 28);
  EXPECT_EQ(w->cbDay->currentText(), "1");
  w->cbMonth->setCurrentIndex(4);  // May: 31 days
  w->cbDay->setCurrentText("31");
  w->cbYear->setCurrentText("2024");  // not February: nothing changes
  EXPECT_EQ(w->cbDay->count(), 31);
  w->cbMonth->setCurrentIndex(3);  // April
  EXPECT_EQ(w->cbDay->count(), 30);
  EXPECT_EQ(w->cbDay->currentText(), "1");
}

TEST_F(FormTimeSetTest, PagesSignChoiceAndAnalogPage) {
  struct TCase {
    int kelmType, inforCount;
    bool set2, set3;
  } cases[] = {{0, 3, false, false}, {1, 2, true, false}, {1, 3, true, true}, {1, 1, false, false}};
  for (const TCase& c : cases) {
    kelmType_ = c.kelmType;
    inforCount_ = c.inforCount;
    auto w = Open();
    EXPECT_TRUE(w->pcInfor->isTabVisible(0));
    EXPECT_EQ(w->pcInfor->isTabVisible(1), c.set2) << c.kelmType << "/" << c.inforCount;
    EXPECT_EQ(w->pcInfor->isTabVisible(2), c.set3);
  }
  {
    auto w = Open();
    EXPECT_TRUE(w->CBDisplay->isHidden());
    EXPECT_TRUE(w->TntPageControl2->isHidden());
  }
  TBoardSim& sim = NewSim();
  UseSigns({Sign("A", "G1", sim.TcpPort()), Sign("B", "G2", sim.TcpPort(), "02")});
  target_.SetEntries(CommandTargetEntries(signs_), 3);
  showAnalog_ = true;
  auto w = Open();
  EXPECT_FALSE(w->CBDisplay->isHidden());
  EXPECT_EQ(Items(w->CBDisplay), target_.Entries());
  EXPECT_EQ(w->CBDisplay->currentIndex(), 3);
  EXPECT_FALSE(w->TntPageControl2->isHidden());
}

TEST_F(FormTimeSetTest, AValueAListDoesNotOfferIsKept) {
  // A Korean unit field in an English window: no entry shows it, it is stored back and sent.
  language_ = "english";
  auto w = Open();
  w->Code(1, 1, 2)->SetItemIndex(41);
  EXPECT_EQ(w->Code(1, 1, 2)->currentIndex(), -1);
  EXPECT_EQ(w->Code(1, 1, 2)->ItemIndex(), 41);
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  w->DataSendClick();
  EXPECT_EQ(timeSet_.InfoSets[0].Lines[0].Fields[1].Code, 41);
  EXPECT_EQ(quint8(sim.files.at(kSimInfoFormatName).right(253)[6]), 25);  // its board code
}

TEST_F(FormTimeSetTest, SendBuildsTheBlockAndKeepsIt) {
  swap_ = true;
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  target_.SetEntries({"G1", "A"}, 1);  // left from sign-list mode
  auto w = Open();
  w->Font(1, 1)->SetItemIndex(14);   // "64" goes as 15
  w->Color(1, 1, 1)->SetItemIndex(1);  // red goes as green
  w->Color(1, 1, 2)->SetItemIndex(3);
  w->Code(1, 1, 6)->SetItemIndex(34);  // D-Day
  w->Line(2, 1)->setChecked(false);   // an unticked line goes as zeros, whatever it shows
  w->Line(3, 2)->setChecked(false);
  w->cbYear->setCurrentText("2030");
  Click(w->DataSend);
  ASSERT_TRUE(sim.files.count(kSimInfoFormatName));
  const QByteArray block = sim.files.at(kSimInfoFormatName).right(253);
  EXPECT_EQ(quint8(block[0]), 15);
  EXPECT_EQ(quint8(block[3]), 2);
  EXPECT_EQ(quint8(block[4]), 16);  // YYYY
  EXPECT_EQ(quint8(block[5]), 3);
  EXPECT_EQ(quint8(block[14]), 29);
  EXPECT_EQ(block.mid(15, 15), QByteArray(15, '\0'));
  EXPECT_EQ(block.mid(60 + 30, 15), QByteArray(15, '\0'));
  EXPECT_NE(block.mid(60, 15), QByteArray(15, '\0'));
  EXPECT_EQ(sim.files.at(kSimDDayName).right(3).at(0), 30);
  // The fields keep red as red; the unticked line is off there too.
  EXPECT_EQ(timeSet_.InfoSets[0].Lines[0].Fields[0].Color, 1);
  EXPECT_FALSE(timeSet_.InfoSets[0].Lines[1].Enabled);
  EXPECT_EQ(dDayYear_, 2030);
  // The parameter file keeps the same block at 213-465.
  EXPECT_EQ(ParamBlock().mid(213, 253), block);
  EXPECT_TRUE(w->isEnabled());
  EXPECT_EQ(target_.Index(), 1);  // the single board leaves the main window's choice alone
}

// The analog clock picture through the window's Send: a board whose spec reply reports firmware
// above 6.6 takes it in windows of blocks, one at 6.60 block by block.
TEST_F(FormTimeSetTest, TheClockPictureGoesInWindowsToABoardAbove66) {
  showAnalog_ = true;
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  sim.config.specTextForm = true;
  sim.config.specDepth = 8;
  sim.config.windowSize = 4;
  link_.settings.ImageSendingBlockCount = 4;
  QByteArray clock(6 * 1024, '\x21');
  clock[8] = 8;
  const QString path = folder_ + "/Data/Video/clock.frm";
  QDir().mkpath(folder_ + "/Data/Video");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(clock);
  file.close();
  for (const char* version : {"6.70", "6.60"}) {
    SCOPED_TRACE(version);
    ASSERT_TRUE(SetSimFirmware(sim.config, version));
    sim.received.clear();
    auto w = Open();
    w->eAnalogFile->setText(path);
    Click(w->BtnSend);
    int blocks = 0, windowed = 0;
    for (const TSimRequest& r : sim.received)
      if (r.command == 0x9B) {
        ++blocks;
        windowed += r.windowed;
      }
    EXPECT_EQ(blocks, 6);
    EXPECT_EQ(windowed, QString(version) == "6.70" ? 6 : 0);
    EXPECT_EQ(sim.files.at("clock.frm").left(clock.size()), clock);
  }
}

TEST_F(FormTimeSetTest, RemovableDriveSendsNothingButKeepsTheBlock) {
  linkMode_ = 2;
  auto w = Open();
  EXPECT_EQ(w->DataSend->text(), "BtnApply");
  Click(w->DataSend);
  EXPECT_EQ(ParamBlock().size(), 510);
  EXPECT_TRUE(services_.Logged("LogMessage36 :  [USB Save OK]"));
}

TEST_F(FormTimeSetTest, TypeChangeSavesTheTypeLeftAndLoadsTheNewOne) {
  auto w = Open();
  w->Code(1, 1, 1)->SetItemIndex(34);  // type 0 of set 1 now starts with D-Day
  w->InforType(1)->setCurrentIndex(2);
  emit w->InforType(1)->activated(2);
  EXPECT_EQ(w->Code(1, 1, 1)->currentText(), "SUN~SAT");
  EXPECT_TRUE(w->PreviewOn());  // the preview runs after a change
  TInfoSettings file;
  ASSERT_EQ(ReadInfoSettingsFile(lastInfo_, file), TInfoFileRead::Loaded);
  EXPECT_EQ(file.Type(0, 0)->SlotCode[0][0], 34);
  EXPECT_EQ(w->InforType(1)->itemText(0).left(5), "D-Day");
  // Another page reloads its set from its chosen type.
  w->pcInfor->setCurrentIndex(1);
  EXPECT_EQ(timeSet_.TimeType, 1);
  EXPECT_EQ(w->Preview()->State.Item.Kind, 21);
}

TEST_F(FormTimeSetTest, ATypeOutsideTheListLeavesTheRecordAlone) {
  timeSet_.InfoSets[0].InforType = 5;
  auto w = Open();
  EXPECT_EQ(w->InforType(1)->ItemIndex(), 5);
  const QByteArray before = SerializeInfoSettings(w->Settings());
  w->Code(1, 1, 1)->SetItemIndex(30);
  w->BSaveClick(w->BSave);
  EXPECT_EQ(SerializeInfoSettings(w->Settings()).mid(48, 2016), before.mid(48, 2016));
  timeSet_.InfoSets[0].Lines[0].Fields[0].Code = 7;
  w->cbInforTypeChange();  // nothing to load: the working values stay
  EXPECT_EQ(w->Code(1, 1, 1)->ItemIndex(), 7);
}

TEST_F(FormTimeSetTest, SaveAsClearAndInitialValues) {
  auto w = Open();
  // Save As: the extension becomes .isf, the current file follows.
  infoHost_.files = {folder_ + "/Sys/abc.txt"};
  w->BSaveClick(w->BSaveAs);
  EXPECT_EQ(QFileInfo(folder_ + "/Sys/abc.isf").size(), 6696);
  EXPECT_EQ(lastInfo_, folder_ + "/Sys/abc.isf");
  ASSERT_EQ(infoHost_.requests.size(), 1u);
  EXPECT_EQ(infoHost_.requests[0].filter, "Info. Setting File (*.isf)|*.isf|All files (*.*)|*.isf");

  // Clear: the chosen type of the active set goes to zero, the next save writes the default file.
  services_.answers.enqueue(mrYes);
  Click(w->BClear);
  EXPECT_EQ(w->InforType(1)->itemText(0), "None");
  EXPECT_EQ(lastInfo_, folder_ + "/Sys/Default.isf");
  EXPECT_TRUE(w->eBGImagePath2->text().isEmpty());
  // Initial values: asked, then the presets are back (nothing written).
  services_.answers.enqueue(mrNo);
  Click(w->BTypeClear);
  EXPECT_EQ(w->InforType(1)->itemText(0), "None");
  services_.answers.enqueue(mrYes);
  Click(w->BTypeClear);
  EXPECT_EQ(w->InforType(1)->itemText(0), "YYYY'-'MM'-'DD 24H-HH':' OnNN':' BlinkSS");

  // A name too long for its field stops the save with Message38 before anything is stored.
  w->BSaveClick(w->BSave);
  const QByteArray saved = ReadFile("Sys/Default.isf");
  w->eBGImagePath2->setText(folder_ + "/Data/Image/new.dat");
  w->eBGImagePath3->setText(QString(201, 'x'));
  w->Code(1, 1, 1)->SetItemIndex(30);
  services_.boxes.clear();
  w->BSaveClick(w->BSave);
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_TRUE(services_.boxes[0].message.contains("Message38"));
  EXPECT_EQ(ReadFile("Sys/Default.isf"), saved);
  EXPECT_NE(w->Settings().BackgroundFile2, folder_ + "/Data/Image/new.dat");
  EXPECT_NE(w->Settings().Type(0, 0)->SlotCode[0][0], 30);
  // A name of exactly 200 characters fits.
  w->eBGImagePath3->setText(QString(200, 'x'));
  w->BSaveClick(w->BSave);
  EXPECT_EQ(w->Settings().BackgroundFile3, QString(200, 'x'));
}

TEST_F(FormTimeSetTest, OkStoresTheWindowAndSavesTheFile) {
  auto w = Open();
  w->eAnalogFile->setText(folder_ + "/Data/Video/clock.frm  ");
  w->pcInfor->setCurrentIndex(2);  // a page change loads every control from the fields
  w->TogglePreview();              // off again: the page change switched it on
  w->Count(1, 1, 1)->SetItemIndex(3);
  Click(w->BitBtnOk);
  EXPECT_EQ(w->result(), QDialog::Accepted);
  EXPECT_EQ(timeSet_.AnalogFileName, folder_ + "/Data/Video/clock.frm");
  EXPECT_EQ(timeSet_.InfoSets[0].Lines[0].Fields[0].Count, 3);
  EXPECT_EQ(timeSet_.TimeType, 2);
  EXPECT_EQ(QFileInfo(lastInfo_).size(), 6696);
}

// A setting file that cannot be written (a full disk, a path that cannot be made) is said in red
// and in a box, whichever save it was: Close, Send or a type switch. Close keeps the window open
// with its edits, so that nothing is dropped unasked; once the disk takes it, Close saves and
// closes.
TEST_F(FormTimeSetTest, ASettingFileThatCannotBeWrittenIsSaidAndCloseStaysOpen) {
  linkMode_ = 2;  // the send keeps its block on the drive side: no board needed
  auto w = Open();
  const QByteArray before = ReadFile("Sys/Default.isf");
  ASSERT_FALSE(before.isEmpty());
  QTest::keyClick(w->Code(1, 1, 1), Qt::Key_Down);  // an edit of type 0 of set 1
  const int edited = w->Code(1, 1, 1)->ItemIndex();
  using TCall = TInjectedWriteFailure::TCall;
  const struct {
    const char* save;
    std::function<void()> run;
  } saves[] = {
      {"Close", [&] { Click(w->BitBtnOk); }},
      {"Send", [&] { Click(w->DataSend); }},
      {"type switch", [&] { QTest::keyClick(w->InforType(1), Qt::Key_Down); }},
  };
  for (const auto& save : saves) {
    for (const TCall call : {TCall::Write, TCall::Rename}) {
      SCOPED_TRACE(std::string(save.save) + (call == TCall::Write ? " / write" : " / rename"));
      services_.boxes.clear();
      services_.log.clear();
      {
        TInjectedWriteFailure full(call, ENOSPC);
        save.run();
      }
      EXPECT_TRUE(services_.LoggedIn("information text formats are not saved", clRed));
      EXPECT_TRUE(services_.Logged(lastInfo_));
      ASSERT_FALSE(services_.boxes.empty());
      EXPECT_TRUE(services_.boxes.back().message.contains("information text formats are not saved"));
      EXPECT_EQ(ReadFile("Sys/Default.isf"), before);
      EXPECT_TRUE(w->isVisible()) << "the window closed though its save failed";
    }
  }
  // The type switch with its failed save went on; the edit stays in the window's record.
  w->InforType(1)->SetItemIndex(0);
  w->cbInforTypeChange();
  w->TogglePreview();  // off: the type change switched it on
  EXPECT_EQ(w->Code(1, 1, 1)->ItemIndex(), edited);
  services_.boxes.clear();
  Click(w->BitBtnOk);
  EXPECT_TRUE(services_.boxes.empty());
  EXPECT_EQ(w->result(), QDialog::Accepted);
  TInfoSettings file;
  ASSERT_EQ(ReadInfoSettingsFile(lastInfo_, file), TInfoFileRead::Loaded);
  EXPECT_EQ(file.Type(0, 0)->SlotCode[0][0], edited);
}

// The same for a path that cannot be written at all: the first start cannot write the preset
// file, and Close says so and stays.
TEST_F(FormTimeSetTest, ASettingFilePathThatCannotBeMadeIsSaid) {
  lastInfo_ = folder_ + "/no such folder/Default.isf";
  auto w = Open();
  EXPECT_TRUE(services_.LoggedIn(lastInfo_, clRed));
  services_.boxes.clear();
  Click(w->BitBtnOk);
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_TRUE(services_.boxes[0].message.contains("information text formats are not saved"));
  EXPECT_TRUE(w->isVisible());
  EXPECT_NE(w->result(), QDialog::Accepted);
}

// Close after the "name too long" box: the window stays open with every edit, and nothing of the
// refused name reaches the main window's fields (nor so the settings file), nor the record.
TEST_F(FormTimeSetTest, CloseAfterANameTooLongStaysOpenAndStoresNothingOfIt) {
  auto w = Open();
  QTest::mouseClick(w->pcInfor->tabBar(), Qt::LeftButton, {}, w->pcInfor->tabBar()->tabRect(1).center());
  ASSERT_EQ(w->ActiveSet(), 1);
  w->TogglePreview();  // off: the page change switched it on
  QTest::keyClick(w->Code(1, 2, 1), Qt::Key_Down);
  const int edited = w->Code(1, 2, 1)->ItemIndex();
  const QString tooLong = folder_ + "/" + QString(201, 'x');
  w->eBGImagePath2->clear();
  QTest::keyClicks(w->eBGImagePath2, tooLong);
  const QByteArray file = ReadFile("Sys/Default.isf");
  const QByteArray record = SerializeInfoSettings(w->Settings());
  const QString name = timeSet_.BGImageFileName2;
  services_.boxes.clear();
  Click(w->BitBtnOk);
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_TRUE(services_.boxes[0].message.contains("Message38"));
  EXPECT_TRUE(w->isVisible()) << "Close closed the window after the name was refused";
  EXPECT_NE(w->result(), QDialog::Accepted);
  EXPECT_EQ(timeSet_.BGImageFileName2.toStdString(), name.toStdString());
  EXPECT_EQ(SerializeInfoSettings(w->Settings()), record);
  EXPECT_EQ(ReadFile("Sys/Default.isf"), file);
  EXPECT_EQ(w->eBGImagePath2->text(), tooLong);
  EXPECT_EQ(w->Code(1, 2, 1)->ItemIndex(), edited);
  // A type switch is refused too: the type with the edits stays shown.
  services_.boxes.clear();
  QTest::keyClick(w->InforType(2), Qt::Key_Down);
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_EQ(w->InforType(2)->ItemIndex(), 0);
  EXPECT_EQ(w->Code(1, 2, 1)->ItemIndex(), edited);
  // A name that fits: Close saves every edit and closes.
  w->eBGImagePath2->clear();
  QTest::keyClicks(w->eBGImagePath2, folder_ + "/Data/Image/new.dat");
  services_.boxes.clear();
  Click(w->BitBtnOk);
  EXPECT_TRUE(services_.boxes.empty());
  EXPECT_EQ(w->result(), QDialog::Accepted);
  EXPECT_EQ(timeSet_.BGImageFileName2.toStdString(), (folder_ + "/Data/Image/new.dat").toStdString());
  TInfoSettings saved;
  ASSERT_EQ(ReadInfoSettingsFile(lastInfo_, saved), TInfoFileRead::Loaded);
  EXPECT_EQ(saved.Type(1, 0)->SlotCode[0][0], edited);
  EXPECT_EQ(saved.BackgroundFile2, folder_ + "/Data/Image/new.dat");
}

// However a name too long for the setting file reaches the window (typed and sent, typed and left
// by a page switch, or picked in either file dialog), the main window's fields never take it, so
// neither does Vantoric.ini when the window closes: Close refuses it with the box and stays, and
// Escape leaves every name as it was.
TEST_F(FormTimeSetTest, ANameTooLongReachesNoMainWindowField) {
  linkMode_ = 2;  // the send keeps its block on the drive side: no board needed
  showAnalog_ = true;
  const QString longName = QString(210, 'x') + ".dat";
  const auto tabClick = [](TFormTimeSet& w, int page) {
    QTest::mouseClick(w.pcInfor->tabBar(), Qt::LeftButton, {}, w.pcInfor->tabBar()->tabRect(page).center());
  };
  const auto type = [](QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
  };
  const struct {
    const char* route;
    std::function<void(TFormTimeSet&)> bring;
  } routes[] = {
      {"typed, then Send",
       [&](TFormTimeSet& w) {
         tabClick(w, 1);
         type(w.eBGImagePath2, folder_ + "/Data/Image/" + longName);
         Click(w.DataSend);
       }},
      {"typed, then another page",
       [&](TFormTimeSet& w) {
         tabClick(w, 2);
         type(w.eBGImagePath3, folder_ + "/Data/Image/" + longName);
         tabClick(w, 0);
       }},
      {"the background picture dialog",
       [&](TFormTimeSet& w) {
         tabClick(w, 1);
         infoHost_.files = {folder_ + "/Data/Image/" + longName};
         Click(w.sbBGImgePath2);
       }},
      {"the analog clock dialog",
       [&](TFormTimeSet& w) {
         tabClick(w, 0);
         infoHost_.files = {folder_ + "/Data/Video/" + longName};
         Click(w.sbBIPath);
       }},
  };
  for (const auto& r : routes) {
    SCOPED_TRACE(r.route);
    auto w = Open();
    r.bring(*w);
    services_.boxes.clear();
    Click(w->BitBtnOk);
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_TRUE(services_.boxes[0].message.contains("Message38"));
    EXPECT_TRUE(w->isVisible());
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    for (const QString* name : {&timeSet_.AnalogFileName, &timeSet_.BGImageFileName2, &timeSet_.BGImageFileName32})
      EXPECT_FALSE(name->contains(longName)) << name->toStdString();
  }
}

// A damaged setting file (numbers no list holds) is named in red and not shown: the window keeps
// the main window's fields and the preset types. Close, the window's save, leaves the file as it
// is while nothing was changed; the first close after a change writes the file, and the damaged
// one becomes the backup.
TEST_F(FormTimeSetTest, ADamagedSettingFileIsNamedAndStaysUntilSomethingChanges) {
  QByteArray garbage(6696, '\0');
  for (int i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 2654435761u) >> 11);
  WriteFile("Sys/Default.isf", garbage);
  timeSet_.InfoSets[0].Lines[0].Fields[0].Code = 5;
  {
    auto w = Open();
    EXPECT_TRUE(services_.Logged(lastInfo_ + " is damaged (at byte "));
    EXPECT_EQ(w->Code(1, 1, 1)->ItemIndex(), 5);
    EXPECT_EQ(w->InforType(1)->itemText(0), "YYYY'-'MM'-'DD 24H-HH':' OnNN':' BlinkSS");
    Click(w->BitBtnOk);
    EXPECT_EQ(w->result(), QDialog::Accepted);
  }
  EXPECT_EQ(ReadFile("Sys/Default.isf"), garbage);
  EXPECT_EQ(timeSet_.InfoSets[0].Lines[0].Fields[0].Code, 5);
  auto w = Open();
  w->Code(1, 1, 1)->SetItemIndex(3);
  Click(w->BitBtnOk);
  TInfoSettings file;
  ASSERT_EQ(ReadInfoSettingsFile(lastInfo_, file), TInfoFileRead::Loaded);
  EXPECT_EQ(file.Type(0, 0)->SlotCode[0][0], 3);
  EXPECT_EQ(ReadFile("Sys/Default.~isf"), garbage);
}

// A setting file that is there but cannot be read (write permission only, an unprivileged user)
// is said so, and no save puts another in its place, nor its backup.
TEST_F(FormTimeSetTest, ASettingFileThatCannotBeReadIsNeverReplaced) {
  VT_CONTINUE_IN_CHILD(child, EnterUnprivileged());
  const QByteArray before = SerializeInfoSettings(DefaultInfoSettings());
  WriteFile("Sys/Default.isf", before);
  QFile::setPermissions(lastInfo_, QFileDevice::WriteOwner);
  auto w = Open();
  EXPECT_TRUE(services_.Logged(lastInfo_ + " cannot be read, so it is not loaded, and it is not replaced"));
  w->Code(1, 1, 1)->SetItemIndex(3);
  Click(w->BitBtnOk);
  EXPECT_TRUE(services_.Logged(lastInfo_ + " cannot be read, so it is not replaced: the information text formats are not saved"));
  EXPECT_FALSE(QFileInfo::exists(folder_ + "/Sys/Default.~isf"));
  QFile::setPermissions(lastInfo_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(ReadFile("Sys/Default.isf"), before);
}

TEST_F(FormTimeSetTest, PreviewDocksAndPlaysTheChosenSignsSize) {
  TBoardSim& sim = NewSim();
  TSignRecord sign = Sign("A", "G1", sim.TcpPort());
  SetFieldText(sign.BoardSize, "0210A");
  UseSigns({sign});
  target_.SetEntries(CommandTargetEntries(signs_), 1);
  moduleWidth_ = 12;
  moduleHeight_ = 4;
  auto w = Open();
  w->show();
  // The right button toggles nothing.
  QTest::mouseClick(w->SpeedButtonPreview, Qt::RightButton, {}, w->SpeedButtonPreview->rect().center());
  EXPECT_FALSE(w->PreviewOn());
  Click(w->SpeedButtonPreview);
  ASSERT_TRUE(w->PreviewOn());
  EXPECT_TRUE(w->SpeedButtonPreview->isChecked());
  ASSERT_NE(w->Preview(), nullptr);
  EXPECT_EQ(infoHost_.previewMain, w->Preview());
  // A keyboard click leaves the button as the preview is.
  QTest::keyClick(w->SpeedButtonPreview, Qt::Key_Space);
  EXPECT_TRUE(w->SpeedButtonPreview->isChecked());
  EXPECT_TRUE(w->PreviewOn());
  EXPECT_EQ(infoHost_.released, 1);
  EXPECT_EQ(w->Preview()->parentWidget(), w->PanelBoard);
  EXPECT_EQ(w->Preview()->State.Item.Kind, 20);
  EXPECT_EQ(std::pair(w->PreviewWidth(), w->PreviewHeight()), std::pair(6, 2));
  // Closing with the preview on stops it; the program's board size never changed.
  w->reject();
  EXPECT_FALSE(w->PreviewOn());
  EXPECT_EQ(infoHost_.previewMain, nullptr);
  EXPECT_EQ(w->Preview(), nullptr);
}

TEST_F(FormTimeSetTest, TargetSizeOfTheChosenSign) {
  TBoardSim& sim = NewSim();
  TSignRecord sign = Sign("A", "G1", sim.TcpPort());
  SetFieldText(sign.BoardSize, "02006");
  UseSigns({sign});
  auto w = Open();
  w->CBDisplay->setCurrentIndex(1);
  w->CBDisplayClick();
  EXPECT_EQ(w->PanelBoard->size(), QSize(96, 32));
  EXPECT_EQ(w->height(), w->PBoardSide->geometry().bottom() + 1 + 45);
}

TEST_F(FormTimeSetTest, ScreenshotsInKorean) {
  UseLanguage("korea");
  showAnalog_ = true;
  moduleWidth_ = 8;
  previewZoom_ = 3;
  // No board fonts here: the fields are drawn with the desktop's fonts.
  infoHost_.base.InfoFields.FontCheck1 = infoHost_.base.InfoFields.FontCheck2 = 1;
  auto w = Open();
  Shot(*w, "FormTimeSet_ko");
  Click(w->SpeedButtonPreview);
  ASSERT_TRUE(w->PreviewOn());
  QTest::qWait(300);
  Shot(*w, "FormTimeSet_ko_preview");
  w->pcInfor->setCurrentIndex(1);
  w->TntPageControl3->setCurrentIndex(1);  // the D-Day date
  QTest::qWait(300);
  Shot(*w, "FormTimeSet_ko_set2");
  w.reset();

  UseLanguage("english");
  language_ = "english";
  auto english = Open();
  Shot(*english, "FormTimeSet_en");
}

}  // namespace
