#!/usr/bin/env python3
"""VexaBox skirmer art and catalogue generator.

Every skirmer is built from parts (body shape, head, ears, hair, hat or helmet, eyes, mouth,
accessories, a tool or weapon) chosen by its line in skirmer_roster.py, and drawn three times:

  sk_<name>_portrait   512x512  head and shoulders, transparent background
  sk_<name>_bg         512x512  the tile background, tinted by rarity, with the skirmer's own motif
  sk_<name>_body       512x768  the whole figure standing on a soft shadow, transparent background

It also draws the collection and reveal pieces that go with them (reveal backgrounds by rarity, the
chromatic rarity panel, rating blocks, the lock, power-point and max-level pictures, the tile frame and
the summary tile) and the box icons, and writes content/Skirmers/skirmers.json from the roster.

Same rules as gen_art.py: plain shapes, paths, strokes, opacity, transforms and userSpaceOnUse
gradients only, so SDL_image's built-in rasteriser draws them as intended. Standard library only; the
output is the same on every run.

    python3 tools/art/gen_skirmers.py              # writes content/sprites/ and content/Skirmers/
    python3 tools/art/gen_skirmers.py --only sk_tobbo_body block_on
    python3 tools/art/gen_skirmers.py --out /tmp/x --json /tmp/x/skirmers.json
"""

import argparse
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from gen_art import (INK, WHITE, GOLD, SKY, Svg, arc_d, circle_d, darken, gloss_band, lighten, mix, num,  # noqa: E402
                     rrect_d, smooth_d, soft_shadow, sparkle, sparkle_d, star_points, draw_coin, draw_gem,
                     stud)
import skirmer_roster as roster  # noqa: E402

OUT_W = 7          # outline width of every part of a figure


# ---------------------------------------------------------------------------
# Small drawing helpers


def shade(s, x0, y0, x1, y1, base, light=0.22, dark=0.2):
    """A fill that is lighter on the upper left and darker on the lower right: reads as round."""
    return s.lin(x0, y0, x1, y1, [(0, lighten(base, light)), (0.45, base), (1, darken(base, dark))])


def part(s, d, fill, outline=INK, width=OUT_W, **a):
    s.path(d, fill=fill, stroke=outline, stroke_width=width, stroke_linejoin="round", **a)


def line(s, d, colour, width, outline=INK, ow=OUT_W, opacity=None):
    """A thick stroked line with a dark outline (a stroke over a wider dark stroke)."""
    if outline:
        s.path(d, fill="none", stroke=outline, stroke_width=width + 2 * ow, stroke_linecap="round",
               stroke_linejoin="round", opacity=opacity)
    s.path(d, fill="none", stroke=colour, stroke_width=width, stroke_linecap="round", stroke_linejoin="round",
           opacity=opacity)


def ell_d(cx, cy, rx, ry):
    return "M%s %sA%s %s 0 1 1 %s %sA%s %s 0 1 1 %s %sZ" % (
        num(cx - rx), num(cy), num(rx), num(ry), num(cx + rx), num(cy), num(rx), num(ry), num(cx - rx), num(cy))


def poly_d(points, closed=True):
    d = "M" + "L".join("%s %s" % (num(x), num(y)) for x, y in points)
    return d + ("Z" if closed else "")


def ell_pt(cx, cy, rx, ry, deg):
    a = math.radians(deg)
    return (cx + rx * math.cos(a), cy + ry * math.sin(a))


def is_dark(c):
    r, g, b = (int(c.lstrip("#")[i:i + 2], 16) for i in (0, 2, 4))
    return 0.299 * r + 0.587 * g + 0.114 * b < 90


# ---------------------------------------------------------------------------
# The figure. Body view coordinates: 512 wide, 768 tall, the feet on y = 732.


HX = 256.0          # head centre
HY = 250.0
R = 112.0           # head size


class Figure:
    """Everything about one skirmer's figure that the parts need to agree on."""

    def __init__(self, name, rarity, look):
        self.name = name
        self.rarity = rarity
        self.look = look
        g = look.get
        self.skin = g("skin")
        self.hairc = g("hairc", "#3A2A1A")
        self.wear = g("wear")
        self.trim = g("trim")
        self.eyec = g("eyec", "#3A2A1A")
        self.toolc = g("toolc", "#8A5A2B")
        self.blush = g("blush", "yes") == "yes"
        head = g("head", "round")
        rx, ry = {"round": (R, R), "oval": (R * 0.9, R * 1.05), "wide": (R * 1.14, R * 0.93),
                  "square": (R * 1.0, R * 0.95)}[head]
        self.head, self.rx, self.ry = head, rx, ry
        self.top = HY - ry
        self.chin = HY + ry
        self.eye_y = HY + 0.1 * R
        self.eye_dx = (0.46 if head == "wide" else 0.4) * R
        self.mouth_y = HY + 0.55 * R
        body = g("body", "round")
        self.body = body
        # shoulder half-width, hem half-width, torso top, hem y, hands (left and right, on screen)
        frame = {
            "round": (112, 118, 352, 600),
            "stocky": (140, 118, 350, 592),
            "slim": (92, 84, 356, 592),
            "robe": (96, 168, 356, 708),
            "armored": (138, 112, 350, 592),
        }[body]
        self.sw, self.hw, self.ty, self.hem = frame
        self.shoulder_y = self.ty + 36
        self.lhand = (HX - self.sw - 22, 548 if body != "robe" else 560)
        self.rhand = (HX + self.sw + 30, 520)


def torso_d(f):
    x, ty, sw, hw, hem = HX, f.ty, f.sw, f.hw, f.hem
    if f.body == "round":
        return ell_d(HX, (ty + hem) / 2.0 + 6, 128, (hem - ty) / 2.0 + 6)
    if f.body == "robe":
        return ("M%s %sC%s %s %s %s %s %sQ%s %s %s %sC%s %s %s %s %s %sZ" % (
            num(x - sw), num(ty + 40), num(x - sw), num(ty - 4), num(x + sw), num(ty - 4), num(x + sw), num(ty + 40),
            num(x + hw + 10), num(hem - 40), num(x + hw), num(hem),
            num(x + hw * 0.5), num(hem + 18), num(x - hw * 0.5), num(hem + 18), num(x - hw), num(hem)) +
            "Q%s %s %s %sZ" % (num(x - hw - 10), num(hem - 40), num(x - sw), num(ty + 40)))
    waist = 0.86 if f.body == "slim" else 0.92
    return ("M%s %sQ%s %s %s %sL%s %sQ%s %s %s %sQ%s %s %s %sL%s %sQ%s %s %s %sQ%s %s %s %s" % (
        num(x - sw + 26), num(ty),
        num(x - sw), num(ty), num(x - sw), num(ty + 34),
        num(x - sw * waist), num(hem - 90),
        num(x - hw), num(hem - 40), num(x - hw), num(hem - 8),
        num(x - hw), num(hem + 8), num(x - hw + 20), num(hem + 8),
        num(x + hw - 20), num(hem + 8),
        num(x + hw), num(hem + 8), num(x + hw), num(hem - 8),
        num(x + hw), num(hem - 40), num(x + sw * waist), num(hem - 90)) +
        "L%s %sQ%s %s %s %sZ" % (num(x + sw), num(ty + 34), num(x + sw), num(ty), num(x + sw - 26), num(ty)))


def head_d(f):
    if f.head == "square":
        return rrect_d(HX - f.rx, HY - f.ry, 2 * f.rx, 2 * f.ry, R * 0.42)
    return ell_d(HX, HY, f.rx, f.ry)


# Back layer -----------------------------------------------------------------


def draw_cape(s, f):
    c = f.trim if f.name not in ("Vexlet",) else f.trim
    top = f.ty + 10
    d = "M%s %sC%s %s %s %s %s %sL%s %sQ%s %s %s %sL%s %sC%s %s %s %s %s %sZ" % (
        num(HX - f.sw + 10), num(top),
        num(HX - f.sw - 40), num(top + 160), num(HX - f.sw - 70), num(560), num(HX - f.sw - 86), num(690),
        num(HX - 60), num(712), num(HX), num(700), num(HX + 60), num(712),
        num(HX + f.sw + 86), num(690),
        num(HX + f.sw + 70), num(560), num(HX + f.sw + 40), num(top + 160), num(HX + f.sw - 10), num(top))
    part(s, d, shade(s, HX - f.sw - 90, top, HX + f.sw + 90, 720, darken(c, 0.25), 0.1, 0.35))
    s.path("M%s %sQ%s %s %s %s" % (num(HX - f.sw - 40), num(640), num(HX - f.sw - 20), num(560), num(HX - f.sw + 10),
                                  num(460)), fill="none", stroke=darken(c, 0.5), stroke_width=5, opacity=0.5,
           stroke_linecap="round")
    s.path("M%s %sQ%s %s %s %s" % (num(HX + f.sw + 40), num(640), num(HX + f.sw + 20), num(560), num(HX + f.sw - 10),
                                  num(460)), fill="none", stroke=darken(c, 0.5), stroke_width=5, opacity=0.5,
           stroke_linecap="round")


def draw_wings(s, f):
    c = f.trim
    for side in (-1, 1):
        bx = HX + side * 40
        by = f.ty + 40
        upper = "M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
            num(bx), num(by), num(bx + side * 60), num(by - 190), num(bx + side * 210), num(by - 210),
            num(bx + side * 220), num(by - 120), num(bx + side * 230), num(by - 40), num(bx + side * 140),
            num(by + 30), num(bx), num(by + 20))
        lower = "M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
            num(bx), num(by + 20), num(bx + side * 120), num(by + 30), num(bx + side * 190), num(by + 80),
            num(bx + side * 170), num(by + 150), num(bx + side * 140), num(by + 200), num(bx + side * 40),
            num(by + 160), num(bx), num(by + 40))
        for d in (lower, upper):
            part(s, d, s.lin(bx, by, bx + side * 220, by - 160, [(0, WHITE, 0.95), (0.5, lighten(c, 0.4), 0.85),
                                                                 (1, c, 0.8)]), outline=darken(c, 0.55), width=5)
        s.path("M%s %sQ%s %s %s %s" % (num(bx + side * 10), num(by + 10), num(bx + side * 110), num(by - 70),
                                      num(bx + side * 180), num(by - 150)), fill="none", stroke=WHITE,
               stroke_width=5, opacity=0.7, stroke_linecap="round")


def draw_backpack(s, f):
    part(s, rrect_d(HX - f.sw - 26, f.ty + 40, 2 * f.sw + 52, 190, 46), shade(s, HX - 150, f.ty, HX + 150, f.ty + 240,
                                                                             "#A8743A"))
    s.rect(HX - f.sw - 18, f.ty + 150, 30, 44, 10, fill="#7A4F24", stroke=INK, stroke_width=5)
    s.rect(HX + f.sw - 12, f.ty + 150, 30, 44, 10, fill="#7A4F24", stroke=INK, stroke_width=5)


def draw_tail(s, f):
    """A big bushy tail curling up behind the left side."""
    c = f.skin
    d = ("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
        num(HX - 60), num(640),
        num(HX - 230), num(660), num(HX - 260), num(480), num(HX - 200), num(380),
        num(HX - 150), num(300), num(HX - 60), num(320), num(HX - 90), num(390),
        num(HX - 130), num(450), num(HX - 190), num(470), num(HX - 150), num(560),
        num(HX - 130), num(600), num(HX - 80), num(600), num(HX - 60), num(640)))
    part(s, d, shade(s, HX - 260, 300, HX - 60, 660, c, 0.3, 0.3))
    s.path("M%s %sC%s %s %s %s %s %s" % (num(HX - 120), num(620), num(HX - 220), num(600), num(HX - 230), num(450),
                                        num(HX - 180), num(370)), fill="none", stroke=lighten(c, 0.45), stroke_width=14,
           opacity=0.7, stroke_linecap="round")
    s.path("M%s %sQ%s %s %s %s" % (num(HX - 170), num(330), num(HX - 120), num(310), num(HX - 100), num(360)),
           fill="none", stroke=WHITE, stroke_width=8, opacity=0.5, stroke_linecap="round")


def draw_quiver(s, f):
    """A quiver on the back, over the left shoulder, full of fletched arrows."""
    s.open("rotate(-24 %s %s)" % (num(HX - 90), num(f.ty + 60)))
    x, y = HX - 90, f.ty - 70
    for k, col in ((-18, f.trim), (0, "#F2E6C8"), (18, f.trim)):
        s.path("M%s %sL%s %s" % (num(x + k), num(y + 20), num(x + k), num(y - 40)), stroke=INK, stroke_width=8)
        part(s, poly_d([(x + k, y - 60), (x + k + 12, y - 30), (x + k, y - 20), (x + k - 12, y - 30)]), col, width=4)
    part(s, rrect_d(x - 34, y, 68, 210, 22), shade(s, x - 34, y, x + 34, y + 210, "#8A5A2B", 0.3, 0.3))
    s.rect(x - 34, y + 30, 68, 14, fill="#5A3A22", stroke=INK, stroke_width=4)
    s.close()


def draw_collar(s, f):
    c = f.trim
    d = poly_d([(HX - 110, f.ty + 30), (HX - 150, f.ty - 80), (HX - 60, f.ty - 20), (HX, f.ty - 40),
                (HX + 60, f.ty - 20), (HX + 150, f.ty - 80), (HX + 110, f.ty + 30)])
    part(s, d, shade(s, HX - 150, f.ty - 80, HX + 150, f.ty + 30, darken(f.wear, 0.1)))
    s.path(poly_d([(HX - 100, f.ty + 10), (HX - 128, f.ty - 56), (HX - 64, f.ty - 14)], closed=False), fill="none",
           stroke=c, stroke_width=5, stroke_linejoin="round")
    s.path(poly_d([(HX + 100, f.ty + 10), (HX + 128, f.ty - 56), (HX + 64, f.ty - 14)], closed=False), fill="none",
           stroke=c, stroke_width=5, stroke_linejoin="round")


def hair_back(s, f):
    hair = f.look.get("hair", "none")
    c = f.hairc
    fill = shade(s, HX - 160, f.top - 60, HX + 160, HY + 260, c, 0.18, 0.3)
    if hair == "long":
        d = ("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sQ%s %s %s %sQ%s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ"
             % (num(HX), num(f.top - 14),
                num(HX - f.rx * 1.25), num(f.top - 10), num(HX - f.rx * 1.3), num(HY + 40), num(HX - f.rx * 1.12),
                num(HY + 150),
                num(HX - f.rx * 1.05), num(HY + 210), num(HX - f.rx * 1.25), num(HY + 260), num(HX - f.rx * 0.9),
                num(HY + 280),
                num(HX - 40), num(HY + 230), num(HX), num(HY + 200),
                num(HX + 40), num(HY + 230), num(HX + f.rx * 0.9), num(HY + 280),
                num(HX + f.rx * 1.25), num(HY + 260), num(HX + f.rx * 1.05), num(HY + 210), num(HX + f.rx * 1.12),
                num(HY + 150),
                num(HX + f.rx * 1.3), num(HY + 40), num(HX + f.rx * 1.25), num(f.top - 10), num(HX),
                num(f.top - 14)))
        part(s, d, fill)
        for k in (-0.7, -0.35, 0.35, 0.7):
            s.path("M%s %sQ%s %s %s %s" % (num(HX + k * f.rx * 1.3), num(HY + 40), num(HX + k * f.rx * 1.45),
                                          num(HY + 150), num(HX + k * f.rx * 1.1), num(HY + 240)), fill="none",
                   stroke=darken(c, 0.35), stroke_width=5, opacity=0.55, stroke_linecap="round")
    elif hair in ("bob", "bun"):
        if hair == "bun":
            part(s, ell_d(HX, f.top - 22, 0.52 * R, 0.42 * R), fill)
            s.path(arc_d(HX, f.top - 22, 0.34 * R, 200, 300), fill="none", stroke=lighten(c, 0.4), stroke_width=6,
                   stroke_linecap="round", opacity=0.7)
        part(s, ell_d(HX, HY + 6, f.rx * 1.16, f.ry * 1.08), fill)
    elif hair == "spiky":
        pts = []
        n = 9
        for i in range(n * 2 + 1):
            a = 180 + i * 180.0 / (n * 2)
            rr = 1.42 if i % 2 == 1 else 0.98
            pts.append(ell_pt(HX, HY + 8, f.rx * rr, f.ry * rr, a))
        part(s, poly_d([ell_pt(HX, HY + 8, f.rx * 0.98, f.ry * 0.98, 180)] + pts + [(HX + f.rx * 0.9, HY + 30),
                                                                                     (HX - f.rx * 0.9, HY + 30)]),
             fill)
    elif hair == "quills":
        pts = []
        for i in range(15):
            a = 150 + i * 240.0 / 14
            rr = 1.62 if i % 2 == 1 else 1.0
            pts.append(ell_pt(HX + 6, HY + 4, f.rx * rr, f.ry * rr, a))
        part(s, poly_d(pts), fill)
        for i in range(1, 14, 2):
            a = 150 + i * 240.0 / 14
            p0 = ell_pt(HX + 6, HY + 4, f.rx * 1.05, f.ry * 1.05, a)
            p1 = ell_pt(HX + 6, HY + 4, f.rx * 1.45, f.ry * 1.45, a)
            s.path("M%s %sL%s %s" % (num(p0[0]), num(p0[1]), num(p1[0]), num(p1[1])), stroke=lighten(c, 0.45),
                   stroke_width=5, stroke_linecap="round", opacity=0.7)
    elif hair == "flame":
        flame_crown(s, f, back=True)


