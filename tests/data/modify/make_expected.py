#!/usr/bin/python3
"""Writes expected.json: the cases of the modify tools (trim, extend, join,
equidistant copy) with the geometry each click must leave behind.

Crossings of straight pieces and parallel offsets come from GEOS through
Shapely (Debian python3-shapely); crossings with circles, ellipses and arcs
are solved exactly with 60-digit decimals, and the circles of arcs far
larger than the drawing (radii of metres to thousands of kilometres) with
Python's fractions. Which end moves and which pieces remain follows the
tools' rules, written here once more by hand. Points are micrometres,
rounded halves to even (Python's round). It also lists arcs through three
points with the circle each must have, or none where the circle would leave
the drawing range. Run once; the output is committed:

    /usr/bin/python3 tests/data/modify/make_expected.py
"""
import json
import math
import os
from decimal import ROUND_HALF_EVEN, Decimal, getcontext
from fractions import Fraction

from shapely.geometry import LineString, Point, Polygon

getcontext().prec = 60
HERE = os.path.dirname(os.path.abspath(__file__))


def rnd(v):
    return int(round(float(v)))


def pt(p):
    return [rnd(p[0]), rnd(p[1])]


# ------------------------------------------------------------------ oracle crossings

def seg_cross(a, b, c, d):
    """Crossing of two segments (GEOS), or None."""
    g = LineString([a, b]).intersection(LineString([c, d]))
    if g.is_empty or g.geom_type != "Point":
        return None
    return pt((g.x, g.y))


def chain_crosses(a, b, pts, closed):
    """Crossings of segment a-b with a point chain (GEOS)."""
    ring = pts + [pts[0]] if closed else pts
    out = []
    for k in range(len(ring) - 1):
        c = seg_cross(ring[k], ring[k + 1], a, b)
        if c is not None:
            out.append(c)
    return out


def line_circle(a, b, c, r):
    """Exact crossings of the infinite line a-b with a circle."""
    ax, ay, bx, by = (Decimal(v) for v in (a[0], a[1], b[0], b[1]))
    cx, cy, R = Decimal(c[0]), Decimal(c[1]), Decimal(r)
    dx, dy = bx - ax, by - ay
    fx, fy = ax - cx, ay - cy
    A = dx * dx + dy * dy
    B = 2 * (fx * dx + fy * dy)
    C = fx * fx + fy * fy - R * R
    disc = B * B - 4 * A * C
    if disc < 0:
        return []
    s = disc.sqrt()
    ts = [(-B + s) / (2 * A), (-B - s) / (2 * A)]
    return [pt((ax + t * dx, ay + t * dy)) for t in ts]


def line_ellipse(a, b, c, rx, ry):
    ax, ay, bx, by = (Decimal(v) for v in (a[0], a[1], b[0], b[1]))
    cx, cy, RX, RY = Decimal(c[0]), Decimal(c[1]), Decimal(rx), Decimal(ry)
    dx, dy = bx - ax, by - ay
    fx, fy = ax - cx, ay - cy
    A = dx * dx / (RX * RX) + dy * dy / (RY * RY)
    B = 2 * (fx * dx / (RX * RX) + fy * dy / (RY * RY))
    C = fx * fx / (RX * RX) + fy * fy / (RY * RY) - 1
    disc = B * B - 4 * A * C
    if disc < 0:
        return []
    s = disc.sqrt()
    return [pt((ax + t * dx, ay + t * dy)) for t in ((-B + s) / (2 * A), (-B - s) / (2 * A))]


def circle_circle(c1, r1, c2, r2):
    x1, y1, x2, y2 = (Decimal(v) for v in (c1[0], c1[1], c2[0], c2[1]))
    R1, R2 = Decimal(r1), Decimal(r2)
    d = ((x2 - x1) ** 2 + (y2 - y1) ** 2).sqrt()
    a = (R1 * R1 - R2 * R2 + d * d) / (2 * d)
    h = (R1 * R1 - a * a).sqrt()
    mx, my = x1 + a * (x2 - x1) / d, y1 + a * (y2 - y1) / d
    return [pt((mx + h * (y2 - y1) / d, my - h * (x2 - x1) / d)),
            pt((mx - h * (y2 - y1) / d, my + h * (x2 - x1) / d))]


def circle_through(p1, p2, p3):
    """Exact centre and radius of the circle through three points."""
    (ax, ay), (bx, by), (cx, cy) = [(Decimal(p[0]), Decimal(p[1])) for p in (p1, p2, p3)]
    d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by))
    ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d
    uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d
    r = ((ax - ux) ** 2 + (ay - uy) ** 2).sqrt()
    return (float(ux), float(uy)), float(r)


# ------------------------------------------------------------------ exact circles of great radius

MAX_COORD = 2 ** 52  # the drawing range: every stored coordinate within +-2^52


def q_round(v):
    """A rational or a decimal to the nearest integer, halves to even."""
    if isinstance(v, Fraction):
        return round(v)
    return int(v.quantize(Decimal(1), rounding=ROUND_HALF_EVEN))


def q_sqrt(v):
    """The root of a non-negative rational, to 60 digits."""
    return (Decimal(v.numerator) / Decimal(v.denominator)).sqrt()


def exact_circle(p1, p2, p3):
    """Centre (rationals) and squared radius of the circle through three
    integer points, or None when they lie on one line."""
    (ax, ay), (bx, by), (cx, cy) = [(Fraction(p[0]), Fraction(p[1])) for p in (p1, p2, p3)]
    d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by))
    if d == 0:
        return None
    ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d
    uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d
    return (ux, uy), (bx - ux) ** 2 + (by - uy) ** 2


def exact_line_circle(a, b, c, r2):
    """Crossings of the infinite line a-b with the circle (centre c, squared
    radius r2), each to the nearest micrometre."""
    ax, ay, bx, by = (Fraction(v) for v in (a[0], a[1], b[0], b[1]))
    dx, dy = bx - ax, by - ay
    fx, fy = ax - c[0], ay - c[1]
    A = dx * dx + dy * dy
    B = 2 * (fx * dx + fy * dy)
    disc = B * B - 4 * A * (fx * fx + fy * fy - r2)
    if disc < 0:
        return []
    s = q_sqrt(disc)
    out = []
    for sign in (1, -1):
        t = (Decimal(-B.numerator) / Decimal(B.denominator) + sign * s) / (2 * Decimal(A.numerator) / Decimal(A.denominator))
        out.append([q_round(Decimal(ax.numerator) / Decimal(ax.denominator) + t * Decimal(dx.numerator) / Decimal(dx.denominator)),
                    q_round(Decimal(ay.numerator) / Decimal(ay.denominator) + t * Decimal(dy.numerator) / Decimal(dy.denominator))])
    return out


