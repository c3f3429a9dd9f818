/*
 * Reads the replies of a board by command and keeps what they say in the board data and its report
 * record, or passes it on as events. BeginReplies clears what belongs to one exchange, and
 * NoteRequest must see a request before its reply arrives, because the file-list page and the
 * asked screen size are taken from the request. OnReplyComplete then hands an accepted reply to
 * its Take method, while OnReplyRefused logs a refused one. The firmware version taken from spec
 * and version replies decides how some later replies are read, so it outlives the exchange.
 */
#include "link/BoardData.h"

#include <QTimer>

#include "appcore/AppServices.h"
#include "appcore/Weekdays.h"
#include "link/Firmware.h"
#include "link/DeviceText.h"
#include "link/HexText.h"
#include "platform/FileNames.h"

namespace {

// Builds the number from the lowest byte up: the bytes 34 12 give 0x1234.
uint32_t Le(const TReplyView& r, size_t offset, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(r.At(offset + static_cast<size_t>(i))) << (8 * i);
  return v;
}

// Only the end is trimmed. A leading space in VerInfo2 has to stay, since VersionCaption joins
// VerInfo1 and VerInfo2 with nothing between them.
QString TrimRight(QString s) {
  while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
  return s;
}

// Each half of the byte is one decimal digit, so 0x25 becomes "25".
QString Bcd(uint8_t b) { return QString(QChar('0' + (b >> 4))) + QChar('0' + (b & 0x0F)); }

// A dotted address of the settings record ("192.168.000.010") without leading zeros.
QString PlainAddress(const QString& text) {
  // The result has four numbers whatever comes in: missing or unreadable parts become 0 and parts
  // after the fourth are dropped. toInt reads base 10, so "010" is ten.
  QStringList parts = text.split('.');
  while (parts.size() < 4) parts << QString();
  QStringList out;
  for (int i = 0; i < 4; ++i) out << QString::number(parts[i].trimmed().toInt());
  return out.join('.');
}

}  // namespace

// Each byte becomes the character of the same code. An offset past the end of the data gives an
// empty text, so callers may ask for fields a short reply does not have.
QString ReplyText(const TReplyView& r, size_t offset, int max) {
  QString text;
  for (size_t i = offset; i < r.data.size() && text.size() < max; ++i) {
    if (r.data[i] == 0) break;
    text += QChar(r.data[i]);
  }
  return text;
}

QString SafeFetchFileName(const QString& boardName) {
  // Trimming comes before the checks, so a dot name with spaces around it is also turned down. A
  // control character left inside the name refuses the whole name rather than being cut out.
  QString name = platform::FileNamePart(boardName).trimmed();
  if (name == "." || name == "..") return {};
  for (const QChar ch : name)
    if (ch.unicode() < 0x20) return {};
  return name;
}

// 'g' and 'k' are left out because their first byte is a colour depth or the 0xF1 mark, not a type
// code.
bool TBoardData::ReportsBoardType(uint8_t command) {
  switch (command) {
    case 0x40: case 'A': case 'B': case 'D': case 'I': case 'N': case 'i': case 'o': return true;
    default: return false;
  }
}

// The earlier prefix is saved before the new one is set, so nested prefixes come back in reverse
// order. The board must outlive this object, which writes to it when destroyed.
TBoardLogPrefix::TBoardLogPrefix(TBoardData& board, const QString& prefix) : board_(board), before_(board.LogPrefix) {
  board_.LogPrefix = prefix;
}

TBoardLogPrefix::~TBoardLogPrefix() { board_.LogPrefix = before_; }

// Keep this list equal to the commands OnReplyComplete reads: a command missing here would have
// its refusals pass without a log line.
bool TBoardData::CarriesBoardData(uint8_t command) {
  switch (command) {
    case 0x40: case 'A': case 'B': case 'D': case 'I': case 'N': case 'i': case 'J': case 'g': case 'k': case 'o':
    case 'a': case 'b': case 'c': case 'e': case 'f': case 0x83: case 0x84: case 0x85: case 0x86: case 0x87:
    case 0x8E: case 0x9F:
      return true;
    default:
      return false;
  }
}

bool TBoardData::FirmwareIsAbove(double version) const { return FirmwareAbove(FirmwareVersion_, version); }

