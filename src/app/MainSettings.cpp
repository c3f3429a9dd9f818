/*
 * Ties keys of the main ini file to fields of TMainSettings through one table, which loading,
 * saving, comparing and listing walk in its order. An entry holds the section, the key, a function
 * that returns a pointer to the field, the default or the rule that makes it, and whether the key
 * is read, written or both. A load takes the table's keys one after another, because some defaults
 * are fields filled by earlier entries, then copies the board's keys from the shared reader and
 * last sets the derived values. A save lays the written keys over the file's present contents. The
 * table is built once, on first use, and does not change afterwards.
 */
#include "app/MainSettings.h"

#include <QFile>
#include <optional>
#include <variant>

#include "link/Firmware.h"
#include "app/ProgramFolders.h"
#include "control/LedModules.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "appcore/MainBoardSettings.h"

namespace {

using TFieldRef = std::variant<int*, quint8*, qint8*, quint16*, bool*, QString*>;
using TFieldAccess = TFieldRef (*)(TMainSettings&, int);

// Where a default comes from when it is not a constant.
enum class TDefaultRule : quint8 {
  // The default is the constant in the entry itself, intDefault or textDefault.
  Fixed,
  SysFolderPath,    // AppDir + "Sys/"
  SysTextDat,       // AppDir + "Sys/text.dat"
  NowStamp,         // the current time as yyyyMMddhhmmss
  Today,            // the current date as yyyyMMdd
  PortUse1,         // the value just read for PortUse1
  FirstSerialPort,  // the machine's first serial port ("COM1" where it has none)
  SvrMsgMaxCnt,     // the value just read for SvrMsgMaxCnt
  CurrentValue,     // the field's value before the load
  BoardReader,      // read with the board's keys by the reader the movie converter shares
};

// Stored paths whose name part is joined to a program folder at load.
enum class TPathFolder : quint8 { None, Playlist, Sys, Font };

// Bit flags tested with &, so kBoth (3) passes both the kRead (1) and the kWrite (2) test. A save
// leaves the file's value of a kRead key as it is; a load does not look at a kWrite key.
enum TKeyUse : quint8 { kRead = 1, kWrite = 2, kBoth = 3 };

// The values an integer key may hold; a stored value outside them is refused at load.
struct TKeyRange {
  // Both ends are allowed values: with 0 and 5, a stored 5 is kept and 6 is refused.
  int min = 0;
  int max = 0;
};

// One key and the field it fills. The builder fills the first six members by position, so their
// order here must match the braces in Int() and Text(); the members after them keep their defaults
// unless the table line sets them.
struct TSettingsKey {
  QString section;
  QString key;
  // Returns a pointer to the field inside the settings passed in. The pointer's type decides how
  // the value is read, narrowed, written and compared.
  TFieldAccess field;
  // Handed to field as its second argument; it selects the element when the field is an array.
  int index = 0;
  // Used for number and bool fields, and only when the rule does not supply the default another
  // way; textDefault is its counterpart for QString fields.
  int intDefault = 0;
  QString textDefault;
  TDefaultRule rule = TDefaultRule::Fixed;
  TPathFolder folder = TPathFolder::None;
  quint8 use = kBoth;
  // Empty means that any stored integer is accepted. Text keys are not checked against it.
  std::optional<TKeyRange> range;
};

// Makes a lambda without captures, which is what lets it become the plain function pointer
// TFieldAccess. So expr cannot use a loop variable such as n: it has to use i, which arrives later
// from the entry's index. The (void)i silences the unused warning for fields that are not arrays.
// A field whose type is not in TFieldRef does not compile.
#define FIELD(expr) [](TMainSettings& s, int i) -> TFieldRef { (void)i; return &s.expr; }

// Appends entries to the caller's vector under the current section. It keeps only a reference, so
// the vector must outlive the builder.
class TKeyTableBuilder {
 public:
  explicit TKeyTableBuilder(std::vector<TSettingsKey>& keys) : keys_(keys) {}
  // Holds for all keys added afterwards, until the next call. Moving a key line across such a call
  // therefore moves the key to another section of the file.
  void Section(const char* name) { section_ = name; }

  // Used for number and bool fields alike. The returned reference lets the line go on to set rule,
  // folder, use or range; it must be used before the next key is added, since a growing vector may
  // move its entries.
  TSettingsKey& Int(const QString& key, TFieldAccess f, int def, int index = 0) {
    keys_.push_back({section_, key, f, index, def, {}});
    return keys_.back();
  }
  TSettingsKey& Text(const QString& key, TFieldAccess f, const QString& def, int index = 0) {
    keys_.push_back({section_, key, f, index, 0, def});
    return keys_.back();
  }

