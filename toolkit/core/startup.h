// Toolkit start-up and the small platform layer every toolkit file uses:
// GDI+ start-up, the toolkit globals, fonts, code-page conversion, page memory
// and the toolkit's window class.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>

#include "host/array.h"
#include "host/text.h"
#include "toolkit/core/gdiplus.h"

class Image;

inline constexpr const char* TOOLKIT_WINDOW_CLASS = "Qn_DirectUI";
inline constexpr int TOOLKIT_TIMER_INTERVAL_MS = 80;
inline constexpr float DEFAULT_FONT_SIZE = 12.0f;
inline constexpr const char* DEFAULT_FONT_FACE = "宋体";

// Which system font system_font_face_name reads.
inline constexpr int MENU_FONT = 1;
inline constexpr int CAPTION_FONT = 2;
inline constexpr int MESSAGE_FONT = 3;

// ---- Start-up -------------------------------------------------------------

// The program's start routine: toolkit_startup with the default GDI+ version.
// Returns 0.
int program_start();

// Starts GDI+ (its result is not examined), reads the OS major version, makes
// the default font, sets the default timer interval, loads the caption skin
// strip from the embedded images and registers "Qn_DirectUI".
void toolkit_startup(std::optional<UINT32> gdiplus_version = std::nullopt);

// Frees the caption skin and the default font (the exit routine's share of the
// toolkit). GDI+ stays started.
void toolkit_release_globals();

// ---- Toolkit globals (written by toolkit_startup) --------------------------

ULONG_PTR gdiplus_token();
// The default font, or null when no font could be made. Owned by the toolkit.
GpFont* default_font();
// Replaces the default font (the toolkit takes ownership; null for none).
void set_default_font(GpFont* font);
// Interval of every toolkit timer started without one (80 ms once started).
int default_timer_interval();
// The running Windows' major version (5: 2000/XP/2003, 6 and up: later).
int os_major_version();
void read_os_major_version();
// The 729 x 20 caption-button strip; null before start-up, an empty Image when
// the strip could not be loaded.
Image* caption_skin();

// ---- Fonts ----------------------------------------------------------------

// Where the font helpers look up faces. Tests swap in their own.
struct FontLookup {
  // SystemParametersInfoA(SPI_GETNONCLIENTMETRICS) into a record whose size
  // field is already set; false when the call fails.
  bool (*read_nonclient_metrics)(NONCLIENTMETRICSA* metrics);
  // A font family of the face from the system collection, or null.
  GpFontFamily* (*create_family)(const Text& face);
};
// The lookups through Windows and GDI+.
const FontLookup& system_font_lookup();

// The face the default font is made of: "宋体", else the caption face; empty
// when neither has a font family.
Text default_font_face(const FontLookup& lookup = system_font_lookup());
// "宋体", regular, 12 pixels; else the caption face; null when neither works.
GpFont* create_default_font(const FontLookup& lookup = system_font_lookup());

// The face of the menu (1), caption (2) or message (3) font; "宋体" when the
// metrics cannot be read, when the face is "Tahoma" or when create_font cannot
// use it. Any other `which` is a fatal fault.
Text system_font_face_name(int which = CAPTION_FONT,
                           const FontLookup& lookup = system_font_lookup());

// A GDI+ font of the face (size in pixels, FontStyle bits: 1 bold, 2 italic,
// 4 underline, 8 strikeout); a face without a family falls back to the family
// of the default font. Null when neither has a family. The caller deletes it.
GpFont* create_font(const Text& face, float size, int style,
                    const FontLookup& lookup = system_font_lookup());

// The family name of a font; empty for a null font.
Text font_family_name(GpFont* font);

// ---- Code-page conversion ---------------------------------------------------

// The UTF-16 units of an ANSI text with the terminating zero unit, as bytes;
// the empty text gives the empty byte set. Code page 0 is the system's.
ByteSet text_to_wide(const Text& text, UINT code_page = 0);
// The ANSI text of UTF-16 units (up to the first zero unit).
Text wide_to_text(const ByteSet& wide, UINT code_page = 0);
// The units of a text_to_wide result for GDI+, or null for the empty set.
inline const WCHAR* wide_chars(const ByteSet& wide) {
  return wide.empty() ? nullptr : reinterpret_cast<const WCHAR*>(wide.data());
}

// ---- Page memory ------------------------------------------------------------

// Committed, zero-filled, read-write pages; null when they cannot be had.
void* alloc_pages(std::size_t size);
void free_pages(void* address);

// Owns a block of pages for one scratch record handed to Windows.
class PageBlock {
 public:
  explicit PageBlock(std::size_t size) : address_(alloc_pages(size)) {}
  PageBlock(const PageBlock&) = delete;
  PageBlock& operator=(const PageBlock&) = delete;
  ~PageBlock() { free_pages(address_); }

  void* get() const { return address_; }
  template <typename T>
  T* as() const {
    return static_cast<T*>(address_);
  }
  explicit operator bool() const { return address_ != nullptr; }

 private:
  void* address_;
};

// ---- Window class -----------------------------------------------------------

// Registers a window class of the program's module: style CS_DBLCLKS, icon
// resource 129 of the module (none when it has no such icon), the arrow
// cursor and the button-face background unless given. True on success.
bool register_window_class(WNDPROC procedure, const Text& class_name = TOOLKIT_WINDOW_CLASS,
                           std::optional<HICON> icon = std::nullopt,
                           std::optional<UINT> style = std::nullopt,
                           std::optional<HCURSOR> cursor = std::nullopt);

// The procedure of "Qn_DirectUI": DefWindowProcA.
LRESULT CALLBACK default_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
