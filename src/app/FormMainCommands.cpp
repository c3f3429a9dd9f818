// The main window's menus and toolbar commands, the menu set-up applied to the window, the board
// selector, the function keys, and the wiring to the sign list, the LAN search and the board link.
#include <QAction>
#include <QApplication>
#include <QComboBox>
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

#include "app/AppTexts.h"
#include "app/BoardSelector.h"
#include "app/FormLog.h"
#include "app/FormMain.h"
#include "app/FormMenuSetup.h"
#include "app/MainSchedule.h"
#include "app/StringGrid.h"
#include "lansearch/FormKELMNet.h"
#include "lansearch/HostResolver.h"
#include "link/BoardLink.h"
#include "link/ui/FormComPort.h"
#include "platform/FileNames.h"
#include "platform/StoredFile.h"
#include "platform/WholeFileWriter.h"
#include "registry/FormUserSet.h"
#include "registry/FoundBoards.h"
#include "registry/SignListCommands.h"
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
                                        "BtnFrame", "BitBtnPClose", "sbAddOpen", "sbServer"};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Menus.

void TFormMain::BuildMenus() {
  using THandler = void (TFormMain::*)();
  struct TItem {
    const char* name;
    THandler handler;  // null: the item has no command of its own
  };
  struct TMenu {
    QToolButton* button;
    const char* name;
    std::vector<TItem> items;
  };
  const THandler newList = &TFormMain::BNewClick, saveList = &TFormMain::BSaveClick;
  const TMenu menus[] = {
      {NFile, "MenuFile",
       {{"mmNew", newList}, {"mmOpen", &TFormMain::BOpenClick}, {"mmAddOpen", &TFormMain::sbAddOpenClick},
        {"mmSave", saveList}, {"mmSaveAs", &TFormMain::BSaveAsClick}, {"mmExit", &TFormMain::BitBtnPCloseClick}}},
      {NEdit, "MenuEdit",
       {{"mmAdd", &TFormMain::ScheduleRowCommandClick}, {"mmDelete", &TFormMain::ScheduleRowCommandClick},
        {"mmModify", &TFormMain::ScheduleRowCommandClick}, {"mmCopy", &TFormMain::ScheduleRowCommandClick},
        {"mmUp", &TFormMain::ScheduleRowCommandClick}, {"mmDown", &TFormMain::ScheduleRowCommandClick}}},
      {NOption, "MenuSetup",
       {{"NPort", &TFormMain::NPortClick}, {"NSignMulti", &TFormMain::NSignMultiClick},
        {"NProgramSeting", &TFormMain::NProgramSetingClick}, {"NControl", &TFormMain::NControlClick},
        {"NPowerOnOff", &TFormMain::NPowerOnOffClick}, {"NEtcSeting", &TFormMain::NEtcSetingClick},
        {"NTempSetup", &TFormMain::NTempSetupClick}, {"NLEDSet", &TFormMain::NLEDSetClick}, {"NDDay", nullptr},
        {"NFormSet", &TFormMain::NFormSetClick}, {"NWeatherSet", nullptr}, {"NPLCSet", nullptr}}},
      {NFormat, "MenuFormat",
       {{"mmText", &TFormMain::TextEditorClick}, {"mmQualityText", &TFormMain::TextEditorClick},
        {"mmGraphic", &TFormMain::BtnGrapicClick}, {"NBoardTime", &TFormMain::BtnInforClick},
        {"NMeasure", &TFormMain::NMeasureClick}, {"mmConverter", &TFormMain::BtnFrameClick}, {"mmBaseball", nullptr}}},
      {NShow, "MenuShow", {{"NLogFile", &TFormMain::NLogFileClick}, {"mmPreview", &TFormMain::PreviewClick}}},
      {NSchedule, "MenuOption",
       {{"NGolfData", &TFormMain::NGolfDataClick}, {"NEnv", nullptr}, {"NGolfColor", nullptr}, {"NDBSetup", nullptr},
        {"NSchShow", &TFormMain::NSchShowClick}}},
      {NOnline, "MenuOnline",
       {{"mmTransfer", &TFormMain::SpeedButtonSchTransferClick}, {"mmKELMShow", &TFormMain::OnlineCommandClick},
        {"mmPowerOn", &TFormMain::OnlineCommandClick}, {"mmPowerOff", &TFormMain::OnlineCommandClick},
        {"mmTimeSync", &TFormMain::OnlineCommandClick}, {"mmKELMTimeRead", &TFormMain::OnlineCommandClick},
        {"mmUSBDrive", &TFormMain::mmUSBDriveClick}, {"mmUSBDriveRead", &TFormMain::mmUSBDriveReadClick}}},
      {NQuality, "MenuQuality",
       {{"NReceiveTime", &TFormMain::NReceiveTimeClick}, {"mmKELMImage", &TFormMain::mmKELMImageClick},
        {"mmFont", &TFormMain::mmFontClick}, {"NEnt", &TFormMain::NEntClick}, {"NProtocol", &TFormMain::NProtocolClick},
        {"mmFirmwreUpdate", &TFormMain::mmFirmwreUpdateClick}, {"mmKELMFileList", &TFormMain::mmKELMFileListClick},
        {"mmMenuSetup", &TFormMain::mmMenuSetupClick}, {"mmLANSetting", &TFormMain::mmLANSettingClick}}},
      {nullptr, "MenuHelp", {{"NAbout", &TFormMain::NAboutClick}}},
  };
  for (const TMenu& m : menus) {
    QWidget* parent = m.button ? static_cast<QWidget*>(m.button) : static_cast<QWidget*>(ToolbarMain);
    auto* menu = new QMenu(parent);
    menu->setObjectName(m.name);
    for (const TItem& item : m.items) {
      QAction* action = menu->addAction(QString());
      action->setObjectName(item.name);
      if (item.handler) connect(action, &QAction::triggered, this, item.handler);
    }
    if (m.button) m.button->setMenu(menu);
  }
  // The help button opens the program information at once.
  NHelp->setPopupMode(QToolButton::DelayedPopup);
  connect(NHelp, &QToolButton::clicked, this, &TFormMain::NAboutClick);
  mmExit = MenuItem("mmExit");
  // Items without a language key keep the captions they were designed with.
  MenuItem("NPLCSet")->setText(AppText(*this, "AppMenuPLCSet"));
  MenuItem("mmBaseball")->setText(AppText(*this, "AppMenuBaseball"));
  // Service items the function keys and the hidden switch show.
  for (const char* hidden : {"NPLCSet", "mmKELMFileList", "NEnt", "mmBaseball"}) MenuItem(hidden)->setVisible(false);
}

