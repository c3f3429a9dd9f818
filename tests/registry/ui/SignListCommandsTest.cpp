// The sign list's board commands end to end: real frames over TCP on 127.0.0.1 to several
// simulated boards, one of them silent, one refusing, one with old firmware.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <memory>

#include "BoardSim.h"
#include "link/BoardLink.h"
#include "registry/BoardCommandLoop.h"
#include "registry/ui/FormUserSet.h"
#include "registry/ui/SignListCommands.h"
#include "registry/SignListFile.h"
#include "support/ProgramFolderTest.h"
#include "support/TestServices.h"

namespace {

enum class TSimKind { Good, Silent, Refusing, OldFirmware };

struct TSimBoard {
  QString name;
  TSimKind kind = TSimKind::Good;
  bool ticked = true;
  QString boardSize = "03012";
  std::unique_ptr<TBoardSim> sim;
};

}  // namespace

class SignListCommandsTest : public TProgramFolderTest {
 protected:
  void SetUp() override {
    TProgramFolderTest::SetUp();
    for (int i = 1; i <= 10; ++i) groups_ << "Group" + QString::number(i);
    link_.settings.MultiComm = 1;
    link_.settings.ReplyPacket0_DelayTime = 400;  // the silent board costs this much
    link_.settings.SvrCommOpenDly = 1000;
    link_.settings.SvrCommErrMsg = false;
    link_.settings.LinkMode = 1;
    board_.ProgramType = 8;
  }

  void AddBoard(const QString& name, TSimKind kind, bool ticked = true, const QString& size = "03012") {
    TSimBoard b;
    b.name = name;
    b.kind = kind;
    b.ticked = ticked;
    b.boardSize = size;
    b.sim = std::make_unique<TBoardSim>();
    ASSERT_TRUE(b.sim->ListenTcp(0));
    b.sim->config.specDepth = 8;
    if (kind == TSimKind::Silent) b.sim->config.silent = true;
    if (kind == TSimKind::Refusing) {
      // Every command is answered "not supported by the firmware".
      b.sim->config.resultCode = 0x20;
      auto refuse = [](TBoardSim&, const TSimRequest& r) { return std::optional<TSimReply>(TSimReply{r.command, {0x20}}); };
      b.sim->SetHandler(0x6B, refuse);
      b.sim->SetHandler(0x6F, refuse);
    }
    if (kind == TSimKind::OldFirmware) {
      b.sim->config.firmwareMajor = 0x04;
      b.sim->config.firmwareMinor = 0x90;
      b.sim->config.versionText = "KELM-H_02x12 V4.90\r2012-01-01";
    }
    boards_.push_back(std::move(b));
  }

  // The sign list of the boards, written where the window finds it, and the window with its commands.
  void OpenWindow() {
    std::vector<TSignRecord> records;
    for (const TSimBoard& b : boards_) {
      TSignRecord r;
      SetFieldText(r.SignName, b.name);
      SetFieldText(r.GroupName, "Group1");
      r.ComKind = ckTcpClient;
      SetFieldText(r.ComOrIp, "127.0.0.1");
      SetFieldText(r.BaudOrPort, QString::number(b.sim->TcpPort()));
      SetFieldText(r.BoardSize, b.boardSize);
      SetFieldText(r.BoardNumber, "01");
      SetFieldText(r.Notice, "KELM Board");
      records.push_back(r);
    }
    WriteFile("Sys/site.ssf", {});
    ASSERT_TRUE(WriteSignFile(PathOf("Sys/site.ssf"), records));
    settings_.SignFilePath = "site.ssf";
    window_ = std::make_unique<TFormUserSet>(services_, TSignListContext{settings_, link_.settings, board_}, signs_, groups_);
    for (size_t i = 0; i < boards_.size(); ++i) window_->SignRecords()[i].Selected = boards_[i].ticked ? 1 : 0;
    window_->cbProgramType->setCurrentIndex(2);  // 8 bits a pixel, as the boards report
    commands_ = std::make_unique<TSignListCommands>(services_, link_, *window_, board_, versionParts_);
    commands_->Attach();
  }

