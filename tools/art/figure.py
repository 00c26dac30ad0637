"""SVG sources of the player's figure: four heads, five bodies, the leg frames and the gun.

Everything is drawn facing right; the build mirrors the left-facing images. Offsets: the
body axis is x 47 in head and body images, the hip x 42 in the leg images, and the gun is
drawn in screen space (relative to the quad's position) and mapped into its 145 x 93 image.
"""

import math

from svgkit import OUTLINE, OUTLINE_W, circle, ellipse, ellipse_path, group, limb, line, shape

SKIN, SKIN_LIGHT, SKIN_SHADE = "#d9a074", "#eebd92", "#a86d48"
SKIN_FAR = "#b98259"
TROUSER, TROUSER_LIGHT, TROUSER_SHADE = "#343a46", "#4c5464", "#22262e"
BOOT, BOOT_LIGHT, BOOT_SHADE = "#4a3324", "#6a4a32", "#2c1e16"


# --- heads (90 x 76) -------------------------------------------------------

HEAD = ("M31 34 C30 19 41 12 50 12 C62 12 70 21 70 32 L71 39 L75 45 L71 47 L71 52 "
        "C70 59 64 63 56 63 C46 63 37 58 33 50 C31 46 31 40 31 34Z")


def _neck():
    d = "M39 52 L57 52 L59 76 L37 76Z"
    return shape(d, SKIN, [("M37 52 L47 52 L46 76 L36 76Z", SKIN_SHADE),
                           ("M36 58 L60 58 L60 64 L36 64Z", SKIN_SHADE)])


def _face(eyes=True, mouth=True):
    out = shape(HEAD, SKIN, [
        (ellipse_path(38, 46, 12, 22), SKIN_SHADE),
        ("M30 55 C44 66 60 66 72 54 L72 70 L30 70Z", SKIN_SHADE),
        (ellipse_path(62, 26, 7, 5), SKIN_LIGHT),
        ("M70 40 L74 45 L70 46Z", SKIN_LIGHT),
    ])
    out += shape(ellipse_path(40, 41, 4, 6), SKIN, [(ellipse_path(41.5, 42, 2, 3.5), SKIN_SHADE)])
    if eyes:
        out += ellipse(57, 36, 3, 2.3, "#f2ece0", width=1.0)
        out += circle(58.2, 36.2, 1.3, "#2a2018", outline=None)
        out += ellipse(66.5, 35.5, 2.2, 2.1, "#f2ece0", width=1.0)
        out += circle(67.4, 35.7, 1.1, "#2a2018", outline=None)
        out += line("M53 30.5 L60 32", "#3a2618", 2.0) + line("M64.5 32 L69.5 31", "#3a2618", 1.8)
    if mouth:
        out += line("M62 54.5 Q66 53.5 69 55", "#6e3424", 1.3)
        out += line("M70 47.5 L68 48.5", SKIN_SHADE, 1.0)
    return out


