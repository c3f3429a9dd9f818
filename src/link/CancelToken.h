#pragma once
// The cancel of one run (a board job, a console's send): owned by the job and handed to each of
// its sends and waits, which end when it is cancelled. It says who cancelled, so a transfer that
// sends refused blocks again can take back what a reply did and never what the operator did.
// Plain C++: the reply parser records what a reply asks in one of its own.
#include <cstdint>
#include <functional>

enum class TCancelSource : uint8_t {
  None,
  // The operator's cancel (a progress window's Cancel, a console's stop, the connection note's
  // Cancel), or a board's refusal that ends the transfer as it does (a firmware image refused).
  Operator,
  // A reply that refused a block: a transfer that sends refused blocks again may take it back.
  Reply,
};

class TCancelToken {
 public:
  // A reply's cancel never replaces one that stands; the operator's replaces a reply's.
  void Cancel(TCancelSource by) {
    if (by == TCancelSource::None || (cancelled_ && by == TCancelSource::Reply)) return;
    const bool operatorBefore = ByOperator();
    cancelled_ = true;
    source_ = by;
    if (!operatorBefore && ByOperator() && onOperatorCancel_) onOperatorCancel_();
  }
  // Told once when the operator's cancel first stands (the run that owns the token shows it).
  void OnOperatorCancel(std::function<void()> told) { onOperatorCancel_ = std::move(told); }
  // Takes back a reply's cancel (the operator's stands); true when there was one.
  bool TakeBackReply() {
    if (source_ != TCancelSource::Reply) return false;
    Clear();
    return true;
  }
  void Clear() {
    cancelled_ = false;
    source_ = TCancelSource::None;
  }
  bool Cancelled() const { return cancelled_; }
  TCancelSource Source() const { return source_; }
  bool ByReply() const { return source_ == TCancelSource::Reply; }
  bool ByOperator() const { return source_ == TCancelSource::Operator; }
  // What the waits test.
  const bool* Flag() const { return &cancelled_; }

 private:
  bool cancelled_ = false;
  TCancelSource source_ = TCancelSource::None;
  std::function<void()> onOperatorCancel_;
};
