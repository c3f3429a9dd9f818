/*
 * Builds the fixture that lets control commands run over real TCP connections to simulated boards
 * on this machine. SetUp prepares the folder and link settings, NewSim starts a board, and
 * UseSigns or UseSingleBoard then routes commands to it by setting MultiComm and the matching
 * addresses. Afterwards tests read results from the service log and from each simulator's received
 * requests.
 */
#include "ControlTestSupport.h"

#include <QTcpServer>

#include "link/ui/FormTransfer.h"
#include "registry/BoardCommandLoop.h"

// The socket closes on return, so the port is free but not reserved; another process could still
// take it.
quint16 FreeTcpPort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  return s.serverPort();
}

// Each byte is padded to two digits, so 10 gives "0A"; an empty span gives an empty string.
QString HexBytes(std::span<const uint8_t> bytes) {
  QStringList parts;
  for (uint8_t b : bytes) parts << QString("%1").arg(b, 2, 16, QChar('0')).toUpper();
  return parts.join(' ');
}

void TControlTest::SetUp() {
  TProgramFolderTest::SetUp();
  QDir(folder_).mkpath("Memory/Write");
  TLinkSettings& s = link_.settings;
  s.ReplyPacket0_DelayTime = 400;
  s.SvrCommOpenDly = 1000;
  s.SvrCommErrMsg = false;
  s.FlagPacketLogView = false;
  s.memoryWriteFolder = folder_ + "/Memory/Write";
  link_.SetTransferProgressFactory(DefaultTransferProgressFactory(services_));
  settings_.ProgramType = 24;
  settings_.ProgramVersionParts = {"6", "7", "6", "0"};
  QObject::connect(&target_, &TTargetSelection::chosen, [this] { copiedChoices_.push_back(target_.Index()); });
}

TBoardSim& TControlTest::NewSim() {
  // Held by pointer so that references returned earlier stay valid when the vector grows.
  sims_.push_back(std::make_unique<TBoardSim>());
  EXPECT_TRUE(sims_.back()->ListenTcp(0));
  return *sims_.back();
}

TSignRecord TControlTest::Sign(const QString& name, const QString& group, int port, const QString& number,
                               int linkKind) {
  TSignRecord r;
  SetFieldText(r.SignName, name);
  SetFieldText(r.GroupName, group);
  r.ComKind = static_cast<quint8>(linkKind);
  SetFieldText(r.ComOrIp, "127.0.0.1");
  SetFieldText(r.BaudOrPort, QString::number(port));
  SetFieldText(r.BoardNumber, number);
  return r;
}

void TControlTest::UseSigns(const std::vector<TSignRecord>& records) {
  signs_ = records;
  link_.settings.MultiComm = 1;
  target_.SetEntries(CommandTargetEntries(signs_), 0);
}

void TControlTest::UseSingleBoard(TBoardSim& sim, int address) {
  link_.settings.MultiComm = 0;
  PointLinkAt(sim);
  link_.settings.KelmAddress = address;
}

void TControlTest::PointLinkAt(TBoardSim& sim) {
  TLinkSettings& s = link_.settings;
  s.ComKind = ckTcpClient;
  s.IPAddress = "127.0.0.1";
  s.IPPort = sim.TcpPort();
}

TTargetChoice TControlTest::Choice(const QString& entry) const {
  // An entry that is not in the list gives index -1, with its text kept.
  const int index = static_cast<int>(target_.Entries().indexOf(entry));
  return {index, entry};
}

std::vector<TLoggedLine> TControlTest::LinesOf(const QString& prefix, const QString& start) const {
  std::vector<TLoggedLine> lines;
  for (const TLoggedLine& l : services_.log)
    if (l.prefix == prefix && l.message.startsWith(start)) lines.push_back(l);
  return lines;
}

QStringList TControlTest::Requests(const TBoardSim& sim, uint8_t command) {
  QStringList out;
  for (const TSimRequest& r : sim.received)
    if (r.command == command) out << HexBytes(r.data);
  return out;
}