 private:
  std::vector<TSettingsKey>& keys_;
  QString section_;
};

// The order of the lines matters where a default is taken from another field: SvrMsgMaxCnt has to
// come before the Main section's MessageCount, and PortUse1 before the DivPort keys. Put the other
// way round, the default would be whatever the field held before it was read.
std::vector<TSettingsKey> BuildKeyTable() {
  const TMainBoardSettings kBoard;  // the board's keys: their defaults are the shared reader's
  std::vector<TSettingsKey> keys;
  TKeyTableBuilder t(keys);

  t.Section("USER");
  t.Int("AutoDelayTime", FIELD(AutoDelayTime), 1);
  t.Int("AutoSendingDelayTime1", FIELD(AutoSendingDelayTime1), 1000);
  t.Int("AutoSendingDelayTime2", FIELD(AutoSendingDelayTime2), 2500);
  t.Int("ChangeColor", FIELD(Board.ChangeColor), 0);
  t.Int("FileTypeCount", FIELD(FileTypeCount), 5);
  t.Int("FlagChangeServerData", FIELD(Upload.FlagChangeServerData), 0);
  t.Int("FlagDlePacket", FIELD(Link.FlagDlePacket), 0);
  t.Int("FlagLimitHoriEffect", FIELD(FlagLimitHoriEffect), 0);
  t.Int("FlagLimitVertEffect", FIELD(FlagLimitVertEffect), 0);
  t.Int("FlagPacketLogView", FIELD(Link.FlagPacketLogView), 1);
  // With the rule BoardReader the load loop passes over this entry and LoadMainSettings copies the
  // field from the shared reader. The entry is still needed so that saving, comparing and listing
  // cover the key.
  t.Int("FlagRedGrnReverse", FIELD(Board.FlagRedGrnReverse), kBoard.FlagRedGrnReverse).rule = TDefaultRule::BoardReader;
  t.Int("FlagReplyPacket", FIELD(Link.FlagReplyPacket), 0);
  t.Int("FlagSendFileSize", FIELD(Upload.FlagSendFileSize), 0);
  t.Int("FlagViewSchTime", FIELD(Upload.FlagViewSchTime), 1);
  t.Int("FlagVersionCheck", FIELD(Link.FlagVersionCheck), 0);
  t.Int("ImageComp", FIELD(Link.ImageComp), 0);
  t.Int("ImageSendingBlockCount", FIELD(Link.ImageSendingBlockCount), 0);
  t.Int("InfoFileCount", FIELD(InfoFileCount), 3);
  t.Int("InfoStayTime", FIELD(InfoStayTime), 90);
  t.Int("InforForm", FIELD(InforForm), 1);
  t.Int("LanDelayTime", FIELD(Upload.LanDelayTime), 3);
  t.Int("LimitSchCnt", FIELD(Schedule.LimitSchCnt), 255);
  t.Int("MainFormHide", FIELD(MainFormHide), 0);
  t.Int("MeasFileCount", FIELD(MeasFileCount), 0);
  t.Int("MessageCount", FIELD(MessageCount), 0).use = kWrite;  // read from Main, stored here
  t.Int("MessageDirection", FIELD(Board.MessageDirection), 0);
  t.Int("MultiAddrStartNo", FIELD(SignList.MultiAddrStartNo), 1);
  t.Int("Quality", FIELD(Quality), 1);
  t.Int("ReplyPacket0_DelayTime", FIELD(Link.ReplyPacket0_DelayTime), 3000);
  t.Int("ReplyPacket1_DelayTime", FIELD(Link.ReplyPacket1_DelayTime), 350);
  t.Int("SendingDelay", FIELD(SendingDelay), 300);
  t.Int("SendingCycle", FIELD(SendingCycle), 50);
  t.Int("ShowAnalogClock", FIELD(ShowAnalogClock), 0);
  t.Int("ShowAutoUpGrade", FIELD(ShowAutoUpGrade), 0);
  t.Text("ShowControler", FIELD(SignList.ShowControler), "KELM");
  t.Int("ShowKelmnetLogView", FIELD(ShowKelmnetLogView), 1);
  t.Int("ShowKelmProtoclTest", FIELD(Link.ShowKelmProtoclTest), 0);
  t.Int("ShowKelmView", FIELD(ShowKelmView), 0);
  t.Int("ShowFormAni", FIELD(ShowFormAni), 1);
  t.Int("ShowFormMeasure", FIELD(ShowFormMeasure), 0);
  t.Int("ShowFormServerCtl", FIELD(Upload.ShowFormServerCtl), 0);
  t.Int("ShowMacaddress", FIELD(ShowMacaddress), 0);
  t.Int("ShowMessageText", FIELD(ShowMessageText), 0);
  t.Text("ShowTitleLeft", FIELD(ShowTitleLeft), "Vantoric");
  t.Text("ShowTitleRight", FIELD(ShowTitleRight), "");
  t.Int("SvrCommErrMsg", FIELD(Link.SvrCommErrMsg), 1);
  t.Int("SvrCommOpenDly", FIELD(Link.SvrCommOpenDly), 5000);
  t.Int("SvrCommRepeat", FIELD(Upload.SvrCommRepeat), 3);
  t.Int("SvrMsgChkTime", FIELD(Upload.SvrMsgChkTime), 20);
  // Must stay ahead of MessageCount in the Main section, which falls back to this field.
  t.Int("SvrMsgMaxCnt", FIELD(Schedule.SvrMsgMaxCnt), 10);
  // Keys count from 1 and array elements from 0: n = 2 gives TextXPos3 and TextYPos3 for element
  // 2, with defaults 0 and 32. The last TextYPos default is 16 * 5 = 80.
  for (int n = 0; n < 6; ++n) {
    t.Int(QString("TextXPos%1").arg(n + 1), FIELD(TextXPos[i]), 0, n);
    t.Int(QString("TextYPos%1").arg(n + 1), FIELD(TextYPos[i]), 16 * n, n);
  }

  t.Section("Main");
  t.Int("MultiComm", FIELD(Link.MultiComm), 0);
  // "COM1" names no port on Linux: a new install starts with the machine's first one.
  t.Text("PortUse1", FIELD(Link.PortUse1), "COM1").rule = TDefaultRule::FirstSerialPort;
  t.Int("BaudRate1", FIELD(Link.BaudRate1), 6);
  t.Int("DTR1", FIELD(Link.DTR1), 0);
  t.Int("RTS1", FIELD(Link.RTS1), 0);
  // The folder rule applies to the default as well as to a stored path, so a missing key gives
  // Norel.pla inside the program's playlist folder.
  t.Text("LastSchName", FIELD(Schedule.ScheduleFilePath), "Norel.pla").folder = TPathFolder::Playlist;
  t.Int("ReceiveAuto", FIELD(Link.ReceiveAuto), 0);
  t.Int("ReceiveKind", FIELD(Upload.ReceiveKind), 1);
  t.Int("ModuleWidth", FIELD(Board.ModuleWidth), kBoard.ModuleWidth).rule = TDefaultRule::BoardReader;
  t.Int("ModuleHeight", FIELD(Board.ModuleHeight), kBoard.ModuleHeight).rule = TDefaultRule::BoardReader;
  t.Int("DivisionHeight", FIELD(DivisionHeight), 1);
  t.Int("DisplayType", FIELD(DisplayType), 0);
  // A colour order outside the list would reach the boards as a code they do not know.
  t.Int("ColorOder", FIELD(ColorOder), 0).range = TKeyRange{0, static_cast<int>(ColourOrderNames().size()) - 1};
  t.Text("IPAddress", FIELD(Link.IPAddress), "127.0.0.1");
  t.Int("IPPort", FIELD(Link.IPPort), 5000);
  t.Int("ServerPort", FIELD(Link.ServerPort), 5000);
  t.Text("UDPIPAddress", FIELD(Link.UDPIPAddress), "127.0.0.1");
  t.Int("Main_DSP_PORT", FIELD(Link.Main_DSP_PORT), 5108);
  t.Int("Main_SRC_PORT", FIELD(Link.Main_SRC_PORT), 5109);
  // Read only: a save neither writes this key nor removes it, so the file keeps its own value. The
  // other kRead keys behave the same way.
  t.Int("DSP_PORT", FIELD(DSP_PORT), 5108).use = kRead;
  t.Int("SRC_PORT", FIELD(SRC_PORT), 5109);
  t.Int("DDNS", FIELD(Link.DDNS), 0);
  t.Int("ComKind", FIELD(Link.ComKind), 0);
  {
    // A named reference because two members are changed. With no MessageCount in this section and
    // SvrMsgMaxCnt read as 25, MessageCount becomes 25; the 0 given here is then not used.
    TSettingsKey& k = t.Int("MessageCount", FIELD(MessageCount), 0);
    k.rule = TDefaultRule::SvrMsgMaxCnt;
    k.use = kRead;
  }
  t.Int("UseFTP", FIELD(UseFTP), 0);
  t.Int("UseSD", FIELD(Upload.UseSD), 0);
  t.Int("KelmAddress", FIELD(Link.KelmAddress), 0);
  t.Int("PreviewXPos", FIELD(PreviewXPos), 1);
  t.Int("PreviewYPos", FIELD(PreviewYPos), 1);
  t.Text("LastMultiFile", FIELD(SignList.SignFilePath), "Default.ssf").folder = TPathFolder::Sys;
  t.Text("LastSignBoardName", FIELD(SignList.LastSignBoardName), "SignBoard01");
  t.Text("LastPathFile", FIELD(LastPathFile), "Default.spf").folder = TPathFolder::Sys;
  t.Text("LastPathServerFile", FIELD(LastPathServerFile), "").rule = TDefaultRule::SysFolderPath;
  t.Text("LastInfoPathFile", FIELD(LastInfoPathFile), "Default.isf").folder = TPathFolder::Sys;
  t.Text("LastMenuPathFile", FIELD(LastMenuPathFile), "Default.msf").folder = TPathFolder::Sys;
  t.Text("LastFirmwarePathFile", FIELD(Transfer.LastFirmwarePathFile), "");
  {
    TSettingsKey& k = t.Text("LastTotSchName", FIELD(LastTotSchName), "Norel.pla");
    k.folder = TPathFolder::Playlist;
    k.use = kRead;
  }
  t.Text("DataFile", FIELD(Upload.DataFile), "").rule = TDefaultRule::SysTextDat;
  t.Text("OldDataFile", FIELD(OldDataFile), "").rule = TDefaultRule::SysTextDat;
  // The first key has no number: n = 0 gives DataTime, n = 1 gives DataTime2 and n = 9 gives
  // DataTime10. Keys missing from the file all take the same time stamp, because the clock value
  // is fixed in the context for the whole load.
  for (int n = 0; n < 10; ++n)
    t.Text(n == 0 ? QString("DataTime") : QString("DataTime%1").arg(n + 1), FIELD(Upload.DataTimes[i]), "", n).rule =
        TDefaultRule::NowStamp;
  t.Int("LogLife", FIELD(LogLife), 3);
  t.Int("LogAutoSave", FIELD(LogAutoSave), 0);
  t.Int("LogFileCnt", FIELD(LogFileCnt), 1);
  t.Text("OldLogDate", FIELD(OldLogDate), "").rule = TDefaultRule::Today;
  t.Int("ComCloseTotal", FIELD(ComCloseTotal), 10);
  t.Int("ProtocolKind", FIELD(Link.ProtocolKind), 0);
  t.Int("ReceiveData", FIELD(ReceiveData), 1);
  t.Int("ShowInfomation", FIELD(ShowInfomation), 1);
  t.Int("PacketKind", FIELD(Upload.PacketKind), 1);
  t.Int("ServerDataSetup", FIELD(ServerDataSetup), 1);
  t.Int("AutoBright", FIELD(AutoBright), 0);
  t.Int("FormWidth", FIELD(Schedule.FormWidth), 2);
  t.Int("ShowImageText", FIELD(ShowImageText), 1);
  t.Int("SendInforImage", FIELD(Transfer.SendInforImage), 0).use = kRead;
  t.Text("HomePage", FIELD(HomePage), "").use = kRead;
  t.Text("Email", FIELD(Email), "mailto:").use = kRead;
  // The picture editor's command; empty opens pictures with the desktop's default application.
  t.Text("ImageEditor", FIELD(ImageEditor), "").use = kRead;
  t.Int("ShowHomePage", FIELD(ShowHomePage), 0);
  t.Int("RS485", FIELD(Link.RS485), 0);
  t.Int("Baseball", FIELD(Baseball), 0);
  t.Int("CrcCheck", FIELD(Link.CrcCheck), 1);
  t.Int("SvrCommReset", FIELD(Upload.SvrCommReset), 216000).use = kRead;
  t.Text("BlockImageFileName", FIELD(Schedule.BackgroundListPath), "BlockImg.bgp").folder = TPathFolder::Playlist;
  t.Text("BlockAniFileName", FIELD(Transfer.BlockAniFileName), "BlockAni.vt2").folder = TPathFolder::Playlist;
  t.Text("InforImageFileName", FIELD(Transfer.InforImageFileName), "InforImg.vt3").folder = TPathFolder::Playlist;
  const char* fontFiles[3] = {"QKZ-ENG08x16-Gothic.fnt", "QKZ-KOR16x16-Roman.fnt", "QKZ-USER16x16-ASCII-Roman.fnt"};
  const char* fontNames[3] = {"MS Gothic", "바탕체", "MS Gothic"};
  // Twelve keys cover four groups of three. n = 4 gives 4 / 3 + 1 = 2 and 4 % 3 + 1 = 2, so
  // FontFileName22 fills FontFileNames[1][1]; n = 11 gives FontFileName43 and element [3][2]. Only
  // the first group has default names, and the n < 3 test also keeps the index inside the
  // three-element array.
  for (int n = 0; n < 12; ++n)
    t.Text(QString("FontFileName%1%2").arg(n / 3 + 1).arg(n % 3 + 1), FIELD(Transfer.FontFileNames[i / 3][i % 3]),
           n < 3 ? fontFiles[n] : "", n)
        .folder = TPathFolder::Font;
  // Numbered like the font files above. fromUtf8 is spelled out because one of the names is not
  // ASCII.
  for (int n = 0; n < 12; ++n)
    t.Text(QString("FontName%1%2").arg(n / 3 + 1).arg(n % 3 + 1), FIELD(Transfer.FontNames[i / 3][i % 3]),
           n < 3 ? QString::fromUtf8(fontNames[n]) : QString(), n);
  for (int n = 0; n < 3; ++n) t.Int(QString("FontCheck%1").arg(n + 1), FIELD(Transfer.FontCheck[i]), 0, n);
  const int fontIndex[6] = {1, 5, 6, 1, 5, 6};
  for (int n = 0; n < 6; ++n) t.Int(QString("FontIndex%1").arg(n + 1), FIELD(Transfer.FontIndex[i]), fontIndex[n], n);
  t.Int("PNIndex", FIELD(Temperature.PNIndex), 0);
  t.Text("PValue1", FIELD(Temperature.PValue1), "0");
  t.Text("PValue2", FIELD(Temperature.PValue2), "0");
  t.Text("NValue1", FIELD(Temperature.NValue1), "0");
  t.Text("NValue2", FIELD(Temperature.NValue2), "0");
  t.Text("ONValue1", FIELD(Temperature.ONValue1), "0");
  t.Text("ONValue2", FIELD(Temperature.ONValue2), "0");
  t.Text("OFFValue1", FIELD(Temperature.OFFValue1), "0");
  t.Text("OFFValue2", FIELD(Temperature.OFFValue2), "0");
  // The load skips this key and sets the field to 1 itself.
  t.Int("KELMType", FIELD(KELMType), 1).use = kWrite;
  t.Int("KELMType2", FIELD(KELMType2), 0);
  t.Int("ProgramType", FIELD(Board.ProgramType), kBoard.ProgramType).rule = TDefaultRule::BoardReader;
  t.Int("SectionSize", FIELD(SectionSize), 15);
  t.Int("GPS", FIELD(GPS), 0);
  t.Int("Tarvix", FIELD(Tarvix), 0);
  t.Int("External", FIELD(External), 0);
  t.Text("VerInfo1", FIELD(Reported.VerInfo1), "[KELM-H]-02x12");
  t.Text("VerInfo2", FIELD(Reported.VerInfo2), "-003 ML V06.00 2011-10-01");
  // The default is the port read for PortUse1 earlier in this load, so with only PortUse1 stored
  // all four DivPort fields name that same port.
  for (int n = 0; n < 4; ++n) t.Text(QString("DivPort%1").arg(n + 1), FIELD(DivPort[i]), "", n).rule = TDefaultRule::PortUse1;
  for (int n = 0; n < 4; ++n) t.Int(QString("DivHeight%1").arg(n + 1), FIELD(DivHeight[i]), 4, n);
  t.Int("DivCount", FIELD(DivCount), 0);
  t.Int("Restart", FIELD(Restart), 0).use = kRead;
  t.Int("DirectIPCnt", FIELD(DirectIPCnt), 0);
  t.Int("DirectIPIndex", FIELD(DirectIPIndex), 0);
  for (int n = 0; n < 6; ++n) t.Int(QString("MacValue%1").arg(n + 1), FIELD(Mac.MacValue[i]), 0, n);
  for (int n = 0; n < 7; ++n) t.Int(QString("AutoChecked%1").arg(n + 1), FIELD(AutoChecked[i]), 1, n);
  t.Int("UseLAN", FIELD(Mac.UseLAN), 0);
  // The default text is not used by a load: the language name comes from the shared reader, while
  // a save writes it from here.
  t.Text("Lang", FIELD(LanguageName), "").rule = TDefaultRule::BoardReader;

  t.Section("D-Day");
  t.Int("DayX1", FIELD(DayX1), 3);
  t.Int("DayY1", FIELD(DayY1), 0);
  t.Int("DayX2", FIELD(DayX2), 2);
  t.Int("DayY2", FIELD(DayY2), 1);
  t.Int("DayColor1", FIELD(DayColor1), 2);
  t.Int("DayColor2", FIELD(DayColor2), 2);
  t.Int("TimeX1", FIELD(TimeX1), 3);
  t.Int("TimeY1", FIELD(TimeY1), 0);
  t.Int("TimeX2", FIELD(TimeX2), 0);
  t.Int("TimeY2", FIELD(TimeY2), 0);
  t.Int("TimeColor1", FIELD(TimeColor1), 2);
  t.Int("TimeColor2", FIELD(TimeColor2), 2);
  t.Int("DDayX1", FIELD(DDayX1), 0);
  t.Int("DDayY1", FIELD(DDayY1), 1);
  t.Int("DDayX2", FIELD(DDayX2), 0);
  t.Int("DDayY2", FIELD(DDayY2), 0);
  t.Int("DDayColor1", FIELD(DDayColor1), 3);
  t.Int("DDayColor2", FIELD(DDayColor2), 3);
  t.Int("DDayYear", FIELD(DDayYear), 0);
  t.Int("DDayMonth", FIELD(DDayMonth), 0);
  t.Int("DDayDay", FIELD(DDayDay), 0);

  t.Section("Time");
  t.Int("Day", FIELD(Power.Day), 0);
  t.Int("PowerBoot", FIELD(Power.PowerBoot), 1);
  // When the key is missing, the field keeps what the caller's settings held before the load; the
  // 0 here is not used.
  t.Int("Option", FIELD(Power.Option), 0).rule = TDefaultRule::CurrentValue;
  // Month and day of the power records are stored but read by nothing; 1 January keeps them valid.
  t.Int("StartTime.Month", FIELD(Power.StartTime.Month), 1);
  t.Int("StartTime.Day", FIELD(Power.StartTime.Day), 1);
  t.Int("StartTime.WeekDay", FIELD(Power.StartTime.WeekDay), 0);
  t.Int("StartTime.Hour", FIELD(Power.StartTime.Hour), 0);
  t.Int("StartTime.Minute", FIELD(Power.StartTime.Minute), 0);
  t.Int("EndTime.Month", FIELD(Power.EndTime.Month), 1);
  t.Int("EndTime.Day", FIELD(Power.EndTime.Day), 1);
  t.Int("EndTime.WeekDay", FIELD(Power.EndTime.WeekDay), 0);
  t.Int("EndTime.Hour", FIELD(Power.EndTime.Hour), 0);
  t.Int("EndTime.Minute", FIELD(Power.EndTime.Minute), 0);

  t.Section("Bright");
  const int bright[4] = {50, 100, 70, 30};
  for (int n = 0; n < 4; ++n) t.Int(QString("Bright%1").arg(n + 1), FIELD(Brightness.Bright[i]), bright[n], n);
  t.Int("BrightR", FIELD(Brightness.BrightR), 0);
  t.Int("BrightG", FIELD(Brightness.BrightG), 0);
  const char* btTimes[4] = {"6", "12", "18", "0"};
  for (int n = 0; n < 4; ++n) t.Text(QString("btTime%1").arg(n + 1), FIELD(Brightness.btTime[i]), btTimes[n], n);
  t.Int("BrightnessAuto", FIELD(Brightness.BrightnessAuto), 0);
  t.Int("CDSMin", FIELD(Brightness.CDSMin), 20);
  t.Int("CDSMax", FIELD(Brightness.CDSMax), 80);
  t.Int("BrightLow", FIELD(Brightness.BrightLow), 10);
  t.Int("BrightHigh", FIELD(Brightness.BrightHigh), 100);
  t.Int("EffectSpeed", FIELD(Brightness.EffectSpeed), 1);
  return keys;
}

#undef FIELD

// The static local is built by the first call, and later calls return the same vector, so
// references to its entries stay valid while the program runs.
const std::vector<TSettingsKey>& KeyTable() {
  static const std::vector<TSettingsKey> table = BuildKeyTable();
  return table;
}

// Gives the folder's name without the program folder in front; ReadKey joins the two. None gives
// an empty string, and ReadKey does not ask for it.
QString FolderOf(TPathFolder folder) {
  static const TProgramFolders folders;
  switch (folder) {
    case TPathFolder::Playlist: return folders.PlaylistFolder;
    case TPathFolder::Sys: return folders.SysFolder;
    case TPathFolder::Font: return folders.FontFolder;
    case TPathFolder::None: break;
  }
  return {};
}

// The text default of a key at the moment it is read.
QString TextDefault(const TSettingsKey& k, const TSettingsContext& ctx, const TMainSettings& s) {
  // Evaluated during the load, so s already holds the keys that stand earlier in the table. appDir
  // must end with '/', since "Sys/" is appended directly. Rules without a case here fall back to
  // the entry's own text.
  switch (k.rule) {
    case TDefaultRule::SysFolderPath: return ctx.appDir + "Sys/";
    case TDefaultRule::SysTextDat: return ctx.appDir + "Sys/text.dat";
    case TDefaultRule::NowStamp: return ctx.now.toString("yyyyMMddhhmmss");
    case TDefaultRule::Today: return ctx.now.toString("yyyyMMdd");
    case TDefaultRule::PortUse1: return s.Link.PortUse1;
    // An empty function gives COM1 instead of being called, which would throw
    // std::bad_function_call.
    case TDefaultRule::FirstSerialPort: return ctx.firstSerialPort ? ctx.firstSerialPort() : QStringLiteral("COM1");
    default: return k.textDefault;
  }
}

// Takes the settings as non-const only because the field functions do; nothing is changed here.
int IntDefault(const TSettingsKey& k, TMainSettings& s) {
  switch (k.rule) {
    case TDefaultRule::SvrMsgMaxCnt: return s.Schedule.SvrMsgMaxCnt;
    case TDefaultRule::CurrentValue:
      // Widens the field's present value to int, a bool becoming 0 or 1. The string branch exists
      // so that the visitor compiles for every type in the variant; ReadKey sends string fields
      // another way.
      return std::visit(
          [](auto* p) -> int {
            if constexpr (std::is_same_v<std::remove_pointer_t<decltype(p)>, QString>) return 0;
            else return static_cast<int>(*p);
          },
          k.field(s, k.index));
    default: return k.intDefault;
  }
}

// Fills one field from the file. Text fields are finished in the first branch; the others are read
// as an int, checked against the range if there is one, and then converted to the field's type.
// Only the range check adds to refused.
void ReadKey(const platform::TIniFile& ini, const TSettingsKey& k, const TSettingsContext& ctx, TMainSettings& s,
             std::vector<TSettingsRefusal>& refused) {
  TFieldRef ref = k.field(s, k.index);
  if (QString** text = std::get_if<QString*>(&ref)) {
    // The first serial port is looked up only for a missing key.
    const bool stored = k.rule == TDefaultRule::FirstSerialPort && ini.ValueExists(k.section, k.key);
    // When the port is known to be stored, an empty default is passed instead of calling
    // TextDefault, because the argument would be worked out even if it were not needed.
    QString value = ini.ReadString(k.section, k.key, stored ? QString() : TextDefault(k, ctx, s));
    // Only the file name survives from a stored path; its folder is replaced by the one under the
    // present program folder. The settings can thus move with the program, but a file chosen
    // elsewhere is looked for in the program's folder after the next load.
    if (k.folder != TPathFolder::None) value = ctx.appDir + FolderOf(k.folder) + "/" + platform::FileNamePart(value);
    **text = value;
    return;
  }
  const int def = IntDefault(k, s);
  int v = ini.ReadInteger(k.section, k.key, def);
  // Checked on the full int, before any narrowing, so a value that is too large cannot wrap into
  // the range unnoticed.
  if (k.range && (v < k.range->min || v > k.range->max)) {
    refused.push_back({k.key, v, k.range->min, k.range->max, def});
    v = def;
  }
  // The conversion follows the field's type: any nonzero number, -1 included, makes a bool true,
  // and a quint16 given 70000 keeps 70000 - 65536 = 4464. qint8 goes through quint8 first, so 255
  // becomes -1. QString has no branch because it was handled above.
  std::visit(
      [v](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, bool>) *p = v != 0;
        else if constexpr (std::is_same_v<T, qint8>) *p = static_cast<qint8>(static_cast<quint8>(v));
        else if constexpr (!std::is_same_v<T, QString>) *p = static_cast<T>(v);
      },
      ref);
}

