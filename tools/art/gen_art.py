#!/usr/bin/env python3
"""VexaBox interface art generator.

Writes every sprite of the interface shell (backgrounds, buttons, panels, icons,
particles, the logo and the featured box) as flat-vector SVG into
content/sprites/<name>.svg.

The game rasterises these with SDL_image's built-in SVG loader, so the output
sticks to what that loader draws well: plain shapes and paths, fills, strokes,
opacities, transforms and gradients in absolute (userSpaceOnUse) coordinates.
No filters, masks, clipping, text or style sheets: shadows are darker offset
copies and highlights are lighter translucent shapes.

Standard library only; the output is the same on every run.

    python3 tools/art/gen_art.py            # writes content/sprites/
    python3 tools/art/gen_art.py --out DIR  # writes somewhere else
"""

import argparse
import math
import os
import random
import sys

# ---------------------------------------------------------------------------
# Palette

NIGHT_TOP = "#141B3D"
NIGHT_BOTTOM = "#2A1B5C"
GOLD = "#FEC400"
SKY = "#55CAFC"
ALARM = "#FF3B4E"
INK = "#1A1433"          # the common dark outline colour
WHITE = "#FFFFFF"


def _hex(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def _css(rgb):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(v)))) for v in rgb)


def mix(a, b, t):
    """Blend colour a towards colour b by t (0..1)."""
    ra, rb = _hex(a), _hex(b)
    return _css(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def lighten(c, t):
    return mix(c, WHITE, t)


def darken(c, t):
    return mix(c, "#000000", t)


def num(v):
    """Compact, stable number formatting."""
    if isinstance(v, int):
        return str(v)
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    if s in ("-0", ""):
        s = "0"
    return s


def pts(points):
    return " ".join("%s,%s" % (num(x), num(y)) for x, y in points)


# ---------------------------------------------------------------------------
# SVG document


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._ids = 0

    def _id(self, prefix):
        self._ids += 1
        return "%s%d" % (prefix, self._ids)

    @staticmethod
    def _stops(stops):
        out = []
        for st in stops:
            off, col = st[0], st[1]
            op = st[2] if len(st) > 2 else 1.0
            s = '<stop offset="%s" stop-color="%s"' % (num(float(off)), col)
            if op < 1.0:
                s += ' stop-opacity="%s"' % num(float(op))
            out.append(s + "/>")
        return "".join(out)

    def lin(self, x1, y1, x2, y2, stops):
        gid = self._id("l")
        self.defs.append(
            '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
            % (gid, num(x1), num(y1), num(x2), num(y2), self._stops(stops)))
        return "url(#%s)" % gid

    def vgrad(self, y1, y2, stops):
        return self.lin(0, y1, 0, y2, stops)

    def rad(self, cx, cy, r, stops):
        gid = self._id("r")
        self.defs.append(
            '<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s" fx="%s" fy="%s">%s</radialGradient>'
            % (gid, num(cx), num(cy), num(r), num(cx), num(cy), self._stops(stops)))
        return "url(#%s)" % gid

    def el(self, tag, **attrs):
        parts = ["<" + tag]
        for k, v in attrs.items():
            if v is None:
                continue
            k = k.rstrip("_").replace("_", "-")
            if isinstance(v, float) or isinstance(v, int):
                v = num(v)
            parts.append(' %s="%s"' % (k, v))
        self.body.append("".join(parts) + "/>")

    def open(self, transform=None):
        if transform:
            self.body.append('<g transform="%s">' % transform)
        else:
            self.body.append("<g>")

    def close(self):
        self.body.append("</g>")

    # shape shorthands --------------------------------------------------
    def rect(self, x, y, w, h, r=0, **a):
        if r:
            r = min(r, w / 2.0, h / 2.0)
            self.el("rect", x=x, y=y, width=w, height=h, rx=r, ry=r, **a)
        else:
            self.el("rect", x=x, y=y, width=w, height=h, **a)

    def circle(self, cx, cy, r, **a):
        self.el("circle", cx=cx, cy=cy, r=r, **a)

    def ellipse(self, cx, cy, rx, ry, **a):
        self.el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **a)

    def path(self, d, **a):
        self.el("path", d=d, **a)

    def poly(self, points, **a):
        self.el("polygon", points=pts(points), **a)

    def text(self):
        out = ['<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="%d" height="%d" viewBox="0 0 %d %d">'
               % (self.w, self.h, self.w, self.h)]
        if self.defs:
            out.append("<defs>")
            out.extend(self.defs)
            out.append("</defs>")
        out.extend(self.body)
        out.append("</svg>")
        return "\n".join(out) + "\n"


# ---------------------------------------------------------------------------
# Geometry helpers


def rrect_d(x, y, w, h, r):
    r = min(r, w / 2.0, h / 2.0)
    return ("M%s %sH%sA%s %s 0 0 1 %s %sV%sA%s %s 0 0 1 %s %sH%sA%s %s 0 0 1 %s %sV%sA%s %s 0 0 1 %s %sZ" % (
        num(x + r), num(y), num(x + w - r), num(r), num(r), num(x + w), num(y + r),
        num(y + h - r), num(r), num(r), num(x + w - r), num(y + h),
        num(x + r), num(r), num(r), num(x), num(y + h - r),
        num(y + r), num(r), num(r), num(x + r), num(y)))


def circle_d(cx, cy, r, reverse=False):
    sweep = 0 if reverse else 1
    return "M%s %sA%s %s 0 1 %d %s %sA%s %s 0 1 %d %s %sZ" % (
        num(cx - r), num(cy), num(r), num(r), sweep, num(cx + r), num(cy),
        num(r), num(r), sweep, num(cx - r), num(cy))


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    out = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def sparkle_d(cx, cy, r, waist=0.18):
    """Four-pointed sparkle with pinched, curved sides."""
    w = r * waist
    return ("M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
        num(cx), num(cy - r),
        num(cx + w), num(cy - w), num(cx + r), num(cy),
        num(cx + w), num(cy + w), num(cx), num(cy + r),
        num(cx - w), num(cy + w), num(cx - r), num(cy),
        num(cx - w), num(cy - w), num(cx), num(cy - r)))


def arc_d(cx, cy, r, a0, a1):
    """Open arc from angle a0 to a1 (degrees, clockwise on screen)."""
    x0 = cx + r * math.cos(math.radians(a0))
    y0 = cy + r * math.sin(math.radians(a0))
    x1 = cx + r * math.cos(math.radians(a1))
    y1 = cy + r * math.sin(math.radians(a1))
    large = 1 if (a1 - a0) % 360 > 180 else 0
    return "M%s %sA%s %s 0 %d 1 %s %s" % (num(x0), num(y0), num(r), num(r), large, num(x1), num(y1))


# ---------------------------------------------------------------------------
# Shared pieces: shadows, glossy plates, sparkles


def soft_shadow(s, d, dx, dy, color="#05030F", opacity=0.45, spread=(10, 5)):
    """A soft drop shadow: a wide faint copy and a tighter darker one."""
    s.path(d, transform="translate(%s %s)" % (num(dx), num(dy)), fill=color,
           opacity=opacity * 0.45, stroke=color, stroke_width=spread[0], stroke_linejoin="round",
           stroke_opacity=opacity * 0.45)
    s.path(d, transform="translate(%s %s)" % (num(dx), num(dy)), fill=color, opacity=opacity,
           stroke=color, stroke_width=spread[1], stroke_linejoin="round", stroke_opacity=opacity)


def sparkle(s, cx, cy, r, color=WHITE, opacity=1.0, glow=True):
    if glow:
        s.circle(cx, cy, r * 0.9, fill=s.rad(cx, cy, r * 0.9, [(0, color, 0.55 * opacity), (1, color, 0)]))
    s.path(sparkle_d(cx, cy, r), fill=color, opacity=opacity)


def gloss_band(s, x, y, w, h, r, strong=0.5, weak=0.08):
    s.rect(x, y, w, h, r, fill=s.vgrad(y, y + h, [(0, WHITE, strong), (1, WHITE, weak)]))


# Button palettes: light, base, dark, lip (the 3D underside), outline.
PALETTES = {
    "green": ("#B4F77A", "#4FD03C", "#2A9E2A", "#1D7422", "#0F3514"),
    "blue": ("#9BE6FF", "#3AAAF6", "#1E72D4", "#17519E", "#0B214D"),
    "gold": ("#FFF094", "#FEC400", "#F29200", "#C06400", "#472300"),
    "red": ("#FFA3A9", "#FF4B5B", "#D8283C", "#9E1628", "#45070F"),
    "purple": ("#E2B0FF", "#AA58F8", "#7A2ED6", "#571DA3", "#24084D"),
    "grey": ("#EEF1F6", "#B1BAC8", "#808A9B", "#5D6576", "#242833"),
}


def glossy_rect_button(s, x, y, w, h, r, pal, lip=14, outline=7):
    light, base, dark, lipc, ink = pal
    body = rrect_d(x, y, w, h, r)
    soft_shadow(s, body, 0, 9, color=darken(ink, 0.4), opacity=0.5)
    # outline ring, 3D lip, face
    s.rect(x - outline, y - outline, w + 2 * outline, h + 2 * outline, r + outline, fill=ink)
    s.rect(x, y, w, h, r, fill=s.vgrad(y, y + h, [(0, dark), (1, lipc)]))
    fh = h - lip
    s.rect(x, y, w, fh, r, fill=s.vgrad(y, y + fh, [(0, light), (0.45, base), (1, dark)]))
    # soft bottom inner glow that makes the face look rounded
    s.rect(x + r * 0.6, y + fh - 16, w - r * 1.2, 8, 4, fill=lighten(base, 0.3), opacity=0.35)
    # highlight band in the upper third and a glint
    band_h = fh * 0.36
    gloss_band(s, x + 16, y + 7, w - 32, band_h, band_h / 2, strong=0.6, weak=0.12)
    s.ellipse(x + 30 + min(w, h) * 0.05, y + 7 + band_h * 0.45, 11, 6, fill=WHITE, opacity=0.85)
    s.circle(x + 52 + min(w, h) * 0.05, y + 7 + band_h * 0.45, 3.5, fill=WHITE, opacity=0.85)


