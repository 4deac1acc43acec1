#include "platform/encode/png.hpp"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace platform {

namespace {

void AppendBigEndian(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value >> 24));
  out.push_back(static_cast<char>(value >> 16));
  out.push_back(static_cast<char>(value >> 8));
  out.push_back(static_cast<char>(value));
}

// Length, type, data, then the CRC-32 of type and data.
void AppendChunk(std::string& out, const char (&type)[5], const unsigned char* data, std::size_t size) {
  AppendBigEndian(out, static_cast<std::uint32_t>(size));
  const std::size_t type_at = out.size();
  out.append(type, 4);
  out.append(reinterpret_cast<const char*>(data), size);
  const auto* crc_from = reinterpret_cast<const Bytef*>(out.data() + type_at);
  AppendBigEndian(out, static_cast<std::uint32_t>(crc32(0L, crc_from, static_cast<uInt>(size + 4))));
}

// Each row: its filter type, then two pixels a byte, the left one in the
// high nibble (an odd last pixel with a zero beside it). A row equal to the
// one above (most rows of a graph drawn larger than the frame) is sent with
// filter 2, "up": all zeros, which deflate packs at once; every other row
// unfiltered, since palette images compress best that way.
std::vector<unsigned char> PackRows(const Image& image) {
  const std::size_t row_bytes = 1 + (static_cast<std::size_t>(image.width) + 1) / 2;
  std::vector<unsigned char> raw(row_bytes * static_cast<std::size_t>(image.height));
  const int pairs = image.width / 2;
  const auto width = static_cast<std::size_t>(image.width);
  for (int y = 0; y < image.height; ++y) {
    unsigned char* out = &raw[static_cast<std::size_t>(y) * row_bytes];
    const std::uint8_t* in = image.Row(y);
    if (y > 0 && std::memcmp(in, image.Row(y - 1), width) == 0) {
      out[0] = 2;  // the vector's zeros already stand after it
      continue;
    }
    out[0] = 0;
    for (int i = 0; i < pairs; ++i) {
      out[1 + i] = static_cast<unsigned char>(((in[2 * i] & 15) << 4) | (in[2 * i + 1] & 15));
    }
    if (image.width % 2 != 0) out[1 + pairs] = static_cast<unsigned char>((in[image.width - 1] & 15) << 4);
  }
  return raw;
}

// Level 5: on a full graph at 640 x 480 about 4.7 KB in about 1 ms; level 9
// saves another 1.4 KB but takes ten times as long, since the long runs of
// repeated rows make its match search slow. Past LargeImage bytes (a graph
// larger than about 900 x 900) level 1, which takes half the time for a
// third more bytes: at 1920 x 1440, 4 ms and 51 KB instead of 9 ms and
// 37 KB.
constexpr std::size_t LargeImage = 400 * 1024;

std::vector<unsigned char> Deflate(const std::vector<unsigned char>& raw) {
  z_stream stream{};
  const int level = raw.size() > LargeImage ? 1 : 5;
  if (deflateInit2(&stream, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("la compressione del PNG non \u00e8 partita (deflateInit2)");
  }
  // The output is a small part of the input: grow it piece by piece.
  constexpr std::size_t Piece = 64 * 1024;
  std::vector<unsigned char> packed;
  stream.next_in = const_cast<Bytef*>(raw.data());
  stream.avail_in = static_cast<uInt>(raw.size());
  int result = Z_OK;
  while (result == Z_OK) {
    const std::size_t before = packed.size();
    packed.resize(before + Piece);
    stream.next_out = packed.data() + before;
    stream.avail_out = static_cast<uInt>(Piece);
    result = deflate(&stream, Z_FINISH);
    packed.resize(before + Piece - stream.avail_out);
  }
  deflateEnd(&stream);
  if (result != Z_STREAM_END) throw std::runtime_error("la compressione del PNG non \u00e8 finita (deflate)");
  return packed;
}

}  // namespace

std::string EncodePalettePng(const Image& image, const Palette& colours) {
  std::string png = "\x89PNG\r\n\x1a\n";

  unsigned char header[13] = {};
  const auto width = static_cast<std::uint32_t>(image.width), height = static_cast<std::uint32_t>(image.height);
  for (int i = 0; i < 4; ++i) {
    header[i] = static_cast<unsigned char>(width >> (24 - 8 * i));
    header[4 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
  }
  header[8] = 4;  // bits per pixel
  header[9] = 3;  // palette colour
  // compression 0 (deflate), filter method 0, no interlace
  AppendChunk(png, "IHDR", header, sizeof header);

  unsigned char palette[16 * 3];
  for (std::size_t i = 0; i < 16; ++i) {
    palette[3 * i] = colours[i].r;
    palette[3 * i + 1] = colours[i].g;
    palette[3 * i + 2] = colours[i].b;
  }
  AppendChunk(png, "PLTE", palette, sizeof palette);

  const std::vector<unsigned char> packed = Deflate(PackRows(image));
  AppendChunk(png, "IDAT", packed.data(), packed.size());
  AppendChunk(png, "IEND", nullptr, 0);
  return png;
}

std::string Base64(const std::string& bytes) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t v = (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16) |
                            (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8) |
                            static_cast<unsigned char>(bytes[i + 2]);
    out.push_back(alphabet[(v >> 18) & 63]);
    out.push_back(alphabet[(v >> 12) & 63]);
    out.push_back(alphabet[(v >> 6) & 63]);
    out.push_back(alphabet[v & 63]);
  }
  const std::size_t left = bytes.size() - i;
  if (left > 0) {
    std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (left == 2) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    out.push_back(alphabet[(v >> 18) & 63]);
    out.push_back(alphabet[(v >> 12) & 63]);
    out.push_back(left == 2 ? alphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

}  // namespace platform
