/*
 * Brings the toolkit up and supplies the platform helpers the rest of it calls. toolkit_startup
 * runs first: GDI+ must be running before a font or image is made, and the results land in
 * file-level globals that the small accessors hand out. Font making goes through a FontLookup pair
 * of function pointers, and several paths meet in create_font, which itself falls back on the
 * default font. Failures come back as null, empty or false, except an unknown system-font
 * selector, which is fatal.
 */
#include "toolkit/core/startup.h"

#include <cstddef>
#include <cstring>
#include <memory>

#include "host/fatal.h"
#include "resources/embedded.h"
#include "toolkit/core/image.h"

namespace {

constexpr UINT32 DEFAULT_GDIPLUS_VERSION = 1;
constexpr int DEFAULT_CLASS_ICON_ID = 129;
constexpr const char* UNUSABLE_CAPTION_FACE = "Tahoma";
// The metrics record without the padded-border field.
constexpr UINT NONCLIENT_METRICS_SIZE = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
// Ten 4-byte integers and five 60-byte LOGFONTA records: 40 + 300 = 340. Windows before Vista
// rejects a cbSize that counts the padded-border field, so a change here would make the metrics
// call fail there.
static_assert(NONCLIENT_METRICS_SIZE == 340);

ULONG_PTR gdiplus_token_value = 0;
GpOwner<GpFont> default_font_owner;
int default_timer_interval_value = 0;
int os_major_version_value = 0;
std::unique_ptr<Image> caption_skin_owner;

void empty_start_hook() {}

bool system_read_nonclient_metrics(NONCLIENTMETRICSA* metrics) {
  return SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics->cbSize, metrics, 0) != FALSE;
}

GpFontFamily* system_create_family(const Text& face) {
  const ByteSet wide = text_to_wide(face);
  GpFontFamily* family = nullptr;
  if (GdipCreateFontFamilyFromName(wide_chars(wide), nullptr, &family) != Gdiplus::Ok)
    return nullptr;
  return family;
}

// No return follows fatal_index_error, so this relies on that call not coming back. The reference
// points into the caller's metrics record and lives only as long as it does.
const LOGFONTA& chosen_font(const NONCLIENTMETRICSA& metrics, int which) {
  switch (which) {
    case MENU_FONT:
      return metrics.lfMenuFont;
    case CAPTION_FONT:
      return metrics.lfCaptionFont;
    case MESSAGE_FONT:
      return metrics.lfMessageFont;
    default:
      fatal_index_error(which, MESSAGE_FONT);
  }
}

void load_caption_skin() {
  // The load result is not looked at: the Image is stored either way, so caption_skin() is
  // non-null after start-up even when it holds no picture.
  auto skin = std::make_unique<Image>();
  skin->image_load_from_bytes(embedded_png(EmbeddedPng::CaptionSkin));
  caption_skin_owner = std::move(skin);
}

}  // namespace

int program_start() {
  toolkit_startup();
  empty_start_hook();
  return 0;
}

void toolkit_startup(std::optional<UINT32> gdiplus_version) {
  Gdiplus::GdiplusStartupInput input;
  input.GdiplusVersion = gdiplus_version.value_or(DEFAULT_GDIPLUS_VERSION);
  input.DebugEventCallback = nullptr;
  input.SuppressBackgroundThread = FALSE;
  input.SuppressExternalCodecs = FALSE;
  Gdiplus::GdiplusStartup(&gdiplus_token_value, &input, nullptr);

  read_os_major_version();
  // No default font exists yet while this one is made, so the fallback inside create_font has no
  // family name to work with and the caption face must stand on its own.
  set_default_font(create_default_font());
  default_timer_interval_value = TOOLKIT_TIMER_INTERVAL_MS;
  load_caption_skin();
  register_window_class(default_window_proc, TOOLKIT_WINDOW_CLASS);
}

void toolkit_release_globals() {
  // Both are released here rather than in static destructors, so they go while GDI+ is still
  // running. Afterwards default_font() and caption_skin() give null, and create_font has no
  // default family to fall back on.
  caption_skin_owner.reset();
  default_font_owner.reset();
}

ULONG_PTR gdiplus_token() { return gdiplus_token_value; }
GpFont* default_font() { return default_font_owner.get(); }
void set_default_font(GpFont* font) { default_font_owner.reset(font); }
int default_timer_interval() { return default_timer_interval_value; }
int os_major_version() { return os_major_version_value; }
Image* caption_skin() { return caption_skin_owner.get(); }

void read_os_major_version() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof(info);
  // On failure the earlier value stays, which is 0 at first. Windows 8.1 and later report 6 to a
  // program whose manifest does not declare support for them.
  if (GetVersionExA(&info)) os_major_version_value = static_cast<int>(info.dwMajorVersion);
}

const FontLookup& system_font_lookup() {
  static const FontLookup lookup{system_read_nonclient_metrics, system_create_family};
  return lookup;
}

Text default_font_face(const FontLookup& lookup) {
  // Both candidates are read first: the caption face is looked up even when "宋体" works.
  const Text candidates[] = {DEFAULT_FONT_FACE, system_font_face_name(CAPTION_FONT, lookup)};
  for (const Text& face : candidates) {
    // The family only proves that the face exists and is freed on each turn. The second candidate
    // may again be "宋体", since system_font_face_name answers with it on failure; then it fails the
    // same way and the result is empty.
    GpOwner<GpFontFamily> family(lookup.create_family(face));
    if (family) return face;
  }
  return {};
}

