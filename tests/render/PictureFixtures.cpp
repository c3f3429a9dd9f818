/*
 * Builds small PNG, JPEG, BMP and GIF files in memory, so that tests can ask for exact formats and
 * odd features without picture files on disk. PNG and JPEG pixels come from a function in the spec
 * and go through libpng and libjpeg, while BMP and GIF files are put together byte by byte with
 * shared little-endian helpers. For a GIF the pixels are put in row order, LZW coded into pairs of
 * code and width, packed into bits and cut into sub-blocks. The PNG and JPEG builders return an
 * empty array when the encoding cannot be done.
 */
#include "PictureFixtures.h"

#include <QtEndian>

#include <cstdio>
#include <map>

#include <jpeglib.h>
#include <png.h>

// ---- PNG ----

namespace {

// libpng hands over the file piece by piece; the io pointer is the QByteArray given to
// png_set_write_fn, which must live until the writing ends.
void PngCollect(png_structp png, png_bytep data, size_t length) {
  static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

// Does nothing, but has to exist: given no flush function, libpng falls back to its own, which
// treats the io pointer as a FILE.
void PngFlush(png_structp) {}

int Channels(int colorType) { return colorType == 0 ? 1 : colorType == 4 ? 2 : colorType == 2 ? 3 : 4; }

}  // namespace

QByteArray MakePng(const TPngSpec& spec) {
  QByteArray out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, so a spec it refuses ends in an empty array.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, PngCollect, PngFlush);
  png_set_IHDR(png, info, png_uint_32(spec.width), png_uint_32(spec.height), spec.bitDepth, spec.colorType,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // The value is the gamma times 100000, so 45455 stands for 1 / 2.2. This and the sRGB chunk must
  // be set before png_write_info, which writes them out.
  if (spec.gamma > 0) png_set_gAMA_fixed(png, info, spec.gamma);
  if (spec.srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_write_info(png, info);
  const int channels = Channels(spec.colorType);
  // Rounded up to whole bytes: 9 grey pixels of 1 bit take (9 + 7) / 8 = 2 bytes.
  const size_t rowBytes = (size_t(spec.width) * channels * spec.bitDepth + 7) / 8;
  std::vector<png_byte> pixels(rowBytes * size_t(spec.height), 0);
  std::vector<png_bytep> rows(size_t(spec.height));
  for (int y = 0; y < spec.height; ++y) {
    png_bytep row = rows[size_t(y)] = pixels.data() + size_t(y) * rowBytes;
    if (spec.bitDepth < 8) continue;  // low depths stay zero
    for (int x = 0; x < spec.width; ++x)
      for (int c = 0; c < channels; ++c) {
        const int v = spec.sample(x, y, c);
        const size_t at = (size_t(x) * channels + c) * (spec.bitDepth / 8);
        // PNG stores 16-bit samples with the high byte first.
        if (spec.bitDepth == 16) row[at] = png_byte(v >> 8), row[at + 1] = png_byte(v);
        else row[at] = png_byte(v);
      }
  }
  png_set_interlace_handling(png);
  // Runs all seven passes itself when the picture is interlaced, reading the rows again in each,
  // so the whole picture has to stay in memory.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// ---- JPEG ----

namespace {

// A progression of `count` scans: the DC coefficients (of every component in one scan), then each
// AC coefficient of each component alone, each sent first at a reduced precision and refined a
// bit at a time; the bits are spread so that the scans come to count.
std::vector<jpeg_scan_info> ScanScript(int components, int count) {
  constexpr int kMostPlanes = 11;  // the encoder sends at most Al 10 for 8-bit samples
  // One unit for the DC coefficients and one for each of the 63 AC coefficients of each component:
  // 190 for three components.
  const int units = 1 + components * 63;
  std::vector<jpeg_scan_info> script;
  // Each unit needs at least one scan and has at most eleven bit planes, so three components allow
  // 190 to 2090 scans. Outside that range the script stays empty.
  if (count < units || count > units * kMostPlanes) return script;
  for (int unit = 0; unit < units; ++unit) {
    // Spreads the count evenly, the first units taking the remainder. With 190 units and a count
    // of 400, the first 20 units get 3 planes and the other 170 get 2: 60 + 340 = 400.
    const int planes = count / units + (unit < count % units ? 1 : 0);
    jpeg_scan_info scan{};
    if (unit == 0) {
      scan.comps_in_scan = components;
      for (int c = 0; c < components; ++c) scan.component_index[c] = c;
    } else {
      // JPEG allows a progressive AC scan to hold one component only, unlike the DC scan above.
      // Unit 64 gives component 63 / 63 = 1 and coefficient 63 % 63 + 1 = 1, the first one of the
      // second component.
      scan.comps_in_scan = 1;
      scan.component_index[0] = (unit - 1) / 63;
      scan.Ss = scan.Se = (unit - 1) % 63 + 1;
    }
    for (int plane = planes - 1; plane >= 0; --plane) {
      // The first scan of a unit has no earlier precision, so Ah is 0; each later one refines by
      // exactly one bit. Three planes give Ah/Al of 0/2, 2/1 and 1/0.
      scan.Ah = plane == planes - 1 ? 0 : plane + 1;
      scan.Al = plane;
      script.push_back(scan);
    }
  }
  return script;
}

}  // namespace

QByteArray MakeJpeg(const TJpegSpec& spec) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer the library allocates the memory itself and leaves it to the caller, hence
  // the std::free on both ways out.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(spec.width);
  cinfo.image_height = JDIMENSION(spec.height);
  cinfo.input_components = spec.cmyk ? 4 : spec.grey ? 1 : 3;
  cinfo.in_color_space = spec.cmyk ? JCS_CMYK : spec.grey ? JCS_GRAYSCALE : JCS_RGB;
  // Picks the defaults from in_color_space, so that must be set before, and the changes below must
  // come after.
  jpeg_set_defaults(&cinfo);
  if (spec.cmyk) {
    jpeg_set_colorspace(&cinfo, spec.ycck ? JCS_YCCK : JCS_CMYK);  // writes an Adobe marker
    // The YCCK default stores the colour parts at half resolution; factors of 1 keep each pixel's
    // own values.
    for (int c = 0; c < cinfo.num_components; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
  }
  jpeg_set_quality(&cinfo, 100, TRUE);
  if (spec.progressive) jpeg_simple_progression(&cinfo);
  // With scans at 0 the script comes out empty and is ignored; an empty script counts as a failure
  // only when scans were asked for.
  const std::vector<jpeg_scan_info> script = ScanScript(cinfo.num_components, spec.scans);
  if (spec.scans > 0) {
    if (script.empty()) {
      jpeg_destroy_compress(&cinfo);
      std::free(buffer);
      return {};
    }
    // cinfo keeps only a pointer, so the script has to live until the compression is finished. It
    // replaces the simple progression, if that was set.
    cinfo.scan_info = script.data();
    cinfo.num_scans = int(script.size());
  }
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(size_t(spec.width) * cinfo.input_components);
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = int(cinfo.next_scanline);
    for (int x = 0; x < spec.width; ++x) {
      const std::array<int, 4> p = spec.pixel(x, y);
      for (int c = 0; c < cinfo.input_components; ++c) row[size_t(x) * cinfo.input_components + c] = JSAMPLE(p[size_t(c)]);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // jpeg_finish_compress sets the final size, and the buffer outlives the destroyed compressor, so
  // it can be copied here.
  QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(size));
  std::free(buffer);
  return out;
}

qsizetype JpegScanStart(const QByteArray& jpeg) {
  const qsizetype sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
  if (sos < 0) return -1;
  // The big-endian length after the marker counts its own two bytes but not the marker. A header
  // of length 12, as three components have, puts the coded data at sos + 14. Only the first scan
  // is found.
  return sos + 2 + ((quint8(jpeg[sos + 2]) << 8) | quint8(jpeg[sos + 3]));
}

// Overwrites the size in the first frame header found (SOF0, SOF1 or SOF2) and leaves the coded
// data alone, so a small file can claim any size up to 65535 each way. Without such a header the
// bytes come back unchanged.
QByteArray WithJpegSize(QByteArray jpeg, int width, int height) {
  for (qsizetype i = 2; i + 9 < jpeg.size(); ++i) {
    if (quint8(jpeg[i]) != 0xFF) continue;
    const int marker = quint8(jpeg[i + 1]);
    if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
      // After the marker come two length bytes and the precision, then the height and after it the
      // width, both with the high byte first.
      jpeg[i + 5] = char(height >> 8), jpeg[i + 6] = char(height);
      jpeg[i + 7] = char(width >> 8), jpeg[i + 8] = char(width);
      return jpeg;
    }
  }
  return jpeg;
}

// ---- BMP ----

namespace {

void Le16(QByteArray& b, int v) {
  b += char(v & 0xFF);
  b += char((v >> 8) & 0xFF);
}

void Le32(QByteArray& b, quint32 v) {
  Le16(b, int(v & 0xFFFF));
  Le16(b, int(v >> 16));
}

}  // namespace

QByteArray MakeBmp(const TBmpSpec& spec) {
  QByteArray info;
  Le32(info, quint32(spec.infoSize));
  // The 12-byte header has 16-bit sizes and no coding field, and its palette entries are 3 bytes
  // instead of 4.
  if (spec.infoSize == 12) {
    Le16(info, spec.width), Le16(info, spec.height), Le16(info, 1), Le16(info, spec.bits);
  } else {
    // The cast keeps the bits of a negative height, the BMP sign for rows stored top first.
    Le32(info, quint32(spec.width)), Le32(info, quint32(spec.height)), Le16(info, 1), Le16(info, spec.bits);
    Le32(info, quint32(spec.coding)), Le32(info, quint32(spec.pixels.size()));
    Le32(info, 2835), Le32(info, 2835), Le32(info, quint32(spec.palette.size())), Le32(info, 0);
    const bool masked = spec.coding == 3 || spec.coding == 6;
    // Longer headers hold the masks inside, and resize then brings the header to its stated
    // length: it fills up with zeros, or at 52 cuts the fourth mask off again. A 40-byte header
    // has the masks behind it instead, three for coding 3 and four for coding 6.
    if (spec.infoSize > 40) {
      for (quint32 m : spec.masks) Le32(info, masked ? m : 0);
      info.resize(spec.infoSize, '\0');
    } else if (masked) {
      for (int i = 0; i < (spec.coding == 6 ? 4 : 3); ++i) Le32(info, spec.masks[size_t(i)]);
    }
  }
  QByteArray palette;
  for (QRgb c : spec.palette) {
    palette += char(qBlue(c)), palette += char(qGreen(c)), palette += char(qRed(c));
    if (spec.infoSize != 12) palette += '\0';
  }
  QByteArray file("BM");
  // Where the pixels start: 14 bytes of file header, then the info header with any masks, then the
  // palette. A 40-byte header without either gives 54.
  const quint32 offset = quint32(14 + info.size() + palette.size());
  Le32(file, offset + quint32(spec.pixels.size()));
  Le32(file, 0);
  Le32(file, offset);
  return file + info + palette + spec.pixels;
}

QByteArray Bmp24Rows(const std::vector<std::vector<QRgb>>& rowsTopFirst) {
  QByteArray out;
  // BMP rows run from the bottom up, and each is padded to a multiple of 4 bytes: 3 pixels make 9
  // bytes, stored as 12.
  for (auto row = rowsTopFirst.rbegin(); row != rowsTopFirst.rend(); ++row) {
    QByteArray bytes;
    for (QRgb c : *row) bytes += char(qBlue(c)), bytes += char(qGreen(c)), bytes += char(qRed(c));
    while (bytes.size() % 4) bytes += '\0';
    out += bytes;
  }
  return out;
}

// ---- GIF ----

QByteArray PackCodes(const std::vector<std::pair<int, int>>& codesAndWidths) {
  QByteArray out;
  quint32 buffer = 0;
  int bits = 0;
  for (const auto& [code, width] : codesAndWidths) {
    // New codes go in above the bits still waiting, lowest bit first. Codes 4, 1 and 5 of 3 bits
    // each make 4 + 8 + 320 = 0x14C, so the bytes are 4C and 01.
    buffer |= quint32(code) << bits;
    bits += width;
    while (bits >= 8) {
      out += char(buffer & 0xFF);
      buffer >>= 8;
      bits -= 8;
    }
  }
  if (bits > 0) out += char(buffer & 0xFF);
  return out;
}

namespace {

// The LZW coding GIF writers use: the code width grows once the table has an entry that needs
// it; a full table is cleared, or (clearWhenFull false) kept as it is with 12-bit codes.
QByteArray LzwEncode(const std::vector<int>& pixels, int minCodeSize, bool clearWhenFull) {
  const int clear = 1 << minCodeSize;
  std::vector<std::pair<int, int>> codes;
  std::map<std::pair<int, int>, int> table;
  // The two codes after the colours mean clear and end, so entries start at clear + 2. With a
  // minimum code size of 2 that is 4, 5 and then 6, with codes of 3 bits.
  int next = clear + 2, width = minCodeSize + 1;
  codes.push_back({clear, width});
  int prefix = -1;
  for (int p : pixels) {
    if (prefix < 0) {
      prefix = p;
      continue;
    }
    auto found = table.find({prefix, p});
    if (found != table.end()) {
      prefix = found->second;
      continue;
    }
    codes.push_back({prefix, width});
    if (next < 4096) {
      table[{prefix, p}] = next++;
      // The decoder's table runs one entry behind, so the width must not grow too early. From 3
      // bits it grows only once code 8 has been given out and next is 9.
      if (next > (1 << width) && width < 12) ++width;
    } else if (clearWhenFull) {
      // The clear code itself still goes out at the old width; only the codes after it start small
      // again.
      codes.push_back({clear, width});
      table.clear();
      next = clear + 2, width = minCodeSize + 1;
    }
    // The pixel that broke the match has not been coded yet, so it starts the next string, also
    // after a clear.
    prefix = p;
  }
  if (prefix >= 0) codes.push_back({prefix, width});
  codes.push_back({clear + 1, width});
  return PackCodes(codes);
}

// The fewest bits that number all the colours, but at least 1: 2 colours give 1, 3 give 2 and 5
// give 3.
int TableBits(size_t colours) {
  int bits = 1;
  while ((size_t(1) << bits) < colours) ++bits;
  return bits;
}

QByteArray ColourTable(const std::vector<QRgb>& colours) {
  QByteArray out;
  // The file stores the table size only as a power of two, so 5 colours are filled up with black
  // to 8 entries.
  const size_t size = size_t(1) << TableBits(colours.size());
  for (size_t i = 0; i < size; ++i) {
    const QRgb c = i < colours.size() ? colours[i] : qRgb(0, 0, 0);
    out += char(qRed(c)), out += char(qGreen(c)), out += char(qBlue(c));
  }
  return out;
}

std::vector<int> InterlacedOrder(const std::vector<int>& pixels, int width, int height) {
  std::vector<int> out;
  // The four passes of an interlaced GIF. A height of 10 gives rows 0, 8, then 4, then 2, 6, then
  // 1, 3, 5, 7, 9.
  for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
    for (int y = start; y < height; y += step)
      out.insert(out.end(), pixels.begin() + y * width, pixels.begin() + (y + 1) * width);
  return out;
}

QByteArray SubBlocks(const QByteArray& data) {
  QByteArray out;
  // A block's length is a single byte, so 255 is the most it can hold. The zero length at the end
  // closes the chain, and empty data gives just that zero.
  for (qsizetype at = 0; at < data.size(); at += 255) {
    const QByteArray part = data.mid(at, 255);
    out += char(part.size());
    out += part;
  }
  return out + '\0';
}

}  // namespace

QByteArray MakeGifFile(int width, int height, const std::vector<QRgb>& global, const std::vector<TGifImageSpec>& images) {
  QByteArray gif("GIF89a");
  Le16(gif, width), Le16(gif, height);
  // The top bit says that a table follows, and the low bits hold its size in bits less one: 4
  // colours give 0x81.
  gif += char(global.empty() ? 0 : 0x80 | (TableBits(global.size()) - 1));
  gif += '\0', gif += '\0';
  if (!global.empty()) gif += ColourTable(global);
  for (const TGifImageSpec& image : images) {
    if (image.control) {
      gif += QByteArray::fromHex("21f904");
      // The disposal starts at bit 2 and bit 0 says that a transparent index follows: disposal 2
      // with one gives 9. Without transparency the index byte is written as 0.
      gif += char((image.disposal << 2) | (image.transparent >= 0 ? 1 : 0));
      Le16(gif, image.delayCs);
      gif += char(std::max(image.transparent, 0));
      gif += '\0';
    }
    gif += ',';
    Le16(gif, image.left), Le16(gif, image.top), Le16(gif, image.width), Le16(gif, image.height);
    gif += char((image.local.empty() ? 0 : 0x80 | (TableBits(image.local.size()) - 1)) | (image.interlaced ? 0x40 : 0));
    if (!image.local.empty()) gif += ColourTable(image.local);
    const size_t colours = image.local.empty() ? global.size() : image.local.size();
    // GIF asks for at least 2 here even for a table of two colours. The size follows the local
    // table when there is one, otherwise the global one.
    const int minCodeSize = image.minCodeSize > 0 ? image.minCodeSize : std::max(2, TableBits(colours));
    gif += char(minCodeSize);
    const std::vector<int> order =
        image.interlaced ? InterlacedOrder(image.pixels, image.width, image.height) : image.pixels;
    // Raw data, when given, goes in as it stands and the pixels are not coded, so an image can
    // carry data that does not match its size.
    gif += SubBlocks(image.rawData.isEmpty() ? LzwEncode(order, minCodeSize, image.clearWhenFull) : image.rawData);
  }
  return gif + ';';
}

// Each image claims 8192 x 8192 pixels but carries two bytes of data: clear, one pixel of colour
// 1, end. The file stays tiny however large the pictures it announces.
QByteArray ScreenWideImages(int count, int disposal) {
  // Two colours: clear code 4, end code 5, codes of 3 bits.
  const TGifImageSpec image{.width = 8192, .height = 8192, .control = true, .disposal = disposal,
                            .rawData = PackCodes({{4, 3}, {1, 3}, {5, 3}})};
  return MakeGifFile(8192, 8192, {qRgb(255, 0, 0), qRgb(0, 255, 0)}, std::vector<TGifImageSpec>(size_t(count), image));
}
