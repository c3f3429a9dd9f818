#pragma once
// The transfer progress window as the transfers drive it: the link asks a factory for one, so that
// no transfer holds a window of its own (the main program gives it the window of link/ui,
// TFormTransfer).
#include <QString>
#include <functional>
#include <memory>

class QWidget;

class TTransferProgressView {
 public:
  virtual ~TTransferProgressView() = default;
  // At the start of a transfer, shown in front: the board (sign-list mode only), "Total : first /
  // count", the name, both bars at 0.
  virtual void Begin(const QString& signName, bool signListMode, int first, int count, const QString& name) = 0;
  // After each file or block: position, name, both percentages.
  virtual void Update(int position, int count, const QString& name, double totalPercent, double filePercent) = 0;
  // The sign line's text (a group's next board), its visibility as it is.
  virtual void SetSignLine(const QString& text) = 0;
  // Which of how many boards of a walk the sign line's board is (0 of 0: none said).
  virtual void SetBoardCount(int position, int count) = 0;
  // The lines a transfer does without: the count (one file), the first bar with its caption and
  // figure (the font's blocks), the second bar with its caption and figure (a drive copy).
  virtual void HideCountLine() = 0;
  virtual void HideTotalBar() = 0;
  virtual void HideFileBar() = 0;
  // Out of sight before it goes.
  virtual void Hide() = 0;
};

// Makes a view; onCancel runs when its Cancel button is pressed; owner (may be null) is the window
// the view belongs to, passed through as it is.
using TTransferProgressFactory =
    std::function<std::unique_ptr<TTransferProgressView>(std::function<void()> onCancel, QWidget* owner)>;
