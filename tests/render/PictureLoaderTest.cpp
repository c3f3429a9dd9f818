#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtEndian>
#include <QImageWriter>

#include <png.h>

#include "PictureFixtures.h"
#include "RenderFixtures.h"
#include "render/PictureLoader.h"
#include "support/Faults.h"
#include "support/ProgramFolderTest.h"

using namespace render;

namespace {

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(100);
  EXPECT_TRUE(writer.write(image)) << format;
  return bytes;
}

QImage Sample() {
  QImage image(20, 10, QImage::Format_RGB32);
  image.fill(qRgb(200, 30, 30));
  for (int x = 10; x < 20; ++x)
    for (int y = 0; y < 10; ++y) image.setPixel(x, y, qRgb(20, 200, 40));
  return image;
}

bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) < 12 && std::abs(qGreen(a) - qGreen(b)) < 12 && std::abs(qBlue(a) - qBlue(b)) < 12;
}

class PictureLoaderTest : public TProgramFolderTest {
 protected:
  // Writes the file and loads it; on failure the picture is null and error says why.
  QImage Load(const QString& name, const QByteArray& bytes, QString* error = nullptr) {
    WriteFile(name, bytes);
    QImage picture;
    QString why;
    if (!LoadPicture(PathOf(name), picture, &why)) picture = QImage();
    if (error) *error = why;
    return picture;
  }
  std::vector<TGifFrame> Frames(const QByteArray& gif, QString* error = nullptr) {
    WriteFile("frames.gif", gif);
    std::vector<TGifFrame> frames;
    QString why;
    LoadGifFrames(PathOf("frames.gif"), frames, &why);
    if (error) *error = why;
    return frames;
  }
};

std::string Hex(QRgb c) { return QString::number(c & 0xFFFFFFFFu, 16).toStdString(); }

}  // namespace

TEST_F(PictureLoaderTest, DecodesEachKindByItsExtension) {
  for (const char* format : {"jpg", "png", "bmp"}) {
    WriteFile(QString("p.") + format, Encoded(Sample(), format));
    QImage picture;
    QString error;
    ASSERT_TRUE(LoadPicture(PathOf(QString("p.") + format), picture, &error)) << format << error.toStdString();
    EXPECT_EQ(picture.size(), QSize(20, 10)) << format;
    EXPECT_TRUE(Near(picture.pixel(2, 5), qRgb(200, 30, 30))) << format;
    EXPECT_TRUE(Near(picture.pixel(17, 5), qRgb(20, 200, 40))) << format;
  }
}

TEST_F(PictureLoaderTest, BrokenPicturesAreReported) {
  const QByteArray jpeg = Encoded(Sample(), "jpg");
  const QByteArray png = Encoded(Sample(), "png");
  struct Case {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"a.jpg", jpeg.left(20)}, {"b.jpg", "not a picture"}, {"c.png", png.left(30)},
      {"d.png", QByteArray(8, '\0')}, {"e.bmp", "BM"}, {"f.gif", "GIF89a"},
  };
  for (const Case& c : cases) {
    WriteFile(c.name, c.bytes);
    QImage picture(1, 1, QImage::Format_RGB32);
    QString error;
    EXPECT_FALSE(LoadPicture(PathOf(c.name), picture, &error)) << c.name;
    EXPECT_FALSE(error.isEmpty()) << c.name;
    EXPECT_EQ(picture.size(), QSize(1, 1)) << c.name;  // untouched
  }
  QImage picture;
  QString error;
  EXPECT_FALSE(LoadPicture(PathOf("absent.jpg"), picture, &error));
}

TEST_F(PictureLoaderTest, GifFramesAndTheirTimes) {
  WriteFile("a.gif", MakeGif(3, 10));
  std::vector<TGifFrame> frames;
  QString error;
  ASSERT_TRUE(LoadGifFrames(PathOf("a.gif"), frames, &error)) << error.toStdString();
  ASSERT_EQ(frames.size(), 3u);
  for (const TGifFrame& f : frames) {
    EXPECT_EQ(f.delayMs, 100);
    EXPECT_EQ(f.image.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
  }
}

// ---- PNG: 16-bit pictures ----

// A 16-bit picture whose samples differ in both bytes, so that a wrong reduction shows.
int Sample16(int x, int y, int c) { return ((x * 37 + y * 101 + c * 53) % 255) * 257 + ((x + y + c) % 2) * 64; }

TEST_F(PictureLoaderTest, Interlaced16BitPngGivesThePixelsOfThePlainOne) {
  for (const int colorType : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_RGB_ALPHA}) {
    SCOPED_TRACE(colorType);
    TPngSpec spec{.width = 13, .height = 11, .bitDepth = 16, .colorType = colorType, .sample = Sample16};
    const QImage plain = Load("plain.png", MakePng(spec));
    spec.interlaced = true;
    const QImage interlaced = Load("interlaced.png", MakePng(spec));
    ASSERT_EQ(plain.size(), QSize(13, 11));
    ASSERT_EQ(interlaced.size(), plain.size());
    for (int y = 0; y < plain.height(); ++y)
      for (int x = 0; x < plain.width(); ++x) {
        ASSERT_EQ(Hex(interlaced.pixel(x, y)), Hex(plain.pixel(x, y))) << x << "," << y;
        if (colorType == PNG_COLOR_TYPE_RGB) {  // the high byte, give or take the rounding
          ASSERT_LE(std::abs(qGreen(plain.pixel(x, y)) - Sample16(x, y, 1) / 256), 1) << x << "," << y;
        }
      }
  }
}

