// Image: loading from bytes, icons with and without alpha, animation frames
// and drawing into a rectangle.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core_text_support.h"
#include "resources/embedded.h"
#include "toolkit/core/image.h"

namespace {

constexpr ARGB RED = 0xFFFF0000;
constexpr ARGB HALF_BLUE = 0x800000FF;
constexpr ARGB ICON_COLOUR = 0xFF336699;

constexpr CLSID PNG_ENCODER = {
    0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

// A 4 x 4 PNG: left half opaque red, right half blue at alpha 128.
ByteSet encode_test_png() {
  GpOwner<GpBitmap> bitmap;
  GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat32bppARGB, nullptr, bitmap.out());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) GdipBitmapSetPixel(bitmap.get(), x, y, x < 2 ? RED : HALF_BLUE);
  IStream* stream = nullptr;
  if (CreateStreamOnHGlobal(nullptr, TRUE, &stream) != S_OK) return {};
  ByteSet bytes;
  if (GdipSaveImageToStream(bitmap.get(), stream, &PNG_ENCODER, nullptr) == Gdiplus::Ok) {
    HGLOBAL memory = nullptr;
    ULARGE_INTEGER end{};
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_END, &end);
    if (GetHGlobalFromStream(stream, &memory) == S_OK) {
      const auto* data = static_cast<const std::uint8_t*>(GlobalLock(memory));
      bytes.assign(data, data + end.QuadPart);
      GlobalUnlock(memory);
    }
  }
  stream->Release();
  return bytes;
}

// ---- GIF written byte by byte ----------------------------------------------

void put_word(ByteSet& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// LZW data of a 2 x 2 frame in one colour index: every literal after a clear
// code, so the code size stays at 3 bits.
ByteSet lzw_single_colour(int index) {
  const int clear = 4;
  const int end = 5;
  const int codes[] = {clear, index, clear, index, clear, index, clear, index, end};
  ByteSet packed;
  unsigned buffer = 0;
  int bits = 0;
  for (int code : codes) {
    buffer |= static_cast<unsigned>(code) << bits;
    bits += 3;
    while (bits >= 8) {
      packed.push_back(static_cast<std::uint8_t>(buffer & 0xFF));
      buffer >>= 8;
      bits -= 8;
    }
  }
  if (bits > 0) packed.push_back(static_cast<std::uint8_t>(buffer & 0xFF));
  return packed;
}

// A 2 x 2 animated GIF: one frame per (colour index, delay); index 0 red, 1 blue.
ByteSet animated_gif(const std::vector<std::pair<int, int>>& frames) {
  ByteSet out = {'G', 'I', 'F', '8', '9', 'a'};
  put_word(out, 2);
  put_word(out, 2);
  out.insert(out.end(), {0x80, 0, 0});               // two-entry global colour table
  out.insert(out.end(), {0xFF, 0, 0, 0, 0, 0xFF});  // red, blue
  for (const auto& [index, delay] : frames) {
    out.insert(out.end(), {0x21, 0xF9, 4, 0x04});  // graphic control, keep the frame
    put_word(out, delay);
    out.insert(out.end(), {0, 0});
    out.push_back(0x2C);  // image descriptor
    put_word(out, 0);
    put_word(out, 0);
    put_word(out, 2);
    put_word(out, 2);
    out.push_back(0);
    out.push_back(2);  // LZW minimum code size
    const ByteSet data = lzw_single_colour(index);
    out.push_back(static_cast<std::uint8_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    out.push_back(0);
  }
  out.push_back(0x3B);
  return out;
}

// ---- Icons ----------------------------------------------------------------

struct IconCase {
  const char* name;
  int bits;          // colour bitmap depth
  BYTE corner_alpha;  // alpha byte of pixel (0, 0)
  BYTE other_alpha;   // alpha byte of every other pixel
  bool corner_masked;  // pixel (0, 0) transparent in the AND mask
  ARGB expect_corner;
  ARGB expect_other;
};

// A 4 x 4 icon whose every pixel has the colour 0x336699.
HICON make_icon(const IconCase& icon_case) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = 4;
  info.bmiHeader.biHeight = -4;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(icon_case.bits);
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  GdiOwner<HBITMAP> colour(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!colour) return nullptr;
  auto* bytes = static_cast<BYTE*>(bits);
  const int pixel_bytes = icon_case.bits / 8;
  const int stride = ((4 * pixel_bytes) + 3) & ~3;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      BYTE* p = bytes + y * stride + x * pixel_bytes;
      p[0] = 0x99;
      p[1] = 0x66;
      p[2] = 0x33;
      if (pixel_bytes == 4) p[3] = (x == 0 && y == 0) ? icon_case.corner_alpha : icon_case.other_alpha;
    }
  // Monochrome rows are padded to 16 bits; a set bit is transparent.
  WORD mask_rows[4] = {0, 0, 0, 0};
  if (icon_case.corner_masked) mask_rows[0] = 0x80;
  GdiOwner<HBITMAP> mask(CreateBitmap(4, 4, 1, 1, mask_rows));
  ICONINFO icon{TRUE, 0, 0, mask.get(), colour.get()};
  return CreateIconIndirect(&icon);
}

}  // namespace

