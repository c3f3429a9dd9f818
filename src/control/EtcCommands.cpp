#include "control/EtcCommands.h"

#include "control/LedModules.h"
#include "link/BoardLink.h"
#include "link/Firmware.h"
#include "registry/BoardIdentity.h"

namespace {

constexpr uint8_t kSetLedModule = 0x49;
constexpr uint8_t kSetAddress = 0x88;
constexpr uint8_t kSystemInfoDisplay = 0x8E;
constexpr uint8_t kDeleteMemoryFiles = 0x48;
constexpr uint8_t kScreenShowHide = 0x8F;
constexpr uint8_t kDisplayControl = 0x45;
constexpr uint8_t kFillScreen = 0x42;
constexpr uint8_t kDisplayStop = 0x02;
constexpr uint8_t kDisplayStart = 0x01;
constexpr int kStopSettleMs = 30;
constexpr size_t kSystemInfoByte = 24;
const char* const kScreenControlLabel = "KELM Display Screen Control";
// The end of a fill on a KELM-G controller: the fill command with the code that gives the board
// its schedule back.
constexpr std::array<uint8_t, 5> kKelmGEndOfFill = {0x00, 0x01, 0x01, 0x01, 0x00};

TStepResult Outcome(bool ok) { return ok ? TStepResult::Ok : TStepResult::Failed; }

uint8_t ThreeThreeTwo(const QColor& c) {
  return static_cast<uint8_t>((c.red() >> 5) + ((c.green() >> 5) << 3) + ((c.blue() >> 6) << 6));
}

}  // namespace

QString FillDepthName(int programType) {
  switch (programType) {
    case 2: return "2BPP(3Color)";
    case 3: return "3BPP(8Color)";
    case 8: return "8BPP(256Color)";
    default: return "24BPP(FullColor)";
  }
}

std::array<uint8_t, 5> FillColourPayload(int programType, const QColor& c) {
  const bool red = c.red() > 0, greenOrBlue = c.green() > 0 || c.blue() > 0;
  switch (programType) {
    case 2: {
      // Four pixels of two bits (red bit, green bit) a byte.
      const uint8_t pixels = red && greenOrBlue ? 0xFF : red ? 0x55 : greenOrBlue ? 0xAA : 0x00;
      return {2, pixels, 0, 0, 0};
    }
    case 3:
    case 8: return {static_cast<uint8_t>(programType), ThreeThreeTwo(c), 0, 0, 0};
    default:
      return {24, static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()), 0};
  }
}

uint8_t BoardAddressFromText(const QString& text) {
  const QString digits = TrimRight(text);
  if (digits.isEmpty() || digits.size() > 8) return 0;
  for (const QChar ch : digits)
    if (!ch.isDigit() && !QString("abcdefABCDEF").contains(ch)) return 0;
  return static_cast<uint8_t>(digits.toUInt(nullptr, 16) & 0xFF);
}

