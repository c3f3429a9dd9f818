/*
 * Turns the stored settings for brightness, power times, temperature and board size into command
 * payloads and sends them to the chosen boards. Each command method fills a TBoardJob whose step
 * talks to one board, logs the exchange and returns a TStepResult, and RunCommand walks the boards
 * with it. Brightness, power, temperature and reset payloads are built once before the walk, while
 * the size command adapts to the sign it is sent to. Values that belong in the parameter block are
 * written after the walk, through ChangeParams, and only when the run met the method's conditions.
 * The free functions ahead of the class methods convert and check values for these payloads.
 */
#include "control/HardwareCommands.h"

#include <algorithm>

#include "link/BoardLink.h"
#include "link/Firmware.h"
#include "registry/SpecQuery.h"
#include "upload/ScheduleUpload.h"

namespace {

constexpr uint8_t kSetBrightness = 0x44;
constexpr uint8_t kReadLightSensor = 0x69;
constexpr uint8_t kSetPowerTimes = 0x46;
constexpr uint8_t kReadTemperature = 0x83;
constexpr uint8_t kTemperatureCorrection = 0x84;
constexpr uint8_t kTemperatureSwitch = 0x85;
constexpr uint8_t kScreenSize = 0x40;
// Serves two commands: the size command for older firmware, with six bytes, and the factory reset
// in ResetBoards, with three.
constexpr uint8_t kScreenSizeOld = 0x4A;
constexpr uint8_t kResetController = 0x89;
constexpr size_t kBrightnessBlockByte = 7;
constexpr size_t kPowerBlockByte = 70;
constexpr uint8_t kHourDefaults[4] = {0x06, 0x10, 0x18, 0x22};

// Gives Ok or Failed only. The step that has to end the whole walk, BoardSizeStep, returns
// StopWalk itself.
TStepResult Outcome(bool ok) { return ok ? TStepResult::Ok : TStepResult::Failed; }

// The limit comes before the narrowing: 300 becomes 100, where the bare cast would give 44, and -5
// becomes 0.
uint8_t Clamped(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 100)); }

}  // namespace

// Byte layout: 0-3 the four percentages, 4-7 their start hours, 8 the automatic flag, 9-10 the
// sensor range, 11-12 the brightness range. Percentages stay 0..100 here because this is the form
// that is sent; StoreBrightnessBytes scales them for the block.
TBrightnessSchedule BrightnessSchedule(const TBrightnessSettings& s) {
  TBrightnessSchedule b{};
  for (int i = 0; i < 4; ++i) {
    b[static_cast<size_t>(i)] = Clamped(s.Bright[i]);
    b[static_cast<size_t>(4 + i)] = BrightnessHourByte(s.btTime[i], kHourDefaults[i]);
  }
  b[8] = s.BrightnessAuto ? 1 : 0;
  b[9] = Clamped(s.CDSMin);
  b[10] = Clamped(s.CDSMax);
  b[11] = Clamped(s.BrightLow);
  b[12] = Clamped(s.BrightHigh);
  return b;
}

void StoreBrightnessBytes(TBoardParams& params, const TBrightnessSchedule& s) {
  uint8_t* b = params.bytes.data() + kBrightnessBlockByte;
  for (size_t i = 0; i < 4; ++i) b[i] = PercentByte(s[i]);
  for (size_t i = 4; i < 9; ++i) b[i] = s[i];
  for (size_t i = 9; i < 13; ++i) b[i] = PercentByte(s[i]);
}

// The length limit comes first, so toInt never meets a number it cannot hold, and the digit test
// keeps out signs, which toInt would accept. "07" and " 6 " pass; "24", "+5" and an empty text do
// not.
bool BrightnessHourValid(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty() || t.size() > 2) return false;
  for (const QChar ch : t)
    if (ch < '0' || ch > '9') return false;
  return t.toInt() <= 23;
}

// The sense is inverted: a ticked day leaves its bit clear. With Monday to Friday ticked only bits
// 5 and 6 are set, giving 0x60; with nothing ticked the mask is 0x7F.
uint8_t OffDayMask(const std::array<bool, 7>& onDays) {
  uint8_t mask = 0;
  for (size_t i = 0; i < onDays.size(); ++i)
    if (!onDays[i]) mask |= static_cast<uint8_t>(1u << i);
  return mask;
}

