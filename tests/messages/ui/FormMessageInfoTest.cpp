// The measurement text window against simulated boards on 127.0.0.1: what it shows of the
// measurement fields, the one frame it sends to the single board, a sign or a group, what it
// stores, and its Korean picture.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUdpSocket>
#include <memory>

#include "BoardSim.h"
#include "BoardSimUpload.h"
#include "control/MeasureTextsSend.h"
#include "lang/KeyLists.h"
#include "lang/ProgramTexts.h"
#include "link/BoardLink.h"
#include "messages/MeasureTexts.h"
#include "messages/ui/FormMessageInfo.h"
#include "messages/ui/MessageInfoRows.h"
#include "appcore/CommandTable.h"
#include "platform/CodePage.h"
#include "registry/BoardCommandLoop.h"
#include "registry/BoardJob.h"
#include "appcore/ui/FormMessage.h"
#include "support/CaptionChecks.h"
#include "support/ProgramFolderTest.h"
#include "support/Screenshots.h"
#include "support/TestServices.h"

namespace {

// The fixture joins the window to a real link and to simulated boards. Tests set link_, signs_ and
// infos_ first, then build the window from Context, drive its widgets and look at three places:
// what the simulators received, what infos_ holds afterwards, and what services_ recorded as log
// lines and boxes.
class FormMessageInfoTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    QObject::connect(&target_, &TTargetSelection::chosen, [this] { mainIndex_.push_back(target_.Index()); });
    TLinkSettings& s = link_.settings;
    s.ReplyPacket0_DelayTime = 400;
    s.SvrCommOpenDly = 1000;
    s.SvrCommErrMsg = false;
    s.FlagPacketLogView = false;
    // All eight infos get values, whatever count a test later shows. Each text carries its
    // one-based info and line, so a misplaced record can be recognised: i = 1 and l = 2 gives
    // "T23".
    for (int i = 0; i < 8; ++i)
      for (int l = 0; l < 4; ++l) {
        TMeasureLine& line = infos_[size_t(i)].Lines[size_t(l)];
        line.FontSize = 1;
        line.X = i;
        line.Y = l;
        line.Color = 1;
        line.Data = QString("T%1%2").arg(i + 1).arg(l + 1);
      }
  }
  // Port 0 lets the system pick a free port, so tests read it back with TcpPort(). The simulators
  // are held by pointer, which keeps the returned references valid when later calls make sims_
  // grow; the group test holds four at once.
  TBoardSim& NewSim() {
    sims_.push_back(std::make_unique<TBoardSim>());
    EXPECT_TRUE(sims_.back()->ListenTcp(0));
    return *sims_.back();
  }
  void UseSingleBoard(TBoardSim& sim, int address = 1) {
    TLinkSettings& s = link_.settings;
    s.MultiComm = 0;
    s.ComKind = ckTcpClient;
    s.IPAddress = "127.0.0.1";
    s.IPPort = sim.TcpPort();
    s.KelmAddress = address;
  }
  // The board number is passed as text, so a test can also give one that is no number, such as
  // "xx". The record is a TCP sign; a test wanting another link changes ComKind afterwards.
  static TSignRecord Sign(const QString& name, const QString& group, int port, const QString& number) {
    TSignRecord r;
    SetFieldText(r.SignName, name);
    SetFieldText(r.GroupName, group);
    r.ComKind = ckTcpClient;
    SetFieldText(r.ComOrIp, "127.0.0.1");
    SetFieldText(r.BaudOrPort, QString::number(port));
    SetFieldText(r.BoardNumber, number);
    return r;
  }
  // Fills the same vector that send_ was constructed with, so the window's entries and the send
  // work from one list of signs.
  void UseSigns(const std::vector<TSignRecord>& records) {
    signs_ = records;
    link_.settings.MultiComm = 1;
  }
  // Call this after the link settings and the signs are set: the target entries and the drive mode
  // are worked out here, from link_ and signs_ as they stand at the call.
  TMessageInfoContext Context(int count) {
    // No entry chosen in the main window, so that taking the window's choice shows.
    target_.SetEntries(CommandTargetEntries(signs_), -1);
    return {services_, send_, link_.settings.MultiComm, DriveMode(link_), infos_, count, programType_, false, &target_};
  }
  // Clearing first keeps texts of the previous language from staying behind when a test loops over
  // languages. Without this call the captions appear as their keys, which several tests compare
  // against.
  void UseLanguage(const QString& language) {
    services_.texts.clear();
    const lang::TUiBranch branch = lang::BranchOfLanguage(language);
    for (const lang::TKeyRef& k : lang::LoaderKeys(branch))
      services_.texts.insert(QString::fromLatin1(k.entry).trimmed(), QString::fromUtf8(k.text));
    for (const lang::TTextRow& row : lang::ProgramTextRows())
      services_.texts.insert(QString::fromLatin1(row.key), lang::ProgramText(QString::fromLatin1(row.key), branch));
  }
  // The assertion leaves only this function, so after a click on a hidden widget the calling test
  // still runs on to its own checks.
  static void Click(QWidget* w) {
    ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
  }
  // Picks out the measurement frames in the order they arrived, so that other requests a board may
  // have received do not upset the counts.
  static std::vector<TSimRequest> Frames(const TBoardSim& sim) {
    std::vector<TSimRequest> out;
    for (const TSimRequest& r : sim.received)
      if (r.command == kMeasureTextsCommand) out.push_back(r);
    return out;
  }

  TTestServices services_;
  TBoardLink link_{services_};
  std::vector<TSignRecord> signs_;
  TMeasureInfos infos_{};
  int programType_ = 24;
  TTargetSelection target_;
  // Members are constructed in the order they are declared, so services_, link_, signs_ and
  // target_ have to stay above this one, which is built from them.
  TMeasureTextsSend send_{services_, link_, signs_, &target_};  // the send the window asks for
  std::vector<int> mainIndex_;  // the main window's target as each choice reached it
  std::vector<std::unique_ptr<TBoardSim>> sims_;
};

