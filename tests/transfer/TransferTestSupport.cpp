#include "TransferTestSupport.h"

#include <QDir>

#include "registry/SignRecord.h"

void TTransferTest::SetUp() {
  TUploadTest::SetUp();
  transfer.fontFolder = PathOf("Sys/Font");
  transfer.kelmFolder = PathOf("KELM");
  transfer.firmwareFolder = PathOf("Firmware");
  for (const QString& f : {transfer.fontFolder, transfer.kelmFolder, transfer.firmwareFolder, settings.folders.write})
    QDir().mkpath(f);
  settings.PacketKind = 1;
  settings.LanDelayTime = 0;
  link->settings.ReplyPacket0_DelayTime = 300;
  signs.resize(1);
  UseTcpBoard();
}

void TTransferTest::TearDown() {
  for (auto& board : others) board->CloseAll();
  others.clear();
  TUploadTest::TearDown();
}

TTransferContext TTransferTest::Context() {
  return TTransferContext{TUploadTest::Context(), *compiler, transfer, transferHost, {}, nullptr};
}

void TTransferTest::UseGroup(int boards) {
  signs.assign(static_cast<size_t>(boards), TSignRecord{});
  for (int i = 0; i < boards; ++i) {
    if (i > 0) {
      others.push_back(std::make_unique<TBoardSim>());
      ASSERT_TRUE(others.back()->ListenTcp());
    }
    TSignRecord& r = signs[static_cast<size_t>(i)];
    SetFieldText(r.SignName, QString("Board%1").arg(i + 1));
    SetFieldText(r.GroupName, "G1");
    r.ComKind = ckTcpClient;
    SetFieldText(r.ComOrIp, "127.0.0.1");
    SetFieldText(r.BaudOrPort, QString::number(Board(i).TcpPort()));
    SetFieldText(r.BoardNumber, "KELM 01");
  }
  link->settings.MultiComm = 1;
  comboIndex = 0;
  comboText = "G1";
  target.SetEntries({"G1"}, 0);
}

QByteArray TTransferTest::StoredPrefix(const TBoardSim& board, const QString& name, qsizetype size) {
  const auto it = board.files.find(name);
  return it == board.files.end() ? QByteArray() : it->second.left(size);
}

std::vector<TSimRequest> TTransferTest::RequestsOf(const TBoardSim& board, uint8_t command) {
  std::vector<TSimRequest> out;
  for (const TSimRequest& r : board.received)
    if (r.command == command) out.push_back(r);
  return out;
}
