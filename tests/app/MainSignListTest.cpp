// The sign list window as the main window opens it in sign-list mode: every opening shows the
// records in memory, which the commands and uploads walk, so what the operator did at an earlier
// opening is still there (before, each opening read the file again and dropped it, while the
// uploads went on with the edited records until then).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "BoardSim.h"
#include "MainWindowFixture.h"
#include "registry/ui/FormSignInput.h"
#include "registry/ui/FormUserSet.h"
#include "schedule/ScheduleCodes.h"
#include "schedule/ScheduleTestSupport.h"
#include "support/Screenshots.h"

namespace {

void Click(QWidget* control) {
  ASSERT_NE(control, nullptr);
  // A radio button takes the click on its mark; a push button anywhere.
  const QPoint at = qobject_cast<QRadioButton*>(control) ? QPoint(6, control->height() / 2) : control->rect().center();
  QTest::mouseClick(control, Qt::LeftButton, {}, at);
}

// The text of an edit box replaced as the operator types it.
void Retype(QLineEdit* box, const QString& text) {
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(box, text);
}

class MainSignListTest : public TMainWindowTest {
 protected:
  // KELM01, a serial sign on a port this machine does not have, in a LAN sign list.
  void WriteSerialSign() {
    TSignRecord sign = TestSign("KELM01", "G1");
    sign.ComKind = ckSerialPort;
    SetFieldText(sign.ComOrIp, "/dev/ttyVT-none");
    SetFieldText(sign.BaudOrPort, "115200");
    WriteSignList({sign});
  }
  void StartShown() {
    Start();
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }
  // Opens the sign list from the menu; step runs in it while it is shown, then Close is clicked.
  void WithSignList(const std::function<void(TFormUserSet&)>& step) {
    onDialog_ = [&](QDialog& dialog) {
      auto* list = qobject_cast<TFormUserSet*>(&dialog);
      if (!list) return 0;
      list->show();
      if (!QTest::qWaitForWindowExposed(list)) return 0;
      step(*list);
      Click(list->btnCancel);
      return 0;
    };
    Choose("NSignMulti");
    onDialog_ = nullptr;
  }
};

TEST_F(MainSignListTest, ARowDuplicatedAtOneOpeningIsThereAtTheNext) {
  WriteSerialSign();
  StartShown();
  WithSignList([](TFormUserSet& list) {
    ASSERT_EQ(list.UserGrid->rowCount(), 1);
    Click(list.btnDupe);
    EXPECT_EQ(list.UserGrid->rowCount(), 2);
  });
  EXPECT_FALSE(form_->SignListWindow().isVisible());
  int rowsShown = 0;
  WithSignList([&](TFormUserSet& list) { rowsShown = list.UserGrid->rowCount(); });
  EXPECT_EQ(rowsShown, 2);
  EXPECT_EQ(form_->SignListWindow().SignCount(), 2);
  EXPECT_EQ(ReadFile("Sys/Default.ssf").size(), kSignRecordSize);  // not saved, and not asked to be
  EXPECT_TRUE(boxes_.empty());
}

// The window made after the start knows the file the start read the list from: its Save writes
// that file without asking for a name, and its caption names it.
TEST_F(MainSignListTest, AListReadFromItsOwnFileIsSavedThereByAWindowMadeLater) {
  for (const char* language : {"english", "korea"}) {
    SCOPED_TRACE(language);
    WriteSerialSign();
    QFile::remove(PathOf("Sys/Mine.ssf"));
    ASSERT_TRUE(QFile::rename(PathOf("Sys/Default.ssf"), PathOf("Sys/Mine.ssf")));
    WriteFile("Vantoric.ini", QByteArray("[Main]\r\nLang=") + language + "\r\nLastMultiFile=Mine.ssf\r\n");
    StartShown();
    int asked = 0;
    form_->SignListWindow().hooks.chooseFile = [&](const TFileDialogArgs&) {
      ++asked;
      return QString();
    };
    WithSignList([&](TFormUserSet& list) {
      EXPECT_TRUE(list.windowTitle().endsWith(" - Mine.ssf")) << list.windowTitle().toStdString();
      SaveScreenshot(list, QString("signlist-made-later-") + language);
      Click(list.btnDupe);
      Click(list.btnSave);
    });
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(ReadFile("Sys/Mine.ssf").size(), 2 * kSignRecordSize);
    EXPECT_FALSE(QFile::exists(PathOf("Sys/Default.ssf")));
    form_.reset();
  }
}

// The road of the report: KELM01 made a TCP client at the simulator's address in the record
// editor, Close, the list opened again only for the colour depth, Close, the upload: it reaches
// the board at the edited address.
TEST_F(MainSignListTest, AnEditedAddressIsWhereTheUploadGoesAfterTheListOpenedAgain) {
  TBoardSim sim;
  ASSERT_TRUE(sim.ListenTcp());
  sim.config.specDepth = 24;
  WriteSerialSign();
  WriteFile("Vantoric.ini", "[USER]\r\nReplyPacket0_DelayTime=400\r\nSvrCommOpenDly=1500\r\n"
                            "[Main]\r\nProgramType=8\r\n");
  QImage picture(96, 32, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QDir().mkpath(PathOf("Data/Image"));
  ASSERT_TRUE(picture.save(PathOf("Data/Image/pic.bmp")));
  TScheduleItem item = MakeItem(1, kindGraphic, "pic.bmp");
  item.HoldTime = 4;
  WriteFile("Data/Playlist/Test.pla", ScheduleFileBytes({item}));
  StartShown();
  form_->BootTimerTimer();  // the start's timed step, now rather than among the steps below
  openChoice_ = PathOf("Data/Playlist/Test.pla");
  Choose("mmOpen");
  ASSERT_TRUE(Logged("Test.pla [OK]")) << LogLines().join("\n").toStdString();

  form_->SignListWindow().hooks.runDialog = [&](QDialog& dialog) {
    auto* editor = qobject_cast<TFormSignInput*>(&dialog);
    if (!editor) return 0;
    editor->show();
    if (!QTest::qWaitForWindowExposed(editor)) return 0;
    Click(editor->rbLAN);
    Retype(editor->Edit2, "127.0.0.1");
    Retype(editor->Edit3, QString::number(sim.TcpPort()));
    Click(editor->BApply);
    Click(editor->BCancel);
    return 0;
  };
  WithSignList([](TFormUserSet& list) { Click(list.btnModify); });
  ASSERT_EQ(form_->SignListWindow().SignRecords()[0].ComKind, ckTcpClient);

  WithSignList([](TFormUserSet& list) {
    EXPECT_EQ(list.UserGrid->item(0, 5)->text().toStdString(), "127.0.0.1");
    list.cbProgramType->setFocus();
    QTest::keyClick(list.cbProgramType, Qt::Key_Down);  // 8BPP to 24BPP
  });
  ASSERT_EQ(form_->Settings.Board.ProgramType, 24);

  Press(form_->SpeedButtonSchTransfer);
  EXPECT_TRUE(sim.files.count("pic.img")) << LogLines().join("\n").toStdString();
  EXPECT_TRUE(Logged(T("RegistryWalkSummary").arg("").arg(1).arg(1)));
  EXPECT_FALSE(Logged("/dev/ttyVT-none"));
}

}  // namespace
