// The set-up hub as an operator uses it: what creation shows in each mode, the address combo, the
// lock, the direct commands against simulated boards over loopback TCP, the windows and rows its
// buttons open, what closing stores, and screenshots in Korean and English.
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTime>

#include "WindowTestSupport.h"
#include "control/ui/FormTotSetup.h"

namespace {

// Command bytes as the simulated boards receive them: power carries 01 for on and 00 for off,
// kClock sets a board's clock and kReadClock asks for it.
constexpr uint8_t kPower = 0x41, kClock = 0x47, kReadClock = 0x66;

// Plays the main window for the hub: each callback handed over by Hub() records its call in a
// member, and the tests compare those records after pressing buttons. Values the hub stores
// (pauses, ticks, paths) land in members too.
class TotSetupTest : public TControlWindowTest {
 protected:
  void SetUp() override {
    TControlWindowTest::SetUp();
    options_.playlistFolder = PathOf("Data/Playlist");
    // Sixteen entries, "KELM 00" to "KELM 15", so that an entry's index equals the number in its
    // text.
    for (int i = 0; i < 16; ++i) options_.addressEntries << QString("KELM %1").arg(i, 2, 10, QChar('0'));
    options_.clockRead = 1;
    stored_.kelmType = 1;
  }

  // The context is filled by position, so the order here must follow the declaration of
  // TTotSetupContext and of its nested groups.
  TTotSetupContext Hub() {
    TTotSetupContext c{Context(),
                       host_,
                       {brightness_, power_, temperature_, mac_},
                       {scheduleFilePath_, lastTotSchName_, delay1_, delay2_, checks_},
                       {options_.playlistFolder, options_.addressEntries, options_.clockRead, options_.showAddress,
                        options_.infoTexts, options_.showMacKey, options_.showDelayKey},
                       [this](const QString& row) {
                         // Records the main window row asked for; the true returned tells the hub
                         // that the row ran.
                         rows_ << row;
                         return true;
                       },
                       [this](const QString& row, QDialog* window) { opened_.push_back({row, window != nullptr}); },
                       [this] { ++saves_; },
                       [this](int index) {
                         // One choice has two effects, on the link settings and on the main
                         // window's combo, and each is kept apart so a test can check both.
                         link_.settings.KelmAddress = index;
                         mainAddress_ = index;
                       },
                       [this](int index) { signEntries_.push_back(index); },
                       [this](const TSetupUploadRequest& r) {
                         // Stands for a whole upload: it locks through the request's own controls,
                         // samples the state and unlocks again. Both controls may be empty, so
                         // each is tested before the call.
                         requests_.push_back(r);
                         if (r.controls.disable) r.controls.disable();
                         // Locked means that the body is disabled while the window itself stays
                         // enabled; a null window_ counts as not locked.
                         lockedDuringUpload_ = window_ && !window_->Body()->isEnabled() && window_->isEnabled();
                         if (r.controls.enable) r.controls.enable();
                         return TUploadOutcome{};
                       },
                       [this](const QString& folder, const QString& file) {
                         // Folder and file are joined by a bar, so an empty file name still shows
                         // as a trailing "|".
                         chooserAsked_ << folder + "|" + file;
                         return chosenList_;
                       },
                       autoTransfer_};
    return c;
  }
  // The caller owns the hub; window_ keeps a plain pointer to the one opened last. It is set after
  // construction, so callbacks made by the constructor still see the earlier value.
  std::unique_ptr<TFormTotSetup> Open() {
    auto w = std::make_unique<TFormTotSetup>(Hub());
    window_ = w.get();
    return w;
  }

