// Attaching a SkinWindow to a window, registering it in the window table,
// and tearing it down again.
#include "toolkit/core/skin_window.h"

#include <commctrl.h>

#include "toolkit/core/window_procedure.h"

namespace {

// The skin gives the theme colour at 85 % of its width and height (in whole
// numbers: x87 arithmetic would make 20 x 0.85 truncate to 16).
constexpr int THEME_POINT_PERCENT = 85;
// Caption flag bits in the order their buttons are placed, from the close button leftwards.
constexpr int CAPTION_KINDS_AFTER_CLOSE[] = {8, 16, 32, 64, 128, 256};

// "tooltips_class32" exists only once the common controls are initialised.
void init_tooltip_class() {
  // A function-local static runs its initialiser once, however many windows are attached.
  static const bool done = [] {
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    return InitCommonControlsEx(&init) != FALSE;
  }();
  (void)done;
}

}  // namespace

COLORREF skin_theme_colour(const Image& skin) {
  const int x = skin.image_width() * THEME_POINT_PERCENT / 100;
  const int y = skin.image_height() * THEME_POINT_PERCENT / 100;
  return argb_to_colorref(skin.image_get_pixel(x, y));
}

// The window's procedure and property still lead to this object, so they must be undone before its
// memory goes.
SkinWindow::~SkinWindow() {
  if (attached()) window_teardown(hwnd());
}

HWND SkinWindow::hwnd() const {
  const WindowRecord* own = record();
  return own ? own->hwnd : nullptr;
}

int SkinWindow::margin() const {
  const HWND window = hwnd();
  return window && IsZoomed(window) ? 0 : FRAME_MARGIN;
}

// window_bind_handle sets the property and window_teardown removes it, so a window without a
// SkinWindow gives null.
SkinWindow* window_from_handle(HWND hwnd) {
  return static_cast<SkinWindow*>(GetPropA(hwnd, WINDOW_PROPERTY));
}

// Writes the style only when none of the given bits is set. The callers here pass one bit each.
void window_add_style_bits(HWND hwnd, LONG bits, bool extended) {
  const int which = extended ? GWL_EXSTYLE : GWL_STYLE;
  const LONG style = GetWindowLongA(hwnd, which);
  if ((style & bits) == 0) SetWindowLongA(hwnd, which, style | bits);
}

HWND SkinWindow::window_attach(HWND hwnd, const WindowAttachOptions& options) {
  // A second attachment would make the window's default handling call itself.
  if (attached() || !IsWindow(hwnd) || find_window_index(hwnd) != 0 ||
      GetPropA(hwnd, WINDOW_PROPERTY) != nullptr)
    return nullptr;

  // The skin is loaded first because the fallback theme colour is read from its pixels.
  // CLR_INVALID counts as no colour given.
  background_.image_load_from_bytes(options.skin);
  if (options.theme_colour && *options.theme_colour != CLR_INVALID)
    theme_colour_ = *options.theme_colour;
  else
    theme_colour_ = skin_theme_colour(background_);

  // Omitted flags and a given 0 differ: omitted means the caption is derived from the window
  // style, while 0 means no caption elements and no added system menu. With CAPTION_FROM_STYLE,
  // the derived bits are added to those given.
  const bool flags_omitted = !options.caption_flags;
  int flags = options.caption_flags.value_or(0);
  if (flags_omitted || flags != 0) window_add_style_bits(hwnd, WS_SYSMENU);
  if (flags_omitted || (flags & CAPTION_FROM_STYLE) != 0) {
    flags |= CAPTION_ICON | CAPTION_TEXT | CAPTION_CLOSE;
    const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    if (style & WS_MAXIMIZEBOX) flags |= CAPTION_MAXIMISE;
    if (style & WS_MINIMIZEBOX) flags |= CAPTION_MINIMISE;
  }

  // The style is read again because WS_SYSMENU may have been added above; writing back an older
  // value would remove it.
  const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  if (options.size_lock != 0 && (style & WS_THICKFRAME) != 0)
    SetWindowLongA(hwnd, GWL_STYLE, style & ~WS_THICKFRAME);
  else if (options.size_lock == 0 && (style & WS_THICKFRAME) == 0)
    SetWindowLongA(hwnd, GWL_STYLE, style | WS_THICKFRAME);

  // These members must be set before window_register, which builds the caption from caption_flags_
  // and composes the window.
  caption_flags_ = flags;
  size_lock_ = options.size_lock;
  drag_lock_ = options.drag_lock;
  edge_fade_ = options.edge_fade;
  frame_style_ = options.frame_style;
  if (frame_style_ == FRAME_PLAIN) nine_grid_ = options.nine_grid.value_or(RECT{});

  window_register(hwnd, options.stretch, options.element_fade, options.alpha);

  init_tooltip_class();
  tooltip_window_ = CreateWindowExA(0, TOOLTIPS_CLASSA, "", TTS_ALWAYSTIP, 0, 0, 0, 0, nullptr,
                                    nullptr, nullptr, nullptr);
  return tooltip_window_;
}

