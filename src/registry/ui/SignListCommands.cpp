/*
 * Runs the board commands of the sign list window. Attach puts one handler per command into the
 * window's hooks, and from then on the hooks lead to the methods here. The connection test and the
 * settings send save the list, disable the window, describe the per-board work as callbacks of a
 * TBoardJob and hand it to RunBoardJob with the window's records. Opening by hand walks the ticked
 * records itself. These three note the kind of the last link in LastComKind, which is what closing
 * by hand acts on.
 */
#include "registry/ui/SignListCommands.h"

#include "registry/BoardJob.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "link/Firmware.h"
#include "appcore/ui/FormMessage.h"
#include "link/BoardLink.h"
#include "registry/BoardCommandLoop.h"
#include "registry/BoardJob.h"
#include "registry/ui/FormUserSet.h"
#include "registry/RegistryTexts.h"

namespace {

constexpr quint8 kConnectionTest = 0x6A;
constexpr quint8 kScreenSize = 0x40;
const QByteArray kConnectionTestText = "0123456789";

// Views the bytes without copying them, so the array has to outlive the call the span is passed
// to.
std::span<const uint8_t> Span(const QByteArray& bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())};
}

// The please-wait note of the connection test: shown beside the list, no buttons.
QWidget* CreateWaitNote(TAppServices& services, QWidget* owner) {
  // The program's message window, used as a modeless note: fixed width, all buttons hidden.
  auto* note = new TFormMessage(owner);
  note->setWindowTitle(services.UiText("MessageCaption"));
  note->laMessage->setText("\r\n " + services.UiText("Message56") + "\r\n\r\n " + services.UiText("Message57") + "\r\n");
  note->laMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  constexpr int kWidth = 394, kTextHeight = 70;
  note->laMessage->setGeometry(5, 18, kWidth - 10, kTextHeight);
  note->setFixedSize(kWidth, kTextHeight + 90);
  // With its buttons hidden the note asks nothing; ConnectionTest deletes it when the walk is
  // over.
  for (QPushButton* b : {note->btnYes, note->btnNo, note->btnCancel}) b->hide();
  note->setModal(false);
  note->show();
  note->move(note->x(), note->y() - 142);
  return note;
}

}  // namespace

TSignListCommands::TSignListCommands(TAppServices& services, TBoardLink& link, TFormUserSet& window,
                                     TBoardGeometry& board, const QStringList& versionParts)
    : services_(services), link_(link), window_(window), board_(board), versionParts_(versionParts) {}

// The handlers hold this object's address, so it must live as long as the window can call them.
void TSignListCommands::Attach() {
  window_.hooks.connectionTest = [this] { ConnectionTest(); };
  window_.hooks.settingsSend = [this] { SettingsSend(); };
  window_.hooks.connectSigns = [this] { ConnectSigns(); };
  window_.hooks.disconnectSigns = [this] { DisconnectSigns(); };
}

// The caller's text carries the line up to the outcome, which is added here as OK] or FAIL] with
// the packet text behind it. okColour counts for a good exchange only; a failure is red.
void TSignListCommands::LogExchange(const QString& prefix, const QString& text, const TExchangeResult& sent,
                                    TColor okColour) {
  services_.WriteLog(prefix, text + (sent ? "OK]" : "FAIL]") + sent.packetText, sent ? okColour : clRed);
}

void TSignListCommands::ConnectionTest() {
  if (!window_.SaveCurrentSignFile()) return;
  WaitMessage = CreateWaitNote(services_, &window_);
  // The callbacks below find a sign by its index in the records, so the operator must not add,
  // move or delete rows until the walk is over.
  window_.setEnabled(false);

  TBoardJob job;
  job.policy = TWalkPolicy::Transfer;  // a cancel ends the test before the next sign
  job.target.kind = TCommandTarget::TickedSigns;
  job.beforeOpen = [this](const TBoardContext& b) { window_.SetConnectionCell(b.recordIndex, ""); };
  job.onOpenFailed = [this](const TBoardContext& b) {
    window_.SetConnectionCell(b.recordIndex, kDisconnectText);
    window_.SignRecords()[static_cast<size_t>(b.recordIndex)].Connected = 0;
  };
  const QString testText = services_.UiText("LogMessage66") + " " + services_.UiText("LogMessage45");
  // The step captures testText by reference, so the job may run only while this function does. The
  // reply decides both the cell and the Connected field, which keeps grid and record in agreement.
  job.step = [&](const TBoardContext& b) {
    const TExchangeResult sent =
        link_.SendDataCommand(b.linkKind, b.frameAddress, TNoReplyBox::None, kConnectionTest, 0, 0, Span(kConnectionTestText));
    const bool ok = sent.good;
    window_.SetConnectionCell(b.recordIndex, ok ? kConnectText : kDisconnectText);
    window_.SignRecords()[static_cast<size_t>(b.recordIndex)].Connected = ok ? 1 : 0;
    LogExchange(b.logPrefix, testText, sent, clBlue);
    return ok ? TStepResult::Ok : TStepResult::Failed;
  };
  TCommandLoopResult r = RunBoardJob(link_, services_, window_.SignRecords(), job);
  // A negative kind is not taken over, so LastComKind keeps the kind from an earlier command.
  if (r.lastLinkKind >= 0) LastComKind = r.lastLinkKind;

  delete WaitMessage;
  WaitMessage = nullptr;
  window_.setEnabled(true);
  window_.RefreshGrid();
  window_.raise();
}