TEST_F(FormMessageInfoTest, ShowsTheInfosOfTheCountWithTheirValues) {
  // The values stand in the order font size, X, Y, colour, text. The trailing blanks of "abc   "
  // are there to be dropped when the text is shown.
  infos_[1].Lines[2] = {2, 7, 9, 3, "abc   "};
  infos_[0].Lines[0].Data = "123456789012";  // a stored text longer than the frame takes
  TFormMessageInfo window(Context(3));
  window.show();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(window.TntGroupBox[size_t(i)]->isVisible(), i < 3) << i;
  EXPECT_EQ(window.cbFontSize[1][2]->currentIndex(), 2);
  EXPECT_EQ(window.udX[1][2]->value(), 7);
  EXPECT_EQ(window.udY[1][2]->value(), 9);
  EXPECT_EQ(window.cbColor[1][2]->currentIndex(), 3);
  EXPECT_EQ(window.eData[1][2]->text(), "abc");
  EXPECT_EQ(window.eData[0][0]->text(), "123456789012");
  EXPECT_EQ(window.cbColor[0][0]->count(), 8);
  // The title is the info's one-based number followed by the caption's key, since no language is
  // loaded here.
  EXPECT_EQ(window.TntGroupBox[1]->title(), "2FormMessageInfocbInfo");
  EXPECT_FALSE(window.ComboBox1->isVisible());  // single-board mode
  EXPECT_EQ(window.BitBtnCancel->geometry().right(), window.TntGroupBox[2]->geometry().right());
  // Nothing was clicked: showing the infos is enough to mark them as selected. The mark matters
  // because the payload leaves out infos that are not selected.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(infos_[size_t(i)].Selected, 1);
}

TEST_F(FormMessageInfoTest, SendsOneFrameOfTheShownInfosToTheSingleBoard) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim, 3);
  infos_[0].Lines[0].Data = "123456789012";
  TFormMessageInfo window(Context(3));
  window.show();
  window.eData[2][3]->setText(QString::fromUtf8("습도"));
  window.cbColor[2][3]->setCurrentIndex(3);
  Click(window.btnCon);
  const std::vector<TSimRequest> frames = Frames(sim);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].address, 3);
  const QByteArray data(reinterpret_cast<const char*>(frames[0].data.data()), qsizetype(frames[0].data.size()));
  // Three infos of four lines at 14 bytes each: 3 x 4 x 14 = 168.
  ASSERT_EQ(data.size(), 168);
  // Font index 1 is sent as code 3, then X 0, Y 0, colour 1 and the first ten of the twelve
  // characters. The literal is split because \x01 would otherwise take the following digits into
  // its escape, and the length is given because the zero bytes would end the string early.
  EXPECT_EQ(data.mid(0, 14), QByteArray("\x03\x00\x00\x01" "1234567890", 14));
  // Info 3 starts at 2 x 56 = 112, its fourth line at 112 + 42 = 154, and the colour is the fourth
  // byte of a line, so this is byte 157. Colour index 3 goes out as code 7 for program type 24.
  EXPECT_EQ(data.mid(2 * 56 + 3 * 14 + 3, 1), QByteArray("\x07", 1));  // yellow on a full-colour board
  // Two Korean characters take four bytes, and six blanks fill the text up to ten.
  EXPECT_EQ(data.mid(2 * 56 + 3 * 14 + 4, 10), platform::UnicodeToAnsi(QString::fromUtf8("습도")) + "      ");
  EXPECT_EQ(sim.files[kSimMeasureTextsName], data);
  // The fields hold what was sent; the long stored text is kept whole.
  EXPECT_EQ(infos_[2].Lines[3].Data, QString::fromUtf8("습도"));
  EXPECT_EQ(infos_[2].Lines[3].Color, 3);
  EXPECT_EQ(infos_[0].Lines[0].Data, "123456789012");
  EXPECT_TRUE(services_.Logged("FormServerDataTimergKindItem3 LogMessage04"));
  EXPECT_TRUE(window.btnCon->isEnabled());
  EXPECT_TRUE(window.BitBtnCancel->isEnabled());
}

