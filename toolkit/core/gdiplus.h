// The GDI+ flat API and owners that delete its objects.
#pragma once

#include <windows.h>
#include <objidl.h>  // PROPID and IStream, which gdiplus.h needs and WIN32_LEAN_AND_MEAN drops
#include <gdiplus.h>

#include <utility>

using Gdiplus::GpBitmap;
using Gdiplus::GpBrush;
using Gdiplus::GpFont;
using Gdiplus::GpFontFamily;
using Gdiplus::GpGraphics;
using Gdiplus::GpImage;
using Gdiplus::GpImageAttributes;
using Gdiplus::GpLineGradient;
using Gdiplus::GpMatrix;
using Gdiplus::GpPath;
using Gdiplus::GpPen;
using Gdiplus::GpRegion;
using Gdiplus::GpSolidFill;
using Gdiplus::GpStatus;
using Gdiplus::GpStringFormat;
using namespace Gdiplus::DllExports;  // the Gdip* functions

// How many GDI+ objects the toolkit's owners hold now (GpOwner, Image, the
// window buffers' graphics, a label's own font). Each owner counts an object
// when it takes it and uncounts it when it deletes or hands it on, so a leak
// shows as a count that keeps growing.
inline int& gdiplus_owned_count() {
  static int count = 0;
  return count;
}
inline void gdiplus_owned_add(const void* object) {
  if (object) ++gdiplus_owned_count();
}
inline void gdiplus_owned_drop(const void* object) {
  if (object) --gdiplus_owned_count();
}

inline void gp_delete(GpGraphics* p) { GdipDeleteGraphics(p); }
inline void gp_delete(GpPen* p) { GdipDeletePen(p); }
inline void gp_delete(GpBrush* p) { GdipDeleteBrush(p); }
inline void gp_delete(GpSolidFill* p) { GdipDeleteBrush(p); }
inline void gp_delete(GpLineGradient* p) { GdipDeleteBrush(p); }
inline void gp_delete(GpPath* p) { GdipDeletePath(p); }
inline void gp_delete(GpRegion* p) { GdipDeleteRegion(p); }
inline void gp_delete(GpImage* p) { GdipDisposeImage(p); }
inline void gp_delete(GpBitmap* p) { GdipDisposeImage(p); }
inline void gp_delete(GpFont* p) { GdipDeleteFont(p); }
inline void gp_delete(GpFontFamily* p) { GdipDeleteFontFamily(p); }
inline void gp_delete(GpStringFormat* p) { GdipDeleteStringFormat(p); }
inline void gp_delete(GpImageAttributes* p) { GdipDisposeImageAttributes(p); }
inline void gp_delete(GpMatrix* p) { GdipDeleteMatrix(p); }

// Owns one GDI+ object and deletes it with the matching Gdip call.
template <typename T>
class GpOwner {
 public:
  GpOwner() = default;
  explicit GpOwner(T* p) : p_(p) { gdiplus_owned_add(p_); }
  GpOwner(GpOwner&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  GpOwner& operator=(GpOwner&& o) noexcept {
    if (this != &o) {
      reset();
      p_ = std::exchange(o.p_, nullptr);  // counted already
    }
    return *this;
  }
  GpOwner(const GpOwner&) = delete;
  GpOwner& operator=(const GpOwner&) = delete;
  ~GpOwner() { reset(); }

  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Where a Gdip* call writes the object it creates; counts it once the call's
  // full expression has ended.
  class Slot {
   public:
    explicit Slot(GpOwner& owner) : owner_(owner) {}
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot() { gdiplus_owned_add(owner_.p_); }
    operator T**() const { return &owner_.p_; }  // NOLINT: handed straight to the call

   private:
    GpOwner& owner_;
  };
  // For Gdip* calls that create an object: deletes the old one first.
  Slot out() {
    reset();
    return Slot(*this);
  }
  T* release() {
    gdiplus_owned_drop(p_);
    return std::exchange(p_, nullptr);
  }
  void reset(T* p = nullptr) {
    if (p_) {
      gdiplus_owned_drop(p_);
      gp_delete(p_);
    }
    p_ = p;
    gdiplus_owned_add(p_);
  }

 private:
  T* p_ = nullptr;
};

// Owns one Windows handle and frees it with `Free` (a functor taking the handle).
template <typename H, typename Free>
class HandleOwner {
 public:
  HandleOwner() = default;
  explicit HandleOwner(H h) : h_(h) {}
  HandleOwner(HandleOwner&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  HandleOwner& operator=(HandleOwner&& o) noexcept {
    if (this != &o) reset(std::exchange(o.h_, nullptr));
    return *this;
  }
  HandleOwner(const HandleOwner&) = delete;
  HandleOwner& operator=(const HandleOwner&) = delete;
  ~HandleOwner() { reset(); }

  H get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  H release() { return std::exchange(h_, nullptr); }
  void reset(H h = nullptr) {
    if (h_) Free{}(h_);
    h_ = h;
  }

 private:
  H h_ = nullptr;
};

struct DeleteGdiObject {
  void operator()(HGDIOBJ h) const { DeleteObject(h); }
};
struct DeleteMemoryDc {
  void operator()(HDC dc) const { DeleteDC(dc); }
};

// A GDI object (bitmap, brush, pen, font, region), deleted with DeleteObject.
template <typename H>
using GdiOwner = HandleOwner<H, DeleteGdiObject>;
// A memory device context, deleted with DeleteDC.
using MemoryDc = HandleOwner<HDC, DeleteMemoryDc>;

// The header of a 32-bpp BI_RGB DIB; a negative height makes it top-down.
inline BITMAPINFO dib_info_32bpp(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}