def glossy_round_button(s, cx, cy, r, pal, lip=12, outline=7):
    light, base, dark, lipc, ink = pal
    soft_shadow(s, circle_d(cx, cy, r), 0, 9, color=darken(ink, 0.4), opacity=0.5)
    s.circle(cx, cy, r + outline, fill=ink)
    s.circle(cx, cy, r, fill=s.vgrad(cy - r, cy + r, [(0, dark), (1, lipc)]))
    fr = r - lip / 2.0
    fcy = cy - lip / 2.0
    s.ellipse(cx, fcy, r, fr, fill=s.vgrad(fcy - fr, fcy + fr, [(0, light), (0.45, base), (1, dark)]))
    s.ellipse(cx, fcy + fr * 0.78, r * 0.55, 5, fill=lighten(base, 0.3), opacity=0.35)
    s.ellipse(cx, fcy - fr * 0.52, r * 0.62, fr * 0.3,
              fill=s.vgrad(fcy - fr * 0.82, fcy - fr * 0.22, [(0, WHITE, 0.65), (1, WHITE, 0.1)]))
    s.ellipse(cx - r * 0.42, fcy - fr * 0.5, 8, 5, fill=WHITE, opacity=0.85,
              transform="rotate(-35 %s %s)" % (num(cx - r * 0.42), num(fcy - fr * 0.5)))


# ---------------------------------------------------------------------------
# Icon glyphs: white shapes with a dark outline and a soft shadow.
#
# A glyph is a list of layers; each layer is a list of primitives:
#   ("fill", d)                  filled path
#   ("stroke", d, width)         stroked path (round caps and joins)
#   ("detail", d, width)         dark line drawn on top of the white face
#   ("detailfill", d)            dark filled shape on top of the face
# Every layer gets its outline and then its face, so a later layer (a slash
# over a note) sits visibly on top of an earlier one.


def draw_glyph(s, layers, outline=7, face_top=WHITE, face_bottom="#D9E2F2", ink=INK, shadow=(0, 6)):
    face = s.vgrad(14, 114, [(0, face_top), (0.55, face_top), (1, face_bottom)])
    # shadow of every layer first
    for layer in layers:
        for p in layer:
            kind = p[0]
            tr = "translate(%s %s)" % (num(shadow[0]), num(shadow[1]))
            if kind == "fill":
                s.path(p[1], transform=tr, fill=ink, stroke=ink, stroke_width=outline * 2,
                       stroke_linejoin="round", opacity=0.35, fill_rule="evenodd")
            elif kind == "stroke":
                s.path(p[1], transform=tr, fill="none", stroke=ink, stroke_width=p[2] + outline * 2,
                       stroke_linecap="round", stroke_linejoin="round", opacity=0.35)
    for layer in layers:
        for p in layer:
            kind = p[0]
            if kind == "fill":
                s.path(p[1], fill=ink, stroke=ink, stroke_width=outline * 2, stroke_linejoin="round",
                       fill_rule="evenodd")
            elif kind == "stroke":
                s.path(p[1], fill="none", stroke=ink, stroke_width=p[2] + outline * 2,
                       stroke_linecap="round", stroke_linejoin="round")
        for p in layer:
            kind = p[0]
            if kind == "fill":
                s.path(p[1], fill=face, fill_rule="evenodd")
            elif kind == "stroke":
                s.path(p[1], fill="none", stroke=face, stroke_width=p[2],
                       stroke_linecap="round", stroke_linejoin="round")
        for p in layer:
            kind = p[0]
            if kind == "detail":
                s.path(p[1], fill="none", stroke=ink, stroke_width=p[2],
                       stroke_linecap="round", stroke_linejoin="round")
            elif kind == "detailfill":
                s.path(p[1], fill=ink)


def line_d(x0, y0, x1, y1):
    return "M%s %sL%s %s" % (num(x0), num(y0), num(x1), num(y1))


def poly_d(points, closed=True):
    d = "M" + "L".join("%s %s" % (num(x), num(y)) for x, y in points)
    return d + ("Z" if closed else "")


def glyph_settings():
    n = 8
    step = 2 * math.pi / n
    r_out, r_root = 52.0, 39.0
    outline = []
    for i in range(n):
        a = i * step - math.pi / 2
        for da, r in ((-0.30, r_root), (-0.17, r_out), (0.17, r_out), (0.30, r_root)):
            aa = a + da * step * 1.6
            outline.append((64 + r * math.cos(aa), 64 + r * math.sin(aa)))
    d = poly_d(outline) + circle_d(64, 64, 17, reverse=True)
    return [[("fill", d)]]


def glyph_back():
    return [[("stroke", "M98 64H32M62 33L31 64L62 95", 22)]]


def glyph_home():
    house = poly_d([(64, 14), (118, 60), (102, 60), (102, 112), (26, 112), (26, 60), (10, 60)])
    chimney = rrect_d(82, 20, 16, 30, 3)
    door = rrect_d(53, 76, 22, 36, 7)
    return [[("fill", chimney), ("fill", house), ("detailfill", door)]]


def glyph_menu():
    return [[("stroke", line_d(28, y, 100, y), 18) for y in (32, 64, 96)]]


def _speaker():
    return ("fill", poly_d([(14, 46), (36, 46), (62, 22), (62, 106), (36, 82), (14, 82)]))


def glyph_sound_on():
    return [[_speaker(), ("stroke", arc_d(62, 64, 22, -48, 48), 10), ("stroke", arc_d(62, 64, 40, -48, 48), 10)]]


def glyph_sound_off():
    return [[_speaker(), ("stroke", line_d(80, 48, 112, 80), 12), ("stroke", line_d(112, 48, 80, 80), 12)]]


def _note():
    head1 = "M22 94a17 12 -22 1 0 34 0a17 12 -22 1 0 -34 0Z"
    head2 = "M72 84a17 12 -22 1 0 34 0a17 12 -22 1 0 -34 0Z"
    beam = poly_d([(47, 30), (101, 18), (101, 38), (47, 50)])
    return [("fill", beam), ("stroke", line_d(51, 40, 51, 92), 10), ("stroke", line_d(101, 30, 101, 82), 10),
            ("fill", head1), ("fill", head2)]


def glyph_music_on():
    return [_note()]


def glyph_music_off():
    return [_note(), [("stroke", line_d(20, 20, 108, 108), 12)]]


def glyph_language():
    c = 64
    r = 46
    lat = math.sqrt(r * r - 24 * 24)
    meridian = "M64 18A21 46 0 1 0 64 110A21 46 0 1 0 64 18Z"
    return [[
        ("stroke", circle_d(c, c, r), 10),
        ("stroke", meridian, 8),
        ("stroke", line_d(64, 18, 64, 110), 8),
        ("stroke", line_d(18, 64, 110, 64), 8),
        ("stroke", line_d(c - lat, 40, c + lat, 40), 7),
        ("stroke", line_d(c - lat, 88, c + lat, 88), 7),
    ]]


def glyph_shop():
    basket = poly_d([(34, 38), (114, 38), (103, 74), (43, 74)])
    return [[
        ("stroke", "M16 24H28L41 88H106", 10),
        ("fill", basket),
        ("fill", circle_d(50, 104, 11)),
        ("fill", circle_d(96, 104, 11)),
        ("detail", line_d(62, 46, 64, 66), 5),
        ("detail", line_d(84, 46, 82, 66), 5),
    ]]


def glyph_inventory():
    body = rrect_d(22, 32, 84, 82, 24)
    return [[
        ("stroke", "M46 36V28Q46 14 60 14H68Q82 14 82 28V36", 9),
        ("fill", body),
        ("detail", rrect_d(38, 68, 52, 32, 10), 5),
        ("detail", line_d(38, 80, 90, 80), 5),
        ("detailfill", rrect_d(58, 76, 12, 10, 3)),
    ]]


def glyph_bonuses():
    return [[
        ("stroke", "M64 40C48 10 24 18 34 34C38 40 52 40 64 40", 9),
        ("stroke", "M64 40C80 10 104 18 94 34C90 40 76 40 64 40", 9),
        ("fill", rrect_d(22, 60, 84, 54, 8)),
        ("fill", rrect_d(14, 40, 100, 24, 8)),
        ("detail", line_d(55, 42, 55, 112), 5),
        ("detail", line_d(73, 42, 73, 112), 5),
        ("detail", line_d(18, 62, 110, 62), 5),
    ]]


def glyph_close():
    return [[("stroke", line_d(34, 34, 94, 94), 24), ("stroke", line_d(94, 34, 34, 94), 24)]]


def glyph_check():
    return [[("stroke", "M24 66L52 94L104 34", 24)]]


def glyph_quit():
    return [[("stroke", arc_d(64, 70, 38, -58, 238), 14), ("stroke", line_d(64, 16, 64, 62), 14)]]


def glyph_reset():
    cx, cy, r = 64, 66, 38
    a0, a1 = -55.0, 235.0
    end = math.radians(a1)
    ex, ey = cx + r * math.cos(end), cy + r * math.sin(end)
    tx, ty = -math.sin(end), math.cos(end)     # travel direction at the end
    nx, ny = math.cos(end), math.sin(end)
    tip = (ex + tx * 26, ey + ty * 26)
    b1 = (ex + nx * 23 - tx * 6, ey + ny * 23 - ty * 6)
    b2 = (ex - nx * 23 - tx * 6, ey - ny * 23 - ty * 6)
    return [[("stroke", arc_d(cx, cy, r, a0, a1), 14), ("fill", poly_d([tip, b1, b2]))]]