TEST_F(PictureLoaderTest, Untagged16BitPngIsTakenAsSrgbLikeAn8BitOne) {
  const struct {
    const char* name;
    int bitDepth;
    int gamma;
    bool srgb;
  } cases[] = {
      {"16-bit, untagged", 16, 0, false}, {"16-bit, sRGB", 16, 0, true}, {"16-bit, gamma 1/2.2", 16, 45455, false},
      {"8-bit, untagged", 8, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int level = c.bitDepth == 16 ? 0x8080 : 0x80;
    const QImage picture = Load("grey.png", MakePng({.width = 2, .height = 2, .bitDepth = c.bitDepth, .colorType = PNG_COLOR_TYPE_GRAY,
                                                    .sample = [&](int, int, int) { return level; }, .gamma = c.gamma, .srgb = c.srgb}));
    ASSERT_FALSE(picture.isNull());
    EXPECT_LE(std::abs(qRed(picture.pixel(1, 1)) - 128), 1) << Hex(picture.pixel(1, 1));
  }
  // A file that gives its gamma is still converted from it.
  const QImage linear = Load("linear.png", MakePng({.width = 1, .height = 1, .bitDepth = 16, .colorType = PNG_COLOR_TYPE_GRAY,
                                                  .sample = [](int, int, int) { return 0x8080; }, .gamma = 100000}));
  ASSERT_FALSE(linear.isNull());
  EXPECT_GT(qRed(linear.pixel(0, 0)), 170);
}

// ---- PNG: chunks that claim more than the file holds ----

namespace {

QByteArray Be32(quint32 v) {
  QByteArray b(4, '\0');
  qToBigEndian(v, b.data());
  return b;
}

// A chunk header claiming `length` bytes of `type`, then only `present` bytes of data.
QByteArray ChunkClaiming(const char* type, quint32 length, int present) {
  return Be32(length) + QByteArray(type, 4) + QByteArray(present, 'A');
}

// The chunk as the format frames it: length, type, data and the CRC of type and data.
QByteArray Chunk(const char* type, const QByteArray& data) {
  QByteArray body = QByteArray(type, 4) + data;
  quint32 crc = 0xFFFFFFFFu;
  for (const char byte : body) {
    crc ^= quint8(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return Be32(quint32(data.size())) + body + Be32(~crc);
}

}  // namespace

// The crasher pictures of libpng's own collection (contrib/testpngs/crashers), made here byte by
// byte: a valid signature and header, then one chunk whose length runs far past the end of the
// 57-byte file, for every chunk type the collection has. Each is refused as damaged, naming the
// file and the chunk, within a fraction of a second and before the decoder reserves what the
// chunk claims (such a file once held the loader for 8 to 10 s and about 1 GB). A PNG under
// another name is refused alike.
TEST_F(PictureLoaderTest, PngChunksThatRunPastTheEndAreRefusedBeforeDecoding) {
  const QByteArray onePixel = MakePng({});
  const QByteArray head = onePixel.left(33);  // signature and IHDR
  const QByteArray beforeEnd = onePixel.left(onePixel.size() - 12);  // all but IEND
  struct TCase {
    QString name;
    QByteArray bytes;
    QString chunk;
  };
  std::vector<TCase> cases;
  for (const char* type : {"bKGD", "cHRM", "eXIf", "gAMA", "hIST", "iCCP", "iTXt", "juNK", "juNk", "pCAL", "pHYs",
                           "sCAL", "sPLT", "sRGB", "sTER", "tEXt", "tIME", "zTXt", "IDAT", "PLTE"}) {
    cases.push_back({QString("huge_%1_chunk.png").arg(type), head + ChunkClaiming(type, 0x3FFFFFFF, 16), type});
    EXPECT_EQ(cases.back().bytes.size(), 57);
  }
  cases.push_back({"huge_IDAT.png", head + ChunkClaiming("IDAT", 0x00100000, 10), "IDAT"});
  cases.push_back({"past_limit.png", head + ChunkClaiming("tEXt", 0xFFFFFFF0, 16), "tEXt"});
  cases.push_back({"after_IDAT.png", beforeEnd + ChunkClaiming("zTXt", 0x3FFFFFFF, 4), "zTXt"});
  cases.push_back({"cut_IHDR.png", onePixel.left(20), "IHDR"});
  cases.push_back({"renamed.tif", head + ChunkClaiming("zTXt", 0x3FFFFFFF, 16), "zTXt"});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    WriteFile(c.name, c.bytes);
    QImage picture;
    QString error;
    bool loaded = true;
    QElapsedTimer clock;
    clock.start();
    const qint64 largest = LargestAllocationDuring([&] { loaded = LoadPicture(PathOf(c.name), picture, &error); });
    EXPECT_LT(clock.elapsed(), 1000) << "the refusal took its time";
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(error.contains(c.name)) << error.toStdString();
    EXPECT_TRUE(error.contains(c.chunk)) << error.toStdString();
    if (largest >= 0) {
      EXPECT_LT(largest, qint64(16) << 20) << "the decoder reserved what the chunk claims";
    }
  }
  // A chunk that ends exactly where the file ends is whole, under its name or another.
  EXPECT_EQ(Load("whole.png", onePixel).size(), QSize(1, 1));
  EXPECT_EQ(Load("whole.tif", onePixel).size(), QSize(1, 1));
}

// Chunks the file really holds are bounded too: a picture carrying 20 MB of text and profile
// data decodes without the decoder reserving them.
TEST_F(PictureLoaderTest, LargeChunksAPngHoldsDoNotBecomeLargeAllocations) {
  const QByteArray onePixel = MakePng({});
  const QByteArray filler(20 << 20, 'x');
  for (const char* type : {"tEXt", "zTXt", "iTXt", "iCCP", "juNk"}) {
    SCOPED_TRACE(type);
    const QByteArray bytes = onePixel.left(33) + Chunk(type, "key" + QByteArray(1, '\0') + filler) + onePixel.mid(33);
    QImage picture;
    QString error;
    bool decoded = false;
    const qint64 largest = LargestAllocationDuring([&] { decoded = DecodePng(bytes, picture, &error); });
    EXPECT_TRUE(decoded) << error.toStdString();
    EXPECT_EQ(picture.size(), QSize(1, 1));
    if (largest >= 0) {
      EXPECT_LT(largest, qint64(16) << 20);
    }
  }
}

// What libpng is left to read stays bounded as well: chunks a few kilobytes long that unpack to
// 64 MB (a compressed text, a colour profile, an international text), and thousands of small
// text chunks, in 8-bit and 16-bit pictures. Each picture is decoded or refused within a second,
// without the decoder reserving what the chunks unpack to.
TEST_F(PictureLoaderTest, ChunksThatUnpackLargeOrComeInThousandsStayBounded) {
  const QByteArray bomb = qCompress(QByteArray(64 << 20, '\0'), 9).mid(4);  // a zlib stream, without Qt's size
  ASSERT_LT(bomb.size(), 128 << 10);
  QByteArray manyTexts;
  for (int i = 0; i < 5000; ++i) manyTexts += Chunk("tEXt", "key" + QByteArray(1, '\0') + QByteArray::number(i));
  const QByteArray key = "key" + QByteArray(1, '\0');
  const struct {
    const char* what;
    QByteArray chunks;
  } cases[] = {
      {"zTXt bomb", Chunk("zTXt", key + QByteArray(1, '\0') + bomb)},
      {"iCCP bomb", Chunk("iCCP", key + QByteArray(1, '\0') + bomb)},
      {"iTXt bomb", Chunk("iTXt", key + QByteArray(1, '\1') + QByteArray(1, '\0') + QByteArray(1, '\0') + QByteArray(1, '\0') + bomb)},
      {"5000 text chunks", manyTexts},
  };
  for (const bool sixteen : {false, true}) {
    QImage source(2, 2, sixteen ? QImage::Format_RGBA64 : QImage::Format_RGB32);
    source.fill(Qt::red);
    QByteArray plain;
    QBuffer buffer(&plain);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(source.save(&buffer, "PNG"));
    ASSERT_EQ(quint8(plain[24]), sixteen ? 16 : 8);  // the IHDR's bit depth
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (sixteen ? ", 16-bit" : ", 8-bit"));
      const QByteArray bytes = plain.left(33) + c.chunks + plain.mid(33);
      QImage picture;
      QString error;
      bool decoded = false;
      QElapsedTimer clock;
      clock.start();
      const qint64 largest = LargestAllocationDuring([&] { decoded = DecodePng(bytes, picture, &error); });
      EXPECT_LT(clock.elapsed(), 1000);
      if (decoded) {
        EXPECT_EQ(picture.size(), QSize(2, 2));
      } else {
        EXPECT_FALSE(error.isEmpty());
      }
      if (largest >= 0) {
        EXPECT_LT(largest, qint64(16) << 20) << "the decoder reserved what the chunk unpacks to";
      }
    }
  }
}

