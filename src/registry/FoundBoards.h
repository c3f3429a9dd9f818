#pragma once
// Boards found by the LAN search, taken into the sign list: a found board updates the sign that
// carries its name (last number of its address, "-", its name) and becomes a new sign otherwise.
// Signs that were not found stay in the list, marked not connected, after the found ones.
#include <QString>
#include <vector>

#include "lansearch/LanSearchBoard.h"
#include "registry/SignList.h"

// "192.168.000.023" -> "192.168.0.23": each dotted part read as a decimal number (0 when it is
// none) and written without leading zeros.
QString PlainIpAddress(const QString& address);

// The sign name of a found board: the last number of its address, "-", its name ("23-Lobby";
// "23-" for a board that sent no name).
QString FoundBoardSignName(const TLanSearchBoard& board);

struct TFoundBoardContext {
  TNewSignContext newSign;   // defaults for empty fields: first group, board number, notice
  int mainSrcPort = 5109;    // the port a UDP sign gets
};

struct TFoundBoardMerge {
  std::vector<TSignRecord> records;
  int updated = 0;   // found boards that matched a sign
  int added = 0;     // found boards that became new signs
  int kept = 0;      // signs not found, kept as not connected
  int dropped = 0;   // signs beyond the 256 a list holds
};

TFoundBoardMerge MergeFoundBoards(const std::vector<TSignRecord>& present,
                                  const std::vector<TLanSearchBoard>& boards, const TFoundBoardContext& context);

// The single board's link settings that a chosen found board changes.
struct TSingleBoardLink {
  int comKind = 0;
  QString ipAddress;
  int ipPort = 5000;
  QString udpIpAddress;
};
// The chosen board's address (and port) into the single board's link. With the link settings
// window open, a board in client mode makes the link a TCP server one and any other a TCP client
// one, as that window's radio buttons do; a UDP link keeps its kind and only changes its address.
void ApplyFoundBoardToSingleLink(const TLanSearchBoard& chosen, bool linkWindowOpen, TSingleBoardLink* link);