  TBoardSim& Sim(int i) { return *boards_[static_cast<size_t>(i)].sim; }
  // The data of the last request of a command that board i received.
  std::vector<uint8_t> Sent(int i, uint8_t command) {
    std::vector<uint8_t> data;
    for (const TSimRequest& r : Sim(i).received)
      if (r.command == command) data = r.data;
    return data;
  }
  const TSignRecord& Record(int i) { return window_->SignRecords()[static_cast<size_t>(i)]; }
  std::vector<TLoggedLine> LinesOf(const QString& name) {
    std::vector<TLoggedLine> lines;
    for (const TLoggedLine& l : services_.log)
      if (l.prefix == name + " : ") lines.push_back(l);
    return lines;
  }

  TTestServices services_;
  TBoardLink link_{services_};
  TSignListSettings settings_;
  TBoardGeometry board_{.ProgramType = 24};
  TSignList signs_;
  const QStringList versionParts_{"6", "7", "6", "0"};
  QStringList groups_;
  std::vector<TSimBoard> boards_;
  std::unique_ptr<TFormUserSet> window_;
  std::unique_ptr<TSignListCommands> commands_;
};

TEST_F(SignListCommandsTest, ConnectionTestWalksEveryTickedSign) {
  AddBoard("Good", TSimKind::Good);
  AddBoard("Silent", TSimKind::Silent);
  AddBoard("Refusing", TSimKind::Refusing);
  AddBoard("Unticked", TSimKind::Good, false);
  AddBoard("Last", TSimKind::Good);
  OpenWindow();
  window_->btnConnect->click();

  EXPECT_EQ(Sim(0).Received(0x6A), 1);
  ASSERT_FALSE(Sim(0).received.empty());
  const std::vector<uint8_t> expected = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(Sim(0).received.back().data, expected);
  EXPECT_EQ(Sim(1).Received(0x6A), 1);
  EXPECT_EQ(Sim(3).Received(0x6A), 0);  // not ticked: not addressed
  EXPECT_EQ(Sim(4).Received(0x6A), 1);  // the walk goes on after the failures

  EXPECT_EQ(Record(0).Connected, 1);
  EXPECT_EQ(Record(1).Connected, 0);
  EXPECT_EQ(Record(2).Connected, 0);
  EXPECT_EQ(Record(4).Connected, 1);
  EXPECT_EQ(window_->UserGrid->item(0, 4)->text(), "Connect");
  EXPECT_EQ(window_->UserGrid->item(1, 4)->text(), "DisConnect");

  auto good = LinesOf("Good");
  ASSERT_FALSE(good.empty());
  EXPECT_TRUE(good.back().message.startsWith("LogMessage66 LogMessage45OK]"));
  EXPECT_EQ(good.back().colour, clBlue);
  auto refused = LinesOf("Refusing");
  ASSERT_FALSE(refused.empty());
  EXPECT_TRUE(refused.back().message.startsWith("LogMessage66 LogMessage45FAIL]"));
  EXPECT_EQ(refused.back().colour, clRed);
  EXPECT_TRUE(window_->isEnabled());
  EXPECT_EQ(commands_->WaitMessage, nullptr);
  // The list was saved before the walk.
  EXPECT_EQ(ReadFile("Sys/site.ssf").size(), 5 * 300);
}

