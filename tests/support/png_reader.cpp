/*
 * Decodes a 4-bit palette PNG held in a string. ReadPalettePng walks the chunks, checks each CRC
 * and collects the palette and the compressed data; Inflate then expands the data to rows,
 * Unfilter restores the bytes in place, and the last loop splits them into pixels. Each step
 * depends on the size checks of the one before it. The first failure puts its reason in `error`
 * and ends the read.
 */
#include "tests/support/png_reader.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace testing_support {

namespace {

using platform::FrameHeight;
using platform::FrameWidth;

// Two pixels a byte.
std::size_t RowBytesOf(int width) { return (static_cast<std::size_t>(width) + 1) / 2; }

// The caller must make sure that four bytes exist from `at` on. The bytes 00 00 02 80 give 640.
// The cast to unsigned char matters: a negative char would be sign-extended and overwrite the
// higher bytes with ones.
std::uint32_t BigEndian(const std::string& s, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(s[at + i]);
  return value;
}

bool Inflate(const std::string& packed, int width, int height, std::vector<unsigned char>& raw,
             std::string& error) {
  const std::size_t RowBytes = RowBytesOf(width);
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    error = "inflateInit failed";
    return false;
  }
  // Each row has one filter byte before its pixels: 640 x 480 needs (1 + 320) * 480 = 154080
  // bytes.
  raw.assign((1 + RowBytes) * static_cast<std::size_t>(height), 0);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = raw.data();
  stream.avail_out = static_cast<uInt>(raw.size());
  const int result = inflate(&stream, Z_FINISH);
  const auto written = stream.total_out;
  inflateEnd(&stream);
  // The buffer has exactly the expected size, so surplus data keep inflate from reaching the
  // stream's end, and too little data leave `written` short. Both are refused, and the later steps
  // can index `raw` without further checks.
  if (result != Z_STREAM_END || written != raw.size()) {
    error = "the image data do not inflate to " + std::to_string(height) + " rows of " +
            std::to_string(1 + RowBytes) + " bytes";
    return false;
  }
  return true;
}

// The Paeth predictor of the PNG format.
unsigned char Paeth(int a, int b, int c) {
  // Worked in int because p can fall below 0 or exceed 255. With a = 10, b = 20, c = 10, p is 20,
  // the distances are 10, 0 and 10, and b is chosen.
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  // Ties go to a, then b, then c; the format fixes this order, and another one would decode to
  // different bytes.
  if (pa <= pb && pa <= pc) return static_cast<unsigned char>(a);
  return static_cast<unsigned char>(pb <= pc ? b : c);
}

// Undoes the row filters in place. Below 8 bits per pixel the filters work
// on whole bytes, with the byte to the left as the neighbour.
bool Unfilter(std::vector<unsigned char>& raw, int width, int height, std::string& error) {
  const std::size_t RowBytes = RowBytesOf(width);
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
    unsigned char* row = &raw[y * (1 + RowBytes)];
    // Rows are handled from the top down and bytes from left to right, because the predictors need
    // neighbours that are already restored.
    const unsigned char* above = y > 0 ? row - (1 + RowBytes) : nullptr;
    const int filter = row[0];
    for (std::size_t i = 1; i <= RowBytes; ++i) {
      // Neighbours outside the picture count as 0. At i = 1 the byte to the left is the filter
      // type, not pixel data.
      const int a = i > 1 ? row[i - 1] : 0;
      const int b = above != nullptr ? above[i] : 0;
      const int c = above != nullptr && i > 1 ? above[i - 1] : 0;
      int predicted = 0;
      switch (filter) {
        case 0: predicted = 0; break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = Paeth(a, b, c); break;
        default:
          error = "row " + std::to_string(y) + " has filter type " + std::to_string(filter);
          return false;
      }
      // The sum wraps modulo 256, as the filters require: 250 + 10 gives 4.
      row[i] = static_cast<unsigned char>(row[i] + predicted);
    }
  }
  return true;
}

}  // namespace