// Needs window_index_ to be set already, since it finds the record through it to store the owner.
WNDPROC SkinWindow::window_bind_handle(HWND hwnd) {
  SetPropA(hwnd, WINDOW_PROPERTY, this);
  if (WindowRecord* own = window_record(window_index_)) own->owner = this;
  return window_procedure;
}

void SkinWindow::window_register(HWND hwnd, int stretch, int element_fade, int alpha) {
  auto entry = std::make_unique<WindowRecord>();
  WindowRecord* own = entry.get();
  own->hwnd = hwnd;
  own->stretch = stretch;
  own->element_fade = element_fade;
  own->alpha = alpha;
  // The table takes ownership of the record; own stays valid because only the unique_ptr moves,
  // not the record it points to.
  window_index_ = window_table_append(std::move(entry));
  own->procedure = window_bind_handle(hwnd);

  GetWindowRect(hwnd, &own->screen_rect);
  size_ = {own->screen_rect.right - own->screen_rect.left,
           own->screen_rect.bottom - own->screen_rect.top};

  own->window_dc = GetDC(hwnd);
  // The compose buffer is sized for the largest window the system lets the user track, the others
  // for the window's current size.
  own->compose.dc = CreateCompatibleDC(own->window_dc);
  back_buffer_create(GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK),
                     own->compose);
  own->background.dc = CreateCompatibleDC(own->window_dc);
  back_buffer_create(size_.cx, size_.cy, own->background);
  // An alpha of -1 means no layered buffer and no layered style; every other value creates both.
  if (alpha != -1) {
    own->layered.dc = CreateCompatibleDC(own->window_dc);
    back_buffer_create(size_.cx, size_.cy, own->layered);
    window_add_style_bits(hwnd, WS_EX_LAYERED, true);
  }

  // From here on messages reach the new procedure, so the record, property and buffers are put in
  // place first. The old procedure is kept for window_teardown to restore.
  previous_procedure_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own->procedure)));

  caption_buttons_.clear();  // those of an earlier attachment
  system_menu_ = nullptr;
  if (caption_flags_ != 0) create_caption_elements(hwnd, size_.cx);

  window_compose(std::nullopt, std::nullopt, false);
}

