# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""Checks the key-black reduction and every committed image of assets/ against the catalogue."""

import os
import struct
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import reduce  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "assets")

# The catalogue's images: file name -> (width, height).
CATALOGUE = {"gun_right": (145, 93), "gun_left": (145, 93), "gun_recoil_right": (145, 93),
             "gun_recoil_left": (145, 93), "background": (800, 600),
             "zombie_torso_a_right": (90, 90), "zombie_torso_a_left": (90, 90),
             "zombie_torso_b_right": (90, 90), "zombie_torso_b_left": (90, 90),
             "zombie_head_a_right": (90, 76), "zombie_head_a_left": (90, 76),
             "zombie_head_b_right": (90, 76), "zombie_head_b_left": (90, 76),
             "zombie_arms_right": (145, 45), "zombie_arms_left": (145, 45), "pellet": (3, 3),
             "blood_0": (103, 57), "blood_1": (120, 68), "blood_2": (161, 103), "blood_3": (103, 57),
             "blood_4": (103, 57), "hud": (300, 50), "gameover": (800, 600)}
for _i in range(1, 5):
    CATALOGUE["head%d_left" % _i] = CATALOGUE["head%d_right" % _i] = (90, 76)
for _i in range(1, 6):
    CATALOGUE["body%d_left" % _i] = CATALOGUE["body%d_right" % _i] = (90, 90)
for _f in range(4):
    CATALOGUE["legs_left_%d" % _f] = CATALOGUE["legs_right_%d" % _f] = (75, 35)


def _png(path, width, height, pixels):
    """Writes an RGBA PNG; odd rows are Paeth-filtered so the decoder's filters are exercised."""
    raw, prev = bytearray(), bytearray(width * 4)
    for y in range(height):
        line = bytearray(b"".join(bytes(pixels[y * width + x]) for x in range(width)))
        if y % 2:
            raw.append(4)
            for i in range(len(line)):
                left = line[i - 4] if i >= 4 else 0
                up_left = prev[i - 4] if i >= 4 else 0
                raw.append((line[i] - reduce._paeth(left, prev[i], up_left)) & 255)
        else:
            raw.append(0)
            raw += line
        prev = line

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b""))


class ReductionTest(unittest.TestCase):
    def reduce_fixture(self, width, height, pixels, opaque=False):
        with tempfile.TemporaryDirectory() as tmp:
            png, bmp = os.path.join(tmp, "in.png"), os.path.join(tmp, "out.bmp")
            _png(png, width, height, pixels)
            reduce.reduce_png_to_bmp(png, bmp, opaque)
            with open(bmp, "rb") as f:
                data = f.read()
        return data, reduce.read_bmp(data)

    def test_alpha_cut_and_lifted_colours(self):
        # 5 x 3, the right two columns see-through; (input, expected output) per pixel
        black, key = (0, 0, 0, 255), (0, 0, 0, 0)
        cases = [
            [(black, (1, 1, 1)),                    # interior: lifted to 1
             ((200, 10, 0, 128), (200, 10, 8)),     # at the cut: visible, an edge (C is see-through)
             ((255, 255, 255, 127), (0, 0, 0)),     # just below the cut: see-through
             (key, (0, 0, 0)), ((90, 90, 90, 255), (90, 90, 90))],
            [(black, (1, 1, 1)), ((2, 3, 4, 255), (2, 3, 4)), (black, (8, 8, 8)), (key, (0, 0, 0)),
             ((255, 0, 0, 255), (255, 8, 8))],
            [(black, (1, 1, 1)), (black, (1, 1, 1)), ((3, 200, 3, 255), (8, 200, 8)), (key, (0, 0, 0)),
             ((0, 0, 1, 40), (0, 0, 0))],
        ]
        px = [c[0] for row in cases for c in row]
        _, (w, h, rows) = self.reduce_fixture(5, 3, px)
        self.assertEqual((w, h), (5, 3))
        for y, row in enumerate(cases):
            for x, (given, want) in enumerate(row):
                self.assertEqual(rows[y][x], want, (x, y, given))

    def test_interior_dark_pixel_is_lifted_to_one(self):
        px = [(0, 0, 0, 255)] * 9
        _, (_, _, rows) = self.reduce_fixture(3, 3, px)
        self.assertEqual(rows[1][1], (1, 1, 1))
        self.assertEqual(rows[0][0], (1, 1, 1))  # image border is not a see-through neighbour

    def test_opaque_mode_keeps_everything(self):
        px = [(0, 0, 0, 0), (9, 9, 9, 0), (0, 0, 0, 255), (50, 60, 70, 255)]
        _, (_, _, rows) = self.reduce_fixture(2, 2, px, opaque=True)
        self.assertNotIn((0, 0, 0), rows[0] + rows[1])

    def test_layout_padding_and_bottom_up(self):
        # widths 1..4 give row padding 1, 2, 3 and 0 bytes
        for width in range(1, 5):
            px = [(10 * x + 1, 100 + y, 50, 255) for y in range(2) for x in range(width)]
            data, (w, h, rows) = self.reduce_fixture(width, 2, px)
            stride = (width * 3 + 3) // 4 * 4
            self.assertEqual(len(data), 54 + 2 * stride)
            self.assertEqual(struct.unpack("<I", data[14:18])[0], 40)
            self.assertEqual(struct.unpack("<i", data[22:26])[0], 2)  # positive height: bottom-up
            self.assertEqual(data[54:57], bytes((50, 101, 1)))  # first stored row is the bottom one
            self.assertEqual(rows[0][0], (1, 100, 50))

    def test_mirror_shift(self):
        row = [(1, 1, 1, 255), (2, 2, 2, 255), (0, 0, 0, 0), (0, 0, 0, 0)]
        self.assertEqual(reduce.mirror_rows([row], 4, 0)[0], row[::-1])
        self.assertEqual(reduce.mirror_rows([row], 4, -1)[0],
                         [(0, 0, 0, 0), (2, 2, 2, 255), (1, 1, 1, 255), (0, 0, 0, 0)])

    def test_read_bmp_rejects_other_forms(self):
        good = reduce.bmp_bytes(2, 2, [[(5, 5, 5, 255)] * 2] * 2)
        bad_bits = good[:28] + struct.pack("<H", 32) + good[30:]
        for data in (good[:-1], bad_bits, b"XX" + good[2:]):
            with self.assertRaises(ValueError):
                reduce.read_bmp(data)


