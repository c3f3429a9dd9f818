#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "support/Screenshots.h"
#include "app/FormLog.h"
#include "app/FormMenuSetup.h"
#include "app/StringGrid.h"
#include "schedule/advanced/FormEffect.h"
#include "lansearch/ui/FormKELMNet.h"
#include "link/BoardLink.h"
#include "link/ui/FormComPort.h"
#include "platform/IniFile.h"
#include "render/BoardFileHeader.h"
#include "support/CaptionChecks.h"
#include "support/Faults.h"
#include "support/KoreanTexts.h"
#include "registry/ui/FormUserSet.h"
#include "registry/ui/SignListCommands.h"
#include "schedule/ScheduleTestSupport.h"
#include "app/MainSchedule.h"
#include "schedule/ui/MainGridEditing.h"
#include "transfer/ui/FormFirmware.h"
#include "transfer/ui/FormKELMImage.h"
#include "transfer/ui/FormFont.h"

namespace {

TSignRecord Sign(const QString& name, const QString& group, const QString& size = "02006", const QString& list = {},
                 const QString& groupList = {}) {
  return TestSign(name, group, size, list, groupList);
}

class FormMainCommandsTest : public TMainWindowTest {
 protected:
  QStringList SignEntries() const {
    QStringList entries;
    for (int i = 0; i < form_->cbSign->count(); ++i) entries << form_->cbSign->itemText(i);
    return entries;
  }
  void ChooseSignEntry(int index) {
    form_->cbSign->setCurrentIndex(index);
    form_->cbSignClick();
  }
  // Opens the menu of the item and clicks the item where it is drawn, the main window shown.
  void ClickMenuItem(const char* name) {
    QAction* item = form_->MenuItem(name);
    ASSERT_NE(item, nullptr) << name;
    auto* menu = qobject_cast<QMenu*>(item->parent());
    ASSERT_NE(menu, nullptr) << name;
    if (!form_->isVisible()) {
      form_->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    menu->popup(form_->mapToGlobal(QPoint(20, 30)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QPoint at = menu->actionGeometry(item).center();
    QTest::mouseMove(menu, at);
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    menu->hide();
  }
  bool Shown(const char* name) const {
    if (QAction* a = form_->MenuItem(name)) return a->isVisible();
    auto* w = form_->findChild<QWidget*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w && !w->isHidden();
  }
};

// ---- every entry of the menus and the toolbar -------------------------------------------------

TEST_F(FormMainCommandsTest, EveryMenuEntryOpensItsWindow) {
  Start();
  form_->Settings.SRC_PORT = 0;  // the LAN search window binds any free port
  struct {
    const char* item;
    const char* window;  // the window it opens
  } cases[] = {
      {"NPort", "TFormComPort"},           {"NSignMulti", "TFormUserSet"},
      {"mmLANSetting", "TFormKELMNet"},    {"mmMenuSetup", "TFormMenuSetup"},
      {"NLogFile", "TFormLog"},            {"NSchShow", "TFormLog"},
      {"NProgramSeting", "TFormSignSeting"}, {"NControl", "TFormControl"},
      {"NPowerOnOff", "TFormOnOffTime"},   {"NEtcSeting", "TFormEtcSetting"},
      {"NTempSetup", "TFormTempSetup"},    {"NLEDSet", "TFormLEDSet"},
      {"NFormSet", "TFormMessageInfo"},    {"NGolfData", "TFormMessageInfo"},
      {"NMeasure", "TFormMessageInfo"},    {"NBoardTime", "TFormTimeSet"},
      {"NEnt", "TFormEntSet"},             {"NProtocol", "TFormProtocol"},
      {"mmKELMImage", "TFormKELMImage"},   {"mmFont", "TFormFont"},
      {"mmFirmwreUpdate", "TFormFirmware"}, {"mmKELMFileList", "TFormKELMFileList"},
      {"NAbout", "TFormAbout"},            {"mmText", "TFormText"},
      {"mmQualityText", "TFormText"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    dialogs_.clear();
    form_->BLogClearClick();
    Choose(c.item);
    EXPECT_EQ(dialogs_, QStringList{c.window});
    EXPECT_FALSE(Logged("not part of this build"));
  }
  // The window fields are set only while their windows are open.
  EXPECT_EQ(form_->ComPortForm, nullptr);
  EXPECT_EQ(form_->KELMNetForm, nullptr);
  EXPECT_EQ(form_->MenuSetupForm, nullptr);
  EXPECT_EQ(form_->LogForm, nullptr);
  EXPECT_EQ(form_->TextEditorForm, nullptr);
  for (QDialog* w : {form_->KELMImageForm, form_->FontForm, form_->FirmwareForm, form_->KELMFileListForm})
    EXPECT_EQ(w, nullptr);
  for (QDialog* field : {form_->ControlForm, form_->OnOffTimeForm, form_->TempSetupForm, form_->SignSetingForm,
                         form_->LEDSetForm, form_->MessageInfoForm})
    EXPECT_EQ(field, nullptr);
}

// The total set-up window's MAC address and network buttons run their windows through the command
// table, each held in its field while it is open.
TEST_F(FormMainCommandsTest, TheSetupRowsOfTheMacAndNetworkWindows) {
  Start();
  const struct {
    const char* row;
    const char* window;
    QDialog* TFormMain::*field;
  } cases[] = {{"BKELMMacSetting", "TFormMacSetting", &TFormMain::MacSettingForm},
               {"BKELMLANSetting", "TFormKELMLANSetting", &TFormMain::LanSettingForm}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    dialogs_.clear();
    bool held = false;
    onDialog_ = [&](QDialog& dialog) {
      held = (*form_).*c.field == &dialog;
      return 0;
    };
    EXPECT_TRUE(form_->Bench().Commands.Run(c.row));
    EXPECT_EQ(dialogs_, QStringList{c.window});
    EXPECT_TRUE(held);
    EXPECT_EQ((*form_).*c.field, nullptr);
  }
}

TEST_F(FormMainCommandsTest, ToolbarButtonsRunTheCommandsOfTheirMenuItems) {
  Start();
  // The set-up button opens the set-up hub, as F10 and F12 find it while it is open.
  dialogs_.clear();
  Press(form_->BitBtnKELMSetup);
  EXPECT_EQ(dialogs_, QStringList{"TFormTotSetup"});
  // The information button opens the information window, as its menu item does.
  dialogs_.clear();
  Press(form_->BtnInfor);
  EXPECT_EQ(dialogs_, QStringList{"TFormTimeSet"});
  // The tool bar's console button opens the console, held in ProtocolForm while it is open.
  dialogs_.clear();
  bool held = false;
  onDialog_ = [&](QDialog& dialog) {
    held = form_->ProtocolForm == &dialog;
    return 0;
  };
  const QString block = form_->DisplaySettingsFiles().sysFolder + "/ProtocolData.dat";
  QFile::remove(block);
  Press(form_->sbProtocolV5);
  EXPECT_EQ(dialogs_, QStringList{"TFormProtocol"});
  EXPECT_TRUE(held);
  EXPECT_EQ(form_->ProtocolForm, nullptr);
  EXPECT_EQ(QFileInfo(block).size(), kProtocolDataSize);  // the block is saved when the console closed
  onDialog_ = nullptr;
  dialogs_.clear();
  form_->NHelp->click();
  EXPECT_EQ(dialogs_, QStringList{"TFormAbout"});
  // The set-up menu of the toolbar holds the link settings; the help button has no menu.
  ASSERT_NE(form_->NOption->menu(), nullptr);
  EXPECT_EQ(form_->NOption->menu()->objectName(), "MenuSetup");
  EXPECT_EQ(form_->NSchedule->menu()->objectName(), "MenuOption");
  EXPECT_EQ(form_->NHelp->menu(), nullptr);
}

// The preview button opens the pop-up preview over a locked grid; the menu item closes it again.
TEST_F(FormMainCommandsTest, ThePreviewButtonOpensAndClosesThePopUpPreview) {
  Start();
  // A new list without a name would ask for one first (the save runs before the preview opens).
  Press(form_->SpeedButtonPreview);
  EXPECT_FALSE(form_->SpeedButtonPreview->isChecked());
  form_->ScheduleState().ScheduleSaved = true;
  Press(form_->SpeedButtonPreview);
  EXPECT_TRUE(form_->SpeedButtonPreview->isChecked());
  QWidget* window = form_->findChild<QWidget*>("FormPreview");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(form_->StringGrid->isEnabled());
  EXPECT_FALSE(Logged("not part of this build"));
  Choose("mmPreview");
  EXPECT_FALSE(form_->SpeedButtonPreview->isChecked());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(form_->findChild<QWidget*>("FormPreview"), nullptr);
  EXPECT_TRUE(form_->StringGrid->isEnabled());
}

// Closing the main window by its close box while the pop-up preview plays ends the preview and
// the program: the event loop returns (a program that stays in it is stopped by the guard).
TEST_F(FormMainCommandsTest, ClosingTheMainWindowWhileThePreviewPlaysEndsTheProgram) {
  Start();
  form_->ScheduleState().ScheduleSaved = true;
  Press(form_->SpeedButtonPreview);
  ASSERT_TRUE(form_->SpeedButtonPreview->isChecked());
  for (QWidget* w : QApplication::topLevelWidgets())
    ASSERT_TRUE(!w->isVisible() || w == form_.get() || w->objectName() == "FormPreview") << "left over: " << w->objectName().toStdString();
  QTimer::singleShot(0, form_.get(), [this] { form_->close(); });
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  guard.start(10000);
  const int result = QApplication::exec();
  guard.stop();
  EXPECT_EQ(result, 0) << "the program stayed in its event loop";
  EXPECT_FALSE(form_->SpeedButtonPreview->isChecked());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(form_->findChild<QWidget*>("FormPreview"), nullptr);
}

// The advanced schedule editor's button runs it modally over the main window, held in EffectForm
// while it is open; afterwards the main list is a new one.
TEST_F(FormMainCommandsTest, TheAdvancedEditorButtonRunsTheEditor) {
  Start();
  PutPictureItem(1, "a.bmp");
  form_->Bench().Schedule().State.ScheduleSaved = true;
  bool held = false;
  onDialog_ = [&](QDialog& dialog) {
    held = form_->EffectForm == &dialog && dialog.parent() == form_.get();
    return 0;
  };
  Press(form_->sbQSchdule);
  EXPECT_EQ(dialogs_, QStringList{"TFormEffect"});
  EXPECT_TRUE(held);
  EXPECT_EQ(form_->EffectForm, nullptr);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_NE(form_->StringGrid->Cells(1, 1), "a.bmp");
  EXPECT_FALSE(Logged("not part of this build"));
}

TEST_F(FormMainCommandsTest, ScheduleEntriesRunTheScheduleCommands) {
  Start();
  ASSERT_EQ(form_->StringGrid->rowCount(), 1);  // the new, empty list
  Choose("mmAdd");
  EXPECT_EQ(form_->StringGrid->rowCount(), 2);
  form_->sbAdd->click();
  EXPECT_EQ(form_->StringGrid->rowCount(), 3);
  form_->StringGrid->setCurrentCell(2, 1);
  Choose("mmDelete");
  EXPECT_EQ(form_->StringGrid->rowCount(), 2);
  Choose("mmOpen");
  EXPECT_EQ(openDialogs_.size(), 1u);  // cancelled: the list stays
  EXPECT_EQ(form_->StringGrid->rowCount(), 2);
  PutPictureItem(1, "a.bmp");
  PutPictureItem(2, "b.bmp");
  Choose("mmSaveAs");
  EXPECT_EQ(saveDialogs_.size(), 1u);
  EXPECT_FALSE(Logged("not part of this build"));
}

TEST_F(FormMainCommandsTest, ItemsWithoutACommandDoNothing) {
  Start();
  for (const char* item : {"NDDay", "NWeatherSet", "NPLCSet", "NEnv", "NGolfColor", "NDBSetup", "mmBaseball"}) {
    form_->BLogClearClick();
    Choose(item);
    EXPECT_TRUE(LogLines().isEmpty()) << item;
    EXPECT_TRUE(dialogs_.isEmpty()) << item;
  }
}

TEST_F(FormMainCommandsTest, EveryMenuItemAndCommandButtonIsARowOfTheCommandTable) {
  Start();
  const TCommandTable& table = form_->Bench().Commands;
  const QStringList withoutCommand = {"NDDay", "NWeatherSet", "NPLCSet", "NEnv", "NGolfColor", "NDBSetup", "mmBaseball"};
  // The caption a row names is the one its control shows (a menu item's caption, a button's caption
  // or hint), so that the log and the window speak of the same command.
  auto checkRow = [&](const QString& name, const QStringList& shown) {
    SCOPED_TRACE(name.toStdString());
    if (withoutCommand.contains(name)) {
      EXPECT_FALSE(table.Has(name));
      return;
    }
    const TCommandRow* row = table.Find(name);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->handler);
    if (row->captionKey.isEmpty()) return;
    EXPECT_TRUE(shown.contains(form_->UiText(row->captionKey).trimmed())) << row->captionKey.toStdString();
  };
  QStringList walked;
  QList<QMenu*> menus;
  for (auto* b : form_->ToolbarMain->findChildren<QToolButton*>())
    if (b->menu()) menus << b->menu();
  menus << form_->ToolbarMain->findChild<QMenu*>("MenuHelp");
  for (QMenu* menu : menus) {
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions()) {
      walked << a->objectName();
      checkRow(a->objectName(), {a->text().trimmed()});
    }
  }
  // Every menu was walked: the first item of each.
  for (const char* first : {"mmNew", "mmAdd", "NPort", "mmText", "NLogFile", "NGolfData", "mmTransfer", "NReceiveTime", "NAbout"})
    EXPECT_TRUE(walked.contains(first)) << first;
  for (const char* name : {"SpeedButtonPreview", "sbNew", "sbOpen", "sbSave", "sbSaveAs", "BitBtnQualityText", "BtnFrame",
                           "BtnInfor", "SpeedButtonSchTransfer", "sbAddOpen", "sbServer", "sbProtocolV5",
                           "BitBtnKELMSetup", "BitBtnPClose", "sbAdd", "sbDelete", "sbDupe", "sbModify", "sbUp", "sbDown",
                           "sbQSchdule", "BtnGrapic", "BReset", "NHelp", "sbLogClear"}) {
    auto* b = form_->findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    checkRow(name, {b->text().trimmed(), b->toolTip().trimmed()});
  }
}

// ---- the menu set-up on the window --------------------------------------------------------------

TEST_F(FormMainCommandsTest, MenuSetupDecidesWhatTheWindowShows) {
  Start();
  struct TCase {
    const char* name;
    std::function<void(TFormMain&)> set;
    std::vector<std::pair<const char*, bool>> shown;
  } cases[] = {
      {"USB memory shows the drive items whatever bytes 1 and 27 say",
       [](TFormMain& f) {
         f.MenuSetup.LinkMode = 2;
         f.MenuSetup.UsbSave = 0;
         f.MenuSetup.UsbRead = 0;
       },
       {{"mmUSBDrive", true}, {"mmUSBDriveRead", true}, {"NPort", false}, {"NTempSetup", false}}},
      {"serial hides them even when the bytes are on",
       [](TFormMain& f) {
         f.MenuSetup.LinkMode = 0;
         f.MenuSetup.UsbSave = 1;
         f.MenuSetup.UsbRead = 1;
       },
       {{"mmUSBDrive", false}, {"mmUSBDriveRead", false}, {"NPort", true}, {"NTempSetup", true}}},
      {"HDMI", [](TFormMain& f) { f.MenuSetup.LinkMode = 3; },
       {{"mmUSBDrive", false}, {"NTempSetup", false}, {"NPort", true}}},
      {"the information count wins over InforForm",
       [](TFormMain& f) {
         f.Settings.InforForm = false;
         f.MenuSetup.InforCount = 3;
       },
       {{"BtnInfor", true}, {"NBoardTime", true}}},
      {"no information texts", [](TFormMain& f) { f.MenuSetup.InforCount = 0; }, {{"BtnInfor", false}, {"NBoardTime", false}}},
      {"three colours: the converter button follows the movie byte, its menu item does not",
       [](TFormMain& f) {
         f.Settings.Board.ProgramType = 2;
         f.MenuSetup.Movie = 1;
       },
       {{"BtnFrame", true}, {"mmConverter", false}}},
      {"flags off",
       [](TFormMain& f) {
         for (int b : {0, 2, 3, 4, 5, 6, 9, 11, 12, 13, 14, 21, 22, 23}) f.MenuSetup.SetByte(b, 0);
       },
       {{"mmAddOpen", false}, {"mmGraphic", false}, {"NLogFile", false}, {"NControl", false}, {"NPowerOnOff", false},
        {"NEtcSeting", false}, {"mmFont", false}, {"NProtocol", false}, {"mmFirmwreUpdate", false},
        {"sbAddOpen", false}, {"BitBtnKELMSetup", false}, {"Label25", false}, {"sbProtocolV5", false}, {"Panel7", false}}},
      {"flags on",
       [](TFormMain& f) {
         for (int b : {0, 2, 3, 4, 5, 6, 9, 11, 12, 13, 14, 21, 22, 23}) f.MenuSetup.SetByte(b, 1);
       },
       {{"mmAddOpen", true}, {"NLogFile", true}, {"sbProtocolV5", true}, {"Panel7", true}, {"Label25", true}}},
      {"sign-list mode",
       [](TFormMain& f) { f.MenuSetup.SignListMode = 1; },
       {{"cbSign", true}, {"NSignMulti", true}, {"NPort", false}, {"NProgramSeting", false}, {"cbKELMAddress", false}}},
      {"single board without the address",
       [](TFormMain& f) { f.MenuSetup.ShowAddress = 0; },
       {{"cbSign", false}, {"NSignMulti", false}, {"NProgramSeting", true}, {"cbKELMAddress", false}}},
      {"server settings", [](TFormMain& f) { f.Settings.Upload.ShowFormServerCtl = true; }, {{"NReceiveTime", true}, {"sbServer", true}}},
      {"no server data", [](TFormMain& f) { f.Settings.ServerDataSetup = 0; }, {{"NShow", false}, {"NSchedule", false}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    form_->MenuSetup = TMenuSetupBlock::Defaults();
    form_->MenuSetup.ReplaceZeroZooms();
    form_->Settings.Board.ProgramType = 24;
    form_->Settings.InforForm = true;
    form_->Settings.ServerDataSetup = 1;
    c.set(*form_);
    form_->ApplyMenuSetup();
    for (const auto& [control, shown] : c.shown) EXPECT_EQ(Shown(control), shown) << control;
  }
}

// The list's columns share the grid evenly; with the division and background columns out, a
// caption longer than its share ("Stay Time(S)") still shows whole, in both languages.
TEST_F(FormMainCommandsTest, TheListsCaptionsFitWithEveryColumnOut) {
  for (const char* language : {"english", "korea"}) {
    SCOPED_TRACE(language);
    WriteFile("Vantoric.ini", QByteArray("[Main]\r\nLang=") + language + "\r\n");
    TMenuSetupBlock block = TMenuSetupBlock::Defaults();
    block.DivEffect = 1;
    block.BgEffect = 1;
    WriteFile("Sys/Default.msf", block.ToBytes());
    Start();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    ASSERT_TRUE(form_->StringGrid->isVisible());
    ASSERT_TRUE(form_->Settings.Schedule.BackgroundColumn);
    EXPECT_EQ(CutHeaderCaptions(*form_->StringGrid), QStringList());
    form_.reset();
  }
}

// The clock keeps its date beside the wider selector of sign-list mode, whether the mode is chosen
// while the program runs or the program starts in it, in both languages: the bar keeps the room.
TEST_F(FormMainCommandsTest, TheClockKeepsItsDateInSignListMode) {
  const QRegularExpression withDate("^\\d\\d-\\d\\d-\\d\\d \\(.+\\) \\d\\d:\\d\\d:\\d\\d$");
  auto expectWholeClock = [&](const char* when) {
    SCOPED_TRACE(when);
    form_->FormResize();
    QLabel& clock = *form_->Label25;
    EXPECT_TRUE(withDate.match(clock.text()).hasMatch()) << clock.text().toStdString();
    EXPECT_EQ(CutLabelCaption(clock), QString());
    EXPECT_LE(clock.geometry().right(), form_->cbSign->x()) << "over the selector";
  };
  for (const char* language : {"english", "korea"}) {
    SCOPED_TRACE(language);
    WriteFile("Vantoric.ini", QByteArray("[Main]\r\nLang=") + language + "\r\n");
    QFile::remove(PathOf("Sys/Default.msf"));
    Start();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    form_->MenuSetup.SignListMode = 1;
    form_->ApplyMenuSetup();
    ASSERT_TRUE(Shown("cbSign"));
    expectWholeClock("chosen while running");
    form_.reset();

    WriteSignList({Sign("A", "Group1")});
    Start();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    ASSERT_TRUE(Shown("cbSign"));
    expectWholeClock("started in it");
    form_.reset();
  }
}

TEST_F(FormMainCommandsTest, ASignListModeFromAHandMadeFileOfTwoIsTheSplitScreenMode) {
  Start();
  form_->MenuSetup.SignListMode = 2;
  form_->Settings.Quality = true;
  form_->Settings.InforForm = true;
  form_->ApplyMenuSetup();
  EXPECT_EQ(form_->Settings.Link.MultiComm, 2);
  EXPECT_FALSE(form_->Settings.Quality);
  EXPECT_FALSE(form_->Settings.InforForm);
  EXPECT_TRUE(Shown("NPort"));
  EXPECT_FALSE(Shown("cbSign"));
}

TEST_F(FormMainCommandsTest, TheSignListWindowFollowsTheLinkMode) {
  Start();
  for (quint8 linkMode : {0, 1}) {
    SCOPED_TRACE(linkMode);
    form_->MenuSetup.LinkMode = linkMode;
    form_->ApplyMenuSetup();
    TFormUserSet& list = form_->SignListWindow();
    EXPECT_EQ(list.BConnect->text(), T(linkMode ? "FormComportButton5" : "FormComportButton2"));
    EXPECT_EQ(list.BDisconnect->text(), T(linkMode ? "FormComportButton4" : "FormComportButton1"));
    EXPECT_EQ(list.UserGrid->horizontalHeaderItem(5)->text(), linkMode ? "IP" : "COM");
    EXPECT_EQ(list.UserGrid->horizontalHeaderItem(6)->text(), linkMode ? "Port" : "Baud");
    EXPECT_EQ(!list.BKELMNet->isHidden(), linkMode != 0);
  }
}

TEST_F(FormMainCommandsTest, EditingControlsAreLockedTogether) {
  Start();
  form_->EnableEditing(false);
  for (QWidget* w : std::initializer_list<QWidget*>{form_->sbNew, form_->sbSave, form_->sbUp, form_->sbQSchdule,
                                                    form_->sbLogClear, form_->BitBtnQualityText, form_->BtnGrapic,
                                                    form_->BitBtnPClose, form_->sbServer})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  form_->EnableEditing(true);
  EXPECT_TRUE(form_->sbNew->isEnabled());
  EXPECT_TRUE(form_->BitBtnPClose->isEnabled());
}

// The command table's state of a row shows on its menu item and its button: a row that may not run
// is seen off, and a mouse click on it runs nothing.
TEST_F(FormMainCommandsTest, ARowThatMayNotRunIsSeenOffOnItsMenuItemAndButton) {
  Build();  // the sign list is not read yet: the rows that work on it may not run
  // (NSignMulti is shown, and so enabled, only in sign-list mode: its row's state is asked.)
  const TCommandTable& rows = form_->Bench().Commands;
  EXPECT_FALSE(rows.ControlsEnabled("NSignMulti"));
  for (const char* item : {"NBoardTime", "mmFont", "NControl", "mmPowerOn", "NProtocol"})
    EXPECT_FALSE(form_->MenuItem(item)->isEnabled()) << item;
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{form_->BtnInfor, form_->BitBtnKELMSetup, form_->NHelp})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  form_->FormCreate();
  EXPECT_TRUE(rows.ControlsEnabled("NSignMulti"));
  for (const char* item : {"NBoardTime", "mmFont", "NControl", "mmPowerOn", "NProtocol"})
    EXPECT_TRUE(form_->MenuItem(item)->isEnabled()) << item;
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{form_->BtnInfor, form_->BitBtnKELMSetup, form_->NHelp})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

  // A row installed with a rule: its button and its menu item follow the rule.
  bool allowed = false;
  QStringList ran;
  TCommandTable& table = form_->Bench().Commands;
  table.Install({"sbOpen", "BtnOpen", [&] { ran << "sbOpen"; }, [&] { return allowed; }});
  table.Install({"mmOpen", "BtnOpen", [&] { ran << "mmOpen"; }, [&] { return allowed; }});
  EXPECT_FALSE(form_->sbOpen->isEnabled());
  EXPECT_FALSE(form_->MenuItem("mmOpen")->isEnabled());
  Press(form_->sbOpen);
  ClickMenuItem("mmOpen");
  EXPECT_TRUE(ran.isEmpty());
  allowed = true;
  table.Refresh();
  EXPECT_TRUE(form_->sbOpen->isEnabled());
  EXPECT_TRUE(form_->MenuItem("mmOpen")->isEnabled());
  Press(form_->sbOpen);
  ClickMenuItem("mmOpen");
  EXPECT_EQ(ran, (QStringList{"sbOpen", "mmOpen"}));
}

// A row switched off by hand is off on its own control only; a click there runs nothing.
TEST_F(FormMainCommandsTest, ASwitchedOffRowRunsNothingFromItsControl) {
  Start();
  form_->Bench().Commands.SetEnabled("sbOpen", false);
  EXPECT_FALSE(form_->sbOpen->isEnabled());
  EXPECT_TRUE(form_->MenuItem("mmOpen")->isEnabled());
  Press(form_->sbOpen);
  EXPECT_TRUE(openDialogs_.empty());
  ClickMenuItem("mmOpen");
  EXPECT_EQ(openDialogs_.size(), 1u);
  form_->Bench().Commands.SetEnabled("sbOpen", true);
  Press(form_->sbOpen);
  EXPECT_EQ(openDialogs_.size(), 2u);
}

// The upload's lock switches off the rows of the commands it stops, and the panels they sit on;
// its end switches them on again.
TEST_F(FormMainCommandsTest, TheUploadLockSwitchesTheRowsOfTheCommandsItStops) {
  Start();
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  const TCommandTable& table = form_->Bench().Commands;
  const char* const locked[] = {"SpeedButtonPreview", "mmPreview", "mmKELMShow", "SpeedButtonSchTransfer",
                                "BitBtnKELMSetup", "sbNew", "sbOpen", "sbSave", "sbSaveAs", "sbQSchdule",
                                "sbLogClear", "BitBtnQualityText", "BtnGrapic", "BtnInfor", "BtnFrame",
                                "BitBtnPClose", "sbAddOpen", "sbServer"};
  form_->LockMainWindow(true);
  for (const char* row : locked) EXPECT_FALSE(table.ControlsEnabled(row)) << row;
  for (const char* item : {"mmPreview", "mmKELMShow"}) EXPECT_FALSE(form_->MenuItem(item)->isEnabled()) << item;
  EXPECT_FALSE(form_->ToolbarMain->isEnabled());
  EXPECT_FALSE(form_->centralWidget()->isEnabled());
  EXPECT_TRUE(table.ControlsEnabled("NSignMulti"));  // not the lock's
  Press(form_->BitBtnKELMSetup);
  EXPECT_TRUE(dialogs_.isEmpty());

  form_->LockMainWindow(false);
  for (const char* row : {"SpeedButtonPreview", "mmPreview", "mmKELMShow", "SpeedButtonSchTransfer", "BitBtnKELMSetup",
                          "sbNew", "sbOpen", "BitBtnPClose", "sbLogClear"})
    EXPECT_TRUE(table.ControlsEnabled(row)) << row;
  for (QWidget* w : std::initializer_list<QWidget*>{form_->SpeedButtonPreview, form_->BitBtnKELMSetup, form_->sbNew,
                                                    form_->BitBtnPClose})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  Press(form_->BitBtnKELMSetup);
  EXPECT_EQ(dialogs_, QStringList{"TFormTotSetup"});
}

// The grid's keys, its in-cell editor and the editing lock, on the main window itself: what the
// handlers change reaches the main window's fields, and the keys run the buttons' commands.
TEST_F(FormMainCommandsTest, TheScheduleGridEditsInPlaceOnTheMainWindow) {
  Start();
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  TStringGrid& grid = *form_->StringGrid;
  grid.setCurrentCell(0, 1);
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Insert, Qt::ControlModifier);  // one row, not two
  ASSERT_EQ(grid.rowCount(), 2);
  QTest::keyClick(&grid, Qt::Key_Insert);
  ASSERT_EQ(grid.rowCount(), 3);

  grid.setCurrentCell(0, 1);
  form_->EnableEditing(false);
  form_->sbUp->setEnabled(true);
  form_->EnableEditing(true);  // the row buttons follow the current row again
  EXPECT_FALSE(form_->sbUp->isEnabled());
  EXPECT_TRUE(form_->sbDown->isEnabled());

  form_->ScheduleState().ScheduleSaved = true;
  grid.setCurrentCell(1, 0);
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Return);  // column 0: no editor, and nothing changed
  EXPECT_TRUE(form_->ScheduleState().ScheduleSaved);
  EXPECT_EQ(form_->Schedule().Editing().CellComboEditor(), nullptr);

