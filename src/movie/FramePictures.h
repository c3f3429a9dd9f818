#pragma once
// The captured frame pictures: 24-bit bitmaps 00000.bmp, 00001.bmp, ... of the board's pixel size
// in the frame folder (Sys/Temp), numbered without gaps in capture order. Stored while a capture
// runs, reviewed and pruned by the operator, and read back by the movie file writer.
#include <QImage>
#include <QString>

namespace movie {

// folder + the number in five digits + ".bmp".
QString FramePictureName(const QString& folder, int number);

// The number of ".bmp" entries (any letter case) in the folder; 0 for an empty or " " name.
int CountFramePictures(const QString& folder);

// Gives the pictures the numbers 0, 1, 2, ... in ascending name order, closing the gaps that
// deleted pictures leave. Name order keeps the capture order on every file system.
void RenumberFramePictures(const QString& folder);

// Removes the folder with everything in it; nothing for an empty or " " name.
void DeleteFolderTree(const QString& folder);

// Saves a frame as picture number n (24 bits a pixel); false when it could not be written.
bool StoreFramePicture(const QString& folder, int number, const QImage& frame);

// Loads picture n as a 24-bit image of the board's size (a picture of another size is scaled);
// a null image when the picture is missing or unreadable.
QImage LoadFramePicture(const QString& folder, int number, int boardWidth, int boardHeight);

}  // namespace movie