void TBoardData::TakeParameterBlock(const TReplyView& r) {
  // Only a whole block replaces the board's parameters; a short one would wipe them with zeros.
  if (r.data.size() < TBoardParams::kSize) {
    services_.WriteLog(LogPrefix, services_.UiText("LinkParamBlockShort").arg(r.data.size()), clRed);
    return;
  }
  // Bytes beyond kSize are ignored. The copy has to come first, as the store call below is given
  // BoardParams.
  std::copy_n(r.data.begin(), TBoardParams::kSize, BoardParams.bytes.begin());
  BoardParamFile(paramFilePath, TParamFileMode::Store, BoardParams, paramSettings, services_);
}

void TBoardData::OnReplyRefused(const TReplyView& r, TReplyRefusal why) {
  if (!CarriesBoardData(r.command)) return;
  // A failed result is still what the board says it is (a board that announced a second reply
  // reports its failure so); the rest of such a reply is not taken.
  if (why == TReplyRefusal::Result && ReportsBoardType(r.command)) TakeBoardType(r);
  const QString hex = QString::fromLatin1(ByteToHex(r.command, true));
  // The first byte is quoted only for a refused result; after a CRC failure its value cannot be
  // relied on, which is also why no board type is taken then.
  const QString reason = why == TReplyRefusal::Crc
                             ? QString("CRC FAIL")
                             : services_.UiText("LinkReplyResult").arg(QString::fromLatin1(ByteToHex(r.At(0), true)));
  services_.WriteLog(LogPrefix, services_.UiText("LinkReplyNotTaken").arg(hex, reason), clRed);
}

// Sorts an accepted reply by its command. The return value is true except where TakeSpec turns
// down a one-byte 'k' reply.
bool TBoardData::OnReplyComplete(const TReplyView& r, TReplyFlags& flags) {
  switch (r.command) {
    case 0x40:
      TakeBoardType(r);
      TakeScreenLimit(r);
      return true;
    case 'A': case 'B': case 'D': case 'I': case 'N': case 'i':
      TakeBoardType(r);
      if (r.command == 'i') emit events.lightValues(r.At(1), r.At(2));
      return true;
    case 'J':
      // Above that firmware a 'J' reply is accepted without its bytes being read as a screen
      // limit.
      if (FirmwareAtMost(FirmwareVersion_, kLastJDataFirmware)) TakeScreenLimit(r);
      return true;
    case 'g': case 'k':
      flags.boardNamed = r.At(0) != 0xF1;  // the short form names no model
      return TakeSpec(r);
    case 'o':
      TakeBoardType(r);
      flags.boardNamed = TakeVersion(r);
      return true;
    case 'a': TakeShowStatus(r); return true;
    case 'e': TakeParameterBlock(r); return true;
    case 'b': TakeFileList(r); return true;
    case 'c': TakeFetchedBlock(r); return true;
    case 'f': TakeClock(r); return true;
    case 0x83: case 0x84: case 0x85: TakeTemperature(r); return true;
    case 0x86: TakeLanSettings(r); return true;
    case 0x87: TakeMacAddress(r); return true;
    case 0x8E:
      // The same command answers two requests, told apart by whether the CRC check is on show. If
      // it is not, the first four bytes are an item index: 05 00 00 00 gives 5.
      if (events.CrcCheckShown()) {
        emit events.crcChecked(services_.UiText(r.At(0) == 1 ? "FormEtcSetingItem2" : "FormEtcSetingItem1"));
      } else {
        CurrentItemIndex = static_cast<int>(Le(r, 0, 4));
      }
      return true;
    case 0x9F: TakeFirmwareBlock(r, flags); return true;
    default: return true;
  }
}

// Run this before the first reply of an exchange, or a block fetched earlier would pass for a new
// one. The last known type code, firmware version and depth are kept on purpose; only the marks
// that say they were named in this exchange are cleared.
void TBoardData::BeginReplies() {
  FetchedBlock = {};
  BoardTypeKnown = 0;
  BoardTypeTaken = false;
  SpecReplyReceived = 0;
  FirmwareNamed.reset();
  DepthNamed.reset();
}

void TBoardData::TakeBoardType(const TReplyView& r) {
  BoardTypeCode = r.At(0);
  BoardTypeTaken = true;
  // A different type later in the same exchange does not take this back; BeginReplies does.
  if (BoardTypeCode == 3) BoardTypeKnown = 1;
}

void TBoardData::NoteRequest(uint8_t command, std::span<const uint8_t> data) {
  if (command == 0x62 && !data.empty()) {
    BoardFileIndex = data[0];
    // Page 0 starts the list afresh; for later pages the cursor goes on counting.
    if (BoardFileIndex == 0) BoardFileCursor = 0;
    return;
  }
  // Frames too short to hold a size leave the last asked size in place.
  if ((command != 0x40 && command != 0x4A) || data.size() < 3) return;
  askedHeight_ = data[1];
  askedWidth_ = data[2];
}

