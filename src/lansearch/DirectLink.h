#pragma once
// The direct link to one controller outside the broadcast's reach: a TCP connection that carries
// one LAN record in a frame of command 0x88 and hands the controller's answer to the reply parser.
// Every operation opens the connection, sends one frame and closes it again.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "lansearch/LanFrame.h"

class QTcpSocket;

namespace lansearch {

class TLanHostResolver;

// Joins the bytes of TCP reads into whole reply records: a reply can arrive in pieces, and two
// can arrive in one read. Bytes before "KELM" and a "KELM" that ends in no record are dropped.
// A long reply can carry CR LF where a short one ends, so a short reply is held until the long
// form's length has arrived (then the long test decides) or until no more bytes will come.
class TLanReplyJoiner {
 public:
  // Adds received bytes; returns the whole records now complete, in order.
  std::vector<QByteArray> Add(const QByteArray& bytes);
  // No more bytes will come (the answer wait ended, or the link closes): returns a short reply
  // still held back.
  std::vector<QByteArray> Flush();
  const QByteArray& Pending() const { return pending_; }
  void Clear() { pending_.clear(); }

 private:
  std::vector<QByteArray> Take(bool moreMayCome);
  QByteArray pending_;
};

struct TDirectLinkOptions {
  TLanFrameOptions frame;      // address byte and flags of every frame
  int openWaitMs = 3000;       // longest wait for the connection when opening
  int reconnectWaitMs = 3000;  // longest wait when a write finds the connection gone
  int replyWaitMs = 3000;      // longest answer wait
  bool skipAnswerWait = false; // no answer is awaited: pause noReplyPauseMs instead
  int noReplyPauseMs = 350;
  bool pauseBeforeClose = true;  // 300 ms before closing when no answer is awaited and the pause is 0
};

enum class TDirectOpenResult { Opened, HostNotFound, NotConnected };

class TLanDirectLink : public QObject {
  Q_OBJECT
 public:
  TLanDirectLink(TLanHostResolver& resolver, QObject* parent = nullptr);
  ~TLanDirectLink() override;

  TDirectLinkOptions options;

  // A whole reply record received (or the bytes of one read that held none, for the log).
  std::function<void(const QByteArray& record)> onRecord;
  // A frame about to be written, for the packet log.
  std::function<void(const QByteArray& frame)> onFrameWritten;

  // True when the text before its first "." is not a whole number of zero or more.
  static bool IsHostName(const QString& address);

  // Resolves a host name, connects and waits for the connection. On failure the connection
  // attempt is closed; LastError() says why.
  TDirectOpenResult OpenDirectLink(const QString& address, int port);
  const QString& LastError() const { return lastError_; }
  // Writes one frame; reconnects first when the board closed the connection. False when the
  // frame could not be written.
  bool WriteLanFrame(quint8 command, const QByteArray& record);
  // Writes and waits until answered() holds (or pauses when no answer is awaited). A short reply
  // held back by the joiner is handed on when the wait ends, before answered() is asked again.
  bool SendLanFrameAndWait(quint8 command, const QByteArray& record, const std::function<bool()>& answered);
  // Hands on what the socket still holds and any reply held back, then closes.
  bool CloseDirectLink();

  bool IsConnected() const;
  QString PeerAddress() const { return address_; }
  int PeerPort() const { return port_; }

 private:
  bool ConnectAndWait(int timeoutMs);
  void ClientSocket1Read();
  void HandOnHeldReplies();
  void HandOn(const std::vector<QByteArray>& records);

  TLanHostResolver& resolver_;
  QTcpSocket* socket_;
  TLanReplyJoiner joiner_;
  QString address_;
  int port_ = 0;
  QString lastError_;
};

}  // namespace lansearch