  form_->ScheduleState().ScheduleSaved = true;
  PutPictureItem(2, "a.bmp");
  form_->Bench().Schedule().Schedule.Items[1].Speed = 30;
  form_->Bench().Schedule().Grid.ShowRow(1);
  ASSERT_EQ(grid.Cells(4, 2), "30");
  grid.setCurrentCell(1, 4);
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Return);  // the speed list opens over the cell; nothing chosen yet
  EXPECT_TRUE(form_->ScheduleState().ScheduleSaved);
  TCellComboEditor* editor = form_->Schedule().Editing().CellComboEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->parentWidget(), form_.get());

  form_->ScheduleState().SkipSaveQuestion = true;
  QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);  // closing the list frees the editor
  EXPECT_EQ(form_->Schedule().Editing().CellComboEditor(), nullptr);
  EXPECT_EQ(grid.rowCount(), 1);
}

// A list whose second row shows no item (its picture is gone): Ctrl+S on the grid, the save
// question's Yes before the menu set-up applies, and the Save button each say which row stops the
// save and why; nothing is written or applied.
TEST_F(FormMainCommandsTest, SavesStoppedByARowWithoutAnItemSayWhichRow) {
  Start();
  WriteFile("Data/Image/a.bmp", "bmp");
  WriteFile("Data/Playlist/rows.pla", ScheduleFileBytes({MakeItem(1, kindGraphic, "a.bmp"), MakeItem(2, kindGraphic, "gone.bmp")}));
  openChoice_ = PathOf("Data/Playlist/rows.pla");
  Choose("mmOpen");
  TStringGrid& grid = *form_->StringGrid;
  ASSERT_EQ(grid.rowCount(), 2);
  ASSERT_EQ(grid.Cells(1, 2), "");
  const QByteArray list = ReadFile("Data/Playlist/rows.pla");
  const QByteArray menu = form_->MenuSetup.ToBytes();
  form_->ScheduleState().ScheduleSaved = false;  // as after an edit
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  auto stopped = [&](const char* how) {
    SCOPED_TRACE(how);
    ASSERT_FALSE(boxes_.empty());
    EXPECT_TRUE(boxes_.back().message.contains(
        "Row 2 shows no item, so the list was not saved\r\n(gone.bmp cannot be found)."))
        << boxes_.back().message.toStdString();
    EXPECT_EQ(boxes_.back().colour, clRed);
    EXPECT_EQ(ReadFile("Data/Playlist/rows.pla"), list);
    EXPECT_FALSE(form_->ScheduleState().ScheduleSaved);
    EXPECT_TRUE(saveDialogs_.empty());
    boxes_.clear();
  };
  grid.setCurrentCell(0, 2);
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_S, Qt::ControlModifier);
  stopped("Ctrl+S");

  Press(form_->sbSave);
  stopped("the Save button");

  answers_ = {mrYes};  // Will you save? Yes
  onDialog_ = [&](QDialog& dialog) {
    auto& setup = static_cast<TFormMenuSetup&>(dialog);
    setup.rbUSB->click();
    setup.BApply->click();
    return 1;
  };
  Choose("mmMenuSetup");
  ASSERT_EQ(boxes_.size(), 2u);  // the question, then why the save stopped
  EXPECT_EQ(boxes_[0].buttonCount, 3);
  stopped("the menu set-up's Apply");
  EXPECT_EQ(form_->MenuSetup.ToBytes(), menu);
}

