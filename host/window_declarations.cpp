/*
 * Holds the fixed table that windows are created from and turns a declaration's flags into window
 * style bits. Callers get a reference into the table, valid for the whole run.
 */
#include "host/window_declarations.h"

#include <commdlg.h>

#include "host/fatal.h"

namespace {

constexpr DWORD kOpenFileFlags =
    OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
static_assert(kOpenFileFlags == 0x1806);

// Rows stand in the order of WindowUnit, whose value is the index; a new unit needs its row at the
// same place.
constexpr WindowDeclaration kDeclarations[WINDOW_UNIT_COUNT] = {
    {"StartWindow", "Kestrune V1.0", 545, 353, true, false, false, true, false, false, true,
     false, true, true, {ComponentKind::Clock, "运行时钟"}},
    {"DateWindow", "日期选择", 154, 120, true, false, false, true, false, false, true, false, true,
     true, {ComponentKind::DateBox, "日期框1", 32, 40, 96, 24}},
    {"ProgramWindow", "选择程序", 380, 153, true, false, false, true, false, false, true, false,
     true, true,
     {ComponentKind::FileDialog, "通用对话框1", 0, 0, 0, 0, 0, "所有文件 ($_$)", kOpenFileFlags}},
};

}  // namespace

const WindowDeclaration& window_declaration(WindowUnit unit) {
  const int index = static_cast<int>(unit);
  // A cast can give a value outside the enum's names; the fault reports it 1-based.
  if (index < 0 || index >= WINDOW_UNIT_COUNT) fatal_index_error(index + 1, WINDOW_UNIT_COUNT);
  return kDeclarations[index];
}

DWORD declared_style(const WindowDeclaration& d) {
  DWORD style = WS_POPUP;
  if (d.border) style |= WS_BORDER;
  // WS_CAPTION contains WS_BORDER, so a caption bar brings a border even when border is false.
  if (d.caption_bar) style |= WS_CAPTION;
  if (d.system_menu) style |= WS_SYSMENU;
  if (d.maximise_box) style |= WS_MAXIMIZEBOX;
  if (d.minimise_box) style |= WS_MINIMIZEBOX;
  if (d.component.kind == ComponentKind::DateBox) style |= WS_CLIPCHILDREN;
  return style;
}

DWORD declared_extended_style(const WindowDeclaration& d) {
  DWORD style = 0;
  if (d.taskbar) style |= WS_EX_APPWINDOW;
  if (d.topmost) style |= WS_EX_TOPMOST;
  return style;
}