def flame_crown(s, f, back):
    c = f.hairc
    rng = random.Random(f.name)
    n = 7 if back else 6
    pts = []
    span = 220 if back else 180
    start = 160 if back else 180
    for i in range(n * 2 + 1):
        a = start + i * span / (n * 2.0)
        if i % 2 == 1:
            rr = (1.75 if back else 1.35) + rng.uniform(-0.12, 0.12)
            a += 6
        else:
            rr = 0.95
        pts.append(ell_pt(HX, HY + (10 if back else -4), f.rx * rr, f.ry * rr, a))
    d = smooth_d(pts) + "Z"
    grad = s.vgrad(f.top - 140, HY + 40, [(0, "#FFF3A0"), (0.35, "#FFC43A"), (0.7, c), (1, darken(c, 0.3))])
    if back:
        part(s, d, grad)
    else:
        # the fringe: a band across the top of the head with flame licks rising from it
        base = [ell_pt(HX, HY - 4, f.rx * 1.02, f.ry * 1.02, 180 + k * 180 / 10.0) for k in range(11)]
        fringe = smooth_d(pts) + "L%s %sQ%s %s %s %sZ" % (
            num(HX + f.rx), num(HY - 0.2 * R), num(HX), num(HY - 0.62 * R), num(HX - f.rx), num(HY - 0.2 * R))
        del base
        part(s, fringe, grad)


def ears(s, f):
    kind = f.look.get("ears", "human")
    if kind == "human":
        for side in (-1, 1):
            cx = HX + side * f.rx * 0.97
            part(s, ell_d(cx, HY + 0.14 * R, 0.2 * R, 0.25 * R), shade(s, cx - 30, HY - 20, cx + 30, HY + 50, f.skin))
            s.path(arc_d(cx, HY + 0.14 * R, 0.1 * R, 200 if side < 0 else -20, 340 if side < 0 else 160), fill="none",
                   stroke=darken(f.skin, 0.3), stroke_width=4, stroke_linecap="round")
    elif kind == "pointy":
        for side in (-1, 1):
            bx = HX + side * f.rx * 0.86
            d = poly_d([(bx, HY - 0.24 * R), (HX + side * (f.rx + 0.62 * R), HY - 0.5 * R), (bx, HY + 0.36 * R)])
            part(s, d, shade(s, bx - 60, HY - 60, bx + 60, HY + 40, f.skin))
            s.path(poly_d([(bx + side * 8, HY - 0.1 * R), (HX + side * (f.rx + 0.4 * R), HY - 0.38 * R),
                           (bx + side * 8, HY + 0.2 * R)]), fill=darken(f.skin, 0.18), opacity=0.8)


def draw_legs(s, f):
    pants = darken(f.trim if f.body == "armored" else f.wear, 0.35)
    if f.body == "robe":
        for side in (-1, 1):
            part(s, ell_d(HX + side * 50, 718, 44, 20), shade(s, HX - 100, 700, HX + 100, 740, "#3A2E4A"))
        return
    top = f.hem - 20
    for side in (-1, 1):
        x = HX + side * (44 if f.body != "slim" else 36)
        part(s, rrect_d(x - 28, top, 56, 712 - top, 24), shade(s, x - 28, top, x + 28, 712, pants, 0.15, 0.25))
    shoe = darken(f.trim, 0.45) if not is_dark(f.trim) else "#3A2E4A"
    for side in (-1, 1):
        x = HX + side * (52 if f.body != "slim" else 44)
        part(s, "M%s 730H%sQ%s 730 %s 716Q%s 690 %s 688H%sQ%s 690 %s 716Q%s 730 %s 730Z" % (
            num(x - 40), num(x + 40), num(x + 48), num(x + 46), num(x + 36), num(x + 8), num(x - 8), num(x - 36),
            num(x - 46), num(x - 48), num(x - 40)), shade(s, x - 48, 688, x + 48, 732, shoe, 0.3, 0.2))
        s.path("M%s 698Q%s 694 %s 700" % (num(x - 22), num(x), num(x + 14)), fill="none", stroke=WHITE,
               stroke_width=4, opacity=0.4, stroke_linecap="round")


def draw_torso(s, f):
    d = torso_d(f)
    part(s, d, shade(s, HX - 150, f.ty, HX + 150, f.hem + 20, f.wear, 0.25, 0.28))
    w = f.wear
    # outfit details: a trim band at the neck and at the hem, and a line down the front
    if f.body == "robe":
        s.path("M%s %sQ%s %s %s %s" % (num(HX - f.hw + 8), num(f.hem - 4), num(HX), num(f.hem + 26), num(HX + f.hw - 8),
                                      num(f.hem - 4)), fill="none", stroke=f.trim, stroke_width=14,
               stroke_linecap="round")
        s.path("M%s %sL%s %s" % (num(HX), num(f.ty + 60), num(HX), num(f.hem + 8)), stroke=f.trim, stroke_width=10,
               stroke_linecap="round")
        for k in range(3):
            s.circle(HX, f.ty + 110 + k * 70, 7, fill=lighten(f.trim, 0.3), stroke=INK, stroke_width=3)
    elif f.body == "armored":
        plate = "M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
            num(HX - 92), num(f.ty + 50), num(HX), num(f.ty + 20), num(HX + 92), num(f.ty + 50),
            num(HX + 96), num(f.ty + 170), num(HX), num(f.ty + 218), num(HX - 96), num(f.ty + 170), num(HX - 92),
            num(f.ty + 50))
        part(s, plate, shade(s, HX - 100, f.ty + 20, HX + 100, f.ty + 220, lighten(w, 0.15), 0.35, 0.3), width=5)
        s.path("M%s %sL%s %s" % (num(HX), num(f.ty + 34), num(HX), num(f.ty + 206)), stroke=darken(w, 0.35),
               stroke_width=5, opacity=0.7)
        s.path(poly_d(star_points(HX, f.ty + 110, 30, 13)), fill=f.trim, stroke=INK, stroke_width=4)
        s.path("M%s %sQ%s %s %s %s" % (num(HX - 70), num(f.ty + 62), num(HX - 40), num(f.ty + 46), num(HX - 12),
                                      num(f.ty + 44)), fill="none", stroke=WHITE, stroke_width=6, opacity=0.55,
               stroke_linecap="round")
    else:
        s.path("M%s %sL%s %s" % (num(HX), num(f.ty + 70), num(HX), num(f.hem)), stroke=darken(w, 0.3),
               stroke_width=5, opacity=0.6)
        s.path("M%s %sQ%s %s %s %s" % (num(HX - f.hw + 12), num(f.hem - 6), num(HX), num(f.hem + 8), num(HX + f.hw - 12),
                                      num(f.hem - 6)), fill="none", stroke=f.trim, stroke_width=10,
               stroke_linecap="round")
    # the neck opening
    s.path("M%s %sQ%s %s %s %s" % (num(HX - 56), num(f.ty + 8), num(HX), num(f.ty + 58), num(HX + 56), num(f.ty + 8)),
           fill=darken(f.skin, 0.1), stroke=INK, stroke_width=5)
    s.path("M%s %sQ%s %s %s %s" % (num(HX - 64), num(f.ty + 6), num(HX), num(f.ty + 66), num(HX + 64), num(f.ty + 6)),
           fill="none", stroke=f.trim, stroke_width=8, stroke_linecap="round")


def arm(s, f, side, hand):
    sx = HX + side * (f.sw - 16)
    sy = f.shoulder_y
    hx, hy = hand
    ex = (sx + hx) / 2.0 + side * 22
    ey = (sy + hy) / 2.0 + 6
    d = "M%s %sQ%s %s %s %s" % (num(sx), num(sy), num(ex), num(ey), num(hx), num(hy - 6))
    sleeve = f.wear if f.body != "armored" else darken(f.wear, 0.1)
    line(s, d, sleeve, 46)
    s.path(d, fill="none", stroke=lighten(sleeve, 0.25), stroke_width=12, stroke_linecap="round", opacity=0.5,
           transform="translate(%s -6)" % num(-side * 8))
    cuff = "M%s %sL%s %s" % (num(hx + (sx - hx) * 0.12), num(hy - 6 + (sy - hy) * 0.12), num(hx + (sx - hx) * 0.2),
                             num(hy - 6 + (sy - hy) * 0.2))
    s.path(cuff, fill="none", stroke=f.trim, stroke_width=50, stroke_linecap="butt", opacity=1)


def hand(s, f, pos, r=25):
    x, y = pos
    part(s, circle_d(x, y, r), shade(s, x - r, y - r, x + r, y + r, f.skin, 0.25, 0.2))
    s.path(arc_d(x, y, r * 0.55, 200, 290), fill="none", stroke=WHITE, stroke_width=4, opacity=0.45,
           stroke_linecap="round")


# Neck-level accessories --------------------------------------------------------


def draw_belt(s, f):
    y = f.hem - 56 if f.body != "round" else f.hem - 80
    half = (f.hw + 8) if f.body != "round" else 118
    part(s, rrect_d(HX - half, y, 2 * half, 30, 10), shade(s, 0, y, 0, y + 30, "#5A3A22", 0.2, 0.2), width=5)
    part(s, rrect_d(HX - 24, y - 5, 48, 40, 8), s.vgrad(y - 5, y + 35, [(0, "#FFF094"), (0.5, GOLD), (1, "#C06400")]),
         width=5)
    s.rect(HX - 10, y + 6, 20, 18, 4, fill="#5A3A22")


def draw_sash(s, f):
    d = poly_d([(HX - f.sw + 20, f.ty + 20), (HX - f.sw + 64, f.ty + 4), (HX + f.hw, f.hem - 30),
                (HX + f.hw - 36, f.hem + 4)])
    part(s, d, shade(s, HX - 100, f.ty, HX + 100, f.hem, f.trim), width=5)


def draw_scarf(s, f):
    c = f.trim if f.name != "Fizzwick" else "#E2463C"
    y = f.ty + 2
    part(s, "M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
        num(HX - 86), num(y - 10), num(HX), num(y + 30), num(HX + 86), num(y - 10),
        num(HX + 96), num(y + 20), num(HX + 80), num(y + 44),
        num(HX), num(y + 76), num(HX - 80), num(y + 44),
        num(HX - 96), num(y + 20), num(HX - 86), num(y - 10)), shade(s, HX - 100, y - 10, HX + 100, y + 76, c))
    tail = "M%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ" % (
        num(HX + 40), num(y + 40), num(HX + 70), num(y + 110), num(HX + 56), num(y + 170),
        num(HX + 96), num(y + 160), num(HX + 110), num(y + 96), num(HX + 76), num(y + 36))
    part(s, tail, shade(s, HX + 40, y + 40, HX + 110, y + 170, c, 0.1, 0.3))
    for k in (0, 1):
        s.path("M%s %sL%s %s" % (num(HX + 58 + k * 14), num(y + 160 - k * 4), num(HX + 62 + k * 14), num(y + 180 - k * 4)),
               stroke=INK, stroke_width=5, stroke_linecap="round")
    s.path("M%s %sQ%s %s %s %s" % (num(HX - 70), num(y + 20), num(HX), num(y + 52), num(HX + 70), num(y + 20)),
           fill="none", stroke=lighten(c, 0.4), stroke_width=5, opacity=0.7, stroke_linecap="round")


def draw_necklace(s, f):
    y = f.ty + 18
    s.path("M%s %sQ%s %s %s %s" % (num(HX - 70), num(y), num(HX), num(y + 96), num(HX + 70), num(y)), fill="none",
           stroke=INK, stroke_width=9)
    s.path("M%s %sQ%s %s %s %s" % (num(HX - 70), num(y), num(HX), num(y + 96), num(HX + 70), num(y)), fill="none",
           stroke=GOLD, stroke_width=4)
    gem_c = f.eyec
    d = poly_d([(HX, y + 50), (HX + 18, y + 66), (HX, y + 92), (HX - 18, y + 66)])
    part(s, d, s.lin(HX - 18, y + 50, HX + 18, y + 92, [(0, lighten(gem_c, 0.6)), (0.5, gem_c), (1, darken(gem_c, 0.3))]),
         width=5)
    s.path(sparkle_d(HX - 6, y + 62, 7), fill=WHITE)


def draw_bowtie(s, f):
    y = f.ty + 20
    c = f.trim
    for side in (-1, 1):
        part(s, poly_d([(HX, y), (HX + side * 46, y - 24), (HX + side * 46, y + 24)]),
             shade(s, HX - 46, y - 24, HX + 46, y + 24, c), width=5)
    part(s, rrect_d(HX - 12, y - 12, 24, 24, 8), darken(c, 0.15), width=5)


def draw_pauldrons(s, f):
    c = f.trim if f.body != "armored" else lighten(f.wear, 0.1)
    metal = c
    for side in (-1, 1):
        cx = HX + side * (f.sw - 14)
        cy = f.shoulder_y - 6
        d = "M%s %sA%s %s 0 0 1 %s %sQ%s %s %s %sZ" % (
            num(cx - 58), num(cy + 22), num(58), num(50), num(cx + 58), num(cy + 22), num(cx), num(cy + 44),
            num(cx - 58), num(cy + 22))
        part(s, d, shade(s, cx - 58, cy - 30, cx + 58, cy + 40, metal, 0.35, 0.3))
        for k in (-1, 0, 1):
            s.circle(cx + k * 28, cy + 16 + abs(k) * 6, 5, fill=lighten(metal, 0.55), stroke=INK, stroke_width=2.5)
        s.path(arc_d(cx, cy + 22, 40, 215, 300), fill="none", stroke=WHITE, stroke_width=6, opacity=0.5,
               stroke_linecap="round")


# Face ------------------------------------------------------------------------


def draw_head(s, f):
    d = head_d(f)
    if f.head == "square":
        fill = shade(s, HX - f.rx, HY - f.ry, HX + f.rx, HY + f.ry, f.skin, 0.3, 0.22)
    else:
        fill = s.rad(HX - 0.32 * R, HY - 0.4 * R, 1.7 * R,
                     [(0, lighten(f.skin, 0.3)), (0.45, f.skin), (1, darken(f.skin, 0.2))])
    part(s, d, fill, width=8)
    if f.head == "square":
        # panel lines and bolts on a built head
        s.path("M%s %sH%s" % (num(HX - f.rx + 24), num(HY + f.ry - 30), num(HX + f.rx - 24)), stroke=darken(f.skin, 0.3),
               stroke_width=4, opacity=0.6)
        for side in (-1, 1):
            stud(s, HX + side * (f.rx + 6), HY + 10, 11)
    s.path(arc_d(HX, HY, f.rx * 0.78, 205, 250), fill="none", stroke=WHITE, stroke_width=10, opacity=0.35,
           stroke_linecap="round")
    if f.blush:
        for side in (-1, 1):
            s.ellipse(HX + side * f.eye_dx * 1.45, f.eye_y + 0.34 * R, 0.17 * R, 0.11 * R, fill="#FF6F91",
                      opacity=0.35)


def eye_white(s, x, y, rx, ry):
    part(s, ell_d(x, y, rx, ry), WHITE, width=5)


def pupil(s, f, x, y, r, look=(3, 2)):
    s.circle(x + look[0], y + look[1], r, fill=f.eyec)
    s.circle(x + look[0], y + look[1], r * 0.55, fill="#120C24")
    s.circle(x + look[0] - r * 0.35, y + look[1] - r * 0.4, r * 0.38, fill=WHITE)


def draw_eyes(s, f):
    kind = f.look.get("eyes", "round")
    y = f.eye_y
    dx = f.eye_dx
    for side in (-1, 1):
        x = HX + side * dx
        if kind == "round":
            eye_white(s, x, y, 0.2 * R, 0.24 * R)
            pupil(s, f, x, y + 2, 0.12 * R)
        elif kind == "star":
            eye_white(s, x, y, 0.21 * R, 0.25 * R)
            s.circle(x + 2, y + 3, 0.15 * R, fill=f.eyec)
            s.circle(x + 2, y + 3, 0.09 * R, fill=darken(f.eyec, 0.5))
            s.path(sparkle_d(x - 4, y - 4, 0.13 * R, 0.22), fill=WHITE)
            s.circle(x + 8, y + 10, 3, fill=WHITE)
        elif kind == "dot":
            s.ellipse(x, y, 0.09 * R, 0.13 * R, fill="#120C24")
            s.circle(x - 3, y - 5, 3.5, fill=WHITE)
        elif kind == "happy":
            s.path(arc_d(x, y + 10, 0.16 * R, 200, 340), fill="none", stroke=INK, stroke_width=9,
                   stroke_linecap="round")
        elif kind == "angry":
            eye_white(s, x, y + 4, 0.19 * R, 0.2 * R)
            pupil(s, f, x - side * 2, y + 8, 0.11 * R, look=(0, 0))
            s.path("M%s %sL%s %s" % (num(x - side * 0.3 * R), num(y - 0.3 * R), num(x + side * 0.24 * R),
                                    num(y - 0.12 * R)), stroke=darken(f.hairc if f.hairc != "#000000" else f.skin, 0.4),
                   stroke_width=14, stroke_linecap="round")
        elif kind == "sleepy":
            eye_white(s, x, y, 0.2 * R, 0.2 * R)
            pupil(s, f, x + 3, y + 6, 0.11 * R, look=(0, 0))
            lid = "M%s %sA%s %s 0 0 1 %s %sZ" % (num(x - 0.2 * R - 2), num(y), num(0.2 * R + 2), num(0.2 * R + 2),
                                                  num(x + 0.2 * R + 2), num(y))
            part(s, lid, darken(f.skin, 0.12), width=5)
        elif kind == "compound":
            part(s, ell_d(x + side * 6, y, 0.27 * R, 0.3 * R),
                 s.rad(x - 10, y - 12, 0.4 * R, [(0, lighten(f.eyec, 0.5)), (0.5, f.eyec), (1, darken(f.eyec, 0.55))]),
                 width=6)
            for k in range(3):
                s.circle(x + side * 6 - 8 + k * 9, y - 10 + (k % 2) * 12, 5, fill=WHITE, opacity=0.35)
            s.ellipse(x + side * 6 - 10, y - 14, 8, 5, fill=WHITE, opacity=0.85)
    if kind == "visor":
        d = rrect_d(HX - dx - 0.34 * R, y - 0.2 * R, 2 * dx + 0.68 * R, 0.42 * R, 0.2 * R)
        part(s, d, "#120C24", width=6)
        s.rect(HX - dx - 0.26 * R, y - 0.12 * R, 2 * dx + 0.52 * R, 0.26 * R, 0.12 * R,
               fill=s.vgrad(y - 0.12 * R, y + 0.14 * R, [(0, lighten(f.eyec, 0.6)), (0.5, f.eyec), (1, darken(f.eyec, 0.2))]))
        for side in (-1, 1):
            s.ellipse(HX + side * dx, y, 0.12 * R, 0.07 * R, fill=WHITE, opacity=0.85)
        s.circle(HX, y, 0.5 * R, fill=s.rad(HX, y, 0.5 * R * 2, [(0, f.eyec, 0.25), (1, f.eyec, 0)]))
    elif kind == "glow":
        for side in (-1, 1):
            x = HX + side * dx
            s.circle(x, y, 0.36 * R, fill=s.rad(x, y, 0.36 * R, [(0, f.eyec, 0.7), (1, f.eyec, 0)]))
            part(s, ell_d(x, y, 0.15 * R, 0.19 * R), "#120C24", width=4)
            s.ellipse(x, y + 2, 0.1 * R, 0.14 * R, fill=f.eyec)
            s.ellipse(x - 2, y - 4, 0.05 * R, 0.06 * R, fill=WHITE)
    elif kind == "mask":
        d = ("M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
            num(HX - f.rx * 1.02), num(y - 0.22 * R), num(HX), num(y - 0.38 * R), num(HX + f.rx * 1.02), num(y - 0.22 * R),
            num(HX + f.rx * 0.95), num(y + 0.3 * R), num(HX + dx), num(y + 0.28 * R),
            num(HX), num(y + 0.1 * R), num(HX - dx), num(y + 0.28 * R),
            num(HX - f.rx * 0.95), num(y + 0.3 * R), num(HX - f.rx * 1.02), num(y - 0.22 * R)))
        part(s, d, shade(s, HX - f.rx, y - 40, HX + f.rx, y + 40, f.wear, 0.3, 0.2), width=6)
        for side in (-1, 1):
            x = HX + side * dx
            eye_white(s, x, y + 2, 0.17 * R, 0.14 * R)
            pupil(s, f, x + side * 2, y + 4, 0.09 * R, look=(0, 0))
        s.path("M%s %sQ%s %s %s %s" % (num(HX - f.rx * 0.9), num(y - 0.2 * R), num(HX - dx), num(y - 0.32 * R),
                                      num(HX - dx * 0.3), num(y - 0.26 * R)), fill="none", stroke=WHITE,
               stroke_width=5, opacity=0.45, stroke_linecap="round")