def glyph_user():
    return [[
        ("fill", circle_d(64, 40, 24)),
        ("fill", "M18 110Q18 72 64 72Q110 72 110 110Q110 116 104 116H24Q18 116 18 110Z"),
    ]]


def glyph_plus():
    return [[("stroke", line_d(64, 24, 64, 104), 24), ("stroke", line_d(24, 64, 104, 64), 24)]]


def glyph_history():
    # A clock face with its two hands.
    cx, cy, r = 64, 66, 40
    return [[("stroke", circle_d(cx, cy, r), 13), ("stroke", "M64 66L64 42", 12), ("stroke", "M64 66L82 76", 12)]]


def glyph_reduce_motion():
    # Motion lines brought to a stop against a bar.
    return [[
        ("stroke", line_d(18, 40, 62, 40), 12),
        ("stroke", line_d(30, 64, 74, 64), 12),
        ("stroke", line_d(18, 88, 62, 88), 12),
        ("fill", rrect_d(88, 22, 20, 84, 6)),
    ]]


def glyph_always_skip():
    # Fast-forward to the end.
    return [[
        ("fill", poly_d([(14, 28), (56, 64), (14, 100)])),
        ("fill", poly_d([(54, 28), (96, 64), (54, 100)])),
        ("fill", rrect_d(98, 28, 16, 72, 5)),
    ]]


GLYPHS = {
    "icon_settings": glyph_settings,
    "icon_back": glyph_back,
    "icon_home": glyph_home,
    "icon_menu": glyph_menu,
    "icon_sound_on": glyph_sound_on,
    "icon_sound_off": glyph_sound_off,
    "icon_music_on": glyph_music_on,
    "icon_music_off": glyph_music_off,
    "icon_language": glyph_language,
    "icon_shop": glyph_shop,
    "icon_inventory": glyph_inventory,
    "icon_bonuses": glyph_bonuses,
    "icon_close": glyph_close,
    "icon_check": glyph_check,
    "icon_quit": glyph_quit,
    "icon_reset": glyph_reset,
    "icon_user": glyph_user,
    "icon_plus": glyph_plus,
    "icon_history": glyph_history,
    "icon_reduce_motion": glyph_reduce_motion,
    "icon_always_skip": glyph_always_skip,
}


# ---------------------------------------------------------------------------
# Currency icons


def draw_coin(s, cx, cy, r, ink="#4A2200", shadow=True):
    k = r / 56.0
    if shadow:
        s.circle(cx, cy + 6 * k, r + 1 * k, fill="#05030F", opacity=0.35)
    s.circle(cx, cy, r, fill=ink)
    # coin edge (thickness) and rim
    s.circle(cx, cy + 2 * k, r - 6 * k, fill="#B35C00")
    s.circle(cx, cy - 1 * k, r - 7 * k, fill=s.vgrad(cy - r, cy + r, [(0, "#FFF2A0"), (0.45, "#FFD21F"), (1, "#E88A00")]))
    # sunken face: the gradient runs the other way, which reads as embossed
    fr = r - 17 * k
    s.circle(cx, cy + 1.5 * k, fr + 2.5 * k, fill="#FFF4B8", opacity=0.9)
    s.circle(cx, cy - 1 * k, fr + 2 * k, fill="#B86200")
    s.circle(cx, cy, fr, fill=s.vgrad(cy - fr, cy + fr, [(0, "#F2A100"), (0.6, "#FFC81A"), (1, "#FFE27A")]))
    # stamped star: dark bevel below, light bevel above, face
    st = star_points(cx, cy + 1 * k, fr * 0.66, fr * 0.3)
    s.poly([(x, y + 3 * k) for x, y in st], fill="#B86200", stroke="#B86200", stroke_width=3 * k,
           stroke_linejoin="round")
    s.poly([(x, y - 1.5 * k) for x, y in st], fill="#FFF6C4", stroke="#FFF6C4", stroke_width=3 * k,
           stroke_linejoin="round")
    s.poly(st, fill=s.vgrad(cy - fr * 0.6, cy + fr * 0.6, [(0, "#FFE270"), (1, "#FFB300")]),
           stroke="#FFD23A", stroke_width=2 * k, stroke_linejoin="round")
    # rim shine on the upper left
    s.path(arc_d(cx, cy - 1 * k, r - 12 * k, 195, 255), fill="none", stroke=WHITE, stroke_width=5 * k,
           stroke_linecap="round", opacity=0.75)
    sparkle(s, cx - r * 0.48, cy - r * 0.5, 13 * k, glow=False)


def draw_gem(s, ox, oy, scale, ink="#2B0A45", shadow=True):
    """Brilliant-cut violet-pink gem in a 128 box, placed at (ox, oy) scaled."""
    def P(x, y):
        return (ox + x * scale, oy + y * scale)

    L, T, R, B = 12, 22, 116, 114
    gy = 50
    tl, tr = 40, 88
    silhouette = [P(L, gy), P(tl, T), P(tr, T), P(R, gy), P(64, B)]
    if shadow:
        s.poly([(x, y + 6 * scale) for x, y in silhouette], fill="#05030F", opacity=0.35,
               stroke="#05030F", stroke_width=14 * scale, stroke_linejoin="round", stroke_opacity=0.35)
    s.poly(silhouette, fill=ink, stroke=ink, stroke_width=14 * scale, stroke_linejoin="round")
    m1, m2 = 50, 78
    facets = [
        ([P(L, gy), P(tl, T), P(m1, gy)], "#FF9BEA"),
        ([P(tl, T), P(tr, T), P(m2, gy), P(m1, gy)], "#FFC4F3"),
        ([P(tr, T), P(R, gy), P(m2, gy)], "#D957F0"),
        ([P(L, gy), P(m1, gy), P(64, B)], "#E551D8"),
        ([P(m1, gy), P(m2, gy), P(64, B)], "#B93BE8"),
        ([P(m2, gy), P(R, gy), P(64, B)], "#7C22C9"),
    ]
    for poly_, col in facets:
        s.poly(poly_, fill=col, stroke=col, stroke_width=0.6 * scale, stroke_linejoin="round")
    # inner shading along the pavilion for depth
    s.poly([P(30, gy), P(m1, gy), P(64, B)], fill="#FFD6F6", opacity=0.35)
    s.poly([P(m2, gy), P(100, gy), P(64, B)], fill="#4A0E8A", opacity=0.35)
    # facet edges
    for a, b in ((P(L, gy), P(R, gy)), (P(m1, gy), P(tl, T)), (P(m2, gy), P(tr, T)),
                 (P(m1, gy), P(64, B)), (P(m2, gy), P(64, B))):
        s.el("line", x1=a[0], y1=a[1], x2=b[0], y2=b[1], stroke="#FFE6FA", stroke_width=2.2 * scale,
             opacity=0.6, stroke_linecap="round")
    # table shine and the white glint
    s.poly([P(46, T + 5), P(64, T + 5), P(58, 44), P(52, 44)], fill=WHITE, opacity=0.55)
    s.poly([P(L + 10, gy + 4), P(m1 - 4, gy + 4), P(60, B - 22)], fill=WHITE, opacity=0.25)
    cx, cy = P(38, 34)
    sparkle(s, cx, cy, 16 * scale, glow=True)


# ---------------------------------------------------------------------------
# Sprite builders


def sprite_icon_coin():
    s = Svg(128, 128)
    draw_coin(s, 64, 62, 56)
    return s


def sprite_icon_gem():
    s = Svg(128, 128)
    draw_gem(s, 0, -2, 1.0)
    return s


def make_glyph_sprite(fn):
    def build():
        s = Svg(128, 128)
        draw_glyph(s, fn())
        return s
    return build


# Buttons ----------------------------------------------------------------

def make_button(color):
    def build():
        s = Svg(480, 160)
        glossy_rect_button(s, 12, 10, 456, 130, 30, PALETTES[color])
        return s
    return build


def make_round_button(color):
    def build():
        s = Svg(160, 160)
        glossy_round_button(s, 80, 74, 64, PALETTES[color])
        return s
    return build


def toggle(on):
    s = Svg(240, 120)
    ink = INK
    track = rrect_d(14, 18, 212, 84, 42)
    soft_shadow(s, track, 0, 6, opacity=0.45)
    s.rect(7, 11, 226, 98, 49, fill=ink)
    if on:
        light, base, dark = "#8CEB5E", "#3DBE38", "#23902A"
    else:
        light, base, dark = "#C3CAD6", "#8A93A5", "#646C80"
    s.rect(14, 18, 212, 84, 42, fill=s.vgrad(18, 102, [(0, dark), (0.35, base), (1, light)]))
    # inner shadow under the top edge: the track sits sunken
    s.rect(24, 22, 192, 18, 9, fill="#000000", opacity=0.22)
    s.rect(40, 88, 160, 6, 3, fill=WHITE, opacity=0.25)
    # state marks: a bar when on, a ring when off
    if on:
        s.rect(58, 42, 12, 36, 6, fill=WHITE, opacity=0.9)
        kx = 166
    else:
        s.circle(172, 60, 14, fill="none", stroke="#E9EDF3", stroke_width=7, opacity=0.9)
        kx = 74
    ky = 58
    s.circle(kx, ky + 7, 46, fill="#05030F", opacity=0.3)
    s.circle(kx, ky, 46, fill=ink)
    s.circle(kx, ky + 3, 39, fill="#A9B3C4")
    s.circle(kx, ky, 38, fill=s.vgrad(ky - 38, ky + 38, [(0, WHITE), (0.6, "#EEF2F8"), (1, "#C9D2E0")]))
    s.ellipse(kx, ky - 18, 24, 12, fill=s.vgrad(ky - 30, ky - 6, [(0, WHITE, 0.95), (1, WHITE, 0.1)]))
    s.ellipse(kx - 18, ky - 20, 6, 4, fill=WHITE, transform="rotate(-35 %s %s)" % (num(kx - 18), num(ky - 20)))
    return s


