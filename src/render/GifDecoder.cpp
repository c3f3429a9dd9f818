// GIF pictures and animations. Images are drawn onto a canvas of the GIF's size in turn, with
// their transparency and the disposal each one asks for; the canvas as it stands when an image
// asks for a delay (and after the last image) is a frame. Damaged data (a code the table does not
// hold yet, a colour the colour table does not have, a file cut inside a block) is refused, and so
// is a file that asks for more images or more composing than any animation needs: the work is
// counted before it is done.
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "lang/ProgramTexts.h"
#include "render/PictureDecoding.h"
#include "render/PictureLoader.h"

namespace render {
namespace {

using picture::Refuse;

constexpr int MaxCodes = 4096;  // 12-bit codes

struct TGifReader {
  const uchar* data;
  qint64 size;
  qint64 at = 0;
  bool Has(qint64 count) const { return count >= 0 && count <= size - at; }
  int Byte() { return data[at++]; }
  int U16() {
    const int v = qFromLittleEndian<quint16>(data + at);
    at += 2;
    return v;
  }
};

bool Cut(QString* error) { return Refuse(error, lang::TextInForce("RenderGifCut")); }

bool ReadColourTable(TGifReader& in, int count, std::vector<QRgb>& table, QString* error) {
  if (!in.Has(qint64(count) * 3)) return Cut(error);
  table.resize(size_t(count));
  for (int i = 0; i < count; ++i, in.at += 3) table[size_t(i)] = qRgb(in.data[in.at], in.data[in.at + 1], in.data[in.at + 2]);
  return true;
}

// The data sub-blocks that follow an image or an extension, joined (or skipped when out is null).
bool ReadSubBlocks(TGifReader& in, QByteArray* out, QString* error) {
  while (true) {
    if (!in.Has(1)) return Cut(error);
    const int length = in.Byte();
    if (length == 0) return true;
    if (!in.Has(length)) return Cut(error);
    if (out) out->append(reinterpret_cast<const char*>(in.data + in.at), length);
    in.at += length;
  }
}

// What the graphic control extension says of the image that follows it.
struct TGraphicControl {
  int disposal = 0;
  int delayMs = 0;
  int transparent = -1;
};

struct TImage {
  int left = 0, top = 0, width = 0, height = 0;
  bool interlaced = false;
  const std::vector<QRgb>* colours = nullptr;  // null: the GIF has no colour table at all
  int transparent = -1;
};

// The row of the image that the r-th decoded row is, in the four passes of an interlaced image.
int InterlacedRow(int r, int height) {
  const int pass1 = (height + 7) / 8, pass2 = (height + 3) / 8, pass3 = (height + 1) / 4;
  if (r < pass1) return r * 8;
  r -= pass1;
  if (r < pass2) return r * 8 + 4;
  r -= pass2;
  if (r < pass3) return r * 4 + 2;
  return (r - pass3) * 2 + 1;
}

// The composing a decode has done, against MaxGifComposedPixels.
bool TooMuchWork(const TGifWork& work, QString* error) {
  return Refuse(error, lang::TextInForce("RenderGifWork").arg(work.images).arg(MaxGifComposedPixels));
}

// The rows of the canvas an image draws on, as they were before it: what a "restore previous"
// disposal puts back. A row is saved as the image first draws on it, so an image that gives a few
// pixels over a large area costs a few rows, not the area. Saving a row and putting it back
// count as composed.
class TRowsBefore {
 public:
  explicit TRowsBefore(const QRect& area) : area_(area), saved_(size_t(area.height()), false) {}

  bool Save(const QImage& canvas, int y, TGifWork& work, QString* error) {
    const size_t row = size_t(y - area_.top());
    if (saved_[row]) return true;
    const qint64 passes = 2 * qint64(area_.width());
    if (passes > MaxGifComposedPixels - work.pixelsComposed) return TooMuchWork(work, error);
    work.pixelsComposed += passes;
    saved_[row] = true;
    rows_.push_back(y);
    const QRgb* from = reinterpret_cast<const QRgb*>(canvas.constScanLine(y)) + area_.left();
    pixels_.insert(pixels_.end(), from, from + area_.width());
    return true;
  }