def draw_mouth(s, f):
    kind = f.look.get("mouth", "smile")
    y = f.mouth_y
    w = 0.3 * R
    if kind == "smile":
        s.path("M%s %sQ%s %s %s %s" % (num(HX - w), num(y - 6), num(HX), num(y + 22), num(HX + w), num(y - 6)),
               fill="none", stroke=INK, stroke_width=8, stroke_linecap="round")
    elif kind in ("grin", "tongue", "open", "tooth"):
        if kind == "open":
            d = ell_d(HX, y + 6, 0.17 * R, 0.2 * R)
        else:
            d = "M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (num(HX - w * 1.1), num(y - 8), num(HX), num(y - 2), num(HX + w * 1.1),
                                                     num(y - 8), num(HX), num(y + 52), num(HX - w * 1.1), num(y - 8))
        part(s, d, "#5A1230", width=6)
        if kind == "grin":
            s.path("M%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ" % (
                num(HX - w * 0.95), num(y - 5), num(HX), num(y + 1), num(HX + w * 0.95), num(y - 5),
                num(HX + w * 0.8), num(y + 8), num(HX), num(y + 13), num(HX - w * 0.8), num(y + 8)), fill=WHITE)
        if kind in ("tongue", "open", "grin"):
            ty = y + (20 if kind != "open" else 16)
            s.ellipse(HX + 4, ty, 0.14 * R, 0.09 * R, fill="#FF6F91")
        if kind == "tongue":
            part(s, "M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (num(HX - 2), num(y + 16), num(HX + 16), num(y + 58), num(HX + 30),
                                                         num(y + 30), num(HX + 26), num(y + 14), num(HX - 2),
                                                         num(y + 16)), "#FF6F91", width=5)
        if kind == "tooth":
            for k in (-1, 1):
                s.rect(HX + k * 10 - (10 if k > 0 else 0) + (0 if k > 0 else -10) + 10, y - 4, 18, 20, 4, fill=WHITE,
                       stroke=INK, stroke_width=3)
    elif kind == "flat":
        s.path("M%s %sQ%s %s %s %s" % (num(HX - w * 0.7), num(y + 4), num(HX), num(y + 8), num(HX + w * 0.7), num(y + 2)),
               fill="none", stroke=INK, stroke_width=8, stroke_linecap="round")
    elif kind == "smirk":
        s.path("M%s %sQ%s %s %s %s" % (num(HX - w * 0.8), num(y + 4), num(HX + 4), num(y + 14), num(HX + w), num(y - 10)),
               fill="none", stroke=INK, stroke_width=8, stroke_linecap="round")
    elif kind == "fang":
        s.path("M%s %sQ%s %s %s %s" % (num(HX - w), num(y - 6), num(HX), num(y + 22), num(HX + w), num(y - 6)),
               fill="none", stroke=INK, stroke_width=8, stroke_linecap="round")
        s.poly([(HX + 10, y + 6), (HX + 24, y + 2), (HX + 18, y + 20)], fill=WHITE, stroke=INK, stroke_width=3)
    elif kind == "stitch":
        s.path("M%s %sQ%s %s %s %s" % (num(HX - w * 1.2), num(y - 4), num(HX), num(y + 12), num(HX + w * 1.2), num(y - 4)),
               fill="none", stroke=INK, stroke_width=7, stroke_linecap="round")
        for k in range(-2, 3):
            x = HX + k * w * 0.45
            yy = y + 8 - abs(k) * 4
            s.path("M%s %sL%s %s" % (num(x), num(yy - 12), num(x), num(yy + 12)), stroke=INK, stroke_width=5,
                   stroke_linecap="round")
    elif kind == "grille":
        part(s, rrect_d(HX - w * 1.2, y - 16, w * 2.4, 40, 14), "#2A2A3A", width=6)
        for k in range(-2, 3):
            s.rect(HX + k * w * 0.42 - 4, y - 8, 8, 24, 3, fill=lighten(f.eyec, 0.2), opacity=0.85)
    elif kind == "beard":
        c = f.hairc
        d = "M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
            num(HX - f.rx * 0.95), num(HY + 0.12 * R),
            num(HX - f.rx * 1.02), num(HY + 0.95 * R), num(HX - 0.5 * R), num(HY + 1.28 * R),
            num(HX - 0.2 * R), num(HY + 1.55 * R), num(HX), num(HY + 1.48 * R),
            num(HX + 0.2 * R), num(HY + 1.55 * R), num(HX + 0.5 * R), num(HY + 1.28 * R),
            num(HX + f.rx * 1.02), num(HY + 0.95 * R), num(HX + f.rx * 0.95), num(HY + 0.12 * R),
            num(HX), num(HY + 0.62 * R), num(HX - f.rx * 0.95), num(HY + 0.12 * R))
        part(s, d, shade(s, HX - f.rx, HY, HX + f.rx, HY + 1.5 * R, c, 0.25, 0.3))
        for side in (-1, 1):
            s.path("M%s %sQ%s %s %s %s" % (num(HX + side * 0.1 * R), num(HY + 0.48 * R), num(HX + side * 0.45 * R),
                                          num(HY + 0.34 * R), num(HX + side * 0.62 * R), num(HY + 0.5 * R)),
                   fill="none", stroke=darken(c, 0.2), stroke_width=18, stroke_linecap="round")
        s.path("M%s %sQ%s %s %s %s" % (num(HX - 0.16 * R), num(y + 10), num(HX), num(y + 20), num(HX + 0.16 * R),
                                      num(y + 10)), fill="none", stroke="#5A1230", stroke_width=8,
               stroke_linecap="round")
        for k in (-0.4, 0, 0.4):
            s.path("M%s %sQ%s %s %s %s" % (num(HX + k * R), num(HY + 0.9 * R), num(HX + k * R + 6), num(HY + 1.1 * R),
                                          num(HX + k * R), num(HY + 1.3 * R)), fill="none", stroke=lighten(c, 0.35),
                   stroke_width=4, opacity=0.7, stroke_linecap="round")
    elif kind == "covered":
        c = f.wear
        d = "M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
            num(HX - f.rx * 0.98), num(HY + 0.28 * R), num(HX), num(HY + 0.18 * R), num(HX + f.rx * 0.98),
            num(HY + 0.28 * R), num(HX + f.rx * 0.9), num(HY + 0.95 * R), num(HX), num(HY + 1.08 * R),
            num(HX - f.rx * 0.9), num(HY + 0.95 * R), num(HX - f.rx * 0.98), num(HY + 0.28 * R))
        part(s, d, shade(s, HX - f.rx, HY, HX + f.rx, HY + R, c, 0.25, 0.25))
        for k in (0.5, 0.72):
            s.path("M%s %sQ%s %s %s %s" % (num(HX - f.rx * 0.85), num(HY + k * R), num(HX), num(HY + (k + 0.08) * R),
                                          num(HX + f.rx * 0.85), num(HY + k * R)), fill="none",
                   stroke=darken(c, 0.3), stroke_width=4, opacity=0.6)


# Hair in front and hats -------------------------------------------------------------


def fringe_d(f, style):
    """The hair over the top of the head down to the brow, in one of three edge styles."""
    rx, ry = f.rx * 1.06, f.ry * 1.06
    brow = HY - 0.3 * R
    d = "M%s %s" % (num(HX - rx), num(HY - 0.02 * R))
    d += "A%s %s 0 0 1 %s %s" % (num(rx), num(ry), num(HX + rx), num(HY - 0.02 * R))
    if style == "zigzag":
        n = 6
        for i in range(n + 1):
            t = i / float(n)
            x = HX + rx * 0.98 - t * rx * 1.96
            yy = brow + (0.12 * R if i % 2 == 0 else -0.12 * R) + abs(t - 0.5) * 0.4 * R
            d += "L%s %s" % (num(x), num(yy))
    elif style == "swoop":
        d += "Q%s %s %s %s" % (num(HX + 0.4 * R), num(brow - 0.1 * R), num(HX - 0.1 * R), num(brow - 0.3 * R))
        d += "Q%s %s %s %s" % (num(HX - 0.6 * R), num(brow + 0.1 * R), num(HX - rx), num(HY + 0.3 * R))
    else:  # scallops
        n = 4
        prev = (HX + rx, HY - 0.02 * R)
        for i in range(n):
            x1 = HX + rx - (i + 1) * (2 * rx / n)
            cx = (prev[0] + x1) / 2.0
            d += "Q%s %s %s %s" % (num(cx), num(brow + 0.28 * R), num(x1), num(brow + (0.06 * R if i < n - 1 else 0.3 * R)))
            prev = (x1, brow)
    return d + "Z"


def hair_front(s, f):
    hair = f.look.get("hair", "none")
    c = f.hairc
    fill = shade(s, HX - f.rx, f.top - 30, HX + f.rx, HY, c, 0.25, 0.25)
    if hair == "tuft":
        d = "M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
            num(HX - 0.25 * R), num(f.top + 12), num(HX - 0.3 * R), num(f.top - 40), num(HX + 0.1 * R),
            num(f.top - 80), num(HX + 0.35 * R), num(f.top - 64), num(HX + 0.05 * R), num(f.top - 50),
            num(HX + 0.05 * R), num(f.top - 10), num(HX + 0.25 * R), num(f.top + 12))
        part(s, d, fill)
    elif hair in ("spiky",):
        part(s, fringe_d(f, "zigzag"), fill)
    elif hair in ("bob", "bun"):
        part(s, fringe_d(f, "scallops"), fill)
    elif hair == "long":
        part(s, fringe_d(f, "swoop"), fill)
    elif hair == "mohawk":
        pts = []
        n = 5
        for i in range(n * 2 + 1):
            t = i / float(n * 2)
            a = 225 + t * 90
            rr = 1.0 if i % 2 == 0 else 1.65
            pts.append(ell_pt(HX, HY + 10, f.rx * 0.55 * rr, f.ry * rr, a))
        part(s, poly_d(pts), s.vgrad(f.top - 100, f.top + 30, [(0, lighten(c, 0.35)), (1, darken(c, 0.2))]))
    elif hair == "flame":
        flame_crown(s, f, back=False)
    elif hair == "leaf":
        for i, (ang, ln) in enumerate(((-38, 0.9), (-12, 1.15), (16, 1.0), (42, 0.8))):
            a = math.radians(ang - 90)
            bx, by = HX + math.sin(math.radians(ang)) * f.rx * 0.45, f.top + 14
            tx, ty = bx + math.cos(a) * R * ln, by + math.sin(a) * R * ln
            nx, ny = -math.sin(a) * 0.3 * R * ln, math.cos(a) * 0.3 * R * ln
            mx, my = (bx + tx) / 2.0, (by + ty) / 2.0
            d = "M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (num(bx), num(by), num(mx + nx), num(my + ny), num(tx), num(ty),
                                                     num(mx - nx), num(my - ny), num(bx), num(by))
            leafc = c if i % 2 == 0 else lighten(c, 0.2)
            part(s, d, shade(s, bx - 40, ty, bx + 40, by, leafc, 0.3, 0.25), width=6)
            s.path("M%s %sL%s %s" % (num(bx), num(by), num(bx + (tx - bx) * 0.8), num(by + (ty - by) * 0.8)),
                   stroke=darken(leafc, 0.35), stroke_width=4, stroke_linecap="round")
    elif hair == "quills":
        part(s, fringe_d(f, "zigzag"), fill)