// Files made for another board: a movie of another colour depth or larger than the board, a text
// page of another depth. Each Save names the row, the file and both boards in a red box and a
// red line, every time; the list is saved all the same (it is not asked for again). A movie
// smaller than the board at its depth goes. A save the writer fails leaves the list unsaved.
TEST_F(FormMainCommandsTest, FilesMadeForAnotherBoardAreNamedAtEverySaveAndTheListIsSaved) {
  WriteFile("Vantoric.ini", "[Main]\r\nProgramType=24\r\nModuleWidth=6\r\nModuleHeight=2\r\n");
  Start();
  QByteArray page(32 + 256 + 96 * 32 / 4, '\0');
  page[0] = 1;
  page[1] = char(0xFD);
  page[2] = 1;
  page[8] = 2;
  const struct {
    const char* what;
    int kind;
    const char* file;
    QByteArray bytes;
    QString named;  // what the box and the line say of the file and the board
  } cases[] = {
      {"a movie of another depth", kindMovie, "Data/Video/clip.frm",
       render::TBoardFileHeader::ForFrames(2, 96, 32, 2).Serialize() + QByteArray(2 * 768, 'm'),
       "row 2, clip.frm: 96 x 32 pixels at depth 2; the board is 96 x 32 pixels at depth 24"},
      {"a movie wider than the board", kindMovie, "Data/Video/clip.frm",
       render::TBoardFileHeader::ForFrames(1, 192, 32, 24).Serialize() + QByteArray(192 * 32 * 3, 'm'),
       "row 2, clip.frm: 192 x 32 pixels at depth 24; the board is 96 x 32 pixels at depth 24"},
      {"a text page of another depth", kindPicture, "Data/Image/page.dat", page,
       "row 2, page.dat: made for depth 2; the board has depth 24"},
  };
  WriteFile("Data/Image/a.bmp", "bmp");
  QImage(96, 32, QImage::Format_RGB32).save(PathOf("Data/Image/a.bmp"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(c.file, c.bytes);
    const QString name = QFileInfo(c.file).fileName();
    WriteFile("Data/Playlist/board.pla", ScheduleFileBytes({MakeItem(1, kindGraphic, "a.bmp"), MakeItem(2, c.kind, name)}));
    openChoice_ = PathOf("Data/Playlist/board.pla");
    Choose("mmOpen");
    ASSERT_EQ(form_->StringGrid->rowCount(), 2);
    for (int save = 0; save < 2; ++save) {
      SCOPED_TRACE(save);
      boxes_.clear();
      form_->BLogClearClick();
      form_->ScheduleState().ScheduleSaved = false;  // as after an edit
      Press(form_->sbSave);
      ASSERT_EQ(boxes_.size(), 1u);
      EXPECT_TRUE(boxes_[0].message.contains(c.named)) << boxes_[0].message.toStdString();
      EXPECT_EQ(boxes_[0].colour, clRed);
      EXPECT_TRUE(Logged(c.named + " [FAIL]")) << LogLines().join('|').toStdString();
      EXPECT_TRUE(form_->ScheduleState().ScheduleSaved);
    }
  }
  // Smaller than the board at its depth: it goes, with no box.
  WriteFile("Data/Video/clip.frm", render::TBoardFileHeader::ForFrames(1, 48, 16, 24).Serialize() + QByteArray(48 * 16 * 3, 'm'));
  WriteFile("Data/Playlist/board.pla", ScheduleFileBytes({MakeItem(1, kindGraphic, "a.bmp"), MakeItem(2, kindMovie, "clip.frm")}));
  Choose("mmOpen");
  boxes_.clear();
  form_->ScheduleState().ScheduleSaved = false;
  Press(form_->sbSave);
  EXPECT_TRUE(boxes_.empty()) << (boxes_.empty() ? "" : boxes_[0].message.toStdString());
  EXPECT_EQ(ReadFile("Memory/Write/clip.frm"), ReadFile("Data/Video/clip.frm"));
  EXPECT_TRUE(form_->ScheduleState().ScheduleSaved);
  // The saved state follows the writer: each of its calls failed in turn leaves the list unsaved.
  using TCall = TInjectedWriteFailure::TCall;
  for (const TCall call : {TCall::Write, TCall::Fsync, TCall::Close, TCall::Rename}) {
    SCOPED_TRACE(static_cast<int>(call));
    const QByteArray before = ReadFile("Data/Playlist/board.pla");
    form_->ScheduleState().ScheduleSaved = false;
    {
      TInjectedWriteFailure failing(call);
      Press(form_->sbSave);
      EXPECT_GT(TInjectedWriteFailure::Failures(), 0);
    }
    EXPECT_FALSE(form_->ScheduleState().ScheduleSaved);
    EXPECT_EQ(ReadFile("Data/Playlist/board.pla"), before);
  }
}

// Save As under a name whose bytes in the boards' code page do not fit a record's name field (100
// bytes; a Hangul syllable takes two): the Save As button's click says why in a red line naming
// the file and in a red box, in the operator's language, and nothing is written or changed, the
// background list named before included. (Save As once returned without a word.)
TEST_F(FormMainCommandsTest, SaveAsUnderANameLongerThanARecordHoldsSaysWhyAndWritesNothing) {
  const struct {
    const char* language;
    const char* why;
  } languages[] = {{"english", "The file name is longer than 100 bytes (%1 bytes). Nothing was saved."},
                   {"korea", "파일 이름이 100 바이트보다 깁니다(%1 바이트). 저장하지 않았습니다."}};
  const struct {
    const char* name;
    QString file;
    int filter, bytes;
  } cases[] = {
      {"101 bytes", QString(97, 'n') + ".pla", 1, 101},
      {"53 characters of 102 bytes", QString(49, QChar(0xAC00)) + ".pla", 1, 102},
      {"a background list of 101 bytes", QString(97, 'b') + ".bgp", 2, 101},
  };
  for (const auto& l : languages) {
    SCOPED_TRACE(l.language);
    WriteFile("Vantoric.ini", QByteArray("[Main]\r\nLang=") + l.language + "\r\n");
    Start();
    WriteFile("Data/Image/a.bmp", "bmp");
    WriteFile("Data/Playlist/one.pla", ScheduleFileBytes({MakeItem(1, kindGraphic, "a.bmp")}));
    openChoice_ = PathOf("Data/Playlist/one.pla");
    Choose("mmOpen");
    ASSERT_EQ(form_->StringGrid->Cells(1, 1), "a.bmp");
    const QString scheduleFile = form_->Settings.Schedule.ScheduleFilePath;
    const QString backgroundList = form_->Settings.Schedule.BackgroundListPath;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      boxes_.clear();
      saveDialogs_.clear();
      form_->BLogClearClick();
      saveChoice_ = {true, PathOf("Data/Playlist/" + c.file), c.filter};
      Press(form_->sbSaveAs);
      ASSERT_EQ(saveDialogs_.size(), 1u);
      const QString text = QString::fromUtf8(l.why).arg(c.bytes);
      ASSERT_EQ(boxes_.size(), 1u);
      EXPECT_EQ(boxes_[0].message, "\r\n" + text + "\r\n");
      EXPECT_EQ(boxes_[0].colour, clRed);
      // The log's line, in red.
      bool redLine = false;
      for (QTextBlock b = form_->RichEditLog->document()->begin(); b.isValid(); b = b.next())
        if (b.text().contains(c.file + ": " + text) && b.begin() != b.end())
          redLine = b.begin().fragment().charFormat().foreground().color() == QColor(255, 0, 0);
      EXPECT_TRUE(redLine) << LogLines().join('|').toStdString();
      EXPECT_FALSE(Logged("[OK]"));
      const QStringList written = QDir(PathOf("Data/Playlist")).entryList(QDir::Files);
      EXPECT_EQ(written, QStringList{"one.pla"});
      EXPECT_EQ(form_->Settings.Schedule.ScheduleFilePath, scheduleFile);
      EXPECT_EQ(form_->Settings.Schedule.BackgroundListPath, backgroundList);
      EXPECT_TRUE(form_->isEnabled());
    }
    form_.reset();
  }
}