TEST(Image, LoadsReloadsAndRejectsBytes) {
  const ByteSet png = encode_test_png();
  ASSERT_FALSE(png.empty());
  Image image;
  EXPECT_EQ(image.image_width(), 0);
  EXPECT_EQ(image.image_height(), 0);
  {
    // The image is decoded from its own copy: the caller's bytes may go at once.
    ByteSet transient = png;
    ASSERT_NE(image.image_load_from_bytes(transient), nullptr);
  }
  EXPECT_EQ(image.image_width(), 4);
  EXPECT_EQ(image.image_height(), 4);
  EXPECT_EQ(image.image_get_pixel(0, 3), RED);
  EXPECT_TRUE(colour_near(image.image_get_pixel(3, 0), HALF_BLUE));

  // Reloading leaves exactly the second image.
  ASSERT_NE(image.image_load_from_bytes(embedded_png(EmbeddedPng::RadioButtonSkin)), nullptr);
  EXPECT_EQ(image.image_width(), 68);
  EXPECT_EQ(image.image_height(), 17);

  const ByteSet junk = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  const ByteSet truncated_png(png.begin(), png.begin() + 8);  // the signature alone
  const ByteSet empty;
  for (const ByteSet* bytes : {&junk, &truncated_png, &empty}) {
    SCOPED_TRACE(bytes->size());
    EXPECT_EQ(image.image_load_from_bytes(*bytes), nullptr);
    EXPECT_EQ(image.image_get_handle(), nullptr);  // the earlier image is gone too
    EXPECT_EQ(image.image_width(), 0);
    EXPECT_EQ(image.image_get_pixel(0, 0), 0u);
    EXPECT_EQ(image.image_frame_count(), 0);
  }

  ASSERT_NE(image.image_load_from_bytes(png), nullptr);
  EXPECT_EQ(image.image_get_pixel(1, 1), RED);
  image.image_release();
  image.image_release();  // the second call finds nothing to free
  EXPECT_EQ(image.image_get_handle(), nullptr);
  EXPECT_EQ(image.image_width(), 0);
}

TEST(Image, StillPictureHasNoFramesOrDelays) {
  Image image;
  ASSERT_NE(image.image_load_from_bytes(encode_test_png()), nullptr);
  // Windows counts 0 time frames for a PNG, Wine 1: both are a still picture.
  EXPECT_LE(image.image_frame_count(), 1);
  EXPECT_FALSE(image.image_is_animated());
  Array<int> delays = {7};
  EXPECT_FALSE(image.image_frame_delays(delays));
  EXPECT_EQ(delays, Array<int>({7}));  // untouched
}

TEST(Image, AnimatedGifFramesAndDelays) {
  Image image;
  ASSERT_NE(image.image_load_from_bytes(animated_gif({{0, 10}, {1, 25}, {0, 0}})), nullptr);
  EXPECT_EQ(image.image_width(), 2);
  EXPECT_EQ(image.image_frame_count(), 3);
  EXPECT_TRUE(image.image_is_animated());
  Array<int> delays;
  ASSERT_TRUE(image.image_frame_delays(delays));
  EXPECT_EQ(delays, Array<int>({10, 25, 0}));

  const struct {
    int frame;
    ARGB colour;
  } frames[] = {{1, 0xFF0000FF}, {0, RED}, {2, RED}, {1, 0xFF0000FF}};
  for (const auto& f : frames) {
    SCOPED_TRACE(f.frame);
    ASSERT_TRUE(image.image_select_frame(f.frame));
    EXPECT_EQ(image.image_get_pixel(1, 1), f.colour);
  }
  EXPECT_FALSE(image.image_select_frame(-1));

  // A one-frame GIF is still.
  ASSERT_NE(image.image_load_from_bytes(animated_gif({{1, 40}})), nullptr);
  EXPECT_FALSE(image.image_is_animated());
  EXPECT_EQ(image.image_get_pixel(0, 0), 0xFF0000FF);
}

