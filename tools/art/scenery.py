# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""SVG sources of the room, the blood splashes, the HUD panel and the game-over overlay."""

import math
import random

from svgkit import OUTLINE, circle, ellipse, ellipse_path, line, shape, text_paths
from tube import polygon, tube

FLOOR_TOP = 518  # wall meets floor; feet stand at y 534 (zombies) and 544 (figure)


# --- blood -----------------------------------------------------------------

BLOOD, BLOOD_DARK, BLOOD_LIGHT, BLOOD_EDGE = "#a3120f", "#6c0808", "#d8402e", "#3a0505"


def _blob(cx, cy, rx, ry, rnd, points=16, spike=0.45):
    pts = []
    for i in range(points):
        a = 2 * math.pi * i / points + rnd.uniform(-0.12, 0.12)
        r = rnd.uniform(1 - spike, 1.0) if i % 2 else rnd.uniform(0.55, 0.8)
        pts.append((cx + math.cos(a) * rx * r, cy + math.sin(a) * ry * r))
    # smooth closed curve through the points (midpoint quadratic splines)
    d = "M%.1f %.1f" % ((pts[0][0] + pts[-1][0]) / 2, (pts[0][1] + pts[-1][1]) / 2)
    for i, p in enumerate(pts):
        q = pts[(i + 1) % points]
        d += " Q%.1f %.1f %.1f %.1f" % (p[0], p[1], (p[0] + q[0]) / 2, (p[1] + q[1]) / 2)
    return d + "Z"


def _gameover_splat(width, height, seed, outline_w=1.4):
    """The splat behind the game-over caption: a round splat among flung drops."""
    rnd = random.Random(seed)
    cx, cy = width * 0.5, height * 0.5
    rx, ry = width * 0.26, height * 0.28
    out = ""
    # flung drops and streaks first, so the main splat covers their roots
    for _ in range(int(10 + width / 12)):
        a = rnd.uniform(0, 2 * math.pi)
        dist = rnd.uniform(1.05, 1.75)
        x = cx + math.cos(a) * rx * dist
        y = cy + math.sin(a) * ry * dist
        r = rnd.uniform(1.2, 2.2 + width / 60)
        if r < x < width - r - 1 and r < y < height - r - 1:
            if rnd.random() < 0.4:
                out += line("M%.1f %.1f L%.1f %.1f" % (cx + math.cos(a) * rx * 0.8, cy + math.sin(a) * ry * 0.8, x, y),
                            BLOOD_EDGE, r * 1.1 + 2) + line("M%.1f %.1f L%.1f %.1f" % (
                                cx + math.cos(a) * rx * 0.8, cy + math.sin(a) * ry * 0.8, x, y), BLOOD, r * 1.1)
            out += ellipse(x, y, r * 1.5, r * 0.9, BLOOD, outline=BLOOD_EDGE, width=outline_w, rot=math.degrees(a))
    main = _blob(cx, cy, rx * 1.3, ry * 1.3, rnd, points=22, spike=0.62)
    out += shape(main, BLOOD, [(_blob(cx + rx * 0.15, cy + ry * 0.25, rx * 0.9, ry * 0.8, rnd), BLOOD_DARK),
                               (_blob(cx - rx * 0.3, cy - ry * 0.35, rx * 0.35, ry * 0.3, rnd, spike=0.2), BLOOD_LIGHT)],
                 outline=BLOOD_EDGE, width=outline_w)
    for _ in range(4):
        x = cx + rnd.uniform(-rx, rx) * 0.6
        y = cy + rnd.uniform(-ry, ry) * 0.6
        out += circle(x, y, rnd.uniform(0.8, 1.6), "#f07a60", outline=None)
    return out



