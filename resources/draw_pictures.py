#!/usr/bin/python3
"""Draws the program's bitmaps and checks them.

Run with:  /usr/bin/python3 resources/draw_pictures.py
Writes the PNG files next to this script.  Output is deterministic.

Every shape is drawn at SS times the final size and box-filtered down.
Pictures that the program keys out keep strictly binary edges:
  * RGBA pictures: alpha is thresholded at 50 %; kept edge pixels take
    their own (un-premultiplied) colour, dropped ones become transparent.
  * The signboard: pixels are either exactly the key colour or a colour
    of the drawing, never a blend toward the key colour.

The window pictures are also drawn at twice the size for high-DPI screens
("name@2x.png").  Their inside is drawn afresh at the finer scale, but which
pixels are see-through comes from the 1x picture: each 1x key (or
transparent) pixel is exactly a 2x2 block of key (or transparent) pixels at
2x and no other pixel is, so the shapes the program computes from the 1x
pictures fit the 2x ones at twice the scale.
"""

import math
import os

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 4  # supersampling factor
# Canvas pixels per design pixel while a picture is drawn: SS times the scale
# it is drawn at (see drawn_at).
U = SS

SETUP_KEY = (0, 0, 255)        # window background made see-through
BOARD_KEY = (41, 81, 115)      # signboard background cut away
BOARD_FACE = (255, 255, 221)   # signboard face colour


# ---------------------------------------------------------------- helpers

def drawn_at(scale, draw, *args):
    """Calls draw(scale, *args) with the canvas at SS times scale pixels per
    design pixel."""
    global U
    U = SS * scale
    try:
        return draw(scale, *args)
    finally:
        U = SS


