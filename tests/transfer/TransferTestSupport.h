#pragma once
// A program folder with everything the transfers work with (the upload's workspace, link and
// compiler, the transfer settings and a host that records what the main window would do), and
// simulated boards to send to: the single board, or signs of a group, each its own simulator.
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "UploadTestSupport.h"
#include "transfer/TransferContext.h"

class TFakeTransferHost : public TTransferHost {
 public:
  QString ChooseOpenFile(const TOpenFileRequest& request) override {
    requests.push_back(request);
    return chosenFile;
  }
  bool AskBeforeScheduleGoes() override {
    ++scheduleQuestions;
    return letScheduleGo;
  }
  void ShowStatusText(const QString& text) override { statusTexts << text; }

  QString chosenFile;
  std::vector<TOpenFileRequest> requests;
  int scheduleQuestions = 0;
  bool letScheduleGo = true;
  QStringList statusTexts;
};

class TTransferTest : public TUploadTest {
 protected:
  void SetUp() override;

  TTransferContext Context();
  // Signs of one group "G1", each a board of its own on loopback TCP (board 0 is sim); sign-list
  // mode, the group chosen in the window and in the main window.
  void UseGroup(int boards);
  // The board's stored file, without the zeros that fill its last block.
  static QByteArray StoredPrefix(const TBoardSim& board, const QString& name, qsizetype size);
  // The requests of a command the board got, in order.
  static std::vector<TSimRequest> RequestsOf(const TBoardSim& board, uint8_t command);

  // The font kinds of rows 1 to 3 (the first three FontIndex keys).
  void SetFontKinds(const std::array<int, 3>& kinds) { std::copy(kinds.begin(), kinds.end(), transfer.FontIndex.begin()); }

  // The transfer window's target combo: its choice, which a run is given.
  int comboIndex = 0;
  QString comboText;
  TTransferSettings transfer;
  TFakeTransferHost transferHost;
};