  TBrightnessSettings brightness_;
  TPowerTimeSettings power_;
  TTemperatureSettings temperature_;
  TMacSettings mac_;
  QString scheduleFilePath_, lastTotSchName_;
  int delay1_ = 1000, delay2_ = 2500;
  // Alternating ticks, so that a list shifted by one row or filled with one value fails the
  // comparison.
  bool checks_[kSetupCheckListSteps] = {true, false, true, false, true, false, true, false, true};
  // What the hub's options refer to.
  struct {
    QString playlistFolder;
    QStringList addressEntries;
    quint8 clockRead = 0;
    bool showAddress = false, infoTexts = true, showMacKey = false, showDelayKey = false;
  } options_;
  QStringList rows_;
  // The row's name, and whether a window came with it: true when one is opened, false when the hub
  // reports it gone.
  std::vector<std::pair<QString, bool>> opened_;
  int saves_ = 0;
  int mainAddress_ = -1;
  std::vector<int> signEntries_;
  std::vector<TSetupUploadRequest> requests_;
  bool lockedDuringUpload_ = false;
  QStringList chooserAsked_;
  QString chosenList_;
  std::function<void(TFormTotSetup&)> autoTransfer_;
  // Not owned, and not cleared when the hub returned by Open() is destroyed.
  TFormTotSetup* window_ = nullptr;
};

// What creation shows in each mode (the six sending buttons, the link and the board screen).
TEST_F(TotSetupTest, CreationShowsWhatTheModeAllows) {
  TBoardSim& sim = NewSim();
  const struct {
    const char* what;
    bool signList;
    int linkMode;
    int kelmType;
    // Expected visibility of each group of controls. The target combo and the board size button
    // exclude each other: the sign list shows the first, the other modes the second.
    bool power, portButtons, boardSize, temperature, firmware, advanced, target;
  } cases[] = {
      {"serial, single board", false, 0, 1, true, true, true, true, true, true, false},
      {"removable drive", false, 2, 1, false, false, true, false, false, true, false},
      {"HDMI", false, 3, 1, true, true, true, false, false, true, false},
      {"controller kind 0", false, 0, 0, true, true, true, true, true, false, false},
      {"sign list", true, 1, 1, true, true, false, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.signList) UseSigns({Sign("A", "G", sim.TcpPort())});
    else UseSingleBoard(sim);
    // Assigned after the set-up helpers and before Open(), because creation decides from these
    // values what to show.
    link_.settings.LinkMode = c.linkMode;
    stored_.kelmType = c.kelmType;
    auto w = Open();
    // The hub is never shown here, so isVisible() would be false for every control; isHidden()
    // tells whether the control itself was hidden.
    EXPECT_EQ(!w->BitBtnPowerLEDOn->isHidden(), c.power);
    EXPECT_EQ(!w->BKELMTime->isHidden(), c.power);
    EXPECT_EQ(!w->BPortCon->isHidden(), c.portButtons);
    EXPECT_EQ(!w->BKELMSize->isHidden(), c.boardSize);
    EXPECT_EQ(!w->BTemp->isHidden(), c.temperature);
    EXPECT_EQ(!w->BFirmwreUpdate->isHidden(), c.firmware);
    EXPECT_EQ(!w->TeGroupBox4->isHidden(), c.advanced);
    EXPECT_EQ(!w->CBDisplay->isHidden(), c.target);
    // With no language chosen the captions are the text keys themselves. On a removable drive the
    // send button becomes a copy button.
    EXPECT_EQ(w->BSchSend->text(), c.linkMode == 2 ? "MenuCopyUSBDrive" : "BtnSpeedButtonSchTransfer");
    // Hidden in every mode: the service key has to bring this button out.
    EXPECT_TRUE(w->BKELMMacSetting->isHidden());
  }
}

TEST_F(TotSetupTest, CreationTakesThePathTheTargetsAndTheAutomaticTransferChoices) {
  // The target combo lists groups before signs: G1, G2, A, B. That makes four entries, and index 3
  // is sign B.
  UseSigns({Sign("A", "G1", 1), Sign("B", "G2", 2, "x", ckTcpServer)});
  target_.Select(3);
  WriteFile("Data/Playlist/Last.pla", QByteArray(288, '\0'));
  // The stored folder does not matter: the file name alone is looked up in the playlist folder,
  // where Last.pla was just written.
  scheduleFilePath_ = "C:/old/Last.pla";
  delay1_ = 40000;  // above 32767: the edit shows the signed low 16 bits
  auto w = Open();
  EXPECT_EQ(w->eSchPath->text(), PathOf("Data/Playlist/Last.pla"));
  EXPECT_EQ(w->CBDisplay->count(), 4);
  EXPECT_EQ(w->CBDisplay->currentIndex(), 3);
  EXPECT_EQ(w->BPortCon->text(), "FormComportButton5");  // sign record 0 is a TCP client: "connect"
  // 40000 - 65536 = -25536.
  EXPECT_EQ(w->Edit5->text(), "-25536");
  EXPECT_EQ(w->Edit6->text(), "2500");
  for (int k = 0; k < kSetupCheckListSteps; ++k) EXPECT_EQ(w->StepChecked(k), checks_[k]) << k;
  EXPECT_EQ(w->CheckListBoxFile->item(0)->text(), "Firmware Upgrade");
  EXPECT_EQ(w->CheckListBoxFile->item(8)->text(), "FormEntSetcbEnt");
  // A path whose file is gone is not put in.
  scheduleFilePath_ = "Gone.pla";
  EXPECT_TRUE(Open()->eSchPath->text().isEmpty());
}

// Closing reads the controls back into the stored values: both pauses, the ticks and the chosen
// target. The hub has no way to discard them, as its Cancel button also ends with Accepted.
TEST_F(TotSetupTest, ClosingStoresWhatTheWindowShows) {
  UseSigns({Sign("A", "G", 1), Sign("B", "G", 2)});
  delay1_ = 40000;
  auto w = Open();
  w->Edit6->clear();  // not a number: the default
  w->CheckListBoxFile->item(1)->setCheckState(Qt::Checked);
  // The entries are G, A, B, so index 2 is sign B.
  w->CBDisplay->setCurrentIndex(2);
  w->show();
  Click(w->BitBtnCancel);
  // The pause is stored as the edit shows it, so 40000 comes back as -25536 although nobody typed
  // in the field.
  EXPECT_EQ(delay1_, -25536);
  EXPECT_EQ(delay2_, 2500);
  EXPECT_TRUE(checks_[1]);
  EXPECT_EQ(signEntries_, std::vector<int>{2});
  EXPECT_TRUE(copiedChoices_.empty());  // the entry only: its list is not opened
  EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(TotSetupTest, ChoosingAnAddressSetsKelmAddressAndTheMainCombo) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim, 0);
  options_.showAddress = true;
  auto w = Open();
  ASSERT_FALSE(w->cbKELM->isHidden());
  w->cbKELM->setCurrentIndex(3);
  // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user, so
  // the test emits it by hand.
  emit w->cbKELM->activated(3);
  EXPECT_EQ(w->cbKELM->currentText(), "KELM 03");
  EXPECT_EQ(link_.settings.KelmAddress, 3);
  EXPECT_EQ(mainAddress_, 3);
}