TEST_F(SignListCommandsTest, ASignThatDoesNotOpenIsLoggedAndTheWalkGoesOn) {
  AddBoard("Gone", TSimKind::Good);
  AddBoard("Good", TSimKind::Good);
  OpenWindow();
  Sim(0).CloseAll();  // nobody listens on its port any more
  window_->btnConnect->click();
  auto gone = LinesOf("Gone");
  ASSERT_FALSE(gone.empty());
  EXPECT_EQ(gone.back().message, "LogMessage06");
  EXPECT_EQ(gone.back().colour, clRed);
  EXPECT_EQ(window_->UserGrid->item(0, 4)->text(), "DisConnect");
  EXPECT_EQ(Sim(1).Received(0x6A), 1);
}

TEST_F(SignListCommandsTest, SettingsSendSetsEachBoardsSizeAndStopsAtOldFirmware) {
  AddBoard("Good", TSimKind::Good, true, "03012");
  AddBoard("NoSize", TSimKind::Good, true, "");
  AddBoard("Refusing", TSimKind::Refusing);
  AddBoard("Silent", TSimKind::Silent);
  AddBoard("Old", TSimKind::OldFirmware);
  AddBoard("After", TSimKind::Good);
  OpenWindow();
  board_.ModuleHeight = 2;
  board_.ModuleWidth = 7;
  link_.board.FirmwareVersion_ = 6.3f;  // left by an earlier exchange: window blocks are asked for
  link_.settings.ImageSendingBlockCount = 4;
  services_.answers.enqueue(mrYes);
  window_->btnKELMSet->click();

  // The same spec request goes to every board, built before the first one.
  ASSERT_EQ(Sim(0).Received(0x6B), 1);
  const std::vector<uint8_t> spec = {0xF1, 8, 0x06, 0x76, 'N', 4};
  EXPECT_EQ(Sent(0, 0x6B), spec);
  EXPECT_EQ(Sent(4, 0x6B), spec);
  EXPECT_EQ(Sent(0, 0x40), (std::vector<uint8_t>{8, 3, 12, 0, 1, 0xF1}));
  EXPECT_EQ(Sent(1, 0x40), (std::vector<uint8_t>{8, 2, 6, 0, 1, 0xF1}));  // an empty size sends 2 x 6
  EXPECT_EQ(Sim(1).Received(0x40), 1);
  EXPECT_EQ(Sim(2).Received(0x6F), 0);  // a refused spec request ends that board's exchange
  EXPECT_EQ(Sim(3).Received(0x6F), 0);
  EXPECT_EQ(Sim(4).Received(0x6F), 1);
  EXPECT_EQ(Sim(4).Received(0x40), 0);  // firmware 4.9: stopped before the size
  EXPECT_EQ(Sim(5).Received(0x6B), 0);  // and the signs after it are not addressed

  // The question first; the refusing board's short spec reply brings the link's own box; the
  // firmware box ends the walk.
  ASSERT_FALSE(services_.boxes.empty());
  EXPECT_TRUE(services_.boxes.front().message.contains("Message78"));
  const TMessageBoxArgs& last = services_.boxes.back();
  EXPECT_TRUE(last.message.contains("Message101"));
  EXPECT_TRUE(last.message.contains(" V04.90 BPP:08Bit"));
  EXPECT_EQ(last.colour, clRed);
  EXPECT_EQ(board_.ModuleHeight, 2);  // the program's size is not a sign's
  EXPECT_EQ(board_.ModuleWidth, 7);
  EXPECT_EQ(board_.ProgramType, 8);
  EXPECT_TRUE(window_->btnKELMSet->isEnabled());

  auto good = LinesOf("Good");
  ASSERT_FALSE(good.empty());
  EXPECT_TRUE(good.back().message.startsWith("LogMessage26(3 X 12) LogMessage45OK]"));
  auto silent = LinesOf("Silent");
  ASSERT_FALSE(silent.empty());
  EXPECT_TRUE(silent.back().message.startsWith("Message60 FAIL]"));
}

TEST_F(SignListCommandsTest, AnsweringNoToTheQuestionSendsNothing) {
  AddBoard("Good", TSimKind::Good);
  OpenWindow();
  services_.answers.enqueue(mrNo);
  window_->btnKELMSet->click();
  EXPECT_EQ(Sim(0).Received(0x6B), 0);
}

