// The ground the rest stands on: the code page, narrow literals and the fonts of the test prefix.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include <objidl.h>
#include <gdiplus.h>

TEST(Platform, CodePageIs936) {
  ASSERT_EQ(GetACP(), 936u) << "run the tests through tools/test.sh: Wine needs LANG=zh_CN.UTF-8";
}

TEST(Platform, NarrowLiteralsAreCodePage936) {
  const std::string face = "宋体";
  ASSERT_EQ(face, std::string("\xCB\xCE\xCC\xE5"));
  wchar_t wide[8] = {};
  ASSERT_EQ(MultiByteToWideChar(936, 0, face.c_str(), -1, wide, 8), 3);
  EXPECT_EQ(std::wstring(wide), L"宋体");
}

TEST(Platform, SongTiHasAGdiPlusFamily) {
  // Without the prefix's font replacements GDI+ finds no such family and draws no text.
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
  Gdiplus::GpFontFamily* family = nullptr;
  EXPECT_EQ(Gdiplus::DllExports::GdipCreateFontFamilyFromName(L"宋体", nullptr, &family),
            Gdiplus::Ok);
  if (family) Gdiplus::DllExports::GdipDeleteFontFamily(family);
  Gdiplus::GdiplusShutdown(token);
}
