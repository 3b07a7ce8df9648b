/*
 * Creates the declared windows, at most one for each unit, and keeps their state in g_units, which
 * outlives the windows. create_window_unit records the handle, makes the component and then calls
 * the created handler; from then on host_window_procedure finds the unit by its handle, passes
 * clock ticks to the component handler and clears the handle when the window goes. The property
 * functions check unit, name, number and type against the declaration and end the process on a
 * mismatch. Handlers must be bound before the window is created, or the created one is missed.
 */
#include "host/window_unit.h"

#include <commctrl.h>

#include <string>

#include "host/fatal.h"
#include "host/message_loop.h"
#include "resources/embedded.h"

namespace {

constexpr int kDateBoxId = 1;
constexpr DWORD kFileNameCapacity = 4096;
// An entry without a pattern of its own shows every file.
constexpr const char kEveryFilePattern[] = "*.*";

// One unit's handlers and component values. hwnd is null while the window is closed; the handlers
// and values stay after it closes, so a date or file name can still be read then.
struct UnitState {
  HWND hwnd = nullptr;
  EventHandler created = nullptr;
  EventHandler component_event = nullptr;
  int clock_interval = 0;
  HWND date_box = nullptr;
  DateTime date_value = 0;
  Text file_name;
};

UnitState g_units[WINDOW_UNIT_COUNT];
OpenFileDialogCall g_open_file_dialog = nullptr;

UnitState& state(WindowUnit unit) {
  window_declaration(unit);  // tests the unit
  return g_units[static_cast<int>(unit)];
}

const ComponentDeclaration& component_of(WindowUnit unit, const Text& name) {
  const ComponentDeclaration& component = window_declaration(unit).component;
  if (name != Text(component.name)) fatal_error("没有这个部件: " + name.str());
  return component;
}

[[noreturn]] void bad_property(const ComponentDeclaration& component, int property) {
  fatal_error("部件 " + std::string(component.name) + " 没有属性 " + std::to_string(property));
}

void apply_clock_interval(UnitState& unit) {
  if (!unit.hwnd) return;
  if (unit.clock_interval > 0) {
    // The same id replaces a running timer, so a new interval needs no KillTimer first.
    SetTimer(unit.hwnd, CLOCK_TIMER_ID, static_cast<UINT>(unit.clock_interval), nullptr);
  } else {
    KillTimer(unit.hwnd, CLOCK_TIMER_ID);
  }
}

std::optional<DateTime> read_date_box(HWND date_box) {
  SYSTEMTIME st{};
  // The control may report no date, and make_datetime may refuse one; both give nothing, and the
  // callers fall back to another value.
  if (SendMessageA(date_box, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) != GDT_VALID) {
    return std::nullopt;
  }
  return make_datetime({st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond});
}

void write_date_box(HWND date_box, DateTime value) {
  const DateParts p = split_datetime(value);
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(p.year);
  st.wMonth = static_cast<WORD>(p.month);
  st.wDay = static_cast<WORD>(p.day);
  st.wHour = static_cast<WORD>(p.hour);
  st.wMinute = static_cast<WORD>(p.minute);
  st.wSecond = static_cast<WORD>(p.second);
  SendMessageA(date_box, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

// Sets the component up from its declaration at each opening, so a value set while the window was
// closed is replaced here. unit.hwnd must be set already: it is the timer's window and the date
// box's parent.
void create_component(UnitState& unit, const ComponentDeclaration& component) {
  switch (component.kind) {
    case ComponentKind::Clock:
      unit.clock_interval = component.interval;
      apply_clock_interval(unit);
      break;
    case ComponentKind::DateBox: {
      static const bool initialised = [] {
        INITCOMMONCONTROLSEX init{sizeof init, ICC_DATE_CLASSES};
        return InitCommonControlsEx(&init) != FALSE;
      }();
      (void)initialised;
      unit.date_box = CreateWindowExA(
          0, DATETIMEPICK_CLASSA, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | DTS_SHORTDATEFORMAT,
          component.x, component.y, component.width, component.height, unit.hwnd,
          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDateBoxId)), GetModuleHandleA(nullptr),
          nullptr);
      // The value starts as what the control shows, or the current time if the control could not
      // be made or read.
      unit.date_value = unit.date_box ? read_date_box(unit.date_box).value_or(now()) : now();
      break;
    }
    case ComponentKind::FileDialog:
      unit.file_name = Text();
      break;
  }
}

LRESULT CALLBACK host_window_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Empty while CreateWindowExA is still running, since the handle is recorded only after it
  // returns; the steps that need a unit are skipped then.
  const std::optional<WindowUnit> unit = window_unit_of(hwnd);
  switch (message) {
    case WM_TIMER:
      if (wparam == CLOCK_TIMER_ID && unit) {
        if (EventHandler tick = state(*unit).component_event) tick();
        return 0;
      }
      break;
    case WM_CLOSE:
      modal_window_going(hwnd);
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd, CLOCK_TIMER_ID);
      // DestroyWindow may be called without WM_CLOSE, so this is done here too; a second call
      // finds the list of disabled windows empty.
      modal_window_going(hwnd);
      if (unit) {
        UnitState& s = state(*unit);
        // The child control still exists at WM_DESTROY, so its last date is saved for reading
        // after the close.
        if (s.date_box) s.date_value = read_date_box(s.date_box).value_or(s.date_value);
      }
      break;
    case WM_NCDESTROY:
      if (unit) {
        UnitState& s = state(*unit);
        // WM_NCDESTROY is the window's last message: from here the unit counts as closed and can
        // be created again.
        s.hwnd = nullptr;
        s.date_box = nullptr;
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

bool register_host_window_class() {
  // Registered once; a failure is remembered as well, and later creations then return null.
  static const bool registered = [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = host_window_procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hIcon = static_cast<HICON>(LoadImageA(wc.hInstance, MAKEINTRESOURCEA(KESTRUNE_ICON_ID),
                                             IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                             GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    wc.hIconSm = static_cast<HICON>(LoadImageA(wc.hInstance, MAKEINTRESOURCEA(KESTRUNE_ICON_ID),
                                               IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = HOST_WINDOW_CLASS;
    return RegisterClassExA(&wc) != 0;
  }();
  return registered;
}

}  // namespace

void bind_window_events(WindowUnit unit, EventHandler created, EventHandler component_event) {
  UnitState& s = state(unit);
  s.created = created;
  s.component_event = component_event;
}

HWND create_window_unit(WindowUnit unit, HWND owner) {
  UnitState& s = state(unit);
  // An open window is handed back as it is, and its created handler does not run again.
  if (s.hwnd) return s.hwnd;
  if (!register_host_window_class()) return nullptr;
  const WindowDeclaration& d = window_declaration(unit);
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  if (d.centred) {
    // On a 1920 by 1080 screen a 545 by 353 window goes to 687, 363.
    x = (GetSystemMetrics(SM_CXSCREEN) - d.width) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - d.height) / 2;
  }
  const HWND hwnd = CreateWindowExA(declared_extended_style(d), HOST_WINDOW_CLASS, d.caption,
                                    declared_style(d), x, y, d.width, d.height, owner, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
  if (!hwnd) return nullptr;
  s.hwnd = hwnd;
  create_component(s, d.component);
  if (s.created) s.created();
  // The created handler may have destroyed the window, so the handle is tested before use.
  if (!IsWindow(hwnd)) return nullptr;
  if (d.visible) {
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
  }
  return hwnd;
}

HWND unit_window_handle(WindowUnit unit) { return state(unit).hwnd; }

std::optional<WindowUnit> window_unit_of(HWND hwnd) {
  // Closed units hold a null handle, so a null argument would match the first of them.
  if (!hwnd) return std::nullopt;
  for (WindowUnit unit : ALL_WINDOW_UNITS)
    if (g_units[static_cast<int>(unit)].hwnd == hwnd) return unit;
  return std::nullopt;
}

int open_window_unit_count() {
  int count = 0;
  for (const UnitState& s : g_units) count += s.hwnd != nullptr;
  return count;
}

void set_component_property(WindowUnit unit, const Text& name, int property,
                            const PropertyValue& value) {
  const ComponentDeclaration& component = component_of(unit, name);
  UnitState& s = state(unit);
  // The variant must hold the exact type: an int given for the date value is refused, not
  // converted.
  if (component.kind == ComponentKind::Clock && property == CLOCK_INTERVAL_PROPERTY &&
      std::holds_alternative<int>(value)) {
    s.clock_interval = std::get<int>(value);
    apply_clock_interval(s);
  } else if (component.kind == ComponentKind::DateBox && property == DATE_BOX_VALUE_PROPERTY &&
             std::holds_alternative<DateTime>(value)) {
    s.date_value = std::get<DateTime>(value);
    if (s.date_box) write_date_box(s.date_box, s.date_value);
  } else if (component.kind == ComponentKind::FileDialog && property == FILE_NAME_PROPERTY &&
             std::holds_alternative<Text>(value)) {
    s.file_name = std::get<Text>(value);
  } else {
    bad_property(component, property);
  }
}

PropertyValue component_property(WindowUnit unit, const Text& name, int property) {
  const ComponentDeclaration& component = component_of(unit, name);
  UnitState& s = state(unit);
  if (component.kind == ComponentKind::Clock && property == CLOCK_INTERVAL_PROPERTY) {
    return s.clock_interval;
  }
  if (component.kind == ComponentKind::DateBox && property == DATE_BOX_VALUE_PROPERTY) {
    // The user may have changed the date, so an open control is asked first; the stored value
    // serves when the control gives none or is gone.
    if (s.date_box) s.date_value = read_date_box(s.date_box).value_or(s.date_value);
    return s.date_value;
  }
  if (component.kind == ComponentKind::FileDialog && property == FILE_NAME_PROPERTY) {
    return s.file_name;
  }
  bad_property(component, property);
}

namespace {
template <typename T>
T typed_property(WindowUnit unit, const Text& name, int property) {
  const PropertyValue value = component_property(unit, name, property);
  if (!std::holds_alternative<T>(value)) bad_property(component_of(unit, name), property);
  return std::get<T>(value);
}
}  // namespace

int component_int_property(WindowUnit unit, const Text& name, int property) {
  return typed_property<int>(unit, name, property);
}
DateTime component_datetime_property(WindowUnit unit, const Text& name, int property) {
  return typed_property<DateTime>(unit, name, property);
}
Text component_text_property(WindowUnit unit, const Text& name, int property) {
  return typed_property<Text>(unit, name, property);
}

HWND date_box_handle(WindowUnit unit) { return state(unit).date_box; }

// Description and pattern are each closed by a zero byte, and one more ends the list: a
// description of 3 bytes gives 3 + 1 + 3 + 1 + 1 = 9.
std::string file_dialog_filter(const char* description) {
  std::string filter(description);
  filter += '\0';
  filter += kEveryFilePattern;
  filter += '\0';
  filter += '\0';
  return filter;
}

void set_open_file_dialog_call(OpenFileDialogCall call) { g_open_file_dialog = call; }

bool file_dialog_open(WindowUnit unit, const Text& name) {
  const ComponentDeclaration& component = component_of(unit, name);
  if (component.kind != ComponentKind::FileDialog) bad_property(component, FILE_NAME_PROPERTY);
  UnitState& s = state(unit);
  const std::string filter = file_dialog_filter(component.filter);
  // The dialog opens at the file confirmed last.
  std::string file(kFileNameCapacity, '\0');
  // At most 4095 bytes are copied into the zeroed buffer, so a terminator remains.
  s.file_name.str().copy(file.data(), kFileNameCapacity - 1);
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = s.hwnd;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = kFileNameCapacity;
  ofn.Flags = component.flags;
  const OpenFileDialogCall call = g_open_file_dialog ? g_open_file_dialog : GetOpenFileNameA;
  // A cancelled or failed dialog leaves the earlier file name in place.
  if (!call(&ofn)) return false;
  s.file_name = Text(file.c_str());
  return true;
}
