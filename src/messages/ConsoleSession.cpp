#include "messages/ConsoleSession.h"

#include <algorithm>
#include <vector>

#include "appcore/TextNumbers.h"
#include "platform/TextTrim.h"

TConsoleSession::TConsoleSession(TConsoleDocument& document, TConsoleView& view, TConsoleCommands& commands,
                                 TAppServices& services)
    : document_(document), view_(view), commands_(commands), services_(services) {}

void TConsoleSession::SetState(TConsoleRunState state) {
  if (state_ == state) return;
  state_ = state;
  emit changed();
}

int TConsoleSession::SectionPause() const { return NumberOr(view_.SectionPauseText(), 300); }

int TConsoleSession::CyclePause() const { return NumberOr(view_.CyclePauseText(), 50); }

bool TConsoleSession::Send(bool repeat) {
  if (state_ != TConsoleRunState::Stopped) return false;
  repeat_ = repeat;
  cancel_ = &commands_.BeginSend();
  SetState(TConsoleRunState::Running);
  while (!cancel_->Cancelled()) {
    // A refused section and the removable-drive mode end the send (nothing more can be sent).
    if (RunPass() != TPassEnd::Done) break;
    if (!Repeating()) break;  // a single send, or a repeat whose stop was asked
    // The pause between passes ends early on a reply or the stop, not on the last pass's reply.
    commands_.WaitForReply(CyclePause() * 100);
  }
  commands_.EndSend();
  cancel_ = nullptr;
  document_.KeepPauses(SectionPause(), CyclePause());
  // Idle again whatever ended the send.
  SetState(TConsoleRunState::Stopped);
  return true;
}

void TConsoleSession::Stop() {
  if (state_ == TConsoleRunState::Stopped) return;
  SetState(TConsoleRunState::Stopping);
  commands_.CancelSend();
}

bool TConsoleSession::SpeedAccepted(const QString& speed) {
  // A typed number outside the byte is refused; a text that is no number keeps the record's rule.
  const QString t = TrimRight(speed);
  bool number = false;
  const long long v = t.left(t.indexOf('(') >= 0 ? t.indexOf('(') : t.size()).trimmed().toLongLong(&number);
  if (!number || (v >= 0 && v <= 255)) return true;
  ShowNotice(services_, services_.UiText("ConsoleSpeedRefused").arg(t));
  return false;
}

TConsoleSession::TPassEnd TConsoleSession::RunPass() {
  const bool repeat = repeat_;
  const bool emergencyTab = view_.EmergencyOnShow();
  const bool allPages = repeat && !emergencyTab && commands_.Settings().ShowKelmProtoclTest == 2;
  std::vector<int> pages, sections;
  if (emergencyTab) pages = {0};
  else if (allPages) for (int p = 0; p < document_.PageCount(); ++p) pages.push_back(p);
  else pages = {std::max(0, view_.PageChosen())};
  if (repeat) {
    sections = {0, 1, 2};
  } else {
    document_.ChooseSection(emergencyTab, view_.SectionChosen(emergencyTab));
    sections = {document_.Shown(emergencyTab).section};
  }
  const TProtocolSettings& block = document_.Block();
  bool driveSaved = false;
  // The single board's link is opened once a page and closed after its last section, however
  // the page ends.
  struct TPageEnd {
    TConsoleCommands& commands;
    ~TPageEnd() { commands.EndPage(); }
  };
  for (int p : pages) {
    if (cancel_->Cancelled()) break;
    const TPageEnd pageEnd{commands_};
    for (size_t k = 0; k < sections.size(); ++k) {
      const int s = sections[k];
      if (cancel_->Cancelled()) return driveSaved ? TPassEnd::DriveSaved : TPassEnd::Done;
      // The tab is tested for every section: the operator may change it during a repeat.
      const bool emergency = view_.EmergencyOnShow();
      const TConsoleSection at{emergency, emergency ? 0 : p, s};
      const bool shown = emergency ? s == block.BlockNo : s == block.BlockNo2 && (!allPages || p == block.PageNo2);
      TConsoleMessageParams& m = document_.Params(at);
      if (repeat) {
        if (shown) m.DispControl = std::max(0, view_.DisplayControlOnShow(emergency));
        if (m.DispControl == 0) continue;  // an Off section is skipped
      }
      if (shown || !repeat) {
        if (!emergency) document_.ChoosePage(std::max(0, view_.PageChosen()));
        view_.StoreTab(emergency, m);
        document_.SaveSectionText(at, view_.TextOnShow(emergency));  // a failure is logged; the send goes on
        if (shown) view_.EditsKept(emergency);
      }
      if (!SpeedAccepted(m.Speed)) return TPassEnd::Refused;
      // The field shows the shown section's state; another section's follows its own font size.
      const bool background = shown ? view_.BackgroundOnShow(emergency) : m.FontSize != 0;
      switch (commands_.SendMessage(view_.Target(), {emergency, at.page, s, m, background})) {
        case TConsoleSendResult::TargetRefused:
        case TConsoleSendResult::TooLong:
          return TPassEnd::Refused;
        case TConsoleSendResult::DriveSaved:
          driveSaved = true;
          break;
        case TConsoleSendResult::Sent:
          break;
      }
      if (repeat && !driveSaved && k + 1 < sections.size()) commands_.Delay(SectionPause());
    }
  }
  return driveSaved ? TPassEnd::DriveSaved : TPassEnd::Done;
}

TConsoleSession::TMemoryEnd TConsoleSession::SendMemoryCommand(TConsoleMemoryCommand command, int item,
                                                               const TWalkControls& controls) {
  const int chosen = std::max(0, item);
  uint8_t code = 0x4B, data = 0;
  QString label = "LogMessage71";
  switch (command) {
    case TConsoleMemoryCommand::ClearMessages:
      data = chosen == 0 ? 0x80 : static_cast<uint8_t>(chosen - 1);
      break;
    case TConsoleMemoryCommand::RegisterPages:
      code = 0x4C;
      data = static_cast<uint8_t>(chosen + 1);
      label = "LogMessage72";
      break;
    case TConsoleMemoryCommand::ChooseBackground:
      code = 0x4F;
      data = static_cast<uint8_t>(chosen);
      label = "LogMessage73";
      break;
  }
  const int acknowledged = commands_.SendMemoryCommand(view_.Target(), code, data, label, controls);
  // Only a page count a board took changes the pages (nothing was sent to a refused target).
  if (command != TConsoleMemoryCommand::RegisterPages || acknowledged <= 0) return {};
  return {true, document_.RegisterPageCount(chosen + 1)};
}