GpFont* create_default_font(const FontLookup& lookup) {
  const Text face = default_font_face(lookup);
  if (face.empty()) return nullptr;
  GpOwner<GpFontFamily> family(lookup.create_family(face));
  if (!family) return nullptr;
  GpFont* font = nullptr;
  if (GdipCreateFont(family.get(), DEFAULT_FONT_SIZE, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel,
                     &font) != Gdiplus::Ok)
    return nullptr;
  return font;
}

Text system_font_face_name(int which, const FontLookup& lookup) {
  // The block has room for the full record although cbSize announces only the first 340 bytes; the
  // fields past them stay zero.
  PageBlock block(sizeof(NONCLIENTMETRICSA));
  if (!block) return DEFAULT_FONT_FACE;
  NONCLIENTMETRICSA* metrics = block.as<NONCLIENTMETRICSA>();
  metrics->cbSize = NONCLIENT_METRICS_SIZE;
  if (!lookup.read_nonclient_metrics(metrics)) return DEFAULT_FONT_FACE;
  const LOGFONTA& font = chosen_font(*metrics, which);
  // A face name may fill all LF_FACESIZE characters without a zero, so the length is bounded by
  // the array.
  const Text face(font.lfFaceName, static_cast<int>(strnlen(font.lfFaceName, LF_FACESIZE)));
  // Applies to whichever font was asked for, menu and message as well as caption.
  if (face == UNUSABLE_CAPTION_FACE) return DEFAULT_FONT_FACE;
  // The probe font is made only to see whether it can be and is freed on return. Once a default
  // font exists, create_font may succeed through that font's family instead of the face's own.
  GpOwner<GpFont> probe(create_font(face, DEFAULT_FONT_SIZE, Gdiplus::FontStyleRegular, lookup));
  return probe ? face : Text(DEFAULT_FONT_FACE);
}

GpFont* create_font(const Text& face, float size, int style, const FontLookup& lookup) {
  GpOwner<GpFontFamily> family(lookup.create_family(face));
  if (!family) family.reset(lookup.create_family(font_family_name(default_font())));
  if (!family) return nullptr;
  GpFont* font = nullptr;
  if (GdipCreateFont(family.get(), size, style, Gdiplus::UnitPixel, &font) != Gdiplus::Ok)
    return nullptr;
  return font;
}

Text font_family_name(GpFont* font) {
  if (!font) return {};
  GpOwner<GpFontFamily> family;
  if (GdipGetFamily(font, family.out()) != Gdiplus::Ok || !family) return {};
  // 2 * (32 + 1) = 66 zeroed bytes, the longest family name plus its terminator. The zeros also
  // cover a failing name call, which then reads as an empty name.
  ByteSet name(2 * (LF_FACESIZE + 1), 0);
  GdipGetFamilyName(family.get(), reinterpret_cast<WCHAR*>(name.data()), LANG_NEUTRAL);
  return wide_to_text(name);
}

ByteSet text_to_wide(const Text& text, UINT code_page) {
  if (text.empty()) return {};
  // Length -1 makes the count include the terminating zero: "abc" gives 4 units, hence 8 bytes.
  // Callers passing the result on as a C string depend on that zero.
  const int units = MultiByteToWideChar(code_page, 0, text.c_str(), -1, nullptr, 0);
  if (units <= 0) return {};
  ByteSet wide(2 * static_cast<std::size_t>(units), 0);
  MultiByteToWideChar(code_page, 0, text.c_str(), -1, reinterpret_cast<WCHAR*>(wide.data()), units);
  return wide;
}

Text wide_to_text(const ByteSet& wide, UINT code_page) {
  // Up to the first zero unit, whether or not the set holds one.
  const WCHAR* units = reinterpret_cast<const WCHAR*>(wide.data());
  int count = 0;
  const int available = static_cast<int>(wide.size() / 2);
  while (count < available && units[count] != 0) ++count;
  if (count == 0) return {};
  // The count leaves out the zero unit, so the converted bytes carry no terminator; the
  // std::string below supplies it.
  const int bytes = WideCharToMultiByte(code_page, 0, units, count, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string text(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(code_page, 0, units, count, text.data(), bytes, nullptr, nullptr);
  return Text(text.c_str());
}

void* alloc_pages(std::size_t size) {
  return VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void free_pages(void* address) {
  // MEM_RELEASE demands size 0 and the exact address VirtualAlloc returned, so a pointer into the
  // block will not do.
  if (address) VirtualFree(address, 0, MEM_RELEASE);
}

bool register_window_class(WNDPROC procedure, const Text& class_name, std::optional<HICON> icon,
                           std::optional<UINT> style, std::optional<HCURSOR> cursor) {
  const HINSTANCE module = GetModuleHandleA(nullptr);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = style.value_or(CS_DBLCLKS);
  wc.lpfnWndProc = procedure;
  wc.hInstance = module;
  // An icon given as a null handle is kept and means no icon; only an absent argument loads the
  // resource. The cursor works the same way.
  wc.hIcon = icon ? *icon : LoadIconA(module, MAKEINTRESOURCEA(DEFAULT_CLASS_ICON_ID));
  wc.hCursor = cursor ? *cursor : LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  // Windows takes a system colour index plus one in place of a brush, so there is no brush object
  // to free.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = class_name.c_str();
  // Windows copies the class name, so the text need only outlive this call. Registering the same
  // name twice for one module fails and gives false.
  return RegisterClassExA(&wc) != 0;
}

LRESULT CALLBACK default_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(window, message, wparam, lparam);
}
