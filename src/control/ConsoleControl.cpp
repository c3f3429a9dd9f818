/*
 * Sends the console's messages and commands to the chosen boards. The general commands pass
 * straight to online_; the message senders first build their record and prove that it fits a
 * frame, then run a job whose step makes one exchange and logs it. On the single board SendMessage
 * keeps the link between the sections of a page in pageLink_, so EndPage must follow the last
 * section. The service commands first ask ServiceLinkOpen and then go through RunServiceJob over
 * the link that is already open.
 */
#include "control/ConsoleControl.h"

#include "control/CommandRun.h"
#include "link/Frames.h"
#include "control/EntRecords.h"
#include "upload/TextRecordSent.h"

#include <QDir>

void TConsoleControl::PowerOn(const TTargetChoice& target, const TWalkControls& controls) {
  online_.PowerOn(target, controls);
}

void TConsoleControl::PowerOff(const TTargetChoice& target, const TWalkControls& controls) {
  online_.PowerOff(target, controls);
}

void TConsoleControl::SetClock(const TTargetChoice& target, const TWalkControls& controls) {
  // The time is read once, before online_ takes over, so the command gets one value however long
  // it then runs.
  online_.SetClock(target, now(), controls);
}

void TConsoleControl::ReadClock(const TTargetChoice& target, const TWalkControls& controls) {
  online_.ReadClock(target, controls);
}

void TConsoleControl::MemoryControl(const TTargetChoice& target, bool ramToRom, const TWalkControls& controls) {
  online_.MemoryControl(target, ramToRom, controls);
}

void TConsoleControl::SetOutputs(const TTargetChoice& target, const std::array<uint8_t, 4>& payload,
                                 const TWalkControls& controls) {
  online_.SetOutputs(target, payload, controls);
}

// ---------------------------------------------------------------------------------------------
// The message records

namespace {

// The box of a record the frame's 13-bit length cannot carry: nothing goes out.
void ShowRecordTooLong(TAppServices& services, qsizetype textBytes) {
  ShowNotice(services, services.UiText("ConsoleRecordTooLong").arg(textBytes));
}

}  // namespace

TTextRecordSection ConsoleRecordSection(const TConsoleMessageParams& m) {
  TTextRecordSection s;
  s.text = m.Data;
  s.colours = m.Color;
  s.backgroundColours = m.BGColor;
  s.displayControl = m.DispControl;
  s.displayMethod = m.DispType;
  s.textCode = m.CodeKind;
  s.fontSize = m.FontSize;
  s.entryEffect = m.EntEffect;
  s.entryDirection = m.EntDirect;
  s.exitEffect = m.LasEffect;
  s.exitDirection = m.LasDirect;
  s.assistEffect = m.AssistEffect;
  s.speed = m.Speed;
  s.stay = m.Delay;
  s.xStart = m.StartXPos;
  s.yStart = m.StartYPos;
  s.xEnd = m.EndXPos;
  s.yEnd = m.EndYPos;
  s.background = m.BGImage;
  return s;
}

TTextRecordOptions ConsoleRecordOptions(const TConsoleMessage& message, const TConsoleSettings& settings,
                                        const TAppServices& services) {
  const TTextRecordBoard board{settings.EffectNames, settings.DirectionNames, services.UiText("Message76"),
                               services.UiText("Message77"), settings.FlagRedGrnReverse != 0};
  // The urgent flag picks the sender kind, page and section pass through from the message, and any
  // nonzero FlagRedGrnReverse counts as set.
  return TextRecordOptionsFor(message.emergency ? TTextRecordSender::ConsoleEmergency : TTextRecordSender::ConsoleNormal,
                              board, message.page, message.section, message.backgroundEnabled);
}

QByteArray ConsoleRecord(const TConsoleMessage& message, const TConsoleSettings& settings,
                         const TAppServices& services) {
  return BuildTextRecord(ConsoleRecordSection(message.params), ConsoleRecordOptions(message, settings, services));
}

