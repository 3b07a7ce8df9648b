// What the text and image tests share: a transparent 32bppARGB canvas read
// back in one lock, and the test font.
#pragma once

#include <windows.h>

#include <vector>

#include "toolkit/core/colour.h"
#include "toolkit/core/gdiplus.h"

class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {
    GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, bitmap_.out());
    GdipGetImageGraphicsContext(bitmap_.get(), graphics_.out());
    GdipGraphicsClear(graphics_.get(), 0);
  }

  GpGraphics* graphics() const { return graphics_.get(); }
  GpBitmap* bitmap() const { return bitmap_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }

  // Non-premultiplied ARGB, row by row from the top.
  std::vector<ARGB> pixels() const {
    GdipFlush(graphics_.get(), Gdiplus::FlushIntentionSync);
    std::vector<ARGB> result(static_cast<std::size_t>(width_) * height_, 0);
    const Gdiplus::GpRect whole(0, 0, width_, height_);
    Gdiplus::BitmapData lock{};
    if (GdipBitmapLockBits(bitmap_.get(), &whole, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB,
                           &lock) != Gdiplus::Ok)
      return result;
    for (int y = 0; y < height_; ++y) {
      const auto* row = reinterpret_cast<const ARGB*>(static_cast<const BYTE*>(lock.Scan0) +
                                                      static_cast<std::ptrdiff_t>(y) * lock.Stride);
      for (int x = 0; x < width_; ++x) result[static_cast<std::size_t>(y) * width_ + x] = row[x];
    }
    GdipBitmapUnlockBits(bitmap_.get(), &lock);
    return result;
  }
  ARGB pixel(int x, int y) const { return pixels()[static_cast<std::size_t>(y) * width_ + x]; }

 private:
  int width_;
  int height_;
  GpOwner<GpBitmap> bitmap_;
  GpOwner<GpGraphics> graphics_;
};

// Channels equal within `tolerance`.
inline bool colour_near(ARGB a, ARGB b, int tolerance = 1) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}
