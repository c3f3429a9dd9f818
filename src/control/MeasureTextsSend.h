#pragma once
// The measurement text window's send: its frame (command 0x97) to the single board, one sign or a
// group, walked on the board job runner.
#include <vector>

#include "appcore/AppServices.h"
#include "appcore/TargetSelection.h"
#include "messages/MeasureCommands.h"
#include "registry/SignRecord.h"

class TBoardLink;

class TMeasureTextsSend : public TMeasureCommands {
 public:
  // target: the main window's target, which takes the window's choice in sign-list mode (null: none).
  TMeasureTextsSend(TAppServices& services, TBoardLink& link, const std::vector<TSignRecord>& signs,
                    TTargetSelection* target)
      : services_(services), link_(link), signs_(signs), target_(target) {}
  void SendMeasureTexts(const TTargetChoice& choice, const QByteArray& payload) override;

 private:
  TAppServices& services_;
  TBoardLink& link_;
  const std::vector<TSignRecord>& signs_;
  TTargetSelection* target_;
};
