#pragma once
// The main program's settings the file, font and firmware transfers read and write (names are
// the INI keys), and the folders they work in. Paths are absolute, as the settings reader made
// them (the stored name joined to its folder).
#include <QString>
#include <array>

struct TTransferSettings {
  // The background list window's rows: the background list (key BlockImageFileName), the reserve
  // list (sent with an advertising cycle) and the special list.
  QString BackgroundListPath;
  QString BlockAniFileName;
  QString InforImageFileName;
  int SendInforImage = 0;  // 1 while a list is being sent
  // Fonts (section Main): the kind of rows 1 to 3, each set's file per row, each row's Windows
  // face and whether the row uses it.
  std::array<int, 3> FontKinds{1, 5, 6};
  std::array<std::array<QString, 3>, 4> FontFileNames;
  std::array<std::array<QString, 3>, 4> FontNames;
  std::array<bool, 3> FontChecks{};
  // Firmware: the last image file chosen; the family word shown in captions.
  QString LastFirmwarePathFile;
  QString ShowControler = "KELM";
  // Folders (absolute, without a trailing separator).
  QString fontFolder;      // Sys/Font
  QString kelmFolder;      // KELM: files fetched from a controller
  QString firmwareFolder;  // Firmware
};
