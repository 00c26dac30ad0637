# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""SVG sources of the player's figure: four heads, five bodies, the leg frames and the gun.

Everything is drawn facing right; the build mirrors the left-facing images. Offsets: the
body axis is x 47 in head and body images, the hip x 42 in the leg images, and the gun is
drawn in screen space (relative to the quad's position) and mapped into its 145 x 93 image.
"""

import math

from svgkit import OUTLINE, OUTLINE_W, circle, ellipse, ellipse_path, group, limb, line, shape

SKIN, SKIN_LIGHT, SKIN_SHADE = "#d9a074", "#eebd92", "#a86d48"
SKIN_FAR = "#b98259"
# Dark, worn work trousers and boots: the zombies wear the same legs.
TROUSER, TROUSER_LIGHT, TROUSER_SHADE = "#3b3833", "#555048", "#25231f"
BOOT, BOOT_LIGHT, BOOT_SHADE = "#3e2e22", "#6a5442", "#221912"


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
    """Dark hair swept back over the ear to a thick tail at the nape, a fringe over the brow."""
    out = _neck()
    tail = "M27 36 C22 46 24 60 31 68 C34 70 38 69 40 66 C37 58 37 50 39 44Z"
    out += shape(tail, "#2c2019", [("M22 40 L31 40 L33 70 L22 70Z", "#1f1612")])
    out += _face()
    hair = ("M27 42 C21 20 36 5 53 6 C67 7 76 16 73 28 C70 24 66 22 61 22 C63 26 62 29 58 30 "
            "C55 26 51 24 47 24 C43 27 41 32 41 38 L39 46 C34 48 29 47 27 42Z")
    out += shape(hair, "#2c2019", [("M20 28 L37 20 L39 52 L20 52Z", "#1f1612"),
                                   ("M40 10 C52 6 64 9 70 16 C60 13 50 13 40 14Z", "#4e3a2c")])
    for d in ("M38 15 C48 11 58 12 66 18", "M31 24 C36 17 44 15 52 16", "M28 36 C29 28 33 23 40 20",
              "M60 22 C63 20 67 21 71 24"):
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
    """A sandy crew cut: short bristles standing up all over the crown in a ragged edge, the
    sides clipped to stubble above the ear."""
    out = _neck() + _face()
    points = []
    for i in range(27):
        t = math.radians(188 + i * 6.2)
        r = 21.5 if i % 2 else 19.0
        points.append((50.5 + r * 1.02 * math.cos(t), 31.5 + r * math.sin(t)))
    hair = "M" + " L".join("%.1f %.1f" % p for p in points)
    hair += " C64 24 57 23 50 24 C44 26 40 31 39 37 L33 39Z"
    out += shape(hair, "#a88a52", [("M20 24 L41 20 L41 44 L20 44Z", "#86703f"),
                                   (ellipse_path(56, 15, 9, 3), "#c8ac74")], width=1.3)
    for i in range(20):
        x = 34 + (i * 37) % 32
        y = 15 + (i * 17) % 10
        out += line("M%.1f %.1f l0.6 -2" % (x, y), "#7a6438", 0.7)
    for i in range(14):  # stubble where the sides are clipped short
        out += circle(30 + (i * 7) % 10, 36 + (i * 5) % 9, 0.45, "#6a5838", outline=None)
    out += line("M56 17 L61 20", "#c58a66", 1.0)  # a small scar
    return out


HEADS = [_gas_mask_and_cap, _dark_hair, _knit_cap_and_locks, _cropped_hair]


# --- bodies (90 x 90) ------------------------------------------------------

# The torso in three-quarter view facing right: the back curves on the left, the chest
# swells forward on the right, the near arm hangs over the middle.
TORSO = ("M36 3 C41 0 55 0 60 3 C65 7 68 14 68 24 C68 34 65 44 64 52 L64 63 L32 63 L32 54 "
         "C30 44 29 32 30 20 C30 11 32 6 36 3Z")
TORSO_BACK = "M20 0 L39 0 C35 20 35 44 38 70 L20 70Z"
TORSO_FRONT = "M62 6 C66 10 67 16 67 24 L64 50 L61 50 L62 12Z"


def _trousers_and_belt():
    d = "M32 61 L64 61 L62 89.5 L34 89.5Z"
    out = shape(d, TROUSER, [("M30 61 L41 61 L40 90 L30 90Z", TROUSER_SHADE),
                             ("M56 61 L64 61 L61 90 L57 90Z", TROUSER_LIGHT)])
    out += line("M52 68 C55 71 58 71 61 68", TROUSER_SHADE, 1.0)  # the front pocket
    out += line("M36 80 l3 2 l2 -1", TROUSER_SHADE, 0.9)  # a worn patch
    out += shape("M31 58 L65 58 L65 64.5 L31 64.5Z", "#3a2a1e", [("M31 62 L65 62 L65 64.5 L31 64.5Z", "#261b13"),
                                                            ("M31 58.6 L65 58.6 L65 59.5 L31 59.5Z", "#5a4230")])
    out += shape("M35 57 h3 v9 h-3Z", "#2e2016", [], width=0.8)  # a belt loop
    out += shape("M59 57 L65.5 57 L65.5 65.5 L59 65.5Z", "#a89458", [("M60.5 59 L64 59 L64 64 L60.5 64Z", "#4c4022")])
    return out


def _torso(fill, light, shade, extras="", outline=TORSO):
    return shape(outline, fill, [(TORSO_BACK, shade), (TORSO_FRONT, light)]) + extras


# The near arm: the top's own sleeve from the shoulder to the elbow at the waist, rolled up
# there, and the bare forearm down to the wrist over the turning point (x 52 facing right,
# x 57 facing left in this image's terms), where the gun images' fist closes on the grip and
# turns in place; so hand and wrist meet at every aim. The far arm reaches down in front of
# the chest to the same place, where the gun images' far forearm goes on to the pump.
WRIST = (53.5, 74)
FAR_WRIST = (55, 72)
SLEEVE = ("M41.5 12 C40.5 2 56.5 1 57.5 10 C58.5 22 58.5 32 58.5 41 C54 43 49 43 45 42 "
          "C44 32 43 22 41.5 12Z")


def _far_arm(fill, shade):
    """The far arm in front of the chest: its sleeve in the top's shade to the elbow, then
    the bare forearm in the far skin tone down to the wrist."""
    out = limb("M63 40 C63 52 59 64 %.1f %.1f" % FAR_WRIST, SKIN_FAR, SKIN, 7.5, shade=SKIN_SHADE)
    out += limb("M61 5 C64 16 65 28 63.5 41", fill, fill, 10, shade=shade)
    out += shape("M57.5 37.5 L69 37 L69 43 L58 44Z", fill, [("M50 41.5 h22 v4 h-22Z", shade)], width=1.2)  # rolled up
    return out


def _upper_arm(fill, light, shade, bands=(), cuff=None, sleeve=SLEEVE, cuff_y=37.5):
    """The near arm: the top's own sleeve over the shoulder and upper arm, rolled up at the
    elbow, then the bare forearm to the wrist."""
    out = _far_arm(shade, "#00000060")
    out += shape("M56 6 C61 16 63 38 62 50 L57 50Z", shade, [], outline=None)  # the arm's shadow
    out += limb("M51.5 %.1f C50 50 50.5 62 %.1f %.1f" % ((cuff_y + 2,) + WRIST), SKIN, SKIN_LIGHT, 8.5,
                shade=SKIN_SHADE)
    out += line("M49.5 64 C51 66 53 66.5 55.5 66", SKIN_SHADE, 0.9)  # a tendon above the wrist
    out += shape(sleeve, fill, list(bands) + [("M38 0 L47.5 0 L49 70 L38 70Z", shade),
                                              ("M53.5 5 C56 9 56.5 24 57 34 L55 34 L54.5 7Z", light)])
    out += line("M43.5 21 C48 24.5 53 24.5 57.5 20", shade, 1.1)  # the shoulder's seam
    cuff_d = "M44.5 %.1f L59 %.1f L59.5 %.1f L45 %.1f Z" % (cuff_y, cuff_y - 1, cuff_y + 5.5, cuff_y + 6.5)
    out += shape(cuff_d, cuff or light, [("M38 %.1f L70 %.1f L70 70 L38 70Z" % (cuff_y + 4, cuff_y + 3), shade)],
                 width=1.3)
    return out


def _cartridge_belts():
    khaki, khaki_l, khaki_s = "#7b7348", "#989062", "#5a5434"
    out = _trousers_and_belt()
    out += shape("M23 52 L33 50 L34 66 L24 67Z", "#5a5434", [("M23 60 L34 59 L34 67 L23 67Z", "#3e3a24")])  # a pouch
    out += _torso(khaki, khaki_l, khaki_s)
    out += line("M62 8 L64 22", khaki_s, 1.0) + line("M33 30 C36 33 39 34 42 33", khaki_s, 0.9)
    for a, b in (((34, 4), (64, 58)), ((62, 3), (31, 56))):
        d = "M%d %d L%d %d" % (a + b)
        out += line(d, OUTLINE, 11.5, cap="butt") + line(d, "#6e4628", 9.2, cap="butt")
        for i in range(1, 11):
            t = i / 11.0
            x = a[0] + (b[0] - a[0]) * t
            y = a[1] + (b[1] - a[1]) * t
            out += shape("M%.1f %.1f h3.6 v-7.5 h-3.6Z" % (x - 1.8, y + 3.8), "#c8352a",
                         [("M%.1f %.1f h3.6 v-2.4 h-3.6Z" % (x - 1.8, y + 3.8), "#e0c060"),
                          ("M%.1f %.1f h1 v-4 h-1Z" % (x - 1.2, y + 1.2), "#e8685a")], width=0.8)
    out += _upper_arm(khaki, khaki_l, khaki_s)
    return out


# The jacket hangs below the belt and stands open: its front edge swings clear of the chest,
# so the red shirt shows as a broad band from the collar to the hem.
JACKET = ("M33 -1 C39 -3 47 -2 52 1 L56 2 C58 16 58 40 59 72 L36 74 L24 74 C24 60 27 44 28 30 "
          "C28 16 29 6 33 -1Z")


def _open_jacket():
    jk, jk_l, jk_s = "#2f2b2f", "#4a444a", "#1e1b1e"
    out = _trousers_and_belt()
    out += shape(TORSO, "#a83a30", [("M50 0 L60 0 L60 64 L50 64Z", "#7e2a24"),
                                    (TORSO_FRONT, "#c85848")])  # the shirt, seen through the opening
    out += line("M63 18 L63.5 54", "#7e2a24", 0.9)
    for y in (20, 32, 44):
        out += circle(64, y, 0.9, "#e8d8c8", outline=None)
    out += shape(JACKET, jk, [("M20 0 L33 0 C31 30 31 50 33 76 L20 76Z", jk_s),
                              ("M50 4 L57 4 L58 72 L52 72Z", jk_l)])
    out += shape("M56 2 L61 4 L65 16 L61 30 L58 28 C58 18 57 8 56 2Z", "#6a2224",
                 [("M59 4 L66 4 L66 30 L61 30Z", "#4a1618")])  # the front lapel turned back, lining out
    out += shape("M30 -4 L38 -6 L40 6 L33 9Z", jk, [("M30 -4 L34 -5 L35 8 L31 8Z", jk_s)])  # the turned-up collar
    out += line("M27 40 C30 46 31 54 29 64", jk_s, 1.0) + line("M40 66 L54 65", jk_s, 1.0)
    out += _upper_arm("#45404a", "#6a626c", "#151214")  # the near sleeve catches more light
    return out


def _straps_on_grey():
    gr, gr_l, gr_s = "#8a8d90", "#a9acaf", "#63666a"
    canvas, canvas_s, canvas_l = "#6a5a3a", "#4a3e28", "#8a7a52"
    out = _trousers_and_belt()
    pack = "M17 8 C22 4 30 4 33 7 L34 48 C30 52 22 53 18 50 C15 38 15 20 17 8Z"
    out += shape(pack, canvas, [("M14 34 L35 34 L35 56 L14 56Z", canvas_s), ("M19 8 L24 6 L24 30 L19 30Z", canvas_l)])
    out += line("M18 28 L32 27", canvas_s, 1.2) + shape("M20 30 h9 v8 h-9Z", canvas_l, [], width=1.0)  # the flap
    out += _torso(gr, gr_l, gr_s)
    out += line("M62 8 L63 16", gr_s, 1.0) + line("M33 46 C44 48 54 48 64 44", gr_s, 0.9)
    for d in ("M38 3 C50 8 62 20 66 36", "M60 4 C66 18 64 34 60 52"):
        out += line(d, OUTLINE, 4.8, cap="butt") + line(d, "#2a2420", 3.2, cap="butt")
    out += circle(64.5, 30, 2.6, "#b4b8bc", width=1.1)  # the buckle where the straps cross
    out += _upper_arm(gr, gr_l, gr_s)
    return out


SLIM = ("M37 3 C42 0 54 0 59 3 C64 7 66 14 66 23 C66 33 63 43 62 52 L62 63 L34 63 L34 54 "
        "C32 44 31 32 32 20 C32 11 33 6 37 3Z")


def _white_shirt():
    wh, wh_l, wh_s = "#dcdcd6", "#f6f6f0", "#a8a8a2"
    out = _trousers_and_belt() + _torso(wh, wh_l, wh_s, outline=SLIM)
    out += shape("M54 0 L63 2 L62 9 L56 7Z", "#eeeee8", [], width=1.1)  # the collar point
    out += shape("M38 -1 L45 0 L44 6 L37 5Z", "#d0d0ca", [], width=1.1)
    out += line("M61 9 L62 58", wh_s, 1.0)
    for y in (16, 26, 36, 46):
        out += circle(62.8, y, 1.0, "#8a8a84", outline=None)
    out += line("M34 24 C35 34 36 44 35 56", wh_s, 1.0) + line("M64 26 C62 36 61 46 62 56", wh_s, 0.8)
    out += line("M40 57 C46 55 52 55 60 57", wh_s, 1.0)  # tucked in at the belt
    out += _upper_arm(wh, wh_l, wh_s, sleeve=SLEEVE.replace("41", "31.5").replace("42Z", "32Z"), cuff_y=28)
    return out


# The knitted jumper is bulky: a rounder body and a ribbed hem and collar.
BULKY = ("M34 2 C40 -2 56 -2 62 2 C68 7 71 15 71 26 C71 38 68 48 67 56 L65 64 L31 64 L29 56 "
         "C27 46 26 32 27 20 C28 10 30 5 34 2Z")


def _striped():
    cols = ["#c3282a", "#e3c12c", "#2f8a3a"]
    bands = []
    for i in range(9):
        y0 = -2 + i * 8
        bands.append(("M0 %.1f L90 %.1f L90 %.1f L0 %.1f Z" % (y0, y0, y0 + 8, y0 + 8), cols[i % 3]))
    torso = shape(BULKY, cols[0], bands + [("M20 0 L37 0 C33 20 33 44 36 70 L20 70Z", "#00000055"),
                                           ("M63 6 C68 10 70 16 70 26 L66 50 L62 50 L63 12Z", "#ffffff30")])
    rib = "M29 56 L67 56 L65 64.5 L31 64.5Z"
    torso += shape(rib, "#7a1a1c", [], width=1.2)
    for x in range(32, 66, 3):
        torso += line("M%d 57 L%d 64" % (x, x), "#5a1214", 0.8)
    torso += shape("M38 -2 C44 -4 52 -4 58 -1 L57 4 C51 2 45 2 39 4Z", "#2f8a3a", [], width=1.2)  # the collar
    # each of the sleeve's bands takes another colour than the chest beside it, so the arm stands out
    sleeve_bands = [(d, cols[(i + 2) % 3]) for i, (d, _) in enumerate(bands)]
    arm = _upper_arm(cols[0], "#ffffff30", "#00000055", sleeve_bands, cuff="#7a1a1c")
    return _trousers_and_belt() + torso + arm


BODIES = [_cartridge_belts, _open_jacket, _straps_on_grey, _white_shirt, _striped]


# --- legs (75 x 35) --------------------------------------------------------

HIP = (42, 1)


def _leg(knee, ankle, toe_down, near):
    """One leg in torn work trousers ending in a ragged hem above a worn boot."""
    fill, light, shade = (TROUSER, TROUSER_LIGHT, TROUSER_SHADE) if near else ("#2e2c28", "#423e38", "#1c1b18")
    d = "M%.1f %.1f L%.1f %.1f L%.1f %.1f" % (HIP + knee + ankle)
    out = limb(d, fill, light, 12.5, shade=shade)
    ax, ay = ankle
    kx, ky = knee
    if toe_down:
        boot = "M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" % (ax - 6, ay - 4, ax + 5, ay - 3, ax + 11, ay + 6, ax - 4, ay + 6)
    else:
        boot = ("M%.1f %.1f L%.1f %.1f L%.1f %.1f C%.1f %.1f %.1f %.1f %.1f %.1f L%.1f %.1f Z"
                % (ax - 6, ay - 5, ax + 5, ay - 5, ax + 6, ay + 0.5, ax + 12, ay + 0.5, ax + 15, ay + 2.5, ax + 15, ay + 6, ax - 6, ay + 6))
    bf, bl, bs = (BOOT, BOOT_LIGHT, BOOT_SHADE) if near else ("#30241a", "#4e3e30", "#1a130d")
    out += shape(boot, bf, [("M%.1f %.1f h32 v3.2 h-32Z" % (ax - 10, ay + 3.8), "#161210"),  # the sole
                            ("M%.1f %.1f h5 v2.5 h-5Z" % (ax + 7, ay + 1), bl),  # a scuffed toe
                            ("M%.1f %.1f h4 v2 h-4Z" % (ax - 5, ay - 1), bs)])
    out += line("M%.1f %.1f L%.1f %.1f" % (ax - 5, ay + 2.5, ax + 3, ay + 2), bl, 0.8)  # a crack in the leather
    for i in range(3):
        out += line("M%.1f %.1f l2.6 0" % (ax - 1 + 1.6 * i, ay - 4 + 1.8 * i), "#8a7a5a" if near else "#5a5040", 0.8)
    # the torn hem hangs over the boot's top in ragged points
    hem = "M%.1f %.1f l2.5 4 l2 -2.5 l2.5 4.5 l2 -3 l2.5 3.5 l1.5 -6.5Z" % (ax - 7, ay - 6.5)
    out += shape(hem, fill, [], width=1.0)
    # a crease behind the knee and a rip across it, the skin showing through
    out += line("M%.1f %.1f l3 2" % (kx - 4, ky - 1), shade, 1.0)
    if near:
        out += shape("M%.1f %.1f l4.5 -1.5 l-1 3.5 l-4 1Z" % (kx + 0.5, ky - 1.5), SKIN_SHADE, [], width=0.9)
    else:
        out += line("M%.1f %.1f l3.5 1.5" % (kx, ky + 3), "#14130f", 1.0)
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
PIVOT = (72, 46)
MUZZLE = 116


def _shotgun(pump_back=0):
    """A sawn-off pump gun with a pistol grip: the receiver starts just behind the turning
    point, the grip hangs under it there, the barrel and pump reach forward; no stock."""
    out = shape("M69 45 L79 46 L76 58 C75 60 71 61 67 59Z", WOOD,
                [("M66 54 h14 v8 h-14Z", WOOD_S), ("M70 46 L72 46 L69 57 L68 56Z", WOOD_L)])  # the grip
    out += line("M78 48 Q80 54 86 48", STEEL_S, 1.6)  # the trigger guard
    out += shape("M66 38 L92 38 L92 49 L69 49 L66 46Z", STEEL,
                 [("M64 45.5 L92 45.5 L92 49.5 L64 49.5Z", STEEL_S), ("M68 39 L91 39 L91 40.5 L68 40.5Z", STEEL_L)])
    out += shape("M78 41.8 L87 41.8 L87 44 L78 44Z", "#1f2226", [], width=0.8)  # ejection port
    out += shape("M91 38.5 L%d 38.5 L%d 43.5 L91 43.5Z" % (MUZZLE, MUZZLE), STEEL,
                 [("M91 39.1 L%d 39.1 L%d 40.5 L91 40.5Z" % (MUZZLE, MUZZLE), STEEL_L)])
    out += shape("M91 44 L110 44 L110 48 L91 48Z", STEEL_S, [("M91 44.5 L110 44.5 L110 45.5 L91 45.5Z", STEEL)])
    out += shape("M%d 38 L%d 38 L%d 44.5 L%d 44.5Z" % (MUZZLE - 3, MUZZLE + 0.5, MUZZLE + 0.5, MUZZLE - 3), STEEL_S, [],
                 width=1.0)  # the sawn-off muzzle's ring
    out += circle(MUZZLE - 2, 37.6, 0.9, "#c8c8c0", outline=None)  # the bead sight
    px = 95 - pump_back
    out += shape("M%d 42.5 L%d 42.5 L%d 44.5 L%d 49.5 L%d 51.5 L%d 51.5 L%d 49.5 L%d 44.5Z"
                 % (px, px + 13, px + 15, px + 15, px + 13, px, px - 2, px - 2), WOOD,
                 [("M%d 48.5 h19 v4 h-19Z" % (px - 3), WOOD_S), ("M%d 43 h13 v1.5 h-13Z" % px, WOOD_L)])
    for i in range(3):
        out += line("M%.1f 45 L%.1f 50" % (px + 2.5 + 4 * i, px + 2.5 + 4 * i), WOOD_S, 0.9)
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


def _muzzle_flash(x, y):
    """A flash with a white-hot core just past the muzzle at (x, y), as large as the turned
    square allows: its edge lies about 18 px ahead of the muzzle."""
    out = ""
    for colour, reach, spread in (("#e0601a", 17, 10), ("#ffa21f", 14, 7.5), ("#ffe04a", 10.5, 5)):
        out += ('<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s"/>'
                % (x, y - 2.5, x + reach * 0.5, y - spread, x + reach * 0.62, y - 1.6, x + reach, y,
                   x + reach * 0.62, y + 1.6, x + reach * 0.5, y + spread, x, y + 2.5, colour))
    out += ellipse(x + 4, y, 4.5, 3, "#fff8d8", outline=None)
    for sx, sy in ((x + 7, y - 9), (x + 10, y + 8), (x + 15, y - 5), (x + 13, y + 4)):  # sparks
        out += circle(sx, sy, 1.0, "#ffd040", outline=None)
    return out


RECOIL = "rotate(-4 %d %d) translate(-2 0)" % PIVOT
NEAR_FIST = (71, 51)
FAR_ELBOW = (71, 49)


def gun(recoil):
    """The sawn-off in both hands: the near fist on the grip at the turning point, the far
    hand on the pump with its bare forearm running back under the gun to the turning point.
    In the recoil pose the gun kicks up and back and the muzzle flashes."""
    pump_back = 5 if recoil else 0
    far_hand = (102 - pump_back, 50)
    d = "M%.1f %.1f C80 50 88 50 %.1f %.1f" % (FAR_ELBOW + (far_hand[0] - 4, far_hand[1] + 0.5))
    out = limb(d, SKIN_FAR, SKIN_FAR, 6.0, shade=SKIN_SHADE)
    out += _shotgun(pump_back)
    out += _hand(far_hand[0], far_hand[1], SKIN_FAR, SKIN_SHADE, SKIN)
    out += _hand(NEAR_FIST[0], NEAR_FIST[1], SKIN, SKIN_SHADE, SKIN_LIGHT)
    if recoil:
        out = group(out + _muzzle_flash(MUZZLE + 0.5, 41.25), RECOIL)
    return group(out, _screen_to_image())
