// boardsim: a controller simulator to try the programs without a board.
//   boardsim [--tcp PORT] [--udp PORT] [--connect HOST:PORT] [--pty] [--stx] [--nocrc]
//            [--result CODE] [--delay MS] [--silent] [--wrongcrc] [--lan UDPPORT]
//            [--model TEXT] [--second CMD:CODE]... [--fail CMD:CODE]... [--mute CMD]...
//            [--fetchfault BLOCK:FAULT] [--stray CMD:ADDR]... [--firmware VERSION]
// It listens on 127.0.0.1 only and prints where it can be reached. --model names the controller
// model its spec and version replies report (KELM-G takes the longer payloads); --second makes
// it answer CMD with 3, announcing a second reply, and send CODE as that reply 100 ms after the
// first (--delay holds back the first, and so both);
// --fail answers CMD with the result byte CODE; --mute never answers CMD; --fetchfault answers
// the fetch (0x63) of block BLOCK of every file wrongly: FAULT "short" (half its bytes), "silent"
// (no reply) or a number (the block index the reply claims); --stray sends, 50 ms after every
// answer, a reply of CMD from ADDR that nobody asked for; --firmware sets the version its spec and
// version replies report (e.g. 6.70: above 6.6 the program sends blocks in windows).
#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "BoardSim.h"
#include "BoardSimFetch.h"
#include "LanSearchResponder.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TBoardSim sim;
  boardsim::TLanControllerSet lanNetwork{{boardsim::TSimulatedLanController{}}};
  boardsim::TLanSearchResponder lan(lanNetwork);
  const QStringList args = app.arguments();
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString a = args[i];
    const QString next = i + 1 < args.size() ? args[i + 1] : QString();
    if (a == "--tcp") { sim.ListenTcp(static_cast<quint16>(next.toUInt())); ++i; }
    else if (a == "--udp") { sim.ListenUdp(static_cast<quint16>(next.toUInt())); ++i; }
    else if (a == "--connect") { sim.ConnectTo(next.section(':', 0, 0), static_cast<quint16>(next.section(':', 1).toUInt())); ++i; }
    else if (a == "--pty") { sim.OpenPseudoTerminal(); }
    else if (a == "--stx") { sim.config.protocolKind = 1; }
    else if (a == "--nocrc") { sim.config.crc = false; }
    else if (a == "--result") { sim.config.resultCode = static_cast<uint8_t>(next.toUInt(nullptr, 0)); ++i; }
    else if (a == "--delay") { sim.config.delayMs = next.toInt(); ++i; }
    else if (a == "--silent") { sim.config.silent = true; }
    else if (a == "--wrongcrc") { sim.config.wrongCrc = true; }
    else if (a == "--lan") { lan.Listen(static_cast<quint16>(next.toUInt())); ++i; }
    else if (a == "--model") { SetSimModel(sim.config, next); ++i; }
    else if (a == "--firmware") {
      if (!SetSimFirmware(sim.config, next)) { std::fprintf(stderr, "--firmware wants a version, e.g. 6.70\n"); return 2; }
      ++i;
    }
    else if (a == "--second") {
      if (!AnnounceSecondReply(sim.config, next)) { std::fprintf(stderr, "--second wants CMD:CODE, e.g. 0x4E:4\n"); return 2; }
      ++i;
    }
    else if (a == "--fail") {
      if (!FailCommand(sim.config, next)) { std::fprintf(stderr, "--fail wants CMD:CODE, e.g. 0x91:0x40\n"); return 2; }
      ++i;
    }
    else if (a == "--mute") {
      if (!MuteCommand(sim.config, next)) { std::fprintf(stderr, "--mute wants a command byte, e.g. 0x6B\n"); return 2; }
      ++i;
    }
    else if (a == "--fetchfault") {
      if (!FetchFaultOption(sim, next)) { std::fprintf(stderr, "--fetchfault wants BLOCK:FAULT, e.g. 1:short or 1:60000\n"); return 2; }
      ++i;
    }
    else if (a == "--stray") {
      if (!StrayReply(sim.config, next)) { std::fprintf(stderr, "--stray wants CMD:ADDR, e.g. 0x65:0x37\n"); return 2; }
      ++i;
    }
    else { std::fprintf(stderr, "unknown option %s\n", qPrintable(a)); return 2; }
  }
  std::printf("tcp %u udp %u pty %s\n", sim.TcpPort(), sim.UdpPort(), qPrintable(sim.SerialPath()));
  std::fflush(stdout);
  QObject::connect(&sim, &TBoardSim::RequestReceived, [&sim] {
    const TSimRequest& r = sim.received.back();
    std::printf("command 0x%02X, %zu data bytes%s\n", r.command, r.data.size(), r.crcOk ? "" : " (CRC wrong)");
    std::fflush(stdout);
  });
  return app.exec();
}
