#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>

#include "RenderFixtures.h"
#include "render/PictureLoader.h"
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

class PictureLoaderTest : public TProgramFolderTest {};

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
