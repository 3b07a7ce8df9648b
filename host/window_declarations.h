// The program's three window declarations: what the host creates each
// window and its one component from.
#pragma once

#include <windows.h>

enum class WindowUnit { Start, Date, Program };
inline constexpr int WINDOW_UNIT_COUNT = 3;
inline constexpr WindowUnit ALL_WINDOW_UNITS[] = {WindowUnit::Start, WindowUnit::Date,
                                                  WindowUnit::Program};

enum class ComponentKind { Clock, DateBox, FileDialog };

struct ComponentDeclaration {
  ComponentKind kind;
  const char* name;
  int x = 0, y = 0, width = 0, height = 0;  // a child control's place
  int interval = 0;                         // clock: 0 is stopped
  const char* filter = nullptr;             // file dialog: description of its one entry
  DWORD flags = 0;                          // file dialog: OFN_ flags
};

struct WindowDeclaration {
  const char* name;
  const char* caption;
  int width;
  int height;
  bool centred;
  bool border;       // a border of the system's own
  bool caption_bar;  // a caption bar of the system's own
  bool system_menu;
  bool maximise_box;
  bool minimise_box;
  bool taskbar;
  bool topmost;
  bool visible;
  // Declared; once the toolkit has attached, the host leaves Escape to it (a
  // stray Escape closing the main window would lose every task).
  bool close_on_escape;
  ComponentDeclaration component;
};

const WindowDeclaration& window_declaration(WindowUnit unit);

// The window styles a declaration asks for; a window with a child control
// clips its children so that the toolkit's composing leaves them alone.
DWORD declared_style(const WindowDeclaration& declaration);
DWORD declared_extended_style(const WindowDeclaration& declaration);