def draw_hat(s, f):
    hat = f.look.get("hat", "none")
    t = f.top
    if hat == "pot":
        metal = f.toolc
        dome = "M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
            num(HX - f.rx - 8), num(HY - 0.22 * R), num(HX - f.rx - 8), num(t - 70), num(HX - 30), num(t - 70),
            num(HX), num(t - 70), num(HX + 30), num(t - 70), num(HX + f.rx + 8), num(t - 70),
            num(HX + f.rx + 8), num(HY - 0.22 * R))
        part(s, dome, shade(s, HX - f.rx, t - 70, HX + f.rx, HY - 20, metal, 0.4, 0.3))
        for side in (-1, 1):
            s.path("M%s %sQ%s %s %s %s" % (num(HX + side * (f.rx + 4)), num(HY - 0.55 * R), num(HX + side * (f.rx + 48)),
                                          num(HY - 0.5 * R), num(HX + side * (f.rx + 6)), num(HY - 0.3 * R)),
                   fill="none", stroke=INK, stroke_width=20, stroke_linecap="round")
            s.path("M%s %sQ%s %s %s %s" % (num(HX + side * (f.rx + 4)), num(HY - 0.55 * R), num(HX + side * (f.rx + 48)),
                                          num(HY - 0.5 * R), num(HX + side * (f.rx + 6)), num(HY - 0.3 * R)),
                   fill="none", stroke=lighten(metal, 0.2), stroke_width=8, stroke_linecap="round")
        part(s, rrect_d(HX - f.rx - 22, HY - 0.34 * R, 2 * f.rx + 44, 0.26 * R, 0.13 * R),
             shade(s, HX - f.rx, HY - 0.4 * R, HX + f.rx, HY - 0.1 * R, lighten(metal, 0.1), 0.4, 0.3))
        s.path(arc_d(HX, HY - 0.2 * R, f.rx * 0.8, 210, 260), fill="none", stroke=WHITE, stroke_width=12,
               opacity=0.5, stroke_linecap="round", transform="translate(0 -40)")
        s.circle(HX + 40, t - 30, 8, fill=darken(metal, 0.3), opacity=0.6)
        part(s, rrect_d(HX - 20, t - 86, 40, 22, 10), darken(metal, 0.2), width=5)
    elif hat in ("knight",):
        c = f.toolc if f.name == "Brassjaw" else "#8A94A6"
        c = f.skin if f.name == "Brassjaw" else c
        c = darken(f.wear, 0.05) if f.name == "Obsidra" else c
        outer = ell_d(HX, HY + 4, f.rx + 22, f.ry + 24)
        window = rrect_d(HX - f.rx * 0.72, HY - 0.36 * R, f.rx * 1.44, 1.18 * R, 0.34 * R)
        if f.name == "Brassjaw":
            window = rrect_d(HX - f.rx * 0.8, HY - 0.3 * R, f.rx * 1.6, 1.02 * R, 0.3 * R)
        s.path(outer + window, fill=shade(s, HX - f.rx, t, HX + f.rx, HY + f.ry, c, 0.35, 0.3), fill_rule="evenodd",
               stroke=INK, stroke_width=8, stroke_linejoin="round")
        s.path(arc_d(HX, HY, f.rx + 8, 205, 250), fill="none", stroke=WHITE, stroke_width=10, opacity=0.45,
               stroke_linecap="round")
        # crest along the top
        crest = "M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
            num(HX - 14), num(t - 14), num(HX - 30), num(t - 90), num(HX + 40), num(t - 110),
            num(HX + 10), num(t - 60), num(HX + 16), num(t - 14))
        part(s, crest, shade(s, HX - 30, t - 110, HX + 40, t, f.trim, 0.3, 0.3))
        for side in (-1, 1):
            s.circle(HX + side * (f.rx + 6), HY + 0.3 * R, 7, fill=lighten(c, 0.5), stroke=INK, stroke_width=3)
    elif hat == "horned":
        metal = "#8A94A6"
        for side in (-1, 1):
            horn = "M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
                num(HX + side * f.rx * 0.7), num(HY - 0.5 * R),
                num(HX + side * (f.rx + 60)), num(HY - 0.6 * R), num(HX + side * (f.rx + 70)), num(t - 40),
                num(HX + side * (f.rx + 40)), num(t - 90),
                num(HX + side * (f.rx + 30)), num(t - 30), num(HX + side * (f.rx - 10)), num(HY - 0.9 * R),
                num(HX + side * f.rx * 0.6), num(HY - 0.8 * R))
            part(s, horn, shade(s, HX - 200, t - 90, HX + 200, HY, "#F2E6C8", 0.3, 0.3))
        dome = "M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
            num(HX - f.rx - 6), num(HY - 0.18 * R), num(HX - f.rx - 6), num(t - 50), num(HX - 30), num(t - 54),
            num(HX), num(t - 54), num(HX + 30), num(t - 54), num(HX + f.rx + 6), num(t - 50),
            num(HX + f.rx + 6), num(HY - 0.18 * R))
        part(s, dome, shade(s, HX - f.rx, t - 50, HX + f.rx, HY, metal, 0.4, 0.3))
        part(s, rrect_d(HX - f.rx - 14, HY - 0.34 * R, 2 * f.rx + 28, 0.24 * R, 0.1 * R), f.trim, width=6)
        for k in range(-3, 4):
            s.circle(HX + k * f.rx * 0.28, HY - 0.22 * R, 5, fill=lighten(f.trim, 0.5), stroke=INK, stroke_width=2)
        s.path("M%s %sV%s" % (num(HX), num(t - 50), num(HY - 0.34 * R)), stroke=darken(metal, 0.3), stroke_width=6)
        s.path(arc_d(HX, HY - 0.1 * R, f.rx * 0.8, 210, 255), fill="none", stroke=WHITE, stroke_width=10,
               opacity=0.5, stroke_linecap="round", transform="translate(0 -40)")
    elif hat == "hood":
        c = f.wear
        ring = ell_d(HX, HY - 4, f.rx + 34, f.ry + 36) + ell_d(HX, HY + 6, f.rx * 0.9, f.ry * 0.92)
        peak = "M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (num(HX - 40), num(t - 20), num(HX + 10), num(t - 80), num(HX + 60),
                                                    num(t - 96), num(HX + 40), num(t - 40), num(HX + 44), num(t - 16))
        part(s, peak, shade(s, HX - 40, t - 96, HX + 60, t, c, 0.2, 0.3))
        s.path(ring, fill=shade(s, HX - f.rx - 34, t - 40, HX + f.rx + 34, HY + f.ry + 40, c, 0.22, 0.32),
               fill_rule="evenodd", stroke=INK, stroke_width=8, stroke_linejoin="round")
        s.path(ell_d(HX, HY + 6, f.rx * 0.9 + 4, f.ry * 0.92 + 4), fill="none", stroke=f.trim, stroke_width=6,
               opacity=0.9)
    elif hat == "wizard":
        c = f.wear
        brim_y = t + 0.12 * R
        cone = "M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
            num(HX - f.rx * 0.78), num(brim_y),
            num(HX - f.rx * 0.5), num(t - 80), num(HX - 10), num(t - 170), num(HX + f.rx * 0.95), num(t - 190),
            num(HX + 40), num(t - 120), num(HX + f.rx * 0.6), num(t - 60), num(HX + f.rx * 0.8), num(brim_y))
        part(s, ell_d(HX, brim_y, f.rx * 1.45, 0.3 * R), shade(s, HX - 1.5 * R, brim_y - 30, HX + 1.5 * R, brim_y + 30, c,
                                                               0.3, 0.3))
        part(s, cone, shade(s, HX - f.rx, t - 190, HX + f.rx, brim_y, c, 0.3, 0.3))
        band = "M%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ" % (
            num(HX - f.rx * 0.76), num(brim_y - 4), num(HX), num(brim_y + 18), num(HX + f.rx * 0.78), num(brim_y - 4),
            num(HX + f.rx * 0.7), num(brim_y - 34), num(HX), num(brim_y - 14), num(HX - f.rx * 0.7), num(brim_y - 34))
        part(s, band, f.trim, width=5)
        s.path(poly_d(star_points(HX - 14, t - 50, 16, 7)), fill=f.trim, stroke=INK, stroke_width=3)
        s.circle(HX + f.rx * 0.95, t - 190, 12, fill=f.trim, stroke=INK, stroke_width=5)
        s.path(sparkle_d(HX + 30, t - 110, 10), fill=lighten(f.trim, 0.5))
    elif hat == "cap":
        c = f.trim
        dome = "M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
            num(HX - f.rx - 4), num(HY - 0.3 * R), num(HX - f.rx), num(t - 40), num(HX - 30), num(t - 44),
            num(HX), num(t - 44), num(HX + 30), num(t - 44), num(HX + f.rx), num(t - 40),
            num(HX + f.rx + 4), num(HY - 0.3 * R))
        part(s, dome, shade(s, HX - f.rx, t - 44, HX + f.rx, HY, c, 0.35, 0.3))
        visor = "M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (num(HX - f.rx - 4), num(HY - 0.32 * R), num(HX - 20),
                                                     num(HY - 0.05 * R), num(HX - f.rx - 90), num(HY - 0.1 * R),
                                                     num(HX - f.rx - 60), num(HY - 0.45 * R), num(HX - f.rx - 4),
                                                     num(HY - 0.32 * R))
        part(s, visor, darken(c, 0.2))
        s.circle(HX, t - 40, 9, fill=darken(c, 0.25), stroke=INK, stroke_width=4)
        s.path(arc_d(HX, HY - 0.3 * R, f.rx * 0.75, 215, 260), fill="none", stroke=WHITE, stroke_width=9,
               opacity=0.45, stroke_linecap="round", transform="translate(0 -36)")
    elif hat == "crown":
        g = s.vgrad(t - 90, t + 20, [(0, "#FFF6B0"), (0.5, GOLD), (1, "#D07A00")])
        pts = [(HX - f.rx * 0.8, t + 16), (HX - f.rx * 0.9, t - 70), (HX - f.rx * 0.45, t - 26), (HX, t - 96),
               (HX + f.rx * 0.45, t - 26), (HX + f.rx * 0.9, t - 70), (HX + f.rx * 0.8, t + 16)]
        part(s, poly_d(pts), g)
        part(s, rrect_d(HX - f.rx * 0.84, t - 4, f.rx * 1.68, 28, 10), g, width=6)
        for px, py, col in ((HX, t + 10, "#FF3B4E"), (HX - f.rx * 0.5, t + 10, SKY), (HX + f.rx * 0.5, t + 10, SKY)):
            s.circle(px, py, 8, fill=col, stroke=INK, stroke_width=3)
        for px, py in ((HX - f.rx * 0.9, t - 70), (HX, t - 96), (HX + f.rx * 0.9, t - 70)):
            s.circle(px, py, 9, fill="#FFF6B0", stroke=INK, stroke_width=4)
        sparkle(s, HX - f.rx * 0.3, t - 50, 14, glow=False)
    elif hat == "tiara":
        g = s.vgrad(t - 40, t + 30, [(0, "#FFF6B0"), (0.5, GOLD), (1, "#D07A00")])
        d = "M%s %sQ%s %s %s %sL%s %sL%s %sL%s %sQ%s %s %s %s" % (
            num(HX - f.rx * 0.85), num(t + 40), num(HX - f.rx * 0.5), num(t + 4), num(HX - 24), num(t + 2),
            num(HX), num(t - 44), num(HX + 24), num(t + 2), num(HX + f.rx * 0.5), num(t + 4), num(HX + f.rx * 0.85),
            num(t + 40), num(HX + f.rx * 0.85), num(t + 40))
        s.path(d, fill="none", stroke=INK, stroke_width=20, stroke_linejoin="round", stroke_linecap="round")
        s.path(d, fill="none", stroke=g, stroke_width=8, stroke_linejoin="round", stroke_linecap="round")
        gem = poly_d([(HX, t - 20), (HX + 14, t + 2), (HX, t + 22), (HX - 14, t + 2)])
        part(s, gem, s.lin(HX - 14, t - 20, HX + 14, t + 22, [(0, lighten(f.eyec, 0.6)), (1, f.eyec)]), width=5)
        s.path(sparkle_d(HX - 4, t - 2, 7), fill=WHITE)
    elif hat == "bandana":
        c = f.trim
        band = "M%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ" % (
            num(HX - f.rx - 6), num(HY - 0.3 * R), num(HX), num(HY - 0.72 * R), num(HX + f.rx + 6), num(HY - 0.3 * R),
            num(HX + f.rx + 4), num(HY - 0.06 * R), num(HX), num(HY - 0.46 * R), num(HX - f.rx - 4), num(HY - 0.06 * R))
        part(s, band, shade(s, HX - f.rx, HY - 80, HX + f.rx, HY, c, 0.3, 0.25))
        for k, ang in ((0, 20), (1, 50)):
            tail = "M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
                num(HX + f.rx), num(HY - 0.2 * R), num(HX + f.rx + 60), num(HY - 0.3 * R + k * 40),
                num(HX + f.rx + 86), num(HY + 0.1 * R + k * 50), num(HX + f.rx + 40), num(HY + 0.05 * R + k * 20),
                num(HX + f.rx), num(HY - 0.1 * R))
            part(s, tail, shade(s, HX + f.rx, HY - 40, HX + f.rx + 90, HY + 60, c, 0.2, 0.3), width=6)
        part(s, ell_d(HX + f.rx + 2, HY - 0.18 * R, 14, 16), darken(c, 0.15), width=5)
    elif hat == "tophat":
        c = "#2A2238"
        part(s, ell_d(HX, t + 10, f.rx * 1.2, 0.26 * R), shade(s, HX - R, t - 10, HX + R, t + 40, c, 0.3, 0.2))
        part(s, "M%s %sL%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ" % (
            num(HX - f.rx * 0.72), num(t + 8), num(HX - f.rx * 0.78), num(t - 150), num(HX), num(t - 166),
            num(HX + f.rx * 0.78), num(t - 150), num(HX + f.rx * 0.72), num(t + 8), num(HX), num(t + 22),
            num(HX - f.rx * 0.72), num(t + 8)), shade(s, HX - R, t - 166, HX + R, t + 20, c, 0.35, 0.2))
        part(s, "M%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ" % (
            num(HX - f.rx * 0.74), num(t - 20), num(HX), num(t - 6), num(HX + f.rx * 0.74), num(t - 20),
            num(HX + f.rx * 0.75), num(t - 50), num(HX), num(t - 36), num(HX - f.rx * 0.75), num(t - 50)),
             f.trim, width=5)
        s.path("M%s %sL%s %s" % (num(HX - f.rx * 0.55), num(t - 140), num(HX - f.rx * 0.52), num(t - 60)), stroke=WHITE,
               stroke_width=8, opacity=0.3, stroke_linecap="round")
    elif hat == "halo":
        cy = t - 46
        for w_, col, op in ((26, INK, 1), (14, "#FF4FD8", 1), (8, "#3AE8FF", 1), (3, "#FFF6B0", 1)):
            s.ellipse(HX, cy, f.rx * 0.9, 26, fill="none", stroke=col, stroke_width=w_, opacity=op)
        s.ellipse(HX, cy, f.rx * 1.3, 60, fill=s.rad(HX, cy, f.rx * 1.3, [(0, WHITE, 0.4), (1, "#FF4FD8", 0)]))
        sparkle(s, HX + f.rx * 0.8, cy - 14, 16, glow=False)
        sparkle(s, HX - f.rx * 0.7, cy + 14, 11, glow=False)
    elif hat == "antenna":
        for side in (-1, 1):
            x0 = HX + side * f.rx * 0.45
            line(s, "M%s %sL%s %s" % (num(x0), num(t + 6), num(x0 + side * 26), num(t - 70)), "#C9D2E0", 8, ow=5)
            part(s, circle_d(x0 + side * 26, t - 76, 15),
                 s.rad(x0 + side * 22, t - 82, 20, [(0, WHITE), (0.4, f.eyec), (1, darken(f.eyec, 0.3))]), width=5)
    elif hat == "animal":
        for side in (-1, 1):
            bx = HX + side * f.rx * 0.62
            d = "M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
                num(bx - side * 44), num(t + 34), num(bx - side * 30), num(t - 80), num(bx + side * 34), num(t - 70),
                num(bx + side * 56), num(t + 10), num(bx + side * 30), num(t + 40))
            part(s, d, shade(s, bx - 60, t - 80, bx + 60, t + 40, f.skin, 0.25, 0.25))
            s.path("M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
                num(bx - side * 22), num(t + 24), num(bx - side * 12), num(t - 46), num(bx + side * 24), num(t - 42),
                num(bx + side * 36), num(t + 10), num(bx + side * 14), num(t + 30)), fill="#F2A6B8", opacity=0.9)
    elif hat == "feelers":
        for side in (-1, 1):
            x0 = HX + side * f.rx * 0.35
            d = "M%s %sC%s %s %s %s %s %s" % (num(x0), num(t + 10), num(x0 + side * 10), num(t - 80), num(x0 + side * 90),
                                            num(t - 90), num(x0 + side * 120), num(t - 40))
            line(s, d, f.skin, 8, ow=5)
            part(s, circle_d(x0 + side * 120, t - 40, 12), f.eyec, width=5)


def draw_goggles(s, f):
    y = HY - 0.52 * R if f.look.get("hat") != "cap" else HY - 0.2 * R
    if f.look.get("hat") == "cap":
        y = f.top - 4
    s.path("M%s %sQ%s %s %s %s" % (num(HX - f.rx - 2), num(y + 14), num(HX), num(y - 16), num(HX + f.rx + 2), num(y + 14)),
           fill="none", stroke=INK, stroke_width=22, stroke_linecap="round")
    s.path("M%s %sQ%s %s %s %s" % (num(HX - f.rx - 2), num(y + 14), num(HX), num(y - 16), num(HX + f.rx + 2), num(y + 14)),
           fill="none", stroke="#5A3A22", stroke_width=10, stroke_linecap="round")
    for side in (-1, 1):
        x = HX + side * 0.4 * R
        part(s, circle_d(x, y, 0.24 * R), "#C9D2E0", width=6)
        s.circle(x, y, 0.17 * R, fill=s.rad(x - 6, y - 6, 0.24 * R, [(0, "#E8FBFF"), (0.5, SKY), (1, "#1E72D4")]))
        s.ellipse(x - 6, y - 7, 6, 4, fill=WHITE, opacity=0.9)


# Tools and weapons ----------------------------------------------------------------


def metal_fill(s, x0, y0, x1, y1, c):
    return s.lin(x0, y0, x1, y1, [(0, lighten(c, 0.55)), (0.4, c), (0.55, darken(c, 0.15)), (1, lighten(c, 0.2))])


