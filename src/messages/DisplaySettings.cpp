#include "messages/DisplaySettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "platform/FileNames.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/StoredFile.h"
#include "platform/WholeFileWriter.h"
#include "messages/InfoSettings.h"

namespace {

const QString kTimeSetFile = "TimeSetData.dat";
const QString kMsgInforFile = "MsgInforData.dat";
const QString kProtocolFile = "ProtocolData.dat";
const QString kDirectIpFile = "DirectIPData.dat";

// ---- byte images ---------------------------------------------------------------------------------

void PutByte(QByteArray& image, int offset, int value) { image[offset] = static_cast<char>(value & 0xFF); }
int GetByte(const QByteArray& image, int offset) { return static_cast<quint8>(image[offset]); }

QByteArray TrimTrailingControls(QByteArray bytes) {
  while (!bytes.isEmpty() && static_cast<quint8>(bytes.back()) <= 32) bytes.chop(1);
  return bytes;
}

// A text field: its code page 949 bytes cut to the field (never inside a double-byte character),
// trailing blanks and control characters removed, zeros after it.
void PutText(QByteArray& image, int offset, int width, const QString& text) {
  const QByteArray bytes = TrimTrailingControls(platform::TruncateAnsi(platform::UnicodeToAnsi(text), width));
  std::copy(bytes.begin(), bytes.end(), image.begin() + offset);
}

QByteArray FieldBytes(const QByteArray& image, int offset, int width) {
  QByteArray bytes = image.mid(offset, width);
  const qsizetype zero = bytes.indexOf('\0');
  if (zero >= 0) bytes.truncate(zero);
  return bytes;
}

QString GetText(const QByteArray& image, int offset, int width) {
  return platform::AnsiToUnicode(TrimTrailingControls(FieldBytes(image, offset, width)));
}

// ---- TimeSetData.dat ------------------------------------------------------------------------------
// s = set, l = line, k = field slot.
int LineByte(int base, int s, int l) { return base + 4 * s + l; }
int SlotByte(int base, int s, int l, int k) { return base + 24 * s + 6 * l + k; }

// ---- ProtocolData.dat -----------------------------------------------------------------------------
// n = 3 x slot + section; bytes first, then the 20-byte texts, the positions and the 500-byte texts.
enum : int {
  kDispControl = 0, kDispType = 153, kCodeKind = 306, kFontSize = 459,
  kEntEffect = 612, kEntDirect = 3672, kLasEffect = 6732, kLasDirect = 9792, kSpeed = 12852, kDelay = 15912,
  kStartXPos = 18972, kStartYPos = 19125, kEndXPos = 19278, kEndYPos = 19431, kBGImage = 19584,
  kAssistEffect = 19737, kColor = 19890, kBGColor = 96390, kData = 172890,
};

struct TConsoleByte {
  int offset;
  int TConsoleMessageParams::*field;
};
const TConsoleByte kConsoleBytes[] = {
    {kDispControl, &TConsoleMessageParams::DispControl}, {kDispType, &TConsoleMessageParams::DispType},
    {kCodeKind, &TConsoleMessageParams::CodeKind},       {kFontSize, &TConsoleMessageParams::FontSize},
    {kStartXPos, &TConsoleMessageParams::StartXPos},     {kStartYPos, &TConsoleMessageParams::StartYPos},
    {kEndXPos, &TConsoleMessageParams::EndXPos},         {kEndYPos, &TConsoleMessageParams::EndYPos},
    {kBGImage, &TConsoleMessageParams::BGImage},         {kAssistEffect, &TConsoleMessageParams::AssistEffect},
};

struct TConsoleText {
  int offset;
  int width;
  QString TConsoleMessageParams::*field;
};
const TConsoleText kConsoleTexts[] = {
    {kEntEffect, 20, &TConsoleMessageParams::EntEffect}, {kEntDirect, 20, &TConsoleMessageParams::EntDirect},
    {kLasEffect, 20, &TConsoleMessageParams::LasEffect}, {kLasDirect, 20, &TConsoleMessageParams::LasDirect},
    {kSpeed, 20, &TConsoleMessageParams::Speed},         {kDelay, 20, &TConsoleMessageParams::Delay},
    {kColor, 500, &TConsoleMessageParams::Color},        {kBGColor, 500, &TConsoleMessageParams::BGColor},
    {kData, 500, &TConsoleMessageParams::Data},
};

// ---- the values the windows' lists hold ---------------------------------------------------------
// A run of byte fields of a side file and the item indexes the list that edits them holds. The
// files have no checksum: a byte no list holds is what tells a damaged one. Positions are left
// out (every byte is a position on some board), and 255, the low byte of the -1 a list gives
// with nothing chosen, is taken where a list can be left so.
struct TByteRange {
  int offset;
  int count;
  int high;
  bool noneTaken = true;  // 255 is "nothing chosen"
  bool repeatBit = false; // bit 7 is the emergency sections' repeat-count tick
};

const TByteRange kTimeSetRanges[] = {
    {0, 3, 3},                // type: Type-1 to Type-4
    {3, 3, 1},                // analog clock: not used, used
    {12, 12, 1, false},       // line used
    {24, 12, 14},             // font: not used, 12 to 64
    {60, 72, kInfoFieldFormats - 1},  // field format
    {132, 72, 15},            // colour
    {204, 72, 10},            // blank count
};

const TByteRange kMsgInforRanges[] = {
    {0, 8, 1, false},  // info selected
    {8, 32, 2},        // font size: off, 16, 32
    {40, 32, 99, false}, {72, 32, 99, false},  // position spins
    {104, 32, 7},      // colour
};

const TByteRange kProtocolRanges[] = {
    {kDispControl, kConsoleSections, 99, false, true},  // emergency: "Off", "On", "1" to "98"
    {kDispControl + kConsoleSections, kConsolePages * kConsoleSections, 1, false},  // normal: "Off", "On"
    {kDispType, 153, 1, false},
    {kCodeKind, 153, 1, false},
    {kFontSize, 153, 13},  // 12 to 64; a message item without a size chosen gives none
    {kBGImage, 153, 10, false},
    {kAssistEffect, 153, 0, false},
};

// The first byte of image outside its range (-1: none).
template <size_t N>
int ByteRangeDamage(const QByteArray& image, const TByteRange (&ranges)[N]) {
  int first = -1;
  for (const TByteRange& r : ranges)
    for (int at = r.offset; at < r.offset + r.count; ++at) {
      int v = GetByte(image, at);
      if (r.noneTaken && v == 0xFF) continue;
      if (r.repeatBit) v &= 0x7F;
      if (v > r.high && (first < 0 || at < first)) first = at;
    }
  return first;
}

// ---- section EntInfo, in the order its keys are written -------------------------------------------
struct TEntKey {
  const char* key;
  int TEntInfoSettings::*number = nullptr;
  QString TEntInfoSettings::*text = nullptr;
  bool TEntInfoSettings::*flag = nullptr;
  bool trimmed = false;  // written without trailing blanks and control characters
};
using E = TEntInfoSettings;
const TEntKey kEntKeys[] = {
    {"TabKind", &E::TabKind},          {"YScreen", &E::YScreen},          {"DisEffect", &E::DisEffect},
    {"BGImage", &E::BGImage},          {"DisplayCnt", nullptr, &E::DisplayCnt},
    {"FontSize1", &E::FontSize1},      {"FontSize2", &E::FontSize2},      {"FontSize3", &E::FontSize3},
    {"DispKind", &E::DispKind},        {"Vriable", &E::Vriable},          {"LModuleCnt", &E::LModuleCnt},
    {"LImageData", &E::LImageData},    {"RImageData", &E::RImageData},    {"CodeIndex", &E::CodeIndex},
    {"FrameLREffect", &E::FrameLREffect}, {"FrameMEffect", &E::FrameMEffect},
    {"FrameSpeed", nullptr, &E::FrameSpeed}, {"FrameDelay", nullptr, &E::FrameDelay},
    {"YStartNum", &E::YStartNum},      {"EntData", nullptr, &E::EntData, nullptr, true},
    {"EntColor", nullptr, &E::EntColor, nullptr, true}, {"Block", nullptr, nullptr, &E::Block},
    {"YScreen2", &E::YScreen2},        {"BGImage2", &E::BGImage2},        {"FlahSave2", &E::FlahSave2},
    {"FontSize21", &E::FontSize21},    {"FontSize22", &E::FontSize22},    {"FontSize23", &E::FontSize23},
    {"DispKind2", &E::DispKind2},      {"Vriable2", &E::Vriable2},        {"LModuleCnt2", &E::LModuleCnt2},
    {"UserFontPos2", &E::UserFontPos2}, {"UserFontColor2", &E::UserFontColor2}, {"CodeIndex2", &E::CodeIndex2},
    {"FrameDEffect2", &E::FrameDEffect2}, {"FrameMEffect2", &E::FrameMEffect2},
    {"FrameSpeed2", nullptr, &E::FrameSpeed2}, {"FrameDelay2", nullptr, &E::FrameDelay2},
    {"YStartNum2", &E::YStartNum2},    {"EntData2", nullptr, &E::EntData2, nullptr, true},
    {"EntColor2", nullptr, &E::EntColor2, nullptr, true}, {"Block2", nullptr, nullptr, &E::Block2},
    {"SaveControl", nullptr, nullptr, &E::SaveControl}, {"EntUserFont", nullptr, &E::EntUserFont},
};

QString TrimRightControls(QString text) {
  while (!text.isEmpty() && text.back().unicode() <= 32) text.chop(1);
  return text;
}

QString MeasureKey(int info, int line) { return QString("MI%1Data%2").arg(info + 1).arg(line + 1); }

// ---- side files ------------------------------------------------------------------------------------
enum class TSideFile { Whole, Missing, Bad };

// Reads the image of a side file: the first size bytes of the file.
TSideFile ReadSideFile(const QString& path, int size, QByteArray& image, std::vector<TSideFileProblem>& problems) {
  image = QByteArray(size, '\0');
  if (!QFileInfo::exists(path)) return TSideFile::Missing;
  QFile f(path);
  if (!platform::OpenStoredFile(f)) {
    problems.push_back({path, 0, size, true});
    return TSideFile::Bad;
  }
  const QByteArray bytes = f.read(size);
  if (bytes.size() < size) {
    problems.push_back({path, bytes.size(), size, false});
    return TSideFile::Bad;
  }
  image = bytes;
  return TSideFile::Whole;
}

// Found without regard to letter case: a side file copied from Windows is read and replaced in place.
QString SidePath(const TDisplaySettingsFiles& files, const QString& name) {
  return platform::FindPathNoCase(files.sysFolder + "/" + name);
}

// The side file of a group; empty for the group that has none.
QString SideFileOf(const TDisplaySettingsFiles& files, quint8 kind) {
  switch (kind) {
    case dkTimeSet: return SidePath(files, kTimeSetFile);
    case dkMsgInfo: return SidePath(files, kMsgInforFile);
    case dkEntInfo: return {};
    case dkDirectIp: return SidePath(files, kDirectIpFile);
    default: return SidePath(files, kProtocolFile);
  }
}

// The first byte of a ProtocolData.dat image that holds no value the console does (-1: none): a
// byte outside its list or a text field that holds no text, since every writer puts code page
// 949 text there.
int ProtocolImageDamage(const QByteArray& image) {
  int first = ByteRangeDamage(image, kProtocolRanges);
  for (int n = 0; n < kConsoleSlots * kConsoleSections; ++n)
    for (const TConsoleText& t : kConsoleTexts) {
      const int at = t.offset + t.width * n;
      if (first >= 0 && at >= first) break;
      if (!platform::IsAnsiText(image.mid(at, t.width))) {
        first = at;
        break;
      }
    }
  return first;
}

// A whole image in which damage (the first damaged byte, -1 for none) finds a byte is reported
// and taken as no image.
TSideFile CheckedImage(const QString& path, const QByteArray& image, TSideFile read, std::vector<TSideFileProblem>& problems,
                       int (*damage)(const QByteArray&)) {
  if (read != TSideFile::Whole) return read;
  const int damagedAt = damage(image);
  if (damagedAt < 0) return read;
  problems.push_back({path, image.size(), static_cast<int>(image.size()), false, damagedAt, {}});
  return TSideFile::Bad;
}

// Notes in the problem of path (if any) the image its group took.
void HoldImage(std::vector<TSideFileProblem>& problems, const QString& path, const QByteArray& image) {
  for (TSideFileProblem& p : problems)
    if (p.path == path) p.heldImage = image;
}

// Writes a group: its settings file (null: none) and its side file (empty: none) as one save, so
// a failure leaves both as they were. A side file the load found unusable stays, and is not
// written, while the group packs to the image the load left; once written it leaves held.
bool WriteGroup(const platform::TIniFile* ini, const QString& side, const QByteArray& image,
                std::vector<TSideFileProblem>* held) {
  std::vector<platform::TWholeFile> files;
  std::vector<TSideFileProblem>::iterator hold;
  bool writeSide = !side.isEmpty();
  if (writeSide && held) {
    hold = std::find_if(held->begin(), held->end(), [&](const TSideFileProblem& p) { return p.path == side; });
    if (hold == held->end()) held = nullptr;
    else writeSide = hold->heldImage != image;
  }
  if (writeSide) files.push_back({side, image});
  if (ini) files.push_back({ini->FileName(), ini->ToBytes()});
  if (!platform::WriteWholeFiles(files)) return false;
  if (writeSide && held) held->erase(hold);
  return true;
}

}  // namespace

