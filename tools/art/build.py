# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""Regenerates every image of assets/ from the drawing sources in this folder.

Steps: write the SVG sources to tools/art/src/, rasterise each with rsvg-convert, reduce to
the key-black form, mirror the left-facing images, write the BMPs, then the contact sheet
and the preview in docs/, and the desktop icons in data/icons/.
Usage: python3 tools/art/build.py
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import figure  # noqa: E402
import reduce  # noqa: E402
import scenery  # noqa: E402
import zombie  # noqa: E402
from svgkit import svg_doc  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
SRC = os.path.join(HERE, "src")
ASSETS = os.path.join(ROOT, "assets")


# name -> (width, height, drawing); drawn images facing right (or without a side)
SOURCES = {"gun_right": (145, 93, lambda: figure.gun(False)),
           "gun_recoil_right": (145, 93, lambda: figure.gun(True))}
for i, draw in enumerate(figure.HEADS, 1):
    SOURCES["head%d_right" % i] = (90, 76, draw)
for i, draw in enumerate(figure.BODIES, 1):
    SOURCES["body%d_right" % i] = (90, 90, draw)
for f in range(4):
    SOURCES["legs_right_%d" % f] = (75, 35, lambda f=f: figure.legs(f))
SOURCES.update({
    "zombie_head_a_right": (90, 76, zombie.head_a),
    "zombie_head_b_right": (90, 76, zombie.head_b),
    "zombie_torso_a_right": (90, 90, zombie.torso_a),
    "zombie_torso_b_right": (90, 90, zombie.torso_b),
    "zombie_arms_right": (145, 45, zombie.arms),
    "background": (800, 600, scenery.background),
    "pellet": (3, 3, scenery.pellet),
    "hud": (300, 50, scenery.hud),
    "gameover": (800, 600, scenery.gameover),
})
for _i, (_w, _h, _draw, _seed) in enumerate(scenery.SPLASHES):
    SOURCES["blood_%d" % _i] = (_w, _h, lambda i=_i: scenery.splash(i))

# Left-facing images: mirror of the right one, then shifted so that each piece keeps its
# place against the others at the left-facing drawing offsets (see README.md).
MIRRORS = {"gun_left": ("gun_right", 0), "gun_recoil_left": ("gun_recoil_right", 0),
           "zombie_head_a_left": ("zombie_head_a_right", -5),
           "zombie_head_b_left": ("zombie_head_b_right", -5),
           "zombie_torso_a_left": ("zombie_torso_a_right", -5),
           "zombie_torso_b_left": ("zombie_torso_b_right", -5),
           "zombie_arms_left": ("zombie_arms_right", -20)}
for i in range(1, 5):
    MIRRORS["head%d_left" % i] = ("head%d_right" % i, 0)
for i in range(1, 6):
    MIRRORS["body%d_left" % i] = ("body%d_right" % i, 0)
for f in range(4):
    MIRRORS["legs_left_%d" % f] = ("legs_right_%d" % f, 10)

OPAQUE = {"background"}
CHECKER_GREY = (22, 22, 24, 255)


def _checker(rows):
    # every other pixel grey: keyed over the frozen frame it darkens it by half
    for y, row in enumerate(rows):
        for x, px in enumerate(row):
            if px[3] == 0 and (x + y) % 2 == 0:
                row[x] = CHECKER_GREY


def render(name, tmp):
    width, height, draw = SOURCES[name]
    svg_path = os.path.join(SRC, name + ".svg")
    background = "#262c2e" if name in OPAQUE else None
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(svg_doc(width, height, draw(), background))
    png_path = os.path.join(tmp, name + ".png")
    subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-o", png_path, svg_path], check=True)
    w, h, rows = reduce.read_png(png_path)
    if (w, h) != (width, height):
        raise SystemExit("%s: rendered %dx%d, want %dx%d" % (name, w, h, width, height))
    return reduce.reduce_rows(w, h, rows, opaque=name in OPAQUE)


def main():
    os.makedirs(SRC, exist_ok=True)
    os.makedirs(ASSETS, exist_ok=True)
    images = {}
    with tempfile.TemporaryDirectory() as tmp:
        for name in SOURCES:
            images[name] = render(name, tmp)
    _checker(images["gameover"])
    for name, (right, shift) in MIRRORS.items():
        width = SOURCES[right][0]
        images[name] = reduce.mirror_rows(images[right], width, shift)
    for name, rows in images.items():
        with open(os.path.join(ASSETS, name + ".bmp"), "wb") as f:
            f.write(reduce.bmp_bytes(len(rows[0]), len(rows), rows))
    print("wrote %d images to %s" % (len(images), ASSETS))
    import contact_sheet
    contact_sheet.main()
    import icon
    icon.main()


if __name__ == "__main__":
    main()
