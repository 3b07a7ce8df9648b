/*
 * Backs the window tests with real windows and with pixels read from the toolkit's buffers. A
 * probe appends each message it receives to one process-wide log and, on WM_PAINT, fills its
 * bounds between the begin and end calls of the redraw protocol, so a test can check both the
 * delivery order and what was drawn. The pixel helpers work out expected 32-bit values to compare
 * with those buffers. The log outlives a single test, so clear it before counting entries.
 */
#include "tests/core_window_support.h"

#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

#include "toolkit/core/element_redraw.h"
#include "toolkit/core/startup.h"

namespace {

const CLSID PNG_ENCODER = {
    0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

}  // namespace

void PrintTo(const ProbeEntry& e, std::ostream* out) {
  *out << "{probe " << e.probe << ", message " << e.message << ", wparam " << e.wparam
       << ", lparam " << e.lparam << ", mode " << static_cast<int>(e.mode) << ", position "
       << e.position << "}";
}

std::vector<ProbeEntry>& probe_log() {
  static std::vector<ProbeEntry> log;
  return log;
}

std::vector<ProbeEntry> logged(UINT message) {
  std::vector<ProbeEntry> result;
  for (const ProbeEntry& entry : probe_log())
    if (entry.message == message) result.push_back(entry);
  return result;
}

// ---- ProbeElement ------------------------------------------------------------------------

int ProbeElement::create(HWND hwnd, float x, float y, float width, float height, int visible,
                         int focusable, ElementType type) {
  element_create(hwnd, {x, y, width, height}, type, visible, focusable);
  if (visible != 0) element_redraw();
  return element_id();
}

LRESULT ProbeElement::on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                 int window_index, int position, RedrawMode mode) {
  probe_log().push_back({tag_, message, wparam, lparam, mode, position});
  if (message == WM_PAINT) paint(window_index, position, mode);
  if (message == WM_TIMER && fade_start != 0)
    element_fade_tick(fade_value, hwnd, wparam, window_index, position);
  return result;
}

void ProbeElement::paint(int window_index, int position, RedrawMode mode) {
  const RectF bounds = element_record(window_index, position)->bounds;
  element_redraw_begin(window_index, position, bounds, fade_value, mode);
  GpGraphics* graphics = window_compose_graphics(window_index);
  Gdiplus::SmoothingMode smoothing{};
  GdipGetSmoothingMode(graphics, &smoothing);
  // Without smoothing, edge pixels take the full colour instead of a mix with what lies below. The
  // graphics object belongs to the window, so the mode found is put back before the end call.
  GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeNone);
  GpOwner<GpSolidFill> brush;
  GdipCreateSolidFill(colour, brush.out());
  GdipFillRectangle(graphics, brush.get(), bounds.x, bounds.y, bounds.width, bounds.height);
  GdipSetSmoothingMode(graphics, smoothing);
  // The begin call has already used the old fade value; the end call and later ticks work from the
  // start value.
  if (fade_start != 0) fade_value = fade_start;
  element_redraw_end(window_index, position, bounds, fade_value, mode, fade_start == 0, no_present);
}

// ---- TestWindow ----------------------------------------------------------------------------

TestWindow::TestWindow(int width, int height, DWORD extra_style, const char* title) {
  hwnd_ = CreateWindowExA(0, TOOLKIT_WINDOW_CLASS, title, WS_POPUP | extra_style, 20, 20, width,
                          height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

TestWindow::~TestWindow() {
  // A test may have destroyed the window itself, or creation may have failed and left null; both
  // skip the call. The skin member is still alive here, since members are destroyed after this
  // body.
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

void TestWindow::attach(WindowAttachOptions options) { skin.window_attach(hwnd_, options); }

void TestWindow::fill_compose(ARGB colour) const {
  GdipGraphicsClear(record().compose.graphics, colour);
  // GDI+ may batch its drawing; the synchronous flush completes the clear before a test reads the
  // pixels directly.
  GdipFlush(record().compose.graphics, Gdiplus::FlushIntentionSync);
}

// ---- Pixels ------------------------------------------------------------------------------------

ByteSet png_bytes(int width, int height, const std::function<ARGB(int, int)>& colour,
                  float dpi) {
  GpOwner<GpBitmap> bitmap;
  GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, bitmap.out());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) GdipBitmapSetPixel(bitmap.get(), x, y, colour(x, y));
  GdipBitmapSetResolution(bitmap.get(), dpi, dpi);
  IStream* stream = nullptr;
  // TRUE ties the memory block to the stream, so the last Release frees it; the bytes must be
  // copied out before that.
  CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  GdipSaveImageToStream(bitmap.get(), stream, &PNG_ENCODER, nullptr);
  HGLOBAL memory = nullptr;
  GetHGlobalFromStream(stream, &memory);
  STATSTG stat{};
  // The stream's own size is used because the memory block can be larger than the data written to
  // it.
  stream->Stat(&stat, STATFLAG_NONAME);
  const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(memory));
  ByteSet result(bytes, bytes + stat.cbSize.LowPart);
  GlobalUnlock(memory);
  stream->Release();
  return result;
}

// Scales each colour channel by alpha / 255 and rounds to nearest: 0x80FF0000 has alpha 128, so
// red becomes 255 * 128 / 255 = 128 and the result is 0x80800000.
std::uint32_t premultiplied(ARGB colour) {
  const std::uint32_t a = colour >> 24;
  auto channel = [&](int shift) {
    return static_cast<std::uint32_t>(std::lround(((colour >> shift) & 0xFF) * a / 255.0)) << shift;
  };
  return (a << 24) | channel(16) | channel(8) | channel(0);
}

bool colour_near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8) {
    // Both bytes become signed before the subtraction, so a darker first channel gives a negative
    // difference rather than a huge one.
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

// Blends all four bytes alike, alpha included. With src 200, dst 100 and alpha 128 a channel gives
// 100.39 + 49.80, rounded to 150.
std::uint32_t blended(std::uint32_t src, std::uint32_t dst, int alpha) {
  std::uint32_t result = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double s = (src >> shift) & 0xFF;
    const double d = (dst >> shift) & 0xFF;
    result |= static_cast<std::uint32_t>(std::lround(s * alpha / 255.0 + d * (255 - alpha) / 255.0))
              << shift;
  }
  return result;
}

std::ostream& operator<<(std::ostream& out, Hex hex) {
  return out << "0x" << std::hex << std::setw(8) << std::setfill('0') << hex.value << std::dec;
}
