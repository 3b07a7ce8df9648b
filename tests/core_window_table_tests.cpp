// Attaching and tearing down skinned windows: the window table, its
// renumbering, the caption elements and the styles.
#include <gtest/gtest.h>

#include <string>

#include "tests/core_window_support.h"
#include "toolkit/core/window_procedure.h"

namespace {

// ---- Teardown and renumbering ------------------------------------------------------------

struct ProcedureSpy {
  // The procedure that install() replaced; every message is forwarded to it. Installing twice on
  // one window would store the spy itself here, and the forwarding would never end.
  static inline WNDPROC class_procedure = nullptr;
  // Static, so the count carries over from one test to the next; a test that checks it sets it to
  // zero first.
  static inline int destroys = 0;
  static inline bool property_gone = false;
  static inline bool procedure_restored = false;

  static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DESTROY) {
      ++destroys;
      // Sampled while WM_DESTROY is being handled, because the handle can no longer be queried
      // once DestroyWindow has returned.
      property_gone = GetPropA(hwnd, WINDOW_PROPERTY) == nullptr;
      procedure_restored =
          reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC)) == &procedure;
    }
    return CallWindowProcA(class_procedure, hwnd, message, wparam, lparam);
  }
  // Must run before the toolkit attaches, so that the spy is the procedure the toolkit finds and
  // later puts back.
  static void install(HWND hwnd) {
    class_procedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure)));
  }
};

// No caption flags means no caption buttons and no icon, so the elements in such a window are just
// the ones a test creates.
WindowAttachOptions plain_window() {
  WindowAttachOptions options;
  options.caption_flags = 0;
  options.frame_style = FRAME_PLAIN;
  return options;
}

TEST(WindowTable, TeardownRenumbersTheWindowsLeft) {
  // The window table is shared by the whole process; the indices 1, 2 and 3 expected below hold
  // only if it starts empty.
  ASSERT_EQ(window_count(), 0);
  auto first = std::make_unique<TestWindow>(60, 40);
  TestWindow second(60, 40);
  TestWindow third(60, 40);
  ProcedureSpy::install(first->hwnd());
  ProcedureSpy::destroys = 0;
  ProbeElement a(1, 0xFFFF0000), hidden(2, 0xFF00FF00), b(3, 0xFF0000FF), c(4, 0xFF00FFFF);
  first->attach(plain_window());
  second.attach(plain_window());
  third.attach(plain_window());
  a.create(first->hwnd(), 0, 0, 10, 10);
  // Created with visible 0, so it is never redrawn; it is here to show that teardown reaches
  // hidden elements too.
  hidden.create(first->hwnd(), 10, 0, 10, 10, 0);
  b.create(second.hwnd(), 0, 0, 10, 10);
  c.create(third.hwnd(), 0, 0, 10, 10);
  ASSERT_EQ((std::vector<int>{first->index(), second.index(), third.index()}),
            (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(GetPropA(first->hwnd(), WINDOW_PROPERTY), &first->skin);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(first->hwnd(), GWLP_WNDPROC)),
            &window_procedure);

  // Drops what the probes logged while they were created, leaving only the messages caused by the
  // teardown.
  probe_log().clear();
  // DestroyWindow ends the native window but not the SkinWindow object, which `first` still owns,
  // so this reference stays valid for the checks at the end. The handle is copied for a lookup
  // that must fail.
  SkinWindow& torn = first->skin;
  const HWND torn_hwnd = first->hwnd();
  DestroyWindow(torn_hwnd);

  // The original procedure got WM_DESTROY after the toolkit let go of the window.
  EXPECT_EQ(ProcedureSpy::destroys, 1);
  EXPECT_TRUE(ProcedureSpy::property_gone);
  EXPECT_TRUE(ProcedureSpy::procedure_restored);
  // Both elements got WM_DESTROY, the hidden one too, from the top of the z-order down.
  const std::vector<ProbeEntry> destroyed = logged(WM_DESTROY);
  ASSERT_EQ(destroyed.size(), 2u);
  // The hidden probe was created after the first one and so lies above it; going from the top down
  // gives tag 2 before tag 1.
  EXPECT_EQ(destroyed[0].probe, 2);
  EXPECT_EQ(destroyed[1].probe, 1);
  EXPECT_FALSE(a.element_is_created());
  EXPECT_FALSE(hidden.element_is_created());

  EXPECT_EQ(window_count(), 2);
  // Indices start at 1, so 0 means the window is not in the table. The two windows left move down
  // by one: 2 becomes 1 and 3 becomes 2.
  EXPECT_EQ(find_window_index(torn_hwnd), 0);
  EXPECT_EQ(find_window_index(second.hwnd()), 1);
  EXPECT_EQ(find_window_index(third.hwnd()), 2);
  EXPECT_EQ(second.index(), 1);
  EXPECT_EQ(third.index(), 2);
  EXPECT_EQ(window_object(1), &second.skin);
  EXPECT_EQ(window_object(2), &third.skin);
  // An element knows its window by index as well, so the renumbering has to reach the elements,
  // not only the table and the skin objects.
  EXPECT_EQ(b.element_window_index(), 1);
  EXPECT_EQ(c.element_window_index(), 2);
  EXPECT_EQ(element_by_id(2, c.element_id()), &c);
  // The detached object keeps no handle of the old window.
  EXPECT_FALSE(torn.attached());
  EXPECT_EQ(torn.window_index(), 0);
  EXPECT_EQ(torn.tooltip_window(), nullptr);
  // Each getter must answer on a detached object with its neutral value: null, 0, false, -1 or the
  // plain frame.
  EXPECT_EQ(torn.record(), nullptr);
  EXPECT_FALSE(torn.window_compose());
  EXPECT_EQ(torn.window_alpha(128), -1);
  EXPECT_EQ(torn.window_frame_style(0), FRAME_PLAIN);
}