// Order: mask, start hour, start minute, end hour, end minute. The AND keeps the seven weekday
// bits, so 0xFF goes out as 0x7F. The date parts of the two time records are not used.
TPowerSchedule PowerSchedule(uint8_t offDays, const TPowerTimeSettings& s) {
  return {static_cast<uint8_t>(offDays & 0x7F), BcdByte(s.StartTime.Hour), BcdByte(s.StartTime.Minute),
          BcdByte(s.EndTime.Hour), BcdByte(s.EndTime.Minute)};
}

// Writes pm on every path, so the pointer must be valid. 0 gives 12 with pm false, 12 gives 12
// with pm true, and 15 gives 3 with pm true.
int TwelveHourOf(int hour, bool* pm) {
  *pm = hour >= 12;
  if (hour == 0) return 12;
  return hour > 12 ? hour - 12 : hour;
}

// Twelve has to be handled first: adding 12 would turn 12 PM into 24, and leaving it alone would
// turn 12 AM into noon. Expects 1..12, and then undoes TwelveHourOf.
int HourOfTwelve(int hour12, bool pm) {
  if (hour12 == 12) return pm ? 12 : 0;
  return pm ? hour12 + 12 : hour12;
}

// The result is the character code, not the number: "7" gives 0x37. Two digits, a sign or a letter
// give nullopt, so a caller can tell a refused text from an empty one.
std::optional<uint8_t> DigitByte(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return uint8_t{'0'};
  if (t.size() != 1 || t[0] < '0' || t[0] > '9') return std::nullopt;
  return static_cast<uint8_t>(t[0].unicode());
}

uint8_t ScreenSizeCommand(float firmware) { return FirmwareAbove(firmware, 6.52) ? kScreenSize : kScreenSizeOld; }

// A position outside the list, such as -1, also gives 24. ItemOfDepth matches this by showing an
// unlisted depth as the last entry, so 2, 3, 8 and 24 survive the way there and back.
int DepthOfItem(int item) {
  switch (item) {
    case 0: return 2;
    case 1: return 3;
    case 2: return 8;
    default: return 24;
  }
}

int ItemOfDepth(int depth) {
  switch (depth) {
    case 2: return 0;
    case 3: return 1;
    case 8: return 2;
    default: return 3;
  }
}

bool RefuseField(TAppServices& services, const QString& field, const QString& text, int lowest, int highest) {
  QString name = field.trimmed();
  // Field names may come with a label's colon. It is cut after the first trim, and the second trim
  // below removes a blank that stood before it, so "Width :" is shown as "Width".
  if (name.endsWith(':')) name.chop(1);
  const QString message =
      services.UiText("ControlFieldRefused").arg(name.trimmed(), text).arg(lowest).arg(highest);
  services.WriteLog("", message, clRed);
  ShowNotice(services, message);
  return false;
}