// A chunk whose type is not four letters is no chunk: the walk ends there at once, however many
// such "chunks" would follow (a gigabyte of zeros behind the signature reads as 89 million empty
// ones), and says where.
TEST_F(PictureLoaderTest, AChunkOfNoTypeEndsTheChunkWalkAtOnce) {
  const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
  const QByteArray onePixel = MakePng({});
  const struct {
    const char* name;
    QByteArray bytes;
    const char* where;
  } cases[] = {
      {"the signature and zeros", signature + QByteArray(16 << 20, '\0'), "byte 8: its type (00 00 00 00)"},
      {"a digit in a type behind the header", onePixel.left(33) + Chunk("tEX1", "key") + onePixel.mid(33),
       "byte 33: its type (74 45 58 31)"},
      {"the bytes of another file behind the header", onePixel.left(33) + QByteArray("GIF89a and the rest"),
       "byte 33: its type (39 61 20 61)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QImage picture;
    QString error;
    EXPECT_FALSE(DecodePng(c.bytes, picture, &error));
    EXPECT_TRUE(error.contains(c.where)) << error.toStdString();
  }
  // The signature and zeros to the file-size bound: refused from the start of the file, unread.
  if (!MakeSparseFile(PathOf("zeros.png"), MaxPictureFileBytes)) GTEST_SKIP() << "no sparse files here";
  QFile file(PathOf("zeros.png"));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_EQ(file.write(signature), 8);
  file.close();
  const qint64 before = BytesReadSoFar();
  QImage picture;
  QString error;
  EXPECT_FALSE(LoadPicture(PathOf("zeros.png"), picture, &error));
  EXPECT_TRUE(error.contains("zeros.png")) << error.toStdString();
  EXPECT_TRUE(error.contains("byte 8")) << error.toStdString();
  if (before >= 0) EXPECT_LT(BytesReadSoFar() - before, qint64(1) << 20) << "the file was read";
  QFile::remove(PathOf("zeros.png"));
}

// A PNG cut inside its last chunk says so, whichever part of the chunk is missing.
TEST_F(PictureLoaderTest, APngCutInsideItsLastChunkSaysSo) {
  const QByteArray whole = MakePng({.width = 3, .height = 2});
  const qsizetype iend = whole.size() - 12;
  const struct {
    const char* name;
    QByteArray bytes;
    const char* said;
  } cases[] = {
      {"the end chunk cut by one byte", whole.chopped(1), "ends inside its last chunk, IEND: 11 of its 12 bytes"},
      {"the end chunk without its check value", whole.chopped(4), "ends inside its last chunk, IEND: 8 of its 12 bytes"},
      {"the end chunk's header cut", whole.chopped(6), "ends inside the header of its last chunk: 6 of its 8 bytes"},
      {"the data chunk's check value cut, no end chunk", whole.left(iend - 1), "ends inside its last chunk, IDAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"cut.png", "cut.tif"}) {
      QString error;
      EXPECT_TRUE(Load(name, c.bytes, &error).isNull());
      EXPECT_TRUE(error.contains(name)) << error.toStdString();
      EXPECT_TRUE(error.contains(c.said)) << error.toStdString();
    }
  }
  EXPECT_EQ(Load("whole.png", whole).size(), QSize(3, 2));
}

// ---- BMP: pixels the file does not give, and files cut short ----

const QRgb Blue = qRgb(0, 0, 255), Red = qRgb(255, 0, 0), Green = qRgb(0, 255, 0), Black = qRgb(0, 0, 0);

TEST_F(PictureLoaderTest, BmpPixelsTheFileDoesNotGiveAreBlack) {
  // Index 0 is blue and every index from 3 on white, so that a pixel left at index 0 or at
  // whatever the memory held would not pass for black.
  std::vector<QRgb> palette(256, qRgb(255, 255, 255));
  palette[0] = Blue, palette[1] = Red, palette[2] = Green;
  const struct {
    const char* name;
    int bits, coding;
    QByteArray data;
    std::vector<std::vector<QRgb>> expected;  // rows top first
  } cases[] = {
      // Two red, end of line; move one right; one green; end of the picture (the top row is never given).
      {"RLE8 with a move and an early end", 8, 1, QByteArray::fromHex("0201" "0000" "00020100" "0102" "0001"),
       {{Black, Black, Black, Black}, {Black, Green, Black, Black}, {Red, Red, Black, Black}}},
      // Three pixels 1, 2, 1, end of line; literal 2, 1, 2; the data ends without its end mark.
      {"RLE4 ending without its mark", 4, 2, QByteArray::fromHex("0312" "0000" "00032120"),
       {{Black, Black, Black, Black}, {Green, Red, Green, Black}, {Red, Green, Red, Black}}},
      {"RLE8 stopping at once", 8, 1, QByteArray::fromHex("0001"),
       {{Black, Black, Black, Black}, {Black, Black, Black, Black}, {Black, Black, Black, Black}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    const QImage picture = Load("rle.bmp", MakeBmp({.width = 4, .height = 3, .bits = c.bits, .coding = c.coding, .palette = palette, .pixels = c.data}), &error);
    ASSERT_FALSE(picture.isNull()) << error.toStdString();
    ASSERT_EQ(picture.size(), QSize(4, 3));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(Hex(picture.pixel(x, y)), Hex(c.expected[size_t(y)][size_t(x)])) << x << "," << y;
  }
}

TEST_F(PictureLoaderTest, BmpShorterThanItsHeaderSaysIsRefused) {
  const QByteArray plain = MakeBmp({.width = 3, .height = 2, .pixels = Bmp24Rows({{Red, Green, Blue}, {Blue, Green, Red}})});
  QByteArray sizeFixed = plain.left(plain.size() - 1);
  qToLittleEndian<quint32>(quint32(sizeFixed.size()), sizeFixed.data() + 2);  // the file size field agrees with the cut
  const QByteArray paletted = MakeBmp({.width = 2, .height = 1, .bits = 8, .palette = std::vector<QRgb>(200, Green), .pixels = QByteArray(4, '\1')});
  QByteArray rleCut = MakeBmp({.width = 4, .height = 1, .bits = 8, .coding = 1, .palette = {Red}, .pixels = QByteArray::fromHex("040000")});
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"cut by one byte", plain.left(plain.size() - 1)},
      {"cut by one byte, size field mended", sizeFixed},
      {"cut by a row", plain.left(plain.size() - 12)},
      {"cut in the palette", paletted.left(14 + 40 + 100)},
      {"cut inside the headers", plain.left(30)},
      {"run-length data cut inside a code", rleCut},
  };
  // The run-length case: its own size fields agree, but a code lacks its second byte.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    EXPECT_TRUE(Load("cut.bmp", c.bytes, &error).isNull());
    EXPECT_TRUE(error.contains("cut.bmp")) << error.toStdString();
  }
  EXPECT_FALSE(Load("whole.bmp", plain).isNull());
}