def _lobed(cx, cy, rx, ry, rnd, lobes=5, depth=0.28, points=40):
    """A closed splat outline: a few smooth lobes of random size, no spikes."""
    waves = [(k, rnd.uniform(0.3, 1.0) * depth / k ** 0.5, rnd.uniform(0, 2 * math.pi)) for k in range(2, lobes + 3)]
    pts = []
    for i in range(points):
        a = 2 * math.pi * i / points
        r = 1 + sum(amp * math.sin(k * a + ph) for k, amp, ph in waves)
        pts.append((cx + math.cos(a) * rx * r, cy + math.sin(a) * ry * r))
    return polygon(pts)


def _drop(x, y, r, angle, tail):
    """A flying drop: a round head at (x, y) moving along angle (radians), a tail behind it."""
    c, s = math.cos(angle), math.sin(angle)
    pts = []
    for i in range(24):
        t = 2 * math.pi * i / 24
        u, v = math.cos(t), math.sin(t)
        if u < 0:  # the back half is drawn out into the tail
            u, v = u * (1 + tail / r * -u), v * (1 + u) ** 0.7
        pts.append((x + (u * c - v * s) * r, y + (u * s + v * c) * r))
    return polygon(pts)


def _drip(x, y, w, length, rnd):
    """A run hanging from (x, y): it thins as it runs down and ends in a round bead."""
    wobble = rnd.uniform(-1.2, 1.2)
    run = [(x, y, w), (x + wobble * 0.5, y + length * 0.45, w * 0.62), (x + wobble, y + length, w * 0.5)]
    return shape(tube(run), BLOOD, [(tube(run, shift=0.8, scale=0.5), BLOOD_DARK)], outline=BLOOD_EDGE, width=1.1) + \
        circle(x + wobble, y + length + w * 0.3, w * 0.85, BLOOD, outline=BLOOD_EDGE, width=1.1)


def _tendril(cx, cy, angle, length, w, rnd):
    """A curved finger flung out of the splat, thinning to a drop at its end."""
    bend = rnd.choice((-1, 1)) * rnd.uniform(0.3, 0.7)
    pts = []
    for f in (0.0, 0.45, 0.8, 1.0):
        a = angle + bend * f * f
        pts.append((cx + math.cos(a) * length * f, cy + math.sin(a) * length * f, w * (1 - 0.55 * f)))
    ex, ey = pts[-1][:2]
    return tube(pts), (ex, ey, angle + bend)


def _splat(cx, cy, rx, ry, rnd, lobes=5, tendrils=(), width=1.4):
    """The wet body of a splash: lobes, curved tendrils ending in drops, dark pooling and a shine."""
    parts, ends = [_lobed(cx, cy, rx, ry, rnd, lobes)], []
    for angle, length, w in tendrils:
        path, end = _tendril(cx + math.cos(angle) * rx * 0.6, cy + math.sin(angle) * ry * 0.6, angle, length, w * 0.62, rnd)
        parts.append(path)
        ends.append(end)
    body = " ".join(parts)
    # outline under the fill, so the joins of lobes and tendrils show no seams
    out = line(body, BLOOD_EDGE, width * 2)
    out += shape(body, BLOOD, [(_lobed(cx + rx * 0.12, cy + ry * 0.2, rx * 0.7, ry * 0.62, rnd, 4), BLOOD_DARK),
                              (_lobed(cx - rx * 0.3, cy - ry * 0.34, rx * 0.28, ry * 0.22, rnd, 3, 0.15), BLOOD_LIGHT)],
                outline=None, extra=' fill-rule="nonzero"')
    for ex, ey, a in ends:
        r = rnd.uniform(1.3, 2.4)
        out += _drop_shape(ex + math.cos(a) * r, ey + math.sin(a) * r, r, a, r * 0.6)
    out += circle(cx - rx * 0.36, cy - ry * 0.4, max(1.0, rx * 0.07), "#f07a60", outline=None)
    return out