// Spare texts added on the main window's grid as the operator adds them (Enter on the item cell,
// a click on the kind in its list, the file in the dialog): Spare01 with a text page, Insert, then
// Spare02 with a picture; Ctrl+S saves under a new name and Ctrl+O opens the list again. The
// records hold the spare kinds and the files chosen (read by the record layout), the save says
// nothing, and the rows come back as they were added.
TEST_F(FormMainCommandsTest, SpareRowsAddedOnTheGridComeBackAsTheyWereAdded) {
  // The spare kinds in the kind list; a board of 24-bit colour for the picture.
  WriteFile("Vantoric.ini", "[USER]\r\nFileTypeCount=7\r\n[Main]\r\nProgramType=24\r\n");
  Start();
  // The start's timed step chooses the first row; run it now, not half a second into the rows
  // being added (the list's waits below take that long).
  form_->BootTimerTimer();
  WriteFile("Data/Image/text1.dat", TextDataFile(0, 1));
  QImage picture(96, 32, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(PathOf("Data/Image/pic1.bmp")));
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  TStringGrid& grid = *form_->StringGrid;
  auto addSpare = [&](int row, const QString& kind, const QString& file) {
    SCOPED_TRACE(kind.toStdString());
    openChoice_ = PathOf("Data/Image/" + file);
    grid.setCurrentCell(row, 1);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Return);
    TCellComboEditor* list = form_->Schedule().Editing().CellComboEditor();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->view()->isVisible());
    const int entry = list->findText(kind);
    ASSERT_GE(entry, 0);
    QTest::qWait(QApplication::doubleClickInterval() + 50);  // the list ignores a release right after it opens
    QAbstractItemView* view = list->view();
    view->scrollTo(view->model()->index(entry, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(view->model()->index(entry, 0)).center());
    QApplication::processEvents();
  };
  addSpare(0, "Spare01", "text1.dat");
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_Insert);
  addSpare(1, "Spare02", "pic1.bmp");
  ASSERT_EQ(grid.rowCount(), 2);
  const QStringList added{grid.Cells(1, 1), grid.Cells(1, 2)};
  ASSERT_EQ(added, QStringList({"Spare01-text1.dat", "Spare02-pic1.bmp"}));

  boxes_.clear();
  saveChoice_ = {true, PathOf("Data/Playlist/sp.pla"), 1};
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(saveDialogs_.size(), 1u);  // a new list: saved under a new name
  EXPECT_TRUE(boxes_.empty()) << boxes_.front().message.toStdString();
  EXPECT_TRUE(Logged("sp.pla [OK]"));
  EXPECT_FALSE(Logged(T("Message31")));
  EXPECT_TRUE(form_->ScheduleState().ScheduleSaved);
  const QByteArray file = ReadFile("Data/Playlist/sp.pla");
  ASSERT_EQ(file.size(), 2 * kScheduleItemSize);
  const struct {
    int kind;
    const char* name;
  } stored[] = {{kindSpareFirst, "text1.dat"}, {kindSpareFirst + 1, "pic1.bmp"}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const char* record = file.constData() + i * kScheduleItemSize;
    EXPECT_EQ(int(qint8(record[13])), stored[i].kind);  // the kind byte
    EXPECT_EQ(QByteArray(record + 15, 100), QByteArray(stored[i].name).leftJustified(100, '\0'));  // the name field
  }

  openChoice_ = PathOf("Data/Playlist/sp.pla");
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(grid.rowCount(), 2);
  EXPECT_EQ(QStringList({grid.Cells(1, 1), grid.Cells(1, 2)}), added);
  EXPECT_TRUE(form_->ScheduleState().ScheduleSaved);
  EXPECT_TRUE(boxes_.empty());
}