bool TEtcCommands::SendDisplayType(const TTargetChoice& choice, int displayType, int colourOrder,
                                   const TWalkControls& controls) {
  // The block (and the removable drive) follow the model the program holds; each board takes the
  // bytes of the model it names itself.
  const QString verInfo1 = c_.link.board.VerInfo1;
  // A colour order the list does not hold would go as a code the board does not know.
  if (!IsColourOrder(colourOrder)) {
    c_.services.WriteLog("", c_.services.UiText("ControlColourOrderRefused").arg(colourOrder), clRed);
    return false;
  }
  const std::optional<TLedModuleParams> module =
      ScanTypeNames(displayType, colourOrder, c_.settings.ProgramType, verInfo1);
  if (!module) {
    c_.services.WriteLog("", c_.services.UiText("ControlLedTypeRefused").arg(displayType), clRed);
    return false;
  }
  TBoardJob job = ChoiceShownJob(c_, choice, controls);
  job.driveLine = DriveSavedLine(Text("LogMessage31"));
  const QString ok = Text("LogMessage31"), fail = Text("LogMessage30");
  job.step = [&](const TBoardContext& b) {
    const QString model = ModelSaid(AskVersion(b));
    // Whether a type is in the list does not hang on the model: the bytes are there.
    const TLedModuleParams bytes = ScanTypeNames(displayType, colourOrder, c_.settings.ProgramType, model).value();
    const std::span<const uint8_t> payload(bytes.data(), static_cast<size_t>(LedModulePayloadLength(model)));
    const TExchangeResult sent =
        c_.link.SendDataCommand(b.linkKind, b.frameAddress, b.noReplyBox, kSetLedModule, 0, 0, payload);
    LogResult(c_, b.logPrefix, ok, fail, sent);
    if (!sent) return TStepResult::Failed;
    return Outcome(BoardTypeFollowUp(c_.link, c_.services, b.logPrefix, StandardFollowUp(b, ok, fail), sent));
  };
  const TCommandLoopResult run = RunCommand(c_, job);
  if (!run.resolved) return true;
  const bool kelmG = IsKelmGModel(verInfo1);
  c_.link.ChangeParams([&](TBoardParams& params) { StoreLedModuleBytes(params, *module, kelmG); });
  return true;
}

void TEtcCommands::ShortCommand(const TTargetChoice& choice, uint8_t command, uint8_t data, const QString& label,
                                bool clearCancel, const TWalkControls& controls) {
  TBoardJob job = ChoiceShownJob(c_, choice, controls);
  // A board's failure reply cancels the wait that runs; the next board gets its own wait.
  if (clearCancel) job.policy = TWalkPolicy::FreshCancel;
  job.step = [&](const TBoardContext& b) {
    const TExchangeResult sent = c_.link.SendShortCommand(b.linkKind, b.frameAddress, b.ShortBox(command), command, data);
    LogLabelled(c_, b.logPrefix, label, sent);
    return Outcome(sent.good);
  };
  RunCommand(c_, job);
}

void TEtcCommands::SetAddress(const TTargetChoice& choice, const QString& addressText, const TWalkControls& controls) {
  ShortCommand(choice, kSetAddress, BoardAddressFromText(addressText), Text("Message73"), false, controls);
}

void TEtcCommands::SystemInfoDisplay(const TTargetChoice& choice, bool read, int cbCrcIndex,
                                     const TWalkControls& controls) {
  const std::array<uint8_t, 2> data = read ? std::array<uint8_t, 2>{0x01, 0x00}
                                           : std::array<uint8_t, 2>{0x00, static_cast<uint8_t>(cbCrcIndex)};
  TBoardJob job = ChoiceShownJob(c_, choice, controls);
  job.step = [&](const TBoardContext& b) {
    const TExchangeResult sent =
        c_.link.SendDataCommand(b.linkKind, b.frameAddress, b.Box(b.wantsErrorBox()), kSystemInfoDisplay, 0, 0, data);
    LogLabelled(c_, b.logPrefix, Text("LogMessage67"), sent);
    return Outcome(sent.good);
  };
  const TCommandLoopResult run = RunCommand(c_, job);
  if (!run.resolved) return;
  c_.link.ChangeParams([&](TBoardParams& params) { params.bytes[kSystemInfoByte] = static_cast<uint8_t>(cbCrcIndex); });
}

void TEtcCommands::DeleteMemoryFiles(const TTargetChoice& choice, bool exceptVideo, const TWalkControls& controls) {
  ShortCommand(choice, kDeleteMemoryFiles, exceptVideo ? 2 : 1, Text("LogMessage70"), true, controls);
}

void TEtcCommands::ScreenShowHide(const TTargetChoice& choice, bool hide, const TWalkControls& controls) {
  ShortCommand(choice, kScreenShowHide, hide ? 1 : 0, kScreenControlLabel, true, controls);
}