def _drop_shape(x, y, r, angle, tail):
    if r < 1.6:  # too small for an outline: a dark dot with a red heart
        return shape(_drop(x, y, r + 0.5, angle, tail), BLOOD_EDGE, [], outline=None) + \
            (circle(x, y, r * 0.6, BLOOD, outline=None) if r > 1.1 else "")
    return shape(_drop(x, y, r, angle, tail), BLOOD, [(ellipse_path(x + r * 0.3, y + r * 0.35, r * 0.6, r * 0.5), BLOOD_DARK)],
                 outline=BLOOD_EDGE, width=1.0)


def _spray(rnd, x, y, angles, dist, sizes, count, tail=1.6):
    """Drops flung from (x, y) over a range of directions, the far ones smaller; each lands
    clear of the others so they read as separate drops."""
    out, placed = "", []
    for _ in range(count * 4):
        if len(placed) == count:
            break
        a = rnd.uniform(*angles)
        f = rnd.random()
        d = dist[0] + (dist[1] - dist[0]) * f
        r = sizes[1] - (sizes[1] - sizes[0]) * f * rnd.uniform(0.6, 1.0)
        t = r * tail * rnd.uniform(0.5, 1.6)
        px, py = x + math.cos(a) * d, y + math.sin(a) * d
        if any(math.hypot(px - qx, py - qy) < r + qr + 2.5 + (t + qt) * 0.5 for qx, qy, qr, qt in placed):
            continue
        placed.append((px, py, r, t))
        out += _drop_shape(px, py, r, a, t)
    return out


def _inside(width, height, margin=2):
    def clip(x, y):
        return margin < x < width - margin and margin < y < height - margin
    return clip


def splash_fountain(rnd, w=103, h=57):
    """A burst thrown upwards in a fan, the splat low in the middle, runs dripping from it."""
    cx, cy = w * 0.5, h * 0.62
    out = _spray(rnd, cx, cy, (-2.8, -0.35), (22, 38), (0.9, 2.4), 30, tail=1.8)
    out += _splat(cx, cy, 15, 9, rnd, 4, [(-2.2, 14, 3.2), (-1.5, 17, 3.4), (-0.9, 13, 2.8), (3.0, 10, 2.4)])
    for dx, length, width in ((-7, 9, 1.8), (-1, 13, 2.6), (6, 6, 1.6)):
        out += _drip(cx + dx, cy + 5, width, length, rnd)
    return out


def splash_burst(rnd, w=120, h=68):
    """A star of curved tendrils all round a lumpy splat, with drops beyond their ends."""
    cx, cy = w * 0.48, h * 0.46
    fingers = [(a + rnd.uniform(-0.3, 0.3), rnd.uniform(12, 28), rnd.uniform(2.2, 4.2))
               for a in [i * 2 * math.pi / 9 for i in range(9)]]
    out = _spray(rnd, cx, cy, (0, 2 * math.pi), (34, 50), (0.9, 2.2), 26)
    out += _splat(cx, cy, 19, 12, rnd, 6, fingers)
    for dx, length in ((-9, 10), (4, 15)):
        out += _drip(cx + dx, cy + 10, 2.6, length, rnd)
    return out


def splash_gush(rnd, w=161, h=103):
    """A heavy gush: two pooled splats, thick drops flung far, long runs and a fine mist."""
    out = _spray(rnd, w * 0.5, h * 0.42, (0, 2 * math.pi), (36, 70), (0.8, 1.5), 40)
    out += _spray(rnd, w * 0.5, h * 0.42, (-2.6, -0.5), (30, 46), (2.2, 4.2), 7, tail=1.2)
    out += _splat(w * 0.42, h * 0.42, 26, 17, rnd, 6, [(-2.6, 20, 5), (-1.3, 22, 4.6), (2.6, 16, 4)])
    out += _splat(w * 0.6, h * 0.36, 17, 12, rnd, 5, [(-0.4, 24, 4.4), (0.6, 18, 3.6)])
    for dx, length, width in ((-24, 14, 3.4), (-12, 30, 4), (0, 20, 3.2), (14, 34, 3.6), (24, 12, 2.8)):
        out += _drip(w * 0.46 + dx, h * 0.52, width, length, rnd)
    return out


