#!/usr/bin/env python3
"""VexaBox art for the advert, the shop and the bonuses.

Writes the sprites these screens need beyond the interface shell's own set
(tools/art/gen_art.py) as flat-vector SVG into content/sprites/<name>.svg:

  the advert      ad_backdrop, ad_badge, ad_ring, ad_bar_back, ad_bar_fill, ad_spinner
  the shop        shop_card, shop_card_video, coins_s/m/l, gems_s/m/l, icon_video
  the bonuses     bonus_row, icon_bonus_channel, icon_bonus_community,
                  icon_bonus_jams, bonus_claimed

Same rules as the shell's art, so SDL_image's SVG loader draws it as meant:
plain shapes and paths, fills, strokes, opacity, transforms, and gradients in
userSpaceOnUse coordinates; no filters, masks, clipping, text or CSS. Shadows
are darker offset copies, highlights translucent lighter shapes.

Standard library only; the output is the same on every run.

    python3 tools/art/gen_ads.py            # writes content/sprites/
    python3 tools/art/gen_ads.py --out DIR  # writes somewhere else
    python3 tools/art/gen_ads.py --only ad_ring coins_m
"""

import argparse
import math
import os
import random
import sys

NIGHT_TOP = "#141B3D"
NIGHT_BOTTOM = "#2A1B5C"
GOLD = "#FEC400"
SKY = "#55CAFC"
ALARM = "#FF3B4E"
GREEN = "#2ED158"
VIOLET = "#7B4DFF"
INK = "#1A1433"
WHITE = "#FFFFFF"


def rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def hexc(t):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(v)))) for v in t)


def blend(a, b, t):
    return hexc(tuple(x + (y - x) * t for x, y in zip(rgb(a), rgb(b))))


def light(c, t):
    return blend(c, WHITE, t)


def dark(c, t):
    return blend(c, "#000000", t)


