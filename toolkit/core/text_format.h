// TextFormat: the owner of one GDI+ string format, and text measuring.
#pragma once

#include "host/text.h"
#include "toolkit/core/draw.h"
#include "toolkit/core/gdiplus.h"

// StringFormatFlags bits the toolkit passes.
inline constexpr int FORMAT_FLAG_MEASURE_TRAILING_SPACES = 2048;
inline constexpr int FORMAT_FLAG_NO_WRAP = 4096;

class TextFormat {
 public:
  TextFormat() = default;
  TextFormat(const TextFormat&) = delete;
  TextFormat& operator=(const TextFormat&) = delete;
  TextFormat(TextFormat&&) noexcept = default;
  TextFormat& operator=(TextFormat&&) noexcept = default;
  ~TextFormat() = default;

  // Deletes the held format, if any.
  void text_format_delete() { format_.reset(); }
  // Holds a copy of the generic typographic format of its own, so that its
  // settings never reach another owner. False when GDI+ fails (then empty).
  bool text_format_create_typographic();

  // StringAlignment 0 near, 1 centre, 2 far. False without a format.
  bool text_format_set_align(int alignment);
  // StringTrimming 0 none, 1 character, 2 word, 3 ellipsis character,
  // 4 ellipsis word, 5 ellipsis path.
  bool text_format_set_trimming(int trimming);
  // HotkeyPrefix 0 none, 1 show, 2 hide.
  bool text_format_set_hotkey_prefix(int prefix);
  // Replaces all StringFormatFlags.
  bool text_format_set_flags(int flags);
  // The alignment; 0 when there is no format.
  int text_format_get_align() const;

  GpStringFormat* text_format_handle() const { return format_.get(); }

 private:
  GpOwner<GpStringFormat> format_;
};

// The bounds of the text laid out in `layout` (width and height 0: no limit).
// False, leaving `bounds` alone, when GDI+ fails; an empty text measures as
// GDI+ answers for no string.
bool measure_text(GpGraphics* graphics, const Text& text, GpFont* font, GpStringFormat* format,
                  const RectF& layout, RectF& bounds);
// The same for UTF-16 units with the terminating zero.
bool measure_text(GpGraphics* graphics, const WCHAR* text, GpFont* font, GpStringFormat* format,
                  const RectF& layout, RectF& bounds);
