#pragma once
// The LED module type window: the module types of the board's colour depth with their notices,
// the operator's note and remembered colour order per type (LEDModuleNoticeData.dat), the send of
// the chosen type and colour order (0x49, block bytes 33-38), and Close, which takes the choice
// into the settings.
#include "control/EtcCommands.h"
#include "control/LedModuleNotes.h"
#include "control/ui/HardwareWindow.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TFormLEDSet : public THardwareWindow {
  Q_OBJECT
 public:
  TFormLEDSet(TControlContext context, THardwareSections sections, QWidget* parent = nullptr);

  QLabel *laDispType = nullptr, *laNotice = nullptr, *TntLabel2 = nullptr, *Label6 = nullptr;
  QListWidget* lbDispType = nullptr;
  QPlainTextEdit *eNotice = nullptr, *eUserNotice = nullptr;
  QComboBox* cbDispColor = nullptr;
  QPushButton *BSave = nullptr, *DataSend = nullptr, *BitBtnOk = nullptr, *BitBtnCancel = nullptr;

  QString NoticeFilePath() const;
  const TLedModuleNotices& Notices() const { return notices_; }

 public slots:
  void lbDispTypeClick();
  void BSaveClick();
  void DataSendClick();
  void BitBtnOkClick();

 private:
  void FormCreate();
  // The selected type red and bold, a type with a note blue, the others black.
  void PaintTypes();
  int ProgramType() const { return c_.settings.ProgramType; }

  TLedModuleNotices notices_;
  bool notesUnreadable_ = false;  // the notes file was there but could not be read
  bool notesDamaged_ = false;     // ... or was damaged: it stays until a change is saved
  QByteArray notesAsRead_;        // the notes as the window took them from the file
  TEtcCommands etc_;
};