void TBoardData::TakeScreenLimit(const TReplyView& r) {
  if (r.At(0) != 0xF1) return;
  const int maxHeight = r.At(1), maxWidth = r.At(2);
  // Either side over the limit is enough: asked 8 high and 40 wide against a limit of 8 and 32,
  // the box is shown. A side equal to the limit still fits.
  if (askedHeight_ <= maxHeight && askedWidth_ <= maxWidth) return;
  const QString last = services_.UiText("Message107");
  ShowBoxLater("\r\n" + services_.UiText("Message106") + "\r\n\r\n" + last + "\r\n", clRed, 5, last.size() - 2);
}

// The first part runs through the mark and six characters after it. For "ABC-123456 V5.5" the mark
// is at 3, so p is 10 and the parts are "ABC-123456" and " V5.5". Without a mark the first six
// characters are the first part. A rest shorter than dropTail ends up empty.
void TBoardData::SplitVersionText(const QString& t, QChar mark, int dropTail) {
  const qsizetype at = t.indexOf(mark);
  const qsizetype p = (at >= 0 ? at + 1 : 0) + 6;
  VerInfo1 = TrimRight(t.left(p));
  QString rest = t.mid(p);
  if (dropTail > 0) rest.chop(dropTail);
  VerInfo2 = TrimRight(rest);
}

// Two reply forms share this method. With 0xF1 first, depth, version, SD mark and window size
// follow as single bytes; otherwise the first byte is the depth itself and the version has to be
// found in the text after it.
bool TBoardData::TakeSpec(const TReplyView& r) {
  const uint8_t result = r.At(0);
  if (result == 0xF1) {
    BoardReportedDepth = r.At(1);
    DepthNamed = BoardReportedDepth;
    bool ok = false;
    // The hex digits are read as decimal ones: bytes 05 and 50 make "05.50", version 5.5.
    const float version = QString::asprintf("%02x.%02x", r.At(2), r.At(3)).toFloat(&ok);
    if (ok) FirmwareVersion_ = version;  // digits above 9 are no version: the last one stays
    if (ok) FirmwareNamed = version;
    SpecReplyReceived = 1;
    UseSD = r.At(4) != 0 ? 1 : 0;
    // A board can only lower the window below the configured size: with 16 configured, a reported
    // 8 is taken and a reported 32 changes nothing.
    if (r.At(5) < ImageSendingBlockCount) WindowBlockCount = r.At(5);
  } else {
    BoardReportedDepth = result;
    DepthNamed = BoardReportedDepth;
    const QString t = ReplyText(r, 1, 43);
    SplitVersionText(t, '-', 11);
    // Needs the split above, as the version is read out of VerInfo2. It must also be set before
    // the label is built, which gets more text above firmware 5.2.
    FirmwareVersion_ = FirmwareVersionFromText(VerInfo2, 0.0f);
    FirmwareNamed = FirmwareVersion_;
    QString label = t;
    if (FirmwareAbove(FirmwareVersion_, 5.2)) label += ReplyText(r, 44, 18) + "\r\n" + ReplyText(r, 61, 10) + "\r\n";
    emit events.aboutText(label);
    emit events.firmwareText(ReplyText(r, 1, 17) + " " + ReplyText(r, 18, 8) + "\r\n" + ReplyText(r, 26, 24) + "\r\n" +
                             ReplyText(r, 50, 21));
  }
  RefreshVersionCaption();
  // A bare one-byte 'k' reply shows a message and counts as not taken, although its depth byte has
  // been stored by this point.
  if (r.command == 'k' && !r.stuffed && r.data.size() <= 1) {
    const QString last = services_.UiText("Message96");
    ShowBoxLater("\r\n" + services_.UiText("Message95") + "\r\n\r\n" + last + "\r\n", clRed, 5, last.size() - 2);
    return false;
  }
  return true;
}

