#pragma once
// The preview button (SpeedButtonPreview, and its menu twin mmPreview): the list check, the save
// of an unsaved schedule, and the pop-up preview window that plays the grid from its current row.
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "preview/ui/PreviewMessages.h"

class TCommandTable;
class QWidget;

namespace preview {

// The pop-up window's outer size: the board at the zoom, with its tool-window frame.
QSize PreviewWindowSize(int moduleWidth, int moduleHeight, int zoom);

// What the list check reads of the schedule.
struct TPreviewListInput {
  int rowCount = 0;  // grid rows with the title row
  const TSchedule* schedule = nullptr;
  QStringList kindNames;
  QString imageFolder;  // absolute
  int programType = 24;
};

// The first file of the grid's records made for the other colour family (two-colour boards
// against all others); empty when there is none. Only .dat, .bzp and .img files are read, 32
// bytes each; measurement and general-message items are not.
QString WrongColourFile(const TPreviewListInput& input);

// What the launch asks of the main window.
class TPreviewLaunchHost {
 public:
  virtual ~TPreviewLaunchHost() = default;
  virtual bool PreviewButtonDown() const = 0;
  virtual void SetPreviewButtonDown(bool down) = 0;
  virtual bool ScheduleSaved() const = 0;
  // Clicks the save button; true when the schedule was saved.
  virtual bool SaveSchedule() = 0;
  // The editing controls and the board view while the preview plays (locked) or after it.
  virtual void LockForPreview(bool locked) = 0;
  virtual TPreviewListInput ListInput() const = 0;
  // The list check's message box (Message87, Message89).
  virtual void ShowWrongColour(const QString& file) = 0;
  virtual QString PreviewCaption() const = 0;
  virtual QWidget* PreviewOwner() = 0;
  virtual QPoint& PreviewPosition() = 0;  // PreviewXPos, PreviewYPos
};

class TPreviewLaunch {
 public:
  TPreviewLaunch(TPreviewLaunchHost& host, TPreviewMessages& messages);
  ~TPreviewLaunch();

  // A click of the button (its state already flipped) or of the menu item (fromMenu).
  void SpeedButtonPreviewClick(bool fromMenu);
  // The window's close box: the button goes up and the click runs.
  void CloseRequested();
  bool CheckPreviewList();

  TFormPreview* Window() const { return window_.get(); }

 private:
  void Open();
  void Close();

  TPreviewLaunchHost& host_;
  TPreviewMessages& messages_;
  std::unique_ptr<TFormPreview> window_;
};

// The rows of the preview button and its menu item.
void InstallPreviewCommands(TCommandTable& table, TPreviewLaunch& launch);

}  // namespace preview
