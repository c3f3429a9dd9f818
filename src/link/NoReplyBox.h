#pragma once
// The box a send shows when its board gives no reply, and the rules of the failure boxes. The
// sender decides it (a walk once a board, from the operator's settings); the link shows what it
// is told.
#include <cstdint>

#include "link/LinkSettings.h"

enum class TNoReplyBox { None, Red, Black };

// The boxes of a board's failures come up only while replies are not taken automatically, and
// never in sign-list mode (a walk over many signs goes on without them).
inline bool FailureBoxesShown(const TLinkSettings& s) { return !s.ReceiveAuto && s.MultiComm != 1; }

// A command's red box.
inline TNoReplyBox CommandNoReplyBox(const TLinkSettings& s, bool wanted = true) {
  return wanted && FailureBoxesShown(s) ? TNoReplyBox::Red : TNoReplyBox::None;
}
// A failed open's box (TOpenResult, link/OpenResult.h): as the other failures' boxes, and only
// while the failures of the links are logged (SvrCommErrMsg).
inline bool OpenFailureBoxShown(const TLinkSettings& s) { return s.SvrCommErrMsg && FailureBoxesShown(s); }
// A short command's: the command's box, except for the system information command (0x8E), which
// never shows one.
inline TNoReplyBox ShortCommandBox(TNoReplyBox commandBox, uint8_t command) {
  return command == 0x8E ? TNoReplyBox::None : commandBox;
}
inline TNoReplyBox ShortCommandNoReplyBox(const TLinkSettings& s, uint8_t command) {
  return ShortCommandBox(CommandNoReplyBox(s), command);
}
// A text record's or server data's black box: only the single board of the plain link (MultiComm 0).
inline TNoReplyBox RecordNoReplyBox(const TLinkSettings& s, bool wanted = true) {
  return wanted && !s.ReceiveAuto && s.MultiComm == 0 ? TNoReplyBox::Black : TNoReplyBox::None;
}