  void PutBack(QImage& canvas) const {
    for (size_t i = 0; i < rows_.size(); ++i)
      std::copy_n(pixels_.data() + i * size_t(area_.width()), area_.width(),
                  reinterpret_cast<QRgb*>(canvas.scanLine(rows_[i])) + area_.left());
  }

 private:
  QRect area_;
  std::vector<bool> saved_;
  std::vector<int> rows_;
  std::vector<QRgb> pixels_;
};

// Writes the image's pixels onto the canvas as the LZW data gives them; pixels outside the canvas
// and beyond the image's size are dropped, pixels the data does not reach stay as they were. Each
// pixel the data gives counts as composed, on the canvas or not. With before, each row is saved
// there before it is first drawn on.
class TPixelSink {
 public:
  TPixelSink(const TImage& image, QImage& canvas, TGifWork& work, TRowsBefore* before)
      : image_(image), canvas_(canvas), total_(qint64(image.width) * image.height), work_(work), before_(before) {}

  bool Full() const { return count_ >= total_; }

  bool Put(int index, QString* error) {
    if (Full()) return true;
    if (work_.pixelsComposed >= MaxGifComposedPixels) return TooMuchWork(work_, error);
    ++work_.pixelsComposed;
    const qint64 k = count_++;
    if (index == image_.transparent) return true;
    if (image_.colours && index >= int(image_.colours->size()))
      return Refuse(error, lang::TextInForce("RenderGifColour").arg(index).arg(image_.colours->size()));
    const int r = int(k / image_.width);
    const int x = image_.left + int(k % image_.width);
    const int y = image_.top + (image_.interlaced ? InterlacedRow(r, image_.height) : r);
    if (x >= canvas_.width() || y >= canvas_.height()) return true;
    if (before_ && !before_->Save(canvas_, y, work_, error)) return false;
    const QRgb colour = image_.colours ? (*image_.colours)[size_t(index)] : qRgb(0, 0, 0);
    reinterpret_cast<QRgb*>(canvas_.scanLine(y))[x] = colour;
    return true;
  }

 private:
  const TImage& image_;
  QImage& canvas_;
  qint64 total_;
  TGifWork& work_;
  TRowsBefore* before_;
  qint64 count_ = 0;
};

bool DecodeLzw(const QByteArray& data, int minCodeSize, TPixelSink& sink, QString* error) {
  if (minCodeSize < 1 || minCodeSize > 11) return Refuse(error, lang::TextInForce("RenderGifCodeSize").arg(minCodeSize));
  const int clear = 1 << minCodeSize, endCode = clear + 1;
  std::array<quint16, MaxCodes> prefix{};
  std::array<quint8, MaxCodes> suffix{}, first{};
  std::array<quint8, MaxCodes> stack{};
  for (int c = 0; c < clear; ++c) suffix[size_t(c)] = first[size_t(c)] = quint8(c);
  int next = clear + 2, codeSize = minCodeSize + 1, previous = -1;
  const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
  const qint64 bits = qint64(data.size()) * 8;
  qint64 bit = 0;

  auto output = [&](int code) {
    int depth = 0;
    while (code >= clear) {
      stack[size_t(depth++)] = suffix[size_t(code)];
      code = prefix[size_t(code)];
    }
    stack[size_t(depth++)] = quint8(code);
    while (depth > 0)
      if (!sink.Put(stack[size_t(--depth)], error)) return false;
    return true;
  };

  while (!sink.Full() && bit + codeSize <= bits) {
    int code = 0;
    for (int i = 0; i < codeSize; ++i, ++bit) code |= ((bytes[bit / 8] >> (bit % 8)) & 1) << i;
    if (code == clear) {
      next = clear + 2, codeSize = minCodeSize + 1, previous = -1;
      continue;
    }
    if (code == endCode) break;
    if (code > next || (code == next && (previous < 0 || next >= MaxCodes)))
      return Refuse(error, lang::TextInForce("RenderGifCode").arg(code).arg(next - 1));
    if (previous >= 0 && next < MaxCodes) {
      prefix[size_t(next)] = quint16(previous);
      suffix[size_t(next)] = code < next ? first[size_t(code)] : first[size_t(previous)];
      first[size_t(next)] = first[size_t(previous)];
      ++next;
      if (next >= (1 << codeSize) && codeSize < 12) ++codeSize;
    }
    if (!output(code)) return false;
    previous = code;
  }
  return true;
}

class TGifDecoder {
 public:
  TGifDecoder(const QByteArray& bytes, std::vector<TGifFrame>& frames, int maxFrames, TGifWork& work)
      : in_{reinterpret_cast<const uchar*>(bytes.constData()), bytes.size()}, frames_(frames), maxFrames_(maxFrames), work_(work) {}