// A list longer than the main window's grid shows (a page limit of 3, ten records and a part of
// one behind them) opened with Ctrl+O: the box says what is not shown, and Ctrl+S writes every
// record back, the seven not shown on the pages after the rows and the part as it was; the backup
// is the whole list as well.
TEST_F(FormMainCommandsTest, ALongListOpenedAndSavedWithTheKeysKeepsEveryRecord) {
  WriteFile("Vantoric.ini", "[USER]\r\nLimitSchCnt=3\r\n[Main]\r\nProgramType=24\r\n");
  Start();
  WriteFile("Data/Image/news.dat", TextDataFile(0, 1));
  std::vector<TScheduleItem> items;
  for (int i = 0; i < 10; ++i) items.push_back(MakeItem(i + 1, kindPicture, "news.dat"));
  const QByteArray original = ScheduleFileBytes(items) + QByteArray(24, '\x7F');
  WriteFile("Data/Playlist/long.pla", original);
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  TStringGrid& grid = *form_->StringGrid;
  openChoice_ = PathOf("Data/Playlist/long.pla");
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(grid.rowCount(), 3);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_TRUE(boxes_[0].message.contains("7 of the 10 items of the list are not shown")) << boxes_[0].message.toStdString();
  boxes_.clear();
  form_->ScheduleState().ScheduleSaved = false;  // as after an edit
  grid.setCurrentCell(0, 1);
  grid.setFocus();
  QTest::keyClick(&grid, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(saveDialogs_.empty());
  EXPECT_TRUE(boxes_.empty()) << boxes_.front().message.toStdString();
  EXPECT_TRUE(form_->ScheduleState().ScheduleSaved);
  const QByteArray written = ReadFile("Data/Playlist/long.pla");
  ASSERT_EQ(written.size(), original.size());
  const std::vector<TScheduleItem> back = ReadScheduleRecords(PathOf("Data/Playlist/long.pla")).items;
  ASSERT_EQ(back.size(), items.size());
  for (size_t i = 3; i < back.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(+back[i].Number, int(i) + 1);
    EXPECT_EQ(+back[i].MemoryOffset, int(i));
  }
  EXPECT_EQ(written.right(24), original.right(24));
  EXPECT_EQ(ReadFile("Data/Playlist/long.~pla"), original);
}

// ---- function keys ------------------------------------------------------------------------------

TEST_F(FormMainCommandsTest, FunctionKeysToggleTheServiceControlsFromAnyWindow) {
  Start();
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  QWindow* window = form_->windowHandle();
  ASSERT_TRUE(window);
  EXPECT_TRUE(form_->BReset->isHidden());
  QTest::keyClick(window, Qt::Key_F3);
  EXPECT_FALSE(form_->BReset->isHidden());
  QTest::keyClick(window, Qt::Key_F3, Qt::ControlModifier);  // only the key counts
  EXPECT_TRUE(form_->BReset->isHidden());
  QTest::keyClick(window, Qt::Key_F9);
  EXPECT_TRUE(form_->MenuItem("NPLCSet")->isVisible());
  QTest::keyClick(window, Qt::Key_F11);
  EXPECT_TRUE(form_->MenuItem("mmKELMFileList")->isVisible());
  QTest::keyClick(window, Qt::Key_F11);
  EXPECT_FALSE(form_->MenuItem("mmKELMFileList")->isVisible());
  for (Qt::Key key : {Qt::Key_F2, Qt::Key_F4, Qt::Key_F10, Qt::Key_F12}) QTest::keyClick(window, key);
  EXPECT_TRUE(form_->BReset->isHidden());

  // F1 inside the link settings window shows its modem controls.
  bool toggled = false;
  onDialog_ = [&](QDialog& dialog) {
    auto& link = static_cast<TFormComPort&>(dialog);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) return 0;
    const bool modemHidden = link.GroupBox1->isHidden();
    QTest::keyClick(dialog.windowHandle(), Qt::Key_F1);
    toggled = link.GroupBox1->isHidden() != modemHidden;
    dialog.hide();
    return 0;
  };
  Choose("NPort");
  EXPECT_TRUE(toggled);

  // F2 inside the information window shows and hides its analog clock page; the window is the
  // main window's TimeSetForm while it is open, and its settings are saved after it closed.
  int f2Toggles = 0;
  onDialog_ = [&](QDialog& dialog) {
    EXPECT_EQ(form_->TimeSetForm, &dialog);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) return 0;
    auto* page = dialog.findChild<QWidget*>("TntPageControl2");
    if (!page) return 0;
    for (int i = 0; i < 2; ++i) {
      const bool hidden = page->isHidden();
      QTest::keyClick(dialog.windowHandle(), Qt::Key_F2);
      f2Toggles += page->isHidden() != hidden;
    }
    dialog.hide();
    return 0;
  };
  QFile::remove(PathOf("Sys/TimeSetData.dat"));
  for (const char* row : {"NBoardTime", "BtnInfor"}) {
    dialogs_.clear();
    form_->Bench().Commands.Run(row);
    EXPECT_EQ(dialogs_, QStringList{"TFormTimeSet"}) << row;
  }
  EXPECT_EQ(f2Toggles, 4);
  EXPECT_EQ(form_->TimeSetForm, nullptr);
  EXPECT_EQ(QFileInfo(PathOf("Sys/TimeSetData.dat")).size(), 276);
}

// ---- programs beside the main program -------------------------------------------------------------

TEST_F(FormMainCommandsTest, TheMovieConverterStartsFromTheProgramFolder) {
  Start();
  form_->BtnFrame->click();
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0].program, PathOf("Vantoric_Movie"));
  EXPECT_EQ(started_[0].parameter, form_->AppDir);
  EXPECT_EQ(started_[0].folder, form_->AppDir);
  EXPECT_TRUE(boxes_.empty());

  startSucceeds_ = false;
  Choose("mmConverter");
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].message, "\r\n" + T("Message41") + "\r\n");
  EXPECT_EQ(boxes_[0].firstCaption, T("MessageButton04"));
}

TEST_F(FormMainCommandsTest, PictureEditingOpensABlackBoardSizePicture) {
  Start();
  form_->Settings.Board.ModuleWidth = 6;
  form_->Settings.Board.ModuleHeight = 2;
  Choose("mmGraphic");
  const QString picture = PathOf("Data/Image/NoTile.bmp");
  ASSERT_EQ(opened_, QStringList{picture});  // the desktop's image application without a setting
  const QImage image(picture);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(96, 32));
  EXPECT_EQ(image.pixel(95, 31) & 0xFFFFFF, 0u);
  const QByteArray bytes = ReadFile("Data/Image/NoTile.bmp");
  EXPECT_EQ(bytes.left(2), "BM");
  EXPECT_EQ(static_cast<int>(bytes[28]), 24);  // bits a pixel
  EXPECT_TRUE(QFile::exists(PathOf("Sys/Template.bmp")));

  // With the setting, its program gets the picture as its one parameter.
  WriteFile("editor.sh", "#!/bin/sh\n");
  QFile::setPermissions(PathOf("editor.sh"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  form_->Settings.ImageEditor = PathOf("editor.sh");
  form_->BtnGrapic->click();
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0].program, PathOf("editor.sh"));
  EXPECT_EQ(started_[0].parameter, picture);
  EXPECT_EQ(started_[0].folder, PathOf("Data/Image"));

  form_->Settings.ImageEditor = "no-such-editor-here";
  form_->BLogClearClick();
  form_->BtnGrapicClick();
  EXPECT_EQ(started_.size(), 1u);
  EXPECT_TRUE(Logged("could not be started"));
}

// A picture that cannot be written (a full disk) leaves the old files as they were; the editor
// opens all the same.
TEST_F(FormMainCommandsTest, PictureEditingKeepsTheOldPicturesWhenTheyCannotBeWritten) {
  using TCall = TInjectedWriteFailure::TCall;
  const struct {
    TCall call;
    long long bytesFirst;  // the blank 96 x 32 template takes 9270 bytes
  } failures[] = {{TCall::Write, 0}, {TCall::Write, 9270}, {TCall::Fsync, 0}, {TCall::Rename, 0}};
  Start();
  form_->Settings.Board.ModuleWidth = 6;
  form_->Settings.Board.ModuleHeight = 2;
  for (const auto& failure : failures) {
    SCOPED_TRACE(static_cast<int>(failure.call) * 100000 + failure.bytesFirst);
    WriteFile("Data/Image/NoTile.bmp", "drawn by the operator");
    WriteFile("Sys/Template.bmp", "old template");
    form_->BLogClearClick();
    opened_.clear();
    {
      TInjectedWriteFailure full(failure.call, ENOSPC, failure.bytesFirst);
      form_->BtnGrapicClick();
    }
    EXPECT_EQ(ReadFile("Data/Image/NoTile.bmp"), "drawn by the operator");
    EXPECT_TRUE(QFileInfo::exists(PathOf("Sys/Template.bmp")));
    EXPECT_TRUE(Logged("could not be written"));
    EXPECT_EQ(opened_, QStringList{PathOf("Data/Image/NoTile.bmp")});
  }
}

TEST_F(FormMainCommandsTest, TheServerManagerTakesOverOnlyWhereItIsInstalled) {
  Start();
  answers_ = {mrNo};
  Choose("NReceiveTime");
  EXPECT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].buttonCount, 2);
  EXPECT_TRUE(started_.empty());

  // Not installed: a clear message, the program goes on, the settings are saved.
  boxes_.clear();
  answers_ = {mrYes};
  form_->Settings.Board.ModuleWidth = 9;
  form_->sbServer->click();
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1].message, "\r\n" + T("Message91") + "\r\n");
  EXPECT_TRUE(started_.empty());
  EXPECT_FALSE(terminated_);
  EXPECT_EQ(platform::TIniFile(PathOf("Vantoric.ini")).ReadInteger("Main", "ModuleWidth", 0), 9);

  WriteFile("KELMServerManager", "#!/bin/sh\n");
  boxes_.clear();
  answers_ = {mrYes};
  Choose("NReceiveTime");
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0].program, PathOf("KELMServerManager"));
  EXPECT_EQ(started_[0].parameter, form_->AppDir);
  EXPECT_TRUE(terminated_);
  EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(FormMainCommandsTest, TheLogoOpensTheHomePageOnlyAsAWebAddress) {
  Start();
  struct {
    const char* homePage;
    bool opened;
  } cases[] = {{"http://www.example.com/", true}, {"https://example.com/signs?x=1", true}, {"", false},
               {"file:///etc/passwd", false},     {"calc.exe", false},                    {"/bin/sh", false},
               {"javascript:alert(1)", false},    {"http://", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.homePage);
    opened_.clear();
    form_->BLogClearClick();
    form_->Settings.HomePage = c.homePage;
    QTest::mouseClick(form_->Image1, Qt::LeftButton);
    EXPECT_EQ(opened_.size(), c.opened ? 1 : 0);
    if (!c.opened) {
      EXPECT_TRUE(Logged("not a web address"));
    }
  }
}

TEST_F(FormMainCommandsTest, TheHiddenStripShowsAndHidesTheOldConsole) {
  // The strip along the bottom of the exit panel is on screen beside the exit button, and a
  // click on it shows and hides the generation-3 console's menu item, which then opens it.
  Start();
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  QLabel* strip = form_->Label2;
  ASSERT_TRUE(strip->isVisible());
  EXPECT_EQ(strip->parentWidget(), form_->PanelEdit);
  EXPECT_EQ(form_->BitBtnPClose->parentWidget(), form_->PanelEdit);
  const QRect onScreen(strip->mapTo(form_.get(), QPoint(0, 0)), strip->size());
  EXPECT_TRUE(form_->rect().contains(onScreen));
  EXPECT_GT(strip->width() * strip->height(), 0);
  const QPoint middle = strip->rect().center();
  EXPECT_EQ(form_->childAt(strip->mapTo(form_.get(), middle)), strip);  // nothing lies over it
  QAction* ent = form_->MenuItem("NEnt");
  EXPECT_FALSE(ent->isVisible());
  QTest::mouseClick(strip, Qt::LeftButton, {}, middle);
  EXPECT_TRUE(ent->isVisible());
  dialogs_.clear();
  Choose("NEnt");
  EXPECT_EQ(dialogs_, QStringList{"TFormEntSet"});
  QTest::mouseClick(strip, Qt::LeftButton, {}, middle);
  EXPECT_FALSE(ent->isVisible());
  // Locked with the exit panel (the preview, the board view), the strip does nothing.
  form_->PanelEdit->setEnabled(false);
  QTest::mouseClick(strip, Qt::LeftButton, {}, middle);
  EXPECT_FALSE(ent->isVisible());
}

TEST_F(FormMainCommandsTest, AddingAListThatIsEmptyOrCancelledChangesNothing) {
  Start();
  form_->ScheduleState().ScheduleSaved = true;
  form_->AddListDialogHook = [] { return QString(); };
  Choose("mmAddOpen");
  EXPECT_TRUE(form_->ScheduleState().ScheduleSaved);
  WriteFile("Data/Playlist/empty.pla", {});
  form_->AddListDialogHook = [this] { return PathOf("Data/Playlist/empty.pla"); };
  form_->sbAddOpen->click();
  EXPECT_TRUE(form_->ScheduleState().ScheduleSaved);
  EXPECT_TRUE(Logged("empty.pla"));
}

// ---- board selector ----------------------------------------------------------------------------------

TEST_F(FormMainCommandsTest, GroupsComeFirstAndCompareRightTrimmed) {
  WriteSignList({Sign("A", "Lobby"), Sign("B", "Lobby "), Sign("C", "lobby")});
  Start();
  EXPECT_EQ(SignEntries(), (QStringList{"Lobby", "lobby", "A", "B", "C"}));
  EXPECT_EQ(form_->CountSignGroups(), 2);
  form_->cbSign->setCurrentIndex(1);
  EXPECT_EQ(form_->SelectedSignIndex(), 2);
  form_->cbSign->setCurrentIndex(3);
  EXPECT_EQ(form_->SelectedSignIndex(), 1);
}

