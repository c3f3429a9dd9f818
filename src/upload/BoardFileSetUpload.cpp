#include "upload/BoardFileSetUpload.h"

#include <QFile>

#include "link/Firmware.h"
#include "link/BoardLink.h"
#include "link/DeviceText.h"
#include "platform/CodePage.h"
#include "platform/FileNames.h"
#include "platform/StoredFile.h"
#include "schedule/ScheduleCodes.h"
#include "upload/BlockTransfer.h"
#include "upload/BoardFileSet.h"
#include "upload/TextRecordSent.h"

namespace {

constexpr uint8_t kCmdTextRecord = 0x95;
constexpr uint8_t kCmdInfoFormat = 0x96;

// The device text of a file set record's name field (77 bytes, the name in code page 949 at byte
// 7), as the board reads it: cut at the field's end and its first zero, trailing blanks dropped.
TDeviceText RecordDeviceName(const QByteArray& record) {
  QByteArray ansi = record.mid(7, 70);
  const qsizetype zero = ansi.indexOf('\0');
  if (zero >= 0) ansi.truncate(zero);
  QString name = platform::AnsiToUnicode(ansi);
  while (!name.isEmpty() && name.back().isSpace()) name.chop(1);
  return ToDeviceText(name);
}

// The list window's files number their windowed blocks by their place in the window and log a
// window sent once more with the file's own lines.
void ListWindowBlocks(TBlockJob& job, const TFileSetSendOptions& options) {
  if (!options.listWindow) return;
  job.numberInWindow = true;
  job.resendLine = TResendLine::Own;
}

std::span<const uint8_t> Bytes(const QByteArray& b) {
  return {reinterpret_cast<const uint8_t*>(b.constData()), static_cast<size_t>(b.size())};
}

}  // namespace

bool SendTextItem(TAppServices& services, TBoardLink& link, const TUploadBoard& board, int page,
                  const TTextRecordSection& section, const TTextRecordOptions& options) {
  const QByteArray record = BuildTextRecord(section, options);
  const TExchangeResult sent = link.SendDataCommand(board.linkKind, board.address, TNoReplyBox::None, kCmdTextRecord, 0, 0,
                                                    Bytes(record), TextRecordSentLine(services, link.settings, kCmdTextRecord));
  const bool ok = sent.good;
  services.WriteLog(board.logPrefix, services.UiText("LogMessage55") + " " + services.UiText("LogMessage45") +
                                         (ok ? "OK]" : "FAIL]") + sent.packetText,
                    ok ? clBlack : clRed);
  return ok;
}

TBoardListCommands CommandsOfList(TBoardList list) {
  switch (list) {
    case TBoardList::Background: return {0x99, 0x9A, 0x9B};
    case TBoardList::Reserve: return {0xA1, 0xA2, 0xA3};
    default: return {0x91, 0x92, 0x93};
  }
}

TBoardFileSetUpload::TBoardFileSetUpload(TAppServices& services, TBoardLink& link, const TScheduleNames& names,
                                         TUploadSections settingsSections, TNormalSectionSource sections)
    : services_(services),
      link_(link),
      names_(names),
      settingsSections_(settingsSections),
      settings_(settingsSections.settings),
      board_(settingsSections.board),
      sections_(std::move(sections)) {}

TTextRecordOptions TBoardFileSetUpload::TextOptions(int page) const {
  TTextRecordBoard b{names_.EffectNames, names_.DirectionNames, services_.UiText("Message76"), services_.UiText("Message77"),
                     board_.FlagRedGrnReverse != 0, board_.MessageDirection};
  return TextRecordOptionsFor(TTextRecordSender::Upload, b, page);
}

void TBoardFileSetUpload::NotFoundBox(const QString& name) {
  TMessageBoxArgs box;
  box.message = "\r\n" + name + " " + services_.UiText("Message06") + "\r\n";
  box.firstCaption = services_.UiText("MessageButton04");
  box.widthChars = static_cast<int>(box.message.size());
  services_.ShowMessageBox(box);
}

