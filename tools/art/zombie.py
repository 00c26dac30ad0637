"""SVG sources of the zombies: two heads, two torsos and the reaching arms, all walking right.

Offsets (a zombie drawn at x): head at x, torso at x - 20, arms at x + 5, legs at x; the
body axis is screen x + 42, so the torso axis is x 62 in its image and the shoulder x 37 in
the arm image. The head juts forward of the axis like a shambling walker's.
"""

from svgkit import OUTLINE, circle, ellipse, ellipse_path, limb, line, shape

ROT, ROT_LIGHT, ROT_SHADE, ROT_DEEP = "#84966a", "#a6b685", "#5c6b48", "#44503a"
BRUISE = "#6a5a44"
WOUND, WOUND_DEEP, BONE = "#8a1c18", "#4a0a0a", "#d6ccaa"
TROUSER, TROUSER_SHADE = "#343a46", "#22262e"


def _glow_eye(cx, cy, r):
    out = ellipse(cx, cy, r + 1.6, r + 1.0, "#232a1e", width=1.0)
    out += circle(cx, cy, r + 0.6, "#d07a18", outline=None)
    out += circle(cx, cy, r * 0.75, "#fff27a", outline=None)
    out += circle(cx + 0.4, cy - 0.3, r * 0.3, "#ffffff", outline=None)
    return out


def _neck():
    return shape("M37 50 L52 50 L50 76 L36 76Z", ROT, [("M37 50 L43 50 L42 76 L36 76Z", ROT_SHADE)]) + \
        line("M46 56 L44 72", ROT_SHADE, 1.0)


SKULL = ("M33 36 C31 20 42 10 54 10 C66 10 74 20 73 32 L75 39 L72 44 L73 49 L69 52 "
         "C62 54 56 56 50 56 C42 56 35 48 33 36Z")
JAW = "M50 53 L70 55 L72 62 L66 66 L52 64 C47 62 46 57 50 53Z"


def _face_base(teeth=6):
    out = _neck()
    out += shape(JAW, ROT, [("M46 60 L72 60 L72 68 L46 68Z", ROT_SHADE)])
    out += shape("M52 53 L70 53 L69 58 L53 58Z", WOUND_DEEP, [], width=1.0)  # open mouth
    for i in range(teeth):
        x = 54 + i * 2.6
        out += shape("M%.1f 52.5 h2 v2.6 l-1 1 l-1 -1Z" % x, "#d8d2a8", [], width=0.6)
    out += shape(SKULL, ROT, [
        (ellipse_path(38, 38, 12, 20), ROT_SHADE),
        (ellipse_path(60, 18, 9, 5), ROT_LIGHT),
        (ellipse_path(48, 46, 4, 3), BRUISE),
    ])
    out += shape(ellipse_path(41, 38, 4, 6), ROT_SHADE, [(ellipse_path(42, 39, 2, 3), ROT_DEEP)])
    out += shape("M70 42 L73 44 L70 46Z", ROT_DEEP, [], width=0.8)  # rotted nose
    return out


def head_a():
    out = _face_base()
    out += _glow_eye(59, 34, 2.6) + _glow_eye(68.5, 33.5, 2.0)
    out += line("M54 28 L63 30", ROT_DEEP, 1.6) + line("M66 29.5 L71 30.5", ROT_DEEP, 1.4)
    # open skull wound with bone and stitches
    out += shape("M40 16 C46 12 52 13 54 18 C50 22 44 24 40 22Z", WOUND, [(ellipse_path(47, 18, 3.5, 2), BONE)], width=1.2)
    for i in range(4):
        x = 42 + 3.5 * i
        out += line("M%.1f %.1f L%.1f %.1f" % (x, 24 - i * 0.5, x + 1.5, 27 - i * 0.5), "#2a2218", 0.9)
    out += line("M41 25.5 C47 25 51 23 55 20", "#2a2218", 0.8)
    out += line("M62 42 L66 47", WOUND, 1.2)  # torn cheek
    return out


def head_b():
    out = ""
    for x0, x1, y1 in ((34, 28, 60), (38, 35, 64), (31, 24, 50), (42, 42, 58)):
        out += limb("M%d 18 C%d 30 %d 40 %d %d" % (x0, x0 - 4, x1, x1, y1), "#2a2a22", "#4a4a3c", 2.6)
    out += _face_base(teeth=3)
    out += _glow_eye(59.5, 34.5, 3.3) + _glow_eye(69, 34, 1.6)
    out += line("M53 28 L64 29", ROT_DEEP, 1.6)
    # torn cheek showing the teeth row
    out += shape("M58 43 L68 45 L66 51 L57 49Z", WOUND, [], width=1.1)
    for i in range(4):
        out += shape("M%.1f 46 h1.6 v3 h-1.6Z" % (59 + 2.2 * i), BONE, [], width=0.5)
    out += shape(ellipse_path(50, 16, 7, 3), ROT_SHADE, [], outline=None)
    for d in ("M46 12 C44 16 42 18 40 24", "M52 11 C52 16 50 20 47 24", "M58 11 C58 14 58 18 56 22"):
        out += line(d, "#2a2a22", 1.3)
    return out


TORSO = ("M47 3 L74 1 C80 3 84 8 84 15 L80 40 C79 52 78 60 77 68 L48 68 "
         "C46 56 43 44 41 33 L40 16 C40 9 42 5 47 3Z")
TORSO_BACK = "M26 0 L49 0 C45 20 45 44 52 72 L26 72Z"


