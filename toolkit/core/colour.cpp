/*
 * Compile-time checks of make_argb: a changed channel order or alpha rule stops the build.
 */
#include "toolkit/core/colour.h"

static_assert(make_argb(RGB(1, 2, 3)) == 0xFE010203);
static_assert(make_argb(RGB(1, 2, 3), 255) == 0xFE010203);
static_assert(make_argb(RGB(1, 2, 3), 0) == 0x00010203);
static_assert(make_argb(RGB(1, 2, 3), 256) == 0x00010203);
// The 255 rule runs before the mask, so 511 still ends as 0xFF.
static_assert(make_argb(RGB(1, 2, 3), 511) == 0xFF010203);
