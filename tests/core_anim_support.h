// Recording the frames of the window animations: the platform calls of the
// animations are swapped for recorders that log every blend, present, sleep
// and timer kill, and keep a copy of every presented picture.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "toolkit/core/window_animation.h"

struct BlendCall {
  HDC dest = nullptr;
  RECT to{};  // x, y, width, height
  HDC source = nullptr;
  RECT from{};
  int alpha = 0;
  std::size_t frame = 0;  // how many presents came before it
};

struct PresentedFrame {
  HWND hwnd = nullptr;
  HDC dc = nullptr;
  int width = 0;
  int height = 0;
  bool layered_style = false;  // the window had WS_EX_LAYERED when it was presented
  std::vector<std::uint32_t> pixels;  // premultiplied ARGB, top row first
  // The pixel at (x, y); 0 outside.
  std::uint32_t at(int x, int y) const;
};

// Installs the recorders for its lifetime. Blends and presents still reach
// the platform; sleeps do not.
class AnimationRecorder {
 public:
  AnimationRecorder();
  AnimationRecorder(const AnimationRecorder&) = delete;
  AnimationRecorder& operator=(const AnimationRecorder&) = delete;
  ~AnimationRecorder();

  std::vector<BlendCall> blends;
  std::vector<PresentedFrame> frames;
  std::vector<DWORD> sleeps;
  std::vector<UINT_PTR> kills;

  // The constant alphas of the blends, in order.
  std::vector<int> blend_alphas() const;
  // The blends made before the frame-th present (0-based) and after the one before it.
  std::vector<BlendCall> blends_of_frame(std::size_t frame) const;

 private:
  AnimationCalls saved_;
};

// The pixels of the bitmap selected into a memory DC, top row first.
std::vector<std::uint32_t> dc_pixels(HDC dc, int width, int height);