// Follows one window through attach, refused attach, detach and attach again. The spy goes in
// first so that the procedure restored by the detach can be told from the class's own.
TEST(WindowTable, DetachReattachAndRefusals) {
  TestWindow window(120, 60);
  ProcedureSpy::install(window.hwnd());
  WindowAttachOptions options;
  options.caption_flags = CAPTION_CLOSE | CAPTION_MINIMISE;
  ASSERT_NE(window.skin.window_attach(window.hwnd(), options), nullptr);

  // A second attachment, by another object or by the same one, is refused.
  SkinWindow other;
  EXPECT_EQ(other.window_attach(window.hwnd(), options), nullptr);
  EXPECT_FALSE(other.attached());
  // This window has never been attached, so the refusal below comes from the skin object being in
  // use already, not from the window.
  TestWindow spare(60, 40);
  EXPECT_EQ(window.skin.window_attach(spare.hwnd(), options), nullptr);
  EXPECT_EQ(window_count(), 1);
  // Two buttons and no icon, and the refused attachments added nothing.
  EXPECT_EQ(element_count(1), 2);

  // Detached without destroying the window: the previous procedure is back.
  window.skin.window_destroy();
  EXPECT_EQ(window_count(), 0);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window.hwnd(), GWLP_WNDPROC)),
            &ProcedureSpy::procedure);
  EXPECT_EQ(GetPropA(window.hwnd(), WINDOW_PROPERTY), nullptr);

  // Attached again, it has only the new caption buttons.
  ASSERT_NE(window.skin.window_attach(window.hwnd(), options), nullptr);
  EXPECT_EQ(window.skin.caption_buttons().size(), 2);
  // A count of 4 here would mean that the buttons of the first attachment had survived the detach.
  EXPECT_EQ(element_count(window.index()), 2);
  // The close button's left edge is the window width less 47: 120 - 5 - 3 - 39 = 73.
  EXPECT_EQ(window.skin.caption_buttons()[1]->element_left(), 120 - 5 - 3 - 39);
}

// ---- Caption flags ----------------------------------------------------------------------------

struct CaptionCase {
  const char* name;
  int width;
  DWORD style;
  // With no value the flags are worked out from the window style: a minimise box alone ends as
  // 0x17.
  std::optional<int> flags;
  // What the skin reports after attaching. It can exceed what was passed: 0x400 on a window with
  // both boxes is stored as 0x41F.
  int stored;
  bool system_menu;
  std::vector<RectF> buttons;  // close first
  std::optional<RectF> icon;
};

