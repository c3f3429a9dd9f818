#pragma once
// The boards and the settings as a console's sends see them, for the console's document, session
// and window without the controller commands: every send and memory command recorded, the run's
// cancel token of its own at each BeginSend, the waits handing over to the test's hooks (which
// play the operator there).
#include <functional>
#include <vector>

#include "messages/ConsoleCommands.h"

class TRecordingConsoleCommands : public TConsoleCommands {
 public:
  // settings: the test's, read at each call as the program's homes are.
  explicit TRecordingConsoleCommands(const TConsoleSettingsHome& settings) : settings_(settings) {}
  TConsoleSettings Settings() const override { return settings_; }
  const TCancelToken& BeginSend() override {
    ++begun;
    cancel = {};  // every send brings a cancel of its own
    return cancel;
  }
  void EndSend() override { ++ended; }
  void CancelSend() override { cancel.Cancel(TCancelSource::Operator); }
  void Delay(int ms) override {
    delays.push_back(ms);
    if (duringDelay) duringDelay();
  }
  void WaitForReply(int ms) override {
    waits.push_back(ms);
    if (duringWait) duringWait();
  }
  TConsoleSendResult SendMessage(const TTargetChoice& target, const TConsoleMessage& m) override {
    sent.push_back(m);
    targets.push_back(target.text);
    if (duringSend) duringSend();
    return result;
  }
  void EndPage() override { ++pagesEnded; }
  int SendMemoryCommand(const TTargetChoice&, uint8_t command, uint8_t data, const QString& label,
                        const TWalkControls& c) override {
    memory.push_back({command, data, label});
    if (c.disable) c.disable();
    if (c.enable) c.enable();
    return acknowledged;
  }

  struct TMemory {
    uint8_t command, data;
    QString label;
  };
  int begun = 0, ended = 0, pagesEnded = 0;
  TCancelToken cancel;
  std::vector<int> delays, waits;
  std::vector<TConsoleMessage> sent;
  QStringList targets;
  std::vector<TMemory> memory;
  TConsoleSendResult result = TConsoleSendResult::Sent;
  int acknowledged = 1;
  std::function<void()> duringDelay, duringWait, duringSend;

 private:
  const TConsoleSettingsHome& settings_;
};