def load_asset(name):
    with open(os.path.join(ASSETS, name + ".bmp"), "rb") as f:
        return reduce.read_bmp(f.read())[2]


class AssetsTest(unittest.TestCase):
    def test_catalogue_is_complete(self):
        present = {n[:-4] for n in os.listdir(ASSETS) if n.endswith(".bmp")}
        self.assertEqual(present, set(CATALOGUE))

    def test_every_image(self):
        for name, size in sorted(CATALOGUE.items()):
            with self.subTest(name=name):
                with open(os.path.join(ASSETS, name + ".bmp"), "rb") as f:
                    w, h, rows = reduce.read_bmp(f.read())
                self.assertEqual((w, h), size)
                pixels = [p for row in rows for p in row]
                visible = [p for p in pixels if p != (0, 0, 0)]
                self.assertTrue(visible, "image is empty")
                if name == "background":
                    self.assertEqual(len(visible), len(pixels), "background has see-through pixels")
                elif name != "pellet":  # the pellet is a solid 3 x 3 dot
                    self.assertLess(len(visible), len(pixels), "no see-through pixels")
                # a visible pixel is never pure black by construction; a pixel that is
                # almost black next to a see-through one would read as a black fringe
                for y in range(h):
                    for x in range(w):
                        p = rows[y][x]
                        if p == (0, 0, 0):
                            continue
                        near_key = any(0 <= x + dx < w and 0 <= y + dy < h and rows[y + dy][x + dx] == (0, 0, 0)
                                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                        if near_key:
                            self.assertGreaterEqual(min(p), reduce.MIN_EDGE, (x, y, p))

    def test_hud_panel_has_no_dark_cells_between_its_fields(self):
        # between the health and the kill field the plate is plate: no dark slots that look
        # like lamps that never light
        rows = load_asset("hud")
        band = [rows[y][x] for y in range(12, 38) for x in range(82, 138)]
        dark = [p for p in band if p != (0, 0, 0) and max(p) < 40]
        self.assertLess(len(dark) / float(len(band)), 0.05)

    def test_room_has_depth(self):
        rows = load_asset("background")

        def brightness(x0, x1, y0, y1):
            return sum(sum(rows[y][x]) for y in range(y0, y1) for x in range(x0, x1)) / float((x1 - x0) * (y1 - y0))
        with self.subTest("light falls off from the lamp to the edges"):
            lit = brightness(340, 460, 180, 380)
            self.assertGreaterEqual(lit, 3 * brightness(0, 60, 180, 380))
            self.assertGreaterEqual(lit, 3 * brightness(740, 800, 180, 380))
        with self.subTest("one moon: it shows in one window only"):
            moonlight = [sum(1 for y in range(160, 298) for x in range(x0, x0 + 118) if sum(rows[y][x]) > 450)
                         for x0 in (110, 572)]
            self.assertGreaterEqual(max(moonlight), 50)
            self.assertLess(min(moonlight), 10)

    def test_left_images_mirror_the_right_ones(self):
        # every left-facing image holds the same pixels as its right-facing partner
        for name in CATALOGUE:
            if name.endswith("_left") or "_left_" in name:
                right = name.replace("left", "right")
                with self.subTest(name=name):
                    with open(os.path.join(ASSETS, name + ".bmp"), "rb") as f:
                        left_rows = reduce.read_bmp(f.read())[2]
                    with open(os.path.join(ASSETS, right + ".bmp"), "rb") as f:
                        right_rows = reduce.read_bmp(f.read())[2]
                    count = lambda rows: sorted(p for r in rows for p in r if p != (0, 0, 0))
                    self.assertEqual(count(left_rows), count(right_rows))


if __name__ == "__main__":
    unittest.main()
