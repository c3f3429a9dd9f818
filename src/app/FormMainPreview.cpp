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

// Draws the board picture of the main window: either the empty module grid or the preview of one
// schedule row goes into the shared BoardImage, and ShowBoardImage then puts that on ImageLattice.
// The item preview is built for the first row drawn and kept for later ones. The status bar made
// here starts hidden.
void TFormMain::BuildStatusBar() {
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName("StatusBar");
  for (int i = 0; i < 2; ++i) {
    StatusPanels[i] = new QLabel(StatusBar);
    StatusPanels[i]->setObjectName(QString("StatusPanel%1").arg(i));
    // The index doubles as the stretch factor: panel 0 gets 0 and panel 1 gets 1, so the second
    // takes the spare width.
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

// Replaces the whole BoardImage at the panel's present size, so an item drawn before is gone.
void TFormMain::DrawBoardGrid() {
  BoardImage = preview::BoardGridImage(PanelBoard->width(), PanelBoard->height(), MenuSetup.PreviewContentsZoom);
  ShowBoardImage();
}

preview::TItemPreviewSettings TFormMain::ItemPreviewSettings() const {
  const TBoardGeometry& board = Settings.Board;
  // The values are matched by position: keep the order of the struct's fields, as two swapped
  // numbers would still compile.
  return {board.ModuleWidth,
          board.ModuleHeight,
          board.ProgramType,
          board.FlagRedGrnReverse,
          board.ChangeColor,
          MenuSetup.PreviewContentsZoom,
          Settings.Schedule.BackgroundColumn,
          Settings.Schedule.FormWidth,
          Settings.Upload.ShowFormServerCtl,
          Settings.Link.MultiComm,
          board.MessageDirection,
          Settings.Schedule.BackgroundListPath,
          InfoFieldSettings(),
          AppDir + Folders.ImageFolder,
          AppDir + Folders.VideoFolder,
          AppDir + Folders.SysFolder};
}

void TFormMain::FillItemPreviewSettings() {
  // The board fonts are found in the font folder; the rest refers to the settings.
  if (!previewSettings_) previewSettings_.emplace(ItemPreviewSettings());
  // Renewed on each call, while the object itself stays in place because itemPreview_ was built
  // from it.
  previewSettings_->FontSlots = BoardFontSlots();
}

render::TInfoFieldSettings TFormMain::InfoFieldSettings() const {
  const TTransferSettings& fonts = Settings.Transfer;
  return {fonts.FontCheck[0],  fonts.FontCheck[1], fonts.FontNames[0][0], fonts.FontNames[0][1],
          Settings.DDayYear, Settings.DDayMonth, Settings.DDayDay};
}

// Returns false with the picture untouched while there is no unattended sending; otherwise the
// result is that of the drawing.
bool TFormMain::DrawItemOnBoardImage(int row) {
  // The server data reader is the unattended sending's, made with the sign list by FormCreate.
  if (!bench_.Unattended()) return false;
  FillItemPreviewSettings();
  if (!itemPreview_) {
    // The host must exist first, since the context below dereferences it.
    previewHost_ = std::make_unique<TMainItemPreviewHost>(*this);
    TScheduleWorkspace& w = bench_.Schedule();
    itemPreview_ = std::make_unique<preview::TItemPreview>(preview::TItemPreviewContext{
        Services(), *previewHost_, bench_.Target, *previewSettings_, KindNames.Names(), w.Schedule, w.Grid.Capacity(), Display,
        bench_.Unattended()->Loader()});
  }
  const bool drawn = itemPreview_->DrawItemOnBoardImage(row, BoardImage);
  // Shown even when drawn is false.
  ShowBoardImage();
  return drawn;
}
