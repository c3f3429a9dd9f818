#pragma once
// Room for the texts of Qt's own file dialog. Qt sizes its list's columns for English samples
// ("128.88 GB", "10/29/81 02:02PM") and its side bar narrow, which cuts the Korean column headers
// and even the English "Computer" of the side bar. The dialog is widened to its texts as it shows.
class QFileDialog;

// Widens dialog's list columns to their headers, its side bar to its entries and the window by
// what they took (within the screen); nothing is narrowed.
void GiveFileDialogRoom(QFileDialog& dialog);

// From now on every file dialog the program shows gets that room as it shows, whoever opens it
// (the platform's static dialogs too). Once per program; later calls do nothing.
void GiveFileDialogsRoom();