// ---- images -----------------------------------------------------------------------------------------

QByteArray TimeSetImage(const std::array<TInfoSet, 3>& sets) {
  QByteArray image(kTimeSetDataSize, '\0');
  for (int s = 0; s < 3; ++s) {
    const TInfoSet& set = sets[static_cast<size_t>(s)];
    PutByte(image, 0 + s, set.InforType);
    PutByte(image, 3 + s, set.Analog);
    PutByte(image, 6 + s, set.AnalogXPos);
    PutByte(image, 9 + s, set.AnalogYPos);
    for (int l = 0; l < 4; ++l) {
      const TInfoLine& line = set.Lines[static_cast<size_t>(l)];
      PutByte(image, LineByte(12, s, l), line.Enabled ? 1 : 0);
      PutByte(image, LineByte(24, s, l), line.Font);
      PutByte(image, LineByte(36, s, l), line.XPos);
      PutByte(image, LineByte(48, s, l), line.YPos);
      for (int k = 0; k < 6; ++k) {
        const TInfoField& field = line.Fields[static_cast<size_t>(k)];
        PutByte(image, SlotByte(60, s, l, k), field.Code);
        PutByte(image, SlotByte(132, s, l, k), field.Color);
        PutByte(image, SlotByte(204, s, l, k), field.Count);
      }
    }
  }
  return image;
}