// EnableCommands sets a state and keeps no count: after two locks a single unlock is enough.
// Nested steps that each lock and unlock therefore end unlocked at the first unlock.
TEST_F(TotSetupTest, TheLockDoesNotCount) {
  auto w = Open();
  w->EnableCommands(false);
  EXPECT_FALSE(w->Body()->isEnabled());
  EXPECT_TRUE(w->isEnabled());  // the window itself: its progress window and boxes take clicks
  w->EnableCommands(false);
  w->EnableCommands(true);
  EXPECT_TRUE(w->Body()->isEnabled());
  // isEnabled() also takes the parents into account, so this proves that neither the body nor the
  // button itself is still off.
  for (QPushButton* b : {w->BitBtnPowerLEDOn, w->BitBtnPowerLEDOff, w->BitBtnSyncLED, w->BKELMTime, w->BSchSend,
                         w->BAutoSetup})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}

// ---- direct commands --------------------------------------------------------------------------

TEST_F(TotSetupTest, TheFirstGroupEntryReachesEverySignTheSecondOnlyItsGroup) {
  TBoardSim& a = NewSim();
  TBoardSim& b = NewSim();
  TBoardSim& c = NewSim();
  // The combo holds Hall, Yard, A, B, C. B is the one sign outside the first group, so its counts
  // tell "every sign" from "this group".
  UseSigns({Sign("A", "Hall", a.TcpPort()), Sign("B", "Yard", b.TcpPort()), Sign("C", "Hall", c.TcpPort())});
  auto w = Open();
  w->show();
  w->CBDisplay->setCurrentIndex(0);  // "Hall", the first group
  Click(w->BitBtnPowerLEDOn);
  // The first entry reaches B as well, although B belongs to "Yard".
  EXPECT_EQ((std::vector<int>{a.Received(kPower), b.Received(kPower), c.Received(kPower)}), (std::vector<int>{1, 1, 1}));
  w->CBDisplay->setCurrentIndex(1);  // "Yard"
  Click(w->BitBtnPowerLEDOff);
  // The counts add up over the test: only B received the second command.
  EXPECT_EQ((std::vector<int>{a.Received(kPower), b.Received(kPower), c.Received(kPower)}), (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(Requests(b, kPower), (QStringList{"01", "00"}));
  EXPECT_TRUE(w->Body()->isEnabled());
  // One reading of the clock: every board of the group gets the same record.
  w->CBDisplay->setCurrentIndex(0);
  Click(w->BitBtnSyncLED);
  // Checked before the comparisons, since three empty lists would be equal too.
  ASSERT_EQ(Requests(a, kClock).size(), 1);
  EXPECT_EQ(Requests(a, kClock), Requests(b, kClock));
  EXPECT_EQ(Requests(a, kClock), Requests(c, kClock));
}

TEST_F(TotSetupTest, APowerReplyAnnouncedSecondIsWaitedForAndJudged) {
  TBoardSim& sim = NewSim();
  // The text is command:result. The board answers the power command once, then sends a second
  // reply with result 4.
  ASSERT_TRUE(AnnounceSecondReply(sim.config, "0x41:4"));
  UseSigns({Sign("A", "G", sim.TcpPort())});
  target_.Select(1);  // the sign
  auto w = Open();
  w->show();
  Click(w->BitBtnPowerLEDOn);
  // The first reply gives one line of its own, and the announced one a further line in red because
  // its result is a failure. A hub that stopped at the first reply would miss the second line.
  ASSERT_EQ(LinesOf("A : ", "LogMessage07").size(), 1u);
  const auto second = LinesOf("A : ", "DVI LogMessage08");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].colour, clRed);
}