TEST_F(FormMessageInfoTest, AGroupGetsTheSameFrameAtEachSignsAddress) {
  TBoardSim &a = NewSim(), &b = NewSim(), &c = NewSim(), &other = NewSim();
  UseSigns({Sign("S1", "Hall", a.TcpPort(), "01"), Sign("S2", "Hall", b.TcpPort(), "02"),
            Sign("S3", "Hall", c.TcpPort(), "03"), Sign("S4", "Gate", other.TcpPort(), "04")});
  TFormMessageInfo window(Context(2));
  window.show();
  ASSERT_TRUE(window.ComboBox1->isVisible());
  window.ComboBox1->setCurrentIndex(window.ComboBox1->findText("Hall"));
  Click(window.btnCon);
  // The expected addresses run 1, 2, 3, which are the numbers in the signs' texts "01" to "03".
  int address = 1;
  for (TBoardSim* sim : {&a, &b, &c}) {
    const std::vector<TSimRequest> frames = Frames(*sim);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].address, address++);
    EXPECT_EQ(frames[0].data.size(), 112u);
  }
  EXPECT_TRUE(Frames(other).empty());
  EXPECT_FALSE(link_.LinkOpen(ckTcpClient));  // each link closed after its frame
  // Context left the main window without a choice, so exactly one recorded index shows that the
  // window handed its target over once.
  EXPECT_EQ(mainIndex_, std::vector<int>{window.ComboBox1->currentIndex()});
  int lines = 0;
  for (const TLoggedLine& l : services_.log)
    if (l.message.startsWith("FormServerDataTimergKindItem3 LogMessage04")) ++lines;
  EXPECT_EQ(lines, 3);
}

TEST_F(FormMessageInfoTest, ACancelEndsTheSendAndClosesTheLinkItOpened) {
  // The first sign's board answers while the operator cancels: the walk ends before the second
  // sign (on UDP), nothing is sent to it and no link of it stays open; the cancel is said.
  TBoardSim& first = NewSim();
  // The handler cancels and then still acknowledges, so the first sign's frame succeeds and the
  // cancel takes effect before the next sign.
  first.SetHandler(kMeasureTextsCommand, [this](TBoardSim& s, const TSimRequest& r) -> std::optional<TSimReply> {
    link_.CancelByOperator();
    return s.Ack(r);
  });
  TBoardSim second;
  ASSERT_TRUE(second.ListenUdp(0));
  // Binding to port 0 finds a free local port, and closing gives it back for the link to use as
  // its own. Binding the same port again at the end shows that no link still holds it.
  QUdpSocket probe;
  ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
  const quint16 localPort = probe.localPort();
  probe.close();
  link_.settings.Main_SRC_PORT = localPort;
  link_.settings.Main_DSP_PORT = second.UdpPort();
  TSignRecord udp = Sign("S2", "Hall", second.UdpPort(), "02");
  udp.ComKind = ckUdp;
  UseSigns({Sign("S1", "Hall", first.TcpPort(), "01"), udp});
  TFormMessageInfo window(Context(1));
  window.show();
  window.ComboBox1->setCurrentIndex(window.ComboBox1->findText("Hall"));
  Click(window.btnCon);
  EXPECT_EQ(Frames(first).size(), 1u);
  EXPECT_TRUE(Frames(second).empty());
  EXPECT_TRUE(services_.Logged("LogMessage05"));
  EXPECT_TRUE(probe.bind(QHostAddress::Any, localPort)) << "the UDP link is still open";
  EXPECT_TRUE(window.btnCon->isEnabled());
}

