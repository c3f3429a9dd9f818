#pragma once
// What the board's replies tell about it: type, colour depth, versions, clock, file list, fetched
// files, parameter block and show status; and the set-up windows that show a reply while they are
// open. Windows register a hook while open and clear it when they close; a null hook is a closed
// window.
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "link/BoardParams.h"
#include "link/ReplyParser.h"

#include "appcore/AppServices.h"

// The network settings record of reply 0x86, as the network window shows it.
struct TLanSettingsReply {
  QString mac, ip, subnetMask, gateway, serverIp;
  int port = 0, serverPort = 0;
  int comModeItem = 0;  // 1 when the board works as a server ("31")
};

// Controls of open windows that replies fill (set while the window is open, else empty).
struct TBoardWindowHooks {
  std::function<void(const QString&)> aboutLabel5;        // about window
  std::function<void(const QString&)> firmwareLabel1;     // firmware window
  std::function<void(int, int)> controlCds;               // controller settings window: two light values
  std::function<void(const QString&)> etcCrcLabel;        // other-settings window
  std::function<void(const QString&)> tempLabel3, tempLabel1, tempLabel8, tempLabel9;  // temperature window
  std::function<void(int, const QString&)> macWindow;     // MAC window: use-LAN item, MAC text
  std::function<void(const TLanSettingsReply&)> lanWindow;  // network window
  std::function<void(const QString&)> totSetupClock;      // set-up panel's clock label
  std::function<void(const QString&)> protocolClock;      // protocol console's clock label
  // Main window: clock label, version panel, board view.
  std::function<void(const QString&)> mainClock;
  std::function<void(const QString&)> versionCaption;
  std::function<bool()> boardViewDown;                    // the board-view button is down
  std::function<void(int)> showPreviewItem;               // UM_SHOW_PREVIEW_ITEM with this wParam, lParam 2
  std::function<QString(int)> weekdayText;                // 1 Monday .. 7 Sunday
};

class TBoardData : public TReplyHandler {
 public:
  static constexpr int kFileSlots = 256;
  static constexpr int kFileListPage = 13;
  static constexpr int kFetchBlockSize = 1024;
  static constexpr uint32_t kMaxFetchBlocks = 65536;  // a fetched file is at most 64 MiB

  explicit TBoardData(TAppServices& services) : services_(services) {}

  // Folders: the KELM folder fetched files go to, and param000.set's path.
  QString kelmFolder;
  QString paramFilePath;

  // Board data written by the replies.
  int BoardTypeCode = 0;
  int BoardTypeKnown = 0;
  int BoardReportedDepth = 0;
  float FirmwareVersion_ = 0.0f;
  QString VerInfo1, VerInfo2;
  int SpecReplyReceived = 0;
  int UseSD = 0;
  int ImageSendingBlockCount = 0;  // the configured blocks per window
  int WindowBlockCount = 0;        // the working value a spec reply may lower
  int ModuleWidth = 6, ModuleHeight = 2;
  std::array<uint8_t, 11> BoardShowStatus{};
  int PreviewStopIndex = 0;
  TBoardParams BoardParams;
  TBoardParamSettings paramSettings;  // what param000.set is built from
  // Puts the fields a built block takes from the settings into paramSettings (the owner sets it,
  // so that a block is always built from the settings as they are when it is built).
  std::function<void(TBoardParamSettings&)> paramSettingsFromSettings;
  TBoardParamSettings& CurrentParamSettings() {
    if (paramSettingsFromSettings) paramSettingsFromSettings(paramSettings);
    return paramSettings;
  }
  std::vector<QString> BoardFileNames = std::vector<QString>(kFileSlots);
  std::array<uint32_t, kFileSlots> BoardFileSizes{};
  int BoardFileCount = 0;
  int BoardFileIndex = 0;
  int BoardFileCursor = 0;
  QString FetchFilePath;
  int CurrentItemIndex = 0;

  TBoardWindowHooks hooks;

  // TReplyHandler
  void OnDataComplete(const TReplyView& reply) override;
  bool OnReplyComplete(const TReplyView& reply, TReplyFlags& flags) override;
  float FirmwareVersion() const { return FirmwareVersion_; }
  bool FirmwareIsAbove(double version) const override;

  // The version panel's text: PanelName9 - VerInfo1VerInfo2, BPP:ddBit.
  QString VersionCaption() const;

 private:
  void TakeBoardType(const TReplyView& r);
  void TakeScreenLimit(const TReplyView& r);
  bool TakeSpec(const TReplyView& r);
  void TakeVersion(const TReplyView& r);
  void TakeShowStatus(const TReplyView& r);
  void TakeFileList(const TReplyView& r);
  void TakeFetchedBlock(const TReplyView& r);
  void TakeClock(const TReplyView& r);
  void TakeTemperature(const TReplyView& r);
  void TakeLanSettings(const TReplyView& r);
  void TakeMacAddress(const TReplyView& r);
  void TakeFirmwareBlock(const TReplyView& r, TReplyFlags& flags);
  void SplitVersionText(const QString& t, QChar mark, int dropTail);
  void RefreshVersionCaption();
  // Message boxes of the reply handling are shown once the reply has been taken, so the parser is
  // never re-entered from inside its own handling.
  void ShowBoxLater(const QString& text, TColor colour, int extraLines, int widthChars);

  TAppServices& services_;
};

// Single-byte text of the reply data from an offset up to its first zero byte, at most max chars.
QString ReplyText(const TReplyView& r, size_t offset, int max);
// A fetched file's name as the program may use it: a plain file name (no folder, no "..", no
// drive), or the empty text when nothing usable is left.
QString SafeFetchFileName(const QString& boardName);
