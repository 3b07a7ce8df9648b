/*
 * Wraps one owned GDI+ string format and measures text with such formats. A format has to be
 * created before the setters do anything: without one they return false and leave GDI+ uncalled.
 * The Text overload of measure_text converts to UTF-16 and passes on to the other.
 */
#include "toolkit/core/text_format.h"

#include "toolkit/core/startup.h"

bool TextFormat::text_format_create_typographic() {
  // The generic typographic format is one object shared by every caller.
  GpStringFormat* shared = nullptr;
  // The shared object must never be stored in format_, which would delete it. On failure the
  // previously held format is dropped too, so old settings cannot linger.
  if (GdipStringFormatGetGenericTypographic(&shared) != Gdiplus::Ok || !shared) {
    format_.reset();
    return false;
  }
  GpStringFormat* copy = nullptr;
  const bool cloned = GdipCloneStringFormat(shared, &copy) == Gdiplus::Ok && copy;
  format_.reset(cloned ? copy : nullptr);
  return cloned;
}

bool TextFormat::text_format_set_align(int alignment) {
  return format_ && GdipSetStringFormatAlign(format_.get(), static_cast<Gdiplus::StringAlignment>(
                                                                alignment)) == Gdiplus::Ok;
}

bool TextFormat::text_format_set_trimming(int trimming) {
  return format_ && GdipSetStringFormatTrimming(format_.get(), static_cast<Gdiplus::StringTrimming>(
                                                                   trimming)) == Gdiplus::Ok;
}

bool TextFormat::text_format_set_hotkey_prefix(int prefix) {
  return format_ && GdipSetStringFormatHotkeyPrefix(format_.get(), prefix) == Gdiplus::Ok;
}

bool TextFormat::text_format_set_flags(int flags) {
  return format_ && GdipSetStringFormatFlags(format_.get(), flags) == Gdiplus::Ok;
}

int TextFormat::text_format_get_align() const {
  Gdiplus::StringAlignment alignment = Gdiplus::StringAlignmentNear;
  // 0 is also the value of near alignment, so callers cannot tell a missing format from a near
  // one.
  if (!format_ || GdipGetStringFormatAlign(format_.get(), &alignment) != Gdiplus::Ok) return 0;
  return static_cast<int>(alignment);
}

bool measure_text(GpGraphics* graphics, const WCHAR* text, GpFont* font, GpStringFormat* format,
                  const RectF& layout, RectF& bounds) {
  const Gdiplus::RectF area(layout.x, layout.y, layout.width, layout.height);
  Gdiplus::RectF box;
  // Null text is measured with length 0, which is how an empty Text arrives here from the other
  // overload.
  const int length = text ? lstrlenW(text) : 0;
  if (GdipMeasureString(graphics, text, length, font, &area, format, &box, nullptr, nullptr) !=
      Gdiplus::Ok)
    return false;
  bounds = {box.X, box.Y, box.Width, box.Height};
  return true;
}

bool measure_text(GpGraphics* graphics, const Text& text, GpFont* font, GpStringFormat* format,
                  const RectF& layout, RectF& bounds) {
  // Keeps the UTF-16 buffer alive for the whole call; wide_chars only points into it.
  const ByteSet wide = text_to_wide(text);
  return measure_text(graphics, wide_chars(wide), font, format, layout, bounds);
}
