#pragma once
// The transfer progress window: which board, which item of how many, the file being sent, and two
// bars (all files, the current file), with a Cancel button that stops the transfer after the
// current block. Modeless; the transfers create, fill and replace it through the link's factory
// (link/TransferProgressView.h).
#include <QDialog>
#include <QTimer>
#include <array>
#include <functional>

#include "link/TransferProgressView.h"

class QLabel;
class QProgressBar;
class QPushButton;
class TAppServices;

class TFormTransfer : public QDialog, public TTransferProgressView {
  Q_OBJECT
 public:
  // onCancel is the operator's cancel of the running transfer (TBoardLink::CancelByOperator).
  TFormTransfer(TAppServices& services, std::function<void()> onCancel, QWidget* parent = nullptr);

  // Fills the window at the start of a transfer and shows it in front: the board (sign-list mode
  // only), "Total : first / count", the name, bars at 0.
  void Begin(const QString& signName, bool signListMode, int first, int count, const QString& name) override;
  // After each file or block: position, name, both percentages; shows the window again in front
  // with the figures it paints (at once after a Cancel has hidden it while the transfer still
  // runs). The figures are set at once; a change within kPaintPauseMs of the last painted one is
  // painted when the pause ends.
  static constexpr int kPaintPauseMs = 40;
  void Update(int position, int count, const QString& name, double totalPercent, double filePercent) override;
  void SetSignLine(const QString& text) override;
  // The sign line ends with "(board 2 of 3)" while a walk over several boards runs.
  void SetBoardCount(int position, int count) override;
  void HideCountLine() override;
  void HideTotalBar() override;  // Label6, ProgressBar, LabelTotPercent
  void HideFileBar() override;   // Label1, ProgressBar1, LabelTotalPacket
  void Hide() override;

  QProgressBar* AnimateTransfer = nullptr;
  QLabel* LabelSign = nullptr;
  QLabel* LabelCount = nullptr;
  QLabel* LabelName = nullptr;
  QLabel* Label6 = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QLabel* LabelTotPercent = nullptr;
  QLabel* Label1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* LabelTotalPacket = nullptr;
  QPushButton* BCancel = nullptr;
  QLabel* Label2 = nullptr;

 public slots:
  void BCancelClick();
  void reject() override;  // Esc acts as Cancel

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowInFront();
  void ShowSignLine();
  std::array<QWidget*, 6> Figures() const;
  void PaintFigures(bool paint);

  TAppServices& services_;
  QString signText_;
  int boardPosition_ = 0, boardCount_ = 0;
  QTimer paintPause_;
  std::function<void()> onCancel_;
};

// The factory the main program gives the link: this window, owned by the transfer's owner.
TTransferProgressFactory DefaultTransferProgressFactory(TAppServices& services);