TEST_F(PictureLoaderTest, BmpKindsDecode) {
  // The same 2 x 2 picture (red, green / blue, black) in the layouts files use.
  const std::vector<std::vector<QRgb>> want = {{Red, Green}, {Blue, Black}};
  const std::vector<QRgb> palette = {Black, Red, Green, Blue};
  auto words = [](std::initializer_list<quint32> v, int bytes) {
    QByteArray out;
    for (quint32 w : v) {
      char b[4];
      qToLittleEndian<quint32>(w, b);
      out.append(b, bytes);
    }
    return out;
  };
  const struct {
    const char* name;
    TBmpSpec spec;
  } cases[] = {
      {"24-bit", {.width = 2, .height = 2, .pixels = Bmp24Rows(want)}},
      {"24-bit top down", {.width = 2, .height = -2, .pixels = Bmp24Rows({want[1], want[0]})}},
      {"OS/2 8-bit", {.width = 2, .height = 2, .bits = 8, .infoSize = 12, .palette = palette, .pixels = QByteArray::fromHex("03000000" "01020000")}},
      {"4-bit", {.width = 2, .height = 2, .bits = 4, .palette = palette, .pixels = QByteArray::fromHex("30000000" "12000000")}},
      {"2-bit", {.width = 2, .height = 2, .bits = 2, .palette = palette, .pixels = QByteArray::fromHex("C0000000" "60000000")}},
      {"16-bit 5-5-5", {.width = 2, .height = 2, .bits = 16, .pixels = words({0x001F, 0x0000, 0x7C00, 0x03E0}, 2)}},
      {"16-bit 5-6-5 masks", {.width = 2, .height = 2, .bits = 16, .coding = 3, .masks = {0xF800, 0x07E0, 0x001F, 0},
                              .pixels = words({0x001F, 0x0000, 0xF800, 0x07E0}, 2)}},
      {"32-bit, the top byte is no alpha", {.width = 2, .height = 2, .bits = 32, .pixels = words({0x7F0000FF, 0x7F000000, 0x80FF0000, 0xFF00FF00}, 4)}},
      {"32-bit masks in a long header", {.width = 2, .height = 2, .bits = 32, .coding = 3, .infoSize = 108, .masks = {0xFF, 0xFF00, 0xFF0000, 0},
                                         .pixels = words({0xFF0000, 0, 0xFF, 0xFF00}, 4)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    const QImage picture = Load("kind.bmp", MakeBmp(c.spec), &error);
    ASSERT_FALSE(picture.isNull()) << error.toStdString();
    ASSERT_EQ(picture.size(), QSize(2, 2));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) EXPECT_EQ(Hex(picture.pixel(x, y)), Hex(want[size_t(y)][size_t(x)])) << x << "," << y;
  }
}

// ---- One rule for transparency ----

TEST_F(PictureLoaderTest, TransparencyIsLaidOntoBlackInEveryFormat) {
  // Three pixels: red left fully transparent, red at half alpha, opaque green.
  const QByteArray png = MakePng({.width = 3, .height = 1, .colorType = PNG_COLOR_TYPE_RGB_ALPHA, .sample = [](int x, int, int c) {
                                    const int pixels[3][4] = {{255, 0, 0, 0}, {255, 0, 0, 128}, {0, 255, 0, 255}};
                                    return pixels[x][c];
                                  }});
  QByteArray argb;
  for (quint32 p : {0x00FF0000u, 0x80FF0000u, 0xFF00FF00u}) {
    char b[4];
    qToLittleEndian<quint32>(p, b);
    argb.append(b, 4);
  }
  const QByteArray bmp = MakeBmp({.width = 3, .height = 1, .bits = 32, .coding = 3, .infoSize = 124,
                                  .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, .pixels = argb});
  const QByteArray bmpAlphaFields = MakeBmp({.width = 3, .height = 1, .bits = 32, .coding = 6,
                                             .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, .pixels = argb});
  // GIF has no half alpha: its middle pixel is a transparent colour index too.
  const QByteArray gif = MakeGifFile(3, 1, {Red, Green, Blue}, {{.width = 3, .pixels = {0, 0, 1}, .control = true, .transparent = 0}});
  const struct {
    const char* name;
    QByteArray bytes;
    int middleRed;
  } cases[] = {{"a.png", png, 128}, {"b.bmp", bmp, 128}, {"c.bmp", bmpAlphaFields, 128}, {"d.gif", gif, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    const QImage picture = Load(c.name, c.bytes, &error);
    ASSERT_FALSE(picture.isNull()) << error.toStdString();
    EXPECT_EQ(Hex(picture.pixel(0, 0)), Hex(Black));
    EXPECT_LE(std::abs(qRed(picture.pixel(1, 0)) - c.middleRed), 1) << Hex(picture.pixel(1, 0));
    EXPECT_EQ(qGreen(picture.pixel(1, 0)), 0);
    EXPECT_EQ(Hex(picture.pixel(2, 0)), Hex(Green));
  }
}

TEST_F(PictureLoaderTest, GifCanvasNoImageCoversIsTransparent) {
  // A 4 x 1 screen; the only image covers its left half.
  const QByteArray gif = MakeGifFile(4, 1, {Red, Green}, {{.width = 2, .pixels = {0, 1}}});
  QString error;
  const std::vector<TGifFrame> frames = Frames(gif, &error);
  ASSERT_EQ(frames.size(), 1u) << error.toStdString();
  EXPECT_EQ(Hex(frames[0].image.pixel(0, 0)), Hex(Red));
  EXPECT_EQ(Hex(frames[0].image.pixel(1, 0)), Hex(Green));
  EXPECT_EQ(Hex(frames[0].image.pixel(2, 0)), "0");
  EXPECT_EQ(Hex(frames[0].image.pixel(3, 0)), "0");
  const QImage picture = Load("half.gif", gif);
  EXPECT_EQ(Hex(picture.pixel(3, 0)), Hex(Black));
}

TEST_F(PictureLoaderTest, GifImagesWithoutADelayBetweenThemMakeOneFrame) {
  // Images at x = 0 (no control block), 1 (delay 0), 2 (delay 10 cs), 3 (delay 20 cs).
  const QByteArray gif = MakeGifFile(4, 1, {Red, Green},
                                     {{.left = 0, .pixels = {0}},
                                      {.left = 1, .pixels = {1}, .control = true},
                                      {.left = 2, .pixels = {0}, .control = true, .delayCs = 10},
                                      {.left = 3, .pixels = {1}, .control = true, .delayCs = 20}});
  QString error;
  const std::vector<TGifFrame> frames = Frames(gif, &error);
  ASSERT_EQ(frames.size(), 2u) << error.toStdString();
  EXPECT_EQ(frames[0].delayMs, 100);
  EXPECT_EQ(frames[1].delayMs, 200);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(qAlpha(frames[0].image.pixel(x, 0)), 255) << x;
  EXPECT_EQ(qAlpha(frames[0].image.pixel(3, 0)), 0);
  EXPECT_EQ(Hex(frames[1].image.pixel(3, 0)), Hex(Green));
}

TEST_F(PictureLoaderTest, GifDisposalAndInterlacing) {
  // Frame 1 draws red over the left pixel and asks for it to be put back; frame 2 draws green
  // on the right one and asks for the background; frame 3 is an interlaced 2 x 8 image.
  std::vector<int> stripes;
  for (int y = 0; y < 8; ++y) stripes.insert(stripes.end(), {y % 3, y % 3});
  const QByteArray gif = MakeGifFile(2, 8, {Red, Green, Blue},
                                     {{.width = 2, .height = 8, .pixels = std::vector<int>(16, 2), .control = true, .delayCs = 5},
                                      {.pixels = {0}, .control = true, .delayCs = 5, .disposal = 3},
                                      {.left = 1, .pixels = {1}, .control = true, .delayCs = 5, .disposal = 2},
                                      {.width = 2, .height = 8, .pixels = stripes, .interlaced = true, .control = true, .delayCs = 5,
                                       .transparent = 2}});
  QString error;
  const std::vector<TGifFrame> frames = Frames(gif, &error);
  ASSERT_EQ(frames.size(), 4u) << error.toStdString();
  EXPECT_EQ(Hex(frames[1].image.pixel(0, 0)), Hex(Red));
  EXPECT_EQ(Hex(frames[2].image.pixel(0, 0)), Hex(Blue));  // put back
  EXPECT_EQ(Hex(frames[2].image.pixel(1, 0)), Hex(Green));
  const QRgb rows[3] = {Red, Green, Blue};
  EXPECT_EQ(Hex(frames[3].image.pixel(1, 0)), Hex(Red));
  EXPECT_EQ(Hex(frames[3].image.pixel(0, 2)), Hex(Blue));  // transparent over the blue below
  EXPECT_EQ(qAlpha(frames[3].image.pixel(1, 2)), 255);
  for (int y = 0; y < 8; y += 3) EXPECT_EQ(Hex(frames[3].image.pixel(0, y)), Hex(rows[0])) << y;
  for (int y = 1; y < 8; y += 3) EXPECT_EQ(Hex(frames[3].image.pixel(0, y)), Hex(rows[1])) << y;
}

TEST_F(PictureLoaderTest, GifCodesOfEveryWidthDecode) {
  // 256 colours of noise fill the 4096-entry table several times: cleared when full, and kept
  // full with 12-bit codes as some writers do.
  std::vector<QRgb> colours;
  for (int i = 0; i < 256; ++i) colours.push_back(qRgb(i, 255 - i, (i * 7) % 256));
  std::vector<int> noise;
  quint32 seed = 1;
  for (int i = 0; i < 128 * 128; ++i) {
    seed = seed * 1103515245u + 12345u;
    noise.push_back(int((seed >> 16) % 256) / ((i / 512) % 3 + 1));  // some stretches repeat more than others
  }
  for (const bool clearWhenFull : {true, false}) {
    SCOPED_TRACE(clearWhenFull ? "cleared" : "kept full");
    QString error;
    const std::vector<TGifFrame> frames =
        Frames(MakeGifFile(128, 128, colours, {{.width = 128, .height = 128, .pixels = noise, .clearWhenFull = clearWhenFull}}), &error);
    ASSERT_EQ(frames.size(), 1u) << error.toStdString();
    for (int i = 0; i < 128 * 128; ++i)
      ASSERT_EQ(Hex(frames[0].image.pixel(i % 128, i / 128)), Hex(colours[size_t(noise[size_t(i)])])) << i;
  }
}

TEST_F(PictureLoaderTest, InvalidGifsAreRefused) {
  const std::vector<QRgb> two = {Red, Green};
  // Code size 2: clear 4, end 5, the first free code 6.
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"a code the table does not hold yet", MakeGifFile(2, 1, two, {{.width = 2, .rawData = PackCodes({{4, 3}, {0, 3}, {7, 3}, {5, 3}})}})},
      {"a code right after a clear that is no colour", MakeGifFile(2, 1, two, {{.width = 2, .rawData = PackCodes({{4, 3}, {6, 3}, {5, 3}})}})},
      {"a colour beyond the colour table", MakeGifFile(2, 1, two, {{.width = 2, .pixels = {0, 3}}})},
      {"a colour beyond the local table", MakeGifFile(2, 1, {Red, Green, Blue, Black}, {{.width = 2, .pixels = {0, 2}, .local = two}})},
      {"a code size of 12", MakeGifFile(2, 1, two, {{.width = 2, .minCodeSize = 12, .rawData = PackCodes({{0, 13}})}})},
      {"cut inside the image data", MakeGifFile(16, 16, two, {{.width = 16, .height = 16, .pixels = std::vector<int>(256, 1)}}).chopped(4)},
      {"no image", QByteArray("GIF89a\1\0\1\0\0\0\0;", 14)},
      {"no GIF", "GIF88a and some"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    EXPECT_TRUE(Load("bad.gif", c.bytes, &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(Frames(c.bytes).empty());
  }
}

// ---- JPEG: damaged files, CMYK ----

// The middle of the first scan's data, on a byte that no stuffed 0xFF precedes.
qsizetype InsideFirstScan(const QByteArray& jpeg) {
  const qsizetype scan = JpegScanStart(jpeg);
  qsizetype end = scan;
  while (end + 1 < jpeg.size() && !(quint8(jpeg[end]) == 0xFF && quint8(jpeg[end + 1]) != 0 && (quint8(jpeg[end + 1]) & 0xF8) != 0xD0)) ++end;
  qsizetype at = (scan + end) / 2;
  while (at > scan && quint8(jpeg[at - 1]) == 0xFF) --at;
  return at;
}

std::array<int, 4> Noise(int x, int y) { return {(x * 53 + y * 17) % 256, (x * 7 + y * 91) % 256, (x * y) % 256, 0}; }

TEST_F(PictureLoaderTest, DamagedJpegIsRefused) {
  for (const bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    const QByteArray jpeg = MakeJpeg({.width = 64, .height = 64, .progressive = progressive, .pixel = Noise});
    const qsizetype scan = JpegScanStart(jpeg);
    ASSERT_GT(scan, 0);
    ASSERT_FALSE(Load("whole.jpg", jpeg).isNull());
    QByteArray marked = jpeg;
    marked.replace(InsideFirstScan(jpeg), 2, QByteArray("\xFF\xD9", 2));
    const struct {
      const char* name;
      QByteArray bytes;
    } cases[] = {{"cut in the first scan", jpeg.left(scan + (jpeg.size() - scan) / 4)},
                 {"cut before the end mark", jpeg.chopped(40)},
                 {"an end mark inside the data", marked}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      QString error;
      EXPECT_TRUE(Load("damaged.jpg", c.bytes, &error).isNull());
      EXPECT_TRUE(error.contains("damaged.jpg")) << error.toStdString();
    }
  }
}

TEST_F(PictureLoaderTest, CmykAndYcckJpegsBecomeRgb) {
  // Left half red, right half blue, a grey band in the middle; inks stored inverted, as Adobe does.
  auto inks = [](int x, int y) -> std::array<int, 4> {
    if (y >= 12 && y < 20) return {255, 255, 255, 127};  // half black ink
    return x < 16 ? std::array<int, 4>{255, 0, 0, 255} : std::array<int, 4>{0, 0, 255, 255};
  };
  for (const bool ycck : {false, true}) {
    SCOPED_TRACE(ycck ? "YCCK" : "CMYK");
    QString error;
    const QImage picture = Load("ink.jpg", MakeJpeg({.width = 32, .height = 32, .cmyk = true, .ycck = ycck, .pixel = inks}), &error);
    ASSERT_FALSE(picture.isNull()) << error.toStdString();
    EXPECT_TRUE(Near(picture.pixel(4, 4), Red)) << Hex(picture.pixel(4, 4));
    EXPECT_TRUE(Near(picture.pixel(27, 27), Blue)) << Hex(picture.pixel(27, 27));
    EXPECT_TRUE(Near(picture.pixel(6, 16), qRgb(127, 127, 127))) << Hex(picture.pixel(6, 16));
  }
}

// ---- Pictures past the size bound ----

TEST_F(PictureLoaderTest, PicturesPastTheSizeBoundAreRefusedBeforeDecoding) {
  // Each claims 9000 x 9000 pixels (81 million, past the bound) in a few bytes or kilobytes.
  const QByteArray small = MakeJpeg({.width = 16, .height = 16, .pixel = Noise});
  const QByteArray smallProgressive = MakeJpeg({.width = 16, .height = 16, .progressive = true, .pixel = Noise});
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"a.png", MakePng({.width = 9000, .height = 9000, .bitDepth = 1, .colorType = PNG_COLOR_TYPE_GRAY})},
      {"b.jpg", WithJpegSize(small, 9000, 9000)},
      {"c.jpg", WithJpegSize(smallProgressive, 9000, 9000)},
      {"d.jpg", WithJpegSize(smallProgressive, 65500, 65500)},
      {"e.bmp", MakeBmp({.width = 9000, .height = 9000, .bits = 8, .coding = 1, .palette = {Red}, .pixels = QByteArray::fromHex("0001")})},
      {"f.gif", MakeGifFile(9000, 9000, {Red, Green}, {{.pixels = {1}}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    EXPECT_TRUE(Load(c.name, c.bytes, &error).isNull());
    EXPECT_TRUE(error.contains(c.name)) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::number(MaxPicturePixels))) << error.toStdString();
  }
  // The largest board's picture, many times over, is read.
  const QImage large = Load("large.png", MakePng({.width = 3840 * 2, .height = 512 * 4, .bitDepth = 1, .colorType = PNG_COLOR_TYPE_GRAY}));
  EXPECT_EQ(large.size(), QSize(7680, 2048));
}

// A picture file larger than any picture the loader takes could be is refused by its size, before
// it is read: neither a picture nor a GIF's frames read it whole.
TEST_F(PictureLoaderTest, AFileLargerThanAnyPictureIsRefusedUnread) {
  const qint64 size = MaxPictureFileBytes + 1;
  for (const char* name : {"huge.png", "huge.bmp", "huge.gif"}) {
    SCOPED_TRACE(name);
    if (!MakeSparseFile(PathOf(name), size)) GTEST_SKIP() << "no sparse files here";
    const qint64 before = BytesReadSoFar();
    QImage picture;
    QString error;
    EXPECT_FALSE(LoadPicture(PathOf(name), picture, &error));
    EXPECT_TRUE(error.contains(name)) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::number(size))) << error.toStdString();
    std::vector<TGifFrame> frames;
    EXPECT_FALSE(LoadGifFrames(PathOf(name), frames, &error));
    EXPECT_TRUE(error.contains(QString::number(MaxPictureFileBytes))) << error.toStdString();
    if (before >= 0) EXPECT_LT(BytesReadSoFar() - before, qint64(1) << 20) << "the file was read";
    QFile::remove(PathOf(name));
  }
}

