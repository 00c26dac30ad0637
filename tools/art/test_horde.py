# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""Checks the committed zombie, splash and pellet images of assets/ as the game composes them:
the pieces meet walking either way, the two faces differ, the five splashes are of
different kinds with drips and loose drops, the pellet has a bright core."""

import colorsys
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import reduce  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.dirname(HERE)), "assets")
KEY = (0, 0, 0)


def load(name):
    with open(os.path.join(ASSETS, name + ".bmp"), "rb") as f:
        return reduce.read_bmp(f.read())[2]


def compose(head, torso, left, frame=1, x=200, width=500, height=600):
    """A zombie drawn at x as the game draws it: head, torso, arms, legs, keyed, in that order."""
    side = "left" if left else "right"
    canvas = [[KEY] * width for _ in range(height)]
    pieces = [("zombie_head_%s_%s" % (head, side), x, 350),
              ("zombie_torso_%s_%s" % (torso, side), x + (20 if left else -20), 420),
              ("zombie_arms_%s" % side, x + (-45 if left else 5), 420),
              ("legs_%s_%d" % (side, frame), x, 500)]
    for name, px, py in pieces:
        for j, row in enumerate(load(name)):
            for i, c in enumerate(row):
                if c != KEY:
                    canvas[py + j][px + i] = c
    return canvas


def components(rows):
    """Connected groups (4-neighbour) of visible pixels, as lists of (x, y)."""
    seen, groups = set(), []
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c == KEY or (x, y) in seen:
                continue
            stack, group = [(x, y)], []
            seen.add((x, y))
            while stack:
                cx, cy = stack.pop()
                group.append((cx, cy))
                for nx, ny in ((cx + 1, cy), (cx - 1, cy), (cx, cy + 1), (cx, cy - 1)):
                    if 0 <= ny < len(rows) and 0 <= nx < len(row) and rows[ny][nx] != KEY and (nx, ny) not in seen:
                        seen.add((nx, ny))
                        stack.append((nx, ny))
            groups.append(group)
    return groups


def drip_columns(group):
    """Columns in which a group hangs down as a narrow run (at most 6 px wide) for 5 rows or more."""
    pixels = set(group)

    def run_width(x, y):
        a = b = x
        while (a - 1, y) in pixels:
            a -= 1
        while (b + 1, y) in pixels:
            b += 1
        return b - a + 1
    columns = set()
    for x in {p[0] for p in group}:
        run = 0
        for y in range(min(p[1] for p in group), max(p[1] for p in group) + 1):
            run = run + 1 if (x, y) in pixels and run_width(x, y) <= 6 else 0
            if run >= 5:
                columns.add(x)
    return columns


def top(rows):
    return next(y for y, row in enumerate(rows) if any(c != KEY for c in row))


def mean_colour(rows):
    px = [c for row in rows for c in row if c != KEY]
    return [sum(c[i] for c in px) / float(len(px)) for i in range(3)]


def hue_apart(a, b):
    """How far apart two colours lie on the colour wheel, in degrees."""
    ha, hb = (colorsys.rgb_to_hsv(*[v / 255.0 for v in c])[0] * 360 for c in (a, b))
    d = abs(ha - hb) % 360
    return min(d, 360 - d)


class HordeTest(unittest.TestCase):
    def test_left_walker_is_the_mirror_of_the_right_one(self):
        # the pieces share the body axis x + 42 walking either way, so the two composites
        # are mirror images of each other about that column
        axis = 242
        for head in "ab":
            for torso in "ab":
                with self.subTest(head=head, torso=torso):
                    right, left = compose(head, torso, False), compose(head, torso, True)
                    differ = sum(right[y][axis - d] != left[y][axis + d]
                                 for y in range(340, 540) for d in range(-150, 150))
                    self.assertEqual(differ, 0)

    def test_no_gap_down_the_body(self):
        # from the neck to the boots every row of the body axis is covered by some piece
        for head in "ab":
            for torso in "ab":
                with self.subTest(head=head, torso=torso):
                    canvas = compose(head, torso, False)
                    gaps = [y for y in range(400, 530) if all(canvas[y][x] == KEY for x in range(238, 247))]
                    self.assertEqual(gaps, [])

    def test_arms_grow_out_of_both_torsos(self):
        # the shoulder end of each arm row lies on the torso behind it
        arms = load("zombie_arms_right")
        for torso in "ab":
            body = load("zombie_torso_%s_right" % torso)
            with self.subTest(torso=torso):
                starts = [(y, next(x for x, c in enumerate(row) if c != KEY)) for y, row in enumerate(arms)
                          if any(c != KEY for c in row[:45])]
                self.assertGreater(len(starts), 20)
                for y, first in starts:
                    # arms are drawn at x + 5 and the torso at x - 20: 25 columns apart
                    self.assertNotEqual(body[y][first + 25], KEY, "arm row %d starts off the torso" % y)

    def test_claws_keep_their_reach(self):
        # the claws end where the arms always reached, by x 124 of the right image
        right = load("zombie_arms_right")
        reach = max(x for row in right for x, c in enumerate(row) if c != KEY)
        self.assertLessEqual(reach, 124)
        self.assertGreaterEqual(reach, 118)

    def test_heads_and_torsos_differ_in_shape_and_colour(self):
        # in a pile the four head/torso pairs must read apart: the heads stand at different
        # heights in different hues, the torsos differ in colour and brightness
        heads = [load("zombie_head_%s_right" % h) for h in "ab"]
        torsos = [load("zombie_torso_%s_right" % t) for t in "ab"]
        self.assertGreaterEqual(abs(top(heads[0]) - top(heads[1])), 4)
        self.assertGreaterEqual(hue_apart(mean_colour(heads[0]), mean_colour(heads[1])), 60)
        a, b = mean_colour(torsos[0]), mean_colour(torsos[1])
        self.assertGreaterEqual(sum((p - q) ** 2 for p, q in zip(a, b)) ** 0.5, 60)

    def test_the_two_arms_differ_in_hue(self):
        # the far arm (upper rows) and the near arm (lower rows) of the one arm image
        rows = load("zombie_arms_right")
        far, near = ([row[60:100] for row in rows[5:20]], [row[60:100] for row in rows[28:40]])
        self.assertGreaterEqual(hue_apart(mean_colour(far), mean_colour(near)), 60)

    def test_two_different_faces(self):
        a, b = load("zombie_head_a_right"), load("zombie_head_b_right")
        face = [(x, y) for y in range(15, 62) for x in range(50, 78) if a[y][x] != KEY or b[y][x] != KEY]
        same = sum(a[y][x] == b[y][x] for x, y in face)
        self.assertLess(same / float(len(face)), 0.2)


class EffectsTest(unittest.TestCase):
    def test_splashes_are_of_different_kinds(self):
        masks = {i: {(x, y) for y, row in enumerate(load("blood_%d" % i)) for x, c in enumerate(row) if c != KEY}
                 for i in range(5)}
        for i in range(5):
            for j in range(i + 1, 5):
                with self.subTest(pair=(i, j)):
                    overlap = len(masks[i] & masks[j]) / float(len(masks[i] | masks[j]))
                    self.assertLess(overlap, 0.45)

    def test_every_splash_has_loose_drops_of_uneven_size_and_runs(self):
        for i in range(5):
            with self.subTest(splash=i):
                groups = sorted(components(load("blood_%d" % i)), key=len)
                drops = groups[:-1]
                self.assertGreaterEqual(len(drops), 8)
                sizes = sorted(len(g) for g in drops)
                self.assertGreaterEqual(sizes[-1], 3 * sizes[0])  # drops of clearly different sizes
                self.assertTrue(drip_columns(groups[-1]), "no run hangs from the splat")

    def test_pellet_has_a_bright_core(self):
        rows = load("pellet")
        brightness = [[sum(c) for c in row] for row in rows]
        self.assertNotIn(KEY, [c for row in rows for c in row])  # solid: the hit test sees all 9 pixels
        core = brightness[1][1]
        sides = [brightness[0][1], brightness[1][0], brightness[1][2], brightness[2][1]]
        corners = [brightness[0][0], brightness[0][2], brightness[2][0], brightness[2][2]]
        self.assertGreater(core, max(sides))
        self.assertGreater(min(sides), max(corners))
        self.assertGreaterEqual(core, 3 * 230)
        # the whole dot glows, so the shot can be followed on the dark room
        self.assertGreaterEqual(min(corners), 400)


if __name__ == "__main__":
    unittest.main()