bool TEtcCommands::DeferredCheck(const TBoardContext& b, bool group, bool lastCommand, const QString& okText,
                                 const QString& failText, const TExchangeResult& sent) {
  TFollowUpTexts t = StandardFollowUp(b, okText, failText);
  const bool groupLast = group && lastCommand;
  t.failCode = groupLast ? 4 : 0x80;
  // After a group's last command only 4 fails: 0x80 stands for success there.
  t.parserJudges = !groupLast;
  if (groupLast) t.waitMs = c_.link.settings.ReplyPacket0_DelayTime;
  return BoardTypeFollowUp(c_.link, c_.services, b.logPrefix, t, sent);
}

std::optional<TBoardIdentity> TEtcCommands::AskVersion(const TBoardContext& b) {
  // The board says itself what it is, in this walk: the link's report may be another board's. A
  // refusal of the query does not keep the command from going to it.
  const std::optional<TBoardIdentity> said = AskBoardVersion(c_.link, c_.services, b, b.logPrefix, false).reply.identity;
  c_.link.RunCancel().TakeBackReply();
  return said;
}

TStepResult TEtcCommands::FillBoard(const TBoardContext& b, bool group, const std::array<uint8_t, 5>& fill,
                                    bool endOfFill) {
  TBoardLink& link = c_.link;
  const TExchangeResult stop = link.SendShortCommand(b.linkKind, b.frameAddress, b.ShortBox(kDisplayControl), kDisplayControl, kDisplayStop);
  const bool stopped = stop.good;
  const QString stopLabel = Text("LogMessage47");
  if (!stopped && group) {
    c_.services.WriteLog(b.logPrefix, stopLabel + " " + Text("LogMessage45") + " FAIL]" + stop.packetText, clRed);
  } else {
    LogLabelled(c_, b.logPrefix, stopLabel, stop);
  }
  if (!stopped) return TStepResult::Failed;  // the board keeps showing its schedule
  link.WaitForReply(kStopSettleMs);

  const QString fillOk = Text("LogMessage19"), fillFail = Text("LogMessage18");
  const QString startLabel = Text("LogMessage46");
  TExchangeResult last;
  if (endOfFill) {
    // One that names no model (or gives no reply) is of none and only gets its display started again.
    if (SaidKelmG(AskVersion(b))) {
      const TExchangeResult filled =
          link.SendDataCommand(b.linkKind, b.frameAddress, b.noReplyBox, kFillScreen, 0, 0, kKelmGEndOfFill);
      LogResult(c_, b.logPrefix, fillOk, fillFail, filled);
      DeferredCheck(b, group, false, fillOk, fillFail, filled);
    }
    // The display is started again whatever the fill gave: a failed end of a fill must not leave
    // the board dark.
    last = link.SendShortCommand(b.linkKind, b.frameAddress, b.ShortBox(kDisplayControl), kDisplayControl, kDisplayStart);
    LogLabelled(c_, b.logPrefix, startLabel, last);
  } else {
    last = link.SendDataCommand(b.linkKind, b.frameAddress, b.noReplyBox, kFillScreen, 0, 0, fill);
    LogResult(c_, b.logPrefix, fillOk, fillFail, last);
  }
  if (!last.good) return TStepResult::Failed;
  const bool confirmed = endOfFill ? DeferredCheck(b, group, true, ResultMark(c_.services, startLabel, true),
                                                   ResultMark(c_.services, startLabel, false), last)
                                   : DeferredCheck(b, group, true, fillOk, fillFail, last);
  return Outcome(confirmed);
}

void TEtcCommands::FillScreen(const TTargetChoice& choice, const std::array<uint8_t, 5>& fill, bool endOfFill,
                              const TWalkControls& controls) {
  TBoardJob job = ChoiceShownJob(c_, choice, controls);
  job.step = [&](const TBoardContext& b) { return FillBoard(b, b.targetKind == TCommandTarget::Group, fill, endOfFill); };
  RunCommand(c_, job);
}