TEST(Image, IconKeepsItsAlphaOrUsesItsMask) {
  // Under Wine GDI+'s own icon conversion keeps a soft alpha too; on Windows
  // only the alpha branch does.
  const IconCase icon_cases[] = {
      {"soft shadow", 32, 0x80, 0xFF, false, 0x80336699, ICON_COLOUR},
      {"faint pixel", 32, 0xFF, 0x01, false, ICON_COLOUR, 0x01336699},
      {"all opaque", 32, 0xFF, 0xFF, false, ICON_COLOUR, ICON_COLOUR},
      {"mask only", 32, 0x00, 0x00, true, 0x00000000, ICON_COLOUR},
      {"24 bits", 24, 0, 0, true, 0x00000000, ICON_COLOUR},
  };
  for (const IconCase& icon_case : icon_cases) {
    SCOPED_TRACE(icon_case.name);
    HICON icon = make_icon(icon_case);
    ASSERT_NE(icon, nullptr);
    Image image;
    ASSERT_NE(image.image_from_icon(icon), nullptr);
    DestroyIcon(icon);  // the image owns its pixels
    EXPECT_EQ(image.image_width(), 4);
    EXPECT_EQ(image.image_height(), 4);
    const ARGB corner = image.image_get_pixel(0, 0);
    if (icon_case.expect_corner >> 24)
      EXPECT_EQ(corner, icon_case.expect_corner);
    else
      EXPECT_EQ(corner >> 24, 0u);
    EXPECT_EQ(image.image_get_pixel(2, 3), icon_case.expect_other);
    EXPECT_EQ(image.image_get_pixel(3, 0), icon_case.expect_other);
  }
  Image image;
  EXPECT_EQ(image.image_from_icon(nullptr), nullptr);
}

TEST(Image, DrawsIntoRectangleWhateverItsResolution) {
  // 10 x 10 at 72 dpi, left half red, right half green: drawn by its
  // resolution it would cover 13.3 pixels.
  Image image;
  ASSERT_TRUE(image.image_create_blank(10, 10));
  auto* bitmap = static_cast<GpBitmap*>(image.image_get_handle());
  GdipBitmapSetResolution(bitmap, 72, 72);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) GdipBitmapSetPixel(bitmap, x, y, x < 5 ? RED : 0xFF00FF00);

  const struct {
    const char* name;
    RectF dest;
    std::optional<RectF> source;
    int red_columns;  // from the left edge of dest; the rest is green
  } cases[] = {
      {"whole image", {4, 3, 10, 10}, std::nullopt, 5},
      {"right half", {2, 5, 5, 10}, RectF{5, 0, 5, 10}, 0},
      {"left half", {0, 0, 5, 10}, RectF{0, 0, 5, 10}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(20, 20);
    ASSERT_TRUE(draw_image_in_rect(canvas.graphics(), image.image_get_handle(), c.dest, c.source));
    const std::vector<ARGB> pixels = canvas.pixels();
    int wrong = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        const int dx = x - static_cast<int>(c.dest.x);
        const int dy = y - static_cast<int>(c.dest.y);
        ARGB want = 0;
        if (dx >= 0 && dy >= 0 && dx < c.dest.width && dy < c.dest.height)
          want = dx < c.red_columns ? RED : 0xFF00FF00;
        wrong += pixels[y * 20 + x] != want;
      }
    }
    EXPECT_EQ(wrong, 0);
  }

  // Stretched to twice its size it covers the destination and no more.
  Canvas canvas(30, 30);
  ASSERT_TRUE(draw_image_in_rect(canvas.graphics(), image.image_get_handle(), {5, 5, 20, 20}));
  EXPECT_EQ(canvas.pixel(8, 15), RED);
  EXPECT_EQ(canvas.pixel(22, 15), 0xFF00FF00);
  for (auto [x, y] : {std::pair{3, 15}, {26, 15}, {15, 3}, {15, 26}})
    EXPECT_EQ(canvas.pixel(x, y), 0u) << x << "," << y;
  EXPECT_FALSE(draw_image_in_rect(canvas.graphics(), nullptr, {0, 0, 4, 4}));
}
