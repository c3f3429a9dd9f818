// The commands the simulator answers with more than an acknowledgement, and the block commands
// whose files it keeps by name.
#include <algorithm>

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>

#include "BoardSim.h"
#include "link/DeviceText.h"

namespace {

// Reads a little-endian number of up to four bytes: 02 01 gives 0x0102 = 258. Bytes beyond the end
// count as zero, so a short request reads as small numbers instead of running past its data.
uint32_t Le(const std::vector<uint8_t>& d, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i)
    if (at + static_cast<size_t>(i) < d.size()) v |= static_cast<uint32_t>(d[at + static_cast<size_t>(i)]) << (8 * i);
  return v;
}

void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Two decimal digits in one byte, for values from 0 to 99: 59 becomes 0x59.
uint8_t Bcd(int v) { return static_cast<uint8_t>(((v / 10) << 4) | (v % 10)); }

// The block bytes of a request from an offset: a whole block as it is, or a 16-bit length L and L
// bytes, run-length coded when they are fewer than a block.
bool WholeBlock(size_t n) { return n == 1024 || n == 2048 || n == 4096; }

// The size decides first: exactly 1024 bytes are a block without a length. 1026 bytes starting
// with the length 1024 lose those two bytes and are kept as they are, while 302 bytes starting
// with 300 are run-length decoded.
QByteArray BlockBytes(const std::vector<uint8_t>& d, size_t at) {
  if (at > d.size()) return {};
  const size_t rest = d.size() - at;
  std::span<const uint8_t> bytes(d.data() + at, rest);
  std::vector<uint8_t> plain(bytes.begin(), bytes.end());
  // The length must match the remaining bytes exactly; otherwise they are taken as plain data, the
  // first two included.
  if (!WholeBlock(rest) && rest >= 2 && Le(d, at, 2) == rest - 2) {
    bytes = bytes.subspan(2);
    plain = WholeBlock(bytes.size()) ? std::vector<uint8_t>(bytes.begin(), bytes.end()) : RleDecode(bytes);
  }
  return QByteArray(reinterpret_cast<const char*>(plain.data()), static_cast<qsizetype>(plain.size()));
}

// blocks: how many the frames say the file has (0: not known).
void Store(TBoardSim& sim, const QString& name, uint32_t blockIndex, size_t blockSize, const QByteArray& block,
           size_t blocks = 0) {
  QByteArray& file = sim.files[name];
  // The place follows from the index alone, so a block sent again overwrites its earlier copy.
  const qsizetype at = static_cast<qsizetype>(blockIndex * blockSize);
  const qsizetype end = at + block.size();
  // A file grows block by block: room for all its blocks where the frames tell them, else for
  // twice as much, not a new copy a block.
  const qsizetype whole = blockIndex < blocks ? static_cast<qsizetype>(blocks * blockSize) : 0;
  // With 8 blocks of 1024 announced, the first block reserves 8192 bytes and the later ones need
  // no new allocation.
  if (file.capacity() < end) file.reserve(std::max({end, whole, 2 * file.capacity()}));
  // The file must reach the block's end first, so that the replace swaps equal lengths and shifts
  // nothing behind it.
  if (file.size() < end) file.resize(end);
  file.replace(at, block.size(), block);
}

// After four leading bytes come the block count and the block index, two bytes each or four for
// the image commands, then one byte of file index. Block data thus start at byte 9, or 13 for
// images, and 70 bytes later in a block 0 that carries the name.
std::optional<TSimReply> FileBlock(TBoardSim& sim, const TSimRequest& r) {
  const bool image = r.command == 0x93 || r.command == 0x9B || r.command == 0xA3;
  const int countBytes = image ? 4 : 2;
  const uint32_t index = Le(r.data, 4 + static_cast<size_t>(countBytes), countBytes);
  const size_t fileIndexAt = 4 + 2 * static_cast<size_t>(countBytes);
  const uint32_t fileIndex = Le(r.data, fileIndexAt, 1);
  const bool named = image || r.command == 0x57 || r.command == 0x92 || r.command == 0x9A || r.command == 0xA2;
  size_t at = fileIndexAt + 1;
  // A reference into the table: the name set by block 0 is found again by later blocks with the
  // same file index, also those of 0x58, which never carries one.
  QString& name = sim.pendingNames[fileIndex];
  if (named && index == 0) {
    // The offset is held within the data, since a subspan starting past the end is undefined.
    name = FromDeviceText(std::span<const uint8_t>(r.data).subspan(std::min(at, r.data.size())), 70);
    at += 70;
  }
  // This fills the table entry as well, so the blocks that follow go to the same substitute name.
  if (name.isEmpty()) name = QString("file%1").arg(fileIndex);
  const QByteArray block = BlockBytes(r.data, at);
  Store(sim, name, index, static_cast<size_t>(block.size()), block);
  return sim.Ack(r);
}

