#pragma once
// What one send to a board came to, handed back by the send, so the caller reads it here and not
// from the link afterwards (where the next exchange may already have replaced it).
#include <QString>
#include <QtGlobal>
#include <optional>

#include "link/BoardReport.h"
#include "link/CancelToken.h"

// Whether the blocks of one send go compressed. The run that sends them decides it from the
// operator's ImageComp and the boards it serves; the stored setting itself is never switched.
enum class TCompression { Off, On };
inline TCompression CompressionOf(bool on) { return on ? TCompression::On : TCompression::Off; }

struct TExchangeResult {
  bool sent = false;       // the frame went out
  bool answered = false;   // a reply came back in time
  bool crcFailed = false;  // ... with a bad CRC
  bool dataFailed = false; // ... with a failure result
  quint8 resultCode = 0;   // the failure result code (0x10, 0x20, 0x40 or another) when dataFailed
  bool timedOut = false;   // sent, and no reply before the wait ran out (not cancelled)
  bool cancelled = false;  // the run's cancel ended the wait (or stood when it ended)
  TCancelSource cancelledBy = TCancelSource::None;  // who cancelled: the operator or a refusing reply
  bool good = false;       // a good reply came, or the boards are set not to answer and the pause passed
  QString packetText;      // hex text of the frame and the reply, and the notes on them, as logged
  // The model and version texts the reply named (a spec reply's text form, a version reply); none
  // when it named them not (the short spec reply) or no reply was taken.
  std::optional<TBoardIdentity> identity;
  // What the reply said of the board, for the caller to decide on this board alone (the link
  // starts every exchange from none of it):
  int boardTypeCode = -1;        // the type code of a reply that carries one (-1: none came)
  bool boardTypeKnown = false;   // ... it was 3: the board sends the command's outcome in a second reply
  bool specReceived = false;     // the short spec reply came
  bool useSd = false;            // ... and says the board keeps its files on SD memory
  std::optional<float> firmware; // the firmware version a spec or version reply named
  std::optional<int> depth;      // the colour depth a spec reply reported

  explicit operator bool() const { return good; }
  TBoardVersionSaid VersionSaid() const { return BoardVersionSaid(depth, firmware, identity); }
};

// What a board told in its spec reply and the version reply after it: the version reply's text
// where it named a firmware; one that named none (its short form, read while the firmware window
// shows) leaves the spec reply's.
inline TBoardVersionSaid VersionSaidIn(const TExchangeResult& spec, const TExchangeResult& version) {
  return version.firmware ? BoardVersionSaid(spec.depth, spec.firmware, version.identity) : spec.VersionSaid();
}
