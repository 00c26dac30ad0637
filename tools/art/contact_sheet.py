# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""Writes docs/contact_sheet.png (every image of assets/ on a grey checker, labelled) and
docs/figure_preview.png (the pieces composed on the background at the game's offsets)."""

import base64
import glob
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import reduce  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, "assets")
DOCS = os.path.join(ROOT, "docs")


def load(name):
    with open(os.path.join(ASSETS, name + ".bmp"), "rb") as f:
        return reduce.read_bmp(f.read())


def _checker_png(path, width, height, rows, cell=4):
    out = []
    for y in range(height):
        line = []
        for x in range(width):
            px = rows[y][x]
            if px == (0, 0, 0):
                px = (120, 120, 120) if (x // cell + y // cell) % 2 else (150, 150, 150)
            line.append(px)
        out.append(line)
    reduce.write_png(path, width, height, out)


def contact_sheet(path):
    names = sorted(os.path.basename(p)[:-4] for p in glob.glob(os.path.join(ASSETS, "*.bmp")))
    # big images get their own row at half size; the rest flow in rows
    cells, x, y, row_h, width = [], 10, 10, 0, 1220
    with tempfile.TemporaryDirectory() as tmp:
        for name in names:
            w, h, rows = load(name)
            png = os.path.join(tmp, name + ".png")
            _checker_png(png, w, h, rows)
            with open(png, "rb") as f:
                data = base64.b64encode(f.read()).decode()
            scale = 1 if w < 400 else 0.5
            sw, sh = int(w * scale), int(h * scale)
            if x + max(sw, 150) > width:
                x, y, row_h = 10, y + row_h + 26, 0
            cells.append((name, data, x, y, sw, sh, w, h))
            x += max(sw, 150) + 14
            row_h = max(row_h, sh)
        height = y + row_h + 36
        body = ['<rect width="%d" height="%d" fill="#dcdcdc"/>' % (width, height)]
        for name, data, cx, cy, sw, sh, w, h in cells:
            body.append('<image x="%d" y="%d" width="%d" height="%d" href="data:image/png;base64,%s" '
                        'style="image-rendering:pixelated" preserveAspectRatio="none"/>' % (cx, cy, sw, sh, data))
            body.append('<text x="%d" y="%d" font-family="DejaVu Sans" font-size="11" fill="#202020">%s %dx%d</text>'
                        % (cx, cy + sh + 13, name, w, h))
        svg = os.path.join(tmp, "sheet.svg")
        with open(svg, "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>' % (width, height, "".join(body)))
        subprocess.run(["rsvg-convert", "-o", path, svg], check=True)


class Screen:
    """An 800 x 600 frame with the runtime's keyed sprite and quad drawing."""

    def __init__(self):
        self.px = [[(0, 0, 0)] * 800 for _ in range(600)]

    def sprite(self, name, x, y, keyed=True):
        w, h, rows = load(name)
        for j in range(h):
            if 0 <= y + j < 600:
                line = self.px[y + j]
                for i in range(w):
                    c = rows[j][i]
                    if 0 <= x + i < 800 and (c != (0, 0, 0) or not keyed):
                        line[x + i] = c

    def quad(self, name, x, y, angle):
        w, h, rows = load(name)
        cx, cy = w // 2, h // 2
        a = math.fmod(angle, 360) - 90
        t = [a * 0.017452]
        for _ in range(3):
            t.append(t[-1] + 1.57068)
        corners = []
        for tk in t:
            c, s = math.cos(tk), math.sin(tk)
            corners.append((int(cx * c + cy * s + cx) + x, int(cx * s - cy * c + cy) + y))
        tl, tr, br, bl = corners
        for tri, uvs in (((tl, tr, bl), ((0, 0), (1, 0), (0, 1))), ((tr, bl, br), ((1, 0), (0, 1), (1, 1)))):
            self._triangle(tri, uvs, w, h, rows)

    def _triangle(self, tri, uvs, w, h, rows):
        (x0, y0), (x1, y1), (x2, y2) = tri
        det = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
        if det == 0:
            return
        for py in range(max(0, min(y0, y1, y2)), min(600, max(y0, y1, y2) + 1)):
            for qx in range(max(0, min(x0, x1, x2)), min(800, max(x0, x1, x2) + 1)):
                fx, fy = qx + 0.5, py + 0.5
                l1 = ((fx - x0) * (y2 - y0) - (x2 - x0) * (fy - y0)) / det
                l2 = ((x1 - x0) * (fy - y0) - (fx - x0) * (y1 - y0)) / det
                l0 = 1 - l1 - l2
                if min(l0, l1, l2) < 0:
                    continue
                u = l0 * uvs[0][0] + l1 * uvs[1][0] + l2 * uvs[2][0]
                v = l0 * uvs[0][1] + l1 * uvs[1][1] + l2 * uvs[2][1]
                c = rows[min(h - 1, int(v * h))][min(w - 1, int(u * w))]
                if c != (0, 0, 0):
                    self.px[py][qx] = c


# 5 x 7 digits, drawn doubled in height into the runtime's 8 x 16 text cells
DIGITS = ["01110100011001110101110011000101110", "00100011000010000100001000010001110",
          "01110100010000100110010001000011111", "11111000100010000010000011000101110",
          "00010001100101010010111110001000010", "11111100001111000001000011000101110",
          "00110010001000011110100011000101110", "11111000010001000100010000100001000",
          "01110100011000101110100011000101110", "01110100011000101111000010001001100"]


def draw_number(screen, text, x, y, colour):
    """Stands in for the game's label drawing, to show the HUD fields with figures in them."""
    for k, ch in enumerate(text):
        bits = DIGITS[int(ch)]
        for j in range(14):
            for i in range(5):
                if bits[(j // 2) * 5 + i] == "1":
                    screen.px[y + 1 + j][x + k * 8 + 1 + i] = colour


def draw_figure(screen, x, y, head, body, left, angle, recoil=False, leg=0):
    side = "left" if left else "right"
    screen.sprite("body%d_%s" % (body, side), x + 20, y - 30)
    screen.sprite("head%d_%s" % (head, side), x + 20, y - 100)
    screen.sprite("legs_%s_%d" % (side, leg), x + 25 - 5 * left, y + 60)
    gun = "gun_recoil_%s" if recoil else "gun_%s"
    screen.quad(gun % side, x - 20 * left, y, angle - 200 if left else angle)


def draw_zombie(screen, x, head, torso, left, frame):
    side = "left" if left else "right"
    screen.sprite("zombie_head_%s_%s" % (head, side), x, 350)
    screen.sprite("zombie_torso_%s_%s" % (torso, side), x + (20 if left else -20), 420)
    screen.sprite("zombie_arms_%s" % side, x + (-45 if left else 5), 420)
    screen.sprite("legs_%s_%d" % (side, frame + (0 if left else 1)), x, 500)


def preview(path):
    top = Screen()
    top.sprite("background", 0, 0, keyed=False)
    for i, (head, body, left, angle) in enumerate(((1, 1, 0, 0), (2, 2, 1, 180), (3, 3, 0, 340),
                                                   (4, 4, 1, 200), (1, 5, 0, 20))):
        draw_figure(top, 10 + i * 155, 450, head, body, left, angle, recoil=i == 4, leg=i % 4)
    top.sprite("hud", 0, 0)
    draw_number(top, "200", 15, 15, (0, 255, 0))
    draw_number(top, "00042", 150, 15, (0, 255, 0))
    bottom = Screen()
    bottom.sprite("background", 0, 0, keyed=False)
    draw_zombie(bottom, -10, "a", "a", 0, 0)
    draw_zombie(bottom, 110, "b", "b", 0, 1)
    draw_figure(bottom, 300, 450, 3, 2, 0, 0, leg=1)
    draw_zombie(bottom, 470, "a", "b", 1, 2)
    draw_zombie(bottom, 610, "b", "a", 1, 0)
    bottom.sprite("blood_2", 610, 350)
    bottom.sprite("pellet", 430, 470)
    bottom.sprite("pellet", 444, 462)
    bottom.sprite("hud", 0, 0)
    draw_number(bottom, "019", 15, 15, (255, 0, 0))
    draw_number(bottom, "00317", 150, 15, (0, 255, 0))
    reduce.write_png(path, 800, 1200, top.px + bottom.px)


def main():
    os.makedirs(DOCS, exist_ok=True)
    contact_sheet(os.path.join(DOCS, "contact_sheet.png"))
    preview(os.path.join(DOCS, "figure_preview.png"))
    print("wrote docs/contact_sheet.png and docs/figure_preview.png")


if __name__ == "__main__":
    main()
