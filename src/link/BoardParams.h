#pragma once
// The board parameter block: 510 bytes gathering the board's settings, kept as param000.set in the
// Memory/Write folder, sent with a removable-drive export and received from the board (reply 'e').
// Bytes the program never sets are carried unchanged between the board, the file and the export.
#include <QString>
#include <QTime>
#include <array>
#include <cstdint>

class TAppServices;

struct TBoardParams {
  static constexpr size_t kSize = 510;
  std::array<uint8_t, kSize> bytes{};
};

// The settings a built block takes its bytes from.
struct TBoardParamSettings {
  int KELMType2 = 0;
  int ModuleWidth = 6;
  int ModuleHeight = 2;
  std::array<int, 4> Bright{100, 100, 100, 100};  // percent
  std::array<QString, 4> btTime{"6", "10", "18", "22"};
  int BrightnessAuto = 0;
  int CDSMin = 0, CDSMax = 0, BrightLow = 0, BrightHigh = 0;  // percent
  int PowerOffDays = 0;
  QTime StartTime{0, 0};
  QTime EndTime{0, 0};
  int DDayYear = 2000, DDayMonth = 1, DDayDay = 1;
  std::array<uint8_t, 7> ledModule{};  // the LED module bytes of the module table for DisplayType, ColorOder
  QString VerInfo1;
};

enum class TParamFileMode { Read = 0, Build = 2, Store = 3 };

// A percentage as the block stores it: p x 255 / 100, truncated.
uint8_t PercentByte(int percent);
// A decimal number 0..99 written as BCD (19 gives 0x19).
uint8_t BcdByte(int value);
// The start hour of a brightness period: "0" gives 0x24, a number its BCD form, else the default.
uint8_t BrightnessHourByte(const QString& text, uint8_t fallback);

// Block bytes 33-38 from the seven LED module bytes: 33 is 0, 34 the type code (module byte 0) on a
// KELM-G controller and the scan number (byte 1) on any other, 35-38 module bytes 2 to 5. The one
// rule for every writer: the settings windows that send the module type and the built block.
void StoreLedModuleBytes(TBoardParams& params, const std::array<uint8_t, 7>& module, bool kelmG);

// Sets the bytes a built block takes from the settings.
void BuildBoardParams(TBoardParams& params, const TBoardParamSettings& settings);

// Reads (0), builds and writes (2) or stores (3) the block in the file at path. Store never creates
// the file. Returns true when the file operation succeeded; a failure is written to the log in red.
bool BoardParamFile(const QString& path, TParamFileMode mode, TBoardParams& params, const TBoardParamSettings& settings,
                    TAppServices& services);
