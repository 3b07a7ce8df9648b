/*
 * Keeps the one list of attached windows, finds windows and elements in it, and makes and frees
 * the memory bitmaps they are drawn on. The lookups build on each other: element_by_id turns an id
 * into a position, element_at goes through element_record, and that checks the window index and
 * the position first. A bad index therefore comes out as null or 0 instead of reaching the array.
 * back_buffer_create fills a WindowBuffer whose DC already exists, and release() takes everything
 * down again.
 */
#include "toolkit/core/window_table.h"

#include <cmath>
#include <utility>

#include "toolkit/core/element.h"

namespace {

constexpr int BITS_PER_PIXEL = 32;

// Never destroyed: SkinWindow and element objects that outlive main still find it.
Array<std::unique_ptr<WindowRecord>>& window_table() {
  // Built on the first call, so static objects in other files can use the table from their
  // constructors.
  static auto* table = new Array<std::unique_ptr<WindowRecord>>;
  return *table;
}

}  // namespace

// ---- WindowBuffer ----------------------------------------------------------------

WindowBuffer::WindowBuffer(WindowBuffer&& other) noexcept { *this = std::move(other); }

// Frees its own handles before taking the other's, and leaves the other empty, so one buffer at a
// time owns each handle. The move constructor relies on the null member defaults: release() then
// has nothing to free.
WindowBuffer& WindowBuffer::operator=(WindowBuffer&& other) noexcept {
  // Moving onto itself would otherwise free the handles and then keep them.
  if (this != &other) {
    release();
    dc = std::exchange(other.dc, nullptr);
    dib = std::exchange(other.dib, nullptr);
    replaced = std::exchange(other.replaced, nullptr);
    graphics = std::exchange(other.graphics, nullptr);
    bits = std::exchange(other.bits, nullptr);
    width = std::exchange(other.width, 0);
    height = std::exchange(other.height, 0);
  }
  return *this;
}

// The order matters: the graphics goes while its DC exists, and GDI does not delete a bitmap that
// is still selected, so the old one goes back in first. Nulling the fields makes a second call,
// such as the destructor's, harmless.
void WindowBuffer::release() {
  gdiplus_owned_drop(graphics);
  if (graphics) GdipDeleteGraphics(graphics);
  if (dc && replaced) SelectObject(dc, replaced);
  if (dib) DeleteObject(dib);
  if (dc) DeleteDC(dc);
  dc = nullptr;
  dib = nullptr;
  replaced = nullptr;
  graphics = nullptr;
  bits = nullptr;
  width = 0;
  height = 0;
}

std::uint32_t WindowBuffer::pixel(int x, int y) const {
  if (!bits || x < 0 || y < 0 || x >= width || y >= height) return 0;
  // GDI may still hold drawing calls in a batch; they must reach the bitmap before its memory is
  // read directly.
  GdiFlush();
  // Rows are stored bottom first: in a buffer 4 wide and 10 high, (1, 0) reads index 9 * 4 + 1 =
  // 37.
  return bits[static_cast<std::size_t>(height - 1 - y) * width + x];
}

// If the DIB section cannot be made, the buffer keeps its DC but has size 0 and no bits, so
// pixel() gives 0. If just the graphics fails, the bitmap stays usable through GDI.
void back_buffer_create(int width, int height, WindowBuffer& buffer) {
  gdiplus_owned_drop(buffer.graphics);
  if (buffer.graphics) GdipDeleteGraphics(buffer.graphics);
  buffer.graphics = nullptr;
  if (buffer.dc && buffer.replaced) SelectObject(buffer.dc, buffer.replaced);
  buffer.replaced = nullptr;
  if (buffer.dib) DeleteObject(buffer.dib);
  buffer.dib = nullptr;
  buffer.bits = nullptr;
  buffer.width = 0;
  buffer.height = 0;

  BITMAPINFO info = dib_info_32bpp(width, height);  // bottom-up
  // 100 x 50 pixels give 20000 bytes. Multiplying as double keeps a large size from overflowing
  // int.
  info.bmiHeader.biSizeImage =
      static_cast<DWORD>(std::trunc(static_cast<double>(width) * height * BITS_PER_PIXEL / 8));
  void* bits = nullptr;
  buffer.dib = CreateDIBSection(buffer.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!buffer.dib) return;
  buffer.bits = static_cast<std::uint32_t*>(bits);
  buffer.width = width;
  buffer.height = height;
  // Must come before the graphics is made, which draws on the bitmap selected at that time.
  buffer.replaced = static_cast<HBITMAP>(SelectObject(buffer.dc, buffer.dib));
  if (GdipCreateFromHDC(buffer.dc, &buffer.graphics) != Gdiplus::Ok) {
    buffer.graphics = nullptr;
    return;
  }
  gdiplus_owned_add(buffer.graphics);
  GdipSetSmoothingMode(buffer.graphics, Gdiplus::SmoothingModeAntiAlias);
  GdipSetTextRenderingHint(buffer.graphics, Gdiplus::TextRenderingHintAntiAliasGridFit);
}

