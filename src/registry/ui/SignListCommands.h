#pragma once
// The sign list window's board commands: the connection test and the settings send to every
// ticked sign, and opening and closing a link by hand. They walk the ticked signs with the
// per-board loop, one board after another, and log every outcome; one board that fails is
// logged and the walk goes on, a board whose colour depth or firmware does not fit ends it.
#include <QStringList>

#include "appcore/AppServices.h"
#include "link/ExchangeResult.h"

class TBoardLink;
class TFormUserSet;
class QWidget;
struct TBoardGeometry;

class TSignListCommands {
 public:
  // versionParts: the program's file version, split at the dots. The link's FlagVersionCheck skips
  // the colour-depth and firmware checks; the board's ProgramType is the colour-depth combo's.
  TSignListCommands(TAppServices& services, TBoardLink& link, TFormUserSet& window, TBoardGeometry& board,
                    const QStringList& versionParts);

  // Sets itself as the window's handler of its board command buttons.
  void Attach();

  void ConnectionTest();   // btnConnect
  void SettingsSend();     // btnKELMSet
  void ConnectSigns();     // BConnect
  void DisconnectSigns();  // BDisconnect

  int LastComKind = 0;     // kind of the last link a command of the window opened
  QWidget* WaitMessage = nullptr;  // the please-wait note while a connection test runs

 private:
  void LogExchange(const QString& prefix, const QString& text, const TExchangeResult& sent, TColor okColour = clBlack);
  // What one board told in this walk, for its checks and their box: never the link's report,
  // which may be another board's.
  struct TBoardTold {
    TBoardVersionSaid said;
    QString model;  // as VerInfo1; empty when it named none
  };
  bool CheckBoard(const QString& prefix, const TBoardTold& told);
  void ShowCheckBox(const QString& key, const TBoardTold& told);
  QString CheckDetail(const TBoardTold& told) const;

  TAppServices& services_;
  TBoardLink& link_;
  TFormUserSet& window_;
  TBoardGeometry& board_;
  const QStringList& versionParts_;
};