void TSignListCommands::ShowCheckBox(const QString& key, const TBoardTold& told) {
  QString text = services_.UiText(key);
  TMessageBoxArgs box;
  box.message = "\r\n" + text + "\r\n\r\n" + CheckDetail(told) + "\r\n";
  box.firstCaption = services_.UiText("MessageButton04");
  box.widthChars = static_cast<int>(text.size()) - 2;
  box.extraLines = 5;
  box.colour = clRed;
  services_.ShowMessageBox(box);
}

// Builds two lines: the board's model, firmware and depth above the program's version and depth.
// Firmware 5.3 is printed as 5.30 and gets its leading zero by hand, 05.30, because the decimals
// already fill the width in the format; 12.5 stays 12.50. The model is cut after its first closing
// bracket.
QString TSignListCommands::CheckDetail(const TBoardTold& told) const {
  float fw = told.said.Firmware();
  QString f = QString::asprintf("%02.2f", static_cast<double>(fw));
  if (fw < 10) f = "0" + f;
  QString model = told.model;
  qsizetype bracket = model.indexOf(']');
  if (bracket >= 0) model = model.left(bracket + 1);
  const QStringList& parts = versionParts_;
  // Version parts 7, 1 and 2 read V07.12. A first part that is not a number counts as 6, and
  // absent parts add nothing, since value() gives an empty string for them.
  int major = 6;
  if (!ParseDecimal(parts.value(0), &major)) major = 6;
  return model + " V" + f + " BPP:" + QString::asprintf("%02d", told.said.DepthOr(board_.ProgramType)) + "Bit\r\n[Vantoric] V" +
         QString::asprintf("%02d", major) + "." + parts.value(1) + parts.value(2) + " BPP:" +
         QString::asprintf("%02d", board_.ProgramType) + "Bit";
}

// The board must take the program's colour depth and have a firmware that knows the settings.
bool TSignListCommands::CheckBoard(const QString& prefix, const TBoardTold& told) {
  if (link_.settings.FlagVersionCheck) return true;
  // Depth comes before firmware and each refusal returns at once, so the operator sees one box
  // even when both would fail.
  if (!BoardDepthMatches(board_.ProgramType, told.said.DepthOr(board_.ProgramType))) {
    services_.WriteLog(prefix, services_.UiText("Message84"), clRed);
    ShowCheckBox("Message84", told);
    return false;
  }
  if (FirmwareBelow(told.said.Firmware(), 5.0)) {
    services_.WriteLog(prefix, services_.UiText("Message101"), clRed);
    ShowCheckBox("Message101", told);
    return false;
  }
  return true;
}

