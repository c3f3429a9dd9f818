#pragma once
// The services of the LAN search tool, which has no main program around it: plain OK message boxes,
// and log lines on the standard error stream (it has no event log window).
#include "appcore/AppServices.h"

namespace kelmnet {

class TToolServices : public TAppServices {
 public:
  void WriteLog(const QString& prefix, const QString& message, TColor colour = clBlack) override;
  int ShowMessageBox(const TMessageBoxArgs& args) override;
  // The tool speaks English: a program text gives its English form.
  QString UiText(const QString& key) const override;
};

}  // namespace kelmnet