// Sends one section of a page. The result tells how far the run came, not whether a board
// answered: a failed exchange still returns Sent and shows only as a red log line. The length
// check comes before the target and the link are touched, so a record that is too long leaves both
// as they were.
TConsoleSendResult TConsoleControl::SendMessage(const TTargetChoice& target, const TConsoleMessage& message) {
  const TConsoleSettings settings = c_.host.ConsoleSettings();
  const QByteArray record = ConsoleRecord(message, settings, c_.services);
  const uint8_t command = message.emergency ? 0x94 : 0x95;
  // A view into record, not a copy: record must stay unchanged until RunCommand has returned,
  // because the step sends from it for each board.
  const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(record.constData()),
                                      static_cast<size_t>(record.size()));
  // A record the frame's 13-bit length cannot carry would go out cut or not at all.
  if (BuildDataFrame(c_.link.FrameOptions(), 0, command, 0, 0, data).empty()) {
    // The operator is shown the text's size, not the record's: 16 bytes are taken off and the rest
    // is halved. A record of 9016 bytes is reported as 4500.
    ShowRecordTooLong(c_.services, (record.size() - 16) / 2);
    return TConsoleSendResult::TooLong;
  }
  const QString title = c_.services.UiText(message.emergency ? "LogMessage56" : "LogMessage55");
  // The single board (every mode but the sign list) keeps its link over the page.
  const bool singleBoard = c_.link.settings.MultiComm != 1;
  // Once the link failed to open for this page, its later sections return here without another
  // attempt or log line, so the operator does not wait for the same failure again. EndPage lifts
  // this.
  if (singleBoard && pageLink_ == TPageLink::Failed) return TConsoleSendResult::Sent;
  TBoardJob job;
  job.choice = target;
  job.driveLine = DriveSavedLine(title);
  job.dividedScreenPort = c_.settings.DivPort1;
  // The first section finds pageLink_ at None, so the walk opens the link and leaves it open; the
  // second finds Open and tells the walk not to open it again. In sign-list mode both fields keep
  // their defaults and pageLink_ plays no part.
  if (singleBoard) {
    job.keepLinkOpen = true;
    job.linkOpen = pageLink_ == TPageLink::Open;
  }
  job.step = [&](const TBoardContext& board) {
    const TExchangeResult sent =
        c_.link.SendDataCommand(board.linkKind, board.frameAddress, board.Box(board.wantsErrorBox()), command, 0, 0,
                                data, TextRecordSentLine(c_.services, c_.link.settings, command));
    LogLabelled(c_, board.logPrefix, title, sent);
    return sent.good ? TStepResult::Ok : TStepResult::Failed;
  };
  const TCommandLoopResult run = RunCommand(c_, job);
  // A refused target or a record saved to a drive returns before pageLink_ is set, so EndPage has
  // no link to close for it.
  if (!run.resolved) return TConsoleSendResult::TargetRefused;
  if (run.driveSaved) return TConsoleSendResult::DriveSaved;
  // Only the first section that really ran settles the state; later ones leave it alone until
  // EndPage sets it back to None.
  if (singleBoard && pageLink_ == TPageLink::None) pageLink_ = run.notOpened > 0 ? TPageLink::Failed : TPageLink::Open;
  return TConsoleSendResult::Sent;
}

// Closes the link only if a section of this page opened it. The reset also clears Failed, so the
// next page tries to open the link again; without this call its sections would still follow the
// old page's state.
void TConsoleControl::EndPage() {
  if (pageLink_ == TPageLink::Open) c_.link.CloseBoardLink(c_.link.settings.ComKind);
  pageLink_ = TPageLink::None;
}