void TSignListCommands::SettingsSend() {
  QString question = services_.UiText("Message78");
  TMessageBoxArgs ask;
  ask.message = "\r\n" + question + "\r\n";
  ask.firstCaption = services_.UiText("MessageButton01");
  ask.secondCaption = services_.UiText("MessageButton02");
  ask.buttonCount = 2;
  ask.widthChars = static_cast<int>(question.size()) - 2;
  if (services_.ShowMessageBox(ask) != mrYes) return;
  // Both ways out come before anything is disabled, so a refusal or a failed save leaves the
  // window usable.
  if (!window_.SaveCurrentSignFile()) return;

  window_.btnKELMSet->setEnabled(false);
  window_.setEnabled(false);
  // The depth has to be stored before the job is filled: job.spec copies it, and CheckBoard and
  // the screen-size command read it again for each board.
  board_.ProgramType = ColorDepthOfChoice(window_.cbProgramType->currentIndex());

  const QString specText = services_.UiText("Message60") + " ";
  const QString sizeText = services_.UiText("LogMessage26");
  const QString bracket = services_.UiText("LogMessage45");
  TBoardJob job;
  job.policy = TWalkPolicy::OpensLogged;
  job.target.kind = TCommandTarget::TickedSigns;
  job.spec = TSpecInputs{board_.ProgramType, versionParts_, TSpecCompression::Setting};
  // Each board gets the spec request, then the version query, then the checks, and only then its
  // screen size. A failed exchange ends the work on that board; a failed check stops the whole
  // walk.
  job.step = [&](const TBoardContext& b) {
    const TSignRecord& r = window_.SignRecords()[static_cast<size_t>(b.recordIndex)];
    const std::array<quint8, 6> spec = b.run->query.Bytes();
    const TExchangeResult specSent = link_.SendDataCommand(b.linkKind, b.frameAddress, TNoReplyBox::None, kSpecRequest, 0, 0, spec);
    LogExchange(b.logPrefix, specText, specSent);
    if (!specSent) return TStepResult::Failed;
    const quint8 version = kSpecMarker;
    const TExchangeResult versionSent =
        link_.SendDataCommand(b.linkKind, b.frameAddress, b.noReplyBox, kVersionQuery, 0, 0, std::span(&version, 1));
    LogExchange(b.logPrefix, specText, versionSent);
    if (!versionSent) return TStepResult::Failed;

    TBoardModules size = SignBoardModules(r);  // an empty size sends 2 x 6 modules
    QString sizeLine = sizeText + "(" + QString::number(size.height) + " X " + QString::number(size.width) + ") " + bracket;
    TFollowUpTexts follow;
    follow.label = "DVI ";
    follow.failCode = 4;
    follow.successText = sizeLine + "OK]";
    follow.failureText = sizeLine + "FAIL]";
    BoardTypeFollowUp(link_, services_, b.logPrefix, follow, versionSent);
    // The version reply's firmware and model, where it named them, else the spec reply's.
    TBoardTold told;
    told.said = VersionSaidIn(specSent, versionSent);
    const std::optional<TBoardIdentity> named = versionSent.identity ? versionSent.identity : specSent.identity;
    if (named) told.model = named->model;
    if (!CheckBoard(b.logPrefix, told)) return TStepResult::StopWalk;

    const std::array<quint8, 6> screen = {static_cast<quint8>(board_.ProgramType), static_cast<quint8>(size.height),
                                          static_cast<quint8>(size.width), 0, 1, kSpecMarker};
    const TExchangeResult sizeSent = link_.SendDataCommand(b.linkKind, b.frameAddress, TNoReplyBox::None, kScreenSize, 0, 0, screen);
    LogExchange(b.logPrefix, sizeLine, sizeSent);
    return sizeSent ? TStepResult::Ok : TStepResult::Failed;
  };
  TCommandLoopResult r = RunBoardJob(link_, services_, window_.SignRecords(), job);
  if (r.lastLinkKind >= 0) LastComKind = r.lastLinkKind;

  window_.btnKELMSet->setEnabled(true);
  window_.setEnabled(true);
  window_.raise();
}

void TSignListCommands::ConnectSigns() {
  window_.BConnect->setEnabled(false);
  // One run: the connection note's Cancel ends the opens of the signs after it too.
  const TBoardLink::TWalkScope run(link_);
  const QString openFailed = services_.UiText("LogMessage06");
  for (const TSignRecord& r : window_.SignRecords()) {
    if (r.Selected != 1) continue;
    // Each opening closes the link of its kind first: the last sign that opened stays open.
    const TBoardLogPrefix named(link_.board, SignLogPrefix(r));
    // Only a successful open changes LastComKind, so a failing sign later in the list does not
    // hide the kind that did open.
    if (OpenSignLink(link_, r, false))
      LastComKind = r.ComKind;
    else
      services_.WriteLog(SignLogPrefix(r), openFailed, clRed);
  }
  window_.BConnect->setEnabled(true);
  window_.raise();
}

// Until a command has noted a link, LastComKind is 0 and that is the kind passed on.
void TSignListCommands::DisconnectSigns() { link_.CloseBoardLink(LastComKind); }
