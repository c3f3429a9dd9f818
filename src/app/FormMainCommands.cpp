// The main window's menus and toolbar commands, the menu set-up applied to the window, the board
// selector, the function keys, and the wiring to the sign list, the LAN search and the board link.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "control/ui/ConsoleCommandRows.h"
#include "control/ui/HardwareCommandRows.h"
#include "control/ui/InfoCommandRows.h"
#include "app/MainPreviewPlayback.h"
#include "app/BoardSelector.h"
#include "app/FormLog.h"
#include "app/FormMain.h"
#include "messages/ui/MessageInfoRows.h"
#include "app/FormMenuSetup.h"
#include "app/MainSchedule.h"
#include "app/StringGrid.h"
#include "control/ui/ControlCommands.h"
#include "control/ui/FormTotSetup.h"
#include "lang/KeyLists.h"
#include "lansearch/ui/FormKELMNet.h"
#include "lansearch/HostResolver.h"
#include "link/BoardLink.h"
#include "link/ui/FormComPort.h"
#include "link/ui/LinkCommands.h"
#include "platform/DialogFilter.h"
#include "platform/FileNames.h"
#include "platform/StoredFile.h"
#include "platform/WholeFileWriter.h"
#include "registry/SignListStart.h"
#include "registry/ui/FormUserSet.h"
#include "registry/FoundBoards.h"
#include "registry/ui/SignListCommands.h"
#include "schedule/ui/ScheduleCommands.h"
#include "schedule/ui/GridKeys.h"
#include "schedule/advanced/AdvancedEditorCommand.h"
#include "editor/FormText.h"
#include "editor/TextItemCommand.h"
#include "editor/ScheduleTextItems.h"
#include "upload/UnattendedSending.h"