std::optional<TSimReply> ScheduleBlock(TBoardSim& sim, const TSimRequest& r) {
  // Each command has a file of its own, such as "schedule91" for 0x91. Byte 1 is the block index,
  // always in steps of 1024, and the block starts at byte 2.
  Store(sim, QString("schedule%1").arg(r.command, 2, 16, QChar('0')), Le(r.data, 1, 1), 1024, BlockBytes(r.data, 2));
  return sim.Ack(r);
}

QByteArray DataFrom(const std::vector<uint8_t>& d, size_t at) {
  if (at >= d.size()) return {};
  return QByteArray(reinterpret_cast<const char*>(d.data() + at), static_cast<qsizetype>(d.size() - at));
}

// Font blocks by their place in the set ("font1", "font2") and in the whole transfer ("font"), at
// the transfer's block size; a block sent again lands on itself.
std::optional<TSimReply> FontBlock(TBoardSim& sim, const TSimRequest& r) {
  // At least 1, so that a configured size of zero or less still gives a usable block size.
  const size_t size = static_cast<size_t>(std::max(1, sim.config.fontBlockSize));
  // At a block size of 512 the second half of a 1024-byte frame is dropped here, and block 3 then
  // lands at byte 1536.
  const QByteArray block = BlockBytes(r.data, 9).left(static_cast<qsizetype>(size));
  // The header holds count and index within the whole transfer (bytes 0 to 3), count and index
  // within the set (bytes 4 to 7) and the set number (byte 8).
  Store(sim, QString("font%1").arg(Le(r.data, 8, 1)), Le(r.data, 6, 2), size, block, Le(r.data, 4, 2));
  Store(sim, "font", Le(r.data, 2, 2), size, block, Le(r.data, 0, 2));
  return sim.Ack(r);
}

// Firmware blocks by their index: block count (2), index (2), then the block's bytes.
std::optional<TSimReply> FirmwareBlock(TBoardSim& sim, const TSimRequest& r) {
  const QByteArray block = DataFrom(r.data, 4);
  Store(sim, "firmware", Le(r.data, 2, 2), static_cast<size_t>(block.size()), block);
  // The announced count is kept as decimal text: 0C 00 is stored as "12".
  sim.files["firmwareCount"] = QByteArray::number(Le(r.data, 0, 2));
  return sim.Ack(r);
}

// Payloads kept whole under a name: the font summary (0x4D), the font faces (0x81) and the
// advertising cycle (0xA0).
std::optional<TSimReply> KeepPayload(TBoardSim& sim, const TSimRequest& r) {
  // Any other command registered for this handler would be stored as "adCycle", so a new one needs
  // its own name here.
  const char* name = r.command == 0x4D ? "fontSummary" : r.command == 0x81 ? "fontFaces" : "adCycle";
  sim.files[name] = DataFrom(r.data, 0);
  return sim.Ack(r);
}

// Deletes the named files (count, then 72 bytes an entry: the device name and 2 zero bytes).
std::optional<TSimReply> DeleteFiles(TBoardSim& sim, const TSimRequest& r) {
  // The request is kept whole as well, so a test can look at entries that matched no stored file.
  sim.files["deleteRequest"] = DataFrom(r.data, 0);
  const size_t count = r.data.empty() ? 0 : r.data[0];
  for (size_t k = 0; k < count; ++k) {
    const size_t at = 1 + 72 * k;
    // An entry whose name is cut short ends the loop; the names before it are already deleted. The
    // second entry, for example, starts at byte 73 and needs 143 bytes in all.
    if (at + 70 > r.data.size()) break;
    sim.storedFiles.erase(FromDeviceText(std::span<const uint8_t>(r.data).subspan(at, 70), 70));
  }
  return sim.Ack(r);
}