def draw_tool(s, f):
    tool = f.look.get("tool", "none")
    hx, hy = f.rhand
    c = f.toolc
    if tool == "pan":
        line(s, "M%s %sL%s %s" % (num(hx - 4), num(hy + 30), num(hx + 20), num(hy - 120)), "#3A2E28", 16)
        cx, cy = hx + 30, hy - 200
        part(s, ell_d(cx, cy, 72, 78), shade(s, cx - 72, cy - 78, cx + 72, cy + 78, c, 0.35, 0.3), width=8)
        s.ellipse(cx, cy, 54, 60, fill="#2A2A34")
        s.ellipse(cx - 14, cy - 20, 20, 12, fill=WHITE, opacity=0.25)
        s.path(arc_d(cx, cy, 64, 200, 250), fill="none", stroke=WHITE, stroke_width=6, opacity=0.6,
               stroke_linecap="round")
    elif tool == "wand":
        line(s, "M%s %sL%s %s" % (num(hx - 10), num(hy + 26), num(hx + 40), num(hy - 130)), c, 12)
        tx, ty = hx + 46, hy - 148
        s.circle(tx, ty, 56, fill=s.rad(tx, ty, 56, [(0, "#FFF6B0", 0.8), (1, GOLD, 0)]))
        part(s, poly_d(star_points(tx, ty, 34, 15)), s.vgrad(ty - 34, ty + 34, [(0, "#FFF6B0"), (1, GOLD)]), width=6)
        for dx, dy, r in ((-40, -30, 10), (36, -46, 8), (40, 30, 7)):
            s.path(sparkle_d(tx + dx, ty + dy, r), fill=WHITE)
    elif tool == "book":
        x, y = hx + 6, hy - 30
        s.open("rotate(-12 %s %s)" % (num(x), num(y)))
        part(s, rrect_d(x - 52, y - 70, 104, 130, 12), shade(s, x - 52, y - 70, x + 52, y + 60, c, 0.3, 0.3))
        s.rect(x - 40, y + 46, 90, 12, 4, fill="#F6E7C1", stroke=INK, stroke_width=4)
        s.rect(x - 30, y - 48, 60, 30, 8, fill=lighten(c, 0.35), stroke=INK, stroke_width=4)
        s.path(sparkle_d(x, y + 12, 16), fill=GOLD, stroke=INK, stroke_width=3)
        s.close()
    elif tool == "daggers":
        for hpos, flip in ((f.lhand, -1), (f.rhand, 1)):
            x, y = hpos
            blade = poly_d([(x - 10, y - 18), (x - 4, y - 120), (x + 8, y - 140), (x + 14, y - 118), (x + 10, y - 18)])
            part(s, blade, metal_fill(s, x - 10, y, x + 14, y, c), width=6)
            part(s, rrect_d(x - 30, y - 28, 62, 16, 8), "#5A3A22", width=5)
            s.path("M%s %sL%s %s" % (num(x + 2), num(y - 30), num(x + 6), num(y - 118)), stroke=WHITE, stroke_width=3,
                   opacity=0.7)
    elif tool == "staff":
        top_y = hy - 330
        line(s, "M%s %sQ%s %s %s %s" % (num(hx + 4), num(hy + 150), num(hx - 8), num(hy - 100), num(hx + 6),
                                       num(top_y + 40)), "#8A5A2B", 16)
        top = f.look.get("top", "crystal")
        tx, ty = hx + 6, top_y
        s.circle(tx, ty, 70, fill=s.rad(tx, ty, 70, [(0, lighten(c, 0.6), 0.85), (1, c, 0)]))
        if top == "leaf":
            for ang in (-50, 0, 50):
                a = math.radians(ang - 90)
                ex, ey = tx + math.cos(a) * 70, ty + 30 + math.sin(a) * 70
                nx, ny = -math.sin(a) * 22, math.cos(a) * 22
                mx, my = (tx + ex) / 2, (ty + 30 + ey) / 2
                part(s, "M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (num(tx), num(ty + 30), num(mx + nx), num(my + ny), num(ex),
                                                             num(ey), num(mx - nx), num(my - ny), num(tx), num(ty + 30)),
                     shade(s, tx - 60, ty - 40, tx + 60, ty + 30, "#5FB84A", 0.3, 0.3), width=6)
            s.circle(tx, ty + 30, 16, fill="#D94F70", stroke=INK, stroke_width=5)
        elif top == "star":
            s.path("M%s %sQ%s %s %s %s" % (num(tx - 40), num(ty + 50), num(tx - 60), num(ty - 10), num(tx - 20),
                                          num(ty - 40)), fill="none", stroke=INK, stroke_width=16, stroke_linecap="round")
            s.path("M%s %sQ%s %s %s %s" % (num(tx - 40), num(ty + 50), num(tx - 60), num(ty - 10), num(tx - 20),
                                          num(ty - 40)), fill="none", stroke=GOLD, stroke_width=6, stroke_linecap="round")
            part(s, poly_d(star_points(tx, ty, 46, 20)), s.vgrad(ty - 46, ty + 46, [(0, "#FFF6B0"), (0.5, GOLD),
                                                                                   (1, "#E08A00")]), width=7)
            s.path(sparkle_d(tx - 10, ty - 10, 12), fill=WHITE)
        else:
            part(s, poly_d([(tx, ty - 62), (tx + 30, ty - 10), (tx + 16, ty + 40), (tx - 16, ty + 40), (tx - 30, ty - 10)]),
                 s.lin(tx - 30, ty - 62, tx + 30, ty + 40, [(0, lighten(c, 0.7)), (0.5, c), (1, darken(c, 0.35))]),
                 width=7)
            s.path("M%s %sL%s %sL%s %s" % (num(tx - 30), num(ty - 10), num(tx), num(ty)  , num(tx + 30), num(ty - 10)),
                   fill="none", stroke=WHITE, stroke_width=3, opacity=0.7)
            s.path("M%s %sL%s %s" % (num(tx), num(ty - 62), num(tx), num(ty + 40)), stroke=WHITE, stroke_width=3,
                   opacity=0.5)
            part(s, rrect_d(tx - 24, ty + 34, 48, 16, 6), GOLD, width=5)
    elif tool == "slingshot":
        x, y = hx + 4, hy - 20
        line(s, "M%s %sL%s %s" % (num(x), num(y + 40), num(x), num(y - 40)), c, 16)
        line(s, "M%s %sQ%s %s %s %s" % (num(x), num(y - 36), num(x - 40), num(y - 60), num(x - 36), num(y - 110)), c, 14)
        line(s, "M%s %sQ%s %s %s %s" % (num(x), num(y - 36), num(x + 40), num(y - 60), num(x + 36), num(y - 110)), c, 14)
        s.path("M%s %sQ%s %s %s %s" % (num(x - 36), num(y - 106), num(x), num(y - 60), num(x + 36), num(y - 106)),
               fill="none", stroke="#E2463C", stroke_width=7)
        part(s, circle_d(x, y - 82, 12), "#8A94A6", width=4)
    elif tool == "umbrella":
        x, y = hx, hy
        cx, cy = x + 14, y - 330
        line(s, "M%s %sL%s %s" % (num(x), num(y + 30), num(cx), num(cy - 60)), "#5A3A22", 10)
        s.path("M%s %sQ%s %s %s %s" % (num(x), num(y + 30), num(x + 4), num(y + 60), num(x + 26), num(y + 50)),
               fill="none", stroke=INK, stroke_width=20, stroke_linecap="round")
        s.path("M%s %sQ%s %s %s %s" % (num(x), num(y + 30), num(x + 4), num(y + 60), num(x + 26), num(y + 50)),
               fill="none", stroke="#5A3A22", stroke_width=8, stroke_linecap="round")
        s.open("rotate(12 %s %s)" % (num(cx), num(cy)))
        r = 140
        d = "M%s %sA%s %s 0 0 1 %s %s" % (num(cx - r), num(cy + 20), num(r), num(r * 0.8), num(cx + r), num(cy + 20))
        n = 4
        for i in range(n):
            x1 = cx + r - (i + 1) * (2 * r / n)
            d += "Q%s %s %s %s" % (num(x1 + r / n), num(cy - 6), num(x1), num(cy + 20))
        part(s, d + "Z", s.vgrad(cy - 110, cy + 20, [(0, lighten(c, 0.35)), (1, darken(c, 0.15))]))
        for i in (0, 2):
            x1 = cx - r + i * (2 * r / n) + r / n
            s.path("M%s %sQ%s %s %s %s" % (num(cx), num(cy - 0.8 * r), num(x1 - 10), num(cy - 50), num(x1), num(cy + 10)),
                   fill="none", stroke=WHITE, stroke_width=16, opacity=0.45)
        s.path("M%s %sQ%s %s %s %s" % (num(cx - r * 0.7), num(cy - 40), num(cx - r * 0.4), num(cy - 86), num(cx),
                                      num(cy - 0.8 * r)), fill="none", stroke=WHITE, stroke_width=6, opacity=0.6,
               stroke_linecap="round")
        s.circle(cx, cy - 0.8 * r, 10, fill=GOLD, stroke=INK, stroke_width=4)
        s.close()
    elif tool in ("sword", "greatsword"):
        big = tool == "greatsword"
        x, y = hx, hy
        length = 300 if big else 260
        half = 26 if big else 9
        blade = poly_d([(x - half, y - 30), (x - half, y - length + 30), (x, y - length - (10 if big else 20)),
                        (x + half, y - length + 30), (x + half, y - 30)])
        if big:
            s.path(blade, fill=s.rad(x, y - length / 2, length * 0.7, [(0, "#FFF6B0", 0.5), (1, GOLD, 0)]),
                   stroke="#FFE680", stroke_width=40, stroke_linejoin="round", opacity=0.35)
        part(s, blade, metal_fill(s, x - half, y, x + half, y, c), width=7)
        s.path("M%s %sL%s %s" % (num(x), num(y - 40), num(x), num(y - length + 10)), stroke=WHITE, stroke_width=4,
               opacity=0.6)
        gw = 62 if big else 44
        part(s, rrect_d(x - gw, y - 42, 2 * gw, 20, 10), s.vgrad(y - 42, y - 22, [(0, "#FFF094"), (1, "#C06400")]), width=6)
        part(s, rrect_d(x - 9, y - 24, 18, 70, 6), "#5A2A1A", width=5)
        part(s, circle_d(x, y + 52, 13), GOLD, width=5)
        if not big:
            s.path("M%s %sQ%s %s %s %s" % (num(x - 40), num(y - 34), num(x - 52), num(y), num(x - 20), num(y + 14)),
                   fill="none", stroke=GOLD, stroke_width=6, stroke_linecap="round")
    elif tool == "hammer":
        x, y = hx, hy
        line(s, "M%s %sL%s %s" % (num(x), num(y + 70), num(x + 6), num(y - 200)), "#8A5A2B", 18)
        hx0, hy0 = x + 6, y - 230
        part(s, rrect_d(hx0 - 82, hy0 - 50, 164, 100, 18), shade(s, hx0 - 82, hy0 - 50, hx0 + 82, hy0 + 50, c, 0.4, 0.3))
        for k in (-1, 1):
            part(s, rrect_d(hx0 + k * 82 - (14 if k > 0 else 0) - (0 if k > 0 else 0) - (0 if k > 0 else 14) + (14 if k > 0 else 0) - 7,
                            hy0 - 58, 14, 116, 6), "#C9A46A", width=5)
        s.path(arc_d(hx0, hy0, 40, 200, 250), fill="none", stroke=WHITE, stroke_width=0, opacity=0)
        s.rect(hx0 - 64, hy0 - 40, 128, 14, 7, fill=WHITE, opacity=0.35)
        s.path(poly_d([(hx0 - 20, hy0 - 8), (hx0 + 4, hy0 - 8), (hx0 - 6, hy0 + 6), (hx0 + 16, hy0 + 6), (hx0 - 14, hy0 + 34),
                       (hx0 - 4, hy0 + 14), (hx0 - 24, hy0 + 14)]), fill=GOLD, stroke=INK, stroke_width=3)
    elif tool == "gauntlet":
        x, y = hx + 6, hy - 4
        s.circle(x, y, 90, fill=s.rad(x, y, 90, [(0, lighten(c, 0.5), 0.6), (1, c, 0)]))
        part(s, rrect_d(x - 52, y - 46, 104, 96, 34), shade(s, x - 52, y - 46, x + 52, y + 50, c, 0.4, 0.3))
        for k in range(4):
            s.path("M%s %sV%s" % (num(x - 36 + k * 24), num(y - 40), num(y - 10)), stroke=darken(c, 0.4),
                   stroke_width=5, stroke_linecap="round")
        part(s, rrect_d(x - 48, y + 30, 96, 30, 10), "#3A8FB8", width=5)
        for bx, by, sc in ((x - 70, y - 70, 1.0), (x + 64, y - 80, 0.8), (x + 70, y + 40, 0.7)):
            bolt = [(bx, by - 30 * sc), (bx - 14 * sc, by + 2 * sc), (bx, by + 2 * sc), (bx - 8 * sc, by + 30 * sc),
                    (bx + 16 * sc, by - 6 * sc), (bx + 2 * sc, by - 6 * sc)]
            part(s, poly_d(bolt), "#FFF45A", width=4)
    elif tool == "bow":
        x, y = hx + 10, hy - 40
        d = "M%s %sQ%s %s %s %s" % (num(x - 20), num(y - 170), num(x + 110), num(y), num(x - 20), num(y + 170))
        line(s, d, c, 14)
        s.path("M%s %sL%s %s" % (num(x - 20), num(y - 170), num(x - 20), num(y + 170)), stroke="#F2E6C8", stroke_width=4)
        for k in (-1, 1):
            part(s, rrect_d(x - 30, y + k * 160 - 10, 20, 20, 6), darken(c, 0.3), width=4)
        ax = x - 20
        s.path("M%s %sL%s %s" % (num(ax - 60), num(y + 6), num(x + 96), num(y + 6)), stroke=INK, stroke_width=12,
               stroke_linecap="round")
        s.path("M%s %sL%s %s" % (num(ax - 60), num(y + 6), num(x + 96), num(y + 6)), stroke="#C9A46A", stroke_width=5,
               stroke_linecap="round")
        part(s, poly_d([(x + 96, y - 8), (x + 128, y + 6), (x + 96, y + 20)]), "#C9D2E0", width=5)
        part(s, poly_d([(ax - 62, y + 6), (ax - 80, y - 12), (ax - 50, y - 6)]), f.trim, width=4)
        part(s, poly_d([(ax - 62, y + 6), (ax - 80, y + 24), (ax - 50, y + 18)]), f.trim, width=4)
    elif tool == "lantern":
        x, y = hx, hy
        s.path("M%s %sL%s %s" % (num(x), num(y), num(x), num(y + 40)), stroke=INK, stroke_width=6)
        ly = y + 100
        s.circle(x, ly, 90, fill=s.rad(x, ly, 90, [(0, f.eyec, 0.55), (1, f.eyec, 0)]))
        part(s, rrect_d(x - 40, ly - 62, 80, 20, 8), c, width=5)
        part(s, rrect_d(x - 34, ly - 44, 68, 90, 18), s.rad(x, ly, 60, [(0, WHITE), (0.4, lighten(f.eyec, 0.4)),
                                                                        (1, f.eyec)]), width=6)
        for k in (-1, 1):
            s.path("M%s %sV%s" % (num(x + k * 14), num(ly - 44), num(ly + 46)), stroke=c, stroke_width=5)
        part(s, rrect_d(x - 40, ly + 44, 80, 20, 8), c, width=5)
        s.path(arc_d(x, ly - 60, 28, 180, 360), fill="none", stroke=INK, stroke_width=6)
    elif tool == "fan":
        x, y = hx, hy - 10
        r = 150
        d = "M%s %s" % (num(x), num(y))
        a0, a1 = -150, -30
        p0 = (x + r * math.cos(math.radians(a0)), y + r * math.sin(math.radians(a0)))
        p1 = (x + r * math.cos(math.radians(a1)), y + r * math.sin(math.radians(a1)))
        d += "L%s %sA%s %s 0 0 1 %s %sZ" % (num(p0[0]), num(p0[1]), num(r), num(r), num(p1[0]), num(p1[1]))
        part(s, d, s.rad(x, y, r, [(0, lighten(c, 0.3)), (0.7, c), (1, darken(c, 0.2))]))
        for k in range(7):
            a = math.radians(a0 + k * (a1 - a0) / 6.0)
            s.path("M%s %sL%s %s" % (num(x), num(y), num(x + r * 0.96 * math.cos(a)), num(y + r * 0.96 * math.sin(a))),
                   stroke=darken(c, 0.4), stroke_width=4, opacity=0.8)
        s.path(arc_d(x, y, r * 0.72, a0 + 4, a1 - 4), fill="none", stroke=GOLD, stroke_width=8)
        s.path(arc_d(x, y, r * 0.72, a0 + 4, a1 - 4), fill="none", stroke="#1FA3A8", stroke_width=3)
        for k in (-1, 1):
            s.path("M%s %sQ%s %s %s %s" % (num(x - 60 + k * 20), num(y - 200 - k * 20), num(x + k * 30), num(y - 230),
                                          num(x + 60 + k * 30), num(y - 200)), fill="none", stroke=WHITE,
                   stroke_width=6, opacity=0.45, stroke_linecap="round")
    elif tool == "tower":
        x, y = f.lhand
        x -= 10
        d = "M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
            num(x - 80), num(y - 170), num(x), num(y - 196), num(x + 80), num(y - 170),
            num(x + 88), num(y + 60), num(x), num(y + 140),
            num(x - 88), num(y + 60), num(x - 80), num(y - 170))
        part(s, d, shade(s, x - 88, y - 196, x + 88, y + 140, c, 0.35, 0.35), width=8)
        inner = "M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
            num(x - 60), num(y - 150), num(x), num(y - 170), num(x + 60), num(y - 150),
            num(x + 66), num(y + 50), num(x), num(y + 112), num(x - 66), num(y + 50), num(x - 60), num(y - 150))
        s.path(inner, fill=darken(c, 0.3), opacity=0.5)
        part(s, "M%s %sL%s %sL%s %sL%s %sZ" % (num(x), num(y - 110), num(x + 40), num(y - 30), num(x), num(y + 60),
                                               num(x - 40), num(y - 30)), f.eyec, width=5)
        s.path("M%s %sQ%s %s %s %s" % (num(x - 60), num(y - 120), num(x - 64), num(y - 20), num(x - 40), num(y + 50)),
               fill="none", stroke=WHITE, stroke_width=8, opacity=0.4, stroke_linecap="round")
        for px, py in ((x - 60, y - 150), (x + 60, y - 150), (x - 62, y + 40), (x + 62, y + 40)):
            stud(s, px, py, 7)
    elif tool == "shield":
        x, y = f.lhand
        x -= 8
        y -= 20
        part(s, circle_d(x, y, 92), shade(s, x - 92, y - 92, x + 92, y + 92, "#8A94A6", 0.4, 0.3), width=8)
        s.circle(x, y, 76, fill=shade(s, x - 76, y - 76, x + 76, y + 76, c, 0.25, 0.3), stroke=INK, stroke_width=4)
        for k in range(-2, 3):
            s.path("M%s %sV%s" % (num(x + k * 30), num(y - 70 + abs(k) * 8), num(y + 70 - abs(k) * 8)),
                   stroke=darken(c, 0.35), stroke_width=4, opacity=0.7)
        part(s, circle_d(x, y, 26), shade(s, x - 26, y - 26, x + 26, y + 26, "#C9D2E0", 0.5, 0.3), width=6)
        s.path(arc_d(x, y, 82, 200, 260), fill="none", stroke=WHITE, stroke_width=6, opacity=0.6,
               stroke_linecap="round")
    elif tool == "harp":
        x, y = hx + 10, hy - 70
        frame = "M%s %sQ%s %s %s %sQ%s %s %s %sL%s %sZ" % (
            num(x - 40), num(y + 80), num(x - 70), num(y - 40), num(x - 10), num(y - 110),
            num(x + 60), num(y - 120), num(x + 50), num(y - 60), num(x - 40), num(y + 80))
        s.path(frame, fill="none", stroke=INK, stroke_width=26, stroke_linejoin="round")
        s.path(frame, fill="none", stroke=c, stroke_width=12, stroke_linejoin="round")
        for k in range(5):
            t = (k + 1) / 6.0
            x0 = x - 40 + (50 + 40) * t
            y0 = y + 80 - (140) * t
            s.path("M%s %sL%s %s" % (num(x0), num(y0), num(x0 - 28 + k * 6), num(y - 100 + k * 6)), stroke=WHITE,
                   stroke_width=3, opacity=0.9)
        s.path(sparkle_d(x + 70, y - 150, 14), fill=WHITE)
        part(s, circle_d(x + 60, y - 120, 12), "#FFF6B0", width=5)
    elif tool == "claws":
        for hpos in (f.lhand, f.rhand):
            x, y = hpos
            for k in (-1, 0, 1):
                d = "M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
                    num(x + k * 14 - 6), num(y - 16), num(x + k * 24 - 10), num(y - 80), num(x + k * 34 + 10),
                    num(y - 124), num(x + k * 18 + 8), num(y - 70), num(x + k * 14 + 6), num(y - 16))
                part(s, d, metal_fill(s, x - 30, y, x + 40, y, c), width=5)
    elif tool == "axe":
        x, y = hx, hy
        line(s, "M%s %sL%s %s" % (num(x - 4), num(y + 90), num(x + 10), num(y - 260)), "#4A3A5A", 16)
        ax, ay = x + 10, y - 220
        for side in (-1, 1):
            d = "M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
                num(ax + side * 10), num(ay - 40), num(ax + side * 70), num(ay - 70), num(ax + side * 110),
                num(ay - 100), num(ax + side * 86), num(ay), num(ax + side * 110), num(ay + 90),
                num(ax + side * 70), num(ay + 50), num(ax + side * 10), num(ay + 30))
            part(s, d, metal_fill(s, ax - 110, ay, ax + 110, ay, c), width=7)
            s.path("M%s %sQ%s %s %s %s" % (num(ax + side * 100), num(ay - 84), num(ax + side * 78), num(ay),
                                          num(ax + side * 100), num(ay + 76)), fill="none", stroke=lighten(f.trim, 0.3),
                   stroke_width=5, opacity=0.9)
        part(s, rrect_d(ax - 16, ay - 50, 32, 90, 10), f.trim, width=5)
    elif tool == "orb":
        x, y = hx + 6, hy - 110
        s.circle(x, y, 96, fill=s.rad(x, y, 96, [(0, lighten(c, 0.4), 0.7), (1, c, 0)]))
        part(s, circle_d(x, y, 54), s.rad(x - 18, y - 20, 80, [(0, WHITE), (0.3, lighten(c, 0.4)), (1, darken(c, 0.4))]),
             width=7)
        s.path(poly_d([(x - 20, y + 6), (x, y - 24), (x + 22, y + 4), (x, y + 30)]), fill="none", stroke=WHITE,
               stroke_width=4, opacity=0.7)
        s.ellipse(x - 18, y - 22, 14, 9, fill=WHITE, opacity=0.9)
        for dx, dy, r in ((-70, -50, 10), (64, -70, 12), (70, 30, 8)):
            s.path(sparkle_d(x + dx, y + dy, r), fill=WHITE)
    elif tool == "cannon":
        x, y = hx - 10, hy + 10
        s.open("rotate(-24 %s %s)" % (num(x), num(y)))
        part(s, rrect_d(x - 30, y - 44, 170, 88, 30), shade(s, x, y - 44, x, y + 44, c, 0.4, 0.3), width=8)
        part(s, rrect_d(x + 120, y - 56, 40, 112, 14), shade(s, x, y - 56, x, y + 56, f.trim, 0.4, 0.3), width=7)
        s.rect(x - 10, y - 32, 120, 14, 7, fill=WHITE, opacity=0.35)
        for k in range(3):
            s.circle(x + 20 + k * 36, y + 20, 7, fill=f.trim, stroke=INK, stroke_width=3)
        s.close()
        rng = random.Random(7)
        for k in range(14):
            a = math.radians(-70 + rng.uniform(-30, 30))
            dist = rng.uniform(150, 260)
            px, py = x + 60 + dist * math.cos(a) * 0.7, y - 80 + dist * math.sin(a)
            col = rng.choice(("#FEC400", "#FF4FB8", "#55CAFC", "#7CFF7A"))
            if k % 2:
                s.poly(star_points(px, py, 12, 5), fill=col, stroke=INK, stroke_width=2.5)
            else:
                s.rect(px, py, 16, 9, 3, fill=col, stroke=INK, stroke_width=2.5,
                       transform="rotate(%s %s %s)" % (num(rng.uniform(0, 180)), num(px), num(py)))
    elif tool == "spear":
        x, y = hx, hy
        line(s, "M%s %sL%s %s" % (num(x - 6), num(y + 170), num(x + 8), num(y - 250)), "#6A3A1A", 14)
        tx, ty = x + 10, y - 290
        s.circle(tx, ty, 80, fill=s.rad(tx, ty, 80, [(0, "#FFF3A0", 0.6), (1, c, 0)]))
        flame = "M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
            num(tx), num(ty - 90), num(tx + 50), num(ty - 20), num(tx + 30), num(ty + 40),
            num(tx + 10), num(ty + 56), num(tx), num(ty + 44), num(tx - 10), num(ty + 56), num(tx - 30), num(ty + 40),
            num(tx - 50), num(ty - 20), num(tx), num(ty - 90))
        part(s, flame, s.vgrad(ty - 90, ty + 56, [(0, "#FFF3A0"), (0.5, "#FFC43A"), (1, c)]), width=7)
        s.path("M%s %sQ%s %s %s %s" % (num(tx), num(ty - 60), num(tx + 16), num(ty - 10), num(tx + 4), num(ty + 30)),
               fill="none", stroke=WHITE, stroke_width=5, opacity=0.7, stroke_linecap="round")
        part(s, rrect_d(tx - 22, ty + 44, 44, 18, 6), GOLD, width=5)
    elif tool == "scythe":
        x, y = hx, hy
        line(s, "M%s %sL%s %s" % (num(x - 10), num(y + 180), num(x + 14), num(y - 270)), "#3A3A5A", 14)
        bx, by = x + 14, y - 262
        blade = "M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
            num(bx), num(by - 10), num(bx + 100), num(by - 70), num(bx + 150), num(by + 50),
            num(bx + 80), num(by - 4), num(bx - 4), num(by + 24))
        s.path(blade, fill=s.rad(bx + 80, by, 150, [(0, f.trim, 0.45), (1, f.trim, 0)]), stroke=f.trim,
               stroke_width=30, opacity=0.25, stroke_linejoin="round")
        part(s, blade, metal_fill(s, bx, by - 70, bx + 150, by + 50, c), width=7)
        s.path("M%s %sQ%s %s %s %s" % (num(bx + 20), num(by - 6), num(bx + 100), num(by - 50), num(bx + 136), num(by + 30)),
               fill="none", stroke=WHITE, stroke_width=4, opacity=0.8)
        part(s, circle_d(bx, by, 14), f.trim, width=5)
    elif tool == "key":
        x, y = hx, hy
        g = s.vgrad(y - 300, y + 120, [(0, "#FFF6B0"), (0.4, GOLD), (1, "#D07A00")])
        line(s, "M%s %sL%s %s" % (num(x), num(y + 110), num(x + 6), num(y - 200)), g, 22)
        for k, ln in ((0, 40), (1, 26)):
            part(s, rrect_d(x - 2 - ln if False else x + 8, y + 70 - k * 34, ln, 20, 6), g, width=6)
        cx, cy = x + 8, y - 250
        s.circle(cx, cy, 90, fill=s.rad(cx, cy, 90, [(0, "#FFF6B0", 0.7), (1, "#FF4FD8", 0)]))
        ring = circle_d(cx, cy, 60) + circle_d(cx, cy, 30, reverse=True)
        s.path(ring, fill=g, fill_rule="evenodd", stroke=INK, stroke_width=8)
        part(s, poly_d([(cx, cy - 26), (cx + 20, cy), (cx, cy + 26), (cx - 20, cy)]),
             s.lin(cx - 20, cy - 26, cx + 20, cy + 26, [(0, "#FF4FD8"), (0.5, "#3AE8FF"), (1, GOLD)]), width=5)
        s.path(sparkle_d(cx - 36, cy - 40, 14), fill=WHITE)