// Returns how many boards acknowledged, or -1 when the target did not resolve. With three boards
// of which one stays silent the result is 2; 0 means the target was good but no board
// acknowledged.
int TConsoleControl::SendMemoryCommand(const TTargetChoice& target, uint8_t command, uint8_t data,
                                       const QString& labelKey, const TWalkControls& controls) {
  const QString label = c_.services.UiText(labelKey);
  int acknowledged = 0;
  TBoardJob job;
  job.choice = target;
  job.controls = controls;
  job.step = [&](const TBoardContext& board) {
    const TExchangeResult sent = c_.link.SendShortCommand(board.linkKind, board.frameAddress, board.ShortBox(command), command, data);
    LogLabelled(c_, board.logPrefix, label, sent);
    if (sent.good) ++acknowledged;
    return sent.good ? TStepResult::Ok : TStepResult::Failed;
  };
  const TCommandLoopResult run = RunCommand(c_, job);
  return run.resolved ? acknowledged : -1;
}

// ---------------------------------------------------------------------------------------------
// The generation-3 console

TConsoleSendResult TConsoleControl::SendEntMessage(const TTargetChoice& target, const TEntInfoSettings& info,
                                                   bool emergency) {
  const TConsoleSettings settings = c_.host.ConsoleSettings();
  // The console's own record: the unattended sending's holders may be refilled or released inside
  // any wait of this send, this one stays whole until the send ends.
  const TTextMessageRecordV3 record = BuildEntRecord(info, emergency, settings.ModuleWidth, settings.FlagRedGrnReverse);
  // Counts the text alone, without head or colours. The same number goes to the too-long box and
  // to SendTextRecord beside the finished frame.
  const int n = static_cast<int>(record.text.size());
  // A trial frame with address 0, built only to see whether it comes out empty; the boards get
  // record.Frame() in the step below.
  if (BuildTextRecordFrame(c_.link.FrameOptions(), 0, record.opcode, record.head.Serialize(), record.text, record.colours)
          .empty()) {
    ShowRecordTooLong(c_.services, n);
    return TConsoleSendResult::TooLong;
  }
  const QString title = c_.services.UiText(emergency ? "LogMessage56" : "LogMessage55");
  // The job leaves keepLinkOpen and linkOpen at their defaults and pageLink_ is not used: a
  // message here is a whole run of its own and needs no EndPage.
  TBoardJob job;
  job.choice = target;
  job.driveLine = DriveSavedLine(title);
  job.step = [&](const TBoardContext& board) {
    const TExchangeResult sent =
        c_.link.SendTextRecord(board.linkKind, board.frameAddress, board.RecordBox(board.wantsErrorBox()), record.Frame(), n);
    LogLabelled(c_, board.logPrefix, title, sent);
    return sent.good ? TStepResult::Ok : TStepResult::Failed;
  };
  const TCommandLoopResult run = RunCommand(c_, job);
  if (!run.resolved) return TConsoleSendResult::TargetRefused;
  return run.driveSaved ? TConsoleSendResult::DriveSaved : TConsoleSendResult::Sent;
}

// Must be asked before RunServiceJob, which tells the walk that the link is open without checking
// it. When it is closed, the red line written here is the only sign to the operator, as the
// callers just return.
bool TConsoleControl::ServiceLinkOpen(const QString& label) {
  // The service commands go over whatever link is open: they never open or close one, so a link
  // the storage control closed stays closed.
  if (c_.link.LinkOpen(c_.link.settings.ComKind)) return true;
  c_.services.WriteLog("", label + " : " + c_.services.UiText("ControlServiceNoLink"), clRed);
  return false;
}

void TConsoleControl::RunServiceJob(const std::function<void(const TBoardContext&)>& step) {
  TBoardJob job;
  job.linkOpen = true;  // the single board over the link that is open, never opened or closed here
  job.keepLinkOpen = true;
  // SendUserFonts reads this choice back through board.run->compression when it sends its blocks.
  job.compression = TSpecCompression::Setting;
  job.step = [&](const TBoardContext& board) {
    step(board);
    // The walk is told Ok whatever the exchange gave; a failure shows only in the line that the
    // step itself logs.
    return TStepResult::Ok;
  };
  RunCommand(c_, job);
}