def _gas_mask_and_cap():
    out = _neck() + _face(eyes=False, mouth=False)
    # straps behind the mask
    out += line("M49 40 L33 35", "#2b2d28", 2.6) + line("M49 54 L35 50", "#2b2d28", 2.6)
    mask = "M50 30 L70 31 L74 44 L72 58 L60 64 L50 59 L47 42Z"
    out += shape(mask, "#474c42", [("M47 44 L60 46 L60 64 L47 60Z", "#33372f"),
                                   ("M52 31 L69 32 L70 35 L52 34Z", "#5e6456")])
    for cx, cy, r in ((58.5, 39, 5.2), (69, 38, 3.6)):
        out += circle(cx, cy, r + 1.2, "#6d6f66")
        out += shape(ellipse_path(cx, cy, r, r), "#7fa394", [(ellipse_path(cx + r * 0.4, cy + r * 0.4, r, r), "#557565"),
                                                             (ellipse_path(cx - r * 0.35, cy - r * 0.35, r * 0.3, r * 0.3), "#d8efe4")])
    # filter canister in front of the mouth
    can = "M64 50 L74 49 L78 57 L69 63 Z"
    out += shape(can, "#6e7360", [("M70 56 L78 57 L69 63Z", "#4d5143"), ("M65 50 L73 49.5 L74 51 L66 52Z", "#8e947e")])
    for i in range(3):
        out += line("M%.1f %.1f L%.1f %.1f" % (67 + 2.5 * i, 52 + i, 71 + 2.2 * i, 59 - i * 0.2), "#3a3d32", 0.9)
    # grey cap with a peak facing right
    crown = "M28 31 C27 15 40 8 52 8 C64 9 70 17 70 27 L28 31Z"
    out += shape(crown, "#7d7f82", [("M26 20 L40 8 L40 34 L26 34Z", "#5e6063"),
                                    (ellipse_path(57, 14, 8, 3.5), "#a2a4a7"),
                                    ("M26 25 L72 22 L72 32 L26 32Z", "#55575a")])
    out += line("M48 9 L46 26", "#5a5c5f", 1.0)
    out += shape("M62 24 L82 27 L80 31 L62 30Z", "#4a4c4f", [("M62 29 L81 29.5 L80 31 L62 30Z", "#333538")])
    return out


def _dark_hair():
    out = _neck() + _face()
    hair = ("M29 41 C24 20 37 7 52 8 C65 9 73 18 71 29 C66 23 60 21 54 22 L50 26 L47 22 "
            "C42 25 39 31 39 38 L36 47 C32 47 29 45 29 41Z")
    out += shape(hair, "#2c2019", [("M24 30 L38 22 L38 50 L24 50Z", "#1f1612"),
                                   ("M42 11 C52 8 62 11 67 17 C58 14 50 14 42 15Z", "#4e3a2c")])
    for d in ("M40 16 C48 13 56 14 62 18", "M34 24 C38 18 44 16 50 16", "M32 34 C33 28 36 24 40 22"):
        out += line(d, "#4e3a2c", 1.0)
    return out


def _knit_cap_and_locks():
    out = ""
    for x0, x1, length in ((35, 31, 74), (39, 37, 75), (31, 26, 70), (43, 44, 74), (28, 22, 62)):
        d = "M%d 30 C%d 46 %d 58 %d %d" % (x0, x0 - 3, x1 + 2, x1, length)
        out += limb(d, "#2a1d15", "#4a3626", 4.2)
    out += _neck() + _face()
    cap = "M28 33 C18 28 16 12 30 8 C40 3 58 4 66 10 C72 15 72 24 70 30 L28 33Z"
    bands = [("M10 0 L80 0 L80 14 L10 14Z", "#2f8a3a"), ("M10 14 L80 14 L80 23 L10 23Z", "#e3c12c"),
             ("M10 23 L80 23 L80 40 L10 40Z", "#c3282a"),
             (ellipse_path(22, 26, 10, 16), "#00000040"), (ellipse_path(56, 10, 9, 3), "#ffffff30")]
    out += shape(cap, "#c3282a", bands)
    for x in range(20, 70, 3):
        out += line("M%d 6 L%d 31" % (x, x + 1), "#00000022", 0.8)
    out += line("M27 32 C40 29 56 28 70 29", "#7d1416", 1.4)
    return out


def _cropped_hair():
    out = _neck() + _face()
    hair = ("M30 38 C29 20 40 11 51 11 C63 11 70 19 70 28 C64 23 57 21 50 21 C44 22 39 27 38 35 "
            "L36 38 Z")
    out += shape(hair, "#5a4636", [("M26 26 L40 18 L40 42 L26 42Z", "#443428"),
                                   (ellipse_path(55, 14, 8, 2.5), "#7a6250")])
    for i in range(26):
        x = 33 + (i * 37) % 34
        y = 14 + (i * 17) % 20
        out += circle(x, y, 0.45, "#3a2c22", outline=None)
    out += line("M56 17 L61 20", "#c58a66", 1.0)  # a small scar
    return out


