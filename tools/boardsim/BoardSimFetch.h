#pragma once
// A hostile answer to the file fetch (0x63), for the faults a fetch must survive: a chosen block
// of every fetched file answered with another block's index, with fewer bytes than the block
// holds, or not at all.
#include <QString>
#include <cstdint>

#include "BoardSim.h"

enum class TSimFetchFault { OtherIndex, Short, Silent };

// Block `block` of every file fetched from sim (or only of the file named onlyFile) is answered
// with the fault: OtherIndex names claimedIndex as the block it carries, Short carries half the
// block's bytes (its length field says so), Silent sends nothing. Every other block is answered
// as a board does.
void InjectFetchFault(TBoardSim& sim, uint32_t block, TSimFetchFault fault, uint32_t claimedIndex = 0,
                      const QString& onlyFile = {});

// The --fetchfault option "BLOCK:short", "BLOCK:silent" or "BLOCK:INDEX" (numbers decimal or 0x
// hexadecimal), injected into sim. False for a text of another form.
bool FetchFaultOption(TBoardSim& sim, const QString& text);
