#pragma once
// The background list window's send (and the reserve list's, whose row the window keeps hidden):
// the list's board file set is built, the movies to send are chosen, and every target board is
// asked for its specification, judged, stopped, given the list with its files (the upload's file
// set transfer with the list's commands: 0x99-0x9B, or 0xA1-0xA3 for the reserve list), the
// advertising cycle (reserve list) and started again.
#include <QString>

#include "registry/BoardCommandLoop.h"
#include "transfer/TransferContext.h"
#include "upload/BoardFileSetUpload.h"

enum class TListKind { Background = 0, Reserve = 1 };

// The advertising cycle byte of the cycle combo's item (None, 1, 5, 10 minutes); 0 for none chosen.
quint8 AdCycleByte(int itemIndex);

// The list a send takes: the file name of its stored path in the playlist folder.
QString ListPathOf(const TTransferContext& context, TListKind kind);

struct TListSendOutcome {
  bool started = false;  // past the file set, the target and the movie choice
  int boardsSent = 0;
  int boardsFailed = 0;
  bool stopped = false;  // a version box or the operator's cancel ended the walk
  bool cancelled = false;  // the operator's cancel
};

class TListTransfer {
 public:
  explicit TListTransfer(TTransferContext context);

  // BtnSendClick: the target combo's choice (index -1: nothing chosen, a group), the cycle byte of
  // the reserve list; lock disables the window once the send has passed its checks.
  TListSendOutcome Run(TListKind kind, int comboIndex, const QString& comboText, quint8 cycleByte,
                       const TWindowLock& lock = {});
  // The same for the list at listPath (the one the window shows); a list that is not there gets a
  // box naming it and nothing is sent.
  TListSendOutcome Run(TListKind kind, const QString& listPath, int comboIndex, const QString& comboText,
                       quint8 cycleByte, const TWindowLock& lock = {});

  TBoardFileSetUpload& FileSetUpload() { return upload_; }

 private:
  TStepResult SendToBoard(const TBoardContext& board, TListKind kind, bool groupWalk, const QString& listPath,
                          const TSpecQuery& query, quint8 cycleByte, TRunCompression& compression,
                          TListSendOutcome& outcome);

  TTransferContext c_;
  TBoardFileSetUpload upload_;
};
