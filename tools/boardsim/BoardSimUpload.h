#pragma once
// What the simulator does for the schedule upload beyond the block commands: it keeps the text
// message records (0x95, 0x94), the information format (0x96), the D-Day date (0x43), the
// measurement texts (0x97) and the unattended sending's measurement records (0x55) it receives,
// and it can fail a chosen block of a block command once or every time: refuse it, stay silent,
// spoil the reply's CRC or drop the connection.
#include <QString>
#include <cstdint>

#include "BoardSim.h"

enum class TSimBlockFault { Refuse, Silent, WrongCrc, Drop };

// Block k (its index in the frame) of command fails times times (-1: every time); the file or
// schedule data of a failed block is not stored.
void InjectBlockFault(TBoardSim& sim, uint8_t command, uint32_t blockIndex, TSimBlockFault fault, int times = 1);

// The block index a block command's frame carries (a font block: its number in the whole
// transfer; 0 for other commands).
uint32_t SimBlockIndex(const TSimRequest& request);

// Names under which the records are kept in TBoardSim::files.
QString SimTextRecordName(uint8_t command, int page);  // "text95_00"
inline const char* const kSimInfoFormatName = "info96";
inline const char* const kSimMeasureTextsName = "measure97";
inline const char* const kSimServerMeasureName = "measure55";
inline const char* const kSimDDayName = "dday43";  // the D-Day date (0x43): year, month, day