TEST_F(FormMessageInfoTest, ASignNotSetUpShowsTheBoxAndSendsNothing) {
  TBoardSim& sim = NewSim();
  UseSigns({Sign("S1", "Hall", sim.TcpPort(), "xx")});
  TFormMessageInfo window(Context(1));
  window.show();
  window.ComboBox1->setCurrentIndex(window.ComboBox1->findText("S1"));
  window.eData[0][0]->setText("new");
  Click(window.btnCon);
  ASSERT_EQ(services_.boxes.size(), 1u);
  EXPECT_TRUE(services_.boxes[0].message.contains("Message33"));
  EXPECT_TRUE(Frames(sim).empty());
  EXPECT_EQ(infos_[0].Lines[0].Data, "new");  // stored before the target was looked at
  EXPECT_TRUE(window.btnCon->isEnabled());
}

TEST_F(FormMessageInfoTest, TheRemovableDriveTakesNothingButTheValuesAreStored) {
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  // Set before Context, which takes the drive mode from the link; the button's caption already
  // depends on it when the window is constructed.
  link_.settings.LinkMode = 2;
  TFormMessageInfo window(Context(1));
  EXPECT_EQ(window.btnCon->text(), "BtnApply");
  window.show();
  window.udX[0][1]->setValue(42);
  Click(window.btnCon);
  EXPECT_TRUE(sim.received.empty());
  EXPECT_EQ(infos_[0].Lines[1].X, 42);
  ASSERT_EQ(services_.log.size(), 1u);
  EXPECT_EQ(services_.log[0].message, "FormServerDataTimergKindItem3 [USB Save OK]");
}

TEST_F(FormMessageInfoTest, NoInfosSayWhyAndSendNothing) {
  // With no measurement info set up the window says so and how to set one up, and Send tells it
  // again in a box and the log; nothing goes to the board.
  TBoardSim& sim = NewSim();
  UseSingleBoard(sim);
  const QString why = services_.UiText("MessagesMeasureNone");
  ASSERT_TRUE(why.contains("MeasFileCount"));
  for (const int count : {0, -1}) {
    SCOPED_TRACE(count);
    // The fixture lives through both passes, so the log and the boxes are emptied to let each pass
    // expect exactly one of each.
    services_.log.clear();
    services_.boxes.clear();
    TFormMessageInfo window(Context(count));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(window.laNoInfo->isVisible());
    EXPECT_EQ(window.laNoInfo->text(), why);
    for (QGroupBox* group : window.TntGroupBox) EXPECT_FALSE(group->isVisible());
    for (QLabel* label : window.laInfo) EXPECT_FALSE(label->isVisible());
    EXPECT_TRUE(window.rect().contains(window.laNoInfo->geometry()));
    EXPECT_FALSE(window.laNoInfo->geometry().intersects(window.btnCon->geometry()));
    Click(window.btnCon);
    ASSERT_EQ(services_.boxes.size(), 1u);
    EXPECT_TRUE(services_.boxes[0].message.contains(why));
    ASSERT_EQ(services_.log.size(), 1u);
    EXPECT_TRUE(services_.log[0].message.contains(why));
    EXPECT_EQ(services_.log[0].colour, clRed);
    EXPECT_TRUE(window.btnCon->isEnabled());
    EXPECT_TRUE(window.BitBtnCancel->isEnabled());
  }
  EXPECT_TRUE(sim.received.empty());
  // With an info the note is not there.
  TFormMessageInfo one(Context(1));
  one.show();
  EXPECT_FALSE(one.laNoInfo->isVisible());
}

// The box Send shows without infos holds one long line: it wraps inside the box, in both
// languages, and its button stays below it.
TEST_F(FormMessageInfoTest, TheSendBoxShowsItsWholeText) {
  for (const char* language : {"korea", "english"}) {
    SCOPED_TRACE(language);
    UseLanguage(language);
    services_.boxes.clear();
    TFormMessageInfo window(Context(0));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Click(window.btnCon);
    ASSERT_EQ(services_.boxes.size(), 1u);
    const TMessageBoxArgs& args = services_.boxes[0];
    // services_ only records the arguments of a box, so the real box is built from them here to
    // measure its layout.
    TFormMessage box(&window);
    box.Arrange(args, "Message Window", LayOutMessageBox(args.widthChars, args.extraLines, args.buttonCount));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    EXPECT_EQ(CutLabelLines(*box.laMessage), QStringList());
    EXPECT_GT(box.btnYes->y(), box.laMessage->geometry().bottom());
    EXPECT_TRUE(box.rect().contains(box.btnYes->geometry()));
    SaveScreenshot(box, QString("measure-send-box-") + language);
  }
}

