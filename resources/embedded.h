// The images compiled into the program: skin PNGs (RCDATA) and the program icon.
#pragma once

// Resource ids, shared with resources.rc.
#define KESTRUNE_ICON_ID 1
#define CAPTION_SKIN_PNG_ID 101
#define RADIO_BUTTON_SKIN_PNG_ID 102
#define MESSAGE_BOX_ICONS_PNG_ID 103
#define MAIN_WINDOW_SKIN_PNG_ID 104
#define SHUT_DOWN_PNG_ID 105
#define LOG_OFF_PNG_ID 106
#define RESTART_PNG_ID 107
#define RUN_PROGRAM_PNG_ID 108

#ifndef RC_INVOKED
#include <windows.h>

#include "host/array.h"

enum class EmbeddedPng {
  CaptionSkin = CAPTION_SKIN_PNG_ID,           // 729 x 20 caption-button cells
  RadioButtonSkin = RADIO_BUTTON_SKIN_PNG_ID,  // 68 x 17, four option-button cells
  MessageBoxIcons = MESSAGE_BOX_ICONS_PNG_ID,  // 200 x 40, five message-box icons
  MainWindowSkin = MAIN_WINDOW_SKIN_PNG_ID,    // 702 x 301 main window background
  ShutDown = SHUT_DOWN_PNG_ID,                 // 256 x 256 task pictures
  LogOff = LOG_OFF_PNG_ID,
  Restart = RESTART_PNG_ID,
  RunProgram = RUN_PROGRAM_PNG_ID,  // 128 x 128
};

// The encoded PNG; empty when the running module does not hold it.
ByteSet embedded_png(EmbeddedPng which);

// The program icon at `size` pixels (0: the system's large icon size), or null.
// The caller destroys it with DestroyIcon.
HICON load_program_icon(int size = 0);
#endif
