/*
 * Builds the movie file in one pass: the header goes out first, then each stored picture is
 * loaded, converted to the board's pixel format and appended, and a final Commit puts the file in
 * place. One TFrameFormat supplies the size and depth for loading, converting and the header, so
 * the three must keep using the same values.
 */
#include "movie/MovieFrameFile.h"


#include "movie/FramePictures.h"
#include "platform/WholeFileWriter.h"
#include "render/BoardFileHeader.h"
#include "render/BoardPixelBuffer.h"

namespace movie {

QByteArray ConvertFramePixels(const QImage& source, const TFrameFormat& format) {
  const int depth = format.colorDepth;
  const bool fullColour = depth != 2 && depth != 3 && depth != 8;
  render::TPixelOptions options;
  options.swapRedGreen = format.swapRedGreen && depth == 2;
  if (!fullColour || source.isNull() || (format.darkRed == 0 && format.darkGreen == 0 && format.darkBlue == 0))
    return render::EncodeBoardFrame(source, 0, 0, format.PixelWidth(), format.PixelHeight(), depth, options);
  // The converter keeps a dark threshold per channel; channels at or below theirs go dark first.
  QImage picture = source.convertToFormat(QImage::Format_RGB888);
  const int dark[3] = {format.darkRed, format.darkGreen, format.darkBlue};
  for (int y = 0; y < picture.height(); ++y) {
    uchar* p = picture.scanLine(y);
    // The bound is width * 3 rather than the line length, which may include padding. The bytes run
    // red, green, blue, so i % 3 picks the threshold: with thresholds 20, 20, 0 the pixel (20, 21,
    // 5) becomes (0, 21, 5).
    for (int i = 0; i < picture.width() * 3; ++i)
      if (p[i] <= dark[i % 3]) p[i] = 0;
  }
  return render::EncodeBoardFrame(picture, 0, 0, format.PixelWidth(), format.PixelHeight(), depth, options);
}

QByteArray FrameFileHeader(int frameCount, const TFrameFormat& format) {
  return render::TBoardFileHeader::ForFrames(frameCount, format.PixelWidth(), format.PixelHeight(), format.colorDepth)
      .Serialize();
}

TWriteResult WriteFrameFile(const QString& frameFolder, int frameCount, const QString& outputFile,
                            const TFrameFormat& format, const TWriteCallbacks& callbacks, const TFrameMemory* memory) {
  auto progress = [&](int percent) {
    if (callbacks.progress) callbacks.progress(percent);
  };
  const int w = format.PixelWidth(), h = format.PixelHeight();
  // Picture 0 is tried before the writer is opened, so an empty capture ends here without touching
  // the output.
  if (frameCount <= 0 || LoadFramePicture(frameFolder, 0, w, h, memory).isNull()) return TWriteResult::NoFrames;
  // The header stores the count in 16 bits; more pictures than that are not written.
  if (frameCount > 0xFFFF) frameCount = 0xFFFF;
  platform::TWholeFileWriter file(outputFile);
  if (!file.Open() || !file.Write(FrameFileHeader(frameCount, format))) return TWriteResult::WriteFailed;
  for (int i = 0; i < frameCount; ++i) {
    if (callbacks.cancelled && callbacks.cancelled()) return TWriteResult::Cancelled;
    const QImage picture = LoadFramePicture(frameFolder, i, w, h, memory);
    if (picture.isNull()) return TWriteResult::PictureMissing;
    const QByteArray frame = ConvertFramePixels(picture, format);
    if (!file.Write(frame)) return TWriteResult::WriteFailed;
    // Dividing by frameCount + 1 keeps the last step for the end: three frames report 25, 50 and
    // 75, and the call after the loop reports 100.
    progress(static_cast<int>((i + 1) * 100.0 / (frameCount + 1)));
  }
  progress(static_cast<int>((frameCount * 100.0 + 100.0) / (frameCount + 1)));
  return file.Commit() ? TWriteResult::Written : TWriteResult::WriteFailed;
}

}  // namespace movie