void UnpackTimeSetImage(const QByteArray& image, std::array<TInfoSet, 3>& sets) {
  for (int s = 0; s < 3; ++s) {
    TInfoSet& set = sets[static_cast<size_t>(s)];
    set.InforType = GetByte(image, 0 + s);
    set.Analog = GetByte(image, 3 + s);
    set.AnalogXPos = GetByte(image, 6 + s);
    set.AnalogYPos = GetByte(image, 9 + s);
    for (int l = 0; l < 4; ++l) {
      TInfoLine& line = set.Lines[static_cast<size_t>(l)];
      line.Enabled = GetByte(image, LineByte(12, s, l)) != 0;
      line.Font = GetByte(image, LineByte(24, s, l));
      line.XPos = GetByte(image, LineByte(36, s, l));
      line.YPos = GetByte(image, LineByte(48, s, l));
      for (int k = 0; k < 6; ++k) {
        TInfoField& field = line.Fields[static_cast<size_t>(k)];
        field.Code = GetByte(image, SlotByte(60, s, l, k));
        field.Color = GetByte(image, SlotByte(132, s, l, k));
        field.Count = GetByte(image, SlotByte(204, s, l, k));
      }
    }
  }
}

QByteArray MsgInforImage(const TMeasureInfos& infos) {
  QByteArray image(kMsgInforDataSize, '\0');
  for (int i = 0; i < 8; ++i) {
    const TMeasureInfo& info = infos[static_cast<size_t>(i)];
    PutByte(image, i, info.Selected ? 1 : 0);
    for (int l = 0; l < 4; ++l) {
      const TMeasureLine& line = info.Lines[static_cast<size_t>(l)];
      PutByte(image, 8 + 4 * i + l, line.FontSize);
      PutByte(image, 40 + 4 * i + l, line.X);
      PutByte(image, 72 + 4 * i + l, line.Y);
      PutByte(image, 104 + 4 * i + l, line.Color);
    }
  }
  return image;
}

