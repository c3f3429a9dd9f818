/*
 * Works the menu set-up dialog through its widgets and checks that the settings block, the values
 * written beside it and the bytes of Sys/Default.msf agree. The earlier tests build the dialog
 * alone over the fixture's own variables; the last two open it from the main window's menu and
 * press its buttons inside the onDialog_ callback. The file and the block have to be prepared
 * before the dialog is made, because it already shows them once constructed.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "MainWindowFixture.h"
#include "app/FormMenuSetup.h"
#include "app/StringGrid.h"
#include "link/BoardLink.h"
#include "support/TestServices.h"

namespace {

class FormMenuSetupTest : public TMainWindowTest {
 protected:
  // The target points at the fixture's members, so a store or an Apply shows up directly in
  // block_, multiComm_, comKind_ and applied_. The returned dialog must not outlive the test that
  // made it.
  std::unique_ptr<TFormMenuSetup> Dialog() {
    QDir().mkpath(PathOf("Sys"));
    TMenuSetupTarget target;
    target.block = &block_;
    target.multiComm = &multiComm_;
    target.comKind = &comKind_;
    target.filePath = PathOf("Sys/Default.msf");
    target.applyToMainWindow = [this] { ++applied_; };
    return std::make_unique<TFormMenuSetup>(services_, target);
  }
  // Goes by the block's byte positions, skipping bytes that have no check box. The names are
  // sorted so that a comparison does not depend on the order of the bytes.
  static QStringList Checked(const TFormMenuSetup& d) {
    QStringList names;
    for (int b = 0; b < TMenuSetupBlock::kSize; ++b)
      if (QCheckBox* c = d.CheckBoxOfByte(b); c && c->isChecked()) names << c->objectName();
    names.sort();
    return names;
  }
  static QStringList Sorted(QStringList l) {
    l.sort();
    return l;
  }

  TTestServices services_;
  TMenuSetupBlock block_;
  int multiComm_ = 0;
  quint8 comKind_ = 0;
  // Counts the calls of the apply callback, so a test can tell one Apply from none or two.
  int applied_ = 0;
};

// Without a file the full preset shows, and the link mode and the single or multi choice are the
// ones in force (USB memory and HDMI have a single board only); Apply keeps them.
TEST_F(FormMenuSetupTest, WithoutAFileTheFullPresetShowsWithTheLinkModeInForce) {
  // The first two columns go in, the rest must come out. In the USB row sign list mode 1 goes in,
  // but the single board button shows and 0 is stored, in the block and in multiComm_ alike.
  struct TCase {
    quint8 linkMode, signListMode;
    const char* linkButton;
    const char* boardButton;
    quint8 storedSignListMode;
    quint8 comKind;
  } const cases[] = {
      {0, 0, "rbSerial", "rbSingle", 0, 0},
      {1, 1, "rbLAN", "rbMulti", 1, 1},
      {2, 1, "rbUSB", "rbSingle", 0, 1},
      {3, 0, "rbHDMI", "rbSingle", 0, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.linkButton);
    // The previous pass's Apply saved this file. Left in place, it would be loaded and the case
    // would no longer test the start without a file.
    QFile::remove(PathOf("Sys/Default.msf"));
    QFile::remove(PathOf("Sys/Default.~msf"));
    block_ = TMenuSetupBlock::Defaults();
    block_.LinkMode = c.linkMode;
    block_.SignListMode = c.signListMode;
    auto d = Dialog();
    EXPECT_TRUE(d->rbAll->isChecked());
    QStringList checked;
    // Collected in link, then board order, so the comparison also proves that exactly one button
    // of each group is checked.
    for (QRadioButton* r : {d->rbSerial, d->rbLAN, d->rbUSB, d->rbHDMI, d->rbSingle, d->rbMulti})
      if (r->isChecked()) checked << r->objectName();
    EXPECT_EQ(checked, (QStringList{c.linkButton, c.boardButton}));
    // Fails just when the box is checked and disabled at once; the other three combinations pass.
    EXPECT_FALSE(d->cbProtocolV5Icon->isChecked() && !d->cbProtocolV5Icon->isEnabled());
    EXPECT_EQ(d->cbInfor->currentIndex(), 3);
    EXPECT_EQ(d->ePreview->text(), "200%");
    EXPECT_EQ(d->ePreviewText->text(), "100%");
    EXPECT_EQ(d->ePreviewContens->text(), "200%");
    applied_ = 0;
    d->BApply->click();
    EXPECT_EQ(block_.LinkMode, c.linkMode);
    EXPECT_EQ(block_.SignListMode, c.storedSignListMode);
    EXPECT_EQ(block_.DisplayKind, 0);
    EXPECT_EQ(block_.InforCount, 3);
    EXPECT_EQ(multiComm_, c.storedSignListMode);
    EXPECT_EQ(comKind_, c.comKind);
    EXPECT_EQ(applied_, 1);
    // The file is the bare block, with nothing before or after its 31 bytes.
    EXPECT_EQ(ReadFile("Sys/Default.msf"), block_.ToBytes());
    EXPECT_EQ(ReadFile("Sys/Default.msf").size(), 31);
  }
}

// The preset is clicked first and the link mode second, so the lists show what the link leaves of
// the preset. Text image keeps cbShowAddress over serial, but over LAN the same preset loses it
// and the box is locked.
TEST_F(FormMenuSetupTest, PresetsAndLinkModeLocks) {
  struct {
    const char* name;
    // Member pointers let a row name its buttons before a dialog exists; each row gets a dialog of
    // its own.
    QRadioButton* TFormMenuSetup::*display;
    QRadioButton* TFormMenuSetup::*link;
    QStringList checked;
    QStringList locked;  // unchecked and disabled
    int infor;
    bool multiEnabled;
  } cases[] = {
      {"text image over serial", &TFormMenuSetup::rbTextImage, &TFormMenuSetup::rbSerial,
       {"cbGraphic", "cbETC", "cbFont", "cbFirmware", "cbTemp", "cbShowAddress", "cbProtocolV5", "cbProtocolV5Icon",
        "cbReadTime"},
       {"cbUSBRead", "cbUSBSave"}, 1, true},
      {"USB memory", &TFormMenuSetup::rbAll, &TFormMenuSetup::rbUSB,
       {"cbPlaylist", "cbUSBSave", "cbUSBRead", "cbGraphic", "cbLog", "cbBright", "cbPower", "cbETC", "cbBGSend",
        "cbFont", "cbProtocolV3", "cbMovie", "cbMessage", "cbDivEffect", "cbListAddIcon", "cbMenuIcon", "cbShowLog",
        "cbBGEffect"},
       {"cbProtocolV5", "cbProtocolV5Icon", "cbTemp", "cbFirmware", "cbShowAddress", "cbReadTime"}, 3, false},
      {"protocol over HDMI", &TFormMenuSetup::rbProtocol, &TFormMenuSetup::rbHDMI,
       {"cbMessage", "cbBGSend", "cbFont", "cbProtocolV3", "cbProtocolV5", "cbProtocolV5Icon", "cbShowLog", "cbETC",
        "cbBGEffect", "cbReadTime"},
       {"cbFirmware", "cbTemp", "cbShowAddress", "cbUSBRead", "cbUSBSave"}, 1, false},
      {"text image over LAN", &TFormMenuSetup::rbTextImage, &TFormMenuSetup::rbLAN,
       {"cbGraphic", "cbETC", "cbFont", "cbFirmware", "cbTemp", "cbProtocolV5", "cbProtocolV5Icon", "cbReadTime"},
       {"cbShowAddress", "cbUSBRead", "cbUSBSave"}, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = Dialog();
    ((*d).*c.display)->click();
    ((*d).*c.link)->click();
    EXPECT_EQ(Checked(*d), Sorted(c.checked));
    for (const QString& name : c.locked) {
      auto* box = d->findChild<QCheckBox*>(name);
      // Stops the test on a name that no check box bears, before the pointer is used.
      ASSERT_NE(box, nullptr);
      EXPECT_FALSE(box->isChecked()) << name.toStdString();
      EXPECT_FALSE(box->isEnabled()) << name.toStdString();
    }
    EXPECT_EQ(d->cbInfor->currentIndex(), c.infor);
    EXPECT_EQ(d->gbMuti->isEnabled(), c.multiEnabled);
    EXPECT_EQ(d->rbSingle->isEnabled(), c.multiEnabled);
    EXPECT_EQ(d->rbMulti->isEnabled(), c.multiEnabled);
    // With the board group locked the choice must have fallen to the single board, or a multi
    // choice could no longer be undone by hand.
    if (!c.multiEnabled) {
      EXPECT_TRUE(d->rbSingle->isChecked());
    }
    d->StoreMenuSetup();
    EXPECT_EQ(comKind_, ((*d).*c.link) == d->rbSerial ? 0 : 1);  // USB memory and HDMI use the TCP client kind
  }
}

// Both ends hold: a step up from 4 stays at 4 (400%) and a step down from 1 stays at 1 (100%).
TEST_F(FormMenuSetupTest, TheCountersRunFromOneToFour) {
  auto d = Dialog();
  d->UpDownPreviewCnt->setValue(4);
  d->UpDownPreviewCnt->stepUp();
  EXPECT_EQ(d->UpDownPreviewCnt->value(), 4);
  EXPECT_EQ(d->ePreview->text(), "400%");
  d->UpDownPreviewTextCnt->setValue(1);
  d->UpDownPreviewTextCnt->stepDown();
  EXPECT_EQ(d->ePreviewText->text(), "100%");
  // Nothing is set first here: the counter starts at 2, so one step stores 3.
  d->UpDownPreviewContensCnt->stepUp();
  d->StoreMenuSetup();
  EXPECT_EQ(block_.PreviewZoom, 4);
  EXPECT_EQ(block_.PreviewTextZoom, 1);
  EXPECT_EQ(block_.PreviewContentsZoom, 3);
}

TEST_F(FormMenuSetupTest, AStoredBlockIsShownAsItIs) {
  block_ = TMenuSetupBlock::Defaults();
  block_.PreviewTextZoom = 0;
  block_.LinkMode = 1;
  block_.SignListMode = 1;
  block_.DisplayKind = 2;
  block_.Graphic = 0;
  block_.InforCount = 2;
  WriteFile("Sys/Default.msf", block_.ToBytes());
  auto d = Dialog();
  EXPECT_TRUE(d->rbProtocol->isChecked());
  EXPECT_TRUE(d->rbLAN->isChecked());
  EXPECT_TRUE(d->rbMulti->isChecked());
  EXPECT_FALSE(d->cbGraphic->isChecked());
  // The protocol preset leaves cbPlaylist unchecked, yet here it is checked beside rbProtocol.
  // Loading a display kind must therefore not run its preset over the stored bytes.
  EXPECT_TRUE(d->cbPlaylist->isChecked());
  EXPECT_EQ(d->cbInfor->currentIndex(), 2);
  EXPECT_EQ(d->ePreviewText->text(), "400%");  // 0 shows its default and becomes it
  EXPECT_EQ(block_.PreviewTextZoom, 4);
  // Every byte the dialog shows comes back when it stores.
  const QByteArray before = block_.ToBytes();
  // The bytes to compare were taken after the dialog opened, so the zoom that went from 0 to 4 is
  // already in them.
  d->StoreMenuSetup();
  EXPECT_EQ(block_.ToBytes(), before);
  EXPECT_EQ(multiComm_, 1);
}

TEST_F(FormMenuSetupTest, SavingKeepsTheOldFileAsItsBackup) {
  // The old file has the block's size and a recognisable filling, so it can be told from the older
  // backup, which it must replace. Just one generation is kept.
  WriteFile("Sys/Default.msf", QByteArray(31, '\x07'));
  WriteFile("Sys/Default.~msf", "old backup");
  auto d = Dialog();
  ASSERT_TRUE(d->BSaveClick());
  EXPECT_EQ(ReadFile("Sys/Default.~msf"), QByteArray(31, '\x07'));
  EXPECT_EQ(ReadFile("Sys/Default.msf"), block_.ToBytes());
}

// ---- applied through the main window ------------------------------------------------------------

TEST_F(FormMenuSetupTest, ApplyWithHdmiSetsTheLinkFontsAndAddress) {
  Start();
  for (const bool hdmi : {true, false}) {
    SCOPED_TRACE(hdmi);
    form_->Settings.Link.KelmAddress = 5;
    form_->Settings.Link.ComKind = 0;
    // The font checks start as the opposite of what is expected, so Apply has to change them in
    // both passes.
    for (bool& f : form_->Settings.Transfer.FontCheck) f = !hdmi;
    form_->BLogClearClick();
    // Set before Choose, which opens the dialog. The cast relies on the menu command opening this
    // very dialog type.
    onDialog_ = [&](QDialog& dialog) {
      auto& setup = static_cast<TFormMenuSetup&>(dialog);
      EXPECT_EQ(form_->MenuSetupForm, &setup);
      (hdmi ? setup.rbHDMI : setup.rbSerial)->click();
      setup.BApply->click();
      return 1;
    };
    Choose("mmMenuSetup");
    EXPECT_EQ(form_->Settings.Link.ComKind, hdmi ? 1 : 0);
    for (bool f : form_->Settings.Transfer.FontCheck) EXPECT_EQ(f, hdmi);
    // HDMI resets the address to 0, while serial leaves the 5 set above.
    EXPECT_EQ(form_->Settings.Link.KelmAddress, hdmi ? 0 : 5);
    EXPECT_EQ(form_->MenuSetup.LinkMode, hdmi ? 3 : 0);
    EXPECT_TRUE(LogLines().last().endsWith("\t " + T(hdmi ? "FormMenuSetupLabel23" : "FormComportrbSerial")));
    EXPECT_EQ(ReadFile("Sys/Default.msf"), form_->MenuSetup.ToBytes());
    // The new mode must reach the link in use as well as the stored block.
    EXPECT_EQ(form_->Link().settings.LinkMode, form_->MenuSetup.LinkMode);
  }
}

TEST_F(FormMenuSetupTest, ApplyAsksBeforeItReplacesAnUnsavedSchedule) {
  // Cancel keeps the list; Yes on a list without a name opens Save As, and a cancelled Save As
  // keeps the list as well.
  const struct {
    const char* name;
    int answer;
    // How many Save As dialogs the answer must lead to.
    size_t saveDialogs;
  } cases[] = {{"cancel", mrCancel, 0}, {"yes, Save As cancelled", mrYes, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes_.clear();
    saveDialogs_.clear();
    Start();
    form_->StringGrid->SetRowCount(2);
    PutFirstItem("a.bmp");
    // The unsaved mark on a list with an item is what makes Apply ask.
    form_->ScheduleState().ScheduleSaved = false;
    const QByteArray before = form_->MenuSetup.ToBytes();
    answers_ = {c.answer};
    onDialog_ = [&](QDialog& dialog) {
      auto& setup = static_cast<TFormMenuSetup&>(dialog);
      setup.rbUSB->click();
      setup.BApply->click();
      return 1;
    };
    Choose("mmMenuSetup");
    // An assertion, since the next line reads the first box.
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].buttonCount, 3);
    EXPECT_EQ(saveDialogs_.size(), c.saveDialogs);
    EXPECT_EQ(form_->MenuSetup.ToBytes(), before);  // nothing stored, nothing applied
    EXPECT_EQ(form_->StringGrid->Cells(1, 1), "a.bmp");
    EXPECT_FALSE(form_->ScheduleState().ScheduleSaved);
    // Each case starts a window of its own, so the list and settings of one do not reach the next.
    form_.reset();
  }
}

}  // namespace