void SkinWindow::create_caption_elements(HWND hwnd, int width) {
  const int margin = IsZoomed(hwnd) ? 0 : FRAME_MARGIN;
  // x starts at the right-hand limit and add_button subtracts each width before placing, so
  // buttons run leftwards without gaps. If bits 8 and 32 are set but 16 is not, the button for 32
  // sits directly beside the one for 8.
  int x = width - margin - CAPTION_BUTTON_RIGHT_GAP;
  const int y = margin + 1;
  auto add_button = [&](int kind, int button_width) {
    x -= button_width;
    auto button = std::make_unique<CaptionButton>();
    CaptionButton* created = button.get();
    caption_buttons_.append(std::move(button));
    created->caption_button_create(hwnd, x, y, button_width, CAPTION_BUTTON_HEIGHT, kind);
  };
  if (caption_flags_ & CAPTION_CLOSE) add_button(CAPTION_BUTTON_CLOSE, CLOSE_BUTTON_WIDTH);
  for (int kind : CAPTION_KINDS_AFTER_CLOSE)
    if (caption_flags_ & kind) add_button(kind, CAPTION_BUTTON_WIDTH);
  // The empty byte set makes a picture with no image; it only holds the place of the icon.
  if (caption_flags_ & CAPTION_ICON)
    caption_icon_.picture_create(hwnd, margin + CAPTION_ICON_OFFSET, margin + CAPTION_ICON_OFFSET,
                                 CAPTION_ICON_SIZE, CAPTION_ICON_SIZE, ByteSet{});
  system_menu_ = GetSystemMenu(hwnd, FALSE);
}

void SkinWindow::window_teardown(HWND hwnd) {
  if (!attached() || hwnd == nullptr || this->hwnd() != hwnd) return;
  // The old procedure goes back first, so messages caused by the steps below, such as
  // WM_CAPTURECHANGED from ReleaseCapture, no longer enter the skin's procedure.
  SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_procedure_));
  focus_rect_flag_ = 0;
  RemovePropA(hwnd, WINDOW_PROPERTY);
  access_keys_.clear();
  hovered_position_ = 0;
  focused_position_ = 0;
  if (capture_flag_ != 0) {
    capture_flag_ = 0;
    captured_position_ = 0;
    ReleaseCapture();
  }

  // From the top of the z-order down. Every element gets WM_DESTROY, hidden
  // or suspended ones too, so that each frees what it holds; nothing is
  // repainted meanwhile.
  busy_ = 1;
  // The index and the last element are looked up afresh each round, as a removal changes the list.
  // elements is 1-based, so size() is the top one. A failed removal ends the loop, which would
  // otherwise repeat forever.
  for (;;) {
    const int index = find_window_index(hwnd);
    const WindowRecord* own = window_record(index);
    if (!own || own->elements.empty()) break;
    if (!window_remove_element(index, own->elements[own->elements.size()].id)) break;
  }

  // The record leaves the table but lives on in kept, because its timers, buffers and device
  // context are still needed below.
  std::unique_ptr<WindowRecord> kept;
  if (const int index = find_window_index(hwnd)) kept = window_table_remove(index);
  // Removing a record can renumber the rest: of windows 1, 2 and 3, removing 2 makes the third
  // number 2. Each owner and each of its elements stores that number, so all are updated.
  for (int n = window_count(); n >= 1; --n) {
    WindowRecord* other = window_record(n);
    for (ElementRecord& element : other->elements) element.element->set_window_index(n);
    other->owner->set_window_index(n);
  }

  if (tooltip_window_) DestroyWindow(tooltip_window_);
  background_.image_release();
  if (kept) {
    // Stops the timers still listed as armed, which would otherwise keep posting WM_TIMER to the
    // window.
    for (const auto& [timer_id, element_id] : kept->armed_timers) KillTimer(hwnd, timer_id);
    kept->layered.release();
    kept->background.release();
    kept->compose.release();
    // This context came from GetDC, so it is handed back with ReleaseDC, not deleted like the
    // memory contexts.
    ReleaseDC(kept->hwnd, kept->window_dc);
  }
  // Done only if a region was set here, so a window's own region is otherwise left alone.
  if (region_set_) SetWindowRgn(hwnd, nullptr, FALSE);

  // Detached: no handle of the old window is kept.
  previous_procedure_ = nullptr;
  window_index_ = 0;
  tooltip_window_ = nullptr;
  system_menu_ = nullptr;
  busy_ = 0;
  region_set_ = false;
}

// Lets the owner detach before the object's lifetime ends; without an attachment it does nothing.
void SkinWindow::window_destroy() {
  if (attached()) window_teardown(hwnd());
}
