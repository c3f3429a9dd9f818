/*
 * Puts the common test state in place on top of the upload fixture, switches it to a sign group on
 * request, and picks out what a simulated board stored or received.
 */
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

TTransferContext TTransferTest::Context() {
  return TTransferContext{TUploadTest::Context(), *compiler, transfer, transferHost, {}, nullptr};
}

void TTransferTest::UseGroup(int boards) {
  UseSimulatedSigns(boards);
  // The same name goes into the combo text and the target entry below, so the choice at index 0
  // matches these signs.
  for (TSignRecord& r : signs) SetFieldText(r.GroupName, "G1");
  link->settings.MultiComm = 1;
  comboIndex = 0;
  comboText = "G1";
  target.SetEntries({"G1"}, 0);
}

QByteArray TTransferTest::StoredPrefix(const TBoardSim& board, const QString& name, qsizetype size) {
  const auto it = board.files.find(name);
  // A missing file gives an empty array, so a caller should check that its expected bytes are not
  // empty before comparing.
  return it == board.files.end() ? QByteArray() : it->second.left(size);
}

std::vector<TSimRequest> TTransferTest::RequestsOf(const TBoardSim& board, uint8_t command) {
  std::vector<TSimRequest> out;
  for (const TSimRequest& r : board.received)
    if (r.command == command) out.push_back(r);
  return out;
}