# Bars, plates and panels ------------------------------------------------

def sprite_topbar_bg():
    s = Svg(1080, 200)
    s.rect(0, 170, 1080, 30, fill=s.vgrad(170, 200, [(0, "#05030F", 0.55), (1, "#05030F", 0)]))
    s.rect(0, 0, 1080, 178, fill=INK)
    s.rect(0, 0, 1080, 170, fill=s.vgrad(0, 170, [(0, "#3A2F8C"), (0.55, "#261E66"), (1, "#1C1650")]))
    # bevel: a bright ridge, then the dark lower edge
    s.rect(0, 150, 1080, 14, fill=s.vgrad(150, 164, [(0, "#5B4BC0"), (1, "#3A2D92")]))
    s.rect(0, 150, 1080, 3, fill="#8C7BEA", opacity=0.8)
    s.rect(0, 164, 1080, 4, fill=GOLD, opacity=0.85)
    s.rect(0, 168, 1080, 2, fill="#FFF0A0", opacity=0.5)
    # gloss on the upper third
    s.rect(0, 0, 1080, 56, fill=s.vgrad(0, 56, [(0, WHITE, 0.16), (1, WHITE, 0.02)]))
    s.rect(0, 0, 1080, 3, fill=WHITE, opacity=0.2)
    return s


def capsule_plate(s, x, y, w, h, rim_top, rim_bottom, body_top, body_bottom, rim=6, outline=6, r=None):
    r = h / 2.0 if r is None else r
    soft_shadow(s, rrect_d(x, y, w, h, r), 0, 6, opacity=0.45)
    s.rect(x - outline, y - outline, w + 2 * outline, h + 2 * outline, r + outline, fill=INK)
    s.rect(x, y, w, h, r, fill=s.vgrad(y, y + h, [(0, rim_top), (1, rim_bottom)]))
    s.rect(x + rim, y + rim, w - 2 * rim, h - 2 * rim, max(r - rim, 0),
           fill=s.vgrad(y + rim, y + h - rim, [(0, body_top), (1, body_bottom)]))


def sprite_counter_bg():
    s = Svg(360, 100)
    capsule_plate(s, 10, 12, 340, 72, "#5E52B8", "#2C2470", "#0F0C2C", "#251E5E", rim=5)
    # inner shade under the top edge (sunken well)
    s.rect(26, 18, 308, 12, 6, fill="#000000", opacity=0.28)
    s.rect(60, 70, 260, 4, 2, fill="#8C7BEA", opacity=0.35)
    # socket for the currency icon
    s.circle(50, 48, 34, fill="#0B0824", opacity=0.85)
    s.circle(50, 48, 34, fill="none", stroke="#6F62CC", stroke_width=3, opacity=0.7)
    return s


def sprite_nameplate_bg():
    s = Svg(420, 100)
    x, y, w, h, r = 12, 12, 396, 72, 28
    soft_shadow(s, rrect_d(x, y, w, h, r), 0, 6, opacity=0.45)
    s.rect(x - 6, y - 6, w + 12, h + 12, r + 6, fill=INK)
    s.rect(x, y, w, h, r, fill=s.vgrad(y, y + h, [(0, "#FFE680"), (0.5, GOLD), (1, "#D98200")]))
    s.rect(x + 6, y + 6, w - 12, h - 12, r - 6, fill=s.vgrad(y + 6, y + h - 6, [(0, "#7B4BE0"), (1, "#4A24A6")]))
    gloss_band(s, x + 18, y + 10, w - 36, 18, 9, strong=0.35, weak=0.05)
    s.rect(x + 30, y + h - 14, w - 60, 3, 1.5, fill="#B69CFF", opacity=0.5)
    for px in (x + 20, x + w - 20):
        s.circle(px, y + h / 2, 6, fill="#3A1A80")
        s.circle(px, y + h / 2 - 1, 5, fill=s.vgrad(y + h / 2 - 6, y + h / 2 + 4, [(0, "#FFF3B0"), (1, "#E59A00")]))
    return s


def big_panel(s, x, y, w, h, r, rim_top, rim_bottom, body_top, body_bottom, rim=14, gloss=0.13):
    d = rrect_d(x, y, w, h, r)
    soft_shadow(s, d, 0, 16, opacity=0.5, spread=(24, 10))
    s.rect(x - 8, y - 8, w + 16, h + 16, r + 8, fill=INK)
    s.rect(x, y, w, h, r, fill=s.vgrad(y, y + h, [(0, rim_top), (1, rim_bottom)]))
    s.rect(x + r, y + 3, w - 2 * r, 6, 3, fill=WHITE, opacity=0.3)
    bx, by, bw, bh, br = x + rim, y + rim, w - 2 * rim, h - 2 * rim, max(r - rim * 0.6, 8)
    s.rect(bx - 3, by - 3, bw + 6, bh + 6, br + 3, fill=INK, opacity=0.7)
    s.rect(bx, by, bw, bh, br, fill=s.vgrad(by, by + bh, [(0, body_top), (1, body_bottom)]))
    band = min(bh / 3.0, 220)
    for sx, sy in ((x, y), (x + w, y), (x, y + h), (x + w, y + h)):
        # rivets sit in the middle of the rim's rounded corners
        k = (r - (r - rim / 2.0) * 0.7071)
        stud(s, sx + (k if sx == x else -k), sy + (k if sy == y else -k), rim * 0.42)
    s.rect(bx + 12, by + 10, bw - 24, band, br,
           fill=s.vgrad(by + 10, by + 10 + band, [(0, WHITE, gloss), (1, WHITE, 0)]))
    return bx, by, bw, bh


def stud(s, cx, cy, r):
    s.circle(cx, cy + 1.5, r + 2, fill=INK, opacity=0.8)
    s.circle(cx, cy, r, fill=s.vgrad(cy - r, cy + r, [(0, "#FFF3B0"), (0.5, GOLD), (1, "#C77400")]))
    s.circle(cx - r * 0.3, cy - r * 0.35, r * 0.3, fill=WHITE, opacity=0.85)


def sprite_panel_frame():
    s = Svg(900, 1200)
    big_panel(s, 22, 18, 856, 1148, 40, "#8C74F0", "#4B33A8", "#30257A", "#1C1550")
    return s


def sprite_window_frame():
    s = Svg(860, 700)
    big_panel(s, 22, 18, 816, 648, 40, "#C7B8FF", "#6E58D6", "#5E4CC8", "#3E2F99", gloss=0.18)
    return s


def sprite_card_bg():
    s = Svg(300, 300)
    x, y, w, h, r = 18, 14, 264, 260, 30
    d = rrect_d(x, y, w, h, r)
    soft_shadow(s, d, 0, 9, opacity=0.5)
    s.rect(x - 7, y - 7, w + 14, h + 14, r + 7, fill=INK)
    s.rect(x, y, w, h, r, fill=s.vgrad(y, y + h, [(0, "#A592FF"), (1, "#5A43C0")]))
    s.rect(x + 10, y + 10, w - 20, h - 20, r - 8, fill=INK, opacity=0.6)
    s.rect(x + 12, y + 12, w - 24, h - 24, r - 10, fill=s.rad(x + w / 2, y + h * 0.42, h * 0.7,
                                                              [(0, "#4C3BAE"), (1, "#211A5C")]))
    gloss_band(s, x + 20, y + 18, w - 40, 64, 22, strong=0.2, weak=0.0)
    s.rect(x + r, y + 3, w - 2 * r, 5, 2.5, fill=WHITE, opacity=0.35)
    return s


def sprite_panel_header():
    s = Svg(800, 160)
    ink = INK
    # tails behind the banner ends, with a V notch
    left_tail = [(14, 52), (128, 52), (128, 136), (14, 136), (44, 94)]
    right_tail = [(800 - x, y) for x, y in left_tail]
    body = rrect_d(92, 18, 616, 104, 18)
    for t in (left_tail, right_tail):
        s.poly([(x, y + 8) for x, y in t], fill="#05030F", opacity=0.4, stroke="#05030F", stroke_width=14,
               stroke_linejoin="round", stroke_opacity=0.4)
    soft_shadow(s, body, 0, 10, opacity=0.45)
    for t in (left_tail, right_tail):
        s.poly(t, fill=ink, stroke=ink, stroke_width=14, stroke_linejoin="round")
        s.poly(t, fill=s.vgrad(52, 136, [(0, "#1F6FD0"), (1, "#164C9C")]))
        s.poly([(x, y) for x, y in t if y < 60] + [(x, 64) for x, y in reversed(t) if y < 60],
               fill=WHITE, opacity=0.15)
    # folds linking tails to the banner
    for fold in ([(92, 112), (128, 112), (128, 136)], [(708, 112), (672, 112), (672, 136)]):
        s.poly(fold, fill="#0D2C66", stroke=ink, stroke_width=6, stroke_linejoin="round")
    s.rect(85, 11, 630, 118, 24, fill=ink)
    s.rect(92, 18, 616, 104, 18, fill=s.vgrad(18, 122, [(0, "#9BE6FF"), (0.4, "#3AAAF6"), (1, "#1E6CCC")]))
    # gold trim along both edges
    s.rect(92, 18, 616, 12, 6, fill=s.vgrad(18, 30, [(0, "#FFF094"), (1, "#F2A000")]))
    s.rect(92, 108, 616, 14, 7, fill=s.vgrad(108, 122, [(0, "#FFD84A"), (1, "#C06400")]))
    s.rect(100, 30, 600, 3, fill=ink, opacity=0.35)
    s.rect(100, 106, 600, 2, fill=ink, opacity=0.35)
    gloss_band(s, 108, 34, 584, 26, 13, strong=0.45, weak=0.05)
    for cx in (116, 684):
        stud(s, cx, 70, 7)
    return s


