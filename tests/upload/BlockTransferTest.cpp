// One file in blocks to the simulated board: resends, give-ups, windows.
#include "BoardSimUpload.h"
#include "UploadTestSupport.h"
#include "link/DeviceText.h"
#include "upload/BlockTransfer.h"

namespace {

class BlockTransferTest : public TUploadTest {
 protected:
  void SetUp() override {
    TUploadTest::SetUp();
    UseTcpBoard();
    ASSERT_TRUE(link->OpenSingleBoardLink());
    job.deviceName = ToDeviceText("pic.img");
    for (int i = 0; i < 5000; ++i) file.append(char(i * 31 + 7));
    job.data = file;
    job.linkKind = ckTcpClient;
  }
  // One transfer, a run of its own as in a walk.
  TBlockResult Send(int repeat = 3) {
    const TBoardLink::TWalkScope run(*link);
    TBlockTransfer transfer(services, *link, {repeat, 0, 1, false, modes}, nullptr);
    return transfer.SendFileInBlocks(job, base);
  }
  int BlocksWithIndex(uint32_t index) const {
    int n = 0;
    for (const TSimRequest& r : sim.received) n += r.command == 0x92 && SimBlockIndex(r) == index;
    return n;
  }
  QByteArray Stored() const { return sim.files.count("pic.img") ? sim.files.at("pic.img").left(file.size()) : QByteArray(); }

  QByteArray file;
  TBlockJob job;
  TBlockModes modes;  // the run's: block by block unless a case sends in windows
  uint32_t base = 7;
};

TEST_F(BlockTransferTest, BlockByBlockStoresTheFileAndAdvancesTheRunningNumber) {
  const TBlockResult r = Send();
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.lastAcknowledged);
  EXPECT_EQ(base, 7u + 5u);
  EXPECT_EQ(Stored(), file);
  EXPECT_EQ(sim.Received(0x92), 5);
}

TEST_F(BlockTransferTest, SpoiledOrMissingRepliesAreResent) {
  for (TSimBlockFault fault : {TSimBlockFault::WrongCrc, TSimBlockFault::Silent}) {
    sim.received.clear();
    sim.files.clear();
    InjectBlockFault(sim, 0x92, 2, fault, 2);
    EXPECT_TRUE(Send().ok);
    EXPECT_EQ(BlocksWithIndex(2), 3);  // twice failed, then taken
    EXPECT_EQ(Stored(), file);
  }
  EXPECT_TRUE(services.Logged("LogMessage69 1"));
  EXPECT_TRUE(services.Logged("LogMessage69 2"));
}

TEST_F(BlockTransferTest, ABlockThatNeverGetsThroughFailsTheFile) {
  InjectBlockFault(sim, 0x92, 1, TSimBlockFault::WrongCrc, -1);
  const TBlockResult r = Send(3);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(BlocksWithIndex(1), 3);  // SvrCommRepeat tries
  EXPECT_EQ(BlocksWithIndex(2), 0);  // nothing after it
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].message, "\r\nPlaylist Transmission failure\r\n");
}

TEST_F(BlockTransferTest, OneTryWhenRepeatIsOneAndARefusalFailsAtOnce) {
  InjectBlockFault(sim, 0x92, 0, TSimBlockFault::Silent, 1);
  EXPECT_FALSE(Send(1).ok);
  EXPECT_EQ(BlocksWithIndex(0), 1);
  sim.received.clear();
  InjectBlockFault(sim, 0x92, 3, TSimBlockFault::Refuse, 1);
  EXPECT_FALSE(Send(3).ok);
  EXPECT_EQ(BlocksWithIndex(3), 1);  // a refusal is not sent again
}

TEST_F(BlockTransferTest, PacketKindZeroSendsEvenPairsOfHalfBlocks) {
  EXPECT_EQ(FileBlockCount(3 * 512 - 10, 512, 0), 4);
  EXPECT_EQ(FileBlockCount(1, 1024, 1), 1);
  EXPECT_EQ(FileBlockCount(0, 1024, 1), 0);
  EXPECT_EQ(FileBlockCount(2048, 1024, 0), 2);
}

TEST_F(BlockTransferTest, WindowsAreAcknowledgedWholeAndResentOnce) {
  modes.windowed = true;
  link->board.WindowBlockCount = 2;
  EXPECT_TRUE(Send().ok);
  EXPECT_EQ(Stored(), file);
  EXPECT_EQ(sim.Received(0x92), 5);
  for (const TSimRequest& r : sim.received) EXPECT_TRUE(r.windowed);

  // The waiting block of the second window gets no acknowledgement once: the window goes again.
  sim.received.clear();
  sim.files.clear();
  InjectBlockFault(sim, 0x92, 3, TSimBlockFault::Silent, 1);
  EXPECT_TRUE(Send().ok);
  EXPECT_EQ(BlocksWithIndex(2), 2);
  EXPECT_EQ(BlocksWithIndex(3), 2);
  EXPECT_EQ(BlocksWithIndex(4), 1);
  EXPECT_EQ(Stored(), file);
  EXPECT_TRUE(services.Logged("LogMessage74 [OK]"));

  // A window that fails again fails the file.
  sim.received.clear();
  InjectBlockFault(sim, 0x92, 1, TSimBlockFault::Silent, -1);
  EXPECT_FALSE(Send().ok);
  EXPECT_EQ(BlocksWithIndex(2), 0);
}

