#pragma once
// What opening a board's link came to, handed back by the open: the link logs it and shows no
// box; the caller decides whether the failure's box comes up (one rule, OpenFailureBoxShown in
// link/NoReplyBox.h, worked out by the board job runner) and the link shows the box it is told.
#include <QString>

// Which box a failed open has.
enum class TOpenFailure {
  None,        // opened, or not tried (another exchange was running)
  Address,     // a host name nobody answers for, or an address that is none
  Connection,  // no board connected, or none took the connection, in time
  Port,        // the serial port did not open
};

struct TOpenResult {
  bool opened = false;
  TOpenFailure failure = TOpenFailure::None;
  QString portName;  // Port: the port's name
  // Why, in the operator's language, as the failure's line and box end: a refused connection, a
  // port in use, no board in the time allowed... The port box shows it in place of its general
  // text; empty for a port whose failure has no name.
  QString reason;

  explicit operator bool() const { return opened; }
};