// The const_cast is there because the field functions take non-const settings; the value is only
// read through the pointer. The bool test has to stand before the last branch, which would
// otherwise write a bool as an integer.
void WriteKey(platform::TIniFile& ini, const TSettingsKey& k, const TMainSettings& s) {
  TFieldRef ref = k.field(const_cast<TMainSettings&>(s), k.index);
  std::visit(
      [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, QString>) ini.WriteString(k.section, k.key, *p);
        else if constexpr (std::is_same_v<T, bool>) ini.WriteBool(k.section, k.key, *p);
        else ini.WriteInteger(k.section, k.key, static_cast<int>(*p));
      },
      ref);
}

}  // namespace

QString MainSettingsPath() { return platform::ProgramFile(platform::ProgramBaseName() + ".ini"); }

namespace {

// Each arg() replaces the lowest-numbered marker still in the text, so the UI text must number its
// markers as key, stored value, minimum, maximum, value used.
QString SettingsRefusalText(const TAppServices& services, const TSettingsRefusal& r) {
  return services.UiText("AppSettingOutOfRange").arg(r.key).arg(r.stored).arg(r.min).arg(r.max).arg(r.used);
}

}  // namespace

// Board size lines come first, then the other keys in table order. Without refusals the list is
// empty.
QStringList SettingsRefusalLines(const TAppServices& services, const TSettingsRefusals& refusals) {
  QStringList lines;
  for (const TBoardSizeRefusal& r : refusals.boardSize) lines << BoardSizeRefusalText(services, r);
  for (const TSettingsRefusal& r : refusals.values) lines << SettingsRefusalText(services, r);
  return lines;
}

