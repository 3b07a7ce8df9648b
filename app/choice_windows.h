// The date and program windows that the main window opens modal over itself.
#pragma once

#include <windows.h>

#include "toolkit/core/element.h"

// The created events of the two windows.
void build_date_window();
void build_program_window();
// Their activation callbacks.
void on_date_window_activate(HWND hwnd, int element_id, Element* element, ElementType type);
void on_program_window_activate(HWND hwnd, int element_id, Element* element, ElementType type);