QAction* TFormMain::MenuItem(const QString& name) const { return findChild<QAction*>(name); }

void TFormMain::SetControlVisible(const QString& name, bool visible) {
  if (QAction* action = MenuItem(name)) {
    action->setVisible(visible);
    return;
  }
  if (auto* widget = findChild<QWidget*>(name)) widget->setVisible(visible);
}

// ---------------------------------------------------------------------------------------------
// The menu set-up on the main window.

void TFormMain::ApplyMenuSetup() {
  Settings.MultiComm = MenuSetup.SignListMode;
  if (unattended_) unattended_->SetReceiveAuto(Settings.ReceiveAuto);

  if (Settings.MultiComm == 1) {
    cbSign->show();
    cbSign->clear();
    if (UserSetForm) cbSign->addItems(BoardSelectorEntries(UserSetForm->SignRecords()));
    cbSign->setCurrentIndex(cbSign->count() > 0 ? 0 : -1);
    SetControlVisible("NPort", false);
    SetControlVisible("NSignMulti", true);
    SetControlVisible("NProgramSeting", false);
    cbKELMAddress->hide();
  } else {
    cbKELMAddress->setCurrentIndex(Settings.KelmAddress >= 0 && Settings.KelmAddress < 16 ? Settings.KelmAddress : -1);
    cbKELMAddress->setVisible(MenuSetup.ShowAddress != 0);
    cbSign->hide();
    SetControlVisible("NPort", true);
    SetControlVisible("NSignMulti", false);
    SetControlVisible("NProgramSeting", true);
  }
  SetControlVisible("NGolfData", Settings.ShowInfomation);
  if (Settings.MultiComm == 2) {
    Settings.Quality = false;
    Settings.InforForm = false;
  }
  Settings.ShowFormAni = Settings.ProgramType != 2;
  SetControlVisible("BtnFrame", Settings.ShowFormAni);
  SetControlVisible("mmConverter", Settings.ShowFormAni);
  SetControlVisible("BitBtnQualityText", true);
  SetControlVisible("BtnInfor", Settings.InforForm);
  SetControlVisible("NBoardTime", Settings.InforForm);
  SetControlVisible("mmKELMShow", Settings.ShowKelmView);
  SetControlVisible("NMeasure", Settings.ShowFormMeasure);
  SetControlVisible("NReceiveTime", Settings.ShowFormServerCtl);
  SetControlVisible("sbServer", Settings.ShowFormServerCtl);
  // The toolbar's drop-down buttons close up by themselves when one is hidden.
  NShow->setVisible(Settings.ServerDataSetup != 0);
  NSchedule->setVisible(false);
  SetControlVisible("mmBaseball", Settings.Baseball);
  Settings.FormWidth = Settings.KELMType > 0 ? 2 : 1;
  for (const TMenuSetupVisibility& v : kMenuSetupVisibility) SetControlVisible(v.control, MenuSetup.Byte(v.byte) != 0);

  SkipSaveQuestion = 1;  // the new block asks for a new, empty show list
  BNewClick();

  // The total set-up window takes its part when it is open; it is not part of this build yet.
  ApplyMenuSetupToSignList();

  const int linkMode = MenuSetup.LinkMode;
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
  FillLinkSettings();
  FillUploadSettings();
}

void TFormMain::ApplyMenuSetupToSignList() {
  if (!UserSetForm) return;
  FillSignListSettings();
  UserSetForm->ApplyTexts();   // connect buttons: ports for a serial link, connections otherwise
  UserSetForm->RefreshGrid();  // COM / Baud or IP / Port headers
  UserSetForm->BKELMNet->setVisible(MenuSetup.LinkMode != 0);
}

void TFormMain::ApplyStoredMenuSetup() {
  LayOutBoardView();
  FormResize();
  ApplyMenuSetup();
  const bool hdmi = MenuSetup.LinkMode == 3;
  for (bool& check : Settings.FontCheck) check = hdmi;
  const int linkMode = MenuSetup.LinkMode;
  WriteLog("", UiText(linkMode == 0 ? "FormComportrbSerial" : linkMode == 2 ? "FormMenuSetupLabel24" : "FormMenuSetupLabel23"));
  if (linkMode != 0) Settings.KelmAddress = 0;
  FillLinkSettings();
}

