#pragma once
// The captured frame pictures: 24-bit bitmaps 00000.bmp, 00001.bmp, ... of the board's pixel size
// in the frame folder (Sys/Temp), numbered without gaps in capture order. Stored while a capture
// runs, reviewed and pruned by the operator, and read back by the movie file writer (unless
// still held in memory).
#include <QImage>
#include <QString>

#include <map>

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

// Where the picture files of a discarded capture wait for the next capture of the folder to
// write over them: the folder's name + ".spare/", beside it.
QString SparePictureFolder(const QString& folder);

// Gives up the folder's pictures as DeleteFolderTree does (the folder is gone), but keeps their
// files aside in the spare folder, so that the next capture reuses them in place of making and
// freeing a file for every frame. What the spare folder held before goes.
void DiscardFramePictures(const QString& folder);

// At the start of a capture into the empty folder: the files of the discarded capture come back
// in one step, the spare folder taking the folder's place, so that the capture writes over them
// in place of moving each back. Only a spare folder that holds our pictures 00000.bmp, 00001.bmp,
// ... without a gap and nothing else is taken. The number of pictures that came back; 0 when
// none did (the folder is left as it was). They are files to write over, not frames: the capture
// writes over them from number 0 on, and SettleFramePictures gives back those past its last
// frame when it ends.
int ReuseSparePictures(const QString& folder);

// Moves the pictures numbered from count to reused - 1 (the reused files the capture did not
// write over) back to the spare folder; one that cannot move is deleted, so that only the
// capture's own frames are counted.
void SettleFramePictures(const QString& folder, int count, int reused);

// Removes the folder and its spare folder with everything in them (the program's end).
void DeleteFramePictures(const QString& folder);

// The frames of a capture still held in memory, each beside the picture file it was stored in,
// so that the movie file writer and the review need not read them back: a frame is taken from
// here while its file is the one that was written (the same file however renumbered; a file
// replaced or changed since is read again). Up to a budget of bytes; frames past it are read
// back from their files.
class TFrameMemory {
 public:
  explicit TFrameMemory(qint64 budgetBytes = qint64(256) << 20) : budget_(budgetBytes) {}
  void Keep(const QString& path, const QImage& frame);
  void Forget(const QString& path);
  // The frame kept for the file at path, while it is that file; null otherwise.
  QImage Find(const QString& path) const;
  void Clear();

 private:
  struct TKey {
    quint64 device, inode;
    qint64 size, modifiedSeconds, modifiedNanoseconds;
    bool operator<(const TKey& o) const;
  };
  static bool KeyOf(const QString& path, TKey& key);

  std::map<TKey, QImage> frames_;
  qint64 bytes_ = 0;
  qint64 budget_;
};

// A 24-bit frame as the bytes of its picture file: the bitmap the image writer makes of it (rows
// from the bottom, blue first, each padded to four bytes), without the writer's plugin lookups
// for every frame of a capture.
QByteArray FramePictureBytes(const QImage& rgb888);

// Saves a frame as picture number n (24 bits a pixel), plainly: the frame folder is a working
// store, and the movie file made from it at the end is what is written whole. A spare picture of
// that number is taken back and written over. False when it could not be written (no part of it
// is left). With memory, the frame is kept there too.
bool StoreFramePicture(const QString& folder, int number, const QImage& frame, TFrameMemory* memory = nullptr);

// Loads picture n as a 24-bit image of the board's size (a picture of another size is scaled);
// a null image when the picture is missing or unreadable. With memory, a frame kept for the
// picture's file is taken in place of reading it.
QImage LoadFramePicture(const QString& folder, int number, int boardWidth, int boardHeight,
                        const TFrameMemory* memory = nullptr);

}  // namespace movie