def sprite_side_menu_bg():
    s = Svg(520, 1400)
    r = 60

    def sheet(x0, top, bottom, rr):
        return "M520 %sH%sA%s %s 0 0 0 %s %sV%sA%s %s 0 0 0 %s %sH520Z" % (
            num(top), num(x0 + rr), num(rr), num(rr), num(x0), num(top + rr), num(bottom - rr),
            num(rr), num(rr), num(x0 + rr), num(bottom))

    s.path(sheet(2, 10, 1396, r + 10), fill="#05030F", opacity=0.35)
    s.path(sheet(10, 14, 1390, r + 6), fill=INK)
    s.path(sheet(16, 20, 1384, r), fill=s.vgrad(20, 1384, [(0, "#6E5AD8"), (1, "#3A2A8E")]))
    s.path(sheet(26, 30, 1374, r - 8), fill=s.lin(26, 0, 520, 0, [(0, "#2A2170"), (1, "#171245")]),
           opacity=0.94)
    s.path(sheet(26, 30, 1374, r - 8), fill="none", stroke=INK, stroke_width=3, opacity=0.6)
    # gold piping along the curved edge
    s.path("M520 40H%sA%s %s 0 0 0 36 %sV%sA%s %s 0 0 0 %s 1364H520" % (
        num(36 + r - 18), num(r - 18), num(r - 18), num(40 + r - 18), num(1364 - r + 18),
        num(r - 18), num(r - 18), num(36 + r - 18)), fill="none", stroke=GOLD, stroke_width=3, opacity=0.55)
    # gloss band on the upper third and a long sheen
    s.path(sheet(40, 44, 480, r - 22), fill=s.vgrad(44, 480, [(0, WHITE, 0.12), (1, WHITE, 0)]))
    s.poly([(300, 30), (420, 30), (150, 1374), (30, 1374)], fill=s.vgrad(30, 1374, [(0, WHITE, 0.06), (1, WHITE, 0)]))
    return s


def sprite_toast_bg():
    s = Svg(900, 160)
    capsule_plate(s, 16, 16, 868, 120, "#FFF094", "#D98200", "#2E2674", "#15103E", rim=7)
    s.rect(40, 30, 820, 34, 17, fill=s.vgrad(30, 64, [(0, WHITE, 0.2), (1, WHITE, 0.02)]))
    for cx in (60, 840):
        sparkle(s, cx, 76, 14, color="#FFE680", glow=True)
    return s


def sprite_dropdown_bg():
    s = Svg(480, 110)
    x, y, w, h, r = 12, 10, 456, 84, 28
    capsule_plate(s, x, y, w, h, "#7A68E0", "#3A2D92", "#2C2478", "#1A1450", rim=5, r=r)
    gloss_band(s, x + 16, y + 9, w - 32, 22, 11, strong=0.25, weak=0.03)
    # arrow socket at the right
    s.rect(370, 10, 3, 84, fill=INK, opacity=0.6)
    s.rect(373, 10, 2, 84, fill="#8C7BEA", opacity=0.4)
    cx, cy = 420, 54
    s.circle(cx, cy + 2, 26, fill="#0E0A2E", opacity=0.8)
    s.circle(cx, cy, 26, fill=s.vgrad(cy - 26, cy + 26, [(0, "#5BC9FF"), (1, "#1E72D4")]))
    s.circle(cx, cy, 26, fill="none", stroke=INK, stroke_width=4)
    s.path("M%s %sL%s %sL%s %s" % (cx - 11, cy - 5, cx, cy + 7, cx + 11, cy - 5), fill="none", stroke=INK,
           stroke_width=16, stroke_linecap="round", stroke_linejoin="round")
    s.path("M%s %sL%s %sL%s %s" % (cx - 11, cy - 5, cx, cy + 7, cx + 11, cy - 5), fill="none", stroke=WHITE,
           stroke_width=7, stroke_linecap="round", stroke_linejoin="round")
    return s


def sprite_dropdown_item():
    s = Svg(480, 100)
    x, y, w, h, r = 10, 8, 460, 84, 24
    s.rect(x, y + 5, w, h, r, fill="#05030F", opacity=0.35)
    s.rect(x - 4, y - 4, w + 8, h + 8, r + 4, fill=INK)
    s.rect(x, y, w, h, r, fill=s.vgrad(y, y + h, [(0, "#4A3BA8"), (1, "#2E2478")]))
    s.rect(x + r, y + 2, w - 2 * r, 4, 2, fill=WHITE, opacity=0.25)
    gloss_band(s, x + 14, y + 8, w - 28, 20, 10, strong=0.14, weak=0.02)
    s.rect(x + 24, y + h - 8, w - 48, 3, 1.5, fill="#8C7BEA", opacity=0.35)
    return s


def sprite_slider_bg():
    s = Svg(600, 40)
    s.rect(2, 6, 596, 32, 16, fill="#05030F", opacity=0.35)
    s.rect(2, 3, 596, 32, 16, fill=INK)
    s.rect(7, 8, 586, 22, 11, fill=s.vgrad(8, 30, [(0, "#0F0B2C"), (1, "#3A3088")]))
    s.rect(14, 9, 572, 7, 3.5, fill="#000000", opacity=0.3)
    s.rect(20, 26, 560, 2, 1, fill="#8C7BEA", opacity=0.4)
    return s


def sprite_slider_fill():
    s = Svg(600, 40)
    s.rect(7, 8, 586, 22, 11, fill=s.vgrad(8, 30, [(0, "#B8F0FF"), (0.45, SKY), (1, "#1E86D8")]))
    s.rect(16, 10, 568, 7, 3.5, fill=WHITE, opacity=0.55)
    s.rect(7, 8, 586, 22, 11, fill="none", stroke="#0E4E8C", stroke_width=2, opacity=0.6)
    return s


def checkbox(on):
    s = Svg(96, 96)
    x, y, w, h, r = 12, 10, 72, 72, 22
    soft_shadow(s, rrect_d(x, y, w, h, r), 0, 6, opacity=0.45, spread=(6, 3))
    s.rect(x - 6, y - 6, w + 12, h + 12, r + 6, fill=INK)
    if on:
        s.rect(x, y, w, h, r, fill=s.vgrad(y, y + h, [(0, "#2A9E2A"), (1, "#1D7422")]))
        s.rect(x, y, w, h - 7, r, fill=s.vgrad(y, y + h - 7, [(0, "#B4F77A"), (0.5, "#4FD03C"), (1, "#2A9E2A")]))
        gloss_band(s, x + 8, y + 5, w - 16, 18, 9, strong=0.55, weak=0.1)
        tick = "M28 48L42 62L68 30"
        s.path(tick, transform="translate(0 4)", fill="none", stroke=INK, stroke_width=26, stroke_linecap="round",
               stroke_linejoin="round", opacity=0.35)
        s.path(tick, fill="none", stroke=INK, stroke_width=26, stroke_linecap="round", stroke_linejoin="round")
        s.path(tick, fill="none", stroke=WHITE, stroke_width=13, stroke_linecap="round", stroke_linejoin="round")
    else:
        s.rect(x, y, w, h, r, fill=s.vgrad(y, y + h, [(0, "#7A68E0"), (1, "#3A2D92")]))
        s.rect(x + 6, y + 6, w - 12, h - 12, r - 6, fill=s.vgrad(y + 6, y + h - 6, [(0, "#0F0B2C"), (1, "#2E2674")]))
        s.rect(x + 10, y + 8, w - 20, 10, 5, fill="#000000", opacity=0.3)
        s.rect(x + r, y + 2, w - 2 * r, 3, 1.5, fill=WHITE, opacity=0.3)
    return s


def sprite_white_panel():
    s = Svg(256, 256)
    s.rect(0, 0, 256, 256, 32, fill=WHITE)
    return s


# Rays, the featured box and the logo ------------------------------------

def sprite_rays():
    s = Svg(1024, 1024)
    c = 512
    n = 16                      # an even count keeps the burst symmetric under a half turn
    white = s.rad(c, c, 512, [(0, WHITE, 0.9), (0.2, WHITE, 0.55), (0.6, WHITE, 0.16), (1, WHITE, 0)])
    gold = s.rad(c, c, 512, [(0, "#FFE680", 0.85), (0.2, "#FFD23A", 0.5), (0.6, GOLD, 0.14), (1, GOLD, 0)])
    step = 360.0 / n
    for i in range(n):
        a = i * step
        half = step * (0.27 if i % 2 == 0 else 0.2)
        p = [(c, c)]
        for k in range(5):
            aa = math.radians(a - half + (2 * half) * k / 4.0)
            p.append((c + 520 * math.cos(aa), c + 520 * math.sin(aa)))
        s.poly(p, fill=white if i % 2 == 0 else gold)
    s.circle(c, c, 300, fill=s.rad(c, c, 300, [(0, "#FFF6C8", 0.8), (0.35, GOLD, 0.3), (1, GOLD, 0)]))
    return s