TEST_F(PictureLoaderTest, GifFramesTogetherAreBounded) {
  // 2000 x 2000 frames: 16 of them stay within the bound, the 17th passes it.
  auto animation = [](int count) {
    std::vector<TGifImageSpec> images;
    for (int i = 0; i < count; ++i) images.push_back({.left = i, .pixels = {i % 2}, .control = true, .delayCs = 10});
    return MakeGifFile(2000, 2000, {Red, Green}, images);
  };
  QString error;
  EXPECT_EQ(Frames(animation(16), &error).size(), 16u) << error.toStdString();
  EXPECT_TRUE(Frames(animation(17), &error).empty());
  EXPECT_TRUE(error.contains(QString::number(MaxPicturePixels))) << error.toStdString();
  // A single picture takes the first frame only.
  EXPECT_EQ(Load("first.gif", animation(17)).size(), QSize(2000, 2000));
}

TEST_F(PictureLoaderTest, AFifoOrFolderInAPicturesPlaceIsRefusedWithoutWaiting) {
  ASSERT_TRUE(MakeFifo(PathOf("pipe.png")));
  ASSERT_TRUE(QDir().mkpath(PathOf("folder.jpg")));
  TFifoRescue rescue({PathOf("pipe.png")});
  for (const char* name : {"pipe.png", "folder.jpg"}) {
    SCOPED_TRACE(name);
    QImage picture;
    QString error;
    EXPECT_FALSE(LoadPicture(PathOf(name), picture, &error));
    EXPECT_TRUE(error.contains(name)) << error.toStdString();
    std::vector<TGifFrame> frames;
    EXPECT_FALSE(LoadGifFrames(PathOf(name), frames, &error));
  }
  EXPECT_FALSE(rescue.Rescued()) << "the picture loader waited for a writer to the FIFO";
}