// The result bytes configured for a command have no effect here, since the reply is built without
// Ack.
std::optional<TSimReply> Spec(TBoardSim& sim, const TSimRequest& r) {
  const TSimConfig& c = sim.config;
  if (!c.specTextForm) return TSimReply{r.command, {0xF1, c.specDepth, c.firmwareMajor, c.firmwareMinor, c.useSd, c.windowSize}};
  TSimReply reply{r.command, {c.specDepth}};
  // The text is cut to 43 characters before it is padded, so the padding count cannot become
  // negative. With the depth byte that makes 44 bytes, and zeros fill the reply up to 72.
  QByteArray text = c.specText.left(43);
  text.append(43 - text.size(), ' ');
  reply.data.insert(reply.data.end(), text.begin(), text.end());
  reply.data.resize(72, 0);
  return reply;
}

std::optional<TSimReply> Version(TBoardSim& sim, const TSimRequest& r) {
  TSimReply reply{r.command, {0xF1}};
  reply.data.insert(reply.data.end(), sim.config.versionText.begin(), sim.config.versionText.end());
  reply.data.push_back(0);
  return reply;
}

// Thursday, 7 March 2024, 15:04:09 is sent as 24 03 07 04 15 04 09; the weekday counts from Monday
// = 1 to Sunday = 7.
std::optional<TSimReply> Clock(TBoardSim&, const TSimRequest& r) {
  const QDate d = QDate::currentDate();
  const QTime t = QTime::currentTime();
  return TSimReply{r.command, {Bcd(d.year() % 100), Bcd(d.month()), Bcd(d.day()), Bcd(d.dayOfWeek()), Bcd(t.hour()),
                               Bcd(t.minute()), Bcd(t.second())}};
}

// The reply holds the number of all files, the number on this page, the entries and two closing
// zero bytes. With 30 files, page 2 starts at file 26 and lists 4; a page past the end lists none
// but still gives the total.
std::optional<TSimReply> FileList(TBoardSim& sim, const TSimRequest& r) {
  const int page = r.data.empty() ? 0 : r.data[0];
  // The map is sorted by name, so the pages fit together as long as the stored files stay the
  // same.
  std::vector<std::pair<QString, QByteArray>> all(sim.storedFiles.begin(), sim.storedFiles.end());
  TSimReply reply{r.command, {}};
  PutLe(reply.data, static_cast<uint32_t>(all.size()), 2);
  const size_t first = static_cast<size_t>(page) * 13;
  const size_t n = first < all.size() ? std::min<size_t>(13, all.size() - first) : 0;
  reply.data.push_back(static_cast<uint8_t>(n));
  for (size_t i = 0; i < n; ++i) {
    PutLe(reply.data, 0, 2);
    PutLe(reply.data, static_cast<uint32_t>(all[first + i].second.size()), 4);
    const TDeviceText name = ToDeviceText(all[first + i].first);
    reply.data.insert(reply.data.end(), name.begin(), name.end());
  }
  reply.data.resize(reply.data.size() + 2, 0);
  return reply;
}

std::optional<TSimReply> FetchBlock(TBoardSim& sim, const TSimRequest& r) {
  const uint32_t block = Le(r.data, 4, 4);
  // Only block 0 carries the name; later requests continue with the file it chose, so a fetch has
  // to begin with block 0.
  if (block == 0) sim.fetchingName = FromDeviceText(std::span<const uint8_t>(r.data).subspan(std::min<size_t>(8, r.data.size())), 70);
  const auto stored = sim.storedFiles.find(sim.fetchingName);  // asking stores nothing
  const QByteArray file = stored == sim.storedFiles.end() ? QByteArray() : stored->second;
  // A file of 2500 bytes gives 1024, 1024 and 452 bytes. A block past the end, or a file that is
  // not stored, gives a length of 0.
  const QByteArray part = file.mid(static_cast<qsizetype>(block) * 1024, 1024);
  TSimReply reply{r.command, {}};
  PutLe(reply.data, block, 4);
  PutLe(reply.data, static_cast<uint32_t>(part.size()), 2);
  reply.data.insert(reply.data.end(), part.begin(), part.end());
  return reply;
}

std::optional<TSimReply> ReadParams(TBoardSim& sim, const TSimRequest& r) {
  TSimReply reply{r.command, std::vector<uint8_t>(510, 0)};
  const QByteArray& params = sim.storedFiles["param000.set"];
  // A shorter file leaves zeros behind it and a longer one is cut, so the block always has 510
  // bytes.
  std::copy_n(params.begin(), std::min<qsizetype>(params.size(), 510), reply.data.begin());
  return reply;
}

}  // namespace