TSettingsRefusals LoadMainSettings(const QString& iniPath, const TSettingsContext& context, TMainSettings& s) {
  EnsureFileExists(iniPath);
  const platform::TIniFile ini(iniPath);
  TSettingsRefusals refusals;
  // Goes in table order, which the defaults taken from other fields rely on. Fields without a
  // readable key keep what the caller passed in.
  for (const TSettingsKey& k : KeyTable())
    if ((k.use & kRead) && k.rule != TDefaultRule::BoardReader) ReadKey(ini, k, context, s, refusals.values);
  // Reads from the same TIniFile object as the loop, so both work on one loaded copy of the file.
  const TMainBoardSettings board = ReadMainBoardSettings(ini, context.systemLanguage);
  refusals.boardSize = board.OutOfRange;
  s.Board.ModuleWidth = board.ModuleWidth;
  s.Board.ModuleHeight = board.ModuleHeight;
  s.Board.ProgramType = board.ProgramType;
  s.Board.FlagRedGrnReverse = board.FlagRedGrnReverse;
  s.LanguageName = board.LanguageName;
  // Derived values: none of them is read by a later key, so they are set once after the loop.
  s.KELMType = 1;
  // Needs VerInfo2, which the loop has filled by now from the file or from its default.
  s.Reported.FirmwareVersion_ = FirmwareVersionFromText(s.Reported.VerInfo2, 6.5f);
  // Has to follow the copy of ProgramType from board above; before it, the field would still hold
  // the value from before the load.
  s.Reported.BoardReportedDepth = s.Board.ProgramType;
  s.GridFontCharset = context.systemLanguage.charset;  // Lang replaces the name only
  return refusals;
}