HEADS = [_gas_mask_and_cap, _dark_hair, _knit_cap_and_locks, _cropped_hair]


# --- bodies (90 x 90) ------------------------------------------------------

TORSO = ("M37 0 L57 0 C65 3 72 6 73 16 L71 40 C70 50 68 56 67 62 L27 62 "
         "C26 56 24 46 23 38 L21 17 C22 7 29 3 37 0Z")
TORSO_BACK = "M16 0 L36 0 C32 20 32 44 37 70 L16 70Z"


def _trousers_and_belt():
    d = "M28 62 L66 62 L62 89.5 L32 89.5Z"
    out = shape(d, TROUSER, [("M26 61 L40 61 L39 90 L26 90Z", TROUSER_SHADE),
                             ("M55 61 L64 61 L60 90 L56 90Z", TROUSER_LIGHT),
                             ("M46.5 76 L48 76 L48 90 L46.5 90Z", TROUSER_SHADE)])
    out += line("M34 70 C38 72 42 72 44 70", TROUSER_SHADE, 1.0)  # a fold at the front pocket
    out += shape("M27 58 L67 58 L67 65 L27 65Z", "#4a3322", [("M27 62.5 L67 62.5 L67 65 L27 65Z", "#2e2016"),
                                                          ("M27 58.6 L67 58.6 L67 59.6 L27 59.6Z", "#6a4a30")])
    for x in (33, 40):
        out += shape("M%d 57 h3 v9 h-3Z" % x, "#3a2819", [], width=0.8)  # belt loops
    out += shape("M51 57 L60 57 L60 66 L51 66Z", "#c8b068", [("M53 59 L58 59 L58 64 L53 64Z", "#5c4d28")])
    return out


def _torso(fill, light, shade, extras=""):
    return shape(TORSO, fill, [(TORSO_BACK, shade), ("M61 4 C67 6 71 10 72 18 L69 48 L65 48 L66 12Z", light)]) + extras


# The near arm hangs from the shoulder to the elbow at the hip, where the gun turns: the gun
# image's forearm starts there, so elbow and forearm meet at every aim. The elbow sits between
# the turning point facing right (x 52) and facing left (x 57 in this image's terms).
ELBOW = (54.5, 74)
SLEEVE = ("M43.5 11 C43 2 57.5 1 58 9 C59 25 60 44 60 62 C56 63.5 51 63.5 47 63 "
          "C46.5 44 45 26 43.5 11Z")
CUFF = "M46 57.5 L61 56.5 L61.5 64 L46.5 65Z"


def _upper_arm(fill, light, shade, bands=(), cuff=None):
    """The near sleeve, rolled up above the elbow, in the body's own cloth."""
    out = shape("M56 4 C61 16 63.5 38 63 60 L57 60Z", shade, [], outline=None)  # the arm's shadow
    out += limb("M53.5 58 L%.1f %.1f" % ELBOW, SKIN, SKIN_LIGHT, 10, shade=SKIN_SHADE)
    out += shape(SLEEVE, fill, list(bands) + [("M40 0 L48.5 0 L50 70 L40 70Z", shade),
                                              ("M54 4 C57 8 57.5 30 58 50 L56 50 L55 6Z", light)])
    out += line("M45 22 C49 25.5 54 25.5 58.5 21", shade, 1.1)  # the shoulder's seam
    out += line("M49 32 C50 41 51 48 52 55", shade, 1.0)  # a fold in the sleeve
    out += shape(CUFF, cuff or light, [("M40 61.5 L70 60.5 L70 70 L40 70Z", shade)], width=1.3)
    return out