def shape_at(shape, x, y, scale):
    """The 1x picture's pixel that covers pixel (x, y) of its drawing at
    `scale`."""
    return shape.getpixel((x // scale, y // scale))


def lerp(a, b, t):
    return a + (b - a) * t


def mix(c1, c2, t):
    return tuple(int(round(lerp(x, y, t))) for x, y in zip(c1, c2))


def vgradient(size, stops):
    """Vertical gradient image (RGB). stops: [(pos 0..1, rgb), ...]."""
    w, h = size
    im = Image.new("RGB", size)
    d = ImageDraw.Draw(im)
    for y in range(h):
        t = y / max(1, h - 1)
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if p0 <= t <= p1:
                u = 0.0 if p1 == p0 else (t - p0) / (p1 - p0)
                u = u * u * (3 - 2 * u)  # smoothstep, softer transitions
                d.line([(0, y), (w, y)], fill=mix(c0, c1, u))
                break
    return im


def rgba(c, a=255):
    return (c[0], c[1], c[2], a)


def overlay(base, layer):
    """Alpha-composite an RGBA layer onto an RGBA base (in place result)."""
    return Image.alpha_composite(base, layer)


def downsample_binary(big, size, clear_rgb=(0, 0, 0), shape=None, scale=1):
    """Box-filter an RGBA picture down and make alpha strictly 0/255.

    Without `shape` a pixel is opaque when at least half of it is covered.
    With `shape`, the picture drawn at 1x, the pixel is opaque exactly where
    the 1x pixel it lies in is; an opaque pixel the drawing leaves empty at
    this scale takes that 1x pixel's colour."""
    small = big.resize(size, Image.BOX)  # Pillow premultiplies RGBA here
    out = []
    for i, (r, g, b, a) in enumerate(small.getdata()):
        if shape is None:
            opaque = a >= 128
        else:
            x, y = i % size[0], i // size[0]
            one = shape_at(shape, x, y, scale)
            opaque = one[3] == 255
            if opaque and a == 0:
                r, g, b = one[:3]
        if opaque:
            out.append((r, g, b, 255))
        else:
            out.append(clear_rgb + (0,))
    res = Image.new("RGBA", size)
    res.putdata(out)
    return res


def ibox(x0, y0, x1, y1):
    """Pixel-exact rectangle covering design pixels x0..x1-1, y0..y1-1."""
    return [int(round(x0 * U)), int(round(y0 * U)),
            int(round(x1 * U)) - 1, int(round(y1 * U)) - 1]


def pt(x, y):
    """Scale a design coordinate to the supersampled canvas."""
    return (x * U, y * U)


def box(x0, y0, x1, y1):
    return [x0 * U, y0 * U, x1 * U, y1 * U]


def polar(cx, cy, r, deg):
    """Point on a circle; 0 deg = 12 o'clock, clockwise."""
    a = math.radians(deg - 90)
    return (cx + r * math.cos(a), cy + r * math.sin(a))


def thick_line(d, p0, p1, width, fill):
    """Line with round caps, coordinates in design units."""
    d.line([pt(*p0), pt(*p1)], fill=fill, width=int(round(width * U)))
    for p in (p0, p1):
        r = width / 2.0
        d.ellipse(box(p[0] - r, p[1] - r, p[0] + r, p[1] + r), fill=fill)


def circle(d, cx, cy, r, fill=None, outline=None, width=0):
    d.ellipse(box(cx - r, cy - r, cx + r, cy + r), fill=fill,
              outline=outline, width=int(round(width * U)))


# ------------------------------------------------------- stopwatch glyph

ICON_RING = (28, 84, 158)
ICON_RING_HI = (58, 124, 204)
ICON_FACE = (250, 252, 255)
ICON_SECTOR = (247, 138, 44)
ICON_HAND = (34, 44, 64)
ICON_TICK = (120, 136, 160)


def rotated_rect(d, cx, cy, length, thick, deg, fill):
    """Rectangle centred on (cx, cy), long side along direction deg
    (0 = 12 o'clock, clockwise); design units."""
    a = math.radians(deg - 90)
    ux, uy = math.cos(a), math.sin(a)
    vx, vy = -uy, ux
    hl, ht = length / 2.0, thick / 2.0
    pts = [(cx + ux * sl * hl + vx * st * ht, cy + uy * sl * hl + vy * st * ht)
           for sl, st in ((-1, -1), (1, -1), (1, 1), (-1, 1))]
    d.polygon([pt(*p) for p in pts], fill=fill)


def draw_stopwatch(d, cx, cy, r, ring, ticks, hand_w, crown=True,
                   colors=None, sector=True, side_button=True, hand=True,
                   hub=None, cap_top=None):
    """Flat stopwatch: crown, side button, ring, face, elapsed wedge, hand.

    Coordinates are in design units (final pixels); d draws on the
    supersampled canvas.
    """
    c = dict(ring=ICON_RING, ring_hi=ICON_RING_HI, face=ICON_FACE,
             sector=ICON_SECTOR, hand=ICON_HAND, tick=ICON_TICK)
    if colors:
        c.update(colors)
    ring_rgba = rgba(c["ring"])
    if crown:
        # stem and a rounded cap on top
        sw = max(r * 0.18, 2.0)
        ch = max(r * 0.19, 1.0)
        cw = max(r * 0.52, 4.0)
        if cap_top is None:
            cap_top = cy - r - r * 0.20 - ch
        stem_top = cap_top + ch * 0.5
        d.rectangle(box(cx - sw / 2, stem_top, cx + sw / 2, cy - r + ring),
                    fill=ring_rgba)
        d.rounded_rectangle(box(cx - cw / 2, cap_top, cx + cw / 2,
                                cap_top + ch),
                            radius=min(ch * 0.5, 2.0) * U, fill=ring_rgba)
    if side_button:
        # small push button at 45 degrees to the upper right
        deg = 45
        sw = max(r * 0.13, 1.5)
        m = polar(cx, cy, r + r * 0.07, deg)
        rotated_rect(d, m[0], m[1], r * 0.26, sw, deg, ring_rgba)
        m = polar(cx, cy, r + r * 0.20, deg)
        rotated_rect(d, m[0], m[1], r * 0.12, r * 0.32, deg, ring_rgba)
    # body ring
    circle(d, cx, cy, r, fill=ring_rgba)
    # lighter band on the ring gives a little depth without gradients
    if ring >= 2.5:
        circle(d, cx, cy, r - ring * 0.38, fill=rgba(c["ring_hi"]))
    circle(d, cx, cy, r - ring, fill=rgba(c["face"]))
    fr = r - ring
    end_deg = 120  # elapsed wedge from 12 o'clock to 4 o'clock
    if sector:
        sr = fr * 0.84
        d.pieslice(box(cx - sr, cy - sr, cx + sr, cy + sr), -90,
                   end_deg - 90, fill=rgba(c["sector"]))
    if ticks:
        n, tw = ticks
        for i in range(n):
            deg = i * 360.0 / n
            major = (i * 4) % n == 0
            l0 = fr * (0.74 if major else 0.84)
            p0 = polar(cx, cy, l0, deg)
            p1 = polar(cx, cy, fr * 0.97, deg)
            d.line([pt(*p0), pt(*p1)], fill=rgba(c["tick"]),
                   width=int(round((tw * (1.4 if major else 1.0)) * U)))
    if hand:
        # hand to the end of the wedge, with a short tail
        tip = polar(cx, cy, fr * 0.86, end_deg)
        tail = polar(cx, cy, fr * 0.12, end_deg + 180)
        thick_line(d, tail, tip, hand_w, rgba(c["hand"]))
    hr = hub if hub is not None else max(hand_w * 0.85, 1.0)
    circle(d, cx, cy, hr, fill=rgba(c["hand"]))


def make_icon(w, h, cx, cy, r, ring, ticks, hand_w, **kw):
    big = Image.new("RGBA", (w * U, h * U), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    draw_stopwatch(d, cx, cy, r, ring, ticks, hand_w, **kw)
    return downsample_binary(big, (w, h))


# The 16 px glyph is laid out by hand on whole pixels: at this size a
# blurred hand or ring edge reads worse than a clean pixel pattern.
ICON_16_MAP = [
    "......BBBB......",
    ".......BB.......",
    ".....BBBBBB.....",
    "...BBBBBBBBBB...",
    "..BBBBWWWWBBBB..",
    "..BBWWWWOOOWBB..",
    ".BBWWWWWOOOOWBB.",
    ".BBWWWWWOOOOWBB.",
    ".BBWWWWKKOOOWBB.",
    ".BBWWWWKKOOOWBB.",
    ".BBWWWWWWWOOWBB.",
    ".BBWWWWWWWWWWBB.",
    "..BBWWWWWWWWBB..",
    "..BBBBWWWWBBBB..",
    "...BBBBBBBBBB...",
    ".....BBBBBB.....",
]


def icon_16():
    colors = {".": (0, 0, 0, 0), "B": rgba(ICON_RING), "W": rgba(ICON_FACE),
              "O": rgba(ICON_SECTOR), "K": rgba(ICON_HAND)}
    im = Image.new("RGBA", (16, 16))
    im.putdata([colors[ch] for row in ICON_16_MAP for ch in row])
    return im


def draw_icons():
    out = {}
    out["app_icon.png"] = make_icon(64, 64, 32, 36, 26, 5.0,
                                    (12, 1.6), 3.0)
    out["app_icon_32.png"] = make_icon(32, 32, 16, 18, 13, 3.0,
                                       (4, 1.25), 1.75)
    out["app_icon_16.png"] = icon_16()
    out["tray_icon.png"] = make_icon(55, 59, 27.5, 33.5, 24, 4.6,
                                     (12, 1.5), 2.8)
    return out


# ------------------------------------------------------ setup background

def draw_setup_background(scale=1, shape=None):
    W, H = 400, 250
    R = 14  # corner radius
    BW, BH = W * U, H * U

    # body: calm, light, cool gradient
    body = vgradient((BW, BH), [
        (0.0, (250, 252, 255)),
        (0.55, (236, 243, 251)),
        (1.0, (224, 234, 246)),
    ]).convert("RGBA")

    # faint stopwatch watermark in the free upper right area
    wm = Image.new("RGBA", (BW, BH), (0, 0, 0, 0))
    d = ImageDraw.Draw(wm)
    wcx, wcy, wr = 336, 92, 40
    line_c = (70, 110, 170, 26)
    circle(d, wcx, wcy, wr, outline=line_c, width=3.5)
    circle(d, wcx, wcy, wr - 7, outline=(70, 110, 170, 16), width=1)
    d.rectangle(box(wcx - 3.5, wcy - wr - 7, wcx + 3.5, wcy - wr), fill=line_c)
    d.rounded_rectangle(box(wcx - 9, wcy - wr - 12, wcx + 9, wcy - wr - 6),
                        radius=2 * U, fill=line_c)
    for i in range(60):
        deg = i * 6
        major = i % 5 == 0
        p0 = polar(wcx, wcy, wr - (13 if major else 10), deg)
        p1 = polar(wcx, wcy, wr - 8, deg)
        d.line([pt(*p0), pt(*p1)],
               fill=(70, 110, 170, 30 if major else 16),
               width=int((1.6 if major else 0.9) * U))
    d.pieslice(box(wcx - wr + 14, wcy - wr + 14, wcx + wr - 14,
                   wcy + wr - 14), -90, 30, fill=(247, 138, 44, 22))
    body = overlay(body, wm)

    # header band
    band_h = 34
    band = vgradient((BW, band_h * U), [
        (0.0, (70, 128, 200)),
        (1.0, (40, 92, 164)),
    ]).convert("RGBA")
    body.paste(band, (0, 0))
    hl = Image.new("RGBA", (BW, BH), (0, 0, 0, 0))
    d = ImageDraw.Draw(hl)
    # soft sheen on the upper half of the band
    for y in range(band_h * U // 2):
        a = int(34 * (1 - y / (band_h * U / 2.0)))
        d.line([(0, y), (BW, y)], fill=(255, 255, 255, a))
    # band lower edge: dark line then a light line
    d.rectangle(box(0, band_h, W, band_h + 1), fill=(30, 70, 128, 255))
    d.rectangle(box(0, band_h + 1, W, band_h + 2), fill=(255, 255, 255, 150))
    # small white stopwatch on the band
    draw_stopwatch(d, 24, 18.5, 10, 2.0, (4, 1.0), 1.3,
                   colors=dict(ring=(255, 255, 255), ring_hi=(255, 255, 255),
                               face=(52, 106, 178), sector=(247, 150, 60),
                               hand=(255, 255, 255), tick=(180, 205, 235)))
    # quiet time-line on the right of the band
    tl_y = 17.5
    d.line([pt(250, tl_y), pt(382, tl_y)], fill=(255, 255, 255, 70),
           width=int(1 * U))
    for i in range(12):
        x = 250 + i * 12
        tall = i % 3 == 0
        d.line([pt(x, tl_y - (4 if tall else 2)), pt(x, tl_y + (4 if tall else 2))],
               fill=(255, 255, 255, 110 if tall else 70), width=int(1 * U))
    d.line([pt(250, tl_y), pt(298, tl_y)], fill=(247, 160, 70, 230),
           width=int(2 * U))
    circle(d, 298, tl_y, 3, fill=(255, 255, 255, 235))
    circle(d, 382, tl_y, 2, fill=(255, 255, 255, 110))

    # small accent bar in front of the first label
    d.rounded_rectangle(box(21, 50, 25, 68), radius=2 * U,
                        fill=(247, 138, 44, 255))

    # footer strip for the link and the author line
    fy = 207
    foot = vgradient((BW, (H - fy) * U), [
        (0.0, (232, 239, 248)),
        (1.0, (220, 230, 243)),
    ]).convert("RGBA")
    body.paste(foot, (0, fy * U))
    d.rectangle(box(12, fy - 1, W - 12, fy), fill=(176, 196, 222, 255))
    d.rectangle(box(12, fy, W - 12, fy + 1), fill=(255, 255, 255, 190))
    body = overlay(body, hl)

    # round the panel and draw its border: the border is the outer
    # rounded shape filled with the border colour, the content sits in an
    # inset rounded shape, so the outermost pixels are always border
    bw = 1.25 * U
    outer = Image.new("L", (BW, BH), 0)
    ImageDraw.Draw(outer).rounded_rectangle([0, 0, BW - 1, BH - 1],
                                            radius=R * U, fill=255)
    inner = Image.new("L", (BW, BH), 0)
    ImageDraw.Draw(inner).rounded_rectangle(
        [bw, bw, BW - 1 - bw, BH - 1 - bw], radius=R * U - bw, fill=255)
    panel = Image.new("RGBA", (BW, BH), (0, 0, 0, 0))
    border = Image.new("RGBA", (BW, BH), (38, 72, 118, 255))
    panel = Image.composite(border, panel, outer)
    panel = Image.composite(body, panel, inner)
    edge = Image.new("RGBA", (BW, BH), (0, 0, 0, 0))
    ImageDraw.Draw(edge).rounded_rectangle(
        [bw, bw, BW - 1 - bw, BH - 1 - bw], radius=R * U - bw,
        outline=(255, 255, 255, 70), width=int(1 * U))
    body = overlay(panel, edge)

    small = downsample_binary(body, (W * scale, H * scale), SETUP_KEY, shape,
                              scale)
    # an opaque pixel must never be the see-through colour
    px = small.load()
    for y in range(H * scale):
        for x in range(W * scale):
            r, g, b, a = px[x, y]
            if a == 255 and (r, g, b) == SETUP_KEY:
                px[x, y] = (0, 0, 254, 255)
    return small


# -------------------------------------------------------------- signboard

def draw_signboard(scale=1, shape=None):
    W, H = 207, 85
    BW, BH = W * U, H * U
    big = Image.new("RGBA", (BW, BH), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)

    wood_dark = (86, 56, 30)
    wood = (140, 96, 54)
    wood_light = (186, 140, 88)
    post_x = (24.5, 182.5)

    # posts (drawn first, the board overlaps their tops)
    for px_ in post_x:
        d.rectangle(box(px_ - 2.5, 60, px_ + 2.5, 77), fill=rgba(wood_dark))
        d.rectangle(box(px_ - 1.5, 60, px_ + 1.5, 77), fill=rgba(wood))
        d.rectangle(box(px_ - 1.5, 60, px_ - 0.5, 77), fill=rgba(wood_light))
        # collar where the post meets the ball
        d.rounded_rectangle(box(px_ - 3.5, 73, px_ + 3.5, 76), radius=U,
                            fill=rgba(wood_dark))
        d.rectangle(box(px_ - 2.5, 74, px_ + 2.5, 75), fill=rgba(wood))
        # ball at the foot, brass with a highlight
        bcx, bcy, br = px_, 80.25, 4.6
        circle(d, bcx, bcy, br, fill=rgba((122, 88, 24)))
        circle(d, bcx - 0.3, bcy - 0.3, br - 0.9, fill=rgba((206, 160, 54)))
        circle(d, bcx - 0.8, bcy - 0.8, br - 2.1, fill=rgba((232, 194, 92)))
        circle(d, bcx - 1.6, bcy - 1.6, 1.0, fill=rgba((255, 240, 190)))

    # board frame: dark outline, wooden band, light bevel, inner dark line
    x0, y0, x1, y1 = 2, 2, 205, 69
    d.rounded_rectangle(box(x0, y0, x1, y1), radius=4 * U,
                        fill=rgba(wood_dark))
    d.rounded_rectangle(box(x0 + 1, y0 + 1, x1 - 1, y1 - 1), radius=3 * U,
                        fill=rgba(wood_light))
    d.rounded_rectangle(box(x0 + 1.75, y0 + 1.75, x1 - 1, y1 - 1),
                        radius=3 * U, fill=rgba(wood))
    d.rectangle(box(x0 + 3, y0 + 3, x1 - 3, y1 - 3), fill=rgba(wood_dark))

    small = big.resize((W * scale, H * scale), Image.BOX)
    out = Image.new("RGB", small.size, BOARD_KEY)
    sp = small.load()
    op = out.load()
    for y in range(H * scale):
        for x in range(W * scale):
            r, g, b, a = sp[x, y]
            if shape is None:
                drawn = a >= 128
            else:
                one = shape_at(shape, x, y, scale)
                drawn = one != BOARD_KEY
                if drawn and a == 0:
                    r, g, b = one
            if drawn:
                c = (r, g, b)
                if c == BOARD_KEY:
                    c = (r, g, b + 1)
                op[x, y] = c
    # the face is painted at final size so it is exactly the face colour
    fd = ImageDraw.Draw(out)
    fd.rectangle([(x0 + 4) * scale, (y0 + 4) * scale,
                  (x1 - 3) * scale - 1, (y1 - 3) * scale - 1], fill=BOARD_FACE)
    return out


# ------------------------------------------------------- about background

def draw_about_background(scale=1):
    W, H = 400, 250
    BW, BH = W * U, H * U
    base = vgradient((BW, BH), [
        (0.0, (233, 241, 251)),
        (0.45, (246, 249, 253)),
        (1.0, (238, 241, 246)),
    ]).convert("RGBA")
    lay = Image.new("RGBA", (BW, BH), (0, 0, 0, 0))
    d = ImageDraw.Draw(lay)

    def wave(y_mid, amp, period, phase, x_step=2):
        pts = []
        for xs in range(0, BW + x_step, x_step):
            x = xs / U
            y = y_mid + amp * math.sin(2 * math.pi * x / period + phase)
            pts.append((xs, y * U))
        return pts

    # two soft ribbons across the lower half
    top1 = wave(168, 14, 420, 0.6)
    d.polygon(top1 + [(BW, BH), (0, BH)], fill=(200, 220, 242, 70))
    top2 = wave(186, 11, 330, 2.1)
    d.polygon(top2 + [(BW, BH), (0, BH)], fill=(190, 212, 238, 60))
    d.line(top1, fill=(150, 186, 228, 120), width=int(1.0 * U))
    d.line(top2, fill=(255, 255, 255, 200), width=int(1.2 * U))
    base = overlay(base, lay)

    # faint clock rings in the upper right of the visible part
    lay = Image.new("RGBA", (BW, BH), (0, 0, 0, 0))
    d = ImageDraw.Draw(lay)
    cx, cy = 226, 66
    for i, rr in enumerate((30, 44, 58, 72)):
        circle(d, cx, cy, rr, outline=(90, 130, 190, 22 - i * 4), width=1.5)
    for i in range(12):
        p0 = polar(cx, cy, 22, i * 30)
        p1 = polar(cx, cy, 27, i * 30)
        d.line([pt(*p0), pt(*p1)], fill=(90, 130, 190, 40),
               width=int(1.5 * U))
    d.pieslice(box(cx - 18, cy - 18, cx + 18, cy + 18), -90, 30,
               fill=(247, 138, 44, 28))
    base = overlay(base, lay)
    return base.resize((W * scale, H * scale), Image.BOX).convert("RGB")


# ------------------------------------------------------------ about image

def draw_about_image(scale=1):
    W, H = 43, 44
    BW, BH = W * U, H * U
    tile = vgradient((BW, BH), [
        (0.0, (252, 253, 255)),
        (1.0, (220, 232, 247)),
    ]).convert("RGBA")
    d = ImageDraw.Draw(tile)
    d.rectangle([0, 0, BW - 1, BH - 1], outline=(132, 160, 196, 255),
                width=U)
    d.rectangle([U, U, BW - 1 - U, BH - 1 - U],
                outline=(255, 255, 255, 255), width=U)

    blue = (36, 96, 170, 255)
    roof = (222, 86, 52, 255)
    roof_dark = (168, 58, 34, 255)
    # ground shadow
    d.ellipse(box(7, 34, 36, 38.5), fill=(170, 192, 220, 255))
    # chimney, behind the roof
    d.rectangle(ibox(28, 8, 32, 17), fill=roof_dark)
    # walls with a one pixel outline
    d.rectangle(ibox(10, 20, 33, 36), fill=blue)
    d.rectangle(ibox(11, 21, 32, 35), fill=(255, 255, 255, 255))
    # roof with a darker rim
    d.polygon([pt(21.5, 4.5), pt(39.5, 20.75), pt(3.5, 20.75)], fill=roof_dark)
    d.polygon([pt(21.5, 7.2), pt(36.2, 19.75), pt(6.8, 19.75)], fill=roof)
    # door
    d.rounded_rectangle(ibox(15, 25, 21, 36), radius=U, fill=blue)
    d.rectangle(ibox(19, 30, 20, 31), fill=(255, 255, 255, 255))
    # window with a cross
    d.rectangle(ibox(23, 24, 30, 31), fill=blue)
    d.rectangle(ibox(24, 25, 29, 30), fill=(150, 200, 245, 255))
    d.rectangle(ibox(26, 25, 27, 30), fill=blue)
    d.rectangle(ibox(24, 27, 29, 28), fill=blue)
    return tile.resize((W * scale, H * scale), Image.BOX).convert("RGB")


# ----------------------------------------------------------------- checks

def check_binary_alpha(name, im, size, forbidden=None):
    assert im.mode == "RGBA", name
    assert im.size == size, (name, im.size)
    alphas = set(im.getchannel("A").getdata())
    assert alphas <= {0, 255}, (name, alphas)
    assert 0 in alphas and 255 in alphas, (name, alphas)
    if forbidden is not None:
        bad = sum(1 for p in im.getdata()
                  if p[3] == 255 and p[:3] == forbidden)
        assert bad == 0, (name, bad)


def check_all(files):
    check_binary_alpha("setup_background.png",
                       files["setup_background.png"], (400, 250), SETUP_KEY)
    # the panel covers every area where the program places its controls
    sb = files["setup_background.png"]
    for x, y, w, h in [(32, 48, 173, 21), (144, 116, 81, 33),
                       (240, 120, 40, 21), (68, 172, 93, 29),
                       (240, 172, 93, 29), (24, 212, 70, 16),
                       (324, 220, 70, 16)]:
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                assert sb.getpixel((xx, yy))[3] == 255, (xx, yy)
    for name, size in [("app_icon.png", (64, 64)),
                       ("app_icon_32.png", (32, 32)),
                       ("app_icon_16.png", (16, 16)),
                       ("tray_icon.png", (55, 59))]:
        check_binary_alpha(name, files[name], size)

    sign = files["signboard.png"]
    assert sign.mode == "RGB" and sign.size == (207, 85)
    w, h = sign.size
    assert all(sign.getpixel((x, 0)) == BOARD_KEY for x in range(w))
    assert all(sign.getpixel((0, y)) == BOARD_KEY for y in range(h))
    # the key colour is only found outside the drawing: every key pixel
    # connects to the border through key pixels (no key holes inside)
    seen = set()
    stack = ([(x, 0) for x in range(w)] + [(x, h - 1) for x in range(w)] +
             [(0, y) for y in range(h)] + [(w - 1, y) for y in range(h)])
    while stack:
        x, y = stack.pop()
        if (x, y) in seen or not (0 <= x < w and 0 <= y < h):
            continue
        if sign.getpixel((x, y)) != BOARD_KEY:
            continue
        seen.add((x, y))
        stack += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
    total_key = sum(1 for p in sign.getdata() if p == BOARD_KEY)
    assert total_key == len(seen), (total_key, len(seen))
    # no pixel is a blend toward the key colour: every drawn pixel that
    # touches the background must be one of the drawing's own colours
    # (checked loosely: none lies close to the key colour)
    for p in sign.getdata():
        if p != BOARD_KEY:
            dist = sum(abs(a - b) for a, b in zip(p, BOARD_KEY))
            assert dist > 40, p
    # the text area is plain face colour
    for y in range(8, 66):
        for x in range(8, 198):
            assert sign.getpixel((x, y)) == BOARD_FACE, (x, y)

    ab = files["about_background.png"]
    assert ab.mode == "RGB" and ab.size == (400, 250)
    ai = files["about_image.png"]
    assert ai.mode == "RGB" and ai.size == (43, 44)

    check_doubles(files)


def see_through(name, im):
    """Which pixels of a picture the program cuts away."""
    if name == "signboard.png":
        return [p == BOARD_KEY for p in im.getdata()]
    if im.mode == "RGBA":
        return [p[3] == 0 for p in im.getdata()]
    return [False] * (im.size[0] * im.size[1])


def check_doubles(files):
    """Each 2x picture is twice the size of its 1x picture, its see-through
    pixels are exactly the 1x ones scaled by 2, and it keeps the 1x picture's
    rules: binary alpha, no opaque key colour, no blend toward the key."""
    for name in DOUBLED:
        one = files[name]
        two = files[double_name(name)]
        w, h = one.size
        assert two.mode == one.mode and two.size == (2 * w, 2 * h), name
        cut1 = see_through(name, one)
        cut2 = see_through(name, two)
        for y in range(2 * h):
            for x in range(2 * w):
                assert cut2[y * 2 * w + x] == cut1[(y // 2) * w + x // 2], \
                    (name, x, y)
    check_binary_alpha("setup_background@2x.png",
                       files["setup_background@2x.png"], (800, 500), SETUP_KEY)
    sign = files["signboard@2x.png"]
    for p in sign.getdata():
        if p != BOARD_KEY:
            assert sum(abs(a - b) for a, b in zip(p, BOARD_KEY)) > 40, p
    for y in range(16, 132):
        for x in range(16, 396):
            assert sign.getpixel((x, y)) == BOARD_FACE, (x, y)


# The pictures the windows show, which are also drawn at twice the size.
DOUBLED = ["setup_background.png", "signboard.png", "about_background.png",
           "about_image.png"]


def double_name(name):
    return name.replace(".png", "@2x.png")


def main():
    files = {}
    files["setup_background.png"] = draw_setup_background()
    files.update(draw_icons())
    files["signboard.png"] = draw_signboard()
    files["about_background.png"] = draw_about_background()
    files["about_image.png"] = draw_about_image()
    files["setup_background@2x.png"] = drawn_at(
        2, draw_setup_background, files["setup_background.png"])
    files["signboard@2x.png"] = drawn_at(2, draw_signboard,
                                         files["signboard.png"])
    files["about_background@2x.png"] = drawn_at(2, draw_about_background)
    files["about_image@2x.png"] = drawn_at(2, draw_about_image)
    check_all(files)
    for name in sorted(files):
        files[name].save(os.path.join(HERE, name), optimize=True)
    # re-read from disk and check again, to be sure of what was written
    reread = {n: Image.open(os.path.join(HERE, n)) for n in files}
    for n in reread:
        reread[n].load()
        if files[n].mode == "RGBA" and reread[n].mode != "RGBA":
            reread[n] = reread[n].convert("RGBA")
    check_all(reread)
    for name in sorted(files):
        im = files[name]
        print("%-22s %3dx%-3d %s" % (name, im.size[0], im.size[1], im.mode))
    print("all checks passed")


if __name__ == "__main__":
    main()
