// Pixels from the screen, icons drawn for comparison, and PNG files of what a test saw.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dialog_test {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top-down
};

// What the screen shows in `rect` (screen coordinates).
Image CaptureScreen(const RECT& rect);
// `icon` drawn at `width` x `height` over a `background` (0x00RRGGBB) filled image.
Image DrawIconImage(HICON icon, int width, int height, uint32_t background);
// Where `part` occurs in `whole`, searching rows top-down; {-1, -1} when nowhere.
POINT FindImage(const Image& whole, const Image& part);

// Writes `image` as an 8-bit RGB PNG (stored, uncompressed deflate blocks).
bool WritePng(const std::wstring& path, const Image& image);

}  // namespace dialog_test
