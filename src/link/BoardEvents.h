#pragma once
// What the board's replies tell, as events: one signal per kind of board data. A window connects
// to the signals it shows while it is open (with itself or its control as the context, so closing
// it disconnects); the link knows no window.
#include <QMetaMethod>
#include <QObject>
#include <QString>

// The network settings record of reply 0x86, as the network window shows it.
struct TLanSettingsReply {
  QString mac, ip, subnetMask, gateway, serverIp;
  int port = 0, serverPort = 0;
  int comModeItem = 0;  // 1 when the board works as a server ("31")
};

class TBoardEvents : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // Some replies are taken further only while a window that shows them is open (the firmware
  // text is split into model and version), and reply 0x8E is the CRC check's answer while the
  // other-settings window is open, else the board's current item: connected means open.
  bool FirmwareTextShown() const { return isSignalConnected(QMetaMethod::fromSignal(&TBoardEvents::firmwareText)); }
  bool CrcCheckShown() const { return isSignalConnected(QMetaMethod::fromSignal(&TBoardEvents::crcChecked)); }

 signals:
  void clock(const QString& text);                        // "yy-mm-dd (weekday) hh:mm:ss"
  void versionCaption(const QString& text);               // the version bar: model, version and depth
  void aboutText(const QString& text);                    // the version texts as the about window shows them
  void firmwareText(const QString& text);                 // the version texts as the firmware window shows them
  void lightValues(int sensor, int percent);              // reply 'i': the light sensor and brightness
  void crcChecked(const QString& text);                   // reply 0x8E while the CRC check is shown
  void temperature(const QString& text);                  // reply 0x83: " 23.5 'C"
  void temperatureCorrection(const QString& text);        // reply 0x84: "+1.5"
  void fanTemperatures(const QString& on, const QString& off);  // reply 0x85: the fan's on and off points
  void lanSettings(const TLanSettingsReply& settings);    // reply 0x86
  void macAddress(int useLanItem, const QString& mac);    // reply 0x87: "00 : 11 : ..."
  void showStatus(int stopIndex);                         // reply 'a' while the board view follows the board
};