namespace {

// Main window controls that a flag byte of the menu set-up shows (on) or hides (off).
struct TMenuSetupVisibility {
  int byte;
  const char* control;
};
const TMenuSetupVisibility kMenuSetupVisibility[] = {
    {0, "mmAddOpen"},        {2, "mmGraphic"},     {3, "NLogFile"},   {4, "NControl"},      {5, "NPowerOnOff"},
    {6, "NEtcSeting"},       {9, "mmFont"},        {11, "NProtocol"}, {12, "mmFirmwreUpdate"}, {13, "sbAddOpen"},
    {14, "BitBtnKELMSetup"}, {15, "BtnFrame"},     {17, "BtnInfor"},  {17, "NBoardTime"},   {21, "Label25"},
    {22, "sbProtocolV5"},    {23, "Panel7"},
};

// The controls the preview and the schedule upload lock together while they run.
const char* const kEditingControls[] = {"sbNew",  "sbOpen",     "sbSave",     "sbSaveAs",          "sbAdd",
                                        "sbDelete", "sbDupe",   "sbModify",   "sbUp",              "sbDown",
                                        "sbQSchdule", "sbLogClear", "BitBtnQualityText", "BtnGrapic", "BtnInfor",
                                        "BtnFrame", "BitBtnPClose", "sbAddOpen", "sbServer", "PopupMenu"};

// The pop-up menu's items: the command-table row each runs (none: the list's close, which has
// no button here) and the key of its caption.
struct TPopupItem {
  const char* name;
  const char* row;
  const char* captionKey;
};
const TPopupItem kPopupItems[] = {
    {"PAdd", "sbAdd", "BtnAdd"},          {"PUp", "sbUp", "BtnUp"},       {"PDown", "sbDown", "BtnDown"},
    {"PDelete", "sbDelete", "BtnDelete"}, {"PSave", "sbSave", "BtnSave"}, {"PSaveAs", "sbSaveAs", "BtnSaveAs"},
    {"PClose", nullptr, "AppPopupClose"},
};

// A menu title closed by a click elsewhere may never hear that the mouse left it (a window
// manager's pointer events go to the menu while it is up) and keep its raised frame: once its
// menu has gone, it is under the mouse only where the mouse is.
void ForgetTheMouseAfterTheMenu(QToolButton* title, QMenu* menu) {
  QObject::connect(menu, &QMenu::aboutToHide, title, [title] {
    QTimer::singleShot(0, title, [title] {
      const bool under = title->isVisible() && title->rect().contains(title->mapFromGlobal(QCursor::pos()));
      if (title->underMouse() == under) return;
      title->setAttribute(Qt::WA_UnderMouse, under);
      title->update();
    });
  });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Menus.

void TFormMain::BuildMenus() {
  // The items of each menu in order; every item runs the command-table row of its name and shows
  // the row's state (an item without a row has no command of its own).
  struct TMenu {
    QToolButton* button;
    const char* name;
    std::vector<const char*> items;
  };
  const TMenu menus[] = {
      {NFile, "MenuFile", {"mmNew", "mmOpen", "mmAddOpen", "mmSave", "mmSaveAs", "mmExit"}},
      {NEdit, "MenuEdit", {"mmAdd", "mmDelete", "mmModify", "mmCopy", "mmUp", "mmDown"}},
      {NOption, "MenuSetup",
       {"NPort", "NSignMulti", "NProgramSeting", "NControl", "NPowerOnOff", "NEtcSeting", "NTempSetup", "NLEDSet",
        "NDDay", "NFormSet", "NWeatherSet", "NPLCSet"}},
      {NFormat, "MenuFormat", {"mmText", "mmQualityText", "mmGraphic", "NBoardTime", "NMeasure", "mmConverter", "mmBaseball"}},
      {NShow, "MenuShow", {"NLogFile", "mmPreview"}},
      {NSchedule, "MenuOption", {"NGolfData", "NEnv", "NGolfColor", "NDBSetup", "NSchShow"}},
      {NOnline, "MenuOnline",
       {"mmTransfer", "mmKELMShow", "mmPowerOn", "mmPowerOff", "mmTimeSync", "mmKELMTimeRead", "mmUSBDrive",
        "mmUSBDriveRead"}},
      {NQuality, "MenuQuality",
       {"NReceiveTime", "mmKELMImage", "mmFont", "NEnt", "NProtocol", "mmFirmwreUpdate", "mmKELMFileList", "mmMenuSetup",
        "mmLANSetting"}},
      {nullptr, "MenuHelp", {"NAbout"}},
  };
  for (const TMenu& m : menus) {
    QWidget* parent = m.button ? static_cast<QWidget*>(m.button) : static_cast<QWidget*>(ToolbarMain);
    auto* menu = new QMenu(parent);
    menu->setObjectName(m.name);
    for (const char* item : m.items) {
      QAction* action = menu->addAction(QString());
      const QString name = QString::fromLatin1(item);
      action->setObjectName(name);
      menuItems_.insert(name, action);
      commandControls_.Bind(action);
    }
    if (m.button) {
      m.button->setMenu(menu);
      ForgetTheMouseAfterTheMenu(m.button, menu);
    }
  }
  // The help button opens the program information at once.
  NHelp->setPopupMode(QToolButton::DelayedPopup);
  ConnectCommand(NHelp);
  // Items without a language key keep the captions they were designed with.
  MenuItem("NPLCSet")->setText(UiText("AppMenuPLCSet"));
  MenuItem("mmBaseball")->setText(UiText("AppMenuBaseball"));
  // Service items the function keys and the hidden switch show.
  for (const char* hidden : {"NPLCSet", "mmKELMFileList", "NEnt", "mmBaseball"}) MenuItem(hidden)->setVisible(false);
}

void TFormMain::BuildPopupMenu() {
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName("PopupMenu");
  for (const TPopupItem& item : kPopupItems) {
    if (QString(item.name) == "PSave") PopupMenu->addSeparator();
    QAction* action = PopupMenu->addAction(QString());
    action->setObjectName(item.name);
    menuItems_.insert(item.name, action);
    // A row of its own, so the item is switched with its button through the table.
    const QString row = item.row ? QString::fromLatin1(item.row) : QString();
    bench_.Commands.Install(TCommandRow{item.name, QString(), [this, row] {
                                          if (row.isEmpty()) RunGridCommand(TGridCommand::Close);
                                          else bench_.Commands.Run(row);
                                        }, {}});
    commandControls_.Bind(action);
  }
  StringGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(StringGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { PopupMenu->popup(StringGrid->viewport()->mapToGlobal(pos)); });
  ApplyPopupMenuTexts();
}

void TFormMain::ApplyPopupMenuTexts() {
  if (!PopupMenu) return;
  for (const TPopupItem& item : kPopupItems) MenuItem(item.name)->setText(UiText(item.captionKey).trimmed());
}

void TFormMain::ConnectCommand(QAbstractButton* button) { commandControls_.Bind(button); }

// ---------------------------------------------------------------------------------------------
// The command table: each area's rows, then the frame's own (a row installed later under the same
// name replaces an earlier one).

void TFormMain::InstallCommands() {
  TCommandTable& table = bench_.Commands;
  InstallScheduleCommands(table, bench_.Schedule());
  InstallAdvancedEditorCommands(table, {Services(), *schedule_, *schedule_, bench_.Schedule(), this,
                                        schedule_->AdvancedEditorSettings(),
                                        [this](QDialog& d) { return RunDialog(d); }, EffectForm});
  InstallLinkCommands(table, {Services(), Link(), this, [this] { return LinkWindowHooks(); },
                              [this](QDialog& d) { return RunDialog(d); },
                              [this] { cbSign->setVisible(Settings.Link.MultiComm == 1); }});
  bench_.CreateControl(controlHost_);
  InstallControlCommands(table, ControlCommandContext());
  InstallTransferRows();
  InstallHardwareCommands(table, HardwareCommandContext());
  InstallConsoleCommands(table, ConsoleCommandContext());
  InstallMessageInfoCommands(table, MessageInfoCommandContext());
  InstallInfoCommands(table, InfoCommandContext());
  InstallTotSetupRow();
  playback_ = std::make_unique<TMainPreviewPlayback>(*this);
  playback_->InstallCommands(table);
  InstallFrameCommands();
}

void TFormMain::InstallFrameCommands() {
  auto upload = [this] { RunUploadCommand(); };
  auto editor = [this](bool textImage) { return [this, textImage] { RunTextEditorCommand(textImage); }; };
  const std::function<bool()> signListExists = [this] { return signListRead_; };
  bench_.Commands.Install(std::vector<TCommandRow>{
      {"mmExit", "BtnPClose", [this] { BitBtnPCloseClick(); }, {}},
      {"mmAddOpen", "BtnAddOpen", [this] { AddScheduleFile(); }, {}},
      {"sbAddOpen", "BtnAddOpen", [this] { AddScheduleFile(); }, {}},
      {"NSignMulti", "MenuSignMulti", [this] { RunSignListWindow(); }, signListExists},
      {"mmLANSetting", "MenuLANSetting", [this] { OpenLanSearch(this); }, {}},
      {"mmMenuSetup", "MenuMenuSetup", [this] { RunMenuSetupWindow(); }, {}},
      {"NLogFile", "MenuLogFile", [this] { OpenLogWindow(); }, {}},
      {"NSchShow", "MenuSchShow", [this] { OpenLogWindow(); }, {}},
      // The text-image command, and the advanced one: a new text item from the text editor.
      {"mmText", "BtnText", editor(true), {}},
      {"mmQualityText", "BtnText", editor(false), {}},
      {"BitBtnQualityText", "BtnText", editor(false), {}},
      {"mmGraphic", "BtnGrapic", [this] { BtnGrapicClick(); }, {}},
      {"BtnGrapic", "BtnGrapic", [this] { BtnGrapicClick(); }, {}},
      {"mmConverter", "BtnConverter", [this] { StartMovieConverter(); }, {}},
      {"BtnFrame", "BtnConverter", [this] { StartMovieConverter(); }, {}},
      {"NReceiveTime", "MenuReceiveTime", [this] { StartServerManager(); }, {}},
      {"sbServer", "MenuReceiveTime", [this] { StartServerManager(); }, {}},
      // The upload works the frame's toggle button (the drive commands are the upload's rows).
      {"mmTransfer", lang::kSchTransferKey, upload, {}},
      {"SpeedButtonSchTransfer", lang::kSchTransferKey, upload, {}},
      {"sbLogClear", "BtnLogDelete", [this] { BLogClearClick(); }, {}},
      {"BitBtnPClose", "BtnPClose", [this] { BitBtnPCloseClick(); }, {}},
  });
}

QAction* TFormMain::MenuItem(const QString& name) const {
  // The frame's own items by their names; a search of the whole window finds any other.
  if (QAction* item = menuItems_.value(name)) return item;
  return findChild<QAction*>(name);
}

void TFormMain::SetControlEnabled(const QString& name, bool enabled) {
  // A command's controls show its row; panels and the grid, which run no command, are switched
  // themselves.
  if (bench_.Commands.Has(name)) bench_.Commands.SetEnabled(name, enabled);
  else if (auto* widget = findChild<QWidget*>(name)) widget->setEnabled(enabled);
}

void TFormMain::SetControlVisible(const QString& name, bool visible) {
  // A name that is none of the frame's menu items is looked for among the controls first.
  if (QAction* action = menuItems_.value(name)) {
    action->setVisible(visible);
  } else if (auto* widget = findChild<QWidget*>(name)) {
    widget->setVisible(visible);
  } else if (QAction* other = findChild<QAction*>(name)) {
    other->setVisible(visible);
  }
}

// ---------------------------------------------------------------------------------------------
// The menu set-up on the main window.

void TFormMain::ApplyMenuSetup() {
  bench_.TakeMenuSetup();
  Settings.Link.MultiComm = MenuSetup.SignListMode;
  if (TUnattendedSending* unattended = bench_.Unattended()) unattended->SetReceiveAuto(Settings.Link.ReceiveAuto);

  if (Settings.Link.MultiComm == 1) {
    cbSign->show();
    const QStringList entries = signListRead_ ? BoardSelectorEntries(bench_.Signs.Records()) : QStringList();
    bench_.Target.SetEntries(entries, entries.isEmpty() ? -1 : 0);
    SetControlVisible("NPort", false);
    SetControlVisible("NSignMulti", true);
    SetControlVisible("NProgramSeting", false);
    cbKELMAddress->hide();
  } else {
    cbKELMAddress->setCurrentIndex(Settings.Link.KelmAddress >= 0 && Settings.Link.KelmAddress < 16 ? Settings.Link.KelmAddress : -1);
    cbKELMAddress->setVisible(Settings.Link.ShowAddress);
    cbSign->hide();
    SetControlVisible("NPort", true);
    SetControlVisible("NSignMulti", false);
    SetControlVisible("NProgramSeting", true);
  }
  SetControlVisible("NGolfData", Settings.ShowInfomation);
  if (Settings.Link.MultiComm == 2) {
    Settings.Quality = false;
    Settings.InforForm = false;
  }
  Settings.ShowFormAni = Settings.Board.ProgramType != 2;
  SetControlVisible("BtnFrame", Settings.ShowFormAni);
  SetControlVisible("mmConverter", Settings.ShowFormAni);
  SetControlVisible("BitBtnQualityText", true);
  SetControlVisible("BtnInfor", Settings.InforForm);
  SetControlVisible("NBoardTime", Settings.InforForm);
  SetControlVisible("mmKELMShow", Settings.ShowKelmView);
  SetControlVisible("SpeedButtonLEDScreen", Settings.ShowKelmView);
  SetControlVisible("NMeasure", Settings.ShowFormMeasure);
  SetControlVisible("NReceiveTime", Settings.Upload.ShowFormServerCtl);
  SetControlVisible("sbServer", Settings.Upload.ShowFormServerCtl);
  // The toolbar's drop-down buttons close up by themselves when one is hidden.
  NShow->setVisible(Settings.ServerDataSetup != 0);
  NSchedule->setVisible(false);
  SetControlVisible("mmBaseball", Settings.Baseball);
  Settings.Schedule.FormWidth = Settings.KELMType > 0 ? 2 : 1;
  for (const TMenuSetupVisibility& v : kMenuSetupVisibility) SetControlVisible(v.control, MenuSetup.Byte(v.byte) != 0);

  ScheduleState().SkipSaveQuestion = true;  // the new block asks for a new, empty show list
  BNewClick();

  if (TFormTotSetup* hub = OpenTotSetupWindow()) hub->ApplyMenuSetup();
  ApplyMenuSetupToSignList();

  const int linkMode = Settings.Link.LinkMode;
  if (linkMode == 2) {
    SetControlVisible("NPort", false);
    SetControlVisible("NTempSetup", false);
    SetControlVisible("mmUSBDrive", true);
    SetControlVisible("mmUSBDriveRead", true);
  } else if (linkMode == 3) {
    SetControlVisible("NTempSetup", false);
    SetControlVisible("mmUSBDrive", false);
    SetControlVisible("mmUSBDriveRead", false);
  } else {
    SetControlVisible("NTempSetup", true);
    SetControlVisible("mmUSBDrive", false);
    SetControlVisible("mmUSBDriveRead", false);
  }
}

void TFormMain::ApplyMenuSetupToSignList() {
  if (!signListWindow_) return;  // made later, from the settings of then
  signListWindow_->ApplyTexts();   // connect buttons: ports for a serial link, connections otherwise
  signListWindow_->RefreshGrid();  // COM / Baud or IP / Port headers
  signListWindow_->BKELMNet->setVisible(Settings.Link.LinkMode != 0);
}

void TFormMain::ApplyStoredMenuSetup() {
  LayOutBoardView();
  FormResize();
  ApplyMenuSetup();
  const bool hdmi = Settings.Link.LinkMode == 3;
  for (bool& check : Settings.Transfer.FontCheck) check = hdmi;
  const int linkMode = Settings.Link.LinkMode;
  WriteLog("", UiText(linkMode == 0 ? "FormComportrbSerial" : linkMode == 2 ? "FormMenuSetupLabel24" : "FormMenuSetupLabel23"));
  if (linkMode != 0) Settings.Link.KelmAddress = 0;
  bench_.TellSettings(TSettingsSection::MenuSetup);
}

void TFormMain::EnableEditing(bool enable) {
  for (const char* name : kEditingControls) SetControlEnabled(name, enable);
  // The row buttons follow the current row again.
  if (enable) schedule_->SelectCurrentCell();
}

void TFormMain::RunGridCommand(TGridCommand command) {
  // The keys run their buttons' rows; closing the list has no button on this window.
  struct TRow {
    TGridCommand command;
    const char* row;
  };
  static const TRow rows[] = {
      {TGridCommand::Add, "sbAdd"},   {TGridCommand::Delete, "sbDelete"}, {TGridCommand::Up, "sbUp"},
      {TGridCommand::Down, "sbDown"}, {TGridCommand::New, "sbNew"},       {TGridCommand::Open, "sbOpen"},
      {TGridCommand::Save, "sbSave"}, {TGridCommand::SaveAs, "sbSaveAs"},
  };
  if (command == TGridCommand::Close) {
    BCloseClick();
    return;
  }
  for (const TRow& row : rows)
    if (row.command == command) bench_.Commands.Run(row.row);
}

bool TFormMain::ChangeLanguage(const QString& languageName) {
  if (!ConfirmSaveShowList()) return false;  // the new texts start a new, empty show list
  Settings.LanguageName = languageName;
  bench_.TellSettings(TSettingsSection::Main);
  LoadGroupNames();
  LoadUiTexts(languageName);
  // A new, empty schedule rebuilds the grid with headers in the new language.
  ScheduleState().SkipSaveQuestion = true;
  BNewClick();
  if (TFormTotSetup* hub = OpenTotSetupWindow()) hub->ApplyTexts();
  return true;
}

bool TFormMain::ApplyBoardSizeChange() {
  if (!ConfirmSaveShowList()) return false;  // applying the menu set-up starts a new show list
  ApplyMenuSetup();
  LayOutBoardView();
  FormResize();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Function keys: they show or hide service controls the windows keep hidden. Only the key counts.

void TFormMain::ApplicationEvents1ShortCut(int key) {
  auto toggle = [](QWidget* w) {
    if (w) w->setVisible(w->isHidden());
  };
  switch (key) {
    case Qt::Key_F1:
      if (ComPortForm) {
        toggle(ComPortForm->GroupBox1);
        toggle(ComPortForm->rbCDMA);
      }
      break;
    case Qt::Key_F2:
      if (TimeSetForm) toggle(TimeSetForm->findChild<QWidget*>("TntPageControl2"));
      break;
    case Qt::Key_F3: toggle(BReset); break;
    case Qt::Key_F9: MenuItem("NPLCSet")->setVisible(!MenuItem("NPLCSet")->isVisible()); break;
    case Qt::Key_F11: MenuItem("mmKELMFileList")->setVisible(!MenuItem("mmKELMFileList")->isVisible()); break;
    case Qt::Key_F10:
      if (TFormTotSetup* hub = OpenTotSetupWindow(); hub && Settings.ShowMacaddress) hub->ToggleMacAddressButton();
      break;
    case Qt::Key_F12:
      if (TFormTotSetup* hub = OpenTotSetupWindow(); hub && Settings.ShowAutoUpGrade) hub->ToggleFirstDelay();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Board selector.

int TFormMain::CountSignGroups() const { return signListRead_ ? ::CountSignGroups(bench_.Signs.Records()) : 0; }

int TFormMain::SelectedSignIndex() const {
  if (!signListRead_) return -1;
  return ::SelectedSignIndex(bench_.Signs.Records(), bench_.Target.Index(), bench_.Target.Text());
}

void TFormMain::cbSignDropDown() {
  const QString shown = bench_.Target.Text();
  const QStringList entries = signListRead_ ? BoardSelectorEntries(bench_.Signs.Records()) : QStringList();
  bench_.Target.SetEntries(entries, static_cast<int>(entries.indexOf(shown)));
}

void TFormMain::ShowTarget() {
  const QSignalBlocker quiet(cbSign);  // showing the target is no choice of the operator's
  const QStringList& entries = bench_.Target.Entries();
  QStringList shown;
  for (int i = 0; i < cbSign->count(); ++i) shown << cbSign->itemText(i);
  if (shown != entries) {
    cbSign->clear();
    cbSign->addItems(entries);
  }
  cbSign->setCurrentIndex(bench_.Target.Index());
}

void TFormMain::cbSignClick() { ChooseWorkingBoard(true); }

void TFormMain::ChooseWorkingBoard(bool askFirst) {
  if (!signListRead_) return;
  TBoardChoice choice;
  // No entry chosen, or one that stands for no sign: the working board stays as it is.
  if (!ChooseBoard(bench_.Signs.Records(), bench_.Target.Index(), bench_.Target.Text(), &choice)) return;
  const QString path = AppDir + Folders.PlaylistFolder + "/" + choice.listName;
  const bool listOpens = !choice.listName.isEmpty() && QFileInfo(path).isFile();
  if (listOpens) {
    QFile f(path);
    if (!platform::OpenStoredFile(f) || f.size() == 0) {
      TakeWorkingBoard();  // the name alone: nothing else changes
      return;
    }
    f.close();
    // The board's list takes the grid's place: what is not saved goes only when the operator says so.
    if (askFirst && !ConfirmSaveShowList()) {
      ShowWorkingBoard();
      return;
    }
  }
  TakeWorkingBoard();
  if (listOpens) {
    ScheduleState().SkipSaveQuestion = true;  // asked above
    BNewClick();
    const bool opened = OpenScheduleFile(path);
    if (opened) {
      Settings.Schedule.ScheduleFilePath = path;
      PanelSchName->setText(UiText("PanelName6") + " (" + QFileInfo(path).fileName() + ")");
    }
    ScheduleState().ScheduleSaved = opened;
  }
  ScheduleState().PreviewStopIndex = 0;
  Settings.Board.ModuleHeight = choice.moduleHeight;
  Settings.Board.ModuleWidth = choice.moduleWidth;
  LayOutBoardView();
  FormResize();
}

void TFormMain::TakeWorkingBoard() {
  workingBoard_ = bench_.Target.Choice();
  Settings.SignList.LastSignBoardName = workingBoard_.text;
}

void TFormMain::ShowWorkingBoard() {
  // The entry of the working board again; the entries may have been rebuilt since it was chosen.
  const QStringList& entries = bench_.Target.Entries();
  const int index = workingBoard_.index;
  bench_.Target.Select(entries.value(index) == workingBoard_.text ? index : static_cast<int>(entries.indexOf(workingBoard_.text)));
}

// ---------------------------------------------------------------------------------------------
// The sign list window.

void TFormMain::ReadSignList() {
  TSignListContext c = bench_.SignListContext();
  const TStartSignList start = ReadStartSignList(Services(), bench_.Signs, c.settings, c.link.LinkMode, [this, c] {
    return NewSignContextOf(c.link, c.settings, GroupNameList, MachinePorts());
  });
  startSignFile_ = start.fromFile ? start.path : QString();
  signListRead_ = true;
  bench_.Commands.Refresh();  // the rows that work on the sign list may run from now on
}

TFormUserSet& TFormMain::SignListWindow() {
  CreateSignListWindow();
  return *signListWindow_;
}

TSignListCommands* TFormMain::SignListCommands() {
  CreateSignListWindow();
  return signListCommands_.get();
}

void TFormMain::CreateSignListWindow() {
  if (signListWindow_) return;
  if (!signListRead_) ReadSignList();
  // Made when first needed: a start builds, polishes and tears down none of its controls.
  signListWindow_ = new TFormUserSet(Services(), bench_.SignListContext(), bench_.Signs, GroupNameList, this,
                                     [this] { return MachinePorts(); }, TSignListOpening::ShowTheList);
  if (!startSignFile_.isEmpty()) signListWindow_->SignFile = startSignFile_;
  signListWindow_->BKELMNet->setVisible(Settings.Link.LinkMode != 0);  // as the menu set-up leaves it
  TSignListHooks& h = signListWindow_->hooks;
  h.signListChanged = [this] { cbSignDropDown(); };
  h.saveGroupNames = [this] {
    for (int i = 0; i < static_cast<int>(GroupNames.size()); ++i) GroupNames[static_cast<size_t>(i)] = GroupNameList.value(i);
    SaveGroupNames();
  };
  h.kelmAddressChanged = [this](int address) {
    Settings.Link.KelmAddress = address;
    cbKELMAddress->setCurrentIndex(address >= 0 && address < cbKELMAddress->count() ? address : -1);
    bench_.TellSettings(TSettingsSection::Link);
  };
  h.openLanSearch = [this] { OpenLanSearch(signListWindow_); };
  h.closing = [this] { SignListClosing(); };
  h.depthChanged = [this] { ShowWindowTitle(); };
  signListCommands_ = std::make_unique<TSignListCommands>(Services(), Link(), *signListWindow_, Settings.Board, VersionParts);
  signListCommands_->Attach();
}

void TFormMain::SelectLastSignBoard() {
  // In sign-list mode the board chosen last is chosen again, without opening its schedule.
  if (Settings.Link.MultiComm != 1) return;
  cbSignDropDown();
  TTargetSelection& target = bench_.Target;
  const int last = static_cast<int>(target.Entries().indexOf(Settings.SignList.LastSignBoardName));
  target.Select(last >= 0 ? last : (target.Entries().isEmpty() ? -1 : 0));
  workingBoard_ = target.Choice();
}

void TFormMain::SignListClosing() {
  cbSignDropDown();
  if (bench_.Target.Index() < 0 && !bench_.Target.Entries().isEmpty()) bench_.Target.Select(0);
  cbSignClick();
}

void TFormMain::RunSignListWindow() {
  TFormUserSet& window = SignListWindow();
  window.PrepareToShow();  // the list in memory, as the start read it and the operator left it
  window.BKELMNet->setVisible(Settings.Link.LinkMode != 0);
  RunDialog(window);
}

// ---------------------------------------------------------------------------------------------
// The LAN search window.

void TFormMain::OpenLanSearch(QWidget* owner) {
  static_assert(lansearch::kDirectIpSlots == kDirectIpEntries);
  TLinkSettings& link = Settings.Link;
  const lansearch::TLanSearchSettingsRef s{Settings.DSP_PORT,       Settings.SRC_PORT,     link.IPPort,
                                           link.ReplyPacket0_DelayTime, link.ReplyPacket1_DelayTime,
                                           link.SvrCommOpenDly,     link.KelmAddress,      link.FlagReplyPacket,
                                           link.CrcCheck,           link.FlagDlePacket,    Settings.DirectIPCnt,
                                           Settings.DirectIPIndex,  Display.DirectIPAddress, LanBroadcastAddress};

  lansearch::TBoardLinkHostResolver resolver(Link());
  TFormKELMNet window(Services(), s, resolver, TKelmNetMainOptions{Settings.ShowKelmnetLogView}, owner ? owner : this);
  window.onAddBoards = [this](const TLanSearchAddition& addition) { return AddFoundBoards(addition); };
  // The window changed the port and the history in the settings themselves.
  window.saveDirectIpHistory = [this] {
    bench_.TellSettings(TSettingsSection::Link);
    SaveDisplaySettings(dkDirectIp);
  };
  window.closeBoardLink = [this] { CloseBoardLinks(); };
  KELMNetForm = &window;
  RunDialog(window);
  KELMNetForm = nullptr;
}

bool TFormMain::AddFoundBoards(const TLanSearchAddition& addition) {
  if (Settings.Link.MultiComm == 1 && signListRead_) {
    SignListWindow().AddFoundBoards(addition);  // logs what it did
    cbSignDropDown();
    return true;
  }
  TSingleBoardLink single{Settings.Link.ComKind, Settings.Link.IPAddress, Settings.Link.IPPort, Settings.Link.UDPIPAddress};
  ApplyFoundBoardToSingleLink(addition.chosen, ComPortForm != nullptr, &single);
  Settings.Link.ComKind = static_cast<quint8>(single.comKind);
  Settings.Link.IPAddress = single.ipAddress;
  Settings.Link.IPPort = single.ipPort;
  Settings.Link.UDPIPAddress = single.udpIpAddress;
  if (ComPortForm) ComPortForm->FormCreate();  // the open link settings window shows the new address
  WriteLog("", "KELMNet : " + (single.comKind == ckUdp ? single.udpIpAddress : single.ipAddress + ":" + QString::number(single.ipPort)));
  return true;
}


// ---------------------------------------------------------------------------------------------
// Windows the menus open.

int TFormMain::RunDialog(QDialog& dialog) { return RunDialogHook ? RunDialogHook(dialog) : dialog.exec(); }

TFormComPortHooks TFormMain::LinkWindowHooks() {
  TFormComPortHooks hooks;
  for (int i = 0; i < cbKELMAddress->count(); ++i) hooks.kelmAddressEntries << cbKELMAddress->itemText(i);
  hooks.selectKelmAddress = [this](int address) {
    Settings.Link.KelmAddress = address;
    cbKELMAddress->setCurrentIndex(address >= 0 && address < cbKELMAddress->count() ? address : -1);
    bench_.TellSettings(TSettingsSection::Link);
  };
  hooks.openLanSearch = [this](QWidget* owner) { OpenLanSearch(owner); };
  hooks.linkSettingsWindow = &ComPortForm;
  return hooks;
}

// ---------------------------------------------------------------------------------------------
// The text editor.

render::TBoardFontSlots TFormMain::BoardFontSlots() const {
  // The file-name part of each setting, in the font folder.
  render::TBoardFontSlots fontSlots;
  const TTransferSettings& fonts = Settings.Transfer;
  for (size_t i = 0; i < 3; ++i) {
    const QString& stored = fonts.FontFileNames[0][i];
    fontSlots.FontFileNames[i] = platform::FileNamePart(stored).isEmpty()
                                     ? QString()
                                     : platform::FindPathNoCase(StoredFileIn(fonts.fontFolder, stored));
    fontSlots.FontKinds[i] = fonts.FontIndex[i];
  }
  return fontSlots;
}

render::TTextEditorSettings TFormMain::TextEditorSettings() {
  const TBoardGeometry& board = Settings.Board;
  return {board.ModuleWidth,
          board.ModuleHeight,
          board.ProgramType,
          board.FlagRedGrnReverse,
          board.ChangeColor,
          Settings.LanguageName,
          MenuSetup.PreviewTextZoom,
          Settings.DivisionHeight,
          Settings.TextXPos,
          Settings.TextYPos,
          board.MessageDirection,
          1,
          QDir::cleanPath(AppDir),
          AppDir + Folders.ImageFolder,
          AppDir + Folders.VideoFolder,
          AppDir + Folders.SysFolder,
          BoardFontSlots(),
          [this](const QString& bitmap) { return StartImageEditor(bitmap); },
          TextEditorOpenFileHook,
          TextEditorSaveFileHook};
}

void TFormMain::RunTextEditorCommand(bool textImageCommand) {
  const render::TTextEditorSettings editor = TextEditorSettings();
  const render::TTextItemCommandSettings s{editor, Settings.Schedule, EffectNames.Names(), DirectionNames.Names(),
                                           UiText("NoEffect"), textImageCommand};
  schedule_->RunTextItemCommand(s, [this](render::TFormText& editor) {
    TextEditorForm = &editor;
    if (TextEditorHook) TextEditorHook(editor);
  });
  TextEditorForm = nullptr;
}

TEditorResult TFormMain::RunTextEditor(const QString& path) {
  // A row whose file is gone is reported once, by the modify command; the editor would add a
  // message of its own.
  if (!platform::ExistsNoCase(path)) return {};
  const TEditorResult result =
      render::RunTextEditorOnFile(Services(), TextEditorSettings(), path, this, [this](render::TFormText& editor) {
        // A split form with a division picture keeps its text in the second block.
        const int formKind = editor.Layout.FormKind;
        if (formKind == render::FormKindHoriImage || formKind == render::FormKindVertImage)
          editor.RichEdit(2)->document()->setModified(false);
        TextEditorForm = &editor;
        if (TextEditorHook) TextEditorHook(editor);
      });
  TextEditorForm = nullptr;
  return result;
}

void TFormMain::RunMenuSetupWindow() {
  TMenuSetupTarget target;
  target.block = &MenuSetup;
  target.multiComm = &Settings.Link.MultiComm;
  target.comKind = &Settings.Link.ComKind;
  target.filePath = Settings.LastMenuPathFile;
  target.confirmApply = [this] { return ConfirmSaveShowList(); };
  target.applyToMainWindow = [this] { ApplyStoredMenuSetup(); };
  TFormMenuSetup window(Services(), target, this);
  MenuSetupForm = &window;
  RunDialog(window);
  MenuSetupForm = nullptr;
}

QString TFormMain::MainLogText() const { return RichEditLog->toPlainText(); }

void TFormMain::OpenLogWindow() {
  TFormLogContext context;
  context.settings = &Settings;
  context.logFolder = AppDir + Folders.LogFolder + "/";
  context.mainLogText = [this] { return MainLogText(); };
  context.pruneLogFiles = [this](const QString& folder) { PruneLogFiles(folder); };
  context.chooseFile = LogFileDialogHook;
  TFormLog window(Services(), context, this);
  LogForm = &window;
  EventLog().SetLineObserver([&window](const QString& line) { window.FollowLogLine(line); });
  RunDialog(window);
  EventLog().SetLineObserver(nullptr);
  LogForm = nullptr;
}


// ---------------------------------------------------------------------------------------------
// Programs beside the main program.

void TFormMain::StartMovieConverter() {
  const QString folder = AppDir;
  const QString program = platform::ProgramFile("Vantoric_Movie");
  if (Programs.start && Programs.start(program, folder, folder)) {
    WriteLog("", UiText("AppProgramStarted").arg(program));
    return;
  }
  WriteLog("", UiText("AppProgramNotStarted").arg(program), clRed);
  ShowNotice(Services(), UiText("Message41"));
}

void TFormMain::BtnGrapicClick() {
  // A black board-size picture, 24 bits a pixel, to draw a new picture on.
  // Both files are replaced through the writer, never deleted first: a failed write keeps them.
  const QString templatePath = AppDir + Folders.SysFolder + "/Template.bmp";
  const QString pictureFolder = AppDir + Folders.ImageFolder;
  QDir().mkpath(pictureFolder);
  const QString picture = pictureFolder + "/NoTile.bmp";
  if (!WriteBlankBoardPicture(templatePath, Settings.Board.ModuleWidth * 16, Settings.Board.ModuleHeight * 16))
    WriteLog("", UiText("AppTemplateNotWritten").arg(templatePath), clRed);
  else if (!platform::CopyWholeFile(templatePath, picture))
    WriteLog("", UiText("AppTemplateNotWritten").arg(picture), clRed);

  StartImageEditor(picture);
}

bool TFormMain::StartImageEditor(const QString& picture) {
  bool started = false;
  QString editor = Settings.ImageEditor.trimmed();
  if (editor.isEmpty()) {
    editor = UiText("AppImageEditorDefault");
    started = Programs.openDefault && Programs.openDefault(picture);
  } else {
    const QString program = ResolveProgram(editor);
    started = !program.isEmpty() && Programs.start && Programs.start(program, picture, QFileInfo(picture).absolutePath());
  }
  if (started) WriteLog("", UiText("AppProgramStarted").arg(editor) + " : " + picture);
  else WriteLog("", UiText("AppProgramNotStarted").arg(editor) + " : " + picture, clRed);
  return started;
}

void TFormMain::StartServerManager() {
  // The manager takes over and the program ends: it asks and saves as the exit does first.
  if (!AskToLeave()) return;
  if (!SaveForExit()) {
    const QString notStarted = UiText("AppServerManagerNotStarted"), why = UiText("AppServerManagerNotSaved");
    WriteLog("", notStarted + " " + why, clRed);
    ShowLinesNotice(Services(), notStarted, why, clRed);
    return;
  }
  const QString folder = AppDir;
  const QString program = platform::ProgramFile("KELMServerManager");
  if (!QFileInfo(program).isFile()) {
    WriteLog("", UiText("AppServerManagerMissing").arg(program), clRed);
    ShowNotice(Services(), UiText("Message91"));
    return;
  }
  if (Programs.start && Programs.start(program, folder, folder)) {
    WriteLog("", UiText("AppProgramStarted").arg(program));
    EndForExit();
    if (TerminateHook) TerminateHook();  // asked and saved above
    return;
  }
  WriteLog("", UiText("AppProgramNotStarted").arg(program), clRed);
  ShowNotice(Services(), UiText("Message91"));
}

void TFormMain::LogoImageMouseDown() { OpenWebAddress(Settings.HomePage.trimmed()); }

void TFormMain::Label2Click() {
  QAction* ent = MenuItem("NEnt");
  ent->setVisible(!ent->isVisible());
}

// ---------------------------------------------------------------------------------------------
// Schedule commands of this window.

void TFormMain::AddScheduleFile() {
  const QString folder = AppDir + Folders.PlaylistFolder;
  QDir().mkpath(folder);
  QString path;
  if (AddListDialogHook) {
    path = AddListDialogHook();
  } else {
    QFileDialog dialog(this, "Open File", folder);
    dialog.setNameFilters(platform::DialogNameFilters(kListFilter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("pla");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) path = dialog.selectedFiles().first();
  }
  if (path.isEmpty()) return;
  QFile f(path);
  if (!platform::OpenStoredFile(f) || f.size() == 0) {
    WriteLog("", UiText("Message31") + " " + path, clRed);
    return;
  }
  f.close();
  if (AppendScheduleFile(path)) ScheduleState().ScheduleSaved = false;
}

// ---------------------------------------------------------------------------------------------
// Information-display settings.

TDisplaySettingsFiles TFormMain::DisplaySettingsFiles() const { return {SettingsFilePath(), AppDir + Folders.SysFolder}; }

void TFormMain::LoadDisplaySettings() {
  HeldSideFiles = ::LoadDisplaySettings(DisplaySettingsFiles(), Display);
  for (const TSideFileProblem& p : HeldSideFiles) {
    const QString name = QDir::toNativeSeparators(p.path);
    QString text;
    if (p.unreadable) text = UiText("AppSideFileUnreadable").arg(name);
    else if (p.damagedAt >= 0) text = UiText("AppSideFileDamaged").arg(name).arg(p.damagedAt);
    else text = UiText("AppSideFileShort").arg(name).arg(p.size).arg(p.expected);
    WriteLog("", text, clRed);
  }
}

void TFormMain::SaveDisplaySettings(quint8 kind) {
  bench_.TellSettings(TSettingsSection::Display);  // the window that changed them has closed
  QString notReplaced;
  if (::SaveDisplaySettings(DisplaySettingsFiles(), Display, kind, &HeldSideFiles, &notReplaced)) return;
  if (!notReplaced.isEmpty()) WriteLog("", UiText("AppSideFileNotReplaced").arg(QDir::toNativeSeparators(notReplaced)), clRed);
  else WriteLog("", UiText("AppSideFileNotSaved").arg(kind), clRed);
}