TEST(WindowTable, CaptionFlagsTable) {
  // The close button starts 47 left of the window's right edge, 545 - 47 = 498 or 300 - 47 = 253,
  // and each further button starts 28 to the left of the one before: 225, 197, 169, 141.
  const CaptionCase cases[] = {
      {"0x17 at 545",
       545,
       0,
       0x17,
       0x17,
       true,
       {{498, 6, 39, 19}, {470, 6, 28, 19}},
       RectF{11, 11, 16, 16}},
      {"6", 545, 0, 6, 6, true, {{498, 6, 39, 19}}, std::nullopt},
      {"0", 545, 0, 0, 0, false, {}, std::nullopt},
      {"omitted, minimise box",
       300,
       WS_MINIMIZEBOX,
       std::nullopt,
       0x17,
       true,
       {{253, 6, 39, 19}, {225, 6, 28, 19}},
       RectF{11, 11, 16, 16}},
      {"0x400, both boxes",
       300,
       WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
       0x400,
       0x41F,
       true,
       {{253, 6, 39, 19}, {225, 6, 28, 19}, {197, 6, 28, 19}},
       RectF{11, 11, 16, 16}},
      {"all further kinds",
       300,
       0,
       4 | 32 | 64 | 128 | 256,
       4 | 32 | 64 | 128 | 256,
       true,
       {{253, 6, 39, 19}, {225, 6, 28, 19}, {197, 6, 28, 19}, {169, 6, 28, 19}, {141, 6, 28, 19}},
       std::nullopt},
  };
  for (const CaptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Built inside the loop, so the window of one case is destroyed and out of the table before
    // the next case attaches its own.
    TestWindow window(c.width, 100, c.style);
    WindowAttachOptions options;
    options.caption_flags = c.flags;
    window.attach(options);
    SkinWindow& skin = window.skin;
    EXPECT_EQ(skin.caption_flags(), c.stored);
    // None of the cases passes WS_SYSMENU, so finding the bit set means that attaching added it.
    EXPECT_EQ((GetWindowLongA(window.hwnd(), GWL_STYLE) & WS_SYSMENU) != 0, c.system_menu);
    EXPECT_EQ(skin.system_menu() != nullptr, c.stored != 0);
    // Fatal on a mismatch, because the loop below indexes the expected buttons by the actual
    // count.
    ASSERT_EQ(skin.caption_buttons().size(), static_cast<int>(c.buttons.size()));
    const int icon_count = c.icon ? 1 : 0;
    ASSERT_EQ(element_count(window.index()), static_cast<int>(c.buttons.size()) + icon_count);
    // The caption elements come first: buttons, then the icon, ids from 1.
    for (int i = 1; i <= skin.caption_buttons().size(); ++i) {
      // The toolkit's list counts from 1 and the expected vector from 0, hence i here and i - 1
      // below.
      const CaptionButton& button = *skin.caption_buttons()[i];
      EXPECT_EQ(button.element_bounds(), c.buttons[i - 1]) << "button " << i;
      EXPECT_EQ(button.element_id(), i);
      EXPECT_EQ(find_element_position(window.index(), i), i);
      EXPECT_EQ(element_record(window.index(), i)->type, ELEMENT_CAPTION_BUTTON);
    }
    if (!c.buttons.empty() && (c.stored & CAPTION_CLOSE)) {
      EXPECT_EQ(skin.caption_buttons()[1]->caption_button_kind(), CAPTION_BUTTON_CLOSE);
    }
    if (c.icon) {
      EXPECT_EQ(skin.caption_icon().element_bounds(), *c.icon);
      EXPECT_EQ(skin.caption_icon().element_id(), static_cast<int>(c.buttons.size()) + 1);
      // The icon is created after the buttons, so it sits at the last position, which equals the
      // element count.
      EXPECT_EQ(element_record(window.index(), element_count(window.index()))->type,
                ELEMENT_PICTURE);
    } else {
      EXPECT_FALSE(skin.caption_icon().element_is_created());
    }
  }
}

TEST(WindowTable, MaximisedWindowHasNoMargin) {
  TestWindow window(300, 200, WS_MINIMIZEBOX);
  // Maximised before attaching, so the caption is laid out for the maximised size from the start.
  ShowWindow(window.hwnd(), SW_MAXIMIZE);
  ASSERT_TRUE(IsZoomed(window.hwnd()));
  RECT rect;
  GetWindowRect(window.hwnd(), &rect);
  // The maximised width depends on the monitor, so the expected positions are worked out from the
  // real rectangle.
  const float width = static_cast<float>(rect.right - rect.left);
  window.attach({});
  ASSERT_EQ(window.skin.caption_buttons().size(), 2);
  // The margin of 5 is gone on both axes: the close button starts at width - 3 - 39 and its top
  // moves from 6 to 1. The next starts 28 further left, at width - 70, and the icon moves from 11
  // to 6.
  EXPECT_EQ(window.skin.caption_buttons()[1]->element_bounds(), (RectF{width - 42, 1, 39, 19}));
  EXPECT_EQ(window.skin.caption_buttons()[2]->element_bounds(), (RectF{width - 70, 1, 28, 19}));
  EXPECT_EQ(window.skin.caption_icon().element_bounds(), (RectF{6, 6, 16, 16}));
}

