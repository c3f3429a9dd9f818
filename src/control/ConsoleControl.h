#pragma once
// The console served by the controller commands: its power, clock and storage buttons run the
// online commands with the console's own target combo, its set-up buttons open the main window's
// windows; its message sections go out as text message records (0x94, 0x95) and its memory
// commands ('K', 'L', 'O') as short commands, walked over the target's boards.
#include <QByteArray>
#include <QDateTime>
#include <functional>
#include <memory>

#include "control/OnlineCommands.h"
#include "link/BoardLink.h"
#include "messages/ConsoleCommands.h"
#include "registry/BoardJob.h"
#include "records/TextRecord.h"

// The record of a console section: the builder with the console's options (the stay code of
// "120(2Min)", hexadecimal colour digits, every background on emergency messages, the repeat bit
// on emergency messages, the background pass only while its field is enabled, the section's own
// text when an escape is malformed).
TTextRecordOptions ConsoleRecordOptions(const TConsoleMessage& message, const TConsoleSettings& settings,
                                        const TAppServices& services);
TTextRecordSection ConsoleRecordSection(const TConsoleMessageParams& params);
QByteArray ConsoleRecord(const TConsoleMessage& message, const TConsoleSettings& settings,
                         const TAppServices& services);

class TConsoleControl : public TConsoleCommands {
 public:
  explicit TConsoleControl(TControlContext context) : c_(context), online_(context) {}

  void PowerOn(const TTargetChoice& target, const TWalkControls& controls) override;
  void PowerOff(const TTargetChoice& target, const TWalkControls& controls) override;
  void SetClock(const TTargetChoice& target, const TWalkControls& controls) override;
  void ReadClock(const TTargetChoice& target, const TWalkControls& controls) override;
  void MemoryControl(const TTargetChoice& target, bool ramToRom, const TWalkControls& controls) override;
  void SetOutputs(const TTargetChoice& target, const std::array<uint8_t, 4>& payload,
                  const TWalkControls& controls) override;
  void OpenLinkSetup(QWidget* owner) override { c_.host.OpenLinkSetup(owner); }
  void OpenBoardSize(QWidget* owner) override { c_.host.OpenBoardSizeWindow(owner); }
  TConsoleSettings Settings() const override { return c_.host.ConsoleSettings(); }

  const TCancelToken& BeginSend() override {
    walking_ = std::make_unique<TBoardLink::TWalkScope>(c_.link);
    return walking_->Cancel();
  }
  void EndSend() override {
    EndPage();  // a send that ended inside a page leaves no link open
    walking_.reset();
  }
  bool DriveMode() const override { return ::DriveMode(c_.link); }
  void CancelSend() override { c_.link.CancelByOperator(); }
  void Delay(int milliseconds) override { c_.link.Delay(milliseconds); }
  void WaitForReply(int milliseconds) override { c_.link.WaitForSecondReply(milliseconds); }
  TConsoleSendResult SendMessage(const TTargetChoice& target, const TConsoleMessage& message) override;
  void EndPage() override;
  int SendMemoryCommand(const TTargetChoice& target, uint8_t command, uint8_t data, const QString& labelKey,
                        const TWalkControls& controls) override;
  TConsoleSendResult SendEntMessage(const TTargetChoice& target, const TEntInfoSettings& info, bool emergency) override;
  void SendCommCheckTime(uint8_t seconds) override;
  void SendFndText(const std::array<uint8_t, 4>& bytes) override;
  // The glyph files Sys/UserFont* in 1024-byte blocks (0x58); each result is logged.
  void SendUserFonts() override;

  // The PC clock the clock command takes (tests give their own).
  std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

 private:
  // True when the link of the settings is open; else a red line names the command.
  bool ServiceLinkOpen(const QString& label);
  // A service command's exchanges, one job on the single board over the open link.
  void RunServiceJob(const std::function<void(const TBoardContext&)>& step);

  TControlContext c_;
  TOnlineCommands online_;
  std::unique_ptr<TBoardLink::TWalkScope> walking_;  // a console send runs
  // The single board's link over the sections of a page: not tried yet, open, or its open failed
  // (then the page's other sections are not sent; the open logged its failure).
  enum class TPageLink { None, Open, Failed };
  TPageLink pageLink_ = TPageLink::None;
};