TEST_F(TotSetupTest, TheClockReadShowsTheBoardClockInLabel3) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  // Just this weekday has a text, so "Mon" in the label proves that weekday byte 1 was used to
  // look it up.
  services_.texts["FormOnOffTimecbDateItem1"] = "Mon";
  sim.SetHandler(kReadClock, [](TBoardSim&, const TSimRequest& r) {
    // Each byte shows its two hex digits as decimal ones: 26 03 09 is the date, 01 the weekday,
    // and 14 05 07 the time.
    return std::optional<TSimReply>(TSimReply{r.command, {0x26, 0x03, 0x09, 0x01, 0x14, 0x05, 0x07}});
  });
  auto w = Open();
  w->show();
  Click(w->BKELMTime);
  EXPECT_EQ(w->Label3->text(), "26-03-09 (Mon) 14:05:07");
  EXPECT_EQ(LinesOf("", "LogMessage52 LogMessage45OK]").size(), 1u);
}

// Until a board's clock is read the label shows the PC clock, its weekday named in the operator's
// language as the board's clock names it: "(수)" in a Korean hub, not the system's "(Wed)".
TEST_F(TotSetupTest, ThePcClockNamesItsWeekdayInTheOperatorsLanguage) {
  for (const char* language : {"korea", "english"}) {
    SCOPED_TRACE(language);
    UseLanguage(language);
    auto w = Open();
    const QString shown = w->Label3->text();
    // Qt reads a two-digit year as 19xx. Adding 100 years gives the present century, without which
    // the weekday computed below would be wrong.
    const QDate date = QDate::fromString(shown.left(8), "yy-MM-dd").addYears(100);
    ASSERT_TRUE(date.isValid()) << shown.toStdString();
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, matching the numbers of the text keys.
    const QString weekday = services_.UiText(QString("FormOnOffTimecbDateItem%1").arg(date.dayOfWeek()));
    // The date takes the first 8 characters; the 4 added to the name's length are two spaces and
    // two brackets.
    EXPECT_EQ(shown.mid(8, weekday.size() + 4), " (" + weekday + ") ") << shown.toStdString();
    EXPECT_TRUE(QTime::fromString(shown.right(8), "HH:mm:ss").isValid()) << shown.toStdString();
  }
}

// The handlers are called directly because the power and clock buttons are hidden in this mode.
// They must return before any log line, not just before sending.
TEST_F(TotSetupTest, InDriveModeTheDirectCommandsSendAndLogNothing) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  link_.settings.LinkMode = 2;
  auto w = Open();
  w->BitBtnPowerLEDOnClick();
  w->BitBtnPowerLEDOffClick();
  w->BitBtnSyncLEDClick();
  w->BKELMTimeClick();
  EXPECT_TRUE(sim.received.empty());
  EXPECT_TRUE(services_.log.empty());
}