TEST(WindowTable, StylesLocksAndStoredOptions) {
  struct Case {
    DWORD style;
    int size_lock;
    int drag_lock;
    bool thick_frame;
  };
  // With size lock 0 the thick frame is present afterwards whether or not the window had it; with
  // 1 it is taken away, and with 3 it is not added. The drag lock is only stored.
  const Case cases[] = {
      {0, 0, 0, true}, {WS_THICKFRAME, 1, 2, false}, {WS_THICKFRAME, 0, 1, true}, {0, 3, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " size lock " << c.size_lock);
    TestWindow window(80, 60, c.style);
    WindowAttachOptions options;
    options.caption_flags = 0;
    options.size_lock = c.size_lock;
    options.drag_lock = c.drag_lock;
    // Alpha -1 asks for an opaque window, which gets neither the layered style nor a layered
    // buffer.
    options.alpha = -1;
    window.attach(options);
    EXPECT_EQ((GetWindowLongA(window.hwnd(), GWL_STYLE) & WS_THICKFRAME) != 0, c.thick_frame);
    EXPECT_EQ(window.skin.size_lock(), c.size_lock);
    EXPECT_EQ(window.skin.drag_lock(), c.drag_lock);
    EXPECT_EQ(GetWindowLongA(window.hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    EXPECT_EQ(window.record().layered.dc, nullptr);
  }

  // A layered window gets its style and its layered buffer; a nine-grid
  // rectangle counts only for the plain frame.
  TestWindow layered(80, 60);
  WindowAttachOptions options;
  options.caption_flags = 0;
  options.alpha = 200;
  options.nine_grid = RECT{1, 2, 3, 4};
  layered.attach(options);
  EXPECT_NE(GetWindowLongA(layered.hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_NE(layered.record().layered.dc, nullptr);
  EXPECT_EQ(layered.record().layered.width, 80);
  EXPECT_EQ(layered.record().alpha, 200);
  // The rectangle was passed, but the frame style is still the default here, so it is dropped.
  EXPECT_TRUE(IsRectEmpty(&layered.skin.nine_grid()));

  TestWindow plain(80, 60);
  // The same options with only the frame style changed, so the rectangle now being kept is due to
  // that alone.
  options.frame_style = FRAME_PLAIN;
  plain.attach(options);
  EXPECT_EQ(plain.skin.nine_grid().bottom, 4);
}

TEST(WindowTable, ThemeColourAndLookups) {
  // The theme colour comes from the skin at 85 % of its size unless given.
  const ByteSet skin = png_bytes(
      40, 20, [](int x, int y) -> ARGB { return x == 34 && y == 17 ? 0xFF204080 : 0xFFC0C0C0; });
  TestWindow window(80, 60);
  WindowAttachOptions options;
  options.skin = skin;
  options.caption_flags = 0;
  window.attach(options);
  // A COLORREF holds red in its low byte while ARGB holds blue there, so a missing swap would show
  // as 0x20 and 0x80 exchanged.
  EXPECT_EQ(window.skin.theme_colour(), RGB(0x20, 0x40, 0x80));
  EXPECT_EQ(SendMessageA(window.hwnd(), GET_THEME_COLOUR_MESSAGE, 0, 0), RGB(0x20, 0x40, 0x80));
  EXPECT_EQ(
      reinterpret_cast<GpImage*>(SendMessageA(window.hwnd(), GET_BACKGROUND_IMAGE_MESSAGE, 0, 0)),
      window.skin.background_image().image_get_handle());
  EXPECT_NE(window.skin.background_image().image_get_handle(), nullptr);

  // A given colour holds while the window has no skin.
  TestWindow bare(80, 60);
  // The options are reused, so the skin is cleared; only then is the given colour what decides.
  options.skin = {};
  options.theme_colour = RGB(1, 2, 3);
  bare.attach(options);
  EXPECT_EQ(bare.skin.theme_colour(), RGB(1, 2, 3));
  EXPECT_EQ(SendMessageA(bare.hwnd(), GET_BACKGROUND_IMAGE_MESSAGE, 0, 0), 0);

  EXPECT_EQ(window_object(0), nullptr);
  EXPECT_EQ(window_object(window_count() + 1), nullptr);
  // Window 1 has no elements, since its caption flags are 0, so even position 1 finds nothing.
  EXPECT_EQ(element_record(1, 1), nullptr);
  EXPECT_FALSE(element_position_valid(0, 0, false));
  // Position 0 passes in an existing window when the last argument is false; window 0 fails even
  // so.
  EXPECT_TRUE(element_position_valid(1, 0, false));
  EXPECT_FALSE(element_position_valid(1, 1, true));
  EXPECT_EQ(find_element_position(9, 1), 0);
}

}  // namespace
