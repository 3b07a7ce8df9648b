/*
 * Builds, queries and draws GDI+ images for the toolkit. The Image loaders first drop what the
 * object held, then create a GDI+ object and pass it to adopt, so a failed load leaves the object
 * empty. Encoded bytes need three things alive together: the global memory block, the stream over
 * it and the image that reads from the stream. Icons take a separate path, in which their GDI
 * bitmaps are examined to decide whether the alpha bytes are real before a GDI+ bitmap is made.
 */
#include "toolkit/core/image.h"

#include <cstring>
#include <vector>

#include "toolkit/core/startup.h"

namespace {

// The GDI+ frame dimension of animation frames.
constexpr GUID FRAME_DIMENSION_TIME = {
    0x6AEDBD6D, 0x3FB5, 0x418A, {0x83, 0xA6, 0x7F, 0x45, 0x22, 0x9D, 0xC8, 0x72}};

// Both GDI+ property types hold 32-bit integers, the first unsigned and the second signed, so one
// 4-byte reader serves both.
constexpr WORD PROPERTY_TYPE_LONG = 4;
constexpr WORD PROPERTY_TYPE_SLONG = 9;
constexpr int ICON_BITS_WITH_ALPHA = 32;

// Owns the bitmaps that GetIconInfo hands out.
struct IconBitmaps {
  GdiOwner<HBITMAP> mask;
  GdiOwner<HBITMAP> colour;
};

// GetIconInfo creates new bitmaps that the caller must delete, so both go straight into owners. A
// black-and-white icon has no colour bitmap; that handle stays null and bits_per_pixel then
// reports 0.
bool read_icon_bitmaps(HICON icon, IconBitmaps& bitmaps) {
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return false;
  bitmaps.mask.reset(info.hbmMask);
  bitmaps.colour.reset(info.hbmColor);
  return true;
}

int bits_per_pixel(HBITMAP bitmap) {
  BITMAP record{};
  if (!bitmap || GetObjectA(bitmap, sizeof(record), &record) != sizeof(record)) return 0;
  return record.bmBitsPixel;
}

// The 32-bpp pixels of a bitmap, top row first, as B, G, R, A bytes.
bool read_bgra_pixels(HBITMAP bitmap, int& width, int& height, std::vector<BYTE>& pixels) {
  BITMAP record{};
  if (GetObjectA(bitmap, sizeof(record), &record) != sizeof(record)) return false;
  width = record.bmWidth;
  height = record.bmHeight;
  if (width <= 0 || height <= 0) return false;
  // The negative height asks for top-down rows, so row y starts at y * width * 4 in the buffer. A
  // 32-bpp row needs no padding.
  BITMAPINFO info = dib_info_32bpp(width, -height);
  pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
  HDC screen = GetDC(nullptr);
  // GetDIBits returns the number of rows it copied; anything short of the full height counts as a
  // failure.
  const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info,
                             DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return rows == height;
}

// Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4. Alphas of 0,
// 255, 0 give false, while a single 128 among them gives true.
bool has_partial_alpha(const std::vector<BYTE>& pixels) {
  for (std::size_t i = 3; i < pixels.size(); i += 4) {
    if (pixels[i] != 0 && pixels[i] != 255) return true;
  }
  return false;
}

// A 32-bpp ARGB bitmap that owns a copy of the pixels.
GpBitmap* argb_bitmap_from_pixels(int width, int height, const std::vector<BYTE>& pixels) {
  GpOwner<GpBitmap> bitmap;
  // With no pixel pointer GDI+ allocates its own storage, so the result doesn't depend on the
  // caller's vector after the copy below.
  if (GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, bitmap.out()) !=
      Gdiplus::Ok)
    return nullptr;
  const Gdiplus::GpRect whole(0, 0, width, height);
  Gdiplus::BitmapData lock{};
  if (GdipBitmapLockBits(bitmap.get(), &whole, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB,
                         &lock) != Gdiplus::Ok)
    return nullptr;
  const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
  // Rows are copied one by one because the locked stride is chosen by GDI+ and need not equal
  // row_bytes. The offset is computed signed, since a stride can be negative.
  for (int y = 0; y < height; ++y) {
    std::memcpy(static_cast<BYTE*>(lock.Scan0) + static_cast<std::ptrdiff_t>(y) * lock.Stride,
                pixels.data() + y * row_bytes, row_bytes);
  }
  GdipBitmapUnlockBits(bitmap.get(), &lock);
  // release also takes the bitmap off the owned count; whoever takes the pointer, such as
  // Image::adopt, counts it again.
  return bitmap.release();
}

