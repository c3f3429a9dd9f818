#pragma once
// The last settings of the windows that compose texts for the boards (information texts,
// measurement texts, the two text-message consoles, the LAN search's direct addresses), kept by
// the main window so that a window opened again shows what was left there, and the previews and
// uploads can use them while the window is closed.
//
// They live in four sections of the main settings file (TimeSet, MsgInfo, EntInfo, ProtocolInfo)
// and in four fixed-size side files of the Sys folder without header: TimeSetData.dat (276 bytes),
// MsgInforData.dat (136), ProtocolData.dat (249,390) and DirectIPData.dat (1,000). Numbers take one
// byte each (their low 8 bits); texts are code page 949, zero-padded, without a terminator when
// they fill their field.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// ---- information texts (TFormTimeSet) -----------------------------------------------------------
struct TInfoField {
  int Code = 0;   // information field format, 0 = none
  int Color = 0;  // 0 black, 1 red, 2 green, 3 yellow, ...
  int Count = 0;  // 0 to 10
};

struct TInfoLine {
  bool Enabled = false;
  int Font = 0;  // the font list's index: 0 not used, k = 1-14 glyphs (k + 2) x 4 pixels high
  int XPos = 0;  // the position lists' indices: k = 4k pixels
  int YPos = 0;
  std::array<TInfoField, 6> Fields{};
};

struct TInfoSet {
  int InforType = 0;  // the type chosen in the set's type list (0-3, -1 none)
  int Analog = 0;     // analog clock used
  int AnalogXPos = 0;
  int AnalogYPos = 0;
  std::array<TInfoLine, 4> Lines{};
};

struct TTimeSetSettings {
  int TimeType = 0;  // the information set shown last
  QString AnalogFileName;
  QString BGImageFileName2;
  QString BGImageFileName32;
  std::array<TInfoSet, 3> InfoSets{};
};

// ---- measurement texts (TFormMessageInfo) ------------------------------------------------------
struct TMeasureLine {
  int FontSize = 0;  // MeasureFont, the font-size list's index: 0 off, 1 16x16 ("16x16 /  8x16"), 2 32x32
  int X = 0;
  int Y = 0;
  int Color = 0;
  QString Data;  // kept in the settings file, not in the side file
};

struct TMeasureInfo {
  quint8 Selected = 0;
  std::array<TMeasureLine, 4> Lines{};
};

using TMeasureInfos = std::array<TMeasureInfo, 8>;

// ---- V3 console (TFormEntSet): the keys of section EntInfo ------------------------------------
struct TEntInfoSettings {
  int TabKind = 1, YScreen = 0, DisEffect = 1, BGImage = 0;
  QString DisplayCnt = "3";
  int FontSize1 = 1, FontSize2 = 1, FontSize3 = 1, DispKind = 1, Vriable = 0, LModuleCnt = 0;
  int LImageData = 0, RImageData = 0, CodeIndex = 0, FrameLREffect = 6, FrameMEffect = 6;
  QString FrameSpeed = "20", FrameDelay = "2";
  int YStartNum = 0;
  QString EntData = "1234567890", EntColor = "3";
  bool Block = false;
  int YScreen2 = 0, BGImage2 = 0, FlahSave2 = 0, FontSize21 = 1, FontSize22 = 1, FontSize23 = 1;
  int DispKind2 = 1, Vriable2 = 0, LModuleCnt2 = 0, UserFontPos2 = 0, UserFontColor2 = 0, CodeIndex2 = 0;
  int FrameDEffect2 = 6, FrameMEffect2 = 6;
  QString FrameSpeed2 = "20", FrameDelay2 = "2";
  int YStartNum2 = 0;
  QString EntData2 = "1234567890", EntColor2 = "3";
  bool Block2 = false;
  bool SaveControl = false;
  QString EntUserFont = "e000e001e002e003";
};

// ---- V6 console (TFormProtocol) ----------------------------------------------------------------
struct TConsoleMessageParams {
  int DispControl = 0;  // bit 7: the repeat count is sent
  int DispType = 0;
  int CodeKind = 0;
  int FontSize = 0;
  QString EntEffect, EntDirect, LasEffect, LasDirect;  // at most 20 bytes each
  QString Speed, Delay;                                // at most 20 bytes each
  int StartXPos = 0, StartYPos = 0, EndXPos = 0, EndYPos = 0;
  int BGImage = 0;
  int AssistEffect = 0;
  QString Color, BGColor, Data;  // at most 500 bytes each
};

inline constexpr int kConsoleSlots = 51;  // slot 0 the emergency page, slot p + 1 normal page p
inline constexpr int kConsolePages = kConsoleSlots - 1;
inline constexpr int kConsoleSections = 3;
using TConsoleMessages = std::array<std::array<TConsoleMessageParams, kConsoleSections>, kConsoleSlots>;

struct TProtocolSettings {
  int TabKind = 0;
  int BlockNo = 0;
  int BlockNo2 = 0;
  int PageNo2 = 0;
  TConsoleMessages ConsoleMessages{};