def sprite_box_featured():
    s = Svg(512, 512)
    ink = "#1E0B3A"
    # halo and ground shadow
    s.circle(256, 250, 250, fill=s.rad(256, 250, 250, [(0, "#FFE680", 0.85), (0.6, "#FFC8F0", 0.5), (0.8, "#C98BFF", 0.22), (1, "#7A3BFF", 0)]))
    s.ellipse(256, 462, 196, 30, fill="#05030F", opacity=0.45)
    s.ellipse(256, 460, 160, 20, fill="#05030F", opacity=0.35)

    # chest body
    body = rrect_d(78, 236, 356, 212, 16)
    s.path(body, fill=ink, stroke=ink, stroke_width=16, stroke_linejoin="round")
    s.path(body, fill=s.vgrad(236, 448, [(0, "#8E4FF2"), (0.6, "#6A2FD0"), (1, "#4A1EA0")]))
    # side shading gives the front some roundness
    s.rect(86, 244, 26, 196, 13, fill=WHITE, opacity=0.1)
    s.rect(398, 244, 28, 196, 14, fill="#1E0B3A", opacity=0.25)
    # planks
    for y in (306, 376):
        s.rect(86, y, 340, 5, 2.5, fill="#3A1680", opacity=0.8)
        s.rect(86, y + 5, 340, 3, 1.5, fill="#B48CFF", opacity=0.35)
    s.rect(92, 424, 328, 12, 6, fill="#2E0E70", opacity=0.5)

    # glowing gap between lid and body
    s.rect(74, 226, 364, 26, 12, fill="#FFF3B0")
    s.ellipse(256, 238, 190, 22, fill=s.rad(256, 238, 190, [(0, WHITE, 1), (1, "#FFE27A", 0)]))

    # lid
    lid = "M70 232V184Q70 104 256 104Q442 104 442 184V232Z"
    s.path(lid, fill=ink, stroke=ink, stroke_width=16, stroke_linejoin="round")
    s.path(lid, fill=s.vgrad(104, 232, [(0, "#B98AFF"), (0.5, "#8446EC"), (1, "#5E28C0")]))
    s.path("M92 176Q96 124 256 122Q416 124 420 176", fill="none", stroke=WHITE, stroke_width=14,
           stroke_linecap="round", opacity=0.22)
    s.rect(70, 196, 372, 5, 2.5, fill="#3A1680", opacity=0.7)

    def gold_fill(y0, y1):
        return s.vgrad(y0, y1, [(0, "#FFF094"), (0.45, GOLD), (1, "#D98200")])

    # gold trims: lid rim and body rim
    s.rect(62, 212, 388, 30, 12, fill=ink)
    s.rect(66, 216, 380, 22, 10, fill=gold_fill(216, 238))
    s.rect(74, 218, 364, 5, 2.5, fill=WHITE, opacity=0.5)
    s.rect(70, 246, 372, 26, 10, fill=ink)
    s.rect(74, 250, 364, 18, 8, fill=gold_fill(250, 268))
    s.rect(80, 251, 352, 4, 2, fill=WHITE, opacity=0.45)

    # vertical bands on lid and body
    def lid_y(x):
        # the lid's top edge: two quadratic curves meeting at the centre
        u = abs(x - 256.0)
        t = math.sqrt(max(0.0, 186.0 - u) / 186.0)
        return 104 + 80 * (1 - t) ** 2

    def band_top(x0, x1, dy):
        return [(x0 + (x1 - x0) * k / 6.0, lid_y(x0 + (x1 - x0) * k / 6.0) + dy) for k in range(7)]

    for bx in (118, 364):
        s.poly(band_top(bx, bx + 30, 0) + [(bx + 30, 214), (bx, 214)], fill=ink)
        s.poly(band_top(bx + 4, bx + 26, 5) + [(bx + 26, 214), (bx + 4, 214)], fill=gold_fill(110, 214))
        s.poly(band_top(bx + 6, bx + 12, 8) + [(bx + 12, 210), (bx + 6, 210)], fill=WHITE, opacity=0.45)
        s.rect(bx, 270, 30, 172, 4, fill=ink)
        s.rect(bx + 4, 270, 22, 168, 4, fill=gold_fill(270, 438))
        s.rect(bx + 6, 272, 6, 160, 3, fill=WHITE, opacity=0.4)
        for sy in (296, 416):
            s.circle(bx + 15, sy, 6, fill="#8A4A00")
            s.circle(bx + 15, sy - 1, 4.5, fill="#FFF3B0")
    # corner brackets
    for cx, sx in ((78, 1), (434, -1)):
        pts_ = [(cx, 396), (cx + sx * 52, 448), (cx, 448)]
        s.poly(pts_, fill=ink, stroke=ink, stroke_width=12, stroke_linejoin="round")
        s.poly([(cx + sx * 4, 408), (cx + sx * 40, 444), (cx + sx * 4, 444)], fill=gold_fill(400, 448))

    s.ellipse(256, 244, 230, 34, fill=s.rad(256, 244, 230, [(0, WHITE, 0.55), (0.5, "#FFE680", 0.25), (1, "#FFE680", 0)]))
    # glowing lock
    s.circle(256, 292, 120, fill=s.rad(256, 292, 120, [(0, "#FFF6C8", 0.9), (0.4, "#FFD23A", 0.45), (1, GOLD, 0)]))
    s.path("M226 262V236Q226 206 256 206Q286 206 286 236V262", fill="none", stroke=ink, stroke_width=30,
           stroke_linecap="round")
    s.path("M226 262V236Q226 206 256 206Q286 206 286 236V262", fill="none", stroke="#E8EEF8", stroke_width=16,
           stroke_linecap="round")
    s.path("M231 240Q232 214 252 212", fill="none", stroke=WHITE, stroke_width=5, stroke_linecap="round")
    s.rect(200, 246, 112, 96, 22, fill=ink)
    s.rect(207, 253, 98, 82, 16, fill=gold_fill(253, 335))
    s.rect(207, 253, 98, 82, 16, fill="none", stroke="#FFF6C4", stroke_width=3, opacity=0.7)
    s.rect(216, 258, 80, 18, 9, fill=WHITE, opacity=0.45)
    s.circle(256, 290, 11, fill=ink)
    s.poly([(249, 292), (263, 292), (267, 318), (245, 318)], fill=ink)
    s.circle(256, 290, 5, fill="#FFE680", opacity=0.9)

    # sparkles
    sparkle(s, 164, 140, 20)
    sparkle(s, 398, 300, 14)
    sparkle(s, 300, 248, 12, color="#FFFBE0")
    sparkle(s, 96, 330, 10)
    sparkle(s, 420, 120, 9)
    return s


def logo_letters():
    """Centre-line strokes of the letters, with per-letter tilt."""
    W = 38.0
    top, mid, base = 52.0, 116.0, 222.0       # cap top, bowl top, baseline (centre lines)
    xr = (base - mid) / 2.0                    # bowl radius (centre line)
    cy = (mid + base) / 2.0
    gap = 7.0

    def bowl(cx):
        return circle_d(cx, cy, xr)

    letters = []
    x = 0.0
    # V
    x0 = x + W / 2
    letters.append(("M%s %sL%s %sL%s %s" % (num(x0), num(top), num(x0 + 70), num(base), num(x0 + 140), num(top)),
                    (x, x0 + 140 + W / 2), -4))
    x = x0 + 140 + W / 2 + gap
    # e: the bar sits a little low so the eye reads clearly
    cx = x + xr + W / 2
    by = cy + 4
    bar_dx = math.sqrt(xr * xr - (by - cy) ** 2)
    e = "M%s %sH%sA%s %s 0 1 0 %s %s" % (
        num(cx - bar_dx), num(by), num(cx + bar_dx), num(xr), num(xr),
        num(cx + xr * math.cos(math.radians(40))), num(cy + xr * math.sin(math.radians(40))))
    letters.append((e, (x, cx + xr + W / 2), 3))
    x = cx + xr + W / 2 + gap
    # x
    x0 = x + W / 2
    xx = "M%s %sL%s %sM%s %sL%s %s" % (num(x0), num(mid), num(x0 + 84), num(base),
                                     num(x0 + 84), num(mid), num(x0), num(base))
    letters.append((xx, (x, x0 + 84 + W / 2), -3))
    x = x0 + 84 + W / 2 + gap
    # a (single storey: bowl and stem)
    cx = x + xr + W / 2
    a = bowl(cx) + "M%s %sV%s" % (num(cx + xr), num(mid), num(base))
    letters.append((a, (x, cx + xr + W / 2), 4))
    x = cx + xr + W / 2 + gap + 16
    # B
    xs = x + W / 2
    bm = (top + base) / 2.0 - 4
    r1 = (bm - top) / 2.0
    r2 = (base - bm) / 2.0
    b = ("M%s %sV%sM%s %sH%sA%s %s 0 0 1 %s %sH%sM%s %sH%sA%s %s 0 0 1 %s %sH%s" % (
        num(xs), num(top), num(base),
        num(xs), num(top), num(xs + 36), num(r1), num(r1), num(xs + 36), num(bm), num(xs),
        num(xs), num(bm), num(xs + 40), num(r2), num(r2), num(xs + 40), num(base), num(xs)))
    letters.append((b, (x, xs + 40 + r2 + W / 2), -3))
    x = xs + 40 + r2 + W / 2 + gap
    # o
    cx = x + xr + W / 2
    letters.append((bowl(cx), (x, cx + xr + W / 2), 3))
    x = cx + xr + W / 2 + gap
    # x
    x0 = x + W / 2
    letters.append(("M%s %sL%s %sM%s %sL%s %s" % (num(x0), num(mid), num(x0 + 84), num(base),
                                                 num(x0 + 84), num(mid), num(x0), num(base)),
                    (x, x0 + 84 + W / 2), -4))
    right = x0 + 84 + W / 2
    return letters, W, (0.0, right), (top - W / 2, base + W / 2)


