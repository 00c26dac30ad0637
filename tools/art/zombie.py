# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""SVG sources of the zombies: two heads, two torsos and the reaching arms, all walking right.

Offsets (a zombie drawn at x): head at x, torso at x - 20, arms at x + 5, legs at x; the
body axis is screen x + 42, so the torso axis is x 62 in its image and the shoulder x 37 in
the arm image. The heads jut forward of the axis like a shambling walker's, the torsos are
hunched, and the arms reach out bent at the elbow, the far one high and the near one low.
"""

import math

from svgkit import OUTLINE, circle, ellipse, ellipse_path, line, shape
from tube import polygon, sides, tube

# the rotting green walker (head a, the near arm) and the bloodless, blue-violet bloated one
# (head b, the far arm): in a pile the two read apart by colour as well as by shape
ROT, ROT_LIGHT, ROT_SHADE, ROT_DEEP = "#84966a", "#a6b685", "#5c6b48", "#3c4632"
PALE, PALE_LIGHT, PALE_SHADE, PALE_DEEP = "#a8a2d0", "#c8c4e8", "#7670a0", "#4a4668"
BRUISE = "#6a5a44"
WOUND, WOUND_DEEP, BONE, TOOTH = "#8a1c18", "#4a0a0a", "#d6ccaa", "#d8d0a0"
TROUSER, TROUSER_SHADE = "#343a46", "#22262e"
RAG, RAG_LIGHT, RAG_SHADE = "#4e4a40", "#6a6456", "#34312a"


def _limb(points, fill, light, shade, width=1.4):
    """A tapered limb: shaded underside, a light streak along the top, dark outline."""
    return shape(tube(points), fill, [(tube(points, shift=0.9, scale=0.75), shade),
                                       (tube(points, shift=-1.25, scale=0.45), light)], width=width)


# --- heads (90 x 76; the neck's foot, rows 70..75, lies under the torso) ----------------

def _glow_eye(cx, cy, r):
    out = ellipse(cx, cy, r + 1.6, r + 1.1, "#1c2016", width=1.0)
    out += circle(cx, cy, r + 0.5, "#d07a18", outline=None)
    out += circle(cx, cy, r * 0.7, "#fff27a", outline=None)
    out += circle(cx + 0.4, cy - 0.3, r * 0.28, "#ffffff", outline=None)
    return out


def _neck(fill, shade, deep, x0=36, x1=52):
    d = "M%d 48 L%d 50 L%d 76 L%d 76Z" % (x0 + 1, x1, x1 - 2, x0)
    out = shape(d, fill, [("M%d 48 L%d 48 L%d 76 L%d 76Z" % (x0, x0 + 6, x0 + 5, x0 - 1), shade)])
    out += line("M%d 58 C%d 64 %d 68 %d 74" % (x1 - 5, x1 - 7, x1 - 6, x1 - 8), deep, 1.0)  # a tendon
    return out


# The gaunt one: a tall bald skull, a heavy brow over sunken sockets, no nose left, and a
# jaw hanging slack and wide open.
GAUNT_SKULL = ("M33 38 C30 22 38 8 52 7 C64 6 72 14 73 24 L74 30 L71 33 L72 38 L69 42 L70 46 "
               "C66 50 60 50 56 50 C48 52 38 50 33 38Z")
GAUNT_JAW = "M47 49 L66 50 L69 64 L64 69 L54 68 C48 66 45 56 47 49Z"


def _gaunt_mouth():
    out = shape(GAUNT_JAW, ROT, [("M44 62 L72 60 L72 72 L44 72Z", ROT_SHADE)])
    out += shape("M52 49 L68 48 L67 62 L56 63 C53 58 52 53 52 49Z", WOUND_DEEP, [("M52 56 h16 v8 h-16Z", "#2a0606")],
                 width=1.0)
    for i, x in enumerate((55, 58, 61.5, 64.5)):  # upper teeth, uneven, one gone
        if i != 2:
            out += shape("M%.1f 48.5 h2.4 v%.1f l-1.2 1.2 l-1.2 -1.2Z" % (x, 2.6 + i % 2), TOOTH, [], width=0.6)
    for x, h in ((57, 2.4), (60, 3.2), (63.5, 2.2)):  # lower teeth on the dropped jaw
        out += shape("M%.1f 62.5 h2.2 v-%.1f l-1.1 -1 l-1.1 1Z" % (x, h), TOOTH, [], width=0.6)
    out += line("M52 52 C52 57 54 61 57 63", "#6a1410", 1.0)  # a string of drool
    return out


def head_a():
    out = _neck(ROT, ROT_SHADE, ROT_DEEP)
    out += _gaunt_mouth()
    out += shape(GAUNT_SKULL, ROT, [
        (ellipse_path(38, 36, 11, 19), ROT_SHADE),
        (ellipse_path(58, 15, 10, 5), ROT_LIGHT),
        ("M57 40 C60 38 64 38 67 40 L65 45 C62 46 59 45 57 43Z", ROT_SHADE),  # hollow cheek under the bone
        (ellipse_path(49, 44, 4, 3), BRUISE),
    ])
    out += line("M54 38 C58 36 63 36 67 39", ROT_LIGHT, 1.2)  # the cheekbone catching the light
    out += shape("M38 30 C36 34 37 42 41 44 C44 42 45 36 43 31Z", ROT_SHADE,
                 [("M39 34 C39 38 40 41 42 42 L42 34Z", ROT_DEEP)], width=1.1)  # a torn ear
    # deep sockets under a jutting brow, small glowing pupils far back in them
    out += ellipse(60.5, 28.5, 3.6, 3.2, "#1c2016", width=1.0) + ellipse(67.6, 28, 2.3, 2.8, "#1c2016", width=1.0)
    out += circle(61.2, 28.6, 1.7, "#d07a18", outline=None) + circle(61.2, 28.6, 0.9, "#fff27a", outline=None)
    out += circle(68, 28.2, 1.2, "#d07a18", outline=None)
    out += line("M53 23 C58 20 66 20 72 23", ROT_DEEP, 2.4)
    out += shape("M71 33 L74 36 L71 38Z", "#1c2016", [], width=0.8)  # the nose is a hole
    # the split scalp with bone showing, crudely stitched
    out += shape("M40 14 C45 9 52 9 55 14 C51 19 45 21 40 19Z", WOUND, [(ellipse_path(47, 14.5, 4, 2.2), BONE)], width=1.2)
    for i in range(4):
        x = 41 + 3.5 * i
        out += line("M%.1f %.1f L%.1f %.1f" % (x, 20 - i * 0.6, x + 1.5, 23.5 - i * 0.6), "#2a2218", 0.9)
    out += line("M40 21.5 C46 21 51 19 55 16", "#2a2218", 0.8)
    return out


# The bloated one: grey bloodless skin, a low round skull under lank hair, one eye milky and
# dead, the other bulging; the lower lip and jaw are torn away from the teeth.
BLOATED_SKULL = ("M34 40 C30 26 38 14 52 13 C64 12 73 20 74 30 L77 36 L74 40 L75 46 "
                 "C74 52 70 58 62 60 C52 62 40 58 34 40Z")
HAIR = ("M35 31 C33 19 41 12 52 12 C60 12 66 14 69 19 C64 17 59 18 55 21 C51 19 47 22 45 27 "
        "C43 25 42 29 40 33 C38 30 37 34 35 31Z")
BLOATED_JOWL = "M46 52 C52 59 58 61 65 59 C69 61 68 66 63 67 C55 68 48 64 45 58Z"


def _lank_hair():
    out = ""
    for x0, x1, y1, w in ((36, 29, 62, 2.6), (40, 33, 66, 2.4), (33, 24, 54, 2.8), (45, 41, 60, 2.2), (50, 47, 44, 2.0)):
        out += line("M%d 16 C%d 30 %d 44 %d %d" % (x0, x0 - 5, x1 + 2, x1, y1), OUTLINE, w + 2.4)
        out += line("M%d 16 C%d 30 %d 44 %d %d" % (x0, x0 - 5, x1 + 2, x1, y1), "#2e2a26", w)
    return out


def head_b():
    out = _lank_hair()
    out += _neck(PALE, PALE_SHADE, PALE_DEEP, 38, 54)
    out += shape(BLOATED_JOWL, PALE, [("M40 62 L72 62 L72 74 L40 74Z", PALE_SHADE)])
    out += shape(BLOATED_SKULL, PALE, [
        (ellipse_path(40, 40, 11, 18), PALE_SHADE),
        (ellipse_path(60, 20, 9, 5), PALE_LIGHT),
        (ellipse_path(60, 52, 9, 5), "#7c7a8a"),  # swollen, mottled cheek
        (ellipse_path(50, 48, 3, 2.4), "#5a6a4a"),
    ])
    # the torn mouth: teeth bared to the gum, no lip below them
    out += shape("M60 53 L74 52 L73 58 C68 61 62 61 59 58Z", WOUND, [("M58 57 h18 v5 h-18Z", WOUND_DEEP)], width=1.1)
    for i in range(5):
        out += shape("M%.1f 52.6 h2 v%.1f h-2Z" % (61 + 2.4 * i, 2.6 + (i % 3) * 0.7), TOOTH, [], width=0.5)
    out += shape("M70 36 C73 38 76 40 76 43 L72 44 C70 42 70 39 70 36Z", PALE_SHADE, [], width=1.0)  # a broken nose
    # a milky dead eye and a bulging live one
    out += ellipse(58, 34, 4.2, 3.6, "#d8dcd2", width=1.2)
    out += circle(59.2, 34.4, 1.6, "#a8b0a8", outline=None)
    out += line("M54 30 C57 29 60 29 63 31", PALE_DEEP, 1.4)  # a drooping lid
    out += _glow_eye(69, 33, 2.3)
    out += line("M65.5 29 L73 28.5", PALE_DEEP, 1.4)
    out += line("M46 36 C48 40 47 44 44 47", PALE_DEEP, 1.0) + line("M64 42 L68 48", WOUND, 1.1)
    # thin, matted hair over the crown, a wet lock stuck to the brow
    out += shape(HAIR, "#2e2a26", [("M30 22 h40 v3 h-40Z", "#1e1a16"), ("M46 12 C52 12 56 13 60 15 L58 16 C54 15 50 14 46 14Z",
                                                                       "#4a443c")], width=1.2)
    out += line("M61 17 C64 21 64 25 62 28", OUTLINE, 3.4) + line("M61 17 C64 21 64 25 62 28", "#2e2a26", 1.6)
    return out


# --- torsos (90 x 90; axis x 62, shoulders where the arms meet at about (62, 14)) -------

# The thin one: a hunched back, a narrow chest and a caved-in belly above the hips.
THIN = ("M53 0 L70 0 C76 3 80 8 81 16 C82 26 80 36 77 44 C73 50 72 56 74 62 L77 70 L49 70 "
        "C47 62 47 54 47 46 C44 38 41 30 42 20 C43 10 47 3 53 0Z")
THIN_BACK = "M30 0 L50 0 C44 8 42 18 44 30 C47 42 49 56 51 72 L30 72Z"
THIN_FRONT_LIGHT = "M72 2 C78 6 81 12 81 20 L79 34 L75 34 C77 24 77 12 72 2Z"


# The heavy one: broad, stooped shoulders and a gut hanging over the belt.
HEAVY = ("M50 0 L72 0 C78 3 81 10 82 18 C83 28 82 36 83 44 C84.5 52 84 60 80 66 L77 70 L47 70 "
         "C45 62 45 54 44 46 C40 38 36 30 37 20 C38 10 43 3 50 0Z")
HEAVY_BACK = "M28 0 L48 0 C42 8 40 18 42 30 C45 42 47 56 49 72 L28 72Z"
HEAVY_BELLY_SHADE = "M60 58 C70 62 80 62 88 54 L90 72 L58 72Z"


def _trousers(belt):
    d = "M47 62 L78 62 L78 90 L47 90Z"
    out = shape(d, TROUSER, [("M47 62 L55 62 L54 90 L47 90Z", TROUSER_SHADE)])
    return out + belt


def _rope_belt():
    return line("M46 64 C56 66 68 66 78 63", "#5a4a30", 2.4) + line("M66 65 C67 69 66 72 64 75", "#5a4a30", 1.6)


def _buckled_belt():
    out = shape("M46 62 L80 60 L80 65 L46 67Z", "#2a1e16", [("M46 62 L80 60 L80 61.5 L46 63.5Z", "#4a3626")], width=1.2)
    return out + shape("M70 59.5 h6 v6.5 h-6Z", "#8a7a50", [("M72 61.5 h2 v2.5 h-2Z", "#2a1e16")], width=0.9)


def _ribs(x, y):
    out = shape("M%.1f %.1f l11 -1 l2 13 l-12 1.5Z" % (x, y), WOUND_DEEP, [], width=1.0)
    for i in range(4):
        out += line("M%.1f %.1f q5 -1.6 10 0.4" % (x + 0.8, y + 2.2 + i * 3), BONE, 1.3)
    return out


def _ragged_hem(y, x0, x1, colour, seed):
    # a torn shirt tail: teeth of uneven length hanging over the trousers
    pts = ["M%.1f %.1f" % (x0, y - 6)]
    x, k = x0, seed
    while x < x1:
        k = (k * 7 + 3) % 11
        step = 3 + k % 3
        pts.append("L%.1f %.1f L%.1f %.1f" % (x + step * 0.4, y + 2 + k % 5, min(x + step, x1), y - 1 + k % 2))
        x += step
    pts.append("L%.1f %.1f Z" % (x1, y - 6))
    return shape(" ".join(pts), colour, [], width=1.1)


def torso_a():
    shirt, shirt_l, shirt_s = "#b0a27a", "#cdc098", "#7e7252"  # a stained, once-white undershirt
    out = _trousers(_rope_belt())
    out += _ragged_hem(66, 46, 78, shirt_s, 3)
    out += shape(THIN, shirt, [(THIN_BACK, shirt_s), (THIN_FRONT_LIGHT, shirt_l),
                               ("M60 30 C66 34 74 34 80 30 L80 36 C74 40 66 40 60 36Z", shirt_s),  # under the chest
                               ("M64 52 L74 50 L76 70 L66 70Z", "#5a2a26")])  # a stain run down the front
    # the shirt torn open below the chest: bare ribs in a rotten gash
    out += shape("M61 37 L68 34 L71 39 L77 36 L78 44 L76 52 L71 57 L66 55 L61 57 L59 47Z", "#5a3a30",
                 [("M58 50 h22 v10 h-22Z", "#3a2420")], width=1.3)
    out += _ribs(62, 39)
    out += line("M61 38 L64 36 M70 38 L73 37", WOUND, 1.2)
    for d in ("M55 6 C54 16 55 26 58 36", "M49 30 C51 40 52 50 52 60", "M58 46 C62 50 64 54 64 60",
              "M45 16 C48 20 50 26 50 32"):  # creases and the shoulder blade
        out += line(d, shirt_s, 1.0)  # creases
    out += shape("M58 0 L65 9 L72 0Z", ROT_SHADE, [], width=1.2)  # open collar
    out += line("M72 1 L67 7", shirt_l, 1.0)
    return out


def _plaid(belly=False):
    out = []
    for y in range(5, 72, 9):  # bands that bow over the belly
        bow = 4 if belly and y > 30 else 1
        out.append(("M30 %d Q60 %d 92 %d v1.6 Q60 %.1f 30 %.1fZ" % (y, y + bow, y - bow, y + bow + 1.6, y + 1.6), "#2e1a12"))
    for x in range(46, 88, 9):
        out.append(("M%d 0 C%d 30 %d 50 %d 90 h1.5 C%.1f 50 %.1f 30 %.1f 0Z" % (x, x + 1, x + 3, x, x + 4.5, x + 2.5, x + 1.5),
                    "#2e1a12"))
    return out


def torso_b():
    shirt, shirt_s = "#7a3a26", "#52261a"
    out = _trousers(_buckled_belt())
    out += shape(HEAVY, shirt, _plaid(belly=True) + [
        (HEAVY_BACK, "#00000055"), ("M73 2 C80 6 83 12 83 20 L82 34 L78 34 C80 22 79 12 73 2Z", "#ffffff2a"),
        (HEAVY_BELLY_SHADE, "#00000048"), ("M78 40 C82 44 84 50 83 56 L80 54 C81 50 81 44 78 40Z", "#ffffff24")])
    # buttons burst over the gut: the shirt gapes on a torn belly
    gash = "M63 40 L68 37 L71 41 L76 36 L80 41 L83 46 L81 51 L83 56 L77 60 L71 57 L65 59 L62 52 L64 47Z"
    out += shape(gash, "#6a2a22", [("M60 52 h30 v10 h-30Z", WOUND_DEEP), (ellipse_path(73, 47, 6, 4), "#b0605a"),
                                   (ellipse_path(71, 53, 5, 2.6), "#94483f")], width=1.3)
    out += line("M70 45 C73 43 77 43 80 46", "#d08878", 1.0) + line("M68 52 C71 50 75 51 78 53", "#c0706a", 0.9)
    for x, y in ((65, 35), (80, 61)):
        out += circle(x, y, 1.2, "#c8b890", width=0.7)  # the last buttons holding on
    out += shape("M58 0 L65 10 L73 0Z", PALE_SHADE, [], width=1.2)
    out += shape("M52 0 L60 0 L62 8 L56 6Z", "#5e2c1c", [], width=1.0) + shape("M66 0 L74 0 L70 8 L66 6Z", "#5e2c1c", [], width=1.0)
    out += line("M46 22 L50 20 L48 28", "#3a0c0c", 1.2)
    out += _ragged_hem(68, 46, 80, shirt_s, 5)
    return out


# --- the arms (145 x 45; shoulders at x 37, claws end by x 124) -----------------------

# centre lines: (x, y, half width) from the shoulder through the elbow to the wrist
FAR_ARM = [(40, 9, 5.6), (51, 14, 4.8), (59, 19, 4.4), (63, 19, 4.8), (81, 12, 3.6), (102, 8, 3.0)]
NEAR_ARM = [(37, 19, 6.2), (47, 27, 5.4), (55, 34, 4.8), (60, 35, 5.2), (80, 31.5, 4.0), (103, 30, 3.3)]


def _finger(x, y, angle, length, bend, width, fill, shade):
    a = math.radians(angle)
    b = a + math.radians(bend)
    mx, my = x + math.cos(a) * length * 0.55, y + math.sin(a) * length * 0.55
    tx, ty = mx + math.cos(b) * length * 0.5, my + math.sin(b) * length * 0.5
    pts = [(x, y, width), (mx, my, width * 0.8), (tx, ty, width * 0.5)]
    out = _limb(pts, fill, fill, shade, width=1.0)
    # a long cracked nail past the last knuckle
    nx, ny = tx + math.cos(b + 0.5) * 3.2, ty + math.sin(b + 0.5) * 3.2
    out += shape("M%.2f %.2f L%.2f %.2f L%.2f %.2f Z" % (tx - math.sin(b) * 1.1, ty + math.cos(b) * 1.1, nx, ny,
                                                        tx + math.sin(b) * 1.1, ty - math.cos(b) * 1.1),
                 "#d8cc8a", [], width=0.7)
    return out


def _claw(wx, wy, tilt, fill, shade, curl):
    """A bony hand at the wrist: a knuckly palm and four grasping fingers, tilt in degrees."""
    t = math.radians(tilt)
    px, py = wx + math.cos(t) * 6, wy + math.sin(t) * 6
    out = ""
    for i, (da, length) in enumerate(((-30, 11), (-10, 12.5), (10, 12), (28, 9))):
        k = i - 1.5
        out += _finger(px + math.cos(t) * 2 - math.sin(t) * k * 1.9, py + math.sin(t) * 2 + math.cos(t) * k * 1.9,
                       tilt + da * 0.6, length, curl, 2.0, fill, shade)
    out += _limb([(wx - 1, wy, 3.2), (px, py, 4.6), (px + math.cos(t) * 3, py + math.sin(t) * 3, 4.2)], fill, fill, shade)
    out += _finger(wx + 2, wy - 2.5, tilt - 55, 7, 40, 1.2, fill, shade)  # the thumb
    return out


def _sleeve(arm, length, colour, light, shade, tatters):
    """A torn short sleeve over the upper arm: ragged at its end, one strip hanging loose."""
    upper, lower = sides([(x, y, w + 0.9) for x, y, w in arm])
    n = int(len(upper) * length)
    top, bottom = upper[:n], lower[:n]
    (ux, uy), (lx, ly) = top[-1], bottom[-1]
    teeth = []
    for i, drop in enumerate(tatters):  # from the upper edge across to the lower one
        f = (i + 1) / float(len(tatters) + 1)
        x, y = ux + (lx - ux) * f, uy + (ly - uy) * f
        teeth.append((x + drop, y + drop * 0.3))
        teeth.append((x - 1.2, y + 0.8))
    strip = [(lx + 1, ly + 1), (lx - 1.5, ly + 9), (lx - 3, ly + 6), (lx - 4.5, ly + 8.5), (lx - 5, ly + 1)]
    d = polygon(top + teeth + strip + bottom[::-1][:-1] + [(arm[0][0] - 4, arm[0][1] + 2), (arm[0][0] - 3, arm[0][1] - 5)])
    fold = polygon([(x, y + 2.2) for x, y in bottom] + [(x, y + 8) for x, y in bottom[::-1]])
    return shape(d, colour, [(fold, shade), (polygon([(x, y - 0.4) for x, y in top] + [(x, y + 2) for x, y in top[::-1]]), light)],
                 width=1.3)


def _arm(points, fill, light, shade, hand_tilt, curl):
    out = _limb(points, fill, light, shade)
    ex, ey = points[3][:2]
    out += shape(ellipse_path(ex, ey, 3.2, 2.6), light, [(ellipse_path(ex + 0.6, ey + 1.2, 2.4, 1.6), shade)], outline=None)
    wx, wy = points[-1][:2]
    return out + _claw(wx, wy, hand_tilt, fill, shade, curl)


def arms():
    out = _arm(FAR_ARM, PALE_SHADE, PALE, PALE_DEEP, -12, 50)
    out += shape("M69 13.6 L80 7.8 L81.4 9.6 L70.4 15.6Z", BONE, [], width=0.9)  # bone bared on the far forearm
    out += line("M67.6 15.8 L69.6 13.2", WOUND, 1.2) + line("M81.6 9.2 L83.4 7.4", WOUND, 1.2)
    out += _sleeve(FAR_ARM[:3], 0.45, RAG_SHADE, RAG, "#26241e", (3, 6.5, 2, 4.5))
    out += _arm(NEAR_ARM, ROT, ROT_LIGHT, ROT_SHADE, 12, 58)
    out += shape("M77 30.8 L83 30 L83.6 33.4 L77.6 34.4Z", WOUND, [("M78 31 h6 v2 h-6Z", WOUND_DEEP)], width=0.8)  # a bite
    for x in (66, 70):  # sinews standing out below the elbow
        out += line("M%d 35.5 q4 -1.4 8 -2.4" % x, ROT_SHADE, 0.8)
    # the near arm keeps a long torn sleeve almost to the wrist, the far one is bare to the bone
    out += _sleeve(NEAR_ARM[:5], 0.8, "#6a4a2c", "#8a6440", "#46301c", (5, 2, 7.5, 3, 5.5))
    return out