def hands_and_shield_order(f):
    tool = f.look.get("tool")
    return tool in ("shield", "tower")


# ---------------------------------------------------------------------------
# One whole figure, in body-view coordinates


def draw_figure(s, f, ground=True):
    acc = f.look["acc"]
    if ground:
        s.ellipse(HX, 734, 150, 24, fill="#05030F", opacity=0.35)
        s.ellipse(HX, 733, 110, 16, fill="#05030F", opacity=0.3)
    if "wings" in acc:
        draw_wings(s, f)
    if "cape" in acc:
        draw_cape(s, f)
    if "backpack" in acc:
        draw_backpack(s, f)
    if "tail" in acc:
        draw_tail(s, f)
    if "quiver" in acc:
        draw_quiver(s, f)
    hair_back(s, f)
    if f.look.get("hat") == "hood":
        c = f.wear
        part(s, ell_d(HX, HY + 30, f.rx + 44, f.ry + 70), shade(s, HX - 160, HY - 100, HX + 160, HY + 200, c, 0.1, 0.4))
    if "collar" in acc:
        draw_collar(s, f)
    draw_legs(s, f)
    draw_torso(s, f)
    if "sash" in acc:
        draw_sash(s, f)
    if "belt" in acc:
        draw_belt(s, f)
    if "necklace" in acc:
        draw_necklace(s, f)
    tool = f.look.get("tool")
    arm(s, f, -1, f.lhand)
    arm(s, f, 1, f.rhand)
    shield_first = hands_and_shield_order(f)
    if not shield_first:
        draw_tool(s, f)
    if tool != "gauntlet":
        hand(s, f, f.rhand)
    hand(s, f, f.lhand)
    if shield_first:
        draw_tool(s, f)
    if "pauldrons" in acc:
        draw_pauldrons(s, f)
    if "scarf" in acc:
        draw_scarf(s, f)
    if "bowtie" in acc:
        draw_bowtie(s, f)
    ears(s, f)
    hat = f.look.get("hat")
    if hat in ("animal", "feelers", "antenna"):
        draw_hat(s, f)
    draw_head(s, f)
    draw_eyes(s, f)
    draw_mouth(s, f)
    hair_front(s, f)
    if hat not in ("animal", "feelers", "antenna"):
        draw_hat(s, f)
    if "goggles" in acc:
        draw_goggles(s, f)
    # the rarest skirmers glitter
    glitter = {"Mythic": 3, "Legendary": 5, "Chromatic": 7}.get(f.rarity, 0)
    if glitter:
        rng = random.Random("glitter-" + f.name)
        spots = [(70, 160), (440, 120), (90, 420), (450, 470), (60, 600), (420, 640), (250, 60)]
        cols = ("#FFFFFF", "#FFF6C8", "#3AE8FF", "#FF8AD8") if f.rarity == "Chromatic" else ("#FFFFFF", "#FFF6C8")
        for i, (x, y) in enumerate(spots[:glitter]):
            sparkle(s, x + rng.uniform(-14, 14), y + rng.uniform(-14, 14), rng.uniform(12, 20), color=cols[i % len(cols)])


def figure_for(entry):
    name, rarity, kind, stats, look, voice = entry
    return Figure(name, rarity, roster.parse_look(look))


def sprite_body(entry):
    f = figure_for(entry)
    s = Svg(512, 768)
    # a little smaller than the frame, so the widest tools and tallest hats stay on the picture
    s.open("translate(256 734) scale(0.86) translate(-256 -734)")
    draw_figure(s, f)
    s.close()
    return s


def sprite_portrait(entry):
    f = figure_for(entry)
    s = Svg(512, 512)
    hat = f.look.get("hat")
    tall = hat in ("wizard", "tophat", "halo", "crown", "animal", "knight", "antenna") or \
        f.look.get("hair") in ("flame", "mohawk", "leaf")
    # wide headgear and tall tools would reach past the tile's rounded top corners: frame those a little wider
    wide = hat in ("horned", "feelers") or f.look.get("tool") == "umbrella"
    k = 1.3 if wide else (1.38 if tall else 1.45)
    cy = 268 if tall else (246 if wide else 236)
    s.open("translate(%s %s) scale(%s)" % (num(256 - k * HX), num(cy - k * HY), num(k)))
    draw_figure(s, f, ground=False)
    s.close()
    return s


# ---------------------------------------------------------------------------
# Tile backgrounds


def rarity_palette(rarity):
    """(light, base, dark) tints of a rarity's colour for backgrounds."""
    base = roster.RARITY_COLOURS[rarity]
    if rarity == "Chromatic":
        return "#FFE6FA", "#C46CFF", "#3A1A6A"
    if rarity == "Common":
        return "#E8EEF6", "#8C9AAD", "#2E3648"
    return lighten(base, 0.45), base, darken(base, 0.62)


