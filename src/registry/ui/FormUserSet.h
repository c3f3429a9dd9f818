#pragma once
// The sign list window: the registry of the boards the program addresses, shown in a grid with a
// check box per sign, edited with the row commands, kept in a sign-list file (.ssf). Created once
// when first needed; every multi-board command walks SignRecords() (the workbench's list).
#include <QDialog>
#include <QStringList>
#include <functional>

#include "appcore/AppServices.h"
#include "appcore/ui/CaptionFit.h"
#include "lansearch/LanSearchBoard.h"
#include "registry/SignList.h"
#include "registry/SignListSettings.h"

class QTableWidget;
class QPushButton;
class QCheckBox;
class QComboBox;
class QLabel;
class TFormSignInput;
class TFormGroupName;

struct TFileDialogArgs {
  bool save = false;
  QString title;
  QString folder;
  QString proposedFile;
  QString filter;  // label and pattern pairs ("SignBoard Setup File (*.ssf)|*.ssf|...")
  QString defaultSuffix;
};

// What the window asks of its owner. Every member may stay empty.
struct TSignListHooks {
  std::function<void()> signListChanged;       // list saved or loaded: refill the sign combos
  std::function<void()> saveGroupNames;        // store the ten group names (Sys/group.ini)
  std::function<void(int)> kelmAddressChanged; // the address combo chose another board address
  std::function<void()> openLanSearch;         // the LAN search window; its Add calls AddFoundBoards
  std::function<void()> closing;               // the close button: refresh the other sign combos
  std::function<void()> depthChanged;          // the colour depth combo chose the program's depth
  std::function<void()> connectSigns;          // open the link of every ticked sign by hand
  std::function<void()> disconnectSigns;       // close the link opened by hand
  std::function<void()> connectionTest;        // test every ticked sign (the list is saved first)
  std::function<void()> settingsSend;          // send the settings to every ticked sign
  // The file dialogs; an empty result means cancelled. Default: the platform's dialogs.
  std::function<QString(const TFileDialogArgs&)> chooseFile;
  // Runs a modal sub-window (record editor, group names). Default: exec().
  std::function<int(QDialog&)> runDialog;
  // The machine's serial ports, the first of which a new serial sign takes. Default: MachineSerialPorts.
  std::function<QStringList()> machinePorts;
};

// Whether the window reads the list's file itself, or shows the list its owner read at start.
enum class TSignListOpening { ReadTheFile, ShowTheList };

class TFormUserSet : public QDialog {
  Q_OBJECT
 public:
  // The window shows and edits list (the workbench's sign list) with the sections of context.
  // machinePorts, when given, is hooks.machinePorts from the start on (the list the window starts
  // with may need a new sign's port). ShowTheList: list is read already (ReadStartSignList).
  TFormUserSet(TAppServices& services, TSignListContext context, TSignList& list, QStringList& groupNameList,
               QWidget* parent = nullptr, std::function<QStringList()> machinePorts = {},
               TSignListOpening opening = TSignListOpening::ReadTheFile);

  // The signs every multi-board command walks, in list order.
  TSignList& Signs() { return list_; }
  const std::vector<TSignRecord>& SignRecords() const { return list_.Records(); }
  std::vector<TSignRecord>& SignRecords() { return list_.Records(); }
  int SignCount() const { return list_.Count(); }
  QStringList SignGroups() const;

  bool LoadSignFile(const QString& path);
  // Writes the list to path; false after the Message55 box when a sign lacks a required field,
  // or when the file could not be written (the old file is kept).
  bool SaveSignFile(const QString& path);
  // Saves to SignFilePath and updates the caption; used before every board command. The default
  // list a missing or damaged file is replaced with is written plainly (mode Plain).
  bool SaveCurrentSignFile(platform::TWriteMode mode = platform::TWriteMode::Whole);
  void ToggleSignCheck(int row);

  // Before the window is shown: the records in memory, row 1 selected, combos from the settings.
  void PrepareToShow();
  // Boards found by the LAN search in sign-list mode (the search window's Add).
  void AddFoundBoards(const TLanSearchAddition& addition);

  int CurrentRow() const;  // 0-based sign index, -1 when none
  void SelectRow(int row);
  // Captions from the UI text table again (after a language change).
  void ApplyTexts();
  // Redraws the grid from the records (after other code changed them).
  void RefreshGrid();
  // Shows the connection state of one sign ("" while it is being tested).
  void SetConnectionCell(int row, const QString& text);

  QString SignFile = "Default.ssf";  // decides whether Save must ask for a name
  TSignListHooks hooks;

  QTableWidget* UserGrid = nullptr;
  QPushButton* btnOpen = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnSaveAs = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnModify = nullptr;
  QPushButton* btnDelete = nullptr;
  QPushButton* btnDupe = nullptr;
  QPushButton* btnUp = nullptr;
  QPushButton* btnDown = nullptr;
  QPushButton* BGroupModify = nullptr;
  QPushButton* btnConnect = nullptr;
  QPushButton* btnKELMSet = nullptr;
  QPushButton* BConnect = nullptr;
  QPushButton* BDisconnect = nullptr;
  QPushButton* BKELMNet = nullptr;
  QPushButton* btnCancel = nullptr;
  QCheckBox* cbSelect = nullptr;
  QComboBox* cbProgramType = nullptr;
  QComboBox* cbKELM = nullptr;
  QLabel* laAddress = nullptr;
  QLabel* Label10 = nullptr;

  TFormSignInput* SignInputForm = nullptr;  // the record editor while it is open
  TFormGroupName* GroupNameForm = nullptr;  // the group name editor while it is open

 public slots:
  void btnAddClick();
  void btnDeleteClick();
  void btnUpClick();
  void btnDownClick();
  void btnDupeClick();
  void btnModifyClick();
  void btnSaveClick();
  void btnOpenClick();
  void UserGridMouseUp(int row, int column);
  void cbSelectClick();
  void BitBtnOkClick();
  void BGroupModifyClick();
  void BKELMNetClick();
  void cbProgramTypeClick();
  void cbKELMClick();
  void btnConnectClick();
  void btnKELMSetClick();
  void BConnectClick();
  void BDisconnectClick();

 private:
  enum class TSaveOutcome { Saved, Incomplete, WriteFailed };
  void BuildControls();
  void FormCreate(TSignListOpening opening);
  // The list the window starts with: the current file from Sys, or a new one-sign list.
  void LoadOrDefault();
  void ShowList();  // the grid from the records, row 1 selected, the caption with the file
  void SetupColumns();
  void FillRow(int row);
  void UpdateCaption();
  void ReportHeldBack(const QString& path);
  TSaveOutcome SaveList(const QString& path, platform::TWriteMode mode = platform::TWriteMode::Whole);
  void SaveAs();
  // Before another file replaces the list: true when it holds no unsaved edits, or the operator
  // saved them or let them go.
  bool MayReplaceList();
  QString SysFolder() const;
  QString SysPathOf(const QString& path) const;
  TNewSignContext NewSignContext() const;
  QString ChooseFile(const TFileDialogArgs& args);
  int RunDialog(QDialog& dialog);

  TAppServices& services_;
  TSignListContext context_;
  TSignListSettings& settings_;
  TLinkSettings& link_;
  TBoardGeometry& board_;
  QStringList& groupNames_;
  TSignList& list_;
  TCaptionRooms captionRooms_;  // the columns are set up again at every refresh of the list
};
