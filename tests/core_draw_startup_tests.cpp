// Toolkit start-up, fonts, code-page conversion, page memory, the window class
// and the embedded images.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "resources/embedded.h"
#include "toolkit/core/image.h"
#include "toolkit/core/startup.h"

// Texts in failure messages (code page 936 bytes).
void PrintTo(const Text& text, std::ostream* out) { *out << '"' << text.str() << '"'; }

namespace {

// ---- Code-page conversion ----------------------------------------------------

TEST(TextConversion, DoubleByteRoundTrip) {
  // The literal has to be stored in code page 936, where the Chinese character takes two bytes. As
  // UTF-8 it would take three, and length(), which counts bytes and not characters, would give 4
  // instead of 3.
  const Text text = "宋a";  // CB CE 61 in code page 936
  ASSERT_EQ(text.length(), 3);
  const ByteSet wide = text_to_wide(text);
  ASSERT_EQ(wide.size(), 6u);  // two units and the zero unit
  // Each unit is UTF-16 with the low byte first: U+5B8B becomes 8B 5B, U+0061 becomes 61 00, and
  // the last pair is the terminating zero unit.
  EXPECT_EQ(wide, (ByteSet{0x8B, 0x5B, 0x61, 0x00, 0x00, 0x00}));
  EXPECT_EQ(wide_to_text(wide), text);

  // Empty text gives an empty set and not a lone zero unit. wide_chars then answers null, so a
  // caller that hands the result to a wide API passes a null pointer, not a pointer to an empty
  // string.
  EXPECT_TRUE(text_to_wide("").empty());
  EXPECT_EQ(wide_chars(text_to_wide("")), nullptr);
  EXPECT_EQ(wide_to_text({}), Text());
  // Units without a terminating zero, and units after the first zero.
  EXPECT_EQ(wide_to_text(ByteSet{0x53, 0x4F, 0x61, 0x00}), Text("体a"));
  EXPECT_EQ(wide_to_text(ByteSet{0x61, 0x00, 0x00, 0x00, 0x62, 0x00}), Text("a"));
  // An explicit code page.
  EXPECT_EQ(text_to_wide("\xE4\xBD\x93", CP_UTF8), (ByteSet{0x53, 0x4F, 0x00, 0x00}));
}

TEST(PageMemory, CommittedZeroedAndWritable) {
  PageBlock block(5000);
  ASSERT_TRUE(block);
  const auto* bytes = block.as<unsigned char>();
  MEMORY_BASIC_INFORMATION info{};
  ASSERT_NE(VirtualQuery(block.get(), &info, sizeof(info)), 0u);
  EXPECT_EQ(info.State, static_cast<DWORD>(MEM_COMMIT));
  EXPECT_EQ(info.Protect, static_cast<DWORD>(PAGE_READWRITE));
  // VirtualQuery counts whole pages. With pages of 4096 bytes the 5000 bytes take two, so the
  // region shows at least 8192, and only a lower bound can be checked.
  EXPECT_GE(info.RegionSize, 5000u);
  int nonzero = 0;
  for (int i = 0; i < 5000; ++i) nonzero += bytes[i] != 0;
  EXPECT_EQ(nonzero, 0);
  // Index 1249 is the last int that fits: 1250 ints of 4 bytes are 5000, so this writes bytes 4996
  // to 4999, beyond the first 4096-byte page.
  block.as<int>()[1249] = 7;

  // The raw pair is used here because the address must still be known after the release to ask for
  // its state.
  void* raw = alloc_pages(16);
  ASSERT_NE(raw, nullptr);
  free_pages(raw);
  // The freed pointer serves only as an address to ask about; nothing is read through it. MEM_FREE
  // shows that the reservation went too, not just the committed memory.
  ASSERT_NE(VirtualQuery(raw, &info, sizeof(info)), 0u);
  EXPECT_EQ(info.State, static_cast<DWORD>(MEM_FREE));
  // Freeing null has to do nothing; the test passes here simply by returning.
  free_pages(nullptr);
}

// ---- Fonts -------------------------------------------------------------------

// What the fake lookup reports: whether "宋体" has a family, and the caption
// face that SystemParametersInfo hands back (or its failure).
struct FakeSystem {
  // False makes the search for a default font go on to the caption face.
  bool song_available = true;
  bool metrics_fail = false;
  const char* menu_face = "Menu Face";
  const char* caption_face = "Caption Face";
  const char* message_face = "Message Face";
  // Applies to the face named by caption_face, unless that is "宋体", which fake_create_family tests
  // first.
  bool caption_has_family = true;
  // Counts failed reads as well as successful ones.
  int metrics_reads = 0;
  // The faces in the order asked, each followed by a semicolon, so that a whole chain of fallbacks
  // can be compared as one string.
  std::string families_asked;
};
// The two fake functions get no context argument, so they share this one object. It has to be
// reset before each test and before each table row, or counts and settings would carry over.
FakeSystem fake;

bool fake_read_metrics(NONCLIENTMETRICSA* metrics) {
  ++fake.metrics_reads;
  // Ten 4-byte fields and five LOGFONTA of 60 bytes make 40 + 300 = 340. With the later
  // iPaddedBorderWidth field it would be 344, a size that systems before Vista refuse.
  EXPECT_EQ(metrics->cbSize, 340u);
  // The structure is left untouched on failure, so code that read the faces anyway would not find
  // the names of the fake.
  if (fake.metrics_fail) return false;
  // lfFaceName has room for 32 chars with the terminating zero, so a face in the tables may be at
  // most 31 bytes long.
  strcpy(metrics->lfMenuFont.lfFaceName, fake.menu_face);
  strcpy(metrics->lfCaptionFont.lfFaceName, fake.caption_face);
  strcpy(metrics->lfMessageFont.lfFaceName, fake.message_face);
  return true;
}

// The faces the fake knows are backed by the prefix's real "宋体" family; any
// other face goes to the real lookup.
GpFontFamily* fake_create_family(const Text& face) {
  // Recorded before anything is decided, so that faces which turn out to have no family are listed
  // too.
  fake.families_asked += face.str() + ";";
  const bool fake_face = face == Text("宋体") || face == Text(fake.caption_face) ||
                         face == Text(fake.menu_face) || face == Text(fake.message_face) ||
                         face == Text("Tahoma");
  // This is also the way for "No Such Face", which must not be installed, and for real family
  // names that a test has read back from a font.
  if (!fake_face) return system_font_lookup().create_family(face);
  bool known = true;
  if (face == Text("宋体"))
    known = fake.song_available;
  else if (face == Text(fake.caption_face))
    known = fake.caption_has_family;
  if (!known) return nullptr;
  GpFontFamily* family = nullptr;
  // Whatever fake face was asked for, the family is that of "宋体". The family name of a font made
  // from "Caption Face" is therefore not "Caption Face".
  GdipCreateFontFamilyFromName(L"宋体", nullptr, &family);
  return family;
}

const FontLookup FAKE_LOOKUP{fake_read_metrics, fake_create_family};

class FontTest : public testing::Test {
 protected:
  // The default font is a global of the toolkit that create_font falls back on, so one left over
  // from another test would change the results here.
  void SetUp() override {
    fake = FakeSystem{};
    set_default_font(nullptr);
  }
  void TearDown() override { set_default_font(nullptr); }
};

// The rows show the order of the search: "宋体" first, then the caption face if the metrics can be
// read, the face is not Tahoma and it has a family. Otherwise there is no default font, and no
// other face is tried.
TEST_F(FontTest, DefaultFontFallsBackThroughTheCaptionFace) {
  struct Case {
    const char* name;
    bool song_available;
    bool metrics_fail;
    const char* caption_face;
    bool caption_has_family;
    const char* expected;  // "" for no default font
  };
  const Case cases[] = {
      {"宋体 available", true, false, "Caption Face", true, "宋体"},
      {"宋体 missing: the caption face", false, false, "Caption Face", true, "Caption Face"},
      {"caption face Tahoma", false, false, "Tahoma", true, ""},
      {"caption face without a family", false, false, "Caption Face", false, ""},
      {"metrics fail, 宋体 missing", false, true, "Caption Face", true, ""},
      {"metrics fail, 宋体 available", true, true, "Caption Face", true, "宋体"},
  };
  for (const Case& c : cases) {
    // A fresh fake also puts metrics_reads back to zero, which the check for exactly one read
    // relies on.
    fake = FakeSystem{};
    fake.song_available = c.song_available;
    fake.metrics_fail = c.metrics_fail;
    fake.caption_face = c.caption_face;
    fake.caption_has_family = c.caption_has_family;
    EXPECT_EQ(default_font_face(FAKE_LOOKUP), Text(c.expected)) << c.name;
    // The caption face is read even when "宋体" works.
    EXPECT_EQ(fake.metrics_reads, 1) << c.name;

    // Created after the count has been checked, because making the font may read the metrics
    // again.
    GpOwner<GpFont> font(create_default_font(FAKE_LOOKUP));
    // For an expected "" the first char is the terminating zero, so this comparison says whether a
    // font is due at all.
    EXPECT_EQ(static_cast<bool>(font), *c.expected != '\0') << c.name;
    if (font) {
      // Size, unit and style start with values other than the expected ones, so a getter that
      // fails without writing cannot pass.
      float size = 0;
      GdipGetFontSize(font.get(), &size);
      Gdiplus::Unit unit = Gdiplus::UnitWorld;
      GdipGetFontUnit(font.get(), &unit);
      INT style = -1;
      GdipGetFontStyle(font.get(), &style);
      EXPECT_EQ(size, 12.0f) << c.name;
      EXPECT_EQ(unit, Gdiplus::UnitPixel) << c.name;
      EXPECT_EQ(style, 0) << c.name;
    }
  }
}

// Where the default font would give up, this function answers "宋体": for unreadable metrics, for
// Tahoma and for a face without a family. Tahoma is compared with its exact case, so "tahoma" is
// accepted like other faces.
TEST_F(FontTest, SystemFontFaceNameChoosesAndChecksTheFace) {
  struct Case {
    const char* name;
    int which;
    bool metrics_fail;
    const char* caption_face;
    bool caption_has_family;
    const char* expected;
  };
  const Case cases[] = {
      {"menu", MENU_FONT, false, "Caption Face", true, "Menu Face"},
      {"caption", CAPTION_FONT, false, "Caption Face", true, "Caption Face"},
      {"message", MESSAGE_FONT, false, "Caption Face", true, "Message Face"},
      {"metrics fail", CAPTION_FONT, true, "Caption Face", true, "宋体"},
      {"Tahoma", CAPTION_FONT, false, "Tahoma", true, "宋体"},
      {"tahoma is another face", CAPTION_FONT, false, "tahoma", true, "tahoma"},
      {"no family", CAPTION_FONT, false, "Caption Face", false, "宋体"},
  };
  for (const Case& c : cases) {
    fake = FakeSystem{};
    fake.metrics_fail = c.metrics_fail;
    fake.caption_face = c.caption_face;
    fake.caption_has_family = c.caption_has_family;
    EXPECT_EQ(system_font_face_name(c.which, FAKE_LOOKUP), Text(c.expected)) << c.name;
  }
}

// A face without a family is replaced by the family of the default font, but the size and style
// asked for are kept: the result has 20 and 1, not the 12 and 0 of the default font.
TEST_F(FontTest, CreateFontFallsBackToTheDefaultFontsFamily) {
  fake.song_available = true;
  // No default font yet: a face without a family gives no font.
  EXPECT_EQ(create_font("No Such Face", 20, 1, FAKE_LOOKUP), nullptr);
  EXPECT_EQ(font_family_name(nullptr), Text());

  // Stays the default font until TearDown clears it.
  set_default_font(create_font("宋体", 12, 0, FAKE_LOOKUP));
  ASSERT_NE(default_font(), nullptr);
  // The installed face behind "宋体" may have another name, so the name is read back here instead of
  // being written into the expectations.
  const Text family = font_family_name(default_font());
  EXPECT_FALSE(family.empty());

  // Creating the default font has already recorded its own lookups; only those of the next call
  // matter.
  fake.families_asked.clear();
  GpOwner<GpFont> fallback(create_font("No Such Face", 20, 1, FAKE_LOOKUP));
  ASSERT_TRUE(fallback);
  // Two lookups in this order: the face asked for, then the default font's family by its name.
  EXPECT_EQ(fake.families_asked, "No Such Face;" + family.str() + ";");
  float size = 0;
  INT style = 0;
  GdipGetFontSize(fallback.get(), &size);
  GdipGetFontStyle(fallback.get(), &style);
  EXPECT_EQ(size, 20.0f);
  EXPECT_EQ(style, 1);
  EXPECT_EQ(font_family_name(fallback.get()), family);
}

TEST(Fonts, SystemLookupFindsTheTestPrefixFaces) {
  // The prefix maps "宋体" to an installed face; the caption face is Wine's own.
  GpOwner<GpFont> font(create_default_font());
  ASSERT_TRUE(font);
  EXPECT_EQ(default_font_face(), Text("宋体"));
  const Text caption = system_font_face_name();
  // A caption face that cannot be used comes back as "宋体", which passes here too. Only an empty
  // name or Tahoma fails.
  EXPECT_FALSE(caption.empty());
  EXPECT_NE(caption, Text("Tahoma"));
}

// ---- Window class --------------------------------------------------------------

LRESULT CALLBACK test_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The tests only need an address that they can recognise in lpfnWndProc, so everything is passed
  // on.
  return DefWindowProcA(window, message, wparam, lparam);
}