def _trousers():
    d = "M49 62 L76 62 L76 89 L49 89Z"
    out = shape(d, TROUSER, [("M49 62 L57 62 L56 89 L49 89Z", TROUSER_SHADE)])
    out += line("M48 64 C56 66 68 66 77 63", "#5a4a30", 2.4)  # a rope for a belt
    return out


def _ribs(x, y):
    out = shape("M%.1f %.1f l10 -1 l1 12 l-11 1Z" % (x, y), WOUND_DEEP, [], width=1.0)
    for i in range(4):
        out += line("M%.1f %.1f l9 -0.6" % (x + 0.8, y + 2 + i * 3), BONE, 1.2)
    return out


def torso_a():
    shirt, shirt_l, shirt_s = "#5d6a78", "#7a8896", "#3f4852"
    out = _trousers()
    out += shape(TORSO, shirt, [(TORSO_BACK, shirt_s), ("M75 4 C80 6 83 10 83 16 L80 44 L76 44 L77 10Z", shirt_l),
                                ("M58 40 L70 38 L72 52 L60 56Z", "#6a2a22")])
    # rips showing rotten skin, ribs and a blood stain
    out += shape("M62 14 L70 16 L68 24 L73 30 L63 30 L60 22Z", ROT, [("M62 26 h12 v5 h-12Z", ROT_SHADE)], width=1.2)
    out += _ribs(60, 40)
    out += shape("M50 62 L54 56 L58 63 L62 57 L66 64 L70 58 L75 66 L75 69 L50 69Z", shirt_s, [], width=1.2)
    out += line("M54 8 L56 30", shirt_s, 1.0) + line("M46 40 C50 44 52 52 51 60", shirt_s, 1.0)
    out += shape("M58 1 L66 8 L72 1Z", ROT_SHADE, [], width=1.2)  # open collar
    return out


def torso_b():
    shirt, shirt_l, shirt_s = "#7a3a26", "#9a5234", "#52261a"
    plaid = [("M0 %d h90 v1.4 h-90Z" % y, "#2e1a12") for y in range(6, 70, 9)]
    plaid += [("M%d 0 v90 h1.4 v-90Z" % x, "#2e1a12") for x in range(46, 84, 9)]
    out = _trousers()
    out += shape(TORSO, shirt, plaid + [(TORSO_BACK, "#00000050"),
                                        ("M75 4 C80 6 83 10 83 16 L80 44 L76 44 L77 10Z", "#ffffff28")])
    # torn open over the belly: a gaping wound
    out += shape("M58 36 L66 32 L76 38 L74 56 L62 60 L56 50Z", ROT, [("M56 50 h22 v12 h-22Z", ROT_SHADE)], width=1.3)
    out += shape(ellipse_path(66, 47, 5, 6), WOUND, [(ellipse_path(67, 49, 3, 3.5), WOUND_DEEP)], width=1.1)
    out += shape("M48 60 L52 54 L55 62 L60 56 L63 64 L68 58 L71 66 L75 60 L76 69 L48 69Z", shirt_s, [], width=1.2)
    out += shape("M60 1 L66 10 L73 1Z", ROT_SHADE, [], width=1.2)
    out += line("M48 20 L52 18 L50 26", "#3a0c0c", 1.2)
    return out


def _claw_hand(wx, wy, fill, shade):
    out = shape("M%.1f %.1f l8 -4 l6 3 l-1 6 l-8 3 l-6 -2Z" % (wx - 2, wy - 1), fill, [("M%.1f %.1f h16 v4 h-16Z" % (wx - 2, wy + 3), shade)])
    for i, (dx, dy) in enumerate(((12, -5), (14, -1), (13, 3), (9, 6))):
        d = "M%.1f %.1f q%.1f %.1f %.1f %.1f" % (wx + 6, wy - 2 + i * 2.2, dx * 0.6, dy * 0.3 - 2, dx, dy)
        out += line(d, OUTLINE, 3.6) + line(d, fill, 2.0)
        tip_x, tip_y = wx + 6 + dx, wy - 2 + i * 2.2 + dy
        out += shape("M%.1f %.1f l3.5 1.2 l-3 1.6Z" % (tip_x - 0.5, tip_y - 1), "#d8cc8a", [], width=0.8)
    return out


def arms():
    far = limb("M40 10 C60 7 78 6 100 9", "#6f8058", "#8a9c6e", 8.5, shade=ROT_DEEP)
    out = far + _claw_hand(100, 9, "#6f8058", ROT_DEEP)
    near = limb("M36 20 C56 19 76 21 98 23", ROT, ROT_LIGHT, 9.5, shade=ROT_SHADE)
    out += near + _claw_hand(98, 23, ROT, ROT_SHADE)
    out += shape("M82 20 L88 21 L87 25 L81 24Z", WOUND, [], width=0.8)  # bite marks on the forearm
    # torn sleeve stumps at the shoulders
    for y, col in ((10, "#4c4438"), (20, "#5a5044")):
        d = ("M26 %d C34 %d 46 %d 53 %d L49 %d L55 %d L48 %d L51 %d C40 %d 31 %d 26 %d C22 %d 22 %d 26 %dZ"
             % (y - 7, y - 9, y - 9, y - 6, y - 2, y + 1, y + 4, y + 7, y + 9, y + 8, y + 5, y + 2, y - 4, y - 7))
        out += shape(d, col, [("M20 %d h40 v5 h-40Z" % (y + 3), "#3a342a"), ("M26 %d h20 v3 h-20Z" % (y - 7), "#6a6050")])
    return out