TEST_F(FormMainCommandsTest, ChoosingASignTakesItsBoardSize) {
  WriteSignList({Sign("A", "G1", "03010"), Sign("B", "G2", "ab0cd"), Sign("C", "G3", "02006")});
  Start();
  form_->show();
  ChooseSignEntry(3);  // sign A
  EXPECT_EQ(form_->Settings.Board.ModuleHeight, 3);
  EXPECT_EQ(form_->Settings.Board.ModuleWidth, 10);
  EXPECT_EQ(form_->Settings.SignList.LastSignBoardName, "A");
  EXPECT_EQ(form_->PanelBoard->size(), QSize(10 * 16 * 2, 3 * 16 * 2));
  ChooseSignEntry(4);  // letters: 2 x 6
  EXPECT_EQ(form_->Settings.Board.ModuleHeight, 2);
  EXPECT_EQ(form_->Settings.Board.ModuleWidth, 6);
  EXPECT_EQ(form_->ScheduleState().PreviewStopIndex, 0);
}

TEST_F(FormMainCommandsTest, AnEmptyLastScheduleChangesNothingButTheName) {
  WriteSignList({Sign("A", "G1", "03010", "a.pla")});
  WriteFile("Data/Playlist/a.pla", {});
  Start();
  form_->Settings.Board.ModuleWidth = 7;
  ChooseSignEntry(1);
  EXPECT_EQ(form_->Settings.SignList.LastSignBoardName, "A");
  EXPECT_EQ(form_->Settings.Board.ModuleWidth, 7);
}

TEST_F(FormMainCommandsTest, ThreeGroupsAndFiveSigns) {
  WriteSignList({Sign("S1", "G1"), Sign("S2", "G2"), Sign("S3", "G3"), Sign("S4", "G1"), Sign("S5", "G2")});
  Start();
  EXPECT_EQ(form_->CountSignGroups(), 3);
  form_->cbSign->setCurrentIndex(4);
  EXPECT_EQ(form_->SelectedSignIndex(), 1);
  form_->cbSign->setCurrentIndex(-1);
  EXPECT_EQ(form_->SelectedSignIndex(), -1);
  form_->Settings.Board.ModuleWidth = 7;
  form_->cbSignClick();  // no entry chosen: the working board stays
  EXPECT_EQ(form_->Settings.Board.ModuleWidth, 7);
}

// cbSign shows the workbench's target; the operator's pick in it is the target's choice and runs
// it, and a window's Choose of the target runs it alike. Showing a selection runs nothing.
TEST_F(FormMainCommandsTest, TheSignComboShowsTheTargetAndChoosesIt) {
  WriteSignList({Sign("A", "G1", "03010"), Sign("B", "G2", "02006")});
  Start();
  form_->show();
  TTargetSelection& target = form_->Bench().Target;
  EXPECT_EQ(SignEntries(), target.Entries());
  EXPECT_EQ(SignEntries(), (QStringList{"G1", "G2", "A", "B"}));
  form_->Settings.Board.ModuleWidth = 7;
  target.Select(2);
  EXPECT_EQ(form_->cbSign->currentText(), "A");
  EXPECT_EQ(form_->Settings.Board.ModuleWidth, 7);

  form_->cbSign->setFocus();
  QTest::keyClick(form_->cbSign, Qt::Key_Down);  // the operator picks B
  EXPECT_EQ(target.Index(), 3);
  EXPECT_EQ(target.Text(), "B");
  EXPECT_EQ(form_->Settings.Board.ModuleWidth, 6);
  EXPECT_EQ(form_->Settings.SignList.LastSignBoardName, "B");

  target.Choose(2);  // a window's choice of sign A
  EXPECT_EQ(form_->cbSign->currentText(), "A");
  EXPECT_EQ(form_->Settings.Board.ModuleHeight, 3);
  EXPECT_EQ(form_->Settings.Board.ModuleWidth, 10);
  EXPECT_EQ(form_->Settings.SignList.LastSignBoardName, "A");
}

TEST_F(FormMainCommandsTest, TheBoardChosenLastIsChosenAgainAtStart) {
  WriteSignList({Sign("G1", "G1"), Sign("S2", "G1")});
  WriteFile("Vantoric.ini", "[Main]\r\nLastSignBoardName=S2\r\n");
  Start();
  EXPECT_EQ(form_->cbSign->currentIndex(), 2);
  // A sign named like a group: after a drop-down the group entry, which comes first, is chosen.
  form_->cbSign->setCurrentIndex(1);
  form_->cbSignDropDown();
  EXPECT_EQ(form_->cbSign->currentIndex(), 0);
}

TEST_F(FormMainCommandsTest, TheAddressSelectorSetsTheBoardAddress) {
  Start();
  form_->cbKELMAddressClick(15);
  EXPECT_EQ(form_->Settings.Link.KelmAddress, 15);
  EXPECT_EQ(form_->Link().settings.KelmAddress, 15);
  form_->cbKELMAddressClick(-1);
  EXPECT_EQ(form_->Settings.Link.KelmAddress, -1);
}

// ---- the areas wired in -----------------------------------------------------------------------------

// The start reads the sign list (a new install's default file written) but makes no window for
// it: the sign list command makes it, with its commands on its buttons, and keeps it.
TEST_F(FormMainCommandsTest, TheSignListIsReadAtStartAndItsWindowIsMadeWhenFirstOpened) {
  Start();
  ASSERT_TRUE(form_->SignListRead());
  EXPECT_TRUE(QFile::exists(PathOf("Sys/Default.ssf")));
  EXPECT_EQ(form_->Bench().Signs.Count(), 1);
  EXPECT_EQ(form_->findChild<TFormUserSet*>(), nullptr);

  Choose("NSignMulti");
  EXPECT_EQ(dialogs_, QStringList{"TFormUserSet"});
  TFormUserSet* window = form_->findChild<TFormUserSet*>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(&form_->SignListWindow(), window);
  ASSERT_NE(form_->SignListCommands(), nullptr);
  EXPECT_TRUE(bool(window->hooks.connectionTest));
  EXPECT_TRUE(bool(window->hooks.closing));
  EXPECT_EQ(window->SignCount(), 1);
  EXPECT_EQ(window->UserGrid->rowCount(), 1);

  // Opened again, the same window, with its buttons shown.
  window->btnAdd->hide();
  Choose("NSignMulti");
  EXPECT_EQ(dialogs_, (QStringList{"TFormUserSet", "TFormUserSet"}));
  EXPECT_EQ(form_->findChildren<TFormUserSet*>().size(), 1);
  EXPECT_FALSE(window->btnAdd->isHidden());
}

TEST_F(FormMainCommandsTest, ClosingTheSignListChoosesABoard) {
  WriteSignList({Sign("S1", "G1", "04012")});
  Start();
  form_->cbSign->setCurrentIndex(-1);
  form_->SignListWindow().btnCancel->click();
  EXPECT_EQ(form_->cbSign->currentIndex(), 0);
  EXPECT_EQ(form_->Settings.Board.ModuleHeight, 4);
  EXPECT_EQ(form_->Settings.Board.ModuleWidth, 12);
}

TLanSearchAddition FoundBoards() {
  TLanSearchAddition addition;
  for (int i = 0; i < 2; ++i) {
    TLanSearchBoard b;
    b.ipAddress = QString("127.0.0.%1").arg(20 + i);
    b.port = 5000 + i;
    b.name = QString("Hall%1").arg(i);
    b.longForm = true;
    b.operationMode = TLanOperationMode::Server;
    addition.boards.push_back(b);
  }
  addition.chosenIndex = 1;
  addition.chosen = addition.boards[1];
  return addition;
}

TEST_F(FormMainCommandsTest, FoundBoardsReachTheSignListInSignListMode) {
  WriteSignList({Sign("S1", "G1")});
  Start();
  ASSERT_EQ(form_->SignListWindow().SignCount(), 1);
  EXPECT_TRUE(form_->AddFoundBoards(FoundBoards()));
  EXPECT_EQ(form_->SignListWindow().SignCount(), 3);  // the two found, the one not found kept
  EXPECT_TRUE(SignEntries().contains("20-Hall0"));
  EXPECT_TRUE(SignEntries().contains("21-Hall1"));
}

TEST_F(FormMainCommandsTest, AFoundBoardBecomesTheSingleBoardsAddress) {
  WriteFile("Vantoric.ini", "[Main]\r\nComKind=1\r\nIPAddress=127.0.0.5\r\n");
  Start();
  EXPECT_TRUE(form_->AddFoundBoards(FoundBoards()));
  EXPECT_EQ(form_->Settings.Link.IPAddress, "127.0.0.21");
  EXPECT_EQ(form_->Link().settings.IPAddress, "127.0.0.21");
  EXPECT_EQ(form_->SignListWindow().SignCount(), 1);
}

TEST_F(FormMainCommandsTest, TheLanSearchWindowWorksOnTheMainSettings) {
  WriteFile("Vantoric.ini", "[Main]\r\nIPPort=5123\r\nSRC_PORT=0\r\n");
  Start();
  form_->Settings.SRC_PORT = 0;
  form_->Display.DirectIPAddress[0] = "127.0.0.9";
  QString directPort, firstAddress;
  onDialog_ = [&](QDialog& dialog) {
    auto& lan = static_cast<TFormKELMNet&>(dialog);
    directPort = lan.eDirectPort->text();
    firstAddress = lan.cbDirectIPAddr->itemText(0);
    EXPECT_EQ(form_->KELMNetForm, &lan);
    lan.eDirectPort->setText("6001");
    lan.reject();  // closing stores the direct-address history
    return 0;
  };
  Choose("mmLANSetting");
  EXPECT_EQ(directPort, "5123");
  EXPECT_EQ(firstAddress, "127.0.0.9");
  EXPECT_EQ(form_->Settings.Link.IPPort, 6001);
  EXPECT_EQ(ReadFile("Sys/DirectIPData.dat").size(), 1000);
  EXPECT_EQ(ReadFile("Sys/DirectIPData.dat").left(9), "127.0.0.9");
}

TEST_F(FormMainCommandsTest, TheTransferWindowsWorkOnTheSettings) {
  Start();
  form_->Settings.Transfer.FontIndex[1] = 6;
  form_->Settings.Transfer.FontCheck[2] = false;
  onDialog_ = [&](QDialog& dialog) {
    auto& font = static_cast<TFormFont&>(dialog);
    EXPECT_EQ(form_->FontForm, &font);
    EXPECT_EQ(font.cbFontKind[1]->currentIndex(), 6);
    font.cbFontKind[1]->setCurrentIndex(5);
    font.BitBtnOkClick();
    return 1;
  };
  Choose("mmFont");
  EXPECT_EQ(form_->Settings.Transfer.FontIndex[1], 5);
  EXPECT_EQ(form_->FontForm, nullptr);
  // The firmware window takes the last image as the settings hold it and stores a typed one.
  WriteFile("Firmware/a.bin", QByteArray(600, '\1'));
  form_->Settings.Transfer.LastFirmwarePathFile = PathOf("Firmware/none.bin");
  onDialog_ = [&](QDialog& dialog) {
    auto& firmware = static_cast<TFormFirmware&>(dialog);
    EXPECT_EQ(firmware.ePath->text(), PathOf("Firmware/none.bin"));
    firmware.ePath->setText(PathOf("Firmware/a.bin"));
    firmware.BitBtnOkClick();
    return 1;
  };
  Choose("mmFirmwreUpdate");
  EXPECT_EQ(form_->Settings.Transfer.LastFirmwarePathFile, PathOf("Firmware/a.bin"));
}

