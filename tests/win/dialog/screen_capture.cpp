/*
 * Captures screen areas, draws icons off screen, searches for one image inside another and saves
 * images as PNG. CaptureScreen and DrawIconImage both go through Grab, so their pixels share one
 * layout, 0x00RRGGBB from the top row down, and can be compared directly. WritePng assembles the
 * whole file in memory with Chunk and StoredZlib before WriteBytes gets it.
 */
#include "screen_capture.h"

#include <array>

#include "test_folder.h"

namespace dialog_test {
namespace {

// Copies from `source` into a 32-bit top-down DIB and returns its pixels.
Image Grab(HDC source, int x, int y, int width, int height, uint32_t fill, HICON icon) {
  Image image;
  if (width <= 0 || height <= 0) return image;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height asks for the top row first; a positive one would store the image bottom up.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  // A null `source` selects drawing: the area is filled with `fill` and the icon goes on top, with
  // x and y unused.
  if (source != nullptr) {
    ::BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
  } else {
    // A COLORREF holds red in its lowest byte, the pixels here hold blue there, so the channels
    // are regrouped.
    HBRUSH brush = ::CreateSolidBrush(RGB((fill >> 16) & 0xFF, (fill >> 8) & 0xFF, fill & 0xFF));
    RECT all{0, 0, width, height};
    ::FillRect(memory, &all, brush);
    ::DeleteObject(brush);
    ::DrawIconEx(memory, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
  }
  ::GdiFlush();
  // `bits` belongs to the bitmap: it is read after GdiFlush has completed the drawing, and copied
  // before the bitmap is deleted.
  const auto* p = static_cast<const uint32_t*>(bits);
  image.width = width;
  image.height = height;
  image.pixels.assign(p, p + static_cast<std::size_t>(width) * height);
  // The top byte carries no colour and may differ between a capture and a drawing, which would
  // spoil comparisons.
  for (uint32_t& px : image.pixels) px &= 0x00FFFFFF;
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return image;
}

// The CRC-32 that PNG prescribes, by table. Passing an earlier result as `crc` continues it over
// more data.
uint32_t Crc32(const uint8_t* data, std::size_t size, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// PNG numbers are big-endian: 320 is written as 00 00 01 40.
void Put32(std::string& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void Chunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  // The checksum covers type and data but not the length, so those two are joined first.
  std::string body = std::string(type, 4) + data;
  out += body;
  Put32(out, Crc32(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

// A zlib stream of stored blocks: no compression, so no library is needed.
std::string StoredZlib(const std::string& raw) {
  std::string out = "\x78\x01";
  std::size_t at = 0;
  // Runs at least once, so empty input still gets its final block.
  do {
    // A stored block has a 16-bit length: 70000 bytes become blocks of 65535 and 4465.
    const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
    const bool last = at + n == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<char>(n & 0xFF));
    out.push_back(static_cast<char>(n >> 8));
    // The length is followed by its complement, also low byte first.
    out.push_back(static_cast<char>(~n & 0xFF));
    out.push_back(static_cast<char>((~n >> 8) & 0xFF));
    out.append(raw, at, n);
    at += n;
  } while (at < raw.size());
  // Adler-32 over the uncompressed bytes, which ends the stream in big-endian order.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32(out, (b << 16) | a);
  return out;
}

}  // namespace

Image CaptureScreen(const RECT& rect) {
  HDC screen = ::GetDC(nullptr);
  Image image = Grab(screen, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, nullptr);
  ::ReleaseDC(nullptr, screen);
  return image;
}

Image DrawIconImage(HICON icon, int width, int height, uint32_t background) {
  return Grab(nullptr, 0, 0, width, height, background, icon);
}

// Gives the first exact match, by rows and then from the left, or {-1, -1}; a part larger than the
// whole never enters the loops.
POINT FindImage(const Image& whole, const Image& part) {
  for (int y = 0; y + part.height <= whole.height; ++y) {
    for (int x = 0; x + part.width <= whole.width; ++x) {
      bool same = true;
      for (int py = 0; same && py < part.height; ++py) {
        for (int px = 0; px < part.width; ++px) {
          if (whole.pixels[(y + py) * whole.width + x + px] != part.pixels[py * part.width + px]) {
            same = false;
            break;
          }
        }
      }
      if (same) return {x, y};
    }
  }
  return {-1, -1};
}

bool WritePng(const std::wstring& path, const Image& image) {
  std::string raw;
  raw.reserve(static_cast<std::size_t>(image.height) * (image.width * 3 + 1));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < image.width; ++x) {
      const uint32_t px = image.pixels[y * image.width + x];
      raw.push_back(static_cast<char>((px >> 16) & 0xFF));
      raw.push_back(static_cast<char>((px >> 8) & 0xFF));
      raw.push_back(static_cast<char>(px & 0xFF));
    }
  }
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(header, static_cast<uint32_t>(image.width));
  Put32(header, static_cast<uint32_t>(image.height));
  // The explicit 5 is needed because the zero bytes would end a plain C string.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", StoredZlib(raw));
  Chunk(png, "IEND", "");
  return WriteBytes(path, png);
}

}  // namespace dialog_test