void UnpackMsgInforImage(const QByteArray& image, TMeasureInfos& infos) {
  for (int i = 0; i < 8; ++i) {
    TMeasureInfo& info = infos[static_cast<size_t>(i)];
    info.Selected = GetByte(image, i) != 0 ? 1 : 0;
    for (int l = 0; l < 4; ++l) {
      TMeasureLine& line = info.Lines[static_cast<size_t>(l)];
      line.FontSize = GetByte(image, 8 + 4 * i + l);
      line.X = GetByte(image, 40 + 4 * i + l);
      line.Y = GetByte(image, 72 + 4 * i + l);
      line.Color = GetByte(image, 104 + 4 * i + l);
    }
  }
}

QByteArray ProtocolImage(const TConsoleMessages& messages) {
  QByteArray image(kProtocolDataSize, '\0');
  for (int slot = 0; slot < kConsoleSlots; ++slot)
    for (int section = 0; section < kConsoleSections; ++section) {
      const int n = 3 * slot + section;
      const TConsoleMessageParams& m = messages[static_cast<size_t>(slot)][static_cast<size_t>(section)];
      for (const TConsoleByte& b : kConsoleBytes) PutByte(image, b.offset + n, m.*b.field);
      for (const TConsoleText& t : kConsoleTexts) PutText(image, t.offset + t.width * n, t.width, m.*t.field);
    }
  return image;
}