// ---- Work bounded: GIF images, JPEG scans ----

// A few kilobytes asking for a hundred or two thousand images over the whole of an 8192 x 8192
// screen, each giving one pixel. Put back after each, only the row drawn on is saved and put back
// and the picture is shown; cleared after each, the decode stops at its bound a few images in.
TEST_F(PictureLoaderTest, GifWorkStopsAtItsBound) {
  const qint64 screen = qint64(8192) * 8192;
  const struct {
    const char* name;
    int images, disposal;
  } cases[] = {{"100 put back", 100, 3}, {"2000 put back", 2000, 3}, {"2000 cleared", 2000, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray gif = ScreenWideImages(c.images, c.disposal);
    EXPECT_LT(gif.size(), 50 << 10);
    std::vector<TGifFrame> frames;
    QString error;
    TGifWork work;
    const bool shown = DecodeGif(gif, frames, &error, 0, &work);
    EXPECT_LE(work.pixelsComposed, MaxGifComposedPixels);
    if (c.disposal == 3) {
      ASSERT_TRUE(shown) << error.toStdString();
      EXPECT_EQ(frames.size(), 1u);
      EXPECT_EQ(work.images, c.images);
      // The canvas, the frame, and for each image its pixel and its row saved and put back.
      EXPECT_EQ(work.pixelsComposed, 2 * screen + c.images * (1 + 2 * 8192));
      EXPECT_EQ(frames[0].image.size(), QSize(8192, 8192));
      EXPECT_EQ(qAlpha(frames[0].image.pixel(0, 0)), 0) << "the pixel was not put back";
    } else {
      EXPECT_FALSE(shown);
      EXPECT_TRUE(error.contains(QString::number(MaxGifComposedPixels))) << error.toStdString();
      EXPECT_LT(work.images, 10) << "the walk went on past the bound";
      EXPECT_TRUE(Load("cleared.gif", gif, &error).isNull());
      EXPECT_TRUE(error.contains("cleared.gif")) << error.toStdString();
    }
  }
}

// What a decode counts: the canvas, each pixel drawn, each pass of a disposal, each frame; and
// every image, whether or not it ends a frame. The rows an interlaced image drew on are put back.
TEST_F(PictureLoaderTest, GifWorkCountsEveryImage) {
  const QByteArray animation = MakeGifFile(
      2, 2, {Red, Green},
      {{.width = 2, .height = 2, .pixels = {0, 1, 1, 0}, .control = true, .delayCs = 10},
       {.width = 2, .height = 2, .pixels = {1, 0, 0, 1}, .interlaced = true, .control = true, .delayCs = 10, .disposal = 3},
       {.pixels = {1}, .control = true, .delayCs = 10, .disposal = 2}});
  std::vector<TGifFrame> frames;
  QString error;
  TGifWork work;
  ASSERT_TRUE(DecodeGif(animation, frames, &error, 0, &work)) << error.toStdString();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(Hex(frames[1].image.pixel(0, 1)), Hex(Red));
  EXPECT_EQ(Hex(frames[2].image.pixel(1, 0)), Hex(Green));  // both rows as the first image left them
  EXPECT_EQ(Hex(frames[2].image.pixel(0, 1)), Hex(Green));
  EXPECT_EQ(Hex(frames[2].image.pixel(1, 1)), Hex(Red));
  EXPECT_EQ(work.images, 3);
  // Canvas 4; 4 drawn and a frame of 4; 4 saved, 4 drawn, 4 put back and a frame; 1 cleared, 1 drawn and a frame.
  EXPECT_EQ(work.pixelsComposed, 4 + 8 + 16 + 6);

  // Images without a delay make no frame of their own, yet each counts against the bound.
  std::vector<TGifImageSpec> dots(size_t(MaxGifFrames) + 1, TGifImageSpec{.pixels = {1}});
  EXPECT_FALSE(DecodeGif(MakeGifFile(1, 1, {Red, Green}, dots), frames, &error, 1, &work));
  EXPECT_TRUE(error.contains(QString::number(MaxGifFrames))) << error.toStdString();
  EXPECT_EQ(work.images, MaxGifFrames + 1);
  dots.pop_back();
  EXPECT_TRUE(DecodeGif(MakeGifFile(1, 1, {Red, Green}, dots), frames, &error, 1, &work)) << error.toStdString();
  EXPECT_EQ(frames.size(), 1u);
}

namespace {

// The scans of a JPEG: its start-of-scan segments, each followed by its coded data.
int ScansIn(const QByteArray& jpeg) {
  int scans = 0;
  qsizetype at = 2;
  while (at + 3 < jpeg.size() && quint8(jpeg[at]) == 0xFF && quint8(jpeg[at + 1]) != 0xD9) {
    const bool scan = quint8(jpeg[at + 1]) == 0xDA;
    at += 2 + ((quint8(jpeg[at + 2]) << 8) | quint8(jpeg[at + 3]));
    if (!scan) continue;
    ++scans;
    while (at + 1 < jpeg.size() && !(quint8(jpeg[at]) == 0xFF && quint8(jpeg[at + 1]) != 0 && (quint8(jpeg[at + 1]) & 0xF8) != 0xD0)) ++at;
  }
  return scans;
}

}  // namespace

// Progressive JPEGs of valid scans, each coefficient sent a bit plane at a time: 704 scans in grey
// and 2090 in colour, the most the format gives 8-bit samples. Past MaxJpegScans the decoder stops;
// a file at the bound is read.
TEST_F(PictureLoaderTest, JpegScansPastTheBoundAreRefused) {
  const struct {
    const char* name;
    bool grey;
    int scans;
  } cases[] = {
      {"704 scans, grey", true, 704},
      {"2090 scans, colour", false, 2090},
      {"one scan past the bound", true, MaxJpegScans + 1},
      {"at the bound", true, MaxJpegScans},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray jpeg = MakeJpeg({.width = 48, .height = 40, .pixel = Noise, .grey = c.grey, .scans = c.scans});
    ASSERT_EQ(ScansIn(jpeg), c.scans);
    QString error;
    const QImage picture = Load("scans.jpg", jpeg, &error);
    if (c.scans <= MaxJpegScans) {
      ASSERT_EQ(picture.size(), QSize(48, 40)) << error.toStdString();
      const int grey = Noise(9, 7)[0];
      EXPECT_TRUE(Near(picture.pixel(9, 7), qRgb(grey, grey, grey))) << Hex(picture.pixel(9, 7));
    } else {
      EXPECT_TRUE(picture.isNull());
      EXPECT_TRUE(error.contains("scans.jpg")) << error.toStdString();
      EXPECT_TRUE(error.contains(QString("more than %1 scans").arg(MaxJpegScans))) << error.toStdString();
    }
  }
}

// ---- The header first ----

namespace {

// A file of size bytes, zeros but for the given bytes at their offsets (sparse where it can be).
bool MakeFileWith(const QString& path, qint64 size, const std::vector<std::pair<qint64, QByteArray>>& parts) {
  if (!MakeSparseFile(path, size)) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
  for (const auto& [at, bytes] : parts)
    if (!file.seek(at) || file.write(bytes) != bytes.size()) return false;
  return true;
}

}  // namespace

// Files at the file-size bound whose headers claim 9000 x 9000 pixels (past the pixel bound) are
// refused from their start, without the rest being read: in every format, a JPEG whose frame
// header lies behind a megabyte of metadata and a GIF whose screen takes its first image's size.
TEST_F(PictureLoaderTest, APictureItsHeaderRefusesIsRefusedBeforeTheRestIsRead) {
  const QByteArray small = MakeJpeg({.width = 16, .height = 16, .pixel = Noise});
  std::vector<std::pair<qint64, QByteArray>> metadata = {{0, QByteArray("\xFF\xD8", 2)}};
  constexpr int kSegments = 20;
  for (int i = 0; i < kSegments; ++i) metadata.push_back({2 + qint64(i) * 65537, QByteArray("\xFF\xE1\xFF\xFF", 4)});
  metadata.push_back({2 + qint64(kSegments) * 65537, WithJpegSize(small, 9000, 9000).mid(2)});
  const QByteArray ihdr = Be32(9000) + Be32(9000) + QByteArray::fromHex("0800000000");
  const struct {
    const char* name;
    std::vector<std::pair<qint64, QByteArray>> parts;
  } cases[] = {
      {"huge.png", {{0, MakePng({}).left(8) + Chunk("IHDR", ihdr)}}},
      {"huge.jpg", {{0, WithJpegSize(small, 9000, 9000)}}},
      {"metadata.jpg", metadata},
      {"huge.bmp", {{0, MakeBmp({.width = 9000, .height = -9000})}}},
      {"huge.gif", {{0, MakeGifFile(9000, 9000, {Red, Green}, {{.pixels = {1}}}).chopped(1)}}},
      {"sizeless.gif", {{0, MakeGifFile(0, 0, {Red, Green}, {{.width = 9000, .height = 9000, .rawData = PackCodes({{4, 3}, {1, 3}, {5, 3}})}}).chopped(1)}}},
      {"huge.ppm", {{0, QByteArray("P6\n9000 9000\n255\n")}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!MakeFileWith(PathOf(c.name), MaxPictureFileBytes, c.parts)) GTEST_SKIP() << "no sparse files here";
    const qint64 before = BytesReadSoFar();
    QImage picture;
    QString error;
    EXPECT_FALSE(LoadPicture(PathOf(c.name), picture, &error));
    EXPECT_TRUE(error.contains(c.name)) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::number(MaxPicturePixels))) << error.toStdString();
    if (QString(c.name).endsWith(".gif")) {
      std::vector<TGifFrame> frames;
      EXPECT_FALSE(LoadGifFrames(PathOf(c.name), frames, &error));
      EXPECT_TRUE(error.contains(QString::number(MaxPicturePixels))) << error.toStdString();
    }
    if (before >= 0) EXPECT_LT(BytesReadSoFar() - before, qint64(1) << 20) << "the file was read";
    QFile::remove(PathOf(c.name));
  }
}