TEST(WindowClass, DefaultsAndExplicitValues) {
  const HINSTANCE module = GetModuleHandleA(nullptr);
  ASSERT_TRUE(register_window_class(test_window_proc, "KestruneTestDefaults"));
  // Windows refuses a second class of the same name in one module, and the function has to report
  // that as false.
  EXPECT_FALSE(register_window_class(test_window_proc, "KestruneTestDefaults")) << "already there";
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  ASSERT_TRUE(GetClassInfoExA(module, "KestruneTestDefaults", &wc));
  EXPECT_EQ(wc.style, static_cast<UINT>(CS_DBLCLKS));
  EXPECT_EQ(wc.lpfnWndProc, test_window_proc);
  // System cursors are shared: loading one again gives the same handle, so the handles can be
  // compared and none has to be destroyed.
  EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_ARROW));
  // A system colour stands in for a brush as its index plus one, since index 0 would otherwise
  // look like no brush.
  EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  EXPECT_EQ(wc.hIcon, nullptr);
  EXPECT_EQ(wc.cbClsExtra, 0);
  EXPECT_EQ(wc.cbWndExtra, 0);
  EXPECT_EQ(wc.lpszMenuName, nullptr);
  // A class lives as long as the process. Left registered, it would make the first registration
  // fail if this test ran again in the same process.
  UnregisterClassA("KestruneTestDefaults", module);

  const HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
  const HCURSOR cross = LoadCursorA(nullptr, IDC_CROSS);
  ASSERT_TRUE(
      register_window_class(test_window_proc, "KestruneTestGiven", icon, CS_HREDRAW, cross));
  ASSERT_TRUE(GetClassInfoExA(module, "KestruneTestGiven", &wc));
  EXPECT_EQ(wc.style, static_cast<UINT>(CS_HREDRAW));
  EXPECT_EQ(wc.hCursor, cross);
  EXPECT_NE(wc.hIcon, nullptr);
  UnregisterClassA("KestruneTestGiven", module);
}