void UnpackProtocolImage(const QByteArray& image, TConsoleMessages& messages) {
  for (int slot = 0; slot < kConsoleSlots; ++slot)
    for (int section = 0; section < kConsoleSections; ++section) {
      const int n = 3 * slot + section;
      TConsoleMessageParams& m = messages[static_cast<size_t>(slot)][static_cast<size_t>(section)];
      for (const TConsoleByte& b : kConsoleBytes) m.*b.field = GetByte(image, b.offset + n);
      for (const TConsoleText& t : kConsoleTexts) m.*t.field = GetText(image, t.offset + t.width * n, t.width);
    }
}

QByteArray DirectIpImage(const TDirectIpAddresses& addresses) {
  QByteArray image(kDirectIpDataSize, '\0');
  for (int e = 0; e < kDirectIpEntries; ++e) {
    // Entries are copied whole, blanks included; a longer one keeps its first 100 bytes.
    const QByteArray bytes = platform::TruncateAnsi(platform::UnicodeToAnsi(addresses[static_cast<size_t>(e)]), 100);
    std::copy(bytes.begin(), bytes.end(), image.begin() + 100 * e);
  }
  return image;
}

void UnpackDirectIpImage(const QByteArray& image, TDirectIpAddresses& addresses) {
  for (int e = 0; e < kDirectIpEntries; ++e)
    addresses[static_cast<size_t>(e)] = platform::AnsiToUnicode(FieldBytes(image, 100 * e, 100));
}

// ---- defaults -------------------------------------------------------------------------------------

void SetDefaultInfoSets(std::array<TInfoSet, 3>& sets) {
  sets = {};
  for (TInfoSet& set : sets)
    for (TInfoLine& line : set.Lines) {
      line.Enabled = true;
      line.Font = 2;
      for (TInfoField& field : line.Fields) field.Color = 1;
    }
}

void SetDefaultMeasureInfos(TMeasureInfos& infos) {
  for (TMeasureInfo& info : infos) {
    info.Selected = 0;
    for (TMeasureLine& line : info.Lines) line.FontSize = line.X = line.Y = line.Color = 0;
  }
  infos[0].Selected = 1;
  for (int i = 0; i < 5; ++i) {
    TMeasureLine& line = infos[static_cast<size_t>(i)].Lines[0];
    line.FontSize = 1;
    line.X = 6;
    line.Y = 2;
    line.Color = 1;
  }
}