// Both texts are rebuilt with the firmware version already set, so this and SetSimFirmware may be
// called in either order. Texts set by hand before are lost.
void SetSimModel(TSimConfig& config, const QString& model) {
  const QByteArray name = model.toLatin1();
  config.specText = "[" + name + "]-02x12  V" + config.firmwareText + " 2024-01-01";
  config.versionText = name + "_02x12 V" + config.firmwareText + "\r2024-01-01";
}

bool SetSimFirmware(TSimConfig& config, const QString& version) {
  static const QRegularExpression form(QStringLiteral("^(\\d{1,2})\\.(\\d{2})$"));
  const QRegularExpressionMatch m = form.match(version.trimmed());
  if (!m.hasMatch()) return false;
  // The long reply carries the digits as hexadecimal digits: 6.70 is 0x06 0x70.
  config.firmwareMajor = static_cast<uint8_t>(m.captured(1).toUInt(nullptr, 16));
  config.firmwareMinor = static_cast<uint8_t>(m.captured(2).toUInt(nullptr, 16));
  const QByteArray text = version.trimmed().toLatin1();
  // The leading space and the V keep the pattern off the model name and the date; only the version
  // in each text is exchanged.
  static const QRegularExpression shown(QStringLiteral(" V\\d{1,2}\\.\\d{2}"));
  for (QByteArray* t : {&config.specText, &config.versionText})
    *t = QString::fromLatin1(*t).replace(shown, QStringLiteral(" V") + QString::fromLatin1(text)).toLatin1();
  // Kept so that a later SetSimModel writes the same version.
  config.firmwareText = text;
  return true;
}

namespace {

bool ParseByte(const QString& text, uint8_t* value) {
  bool ok = false;
  // Base 0 goes by the prefix, so "0x61" and "97" give the same byte. On failure the caller's
  // value is left alone.
  const uint v = text.trimmed().toUInt(&ok, 0);
  if (!ok || v > 0xFF) return false;
  *value = static_cast<uint8_t>(v);
  return true;
}

// "CMD:CODE" as two bytes.
bool ParseCommandAndCode(const QString& text, uint8_t* command, uint8_t* code) {
  // Exactly one colon is allowed. The command may already be written when the code fails to parse,
  // so callers parse into locals and change the configuration only on success.
  const QStringList parts = text.split(':');
  return parts.size() == 2 && ParseByte(parts[0], command) && ParseByte(parts[1], code);
}

}  // namespace

// "0x57:0" makes 0x57 answer 3 first and 0 after the configured pause. The 3 goes out through Ack,
// so a handler that builds its own reply does not announce it.
bool AnnounceSecondReply(TSimConfig& config, const QString& commandAndCode) {
  uint8_t command = 0, code = 0;
  if (!ParseCommandAndCode(commandAndCode, &command, &code)) return false;
  config.resultFor[command] = 3;
  config.secondReplyFor[command] = TSimReply{command, {code}};
  return true;
}

bool FailCommand(TSimConfig& config, const QString& commandAndCode) {
  uint8_t command = 0, code = 0;
  if (!ParseCommandAndCode(commandAndCode, &command, &code)) return false;
  // Shares the table with AnnounceSecondReply: for the same command, the later call decides the
  // first result byte.
  config.resultFor[command] = code;
  return true;
}

bool MuteCommand(TSimConfig& config, const QString& command) {
  uint8_t value = 0;
  if (!ParseByte(command, &value)) return false;
  // The request is still recorded and its handler still runs; only the answer is withheld.
  config.muted.insert(value);
  return true;
}

namespace {

// Fills the shared table during static initialization, before main creates a simulator. A command
// without an entry gets a plain acknowledgement, and a second entry for the same command would
// replace the first.
const TBoardSimRegistrar kRegistrars[] = {
    {0x6B, Spec},          {0x67, Spec},          {0x6F, Version},       {0x66, Clock},
    {0x62, FileList},      {0x63, FetchBlock},    {'e', ReadParams},     {0x91, ScheduleBlock},
    {0x99, ScheduleBlock}, {0xA1, ScheduleBlock}, {0x92, FileBlock},     {0x9A, FileBlock},
    {0xA2, FileBlock},     {0x57, FileBlock},     {0x58, FileBlock},     {0x93, FileBlock},
    {0x9B, FileBlock},     {0xA3, FileBlock},     {0x98, FontBlock},     {0x9F, FirmwareBlock},
    {0x4D, KeepPayload},   {0x81, KeepPayload},   {0xA0, KeepPayload},   {0x64, DeleteFiles},
};

}  // namespace