// The 0xF1 form sets the version and its texts. The other form is read only while a window shows
// the firmware text, and it leaves FirmwareVersion_ as it was. If neither applies, only the
// caption is refreshed and the result is false.
bool TBoardData::TakeVersion(const TReplyView& r) {
  const bool full = r.At(0) == 0xF1;
  const bool shown = !full && events.FirmwareTextShown();
  if (full) {
    const QString t = ReplyText(r, 1, 201);
    SplitVersionText(t, '_', 0);
    // The first carriage return becomes a space so that the caption stays on one line there;
    // without one, a space is put in front to part VerInfo2 from VerInfo1.
    const qsizetype cr = VerInfo2.indexOf('\r');
    if (cr >= 0) VerInfo2[cr] = ' ';
    else VerInfo2.prepend(' ');
    FirmwareVersion_ = FirmwareVersionFromText(VerInfo2, 0.0f);
    FirmwareNamed = FirmwareVersion_;
    emit events.aboutText(t);
    emit events.firmwareText(t);
  } else if (shown) {
    SplitVersionText(ReplyText(r, 1, 43), '-', 11);
    emit events.firmwareText(ReplyText(r, 1, 17) + " " + ReplyText(r, 26, 24) + "\r\n" + ReplyText(r, 50, 21));
  }
  RefreshVersionCaption();
  return full || shown;
}

QString TBoardData::VersionCaption() const {
  return services_.UiText("PanelName9") + " - " + VerInfo1 + VerInfo2 + ", BPP:" +
         QString::asprintf("%02d", BoardReportedDepth) + "Bit";
}

void TBoardData::RefreshVersionCaption() {
  emit events.versionCaption(VersionCaption());
}

void TBoardData::TakeShowStatus(const TReplyView& r) {
  // The status is stored even when nobody follows it; only the stop index and the event depend on
  // followShowStatus. The index is set first, so a listener already finds the new value.
  for (size_t i = 0; i < BoardShowStatus.size(); ++i) BoardShowStatus[i] = r.At(i);
  if (!followShowStatus) return;
  if (previewStopIndex) *previewStopIndex = BoardShowStatus[0];
  emit events.showStatus(BoardShowStatus[0]);
}

void TBoardData::TakeFileList(const TReplyView& r) {
  BoardFileCount = static_cast<int>(Le(r, 0, 2));
  const int entries = r.At(2);
  // Clearing on the reply as well as on the request keeps a page 0 that arrives twice from being
  // counted twice.
  if (BoardFileIndex == 0) {
    std::fill(BoardFileNames.begin(), BoardFileNames.end(), QString());
    BoardFileSizes.fill(0);
    BoardFileCursor = 0;
  }
  for (int i = 0; i < entries; ++i) {
    // Page 2, entry 4 goes to slot 2 * 13 + 4 = 30. Page 19 starts at slot 247, so only its first
    // nine entries fit.
    const long slot = static_cast<long>(BoardFileIndex) * kFileListPage + i;
    if (slot < 0 || slot >= kFileSlots) break;  // pages beyond the last slot have no room
    // Entries of 76 bytes follow a 3-byte head. In entry 0 the size is at offset 5 and the name at
    // 9; in entry 1 they are at 81 and 85.
    const size_t base = static_cast<size_t>(76 * i);
    BoardFileSizes[static_cast<size_t>(slot)] = Le(r, base + 5, 4);
    uint8_t field[71] = {};
    for (size_t k = 0; k < 70; ++k) field[k] = r.At(base + 9 + k);
    int end = 70;
    // The name ends at the first run of four zero bytes, so single zeros inside it do not cut it
    // short. Stopping at 66 keeps p + 3 within the 70 name bytes; with no such run all 70 are
    // used.
    for (int p = 0; p <= 66; ++p) {
      if (field[p] == 0 && field[p + 1] == 0 && field[p + 2] == 0 && field[p + 3] == 0) {
        end = p;
        break;
      }
    }
    BoardFileNames[static_cast<size_t>(slot)] = FromDeviceText(std::span<const uint8_t>(field, 71), end);
    ++BoardFileCursor;
  }
}

void TBoardData::TakeFetchedBlock(const TReplyView& r) {
  BoardFileCount = 0;
  const uint32_t block = Le(r, 0, 4);
  BoardFileCursor = static_cast<int>(block);
  // The bytes the reply says it carries, but never more than it does carry or a block holds.
  const size_t carried = r.data.size() > 6 ? r.data.size() - 6 : 0;
  // If the reply announces 1024 bytes but is 506 long, 500 remain after the 6-byte head and 500
  // are taken.
  const size_t length = std::min<size_t>({Le(r, 4, 2), carried, static_cast<size_t>(kFetchBlockSize)});
  FetchedBlock.came = true;
  FetchedBlock.index = block;
  // The head is skipped only when something follows it, which keeps the pointer inside a short
  // reply. The bytes are copied, so the block stays valid after the reply is gone.
  FetchedBlock.bytes = QByteArray(reinterpret_cast<const char*>(r.data.data()) + (carried > 0 ? 6 : 0),
                                  static_cast<qsizetype>(length));
}

