#pragma once
// The main settings file (<program>.ini beside the program): every key of the sections USER, Main,
// D-Day, Time and Bright as one plain struct, read once at start-up and written back at the fixed
// saving moments. The sections TimeSet, MsgInfo, EntInfo and ProtocolInfo live in the same file
// but belong to the display settings; a save here leaves them, and any unknown key, untouched.
//
// Field kinds follow the file's history: a "byte" field keeps the low 8 bits of what was read
// (300 comes back as 44), a "signed byte" the same bits as -128..127 (200 comes back as -56),
// a "word" the low 16 bits.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <vector>

#include "appcore/BoardGeometry.h"
#include "appcore/MainBoardSettings.h"
#include "control/HardwareSettings.h"
#include "link/BoardReport.h"
#include "link/LinkSettings.h"
#include "registry/SignListSettings.h"
#include "schedule/ScheduleModel.h"
#include "transfer/TransferSettings.h"
#include "upload/UploadSettings.h"

// Keys the areas read live in their sections, each key in one place; the areas are given their
// section by reference. The rest are the main program's own (and the windows' still to come).
struct TMainSettings {
  TBoardGeometry Board;        // ModuleWidth, ModuleHeight, ProgramType, FlagRedGrnReverse, ChangeColor, MessageDirection
  TLinkSettings Link;          // the link and its protocol (ComKind ... ShowKelmProtoclTest, FlagVersionCheck)
  TSignListSettings SignList;  // MultiAddrStartNo, ShowControler, LastMultiFile, LastSignBoardName
  TScheduleSettings Schedule;  // FormWidth, LimitSchCnt, SvrMsgMaxCnt, LastSchName, BlockImageFileName
  TUploadSettings Upload;      // FlagViewSchTime, UseSD, PacketKind, ... FlagChangeServerData
  TTransferSettings Transfer;  // BlockAniFileName, InforImageFileName, SendInforImage, Font*, LastFirmwarePathFile

  // [USER]
  int AutoDelayTime = 0;
  int AutoSendingDelayTime1 = 0;
  int AutoSendingDelayTime2 = 0;
  int FileTypeCount = 0;
  bool FlagLimitHoriEffect = false;
  bool FlagLimitVertEffect = false;
  int InfoFileCount = 0;
  int InfoStayTime = 0;
  bool InforForm = false;
  bool MainFormHide = false;
  int MeasFileCount = 0;
  bool Quality = false;
  int SendingDelay = 0;
  int SendingCycle = 0;
  bool ShowAnalogClock = false;
  bool ShowAutoUpGrade = false;
  bool ShowKelmnetLogView = false;
  bool ShowKelmView = false;
  bool ShowFormAni = false;
  bool ShowFormMeasure = false;
  bool ShowMacaddress = false;
  bool ShowMessageText = false;
  QString ShowTitleLeft;
  QString ShowTitleRight;
  int TextXPos[6] = {};
  int TextYPos[6] = {};

  // [Main]
  int DivisionHeight = 0;
  int DisplayType = 0;
  int ColorOder = 0;
  int DSP_PORT = 0;
  int SRC_PORT = 0;
  int MessageCount = 0;  // read from Main, written to USER
  bool UseFTP = false;
  int PreviewXPos = 0;
  int PreviewYPos = 0;
  QString LastPathFile;
  QString LastPathServerFile;
  QString LastInfoPathFile;
  QString LastMenuPathFile;
  QString LastTotSchName;
  QString OldDataFile;
  int LogLife = 0;
  bool LogAutoSave = false;
  int LogFileCnt = 0;
  QString OldLogDate;
  int ComCloseTotal = 0;
  int ReceiveData = 0;
  bool ShowInfomation = false;
  int ServerDataSetup = 0;
  bool AutoBright = false;
  bool ShowImageText = false;
  QString HomePage;
  QString Email;
  QString ImageEditor;  // command that edits a picture (its path is the one parameter); empty: the desktop's default
  bool ShowHomePage = false;
  bool Baseball = false;
  TTemperatureSettings Temperature;  // PNIndex, PValue1 ... OFFValue2
  int KELMType = 0;  // written, never read: 1 after every load
  int KELMType2 = 0;
  int SectionSize = 0;
  bool GPS = false;
  bool Tarvix = false;
  bool External = false;
  TBoardReport Reported;  // VerInfo1, VerInfo2; the board data write into it
  QString DivPort[4];
  int DivHeight[4] = {};
  int DivCount = 0;
  bool Restart = false;
  quint8 DirectIPCnt = 0;
  quint8 DirectIPIndex = 0;
  bool AutoChecked[9] = {};  // AutoTransferChecks: the first seven are stored (AutoChecked1 .. 7)
  TMacSettings Mac;  // MacValue1 ... MacValue6, UseLAN
  QString LanguageName;  // key Lang