// The seconds travel as the single data byte of command 0xA6, so 0 to 255 can be sent.
void TConsoleControl::SendCommCheckTime(uint8_t seconds) {
  const QString label = c_.services.UiText("ControlCommCheckTime");
  if (!ServiceLinkOpen(label)) return;
  RunServiceJob([&](const TBoardContext& board) {
    LogLabelled(c_, "", label,
                c_.link.SendShortCommand(board.linkKind, board.frameAddress, board.ShortBox(0xA6), 0xA6, seconds));
  });
}

void TConsoleControl::SendFndText(const std::array<uint8_t, 4>& bytes) {
  const QString label = c_.services.UiText("ControlFndText");
  if (!ServiceLinkOpen(label)) return;
  RunServiceJob([&](const TBoardContext& board) {
    LogLabelled(c_, "", label, c_.link.SendDataCommand(board.linkKind, board.frameAddress, board.noReplyBox, 0x57, 0, 0, bytes));
  });
}

// Joins the glyphs of the user font files and sends them as numbered blocks of 1024 bytes. The
// link is checked first, so without one no font file is read.
void TConsoleControl::SendUserFonts() {
  const TConsoleSettings settings = c_.host.ConsoleSettings();
  const int boardBytes = settings.ModuleWidth * settings.ModuleHeight * 64;
  const QString label = c_.services.UiText("ConsoleUserFont");
  if (!ServiceLinkOpen(label)) return;
  // Besides telling the operator that no board size is set, this keeps the division by boardBytes
  // below from dividing by zero.
  if (boardBytes <= 0) {
    c_.services.WriteLog("", label + " : " + c_.services.UiText("ConsoleUserFontNoBoard"), clRed);
    return;
  }
  QDir folder(settings.SysFolder);
  QStringList paths;
  // QDir's name filter ignores letter case by default, hence the second test. Files are taken in
  // name order, which sets the order in which their paths reach UserFontGlyphs.
  for (const QString& name : folder.entryList({"UserFont*"}, QDir::Files, QDir::Name))
    if (name.startsWith("UserFont")) paths << folder.filePath(name);  // the prefix with its letter case
  // Refused files do not end the command: each gets its red line and the glyphs that were returned
  // are still sent.
  QStringList refused;
  const QByteArray glyphs = UserFontGlyphs(paths, &refused);
  for (const QString& path : refused)
    c_.services.WriteLog("", label + " : " + c_.services.UiText("ConsoleUserFontRefused").arg(QDir::toNativeSeparators(path)),
                         clRed);
  const int total = static_cast<int>(glyphs.size());
  // Rounded up so that a part block counts: 2500 bytes give 3 blocks. Without glyph bytes the
  // count is 0 and the loop below sends nothing.
  const int blocks = (total + 1023) / 1024;
  // How many whole times boardBytes fits into the glyphs, low byte only. With 6 by 1 modules
  // boardBytes is 384, so 2500 bytes give file number 6.
  const int fileNumber = (total / boardBytes) & 0xFF;
  RunServiceJob([&](const TBoardContext& board) {
    for (int j = 0; j < blocks; ++j) {
      // Each block starts as 1024 zeros, so the last one goes out at full length: of 2500 bytes
      // the third block holds 452, and zeros fill the rest.
      std::vector<uint8_t> block(1024, 0);
      const int length = std::min(1024, total - j * 1024);
      std::copy(glyphs.begin() + j * 1024, glyphs.begin() + j * 1024 + length, block.begin());
      const TExchangeResult sent = c_.link.SendFileBlock(board.linkKind, board.frameAddress, fileNumber, j, 0,
                                                         static_cast<uint32_t>(j), block, 0x58,
                                                         board.run->compression.Blocks());
      // Block numbers sent to the board count from 0, while the log counts from 1: the first of
      // three blocks shows as 1/3.
      LogLabelled(c_, "", label + QString(" %1/%2").arg(j + 1).arg(blocks), sent);
    }
  });
}
