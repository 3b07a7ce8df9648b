// The declared windows at run time: created from their declarations, their
// handles, events and components (the clock, the date box, the open-file
// dialog) and the components' properties.
#pragma once

#include <windows.h>
#include <commdlg.h>

#include <optional>
#include <variant>

#include "host/datetime.h"
#include "host/text.h"
#include "host/window_declarations.h"

inline constexpr const char* HOST_WINDOW_CLASS = "KestruneWindow";

// The clock's window timer: its high word is 0, so it names no element timer
// of the toolkit, and it is not the toolkit's fade-in timer either.
inline constexpr UINT_PTR CLOCK_TIMER_ID = 0x4B43;

// Property numbers.
inline constexpr int CLOCK_INTERVAL_PROPERTY = 8;   // int, milliseconds; 0 stops the clock
inline constexpr int DATE_BOX_VALUE_PROPERTY = 10;  // DateTime
inline constexpr int FILE_NAME_PROPERTY = 10;       // Text: the path confirmed last

using PropertyValue = std::variant<int, DateTime, Text>;
using EventHandler = void (*)();

// The created event of a window and the event of its component (the clock's tick).
void bind_window_events(WindowUnit unit, EventHandler created,
                        EventHandler component_event = nullptr);

// Creates the window from its declaration, owned by `owner`, with its
// component; raises its created event, then shows it when it is declared
// visible. Null when it cannot be made; the open window when it is open.
HWND create_window_unit(WindowUnit unit, HWND owner = nullptr);

// The window of a unit, null while it is not open.
HWND unit_window_handle(WindowUnit unit);
std::optional<WindowUnit> window_unit_of(HWND hwnd);
// How many declared windows are open.
int open_window_unit_count();

// Properties of a unit's component, by its declared name. An unknown
// component, property or value type is a programming fault.
void set_component_property(WindowUnit unit, const Text& component, int property,
                            const PropertyValue& value);
PropertyValue component_property(WindowUnit unit, const Text& component, int property);
int component_int_property(WindowUnit unit, const Text& component, int property);
DateTime component_datetime_property(WindowUnit unit, const Text& component, int property);
Text component_text_property(WindowUnit unit, const Text& component, int property);

// The unit's date box control, null when there is none.
HWND date_box_handle(WindowUnit unit);

// Shows the open-file dialog of the unit's component modally over its window;
// a confirmed file becomes its file-name property. True when one was confirmed.
bool file_dialog_open(WindowUnit unit, const Text& component);
// The call that shows the dialog; tests put their own in place (null: the system's).
using OpenFileDialogCall = BOOL(WINAPI*)(LPOPENFILENAMEA);
void set_open_file_dialog_call(OpenFileDialogCall call);
// The filter text handed to the dialog: the description, a pattern, two zeros.
std::string file_dialog_filter(const char* description);