// The date and time bytes hold two decimal digits each, so 16 05 09 in hex prints as 16:05:09.
// Byte 3 is the weekday as a plain number.
void TBoardData::TakeClock(const TReplyView& r) {
  const QString weekday = WeekdayText(r.At(3), WeekdayNames(services_));
  const QString text = Bcd(r.At(0)) + "-" + Bcd(r.At(1)) + "-" + Bcd(r.At(2)) + " (" + weekday + ") " + Bcd(r.At(4)) +
                       ":" + Bcd(r.At(5)) + ":" + Bcd(r.At(6));
  emit events.clock(text);
}

// The values arrive as characters, not numbers. For 0x84 the characters "-15" become "-1.5"; for
// 0x85 "3540" becomes 35 and 40 degrees.
void TBoardData::TakeTemperature(const TReplyView& r) {
  auto ch = [&](size_t i) { return QString(QChar(r.At(i))); };
  if (r.command == 0x83) {
    emit events.temperature(ReplyText(r, 1, 5) + " 'C");
    return;
  }
  if (r.data.size() <= 1) return;
  if (r.command == 0x84) {
    emit events.temperatureCorrection(ch(1) + ch(2) + "." + ch(3));
    return;
  }
  emit events.fanTemperatures(ch(1) + ch(2) + " 'C", ch(3) + ch(4) + " 'C");
}

// Every field sits at a fixed offset in the reply text. A reply of one byte has none of them and
// raises no event, so no empty settings are passed on.
void TBoardData::TakeLanSettings(const TReplyView& r) {
  if (r.data.size() <= 1) return;
  TLanSettingsReply s;
  s.mac = ReplyText(r, 6, 17);
  s.ip = PlainAddress(ReplyText(r, 25, 15));
  s.subnetMask = PlainAddress(ReplyText(r, 42, 15));
  s.gateway = PlainAddress(ReplyText(r, 59, 15));
  s.serverIp = PlainAddress(ReplyText(r, 87, 15));
  s.port = ReplyText(r, 76, 5).trimmed().toInt();
  s.serverPort = ReplyText(r, 104, 5).trimmed().toInt();
  s.comModeItem = ReplyText(r, 83, 2) == "31" ? 1 : 0;
  emit events.lanSettings(s);
}

void TBoardData::TakeMacAddress(const TReplyView& r) {
  if (r.data.size() <= 1) return;
  QStringList pairs;
  for (size_t at : {1, 3, 5, 7, 9, 11}) pairs << QString(QChar(r.At(at))) + QChar(r.At(at + 1));
  // The first byte is compared with the character '1', not the number 1. The twelve characters
  // after it are joined in pairs.
  emit events.macAddress(r.At(0) == '1' ? 1 : 0, pairs.join(" : "));
}

void TBoardData::TakeFirmwareBlock(const TReplyView& r, TReplyFlags& flags) {
  const uint8_t result = r.At(0);
  // The refusal code depends on the firmware: 1 up to version 6.1, 0x80 above it. The test uses
  // the last version taken, so a 1 from newer firmware does not end the transfer.
  const bool refused = (result == 1 && FirmwareAtMost(FirmwareVersion_, 6.1)) ||
                       (result == 0x80 && FirmwareAbove(FirmwareVersion_, 6.1));
  if (!refused) return;
  // A refused image ends the transfer for good, as the operator's cancel does: no resend takes it back.
  flags.cancels.Cancel(TCancelSource::Operator);
  const QString text = services_.UiText("Message93");
  ShowBoxLater("\r\n" + text + "\r\n", clBlack, 3, text.size() - 2);
}

void TBoardData::ShowBoxLater(const QString& text, TColor colour, int extraLines, int widthChars) {
  TMessageBoxArgs args;
  args.message = text;
  args.firstCaption = services_.UiText("MessageButton04");
  args.buttonCount = 1;
  args.extraLines = extraLines;
  args.widthChars = widthChars;
  args.colour = colour;
  // The lambda holds its own copy of the arguments and a pointer to the services instead of this
  // object, so the services must still exist when the event loop runs it.
  TAppServices* services = &services_;
  QTimer::singleShot(0, [services, args] { services->ShowMessageBox(args); });
}
