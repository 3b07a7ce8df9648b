/*
 * Swaps the table of platform calls that the window animations use for functions that log into the
 * live AnimationRecorder and then pass the call on, except for sleeps, which return at once. The
 * constructor saves the table and the destructor puts it back. Presented pictures are copied by
 * dc_pixels, as later drawing may change the bitmap.
 */
#include "tests/core_anim_support.h"

#include <algorithm>

namespace {

// The table holds plain functions with no object, so they find the recorder here. It is null
// outside a recorder's lifetime, and one recorder at a time may exist.
AnimationRecorder* current = nullptr;

BOOL record_blend(HDC dest, int x, int y, int width, int height, HDC source, int source_x,
                  int source_y, int source_width, int source_height, BLENDFUNCTION blend) {
  current->blends.push_back({dest, {x, y, width, height}, source,
                             {source_x, source_y, source_width, source_height},
                             blend.SourceConstantAlpha, current->frames.size()});
  return system_animation_calls().alpha_blend(dest, x, y, width, height, source, source_x,
                                              source_y, source_width, source_height, blend);
}

void record_present(HWND hwnd, HDC dc, int width, int height) {
  const bool layered = (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
  current->frames.push_back({hwnd, dc, width, height, layered, dc_pixels(dc, width, height)});
  system_animation_calls().present(hwnd, dc, width, height);
}

void record_sleep(DWORD milliseconds) { current->sleeps.push_back(milliseconds); }

BOOL record_kill(HWND hwnd, UINT_PTR timer_id) {
  current->kills.push_back(timer_id);
  return system_animation_calls().kill_timer(hwnd, timer_id);
}

}  // namespace

std::uint32_t PresentedFrame::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return 0;
  return pixels[static_cast<std::size_t>(y) * width + x];
}

AnimationRecorder::AnimationRecorder() : saved_(animation_calls()) {
  current = this;
  animation_calls() = {record_blend, record_present, record_sleep, record_kill};
}

AnimationRecorder::~AnimationRecorder() {
  animation_calls() = saved_;
  current = nullptr;
}

std::vector<int> AnimationRecorder::blend_alphas() const {
  std::vector<int> alphas;
  for (const BlendCall& call : blends) alphas.push_back(call.alpha);
  return alphas;
}

std::vector<BlendCall> AnimationRecorder::blends_of_frame(std::size_t frame) const {
  std::vector<BlendCall> result;
  for (const BlendCall& call : blends)
    if (call.frame == frame) result.push_back(call);
  return result;
}

std::vector<std::uint32_t> dc_pixels(HDC dc, int width, int height) {
  // Batched GDI drawing must reach the bitmap before its bits are read directly.
  GdiFlush();
  const auto bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
  DIBSECTION section{};
  // GetObject fills the whole DIBSECTION for a DIB section; for another bitmap it returns a
  // smaller size, and the result is empty.
  if (GetObjectA(bitmap, sizeof(section), &section) != sizeof(section) || !section.dsBm.bmBits)
    return {};
  // Clipped to the bitmap; the rest of a larger request stays 0.
  const int rows = std::min<int>(height, section.dsBm.bmHeight);
  const int columns = std::min<int>(width, section.dsBm.bmWidth);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0);
  const auto* bits = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
  // A positive biHeight is taken as bottom-up storage: in a 40-row bitmap y 0 then reads stored
  // row 39.
  const bool bottom_up = section.dsBmih.biHeight > 0;
  for (int y = 0; y < rows; ++y) {
    const int row = bottom_up ? section.dsBm.bmHeight - 1 - y : y;
    for (int x = 0; x < columns; ++x)
      pixels[static_cast<std::size_t>(y) * width + x] =
          bits[static_cast<std::size_t>(row) * section.dsBm.bmWidth + x];
  }
  return pixels;
}