bool ReadPalettePng(const std::string& png, int width, int height, platform::Image& image,
                    platform::Palette& palette_out, std::string& error) {
  if (png.size() < 8 || png.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) {
    error = "not a PNG file";
    return false;
  }
  bool header = false, ended = false;
  std::size_t colours = 0;
  std::string packed;
  platform::Palette palette{};
  for (std::size_t at = 8; !ended;) {
    // Length, type and CRC take 4 bytes each, 12 in all. Passing this check also keeps the
    // subtraction in the length check below from going under zero.
    if (at + 12 > png.size()) {
      error = "the file ends before IEND";
      return false;
    }
    const std::uint32_t length = BigEndian(png, at);
    if (length > png.size() - at - 12) {
      error = "a chunk runs past the end of the file";
      return false;
    }
    const std::string type = png.substr(at + 4, 4);
    const std::string data = png.substr(at + 8, length);
    // The CRC covers the type and the data but not the length field, hence the start at `at + 4`
    // and the 4 extra bytes.
    const auto crc = static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(png.data() + at + 4), static_cast<uInt>(length + 4)));
    if (crc != BigEndian(png, at + 8 + length)) {
      error = "the CRC of " + type + " is wrong";
      return false;
    }
    at += 12 + length;
    if (type == "IHDR") {
      // The five bytes are depth 4, colour type 3, and 0 for compression, filter method and
      // interlacing. The explicit length 5 is needed because the literal contains zero bytes.
      if (data.size() != 13 || BigEndian(data, 0) != static_cast<std::uint32_t>(width) ||
          BigEndian(data, 4) != static_cast<std::uint32_t>(height) ||
          data.compare(8, 5, std::string("\x04\x03\x00\x00\x00", 5)) != 0) {
        error = "not a " + std::to_string(width) + " x " + std::to_string(height) +
                " palette image of 4 bits per pixel without interlacing";
        return false;
      }
      header = true;
    } else if (type == "PLTE") {
      if (data.empty() || data.size() % 3 != 0 || data.size() > 16 * 3) {
        error = "a palette of " + std::to_string(data.size()) + " bytes";
        return false;
      }
      colours = data.size() / 3;
      for (std::size_t i = 0; i < colours; ++i) {
        palette[i] = {static_cast<std::uint8_t>(data[3 * i]), static_cast<std::uint8_t>(data[3 * i + 1]),
                      static_cast<std::uint8_t>(data[3 * i + 2])};
      }
    } else if (type == "IDAT") {
      // Chunk borders may fall anywhere in the compressed stream, so the pieces are joined before
      // inflating.
      packed += data;
    } else if (type == "IEND") {
      ended = true;
    } else if ((type[0] & 0x20) == 0) {
      // A capital first letter (bit 0x20 clear) marks a chunk that a decoder must understand.
      // Others, such as tEXt, are skipped.
      error = "an unknown critical chunk " + type;
      return false;
    }
  }
  if (!header || colours == 0 || packed.empty()) {
    error = "IHDR, PLTE or IDAT missing";
    return false;
  }
  std::vector<unsigned char> raw;
  if (!Inflate(packed, width, height, raw, error) || !Unfilter(raw, width, height, error)) return false;
  const std::size_t RowBytes = RowBytesOf(width);
  image = platform::Image(width, height);
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = &raw[static_cast<std::size_t>(y) * (1 + RowBytes) + 1];
    for (int x = 0; x < width; ++x) {
      // The left pixel of a pair is in the high four bits: 0x3A holds 3, then 10. For an odd width
      // the last low half is not read.
      const unsigned char index = (x % 2 == 0) ? row[x / 2] >> 4 : row[x / 2] & 15;
      if (index >= colours) {
        error = "pixel " + std::to_string(x) + ", " + std::to_string(y) + " has no palette entry";
        return false;
      }
      image.At(x, y) = index;
    }
  }
  // The caller's palette changes only on success, whereas `image` has already been replaced when a
  // pixel is refused.
  palette_out = palette;
  return true;
}

bool ReadPalettePng(const std::string& png, platform::Image& frame, platform::Palette& palette,
                    std::string& error) {
  return ReadPalettePng(png, FrameWidth, FrameHeight, frame, palette, error);
}

}  // namespace testing_support