def _cartridge_belts():
    khaki, khaki_l, khaki_s = "#7b7348", "#989062", "#5a5434"
    out = _trousers_and_belt() + _torso(khaki, khaki_l, khaki_s)
    out += line("M44 2 L46 20", khaki_s, 1.0) + line("M36 30 C42 32 48 32 54 30", khaki_s, 0.9)
    for a, b in (((30, 8), (62, 60)), ((64, 8), (33, 60))):
        d = "M%d %d L%d %d" % (a + b)
        out += line(d, OUTLINE, 10.5, cap="butt") + line(d, "#7a5030", 8.2, cap="butt")
        for i in range(1, 10):
            t = i / 10.0
            x = a[0] + (b[0] - a[0]) * t
            y = a[1] + (b[1] - a[1]) * t
            out += shape("M%.1f %.1f h3.4 v-7 h-3.4Z" % (x - 1.7, y + 3.5), "#c8352a",
                         [("M%.1f %.1f h3.4 v-2.2 h-3.4Z" % (x - 1.7, y + 3.5), "#e0c060"),
                          ("M%.1f %.1f h1 v-4 h-1Z" % (x - 1.2, y + 1.2), "#e8685a")], width=0.8)
    out += _upper_arm(khaki, khaki_l, khaki_s)
    return out


def _open_jacket():
    jk, jk_l, jk_s = "#2f2b2f", "#4a444a", "#1e1b1e"
    shirt = "M40 2 L54 2 L56 64 L42 64Z"
    out = _trousers_and_belt() + _torso(jk, jk_l, jk_s)
    out += shape(shirt, "#8a2e2a", [("M40 2 L46 2 L46 64 L42 64Z", "#6a2020")])
    out += shape("M38 1 L44 1 L46 20 L40 24Z", jk_l, [])  # lapel, back side
    out += shape("M56 1 L60 3 L58 26 L53 18Z", jk_l, [])  # lapel, front side
    out += line("M42 26 L42 64", "#151214", 1.2) + line("M56 28 L56 64", "#151214", 1.2)
    out += shape("M58 44 L66 43 L66 50 L58 51Z", jk_s, [], width=1.0)  # pocket flap
    out += line("M30 40 C34 44 36 50 34 58", jk_s, 1.0)
    out += _upper_arm("#45404a", "#6a626c", "#151214")  # the near sleeve catches more light
    return out


def _straps_on_grey():
    gr, gr_l, gr_s = "#8a8d90", "#a9acaf", "#63666a"
    out = _trousers_and_belt() + _torso(gr, gr_l, gr_s)
    out += line("M46 2 L47 14", gr_s, 1.0) + line("M34 46 C44 48 54 48 64 44", gr_s, 0.9)
    for d in ("M32 6 L60 60", "M62 6 L34 60"):
        out += line(d, OUTLINE, 4.6, cap="butt") + line(d, "#2a2420", 3.0, cap="butt")
    out += circle(47, 33, 3.2, "#b4b8bc", width=1.2) + circle(47, 33, 1.3, "#63666a", outline=None)
    out += _upper_arm(gr, gr_l, gr_s)
    return out


def _white_shirt():
    wh, wh_l, wh_s = "#dcdcd6", "#f6f6f0", "#a8a8a2"
    out = _trousers_and_belt() + _torso(wh, wh_l, wh_s)
    out += shape("M40 1 L47 9 L44 13 L37 4Z", "#eeeee8", [], width=1.1)
    out += shape("M54 1 L47 9 L51 13 L58 4Z", "#eeeee8", [], width=1.1)
    out += line("M48 10 L49 60", wh_s, 1.0)
    for y in (18, 28, 38, 48):
        out += circle(49 + (y - 10) * 0.02, y, 1.0, "#8a8a84", outline=None)
    out += line("M32 24 C34 34 35 44 34 56", wh_s, 1.0) + line("M60 30 C58 40 57 50 58 58", wh_s, 0.8)
    out += _upper_arm(wh, wh_l, wh_s)
    return out


