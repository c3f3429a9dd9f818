#pragma once
// The programs the main window starts beside itself: the movie converter, the picture editor on a
// blank board-size picture, the server manager, and the home page in the desktop's browser.
#include <QString>
#include <functional>

// How programs are started; tests replace both to record what would have run.
struct TProgramRunner {
  // program (a path), one parameter (empty: none), working folder; false when it did not start.
  std::function<bool(const QString& program, const QString& parameter, const QString& folder)> start;
  // A file or web address with the desktop's default application.
  std::function<bool(const QString& pathOrUrl)> openDefault;
};
TProgramRunner SystemProgramRunner();

// True for an http or https address with a host: the only home page the logo opens, so that a
// setting cannot make the click run a program or open a local file.
bool IsWebAddress(const QString& text);

// A black picture of width x height pixels, 24 bits a pixel, written as a BMP file.
bool WriteBlankBoardPicture(const QString& path, int width, int height);

// A program named by a setting: a path as it stands, a bare name looked up on the search path.
// Empty when it is not found.
QString ResolveProgram(const QString& command);