def exact_middle(c, r2, p, q):
    """The middle of the arc from p to q (less than half a turn) on the circle:
    the circle point on the ray from the centre through the chord's middle."""
    mx, my = (Fraction(p[0]) + q[0]) / 2 - c[0], (Fraction(p[1]) + q[1]) / 2 - c[1]
    k = q_sqrt(r2) / q_sqrt(mx * mx + my * my)
    D = lambda f: Decimal(f.numerator) / Decimal(f.denominator)
    return [q_round(D(c[0]) + k * D(mx)), q_round(D(c[1]) + k * D(my))]


def flat_arc(start, end, mid):
    """An arc as checked where its circle says nothing: the three rounded
    points of a piece of a huge circle give a circle of their own, far from
    the original, that still runs within a micrometre of it. Its ends and
    the point it passes are checked."""
    return {"kind": "arc", "start": list(start), "end": list(end), "mid": list(mid)}


def angle(c, p):
    return math.atan2(p[1] - c[1], p[0] - c[0]) % (2 * math.pi)


def t_along(a, b, p):
    L = (b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2
    return ((p[0] - a[0]) * (b[0] - a[0]) + (p[1] - a[1]) * (b[1] - a[1])) / L


def circle_pt(c, r, ang):
    return pt((c[0] + r * math.cos(ang), c[1] + r * math.sin(ang)))


# ------------------------------------------------------------------ item descriptions

def line(x1, y1, x2, y2, kind="line"):
    return {"kind": kind, "pts": [x1, y1, x2, y2]}


def chain(kind, pts):
    return {"kind": kind, "pts": [v for p in pts for v in p]}


def rect(x, y, w, h):
    return {"kind": "rectangle", "pts": [x, y, x + w, y + h]}


def circle(cx, cy, r):
    return {"kind": "circle", "cx": cx, "cy": cy, "r": r}


def ellipse(cx, cy, rx, ry):
    return {"kind": "ellipse", "cx": cx, "cy": cy, "rx": rx, "ry": ry}


def arc3(p1, p2, p3):
    return {"kind": "arc", "p1": list(p1), "p2": list(p2), "p3": list(p3)}


def arc_expect(start, end, c, r):
    """An arc as checked: its ends, centre and radius."""
    return {"kind": "arc", "start": pt(start), "end": pt(end), "cx": rnd(c[0]), "cy": rnd(c[1]), "r": rnd(r)}


def sector(cx, cy, r, start, sweep):
    return {"kind": "sector", "cx": cx, "cy": cy, "r": r, "start": start, "sweep": sweep}


def P(item, k):
    p = item["pts"]
    return (p[2 * k - 2], p[2 * k - 1])


CASES = []


def as_expected(item):
    """An arc of the input, unchanged, as the checks see it."""
    if item["kind"] != "arc" or "p1" not in item:
        return item
    c, r = circle_through(item["p1"], item["p2"], item["p3"])
    return arc_expect(item["p1"], item["p3"], c, r)


def case(name, tool, items, refs, pick, expect, **extra):
    expect = [as_expected(e) for e in expect]
    c = {"name": name, "tool": tool, "items": items, "refs": refs, "pick": list(pick), "expect": expect}
    c.update(extra)
    CASES.append(c)


# ------------------------------------------------------------------ trim

# One reference line: the half holding the pick goes (one reference: taken
# one at a time, the end on the pick's side of the crossing moves).
tgt = line(1000, 5000, 9000, 5000)
ref = line(3000, 1000, 7000, 9000)
c = seg_cross(P(tgt, 1), P(tgt, 2), P(ref, 1), P(ref, 2))
case("trim line at one line, pick before", "trim", [tgt, ref], [1], (2000, 5000),
     [line(*c, 9000, 5000), ref])
case("trim line at one line, pick after", "trim", [tgt, ref], [1], (8000, 5000),
     [line(1000, 5000, *c), ref])

# A reference through point 2 crosses there (ends count): picked inside,
# point 1 moves onto point 2 and the line shrinks to a point, as the tool
# has always done.
tgt = line(1000, 5000, 9000, 5000)
ref = line(9000, 0, 9000, 10000)
c = seg_cross(P(tgt, 1), P(tgt, 2), P(ref, 1), P(ref, 2))
case("trim line at a reference through its end shrinks it to a point", "trim", [tgt, ref], [1], (5000, 5000),
     [line(*c, *c), ref])

# A dimension is trimmed as its measured segment, points 1 to 2.
dim = dict(line(1000, 5000, 9000, 5000, "dim"), side=[5000, 2000])
ref = line(4000, 1000, 4000, 9000)
case("trim dimension at one line", "trim", [dim, ref], [1], (2000, 5000),
     [dict(line(4000, 5000, 9000, 5000, "dim"), side=[5000, 2000]), ref])

# Two references, pick between the crossings: the line splits.
tgt = line(1000, 5000, 19000, 5100)
r1 = line(6000, 1000, 7000, 9000)
r2 = line(15000, 1000, 12000, 9000)
c1 = seg_cross(P(tgt, 1), P(tgt, 2), P(r1, 1), P(r1, 2))
c2 = seg_cross(P(tgt, 1), P(tgt, 2), P(r2, 1), P(r2, 2))
case("trim line between two lines splits it", "trim", [tgt, r1, r2], [1, 2], (10000, 5050),
     [line(1000, 5000, *c1), r1, r2, line(*c2, 19000, 5100)])

# Every reference kind at once: the crossings along the line, sorted; the
# pick between the third and the fourth.
tgt = line(2000, 20000, 98000, 21000)
refs = [rect(8000, 10000, 10000, 20000), circle(35000, 20000, 6000), ellipse(55000, 21000, 4000, 8000),
        chain("polygon", [(70000, 10000), (76000, 30000), (80000, 12000)]),
        chain("polyline", [(86000, 5000), (88000, 35000), (92000, 5000)])]
A, B = P(tgt, 1), P(tgt, 2)
xs = []
r = refs[0]["pts"]
xs += chain_crosses(A, B, [(r[0], r[1]), (r[2], r[1]), (r[2], r[3]), (r[0], r[3])], True)
xs += line_circle(A, B, (35000, 20000), 6000)
xs += line_ellipse(A, B, (55000, 21000), 4000, 8000)
xs += chain_crosses(A, B, [P(refs[3], k) for k in (1, 2, 3)], True)
xs += chain_crosses(A, B, [P(refs[4], k) for k in (1, 2, 3)], False)
xs.sort(key=lambda p: t_along(A, B, p))
assert len(xs) == 10
pick = (44000, 20440)  # between the circle's second crossing and the ellipse's first
k = max(i for i, p in enumerate(xs) if t_along(A, B, p) <= t_along(A, B, pick))
case("trim line at a rectangle, circle, ellipse, polygon and polyline", "trim", [tgt] + refs, [1, 2, 3, 4, 5], pick,
     [line(*A, *xs[k])] + refs + [line(*xs[k + 1], *B)])

# An arc reference among several: only the crossing on the arc counts.
tgt = line(1000, 10000, 41000, 10000)
arc = arc3((11000, 0), (21000, 10000), (11000, 20000))  # right half of the circle of centre (11000, 10000)
r2 = line(30000, 0, 30000, 20000)
ca = line_circle(P(tgt, 1), P(tgt, 2), (11000, 10000), 10000)
ca = [p for p in ca if p[0] > 11000]  # the one on the arc
case("trim line at an arc and a line", "trim", [tgt, arc, r2], [1, 2], (25000, 10000),
     [line(1000, 10000, *ca[0]), arc, r2, line(30000, 10000, 41000, 10000)])

# A single rectangle reference: up to two crossings inside the segment.
tgt = line(1000, 5000, 30000, 7000)
box = rect(8000, 0, 12000, 12000)
xs = chain_crosses(P(tgt, 1), P(tgt, 2), [(8000, 0), (20000, 0), (20000, 12000), (8000, 12000)], True)
xs.sort(key=lambda p: t_along(P(tgt, 1), P(tgt, 2), p))
case("trim line inside a rectangle splits it", "trim", [tgt, box], [1], (14000, 6000),
     [line(1000, 5000, *xs[0]), box, line(*xs[1], 30000, 7000)])
case("trim line past a rectangle moves its end", "trim", [tgt, box], [1], (25000, 6600),
     [line(1000, 5000, *xs[1]), box])

# A single circle or ellipse reference.
tgt = line(1000, 9000, 40000, 11000)
circ = circle(20000, 10000, 5000)
xs = sorted(line_circle(P(tgt, 1), P(tgt, 2), (20000, 10000), 5000), key=lambda p: t_along(P(tgt, 1), P(tgt, 2), p))
case("trim line before a circle", "trim", [tgt, circ], [1], (5000, 9200),
     [line(*xs[0], 40000, 11000), circ])
ell = ellipse(20000, 10000, 8000, 3000)
xs = sorted(line_ellipse(P(tgt, 1), P(tgt, 2), (20000, 10000), 8000, 3000),
            key=lambda p: t_along(P(tgt, 1), P(tgt, 2), p))
case("trim line inside an ellipse", "trim", [tgt, ell], [1], (20000, 10000),
     [line(1000, 9000, *xs[0]), ell, line(*xs[1], 40000, 11000)])

# A single arc reference: the end nearer the pick moves to the crossing.
tgt = line(1000, 10000, 41000, 10000)
arc = arc3((11000, 0), (21000, 10000), (11000, 20000))
case("trim line at one arc", "trim", [tgt, arc], [1], (30000, 10000),
     [line(1000, 10000, *ca[0]), arc])

# An arrow line split by a polygon: the piece is an arrow line.
tgt = line(1000, 5000, 40000, 5000, "arrowline")
poly = chain("polygon", [(10000, 0), (30000, 0), (20000, 20000)])
xs = sorted(chain_crosses(P(tgt, 1), P(tgt, 2), [P(poly, k) for k in (1, 2, 3)], True), key=lambda p: p[0])
case("trim arrow line inside a polygon", "trim", [tgt, poly], [1], (20000, 5000),
     [line(1000, 5000, *xs[0], "arrowline"), poly, line(*xs[1], 40000, 5000, "arrowline")])

# Polyline end segments: one reference at a time, or split by two.
tgt = chain("polyline", [(1000, 1000), (20000, 1000), (20000, 20000), (40000, 20000)])
r1 = line(25000, 10000, 27000, 30000)
r2 = line(35000, 10000, 33000, 30000)
x1 = seg_cross((20000, 20000), (40000, 20000), P(r1, 1), P(r1, 2))
x2 = seg_cross((20000, 20000), (40000, 20000), P(r2, 1), P(r2, 2))
case("trim polyline end at one line", "trim", [tgt, r1], [1], (38000, 20000),
     [chain("polyline", [(1000, 1000), (20000, 1000), (20000, 20000), tuple(x1)]), r1])
case("trim polyline end between two lines splits it", "trim", [tgt, r1, r2], [1, 2], (30000, 20000),
     [chain("polyline", [(1000, 1000), (20000, 1000), (20000, 20000), tuple(x1)]), r1, r2,
      chain("polyline", [tuple(x2), (40000, 20000)])])
case("trim polyline at an inner segment does nothing", "trim", [tgt, r1, r2], [1, 2], (20000, 10000),
     [tgt, r1, r2], changed=False)

# A rectangle with one line reference: taken as its corner-to-corner segment.
box = rect(10000, 10000, 20000, 10000)
ref = line(20000, 0, 20000, 30000)
c = seg_cross((10000, 10000), (30000, 20000), P(ref, 1), P(ref, 2))
case("trim rectangle at a line moves a corner", "trim", [box, ref], [1], (28000, 19000),
     [{"kind": "rectangle", "pts": [10000, 10000, *c]}, ref])

# A circle crossed by two lines in four points: three arcs remain.
C, R = (50000, 50000), 20000
r1 = line(20000, 45000, 80000, 45000)
r2 = line(45000, 20000, 47000, 80000)
xs = line_circle(P(r1, 1), P(r1, 2), C, R) + line_circle(P(r2, 1), P(r2, 2), C, R)
xs.sort(key=lambda p: angle(C, p))
pick = (50000 + 14000, 50000 + 14000)  # in the gap between the lower right crossings
pa = angle(C, pick)


def within(a, s, e):
    return s <= a <= e if s <= e else (a >= s or a <= e)


gap = next(i for i in range(4) if within(pa, angle(C, xs[i]), angle(C, xs[(i + 1) % 4])))
pieces = [arc_expect(xs[j], xs[(j + 1) % 4], C, R) for j in range(4) if j != gap]
case("trim circle between two lines leaves three arcs", "trim", [circle(*C, R), r1, r2], [1, 2], pick,
     [r1, r2] + pieces)

# Two lines that miss the circle by less than max(r div 20, 1 mm): the feet
# of the perpendiculars from the centre, put on the circle, are the touch
# points; the quarter holding the pick goes. Picked far away (beyond 1.5
# radii), on the side opposite the corner where the lines cross, the corner
# decides all the same: the piece facing away from it remains.
C, R = (50000, 50000), 20000
r1 = line(20000, 29500, 80000, 29500)
r2 = line(70300, 20000, 70300, 80000)
feet = [(50000, 29500), (70300, 50000)]
on = [pt((C[0] + (f[0] - C[0]) * R / math.dist(C, f), C[1] + (f[1] - C[1]) * R / math.dist(C, f))) for f in feet]
case("trim circle between two lines that nearly touch it", "trim", [circle(*C, R), r1, r2], [1, 2], (64000, 36000),
     [r1, r2, arc_expect(on[1], on[0], C, R)])
case("trim circle picked far beyond the corner of two lines", "trim", [circle(*C, R), r1, r2], [1, 2],
     (10000, 90000), [r1, r2, arc_expect(on[1], on[0], C, R)])

# An arc crossed once and twice by lines, and once by a circle.
arc = arc3((10000, 30000), (30000, 10000), (50000, 30000))  # upper half of the circle of centre (30000, 30000)
C, R = (30000, 30000), 20000
r1 = line(20000, 0, 20000, 40000)
r2 = line(40000, 0, 40000, 40000)
x1 = [p for p in line_circle(P(r1, 1), P(r1, 2), C, R) if p[1] < 30000][0]
x2 = [p for p in line_circle(P(r2, 1), P(r2, 2), C, R) if p[1] < 30000][0]
case("trim arc past one line", "trim", [arc, r1], [1], (12000, 22000),
     [r1, arc_expect(x1, (50000, 30000), C, R)])
case("trim arc between two lines leaves two arcs", "trim", [arc, r1, r2], [1, 2], (30000, 10000),
     [r1, r2, arc_expect((10000, 30000), x1, C, R), arc_expect(x2, (50000, 30000), C, R)])
circ = circle(50000, 10000, 12000)
xc = sorted(circle_circle(C, R, (50000, 10000), 12000), key=lambda p: angle(C, p))
assert all(math.pi < angle(C, p) < 2 * math.pi for p in xc)
case("trim arc inside a circle leaves two arcs", "trim", [arc, circ], [1], (44000, 15000),
     [circ, arc_expect((10000, 30000), xc[0], C, R), arc_expect(xc[1], (50000, 30000), C, R)])

# A long, flat arc: ten metres through a point a micrometre above its chord,
# a radius of 12.5 million metres. Its pieces are judged by their length,
# not by the angle they span (under a millionth of a radian for all of it):
# cut 2 m from its start and picked before the cut, the 8 m beyond remain.
FLAT = ((0, 0), (5000000, 1), (10000000, 0))
Cf, R2f = exact_circle(*FLAT)
flat = arc3(*FLAT)
r1 = line(2000000, -1000000, 2000000, 1000000)
r2 = line(7000000, -1000000, 7000000, 1000000)
x1 = max(exact_line_circle(P(r1, 1), P(r1, 2), Cf, R2f), key=lambda p: p[1])
x2 = max(exact_line_circle(P(r2, 1), P(r2, 2), Cf, R2f), key=lambda p: p[1])
case("trim a long flat arc keeps the metres past the cut", "trim", [flat, r1], [1], (1000000, 0),
     [r1, flat_arc(x1, FLAT[2], exact_middle(Cf, R2f, x1, FLAT[2]))])
# The same cut by the one-reference step alone (which a click reaches when
# the trim at all references finds nothing): the 8 m kept span less than a
# millionth of a radian, and are kept all the same.
case("trim a long flat arc by its one reference keeps the metres past the cut", "trim", [flat, r1], [1],
     (1000000, 0), [r1, flat_arc(x1, FLAT[2], exact_middle(Cf, R2f, x1, FLAT[2]))], byReference=True)
# Two cuts five metres apart are two crossings, not one within a millionth
# of a radian: picked between them, the pieces on either side remain.
case("trim a long flat arc between two cuts five metres apart", "trim", [flat, r1, r2], [1, 2], (4500000, 1),
     [r1, r2, flat_arc(FLAT[0], x1, exact_middle(Cf, R2f, FLAT[0], x1)),
      flat_arc(x2, FLAT[2], exact_middle(Cf, R2f, x2, FLAT[2]))])

# An arc of a thousand kilometres' radius, its square near the edge of the
# drawing range: trimmed, it leaves its piece, and undo gives it back.
BIG = ((0, 0), (1000000000, 500), (2000000000, 0))
Cb, R2b = exact_circle(*BIG)
r1 = line(1500000000, -1000000, 1500000000, 1000000)
xb = max(exact_line_circle(P(r1, 1), P(r1, 2), Cb, R2b), key=lambda p: p[1])
case("trim an arc of a thousand kilometres' radius", "trim", [arc3(*BIG), r1], [1], (1800000000, 0),
     [r1, flat_arc(BIG[0], xb, exact_middle(Cb, R2b, BIG[0], xb))])

# A circle cut by two lines close to its sides: the two short pieces at the
# sides (0.3 mm on a circle of 100 mm) have their three rounded points on one
# line, so each is the straight line between its ends; the long piece below
# remains an arc and the piece above, holding the pick, goes.
C, R = (200000, 200000), 100000
r1 = line(50000, 199850, 350000, 199850)
r2 = line(50000, 200150, 350000, 200150)
xs = exact_line_circle(P(r1, 1), P(r1, 2), C, Fraction(R * R)) + exact_line_circle(P(r2, 1), P(r2, 2), C, Fraction(R * R))
xs.sort(key=lambda p: angle(C, p))
pick = (200000, 110000)
pa = angle(C, pick)
gap = next(i for i in range(4) if within(pa, angle(C, xs[i]), angle(C, xs[(i + 1) % 4])))
pieces = []
for j in range(4):
    if j == gap:
        continue
    a, b = xs[j], xs[(j + 1) % 4]
    span = (angle(C, b) - angle(C, a)) % (2 * math.pi)
    m = circle_pt(C, R, angle(C, a) + span / 2)
    on_one_line = (m[0] - a[0]) * (b[1] - a[1]) - (m[1] - a[1]) * (b[0] - a[0]) == 0
    pieces.append(line(*a, *b) if on_one_line else arc_expect(a, b, C, R))
assert [p["kind"] for p in pieces] == ["arc", "line", "line"]
case("trim circle keeps short pieces too flat for an arc as lines", "trim", [circle(*C, R), r1, r2], [1, 2], pick,
     [r1, r2] + pieces)

# The same two cuts near both ends of an arc with terminators: each short
# piece is an arrow line that keeps them.
tips = dict(arc3((300000, 199850), (200000, 300000), (100000, 199850)), terms=[3, 2])
Ct, R2t = exact_circle(tips["p1"], tips["p2"], tips["p3"])
xt = sorted(exact_line_circle(P(r2, 1), P(r2, 2), Ct, R2t), key=lambda p: -p[0])
case("trim arc with terminators keeps short pieces as arrow lines", "trim", [tips, r2], [1], (200000, 300000),
     [r2, dict(line(300000, 199850, *xt[0], "arrowline"), terms=[3, 2]),
      dict(line(*xt[1], 100000, 199850, "arrowline"), terms=[3, 2])])

# An arc with a reference that is neither a line, an arc nor a circle is
# taken as the segment between its points 1 and 2, the corners of its
# circle's square: a corner moves along the diagonal, and the arc keeps its
# angles on the circle of the square it now has. The arc passes a point off
# its middle, which undo must give back as it was (the table's undo check).
SKEW = ((10000, 30000), (42000, 14000), (50000, 30000))  # centre (30000, 30000), radius 20000
DIAG = ((10000, 10000), (50000, 50000))


def arc_as_segment(arc_pts, p1, p2):
    """The arc through three points once its square's corners are p1 and p2:
    centre and radius from the corners (halves truncated), ends at its angles."""
    c, _ = circle_through(*arc_pts)
    cx, cy = p1[0] + int((p2[0] - p1[0]) / 2), p1[1] + int((p2[1] - p1[1]) / 2)
    r = int((p2[0] - p1[0]) / 2)
    ends = [circle_pt((cx, cy), r, angle(c, arc_pts[k])) for k in (0, 2)]
    return arc_expect(ends[0], ends[1], (cx, cy), r)


poly = chain("polygon", [(20000, 15000), (35000, 15000), (35000, 40000), (20000, 40000)])
xs = sorted(chain_crosses(*DIAG, [P(poly, k) for k in (1, 2, 3, 4)], True), key=lambda p: t_along(*DIAG, p))
assert len(xs) == 2
case("trim arc inside a polygon splits its diagonal", "trim", [arc3(*SKEW), poly], [1], (28000, 28000),
     [arc_as_segment(SKEW, DIAG[0], xs[0]), poly, line(*xs[1], *DIAG[1])])
pl = chain("polyline", [(0, 40000), (40000, 0)])
c = seg_cross(*DIAG, P(pl, 1), P(pl, 2))
case("trim arc at a polyline moves the corner before the crossing", "trim", [arc3(*SKEW), pl], [1], (12000, 12000),
     [arc_as_segment(SKEW, c, DIAG[1]), pl])
# An arrow line whose line misses the circle, so that only the diagonal
# meets it.
al = line(0, 22000, 22000, 0, "arrowline")
c = seg_cross(*DIAG, P(al, 1), P(al, 2))
case("trim arc at an arrow line that misses its circle", "trim", [arc3(*SKEW), al], [1], (10500, 10500),
     [arc_as_segment(SKEW, c, DIAG[1]), al])

# ------------------------------------------------------------------ extend

def ray_hit(moving, fixed, boundary):
    """The nearest point ahead of the moving end on the boundary (GEOS):
    the segment is extended far along its direction."""
    dx, dy = moving[0] - fixed[0], moving[1] - fixed[1]
    n = math.hypot(dx, dy)
    far = (moving[0] + dx / n * 1e6, moving[1] + dy / n * 1e6)
    g = LineString([moving, far]).intersection(boundary)
    pts = [(p.x, p.y) for p in getattr(g, "geoms", [g])] if not g.is_empty else []
    return pt(min(pts, key=lambda p: math.hypot(p[0] - moving[0], p[1] - moving[1])))


tgt = line(1000, 5000, 9000, 5000)
ref = line(15000, 0, 17000, 10000)
c = pt(LineString([(1000, 5000), (1e6, 5000)]).intersection(LineString([(15000, 0), (17000, 10000)])).coords[0])
case("extend line to a line at its end", "extend", [tgt, ref], [1], (8000, 5000), [line(1000, 5000, *c), ref])
ref0b = line(200, 0, -1800, 10000)
c0b = pt(LineString([(1000, 5000), (-1e6, 5000)]).intersection(LineString([(200, 0), (-1800, 10000)])).coords[0])
case("extend line to a line at its start swaps the ends", "extend", [tgt, ref0b], [1], (1500, 5000),
     [line(9000, 5000, *c0b), ref0b])
case("extend line to a line it crosses does nothing", "extend", [tgt, line(5000, 0, 5000, 10000)], [1],
     (8000, 5000), [tgt, line(5000, 0, 5000, 10000)], changed=False)

bounds = {
    "polyline": chain("polyline", [(20000, 0), (25000, 10000), (20000, 20000)]),
    "polygon": chain("polygon", [(20000, 0), (30000, 10000), (22000, 20000)]),
    "rectangle": rect(20000, 0, 10000, 20000),
    "circle": circle(28000, 8000, 5000),
    "ellipse": ellipse(28000, 10000, 6000, 4000),
    "arc": arc3((30000, 0), (20000, 10000), (30000, 20000)),
}
shapes = {
    "polyline": LineString([(20000, 0), (25000, 10000), (20000, 20000)]),
    "polygon": Polygon([(20000, 0), (30000, 10000), (22000, 20000)]).exterior,
    "rectangle": Polygon([(20000, 0), (30000, 0), (30000, 20000), (20000, 20000)]).exterior,
}
for kind, bound in bounds.items():
    moving, fixed = (9000, 8000), (1000, 8000)
    if kind in shapes:
        c = ray_hit(moving, fixed, shapes[kind])
    elif kind == "circle":
        c = min(line_circle(fixed, moving, (28000, 8000), 5000), key=lambda p: p[0])
    elif kind == "ellipse":
        c = min(line_ellipse(fixed, moving, (28000, 10000), 6000, 4000), key=lambda p: p[0])
    else:
        cc, rr = circle_through((30000, 0), (20000, 10000), (30000, 20000))
        c = min(line_circle(fixed, moving, (round(cc[0]), round(cc[1])), round(rr)), key=lambda p: p[0])
    case(f"extend line to a {kind}", "extend", [line(1000, 8000, 9000, 8000), bound], [1], (8500, 8000),
         [line(1000, 8000, *c), bound])

tgt = chain("polyline", [(10000, 30000), (10000, 10000), (5000, 5000)])
ref = line(0, 1000, 20000, 2000, "arrowline")
c = ray_hit((5000, 5000), (10000, 10000), LineString([(0, 1000), (20000, 2000)]))
case("extend polyline end to an arrow line", "extend", [tgt, ref], [1], (5500, 5500),
     [chain("polyline", [(10000, 30000), (10000, 10000), tuple(c)]), ref])
case("extend line to an arrow line does nothing", "extend", [line(5000, 5000, 5000, 3000), ref], [1], (5000, 3200),
     [line(5000, 5000, 5000, 3000), ref], changed=False)
# A new end at X or Y not above 0 is refused when the reference is a
# polyline or polygon: kept as the tool has always done it, although the
# crossing exists (a line reference takes the same end to X below 0 above).
edge = chain("polyline", [(-5000, -1000), (-5000, 20000)])
case("extend line to a polyline at X below 0 does nothing", "extend",
     [line(1000, 8000, 9000, 8000), edge], [1], (1500, 8000), [line(1000, 8000, 9000, 8000), edge], changed=False)

# An arc lengthened at its end to a line it meets twice: the nearer crossing wins.
arc = arc3((10000, 30000), (30000, 10000), (44142, 15858))  # centre (30000, 30000), radius 20000
cc, rr = circle_through((10000, 30000), (30000, 10000), (44142, 15858))
C, R = (round(cc[0]), round(cc[1])), round(rr)
ref = line(48000, 0, 48000, 60000)
xs = sorted(line_circle(P(ref, 1), P(ref, 2), C, R), key=lambda p: p[1])
case("extend arc end to a line", "extend", [arc, ref], [1], (45000, 18000),
     [ref, arc_expect((10000, 30000), xs[0], C, R)])
circ = circle(60000, 30000, 20000)
xc = [p for p in circle_circle(C, R, (60000, 30000), 20000) if p[1] < 30000]
case("extend arc end to a circle", "extend", [arc, circ], [1], (45000, 18000),
     [circ, arc_expect((10000, 30000), xc[0], C, R)])

# The long flat arc lengthened by five metres to a line past its end: more
# than a millionth of a radian is not asked of it.
r1 = line(15000000, -1000000, 15000000, 1000000)
xe = max(exact_line_circle(P(r1, 1), P(r1, 2), Cf, R2f), key=lambda p: p[1])
case("extend a long flat arc by five metres", "extend", [flat, r1], [1], (9900000, 0),
     [r1, flat_arc(FLAT[0], xe, exact_middle(Cf, R2f, FLAT[0], xe))])

# ------------------------------------------------------------------ join

a = line(1000, 1000, 9000, 1500)
b = line(15000, 3000, 14000, 20000)
# The crossing of the two infinite lines, from GEOS on long stand-ins.
la = LineString([(1000 - 8000 * 50, 1000 - 500 * 50), (1000 + 8000 * 50, 1000 + 500 * 50)])
lb = LineString([(15000 + 1000 * 50, 3000 - 17000 * 50), (15000 - 1000 * 50, 3000 + 17000 * 50)])
c = pt(la.intersection(lb).coords[0])
case("join two lines at their corner", "join", [a, b], [0], (14200, 15000),
     [line(1000, 1000, *c), line(14000, 20000, *c)], firstPick=[2000, 1060])
# Join takes an arc as its diagonal too: it ends at the crossing with the
# line, keeping the corner on its pick's side.
la = LineString([(1000 - 8000 * 50, 60000), (1000 + 8000 * 50, 60000)])
lb = LineString([(10000 - 40000 * 50, 10000 - 40000 * 50), (10000 + 40000 * 50, 10000 + 40000 * 50)])
c = pt(la.intersection(lb).coords[0])
case("join a line and an arc at the arc's diagonal", "join", [line(1000, 60000, 9000, 60000), arc3(*SKEW)], [0],
     (45000, 45000), [line(1000, 60000, *c), arc_as_segment(SKEW, DIAG[0], c)], firstPick=[2000, 60000])
case("join parallel lines does nothing", "join", [a, line(1000, 3000, 9000, 3500)], [0], (5000, 3250),
     [a, line(1000, 3000, 9000, 3500)], firstPick=[2000, 1060], changed=False)

# ------------------------------------------------------------------ equidistant copy

def straight_on(pts, k, closed):
    """Whether the chain runs straight on through point k: its segments there
    lie on one line and keep their direction."""
    n = len(pts)
    if not closed and (k == 0 or k == n - 1):
        return False
    a, b, c = pts[k - 1], pts[k], pts[(k + 1) % n]
    u, v = (b[0] - a[0], b[1] - a[1]), (c[0] - b[0], c[1] - b[1])
    return u[0] * v[1] - u[1] * v[0] == 0 and u[0] * v[0] + u[1] * v[1] > 0


def offset_chain(pts, d, pick, closed):
    """The copy of a point chain on the pick's side (GEOS, mitred joins). GEOS
    leaves out a point where the chain runs straight on; the copy keeps one
    point for each of the chain's, there the nearest point of GEOS's line (the
    point moved along the common normal of its segments)."""
    near = 0
    for k in range(1, len(pts)):
        if math.dist(pts[k], pick) < math.dist(pts[near], pick):
            near = k
    a, b = (pts[0], pts[1]) if near == 0 else (pts[near - 1], pts[near])
    cross = (b[0] - a[0]) * (pick[1] - a[1]) - (b[1] - a[1]) * (pick[0] - a[0])
    # A positive cross product: the pick lies on GEOS's left of a-b.
    side = "left" if cross > 0 else "right"
    if closed:
        poly = Polygon(pts)
        # The left of a counter-clockwise ring is its inside.
        signed = -1 if (side == "left") == poly.exterior.is_ccw else 1
        g = poly.buffer(signed * d, join_style=2, mitre_limit=1000).exterior
        out = [pt(p) for p in list(g.coords)[:-1]]
        straight = [k for k in range(len(pts)) if straight_on(pts, k, True)]
        if len(out) < len(pts):
            out += [pt(g.interpolate(g.project(Point(pts[k]))).coords[0]) for k in straight]
        assert len(out) == len(pts)
        return out
    g = LineString(pts).parallel_offset(d, side, join_style=2, mitre_limit=1000)
    out = [pt(p) for p in g.coords]
    if math.dist(out[-1], pts[0]) < math.dist(out[0], pts[0]):
        out.reverse()
    if len(out) < len(pts):
        turns = iter(out)
        out = [pt(g.interpolate(g.project(Point(p))).coords[0]) if straight_on(pts, k, False) else next(turns)
               for k, p in enumerate(pts)]
    assert len(out) == len(pts)
    return out


D = 2000
src = line(1000, 1000, 11000, 6000)
seg = LineString([(1000, 1000), (11000, 6000)]).parallel_offset(D, "left")
case("copy line on the pick's side", "equidist", [src], [0], (3000, 6000),
     [src, line(*pt(seg.coords[0]), *pt(seg.coords[-1]))], distance=D)
src = chain("polyline", [(10000, 10000), (30000, 12000), (35000, 30000), (60000, 28000)])
pts = [P(src, k) for k in range(1, 5)]
case("copy polyline with mitred corners", "equidist", [src], [0], (20000, 20000),
     [src, chain("polyline", [tuple(p) for p in offset_chain(pts, D, (20000, 20000), False)])], distance=D)
src = chain("polygon", [(10000, 10000), (40000, 12000), (30000, 40000)])
pts = [P(src, k) for k in range(1, 4)]
case("copy polygon outward", "equidist", [src], [0], (45000, 12000),
     [src, chain("polygon", [tuple(p) for p in offset_chain(pts, D, (45000, 12000), True)])], distance=D,
     unordered=True)
# Straight on through a point, the copy moves that point with its segments;
# only where the outline turns right back does the point stay.
src = chain("polyline", [(10000, 10000), (20000, 10000), (30000, 10000)])
pts = [P(src, k) for k in range(1, 4)]
case("copy polyline straight on through a point", "equidist", [src], [0], (15000, 15000),
     [src, chain("polyline", [tuple(p) for p in offset_chain(pts, D, (15000, 15000), False)])], distance=D)
# A polygon's first and last points meet the closing side: the same there.
for name, corners in (("first", [(20000, 10000), (30000, 10000), (30000, 30000), (10000, 30000), (10000, 10000)]),
                      ("last", [(10000, 10000), (30000, 10000), (30000, 30000), (10000, 30000), (10000, 20000)])):
    src = chain("polygon", corners)
    pts = [P(src, k) for k in range(1, 6)]
    case(f"copy polygon with its {name} point on a side", "equidist", [src], [0], (20000, 5000),
         [src, chain("polygon", [tuple(p) for p in offset_chain(pts, D, (20000, 5000), True)])], distance=D,
         unordered=True)
src = chain("polyline", [(10000, 10000), (30000, 10000), (20000, 10000)])
case("copy polyline turning right back keeps that point", "equidist", [src], [0], (15000, 15000),
     [src, chain("polyline", [(10000, 12000), (30000, 10000), (20000, 8000)])], distance=D)
arc = arc3((10000, 30000), (30000, 10000), (50000, 30000))
case("copy arc outward", "equidist", [arc], [0], (30000, 5000),
     [arc, arc_expect((8000, 30000), (52000, 30000), (30000, 30000), 22000)], distance=D)
case("copy arc towards its centre past it keeps a radius of 1", "equidist", [arc], [0], (30000, 28000),
     [arc, arc_expect((29999, 30000), (30001, 30000), (30000, 30000), 1)], distance=25000)
box = dict(rect(10000, 10000, 20000, 10000), filled=True)
case("copy filled rectangle with the pick inside shrinks it", "equidist", [box], [0], (20000, 15000),
     [box, rect(12000, 12000, 16000, 6000)], distance=D)
box = rect(10000, 10000, 20000, 10000)
case("copy unfilled rectangle with the pick inside grows it", "equidist", [box], [0], (20000, 15000),
     [box, rect(8000, 8000, 24000, 14000)], distance=D)
case("copy circle outward", "equidist", [circle(30000, 30000, 10000)], [0], (30000, 5000),
     [circle(30000, 30000, 10000), circle(30000, 30000, 12000)], distance=D)
case("copy ellipse clicked outside grows both radii", "equidist", [ellipse(30000, 30000, 10000, 5000)], [0],
     (30000, 40000), [ellipse(30000, 30000, 10000, 5000), ellipse(30000, 30000, 12000, 7000)], distance=D)
case("copy sector inward", "equidist", [sector(30000, 30000, 10000, 30, 120)], [0], (31000, 31000),
     [sector(30000, 30000, 10000, 30, 120), sector(30000, 30000, 8000, 30, 120)], distance=D)
case("copy circle inward past its centre makes nothing", "equidist", [circle(30000, 30000, 1000)], [0],
     (30000, 30000), [circle(30000, 30000, 1000)], distance=D, changed=False)
case("copy with a distance of 0 makes nothing", "equidist", [line(1000, 1000, 9000, 1000)], [0], (5000, 3000),
     [line(1000, 1000, 9000, 1000)], distance=0, changed=False)
case("copy of a line without length makes nothing", "equidist", [line(5000, 5000, 5000, 5000)], [0],
     (5000, 8000), [line(5000, 5000, 5000, 5000)], distance=D, changed=False)

# ------------------------------------------------------------------ results outside the drawing range

def outside(p):
    return any(abs(v) > MAX_COORD for v in p)


def a(kind):
    return ("an " if kind[0] in "aeiou" else "a ") + kind


def refused(name, tool, items, refs, pick, beyond, **extra):
    """A click whose result would put the point `beyond` outside the drawing
    range, where no reader takes it back: the tool refuses it with its
    message, and every item stays as it was."""
    assert outside(beyond), name
    case(name, tool, items, refs, pick, items, refused=True, changed=False, **extra)


def exact_cross(a, b, c, d):
    """The crossing of the infinite lines a-b and c-d, to the micrometre."""
    (ax, ay), (bx, by), (cx, cy), (dx, dy) = [(Fraction(p[0]), Fraction(p[1])) for p in (a, b, c, d)]
    ux, uy, vx, vy = bx - ax, by - ay, dx - cx, dy - cy
    t = ((cx - ax) * vy - (cy - ay) * vx) / (ux * vy - uy * vx)
    return [q_round(ax + t * ux), q_round(ay + t * uy)]


def mitre(pts, k, d):
    """The corner at point k of a chain shifted by d to the right of each of
    its segments there: the crossing of the two shifted lines."""
    def shifted(a, b):
        nx, ny = a[1] - b[1], b[0] - a[0]
        n = math.hypot(nx, ny)
        ox, oy = round(d * nx / n), round(d * ny / n)
        return (a[0] + ox, a[1] + oy), (b[0] + ox, b[1] + oy)
    return exact_cross(*shifted(pts[k - 1], pts[k]), *shifted(pts[k], pts[(k + 1) % len(pts)]))


# Join and extend reach the crossing of two lines, which for lines far out
# and nearly parallel lies beyond the range: a base line of 1100 km and a
# second one part in 2^40 off its direction cross 11 million km away.
FAR = 2 ** 40
base = line(0, 0, FAR, 0)
slant = ((0, 9999), (FAR, 10000))
c = exact_cross(P(base, 1), P(base, 2), *slant)
assert c == [-9999 * FAR, 0]
# Join takes the first two points of any item it is given.
for kind, item in (("line", line(*slant[0], *slant[1])),
                   ("arrow line", line(*slant[0], *slant[1], "arrowline")),
                   ("dimension", dict(line(*slant[0], *slant[1], "dim"), side=[FAR // 2, 30000])),
                   ("polyline", chain("polyline", [*slant, (FAR, 10 ** 9)])),
                   ("polygon", chain("polygon", [*slant, (FAR // 2, 10 ** 9)])),
                   ("rectangle", rect(0, 9999, FAR, 1))):
    refused(f"join a line and {a(kind)} whose crossing leaves the drawing range", "join", [base, item], [0],
            (FAR // 2, 9999), c, firstPick=[1000, 0])
# Past 64 bits: the crossing of two lines at the right of the range, one
# part in 2^51 apart, lies 2^71 micrometres off.
right = line(2 ** 51, 0, 2 ** 52, 0)
c = exact_cross(P(right, 1), P(right, 2), (2 ** 51, 2 ** 20), (2 ** 52, 2 ** 20 - 1))
assert c == [2 ** 51 + 2 ** 71, 0]
refused("join two lines whose crossing lies past 64 bits", "join",
        [right, line(2 ** 51, 2 ** 20, 2 ** 52, 2 ** 20 - 1)], [0], (2 ** 51 + 1000, 2 ** 20), c,
        firstPick=[2 ** 51 + 1000, 0])
# Just inside the range, the same join works: both end at the crossing.
near = line(0, 3000, FAR, 2999)
c = exact_cross(P(base, 1), P(base, 2), P(near, 1), P(near, 2))
assert c == [3000 * FAR, 0] and not outside(c)
case("join two lines whose crossing lies just inside the drawing range", "join", [base, near], [0], (1000, 3000),
     [line(0, 0, *c), line(0, 3000, *c)], firstPick=[1000, 0])

# Extend: a straight item reaches the crossing with a reference line.
ahead = line(0, 10000, FAR, 9999)
c = exact_cross(P(base, 1), P(base, 2), P(ahead, 1), P(ahead, 2))
assert c == [10000 * FAR, 0]
for kind, item in (("line", base), ("arrow line", dict(base, kind="arrowline")),
                   ("dimension", dict(line(0, 0, FAR, 0, "dim"), side=[FAR // 2, -30000]))):
    refused(f"extend {a(kind)} to a line whose crossing leaves the drawing range", "extend", [item, ahead], [1],
            (FAR - 1000, 0), c)
c = exact_cross(P(base, 1), P(base, 2), P(near, 1), P(near, 2))
case("extend a line to a line whose crossing lies just inside the drawing range", "extend", [base, near], [1],
     (FAR - 1000, 0), [line(0, 0, *c), near])

# Trim: a reference circle that a line misses by up to about 5 micrometres
# counts as touched, at the foot of the centre on the line, and a straight
# item is trimmed at a crossing up to a millionth of its length past an end.
# A circle at the right edge of the range, and a steep line that ends there
# and misses it by 2.5 micrometres: its foot lies 2 micrometres past the edge.
R = 10 ** 6
C = (MAX_COORD - R, 0)
A, B = (MAX_COORD - 3 * 10 ** 6, -3000 - 3 * 10 ** 9), (MAX_COORD, -3000)
dx, dy = B[0] - A[0], B[1] - A[1]
t = Fraction((C[0] - A[0]) * dx + (C[1] - A[1]) * dy, dx * dx + dy * dy)
foot = [q_round(A[0] + t * dx), q_round(A[1] + t * dy)]
dist2 = Fraction(((C[0] - A[0]) * dy - (C[1] - A[1]) * dx) ** 2, dx * dx + dy * dy)
assert R * R < dist2 <= R * R + 10 * R and 1 < t <= 1 + Fraction(1, 10 ** 6)
assert foot == [MAX_COORD + 2, -1000]
for kind, item in (("line", line(*A, *B)), ("arrow line", line(*A, *B, "arrowline")),
                   ("dimension", dict(line(*A, *B, "dim"), side=[A[0], B[1]]))):
    refused(f"trim {a(kind)} at a circle it touches beyond the drawing range", "trim", [item, circle(*C, R)], [1],
            ((A[0] + B[0]) // 2, (A[1] + B[1]) // 2), foot)

# The same line against the arc of that circle's right half, with a second
# reference crossing it lower down and the pick between the two: of the two
# pieces that would remain, the second ends at the foot past the edge, and
# the first must not be made either.
arc = arc3((C[0], -R), (MAX_COORD, 0), (C[0], R))
low = line(MAX_COORD - 2 * R, -R // 2, MAX_COORD, -R // 2)
pick = circle_pt(C, R, -math.pi / 12)
refused("trim an arc between a line and one touching it beyond the drawing range", "trim",
        [arc, line(*A, *B), low], [1, 2], pick, foot)

# An arc of that circle from its top down to 16 degrees above its right end
# (through points exactly on it), extended at that end to the same line: it
# would end at the foot.
top = arc3((C[0], R), (C[0] + 6 * R // 10, 8 * R // 10), (C[0] + 96 * R // 100, 28 * R // 100))
assert exact_circle(top["p1"], top["p2"], top["p3"]) == (C, R * R)
refused("extend an arc to a line touching its circle beyond the drawing range", "extend", [top, line(*A, *B)], [1],
        top["p3"], foot)

# The equidistant copy of an item at the edge, or of a spike whose mitred
# corner reaches far beyond it.
D = 2000
top = MAX_COORD - 1000
refused("copy a line beyond the drawing range", "equidist", [line(0, top, 10 ** 6, top)], [0], (5 * 10 ** 5, top + 500),
        (0, top + D), distance=D)
spike = [(0, 0), (FAR, 0), (0, 1)]
refused("copy a polyline whose mitred spike leaves the drawing range", "equidist", [chain("polyline", spike)], [0],
        (10, -5000), mitre(spike, 1, -4000), distance=4000)
refused("copy a polygon whose mitred spike leaves the drawing range", "equidist", [chain("polygon", spike)], [0],
        (FAR // 2, -5000), mitre(spike, 1, -4000), distance=4000)
refused("copy a rectangle grown beyond the drawing range", "equidist", [rect(MAX_COORD - 10000, 0, 5000, 5000)], [0],
        (MAX_COORD - 2000, 2500), (MAX_COORD + 3000, 5000 + 8000), distance=8000)
refused("copy a circle grown beyond the drawing range", "equidist", [circle(MAX_COORD - 5000, 0, 4000)], [0],
        (MAX_COORD - 500, 0), (MAX_COORD + 1000, 6000), distance=D)
# Half a circle whose square reaches the edge: a copy outward would leave it.
edge = arc3((0, 0), (2 ** 51, 2 ** 51), (2 ** 52, 0))
(ux, uy), r2 = exact_circle(edge["p1"], edge["p2"], edge["p3"])
refused("copy an arc whose circle would leave the drawing range", "equidist", [edge], [0], (2 ** 51, 2 ** 51 + 5000),
        (q_round(ux) + q_round(q_sqrt(r2)) + D, q_round(uy) + q_round(q_sqrt(r2)) + D), distance=D)

# ------------------------------------------------------------------ arcs through three points

ARCS = []


def arc_through(name, p1, p2, p3):
    """The circle the arc item must have, to the micrometre, or none: its
    record holds the square of the circle (the centre less and plus the
    radius), which must lie within the drawing range."""
    (ux, uy), r2 = exact_circle(p1, p2, p3)
    cx, cy, r = q_round(ux), q_round(uy), q_round(q_sqrt(r2))
    fits = all(abs(v) <= MAX_COORD for v in (cx - r, cx + r, cy - r, cy + r))
    entry = {"name": name, "p1": list(p1), "p2": list(p2), "p3": list(p3), "fits": fits}
    if fits:
        entry.update(cx=cx, cy=cy, r=r)
    ARCS.append(entry)


arc_through("a radius of five million kilometres", (0, 0), (1000000000, 100), (2000000000, 0))
arc_through("a radius past 64 bits", (0, 0), (2 ** 51, 1), (2 ** 52, 0))
arc_through("a radius of a thousand kilometres", *BIG)
arc_through("ten metres through a micrometre above the chord", *FLAT)
# Its three points, its centre and its radius each within the range, but its
# square reaching past the right edge: the circle, not its parts, must fit.
U = 2 ** 48
arc_through("a circle past the edge about a centre and radius within it", (12 * U, -5 * U), (7 * U, 0), (9 * U, 4 * U))
(ux, uy), r2 = exact_circle(*[ARCS[-1][k] for k in ("p1", "p2", "p3")])
assert (ux, uy, r2) == (12 * U, 0, (5 * U) ** 2) and ux + 5 * U > MAX_COORD >= max(ux, 5 * U)
assert [a["fits"] for a in ARCS] == [False, False, True, True, False]

with open(os.path.join(HERE, "expected.json"), "w") as f:
    json.dump({"cases": CASES, "arcs": ARCS}, f, indent=1)
    f.write("\n")
print(len(CASES), "cases")
