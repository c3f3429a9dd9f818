#pragma once
// The transfers' section of the main settings (names are the INI keys): the reserve and special
// lists of the background list window, the board fonts and the last firmware image. The main
// settings hold it and the transfers are given it by reference, so a window, a command and the
// automatic transfer read and write the same values.
//
// The background list the window sends (key BlockImageFileName) is the schedule section's
// BackgroundListPath, and the family word of the captions (ShowControler) the sign list
// section's: the transfers read both through their upload context.
//
// Stored paths are absolute, as the settings reader made them (the stored name joined to its
// folder); a window that shows or offers one takes its name in the folder (StoredFileIn).
#include <QString>
#include <array>

#include "platform/FileNames.h"

struct TTransferSettings {
  QString BlockAniFileName;    // the reserve list (sent with an advertising cycle)
  QString InforImageFileName;  // the special list
  int SendInforImage = 0;      // 1 or more limits the kind lists to kinds below 5 (read, never written)
  // Fonts: each set's file per row (FontFileName11 ... FontFileName43), each row's Windows face
  // (FontName11 ... FontName43) and whether the row uses it (FontCheck1 ... FontCheck3).
  std::array<std::array<QString, 3>, 4> FontFileNames;
  std::array<std::array<QString, 3>, 4> FontNames;
  std::array<bool, 3> FontCheck{};
  // FontIndex1 ... FontIndex6: the first three are the font kinds of rows 1 to 3.
  std::array<int, 6> FontIndex{1, 5, 6, 1, 5, 6};
  // Firmware: the last image file chosen.
  QString LastFirmwarePathFile;

  // Folders (absolute, without a trailing separator): set once with the program's folders.
  QString fontFolder;      // Sys/Font
  QString kelmFolder;      // KELM: files fetched from a controller
  QString firmwareFolder;  // Firmware
};

// The file a stored path names, in folder: the stored file-name part joined to it (the folder
// and a separator when the setting names no file).
inline QString StoredFileIn(const QString& folder, const QString& stored) {
  return folder + "/" + platform::FileNamePart(stored);
}
