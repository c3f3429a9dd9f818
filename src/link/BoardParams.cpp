#include "link/BoardParams.h"

#include <QFile>

#include "appcore/AppServices.h"
#include "link/Firmware.h"
#include "platform/SafeFile.h"
#include "platform/StoredFile.h"
#include "platform/WholeFileWriter.h"

uint8_t PercentByte(int percent) { return static_cast<uint8_t>(percent * 255 / 100); }

uint8_t BcdByte(int value) {
  bool ok = false;
  const int bcd = QString::number(value).toInt(&ok, 16);
  return ok ? static_cast<uint8_t>(bcd) : 0;
}

uint8_t BrightnessHourByte(const QString& text, uint8_t fallback) {
  QString t = text;
  while (t.endsWith(' ')) t.chop(1);
  if (t == "0") return 0x24;
  bool ok = false;
  const uint value = t.toUInt(&ok, 16);
  return ok ? static_cast<uint8_t>(value) : fallback;
}

void StoreLedModuleBytes(TBoardParams& params, const std::array<uint8_t, 7>& module, bool kelmG) {
  auto& b = params.bytes;
  b[33] = 0;
  b[34] = kelmG ? module[0] : module[1];
  for (size_t i = 0; i < 4; ++i) b[35 + i] = module[2 + i];
}

void BuildBoardParams(TBoardParams& params, const TBoardParamSettings& s) {
  auto& b = params.bytes;
  b[1] = static_cast<uint8_t>(s.ModuleWidth);
  b[2] = static_cast<uint8_t>(s.ModuleHeight);
  static constexpr uint8_t kHourDefaults[4] = {0x06, 0x10, 0x18, 0x22};
  for (size_t i = 0; i < 4; ++i) {
    b[7 + i] = PercentByte(s.Bright[i]);
    b[11 + i] = BrightnessHourByte(s.btTime[i], kHourDefaults[i]);
  }
  b[15] = static_cast<uint8_t>(s.BrightnessAuto);
  b[16] = PercentByte(s.CDSMin);
  b[17] = PercentByte(s.CDSMax);
  b[18] = PercentByte(s.BrightLow);
  b[19] = PercentByte(s.BrightHigh);
  for (size_t zero : {46, 47, 68, 69, 81, 82, 508, 509}) b[zero] = 0;
  b[70] = static_cast<uint8_t>(s.PowerOffDays);
  b[71] = BcdByte(s.StartTime.hour());
  b[72] = BcdByte(s.StartTime.minute());
  b[73] = BcdByte(s.EndTime.hour());
  b[74] = BcdByte(s.EndTime.minute());
  bool ok = false;
  const int year = QString::number(s.DDayYear).mid(2, 2).toInt(&ok, 16);
  b[75] = ok ? static_cast<uint8_t>(year) : 0;
  b[76] = BcdByte(s.DDayMonth);
  b[77] = BcdByte(s.DDayDay);
  StoreLedModuleBytes(params, s.ledModule, IsKelmGModel(s.VerInfo1));
  b[0] = static_cast<uint8_t>(s.KELMType2);
}

namespace {

// The largest parameter file a store reads: the block is 510 bytes, and what an older program
// kept behind it is far less than this. A larger file is refused from its size, never rewritten.
constexpr qint64 kMaxParamFileBytes = qint64(1) << 20;

// whatKey names the step that failed; why, when given, the reason.
bool Fail(TAppServices& services, const QString& path, const char* whatKey, const QString& why = {}) {
  const QString step = services.UiText(whatKey) + (why.isEmpty() ? QString() : " (" + why + ")");
  services.WriteLog("", services.UiText("LinkParamFileFailed").arg(path, step), clRed);
  return false;
}

}  // namespace

bool BoardParamFile(const QString& path, TParamFileMode mode, TBoardParams& params, const TBoardParamSettings& settings,
                    TAppServices& services) {
  const QByteArray block(reinterpret_cast<const char*>(params.bytes.data()), TBoardParams::kSize);
  switch (mode) {
    case TParamFileMode::Read: {
      QFile file(path);
      if (!platform::OpenStoredFile(file)) return Fail(services, path, "LinkParamRead");
      const QByteArray data = file.read(TBoardParams::kSize);
      if (data.isEmpty() && file.error() != QFileDevice::NoError) return Fail(services, path, "LinkParamRead");
      std::copy(data.begin(), data.end(), params.bytes.begin());
      return true;
    }
    case TParamFileMode::Build: {
      BuildBoardParams(params, settings);
      const QByteArray built(reinterpret_cast<const char*>(params.bytes.data()), TBoardParams::kSize);
      // Built where there is no file, from the settings: it holds nothing the operator made, so it
      // is written plainly. A block stored over a file (below) goes through the whole-file writer.
      if (!platform::WritePlainFile(path, built)) return Fail(services, path, "LinkParamWrite");
      return true;
    }
    case TParamFileMode::Store: {
      // Store writes over the start of an existing file and keeps whatever follows the block.
      platform::TStoredFileBytes read = platform::ReadStoredFileWhole(path, kMaxParamFileBytes);
      if (read.state == platform::TStoredFileState::NotThere) return Fail(services, path, "LinkParamStoreNoFile");
      if (!read.Read()) return Fail(services, path, "LinkParamStore", read.reason);
      QByteArray whole = std::move(read.bytes);
      if (whole.size() < block.size()) whole.resize(block.size());
      whole.replace(0, block.size(), block);
      if (!WriteFileWhole(path, whole)) return Fail(services, path, "LinkParamStore");
      return true;
    }
  }
  return Fail(services, path, "LinkParamMode");
}