void SetDefaultConsoleMessages(TConsoleMessages& messages) {
  for (int slot = 0; slot < kConsoleSlots; ++slot)
    for (int section = 0; section < kConsoleSections; ++section) {
      TConsoleMessageParams m;
      m.DispControl = 1;
      m.DispType = 1;
      m.CodeKind = 0;
      m.FontSize = 1;
      m.EntEffect = m.LasEffect = QString::fromUtf8("효과없음");
      m.EntDirect = m.LasDirect = QString::fromUtf8("방향 없음");
      m.Speed = "20";
      m.Delay = "2";
      m.Color = "1";
      m.BGColor = "0";
      if (slot == 0)
        m.Data = QString::fromUtf8("긴급문구0") + QString::number(section + 1);
      else
        m.Data = QString::fromUtf8("일반문구") + QString("%1-%2").arg(slot, 2, 10, QChar('0')).arg(section + 1, 2, 10, QChar('0'));
      messages[static_cast<size_t>(slot)][static_cast<size_t>(section)] = m;
    }
}

// ---- load and save ----------------------------------------------------------------------------------

std::vector<TSideFileProblem> LoadDisplaySettings(const TDisplaySettingsFiles& files, TDisplaySettings& settings) {
  std::vector<TSideFileProblem> problems;
  const platform::TIniFile ini(files.iniPath);
  QByteArray image;

  // Information texts.
  TTimeSetSettings& time = settings.TimeSet;
  time.TimeType = ini.ReadInteger("TimeSet", "TimeType", 0);
  time.AnalogFileName = ini.ReadString("TimeSet", "AnalogFileName");
  time.BGImageFileName2 = ini.ReadString("TimeSet", "BGImageFileName2");
  time.BGImageFileName32 = ini.ReadString("TimeSet", "BGImageFileName32");
  QString path = SidePath(files, kTimeSetFile);
  TSideFile read = ReadSideFile(path, kTimeSetDataSize, image, problems);
  read = CheckedImage(path, image, read, problems, [](const QByteArray& i) { return ByteRangeDamage(i, kTimeSetRanges); });
  if (read == TSideFile::Whole) UnpackTimeSetImage(image, time.InfoSets);
  else SetDefaultInfoSets(time.InfoSets);
  HoldImage(problems, path, TimeSetImage(time.InfoSets));

  // Measurement texts: the line values from the side file, their texts from the settings file.
  path = SidePath(files, kMsgInforFile);
  read = ReadSideFile(path, kMsgInforDataSize, image, problems);
  read = CheckedImage(path, image, read, problems, [](const QByteArray& i) { return ByteRangeDamage(i, kMsgInforRanges); });
  if (read == TSideFile::Whole) UnpackMsgInforImage(image, settings.MeasureInfos);
  else SetDefaultMeasureInfos(settings.MeasureInfos);
  HoldImage(problems, path, MsgInforImage(settings.MeasureInfos));
  for (int i = 0; i < 8; ++i)
    for (int l = 0; l < 4; ++l)
      settings.MeasureInfos[static_cast<size_t>(i)].Lines[static_cast<size_t>(l)].Data =
          ini.ReadString("MsgInfo", MeasureKey(i, l), l == 0 && i < 5 ? QString("1234567890") : QString());

  // V3 console.
  const TEntInfoSettings defaults;
  for (const TEntKey& k : kEntKeys) {
    if (k.number) settings.EntInfo.*k.number = ini.ReadInteger("EntInfo", k.key, defaults.*k.number);
    if (k.text) settings.EntInfo.*k.text = ini.ReadString("EntInfo", k.key, defaults.*k.text);
    if (k.flag) settings.EntInfo.*k.flag = ini.ReadBool("EntInfo", k.key, defaults.*k.flag);
  }

  // V6 console: a whole image whose texts are no texts is damaged too, and is not shown either.
  TProtocolSettings& protocol = settings.Protocol;
  protocol.TabKind = ini.ReadInteger("ProtocolInfo", "TabKind", 0);
  protocol.BlockNo = ini.ReadInteger("ProtocolInfo", "BlockNo", 0);
  protocol.BlockNo2 = ini.ReadInteger("ProtocolInfo", "BlockNo2", 0);
  protocol.PageNo2 = ini.ReadInteger("ProtocolInfo", "PageNo2", 0);
  path = SidePath(files, kProtocolFile);
  read = ReadSideFile(path, kProtocolDataSize, image, problems);
  read = CheckedImage(path, image, read, problems, ProtocolImageDamage);
  if (read == TSideFile::Whole) UnpackProtocolImage(image, protocol.ConsoleMessages);
  else SetDefaultConsoleMessages(protocol.ConsoleMessages);
  HoldImage(problems, path, ProtocolImage(protocol.ConsoleMessages));

  // Direct addresses: without a whole file they stay as they are.
  path = SidePath(files, kDirectIpFile);
  read = ReadSideFile(path, kDirectIpDataSize, image, problems);
  if (read == TSideFile::Whole) UnpackDirectIpImage(image, settings.DirectIPAddress);
  HoldImage(problems, path, DirectIpImage(settings.DirectIPAddress));
  return problems;
}

