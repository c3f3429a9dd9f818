#pragma once
// The box a send shows when its board gives no reply. The sender decides it (a walk once a board,
// from the operator's settings); the link shows what it is told.
#include <cstdint>

#include "link/LinkSettings.h"

enum class TNoReplyBox { None, Red, Black };

// A command's red box: only while replies are not taken automatically, and never in sign-list mode
// (a walk over many signs goes on without it).
inline TNoReplyBox CommandNoReplyBox(const TLinkSettings& s, bool wanted = true) {
  return wanted && !s.ReceiveAuto && s.MultiComm != 1 ? TNoReplyBox::Red : TNoReplyBox::None;
}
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