  bool Decode(QString* error) {
    if (!ReadScreen(error)) return false;
    while (!done_) {
      if (!in_.Has(1)) break;  // no trailer: the file ends after a whole block
      const int block = in_.Byte();
      if (block == 0x3B) break;
      bool ok = false;
      if (block == 0x21) {
        ok = ReadExtension(error);
      } else if (block == 0x2C) {
        ok = ReadImage(error);
      } else {
        // Bytes that are no block after the images end the file, as a trailer would.
        if (!canvas_.isNull()) break;
        return Refuse(error, lang::TextInForce("RenderGifBlock").arg(block, 2, 16, QLatin1Char('0')));
      }
      if (!ok) return false;
    }
    if (pending_ && !done_ && !AddFrame(0, error)) return false;
    if (frames_.empty()) return Refuse(error, lang::TextInForce("RenderGifNoImage"));
    return true;
  }

 private:
  bool ReadScreen(QString* error) {
    if (!in_.Has(13)) return Refuse(error, lang::TextInForce("RenderGifTooShort"));
    const QByteArray signature(reinterpret_cast<const char*>(in_.data), 6);
    if (signature != "GIF87a" && signature != "GIF89a") return Refuse(error, lang::TextInForce("RenderGifNotGif"));
    in_.at = 6;
    width_ = in_.U16(), height_ = in_.U16();
    const int packed = in_.Byte();
    in_.at += 2;  // background colour and aspect: the background is transparent
    if (packed & 0x80) {
      if (!ReadColourTable(in_, 2 << (packed & 7), global_, error)) return false;
      hasGlobal_ = true;
    }
    return true;
  }

  bool ReadExtension(QString* error) {
    if (!in_.Has(1)) return Cut(error);
    const int label = in_.Byte();
    if (label != 0xF9) return ReadSubBlocks(in_, nullptr, error);
    QByteArray body;
    if (!ReadSubBlocks(in_, &body, error)) return false;
    if (body.size() < 4) return true;  // too short to say anything
    const int packed = quint8(body[0]);
    control_.disposal = (packed >> 2) & 7;
    control_.delayMs = qFromLittleEndian<quint16>(body.constData() + 1) * 10;
    control_.transparent = (packed & 1) ? quint8(body[3]) : -1;
    return true;
  }

  // The canvas, made at the first image. A GIF whose screen has no size takes the size its first
  // image reaches.
  bool MakeCanvas(const TImage& image, QString* error) {
    if (width_ == 0 || height_ == 0) width_ = image.left + image.width, height_ = image.top + image.height;
    QString why;
    if (!picture::SizeAllowed(width_, height_, &why)) return Refuse(error, why);
    if (!Compose(qint64(width_) * height_, error)) return false;
    canvas_ = picture::FilledImage(width_, height_, QImage::Format_ARGB32, 0, error);
    return !canvas_.isNull();
  }

  // Counts pixels about to be composed; false, with nothing done, once the work would pass the bound.
  bool Compose(qint64 pixels, QString* error) {
    if (pixels > MaxGifComposedPixels - work_.pixelsComposed) return TooMuchWork(work_, error);
    work_.pixelsComposed += pixels;
    return true;
  }

