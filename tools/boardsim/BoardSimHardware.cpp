// The hardware settings commands of the simulated board: the light sensor, the temperatures, the
// size command with its limit, the MAC address and the network settings. What the program wrote
// stays in received.
#include "BoardSim.h"

namespace {

constexpr uint8_t kReadFlag = 0x01;

TSimReply Characters(const TSimRequest& r, uint8_t result, const QByteArray& text) {
  TSimReply reply{r.command, {result}};
  reply.data.insert(reply.data.end(), text.begin(), text.end());
  return reply;
}

std::optional<TSimReply> LightSensor(TBoardSim& sim, const TSimRequest& r) {
  const TSimReply ack = sim.Ack(r);
  return TSimReply{r.command, {ack.data.at(0), sim.config.lightSensor, sim.config.ledBrightness}};
}

std::optional<TSimReply> Temperature(TBoardSim& sim, const TSimRequest& r) {
  return Characters(r, sim.Ack(r).data.at(0), sim.config.temperature.left(5));
}

// A read (data 0x01) gets the kept characters; a set (0x00 and the characters) replaces them and is
// acknowledged with its result byte alone.
std::optional<TSimReply> KeptCharacters(TBoardSim& sim, const TSimRequest& r, QByteArray& kept) {
  const uint8_t result = sim.Ack(r).data.at(0);
  if (!r.data.empty() && r.data[0] == kReadFlag) return Characters(r, result, kept);
  if (r.data.size() > 1) kept = QByteArray(reinterpret_cast<const char*>(r.data.data()) + 1, static_cast<qsizetype>(r.data.size() - 1));
  return TSimReply{r.command, {result}};
}

std::optional<TSimReply> Correction(TBoardSim& sim, const TSimRequest& r) {
  return KeptCharacters(sim, r, sim.config.correction);
}

std::optional<TSimReply> AutoTemperatures(TBoardSim& sim, const TSimRequest& r) {
  return KeptCharacters(sim, r, sim.config.autoTemperatures);
}

std::optional<TSimReply> MacAddress(TBoardSim& sim, const TSimRequest& r) {
  if (!r.data.empty() && r.data[0] == kReadFlag) {
    TSimReply reply{r.command, {}};
    reply.data.assign(sim.config.macAddress.begin(), sim.config.macAddress.end());
    return reply;
  }
  if (r.data.size() > 1)
    sim.config.macAddress = QByteArray(reinterpret_cast<const char*>(r.data.data()) + 1, static_cast<qsizetype>(r.data.size() - 1));
  return sim.Ack(r);
}

std::optional<TSimReply> LanSettings(TBoardSim& sim, const TSimRequest& r) {
  constexpr qsizetype kKeptLead = 25;
  QByteArray& kept = sim.config.lanSettings;
  if (!r.data.empty() && r.data[0] == kReadFlag) return TSimReply{r.command, std::vector<uint8_t>(kept.begin(), kept.end())};
  if (r.data.size() > 1) {
    const QByteArray text(reinterpret_cast<const char*>(r.data.data()) + 1, static_cast<qsizetype>(r.data.size() - 1));
    kept = kept.left(kKeptLead).leftJustified(kKeptLead, ' ') + text.mid(kKeptLead);
  }
  return sim.Ack(r);
}

std::optional<TSimReply> ScreenSize(TBoardSim& sim, const TSimRequest& r) {
  const auto& limit = sim.config.screenLimit;
  if (!limit || r.data.size() < 6) return sim.Ack(r);
  if (r.data[1] <= limit->first && r.data[2] <= limit->second) return sim.Ack(r);
  return TSimReply{r.command, {0xF1, limit->first, limit->second}};
}

const TBoardSimRegistrar kRegistrars[] = {
    {0x69, LightSensor}, {0x83, Temperature}, {0x84, Correction}, {0x85, AutoTemperatures},
    {0x40, ScreenSize},  {0x4A, ScreenSize},  {0x87, MacAddress},
    {0x86, LanSettings},
};

}  // namespace