bool SaveDisplaySettings(const TDisplaySettingsFiles& files, const TDisplaySettings& settings, quint8 kind,
                         std::vector<TSideFileProblem>* held, QString* notReplaced) {
  QDir().mkpath(files.sysFolder);
  platform::TIniFile ini(files.iniPath);
  // A settings file that is there but cannot be read would be replaced by one holding only these
  // keys: nothing of the group is written then. Nor when its side file cannot be read: the group
  // is saved whole or not at all.
  if (kind != dkDirectIp && ini.LoadFailed()) return false;
  const QString side = SideFileOf(files, kind);
  if (!side.isEmpty() && platform::StoredFileUnreadable(side)) {
    if (notReplaced) *notReplaced = side;
    return false;
  }
  switch (kind) {
    case dkTimeSet: {
      const TTimeSetSettings& time = settings.TimeSet;
      ini.WriteInteger("TimeSet", "TimeType", time.TimeType);
      ini.WriteString("TimeSet", "AnalogFileName", time.AnalogFileName);
      ini.WriteString("TimeSet", "BGImageFileName2", time.BGImageFileName2);
      ini.WriteString("TimeSet", "BGImageFileName32", time.BGImageFileName32);
      return WriteGroup(&ini, side, TimeSetImage(time.InfoSets), held);
    }
    case dkMsgInfo: {
      for (int i = 0; i < 8; ++i)
        for (int l = 0; l < 4; ++l)
          ini.WriteString("MsgInfo", MeasureKey(i, l),
                          settings.MeasureInfos[static_cast<size_t>(i)].Lines[static_cast<size_t>(l)].Data);
      return WriteGroup(&ini, side, MsgInforImage(settings.MeasureInfos), held);
    }
    case dkEntInfo: {
      for (const TEntKey& k : kEntKeys) {
        if (k.number) ini.WriteInteger("EntInfo", k.key, settings.EntInfo.*k.number);
        if (k.flag) ini.WriteBool("EntInfo", k.key, settings.EntInfo.*k.flag);
        if (k.text) {
          const QString& value = settings.EntInfo.*k.text;
          ini.WriteString("EntInfo", k.key, k.trimmed ? TrimRightControls(value) : value);
        }
      }
      return WriteGroup(&ini, {}, {}, held);
    }
    case dkDirectIp:
      return WriteGroup(nullptr, side, DirectIpImage(settings.DirectIPAddress), held);
    default: {
      const TProtocolSettings& protocol = settings.Protocol;
      ini.WriteInteger("ProtocolInfo", "TabKind", protocol.TabKind);
      ini.WriteInteger("ProtocolInfo", "BlockNo", protocol.BlockNo);
      ini.WriteInteger("ProtocolInfo", "BlockNo2", protocol.BlockNo2);
      ini.WriteInteger("ProtocolInfo", "PageNo2", protocol.PageNo2);
      return WriteGroup(&ini, side, ProtocolImage(protocol.ConsoleMessages), held);
    }
  }
}