def _striped():
    cols = ["#c3282a", "#e3c12c", "#2f8a3a"]
    bands = []
    for i in range(9):
        y0 = -2 + i * 8.5
        bands.append(("M0 %.1f L90 %.1f L90 %.1f L0 %.1f Z" % (y0, y0, y0 + 8.5, y0 + 8.5), cols[i % 3]))
    torso = shape(TORSO, cols[0], bands + [(TORSO_BACK, "#00000055"),
                                           ("M61 4 C67 6 71 10 72 18 L69 48 L65 48 L66 12Z", "#ffffff30")])
    # each of the sleeve's bands takes another colour than the chest beside it, so the arm stands out
    sleeve_bands = [(d, cols[(i + 2) % 3]) for i, (d, _) in enumerate(bands)]
    arm = _upper_arm(cols[0], "#ffffff30", "#00000055", sleeve_bands, cuff=cols[1])
    return _trousers_and_belt() + torso + arm


BODIES = [_cartridge_belts, _open_jacket, _straps_on_grey, _white_shirt, _striped]


# --- legs (75 x 35) --------------------------------------------------------

HIP = (42, 1)


def _leg(knee, ankle, toe_down, near):
    fill, light, shade = (TROUSER, TROUSER_LIGHT, TROUSER_SHADE) if near else ("#2a2f39", "#3c4350", "#1a1d24")
    d = "M%.1f %.1f L%.1f %.1f L%.1f %.1f" % (HIP + knee + ankle)
    out = limb(d, fill, light, 12.5, shade=shade)
    ax, ay = ankle
    if toe_down:
        boot = "M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" % (ax - 6, ay - 3, ax + 5, ay - 2, ax + 10, ay + 6, ax - 3, ay + 6)
    else:
        boot = ("M%.1f %.1f L%.1f %.1f L%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f L%.1f %.1f Z"
                % (ax - 6, ay - 4, ax + 5, ay - 4, ax + 6, ay + 1, ax + 13, ay + 1, ax + 14, ay + 3, ax + 14, ay + 6, ax - 6, ay + 6))
    bf, bl, bs = (BOOT, BOOT_LIGHT, BOOT_SHADE) if near else ("#3a281c", "#54392a", "#22170f")
    out += shape(boot, bf, [("M%.1f %.1f h30 v3 h-30Z" % (ax - 10, ay + 4), bs),
                            ("M%.1f %.1f h8 v2 h-8Z" % (ax - 4, ay - 3), bl)])
    out += line("M%.1f %.1f L%.1f %.1f" % (ax - 5, ay - 1, ax + 4, ay - 1), bs, 0.9)
    # a crease behind the knee and laces on the boot
    kx, ky = knee
    out += line("M%.1f %.1f l3 2" % (kx - 4, ky - 1), shade, 1.0)
    for i in range(2):
        out += line("M%.1f %.1f l3 0" % (ax - 1 + 2 * i, ay - 3 + 2 * i), "#c8b48a" if near else "#8a7a60", 0.8)
    return out


# (far knee, far ankle, far toe down), (near knee, near ankle, near toe down)
LEG_FRAMES = [
    (((33, 14), (25, 25), True), ((51, 14), (57, 27), False)),
    (((47, 11), (40, 21), True), ((43, 15), (42, 27), False)),
    (((51, 14), (57, 27), False), ((33, 14), (25, 25), True)),
    (((43, 15), (42, 27), False), ((47, 11), (40, 21), True)),
]


def legs(frame):
    far, near = LEG_FRAMES[frame]
    hips = shape("M29 -1 L57 -1 L55 6 L30 6Z", TROUSER, [("M29 -1 L38 -1 L37 6 L29 6Z", TROUSER_SHADE)], outline=None)
    hips += line("M29.5 -1 L30.5 6", OUTLINE, OUTLINE_W) + line("M56.5 -1 L55 6", OUTLINE, OUTLINE_W)
    return _leg(*far, near=False) + _leg(*near, near=True) + hips


# --- gun (145 x 93, drawn into the rotated square) ------------------------

# The quad maps image (u, v) to screen (26 + 117u/145 - 26v/93, -26 + 26u/145 + 118v/93)
# relative to where it is drawn; the gun is drawn in that screen space and mapped back.
_A = (117 / 145.0, 26 / 145.0, -26 / 93.0, 118 / 93.0)