  // The console's names for the slots, over ConsoleMessages (no copy): the emergency section and
  // normal page p's section. Numbers out of range are clamped, so no page beyond 49 is reached.
  TConsoleMessageParams& Emergency(int section) { return ConsoleMessages[0][Section(section)]; }
  const TConsoleMessageParams& Emergency(int section) const { return ConsoleMessages[0][Section(section)]; }
  TConsoleMessageParams& Normal(int page, int section) { return ConsoleMessages[Slot(page)][Section(section)]; }
  const TConsoleMessageParams& Normal(int page, int section) const {
    return ConsoleMessages[Slot(page)][Section(section)];
  }

 private:
  static size_t Section(int s) { return static_cast<size_t>(s < 0 ? 0 : s >= kConsoleSections ? kConsoleSections - 1 : s); }
  static size_t Slot(int page) { return static_cast<size_t>(1 + (page < 0 ? 0 : page >= kConsolePages ? kConsolePages - 1 : page)); }
};

// ---- LAN search window (TFormKELMNet) -----------------------------------------------------------
inline constexpr int kDirectIpEntries = 10;
using TDirectIpAddresses = std::array<QString, kDirectIpEntries>;

struct TDisplaySettings {
  TTimeSetSettings TimeSet;
  TMeasureInfos MeasureInfos{};
  TEntInfoSettings EntInfo;
  TProtocolSettings Protocol;
  TDirectIpAddresses DirectIPAddress;

  // The console's block under its own name.
  TProtocolSettings& ProtocolInfo() { return Protocol; }
  const TProtocolSettings& ProtocolInfo() const { return Protocol; }
};

// Which group a save writes; any other value writes the V6 console.
enum TDisplaySettingsKind : quint8 { dkProtocol = 0, dkTimeSet = 1, dkMsgInfo = 2, dkEntInfo = 3, dkDirectIp = 4 };

// ---- the side files ----------------------------------------------------------------------------
inline constexpr int kTimeSetDataSize = 276;
inline constexpr int kMsgInforDataSize = 136;
inline constexpr int kProtocolDataSize = 249390;
inline constexpr int kDirectIpDataSize = 1000;

QByteArray TimeSetImage(const std::array<TInfoSet, 3>& sets);
void UnpackTimeSetImage(const QByteArray& image, std::array<TInfoSet, 3>& sets);
QByteArray MsgInforImage(const TMeasureInfos& infos);
void UnpackMsgInforImage(const QByteArray& image, TMeasureInfos& infos);  // leaves the line texts
QByteArray ProtocolImage(const TConsoleMessages& messages);
void UnpackProtocolImage(const QByteArray& image, TConsoleMessages& messages);
QByteArray DirectIpImage(const TDirectIpAddresses& addresses);
void UnpackDirectIpImage(const QByteArray& image, TDirectIpAddresses& addresses);

// The defaults a group takes when its side file is missing (or not a whole image).
void SetDefaultInfoSets(std::array<TInfoSet, 3>& sets);
void SetDefaultMeasureInfos(TMeasureInfos& infos);  // the line values, not the texts
void SetDefaultConsoleMessages(TConsoleMessages& messages);

// Where the files are: the main settings file and the Sys folder (no trailing '/').
struct TDisplaySettingsFiles {
  QString iniPath;
  QString sysFolder;
};

// A side file that was there but gave no image its group could take: cut short, damaged or
// unreadable. Its group took its defaults instead.
struct TSideFileProblem {
  QString path;
  qint64 size = 0;      // bytes read
  int expected = 0;     // bytes of its image
  bool unreadable = false;
  int damagedAt = -1;   // a whole image: the first byte of a field that holds no value of its list or no text
  QByteArray heldImage; // the image of the group as the load left it
};

// Reads all five groups. A side file shorter than its image, one holding a byte no list of its
// window holds, a ProtocolData.dat whose texts are no code page 949 texts, or a file that cannot
// be read gives its group's defaults like a missing one (the old reader took zeros or the
// garbage) and is returned, for the caller to log and to hand to the saves. Bytes beyond the
// image are not read.
std::vector<TSideFileProblem> LoadDisplaySettings(const TDisplaySettingsFiles& files, TDisplaySettings& settings);

// Writes the group kind names, its INI keys and its side file, as one save: both are written
// whole beside their files before either takes its place, so a group is saved whole or not at
// all. False when a part could not be written; both files then stay as they were.
// A settings file that exists but cannot be read is left alone and nothing of the group is
// written (false); so is a side file that is there but cannot be read (false, its path in
// notReplaced). held are the problems of the load: a side file among them stays as it is while
// its group still packs to the image the load left (true), so a window closed without a change
// does not put defaults in the place of what the file holds; once written it leaves held.
bool SaveDisplaySettings(const TDisplaySettingsFiles& files, const TDisplaySettings& settings, quint8 kind,
                         std::vector<TSideFileProblem>* held = nullptr, QString* notReplaced = nullptr);