def motif(s, kind, rng, col, size, opacity, corner=40):
    """A pattern over a size x size tile. Nothing is drawn into the rounded corners (there is no clipping)."""
    W = size

    def ok(x, y, e):
        lo, hi = corner + e, W - corner - e
        return not ((x < lo or x > hi) and (y < lo or y > hi))

    def spots(n):
        out = []
        for _ in range(n):
            out.append((rng.uniform(0, W), rng.uniform(0, W)))
        return out

    if kind == "dots":
        for y in range(0, W + 1, 64):
            for x in range(0 if (y // 64) % 2 == 0 else 32, W + 1, 64):
                if ok(x, y, 12):
                    s.circle(x, y, 12, fill=col, opacity=opacity)
    elif kind == "stars":
        for x, y in spots(18):
            r = rng.uniform(14, 28)
            if ok(x, y, r):
                s.poly(star_points(x, y, r, r * 0.45, 5, rng.uniform(-90, -60)), fill=col, opacity=opacity)
    elif kind == "sparkles":
        for x, y in spots(20):
            r = rng.uniform(10, 26)
            if ok(x, y, r):
                s.path(sparkle_d(x, y, r), fill=col, opacity=opacity)
    elif kind == "leaves":
        for x, y in spots(16):
            a = rng.uniform(0, 180)
            if ok(x, y, 26):
                s.path("M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (num(x - 26), num(y), num(x), num(y - 18), num(x + 26), num(y),
                                                            num(x), num(y + 18), num(x - 26), num(y)),
                       fill=col, opacity=opacity, transform="rotate(%s %s %s)" % (num(a), num(x), num(y)))
    elif kind == "rocks":
        for x, y in spots(14):
            r = rng.uniform(14, 34)
            if ok(x, y, r * 1.1):
                pts_ = [(x + r * math.cos(math.radians(a)) * rng.uniform(0.7, 1.1),
                         y + r * math.sin(math.radians(a)) * rng.uniform(0.7, 1.1)) for a in range(0, 360, 60)]
                s.poly(pts_, fill=col, opacity=opacity)
    elif kind == "moons":
        for x, y in spots(12):
            r = rng.uniform(14, 30)
            if ok(x, y, r):
                s.path(circle_d(x, y, r) + circle_d(x + r * 0.45, y - r * 0.3, r * 0.85, reverse=True), fill=col,
                       opacity=opacity, fill_rule="evenodd")
    elif kind == "bolts":
        for x, y in spots(14):
            k = rng.uniform(0.6, 1.1)
            if ok(x, y, 30 * k):
                s.poly([(x, y - 30 * k), (x - 14 * k, y + 2 * k), (x, y + 2 * k), (x - 8 * k, y + 30 * k),
                        (x + 16 * k, y - 6 * k), (x + 2 * k, y - 6 * k)], fill=col, opacity=opacity)
    elif kind == "bubbles":
        for x, y in spots(18):
            r = rng.uniform(8, 30)
            if ok(x, y, r + 3):
                s.circle(x, y, r, fill="none", stroke=col, stroke_width=5, opacity=opacity)
    elif kind == "diamonds":
        for y in range(0, W + 1, 80):
            for x in range(0 if (y // 80) % 2 == 0 else 40, W + 1, 80):
                if ok(x, y, 20):
                    s.poly([(x, y - 20), (x + 14, y), (x, y + 20), (x - 14, y)], fill=col, opacity=opacity)
    elif kind == "waves":
        for y in range(80, W - 60, 70):
            d = "M0 %s" % num(y)
            for k in range(0, W, 80):
                d += "Q%s %s %s %s" % (num(k + 20), num(y - 16), num(k + 40), num(y))
                d += "T%s %s" % (num(k + 80), num(y))
            s.path(d, fill="none", stroke=col, stroke_width=8, opacity=opacity, stroke_linecap="round")
    elif kind == "gears":
        for x, y in spots(9):
            r = rng.uniform(24, 44)
            if not ok(x, y, r):
                continue
            pts_ = []
            for i in range(16):
                rr = r if i % 2 == 0 else r * 0.8
                a = math.radians(i * 22.5)
                pts_.append((x + rr * math.cos(a), y + rr * math.sin(a)))
            s.path(poly_d(pts_) + circle_d(x, y, r * 0.35, reverse=True), fill=col, opacity=opacity, fill_rule="evenodd")
    elif kind == "clouds":
        for x, y in spots(9):
            r = rng.uniform(18, 30)
            if ok(x, y, r * 2):
                for dx, dy, k in ((-r, 6, 0.8), (0, -4, 1.0), (r, 6, 0.8)):
                    s.circle(x + dx, y + dy, r * k, fill=col, opacity=opacity)
    elif kind == "hex":
        for row in range(-1, 9):
            for colm in range(-1, 8):
                x = colm * 78 + (39 if row % 2 else 0)
                y = row * 68
                if ok(x, y, 36):
                    pts_ = [(x + 34 * math.cos(math.radians(a)), y + 34 * math.sin(math.radians(a)))
                            for a in range(30, 390, 60)]
                    s.poly(pts_, fill="none", stroke=col, stroke_width=5, opacity=opacity)
    elif kind == "crystals":
        for x, y in spots(12):
            h = rng.uniform(30, 60)
            if ok(x, y, h):
                s.poly([(x, y - h), (x + h * 0.35, y - h * 0.3), (x + h * 0.25, y + h * 0.4), (x - h * 0.25, y + h * 0.4),
                        (x - h * 0.35, y - h * 0.3)], fill=col, opacity=opacity)
    elif kind == "confetti":
        for x, y in spots(30):
            if ok(x, y, 14):
                s.rect(x, y, rng.uniform(12, 22), rng.uniform(6, 10), 3, fill=col, opacity=opacity,
                       transform="rotate(%s %s %s)" % (num(rng.uniform(0, 180)), num(x), num(y)))
    elif kind == "flames":
        for x, y in spots(11):
            k = rng.uniform(0.7, 1.2)
            if ok(x, y, 40 * k):
                s.path("M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
                    num(x), num(y - 40 * k), num(x + 26 * k), num(y), num(x + 10 * k), num(y + 24 * k),
                    num(x), num(y + 30 * k), num(x - 10 * k), num(y + 24 * k), num(x - 26 * k), num(y), num(x),
                    num(y - 40 * k)), fill=col, opacity=opacity)
    elif kind == "sunrays":
        c = W / 2.0
        for i in range(12):
            a0 = math.radians(i * 30)
            a1 = math.radians(i * 30 + 14)
            L = W * 0.5
            s.poly([(c, c), (c + L * math.cos(a0), c + L * math.sin(a0)), (c + L * math.cos(a1), c + L * math.sin(a1))],
                   fill=col, opacity=opacity)
    elif kind == "aurora":
        for i, y in enumerate((120, 200, 280)):
            d = "M-20 %sC%s %s %s %s %s %s" % (num(y), num(W * 0.3), num(y - 90), num(W * 0.6), num(y + 70), num(W + 20),
                                             num(y - 30))
            s.path(d, fill="none", stroke=("#6AE8D8", "#B86AFF", "#FFFFFF")[i], stroke_width=26, opacity=opacity * 1.6,
                   stroke_linecap="round")
    elif kind == "prism":
        for i, (x, y) in enumerate(spots(22)):
            r = rng.uniform(10, 26)
            if ok(x, y, r):
                s.path(sparkle_d(x, y, r), fill=("#FFFFFF", "#3AE8FF", "#FFF3A0")[i % 3], opacity=min(1.0, opacity * 3))


def sprite_tile_bg(entry):
    name, rarity, kind, stats, look_text, voice = entry
    look = roster.parse_look(look_text)
    light, base, dark = rarity_palette(rarity)
    W = 512
    s = Svg(W, W)
    r = 40
    if rarity == "Chromatic":
        fill = s.lin(0, 0, W, W, [(0, "#FF4FD8"), (0.35, "#8A6BFF"), (0.65, "#3AE8FF"), (1, "#FEC400")])
    else:
        fill = s.rad(W / 2, W * 0.42, W * 0.78, [(0, light), (0.45, base), (1, dark)])
    s.rect(0, 0, W, W, r, fill=fill)
    rng = random.Random("tile-" + name)
    s.open()
    motif(s, look.get("motif", "dots"), rng, WHITE, W, 0.13 if rarity != "Common" else 0.16)
    s.close()
    # a soft spotlight behind the head, and darker lower corners so the name reads
    s.circle(W / 2, W * 0.4, W * 0.42, fill=s.rad(W / 2, W * 0.4, W * 0.42, [(0, WHITE, 0.35), (1, WHITE, 0)]))
    s.rect(0, W * 0.62, W, W * 0.38, r, fill=s.vgrad(W * 0.62, W, [(0, "#05030F", 0), (1, "#05030F", 0.45)]))
    s.rect(3, 3, W - 6, W - 6, r - 3, fill="none", stroke=lighten(base, 0.3), stroke_width=6, opacity=0.6)
    return s


# ---------------------------------------------------------------------------
# Reveal backgrounds, one a rarity


REVEALS = {
    # rarity: name, top, middle, bottom, glow, ray colour, decoration, seed
    "Common": ("reveal_common", "#1C2233", "#39445C", "#232A3C", "#C9D6EA", "#E8EEF6", "slate", 101),
    "Rare": ("reveal_rare", "#0B2418", "#15553A", "#0C2C1C", "#8CFF9E", "#C8FFD0", "forest", 102),
    "SuperRare": ("reveal_superrare", "#07173F", "#0E4C9A", "#061A45", "#6CC8FF", "#C8EEFF", "ocean", 103),
    "Epic": ("reveal_epic", "#170A33", "#4A1F88", "#26104F", "#D89BFF", "#F0D8FF", "dusk", 104),
    "Mythic": ("reveal_mythic", "#2A0608", "#8A1A1A", "#3A0A0A", "#FF9A5A", "#FFD0A0", "ember", 105),
    "Legendary": ("reveal_legendary", "#3A2000", "#C07A00", "#4A2600", "#FFF3A0", "#FFF6C8", "sunburst", 106),
    "Chromatic": ("reveal_chromatic", "#2A0A4A", "#3A2A8A", "#0A2A4A", "#FFFFFF", "#FFFFFF", "prism", 107),
}


def sprite_reveal(rarity):
    name, top, mid, bottom, glow, rayc, deco, seed = REVEALS[rarity]
    rng = random.Random(seed)
    W, H = 1080, 1920
    CX, CY = 540, 860          # where the skirmer stands in the reveal
    s = Svg(W, H)
    if deco == "prism":
        s.rect(0, 0, W, H, fill=s.lin(0, 0, W, H, [(0, "#5A1A8A"), (0.35, "#2A2A9A"), (0.65, "#0A5A8A"),
                                                   (1, "#6A3A0A")]))
        bands = ("#FF4FD8", "#8A6BFF", "#3AE8FF", "#7CFFB2", "#FEC400", "#FF8A3A")
        for i in range(12):
            a0 = math.radians(-90 + i * 30)
            a1 = math.radians(-90 + i * 30 + 30)
            s.poly([(CX, CY), (CX + 2400 * math.cos(a0), CY + 2400 * math.sin(a0)),
                    (CX + 2400 * math.cos(a1), CY + 2400 * math.sin(a1))],
                   fill=s.rad(CX, CY, 1500, [(0, bands[i % 6], 0.75), (0.5, bands[i % 6], 0.45), (1, bands[i % 6], 0.2)]))
    else:
        s.rect(0, 0, W, H, fill=s.vgrad(0, H, [(0, top), (0.45, mid), (1, bottom)]))
    # rays from behind the skirmer
    n = 18 if deco != "sunburst" else 24
    for i in range(n):
        a = i * 360.0 / n + rng.uniform(-2, 2)
        half = (360.0 / n) * (0.22 if i % 2 == 0 else 0.14)
        p = [(CX, CY)]
        for k in range(3):
            aa = math.radians(a - half + half * k)
            p.append((CX + 1800 * math.cos(aa), CY + 1800 * math.sin(aa)))
        s.poly(p, fill=s.rad(CX, CY, 1300, [(0, rayc, 0.45 if deco != "slate" else 0.3), (0.6, rayc, 0.12),
                                            (1, rayc, 0)]))
    s.circle(CX, CY, 760, fill=s.rad(CX, CY, 760, [(0, glow, 0.55), (0.4, glow, 0.2), (1, glow, 0)]))

    if deco == "slate":
        for _ in range(16):
            x, y, r = rng.uniform(0, W), rng.uniform(0, H), rng.uniform(40, 120)
            pts_ = [(x + r * math.cos(math.radians(a)) * rng.uniform(0.7, 1.1),
                     y + r * math.sin(math.radians(a)) * rng.uniform(0.7, 1.1)) for a in range(0, 360, 60)]
            s.poly(pts_, fill=WHITE, opacity=0.04)
    elif deco == "forest":
        for _ in range(26):
            x, y = rng.uniform(0, W), rng.uniform(0, H)
            a = rng.uniform(0, 180)
            k = rng.uniform(0.8, 1.8)
            s.path("M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (num(x - 30 * k), num(y), num(x), num(y - 20 * k), num(x + 30 * k),
                                                        num(y), num(x), num(y + 20 * k), num(x - 30 * k), num(y)),
                   fill=rng.choice(("#8CFF9E", "#2ED158", "#C8FFD0")), opacity=rng.uniform(0.12, 0.3),
                   transform="rotate(%s %s %s)" % (num(a), num(x), num(y)))
        for base, col in ((1560, "#0E3A24"), (1700, "#0A2C1A")):
            d = "M0 %s" % num(base)
            x = 0
            while x < W:
                w = rng.uniform(80, 140)
                d += "Q%s %s %s %s" % (num(x + w / 2), num(base - rng.uniform(80, 200)), num(x + w), num(base))
                x += w
            s.path(d + "V1920H0Z", fill=col)
    elif deco == "ocean":
        for _ in range(40):
            x, y, r = rng.uniform(0, W), rng.uniform(0, H), rng.uniform(8, 40)
            s.circle(x, y, r, fill="none", stroke="#C8EEFF", stroke_width=4, opacity=rng.uniform(0.15, 0.4))
            s.circle(x - r * 0.35, y - r * 0.35, r * 0.18, fill=WHITE, opacity=0.4)
        for i, (y, col) in enumerate(((1560, "#0A3A80"), (1680, "#082E68"), (1800, "#061F4A"))):
            d = "M0 %s" % num(y)
            for k in range(5):
                x = k * 240
                d += "Q%s %s %s %s" % (num(x + 60), num(y - 50), num(x + 120), num(y))
                d += "T%s %s" % (num(x + 240), num(y))
            s.path(d + "V1920H0Z", fill=col)
            s.path(d, fill="none", stroke="#6CC8FF", stroke_width=6, opacity=0.35)
    elif deco == "dusk":
        for _ in range(80):
            x, y = rng.uniform(0, W), rng.uniform(0, H * 0.7)
            s.circle(x, y, rng.choice((2, 3, 4)), fill=WHITE, opacity=rng.uniform(0.3, 0.8))
        for _ in range(8):
            sparkle(s, rng.uniform(60, W - 60), rng.uniform(80, H * 0.6), rng.uniform(12, 24), opacity=0.7)
        s.path("M0 1500L180 1320L320 1430L520 1240L700 1420L880 1300L1080 1460V1920H0Z", fill="#2A1458",
               stroke="#2A1458", stroke_width=24, stroke_linejoin="round")
        s.path("M0 1660L220 1500L420 1620L620 1480L820 1640L1080 1540V1920H0Z", fill="#1A0A38",
               stroke="#1A0A38", stroke_width=24, stroke_linejoin="round")
    elif deco == "ember":
        for _ in range(60):
            x, y = rng.uniform(0, W), rng.uniform(0, H)
            r = rng.uniform(3, 10)
            col = rng.choice(("#FFD23A", "#FF8A3A", "#FF3B4E"))
            s.circle(x, y, r * 3, fill=s.rad(x, y, r * 3, [(0, col, 0.5), (1, col, 0)]))
            s.circle(x, y, r, fill=col, opacity=0.9)
        s.rect(0, 1400, W, 520, fill=s.vgrad(1400, 1920, [(0, "#FF6A1A", 0), (0.6, "#FF6A1A", 0.35), (1, "#FFD23A", 0.5)]))
        for i in range(9):
            x = i * 135 + rng.uniform(-30, 30)
            h = rng.uniform(120, 260)
            s.path("M%s 1920Q%s %s %s %sQ%s %s %s 1920Z" % (num(x - 70), num(x - 60), num(1920 - h * 0.5), num(x),
                                                          num(1920 - h), num(x + 60), num(1920 - h * 0.5), num(x + 70)),
                   fill=s.vgrad(1920 - h, 1920, [(0, "#FFD23A", 0.7), (1, "#FF3B1A", 0.6)]))
    elif deco == "sunburst":
        for _ in range(30):
            x, y = rng.uniform(0, W), rng.uniform(0, H)
            sparkle(s, x, y, rng.uniform(10, 28), color="#FFF6C8", opacity=rng.uniform(0.4, 0.9))
        s.circle(CX, CY, 420, fill="none", stroke="#FFF6C8", stroke_width=10, opacity=0.25)
        s.circle(CX, CY, 520, fill="none", stroke="#FFF6C8", stroke_width=6, opacity=0.15)
    elif deco == "prism":
        for _ in range(36):
            x, y = rng.uniform(0, W), rng.uniform(0, H)
            sparkle(s, x, y, rng.uniform(10, 30), color=rng.choice(("#FFFFFF", "#FFE6FA", "#D8FBFF", "#FFF6C8")),
                    opacity=rng.uniform(0.5, 1.0))
        for i in range(3):
            s.circle(CX, CY, 380 + i * 120, fill="none", stroke=("#FF4FD8", "#3AE8FF", "#FEC400")[i], stroke_width=8,
                     opacity=0.3)
    # the stage the skirmer stands on
    s.ellipse(CX, 1230, 360, 70, fill=s.rad(CX, 1230, 360, [(0, glow, 0.45), (0.7, glow, 0.15), (1, glow, 0)]))
    s.ellipse(CX, 1230, 260, 44, fill="none", stroke=glow, stroke_width=6, opacity=0.4)
    # calm the edges so texts read
    s.rect(0, 0, W, 300, fill=s.vgrad(0, 300, [(0, "#05030F", 0.4), (1, "#05030F", 0)]))
    s.rect(0, H - 420, W, 420, fill=s.vgrad(H - 420, H, [(0, "#05030F", 0), (1, "#05030F", 0.5)]))
    return s


# ---------------------------------------------------------------------------
# Collection pieces


def sprite_rarity_chromatic():
    """The chromatic rarity panel: the white panel's shape in magenta, cyan and gold bands."""
    s = Svg(256, 256)
    s.rect(0, 0, 256, 256, 32, fill=s.lin(0, 0, 256, 256, [(0, "#FF4FD8"), (0.3, "#B86AFF"), (0.5, "#3AE8FF"),
                                                            (0.72, "#7CFFB2"), (1, "#FEC400")]))
    for i in range(5):
        x = -160 + i * 110
        s.poly([(x + 40, 0), (x + 80, 0), (x + 240, 256), (x + 200, 256)], fill=WHITE, opacity=0.14)
    ok = lambda x, y, e: not ((x < 32 + e or x > 224 - e) and (y < 32 + e or y > 224 - e))
    rng = random.Random(61)
    for _ in range(10):
        x, y, r = rng.uniform(20, 236), rng.uniform(20, 236), rng.uniform(6, 14)
        if ok(x, y, r):
            s.path(sparkle_d(x, y, r), fill=WHITE, opacity=0.8)
    s.rect(4, 4, 248, 248, 28, fill="none", stroke=WHITE, stroke_width=5, opacity=0.5)
    return s


def sprite_block(on):
    s = Svg(64, 64)
    x, y, w, h, r = 6, 5, 52, 52, 14
    if on:
        s.rect(x, y + 4, w, h, r, fill="#05030F", opacity=0.35)
        s.rect(x - 3, y - 3, w + 6, h + 6, r + 3, fill=INK)
        s.rect(x, y, w, h, r, fill=s.vgrad(y, y + h, [(0, "#D98200"), (1, "#A05A00")]))
        s.rect(x, y, w, h - 5, r, fill=s.vgrad(y, y + h - 5, [(0, "#FFF094"), (0.5, GOLD), (1, "#F29200")]))
        gloss_band(s, x + 6, y + 4, w - 12, 14, 7, strong=0.7, weak=0.15)
        s.path(sparkle_d(x + 14, y + 12, 7), fill=WHITE)
    else:
        s.rect(x - 3, y - 3, w + 6, h + 6, r + 3, fill=INK)
        s.rect(x, y, w, h, r, fill=s.vgrad(y, y + h, [(0, "#0F0B2C"), (1, "#2E2674")]))
        s.rect(x + 5, y + 4, w - 10, 9, 4.5, fill="#000000", opacity=0.35)
        s.rect(x + 10, y + h - 7, w - 20, 3, 1.5, fill="#8C7BEA", opacity=0.45)
    return s


def sprite_icon_powerpoint():
    """A power point: a sky-blue crystal hexagon with a golden bolt."""
    s = Svg(128, 128)
    cx, cy = 64, 62
    hexa = [(cx + 54 * math.cos(math.radians(a)), cy + 54 * math.sin(math.radians(a))) for a in range(-90, 270, 60)]
    s.poly([(x, y + 6) for x, y in hexa], fill="#05030F", opacity=0.35, stroke="#05030F", stroke_width=12,
           stroke_linejoin="round", stroke_opacity=0.35)
    s.poly(hexa, fill="#0B214D", stroke="#0B214D", stroke_width=14, stroke_linejoin="round")
    s.poly(hexa, fill=s.lin(cx - 54, cy - 54, cx + 54, cy + 54, [(0, "#B8F0FF"), (0.45, SKY), (1, "#1E72D4")]))
    inner = [(cx + 40 * math.cos(math.radians(a)), cy + 40 * math.sin(math.radians(a))) for a in range(-90, 270, 60)]
    s.poly(inner, fill="none", stroke=WHITE, stroke_width=3, opacity=0.45, stroke_linejoin="round")
    s.poly([hexa[5], hexa[0], (cx, cy)], fill=WHITE, opacity=0.25)
    bolt = [(cx + 6, cy - 40), (cx - 22, cy + 6), (cx - 2, cy + 6), (cx - 10, cy + 40), (cx + 22, cy - 8), (cx + 2, cy - 8)]
    s.poly(bolt, fill="#0B214D", stroke="#0B214D", stroke_width=12, stroke_linejoin="round")
    s.poly(bolt, fill=s.vgrad(cy - 40, cy + 40, [(0, "#FFF6B0"), (0.5, GOLD), (1, "#F29200")]), stroke="#FFF094",
           stroke_width=2, stroke_linejoin="round")
    sparkle(s, cx - 30, cy - 28, 12, glow=False)
    return s


def sprite_icon_lock():
    s = Svg(128, 128)
    shackle = "M40 62V44Q40 18 64 18Q88 18 88 44V62"
    s.path(shackle, transform="translate(0 5)", fill="none", stroke="#05030F", stroke_width=30, opacity=0.35,
           stroke_linecap="round")
    s.path(shackle, fill="none", stroke=INK, stroke_width=30, stroke_linecap="round")
    s.path(shackle, fill="none", stroke=s.vgrad(18, 62, [(0, WHITE), (1, "#A8B2C2")]), stroke_width=14,
           stroke_linecap="round")
    s.rect(22, 56, 84, 62, 18, fill="#05030F", opacity=0.35, transform="translate(0 5)")
    s.rect(18, 52, 92, 70, 22, fill=INK)
    s.rect(25, 59, 78, 56, 16, fill=s.vgrad(59, 115, [(0, "#F2F4F8"), (0.5, "#B1BAC8"), (1, "#6F7A8C")]))
    gloss_band(s, 32, 63, 64, 14, 7, strong=0.7, weak=0.15)
    s.circle(64, 84, 10, fill=INK)
    s.poly([(58, 86), (70, 86), (73, 104), (55, 104)], fill=INK)
    return s


def letter_strokes():
    """M, A, X as centre-line strokes in a 0..100 tall box, for the max-level badge."""
    return [
        ("M8 92V10L40 60L72 10V92", 0),
        ("M92 92L122 10L152 92M102 66H142", 0),
        ("M170 10L226 92M226 10L170 92", 0),
    ]


def sprite_ring_light():
    """The ring of light that spreads from a skirmer's level as it rises: a soft glowing band, white at its
    middle and warm gold at its edges, clear in the centre."""
    s = Svg(256, 256)
    glow = s.rad(128, 128, 124, [(0, "#FFFFFF", 0), (0.58, "#FFE680", 0), (0.74, "#FFE680", 0.55),
                                 (0.84, "#FFFFFF", 0.95), (0.93, GOLD, 0.45), (1, GOLD, 0)])
    s.circle(128, 128, 124, fill=glow)
    return s


def sprite_badge_new():
    """The "new" ribbon on a tile's corner: a yellow band with a notched tail; its word is a caption."""
    s = Svg(240, 96)
    band = [(10, 10), (226, 10), (206, 48), (226, 86), (10, 86)]
    s.poly(band, fill=INK, stroke=INK, stroke_width=14, stroke_linejoin="round")
    s.poly(band, fill=s.vgrad(10, 86, [(0, "#FFF27A"), (0.5, "#FFD21F"), (1, "#E89A00")]))
    gloss_band(s, 18, 14, 180, 22, 10, strong=0.45, weak=0.05)
    return s


def sprite_badge_maxlevel():
    s = Svg(320, 160)
    # ribbon tails
    for side in (-1, 1):
        tail = [(160 + side * 110, 70), (160 + side * 156, 70), (160 + side * 140, 104), (160 + side * 156, 138),
                (160 + side * 100, 138)]
        s.poly(tail, fill=INK, stroke=INK, stroke_width=12, stroke_linejoin="round")
        s.poly(tail, fill=s.vgrad(70, 138, [(0, "#FF6A7A"), (1, "#B8182C")]))
    body = rrect_d(38, 28, 244, 104, 40)
    soft_shadow(s, body, 0, 8, opacity=0.5)
    s.rect(31, 21, 258, 118, 46, fill=INK)
    s.rect(38, 28, 244, 104, 40, fill=s.vgrad(28, 132, [(0, "#FFE680"), (0.5, GOLD), (1, "#D98200")]))
    s.rect(46, 36, 228, 88, 32, fill=s.vgrad(36, 124, [(0, "#FF6A7A"), (0.5, "#E2334A"), (1, "#9E1628")]))
    gloss_band(s, 56, 40, 208, 28, 14, strong=0.4, weak=0.05)
    # the word, drawn as strokes (no text in our sprites)
    k = 0.5
    tx, ty = 160 - 117 * k, 80 - 51 * k
    for d, _ in letter_strokes():
        s.path(d, transform="translate(%s %s) scale(%s)" % (num(tx), num(ty), num(k)), fill="none", stroke=INK,
               stroke_width=34, stroke_linecap="round", stroke_linejoin="round")
    for d, _ in letter_strokes():
        s.path(d, transform="translate(%s %s) scale(%s)" % (num(tx), num(ty), num(k)), fill="none",
               stroke=s.vgrad(10, 92, [(0, "#FFFBE0"), (0.5, "#FFE680"), (1, GOLD)]), stroke_width=16,
               stroke_linecap="round", stroke_linejoin="round")
    for x in (62, 258):
        s.poly(star_points(x, 80, 14, 6), fill="#FFF6B0", stroke=INK, stroke_width=3, stroke_linejoin="round")
    return s


def sprite_tile_frame():
    """The frame over a collection tile: an outline ring with a bright rim; the middle stays open."""
    W = 512
    s = Svg(W, W)
    outer = rrect_d(0, 0, W, W, 40)
    inner = rrect_d(12, 12, W - 24, W - 24, 30)
    s.path(outer + inner, fill=INK, fill_rule="evenodd")
    rim = rrect_d(12, 12, W - 24, W - 24, 30) + rrect_d(20, 20, W - 40, W - 40, 24)
    s.path(rim, fill=s.vgrad(12, W - 12, [(0, "#FFFFFF"), (0.5, "#D9E2F2"), (1, "#8C9AAD")]), fill_rule="evenodd",
           opacity=0.9)
    s.path(rrect_d(20, 20, W - 40, W - 40, 24), fill="none", stroke=INK, stroke_width=4, opacity=0.6)
    # a gloss along the top edge and a glint in the corner
    s.rect(60, 24, W - 120, 8, 4, fill=WHITE, opacity=0.55)
    sparkle(s, 44, 44, 16, glow=False)
    return s


def sprite_summary_tile():
    s = Svg(256, 256)
    x, y, w, h, r = 14, 10, 228, 228, 30
    d = rrect_d(x, y, w, h, r)
    soft_shadow(s, d, 0, 8, opacity=0.5)
    s.rect(x - 6, y - 6, w + 12, h + 12, r + 6, fill=INK)
    s.rect(x, y, w, h, r, fill=s.vgrad(y, y + h, [(0, "#C7B8FF"), (1, "#6E58D6")]))
    s.rect(x + 8, y + 8, w - 16, h - 16, r - 8, fill=INK, opacity=0.6)
    s.rect(x + 10, y + 10, w - 20, h - 20, r - 10, fill=s.rad(x + w / 2, y + h * 0.4, h * 0.7,
                                                              [(0, "#6A52D8"), (0.6, "#3A2A9A"), (1, "#221A66")]))
    s.circle(x + w / 2, y + h * 0.42, 80, fill=s.rad(x + w / 2, y + h * 0.42, 80, [(0, WHITE, 0.3), (1, WHITE, 0)]))
    gloss_band(s, x + 18, y + 16, w - 36, 52, 20, strong=0.22, weak=0.0)
    s.rect(x + r, y + 3, w - 2 * r, 4, 2, fill=WHITE, opacity=0.4)
    return s


# ---------------------------------------------------------------------------
# Box icons: one chest shape, dressed per box


CHESTS = {
    # body (top, bottom), lid (top, mid, bottom), plank line, band (light, mid, dark), ink, halo, emblem
    "coin_chest": (("#C7864A", "#7A4A22"), ("#E2A466", "#B06E36", "#86501F"), "#5A3416",
                   ("#F2F4F8", "#A8B2C2", "#5E6878"), "#2A1608", ("#FFE680", "#FFB23A"), "coin"),
    "gem_chest": (("#3A9EE8", "#1E4FA8"), ("#8FD4FF", "#3A8FE0", "#2460B8"), "#143A80",
                  ("#FFFFFF", "#C9D6EA", "#7A88A6"), "#0C1A45", ("#B8ECFF", "#55CAFC"), "gem"),
    "royal_chest": (("#E2334A", "#8A1026"), ("#FF8A8A", "#D8283C", "#9E1628"), "#5A0A18",
                    ("#FFF094", "#FEC400", "#D98200"), "#3A0610", ("#FFF3B0", "#FF8AD8"), "crown"),
}


def draw_chest(s, body, lid_c, plank, band, ink, halo, emblem, scale=1.0):
    s.open("translate(256 280) scale(%s) translate(-256 -280)" % num(scale))
    s.circle(256, 250, 250, fill=s.rad(256, 250, 250, [(0, halo[0], 0.85), (0.6, halo[1], 0.4), (1, halo[1], 0)]))
    s.ellipse(256, 462, 196, 30, fill="#05030F", opacity=0.45)
    s.ellipse(256, 460, 160, 20, fill="#05030F", opacity=0.35)
    d = rrect_d(78, 236, 356, 212, 16)
    s.path(d, fill=ink, stroke=ink, stroke_width=16, stroke_linejoin="round")
    s.path(d, fill=s.vgrad(236, 448, [(0, body[0]), (1, body[1])]))
    s.rect(86, 244, 26, 196, 13, fill=WHITE, opacity=0.1)
    s.rect(398, 244, 28, 196, 14, fill=ink, opacity=0.25)
    for y in (306, 376):
        s.rect(86, y, 340, 5, 2.5, fill=plank, opacity=0.8)
        s.rect(86, y + 5, 340, 3, 1.5, fill=lighten(body[0], 0.4), opacity=0.35)
    s.rect(74, 226, 364, 26, 12, fill="#FFF3B0")
    s.ellipse(256, 238, 190, 22, fill=s.rad(256, 238, 190, [(0, WHITE, 1), (1, "#FFE27A", 0)]))
    lid = "M70 232V184Q70 104 256 104Q442 104 442 184V232Z"
    s.path(lid, fill=ink, stroke=ink, stroke_width=16, stroke_linejoin="round")
    s.path(lid, fill=s.vgrad(104, 232, [(0, lid_c[0]), (0.5, lid_c[1]), (1, lid_c[2])]))
    s.path("M92 176Q96 124 256 122Q416 124 420 176", fill="none", stroke=WHITE, stroke_width=14,
           stroke_linecap="round", opacity=0.22)

    def band_fill(y0, y1):
        return s.vgrad(y0, y1, [(0, band[0]), (0.45, band[1]), (1, band[2])])

    s.rect(62, 212, 388, 30, 12, fill=ink)
    s.rect(66, 216, 380, 22, 10, fill=band_fill(216, 238))
    s.rect(74, 218, 364, 5, 2.5, fill=WHITE, opacity=0.5)
    s.rect(70, 246, 372, 26, 10, fill=ink)
    s.rect(74, 250, 364, 18, 8, fill=band_fill(250, 268))
    for bx in (118, 364):
        s.path("M%s 118Q%s 112 %s 112V214H%sZ" % (num(bx), num(bx + 15), num(bx + 30), num(bx)), fill=ink)
        s.rect(bx + 4, 118, 22, 96, 3, fill=band_fill(110, 214))
        s.rect(bx + 6, 122, 6, 88, 3, fill=WHITE, opacity=0.45)
        s.rect(bx, 270, 30, 172, 4, fill=ink)
        s.rect(bx + 4, 270, 22, 168, 4, fill=band_fill(270, 438))
        s.rect(bx + 6, 272, 6, 160, 3, fill=WHITE, opacity=0.4)
        for sy in (296, 416):
            s.circle(bx + 15, sy, 6, fill=darken(band[2], 0.3))
            s.circle(bx + 15, sy - 1, 4.5, fill=band[0])
    for cx, sx in ((78, 1), (434, -1)):
        s.poly([(cx, 396), (cx + sx * 52, 448), (cx, 448)], fill=ink, stroke=ink, stroke_width=12, stroke_linejoin="round")
        s.poly([(cx + sx * 4, 408), (cx + sx * 40, 444), (cx + sx * 4, 444)], fill=band_fill(400, 448))
    s.ellipse(256, 244, 230, 34, fill=s.rad(256, 244, 230, [(0, WHITE, 0.5), (0.5, "#FFE680", 0.22), (1, "#FFE680", 0)]))
    # the emblem on the front plate
    s.circle(256, 330, 110, fill=s.rad(256, 330, 110, [(0, WHITE, 0.55), (1, halo[1], 0)]))
    s.rect(188, 272, 136, 116, 26, fill=ink)
    s.rect(196, 280, 120, 100, 20, fill=band_fill(280, 380))
    s.rect(196, 280, 120, 100, 20, fill="none", stroke=WHITE, stroke_width=3, opacity=0.6)
    s.rect(206, 286, 100, 20, 10, fill=WHITE, opacity=0.4)
    if emblem == "coin":
        draw_coin(s, 256, 330, 38, shadow=False)
    elif emblem == "gem":
        draw_gem(s, 256 - 40, 330 - 44, 0.64, shadow=False)
    elif emblem == "crown":
        g = s.vgrad(296, 370, [(0, "#FFF6B0"), (0.5, GOLD), (1, "#D07A00")])
        pts_ = [(216, 362), (208, 300), (236, 326), (256, 290), (276, 326), (304, 300), (296, 362)]
        s.poly(pts_, fill=ink, stroke=ink, stroke_width=14, stroke_linejoin="round")
        s.poly(pts_, fill=g)
        for px, py, col in ((256, 346, "#FF3B4E"), (234, 348, SKY), (278, 348, SKY)):
            s.circle(px, py, 7, fill=col, stroke=ink, stroke_width=3)
    s.close()


def sprite_box(name):
    def build():
        s = Svg(512, 512)
        body, lid_c, plank, band, ink, halo, emblem = CHESTS[name]
        if name == "royal_chest":
            # a sunburst behind the grandest box
            for i in range(16):
                a0 = math.radians(i * 22.5)
                a1 = math.radians(i * 22.5 + 9)
                s.poly([(256, 270), (256 + 260 * math.cos(a0), 270 + 260 * math.sin(a0)),
                        (256 + 260 * math.cos(a1), 270 + 260 * math.sin(a1))],
                       fill=s.rad(256, 270, 260, [(0, "#FFF3B0", 0.7), (1, "#FFF3B0", 0)]))
        draw_chest(s, body, lid_c, plank, band, ink, halo, emblem, scale=0.96 if name != "coin_chest" else 0.9)
        if name == "coin_chest":
            for cx, cy, r in ((110, 440, 30), (150, 462, 24), (404, 448, 28)):
                draw_coin(s, cx, cy, r)
        elif name == "gem_chest":
            draw_gem(s, 60, 380, 0.7)
            draw_gem(s, 372, 398, 0.56)
        elif name == "royal_chest":
            draw_gem(s, 40, 384, 0.6)
            draw_coin(s, 440, 440, 32)
            draw_coin(s, 400, 468, 24)
            for x, y, r in ((90, 110, 20), (420, 90, 16), (300, 60, 12), (60, 260, 12)):
                sparkle(s, x, y, r)
        if name == "gem_chest":
            for x, y, r in ((110, 120, 16), (410, 140, 12)):
                sparkle(s, x, y, r)
        return s
    return build


def sprite_box_vexabox():
    """The box won by watching a video: the featured box's look, with a play badge on it."""
    import gen_art
    s = gen_art.sprite_box_featured()
    cx, cy, r = 404, 396, 64
    s.circle(cx, cy + 6, r + 8, fill="#05030F", opacity=0.4)
    s.circle(cx, cy, r + 8, fill=INK)
    s.circle(cx, cy, r, fill=s.vgrad(cy - r, cy + r, [(0, "#FF8A98"), (0.5, "#FF3B4E"), (1, "#C01830")]))
    s.ellipse(cx, cy - r * 0.45, r * 0.7, r * 0.32, fill=WHITE, opacity=0.35)
    tri = [(cx - 18, cy - 30), (cx + 32, cy), (cx - 18, cy + 30)]
    s.poly(tri, fill=INK, stroke=INK, stroke_width=14, stroke_linejoin="round")
    s.poly(tri, fill=WHITE, stroke=WHITE, stroke_width=4, stroke_linejoin="round")
    return s


# ---------------------------------------------------------------------------
# Registry, catalogue file, command line


def skirmer_sprites():
    sprites = {}
    for entry in roster.ROSTER:
        portrait, bg, body = roster.sprite_names(entry[0])
        sprites[portrait] = (lambda e=entry: sprite_portrait(e))
        sprites[bg] = (lambda e=entry: sprite_tile_bg(e))
        sprites[body] = (lambda e=entry: sprite_body(e))
    return sprites


def registry():
    sprites = skirmer_sprites()
    sprites.update(extra_sprites())
    return sprites


def extra_sprites():
    sprites = {
        "box_vexabox": sprite_box_vexabox,
        "rarity_chromatic": sprite_rarity_chromatic,
        "block_on": lambda: sprite_block(True),
        "block_off": lambda: sprite_block(False),
        "icon_powerpoint": sprite_icon_powerpoint,
        "icon_lock": sprite_icon_lock,
        "badge_maxlevel": sprite_badge_maxlevel,
        "ring_light": sprite_ring_light,
        "badge_new": sprite_badge_new,
        "tile_frame": sprite_tile_frame,
        "summary_tile": sprite_summary_tile,
    }
    for rarity, reveal in REVEALS.items():
        sprites[reveal[0]] = (lambda r=rarity: sprite_reveal(r))
    for name in CHESTS:
        sprites["box_" + name] = sprite_box(name)
    return sprites


def catalogue():
    """The skirmer catalogue as the game reads it, in roster order."""
    out = []
    for name, rarity, kind, (off, dfn, util), look, voice in roster.ROSTER:
        portrait, bg, body = roster.sprite_names(name)
        out.append({
            "name": name,
            "offence_num": off,
            "defence_num": dfn,
            "utility_num": util,
            "Rarity": rarity,
            "color_rarity": roster.RARITY_COLOURS[rarity],
            "FighterType": kind,
            "PortraitFace": portrait,
            "Background": bg,
            "Skins": [body],
            "voice": roster.voice_files(name, len(voice[3])),
        })
    return {"skirmers": out}


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=2, ensure_ascii=False)
    # one skirmer a line reads better than one field a line
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text + "\n")


def compact_catalogue_text(data):
    lines = ['{"skirmers": [']
    items = data["skirmers"]
    for i, item in enumerate(items):
        lines.append("  " + json.dumps(item, ensure_ascii=False) + ("," if i + 1 < len(items) else ""))
    lines.append("]}")
    return "\n".join(lines) + "\n"


def main(argv=None):
    root = os.path.normpath(os.path.join(HERE, "..", ".."))
    ap = argparse.ArgumentParser(description="Generate the VexaBox skirmer art, collection pieces and catalogue.")
    ap.add_argument("--out", default=os.path.join(root, "content", "sprites"), help="sprite folder")
    ap.add_argument("--json", default=os.path.join(root, "content", "Skirmers", "skirmers.json"),
                    help="where the catalogue goes")
    ap.add_argument("--only", nargs="*", help="generate only these sprite names (and no catalogue)")
    args = ap.parse_args(argv)
    roster.check()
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
    if not args.only:
        os.makedirs(os.path.dirname(args.json), exist_ok=True)
        with open(args.json, "w", encoding="utf-8", newline="\n") as f:
            f.write(compact_catalogue_text(catalogue()))
        print("wrote %s (%d skirmers)" % (args.json, len(roster.ROSTER)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