def _screen_to_image():
    a, b, c, d = _A
    det = a * d - b * c
    ia, ib, ic, id_ = d / det, -b / det, -c / det, a / det
    e, f = 26.0, -26.0
    return "matrix(%.6f %.6f %.6f %.6f %.6f %.6f)" % (ia, ib, ic, id_, -(ia * e + ic * f), -(ib * e + id_ * f))


WOOD, WOOD_L, WOOD_S = "#7a4a26", "#9c6434", "#50301a"
STEEL, STEEL_L, STEEL_S = "#434850", "#78808a", "#2a2d32"
# The long sleeve every top is worn over: it covers the forearm in the gun images and the
# lower upper arm in the body images, so the arm is of one cloth at every aim.
SLEEVE_CLOTH, SLEEVE_LIGHT, SLEEVE_SHADE = "#4b4535", "#655d48", "#312c22"
PIVOT = (72, 46)
MUZZLE = 121


def _shotgun(pump_back=0):
    """A short pump gun along y 42 from the butt at x 24 to the muzzle; the receiver sits
    over the turning point, the pump ahead of it."""
    out = shape("M24 43 L30 41 L56 43 L59 45 L59 50 L51 51 L31 56 L24 57Z", WOOD,
                [("M24 50 L59 47.5 L59 60 L24 60Z", WOOD_S), ("M30 42 L55 43.5 L55 45 L30 43.5Z", WOOD_L)])
    out += shape("M22.5 42.5 L26 42.5 L26 57 L22.5 57Z", "#2a2420", [])  # the butt plate
    out += line("M64 50 Q67 56 72 50", STEEL_S, 1.6)  # the trigger guard
    out += shape("M56 40 L82 40 L82 49.5 L56 49.5Z", STEEL,
                 [("M56 46 L82 46 L82 50 L56 50Z", STEEL_S), ("M58 41 L81 41 L81 42.5 L58 42.5Z", STEEL_L)])
    out += shape("M66 42.8 L75 42.8 L75 45 L66 45Z", "#1f2226", [], width=0.8)  # ejection port
    out += shape("M81 40 L%d 40 L%d 44 L81 44Z" % (MUZZLE, MUZZLE), STEEL,
                 [("M81 40.6 L%d 40.6 L%d 41.6 L81 41.6Z" % (MUZZLE, MUZZLE), STEEL_L)])
    out += shape("M81 44.5 L114 44.5 L114 48 L81 48Z", STEEL_S, [("M81 45 L114 45 L114 45.8 L81 45.8Z", STEEL)])
    out += shape("M%d 39 L%d 39 L%d 45 L%d 45Z" % (MUZZLE - 3, MUZZLE + 0.5, MUZZLE + 0.5, MUZZLE - 3), STEEL_S, [], width=1.0)
    out += circle(MUZZLE - 2, 38.6, 0.9, "#c8c8c0", outline=None)  # the bead sight
    px = 88 - pump_back
    out += shape("M%d 43 L%d 43 L%d 45 L%d 50 L%d 52 L%d 52 L%d 50 L%d 45Z"
                 % (px, px + 22, px + 24, px + 24, px + 22, px, px - 2, px - 2), WOOD,
                 [("M%d 49 h28 v4 h-28Z" % (px - 3), WOOD_S), ("M%d 43.5 h22 v1.5 h-22Z" % px, WOOD_L)])
    for i in range(4):
        out += line("M%.1f 45.5 L%.1f 50.5" % (px + 4 + 4 * i, px + 4 + 4 * i), WOOD_S, 0.9)
    return out


