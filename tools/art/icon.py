# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""Draws the desktop icons from the game's own art: the first head of the figure, cut to
its visible part and centred in a square, as a scalable SVG and as PNGs at each size the
desktop asks for, in the hicolor layout under data/icons/.

Usage: python3 tools/art/icon.py (build.py runs it too). Needs rsvg-convert.
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import figure  # noqa: E402
import reduce  # noqa: E402
from svgkit import svg_doc  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
ICONS = os.path.join(ROOT, "data", "icons", "hicolor")
SIZES = (16, 32, 48, 64, 128, 256)
HEAD = (90, 76, figure.HEADS[0])  # the head image's size and drawing
MARGIN = 0.04  # of the square's side, left clear on every edge


def visible_box(png_path):
    """The smallest box (x0, y0, x1, y1) holding every pixel with any coverage."""
    width, height, rows = reduce.read_png(png_path)
    xs = [x for row in rows for x, px in enumerate(row) if px[3] > 0]
    ys = [y for y, row in enumerate(rows) if any(px[3] > 0 for px in row)]
    if not xs:
        raise SystemExit("the head draws nothing")
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def square_around(box):
    """A square view box (x, y, side) centred on box, with the margin around it."""
    x0, y0, x1, y1 = box
    side = max(x1 - x0, y1 - y0) / (1 - 2 * MARGIN)
    return (x0 + x1 - side) / 2, (y0 + y1 - side) / 2, side


def icon_svg(body, view):
    x, y, side = view
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
            'viewBox="%.3f %.3f %.3f %.3f">%s</svg>\n' % (x, y, side, side, body))


def main():
    width, height, draw = HEAD
    body = draw()
    with tempfile.TemporaryDirectory() as tmp:
        whole = os.path.join(tmp, "head.svg")
        with open(whole, "w", encoding="utf-8") as f:
            f.write(svg_doc(width, height, body))
        # Rendered four times larger, so the box is found to a quarter of a game pixel.
        png = os.path.join(tmp, "head.png")
        subprocess.run(["rsvg-convert", "-z", "4", "-o", png, whole], check=True)
        box = [v / 4 for v in visible_box(png)]
    scalable = os.path.join(ICONS, "scalable", "apps", "vexmoor.svg")
    os.makedirs(os.path.dirname(scalable), exist_ok=True)
    with open(scalable, "w", encoding="utf-8") as f:
        f.write(icon_svg(body, square_around(box)))
    for size in SIZES:
        out = os.path.join(ICONS, "%dx%d" % (size, size), "apps", "vexmoor.png")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", out, scalable],
                       check=True)
    print("wrote the scalable icon and %d sizes to %s" % (len(SIZES), ICONS))


if __name__ == "__main__":
    main()