GpBitmap* bitmap_from_hicon(HICON icon) {
  GpBitmap* bitmap = nullptr;
  if (GdipCreateBitmapFromHICON(icon, &bitmap) != Gdiplus::Ok) return nullptr;
  return bitmap;
}

}  // namespace

// GDI+ may still read from the stream while the image exists, and the stream reads from the block,
// so each goes before what it depends on. Each member is set to null as it is freed, which makes a
// second call harmless.
void Image::image_release() {
  if (image_) {
    gdiplus_owned_drop(image_);
    GdipDisposeImage(std::exchange(image_, nullptr));
  }
  if (stream_) std::exchange(stream_, nullptr)->Release();
  if (encoded_) GlobalFree(std::exchange(encoded_, nullptr));
}

GpImage* Image::image_load_from_bytes(const ByteSet& bytes) {
  image_release();
  if (bytes.empty()) return nullptr;
  // The stream needs a movable block.
  encoded_ = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (encoded_) {
    if (void* target = GlobalLock(encoded_)) {
      std::memcpy(target, bytes.data(), bytes.size());
      GlobalUnlock(encoded_);
      GpImage* loaded = nullptr;
      // FALSE keeps the stream from freeing the block when it is released; image_release frees it
      // with GlobalFree instead. TRUE would free it twice.
      if (CreateStreamOnHGlobal(encoded_, FALSE, &stream_) == S_OK &&
          GdipLoadImageFromStream(stream_, &loaded) == Gdiplus::Ok && loaded) {
        adopt(loaded);
        return image_;
      }
    }
  }
  // Reached from a failure at any step, when the block and perhaps the stream already exist;
  // image_release copes with whichever of them are set.
  image_release();
  return nullptr;
}

GpImage* Image::image_load_from_file(const Text& path) {
  image_release();
  const ByteSet wide = text_to_wide(path);
  GpImage* loaded = nullptr;
  if (GdipLoadImageFromFile(wide_chars(wide), &loaded) == Gdiplus::Ok) adopt(loaded);
  return image_;
}

bool Image::image_create_blank(int width, int height, int stride, Gdiplus::PixelFormat format,
                               BYTE* pixels) {
  image_release();
  GpBitmap* bitmap = nullptr;
  if (GdipCreateBitmapFromScan0(width, height, stride, format, pixels, &bitmap) != Gdiplus::Ok)
    return false;
  adopt(bitmap);
  return true;
}

GpImage* Image::image_from_icon(HICON icon) {
  image_release();
  // The conversion may return null; adopt stores it and the owned count ignores null, so the
  // object just stays empty.
  adopt(bitmap_from_icon_with_alpha(icon));
  return image_;
}

GpImage* Image::image_from_hbitmap(HBITMAP bitmap) {
  image_release();
  GpBitmap* result = nullptr;
  if (GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &result) == Gdiplus::Ok) adopt(result);
  return image_;
}

void Image::image_set_handle(GpImage* image) {
  // Without this test, setting the handle already held would dispose the image and then keep the
  // dead pointer.
  if (image == image_) return;
  image_release();
  adopt(image);
}

void Image::adopt(GpImage* image) {
  image_ = image;
  gdiplus_owned_add(image_);
}

int Image::image_width() const {
  UINT width = 0;
  if (!image_ || GdipGetImageWidth(image_, &width) != Gdiplus::Ok) return 0;
  return static_cast<int>(width);
}

int Image::image_height() const {
  UINT height = 0;
  if (!image_ || GdipGetImageHeight(image_, &height) != Gdiplus::Ok) return 0;
  return static_cast<int>(height);
}

// A coordinate outside the bitmap makes GDI+ fail and gives 0, which can't be told apart from a
// fully transparent black pixel.
ARGB Image::image_get_pixel(int x, int y) const {
  Gdiplus::ARGB colour = 0;
  if (!image_ || GdipBitmapGetPixel(static_cast<GpBitmap*>(image_), x, y, &colour) != Gdiplus::Ok)
    return 0;
  return colour;
}

