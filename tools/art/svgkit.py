# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
"""Small SVG drawing kit shared by the art sources: shaded shapes, outlined limbs, stroke letters."""

OUTLINE = "#1a1416"
OUTLINE_W = 1.6

_clip_id = [0]


def svg_doc(width, height, body, background=None):
    bg = '<rect width="%d" height="%d" fill="%s"/>' % (width, height, background) if background else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
            'viewBox="0 0 %d %d">%s%s</svg>\n' % (width, height, width, height, bg, body))


def shape(d, fill, shades=(), outline=OUTLINE, width=OUTLINE_W, extra=""):
    """A filled path with shading layers clipped to it and an outline on top.

    shades: (path, colour) pairs, each drawn only inside the shape."""
    _clip_id[0] += 1
    cid = "c%d" % _clip_id[0]
    parts = ['<path d="%s" fill="%s"%s/>' % (d, fill, extra)]
    if shades:
        parts.append('<clipPath id="%s"><path d="%s"/></clipPath><g clip-path="url(#%s)">' % (cid, d, cid))
        for sd, colour in shades:
            parts.append('<path d="%s" fill="%s"/>' % (sd, colour))
        parts.append("</g>")
    if outline:
        parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="%.2f" '
                     'stroke-linejoin="round"/>' % (d, outline, width))
    return "".join(parts)


def line(d, colour, width, cap="round"):
    return ('<path d="%s" fill="none" stroke="%s" stroke-width="%.2f" stroke-linecap="%s" '
            'stroke-linejoin="round"/>' % (d, colour, width, cap))


def limb(d, fill, light, width, outline=OUTLINE, shade=None):
    """A tube along a path: outline, fill, a darker underside and a lighter top streak."""
    out = line(d, outline, width + 2 * OUTLINE_W)
    out += line(d, fill, width)
    if shade:
        out += '<g transform="translate(0.0,%.2f)">%s</g>' % (width * 0.22, line(d, shade, width * 0.5))
    out += '<g transform="translate(%.2f,%.2f)">%s</g>' % (-width * 0.12, -width * 0.22, line(d, light, width * 0.3))
    return out


def circle(cx, cy, r, fill, outline=OUTLINE, width=OUTLINE_W):
    stroke = ' stroke="%s" stroke-width="%.2f"' % (outline, width) if outline else ""
    return '<circle cx="%.2f" cy="%.2f" r="%.2f" fill="%s"%s/>' % (cx, cy, r, fill, stroke)


def ellipse(cx, cy, rx, ry, fill, outline=OUTLINE, width=OUTLINE_W, rot=0):
    stroke = ' stroke="%s" stroke-width="%.2f"' % (outline, width) if outline else ""
    return ('<ellipse cx="%.2f" cy="%.2f" rx="%.2f" ry="%.2f" fill="%s"%s transform="rotate(%.1f %.2f %.2f)"/>'
            % (cx, cy, rx, ry, fill, stroke, rot, cx, cy))


def group(body, transform):
    return '<g transform="%s">%s</g>' % (transform, body)


def ellipse_path(cx, cy, rx, ry):
    return ("M%.2f %.2f a%.2f %.2f 0 1 0 %.2f 0 a%.2f %.2f 0 1 0 %.2f 0Z"
            % (cx - rx, cy, rx, ry, 2 * rx, rx, ry, -2 * rx))


# Stroke letters on a 4 x 6 grid (y down); each glyph is a list of polylines.
GLYPHS = {
    "A": [[(0, 6), (0, 1), (1, 0), (3, 0), (4, 1), (4, 6)], [(0, 3.5), (4, 3.5)]],
    "B": [[(0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(3, 3), (4, 4), (4, 5), (3, 6), (0, 6), (0, 0)]],
    "C": [[(4, 0), (1, 0), (0, 1), (0, 5), (1, 6), (4, 6)]],
    "D": [[(0, 0), (3, 0), (4, 1), (4, 5), (3, 6), (0, 6), (0, 0)]],
    "E": [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    "I": [[(0.5, 0), (0.5, 6)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (1, 3), (4, 6)], [(0, 3), (1, 3)]],
    "L": [[(0, 0), (0, 6), (4, 6)]],
    "M": [[(0, 6), (0, 0), (2, 3), (4, 0), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "O": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "P": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    "S": [[(4, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (0, 6)]],
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "U": [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]],
    "Ü": [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)], [(1, -1.6), (1, -1.5)], [(3, -1.6), (3, -1.5)]],
    "V": [[(0, 0), (2, 6), (4, 0)]],
    "Z": [[(0, 0), (4, 0), (0, 6), (4, 6)]],
}
GLYPH_ADVANCE = {"I": 1}


def text_paths(text, x, y, unit):
    """Path data for text drawn from glyph polylines, top-left at (x, y), grid unit in px.

    Returns (path data, width in px)."""
    parts = []
    pen = x
    for ch in text:
        if ch == " ":
            pen += 4 * unit
            continue
        for poly in GLYPHS[ch]:
            parts.append("M" + " L".join("%.2f %.2f" % (pen + px * unit, y + py * unit) for px, py in poly))
        pen += (GLYPH_ADVANCE.get(ch, 4) + 2) * unit
    return " ".join(parts), pen - x - 2 * unit
