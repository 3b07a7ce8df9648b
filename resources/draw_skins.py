#!/usr/bin/python3
"""Draws Kestrune's skin artwork into resources/skins/.

Every picture is drawn at four times its size and shrunk with a Lanczos
filter, so edges come out anti-aliased.  Light falls from the top left.
Nothing here is random, so the same script writes the same bytes.

Run:  /usr/bin/python3 resources/draw_skins.py
"""

import math
import os
import struct

from PIL import Image, ImageChops, ImageDraw, ImageFilter

SS = 4  # supersampling factor
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "skins")

# Palette
WHITE = (255, 255, 255)
INK = (24, 40, 64)            # dark navy for glyph shadows and hands
ACCENT = (40, 120, 215)       # cool blue accent
THEME = (214, 228, 242)       # pale panel blue; the main skin's theme pixel


# ---------------------------------------------------------------- helpers

def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


def blank(w, h):
    """A transparent canvas of w x h final pixels, at supersampled size."""
    return Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))


def new_mask(img_or_size):
    size = img_or_size.size if hasattr(img_or_size, "size") else img_or_size
    return Image.new("L", size, 0)


def shrink(img, size=None):
    """Supersampled canvas -> final size, filtered with premultiplied alpha."""
    if size is None:
        size = (img.width // SS, img.height // SS)
    return img.convert("RGBa").resize(size, Image.LANCZOS).convert("RGBA")


def ramp(stops):
    """Four 256-entry lookup tables for a colour ramp [(t, (r,g,b,a)), ...]."""
    luts = [[], [], [], []]
    for i in range(256):
        t = i / 255.0
        lo, hi = stops[0], stops[-1]
        for k in range(len(stops) - 1):
            if stops[k][0] <= t <= stops[k + 1][0]:
                lo, hi = stops[k], stops[k + 1]
                break
        if t <= stops[0][0]:
            lo = hi = stops[0]
        if t >= stops[-1][0]:
            lo = hi = stops[-1]
        span = hi[0] - lo[0]
        f = 0.0 if span <= 0 else (t - lo[0]) / span
        for c in range(4):
            luts[c].append(int(round(lo[1][c] + (hi[1][c] - lo[1][c]) * f)))
    return luts


def colour_map(field, stops):
    """Turns an L field (0..255) into RGBA through a colour ramp."""
    luts = ramp(stops)
    return Image.merge("RGBA", [field.point(luts[c]) for c in range(4)])


def field(size, fn, step=SS):
    """An L image of `size` whose value is 255 * fn(x, y), x and y in final
    pixels.  It is evaluated on a coarse grid and smoothly enlarged."""
    w, h = size
    cw, ch = max(1, (w + step - 1) // step), max(1, (h + step - 1) // step)
    data = []
    for j in range(ch):
        y = (j + 0.5) * step / SS
        for i in range(cw):
            x = (i + 0.5) * step / SS
            t = fn(x, y)
            data.append(0 if t <= 0 else 255 if t >= 1 else int(t * 255 + 0.5))
    small = Image.new("L", (cw, ch))
    small.putdata(data)
    return small.resize((cw * step, ch * step), Image.BILINEAR).crop((0, 0, w, h))


def linear(size, p0, p1, stops):
    """Linear gradient from p0 to p1 (final-pixel coordinates)."""
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    ll = dx * dx + dy * dy or 1.0
    return colour_map(field(size, lambda x, y: ((x - p0[0]) * dx + (y - p0[1]) * dy) / ll), stops)


def radial(size, centre, radius, stops, squash=1.0):
    """Radial gradient; squash < 1 stretches it vertically."""
    cx, cy = centre
    return colour_map(field(size, lambda x, y: math.hypot(x - cx, (y - cy) * squash) / radius), stops)


def paint(dst, mask, src):
    """Composites src (an RGBA image or a colour) onto dst through mask."""
    if isinstance(src, tuple):
        src = Image.new("RGBA", dst.size, src if len(src) == 4 else rgba(src))
    layer = src.copy()
    layer.putalpha(ImageChops.multiply(src.getchannel("A"), mask))
    dst.alpha_composite(layer)


def scale_mask(mask, k):
    return mask.point(lambda v: int(v * k + 0.5))


def blur(mask, r_px):
    return mask.filter(ImageFilter.GaussianBlur(r_px * SS)) if r_px > 0 else mask


def shifted(mask, dx_px, dy_px):
    return ImageChops.offset(mask, int(round(dx_px * SS)), int(round(dy_px * SS)))


def both(a, b):
    return ImageChops.multiply(a, b)


def either(a, b):
    return ImageChops.lighter(a, b)


def minus(a, b):
    return ImageChops.subtract(a, b)


def S(v):
    """Final pixels -> supersampled pixels."""
    return v * SS


def circle(mask, cx, cy, r):
    ImageDraw.Draw(mask).ellipse((S(cx - r), S(cy - r), S(cx + r), S(cy + r)), fill=255)
    return mask


def ellipse(mask, cx, cy, rx, ry):
    ImageDraw.Draw(mask).ellipse((S(cx - rx), S(cy - ry), S(cx + rx), S(cy + ry)), fill=255)
    return mask


def rrect(mask, x0, y0, x1, y1, r, fill=255):
    ImageDraw.Draw(mask).rounded_rectangle((S(x0), S(y0), S(x1) - 1, S(y1) - 1), radius=S(r), fill=fill)
    return mask


def rect(mask, x0, y0, x1, y1, fill=255):
    """Pixel-edge rectangle: covers final pixels x0..x1-1, y0..y1-1 exactly."""
    ImageDraw.Draw(mask).rectangle((round(S(x0)), round(S(y0)), round(S(x1)) - 1, round(S(y1)) - 1), fill=fill)
    return mask


def poly(mask, pts, fill=255):
    ImageDraw.Draw(mask).polygon([(S(x), S(y)) for x, y in pts], fill=fill)
    return mask


def stroke(mask, pts, width):
    """Polyline with round caps and joins."""
    d = ImageDraw.Draw(mask)
    sp = [(S(x), S(y)) for x, y in pts]
    d.line(sp, fill=255, width=int(round(S(width))), joint="curve")
    r = S(width) / 2.0
    for x, y in (sp[0], sp[-1]):
        d.ellipse((x - r, y - r, x + r, y + r), fill=255)
    return mask


def arc(mask, cx, cy, r, width, a0, a1, caps=True):
    """Circular arc stroke from angle a0 to a1 (degrees, clockwise from 3 o'clock)."""
    ring = new_mask(mask)
    circle(ring, cx, cy, r + width / 2.0)
    hole = circle(new_mask(mask), cx, cy, r - width / 2.0)
    ring = minus(ring, hole)
    wedge = new_mask(mask)
    big = r + width + 4
    ImageDraw.Draw(wedge).pieslice((S(cx - big), S(cy - big), S(cx + big), S(cy + big)), a0, a1, fill=255)
    part = both(ring, wedge)
    if caps:
        for a in (a0, a1):
            t = math.radians(a)
            circle(part, cx + r * math.cos(t), cy + r * math.sin(t), width / 2.0)
    mask.paste(either(mask, part))
    return mask


def drop_shadow(dst, mask, dx, dy, radius, colour, alpha):
    paint(dst, scale_mask(blur(shifted(mask, dx, dy), radius), alpha / 255.0), rgba(colour))


def outer_shadow(dst, mask, dx, dy, radius, colour, alpha):
    """Drop shadow kept outside mask, for shapes that are not opaque."""
    sh = minus(blur(shifted(mask, dx, dy), radius), mask)
    paint(dst, scale_mask(sh, alpha / 255.0), rgba(colour))


def inner_shadow(dst, mask, dx, dy, radius, colour, alpha):
    """Shadow cast inside mask by its own edge, as if recessed."""
    outside = ImageChops.invert(mask)
    sh = both(blur(shifted(outside, dx, dy), radius), mask)
    paint(dst, scale_mask(sh, alpha / 255.0), rgba(colour))


def save_png(img, name):
    path = os.path.join(OUT, name)
    img.save(path, dpi=(96, 96), optimize=True)
    return path


# ---------------------------------------------------------- caption strip

CAPTION_W, CAPTION_H = 729, 20
# (symbol, cell width, x of the normal, hover and pressed cells)
CAPTION_CELLS = [
    ("close", 39, (0, 40, 80)),
    ("maximise", 28, (120, 149, 178)),
    ("restore", 28, (207, 236, 265)),
    ("minimise", 28, (294, 323, 352)),
    ("roll_down", 28, (381, 410, 439)),
    ("shirt", 28, (468, 497, 526)),
    ("bubble", 28, (555, 584, 613)),
    ("gear", 28, (642, 671, 700)),
]
# Cells are read from row 2, 19 rows high; the image has 20 rows, so the
# artwork keeps to rows 2..19.
FACE_TOP, FACE_BOTTOM = 2, 20


def window_outline(m, x0, y0, x1, y1, bar=2):
    rect(m, x0, y0, x1, y1)
    rect(m, x0 + 1, y0 + bar, x1 - 1, y1 - 1, fill=0)


def caption_symbol(kind, w):
    m = new_mask((S(w), S(CAPTION_H)))
    cx, cy = w / 2.0, 11.0
    if kind == "close":
        k = 4.0
        stroke(m, [(cx - k, cy - k), (cx + k, cy + k)], 1.7)
        stroke(m, [(cx - k, cy + k), (cx + k, cy - k)], 1.7)
    elif kind == "maximise":
        window_outline(m, 9, 6, 19, 16)
    elif kind == "restore":
        back = new_mask(m)
        window_outline(back, 11, 5, 20, 13)
        front_area = rect(new_mask(m), 8, 8, 17, 17)
        m.paste(minus(back, front_area))
        window_outline(m, 8, 8, 17, 17)
    elif kind == "minimise":
        rect(m, 9, 13, 19, 15)
    elif kind == "roll_down":
        window_outline(m, 8, 5, 20, 17)
        poly(m, [(10.5, 9.5), (17.5, 9.5), (14, 13.5)])
    elif kind == "shirt":
        pts = [(-2.6, -5.0), (-7.2, -2.6), (-5.6, 0.6), (-3.9, -0.4), (-3.9, 5.2),
               (3.9, 5.2), (3.9, -0.4), (5.6, 0.6), (7.2, -2.6), (2.6, -5.0),
               (1.6, -3.9), (0.0, -3.4), (-1.6, -3.9)]
        poly(m, [(cx + x, cy + y) for x, y in pts])
    elif kind == "bubble":
        x0, y0, x1, y1 = cx - 6.5, cy - 5.5, cx + 6.5, cy + 2.5
        t = 1.3
        rrect(m, x0, y0, x1, y1, 2.6)
        poly(m, [(cx - 3.6, y1 - 1.0), (cx - 4.6, cy + 6.3), (cx + 0.2, y1 - 0.8)])
        rrect(m, x0 + t, y0 + t, x1 - t, y1 - t, 1.5, fill=0)
    elif kind == "gear":
        g = new_mask(m)
        circle(g, cx, cy, 3.9)
        for i in range(8):
            a = math.radians(i * 45 + 22.5)
            ca, sa = math.cos(a), math.sin(a)
            pts = []
            for rr, hw in ((3.0, 1.35), (5.7, 0.95)):
                pts.append((cx + rr * ca - hw * sa, cy + rr * sa + hw * ca))
            for rr, hw in ((5.7, -0.95), (3.0, -1.35)):
                pts.append((cx + rr * ca - hw * sa, cy + rr * sa + hw * ca))
            poly(g, pts)
        hole = circle(new_mask(m), cx, cy, 1.7)
        m.paste(minus(g, hole))
    return m


def caption_face(state, w, red):
    """The button face behind the symbol for one state."""
    img = blank(w, CAPTION_H)
    face = rrect(new_mask(img), 1, FACE_TOP, w - 1, FACE_BOTTOM, 3)
    top, bot = FACE_TOP, FACE_BOTTOM
    if state == "normal":
        # nearly transparent white: the window shows through
        paint(img, face, linear(img.size, (0, top), (0, bot), [(0, (255, 255, 255, 22)), (1, (255, 255, 255, 6))]))
        return img
    if state == "hover":
        stops = ([(0, (248, 118, 102, 215)), (0.5, (232, 72, 58, 210)), (1, (200, 40, 30, 215))] if red else
                 [(0, (120, 186, 250, 170)), (0.5, (76, 150, 235, 160)), (1, (44, 112, 210, 175))])
    else:
        stops = ([(0, (150, 28, 20, 225)), (1, (118, 16, 10, 230))] if red else
                 [(0, (22, 70, 146, 190)), (1, (16, 54, 120, 200))])
    paint(img, face, linear(img.size, (0, top), (0, bot), stops))
    if state == "hover":
        # glossy upper half and a soft top-left highlight
        gloss = both(face, rrect(new_mask(img), 1, FACE_TOP, w - 1, 11, 3))
        paint(img, gloss, linear(img.size, (0, top), (0, 11), [(0, (255, 255, 255, 70)), (1, (255, 255, 255, 12))]))
        rim = minus(face, rrect(new_mask(img), 2, FACE_TOP + 1, w - 2, FACE_BOTTOM - 1, 2))
        paint(img, rim, linear(img.size, (0, top), (0, bot), [(0, (255, 255, 255, 120)), (1, (255, 255, 255, 30))]))
    else:
        inner_shadow(img, face, 0.6, 1.0, 1.2, (0, 0, 0), 120)
    edge = minus(face, rrect(new_mask(img), 1.5, FACE_TOP + 0.5, w - 1.5, FACE_BOTTOM - 0.5, 2.5))
    paint(img, scale_mask(edge, 0.5), (90, 20, 15, 255) if red else (10, 40, 100, 255))
    return img


def draw_caption_skin():
    strip = Image.new("RGBA", (CAPTION_W, CAPTION_H), (0, 0, 0, 0))
    for kind, w, xs in CAPTION_CELLS:
        sym = caption_symbol(kind, w)
        for state, x in zip(("normal", "hover", "pressed"), xs):
            img = caption_face(state, w, kind == "close")
            dy = 0.25 if state == "pressed" else 0.0
            s = shifted(sym, 0, dy)
            drop_shadow(img, s, 0.5, 0.75, 0.5, (0, 20, 50), 130 if state == "normal" else 100)
            paint(img, s, (255, 255, 255, 250))
            cell = shrink(img)
            # keep rows 0-1 clear
            clear = Image.new("RGBA", (w, FACE_TOP), (0, 0, 0, 0))
            cell.paste(clear, (0, 0))
            strip.paste(cell, (x, 0))
    return strip


# --------------------------------------------------------- option button

def draw_radio_skin():
    strip = Image.new("RGBA", (68, 17), (0, 0, 0, 0))
    for idx, (checked, hot) in enumerate(((False, False), (False, True), (True, False), (True, True))):
        img = blank(17, 17)
        c = 8.5
        if hot:
            halo = minus(circle(new_mask(img), c, c, 7.9), circle(new_mask(img), c, c, 6.0))
            paint(img, scale_mask(blur(halo, 0.7), 0.8), (70, 160, 255, 255))
        ring = circle(new_mask(img), c, c, 6.5)
        ring_stops = ([(0, (70, 140, 225, 255)), (1, (22, 78, 165, 255))] if hot else
                      [(0, (104, 118, 136, 255)), (1, (56, 68, 86, 255))])
        drop_shadow(img, ring, 0.3, 0.6, 0.6, (0, 20, 50), 60)
        paint(img, ring, linear(img.size, (4, 3), (13, 14), ring_stops))
        disc = circle(new_mask(img), c, c, 5.5)
        paint(img, disc, linear(img.size, (4, 4), (13, 13), [(0, (255, 255, 255, 255)), (1, (222, 230, 240, 255))]))
        inner_shadow(img, disc, 0.4, 0.8, 0.8, (20, 40, 70), 70)
        if checked:
            dot = circle(new_mask(img), c, c, 3.2)
            drop_shadow(img, dot, 0.2, 0.4, 0.4, (0, 20, 60), 80)
            paint(img, dot, radial(img.size, (c - 1.2, c - 1.4), 4.6,
                                   [(0, (96, 160, 240, 255)), (0.5, (28, 86, 178, 255)), (1, (10, 48, 118, 255))]))
            spark = blur(circle(new_mask(img), c - 1.1, c - 1.3, 1.1), 0.35)
            paint(img, both(spark, dot), (255, 255, 255, 170))
        strip.paste(shrink(img), (idx * 17, 0))
    return strip


# ------------------------------------------------------ message box icons

ICON_COLOURS = {  # light, base, dark
    "error": ((255, 128, 112), (226, 58, 46), (160, 22, 18)),
    "warning": ((255, 206, 96), (246, 150, 22), (196, 102, 4)),
    "question": ((140, 218, 255), (46, 168, 232), (16, 112, 186)),
    "information": ((120, 178, 255), (36, 118, 226), (14, 66, 162)),
    "success": ((136, 222, 130), (52, 172, 72), (20, 116, 40)),
}


def orb(img, cx, cy, r, colours, rim_px, gloss=True):
    """A glossy coloured disc; returns the mask of its face."""
    light, base, dark = colours
    size = img.size
    outer = circle(new_mask(img), cx, cy, r)
    drop_shadow(img, outer, 0, r * 0.06, r * 0.07, (10, 20, 40), 110)
    paint(img, outer, linear(size, (cx - r, cy - r), (cx + r, cy + r),
                             [(0, rgba(base)), (1, rgba(tuple(int(v * 0.72) for v in dark)))]))
    face = circle(new_mask(img), cx, cy, r - rim_px)
    paint(img, face, radial(size, (cx - r * 0.35, cy - r * 0.45), r * 1.7,
                            [(0, rgba(light)), (0.45, rgba(base)), (1, rgba(dark))]))
    # light bounced back up from below
    low = blur(ellipse(new_mask(img), cx, cy + r * 0.55, r * 0.6, r * 0.3), r * 0.18)
    paint(img, both(low, face), rgba(light, 90))
    if gloss:
        g = ellipse(new_mask(img), cx, cy - r * 0.42, r * 0.72, r * 0.5)
        paint(img, both(g, face), linear(size, (0, cy - r * 0.92), (0, cy + r * 0.05),
                                         [(0, (255, 255, 255, 150)), (1, (255, 255, 255, 8))]))
    return face


def glyph(img, m, dark, shadow_px):
    drop_shadow(img, m, shadow_px * 0.5, shadow_px, shadow_px * 0.8, dark, 140)
    paint(img, m, (255, 255, 255, 252))


def draw_message_icons():
    strip = Image.new("RGBA", (200, 40), (0, 0, 0, 0))
    for idx, name in enumerate(("error", "warning", "question", "information", "success")):
        img = blank(40, 40)
        cx, cy, r = 20.0, 19.5, 17.0
        colours = ICON_COLOURS[name]
        orb(img, cx, cy, r, colours, 1.0)
        m = new_mask(img)
        if name == "error":
            k = 6.0
            stroke(m, [(cx - k, cy - k), (cx + k, cy + k)], 3.6)
            stroke(m, [(cx - k, cy + k), (cx + k, cy - k)], 3.6)
        elif name == "warning":
            poly(m, [(cx - 2.1, cy - 9.5), (cx + 2.1, cy - 9.5), (cx + 1.3, cy + 3.2), (cx - 1.3, cy + 3.2)])
            circle(m, cx, cy - 9.3, 2.1)
            circle(m, cx, cy + 3.0, 1.3)
            circle(m, cx, cy + 7.6, 2.2)
        elif name == "question":
            arc(m, cx, cy - 4.2, 4.8, 3.3, 185, 395, caps=True)
            end = (cx + 4.8 * math.cos(math.radians(35)), cy - 4.2 + 4.8 * math.sin(math.radians(35)))
            stroke(m, [end, (cx + 0.3, cy + 1.6), (cx + 0.1, cy + 2.9)], 3.3)
            circle(m, cx + 0.1, cy + 7.7, 2.2)
        elif name == "information":
            circle(m, cx, cy - 7.6, 2.4)
            rrect(m, cx - 2.0, cy - 3.4, cx + 2.0, cy + 9.2, 1.4)
        else:
            stroke(m, [(cx - 7.0, cy + 0.5), (cx - 2.2, cy + 5.3), (cx + 7.2, cy - 5.2)], 3.8)
        glyph(img, m, colours[2], 0.8)
        strip.paste(shrink(img), (idx * 40, 0))
    return strip


# ------------------------------------------------------- task pictures

TASK_COLOURS = {
    "shut_down": ((255, 136, 120), (228, 54, 44), (150, 18, 16)),
    "log_off": ((255, 214, 100), (242, 160, 24), (184, 100, 6)),
    "restart": ((132, 226, 255), (30, 166, 226), (10, 98, 170)),
    "run_program": ((124, 178, 255), (40, 112, 226), (14, 56, 150)),
}


def task_badge(kind, size):
    """A round glossy button with a silver bezel and a white symbol."""
    img = blank(size, size)
    u = size / 256.0  # design units are those of a 256-pixel picture
    cx, cy, r = 128 * u, 122 * u, 108 * u
    light, base, dark = TASK_COLOURS[kind]
    outer = circle(new_mask(img), cx, cy, r)
    drop_shadow(img, outer, 0, 6 * u, 7 * u, (10, 20, 40), 120)
    # bezel: bright at the top left, darker round the bottom right
    paint(img, outer, linear(img.size, (cx - r * 0.7, cy - r * 0.7), (cx + r * 0.7, cy + r * 0.7),
                             [(0, (252, 253, 255, 255)), (0.55, (206, 214, 226, 255)), (1, (150, 162, 180, 255))]))
    groove = circle(new_mask(img), cx, cy, r - 12 * u)
    paint(img, groove, linear(img.size, (cx - r * 0.7, cy - r * 0.7), (cx + r * 0.7, cy + r * 0.7),
                              [(0, rgba(tuple(int(v * 0.55) for v in dark))), (1, rgba(tuple(int(v * 0.85) for v in base)))]))
    face = circle(new_mask(img), cx, cy, r - 15 * u)
    paint(img, face, radial(img.size, (cx - 34 * u, cy - 44 * u), 180 * u,
                            [(0, rgba(light)), (0.42, rgba(base)), (1, rgba(dark))]))
    inner_shadow(img, face, 0, 4 * u, 6 * u, (0, 0, 0), 90)
    low = blur(ellipse(new_mask(img), cx, cy + 62 * u, 58 * u, 26 * u), 14 * u)
    paint(img, both(low, face), rgba(light, 120))

    m = new_mask(img)
    sc = lambda x, y: (x * u, y * u)  # noqa: E731
    if kind == "shut_down":
        arc(m, 128 * u, 130 * u, 44 * u, 16 * u, -52, 232)
        stroke(m, [sc(128, 64), sc(128, 118)], 16 * u)
    elif kind == "log_off":
        stroke(m, [sc(138, 76), sc(82, 76), sc(82, 176), sc(138, 176)], 15 * u)
        stroke(m, [sc(110, 126), sc(160, 126)], 15 * u)
        head = new_mask(img)
        poly(head, [sc(194, 126), sc(156, 90), sc(156, 162)])
        head = blur(head, 2.5 * u).point(lambda v: 255 if v > 128 else 0)
        m.paste(either(m, head))
    elif kind == "restart":
        rr, a0, a1 = 46 * u, -28, 252
        arc(m, 128 * u, 130 * u, rr, 16 * u, a0, a1, caps=False)
        circle(m, 128 * u + rr * math.cos(math.radians(a0)), 130 * u + rr * math.sin(math.radians(a0)), 8 * u)
        t = math.radians(a1)
        ex, ey = 128 * u + rr * math.cos(t), 130 * u + rr * math.sin(t)
        tx, ty = -math.sin(t), math.cos(t)          # clockwise tangent
        nx, ny = math.cos(t), math.sin(t)           # outward normal
        head = new_mask(img)
        poly(head, [(ex + tx * 30 * u, ey + ty * 30 * u),
                    (ex - tx * 6 * u + nx * 25 * u, ey - ty * 6 * u + ny * 25 * u),
                    (ex - tx * 6 * u - nx * 25 * u, ey - ty * 6 * u - ny * 25 * u)])
        head = blur(head, 2.5 * u).point(lambda v: 255 if v > 128 else 0)
        m.paste(either(m, head))
    else:  # run_program: a program window with a play mark
        win = rrect(new_mask(img), 64 * u, 70 * u, 192 * u, 174 * u, 11 * u)
        inside = rrect(new_mask(img), 76 * u, 94 * u, 180 * u, 162 * u, 3 * u)
        m.paste(minus(win, inside))
        play = new_mask(img)
        poly(play, [sc(112, 106), sc(112, 150), sc(150, 128)])
        play = blur(play, 2.0 * u).point(lambda v: 255 if v > 128 else 0)
        m.paste(either(m, play))
        # two title-bar dots, cut out of the bar
        for x in (80, 93):
            m.paste(minus(m, circle(new_mask(img), x * u, 82 * u, 4 * u)))
    drop_shadow(img, m, 1.5 * u, 4 * u, 4 * u, dark, 170)
    paint(img, m, linear(img.size, (0, 60 * u), (0, 190 * u),
                         [(0, (255, 255, 255, 255)), (1, (236, 242, 250, 255))]))
    # gloss over everything on the face
    g = ellipse(new_mask(img), cx, cy - 46 * u, 76 * u, 50 * u)
    paint(img, both(g, face), linear(img.size, (0, cy - 96 * u), (0, cy + 4 * u),
                                     [(0, (255, 255, 255, 135)), (1, (255, 255, 255, 6))]))
    # thin bright line round the bezel's upper edge
    lip = minus(outer, circle(new_mask(img), cx, cy + 1.2 * u, r - 1.2 * u))
    paint(img, lip, (255, 255, 255, 160))
    return shrink(img)


# ------------------------------------------------------ main window skin

MAIN_W, MAIN_H = 702, 301
# The window (545 x 353) draws the skin unscaled at (5, 5) and fades its
# bottom 100 rows into the theme colour read at (596, 255).  In skin
# coordinates: caption band rows 0..29, controls card (5, 33)-(530, 158),
# task list (5, 165)-(530, 315).
BAND_H = 30


def draw_main_skin():
    w, h = MAIN_W, MAIN_H
    img = blank(w, h)
    size = img.size
    # body: light at the top, settling into the theme colour
    paint(img, Image.new("L", size, 255), linear(size, (0, BAND_H), (0, 232),
                                                 [(0, (244, 248, 252, 255)), (0.55, (226, 236, 247, 255)), (1, rgba(THEME))]))
    # top-left light
    paint(img, Image.new("L", size, 255), radial(size, (90, 40), 330,
                                                 [(0, (255, 255, 255, 150)), (1, (255, 255, 255, 0))], squash=1.6))
    # soft sweeping bands
    for pts, col, rad in (
        ([(-20, 250), (120, 190), (300, 170), (480, 120), (720, 60), (720, 40), (470, 95), (290, 145), (110, 165), (-20, 220)],
         (150, 190, 235, 90), 10),
        ([(-20, 290), (160, 230), (360, 205), (560, 150), (720, 110), (720, 130), (560, 175), (360, 228), (160, 250), (-20, 305)],
         (255, 255, 255, 120), 8),
    ):
        band = blur(poly(new_mask(img), pts), rad)
        paint(img, band, col)
    # large out-of-focus discs towards the right
    for cx, cy, r, a in ((470, 80, 70, 40), (610, 150, 95, 34), (380, 200, 55, 30), (680, 40, 60, 30), (560, 250, 40, 24)):
        d = blur(circle(new_mask(img), cx, cy, r), 6)
        paint(img, d, (255, 255, 255, a))
        edge = blur(minus(circle(new_mask(img), cx, cy, r), circle(new_mask(img), cx, cy, r - 2)), 1.5)
        paint(img, edge, (255, 255, 255, a))
    # keep the theme pixel and its neighbourhood the plain theme colour
    calm = blur(rrect(new_mask(img), 560, 230, 640, 280, 20), 10)
    paint(img, calm, rgba(THEME))

    # controls card
    card = rrect(new_mask(img), 5, 33, 530, 158, 8)
    outer_shadow(img, card, 0.5, 1.5, 3, (20, 50, 100), 50)
    paint(img, card, linear(size, (0, 33), (0, 158), [(0, (255, 255, 255, 130)), (1, (255, 255, 255, 75))]))
    rim = minus(card, rrect(new_mask(img), 6, 34, 529, 157, 7))
    paint(img, rim, linear(size, (5, 33), (200, 260), [(0, (255, 255, 255, 230)), (1, (170, 195, 225, 160))]))
    # hairline under the task-kind row, fading at both ends
    line = rect(new_mask(img), 110, 78, 520, 79)
    paint(img, line, linear(size, (110, 0), (520, 0), [(0, (120, 160, 210, 0)), (0.2, (120, 160, 210, 110)),
                                                       (0.8, (120, 160, 210, 110)), (1, (120, 160, 210, 0))]))
    line = rect(new_mask(img), 110, 79, 520, 80)
    paint(img, line, linear(size, (110, 0), (520, 0), [(0, (255, 255, 255, 0)), (0.2, (255, 255, 255, 200)),
                                                       (0.8, (255, 255, 255, 200)), (1, (255, 255, 255, 0))]))
    # list frame: a faint shadow so the list sits in the panel
    lst = rect(new_mask(img), 5, 165, 530, 315)
    outer_shadow(img, lst, 0, 1, 2.5, (20, 50, 100), 50)
    paint(img, minus(rect(new_mask(img), 4, 164, 531, 316), lst), (120, 150, 190, 90))

    # caption band
    band = rect(new_mask(img), 0, 0, w, BAND_H)
    paint(img, band, linear(size, (0, 0), (0, BAND_H), [(0, (62, 120, 196, 255)), (0.5, (42, 98, 176, 255)),
                                                        (1, (30, 80, 152, 255))]))
    paint(img, band, radial(size, (60, -20), 260, [(0, (150, 200, 255, 80)), (1, (150, 200, 255, 0))], squash=2.5))
    sheen = rect(new_mask(img), 0, 0, w, 13)
    paint(img, sheen, linear(size, (0, 0), (0, 13), [(0, (255, 255, 255, 55)), (1, (255, 255, 255, 0))]))
    paint(img, rect(new_mask(img), 0, 0, w, 1), (255, 255, 255, 60))
    paint(img, rect(new_mask(img), 0, BAND_H - 1, w, BAND_H), (16, 52, 108, 255))
    paint(img, rect(new_mask(img), 0, BAND_H, w, BAND_H + 1), (255, 255, 255, 150))
    under = rect(new_mask(img), 0, BAND_H + 1, w, BAND_H + 5)
    paint(img, under, linear(size, (0, BAND_H + 1), (0, BAND_H + 5), [(0, (20, 50, 100, 40)), (1, (20, 50, 100, 0))]))

    out = shrink(img)
    # the theme colour is read from this pixel: make it exact
    out.putpixel((int(MAIN_W * 0.85), int(MAIN_H * 0.85)), rgba(THEME))
    # the caption text turns white only over pixels with at most one channel
    # at 126 or more; keep the band that dark along the text's middle row
    for x in range(20, 530):
        assert sum(1 for v in out.getpixel((x, 14))[:3] if v >= 126) <= 1, x
    return out


# ----------------------------------------------------------- program icon

def clock_icon(s):
    """A stopwatch for an s x s icon image."""
    img = blank(s, s)
    small = s <= 16
    if small:
        cx, cy, r, bez = 8.0, 9.0, 6.6, 1.4
    else:
        cx, cy, r, bez = s / 2.0, s * 0.555, s * 0.385, s * 0.075
    # crown and side button
    crown = new_mask(img)
    if small:
        rect(crown, 6, 0, 10, 2)
        rect(crown, 7, 1, 9, 3)
    else:
        cw = s * 0.2
        rrect(crown, cx - cw / 2, s * 0.03, cx + cw / 2, s * 0.03 + s * 0.09, s * 0.03)
        rect(crown, cx - s * 0.045, s * 0.1, cx + s * 0.045, cy - r + 1)
        a = math.radians(-45)
        stroke(crown, [(cx + r * 0.8 * math.cos(a), cy + r * 0.8 * math.sin(a)),
                       (cx + (r + s * 0.05) * math.cos(a), cy + (r + s * 0.05) * math.sin(a))], s * 0.09)
    body = circle(new_mask(img), cx, cy, r)
    if not small:
        drop_shadow(img, either(body, crown), 0, s * 0.025, s * 0.03, (10, 20, 40), 100)
    metal = linear(img.size, (cx - r, 0), (cx + r, s), [(0, (150, 200, 255, 255)), (0.5, (52, 126, 222, 255)),
                                                          (1, (20, 70, 160, 255))])
    paint(img, crown, metal)
    paint(img, body, metal)
    fr = r - bez
    face = circle(new_mask(img), cx, cy, fr)
    paint(img, face, radial(img.size, (cx - r * 0.35, cy - r * 0.4), r * 1.6,
                            [(0, (255, 255, 255, 255)), (0.6, (240, 245, 251, 255)), (1, (206, 218, 232, 255))]))
    if not small:
        inner_shadow(img, face, 0, s * 0.02, s * 0.03, (10, 30, 70), 90)
    # elapsed-time sector, twelve to four
    if s >= 24:
        sector = new_mask(img)
        sr = fr * 0.8
        ImageDraw.Draw(sector).pieslice((S(cx - sr), S(cy - sr), S(cx + sr), S(cy + sr)), -90, 30, fill=255)
        paint(img, sector, (60, 140, 235, 70))
    # ticks
    if not small:
        ticks = new_mask(img)
        n = 12 if s >= 32 else 4
        for i in range(n):
            a = math.radians(i * 360.0 / n - 90)
            major = i % (n // 4) == 0
            r0 = fr * (0.70 if major else 0.80)
            r1 = fr * 0.92
            stroke(ticks, [(cx + r0 * math.cos(a), cy + r0 * math.sin(a)),
                           (cx + r1 * math.cos(a), cy + r1 * math.sin(a))],
                   max(0.9, s * (0.05 if major else 0.03)))
        paint(img, ticks, (70, 90, 120, 255))
    hands = new_mask(img)
    if small:
        # three o'clock: two pixel-straight hands
        rect(hands, 7.5, 5, 8.5, 9.5)
        rect(hands, 7.5, 8.5, 11, 9.5)
    else:
        hw = s * 0.065
        for ang, length in ((210, 0.52), (-30, 0.74)):  # ten past ten
            a = math.radians(ang)
            stroke(hands, [(cx, cy), (cx + fr * length * math.cos(a), cy + fr * length * math.sin(a))], hw)
        drop_shadow(img, hands, s * 0.01, s * 0.02, s * 0.015, (0, 0, 0), 70)
    paint(img, hands, rgba(INK))
    if not small:
        hub = circle(new_mask(img), cx, cy, s * 0.05)
        paint(img, hub, (226, 72, 40, 255))
        g = ellipse(new_mask(img), cx, cy - r * 0.45, r * 0.7, r * 0.45)
        paint(img, both(g, face), linear(img.size, (0, cy - r), (0, cy),
                                         [(0, (255, 255, 255, 120)), (1, (255, 255, 255, 0))]))
    return shrink(img)


def ico_dib(img):
    """ICO image entry: BITMAPINFOHEADER, 32-bpp BGRA bottom-up, AND mask."""
    w, h = img.size
    px = img.load()
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = px[x, y]
            xor += bytes((b, g, r, a) if a else (0, 0, 0, 0))
    stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if px[x, y][3] == 0:
                row[x >> 3] |= 0x80 >> (x & 7)
        mask += row
    head = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return head + bytes(xor) + bytes(mask)


def write_ico(path, images):
    blobs = [ico_dib(im) for im in images]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for im, blob in zip(images, blobs):
        w, h = im.size
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    for blob in blobs:
        out += blob
    with open(path, "wb") as f:
        f.write(out)


# ------------------------------------------------------------------ main

def png_dpi_ok(path):
    """True when the file's pHYs chunk says 3780 x 3780 pixels per metre."""
    with open(path, "rb") as f:
        data = f.read()
    pos = 8
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"pHYs":
            x, y, unit = struct.unpack(">IIB", data[pos + 8:pos + 17])
            return x == 3780 and y == 3780 and unit == 1
        pos += 12 + n
    return False


def main():
    os.makedirs(OUT, exist_ok=True)
    pictures = [
        ("caption_skin.png", draw_caption_skin()),
        ("radio_button_skin.png", draw_radio_skin()),
        ("message_box_icons.png", draw_message_icons()),
        ("main_window_skin.png", draw_main_skin()),
        ("shut_down.png", task_badge("shut_down", 256)),
        ("log_off.png", task_badge("log_off", 256)),
        ("restart.png", task_badge("restart", 256)),
        ("run_program.png", task_badge("run_program", 128)),
    ]
    for name, img in pictures:
        path = save_png(img, name)
        assert png_dpi_ok(path), name
        print("%-24s %dx%d" % (name, img.width, img.height))
    write_ico(os.path.join(OUT, "kestrune.ico"), [clock_icon(s) for s in (48, 32, 24, 16)])
    print("%-24s 48, 32, 24, 16" % "kestrune.ico")


if __name__ == "__main__":
    main()
