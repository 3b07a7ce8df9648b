// The system clipboard as plain ANSI text (CF_TEXT).
#pragma once

#include <windows.h>

#include "host/text.h"

// The clipboard's CF_TEXT text; empty when it holds none or cannot be opened.
Text clipboard_get_text();

// Empties the clipboard and puts the text on it as CF_TEXT, an empty text
// too. `owner` becomes the clipboard's owner (without one the system may
// refuse the data). False when the clipboard could not be opened or the
// data could not be placed.
bool clipboard_set_text(const Text& text, HWND owner = nullptr);