def splash_mist(rnd, w=103, h=57):
    """A fine mist: a cloud of uneven droplets, thickest at a small dark core."""
    cx, cy = w * 0.5, h * 0.48
    out = ""
    for _ in range(70):
        x, y = rnd.gauss(cx, w * 0.2), rnd.gauss(cy, h * 0.2)
        if _inside(w, h, 3)(x, y):
            d = math.hypot((x - cx) / w, (y - cy) / h)
            out += _drop_shape(x, y, max(0.8, rnd.uniform(0.9, 2.6) * (1 - d * 1.4)), math.atan2(y - cy, x - cx), 1.2)
    out += _splat(cx, cy, 8, 6, rnd, 5, [(rnd.uniform(0, 6.3), 9, 2) for _ in range(4)], width=1.2)
    out += _drip(cx + 2, cy + 4, 1.8, 9, rnd)
    return out


def splash_through(rnd, w=103, h=57):
    """Blown through from side to side: a long smear with streaks and drops out both ways."""
    cx, cy = w * 0.5, h * 0.44
    out = _spray(rnd, cx, cy, (-0.4, 0.35), (34, 50), (0.9, 2.4), 14, tail=2)
    out += _spray(rnd, cx, cy, (math.pi - 0.35, math.pi + 0.4), (32, 48), (0.9, 2.2), 12, tail=2)
    out += _splat(cx, cy, 22, 7, rnd, 4, [(0.1, 18, 3), (-0.15, 14, 2.2), (math.pi + 0.12, 16, 2.8), (math.pi - 0.2, 12, 2)])
    for dx, length in ((-14, 8), (-3, 16), (9, 11), (17, 6)):
        out += _drip(cx + dx, cy + 4, 2.0, length, rnd)
    return out


# the five splashes drawn where a pellet hits: (width, height, drawing, seed)
SPLASHES = [(103, 57, splash_fountain, 70), (120, 68, splash_burst, 71), (161, 103, splash_gush, 72),
            (103, 57, splash_mist, 73), (103, 57, splash_through, 74)]


def splash(index):
    width, height, draw, seed = SPLASHES[index]
    return draw(random.Random(seed), width, height)