TEST_F(TotSetupTest, ASignWithoutABoardNumberGetsTheBoxAndNothingIsSent) {
  TBoardSim& sim = NewSim();
  // The empty last argument leaves the sign without a board number, while its port is valid, so
  // the refusal cannot come from a failed connection.
  UseSigns({Sign("A", "G", sim.TcpPort(), "")});
  target_.Select(1);
  auto w = Open();
  w->show();
  Click(w->BitBtnPowerLEDOn);
  EXPECT_TRUE(sim.received.empty());
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_EQ(services_.boxes[0].message, "\r\nMessage33\r\n");
  // The refusal must release the lock too, or the hub would stay unusable after the box.
  EXPECT_TRUE(w->BitBtnPowerLEDOn->isEnabled());
}

// ---- the upload, the automatic transfer and the windows ----------------------------------------

TEST_F(TotSetupTest, TheUploadButtonHandsItsPathTargetAndLock) {
  UseSigns({Sign("A", "G", 1)});
  auto w = Open();
  w->show();
  chosenList_ = PathOf("Data/Playlist/Other.BGP");
  Click(w->SpeedButtonPath);
  // No list was chosen before, so the chooser is asked with the playlist folder and an empty file
  // name.
  EXPECT_EQ(chooserAsked_, QStringList{PathOf("Data/Playlist") + "|"});
  EXPECT_EQ(w->eSchPath->text(), chosenList_);
  // The choice is remembered at once, without waiting for the hub to close.
  EXPECT_EQ(lastTotSchName_, chosenList_);
  // The entries are G and A, so index 1 is the sign; the request carries both the index and the
  // text.
  w->CBDisplay->setCurrentIndex(1);
  Click(w->BSchSend);
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].listPath, chosenList_);
  EXPECT_EQ(requests_[0].choice.index, 1);
  EXPECT_EQ(requests_[0].choice.text, "A");
  EXPECT_EQ(requests_[0].progressParent, w.get());
  // Sampled inside the upload callback, since the body is enabled again by the time Click returns.
  EXPECT_TRUE(lockedDuringUpload_);
  EXPECT_TRUE(w->Body()->isEnabled());
}

TEST_F(TotSetupTest, TheAutomaticTransferRunsLocked) {
  bool locked = false;
  // Samples the lock while the transfer runs; the button that started it must be off as well, so
  // that it cannot be started twice.
  autoTransfer_ = [&](TFormTotSetup& hub) { locked = !hub.Body()->isEnabled() && !hub.BAutoSetup->isEnabled(); };
  auto wired = Open();
  wired->show();
  // The click keeps the ticks and pauses it runs with, whether or not the window is closed by its button.
  wired->Edit5->setText("abc");
  wired->Edit6->setText("700");
  wired->CheckListBoxFile->item(0)->setCheckState(Qt::Unchecked);
  wired->CheckListBoxFile->item(1)->setCheckState(Qt::Checked);
  // Changed after the hub was filled, so the 1000 expected below can come neither from this value
  // nor from one left untouched: it is the default for the unreadable "abc".
  delay1_ = 5;
  Click(wired->BAutoSetup);
  EXPECT_TRUE(locked);
  EXPECT_TRUE(wired->Body()->isEnabled());
  EXPECT_EQ(delay1_, 1000);
  EXPECT_EQ(delay2_, 700);
  EXPECT_FALSE(checks_[0]);
  EXPECT_TRUE(checks_[1]);
}

