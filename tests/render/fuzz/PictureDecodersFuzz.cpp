// libFuzzer target over the picture decoders: a picture the operator names can be any file. Every
// input goes to the PNG, BMP, JPEG and GIF decoders and to the look at a file's start each kind
// gets before its file is read; each must decode it or refuse it, within the bounds on pixels and
// work. The input's last bit picks whether the GIF gives all its frames or the first one.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QString>

#include "render/PictureDecoding.h"
#include "render/PictureLoader.h"

namespace {

// Reads every pixel, so the sanitizers see a picture whose rows are not all there.
unsigned Touch(const QImage& image) {
  unsigned sum = 0;
  for (int y = 0; y < image.height(); ++y) sum += image.constScanLine(y)[image.bytesPerLine() - 1];
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QImage picture;
  QString error;
  unsigned sum = 0;
  if (render::DecodePng(bytes, picture, &error)) sum += Touch(picture);
  if (render::DecodeBmp(bytes, picture, &error)) sum += Touch(picture);
  if (render::DecodeJpeg(bytes, picture, &error)) sum += Touch(picture);
  std::vector<render::TGifFrame> frames;
  render::TGifWork work;
  const int maxFrames = size > 0 ? data[size - 1] & 1 : 0;
  if (render::DecodeGif(bytes, frames, &error, maxFrames, &work))
    for (const render::TGifFrame& frame : frames) sum += Touch(frame.image);
  if (work.pixelsComposed > render::MaxGifComposedPixels) __builtin_trap();

  // The start of the file as the loader reads it first, the rest read on demand.
  using render::picture::TPictureKind;
  const QByteArray head = bytes.left(4096);
  const render::picture::TReadAt readAt = [&bytes](qint64 offset, char* out, qint64 count) -> qint64 {
    if (offset < 0 || offset > bytes.size()) return -1;
    const qint64 got = std::min<qint64>(count, bytes.size() - offset);
    std::memcpy(out, bytes.constData() + offset, size_t(got));
    return got;
  };
  for (const TPictureKind kind : {TPictureKind::Jpeg, TPictureKind::Png, TPictureKind::Bmp, TPictureKind::Gif})
    render::picture::PictureHeadAllowed(kind, head, bytes.size(), readAt, &error);
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