TEST_F(FormMessageInfoTest, TheBoardChoiceAndTheButtonsStayInsideTheWindow) {
  // Few infos (or none) are narrower than the row under them: the row widens the window rather
  // than start left of it, in both languages.
  for (const char* language : {"korea", "english"})
    for (const int count : {0, 1, 3}) {
      SCOPED_TRACE(std::string(language) + " " + std::to_string(count));
      UseLanguage(language);
      // The sign is needed only to bring up the board choice and its label; nothing is sent, so
      // its port does not matter.
      UseSigns({Sign("S1", "Hall", 1, "01")});
      TFormMessageInfo window(Context(count));
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
      for (QWidget* w : std::initializer_list<QWidget*>{window.Label1, window.ComboBox1, window.btnCon, window.BitBtnCancel}) {
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_TRUE(window.rect().contains(w->geometry())) << w->objectName().toStdString();
      }
      // A label narrower than its size hint would cut its text even though it lies inside the
      // window.
      EXPECT_GE(window.Label1->width(), window.Label1->sizeHint().width());
    }
}

TEST_F(FormMessageInfoTest, TypingStopsAtTenBytesAndDeletingStillWorks) {
  // Twelve characters are over the limit for typing but are still shown whole. Backspace brings
  // them to eleven, and since that is still above ten, the typed "x" is refused.
  infos_[0].Lines[0].Data = "123456789012";
  TFormMessageInfo window(Context(1));
  window.show();
  QLineEdit* edit = window.eData[0][1];
  edit->clear();
  edit->setFocus();
  QTest::keyClicks(edit, "abcdefghijkl");
  EXPECT_EQ(edit->text(), "abcdefghij");
  QLineEdit* stored = window.eData[0][0];
  stored->setFocus();
  // Moves the cursor to the end without selecting, so that Backspace removes just the last
  // character.
  stored->end(false);
  QTest::keyClick(stored, Qt::Key_Backspace);
  EXPECT_EQ(stored->text(), "12345678901");
  QTest::keyClicks(stored, "x");
  EXPECT_EQ(stored->text(), "12345678901");
}

TEST_F(FormMessageInfoTest, TheMeasureRowSavesAfterTheWindowAndTheOthersDoNot) {
  TCommandTable table;
  QStringList saved, opened;
  TMessageInfoCommandContext c;
  c.window = [this] { return Context(1); };
  // The dialog is not run, only its name is noted, so the command returns at once.
  c.runDialog = [&](QDialog& d) {
    opened << d.objectName();
    return 0;
  };
  c.windowOpen = [&](QDialog* w) { opened << (w ? "open" : "closed"); };
  c.saveMeasureTexts = [&] { saved << "saved"; };
  InstallMessageInfoCommands(table, c);
  for (const char* row : {"NMeasure", "NFormSet", "NGolfData"}) table.Run(row);
  // Three rows run but one save is recorded, while each run opens the window and afterwards
  // reports it closed with a null pointer.
  EXPECT_EQ(saved, QStringList{"saved"});
  EXPECT_EQ(opened.count("TFormMessageInfo"), 3);
  EXPECT_EQ(opened.count("closed"), 3);
}

TEST_F(FormMessageInfoTest, Screenshot) {
  for (const char* language : {"korea", "english"})
    for (const int count : {3, 0}) {
      UseLanguage(language);
      UseSigns({Sign("S1", "Hall", 1, "01")});
      TFormMessageInfo window(Context(count));
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
      const QByteArray folder = qgetenv("VT_SCREENSHOT_DIR");
      // Without the folder only the saving is skipped; each language and count still has its
      // window built and exposed. With it, count 0 in Korean gives
      // "measurement-texts-korea-none.png".
      if (folder.isEmpty()) continue;
      const QString name = QString("/measurement-texts-%1%2.png").arg(language, count == 0 ? "-none" : "");
      EXPECT_TRUE(window.grab().save(QString::fromLocal8Bit(folder) + name));
    }
}

}  // namespace