void TFormMain::EnableEditing(bool enable) {
  for (const char* name : kEditingControls)
    if (auto* w = findChild<QWidget*>(name)) w->setEnabled(enable);
  // The grid's cell selection sets the row-dependent buttons again; it belongs to the grid editing.
}

bool TFormMain::ChangeLanguage(const QString& languageName) {
  if (!ConfirmSaveShowList()) return false;  // the new texts start a new, empty show list
  Settings.LanguageName = languageName;
  LoadGroupNames();
  LoadUiTexts(languageName);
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
    case Qt::Key_F3: toggle(BReset); break;
    case Qt::Key_F9: MenuItem("NPLCSet")->setVisible(!MenuItem("NPLCSet")->isVisible()); break;
    case Qt::Key_F11: MenuItem("mmKELMFileList")->setVisible(!MenuItem("mmKELMFileList")->isVisible()); break;
    default:
      // F2 (information texts), F10 and F12 (total set-up) act on windows not in this build yet.
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Board selector.

int TFormMain::CountSignGroups() const { return UserSetForm ? ::CountSignGroups(UserSetForm->SignRecords()) : 0; }

int TFormMain::SelectedSignIndex() const {
  if (!UserSetForm) return -1;
  return ::SelectedSignIndex(UserSetForm->SignRecords(), cbSign->currentIndex(), cbSign->currentText());
}

void TFormMain::cbSignDropDown() {
  const QString shown = cbSign->currentText();
  cbSign->clear();
  if (UserSetForm) cbSign->addItems(BoardSelectorEntries(UserSetForm->SignRecords()));
  cbSign->setCurrentIndex(cbSign->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TFormMain::cbSignClick() {
  if (!UserSetForm) return;
  TBoardChoice choice;
  // No entry chosen, or one that stands for no sign: the working board stays as it is.
  if (!ChooseBoard(UserSetForm->SignRecords(), cbSign->currentIndex(), cbSign->currentText(), &choice)) return;
  Settings.LastSignBoardName = cbSign->currentText();
  const QString path = AppDir + Folders.PlaylistFolder + "/" + choice.listName;
  if (!choice.listName.isEmpty() && QFileInfo(path).isFile()) {
    QFile f(path);
    if (!platform::OpenStoredFile(f) || f.size() == 0) return;  // nothing else changes
    f.close();
    SkipSaveQuestion = 1;
    BNewClick();
    const bool opened = OpenScheduleFile(path);
    if (opened) {
      Settings.ScheduleFilePath = path;
      PanelSchName->setText(UiText("PanelName6") + " (" + QFileInfo(path).fileName() + ")");
    }
    ScheduleSaved = opened ? 1 : 0;
  }
  PreviewStopIndex = 0;
  Settings.ModuleHeight = choice.moduleHeight;
  Settings.ModuleWidth = choice.moduleWidth;
  LayOutBoardView();
  FormResize();
  FillLinkSettings();
}

// ---------------------------------------------------------------------------------------------
// Settings the other areas work with.

void TFormMain::FillLinkSettings() {
  TLinkSettings& l = link_->settings;
  l.ComKind = Settings.ComKind;
  l.PortUse1 = Settings.PortUse1;
  l.BaudRate1 = Settings.BaudRate1;
  l.DTR1 = Settings.DTR1;
  l.RTS1 = Settings.RTS1;
  l.RS485 = Settings.RS485;
  l.IPAddress = Settings.IPAddress;
  l.IPPort = Settings.IPPort;
  l.DDNS = Settings.DDNS ? 1 : 0;
  l.ServerPort = Settings.ServerPort;
  l.UDPIPAddress = Settings.UDPIPAddress;
  l.Main_SRC_PORT = Settings.Main_SRC_PORT;
  l.Main_DSP_PORT = Settings.Main_DSP_PORT;
  l.KelmAddress = Settings.KelmAddress;
  l.MultiComm = Settings.MultiComm;
  l.ReceiveAuto = Settings.ReceiveAuto;
  l.ProtocolKind = Settings.ProtocolKind;
  l.CrcCheck = Settings.CrcCheck;
  l.FlagReplyPacket = Settings.FlagReplyPacket;
  l.FlagDlePacket = Settings.FlagDlePacket;
  l.FlagPacketLogView = Settings.FlagPacketLogView;
  l.ImageComp = Settings.ImageComp;
  l.ImageSendingBlockCount = Settings.ImageSendingBlockCount;
  l.ReplyPacket0_DelayTime = Settings.ReplyPacket0_DelayTime;
  l.ReplyPacket1_DelayTime = Settings.ReplyPacket1_DelayTime;
  l.SvrCommOpenDly = Settings.SvrCommOpenDly;
  l.SvrCommErrMsg = Settings.SvrCommErrMsg;
  l.ShowKelmProtoclTest = Settings.ShowKelmProtoclTest != 0;
  l.LinkMode = MenuSetup.LinkMode;
  l.ShowAddress = MenuSetup.ShowAddress != 0;
  l.memoryWriteFolder = AppDir + Folders.MemoryWriteFolder;
  l.kelmFolder = AppDir + Folders.KelmFolder;
  l.retryRunFile = RetryFilePath();
  FillBoardParamSettings();
}

void TFormMain::TakeLinkSettings() {
  const TLinkSettings& l = link_->settings;
  Settings.ComKind = static_cast<quint8>(l.ComKind);
  Settings.PortUse1 = l.PortUse1;
  Settings.BaudRate1 = static_cast<qint8>(l.BaudRate1);
  Settings.DTR1 = static_cast<qint8>(l.DTR1);
  Settings.RTS1 = static_cast<qint8>(l.RTS1);
  Settings.RS485 = l.RS485;
  Settings.IPAddress = l.IPAddress;
  Settings.IPPort = l.IPPort;
  Settings.DDNS = l.DDNS != 0;
  Settings.ServerPort = l.ServerPort;
  Settings.UDPIPAddress = l.UDPIPAddress;
  Settings.Main_SRC_PORT = l.Main_SRC_PORT;
  Settings.Main_DSP_PORT = l.Main_DSP_PORT;
  Settings.KelmAddress = l.KelmAddress;
  Settings.MultiComm = l.MultiComm;
}

void TFormMain::FillSignListSettings() {
  TSignListSettings& s = SignListSettings;
  s.LinkMode = MenuSetup.LinkMode;
  s.MultiComm = Settings.MultiComm;
  s.MultiAddrStartNo = Settings.MultiAddrStartNo;
  s.ShowControler = Settings.ShowControler;
  s.MainSrcPort = Settings.Main_SRC_PORT;
  s.SignFilePath = Settings.SignFilePath;
  s.LastSignBoardName = Settings.LastSignBoardName;
  s.ProgramType = Settings.ProgramType;
  s.KelmAddress = Settings.KelmAddress;
  s.KelmAddressItems.clear();
  for (int i = 0; i < cbKELMAddress->count(); ++i) s.KelmAddressItems << cbKELMAddress->itemText(i);
}

void TFormMain::TakeSignListSettings() {
  const TSignListSettings& s = SignListSettings;
  Settings.SignFilePath = s.SignFilePath;
  Settings.LastSignBoardName = s.LastSignBoardName;
  Settings.ProgramType = s.ProgramType;
  Settings.KelmAddress = s.KelmAddress;
}

void TFormMain::FillUploadSettings() {
  TUploadSettings& u = UploadSettings;
  const QString app = QDir::cleanPath(AppDir);
  u.folders.program = app;
  u.folders.image = AppDir + Folders.ImageFolder;
  u.folders.video = AppDir + Folders.VideoFolder;
  u.folders.playlist = AppDir + Folders.PlaylistFolder;
  u.folders.sys = AppDir + Folders.SysFolder;
  u.folders.backup = AppDir + Folders.BackupFolder;
  u.folders.write = AppDir + Folders.MemoryWriteFolder;
  u.folders.read = AppDir + Folders.MemoryReadFolder;
  u.ModuleWidth = Settings.ModuleWidth;
  u.ModuleHeight = Settings.ModuleHeight;
  u.ProgramType = Settings.ProgramType;
  u.FlagRedGrnReverse = Settings.FlagRedGrnReverse;
  u.ChangeColor = Settings.ChangeColor;
  u.FlagViewSchTime = Settings.FlagViewSchTime;
  u.UseSD = Settings.UseSD;
  u.ShowFormServerCtl = Settings.ShowFormServerCtl;
  u.SvrMsgMaxCnt = Settings.SvrMsgMaxCnt;
  u.PacketKind = Settings.PacketKind;
  u.BGImageFileName2 = Display.TimeSet.BGImageFileName2;
  u.BGImageFileName32 = Display.TimeSet.BGImageFileName32;
  u.FlagSendFileSize = Settings.FlagSendFileSize;
  u.SvrCommRepeat = Settings.SvrCommRepeat;
  u.LanDelayTime = Settings.LanDelayTime;
  u.FlagVersionCheck = Settings.FlagVersionCheck;
  u.MessageDirection = Settings.MessageDirection;
  u.ProgramVersionParts = VersionParts;
  for (size_t s = 0; s < u.InfoSets.size(); ++s) {
    const TInfoSet& from = Display.TimeSet.InfoSets[s];
    TInfoDisplaySet& to = u.InfoSets[s];
    to.AnalogOn = from.Analog;
    to.AnalogX = from.AnalogXPos;
    to.AnalogY = from.AnalogYPos;
    to.BackgroundFile = s == 1 ? Display.TimeSet.BGImageFileName2 : s == 2 ? Display.TimeSet.BGImageFileName32 : QString();
    for (size_t l = 0; l < to.Lines.size(); ++l) {
      const TInfoLine& line = from.Lines[l];
      TInfoDisplaySet::TLine& out = to.Lines[l];
      out.LineOn = line.Enabled ? 1 : 0;
      out.LineFont = line.Font;
      out.LineX = line.XPos;
      out.LineY = line.YPos;
      out.SlotCount = 0;
      for (size_t f = 0; f < out.SlotCode.size(); ++f) {
        out.SlotCode[f] = line.Fields[f].Code;
        out.SlotColor[f] = line.Fields[f].Color;
        if (line.Fields[f].Code != 0) ++out.SlotCount;
      }
    }
  }
  u.AnalogFileName = Display.TimeSet.AnalogFileName;
  u.SignFilePath = Settings.SignFilePath;
  u.DefaultScheduleName = DefaultScheduleName;
  u.ReceiveKind = Settings.ReceiveKind;
  u.SvrMsgChkTime = Settings.SvrMsgChkTime;
  u.SvrCommReset = Settings.SvrCommReset;
  u.FlagChangeServerData = Settings.FlagChangeServerData;
}

void TFormMain::TakeUploadSettings() {
  // A drive's board size and brightness come back through TakeBoardParamSettings.
  Settings.UseSD = UploadSettings.UseSD;
}

// ---------------------------------------------------------------------------------------------
// The sign list window.

void TFormMain::CreateSignListWindow() {
  if (UserSetForm) return;
  FillSignListSettings();
  UserSetForm = new TFormUserSet(*this, SignListSettings, GroupNameList, this);
  TakeSignListSettings();  // it settled which file it holds
  TSignListHooks& h = UserSetForm->hooks;
  h.signListChanged = [this] {
    TakeSignListSettings();
    cbSignDropDown();
  };
  h.saveGroupNames = [this] {
    for (int i = 0; i < static_cast<int>(GroupNames.size()); ++i) GroupNames[static_cast<size_t>(i)] = GroupNameList.value(i);
    SaveGroupNames();
  };
  h.kelmAddressChanged = [this](int address) {
    Settings.KelmAddress = address;
    cbKELMAddress->setCurrentIndex(address >= 0 && address < cbKELMAddress->count() ? address : -1);
    link_->settings.KelmAddress = address;
  };
  h.openLanSearch = [this] { OpenLanSearch(UserSetForm); };
  h.closing = [this] { SignListClosing(); };
  signListCommands_ = std::make_unique<TSignListCommands>(
      *this, *link_, *UserSetForm, SignListSettings, TSignCommandSettings{VersionParts, Settings.FlagVersionCheck});
  signListCommands_->Attach();
}

void TFormMain::SelectLastSignBoard() {
  // In sign-list mode the board chosen last is chosen again, without opening its schedule.
  if (Settings.MultiComm != 1) return;
  cbSignDropDown();
  const int last = cbSign->findText(Settings.LastSignBoardName, Qt::MatchExactly | Qt::MatchCaseSensitive);
  cbSign->setCurrentIndex(last >= 0 ? last : (cbSign->count() > 0 ? 0 : -1));
}

void TFormMain::SignListClosing() {
  TakeSignListSettings();
  cbSignDropDown();
  if (cbSign->currentIndex() < 0 && cbSign->count() > 0) cbSign->setCurrentIndex(0);
  cbSignClick();
}

void TFormMain::NSignMultiClick() {
  if (!UserSetForm) return;
  FillSignListSettings();
  FillLinkSettings();
  UserSetForm->PrepareToShow();  // the current file from Sys, or a saved one-sign list
  TakeSignListSettings();
  UserSetForm->BKELMNet->setVisible(MenuSetup.LinkMode != 0);
  RunDialog(*UserSetForm);
  TakeSignListSettings();
}

// ---------------------------------------------------------------------------------------------
// The LAN search window.

void TFormMain::OpenLanSearch(QWidget* owner) {
  lansearch::TLanSearchSettings s;
  s.DST_PORT = Settings.DSP_PORT;
  s.SRC_PORT = Settings.SRC_PORT;
  s.IPPort = Settings.IPPort;
  s.ReplyPacket0_DelayTime = Settings.ReplyPacket0_DelayTime;
  s.ReplyPacket1_DelayTime = Settings.ReplyPacket1_DelayTime;
  s.SvrCommOpenDly = Settings.SvrCommOpenDly;
  s.KelmAddress = Settings.KelmAddress;
  s.FlagReplyPacket = Settings.FlagReplyPacket;
  s.CrcCheck = Settings.CrcCheck;
  s.FlagDlePacket = Settings.FlagDlePacket;
  s.DirectIPCnt = Settings.DirectIPCnt;
  s.DirectIPIndex = Settings.DirectIPIndex;
  for (int i = 0; i < lansearch::kDirectIpSlots; ++i)
    s.DirectIPAddress[static_cast<size_t>(i)] = Display.DirectIPAddress[static_cast<size_t>(i)];
  s.BroadcastAddress = LanBroadcastAddress;

  FillLinkSettings();
  lansearch::TBoardLinkHostResolver resolver(*link_);
  TFormKELMNet window(*this, s, resolver, TKelmNetMainOptions{Settings.ShowKelmnetLogView}, owner ? owner : this);
  window.onAddBoards = [this](const TLanSearchAddition& addition) { return AddFoundBoards(addition); };
  window.saveDirectIpHistory = [this, &s] {
    Settings.IPPort = s.IPPort;
    Settings.DirectIPIndex = s.DirectIPIndex;
    Settings.DirectIPCnt = s.DirectIPCnt;
    for (int i = 0; i < lansearch::kDirectIpSlots; ++i)
      Display.DirectIPAddress[static_cast<size_t>(i)] = s.DirectIPAddress[static_cast<size_t>(i)];
    SaveDisplaySettings(dkDirectIp);
  };
  window.closeBoardLink = [this] { CloseBoardLinks(); };
  KELMNetForm = &window;
  RunDialog(window);
  KELMNetForm = nullptr;
}

bool TFormMain::AddFoundBoards(const TLanSearchAddition& addition) {
  if (Settings.MultiComm == 1 && UserSetForm) {
    FillSignListSettings();
    UserSetForm->AddFoundBoards(addition);  // logs what it did
    TakeSignListSettings();
    cbSignDropDown();
    return true;
  }
  TSingleBoardLink single{Settings.ComKind, Settings.IPAddress, Settings.IPPort, Settings.UDPIPAddress};
  ApplyFoundBoardToSingleLink(addition.chosen, ComPortForm != nullptr, &single);
  Settings.ComKind = static_cast<quint8>(single.comKind);
  Settings.IPAddress = single.ipAddress;
  Settings.IPPort = single.ipPort;
  Settings.UDPIPAddress = single.udpIpAddress;
  FillLinkSettings();
  if (ComPortForm) ComPortForm->FormCreate();  // the open link settings window shows the new address
  WriteLog("", "KELMNet : " + (single.comKind == ckUdp ? single.udpIpAddress : single.ipAddress + ":" + QString::number(single.ipPort)));
  return true;
}

void TFormMain::mmLANSettingClick() { OpenLanSearch(this); }

// ---------------------------------------------------------------------------------------------
// Windows the menus open.

int TFormMain::RunDialog(QDialog& dialog) { return RunDialogHook ? RunDialogHook(dialog) : dialog.exec(); }

void TFormMain::ReportMissingWindow(const char* windowClass, const char* captionKey) {
  QString caption = UiText(captionKey).trimmed();
  if (caption.isEmpty()) caption = QString::fromLatin1(windowClass);
  WriteLog("", AppText(*this, "AppWindowNotAvailable").arg(caption) + " (" + QString::fromLatin1(windowClass) + ")", clRed);
}

void TFormMain::ReportMissingCommand(const QString& itemName) {
  QString caption;
  if (QAction* action = MenuItem(itemName)) caption = action->text().trimmed();
  else if (auto* w = findChild<QWidget*>(itemName)) caption = w->toolTip().trimmed();
  if (caption.isEmpty()) caption = itemName;
  WriteLog("", AppText(*this, "AppCommandNotAvailable").arg(caption) + " (" + itemName + ")", clRed);
}

void TFormMain::NPortClick() {
  FillLinkSettings();
  TFormComPortHooks hooks;
  for (int i = 0; i < cbKELMAddress->count(); ++i) hooks.kelmAddressEntries << cbKELMAddress->itemText(i);
  hooks.selectKelmAddress = [this](int address) {
    Settings.KelmAddress = address;
    cbKELMAddress->setCurrentIndex(address >= 0 && address < cbKELMAddress->count() ? address : -1);
  };
  hooks.openLanSearch = [this](QWidget* owner) { OpenLanSearch(owner); };
  hooks.linkSettingsWindow = &ComPortForm;
  {
    TFormComPort window(*this, *link_, hooks, this);
    RunDialog(window);
  }
  TakeLinkSettings();
  cbSign->setVisible(Settings.MultiComm == 1);
}

// Each of these opens its window once its area is part of the program; the step after it closes
// is named beside it.
void TFormMain::NFormSetClick() { ReportMissingWindow("TFormMessageInfo", "MenuFormSet"); }
void TFormMain::NGolfDataClick() { ReportMissingWindow("TFormMessageInfo", "MenuServerData"); }
void TFormMain::NMeasureClick() { ReportMissingWindow("TFormMessageInfo", "MenuMeasure"); }  // then SaveDisplaySettings(2)
void TFormMain::BtnInforClick() { ReportMissingWindow("TFormTimeSet", "MenuBoardTime"); }  // then SaveDisplaySettings(1)
void TFormMain::NEntClick() { ReportMissingWindow("TFormEntSet", "MenuEnt"); }  // then SaveDisplaySettings(3)
void TFormMain::NProtocolClick() { ReportMissingWindow("TFormProtocol", "MenuProtocol"); }  // then SaveDisplaySettings(0)
void TFormMain::sbProtocolV5Click() { NProtocolClick(); }
void TFormMain::BitBtnKELMSetupClick() { ReportMissingWindow("TFormTotSetup", "BtnKELMSetup"); }
void TFormMain::mmKELMImageClick() { ReportMissingWindow("TFormKELMImage", "MenuKELMImage"); }
void TFormMain::mmFontClick() { ReportMissingWindow("TFormFont", "MenuFontSend"); }
void TFormMain::mmFirmwreUpdateClick() { ReportMissingWindow("TFormFirmware", "MenuKELMDownload"); }  // then raise()
void TFormMain::mmKELMFileListClick() { ReportMissingWindow("TFormKELMFileList", "MenuKELMFileList"); }

void TFormMain::BOpenClick() {
  schedule_->Run([](TScheduleWorkspace& w) { w.FileCommands.BOpenClick(); });
}

void TFormMain::BSaveAsClick() {
  schedule_->Run([](TScheduleWorkspace& w) { w.FileCommands.BSaveAsClick(); });
}

void TFormMain::ScheduleRowCommandClick() {
  // The list buttons and their menu items: one row command each.
  using TCommand = void (*)(TScheduleWorkspace&);
  static const QHash<QString, TCommand> commands = {
      {"sbAdd", [](TScheduleWorkspace& w) { w.Grid.BAddClick(); }},
      {"mmAdd", [](TScheduleWorkspace& w) { w.Grid.BAddClick(); }},
      {"sbDelete", [](TScheduleWorkspace& w) { w.Grid.BDeleteClick(); }},
      {"mmDelete", [](TScheduleWorkspace& w) { w.Grid.BDeleteClick(); }},
      {"sbUp", [](TScheduleWorkspace& w) { w.Grid.BUpClick(); }},
      {"mmUp", [](TScheduleWorkspace& w) { w.Grid.BUpClick(); }},
      {"sbDown", [](TScheduleWorkspace& w) { w.Grid.BDownClick(); }},
      {"mmDown", [](TScheduleWorkspace& w) { w.Grid.BDownClick(); }},
      {"sbDupe", [](TScheduleWorkspace& w) { w.Grid.BDupeClick(); }},
      {"mmCopy", [](TScheduleWorkspace& w) { w.Grid.BDupeClick(); }},
      {"sbModify", [](TScheduleWorkspace& w) { w.Modify.BModifyClick(); }},
      {"mmModify", [](TScheduleWorkspace& w) { w.Modify.BModifyClick(); }},
  };
  const QString name = sender() ? sender()->objectName() : QString();
  const TCommand command = commands.value(name, nullptr);
  if (!command) {
    ReportMissingCommand(name);
    return;
  }
  schedule_->Run(command);
}

// ---------------------------------------------------------------------------------------------
// The text editor.

render::TTextEditorSettings TFormMain::TextEditorSettings() {
  render::TTextEditorSettings s;
  s.ModuleWidth = Settings.ModuleWidth;
  s.ModuleHeight = Settings.ModuleHeight;
  s.ProgramType = Settings.ProgramType;
  s.FlagRedGrnReverse = Settings.FlagRedGrnReverse ? 1 : 0;
  s.ChangeColor = Settings.ChangeColor;
  s.LanguageName = Settings.LanguageName;
  s.PreviewTextZoom = MenuSetup.PreviewTextZoom;
  s.DivisionHeight = Settings.DivisionHeight;
  for (int i = 0; i < 6; ++i) {
    s.TextXPos[static_cast<size_t>(i)] = Settings.TextXPos[i];
    s.TextYPos[static_cast<size_t>(i)] = Settings.TextYPos[i];
  }
  s.MessageDirection = static_cast<quint8>(Settings.MessageDirection);
  s.AppDir = QDir::cleanPath(AppDir);
  s.ImageDir = AppDir + Folders.ImageFolder;
  s.VideoDir = AppDir + Folders.VideoFolder;
  s.SysDir = AppDir + Folders.SysFolder;
  // The board font slots: the file-name part of each setting, in the font folder.
  for (int i = 0; i < 3; ++i) {
    const QString name = platform::FileNamePart(Settings.FontFileNames[0][i]);
    s.FontSlots.FontFileNames[static_cast<size_t>(i)] =
        name.isEmpty() ? QString() : platform::FindPathNoCase(AppDir + Folders.FontFolder + "/" + name);
    s.FontSlots.FontKinds[static_cast<size_t>(i)] = Settings.FontIndex[i];
  }
  s.OpenImageEditor = [this](const QString& bitmap) { return StartImageEditor(bitmap); };
  s.ChooseOpenFile = TextEditorOpenFileHook;
  s.ChooseSaveFile = TextEditorSaveFileHook;
  return s;
}

void TFormMain::TextEditorClick() {
  const QString name = sender() ? sender()->objectName() : QString("mmQualityText");
  render::TTextItemCommandSettings s;
  s.Editor = TextEditorSettings();
  s.TextImageCommand = name == "BitBtnText" || name == "mmText";
  s.LimitSchCnt = Settings.LimitSchCnt;
  s.FormWidth = Settings.FormWidth;
  s.BackgroundEffectColumn = MenuSetup.BgEffect != 0;
  s.EffectNames = EffectNames.Names();
  s.DirectionNames = DirectionNames.Names();
  s.NoEffect = UiText("NoEffect");
  s.DefaultSpeedText = DefaultSpeedText;
  s.DefaultHoldText = DefaultHoldText;
  schedule_->RunTextItemCommand(s, [this](render::TFormText& editor) {
    TextEditorForm = &editor;
    if (TextEditorHook) TextEditorHook(editor);
  });
  TextEditorForm = nullptr;
}

TEditorResult TFormMain::RunTextEditor(const QString& path) {
  // A row whose file is gone is reported once, by the modify command; the editor would add a
  // message of its own.
  if (!QFileInfo::exists(platform::FindPathNoCase(path))) return {};
  const TEditorResult result =
      render::RunTextEditorOnFile(*this, TextEditorSettings(), path, this, [this](render::TFormText& editor) {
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

void TFormMain::PreviewClick() {
  SpeedButtonPreview->setChecked(false);
  ReportMissingCommand(sender() ? sender()->objectName() : QString("mmPreview"));
}

void TFormMain::mmMenuSetupClick() {
  TMenuSetupTarget target;
  target.block = &MenuSetup;
  target.multiComm = &Settings.MultiComm;
  target.comKind = &Settings.ComKind;
  target.filePath = Settings.LastMenuPathFile;
  target.confirmApply = [this] { return ConfirmSaveShowList(); };
  target.applyToMainWindow = [this] { ApplyStoredMenuSetup(); };
  TFormMenuSetup window(*this, target, this);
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
  TFormLog window(*this, context, this);
  LogForm = &window;
  RunDialog(window);
  LogForm = nullptr;
}

void TFormMain::NLogFileClick() { OpenLogWindow(); }
void TFormMain::NSchShowClick() { OpenLogWindow(); }

// ---------------------------------------------------------------------------------------------
// Programs beside the main program.

void TFormMain::BtnFrameClick() {
  const QString folder = AppDir;
  const QString program = platform::ProgramFile("Vantoric_Movie");
  if (Programs.start && Programs.start(program, folder, folder)) {
    WriteLog("", AppText(*this, "AppProgramStarted").arg(program));
    return;
  }
  WriteLog("", AppText(*this, "AppProgramNotStarted").arg(program), clRed);
  ShowNotice(*this, UiText("Message41"));
}

void TFormMain::BtnGrapicClick() {
  // A black board-size picture, 24 bits a pixel, to draw a new picture on.
  const QString templatePath = AppDir + Folders.SysFolder + "/Template.bmp";
  QFile::remove(templatePath);
  if (!WriteBlankBoardPicture(templatePath, Settings.ModuleWidth * 16, Settings.ModuleHeight * 16))
    WriteLog("", AppText(*this, "AppTemplateNotWritten").arg(templatePath), clRed);
  const QString pictureFolder = AppDir + Folders.ImageFolder;
  QDir().mkpath(pictureFolder);
  const QString picture = pictureFolder + "/NoTile.bmp";
  QFile::remove(picture);
  platform::CopyWholeFile(templatePath, picture);

  StartImageEditor(picture);
}

bool TFormMain::StartImageEditor(const QString& picture) {
  bool started = false;
  QString editor = Settings.ImageEditor.trimmed();
  if (editor.isEmpty()) {
    editor = AppText(*this, "AppImageEditorDefault");
    started = Programs.openDefault && Programs.openDefault(picture);
  } else {
    const QString program = ResolveProgram(editor);
    started = !program.isEmpty() && Programs.start && Programs.start(program, picture, QFileInfo(picture).absolutePath());
  }
  if (started) WriteLog("", AppText(*this, "AppProgramStarted").arg(editor) + " : " + picture);
  else WriteLog("", AppText(*this, "AppProgramNotStarted").arg(editor) + " : " + picture, clRed);
  return started;
}

void TFormMain::NReceiveTimeClick() {
  const QString text = UiText("Message02");
  TMessageBoxArgs box;
  box.message = "\r\n" + text + "\r\n";
  box.firstCaption = UiText("MessageButton01");
  box.secondCaption = UiText("MessageButton02");
  box.widthChars = static_cast<int>(text.size()) - 2;
  box.extraLines = 3;
  box.buttonCount = 2;
  if (ShowMessageBox(box) != mrYes) return;
  SaveSettings();
  const QString folder = AppDir;
  const QString program = platform::ProgramFile("KELMServerManager");
  if (!QFileInfo(program).isFile()) {
    WriteLog("", AppText(*this, "AppServerManagerMissing").arg(program), clRed);
    ShowNotice(*this, UiText("Message91"));
    return;
  }
  if (Programs.start && Programs.start(program, folder, folder)) {
    WriteLog("", AppText(*this, "AppProgramStarted").arg(program));
    if (TerminateHook) TerminateHook();  // the server manager takes over; no exit questions
    return;
  }
  WriteLog("", AppText(*this, "AppProgramNotStarted").arg(program), clRed);
  ShowNotice(*this, UiText("Message91"));
}

void TFormMain::sbServerClick() { NReceiveTimeClick(); }

void TFormMain::LogoImageMouseDown() { OpenWebAddress(Settings.HomePage.trimmed()); }

void TFormMain::Label2Click() {
  QAction* ent = MenuItem("NEnt");
  ent->setVisible(!ent->isVisible());
}

// ---------------------------------------------------------------------------------------------
// Schedule commands of this window.

void TFormMain::sbAddOpenClick() {
  const QString folder = AppDir + Folders.PlaylistFolder;
  QDir().mkpath(folder);
  QString path;
  if (AddListDialogHook) {
    path = AddListDialogHook();
  } else {
    QFileDialog dialog(this, "Open File", folder, "Playlist File (*.pla);;BG Playlist (*.bgp);;All files (*.*)");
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
  if (AppendScheduleFile(path)) ScheduleSaved = 0;
}

void TFormMain::BQSchduleClick() {
  // The advanced schedule editor is not part of this build yet: nothing is asked or closed.
  ReportMissingWindow("TFormEffect", "BtnQSchedule");
}

// ---------------------------------------------------------------------------------------------
// Information-display settings.

TDisplaySettingsFiles TFormMain::DisplaySettingsFiles() const { return {settingsPath_, AppDir + Folders.SysFolder}; }

void TFormMain::LoadDisplaySettings() {
  for (const TSideFileProblem& p : ::LoadDisplaySettings(DisplaySettingsFiles(), Display)) {
    const QString name = QDir::toNativeSeparators(p.path);
    WriteLog("", p.unreadable ? AppText(*this, "AppSideFileUnreadable").arg(name)
                              : AppText(*this, "AppSideFileShort").arg(name).arg(p.size).arg(p.expected),
             clRed);
  }
}

void TFormMain::SaveDisplaySettings(quint8 kind) {
  if (!::SaveDisplaySettings(DisplaySettingsFiles(), Display, kind))
    WriteLog("", AppText(*this, "AppSideFileNotSaved").arg(kind), clRed);
}
