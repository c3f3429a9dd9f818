#pragma once
// The information text format window: three information sets of four lines with six field slots
// each (date, time, D-Day, temperature and humidity fields the board fills itself), the analog
// clock of set 1, the background pictures of sets 2 and 3 and the D-Day date. Each set keeps four
// preset types in the information setting file; the active set previews in the window's own
// board panel; the send button gives the boards the format, the date and a one-entry schedule,
// the clock page's button the clock picture.
//
// The window shows a TInfoSetDocument (control/InfoSetDocument.h), which holds the values and
// their rules: every control stores its value there as it changes, and is shown from it after a
// rule ran. The sets' working values live in the main window's information fields
// (TTimeSetSettings and the D-Day date), so the preview, the upload and the settings file read
// them after the window closed; the opener saves them.
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "appcore/AppServices.h"
#include "appcore/TargetSelection.h"
#include "control/InfoSetDocument.h"
#include "control/InfoTextSend.h"
#include "control/ui/InfoPreview.h"
#include "registry/SignRecord.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class QFrame;

// A list whose value may be one it does not offer (a stored number above its entries): it then
// shows no entry and gives that value back, so it is stored back unchanged. changed hears every
// new value: a choice, and a value set.
class TIndexCombo : public QComboBox {
 public:
  explicit TIndexCombo(QWidget* parent = nullptr);
  void SetItemIndex(int value);
  int ItemIndex() const;
  std::function<void(int)> changed;

 private:
  void Tell(int value);
  int held_ = -1;
};

// The main-window values the window reads and its document writes: references into the
// settings and the main window's board panels, read when they are used.
struct TInfoWindowSettings {
  TTimeSetSettings& TimeSet;
  int& DDayYear;
  int& DDayMonth;
  int& DDayDay;
  QString& LastInfoPathFile;
  const int &ModuleWidth, &ModuleHeight;
  const int &MidBoardWidth, &MidBoardHeight, &SmlBoardWidth, &SmlBoardHeight;
  const int& ProgramType;
  const int& KELMType;
  const quint8& InforCount;   // information sets the menu set-up offers
  const quint8& PreviewZoom;  // 0 is taken as 1
  const bool& ShowAnalogClock;
  const bool& FlagRedGrnReverse;
  const QString& LanguageName;
  QString SysFolder, ImageFolder, VideoFolder;  // absolute, without a trailing '/'
};

// A file dialog as the window asks for it.
struct TInfoFileRequest {
  QString title, folder, filter, defaultSuffix, proposed;
  bool save = false;
};

// What the window asks of its opener. Every member has a harmless default.
class TInfoWindowHost {
 public:
  virtual ~TInfoWindowHost() = default;
  // The shared file dialogs: the chosen path, "" when cancelled.
  virtual QString ChooseFile(const TInfoFileRequest&) { return {}; }
  virtual QDate Today() const { return QDate::currentDate(); }
  // The preview docked in panel, playing (InfoPreview.h); it stops when freed. Null: none.
  virtual std::unique_ptr<TInfoPreview> DockPreview(QWidget* /*panel*/, const TInfoPreviewItem&) { return nullptr; }
};

struct TInfoWindowContext {
  TAppServices& services;
  TBoardLink& link;
  const std::vector<TSignRecord>& signs;
  TInfoWindowSettings settings;
  TInfoSendSettings send;
  TInfoWindowHost& host;
  // The main window's target: copied when the window opens; a send copies the window's choice in.
  TTargetSelection& target;
};

class TFormTimeSet : public QDialog {
  Q_OBJECT
 public:
  TFormTimeSet(TInfoWindowContext context, QWidget* parent = nullptr);
  ~TFormTimeSet() override;

  // Controls by their names: kind, line l (1-4), set s (1-3), slot k (1-6).
  TIndexCombo* Font(int l, int s) const { return lines_[Li(l, s)].font; }
  TIndexCombo* XPos(int l, int s) const { return lines_[Li(l, s)].x; }
  TIndexCombo* YPos(int l, int s) const { return lines_[Li(l, s)].y; }
  TIndexCombo* Code(int l, int s, int k) const { return lines_[Li(l, s)].code[size_t(k - 1)]; }
  TIndexCombo* Color(int l, int s, int k) const { return lines_[Li(l, s)].color[size_t(k - 1)]; }
  TIndexCombo* Count(int l, int s, int k) const { return lines_[Li(l, s)].count[size_t(k - 1)]; }
  QCheckBox* Line(int l, int s) const { return lines_[Li(l, s)].check; }
  TIndexCombo* InforType(int s) const { return sets_[size_t(s - 1)].type; }
  TIndexCombo* Analog(int s) const { return sets_[size_t(s - 1)].analog; }
  TIndexCombo* AnalogXPos(int s) const { return sets_[size_t(s - 1)].analogX; }

