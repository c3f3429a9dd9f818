#pragma once
// The LAN search window: one design in two programs. The tool's main window (kelmnet::TFormMain)
// and the main program's TFormKELMNet derive from it and differ only in what TLanSearchVariant
// says, where their settings live and what closing does.
#include <QDialog>
#include <QGroupBox>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "appcore/AppServices.h"
#include "lansearch/LanRecords.h"
#include "lansearch/LanSearchBoard.h"
#include "lansearch/LanSearchSettings.h"
#include "lansearch/LanSearchTexts.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;
class QUdpSocket;

namespace lansearch {

class TLanDirectLink;
class TLanHostResolver;

// A group of two radio buttons with "no choice" as a third state, as the window's radio groups
// behave: Clicked runs whenever the choice changes to one of the options, by the operator or by
// SetItemIndex; a change to no choice, or to the option already chosen, runs nothing.
class TRadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  TRadioGroup(const QString& title, const QString& first, const QString& second, QWidget* parent = nullptr);
  int ItemIndex() const { return index_; }
  void SetItemIndex(int index);

 signals:
  void Clicked(int index);
  void ClickedByOperator(int index);

 private:
  void Choose(int index, bool byOperator);
  QButtonGroup* group_;
  int index_ = -1;
};

// Where the two windows differ.
struct TLanSearchVariant {
  bool mainProgram = false;    // the main program's window: its captions, Add button and log
  bool logPackets = false;     // ShowKelmnetLogView: UDP records and received data to the event log
};

class TLanSearchWindow : public QDialog {
  Q_OBJECT
 public:
  // settings: the fields the window works on (the tool's own, or the main program's); they must
  // outlive the window. resolver: host names of the direct link.
  TLanSearchWindow(TAppServices& services, TLanSearchSettingsRef settings, TLanHostResolver& resolver,
                   const TLanSearchVariant& variant, QWidget* parent = nullptr);
  ~TLanSearchWindow() override;

  // The boards listed, in list order (the reply store).
  const std::vector<TLanSearchBoard>& ReplySlots() const { return replySlots_; }
  int ReplyCount() const { return static_cast<int>(replySlots_.size()); }
  TReplyLayout ReplyLayout() const { return replyLayout_; }
  // The board whose fields the window shows, -1 none: Setting, Reset and Add act on it.
  int ChosenIndex() const { return shownIndex_; }
  bool UdpBound() const;
  quint16 UdpPort() const;  // the local port actually bound (SRC_PORT, or a free one for 0)

  // One received datagram or direct-link record: checked, stored when new, listed.
  void ParseSearchReply(const QByteArray& data);

  // What the window's fields show for the chosen board now.
  TLanSearchAddition CurrentAddition() const;

  static constexpr int kMaxReplies = 255;

 public slots:
  void btnSearchingClick();
  void btnSettingClick();
  void BtnResetClick();
  void btnCloseClick();
  void mMACAddrClick();
  void rgComModeClick(int index);
  void rgOperationModeClick(int index);
  void eMemoKeyPress();
  void cbDirectIPClick();
  void ApplicationEvents1ShortCut();

 protected:
  // Binds the UDP socket and fills the direct-link controls from the settings (both windows).
  void PrepareSocketAndDirectControls();
  // Stores the direct-link controls into the settings (IPPort, DirectIPIndex).
  void StoreDirectControls();
  // Runs when the window closes, however it closes.
  virtual void FormCloseQuery();
  void done(int result) override;

  void ShowMessage(const TLanMessage& message);
  void LogFailure(const QString& text);

  TAppServices& services_;
  TLanSearchSettingsRef settings_;
  TLanSearchVariant variant_;

 public:
  // Controls, named as the operators' manuals name them.
  QLabel* TntLabel1;
  QListWidget* mMACAddr;
  QLabel* TntLabel9;
  QLineEdit* eMemo;
  TRadioGroup* rgComMode;
  QLabel* TntLabel3;
  QLineEdit* eIPAddr;
  QLabel* TntLabel7;
  QLineEdit* ePort;
  QLabel* TntLabel4;
  QLineEdit* eSubnetMask;
  QLabel* TntLabel5;
  QLineEdit* eGateway;
  TRadioGroup* rgOperationMode;
  QLabel* TntLabel6;
  QLineEdit* eServerIPAddr;
  QLabel* TntLabel8;
  QLineEdit* eServerPort;
  QToolButton* btnSearching;
  QToolButton* btnSetting;
  QToolButton* btnAddKELM = nullptr;  // the main program's window only
  QToolButton* BtnReset;
  QToolButton* btnClose;
  QLabel* TntLabel2;
  QLineEdit* eMACAddr;
  QCheckBox* cbDirectIP;
  QComboBox* cbDirectIPAddr;
  QLabel* TntLabel10;
  QLineEdit* eDirectPort;

 private:
  void BuildControls();
  void ClearListAndFields(bool clearOperationMode);
  int CurrentEntry() const;  // the list's current entry, -1 none
  void ShowBoardFields(int index);
  void IdUDPServerUDPRead();
  bool SendUdpRecord(const QByteArray& record);
  bool PrepareDirectAddress(QString& address);
  void UpdateDirectHistory();
  void ConfigureDirectLink();
  // Opens the direct link, reporting why it did not open; false sends nothing.
  bool OpenDirectLinkReporting(const QString& address);
  void LogReceived(const QByteArray& data);
  void LogUdpSent(const QByteArray& record);

  QUdpSocket* IdUDPServer;
  TLanDirectLink* directLink_;
  std::vector<TLanSearchBoard> replySlots_;
  TReplyLayout replyLayout_ = TReplyLayout::None;
  bool replyArrived_ = false;
  int shownIndex_ = -1;        // the board whose fields are shown
  bool fieldsEdited_ = false;  // the operator changed the chosen board's fields since they were shown

 public:
  // Before a network setting goes over the direct link: the main program closes its own board link.
  std::function<void()> closeBoardLink;
};

}  // namespace lansearch