// The windows hold the settings' sections, not copies: what they change is in the settings while
// they are still open (a timer's send in the meantime reads the same values).
TEST_F(FormMainCommandsTest, TheTransferWindowsChangeTheSettingsWhileOpen) {
  Start();
  QByteArray image(3000, '\0');
  image[515] = 12;
  image.replace(516, 17, QByteArray("KELM-H V6.60 ").leftJustified(17, '\0'));
  WriteFile("Firmware/b.bin", image);
  WriteFile("Data/Playlist/Back.bgp", QByteArray(14, '\0'));
  form_->Settings.Schedule.BackgroundListPath = PathOf("Data/Playlist/Back.bgp");
  QString chosen = PathOf("Firmware/b.bin");
  form_->OpenFileHook = [&](const TOpenFileRequest&) { return chosen; };
  onDialog_ = [&](QDialog& dialog) {
    auto& firmware = static_cast<TFormFirmware&>(dialog);
    firmware.show();
    QTest::mouseClick(firmware.FileOpen, Qt::LeftButton, {}, firmware.FileOpen->rect().center());
    EXPECT_EQ(form_->Settings.Transfer.LastFirmwarePathFile, PathOf("Firmware/b.bin"));
    return 0;
  };
  Choose("mmFirmwreUpdate");
  // The list window sends the schedule's background list and stores a new choice there.
  chosen = PathOf("Data/Playlist/Other.bgp");
  onDialog_ = [&](QDialog& dialog) {
    auto& lists = static_cast<TFormKELMImage&>(dialog);
    lists.show();
    EXPECT_EQ(lists.eBlockImg->text(), PathOf("Data/Playlist/Back.bgp"));
    QTest::mouseClick(lists.sbBIPath, Qt::LeftButton, {}, lists.sbBIPath->rect().center());
    EXPECT_EQ(form_->Settings.Schedule.BackgroundListPath, chosen);
    return 0;
  };
  Choose("mmKELMImage");
  EXPECT_EQ(form_->Settings.Schedule.BackgroundListPath, chosen);
}

// The communication log opened again later shows the lines logged since its first opening wrote
// today's file (automatic saving off), and follows the lines logged while it is open.
TEST_F(FormMainCommandsTest, TheLogWindowShowsTheWholeLogAndFollowsIt) {
  Start();
  ASSERT_FALSE(form_->Settings.LogAutoSave);
  form_->WriteLog("", "before the first opening");
  QString shown;
  onDialog_ = [&shown](QDialog& dialog) {
    shown = dynamic_cast<TFormLog&>(dialog).RichEditLog->toPlainText();
    return 0;
  };
  Choose("NLogFile");
  EXPECT_TRUE(shown.contains("before the first opening"));

  form_->WriteLog("", "after the first opening");
  QString whileOpen;
  onDialog_ = [this, &shown, &whileOpen](QDialog& dialog) {
    auto& log = dynamic_cast<TFormLog&>(dialog);
    shown = log.RichEditLog->toPlainText();
    form_->WriteLog("", "while it is open");
    whileOpen = log.RichEditLog->toPlainText();
    return 0;
  };
  Choose("NSchShow");
  EXPECT_TRUE(shown.contains("before the first opening"));
  EXPECT_TRUE(shown.contains("after the first opening")) << shown.toStdString();
  EXPECT_TRUE(whileOpen.endsWith("while it is open\n")) << whileOpen.toStdString();
  EXPECT_EQ(whileOpen.count("after the first opening"), 1);

  form_->WriteLog("", "once it closed");  // nothing follows a closed window
  EXPECT_TRUE(Logged("once it closed"));
}

// The log window's Open Log button shows Qt's file dialog: Korean in the Korean program, English
// in the English one, and it follows a change of language.
TEST_F(FormMainCommandsTest, QtsOwnFileDialogSpeaksTheProgramsLanguage) {
  WriteFile("Vantoric.ini", "[Main]\r\nLang=korea\r\n");
  Start();
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  auto openLogFileDialog = [this] {
    QStringList texts;
    onDialog_ = [&texts](QDialog& dialog) {
      auto* log = qobject_cast<TFormLog*>(&dialog);
      EXPECT_NE(log, nullptr);
      if (!log) return 0;
      dialog.show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      texts = FileDialogTextsOnceShown([log] { QTest::mouseClick(log->btnLogOpen, Qt::LeftButton); });
      return 0;
    };
    Choose("NLogFile");
    onDialog_ = nullptr;
    return texts;
  };
  const QStringList korean = openLogFileDialog();
  ASSERT_EQ(korean.size(), 4);
  for (const QString& text : korean) EXPECT_TRUE(HasHangul(text)) << text.toStdString();

  answers_ = {mrNo};
  ASSERT_TRUE(form_->ChangeLanguage("english"));
  EXPECT_EQ(openLogFileDialog(), (QStringList{"Look in:", "File &name:", "Files of type:", "Cancel"}));
}

TEST_F(FormMainCommandsTest, ALanguageChangeAsksFirstAndRenamesTheSignListWindow) {
  Start();
  form_->StringGrid->SetRowCount(2);
  PutFirstItem("a.bmp");
  form_->ScheduleState().ScheduleSaved = false;
  answers_ = {mrCancel};
  EXPECT_FALSE(form_->ChangeLanguage("korea"));
  EXPECT_EQ(boxes_.size(), 1u);
  EXPECT_NE(form_->Settings.LanguageName, "korea");

  answers_ = {mrYes};  // Save As opens for the unnamed list and is cancelled: the list stays
  EXPECT_FALSE(form_->ChangeLanguage("korea"));
  EXPECT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(saveDialogs_.size(), 1u);
  EXPECT_NE(form_->Settings.LanguageName, "korea");
  EXPECT_EQ(form_->StringGrid->Cells(1, 1), "a.bmp");

  answers_ = {mrNo};
  ASSERT_TRUE(form_->ChangeLanguage("korea"));
  EXPECT_EQ(form_->SignListWindow().btnOpen->text(), T("FormUserSetbtnOpen"));
  EXPECT_TRUE(form_->SignListWindow().windowTitle().startsWith(T("FormUserSetCaption") + " - "));
  EXPECT_EQ(form_->BitBtnPClose->text(), T("PanelName3"));
  EXPECT_EQ(form_->sbLogClear->text(), T("BtnLogDelete"));
  EXPECT_EQ(form_->MenuItem("NPort")->text().trimmed(), T("MenuPort"));
}

TEST_F(FormMainCommandsTest, ABoardSizeChangeGoesOnlyPastASavedOrDiscardedSchedule) {
  const struct {
    const char* name;
    int answer;
    bool applied;
  } cases[] = {{"cancel", mrCancel, false}, {"yes but not saved", mrYes, false}, {"no", mrNo, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.clear();
    Start();
    form_->StringGrid->SetRowCount(2);
    PutFirstItem("a.bmp");
    form_->ScheduleState().ScheduleSaved = false;
    answers_ = {c.answer};
    EXPECT_EQ(form_->ApplyBoardSizeChange(), c.applied);
    EXPECT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(form_->StringGrid->Cells(1, 1) == "a.bmp", !c.applied);  // applying starts a new list
    form_.reset();
  }
}

TEST_F(FormMainCommandsTest, ExitInSignListModeSavesTheSignList) {
  WriteSignList({Sign("S1", "G1")});
  Start();
  form_->SignListWindow().btnAdd->click();
  ASSERT_EQ(form_->SignListWindow().SignCount(), 2);
  form_->ScheduleState().ScheduleSaved = true;
  answers_ = {mrYes};
  form_->BitBtnPCloseClick();
  EXPECT_EQ(ReadFile("Sys/Default.ssf").size(), 600);
}

// Exit in sign-list mode with a list the window cannot hold whole: 300 signs, or a part record
// alone. The exit's save writes back every byte the file held.
TEST_F(FormMainCommandsTest, ExitInSignListModeKeepsWhatTheListCannotHold) {
  struct TCase {
    const char* name;
    int signs;
    int partBytes;
  } const cases[] = {{"300 signs", 300, 0}, {"a part record alone", 0, 299}, {"257 signs and a part", 257, 40}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TSignRecord> signs;
    for (int n = 1; n <= c.signs; ++n) {
      signs.push_back(Sign("S" + QString::number(n), "G1"));
      SetFieldText(signs.back().BoardNumber, "00");  // the LAN link mode writes the address combo's 0
    }
    WriteSignList(signs);
    const QByteArray before = ReadFile("Sys/Default.ssf") + QByteArray(c.partBytes, 'p');
    WriteFile("Sys/Default.ssf", before);
    Start();
    if (c.signs > 256) {
      EXPECT_TRUE(Logged(QString("signs 257 to %1 are beyond the 256").arg(c.signs)));
    }
    if (c.partBytes > 0) {
      EXPECT_TRUE(Logged(QString("the last %1 bytes are no whole sign").arg(c.partBytes)));
    }
    form_->ScheduleState().ScheduleSaved = true;
    answers_ = {mrYes};
    form_->BitBtnPCloseClick();
    EXPECT_EQ(ReadFile("Sys/Default.ssf"), before);
    form_.reset();
  }
}

// Before any board has answered, the version bar writes the depth in two digits as a reply does.
TEST_F(FormMainCommandsTest, TheVersionBarStartsWithTheDepthInTwoDigits) {
  Start();
  EXPECT_TRUE(form_->pVerInfor->text().endsWith(", BPP:02Bit")) << form_->pVerInfor->text().toStdString();
}

TEST_F(FormMainCommandsTest, TheServerSocketIsTheBoardLinks) {
  WriteFile("Vantoric.ini", "[Main]\r\nReceiveData=2\r\nServerPort=0\r\n");
  Start();
  EXPECT_TRUE(form_->Link().ServerSocket1().IsListening());
  form_->ScheduleState().ScheduleSaved = true;
  answers_ = {mrYes};
  form_->BitBtnPCloseClick();
  EXPECT_FALSE(form_->Link().ServerSocket1().IsListening());
}

TEST_F(FormMainCommandsTest, TheBoardParameterBlockIsBuiltAtFirstStart) {
  WriteFile("Vantoric.ini", "[Main]\r\nModuleWidth=12\r\nModuleHeight=3\r\n");
  Start();
  EXPECT_EQ(ReadFile("Memory/Write/param000.set").size(), 510);
  const QByteArray stored = ReadFile("Memory/Write/param000.set");
  WriteFile("Vantoric.ini", "[Main]\r\nModuleWidth=5\r\n");
  form_.reset();
  Start();  // read back, not built again
  EXPECT_EQ(ReadFile("Memory/Write/param000.set"), stored);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(form_->Link().board.BoardParams.bytes.data()), 510), stored);
}

TEST_F(FormMainCommandsTest, DisplaySettingsAreReadByTheStartTimerAndSavedByKind) {
  WriteFile("Sys/TimeSetData.dat", QByteArray(100, '\x01'));
  Start();
  form_->BootTimerTimer();
  EXPECT_TRUE(Logged("TimeSetData.dat"));
  EXPECT_EQ(form_->Display.TimeSet.InfoSets[0].Lines[0].Font, 2);  // defaults, not the short file's bytes
  form_->Display.TimeSet.TimeType = 2;
  form_->SaveDisplaySettings(dkTimeSet);
  EXPECT_EQ(ReadFile("Sys/TimeSetData.dat"), QByteArray(100, '\x01')) << "the short file was replaced by the defaults";
  EXPECT_EQ(platform::TIniFile(PathOf("Vantoric.ini")).ReadInteger("TimeSet", "TimeType", 0), 2);
  form_->Display.TimeSet.InfoSets[0].Lines[0].Font = 3;
  form_->SaveDisplaySettings(dkTimeSet);
  EXPECT_EQ(ReadFile("Sys/TimeSetData.dat").size(), 276);
}