def sprite_logo():
    s = Svg(900, 300)
    letters, W, (x0, x1), (y0, y1) = logo_letters()
    ink = "#2A0E45"
    pad = 26
    scale = min((900 - 2 * pad) / (x1 - x0), (300 - 2 * pad - 24) / (y1 - y0))
    tx = (900 - (x1 - x0) * scale) / 2 - x0 * scale
    ty = (300 - 24 - (y1 - y0) * scale) / 2 - y0 * scale
    outline = 13.0
    depth = 9.0
    face = s.vgrad(y0, y1, [(0, "#FFF8C0"), (0.3, "#FFDD40"), (0.55, GOLD), (1, "#F08A00")])
    shine = s.vgrad(y0, y1, [(0, WHITE, 0.85), (0.38, WHITE, 0.25), (0.5, WHITE, 0)])

    def each(fn):
        for d, (lx0, lx1), tilt in letters:
            cxl = (lx0 + lx1) / 2.0
            s.open("translate(%s %s) scale(%s) rotate(%s %s %s)" % (
                num(tx), num(ty), num(scale), num(tilt), num(cxl), num((y0 + y1) / 2)))
            fn(d)
            s.close()

    def stroke(d, color, width, dx=0.0, dy=0.0, opacity=None):
        s.path(d, transform=("translate(%s %s)" % (num(dx), num(dy))) if (dx or dy) else None, fill="none",
               stroke=color, stroke_width=width, stroke_linecap="round", stroke_linejoin="round",
               opacity=opacity)

    # violet drop shadow, unified dark outline (covering the extrusion), extrusion, face, shine
    each(lambda d: stroke(d, "#7B2FD6", W + 2 * outline + 6, 6, depth + 12))
    each(lambda d: stroke(d, ink, W + 2 * outline, 0, 0))
    each(lambda d: stroke(d, ink, W + 2 * outline, 0, depth))
    each(lambda d: stroke(d, "#B35A00", W, 0, depth))
    each(lambda d: stroke(d, face, W))
    each(lambda d: stroke(d, shine, W * 0.42, -2, -8))
    sparkle(s, tx + (x0 + 20) * scale, ty + (y0 + 14) * scale, 22)
    sparkle(s, 838, 70, 14)
    return s


# Backgrounds -------------------------------------------------------------

def smooth_d(points):
    """Catmull-Rom curve through the points, as cubic Bezier segments."""
    d = "M%s %s" % (num(points[0][0]), num(points[0][1]))
    for i in range(len(points) - 1):
        p0 = points[max(i - 1, 0)]
        p1, p2 = points[i], points[i + 1]
        p3 = points[min(i + 2, len(points) - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6.0, p1[1] + (p2[1] - p0[1]) / 6.0)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6.0, p2[1] - (p3[1] - p1[1]) / 6.0)
        d += "C%s %s %s %s %s %s" % (num(c1[0]), num(c1[1]), num(c2[0]), num(c2[1]), num(p2[0]), num(p2[1]))
    return d


def hills_d(rng, w, base_y, amp, bottom, step=(520, 760)):
    """Rolling hills: alternating crests and dips joined by a smooth curve."""
    x = -160.0
    peak = rng.random() < 0.5
    points = []
    while True:
        h = amp * (rng.uniform(0.45, 1.0) if peak else rng.uniform(0.0, 0.2))
        points.append((x, base_y - h))
        if x > w + 160:
            break
        x += rng.uniform(*step) * 0.5
        peak = not peak
    d = smooth_d(points)
    return d + "L%s %sL%s %sZ" % (num(points[-1][0]), num(bottom), num(points[0][0]), num(bottom))


def bank_d(rng, w, base_y, rmin, rmax, bottom, jitter=26):
    """A bank of puffy cloud bumps across the whole width."""
    x = -80.0
    y = base_y + rng.uniform(-jitter, jitter)
    d = "M%s %sL%s %s" % (num(x), num(bottom), num(x), num(y))
    while x < w + 80:
        r = rng.uniform(rmin, rmax)
        nx = x + r * rng.uniform(1.3, 1.7)
        ny = base_y + rng.uniform(-jitter, jitter)
        d += "A%s %s 0 0 1 %s %s" % (num(r), num(r), num(nx), num(ny))
        x, y = nx, ny
    return d + "L%s %sZ" % (num(x), num(bottom))


BACKGROUNDS = {
    # name: top, middle, bottom, glow colour, glow centre y, accents, decorations, seed
    "bg_main": ("#141B3D", "#1F1B4E", "#2A1B5C", "#B46CFF", 820, ("#C9B8FF", SKY, "#FF8AD8"), ("beams", "bokeh", "hills"), 11),
    "bg_shop": ("#1A1540", "#2C1750", "#3B1658", "#FFB23A", 700, (GOLD, "#FFD86B", "#FF8AD8"), ("diag", "bokeh", "coins", "hills"), 23),
    "bg_inventory": ("#0F1D40", "#15284F", "#1C2F5E", SKY, 760, (SKY, "#8FE3FF", WHITE), ("bokeh", "clouds", "stars"), 37),
    "bg_settings": ("#131A36", "#1A1D44", "#25214E", "#7C8CFF", 900, (SKY, "#B9C7D6", "#8C7BEA"), ("rings", "bokeh", "hills"), 41),
    "bg_bonuses": ("#1C1440", "#2E1652", "#45185E", "#FF6FD8", 760, (GOLD, "#FF8AD8", SKY), ("beams", "confetti", "bokeh", "clouds"), 53),
    "bg_login": ("#0E1636", "#1A1A4C", "#2A1B5C", "#FF9A5A", 1500, (SKY, WHITE, "#C9B8FF"), ("stars", "moon", "mountains", "bokeh"), 67),
    "bg_info": ("#121B45", "#18235A", "#202B68", "#55CAFC", 620, (SKY, "#8C7BEA", WHITE), ("bokeh", "waves", "stars"), 79),
}


def sprite_background(name):
    top, midc, bottom, glow, gy, accents, decos, seed = BACKGROUNDS[name]
    rng = random.Random(seed)
    W, H = 1080, 1920
    s = Svg(W, H)
    s.rect(0, 0, W, H, fill=s.vgrad(0, H, [(0, top), (0.5, midc), (1, bottom)]))
    s.circle(540, gy, 900, fill=s.rad(540, gy, 900, [(0, glow, 0.3), (0.45, glow, 0.1), (1, glow, 0)]))
    s.circle(540, 0, 700, fill=s.rad(540, 0, 700, [(0, lighten(top, 0.25), 0.35), (1, top, 0)]))

    if "beams" in decos:
        for i, (ang, wid) in enumerate(((-34, 70), (-16, 90), (4, 110), (22, 80), (40, 60))):
            a = math.radians(90 + ang)
            ox, oy = 540, -120
            L = 2100
            ex, ey = ox + L * math.cos(a), oy + L * math.sin(a)
            nx, ny = -math.sin(a), math.cos(a)
            p = [(ox - nx * 8, oy - ny * 8), (ox + nx * 8, oy + ny * 8),
                 (ex + nx * wid * 3, ey + ny * wid * 3), (ex - nx * wid * 3, ey - ny * wid * 3)]
            s.poly(p, fill=s.vgrad(-120, 1500, [(0, WHITE, 0.11), (0.6, WHITE, 0.03), (1, WHITE, 0)]))
    if "diag" in decos:
        for i in range(5):
            x = -300 + i * 330
            p = [(x, 0), (x + 120, 0), (x + 120 + 700, 1920), (x + 700, 1920)]
            s.poly(p, fill=s.vgrad(0, 1920, [(0, WHITE, 0.07), (0.7, WHITE, 0.02), (1, WHITE, 0)]))
    if "rings" in decos:
        for cx, cy, r in ((880, 380, 260), (160, 1180, 340), (900, 1560, 180)):
            s.circle(cx, cy, r, fill="none", stroke=lighten(midc, 0.35), stroke_width=26, opacity=0.08)
            s.circle(cx, cy, r * 0.62, fill="none", stroke=lighten(midc, 0.35), stroke_width=14, opacity=0.06)
    if "stars" in decos:
        for _ in range(70):
            x, y = rng.uniform(20, W - 20), rng.uniform(20, H * 0.62)
            r = rng.choice((2.0, 2.5, 3.0, 3.5, 4.5))
            s.circle(x, y, r, fill=WHITE, opacity=round(rng.uniform(0.25, 0.7), 2))
        for _ in range(7):
            x, y = rng.uniform(60, W - 60), rng.uniform(80, H * 0.55)
            sparkle(s, x, y, rng.uniform(12, 22), opacity=0.55, glow=True)
    if "bokeh" in decos:
        for _ in range(26):
            x, y = rng.uniform(-60, W + 60), rng.uniform(-60, H + 60)
            r = rng.uniform(18, 120)
            col = lighten(rng.choice(accents), 0.4)
            op = rng.uniform(0.06, 0.14) * (0.6 if r > 80 else 1.0)
            # a soft-edged disc with a faintly brighter rim, like an out-of-focus light
            s.circle(x, y, r, fill=s.rad(x, y, r, [(0, col, op * 0.7), (0.82, col, op), (0.92, col, op * 1.25),
                                                   (1, col, 0)]))
    if "coins" in decos:
        for _ in range(9):
            x, y = rng.uniform(60, W - 60), rng.uniform(260, H - 400)
            r = rng.uniform(16, 30)
            s.circle(x, y, r, fill=GOLD, opacity=0.10)
            s.circle(x, y, r * 0.62, fill="none", stroke=GOLD, stroke_width=3, opacity=0.14)
    if "confetti" in decos:
        for _ in range(34):
            x, y = rng.uniform(20, W - 20), rng.uniform(40, H - 300)
            col = rng.choice(accents)
            op = round(rng.uniform(0.12, 0.3), 2)
            if rng.random() < 0.5:
                s.poly(star_points(x, y, rng.uniform(10, 20), 6, 5, rng.uniform(-90, 0)), fill=col, opacity=op)
            else:
                w_, h_ = rng.uniform(10, 22), rng.uniform(6, 10)
                s.rect(x, y, w_, h_, 3, fill=col, opacity=op,
                       transform="rotate(%s %s %s)" % (num(rng.uniform(0, 180)), num(x), num(y)))
    if "clouds" in decos:
        tint = mix(glow, "#8A9BE0", 0.55)
        for base, rr, t in ((1560, (70, 120), 0.16), (1680, (80, 130), 0.24), (1800, (90, 140), 0.33)):
            d = bank_d(rng, W, base, rr[0], rr[1], H + 60)
            col = mix(bottom, tint, t)
            s.path(d, fill=col)
            s.path(d, fill="none", stroke=lighten(col, 0.25), stroke_width=5, opacity=0.5)
    if "moon" in decos:
        mx, my = 800, 430
        s.circle(mx, my, 260, fill=s.rad(mx, my, 260, [(0, "#FFF3D6", 0.3), (0.4, "#FFE9C0", 0.1), (1, "#FFE9C0", 0)]))
        s.circle(mx, my, 86, fill=s.vgrad(my - 86, my + 86, [(0, "#FFF8E6"), (1, "#F2DDB8")]))
        for cx_, cy_, r_ in ((-30, -20, 16), (24, 30, 12), (-10, 42, 8), (36, -34, 7)):
            s.circle(mx + cx_, my + cy_, r_, fill="#E6CFA6", opacity=0.6)
    if "mountains" in decos:
        far = "M0 1480L160 1300L300 1420L470 1200L650 1400L820 1260L1080 1460V1920H0Z"
        near = "M0 1640L200 1460L380 1600L560 1420L760 1620L930 1500L1080 1600V1920H0Z"
        s.rect(0, 1180, W, 740, fill=s.vgrad(1180, 1920, [(0, glow, 0), (0.5, glow, 0.25), (1, glow, 0.05)]))
        s.path(far, fill=mix(bottom, "#4E3A9A", 0.45), stroke=mix(bottom, "#4E3A9A", 0.45), stroke_width=30,
               stroke_linejoin="round")
        s.path("M470 1190L506 1236L490 1232L478 1244L466 1232L452 1242L438 1232Z", fill=WHITE, opacity=0.22,
               stroke=WHITE, stroke_opacity=0.22, stroke_width=8, stroke_linejoin="round")
        s.path(near, fill=darken(bottom, 0.35), stroke=darken(bottom, 0.35), stroke_width=30, stroke_linejoin="round")
    if "hills" in decos:
        tint = lighten(glow, 0.2)
        for base, amp, col in ((1600, 190, mix(bottom, tint, 0.22)), (1720, 140, mix(bottom, tint, 0.1)),
                               (1830, 100, darken(bottom, 0.3))):
            d = hills_d(rng, W, base, amp, H + 60)
            s.path(d, fill=col)
            s.path(d, fill="none", stroke=lighten(col, 0.22), stroke_width=5, opacity=0.55)
    if "waves" in decos:
        for i, (y, t) in enumerate(((1500, 0.16), (1620, 0.1), (1740, -0.2))):
            col = mix(bottom, lighten(glow, 0.3), t) if t > 0 else darken(bottom, -t)
            d = "M0 %s" % num(y)
            for k in range(4):
                x = k * 270
                d += "Q%s %s %s %s" % (num(x + 67), num(y - 50), num(x + 135), num(y))
                d += "T%s %s" % (num(x + 270), num(y))
            d += "V1920H0Z"
            s.path(d, fill=col)
    # gentle vignette keeps the edges calm and text readable
    s.rect(0, 0, W, 260, fill=s.vgrad(0, 260, [(0, "#05030F", 0.35), (1, "#05030F", 0)]))
    return s


