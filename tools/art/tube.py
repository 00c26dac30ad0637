# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""Tapered tubes: outlines of limbs, fingers, drips and streaks whose width changes along
a smooth curve through (x, y, half width) points."""

import math


def _spline(points, steps=6):
    """Points along a Catmull-Rom curve through the given (x, y, half width) triples."""
    pts = [points[0]] + list(points) + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(steps):
            t = s / float(steps)
            out.append(tuple(0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t * t
                                    + (-a + 3 * b - 3 * c + d) * t ** 3) for a, b, c, d in zip(p0, p1, p2, p3)))
    out.append(points[-1])
    return out


def sides(points, shift=0.0):
    """The two edges of a tube along the curve; shift moves the centre line across it
    (positive: towards the underside) in units of the local half width."""
    curve = _spline(points)
    upper, lower = [], []
    for i, (x, y, w) in enumerate(curve):
        ax, ay = curve[max(0, i - 1)][:2]
        bx, by = curve[min(len(curve) - 1, i + 1)][:2]
        dx, dy = bx - ax, by - ay
        n = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / n, dx / n  # the side to the right of travel: below for a limb reaching right
        cx, cy = x + nx * w * shift, y + ny * w * shift
        upper.append((cx - nx * w, cy - ny * w))
        lower.append((cx + nx * w, cy + ny * w))
    return upper, lower


def polygon(points):
    return "M" + " L".join("%.2f %.2f" % p for p in points) + "Z"


def tube(points, shift=0.0, scale=1.0):
    scaled = [(x, y, w * scale) for x, y, w in points]
    upper, lower = sides(scaled, shift)
    return polygon(upper + lower[::-1])
