#pragma once
// The settings sections of the board hardware windows. The main program's settings hold each
// section once and the windows work on it by reference; the settings file keeps the keys under
// the names the fields carry (sections Bright, Time and Main).
#include <QString>
#include <QtGlobal>
#include <array>

// [Bright]: the brightness schedule of the four day periods and the light-sensor ranges.
struct TBrightnessSettings {
  int Bright[4] = {50, 100, 70, 30};  // percent, sunrise, day, sunset, night
  int BrightR = 0, BrightG = 0;       // kept only
  QString btTime[4] = {"6", "12", "18", "0"};  // start hours as typed
  bool BrightnessAuto = false;
  int CDSMin = 20, CDSMax = 80;
  int BrightLow = 10, BrightHigh = 100;
  int EffectSpeed = 1;
};

// A date-time record of the power schedule, stored as StartTime.Month ... EndTime.Minute.
struct TPowerTime {
  quint16 Month = 0;
  quint16 Day = 0;
  quint16 WeekDay = 0;
  quint16 Hour = 0;
  quint16 Minute = 0;
};

// [Time]: the daily power times and the off-day mask (bit 0 Monday .. bit 6 Sunday: off that day).
struct TPowerTimeSettings {
  quint8 Day = 0;  // key Day
  bool PowerBoot = true;
  qint8 Option = 0;
  TPowerTime StartTime;
  TPowerTime EndTime;
};

// [Main]: the temperature correction (sign and two digits; N digits kept only) and the automatic
// ON and OFF temperatures (two digits each).
struct TTemperatureSettings {
  int PNIndex = 0;
  QString PValue1 = "0", PValue2 = "0", NValue1 = "0", NValue2 = "0";
  QString ONValue1 = "0", ONValue2 = "0", OFFValue1 = "0", OFFValue2 = "0";
};

// [Main]: the MAC address the MAC window proposes and whether the controller uses its LAN port.
struct TMacSettings {
  quint8 MacValue[6] = {};
  bool UseLAN = false;
};

// The board size and depth settings the board size window shows and sets.
struct TBoardSizeSettings {
  int ModuleWidth = 6;
  int ModuleHeight = 2;
  int ProgramType = 24;
  int DivisionHeight = 1;
  int SectionSize = 0;
  int MessageDirection = 0;
  int KELMType2 = 0;
  bool UseSD = false;
};

// Where the board size window's values are kept (the settings), read when the window opens.
struct TBoardSizeSource {
  const int& ModuleWidth;
  const int& ModuleHeight;
  const int& ProgramType;
  const int& DivisionHeight;
  const int& SectionSize;
  const qint8& MessageDirection;
  const int& KELMType2;
  const bool& UseSD;
};

// The same values of a new install, held for a source to refer to (a host without settings).
struct TBoardSizeHome {
  int ModuleWidth = 6, ModuleHeight = 2, ProgramType = 24, DivisionHeight = 1, SectionSize = 0;
  qint8 MessageDirection = 0;
  int KELMType2 = 0;
  bool UseSD = false;
  TBoardSizeSource Source() const {
    return {ModuleWidth, ModuleHeight, ProgramType, DivisionHeight, SectionSize, MessageDirection, KELMType2, UseSD};
  }
};

// The sections the hardware windows work on.
struct THardwareSections {
  TBrightnessSettings& brightness;
  TPowerTimeSettings& power;
  TTemperatureSettings& temperature;
  TMacSettings& mac;
};