TEST_F(BlockTransferTest, ASpoiledWindowAcknowledgementIsNoAcknowledgement) {
  modes.windowed = true;
  link->board.WindowBlockCount = 2;
  // The waiting block of the first window gets a reply with a wrong CRC: the window goes again
  // instead of the transfer going on as if it had been taken.
  InjectBlockFault(sim, 0x92, 1, TSimBlockFault::WrongCrc, 1);
  EXPECT_TRUE(Send().ok);
  EXPECT_EQ(BlocksWithIndex(0), 2);
  EXPECT_EQ(BlocksWithIndex(1), 2);
  EXPECT_EQ(Stored(), file);
}

TEST_F(BlockTransferTest, RefusedBlocksGoAgainWhenAsked) {
  // The list transfer sends a refused block again within its tries; the reply's cancel is taken back.
  InjectBlockFault(sim, 0x92, 2, TSimBlockFault::Refuse, 1);
  TBlockTransfer transfer(services, *link, {3, 0, 1, true, modes}, nullptr);
  {
    const TBoardLink::TWalkScope run(*link);
    EXPECT_TRUE(transfer.SendFileInBlocks(job, base).ok);
    EXPECT_EQ(BlocksWithIndex(2), 2);
    EXPECT_EQ(Stored(), file);
    EXPECT_FALSE(link->CancelRequested());
  }
  // The operator's cancel is not taken back.
  sim.received.clear();
  const TBoardLink::TWalkScope run(*link);
  TBlockJob cancelled = job;
  auto refuseAndCancel = [this](TBoardSim& s, const TSimRequest& r) -> std::optional<TSimReply> {
    if (SimBlockIndex(r) == 1) {
      link->CancelByOperator();
      return TSimReply{r.command, {0x40}};
    }
    return s.Ack(r);
  };
  sim.SetHandler(0x92, refuseAndCancel);
  const TBlockResult r = transfer.SendFileInBlocks(cancelled, base);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.cancelled);
  EXPECT_TRUE(link->RunCancel().ByOperator());
  EXPECT_EQ(BlocksWithIndex(1), 1);
}

TEST_F(BlockTransferTest, AWindowRefusedAgainFailsTheFileWithItsBox) {
  // The refusal of the window sent once more is the file's failure, not an operator's cancel.
  modes.windowed = true;
  link->board.WindowBlockCount = 2;
  InjectBlockFault(sim, 0x92, 1, TSimBlockFault::Refuse, -1);
  TBlockTransfer transfer(services, *link, {3, 0, 1, true, modes}, nullptr);
  const TBoardLink::TWalkScope run(*link);
  const TBlockResult r = transfer.SendFileInBlocks(job, base);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.cancelled);
  EXPECT_EQ(BlocksWithIndex(1), 2);
  EXPECT_EQ(BlocksWithIndex(2), 0);
  EXPECT_FALSE(link->CancelRequested());
  EXPECT_EQ(services.boxes.size(), 1u);
}

TEST_F(BlockTransferTest, AWindowTheBoardRefusesFailsTheFileNotAsACancel) {
  // Refusals that are not sent again: the file failed, said in red and in its box.
  modes.windowed = true;
  link->board.WindowBlockCount = 2;
  InjectBlockFault(sim, 0x92, 1, TSimBlockFault::Refuse, -1);
  const TBlockResult r = Send();
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.cancelled);
  EXPECT_EQ(BlocksWithIndex(1), 1);
  EXPECT_EQ(BlocksWithIndex(2), 0);
  ASSERT_EQ(services.boxes.size(), 1u);
  EXPECT_EQ(services.boxes[0].message, "\r\nPlaylist Transmission failure\r\n");
  bool failLine = false;
  for (const TLoggedLine& l : services.log) failLine = failLine || (l.message.startsWith("LogMessage58 [FAIL]") && l.colour == clRed);
  EXPECT_TRUE(failLine);
}

TEST_F(BlockTransferTest, DroppedConnectionFailsTheFile) {
  InjectBlockFault(sim, 0x92, 2, TSimBlockFault::Drop, -1);
  EXPECT_FALSE(Send(2).ok);
  EXPECT_GE(BlocksWithIndex(2), 1);
  EXPECT_EQ(BlocksWithIndex(3), 0);
}

}  // namespace
