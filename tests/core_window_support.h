// What the window and element tests share: the toolkit started once, real
// top-level windows of the toolkit's class, a probe element that logs what it
// receives and fills its bounds, encoded test skins and pixel comparisons.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "toolkit/core/element.h"
#include "toolkit/core/skin_window.h"

// One message as a probe received it.
struct ProbeEntry {
  int probe = 0;  // the probe's tag
  UINT message = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  RedrawMode mode = RedrawMode::Chained;
  int position = 0;
  friend bool operator==(const ProbeEntry&, const ProbeEntry&) = default;
};
void PrintTo(const ProbeEntry& entry, std::ostream* out);

// Every probe and bound routine appends here.
std::vector<ProbeEntry>& probe_log();
// The entries of the log with that message.
std::vector<ProbeEntry> logged(UINT message);

// Fills its bounds with a solid colour through the redraw protocol; with a
// fade start value it fades in and takes its ticks like a fading class.
class ProbeElement : public Element {
 public:
  ProbeElement(int tag, ARGB colour) : colour(colour), tag_(tag) {}

  // Creates it at (x, y, width, height) and, when visible, redraws it; returns its id.
  int create(HWND hwnd, float x, float y, float width, float height, int visible = 1,
             int focusable = 1, ElementType type = ELEMENT_PUSH_BUTTON);

  LRESULT on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, int window_index,
                     int position, RedrawMode mode) override;

  int tag() const { return tag_; }
  ARGB colour;         // what WM_PAINT fills the bounds with
  int fade_start = 0;  // 0: passes the no-fade flag
  bool no_present = false;
  int fade_value = 0;
  LRESULT result = 0;  // what the handler returns

 private:
  void paint(int window_index, int position, RedrawMode mode);

  int tag_;
};

// A WS_POPUP window of "Qn_DirectUI", destroyed at the end of the scope
// (which tears its SkinWindow down through WM_DESTROY).
class TestWindow {
 public:
  TestWindow(int width, int height, DWORD extra_style = 0, const char* title = "probe");
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  ~TestWindow();

  HWND hwnd() const { return hwnd_; }
  void attach(WindowAttachOptions options);
  SkinWindow skin;

  int index() const { return skin.window_index(); }
  WindowRecord& record() const { return *skin.record(); }
  std::uint32_t compose_pixel(int x, int y) const { return record().compose.pixel(x, y); }
  std::uint32_t background_pixel(int x, int y) const { return record().background.pixel(x, y); }
  std::uint32_t layered_pixel(int x, int y) const { return record().layered.pixel(x, y); }
  void fill_compose(ARGB colour) const;

 private:
  HWND hwnd_ = nullptr;
};

// A PNG of width x height whose pixel (x, y) is colour(x, y) (non-premultiplied ARGB),
// at that resolution in dots per inch.
ByteSet png_bytes(int width, int height, const std::function<ARGB(int, int)>& colour,
                  float dpi = 96);

// A colour premultiplied by its alpha, as a DIB holds it.
std::uint32_t premultiplied(ARGB colour);
// Channels equal within `tolerance`.
bool colour_near(std::uint32_t a, std::uint32_t b, int tolerance = 1);
// The constant-alpha blend of src over dst, as AlphaBlend does it.
std::uint32_t blended(std::uint32_t src, std::uint32_t dst, int alpha);

// Hex text of a pixel for failure messages.
struct Hex {
  std::uint32_t value;
};
std::ostream& operator<<(std::ostream& out, Hex hex);
