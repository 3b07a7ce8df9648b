// PictureBox: the image stretched over its rectangle whatever its resolution,
// the border, the frames of an animated image on the element timer, the
// still-image rule and the caption icon picture of every window.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/core_window_support.h"
#include "tests/test_support.h"
#include "toolkit/core/picture_box.h"

namespace {

constexpr ARGB WHITE = 0xFFFFFFFF;
constexpr ARGB RED = 0xFFFF0000;
constexpr ARGB GREEN = 0xFF00FF00;
constexpr ARGB BLUE = 0xFF0000FF;
constexpr ARGB YELLOW = 0xFFFFFF00;
constexpr ARGB MAGENTA = 0xFFFF00FF;

// ---- A GIF of solid frames -------------------------------------------------------------------

// Codes packed least significant bit first, as GIF's LZW data is.
class BitWriter {
 public:
  void put(int code, int width) {
    for (int i = 0; i < width; ++i) {
      if (bit_ == 0) bytes.push_back(0);
      if (code & (1 << i)) bytes.back() |= static_cast<std::uint8_t>(1 << bit_);
      bit_ = (bit_ + 1) % 8;
    }
  }
  std::vector<std::uint8_t> bytes;

 private:
  int bit_ = 0;
};

void put_word(ByteSet& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// A 4 x 4 GIF89a whose frame n is one solid colour of the palette (white,
// red, green, blue), with the delays given. The pixels are written as plain
// literal codes with a clear code after every two, so the code width stays 3.
ByteSet gif_bytes(const std::vector<int>& frame_colours, const std::vector<int>& delays) {
  constexpr int SIDE = 4;
  constexpr int CLEAR = 4, END = 5, CODE_WIDTH = 3;
  ByteSet out = {'G', 'I', 'F', '8', '9', 'a'};
  put_word(out, SIDE);
  put_word(out, SIDE);
  out.insert(out.end(), {0x91, 0, 0});  // a global table of 4 colours
  out.insert(out.end(), {255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255});
  const char loop[] = "NETSCAPE2.0";
  out.insert(out.end(), {0x21, 0xFF, 11});
  out.insert(out.end(), loop, loop + 11);
  out.insert(out.end(), {3, 1, 0, 0, 0});
  for (std::size_t f = 0; f < frame_colours.size(); ++f) {
    out.insert(out.end(), {0x21, 0xF9, 4, 0x04});
    put_word(out, delays[f]);
    out.insert(out.end(), {0, 0});
    out.push_back(0x2C);
    put_word(out, 0);
    put_word(out, 0);
    put_word(out, SIDE);
    put_word(out, SIDE);
    out.push_back(0);
    out.push_back(2);  // minimum code size
    BitWriter codes;
    for (int pixel = 0; pixel < SIDE * SIDE; ++pixel) {
      if (pixel % 2 == 0) codes.put(CLEAR, CODE_WIDTH);
      codes.put(frame_colours[f], CODE_WIDTH);
    }
    codes.put(END, CODE_WIDTH);
    out.push_back(static_cast<std::uint8_t>(codes.bytes.size()));
    out.insert(out.end(), codes.bytes.begin(), codes.bytes.end());
    out.push_back(0);
  }
  out.push_back(0x3B);
  return out;
}

// ---- Fixture -----------------------------------------------------------------------------------

// A plain window showing a white skin of its own size.
class PictureTest : public testing::Test {
 protected:
  void SetUp() override {
    WindowAttachOptions options;
    options.skin = png_bytes(120, 100, [](int, int) { return WHITE; });
    options.caption_flags = 0;
    options.frame_style = FRAME_PLAIN;
    window.attach(options);
  }
  // A tick of the picture's element timer, through the window's timer routing.
  void tick(const PictureBox& picture) {
    const int position = find_element_position(window.index(), picture.element_id());
    SendMessageA(window.hwnd(), WM_TIMER, element_timer_id(window.index(), position), 0);
  }
  bool timer_armed(const PictureBox& picture) const {
    const int position = find_element_position(window.index(), picture.element_id());
    return element_timer_owner(window.index(), element_timer_id(window.index(), position)) ==
           picture.element_id();
  }
  bool shows(int x, int y, ARGB colour) const {
    return colour_near(window.compose_pixel(x, y), premultiplied(colour));
  }

  // No picture call waits for anything: one that blocks (a still picture that
  // played would read a frame delay it lacks, and wait on the fatal error's
  // box) ends the run with this test's name instead of hanging it.
  HangGuard guard{std::string("PictureTest.") +
                  testing::UnitTest::GetInstance()->current_test_info()->name() +
                  ": a picture call"};
  TestWindow window{120, 100};
};

// ---- Still pictures ----------------------------------------------------------------------------

TEST_F(PictureTest, A256PixelPngIsStretchedToTheBoundsWhateverItsResolution) {
  // Quadrants: red, green / blue, yellow; at 72 dpi GDI+ would draw it a third larger.
  const ByteSet png = png_bytes(
      256, 256,
      [](int x, int y) { return y < 128 ? (x < 128 ? RED : GREEN) : (x < 128 ? BLUE : YELLOW); },
      72);
  PictureBox picture;
  ASSERT_NE(picture.picture_create(window.hwnd(), 20, 20, 60, 60, png), 0);
  EXPECT_TRUE(shows(21, 21, RED)) << Hex{window.compose_pixel(21, 21)};
  EXPECT_TRUE(shows(78, 21, GREEN));
  EXPECT_TRUE(shows(21, 78, BLUE));
  EXPECT_TRUE(shows(78, 78, YELLOW)) << Hex{window.compose_pixel(78, 78)};
  EXPECT_TRUE(shows(40, 40, RED));  // the quadrants meet at the middle of the bounds
  EXPECT_TRUE(shows(59, 59, YELLOW));
  EXPECT_TRUE(shows(81, 50, WHITE));  // nothing outside
  EXPECT_TRUE(shows(50, 81, WHITE));
  EXPECT_EQ(picture.frame_count(), 0);
  EXPECT_FALSE(timer_armed(picture));
}

TEST_F(PictureTest, BorderThreeIsOneGreyLineOverTheEdge) {
  PictureBox picture;
  picture.picture_create(window.hwnd(), 20, 20, 60, 60,
                         png_bytes(256, 256, [](int, int) { return BLUE; }), 0, 0, BORDER_SINGLE);
  const ARGB grey = BORDER_SINGLE_COLOUR;
  // The outline covers (x, y, width - 1, height - 1).
  for (const POINT p : {POINT{20, 50}, POINT{50, 20}, POINT{79, 50}, POINT{50, 79}})
    EXPECT_TRUE(colour_near(window.compose_pixel(p.x, p.y), premultiplied(grey), 2))
        << p.x << "," << p.y << " " << Hex{window.compose_pixel(p.x, p.y)};
  EXPECT_TRUE(shows(21, 50, BLUE));
  EXPECT_TRUE(shows(78, 50, BLUE));
  EXPECT_TRUE(shows(50, 78, BLUE));
  EXPECT_TRUE(shows(80, 50, WHITE));
}

TEST_F(PictureTest, AnImageOfAtMostOneFrameIsStillEvenWhenAnimated) {
  // Under Wine a PNG counts one frame and has no delays; an image that cannot
  // be decoded leaves an empty picture that draws only its border.
  struct Case {
    const char* name;
    ByteSet bytes;
    ARGB shown;
  };
  const Case cases[] = {
      {"png", png_bytes(8, 8, [](int, int) { return RED; }), RED},
      {"one-frame gif", gif_bytes({1}, {50}), RED},
      {"empty", ByteSet{}, WHITE},
      {"undecodable", ByteSet{'G', 'I', 'F', '8', '9', 'a', 1, 2, 3}, WHITE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.fill_compose(MAGENTA);
    PictureBox picture;
    ASSERT_NE(picture.picture_create(window.hwnd(), 10, 10, 20, 20, c.bytes, 1, 0, BORDER_SINGLE),
              0);
    EXPECT_EQ(picture.frame_count(), 0);
    EXPECT_EQ(picture.frame_interval(), 0);
    EXPECT_FALSE(timer_armed(picture));
    EXPECT_TRUE(shows(15, 15, c.shown)) << Hex{window.compose_pixel(15, 15)};
    EXPECT_TRUE(colour_near(window.compose_pixel(10, 15), premultiplied(BORDER_SINGLE_COLOUR), 2));
    picture.element_destroy();
  }
}

// ---- Animation ---------------------------------------------------------------------------------

TEST_F(PictureTest, ThreeFramesPlayInTurnWithTheirOwnDelays) {
  const ByteSet gif = gif_bytes({1, 2, 3}, {10, 20, 0});
  struct Case {
    int zero_to_ten;
    int last_interval;
  };
  for (const Case c : {Case{1, 100}, Case{0, 0}}) {
    SCOPED_TRACE(c.zero_to_ten);
    PictureBox picture;
    picture.picture_create(window.hwnd(), 10, 10, 40, 40, gif, 1, c.zero_to_ten);
    ASSERT_EQ(picture.frame_count(), 3);
    EXPECT_EQ(picture.frame_delays(), (Array<int>{10, 20, c.zero_to_ten ? 10 : 0}));

    struct Step {
      ARGB colour;
      int interval;
    };
    const Step steps[] = {
        {RED, 100}, {GREEN, 200}, {BLUE, c.last_interval}, {RED, 100}, {GREEN, 200}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
      SCOPED_TRACE(i);
      if (i > 0) tick(picture);
      EXPECT_TRUE(shows(30, 30, steps[i].colour)) << Hex{window.compose_pixel(30, 30)};
      EXPECT_EQ(picture.frame_interval(), steps[i].interval);
      EXPECT_TRUE(timer_armed(picture));
    }
    picture.element_destroy();
    EXPECT_EQ(picture.frame_interval(), 0);
  }
}

TEST_F(PictureTest, APlayingPictureDrawsOnlyOnItsFirstPaintAndRestartsWhenToldTo) {
  PictureBox picture;
  picture.picture_create(window.hwnd(), 10, 10, 40, 40, gif_bytes({1, 2, 3}, {10, 10, 10}), 1);
  tick(picture);
  ASSERT_TRUE(shows(30, 30, GREEN));
  window.fill_compose(MAGENTA);
  picture.element_redraw();
  EXPECT_TRUE(shows(30, 30, MAGENTA));
  EXPECT_EQ(picture.frame_index(), 2);

  // Stopped: the next paint draws frame 0 again, and the tick that follows
  // stops the timer.
  EXPECT_EQ(picture.picture_animated(0), 0);
  EXPECT_TRUE(shows(30, 30, RED));
  EXPECT_TRUE(timer_armed(picture));  // every frame of a multi-frame image re-arms it
  tick(picture);
  EXPECT_FALSE(timer_armed(picture));
  EXPECT_TRUE(shows(30, 30, RED));

  // Started again: frame 0 at the next paint, then the timer takes over.
  EXPECT_EQ(picture.picture_animated(1), 1);
  EXPECT_TRUE(shows(30, 30, RED));
  EXPECT_EQ(picture.frame_index(), 1);
  tick(picture);
  EXPECT_TRUE(shows(30, 30, GREEN));
}

TEST_F(PictureTest, AStillImageSetOnAPlayingPictureStopsItsTimerAtTheNextTick) {
  PictureBox picture;
  picture.picture_create(window.hwnd(), 10, 10, 40, 40, gif_bytes({1, 2, 3}, {10, 20, 30}), 1);
  ASSERT_TRUE(timer_armed(picture));
  picture.picture_set_image(png_bytes(8, 8, [](int, int) { return YELLOW; }));
  EXPECT_EQ(picture.frame_count(), 0);
  EXPECT_EQ(picture.frame_delays(), (Array<int>{10, 20, 30}));  // kept: the PNG has none
  EXPECT_TRUE(shows(30, 30, RED));  // started already: the paint draws nothing
  tick(picture);
  EXPECT_FALSE(timer_armed(picture));
  EXPECT_TRUE(shows(30, 30, RED));
  // A paint after the restart shows the new image.
  picture.picture_animated(0);
  EXPECT_TRUE(shows(30, 30, YELLOW));
}

TEST_F(PictureTest, AHiddenPlayingPictureNeitherDrawsNorAdvances) {
  PictureBox picture;
  picture.picture_create(window.hwnd(), 10, 10, 40, 40, gif_bytes({1, 2, 3}, {10, 10, 10}), 1);
  picture.element_visible(0);
  ASSERT_TRUE(shows(30, 30, WHITE));
  tick(picture);
  tick(picture);
  EXPECT_TRUE(shows(30, 30, WHITE));
  EXPECT_EQ(picture.frame_index(), 1);
}

// ---- Icons -------------------------------------------------------------------------------------

// A 16 x 16 32-bpp icon of one colour with per-pixel alpha (icons hold it
// not premultiplied).
HICON solid_icon(BYTE red, BYTE green, BYTE blue, BYTE alpha) {
  BITMAPINFO info = dib_info_32bpp(16, -16);
  void* bits = nullptr;
  GdiOwner<HBITMAP> colour(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  auto* pixel = static_cast<BYTE*>(bits);
  for (int i = 0; i < 16 * 16; ++i, pixel += 4) {
    pixel[0] = blue;
    pixel[1] = green;
    pixel[2] = red;
    pixel[3] = alpha;
  }
  WORD mask_rows[16] = {};
  GdiOwner<HBITMAP> mask(CreateBitmap(16, 16, 1, 1, mask_rows));
  ICONINFO icon{TRUE, 0, 0, mask.get(), colour.get()};
  return CreateIconIndirect(&icon);
}

TEST_F(PictureTest, AnIconPictureKeepsItsAlphaStretchedToTheBounds) {
  const HICON icon = solid_icon(255, 0, 0, 128);
  PictureBox picture;
  picture.picture_create_from_icon(window.hwnd(), 10, 10, 48, 48, icon);
  const std::uint32_t half_red = blended(premultiplied(RED), premultiplied(WHITE), 128);
  EXPECT_TRUE(colour_near(window.compose_pixel(12, 12), half_red, 3))
      << Hex{window.compose_pixel(12, 12)};
  EXPECT_TRUE(colour_near(window.compose_pixel(50, 50), half_red, 3));
  EXPECT_TRUE(shows(59, 59, WHITE));
  EXPECT_EQ(picture.frame_count(), 0);
  DestroyIcon(icon);
}

TEST(CaptionIconPicture, DrawsNothingOfItsOwnOverTheWindowIcon) {
  const HICON icon = solid_icon(0, 160, 0, 255);
  TestWindow window(160, 80);
  SendMessageA(window.hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  WindowAttachOptions options;
  options.skin = png_bytes(160, 80, [](int, int) { return WHITE; });
  options.caption_flags = CAPTION_ICON;
  window.attach(options);
  PictureBox& caption_icon = window.skin.caption_icon();
  ASSERT_TRUE(caption_icon.element_is_created());
  const int position = find_element_position(window.index(), caption_icon.element_id());
  EXPECT_EQ(element_record(window.index(), position)->type, ELEMENT_PICTURE);
  const RectF at = caption_icon.element_bounds();
  EXPECT_EQ(at, (RectF{11, 11, 16, 16}));

  // The window icon, drawn by the composition into the background, shows
  // through; a redraw of the picture restores it and adds nothing.
  const std::uint32_t icon_pixel = premultiplied(colour_with_alpha(0x0000A000, 255));
  EXPECT_TRUE(colour_near(window.compose_pixel(18, 18), icon_pixel, 2))
      << Hex{window.compose_pixel(18, 18)};
  window.fill_compose(MAGENTA);
  caption_icon.element_redraw();
  for (int y = 11; y < 27; ++y)
    for (int x = 11; x < 27; ++x)
      ASSERT_EQ(window.compose_pixel(x, y), window.background_pixel(x, y)) << x << "," << y;
  EXPECT_TRUE(colour_near(window.compose_pixel(18, 18), icon_pixel, 2));
  EXPECT_EQ(window.compose_pixel(30, 18), premultiplied(MAGENTA));  // only its own rectangle
  EXPECT_EQ(caption_icon.frame_count(), 0);
  DestroyIcon(icon);
}

}  // namespace
