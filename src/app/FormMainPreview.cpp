// The main window's board image: the module grid and the item preview of the selected row.
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QStatusBar>

#include "app/FormMain.h"
#include "app/MainItemPreviewHost.h"
#include "app/MainSchedule.h"
#include "app/StringGrid.h"
#include "platform/FileNames.h"
#include "preview/BoardImage.h"
#include "upload/UnattendedSending.h"

void TFormMain::BuildStatusBar() {
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName("StatusBar");
  for (int i = 0; i < 2; ++i) {
    StatusPanels[i] = new QLabel(StatusBar);
    StatusPanels[i]->setObjectName(QString("StatusPanel%1").arg(i));
    StatusBar->addWidget(StatusPanels[i], i);
  }
  setStatusBar(StatusBar);
  StatusBar->hide();
}

void TFormMain::ShowBoardImage() {
  ImageLattice->setGeometry(0, 0, PanelBoard->width(), PanelBoard->height());
  ImageLattice->setPixmap(QPixmap::fromImage(BoardImage));
  ImageLattice->show();
}

void TFormMain::DrawBoardGrid() {
  BoardImage = preview::BoardGridImage(PanelBoard->width(), PanelBoard->height(), MenuSetup.PreviewContentsZoom);
  ShowBoardImage();
}

void TFormMain::FillItemPreviewSettings() {
  preview::TItemPreviewSettings& s = previewSettings_;
  s.ModuleWidth = Settings.Board.ModuleWidth;
  s.ModuleHeight = Settings.Board.ModuleHeight;
  s.ProgramType = Settings.Board.ProgramType;
  s.FlagRedGrnReverse = Settings.Board.FlagRedGrnReverse;
  s.ChangeColor = Settings.Board.ChangeColor;
  s.Zoom = MenuSetup.PreviewContentsZoom;
  s.BackgroundLayer = Settings.Schedule.BackgroundColumn;
  s.FormWidth = Settings.Schedule.FormWidth;
  s.ShowFormServerCtl = Settings.Upload.ShowFormServerCtl;
  s.MultiComm = Settings.Link.MultiComm;
  s.MessageDirection = Settings.Board.MessageDirection;
  s.BackgroundListPath = Settings.Schedule.BackgroundListPath;
  s.ImageFolder = AppDir + Folders.ImageFolder;
  s.VideoFolder = AppDir + Folders.VideoFolder;
  s.SysFolder = AppDir + Folders.SysFolder;
  s.FontSlots = BoardFontSlots();
  s.InfoFields = InfoFieldSettings();
}

render::TInfoFieldSettings TFormMain::InfoFieldSettings() const {
  render::TInfoFieldSettings f;
  f.FontCheck1 = Settings.Transfer.FontCheck[0] ? 1 : 0;
  f.FontCheck2 = Settings.Transfer.FontCheck[1] ? 1 : 0;
  f.FontName11 = Settings.Transfer.FontNames[0][0];
  f.FontName12 = Settings.Transfer.FontNames[0][1];
  f.LanguageName = Settings.LanguageName;
  f.DDayYear = Settings.DDayYear;
  f.DDayMonth = Settings.DDayMonth;
  f.DDayDay = Settings.DDayDay;
  return f;
}

bool TFormMain::DrawItemOnBoardImage(int row) {
  // The server data reader is the unattended sending's, made with the sign list by FormCreate.
  if (!bench_.Unattended()) return false;
  FillItemPreviewSettings();
  if (!itemPreview_) {
    previewHost_ = std::make_unique<TMainItemPreviewHost>(*this);
    TScheduleWorkspace& w = bench_.Schedule();
    itemPreview_ = std::make_unique<preview::TItemPreview>(preview::TItemPreviewContext{
        Services(), *previewHost_, bench_.Target, previewSettings_, KindNames.Names(), w.Schedule, w.Grid.Capacity(), Display,
        bench_.Unattended()->Loader()});
  }
  const bool drawn = itemPreview_->DrawItemOnBoardImage(row, BoardImage);
  ShowBoardImage();
  return drawn;
}