bool TBoardFileSetUpload::SendSchedule(const TUploadBoard& board, const QByteArray& image, int unit,
                                       const TFileSetSendOptions& options, const QString& listPath,
                                       TScheduleSend variant) {
  const bool listOfBlocks = options.list != TBoardList::Schedule;
  const uint8_t command = CommandsOfList(options.list).schedule;
  const int blocks = std::max(1, static_cast<int>((image.size() + unit - 1) / unit));
  const QString label = services_.UiText(listOfBlocks ? "LogMessage65" : "Message43") + " (" +
                        platform::FileNamePart(listPath) + ")";
  // Sent last (SD-memory boards), a block that is not answered goes again, as the file blocks do.
  const int tries = variant == TScheduleSend::First ? 1 : std::max(1, settings_.SvrCommRepeat);
  int retries = 0;
  for (int i = 0; i < blocks;) {
    if (link_.CancelRequested()) return false;
    const QByteArray block = image.mid(static_cast<qsizetype>(i) * unit, unit);
    const TExchangeResult sent =
        link_.SendScheduleBlock(board.linkKind, board.address, i, blocks, Bytes(block), command, board.compress);
    if (sent) {
      services_.WriteLog(board.logPrefix, label + " [OK]" + sent.packetText, clBlack);
      progress_.SetFilePercent((i + 1) * 100.0 / blocks);
      if (variant != TScheduleSend::SharedRetries) retries = 0;
      ++i;
      continue;
    }
    // The list window's schedule data tries again whatever spoiled the block, within one budget.
    const bool again = variant == TScheduleSend::SharedRetries
                           ? !sent.cancelled && retries < settings_.SvrCommRepeat
                           : !sent.answered && !sent.cancelled && retries < tries - 1;
    if (again) {
      ++retries;
      link_.WaitForSecondReply(retries * 100);
      continue;
    }
    services_.WriteLog(board.logPrefix, label + " [FAIL]" + sent.packetText, clRed);
    if (!link_.CancelRequested() && FailureBoxesShown(link_.settings)) ShowTransferFailureBox(services_, listOfBlocks);
    return false;
  }
  return true;
}

void TBoardFileSetUpload::SendInfoFormat(const TUploadBoard& board) {
  const QByteArray block = BuildInfoFormatBlock(settingsSections_.timeSet, board_.FlagRedGrnReverse);
  const TExchangeResult sent = link_.SendDataCommand(board.linkKind, board.address, CommandNoReplyBox(link_.settings), kCmdInfoFormat, 0, 0, Bytes(block));
  const bool ok = sent.good;
  services_.WriteLog(board.logPrefix, services_.UiText("LogMessage36") + " " + services_.UiText("LogMessage45") +
                                          (ok ? "OK]" : "FAIL]") + sent.packetText,
                     ok ? clBlack : clRed);
}

bool TBoardFileSetUpload::UploadBoardFileSet(const TCompiledList& list, const TUploadBoard& board, bool backgroundList,
                                             bool showProgress, QWidget* progressParent) {
  TFileSetSendOptions options;
  options.list = backgroundList ? TBoardList::Background : TBoardList::Schedule;
  return UploadBoardFileSet(list, board, options, showProgress, progressParent);
}