TEST_F(SignListCommandsTest, ADepthCheckThatIsSwitchedOffStillSendsTheSize) {
  AddBoard("Other", TSimKind::Good);
  OpenWindow();
  Sim(0).config.specDepth = 24;
  link_.settings.FlagVersionCheck = true;
  services_.answers.enqueue(mrYes);
  window_->btnKELMSet->click();
  EXPECT_EQ(Sim(0).Received(0x40), 1);
  EXPECT_EQ(services_.boxes.size(), 1u);
}

TEST_F(SignListCommandsTest, ABoardOfAnotherDepthEndsTheWalk) {
  AddBoard("Other", TSimKind::Good);
  AddBoard("After", TSimKind::Good);
  OpenWindow();
  Sim(0).config.specDepth = 24;
  services_.answers.enqueue(mrYes);
  window_->btnKELMSet->click();
  EXPECT_EQ(Sim(0).Received(0x40), 0);
  EXPECT_EQ(Sim(1).Received(0x6B), 0);
  ASSERT_EQ(services_.boxes.size(), 2u);
  EXPECT_TRUE(services_.boxes[1].message.contains("Message84"));
}

// Boards set not to answer, and the board tells nothing: the depth and the firmware the link kept
// from an earlier exchange (another depth, too old) are not its own, and the size goes.
TEST_F(SignListCommandsTest, WhatTheLinkKeptFromAnEarlierBoardRefusesNoBoardThatToldNothing) {
  AddBoard("Quiet", TSimKind::Good);
  OpenWindow();
  Sim(0).config.muted = {0x6B, 0x6F};
  link_.settings.FlagReplyPacket = true;
  link_.settings.ReplyPacket1_DelayTime = 60;
  link_.board.FirmwareVersion_ = 4.9f;
  link_.board.BoardReportedDepth = 24;
  services_.answers.enqueue(mrYes);
  window_->btnKELMSet->click();
  EXPECT_EQ(Sim(0).Received(0x40), 1);
  EXPECT_EQ(services_.boxes.size(), 1u);  // the question alone
}

TEST_F(SignListCommandsTest, ASecondReplyThatReportsAFailureIsLoggedAndTheSizeStillGoes) {
  AddBoard("Dvi", TSimKind::Good);
  OpenWindow();
  Sim(0).SetHandler(0x6F, [](TBoardSim&, const TSimRequest& r) { return std::optional<TSimReply>(TSimReply{r.command, {3}}); });
  Sim(0).config.secondReplyFor[0x6F] = TSimReply{0x6F, {4}};
  services_.answers.enqueue(mrYes);
  window_->btnKELMSet->click();
  bool dviFailed = false;
  for (const TLoggedLine& l : LinesOf("Dvi"))
    if (l.message.startsWith("DVI LogMessage26(3 X 12) LogMessage45FAIL]") && l.colour == clRed) dviFailed = true;
  EXPECT_TRUE(dviFailed);
  EXPECT_EQ(Sim(0).Received(0x40), 1);
  EXPECT_EQ(link_.board.BoardTypeKnown, 0);
}

TEST_F(SignListCommandsTest, ConnectOpensEveryTickedSignAndDisconnectClosesTheLastLink) {
  AddBoard("One", TSimKind::Good);
  AddBoard("Two", TSimKind::Good);
  OpenWindow();
  window_->BConnect->click();
  EXPECT_EQ(commands_->LastComKind, ckTcpClient);
  ASSERT_NE(link_.ClientModule(), nullptr);
  EXPECT_TRUE(link_.ClientModule()->IsConnected());
  EXPECT_TRUE(window_->BConnect->isEnabled());
  window_->BDisconnect->click();
  EXPECT_FALSE(link_.ClientModule() && link_.ClientModule()->IsConnected());
}