// Each handler takes one of two paths: the hub opens the window itself, or it asks the main window
// to run a row. The table fixes the path and the number of settings saves for each.
TEST_F(TotSetupTest, EveryButtonReachesItsWindowOrRow) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  auto w = Open();
  const struct {
    void (TFormTotSetup::*click)();
    const char* window;  // the window the hub opens itself, or nullptr
    const char* row;     // the main window's row it runs, or nullptr
    int saves;           // settings saves after it
  } cases[] = {
      {&TFormTotSetup::BKELMSizeClick, "TFormSignSeting", nullptr, 0},
      {&TFormTotSetup::BBrightClick, "TFormControl", nullptr, 1},
      {&TFormTotSetup::BPowerClick, "TFormOnOffTime", nullptr, 0},  // saved only after OK
      {&TFormTotSetup::BETCClick, "TFormEtcSetting", nullptr, 0},
      {&TFormTotSetup::BTempClick, "TFormTempSetup", nullptr, 0},
      {&TFormTotSetup::BLEDSetClick, "TFormLEDSet", nullptr, 0},
      {&TFormTotSetup::BComPortClick, nullptr, "NPort", 0},
      {&TFormTotSetup::BKELMMacSettingClick, nullptr, "BKELMMacSetting", 0},
      {&TFormTotSetup::BKELMLANSettingClick, nullptr, "BKELMLANSetting", 0},
      {&TFormTotSetup::BInforClick, nullptr, "NBoardTime", 0},
      {&TFormTotSetup::BMeasureClick, nullptr, "NMeasure", 0},
      {&TFormTotSetup::BEntClick, nullptr, "NProtocol", 0},
      {&TFormTotSetup::BKELMFontSendClick, nullptr, "mmFont", 0},
      {&TFormTotSetup::BFirmwreUpdateClick, nullptr, "mmFirmwreUpdate", 0},
      {&TFormTotSetup::BMenuSetupClick, nullptr, "mmMenuSetup", 0},
      {&TFormTotSetup::BImageSchSendClick, nullptr, "mmKELMImage", 0},
  };
  // One hub serves all cases, so the records are emptied before each call.
  for (const auto& c : cases) {
    host_.dialogs.clear();
    rows_.clear();
    opened_.clear();
    saves_ = 0;
    ((*w).*c.click)();
    SCOPED_TRACE(c.window ? c.window : c.row);
    if (c.window) {
      EXPECT_EQ(host_.dialogs, QStringList{c.window});
      // The main window gets a pointer while the dialog is open and a null one afterwards; without
      // the second call it would keep a pointer to a window that is gone.
      ASSERT_EQ(opened_.size(), 2u);  // known to the main window while open, then forgotten
      EXPECT_TRUE(opened_[0].second);
      EXPECT_FALSE(opened_[1].second);
      EXPECT_EQ(host_.dialogs.size(), 1);
    } else {
      EXPECT_EQ(rows_, QStringList{c.row});
      EXPECT_TRUE(host_.dialogs.isEmpty());
    }
    EXPECT_EQ(saves_, c.saves);
  }
  // The power times window's OK saves the settings.
  host_.onDialog = [](QDialog&) { return int(QDialog::Accepted); };
  saves_ = 0;
  w->BPowerClick();
  EXPECT_EQ(saves_, 1);
}

TEST_F(TotSetupTest, TheSignListButtonRunsTheSignListAndRefillsTheTarget) {
  UseSigns({Sign("A", "G", 1)});
  auto w = Open();
  // Changes the shared target list behind the hub's back: the combo was filled with G and A, and
  // has four entries once the row has returned.
  target_.SetEntries({"G", "H", "A", "B"}, target_.Index());  // the list changed while its window was open
  w->BComPortClick();
  // The same button runs "NPort" with a single board and "NSignMulti" in sign-list mode.
  EXPECT_EQ(rows_, QStringList{"NSignMulti"});
  EXPECT_EQ(w->CBDisplay->count(), 4);
}

TEST_F(TotSetupTest, TheServiceKeysShowTheMacButtonAndTheFirstPause) {
  options_.showMacKey = true;
  auto w = Open();
  // The toggle works because showMacKey was set before the hub was opened.
  w->ToggleMacAddressButton();
  EXPECT_FALSE(w->BKELMMacSetting->isHidden());
  w->ToggleFirstDelay();  // not allowed by the settings
  EXPECT_TRUE(w->Edit5->isHidden());
  options_.showDelayKey = true;
  // A second hub is opened because the setting is changed after the first one was created.
  auto w2 = Open();
  w2->ToggleFirstDelay();
  EXPECT_FALSE(w2->Edit5->isHidden());
  // The pause's label appears together with its edit.
  EXPECT_FALSE(w2->laFirst->isHidden());
}