def _hand(cx, cy, fill, shade, light):
    """A fist closed round a grip at (cx, cy): the back of the hand, four finger joints
    under the wood and the thumb over it."""
    out = shape("M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f L%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f Z"
                % (cx - 6, cy - 4, cx - 3, cy - 7.5, cx + 4, cy - 7, cx + 6, cy - 3,
                   cx + 6, cy + 5, cx + 3, cy + 8, cx - 4, cy + 8, cx - 6, cy + 4),
                fill, [("M%.1f %.1f h14 v6 h-14Z" % (cx - 7, cy + 3), shade),
                       (ellipse_path(cx - 1, cy - 4, 3.5, 1.6), light)])
    for i in range(3):  # the gaps between the fingers
        out += line("M%.1f %.1f l0.6 4" % (cx - 3.5 + 3.2 * i, cy + 2.5), OUTLINE, 0.9)
    out += limb("M%.1f %.1f L%.1f %.1f" % (cx - 3, cy - 2, cx + 5, cy - 4.5), fill, light, 3.2, shade=shade)
    return out


def _forearm(elbow, hand, width):
    """The sleeved forearm from the elbow to the wrist, with a cuff at the wrist."""
    ex, ey = elbow
    hx, hy = hand
    d = "M%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f" % (ex, ey, ex + 8, ey + 1, hx - 12, hy, hx - 5, hy)
    out = limb(d, SLEEVE_CLOTH, SLEEVE_LIGHT, width, shade=SLEEVE_SHADE)
    out += line("M%.1f %.1f l2 %.1f" % (ex + 9, ey - width / 2 + 1, width - 2), SLEEVE_SHADE, 1.0)  # a fold
    out += limb("M%.1f %.1f L%.1f %.1f" % (hx - 7, hy - 0.5, hx - 4, hy), SLEEVE_SHADE, SLEEVE_CLOTH, width + 0.6)
    return out


def _muzzle_flash(x, y):
    """A three-pointed flash with a white-hot core just past the muzzle at (x, y); it fits
    inside the turned square, whose edge lies about 13 px ahead of the muzzle."""
    out = ""
    for colour, reach, spread in (("#e0601a", 13, 8), ("#ffa21f", 10.5, 6), ("#ffe04a", 7.5, 4)):
        out += ('<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s"/>'
                % (x, y - 2, x + reach * 0.55, y - spread, x + reach * 0.6, y - 1.2, x + reach, y,
                   x + reach * 0.6, y + 1.2, x + reach * 0.55, y + spread, x, y + 2, colour))
    out += ellipse(x + 3, y, 3, 2, "#fff6c8", outline=None)
    for sx, sy in ((x + 6, y - 7), (x + 9, y + 6), (x + 12, y - 4)):  # sparks
        out += circle(sx, sy, 0.8, "#ffd040", outline=None)
    return out


# Where the near forearm starts: on the turning point, a little up, under the body's elbow.
GUN_ELBOW = (72, 44)
RECOIL = "rotate(-4 %d %d) translate(-4 0)" % PIVOT


def _recoiled(x, y):
    # the point moved by RECOIL: back 4 px, then turned up 4 degrees about the pivot
    t = math.radians(-4)
    dx, dy = x - 4 - PIVOT[0], y - PIVOT[1]
    return PIVOT[0] + dx * math.cos(t) - dy * math.sin(t), PIVOT[1] + dx * math.sin(t) + dy * math.cos(t)


def gun(recoil):
    """The shotgun in both hands: the far hand on the grip behind it, the near sleeved
    forearm from the elbow at the pivot forward to the pump. In the recoil pose the gun kicks
    up and back while the elbow stays put, and the muzzle flashes."""
    pump_back = 7 if recoil else 0
    rear_hand = (60, 51)
    front_hand = (98 - pump_back, 49)
    back = _forearm(GUN_ELBOW, rear_hand, 7.5)
    back += _hand(rear_hand[0], rear_hand[1], SKIN_FAR, SKIN_SHADE, SKIN)
    back += _shotgun(pump_back)
    front = _hand(front_hand[0], front_hand[1], SKIN, SKIN_SHADE, SKIN_LIGHT)
    hand = _recoiled(*front_hand) if recoil else front_hand
    forearm = _forearm(GUN_ELBOW, hand, 8.5)
    if recoil:
        back = group(back + _muzzle_flash(MUZZLE + 0.5, 42), RECOIL)
        front = group(front, RECOIL)
    return group(back + forearm + front, _screen_to_image())