  QTabWidget* pcInfor = nullptr;
  QTabWidget *TntPageControl2 = nullptr, *TntPageControl3 = nullptr, *TntPageControl6 = nullptr;
  TIndexCombo* cbAnalogYPos1 = nullptr;
  QComboBox *cbYear = nullptr, *cbMonth = nullptr, *cbDay = nullptr, *CBDisplay = nullptr;
  QLineEdit *eAnalogFile = nullptr, *eBGImagePath2 = nullptr, *eBGImagePath3 = nullptr, *eFilePath = nullptr;
  QPushButton *sbBIPath = nullptr, *sbBGImgePath2 = nullptr, *sbBGImgePath3 = nullptr, *BtnSend = nullptr;
  QPushButton *SpeedButtonPreview = nullptr, *DataSend = nullptr, *BitBtnOk = nullptr;
  QPushButton *BOpen = nullptr, *BSave = nullptr, *BSaveAs = nullptr, *BClear = nullptr, *BTypeClear = nullptr;
  QLabel *Label25 = nullptr, *laFilePath = nullptr;
  QFrame *PBoardSide = nullptr, *PanelPreMain = nullptr, *PanelBoard = nullptr, *PanelMidBoard = nullptr,
         *PanelSmlBoard = nullptr;

  // The handlers, by their names.
  void cbFirstlineClick(QCheckBox* sender);
  void cbSecondlineClick(QCheckBox* sender);
  void cbThirdlineClick(QCheckBox* sender);
  void cbFourthlineClick(QCheckBox* sender);
  void cbInforTypeChange();
  void cbMonthChange(QObject* sender);
  void DataSendClick();
  void BitBtnOkClick();
  void CBDisplayClick();
  void BtnSendClick();
  // False when the save failed (said in red and in a box); a cancelled Save As fails nothing.
  bool BSaveClick(QObject* sender);
  void BOpenClick();
  void BClearClick();
  void BTypeClearClick();
  void sbBIPathClick();
  void sbBGImgePathClick(QObject* sender);
  void TogglePreview();
  void SpeedButtonPreviewMouseUp(Qt::MouseButton button);
  void FormCloseQuery();

  const TInfoSetDocument& Document() const { return doc_; }
  const TInfoSettings& Settings() const { return doc_.Record(); }
  bool PreviewOn() const { return previewOn_; }
  preview::TFormPreview* Preview() const { return preview_ ? &preview_->Window() : nullptr; }
  // The board size the preview plays (the chosen sign's while it is on).
  int PreviewWidth() const { return previewWidth_; }
  int PreviewHeight() const { return previewHeight_; }
  int ActiveSet() const;  // 0-2

 protected:
  void done(int result) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TLineControls {
    QCheckBox* check = nullptr;
    TIndexCombo *font = nullptr, *x = nullptr, *y = nullptr;
    std::array<TIndexCombo*, 6> code{}, color{}, count{};
    std::vector<QWidget*> labels;
    QGroupBox* group = nullptr;
  };
  struct TSetControls {
    TIndexCombo *type = nullptr, *analog = nullptr, *analogX = nullptr;
    QLabel* typeLabel = nullptr;
    QWidget* page = nullptr;
  };
  static size_t Li(int l, int s) { return size_t((s - 1) * 4 + (l - 1)); }

  QWidget* BuildSetPage(int s);
  QGroupBox* BuildLineGroup(int l, int s);
  QWidget* BuildAnalogPage();
  QWidget* BuildBackgroundPage(int s);
  QWidget* BuildDDayPage();
  QWidget* BuildButtons();
  QWidget* BuildBoardPanels();
  void ApplyTexts();
  void FormCreate();
  void FillPositionLists();
  void FillColourLists(int l, int s);
  void FillDayList();
  // Every control's value into the document as it changes.
  void BindControls();
  void Bind(TIndexCombo* combo, std::function<void(TInfoEdits&, int)> store);
  void Bind(QLineEdit* edit, QString TInfoEdits::*text);
  // Every control shown from the document (none of them stores meanwhile).
  void ShowDocument();
  void ShowLine(int l, int s);
  void ShowLineEnabled(int l, int s);
  void ShowTypeCaptions();
  static void ShowText(QLineEdit* edit, const QString& text);
  void LineClick(int l, QCheckBox* sender);
  void SizeToBoard(int width, int height);
  bool Ask(const char* key);
  // The shared open dialog in folder: the chosen path, "" when cancelled.
  QString ChooseToOpen(const QString& folder, const char* filter, const char* suffix, const QString& proposed);
  QString T(const char* key) const;
  TTargetChoice Choice() const;
  void CopyChoiceToMainCombo();
  // A send's lock: once its target is resolved the window and button are disabled and the choice
  // goes to the main window's combo (disabled tells it ran); the unlock undoes what it did.
  TWalkControls SendLock(QPushButton* button, bool& disabled);
  void SendUnlock(QPushButton* button, bool disabled);

  TInfoWindowContext c_;
  TInfoTextSender sender_;
  TInfoSetDocument doc_;
  std::vector<TLineControls> lines_;
  std::array<TSetControls, 3> sets_;
  bool showing_ = true;  // the controls are being filled or shown: nothing goes to the document
  bool previewOn_ = false;
  bool formReady_ = false;
  int previewWidth_ = 0, previewHeight_ = 0;
  std::unique_ptr<TInfoPreview> preview_;
  int designedWidth_ = 0;
};
