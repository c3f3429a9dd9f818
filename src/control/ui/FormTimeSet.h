#pragma once
// The information text format window: three information sets of four lines with six field slots
// each (date, time, D-Day, temperature and humidity fields the board fills itself), the analog
// clock of set 1, the background pictures of sets 2 and 3 and the D-Day date. Each set keeps four
// preset types in the information setting file; the active set previews in the window's own
// board panel; the send button gives the boards the format, the date and a one-entry schedule,
// the clock page's button the clock picture.
//
// The sets' working values live in the main window's information fields (TTimeSetSettings and
// the D-Day date), so the preview, the upload and the settings file read them after the window
// closed; the opener saves them.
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
#include "control/InfoTextSend.h"
#include "messages/InfoSettings.h"
#include "preview/ui/FormPreview.h"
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
// shows no entry and gives that value back, so it is stored back unchanged.
class TIndexCombo : public QComboBox {
 public:
  explicit TIndexCombo(QWidget* parent = nullptr);
  void SetItemIndex(int value);
  int ItemIndex() const;

 private:
  int held_ = -1;
};

// The main-window values the window reads (copies) and writes (references).
struct TInfoWindowSettings {
  TTimeSetSettings& TimeSet;
  int& DDayYear;
  int& DDayMonth;
  int& DDayDay;
  QString& LastInfoPathFile;
  int ModuleWidth = 6, ModuleHeight = 2;
  int MidBoardWidth = 6, MidBoardHeight = 1, SmlBoardWidth = 4, SmlBoardHeight = 1;
  int ProgramType = 24;
  int KELMType = 1;
  int InforCount = 3;  // information sets the menu set-up offers
  int PreviewZoom = 1;
  bool ShowAnalogClock = false;
  bool FlagRedGrnReverse = false;
  QString LanguageName;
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
  // The preview: the settings the main window's previews play with (read when it starts), the
  // main window's preview slot (the docked preview goes in; null when it goes), the main
  // window's own previews stopped and freed before this one starts, and the end of an item as
  // the main window hears of it.
  virtual preview::TPreviewSettings PreviewSettings() const { return {}; }
  virtual void SetPreviewMain(preview::TFormPreview*) {}
  virtual void ReleaseMainPreviews() {}
  virtual void PreviewItemDone(int) {}
  virtual std::array<quint8, 11> BoardShowStatus() const { return {}; }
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

class TFormTimeSet : public QDialog, private preview::TPreviewHost {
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
  void LoadInfoControls();
  void cbInforTypeChange();
  // Saves the type being left; false (the list back on it) when the save stored nothing.
  bool cbInforTypeListBoxClick(int set, int leftType);
  void LoadInitialValues();
  void cbMonthChange(QObject* sender);
  void DataSendClick();
  void BitBtnOkClick();
  void CBDisplayClick();
  void BtnSendClick();
  bool LoadInfoSettings(const QString& path);
  void ApplyInfoSettings();
  bool StoreInfoSettings();  // false: a name too long for the file, nothing stored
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

  const TInfoSettings& Settings() const { return record_; }
  bool PreviewOn() const { return previewOn_; }
  preview::TFormPreview* Preview() const { return preview_.get(); }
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
  void LineClick(int l, QCheckBox* sender);
  void SetLineEnabled(int l, int s, bool on);
  void DefaultSettings();
  void RebuildTypeCaption(int s, int t);
  void RebuildTypeCaptions();
  void CopyLinesToFields(bool tickedOnly, bool withCounts);
  void StoreTail();
  // The analog clock choices of the three sets: shown from the main window's fields, or copied
  // from the controls into t.
  void ShowAnalogChoices();
  void CopyAnalogChoices(TTimeSetSettings& t) const;
  // The background picture edits of sets 2 and 3 into the main window's fields.
  void StoreBackgroundPaths();
  // A file name into a main window's field, unless the setting file cannot hold it: the save
  // refuses that name with its box, and the field (with the settings file behind it) keeps the
  // name it had.
  static void StoreNameThatFits(QString& field, const QString& name);
  void StoreDDay(int fallbackYear, bool fallbackToday);
  void SizeToBoard(int width, int height);
  int ListedType(int s) const;  // the set's chosen type 0-3, -1 for none or another
  QString ProgramPath(const QString& folder, const QString& name) const;
  bool Ask(const char* key);
  // Writes the record to path (after the store from the controls): written, kept (a held file
  // nothing was changed for) or failed (the store refused, the file cannot be read, the write
  // failed), every failure said in red and in a box.
  enum class TSettingWrite { Written, Kept, Failed };
  TSettingWrite WriteSettingFile(const QString& path, bool store);
  // A failure of a save: the red line and the box.
  void SaySaveFailed(const QString& text);
  // What the operator can change: the record and every control's value.
  QByteArray EditState() const;
  // Notes the state a held file (damaged or unreadable at its load) is kept in.
  void HoldUnusableFile();
  QString T(const char* key) const;
  TTargetChoice Choice() const;
  void CopyChoiceToMainCombo();
  // A send's lock: once its target is resolved the window and button are disabled and the choice
  // goes to the main window's combo (disabled tells it ran); the unlock undoes what it did.
  TWalkControls SendLock(QPushButton* button, bool& disabled);
  void SendUnlock(QPushButton* button, bool disabled);

  // TPreviewHost: the docked preview plays the window's values at the chosen board's size.
  const preview::TPreviewSettings& PreviewSettings() const override { return previewSettings_; }
  std::array<quint8, 11> BoardShowStatus() const override { return c_.host.BoardShowStatus(); }
  void ShowPreviewItem(int, int) override {}
  void PreviewItemDone(int lParam) override { c_.host.PreviewItemDone(lParam); }
  int& PreviewRepeatCount() override { return repeatCount_; }
  int& PreviewPassCount() override { return passCount_; }
  void LogLine(const QString& detail) override;
  void ShowRefusal(const QString& text, QWidget* over) override;

  TInfoWindowContext c_;
  TInfoTextSender sender_;
  TInfoSettings record_;
  std::vector<TLineControls> lines_;
  std::array<TSetControls, 3> sets_;
  std::array<int, 3> shownType_{{-1, -1, -1}};
  bool previewOn_ = false;
  bool formReady_ = false;
  bool settingFileMissing_ = false;
  bool storeRefused_ = false;  // the last save stopped at a name too long for the file
  // A setting file that was damaged or unreadable when loaded, and the window's state then: a
  // save writes it only once that state has changed.
  QString heldPath_;
  QByteArray heldState_;
  int previewWidth_ = 0, previewHeight_ = 0;
  int repeatCount_ = 1, passCount_ = 1;
  preview::TPreviewSettings previewSettings_;
  std::unique_ptr<preview::TFormPreview> preview_;
  int designedWidth_ = 0;
};
