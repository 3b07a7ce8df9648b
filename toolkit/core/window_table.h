// The table of attached windows: one WindowRecord per window, addressed by a
// 1-based window index, each with its off-screen buffers and element list.
//
// Records live on the heap, so a WindowRecord* stays valid while its window
// stays attached; indices and element positions do not: anything that calls
// out (an element handler, a callback, a hook) may attach or tear down windows
// and add or remove elements, so callers look them up again afterwards.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>

#include "host/array.h"
#include "toolkit/core/draw.h"
#include "toolkit/core/gdiplus.h"

class Element;
class SkinWindow;

using ElementType = int;

// One 32-bpp bottom-up DIB section selected into a memory DC, with an
// anti-aliased GDI+ graphics on it. Owns all four handles.
struct WindowBuffer {
  HDC dc = nullptr;
  HBITMAP dib = nullptr;
  HBITMAP replaced = nullptr;  // what the DIB section replaced in the DC
  GpGraphics* graphics = nullptr;
  std::uint32_t* bits = nullptr;  // the DIB's pixels, bottom row first
  int width = 0;
  int height = 0;

  WindowBuffer() = default;
  WindowBuffer(WindowBuffer&& other) noexcept;
  WindowBuffer& operator=(WindowBuffer&& other) noexcept;
  WindowBuffer(const WindowBuffer&) = delete;
  WindowBuffer& operator=(const WindowBuffer&) = delete;
  ~WindowBuffer() { release(); }

  // Deletes the graphics, selects the replaced bitmap back, deletes the DIB
  // section and the DC; every handle becomes 0.
  void release();
  // The premultiplied ARGB pixel at (x, y) from the top left; 0 outside.
  std::uint32_t pixel(int x, int y) const;
};

// (Re)makes the buffer's bitmap in place at width x height on its DC (which
// the caller made): the old graphics and DIB section go, a new DIB section is
// selected in and gets a graphics with anti-aliased drawing and text.
void back_buffer_create(int width, int height, WindowBuffer& buffer);

// One entry of a window's element list; the list order is the z-order.
struct ElementRecord {
  HWND host = nullptr;
  RectF bounds;
  int id = 0;
  Element* element = nullptr;
  ElementType type = 0;
  int visible = 0;
  int focusable = 0;
};

struct WindowRecord {
  RECT screen_rect{};           // the window rectangle in screen coordinates
  WNDPROC procedure = nullptr;  // the toolkit's procedure installed by subclassing
  SkinWindow* owner = nullptr;
  int element_fade = 1;
  int stretch = 0;
  int alpha = -1;  // -1 opaque, 0-255 layered at that constant alpha
  HWND hwnd = nullptr;
  HDC window_dc = nullptr;
  WindowBuffer layered;  // only for a layered window
  WindowBuffer background;
  WindowBuffer compose;
  Array<ElementRecord> elements;
  // Element timers armed on the window: timer id -> id of the element that armed it.
  std::map<UINT_PTR, int> armed_timers;
};

// ---- The table ----------------------------------------------------------------

int window_count();
// The record at a window index; null when the index is not between 1 and the count.
WindowRecord* window_record(int window_index);
// The SkinWindow of a window index, null for an invalid index.
SkinWindow* window_object(int window_index);
// Appends a record and returns its window index.
int window_table_append(std::unique_ptr<WindowRecord> record);
// Takes the record out of the table; later windows move down one place.
std::unique_ptr<WindowRecord> window_table_remove(int window_index);

// ---- Lookups --------------------------------------------------------------------

// Window index of the first record with that HWND, 0 when none.
int find_window_index(HWND hwnd);
// HICON of a window: WM_GETICON small, then big, then the class icon.
HICON get_window_icon(HWND hwnd);
// True when the window index is valid and, with check_element, the position
// is between 1 and the count of its element list.
bool element_position_valid(int window_index, int position, bool check_element);
// First position whose record has the element id, 0 when none or for an invalid window.
int find_element_position(int window_index, int element_id);
int element_count(int window_index);
// The record or element at a position; null for an invalid window index or position.
ElementRecord* element_record(int window_index, int position);
Element* element_at(int window_index, int position);
// The element with that id, null when none.
Element* element_by_id(int window_index, int element_id);

// The memory DC and graphics of a window's background and compose buffers;
// null for an invalid window index.
HDC window_background_dc(int window_index);
GpGraphics* window_background_graphics(int window_index);
HDC window_compose_dc(int window_index);
GpGraphics* window_compose_graphics(int window_index);