  bool ReadImage(QString* error) {
    if (++work_.images > MaxGifFrames) return Refuse(error, lang::TextInForce("RenderGifImages").arg(MaxGifFrames));
    if (!in_.Has(9)) return Cut(error);
    TImage image;
    image.left = in_.U16(), image.top = in_.U16(), image.width = in_.U16(), image.height = in_.U16();
    const int packed = in_.Byte();
    image.interlaced = packed & 0x40;
    std::vector<QRgb> local;
    if ((packed & 0x80) && !ReadColourTable(in_, 2 << (packed & 7), local, error)) return false;
    image.colours = (packed & 0x80) ? &local : hasGlobal_ ? &global_ : nullptr;
    image.transparent = control_.transparent;
    if (!in_.Has(1)) return Cut(error);
    const int minCodeSize = in_.Byte();
    QByteArray data;
    if (!ReadSubBlocks(in_, &data, error)) return false;
    const TGraphicControl control = control_;
    control_ = TGraphicControl{};
    if (canvas_.isNull() && !MakeCanvas(image, error)) return false;
    if (image.width > 0 && image.height > 0) {
      const QRect area = QRect(image.left, image.top, image.width, image.height).intersected(canvas_.rect());
      // Clearing the image's part of the canvas afterwards costs the whole part, whatever the data
      // gives; putting it back costs the rows drawn on, counted as they are saved.
      if (control.disposal == 2 && !Compose(qint64(area.width()) * area.height(), error)) return false;
      std::optional<TRowsBefore> before;
      if (control.disposal == 3 && !area.isEmpty()) before.emplace(area);
      TPixelSink sink(image, canvas_, work_, before ? &*before : nullptr);
      if (!DecodeLzw(data, minCodeSize, sink, error)) return false;
      pending_ = true;
      if (control.delayMs > 0 && !AddFrame(control.delayMs, error)) return false;
      if (before) before->PutBack(canvas_);
      if (control.disposal == 2) Clear(area);
    }
    return true;
  }

  void Clear(const QRect& area) {
    if (area.isEmpty()) return;
    for (int y = area.top(); y <= area.bottom(); ++y)
      std::memset(reinterpret_cast<QRgb*>(canvas_.scanLine(y)) + area.left(), 0, size_t(area.width()) * sizeof(QRgb));  // transparent black
  }

  bool AddFrame(int delayMs, QString* error) {
    const qint64 pixels = qint64(frames_.size() + 1) * canvas_.width() * canvas_.height();
    if (pixels > MaxPicturePixels)
      return Refuse(error, lang::TextInForce("RenderGifPixels")
                               .arg(canvas_.width())
                               .arg(canvas_.height())
                               .arg(MaxPicturePixels));
    if (!Compose(qint64(canvas_.width()) * canvas_.height(), error)) return false;
    frames_.push_back({canvas_.copy(), delayMs});
    pending_ = false;
    done_ = maxFrames_ > 0 && static_cast<int>(frames_.size()) >= maxFrames_;
    return true;
  }

  TGifReader in_;
  std::vector<TGifFrame>& frames_;
  int maxFrames_;
  TGifWork& work_;
  int width_ = 0, height_ = 0;
  std::vector<QRgb> global_;
  bool hasGlobal_ = false;
  TGraphicControl control_;
  QImage canvas_;
  bool pending_ = false;  // images drawn since the last frame
  bool done_ = false;     // as many frames as asked for
};

}  // namespace

bool DecodeGif(const QByteArray& bytes, std::vector<TGifFrame>& frames, QString* error, int maxFrames, TGifWork* work) {
  frames.clear();
  TGifWork unasked;
  TGifWork& counted = work ? *work : unasked;
  counted = TGifWork{};
  TGifDecoder decoder(bytes, frames, std::max(maxFrames, 0), counted);
  if (decoder.Decode(error)) return true;
  frames.clear();
  return false;
}

}  // namespace render