TEST_F(TotSetupTest, TheOpenHubFollowsTheLanguageAndTheLinkSetUp) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim, 2);
  UseLanguage("english");
  auto w = Open();
  EXPECT_EQ(w->windowTitle(), "Menu Window");
  UseLanguage("korea");  // the other-settings window switched the language
  // The language switch alone leaves an open window as it is; ApplyTexts() renews its captions in
  // place, the rows of the check list included.
  w->ApplyTexts();
  EXPECT_EQ(w->BitBtnPowerLEDOn->text(), QString::fromUtf8("전원켜기"));
  EXPECT_EQ(w->CheckListBoxFile->item(7)->text(), QString::fromUtf8("일반문구"));
  // The console's link button changed the address and the link mode.
  link_.settings.KelmAddress = 5;
  link_.settings.LinkMode = 1;
  // Takes the address and the link mode from the settings again, so the combo moves from 2 to 5
  // and the port button gets the caption of the new mode.
  w->RefreshTargets();
  EXPECT_EQ(w->cbKELM->currentIndex(), 5);
  EXPECT_EQ(w->BPortCon->text(), QString::fromUtf8("접속하기"));
}

// Commands and results may be written in decimal or, after 0x, in hexadecimal: 65 is the same
// command as 0x41.
TEST(BoardSimOptionsTest, FailAndMuteTakeACommandByte) {
  TSimConfig config;
  EXPECT_TRUE(FailCommand(config, "0x91:0x40"));
  EXPECT_EQ(config.resultFor[0x91], 0x40);
  EXPECT_TRUE(FailCommand(config, "65:4"));
  EXPECT_EQ(config.resultFor[65], 4);
  EXPECT_TRUE(MuteCommand(config, "0x6B"));
  EXPECT_TRUE(config.muted.count(0x6B));
  // In turn: no result, a command above one byte, no number, and one part too many.
  for (const char* bad : {"0x91", "0x191:1", "x:1", "1:2:3"}) EXPECT_FALSE(FailCommand(config, bad)) << bad;
  EXPECT_FALSE(MuteCommand(config, "0x100"));
}

TEST_F(TotSetupTest, AMutedCommandIsNotAnsweredAFailedOneIsRefused) {
  TBoardSim& sim = NewSim();
  // A muted command is received but never answered, while a failed one is answered with the given
  // result. The hub has to report the two differently.
  ASSERT_TRUE(MuteCommand(sim.config, "0x66"));
  ASSERT_TRUE(FailCommand(sim.config, "0x41:0x40"));
  UseSingleBoard(sim);
  link_.settings.SvrCommErrMsg = false;
  auto w = Open();
  w->BKELMTimeClick();
  w->BitBtnPowerLEDOnClick();
  // The request did arrive, so the FAIL line below comes from the missing answer and not from a
  // send that never happened.
  EXPECT_EQ(sim.Received(kReadClock), 1);
  ASSERT_EQ(LinesOf("", "LogMessage52 LogMessage45FAIL]").size(), 1u);
  const auto refused = LinesOf("", "LogMessage08");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].colour, clRed);
}

// ---- screenshots --------------------------------------------------------------------------------

TEST_F(TotSetupTest, ScreenshotsOfTheHub) {
  TBoardSim& sim = NewSim();
  options_.showMacKey = options_.showDelayKey = true;
  options_.showAddress = true;
  for (const char* language : {"korea", "english"}) {
    // Chosen before Open(), which takes the captions for the picture.
    UseLanguage(language);
    const struct {
      const char* name;
      bool signList;
      int linkMode;
      bool serviceKeys;
    } shots[] = {{"single", false, 0, false},
                 {"signlist", true, 1, false},
                 {"usbmemory", false, 2, false},
                 {"servicekeys", false, 0, true}};
    for (const auto& s : shots) {
      SCOPED_TRACE(std::string(language) + " " + s.name);
      if (s.signList) {
        UseSigns({Sign(QString::fromUtf8("정문"), "G1", sim.TcpPort()), Sign("Gate", "G2", sim.TcpPort())});
      } else {
        UseSingleBoard(sim);
      }
      link_.settings.LinkMode = s.linkMode;
      auto w = Open();
      if (s.serviceKeys) {
        // Both keys take effect because the two options were allowed at the top of the test.
        w->ToggleMacAddressButton();
        w->ToggleFirstDelay();
      }
      // Names follow the pattern totsetup-single-korea, one picture for each pair of mode and
      // language.
      Shot(*w, QString("totsetup-%1-%2").arg(s.name, language));
    }
  }
}

}  // namespace
