// Image: the owner of one GDI+ image loaded from encoded bytes, an icon, a
// bitmap or a file, with its size, pixel and animation-frame questions.
#pragma once

#include <windows.h>

#include <optional>

#include "host/array.h"
#include "host/text.h"
#include "toolkit/core/colour.h"
#include "toolkit/core/draw.h"
#include "toolkit/core/gdiplus.h"

// GIF frame delays, in hundredths of a second per frame.
inline constexpr PROPID FRAME_DELAY_PROPERTY = 0x5100;

class Image {
 public:
  Image() = default;
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  ~Image() { image_release(); }

  // Disposes the image, then releases the stream and frees the encoded bytes
  // under it, in that order. An empty object stays empty.
  void image_release();

  // Decodes a copy of the bytes through a stream over global memory; the copy
  // and the stream live as long as the image. Null (and empty) on failure.
  GpImage* image_load_from_bytes(const ByteSet& bytes);
  GpImage* image_load_from_file(const Text& path);
  // A bitmap of the given size; without pixel data GDI+ allocates the pixels,
  // with it the caller keeps the data alive as long as the image.
  bool image_create_blank(int width, int height, int stride = 0,
                          Gdiplus::PixelFormat format = PixelFormat32bppARGB,
                          BYTE* pixels = nullptr);
  // The icon with its per-pixel alpha (bitmap_from_icon_with_alpha).
  GpImage* image_from_icon(HICON icon);
  GpImage* image_from_hbitmap(HBITMAP bitmap);

  GpImage* image_get_handle() const { return image_; }
  // Takes ownership of `image`, releasing what the object held before.
  void image_set_handle(GpImage* image);

  // 0 when empty or when GDI+ fails.
  int image_width() const;
  int image_height() const;
  // The pixel as non-premultiplied ARGB; 0 when it cannot be read.
  ARGB image_get_pixel(int x, int y) const;

  // Frames along the time dimension, as GDI+ counts them; 0 when it fails.
  // A still picture counts 0 or 1 depending on the platform.
  int image_frame_count() const;
  // More than one frame along the time dimension.
  bool image_is_animated() const { return image_frame_count() > 1; }
  // One delay per frame in hundredths of a second. False, leaving `delays`
  // untouched, when the image has no frame-delay property.
  bool image_frame_delays(Array<int>& delays) const;
  // Makes the 0-based frame the one drawn and read.
  bool image_select_frame(int index);
  Gdiplus::GpStatus image_rotate_flip(Gdiplus::RotateFlipType type);

 private:
  // Holds the image and counts it among the owned GDI+ objects.
  void adopt(GpImage* image);

  GpImage* image_ = nullptr;
  IStream* stream_ = nullptr;
  HGLOBAL encoded_ = nullptr;
};

// A GDI+ bitmap of the icon. A 32-bpp icon whose colour bitmap holds a partly
// transparent pixel keeps its alpha channel in a bitmap that owns a copy of the
// pixels; any other icon goes through GDI+'s own icon conversion. Null on
// failure; the caller disposes the bitmap.
GpBitmap* bitmap_from_icon_with_alpha(HICON icon);

// Draws the source rectangle of the image (in pixels; the whole image when
// omitted) stretched to `dest`, whatever the image's resolution. False when
// there is no image or GDI+ fails.
bool draw_image_in_rect(GpGraphics* graphics, GpImage* image, const RectF& dest,
                        std::optional<RectF> source = std::nullopt);
