/*
 * Reads the images built into the running program from its own module: a PNG as its encoded bytes,
 * the icon as a handle loaded at a pixel size. A lookup that fails gives an empty set or a null
 * icon.
 */
#include "resources/embedded.h"

ByteSet embedded_png(EmbeddedPng which) {
  const HMODULE module = GetModuleHandleA(nullptr);
  const HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(static_cast<int>(which)),
                                   reinterpret_cast<LPCSTR>(RT_RCDATA));
  if (!info) return {};
  const DWORD size = SizeofResource(module, info);
  const HGLOBAL handle = LoadResource(module, info);
  const void* bytes = handle ? LockResource(handle) : nullptr;
  if (!bytes || size == 0) return {};
  const auto* first = static_cast<const std::uint8_t*>(bytes);
  return ByteSet(first, first + size);
}

HICON load_program_icon(int size) {
  // A negative size also falls back to the system metrics, width and height each from its own.
  const int width = size > 0 ? size : GetSystemMetrics(SM_CXICON);
  const int height = size > 0 ? size : GetSystemMetrics(SM_CYICON);
  return static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr),
                                       MAKEINTRESOURCEA(KESTRUNE_ICON_ID), IMAGE_ICON, width,
                                       height, LR_DEFAULTCOLOR));
}
