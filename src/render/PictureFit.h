#pragma once
// How a picture fits a board: the size it gets in the board's frame, shared by the board file set
// compile, the main window's item preview and the previews of pictures.
namespace render {

// The size a picture of w x h pixels gets on a board of W x H modules: it keeps its size (in a
// board-size frame) when it fits or when it goes into a background list; a larger one is scaled
// to the board width with its proportions, at least one and at most three board heights (a
// height less than one board height and a module is taken as one board height).
struct TBoardPictureFit {
  bool stretch = false;
  int width = 0, height = 0;
};
TBoardPictureFit FitPictureToBoard(int w, int h, int moduleWidth, int moduleHeight, bool backgroundList);

}  // namespace render