std::optional<int> CheckedField(TAppServices& services, const QString& field, const QString& text, int lowest,
                                int highest) {
  bool ok = false;
  const QString t = text.trimmed();
  const int value = t.toInt(&ok);
  // toInt accepts a sign, so "+5" or "-0" could otherwise pass the range test. Empty or
  // overflowing text leaves ok false and is refused in the same way. The refusal shows the text as
  // typed, not the trimmed form.
  if (ok && !t.startsWith('+') && !t.startsWith('-') && value >= lowest && value <= highest) return value;
  RefuseField(services, field, text, lowest, highest);
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Brightness

void THardwareCommands::SendBrightness(const TTargetChoice& choice, const TWalkControls& controls) {
  // Taken once, so the boards and the parameter block get the same bytes whatever happens to the
  // settings during the walk.
  const TBrightnessSchedule schedule = BrightnessSchedule(s_.brightness);
  TBoardLink& link = c_.link;
  const QString mark = Text(s_.brightness.BrightnessAuto ? "LogMessage21" : "LogMessage20") + Text("LogMessage45");
  const QString ok = mark + "OK]", fail = mark + "FAIL]";
  TBoardJob job;
  job.policy = TWalkPolicy::Guarded;
  job.choice = choice;
  job.controls = controls;
  // The drive line names the mode with its bracket: "<mode>[USB Save OK]".
  job.driveLine = mark + "USB Save OK]";
  // The step captures this method's locals by reference, so the job must not outlive the call. The
  // same holds for the other jobs in this class.
  job.step = [&](const TBoardContext& b) {
    const TExchangeResult sent = link.SendDataCommand(b.linkKind, b.frameAddress, b.noReplyBox, kSetBrightness, 0, 0, schedule);
    LogResult(c_, b.logPrefix, ok, fail, sent);
    if (!sent) return TStepResult::Failed;
    // An accepted first reply is not yet the result: the follow-up decides whether this board
    // counts as done.
    return Outcome(BoardTypeFollowUp(link, c_.services, b.logPrefix, StandardFollowUp(b, ok, fail), sent));
  };
  const TCommandLoopResult run = RunCommand(c_, job);
  // The results of single boards are not looked at here: a step that returned Failed does not by
  // itself keep the schedule out of the block.
  if (!run.resolved || run.guardFailed) return;
  link.ChangeParams([&](TBoardParams& params) { StoreBrightnessBytes(params, schedule); });
}

// This method stores nothing: the exchange goes to the log and to the follow-up, and neither the
// settings nor the parameter block is written here. That is why the job has no drive line.
void THardwareCommands::ReadLightSensor(const TTargetChoice& choice, const TWalkControls& controls) {
  TBoardLink& link = c_.link;
  const QString ok = Text("LogMessage29"), fail = Text("LogMessage28");
  TBoardJob job;
  job.policy = TWalkPolicy::Guarded;
  job.choice = choice;
  job.controls = controls;
  job.step = [&](const TBoardContext& b) {
    const TExchangeResult read = link.SendShortCommand(b.linkKind, b.frameAddress, b.ShortBox(kReadLightSensor), kReadLightSensor, 0);
    LogResult(c_, b.logPrefix, ok, fail, read);
    if (!read) return TStepResult::Failed;
    TFollowUpTexts t = StandardFollowUp(b, ok, fail);
    // For a sign the configured delay replaces the wait that StandardFollowUp put in; other
    // targets keep the standard one.
    if (b.targetKind == TCommandTarget::Sign) t.waitMs = link.settings.ReplyPacket0_DelayTime;
    return Outcome(BoardTypeFollowUp(link, c_.services, b.logPrefix, t, read));
  };
  RunCommand(c_, job);
}

// ---------------------------------------------------------------------------------------------
// Power times

void THardwareCommands::SendPowerTimes(const TTargetChoice& choice, uint8_t offDays, const TWalkControls& controls) {
  // Stored before the target is resolved, so the settings hold the new mask even when the run ends
  // early and the block is left as it was.
  s_.power.Day = offDays;
  const TPowerSchedule schedule = PowerSchedule(offDays, s_.power);
  TBoardLink& link = c_.link;
  const QString ok = Text("LogMessage25"), fail = Text("LogMessage24");
  TBoardJob job;
  job.choice = choice;
  job.controls = controls;
  job.driveLine = DriveSavedLine(ok);
  job.step = [&](const TBoardContext& b) {
    const TExchangeResult sent =
        link.SendDataCommand(b.linkKind, b.frameAddress, b.Box(b.wantsErrorBox()), kSetPowerTimes, 0, 0, schedule);
    LogResult(c_, b.logPrefix, ok, fail, sent);
    // The first reply alone decides here; unlike the brightness commands, no follow-up is run.
    return Outcome(sent.good);
  };
  const TCommandLoopResult run = RunCommand(c_, job);
  if (!run.resolved) return;
  link.ChangeParams([&](TBoardParams& params) {
    // The five bytes go into the block exactly as sent, with no scaling as for brightness.
    std::copy(schedule.begin(), schedule.end(), params.bytes.begin() + kPowerBlockByte);
  });
}

// ---------------------------------------------------------------------------------------------
// Temperature

std::vector<uint8_t> THardwareCommands::TemperaturePayload(TTemperatureExchange exchange) const {
  // The first byte tells setting from reading: 0x00 leads the values, 0x01 stands alone. A
  // correction with PNIndex 1 and digits 0 and 5 gives 0x00, '-', '0', '5'; any other PNIndex puts
  // a space in the sign's place.
  const TTemperatureSettings& t = s_.temperature;
  // Digits are sent as characters. Text that is not a single digit goes out as '0' without notice,
  // so callers must check the edits first.
  auto digit = [](const QString& text) { return DigitByte(text).value_or('0'); };
  switch (exchange) {
    case TTemperatureExchange::SetCorrection:
      return {0x00, static_cast<uint8_t>(t.PNIndex == 1 ? '-' : ' '), digit(t.PValue1), digit(t.PValue2)};
    case TTemperatureExchange::SetAutoTemperature:
      return {0x00, digit(t.ONValue1), digit(t.ONValue2), digit(t.OFFValue1), digit(t.OFFValue2)};
    // Covers the three reading exchanges. The payload is therefore never empty, which Temperature
    // relies on when it takes payload[0].
    default: return {0x01};
  }
}

void THardwareCommands::Temperature(const TTargetChoice& choice, TTemperatureExchange exchange,
                                    const TWalkControls& controls) {
  const std::vector<uint8_t> payload = TemperaturePayload(exchange);
  const bool readTemperature = exchange == TTemperatureExchange::ReadTemperature;
  // Setting and reading share a command code, for the correction as well as for the automatic
  // temperatures; the payload's first byte tells them apart.
  const uint8_t command = readTemperature ? kReadTemperature
                          : exchange == TTemperatureExchange::SetCorrection ||
                                  exchange == TTemperatureExchange::ReadCorrection
                              ? kTemperatureCorrection
                              : kTemperatureSwitch;
  const QString label = Text(readTemperature ? "LogMessage62" : "LogMessage61");
  TBoardLink& link = c_.link;
  TBoardJob job = ChoiceShownJob(c_, choice, controls);
  job.policy = TWalkPolicy::ServerSkipped;
  job.dividedScreenPort = c_.settings.DivPort1;
  job.step = [&](const TBoardContext& b) {
    // The plain temperature read uses the short form, with its single payload byte as the
    // argument. The other exchanges, reads included, send the payload as a data block.
    const TExchangeResult sent =
        readTemperature ? link.SendShortCommand(b.linkKind, b.frameAddress, b.ShortBox(command), command, payload[0])
                        : link.SendDataCommand(b.linkKind, b.frameAddress, b.Box(b.singleBoard()), command, 0, 0, payload);
    LogLabelled(c_, b.logPrefix, label, sent);
    return Outcome(sent.good);
  };
  RunCommand(c_, job);
}

// ---------------------------------------------------------------------------------------------
// Board size and depth

QString THardwareCommands::SizeText(const TScreenSizeParams& size, bool ok) const {
  // Height comes before width: the default size reads "(2 X 6)".
  return Text("LogMessage26") + "(" + QString::number(size.height) + " X " + QString::number(size.width) + ") " +
         Text("LogMessage45") + (ok ? "OK]" : "FAIL]");
}

void THardwareCommands::SizeFollowUp(const TBoardContext& b, const QString& okText, const QString& failText,
                                     const TExchangeResult& sent) {
  // The outcome of a second reply changes nothing here: the board's sequence goes on.
  BoardTypeFollowUp(c_.link, c_.services, b.logPrefix, StandardFollowUp(b, okText, failText), sent);
}

// Returns the first exchange, because BoardSizeStep takes firmware, depth and model from it; the
// follow-up's result does not reach the caller. The size serves only the follow-up's log texts,
// and only where the target is not a single board.
TExchangeResult THardwareCommands::VersionQuery(const TBoardContext& b, bool box, const TScreenSizeParams& size) {
  const QString label = Text("Message60");
  const quint8 marker = kSpecMarker;
  const TExchangeResult sent =
      c_.link.SendDataCommand(b.linkKind, b.frameAddress, b.Box(box), kVersionQuery, 0, 0, std::span(&marker, 1));
  LogResult(c_, b.logPrefix, label + " OK]", label + " FAIL]", sent);
  if (!sent) return sent;
  if (b.singleBoard()) SizeFollowUp(b, label + " OK]", label + " FAIL]", sent);
  else SizeFollowUp(b, SizeText(size, true), SizeText(size, false), sent);
  return sent;
}

bool THardwareCommands::VersionChecksPass(const TBoardContext& b, const TBoardVersionSaid& said, const QString& model,
                                          bool group) {
  const float firmware = said.Firmware();
  // A board that named no depth is taken to have the program's own.
  const int depth = said.DepthOr(c_.settings.ProgramType);
  const QString lines = VersionComparisonText(model, firmware, depth,
                                              c_.settings.ProgramVersionParts, c_.settings.ProgramType);
  auto box = [&](const QString& text, int widthChars) {
    TMessageBoxArgs args;
    args.message = "\r\n" + text + "\r\n\r\n" + lines + "\r\n";
    args.firstCaption = Text("MessageButton04");
    args.extraLines = 6;
    args.widthChars = widthChars;
    args.colour = clRed;
    c_.services.ShowMessageBox(args);
  };
  // A depth mismatch ends the check only for a group. For other targets it is a warning, and the
  // firmware test below still decides.
  if (!BoardDepthMatches(c_.settings.ProgramType, depth)) {
    c_.services.WriteLog(b.logPrefix, Text("Message84"), clRed);
    box(Text("Message84"), static_cast<int>(Text("Message84").size()) - 2);
    if (group) return false;  // the rest of the group is not touched
  }
  // The limits differ: a group needs at least 5.0, other targets anything above 4.9, so a version
  // between the two is refused in a group only.
  const bool tooOld = group ? FirmwareBelow(firmware, 5.0) : FirmwareAtMost(firmware, 4.9);
  if (!tooOld) return true;
  c_.services.WriteLog(b.logPrefix, Text("Message101"), clRed);
  box(Text("Message101"), static_cast<int>(lines.size()) - 2);
  return false;
}

// Runs the whole sequence for one board: spec request, version query, checks, size command,
// follow-up, and the version query once more. The replies must come before the size command,
// because the firmware they report picks its code.
TStepResult THardwareCommands::BoardSizeStep(const TBoardContext& b, TScreenSizeParams& size,
                                             const std::array<quint8, 6>& specBytes) {
  TBoardLink& link = c_.link;
  const bool box = b.wantsErrorBox();
  const QString label = Text("Message60");
  const TExchangeResult spec = link.SendDataCommand(b.linkKind, b.frameAddress, b.Box(box), kSpecRequest, 0, 0, specBytes);
  // A good spec reply from a sign is left out of the log; a failed one is logged for every kind of
  // target.
  if (!spec || b.targetKind != TCommandTarget::Sign) LogResult(c_, b.logPrefix, label + " OK]", label + " FAIL]", spec);
  if (!spec) return TStepResult::Failed;
  const TExchangeResult version = VersionQuery(b, box, size);
  if (!version) return TStepResult::Failed;
  // This board's own depth and firmware: the link's report may hold another board's.
  const TBoardVersionSaid said = VersionSaidIn(spec, version);
  // The version reply's identity is preferred, and the spec reply's is the fallback.
  const QString model = ModelSaid(version.identity ? version.identity : spec.identity);
  const uint8_t command = ScreenSizeCommand(said.Firmware());
  // A refused check ends the walk, not just this board. FlagVersionCheck set skips the checks and
  // their boxes altogether.
  if (!c_.link.settings.FlagVersionCheck && !VersionChecksPass(b, said, model, b.targetKind == TCommandTarget::Group))
    return TStepResult::StopWalk;
  if (!b.singleBoard()) {
    // A sign keeps its own size; the window's size is the program's only.
    const TBoardModules modules = SignBoardModules(c_.signs[static_cast<size_t>(b.recordIndex)]);
    // size belongs to the whole run, so height and width are set anew for each such board. The
    // depth stays the one chosen in the window.
    size.height = static_cast<uint8_t>(modules.height);
    size.width = static_cast<uint8_t>(modules.width);
  }
  const TExchangeResult sent = link.SendDataCommand(b.linkKind, b.frameAddress, b.Box(box), command, 0, 0, size.Bytes());
  c_.services.WriteLog(b.logPrefix, SizeText(size, sent.good) + sent.packetText, sent ? clBlack : clRed);
  if (!sent) return TStepResult::Failed;
  SizeFollowUp(b, SizeText(size, true), SizeText(size, false), sent);
  // The result of this second query is not used: the size has been acknowledged by now, so the
  // board counts as done either way.
  VersionQuery(b, box, size);
  return TStepResult::Ok;
}

// Keeps two copies in step, the board's parameter settings and the raw block. The block holds
// type, width, height, whereas the size command sends height before width.
void THardwareCommands::StoreBoardSizeBytes(const TBoardSizeSettings& values) {
  TBoardData& board = c_.link.board;
  board.paramSettings.ModuleWidth = values.ModuleWidth;
  board.paramSettings.ModuleHeight = values.ModuleHeight;
  board.paramSettings.KELMType2 = values.KELMType2;
  c_.link.ChangeParams([&](TBoardParams& params) {
    params.bytes[0] = static_cast<uint8_t>(values.KELMType2);
    params.bytes[1] = static_cast<uint8_t>(values.ModuleWidth);
    params.bytes[2] = static_cast<uint8_t>(values.ModuleHeight);
  });
}

bool THardwareCommands::ApplyBoardSize(const TTargetChoice& choice, const TBoardSizeSettings& values, bool programOnly,
                                       const TWalkControls& controls) {
  // The open schedule makes way for a new one at the end: the operator decides before anything changes.
  if (!c_.host.ConfirmScheduleReplace()) return false;
  TBoardLink& link = c_.link;
  // The job gets no controls of its own. They are switched here, so they stay disabled until the
  // host has applied the new size as well.
  if (controls.disable) controls.disable();
  // Must be set before the walk, because VersionChecksPass compares each board's depth with it.
  c_.settings.ProgramType = values.ProgramType;
  c_.target.Choose(choice.index);
  bool ended = false;
  // The program alone changes; on the drive the line says the size was kept.
  if (!programOnly || DriveMode(link)) {
    TBoardJob job;
    job.policy = TWalkPolicy::Query;
    job.choice = choice;
    job.driveLine = DriveSavedLine(Text("LogMessage26"));
    job.driveBeforeTarget = true;
    // Older firmware takes no compressed images; only this run goes without them.
    job.spec = TSpecInputs{values.ProgramType, c_.settings.ProgramVersionParts, TSpecCompression::OffForOldFirmware};
    TScreenSizeParams size;
    size.depth = static_cast<uint8_t>(values.ProgramType);
    size.height = static_cast<uint8_t>(values.ModuleHeight);
    size.width = static_cast<uint8_t>(values.ModuleWidth);
    job.step = [&](const TBoardContext& b) { return BoardSizeStep(b, size, b.run->query.Bytes()); };
    // Only a run that was not resolved blocks the store below. Boards that failed their step do
    // not keep the program from taking the new size.
    ended = !RunCommand(c_, job).resolved;
  }
  if (!ended) {
    StoreBoardSizeBytes(values);
    c_.host.ApplyBoardSize(values);
  }
  if (controls.enable) controls.enable();
  return !ended;
}

void THardwareCommands::ResetBoards(const TTargetChoice& choice, bool factory, const TBoardSizeSettings& values,
                                    const TWalkControls& controls) {
  TBoardLink& link = c_.link;
  if (DriveMode(link)) return;  // a drive carries no reset
  // A factory reset brings a new board size: the open schedule goes afterwards.
  if (factory && !c_.host.ConfirmScheduleReplace()) return;
  TScreenSizeParams size;
  size.depth = static_cast<uint8_t>(values.ProgramType);
  size.height = static_cast<uint8_t>(values.ModuleHeight);
  size.width = static_cast<uint8_t>(values.ModuleWidth);
  const std::array<uint8_t, 3> factoryBytes = size.FactoryResetBytes();
  const uint8_t resetByte = 0;
  // The span only points at factoryBytes or resetByte, so both must live until RunCommand has
  // returned.
  const std::span<const uint8_t> payload =
      factory ? std::span<const uint8_t>(factoryBytes) : std::span<const uint8_t>(&resetByte, 1);
  const uint8_t command = factory ? kScreenSizeOld : kResetController;
  const QString text = Text(factory ? "FormSignSetingFactoryReset" : "Message19");
  const QString ok = text + " [OK] ", fail = text + " [FAIL] ";
  TBoardJob job;
  job.policy = TWalkPolicy::Query;
  job.choice = choice;
  job.controls = controls;
  // Counts boards whose follow-up confirmed the reset; an accepted first reply is not enough.
  int acknowledged = 0;
  job.step = [&](const TBoardContext& b) {
    const TExchangeResult sent = link.SendDataCommand(b.linkKind, b.frameAddress, b.noReplyBox, command, 0, 0, payload);
    LogResult(c_, b.logPrefix, ok, fail, sent);
    if (!sent) return TStepResult::Failed;
    const bool confirmed = BoardTypeFollowUp(link, c_.services, b.logPrefix, StandardFollowUp(b, ok, fail), sent);
    if (confirmed) ++acknowledged;
    return Outcome(confirmed);
  };
  RunCommand(c_, job);
  // One confirming board is enough for the program to follow. The program's depth changes only
  // after the walk, unlike in ApplyBoardSize, since a reset nobody confirmed must leave it alone.
  if (!factory || acknowledged == 0) return;
  // The boards now have the new size and depth: the program follows as after a size change.
  c_.settings.ProgramType = values.ProgramType;
  StoreBoardSizeBytes(values);
  c_.host.ApplyBoardSize(values);
}
