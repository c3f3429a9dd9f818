#pragma once
// What the board being served says it is (its model and version texts), asked in its own walk. A
// spec reply in the text form names them; the short form names neither, so such a board is asked
// the version query the information window's Ver. Read asks. A board that names no model is of no
// known model, and no model's rule applies to it: it is served as the boards every default names
// (the KELM-H), never as the board before it said it was.
#include <QString>
#include <optional>

#include "appcore/AppServices.h"
#include "link/ExchangeResult.h"
#include "registry/BoardCommandLoop.h"

class TBoardLink;

// The version query (0x6F, data 0xF1): its line under prefix (Message60 " OK]" or " FAIL]" and the
// exchange); after a good reply, the wait for the result the board may announce, logged "KELM ".
// showBoxes: the no-reply box and the red box of a failed result.
struct TVersionAsked {
  TExchangeResult reply;   // the query's exchange; its identity is what the board named
  bool confirmed = false;  // a good reply, and the result it announced (if any) came and was no failure
};
TVersionAsked AskBoardVersion(TBoardLink& link, TAppServices& services, const TBoardContext& board,
                              const QString& prefix, bool showBoxes);

// The identity the board named in its spec reply, else the one it names to the version query
// (asked without boxes, logged under the board's prefix); none when it names none.
std::optional<TBoardIdentity> BoardIdentityOf(TBoardLink& link, TAppServices& services, const TBoardContext& board,
                                              const TExchangeResult& spec);
