#pragma once
// The other-settings window: the program's language (OK stores it, Apply switches now), the
// display type and colour order kept from opening to OK (their group is not shown; its send
// handler works whenever it runs), and the controller commands of the window: memory file
// deletion, screen fill and its palette, the CRC option, screen show and hide, and the hidden
// address and system-information groups.
#include <QColor>
#include <QDialog>

#include "control/ControlContext.h"
#include "control/EtcCommands.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QFrame;

class TFormEtcSetting : public QDialog {
  Q_OBJECT
 public:
  TFormEtcSetting(TControlContext context, QWidget* parent = nullptr);
  ~TFormEtcSetting() override;

  // The language name of a combo position: 0 korea, 1 english, 2 japan, 3 china, 4 arap, else english.
  static QString LanguageNameOf(int index);
  static int LanguageIndexOf(const QString& name);
  // The notes of a display type: the heading of its built-in notice (empty when it has none) and
  // "Model : ...".
  static QString NoticeText(const TAppServices& services, int programType, int displayType);
  static QString ModelText(const TAppServices& services, int programType, int displayType);
  // The colour a fill sends (laScreenColor's).
  QColor ScreenColour() const { return screenColour_; }

  QGroupBox *rgLanguage = nullptr, *gbKELMMemory = nullptr, *gbScreen = nullptr, *gbScreenColor = nullptr,
            *gbProgramType = nullptr, *gbCRCCheck = nullptr, *gbDSC = nullptr, *gbDispType = nullptr, *gbCRC = nullptr,
            *gbSignAddr = nullptr;
  QLabel *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr;
  QComboBox *cbLanguage = nullptr, *cbKELMMemory = nullptr, *cbProgramType = nullptr, *cbDispType = nullptr,
            *cbDispColor = nullptr, *cbCRC = nullptr, *CBDisplay2 = nullptr, *CBDisplay3 = nullptr,
            *CBDisplay4 = nullptr;
  QPushButton *BtnLangType = nullptr, *BtnKELMMemory = nullptr, *BClearCon = nullptr, *BCRCCon = nullptr,
              *BDRCCon = nullptr, *BtnDispType = nullptr, *BtnCRC = nullptr, *BtnReadCRC = nullptr,
              *BtnSignAddr = nullptr, *BitBtnOk = nullptr;
  QCheckBox* cbCRCCheck = nullptr;
  QRadioButton *rbShow = nullptr, *rbHide = nullptr;
  QLabel *laScreenColor = nullptr, *laSBlack = nullptr, *laSRed = nullptr, *laSOrange = nullptr, *laSYellow = nullptr,
         *laSGreen = nullptr, *laSBlue = nullptr, *laSNavy = nullptr, *laSPurple = nullptr, *laSWhite = nullptr;
  QLabel *TntLabel1 = nullptr, *TntLabel2 = nullptr, *laNotice = nullptr, *laModel = nullptr, *laCRC = nullptr;
  QFrame *TntPanel1 = nullptr, *TntPanel2 = nullptr;
  QLineEdit* eSignAddr = nullptr;

 public slots:
  void cbDispTypeClick();
  void BtnDispTypeClick();
  void BtnLangTypeClick();
  void BitBtnOkClick();
  void BtnSignAddrClick();
  void BtnCRCClick();
  void BtnKELMMemoryClick();
  void BClearConClick();
  void laSColorClick(QLabel* sender);
  void cbProgramTypeChange();
  void BCRCConClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLanguageGroup();
  void BuildMemoryGroup();
  void BuildScreenGroup();
  void BuildSmallGroups();
  void BuildHiddenGroups();
  void ApplyTexts();
  void FillTextCombos(bool keepMemoryChoice);
  void FormCreate();
  void CopySignCombos();
  int LanguageChoice() const;
  QList<QLabel*> Squares() const;
  void SetScreenColour(const QColor& colour);
  void ClearMarks();
  TWalkControls Controls(bool toFront);
  TTargetChoice ChoiceOf(const QComboBox* combo) const;

  TControlContext c_;
  TEtcCommands commands_;
  QColor screenColour_ = Qt::black;
  int carriedLanguage_ = -1;  // a stored language the combo has no entry for (arap), until a choice
};