# Particles ----------------------------------------------------------------

def sprite_particle_sparkle():
    s = Svg(64, 64)
    s.circle(32, 32, 30, fill=s.rad(32, 32, 30, [(0, WHITE, 0.7), (0.4, WHITE, 0.2), (1, WHITE, 0)]))
    s.path(sparkle_d(32, 32, 29, 0.16), fill=WHITE)
    s.path(sparkle_d(32, 32, 14, 0.2), fill=WHITE, transform="rotate(45 32 32)", opacity=0.8)
    return s


def sprite_particle_star():
    s = Svg(64, 64)
    st = star_points(32, 34, 27, 12)
    s.circle(32, 33, 30, fill=s.rad(32, 33, 30, [(0, WHITE, 0.35), (1, WHITE, 0)]))
    s.poly(st, fill=s.vgrad(6, 60, [(0, WHITE), (1, "#E6EBF5")]), stroke=WHITE, stroke_width=5,
           stroke_linejoin="round")
    return s


def sprite_particle_bubble():
    s = Svg(64, 64)
    s.circle(32, 32, 27, fill=s.rad(36, 38, 30, [(0, WHITE, 0.05), (0.75, WHITE, 0.18), (1, WHITE, 0.45)]))
    s.circle(32, 32, 27, fill="none", stroke=WHITE, stroke_width=3, opacity=0.85)
    s.path(arc_d(32, 32, 19, 200, 260), fill="none", stroke=WHITE, stroke_width=5, stroke_linecap="round")
    s.circle(42, 44, 3.5, fill=WHITE, opacity=0.7)
    return s


def sprite_particle_coin():
    s = Svg(64, 64)
    s.circle(32, 32, 28, fill="#C9D0DC")
    s.circle(32, 31, 26, fill=s.vgrad(6, 58, [(0, WHITE), (1, "#E3E8F0")]))
    s.circle(32, 32, 17, fill="#C9D0DC")
    s.circle(32, 32.5, 15.5, fill=s.vgrad(16, 48, [(0, "#E6EAF2"), (1, WHITE)]))
    s.poly(star_points(32, 33, 11, 5), fill=WHITE, stroke="#D2D8E3", stroke_width=1.5, stroke_linejoin="round")
    s.path(arc_d(32, 31, 21, 200, 250), fill="none", stroke=WHITE, stroke_width=3, stroke_linecap="round")
    return s


def sprite_particle_gem():
    s = Svg(64, 64)
    k = 64 / 128.0

    def P(x, y):
        return (x * k, y * k)
    L, T, R, B, gy, tl, tr, m1, m2 = 12, 22, 116, 114, 50, 40, 88, 50, 78
    for poly_, col in (
        ([P(L, gy), P(tl, T), P(m1, gy)], "#F4F6FA"),
        ([P(tl, T), P(tr, T), P(m2, gy), P(m1, gy)], WHITE),
        ([P(tr, T), P(R, gy), P(m2, gy)], "#D5DBE6"),
        ([P(L, gy), P(m1, gy), P(64, B)], "#E8ECF3"),
        ([P(m1, gy), P(m2, gy), P(64, B)], "#D0D6E2"),
        ([P(m2, gy), P(R, gy), P(64, B)], "#B8C0CF"),
    ):
        s.poly(poly_, fill=col, stroke=col, stroke_width=1, stroke_linejoin="round")
    s.path(sparkle_d(20, 17, 8), fill=WHITE)
    return s


def sprite_particle_dot():
    s = Svg(64, 64)
    s.circle(32, 32, 31, fill=s.rad(32, 32, 31, [(0, WHITE, 1), (0.35, WHITE, 0.85), (0.7, WHITE, 0.25), (1, WHITE, 0)]))
    return s


# ---------------------------------------------------------------------------
# Registry

def registry():
    sprites = {}
    for name in BACKGROUNDS:
        sprites[name] = (lambda n=name: sprite_background(n))
    sprites.update({
        "particle_sparkle": sprite_particle_sparkle,
        "particle_star": sprite_particle_star,
        "particle_bubble": sprite_particle_bubble,
        "particle_coin": sprite_particle_coin,
        "particle_gem": sprite_particle_gem,
        "particle_dot": sprite_particle_dot,
        "icon_coin": sprite_icon_coin,
        "icon_gem": sprite_icon_gem,
    })
    for name, fn in GLYPHS.items():
        sprites[name] = make_glyph_sprite(fn)
    for color in ("green", "blue", "gold", "red", "purple", "grey"):
        sprites["btn_" + color] = make_button(color)
    for color in ("blue", "gold", "red", "green"):
        sprites["btn_round_" + color] = make_round_button(color)
    sprites.update({
        "btn_on": lambda: toggle(True),
        "btn_off": lambda: toggle(False),
        "topbar_bg": sprite_topbar_bg,
        "counter_bg": sprite_counter_bg,
        "nameplate_bg": sprite_nameplate_bg,
        "panel_frame": sprite_panel_frame,
        "panel_header": sprite_panel_header,
        "window_frame": sprite_window_frame,
        "card_bg": sprite_card_bg,
        "side_menu_bg": sprite_side_menu_bg,
        "rays": sprite_rays,
        "box_featured": sprite_box_featured,
        "logo": sprite_logo,
        "toast_bg": sprite_toast_bg,
        "dropdown_bg": sprite_dropdown_bg,
        "dropdown_item": sprite_dropdown_item,
        "slider_bg": sprite_slider_bg,
        "slider_fill": sprite_slider_fill,
        "checkbox_off": lambda: checkbox(False),
        "checkbox_on": lambda: checkbox(True),
        "white_panel": sprite_white_panel,
    })
    return sprites


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "content", "sprites"))
    ap = argparse.ArgumentParser(description="Generate the VexaBox interface sprites as SVG.")
    ap.add_argument("--out", default=default_out, help="output folder (default: content/sprites)")
    ap.add_argument("--only", nargs="*", help="generate only these sprite names")
    args = ap.parse_args(argv)

    sprites = registry()
    names = sorted(sprites)
    if args.only:
        unknown = [n for n in args.only if n not in sprites]
        if unknown:
            print("unknown sprite(s): %s" % ", ".join(unknown), file=sys.stderr)
            return 2
        names = args.only
    os.makedirs(args.out, exist_ok=True)
    for name in names:
        svg = sprites[name]().text()
        with open(os.path.join(args.out, name + ".svg"), "w", encoding="utf-8", newline="\n") as f:
            f.write(svg)
    print("wrote %d sprites to %s" % (len(names), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