  // [D-Day]
  int DayX1 = 0, DayY1 = 0, DayX2 = 0, DayY2 = 0;
  qint8 DayColor1 = 0, DayColor2 = 0;
  int TimeX1 = 0, TimeY1 = 0, TimeX2 = 0, TimeY2 = 0;
  qint8 TimeColor1 = 0, TimeColor2 = 0;
  int DDayX1 = 0, DDayY1 = 0, DDayX2 = 0, DDayY2 = 0;
  qint8 DDayColor1 = 0, DDayColor2 = 0;
  int DDayYear = 0, DDayMonth = 0, DDayDay = 0;

  // [Time] and [Bright]: the sections of the power times and brightness windows.
  TPowerTimeSettings Power;        // Day, PowerBoot, Option, StartTime.*, EndTime.*
  TBrightnessSettings Brightness;  // Bright1 ... EffectSpeed

  // Derived at load, not keys of their own.
  // Reported.FirmwareVersion_: from VerInfo2, 6.5 when it holds no number; Reported.
  // BoardReportedDepth: ProgramType until a board reports its own.
  int GridFontCharset = 0;      // character set of the schedule grid's font, from the system language
};

// What a load needs besides the file: the program folder (ending with '/'), the clock, the
// language the system suggests and the serial port a new install starts with (asked only when
// the file holds none: the look-up walks every serial device of the machine).
struct TSettingsContext {
  QString appDir;
  QDateTime now;
  TSystemLanguage systemLanguage;
  std::function<QString()> firstSerialPort = [] { return QStringLiteral("COM1"); };
};

// The path of the main settings file: <program folder>/<program base name>.ini.
QString MainSettingsPath();

// A stored integer the key's range refused at load: the key, the value stored, the range, the
// default used instead.
struct TSettingsRefusal {
  QString key;
  int stored = 0;
  int min = 0;
  int max = 0;
  int used = 0;
};

// Every stored value a load refused: the board size the shared reader refused and the other keys.
struct TSettingsRefusals {
  std::vector<TBoardSizeRefusal> boardSize;
  std::vector<TSettingsRefusal> values;
};

// The log lines of the refusals, in the language of the UI texts, one a refused key.
QStringList SettingsRefusalLines(const TAppServices& services, const TSettingsRefusals& refusals);

// Reads every key with its default (a missing key, or an integer key that holds no integer, takes
// the default) and computes the derived values. A missing file is created empty. Never fails.
// The board's keys (size, depth, red and green swap, language) are read by the reader the movie
// converter shares (appcore/MainBoardSettings.h).
// A stored value outside its key's range (the board size, the colour order) takes the default
// and is returned for the log; the file is not written, so it keeps the value until a save.
TSettingsRefusals LoadMainSettings(const QString& iniPath, const TSettingsContext& context, TMainSettings& settings);

// Writes every written key from the fields, key by key into the file as it is now, then replaces
// the file whole. False when the file could not be written; the old file is then unchanged.
// fromDefaults: the settings are those a first start took from the built-in defaults (see
// SameWrittenKeys); into a file that holds nothing they hold nothing the operator made, and go
// plainly.
bool SaveMainSettings(const QString& iniPath, const TMainSettings& settings, bool fromDefaults = false);
// True when every key a save writes has the same value in both.
bool SameWrittenKeys(const TMainSettings& a, const TMainSettings& b);

// One key of the tables, for code that walks them (tests, the settings window).
struct TSettingsKeyName {
  QString section;
  QString key;
  bool read;
  bool written;
};
std::vector<TSettingsKeyName> MainSettingsKeyNames();