// ---- The table ----------------------------------------------------------------------

int window_count() { return window_table().size(); }

WindowRecord* window_record(int window_index) {
  if (window_index < 1 || window_index > window_count()) return nullptr;
  return window_table()[window_index].get();
}

SkinWindow* window_object(int window_index) {
  WindowRecord* record = window_record(window_index);
  return record ? record->owner : nullptr;
}

int window_table_append(std::unique_ptr<WindowRecord> record) {
  window_table().append(std::move(record));
  return window_count();
}

// The index must be between 1 and window_count(); it is not checked here. The caller owns the
// returned record.
std::unique_ptr<WindowRecord> window_table_remove(int window_index) {
  std::unique_ptr<WindowRecord> record = std::move(window_table()[window_index]);
  window_table().remove(window_index);
  return record;
}

// ---- Lookups -------------------------------------------------------------------------

int find_window_index(HWND hwnd) {
  for (int index = 1; index <= window_count(); ++index)
    if (window_table()[index]->hwnd == hwnd) return index;
  return 0;
}

HICON get_window_icon(HWND hwnd) {
  // SendMessageA runs the window's own procedure before it returns, so code outside this file can
  // run here.
  auto icon = reinterpret_cast<HICON>(SendMessageA(hwnd, WM_GETICON, ICON_SMALL, 0));
  if (!icon) icon = reinterpret_cast<HICON>(SendMessageA(hwnd, WM_GETICON, ICON_BIG, 0));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(hwnd, GCLP_HICON));
  return icon;
}

bool element_position_valid(int window_index, int position, bool check_element) {
  WindowRecord* record = window_record(window_index);
  if (!record) return false;
  return !check_element || (position >= 1 && position <= record->elements.size());
}

int find_element_position(int window_index, int element_id) {
  WindowRecord* record = window_record(window_index);
  if (!record) return 0;
  for (int position = 1; position <= record->elements.size(); ++position)
    if (record->elements[position].id == element_id) return position;
  return 0;
}

int element_count(int window_index) {
  WindowRecord* record = window_record(window_index);
  return record ? record->elements.size() : 0;
}

// The pointer leads into the element array itself, so it must not be kept while elements are added
// or removed.
ElementRecord* element_record(int window_index, int position) {
  if (!element_position_valid(window_index, position, true)) return nullptr;
  return &window_record(window_index)->elements[position];
}

Element* element_at(int window_index, int position) {
  ElementRecord* record = element_record(window_index, position);
  return record ? record->element : nullptr;
}

// An unknown id gives position 0, which element_record refuses, so no separate test is needed.
Element* element_by_id(int window_index, int element_id) {
  return element_at(window_index, find_element_position(window_index, element_id));
}

HDC window_background_dc(int window_index) {
  WindowRecord* record = window_record(window_index);
  return record ? record->background.dc : nullptr;
}

GpGraphics* window_background_graphics(int window_index) {
  WindowRecord* record = window_record(window_index);
  return record ? record->background.graphics : nullptr;
}

HDC window_compose_dc(int window_index) {
  WindowRecord* record = window_record(window_index);
  return record ? record->compose.dc : nullptr;
}

GpGraphics* window_compose_graphics(int window_index) {
  WindowRecord* record = window_record(window_index);
  return record ? record->compose.graphics : nullptr;
}