def f(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("", "-0") else s


class Doc:
    """One SVG picture, built shape by shape."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs, self.parts = [], []
        self.n = 0

    def _grad(self, kind, attrs, stops):
        self.n += 1
        gid = "g%d" % self.n
        body = "".join(
            '<stop offset="%s" stop-color="%s"%s/>' % (
                f(s[0]), s[1], ' stop-opacity="%s"' % f(s[2]) if len(s) > 2 and s[2] < 1 else "")
            for s in stops)
        self.defs.append('<%s id="%s" gradientUnits="userSpaceOnUse" %s>%s</%s>' % (
            kind, gid, " ".join('%s="%s"' % (k, f(v)) for k, v in attrs), body, kind))
        return "url(#%s)" % gid

    def vgrad(self, y1, y2, stops):
        return self._grad("linearGradient", [("x1", 0), ("y1", y1), ("x2", 0), ("y2", y2)], stops)

    def hgrad(self, x1, x2, stops):
        return self._grad("linearGradient", [("x1", x1), ("y1", 0), ("x2", x2), ("y2", 0)], stops)

    def radial(self, cx, cy, r, stops):
        return self._grad("radialGradient", [("cx", cx), ("cy", cy), ("r", r), ("fx", cx), ("fy", cy)], stops)

    def add(self, tag, **attrs):
        out = ["<" + tag]
        for k, v in attrs.items():
            if v is None:
                continue
            k = k.rstrip("_").replace("_", "-")
            out.append(' %s="%s"' % (k, f(v) if isinstance(v, (int, float)) else v))
        self.parts.append("".join(out) + "/>")

    def rect(self, x, y, w, h, r=0, **a):
        r = min(r, w / 2.0, h / 2.0)
        if r > 0:
            self.add("rect", x=x, y=y, width=w, height=h, rx=r, ry=r, **a)
        else:
            self.add("rect", x=x, y=y, width=w, height=h, **a)

    def circle(self, cx, cy, r, **a):
        self.add("circle", cx=cx, cy=cy, r=r, **a)

    def ellipse(self, cx, cy, rx, ry, **a):
        self.add("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **a)

    def poly(self, points, **a):
        self.add("polygon", points=" ".join("%s,%s" % (f(x), f(y)) for x, y in points), **a)

    def path(self, d, **a):
        self.add("path", d=d, **a)

    def group(self, transform):
        self.parts.append('<g transform="%s">' % transform)

    def end(self):
        self.parts.append("</g>")

    def svg(self):
        head = '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="%d" height="%d" viewBox="0 0 %d %d">' % (
            self.w, self.h, self.w, self.h)
        defs = ["<defs>"] + self.defs + ["</defs>"] if self.defs else []
        return "\n".join([head] + defs + self.parts + ["</svg>"]) + "\n"


# ---------------------------------------------------------------------------
# Shared pieces


def plate(d, x, y, w, h, r, top, bottom, outline=INK, shadow=12, band=True):
    """A rounded plate in the game's look: drop shadow, dark outline, gradient body, highlight band."""
    d.rect(x, y + shadow, w, h, r, fill=dark(bottom, 0.6), opacity=0.45)
    d.rect(x - 7, y - 7, w + 14, h + 14, r + 7, fill=outline)
    d.rect(x, y, w, h, r, fill=d.vgrad(y, y + h, [(0, top), (1, bottom)]))
    if band:
        bh = min(h * 0.3, 64)
        d.rect(x + r * 0.6, y + 8, w - r * 1.2, bh, min(r, bh / 2),
               fill=d.vgrad(y + 8, y + 8 + bh, [(0, WHITE, 0.45), (1, WHITE, 0.05)]))


def coin(d, cx, cy, r):
    """A warm gold coin with an embossed rim and a star."""
    d.ellipse(cx, cy + r * 0.16, r, r * 0.96, fill="#7A4300")
    d.circle(cx, cy, r + 5, fill=INK)
    d.circle(cx, cy, r, fill=d.radial(cx - r * 0.3, cy - r * 0.35, r * 1.5,
                                      [(0, "#FFF3A0"), (0.45, GOLD), (1, "#D27A00")]))
    d.circle(cx, cy, r * 0.74, fill="none", stroke="#B86400", stroke_width=r * 0.08, opacity=0.8)
    pts = []
    for i in range(10):
        rr = r * (0.48 if i % 2 == 0 else 0.21)
        a = math.radians(-90 + i * 36)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d.poly(pts, fill="#FFE36A", stroke="#B86400", stroke_width=r * 0.05, stroke_linejoin="round")
    d.ellipse(cx - r * 0.38, cy - r * 0.45, r * 0.24, r * 0.12, fill=WHITE, opacity=0.7,
              transform="rotate(-35 %s %s)" % (f(cx - r * 0.38), f(cy - r * 0.45)))


def gem(d, cx, cy, s):
    """A cut violet-pink crystal with a white glint."""
    top, mid, bot = cy - s * 0.62, cy - s * 0.18, cy + s * 0.78
    left, right = cx - s * 0.8, cx + s * 0.8
    outline = [(cx - s * 0.45, top), (cx + s * 0.45, top), (right, mid), (cx, bot), (left, mid)]
    d.poly([(x, y + s * 0.1) for x, y in outline], fill="#3A0F4A", opacity=0.5)
    d.poly(outline, fill="#E05BD6", stroke=INK, stroke_width=s * 0.09, stroke_linejoin="round")
    d.poly([(cx - s * 0.45, top), (cx + s * 0.45, top), (cx + s * 0.28, mid), (cx - s * 0.28, mid)], fill="#FFA6F2")
    d.poly([(left, mid), (cx - s * 0.28, mid), (cx, bot)], fill="#B73DC9")
    d.poly([(right, mid), (cx + s * 0.28, mid), (cx, bot)], fill="#8E2BB8")
    d.poly([(cx - s * 0.28, mid), (cx + s * 0.28, mid), (cx, bot)], fill="#D04BD9")
    d.poly([(cx - s * 0.3, top + s * 0.08), (cx - s * 0.08, top + s * 0.08), (cx - s * 0.2, mid - s * 0.05)],
           fill=WHITE, opacity=0.85)


def spark(d, cx, cy, r, colour=WHITE, opacity=1.0):
    pts = []
    for i in range(8):
        rr = r if i % 2 == 0 else r * 0.22
        a = math.radians(-90 + i * 45)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d.poly(pts, fill=colour, opacity=opacity)


# ---------------------------------------------------------------------------
# The advert


def ad_backdrop():
    d = Doc(1080, 1920)
    d.rect(0, 0, 1080, 1920, fill=d.vgrad(0, 1920, [(0, "#0E1333"), (0.45, NIGHT_BOTTOM), (1, "#120C2E")]))
    d.circle(540, 806, 900, fill=d.radial(540, 806, 900, [(0, "#8E4BFF", 0.55), (0.45, "#4A2AA8", 0.25),
                                                          (1, "#2A1B5C", 0)]))
    d.circle(540, 806, 420, fill=d.radial(540, 806, 420, [(0, "#FFD66B", 0.35), (1, "#FFD66B", 0)]))
    rnd = random.Random(42)
    for _ in range(90):
        x, y = rnd.uniform(0, 1080), rnd.uniform(0, 1920)
        r = rnd.choice([2, 2, 3, 4, 5])
        d.circle(x, y, r, fill=rnd.choice([WHITE, SKY, "#FFE9A8"]), opacity=rnd.uniform(0.25, 0.8))
    for _ in range(10):
        spark(d, rnd.uniform(60, 1020), rnd.uniform(80, 1840), rnd.uniform(10, 22), WHITE, 0.55)
    # A floor of soft hills near the bottom.
    d.path("M0 1640 C 220 1560 420 1600 560 1630 C 760 1670 900 1590 1080 1610 V1920 H0 Z",
           fill=d.vgrad(1560, 1920, [(0, "#23164F"), (1, "#0D0A24")]))
    return d


def ad_badge():
    d = Doc(200, 70)
    d.rect(4, 4, 192, 62, 31, fill=INK)
    d.rect(9, 9, 182, 52, 26, fill=d.vgrad(9, 61, [(0, "#FFE566"), (1, "#F2A500")]))
    d.rect(24, 13, 152, 16, 8, fill=WHITE, opacity=0.4)
    return d


def ad_ring():
    d = Doc(128, 128)
    d.circle(64, 68, 58, fill="#000000", opacity=0.35)
    d.circle(64, 64, 60, fill=INK)
    d.circle(64, 64, 53, fill=d.vgrad(11, 117, [(0, "#3B2C7A"), (1, "#1A1240")]))
    d.circle(64, 64, 53, fill="none", stroke=WHITE, stroke_width=5, opacity=0.9)
    d.ellipse(64, 34, 30, 12, fill=WHITE, opacity=0.18)
    return d


def ad_bar_back():
    d = Doc(700, 96)
    d.rect(6, 6, 688, 84, 42, fill=INK)
    d.rect(12, 12, 676, 72, 36, fill=d.vgrad(12, 84, [(0, "#120D2C"), (1, "#2A2060")]))
    return d


def ad_bar_fill():
    d = Doc(700, 72)
    d.rect(0, 0, 700, 72, 36, fill=d.hgrad(0, 700, [(0, SKY), (0.6, "#7BE38E"), (1, GREEN)]))
    d.rect(18, 6, 664, 22, 11, fill=WHITE, opacity=0.45)
    return d


def ad_spinner():
    # Two identical halves, so that half a turn looks the same (the game turns it by half turns).
    d = Doc(160, 160)
    for i in range(12):
        k = i % 6
        a = math.radians(i * 30 - 90)
        x, y = 80 + 56 * math.cos(a), 80 + 56 * math.sin(a)
        d.circle(x, y, 6 + k * 1.4, fill=blend(SKY, GOLD, k / 5.0), opacity=0.3 + 0.7 * k / 5.0)
    return d


# ---------------------------------------------------------------------------
# The shop


def shop_card(video=False):
    d = Doc(320, 440)
    top, bottom = ("#3C7BE8", "#24348F") if video else ("#6C4FD8", "#35227F")
    plate(d, 14, 10, 292, 410, 30, top, bottom)
    d.circle(160, 170, 120, fill=d.radial(160, 170, 120, [(0, WHITE, 0.35), (1, WHITE, 0)]))
    for i in range(6):
        a = math.radians(i * 60 + 15)
        d.poly([(160, 170), (160 + 150 * math.cos(a - 0.16), 170 + 150 * math.sin(a - 0.16)),
                (160 + 150 * math.cos(a + 0.16), 170 + 150 * math.sin(a + 0.16))], fill=WHITE, opacity=0.06)
    return d


def pile(kind, n):
    d = Doc(256, 256)
    d.ellipse(128, 226, 100, 16, fill="#000000", opacity=0.3)
    spots = {1: [(128, 140)], 3: [(90, 164), (166, 164), (128, 106)],
             6: [(70, 176), (128, 182), (186, 176), (98, 124), (158, 124), (128, 72)]}[n]
    size = {1: 78, 3: 56, 6: 44}[n]
    for x, y in spots:
        if kind == "coin":
            coin(d, x, y, size)
        else:
            gem(d, x, y - size * 0.1, size * 1.05)
    spark(d, 214, 58, 18, WHITE, 0.9)
    if n > 1:
        spark(d, 44, 92, 12, WHITE, 0.7)
    return d


def icon_video():
    d = Doc(128, 128)
    d.rect(10, 24, 108, 80, 20, fill=INK, opacity=0.35)
    d.rect(10, 20, 108, 80, 20, fill=WHITE)
    d.poly([(54, 42), (54, 78), (84, 60)], fill=INK, stroke=INK, stroke_width=6, stroke_linejoin="round")
    d.rect(40, 106, 48, 8, 4, fill=WHITE)
    return d


# ---------------------------------------------------------------------------
# The bonuses


def bonus_row():
    d = Doc(1000, 240)
    plate(d, 14, 10, 972, 206, 32, "#4A3AB8", "#2A1F72")
    d.rect(30, 24, 190, 178, 26, fill="#000000", opacity=0.18)
    return d


def icon_bonus_channel():
    d = Doc(160, 160)
    # A little television with a play sign: the game's own video channel.
    d.path("M58 36 L40 14", stroke=INK, stroke_width=8, stroke_linecap="round", fill="none")
    d.path("M102 36 L120 14", stroke=INK, stroke_width=8, stroke_linecap="round", fill="none")
    d.circle(40, 14, 7, fill=GOLD, stroke=INK, stroke_width=3)
    d.circle(120, 14, 7, fill=GOLD, stroke=INK, stroke_width=3)
    d.rect(12, 34, 136, 108, 26, fill=INK)
    d.rect(19, 41, 122, 94, 20, fill=d.vgrad(41, 135, [(0, "#A98BFF"), (1, "#5B34D6")]))
    d.rect(31, 51, 98, 72, 14, fill=d.vgrad(51, 123, [(0, "#1F1650"), (1, "#3A2A8A")]))
    d.poly([(68, 68), (68, 106), (100, 87)], fill=GOLD, stroke=GOLD, stroke_width=8, stroke_linejoin="round")
    d.rect(38, 55, 60, 10, 5, fill=WHITE, opacity=0.25)
    return d


def icon_bonus_community():
    d = Doc(160, 160)
    d.path("M20 40 Q20 22 40 22 H104 Q124 22 124 40 V80 Q124 98 104 98 H60 L36 118 L40 98 Q20 98 20 80 Z",
           fill=SKY, stroke=INK, stroke_width=7, stroke_linejoin="round")
    d.path("M60 70 Q60 56 76 56 H126 Q142 56 142 70 V104 Q142 118 126 118 H122 L124 138 L102 118 H76 "
           "Q60 118 60 104 Z", fill=GOLD, stroke=INK, stroke_width=7, stroke_linejoin="round")
    for x in (84, 101, 118):
        d.circle(x, 87, 6, fill=INK)
    return d


def icon_bonus_jams():
    d = Doc(160, 160)
    d.path("M30 64 Q30 44 54 44 H106 Q130 44 130 64 L142 112 Q146 132 126 132 Q114 132 106 118 L100 106 H60 "
           "L54 118 Q46 132 34 132 Q14 132 18 112 Z", fill=d.vgrad(44, 132, [(0, "#A98BFF"), (1, "#5B34D6")]),
           stroke=INK, stroke_width=7, stroke_linejoin="round")
    d.rect(44, 70, 30, 10, 4, fill=WHITE)
    d.rect(54, 60, 10, 30, 4, fill=WHITE)
    d.circle(104, 68, 8, fill=GREEN, stroke=INK, stroke_width=3)
    d.circle(118, 84, 8, fill=ALARM, stroke=INK, stroke_width=3)
    d.rect(50, 50, 60, 10, 5, fill=WHITE, opacity=0.3)
    return d


def bonus_claimed():
    d = Doc(200, 200)
    d.circle(100, 106, 84, fill="#000000", opacity=0.3)
    d.circle(100, 100, 86, fill=INK)
    d.circle(100, 100, 78, fill=d.vgrad(22, 178, [(0, "#6BEA8A"), (1, "#17A03F")]))
    d.ellipse(100, 56, 52, 20, fill=WHITE, opacity=0.3)
    d.path("M60 102 L88 130 L142 72", fill="none", stroke=INK, stroke_width=26, stroke_linecap="round",
           stroke_linejoin="round")
    d.path("M60 102 L88 130 L142 72", fill="none", stroke=WHITE, stroke_width=14, stroke_linecap="round",
           stroke_linejoin="round")
    return d


SPRITES = {
    "ad_backdrop": ad_backdrop,
    "ad_badge": ad_badge,
    "ad_ring": ad_ring,
    "ad_bar_back": ad_bar_back,
    "ad_bar_fill": ad_bar_fill,
    "ad_spinner": ad_spinner,
    "shop_card": lambda: shop_card(False),
    "shop_card_video": lambda: shop_card(True),
    "coins_s": lambda: pile("coin", 1),
    "coins_m": lambda: pile("coin", 3),
    "coins_l": lambda: pile("coin", 6),
    "gems_s": lambda: pile("gem", 1),
    "gems_m": lambda: pile("gem", 3),
    "gems_l": lambda: pile("gem", 6),
    "icon_video": icon_video,
    "bonus_row": bonus_row,
    "icon_bonus_channel": icon_bonus_channel,
    "icon_bonus_community": icon_bonus_community,
    "icon_bonus_jams": icon_bonus_jams,
    "bonus_claimed": bonus_claimed,
}


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "content", "sprites"))
    ap.add_argument("--only", nargs="*")
    args = ap.parse_args(argv)
    names = args.only or sorted(SPRITES)
    unknown = [n for n in names if n not in SPRITES]
    if unknown:
        ap.error("unknown sprite(s): " + ", ".join(unknown))
    os.makedirs(args.out, exist_ok=True)
    for name in names:
        with open(os.path.join(args.out, name + ".svg"), "w", encoding="utf-8", newline="\n") as fh:
            fh.write(SPRITES[name]().svg())
    print("wrote %d sprites to %s" % (len(names), os.path.normpath(args.out)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
