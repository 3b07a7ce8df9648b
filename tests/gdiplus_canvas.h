// A transparent 32bppARGB GDI+ bitmap with a graphics on it, read back as
// non-premultiplied ARGB.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

#include "toolkit/core/colour.h"
#include "toolkit/core/gdiplus.h"

// Gives a test a surface to draw on through graphics() and then tells which pixels the drawing
// reached. pixel() reads one, pixels() copies the whole bitmap, and painted_bounds() and
// painted_count() work from such a copy. Both ways of reading flush the graphics first, so drawing
// still queued is counted. A pixel is painted when its alpha is not zero.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {
    GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, bitmap_.out());
    GdipGetImageGraphicsContext(bitmap_.get(), graphics_.out());
    // Colour 0 has alpha 0, so nothing counts as painted before the first drawing.
    GdipGraphicsClear(graphics_.get(), 0);
  }

  GpGraphics* graphics() const { return graphics_.get(); }
  GpBitmap* bitmap() const { return bitmap_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }

  ARGB pixel(int x, int y) const {
    GdipFlush(graphics_.get(), Gdiplus::FlushIntentionSync);
    Gdiplus::ARGB value = 0;
    GdipBitmapGetPixel(bitmap_.get(), x, y, &value);
    return value;
  }
  bool painted(int x, int y) const { return (pixel(x, y) >> 24) != 0; }

  // Every pixel, row by row from the top, in one lock.
  std::vector<ARGB> pixels() const {
    GdipFlush(graphics_.get(), Gdiplus::FlushIntentionSync);
    std::vector<ARGB> result(static_cast<std::size_t>(width_) * height_, 0);
    const Gdiplus::GpRect whole(0, 0, width_, height_);
    Gdiplus::BitmapData lock{};
    // A failed lock returns the zeros filled in above, which the callers below take for an empty
    // canvas.
    if (GdipBitmapLockBits(bitmap_.get(), &whole, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB,
                           &lock) != Gdiplus::Ok)
      return result;
    for (int y = 0; y < height_; ++y) {
      // Stride counts bytes, so the row is found on a byte pointer.
      const auto* row = reinterpret_cast<const ARGB*>(static_cast<const BYTE*>(lock.Scan0) +
                                                      static_cast<std::ptrdiff_t>(y) * lock.Stride);
      for (int x = 0; x < width_; ++x) result[static_cast<std::size_t>(y) * width_ + x] = row[x];
    }
    GdipBitmapUnlockBits(bitmap_.get(), &lock);
    return result;
  }

  // The smallest rectangle holding every painted pixel; empty when none is.
  RECT painted_bounds() const {
    const std::vector<ARGB> all = pixels();
    // Starts inside out, so the first painted pixel sets all four edges. Right and bottom are
    // exclusive: a lone pixel at (3, 5) gives 3, 5, 4, 6.
    RECT bounds{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (all[static_cast<std::size_t>(y) * width_ + x] >> 24) {
          bounds.left = std::min<LONG>(bounds.left, x);
          bounds.top = std::min<LONG>(bounds.top, y);
          bounds.right = std::max<LONG>(bounds.right, x + 1);
          bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
        }
    if (bounds.right == 0) return RECT{};
    return bounds;
  }
  int painted_count() const {
    const std::vector<ARGB> all = pixels();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [](ARGB p) { return p >> 24; }));
  }

 private:
  int width_;
  int height_;
  // Members are destroyed in reverse order: the graphics goes before its bitmap.
  GpOwner<GpBitmap> bitmap_;
  GpOwner<GpGraphics> graphics_;
};