// A damaged console file is named in red at the start and left as it is by a save without a
// change; a side file that cannot be read (a FIFO in its place) is never replaced, and the log
// says so by its name.
TEST_F(FormMainCommandsTest, SideFilesDamagedOrUnreadableAreNamedAndKept) {
  QByteArray damaged(kProtocolDataSize, '\0');
  damaged[612] = '\x07';
  WriteFile("Sys/ProtocolData.dat", damaged);
  ASSERT_TRUE(MakeFifo(PathOf("Sys/MsgInforData.dat")));
  TFifoRescue rescue({PathOf("Sys/MsgInforData.dat")});
  Start();
  form_->BootTimerTimer();
  EXPECT_TRUE(Logged(QDir::toNativeSeparators(PathOf("Sys/ProtocolData.dat")) +
                        " is damaged (at byte 612): the defaults are used, and the file stays as it is"));
  EXPECT_EQ(form_->Display.Protocol.ConsoleMessages[0][0].Data, QString::fromUtf8("긴급문구01"));
  form_->SaveDisplaySettings(dkProtocol);
  EXPECT_EQ(ReadFile("Sys/ProtocolData.dat"), damaged);
  form_->Display.Protocol.ConsoleMessages[0][0].Data = "changed";
  form_->SaveDisplaySettings(dkProtocol);
  EXPECT_EQ(ReadFile("Sys/ProtocolData.dat"), ProtocolImage(form_->Display.Protocol.ConsoleMessages));

  form_->Display.MeasureInfos[0].Lines[0].X = 9;
  form_->SaveDisplaySettings(dkMsgInfo);
  EXPECT_TRUE(Logged(QDir::toNativeSeparators(PathOf("Sys/MsgInforData.dat")) +
                        " cannot be read, so it is not replaced: these display settings are not saved"));
  EXPECT_FALSE(QFileInfo(PathOf("Sys/MsgInforData.dat")).isFile());
  EXPECT_FALSE(rescue.Rescued()) << "a side file's reader waited for a writer to the FIFO";
}

// Side files whose bytes hold values no window's list holds (a MsgInforData.dat of 5,000 bytes
// 0xFF, a TimeSetData.dat whose clock type is 9, a ProtocolData.dat whose font size is 40): each
// is named in red at the start with the byte where the damage begins, its defaults are shown,
// and a save without a change (the window closed as it was) writes nothing back; the file is
// replaced once its settings change. (Such files once loaded without a word and a save wrote the
// garbage back.)
TEST_F(FormMainCommandsTest, SideFilesHoldingValuesNoListHoldsAreNamedAndKept) {
  const QByteArray msgInfor(5000, '\xFF');
  QByteArray timeSet(kTimeSetDataSize, '\0');
  timeSet[1] = 9;
  QByteArray protocol(kProtocolDataSize, '\0');
  protocol[459 + 7] = 40;  // the font size of a console slot
  WriteFile("Sys/MsgInforData.dat", msgInfor);
  WriteFile("Sys/TimeSetData.dat", timeSet);
  WriteFile("Sys/ProtocolData.dat", protocol);
  WriteFile("Vantoric.ini", "[Main]\r\nLang=english\r\n");
  Start();
  form_->BootTimerTimer();
  const struct {
    const char* file;
    int at;
    quint8 kind;
    QByteArray bytes;
  } files[] = {{"Sys/MsgInforData.dat", 0, dkMsgInfo, msgInfor},
               {"Sys/TimeSetData.dat", 1, dkTimeSet, timeSet},
               {"Sys/ProtocolData.dat", 459 + 7, dkProtocol, protocol}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    const QString line = QDir::toNativeSeparators(PathOf(f.file)) +
                         QString(" is damaged (at byte %1): the defaults are used, and the file stays as it is").arg(f.at);
    EXPECT_TRUE(LoggedInRed(line)) << LogLines().join('|').toStdString();
  }
  TDisplaySettings defaults;
  ::LoadDisplaySettings(TDisplaySettingsFiles{PathOf("none.ini"), PathOf("none")}, defaults);
  EXPECT_EQ(MsgInforImage(form_->Display.MeasureInfos), MsgInforImage(defaults.MeasureInfos));
  EXPECT_EQ(TimeSetImage(form_->Display.TimeSet.InfoSets), TimeSetImage(defaults.TimeSet.InfoSets));
  EXPECT_EQ(ProtocolImage(form_->Display.Protocol.ConsoleMessages), ProtocolImage(defaults.Protocol.ConsoleMessages));

  for (const auto& f : files) form_->SaveDisplaySettings(f.kind);
  for (const auto& f : files) EXPECT_EQ(ReadFile(f.file), f.bytes) << f.file << ": a save without a change wrote it";

  form_->Display.MeasureInfos[1].Lines[0].X = 12;
  form_->Display.TimeSet.InfoSets[0].Lines[0].Font = 3;
  form_->Display.Protocol.ConsoleMessages[0][0].Data = "changed";
  for (const auto& f : files) form_->SaveDisplaySettings(f.kind);
  EXPECT_EQ(ReadFile("Sys/MsgInforData.dat"), MsgInforImage(form_->Display.MeasureInfos));
  EXPECT_EQ(ReadFile("Sys/TimeSetData.dat"), TimeSetImage(form_->Display.TimeSet.InfoSets));
  EXPECT_EQ(ReadFile("Sys/ProtocolData.dat"), ProtocolImage(form_->Display.Protocol.ConsoleMessages));
  EXPECT_EQ(ReadFile("Sys/MsgInforData.dat").size(), kMsgInforDataSize);

  // Loaded again, the files the program wrote are whole: nothing is named.
  form_.reset();
  Start();
  form_->BootTimerTimer();
  EXPECT_FALSE(Logged("is damaged")) << LogLines().join('|').toStdString();
  EXPECT_EQ(form_->Display.MeasureInfos[1].Lines[0].X, 12);
}

}  // namespace

namespace {

// The main window with every menu dropped down beside it, as one picture. With
// VT_SCREENSHOT_DIR set (run under Xvfb) the picture is written there to be looked at.
// The button bar at the widths an operator gives the window, in both languages and with either
// selector: nothing sits over anything else, and the captions fit their buttons.
TEST_F(FormMainCommandsTest, TheButtonBarKeepsItsControlsApartAtEveryWidth) {
  const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR");
  for (bool signList : {false, true}) {
    if (signList) WriteSignList({Sign("S1", "G1")});
    for (const char* language : {"english", "korea"}) {
      Start();
      answers_ = {mrNo};
      ASSERT_TRUE(form_->ChangeLanguage(language));
      form_->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
      QComboBox* selector = signList ? form_->cbSign : form_->cbKELMAddress;
      ASSERT_FALSE(selector->isHidden());
      for (int width : {700, 750, 780, 1000}) {
        SCOPED_TRACE(QString("%1, %2 px, %3").arg(language).arg(width).arg(signList ? "sign list" : "one board").toStdString());
        form_->resize(width, form_->height());
        QTRY_COMPARE(form_->pnMainButton->width(), form_->width());
        const QRect clock = form_->Label25->geometry();
        // The time shows from 750 pixels (780 beside the wider sign selector), the date too at 1000.
        if (width >= (signList ? 780 : 750)) {
          EXPECT_FALSE(form_->Label25->text().isEmpty());
        }
        if (width >= 1000) {
          EXPECT_TRUE(form_->Label25->text().contains('-'));
        }
        if (!form_->Label25->text().isEmpty()) {
          EXPECT_FALSE(clock.intersects(selector->geometry()));
        }
        int right = 0;
        for (QPushButton* b : form_->pnMainButton->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
          if (b->isHidden()) continue;
          EXPECT_FALSE(clock.intersects(b->geometry())) << b->objectName().toStdString();
          if (b == form_->BitBtnPClose) continue;
          EXPECT_LE(right, b->x()) << b->objectName().toStdString();  // left to right, closed up
          right = b->geometry().right() + 1;
        }
        const QRect exit(form_->BitBtnPClose->mapTo(form_->pnMainButton, QPoint(0, 0)), form_->BitBtnPClose->size());
        EXPECT_FALSE(exit.intersects(selector->geometry()));
        EXPECT_FALSE(clock.intersects(exit));
        EXPECT_GE(form_->BitBtnPClose->width(), form_->BitBtnPClose->sizeHint().width());
        EXPECT_GE(form_->sbLogClear->width(), form_->sbLogClear->sizeHint().width());
        if (!folder.isEmpty())
          form_->grab().save(QString("%1/mainwindow-%2-%3%4.png")
                                 .arg(QString::fromLocal8Bit(folder), language)
                                 .arg(width)
                                 .arg(signList ? "-signlist" : ""));
      }
      form_->hide();
    }
  }
}

// A menu title whose menu a click elsewhere closed shows no raised frame once the mouse is not
// over it. Under a window manager the title never hears that the mouse left it: the X server
// tells the main window that the pointer left it while the menu held the pointer and came back
// when it let go, so Qt still has the title under the mouse after the mouse moved on (Qt's own
// test events do not take that road; the test leaves the title as that road leaves it). The
// title asks where the mouse is once its menu has gone. VT_SCREENSHOT_DIR, under Xvfb: the
// toolbar after every menu closed, in both languages.
TEST_F(FormMainCommandsTest, AMenuTitleDropsItsFrameOnceItsMenuClosed) {
  for (const QString& language : {QString("english"), QString("korea")}) {
    SCOPED_TRACE(language.toStdString());
    WriteFile("Vantoric.ini", "[Main]\r\nLang=" + language.toUtf8() + "\r\n");
    Start();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    QWidget* elsewhere = form_->RichEditLog->viewport();
    const QPoint away = elsewhere->rect().center();
    for (QToolButton* title : {form_->NFile, form_->NEdit, form_->NOption, form_->NFormat, form_->NShow,
                               form_->NSchedule, form_->NOnline, form_->NQuality}) {
      SCOPED_TRACE(title->objectName().toStdString());
      bool shown = false;
      // Once the menu is up, a click on the log below closes it, as the operator's does.
      const auto closing = QObject::connect(title->menu(), &QMenu::aboutToShow, title->menu(), [&] {
        QTimer::singleShot(0, title->menu(), [&] {
          shown = title->menu()->isVisible();
          QTest::mouseClick(title->menu(), Qt::LeftButton, {}, title->menu()->mapFromGlobal(elsewhere->mapToGlobal(away)));
          if (title->menu()->isVisible()) title->menu()->hide();  // never left open
          title->setAttribute(Qt::WA_UnderMouse, true);  // what the X server's road leaves
        });
      });
      QCursor::setPos(elsewhere->mapToGlobal(away));
      QTest::mouseMove(title, title->rect().center());
      QTest::mouseClick(title, Qt::LeftButton, {}, title->rect().center());  // the menu runs until the click
      QObject::disconnect(closing);
      QCursor::setPos(elsewhere->mapToGlobal(away));
      QCoreApplication::processEvents();
      EXPECT_TRUE(shown);
      EXPECT_FALSE(title->isDown());
      EXPECT_FALSE(title->underMouse());
    }
    SaveScreenshot(*form_->ToolbarMain, "menutitles-" + language);
    form_.reset();
  }
}

TEST_F(FormMainCommandsTest, ScreenshotOfTheWindowAndItsMenus) {
  Start();
  form_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  QList<QPixmap> menus;
  for (QToolButton* button : {form_->NFile, form_->NEdit, form_->NOption, form_->NFormat, form_->NShow,
                              form_->NSchedule, form_->NOnline, form_->NQuality}) {
    QMenu* menu = button->menu();
    ASSERT_NE(menu, nullptr);
    menu->adjustSize();
    menu->ensurePolished();
    menus << menu->grab();
  }
  const QPixmap window = form_->grab();
  int width = window.width(), height = window.height(), menuWidth = 0, menuHeight = 0;
  for (const QPixmap& m : menus) {
    menuWidth += m.width() + 8;
    menuHeight = qMax(menuHeight, m.height());
  }
  QPixmap sheet(qMax(width, menuWidth), height + menuHeight + 8);
  sheet.fill(Qt::darkGray);
  QPainter painter(&sheet);
  painter.drawPixmap(0, 0, window);
  int left = 0;
  for (const QPixmap& m : menus) {
    painter.drawPixmap(left, height + 8, m);
    left += m.width() + 8;
  }
  painter.end();
  EXPECT_FALSE(window.isNull());
  const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    EXPECT_TRUE(sheet.save(QString::fromLocal8Bit(folder) + "/mainwindow-menus.png"));
  }
}

}  // namespace