// ---- Start-up -------------------------------------------------------------------

TEST(ToolkitStartup, SetsTheGlobalsAndRegistersTheClass) {
  const HINSTANCE module = GetModuleHandleA(nullptr);
  // Everything below reads globals that this call sets, so the test stops here unless it answers
  // 0.
  ASSERT_EQ(program_start(), 0);

  EXPECT_NE(gdiplus_token(), 0u);
  EXPECT_EQ(default_timer_interval(), 80);
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof(version);
  ASSERT_TRUE(GetVersionExA(&version));
  // Compared with a fresh query, as the version depends on the system the test runs on.
  EXPECT_EQ(os_major_version(), static_cast<int>(version.dwMajorVersion));
  EXPECT_GE(os_major_version(), 5);

  ASSERT_NE(default_font(), nullptr);
  // "宋体" may be mapped to a face with another name, so the families of two fonts are compared, not
  // the default font's family with the text "宋体".
  GpOwner<GpFont> song(create_font("宋体", 12, 0));
  EXPECT_EQ(font_family_name(default_font()), font_family_name(song.get()));

  ASSERT_NE(caption_skin(), nullptr);
  EXPECT_EQ(caption_skin()->image_width(), 729);
  EXPECT_EQ(caption_skin()->image_height(), 20);

  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  ASSERT_TRUE(GetClassInfoExA(module, "Qn_DirectUI", &wc));
  EXPECT_EQ(wc.lpfnWndProc, default_window_proc);
  EXPECT_EQ(wc.style, static_cast<UINT>(CS_DBLCLKS));
  // Until a skinned window attaches, a window of the class behaves as DefWindowProc makes it.
  const HWND window = CreateWindowExA(0, "Qn_DirectUI", "caption", WS_POPUP, 0, 0, 10, 10, nullptr,
                                      nullptr, module, nullptr);
  ASSERT_NE(window, nullptr);
  char text[16] = {};
  // DefWindowProc stores the title while the window is created and hands it back for WM_GETTEXT,
  // so the 7 characters show that both messages get through to it.
  EXPECT_EQ(GetWindowTextA(window, text, sizeof(text)), 7);
  EXPECT_STREQ(text, "caption");
  // Has to come before UnregisterClassA, which fails while a window of the class exists.
  DestroyWindow(window);

  // The release also sets the globals to null, so later code sees that they are gone instead of
  // using freed objects.
  toolkit_release_globals();
  EXPECT_EQ(default_font(), nullptr);
  EXPECT_EQ(caption_skin(), nullptr);
  UnregisterClassA("Qn_DirectUI", module);
}

