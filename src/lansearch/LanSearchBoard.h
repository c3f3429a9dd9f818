#pragma once
// One controller that answered a LAN search, as the search window's board list holds it, and what
// the main program's Add button hands over to the sign list. Plain data: the window fills it from
// the reply record, the sign list reads it; neither needs the other's classes.
#include <QByteArray>
#include <QString>
#include <vector>

// The operation mode a long reply reports (bytes 111-112: "30" client, anything else server).
// A short reply carries none. The values are the radio group's indexes.
enum class TLanOperationMode : int { None = -1, Client = 0, Server = 1 };

struct TLanSearchBoard {
  QByteArray record;        // the reply record as stored: 111 bytes (short) or 137 bytes (long)
  bool longForm = false;    // the reply carried the operation mode and the board name
  QString macAddress;       // bytes 6-22 as the controller sent them (sent back unchanged)
  QString ipAddress;        // local IP in plain form ("192.168.1.10"); a part that is no number reads 0
  QString subnetMask;       // plain form
  QString gateway;          // plain form
  int port = 0;             // local port (05000 reads 5000; 0 when the field is no number)
  bool dhcp = false;        // bytes 83-84 read "31"
  QString serverIpAddress;  // plain form
  int serverPort = 0;
  TLanOperationMode operationMode = TLanOperationMode::None;  // long form only
  QString name;             // long form only: the 20-byte name, trailing spaces removed, from code page 949
};

// What Add hands over: every board of the list in list order, and the chosen one as the window's
// fields show it now (the operator may have edited the address, port or operation mode).
struct TLanSearchAddition {
  std::vector<TLanSearchBoard> boards;
  int chosenIndex = -1;     // entry chosen in the list, -1 when none
  TLanSearchBoard chosen;   // address, port and operation mode taken from the fields
};