namespace {

// The file as it is now with every written key from the fields; false when it cannot be read.
bool WriteKeys(platform::TIniFile& ini, const TMainSettings& s) {
  if (ini.LoadFailed()) return false;  // never overwrite a file we could not read
  // Changes only the keys in the table; other sections and keys in ini stay as they were loaded.
  for (const TSettingsKey& k : KeyTable())
    if (k.use & kWrite) WriteKey(ini, k, s);
  return true;
}

}  // namespace

bool SaveMainSettings(const QString& iniPath, const TMainSettings& s, bool fromDefaults) {
  platform::TIniFile ini(iniPath);
  // Asked before WriteKeys adds keys, so the answer concerns the file as it was found. Both
  // conditions are needed: defaults going into a file that already holds something are still
  // written in Whole mode.
  const bool plain = fromDefaults && ini.HeldNothing();
  // Leaves before UpdateFile, so a file that could not be read is not replaced by one holding just
  // this table's keys.
  if (!WriteKeys(ini, s)) return false;
  return ini.UpdateFile(plain ? platform::TWriteMode::Plain : platform::TWriteMode::Whole);
}

// Stops at the first difference. Keys that are only read are passed over, so two settings
// differing in HomePage or Restart alone count as the same.
bool SameWrittenKeys(const TMainSettings& a, const TMainSettings& b) {
  for (const TSettingsKey& k : KeyTable()) {
    if (!(k.use & kWrite)) continue;
    const TFieldRef left = k.field(const_cast<TMainSettings&>(a), k.index);
    const TFieldRef right = k.field(const_cast<TMainSettings&>(b), k.index);
    // The same field function was called for both sides, so both variants hold the same pointer
    // type and std::get cannot throw. The values pointed to are compared, not the addresses.
    const bool same = std::visit([&](auto* p) { return *p == *std::get<decltype(p)>(right); }, left);
    if (!same) return false;
  }
  return true;
}

// Lists entries, not distinct key names: MessageCount appears twice, as written in USER and as
// read in Main.
std::vector<TSettingsKeyName> MainSettingsKeyNames() {
  std::vector<TSettingsKeyName> out;
  for (const TSettingsKey& k : KeyTable()) out.push_back({k.section, k.key, (k.use & kRead) != 0, (k.use & kWrite) != 0});
  return out;
}