// ---- Embedded images -------------------------------------------------------------

// Width and height from a PNG's IHDR chunk.
SIZE png_size(const ByteSet& png) {
  // The width lies at offset 16 and the height at 20, behind the 8-byte signature and the length
  // and type of the IHDR chunk. Both need 24 bytes; shorter data gives 0 x 0.
  if (png.size() < 24) return {};
  // PNG stores numbers with the high byte first: 00 00 02 D9 is 2 * 256 + 217 = 729.
  auto be32 = [&](int at) {
    return static_cast<LONG>((png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) |
                             png[at + 3]);
  };
  return {be32(16), be32(20)};
}

TEST(EmbeddedImages, EveryPngIsThereWithItsSize) {
  struct Case {
    EmbeddedPng which;
    LONG width, height;
  };
  const Case cases[] = {
      {EmbeddedPng::CaptionSkin, 729, 20},     {EmbeddedPng::RadioButtonSkin, 68, 17},
      {EmbeddedPng::MessageBoxIcons, 200, 40}, {EmbeddedPng::MainWindowSkin, 702, 301},
      {EmbeddedPng::ShutDown, 256, 256},       {EmbeddedPng::LogOff, 256, 256},
      {EmbeddedPng::Restart, 256, 256},        {EmbeddedPng::RunProgram, 128, 128},
  };
  const ByteSet signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const Case& c : cases) {
    const ByteSet png = embedded_png(c.which);
    // Stops the test on a short image, because taking the first eight bytes below would run past
    // its end.
    ASSERT_GT(png.size(), 24u) << static_cast<int>(c.which);
    EXPECT_EQ(ByteSet(png.begin(), png.begin() + 8), signature);
    const SIZE size = png_size(png);
    EXPECT_EQ(size.cx, c.width) << static_cast<int>(c.which);
    EXPECT_EQ(size.cy, c.height) << static_cast<int>(c.which);
  }
  // A number without an image gives an empty set, which callers can test for.
  EXPECT_TRUE(embedded_png(static_cast<EmbeddedPng>(999)).empty());
}

TEST(EmbeddedImages, ProgramIconAtEachSize) {
  for (const int size : {16, 24, 32, 48}) {
    const HICON icon = load_program_icon(size);
    ASSERT_NE(icon, nullptr) << size;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectA(info.hbmColor, sizeof(bitmap), &bitmap);
    // The icon has to come in the size asked for, not in the system's default icon size.
    EXPECT_EQ(bitmap.bmWidth, size);
    EXPECT_EQ(bitmap.bmBitsPixel, 32) << size;
    // GetIconInfo creates two new bitmaps that belong to the caller. DestroyIcon does not free
    // them, so they would leak for each size.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

}  // namespace