int Image::image_frame_count() const {
  UINT count = 0;
  if (!image_ || GdipImageGetFrameCount(image_, &FRAME_DIMENSION_TIME, &count) != Gdiplus::Ok)
    return 0;
  return static_cast<int>(count);
}

// Asks GDI+ for the size first, then fetches the item into a buffer of that size. The size covers
// the PropertyItem header and the value behind it, so a smaller answer can't be valid.
bool Image::image_frame_delays(Array<int>& delays) const {
  UINT size = 0;
  if (!image_ || GdipGetPropertyItemSize(image_, FRAME_DELAY_PROPERTY, &size) != Gdiplus::Ok ||
      size < sizeof(Gdiplus::PropertyItem))
    return false;
  std::vector<BYTE> buffer(size, 0);
  auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
  if (GdipGetPropertyItem(image_, FRAME_DELAY_PROPERTY, size, item) != Gdiplus::Ok) return false;
  // A signed item of length 0 is accepted and yields true with an empty list;
  // PictureBox::read_frames then finds fewer delays than frames and treats the picture as still.
  const bool usable_type = (item->type == PROPERTY_TYPE_LONG && item->length > 0) ||
                           item->type == PROPERTY_TYPE_SLONG;
  if (!item->value || !usable_type) return false;
  // The value lies inside the buffer; never read past it.
  const BYTE* value = static_cast<const BYTE*>(item->value);
  const BYTE* end = buffer.data() + buffer.size();
  if (value < buffer.data() || value > end || item->length > static_cast<ULONG>(end - value))
    return false;
  Array<int> result;
  // Only whole 4-byte values are read: a length of 10 gives two delays and ignores the last 2
  // bytes. memcpy is used because the value need not be aligned for an int.
  for (ULONG i = 0; i + 4 <= item->length; i += 4) {
    std::int32_t delay = 0;
    std::memcpy(&delay, value + i, 4);
    result.append(delay);
  }
  delays = std::move(result);
  return true;
}

bool Image::image_select_frame(int index) {
  // The negative test must come before the cast, which would turn -1 into a huge unsigned index.
  return image_ && index >= 0 &&
         GdipImageSelectActiveFrame(image_, &FRAME_DIMENSION_TIME, static_cast<UINT>(index)) ==
             Gdiplus::Ok;
}

Gdiplus::GpStatus Image::image_rotate_flip(Gdiplus::RotateFlipType type) {
  if (!image_) return Gdiplus::InvalidParameter;
  return GdipImageRotateFlip(image_, type);
}

GpBitmap* bitmap_from_icon_with_alpha(HICON icon) {
  IconBitmaps bitmaps;
  if (!read_icon_bitmaps(icon, bitmaps)) return nullptr;
  // A missing colour bitmap counts as 0 bits and so takes this path too. Below 32 bits there is no
  // alpha byte to rescue.
  if (bits_per_pixel(bitmaps.colour.get()) < ICON_BITS_WITH_ALPHA) return bitmap_from_hicon(icon);
  int width = 0;
  int height = 0;
  std::vector<BYTE> pixels;
  // The colour bitmap's fourth byte is the alpha channel when any pixel is
  // partly transparent; all 0 or all 255 means an icon that relies on its mask.
  if (read_bgra_pixels(bitmaps.colour.get(), width, height, pixels) && has_partial_alpha(pixels)) {
    if (GpBitmap* bitmap = argb_bitmap_from_pixels(width, height, pixels)) return bitmap;
  }
  return bitmap_from_hicon(icon);
}

bool draw_image_in_rect(GpGraphics* graphics, GpImage* image, const RectF& dest,
                        std::optional<RectF> source) {
  if (!graphics || !image) return false;
  RectF from = source.value_or(RectF{});
  // The image's size is asked for in pixels and the draw uses UnitPixel, so the resolution stored
  // in the image has no effect on the scale.
  if (!source) {
    UINT width = 0;
    UINT height = 0;
    if (GdipGetImageWidth(image, &width) != Gdiplus::Ok ||
        GdipGetImageHeight(image, &height) != Gdiplus::Ok)
      return false;
    from.width = static_cast<float>(width);
    from.height = static_cast<float>(height);
  }
  return GdipDrawImageRectRect(graphics, image, dest.x, dest.y, dest.width, dest.height, from.x,
                               from.y, from.width, from.height, Gdiplus::UnitPixel, nullptr,
                               nullptr, nullptr) == Gdiplus::Ok;
}