def pellet():
    """A 3 x 3 pellet glowing hot: a white core, yellow sides and amber corners, so the
    whole dot reads on the dark room and the shot can be followed."""
    core, side, corner = "#ffffff", "#ffe890", "#e89a30"
    colours = [corner, side, corner, side, core, side, corner, side, corner]
    return "".join('<rect x="%d" y="%d" width="1" height="1" fill="%s"/>' % (i % 3, i // 3, c)
                   for i, c in enumerate(colours))


# --- the room (800 x 600) --------------------------------------------------

def _bricks(rnd):
    out = ""
    for row in range(17):
        y = row * 24
        off = 0 if row % 2 else -28
        for col in range(16):
            x = off + col * 56
            shade = rnd.randint(-8, 8)
            base = (46 + shade, 56 + shade, 60 + shade)
            out += '<rect x="%d" y="%d" width="53" height="21" fill="rgb(%d,%d,%d)"/>' % ((x + 1, y + 1) + base)
            out += '<rect x="%d" y="%d" width="53" height="3" fill="rgb(%d,%d,%d)"/>' % (
                (x + 1, y + 1) + tuple(c + 10 for c in base))
            out += '<rect x="%d" y="%d" width="53" height="4" fill="rgb(%d,%d,%d)"/>' % (
                (x + 1, y + 18) + tuple(c - 12 for c in base))
            if rnd.random() < 0.12:  # a crack
                cx = x + rnd.randint(8, 40)
                out += line("M%d %d l4 6 l-3 5 l5 5" % (cx, y + 3), "#1e2426", 1.2)
    return out


def _board(x0, y0, x1, y1):
    """A plank nailed across a window from (x0, y0) to (x1, y1), 16 px wide."""
    d = "M%d %d L%d %d L%d %d L%d %d Z" % (x0, y0, x1, y1, x1, y1 + 16, x0, y0 + 16)
    out = shape(d, "#5c4430", [("M%d %d L%d %d L%d %d L%d %d Z" % (x0, y0 + 11, x1, y1 + 11, x1, y1 + 16, x0, y0 + 16), "#3e2c1e"),
                               ("M%d %d L%d %d v2 L%d %d Z" % (x0, y0 + 2, x1, y1 + 2, x0, y0 + 4), "#7a5c40")])
    for f in (0.06, 0.94):
        out += circle(x0 + (x1 - x0) * f, y0 + 8 + (y1 - y0) * f, 1.5, "#8a8a86", outline="#2a2420", width=0.8)
    return out


def _window(x, y, moonlit):
    """A boarded-up window onto the night: the left one with the moon behind level boards,
    the right one moonless, a pane smashed in and two planks nailed across it crosswise."""
    out = shape("M%d %d h130 v150 h-130Z" % (x - 6, y - 6), "#3a3430", [("M%d %d h130 v8 h-130Z" % (x - 6, y + 136), "#241f1c")])
    out += '<rect x="%d" y="%d" width="118" height="138" fill="url(#night)"/>' % (x, y)
    if moonlit:
        out += circle(x + 86, y + 36, 13, "#c8d0c0", outline=None) + circle(x + 81, y + 32, 11, "#2a3548", outline=None)
    else:
        for sx, sy in ((20, 14), (44, 40), (96, 22), (78, 104), (30, 96)):  # a few stars
            out += circle(x + sx, y + sy, 0.9, "#9aa4b8", outline=None)
        # the lower-left pane smashed: a dark hole with shards left in the frame
        out += shape("M%d %d L%d %d L%d %d L%d %d L%d %d L%d %d Z" % (x + 4, y + 78, x + 30, y + 92, x + 44, y + 80,
                                                                      x + 54, y + 110, x + 36, y + 134, x + 6, y + 120),
                     "#0c1018", [], outline="#5a6a80", width=1.0)
    out += line("M%d %d V%d M%d %d H%d" % (x + 59, y, y + 138, x, y + 69, x + 118), "#2a2420", 4)
    if moonlit:
        for dy, slope in ((18, 10), (64, -14), (110, 8)):
            out += _board(x - 12, y + dy, x + 130, y + dy + slope)
    else:
        out += _board(x - 12, y + 8, x + 130, y + 112) + _board(x - 12, y + 114, x + 130, y + 12)
    return out


def _floor(rnd):
    vx, vy = 400, 150
    out = '<rect x="0" y="%d" width="800" height="%d" fill="url(#floor)"/>' % (FLOOR_TOP, 600 - FLOOR_TOP)
    # plank seams running into the room, converging on a point above the floor
    for i in range(-14, 15):
        xb = 400 + i * 64
        xt = vx + (xb - vx) * (FLOOR_TOP - vy) / (600.0 - vy)
        out += line("M%.1f %d L%.1f 600" % (xt, FLOOR_TOP, xb), "#1c140e", 1.6, cap="butt")
        out += line("M%.1f %d L%.1f 600" % (xt + 1.6, FLOOR_TOP, xb + 2.2), "#5a4430", 0.8, cap="butt")
    # staggered plank ends, closer together towards the wall
    y = FLOOR_TOP
    step = 9.0
    while y < 600:
        y += step
        step *= 1.35
        for i in range(-14, 14):
            if rnd.random() < 0.35:
                t = (y - vy) / (600.0 - vy)
                x0 = vx + (400 + i * 64 - vx) * t
                x1 = vx + (400 + (i + 1) * 64 - vx) * t
                out += line("M%.1f %.1f L%.1f %.1f" % (x0, y, x1, y), "#1c140e", 1.2, cap="butt")
    out += '<rect x="0" y="%d" width="800" height="14" fill="url(#walljoin)"/>' % FLOOR_TOP
    return out


def _lamp():
    out = line("M400 0 V64", "#141414", 2)
    out += shape("M382 78 L418 78 L408 62 L392 62Z", "#3e4a40", [("M382 74 h36 v4 h-36Z", "#27302a")])
    out += circle(400, 82, 5, "#fff4c0", outline="#6a6040", width=1)
    return out


def _wall_details(rnd):
    out = ""
    # a pipe with brackets
    out += line("M0 112 H800", "#1c2224", 10, cap="butt") + line("M0 112 H800", "#4a5458", 7, cap="butt")
    out += line("M0 110 H800", "#6a7478", 1.6, cap="butt")
    for x in range(40, 800, 130):
        out += shape("M%d 104 h8 v16 h-8Z" % x, "#3a4042", [], width=1.2)
    # old blood on the wall: a splatter, a smeared hand track, runs
    for x, y, rx, ry in ((300, 232, 20, 13), (520, 300, 16, 11), (705, 372, 13, 9)):
        out += shape(_blob(x, y, rx, ry, rnd, spike=0.5), "#4a1410",
                     [(_blob(x + 3, y + 3, rx * 0.6, ry * 0.6, rnd), "#380e0c")], outline=None)
        for i in range(5):
            dx = rnd.randint(-int(rx * 0.8), int(rx * 0.8))
            out += line("M%d %d v%d" % (x + dx, y + 4, rnd.randint(10, 44)), "#421210", rnd.uniform(1.6, 3.2))
    out += line("M560 330 C575 345 590 350 612 352", "#3e100e", 7) + line("M556 326 C572 338 588 344 610 346", "#4a1410", 3)
    # wainscot panels and the skirting board
    out += shape("M0 400 H800 V506 H0Z", "#3a2e26", [("M0 400 H800 V404 H0Z", "#56463a")], outline="#1a1410", width=2)
    for x in range(12, 800, 100):
        out += shape("M%d 414 h84 v82 h-84Z" % x, "#33281f", [("M%d 414 h84 v3 h-84Z" % x, "#241c16"),
                                                             ("M%d 493 h84 v3 h-84Z" % x, "#4a3c30")], outline="#1e1712", width=1.4)
    out += shape("M0 504 H800 V%d H0Z" % (FLOOR_TOP + 1), "#2a211a", [("M0 504 H800 V507 H0Z", "#4a3a2c")], outline="#140f0b", width=1.6)
    return out


def _floor_debris():
    out = ""
    # a skull and a bone in the near corner, scraps of paper
    out += shape(ellipse_path(60, 576, 12, 10), "#b8ae90", [(ellipse_path(64, 580, 10, 7), "#8a8068")])
    out += circle(56, 575, 2.6, "#2a2418", outline=None) + circle(64, 575, 2.6, "#2a2418", outline=None)
    out += line("M82 584 L112 578", OUTLINE, 5.6) + line("M82 584 L112 578", "#b8ae90", 3.2)
    out += circle(112, 578, 3, "#b8ae90") + circle(82, 584, 3, "#b8ae90")
    out += shape("M690 566 l26 -4 l4 14 l-26 5Z", "#8a8676", [("M690 574 l30 -4 v8 h-30Z", "#6a665a")], width=1.2)
    out += shape("M610 586 l18 2 l-2 10 l-18 -3Z", "#7a766a", [], width=1.2)
    return out


def background():
    rnd = random.Random(30)
    defs = ('<defs>'
            '<radialGradient id="light" cx="400" cy="150" r="520" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="#fff0c0" stop-opacity="0.26"/>'
            '<stop offset="0.22" stop-color="#fff0c0" stop-opacity="0.06"/>'
            '<stop offset="0.5" stop-color="#000" stop-opacity="0.32"/>'
            '<stop offset="1" stop-color="#000" stop-opacity="0.80"/></radialGradient>'
            '<linearGradient id="floor" x1="0" y1="%d" x2="0" y2="600" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="#3a2c20"/><stop offset="1" stop-color="#5e4632"/></linearGradient>'
            '<linearGradient id="walljoin" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#000" stop-opacity="0.55"/><stop offset="1" stop-color="#000" stop-opacity="0"/></linearGradient>'
            '<linearGradient id="night" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#1c2a44"/><stop offset="1" stop-color="#2e3a4c"/></linearGradient>'
            '<linearGradient id="cone" x1="0" y1="80" x2="0" y2="600" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="#ffe8a8" stop-opacity="0.10"/>'
            '<stop offset="1" stop-color="#ffe8a8" stop-opacity="0.02"/></linearGradient>'
            '<filter id="soft" x="-50%%" y="-10%%" width="200%%" height="120%%"><feGaussianBlur stdDeviation="14"/></filter>'
            '</defs>' % FLOOR_TOP)
    out = defs + '<rect width="800" height="600" fill="#262c2e"/>'
    out += _bricks(rnd)
    out += _window(110, 160, True) + _window(572, 160, False)
    out += _wall_details(rnd)
    out += _floor(rnd)
    out += _floor_debris()
    out += '<rect width="800" height="600" fill="url(#light)"/>'
    out += '<path d="M388 80 L412 80 L560 600 L240 600Z" fill="url(#cone)" filter="url(#soft)"/>'
    out += _lamp()
    return out


# --- HUD panel (300 x 50) --------------------------------------------------

HEALTH_FIELD = (11, 11, 33, 25)  # digits at (15, 15): 3 cells of 8 x 16
KILLS_FIELD = (144, 11, 52, 25)  # digits at (150, 15): 5 cells of 8 x 16


def _field(x, y, w, h):
    out = shape("M%d %d h%d v%d h-%dZ" % (x - 2, y - 2, w + 4, h + 4, w + 4), "#5a6064",
                [("M%d %d h%d v%d h-%dZ" % (x - 2, y + h, w + 4, 2, w + 4), "#8a9094")], width=1.2)
    out += '<rect x="%d" y="%d" width="%d" height="%d" fill="#0c110e"/>' % (x, y, w, h)
    out += '<rect x="%d" y="%d" width="%d" height="2" fill="#050806"/>' % (x, y, w)
    return out


def _heart(x, y):
    d = "M%d %d c-4 -7 -13 -5 -12 3 c1 6 8 10 12 14 c4 -4 11 -8 12 -14 c1 -8 -8 -10 -12 -3Z" % (x, y)
    return shape(d, "#cc2020", [("M%d %d h14 v20 h-14Z" % (x + 4, y - 6), "#981414"),
                                (ellipse_path(x - 6, y - 1, 3, 2), "#ff8a80")], width=1.6)


def _skull(x, y):
    d = "M%d %d c0 -12 20 -12 20 0 c0 5 -2 7 -4 8 v5 h-12 v-5 c-2 -1 -4 -3 -4 -8Z" % (x, y)
    out = shape(d, "#e0d8c0", [("M%d %d h10 v20 h-10Z" % (x + 12, y - 10), "#b0a890")], width=1.6)
    out += shape(ellipse_path(x + 5.5, y + 1, 3, 3), "#2a1e18", [(ellipse_path(x + 5.5, y + 1, 1.4, 1.4), "#d03020")], width=0.8)
    out += shape(ellipse_path(x + 14.5, y + 1, 3, 3), "#2a1e18", [(ellipse_path(x + 14.5, y + 1, 1.4, 1.4), "#d03020")], width=0.8)
    out += shape("M%d %d l1.5 -3 l1.5 3Z" % (x + 8.5, y + 7), "#2a1e18", [], width=0.6)
    for i in range(3):
        out += line("M%.1f %d v4" % (x + 7 + 3 * i, y + 9), "#4a4030", 1.0)
    return out


def hud():
    plate = "M6 3 H236 L244 11 V39 L236 47 H6 L2 43 V7Z"
    out = shape(plate, "#3e4448", [("M0 32 H250 V50 H0Z", "#2c3134"), ("M0 3 H250 V8 H0Z", "#5e666a")], outline="#121416", width=2)
    for x, y in ((7, 8), (7, 42), (238, 14), (238, 36), (120, 8), (120, 42)):
        out += circle(x, y, 1.8, "#8a9296", outline="#1e2224", width=0.8)
    # between the fields the plate is pressed into ribs: shaded like the plate, no dark slots
    out += shape("M86 14 H136 V36 H86Z", "#363c40", [("M86 14 H136 V16 H86Z", "#2c3134"),
                                                    ("M86 34 H136 V36 H86Z", "#50585c")], outline=None)
    for i in range(5):
        x = 90 + 9 * i
        out += line("M%d 33 L%d 17" % (x, x + 6), "#5a6266", 2.2) + line("M%d 34 L%d 18" % (x + 1.5, x + 7.5), "#2e3438", 1.2)
    out += _field(*HEALTH_FIELD) + _field(*KILLS_FIELD)
    out += _heart(61, 21) + _skull(206, 20)
    return out


# --- game-over overlay (800 x 600, the checker is added by the build) -----

def gameover():
    out = '<g transform="translate(120 110)">%s</g>' % _gameover_splat(560, 300, 102, outline_w=2.4)
    caption, w = text_paths("SPIEL VORBEI", 0, 0, 8)
    x0, y0 = 400 - w / 2, 228
    moved = '<g transform="translate(%.1f %d)">' % (x0, y0)
    moved += '<path d="%s" fill="none" stroke="#1a0202" stroke-width="15" stroke-linecap="square" stroke-linejoin="miter"/>' % caption
    moved += '<path d="%s" fill="none" stroke="#efe4cc" stroke-width="8" stroke-linecap="square" stroke-linejoin="miter"/>' % caption
    moved += '<path d="%s" fill="none" stroke="#b8ac94" stroke-width="3" stroke-linecap="square" transform="translate(1.5 2.5)" opacity="0.5"/>' % caption
    moved += "</g>"
    out += '<g transform="translate(4 6)"><path d="%s" fill="none" stroke="#100000" stroke-width="15" stroke-linecap="square" transform="translate(%.1f %d)"/></g>' % (caption, x0, y0)
    out += moved
    rnd = random.Random(7)
    for i in range(9):  # blood runs down from the letters
        x = x0 + rnd.uniform(10, w - 10)
        length = rnd.uniform(12, 40)
        out += line("M%.1f %d v%.1f" % (x, y0 + 50, length), "#3a0505", 6) + line("M%.1f %d v%.1f" % (x, y0 + 50, length), BLOOD, 3.4)
        out += circle(x, y0 + 52 + length, 3.2, BLOOD, outline="#3a0505", width=1.4)
    prompt, pw = text_paths("DRÜCKE ESC ZUM BEENDEN", 0, 0, 3)
    out += shape("M%.1f 420 h%.1f v44 h-%.1fZ" % (400 - pw / 2 - 24, pw + 48, pw + 48), "#161616",
                 [("M0 420 H800 V423 H0Z", "#3a3a3a")], outline="#5a0a08", width=2)
    px, py = 400 - pw / 2, 434
    out += '<path d="%s" fill="none" stroke="#080808" stroke-width="5.5" stroke-linecap="square" transform="translate(%.1f %d)"/>' % (prompt, px, py)
    out += '<path d="%s" fill="none" stroke="#d8d4cc" stroke-width="2.6" stroke-linecap="square" transform="translate(%.1f %d)"/>' % (prompt, px, py)
    return out