bool TBoardFileSetUpload::UploadBoardFileSet(const TCompiledList& list, const TUploadBoard& board,
                                             const TFileSetSendOptions& options, bool showProgress,
                                             QWidget* progressParent) {
  const bool backgroundList = options.list != TBoardList::Schedule;
  const TBoardListCommands commands = CommandsOfList(options.list);
  const TBoardData& data = link_.board;
  // What the board refused before its file set (the message clear) does not stop the set; the
  // operator's cancel does, before anything of it goes.
  link_.RunCancel().TakeBackReply();
  if (link_.CancelRequested()) return false;

  // What this board can take: the firmware of its version text, bigger movie blocks on network
  // links, long names on SD-memory boards, windows on newer firmware. Its own: the report's version
  // text may be another board's.
  const float firmware = board.versionSaid.TransferFirmware();
  const int depth = board.versionSaid.DepthOr(board_.ProgramType);
  int imageBlockMode = 0;
  if (!options.listWindow && settings_.FlagSendFileSize != 0 && FirmwareAbove(firmware, 5.14) && depth != 2 &&
      board.linkKind != 0)
    imageBlockMode = settings_.FlagSendFileSize;
  const int unit = settings_.PacketKind == 0 ? 512 : 1024;
  // This board's SD form: the operator's setting, or what the board said in this walk.
  const bool useSd = BoardKeepsCard(settings_.UseSD, board.identity, board.sdMemory);

  const TSchedule& schedule = list.schedule;
  const int count = std::clamp(schedule.ScheduleCount, 0, kMaxScheduleItems);
  std::vector<TScheduleItem> items(schedule.Items.begin(), schedule.Items.begin() + count);
  const TBoardFileContext context = BoardFileContextOf(settingsSections_, names_.KindNames);
  TBoardEntries entries = BuildBoardEntries(
      items, context, {board_.ProgramType, board_.ModuleHeight, settingsSections_.schedule.SvrMsgMaxCnt, settings_.FlagViewSchTime});
  const TMeasuredFiles files = MeasureItemFiles(items, entries, settings_.folders.write, unit);
  if (!files.missing.isEmpty()) {
    NotFoundBox(files.missing);
    return false;
  }
  // Each file is named in its first block as its item's record names it.
  std::vector<TDeviceText> deviceNames(static_cast<size_t>(count), TDeviceText{});
  std::vector<const TItemBoardFile*> fileOf(static_cast<size_t>(count), nullptr);
  for (size_t n = 0; n < entries.entries.size(); ++n) {
    const size_t item = static_cast<size_t>(entries.itemIndex[n]);
    deviceNames[item] = RecordDeviceName(files.records[n].Serialize());
    fileOf[item] = &entries.files[n];
  }
  int movies = 0, messages = 0;
  bool information = false;
  for (const TScheduleItem& item : items) {
    movies += item.Kind == kindMovie;
    messages += IsGeneralMessageKind(item.Kind);
    information = information || IsInfoKind(item.Kind);
  }
  const int total = static_cast<int>(entries.entries.size()) + 1;

  progress_.SetBoardCount(board.boardPosition, board.boardCount);
  if (showProgress)
    progress_.Open(link_, progressParent, board.signName, link_.settings.MultiComm == 1, total, "ScheduleFile Data");
  const bool windowed = data.WindowBlockCount > 0 && FirmwareAbove(firmware, 6.6);
  // The list window's boards read date windows only from SD memory: without it the records stay
  // 25 bytes, as such a board counts them.
  const bool dateWindows = settings_.FlagViewSchTime && (!options.listWindow || useSd);
  const QByteArray image = BuildBoardScheduleImage(entries, files, {dateWindows, useSd, settings_.ShowFormServerCtl});

  auto finish = [](bool ok) { return ok; };

  // General messages go as the console's normal pages 0, 1, ... (the list window sends the list alone).
  for (int page = 0; page < (options.listWindow ? 0 : messages) && !link_.CancelRequested(); ++page) {
    const std::optional<TTextRecordSection> section = sections_ ? sections_(page) : std::nullopt;
    if (!section) continue;
    if (SendTextItem(services_, link_, board, page, *section, TextOptions(page))) link_.Delay(50);
  }

  const bool scheduleFirst = !useSd || backgroundList;
  int position = 1;
  if (scheduleFirst) {
    progress_.StartItem(position, total, "ScheduleFile Data");
    if (!SendSchedule(board, image, unit, options, list.path,
                      options.listWindow ? TScheduleSend::SharedRetries : TScheduleSend::First))
      return finish(false);
    ++position;
  }

  TBlockTransfer transfer(services_, link_,
                          {settings_.SvrCommRepeat, settings_.LanDelayTime, settings_.PacketKind, options.listWindow,
                           {board.compress, windowed, imageBlockMode}},
                          &progress_);
  uint32_t movieBase = 0;
  bool lastMovieAcked = true;
  for (int i = 0; i < count && !link_.CancelRequested(); ++i) {
    const TScheduleItem& item = items[static_cast<size_t>(i)];
    if (item.Kind != kindMovie) continue;
    const TItemBoardFile* file = fileOf[static_cast<size_t>(i)];
    progress_.StartItem(position++, total, platform::FileNamePart(file->source));
    if (item.Valid == 0) continue;  // left unticked in the transfer file selection
    TBlockJob job;
    job.instance = TFileInstance::Movie;
    // Each block is read from the movie as it goes: a movie can be larger than the memory.
    platform::TStoredFileReader movie;
    if (!movie.Open(file->source)) {
      NotFoundBox(platform::FileNamePart(file->source));
      return finish(false);
    }
    job.file = &movie;
    job.fileIndex = i;
    job.deviceName = deviceNames[static_cast<size_t>(i)];
    job.command = commands.movie;
    job.blockSize = imageBlockMode == 1 ? 2048 : imageBlockMode == 2 ? 4096 : unit;
    job.linkKind = board.linkKind;
    job.address = board.address;
    job.backgroundList = backgroundList;
    job.logPrefix = board.logPrefix;
    ListWindowBlocks(job, options);
    const TBlockResult r = transfer.SendFileInBlocks(job, movieBase);
    if (!r.ok) return finish(false);
    lastMovieAcked = r.lastAcknowledged;
  }
  if (link_.CancelRequested() || !lastMovieAcked) return finish(false);

  uint32_t itemBase = 0;
  for (int i = 0; i < count && !link_.CancelRequested(); ++i) {
    const TScheduleItem& item = items[static_cast<size_t>(i)];
    if (item.Kind == kindEmpty || item.Kind == kindMovie || item.Kind == kindInfoFirst || IsGeneralMessageKind(item.Kind))
      continue;
    const TItemBoardFile* file = fileOf[static_cast<size_t>(i)];
    progress_.StartItem(position++, total, TrimRight(ItemName(item)));
    if (!file || file->kind == TBoardFileKind::None) continue;  // information items without a picture
    const QString path = settings_.folders.write + "/" + file->deviceName;
    TBlockJob job;
    // Read a block at a time as the movies are: what stands in the write folder may be any size.
    platform::TStoredFileReader itemFile;
    if (!itemFile.Open(path)) {
      NotFoundBox(file->deviceName);
      return finish(false);
    }
    job.file = &itemFile;
    job.instance = TFileInstance::ItemFile;
    job.fileIndex = i;
    job.deviceName = deviceNames[static_cast<size_t>(i)];
    job.command = commands.itemFile;
    job.blockSize = options.listWindow ? unit : 1024;
    job.linkKind = board.linkKind;
    job.address = board.address;
    job.backgroundList = backgroundList;
    job.logPrefix = board.logPrefix;
    ListWindowBlocks(job, options);
    if (!transfer.SendFileInBlocks(job, itemBase).ok) return finish(false);
  }
  if (link_.CancelRequested()) return finish(false);
  // Every item has had its place: the count ends at the total, not past it.
  progress_.StartItem(std::min(position, total), total, "FrameFile Data");
  link_.WaitForReply(10);

  if (!scheduleFirst) {
    progress_.StartItem(total, total, "ScheduleFile Data");
    if (!SendSchedule(board, image, unit, options, list.path, TScheduleSend::Last)) return finish(false);
  }
  // A Cancel in the pause after the last file: the rest of the set does not go.
  if (link_.CancelRequested()) return finish(false);
  progress_.SetTotalPercent(100);
  progress_.SetFilePercent(100);
  finish(true);
  if (information && !options.listWindow) SendInfoFormat(board);
  return true;
}
