"""The cat: a grey tabby with white socks, drawn in 96x128 cells whose bottom row is the floor.

The head always faces the viewer and sits at the same place in every idle, walking,
synthesizing and cleaning frame, so one blink overlay fits all of them (also mirrored:
the head is centred on the cell's mirror axis x = 47.5).
"""
import math

from .kit import Canvas, shader

CW, CH = 96, 128
AXIS = 47.5          # the cell's mirror axis
HEAD_Y = 92          # centre of the head
FEET = 127           # the floor row
FUR = shader("grey1", "grey0", "grey2", edge=0.62)

LEGEND = {"k": "ink", "g": "grey1", "d": "grey0", "l": "grey2", "L": "grey3", "w": "white",
          "p": "pink", "P": "rose", "e": "green2", "E": "green1", "h": "white", "b": "blue1"}

# -- head details (hand-placed) -----------------------------------------------------------
EYE_OPEN = [".kkk.",
            "khhkk",
            "khkkk",
            "kkkkk",
            "kkkek",
            ".kkk."]
EYE_DOWN = [".....",
            ".kkk.",
            "kkkkk",
            "khkkk",
            "kkkek",
            ".kkk."]
EYE_CLOSED = [".....",
              ".....",
              ".....",
              "k...k",
              ".kkk.",
              "....."]
EYE_HAPPY = [".....",
             "..k..",
             ".k.k.",
             "k...k",
             ".....",
             "....."]
EYE_LEFT, EYE_RIGHT = 39, 52       # left columns of the two eyes
EYE_TOP = HEAD_Y - 3
MOUTH = ["...pp...",
         "...kk...",
         ".kk..kk."]
STRIPES = [("d", [(44, -10), (44, -9), (47, -11), (48, -11), (47, -10), (48, -10), (47, -9),
                  (48, -9), (51, -10), (51, -9), (34, -1), (35, -1), (34, 1), (35, 1),
                  (60, -1), (61, -1), (60, 1), (61, 1)])]


def _head_shape(cy):
    h = Canvas(CW, CH)
    # ears
    for side in (0, 1):
        pts = [(35, cy - 4), (37.5, cy - 16), (45, cy - 8)]
        if side:
            pts = [(95 - x, y) for x, y in pts]
        h.polygon(pts, "grey1")
        inner = [(37, cy - 6), (38.3, cy - 13), (42.5, cy - 8)]
        if side:
            inner = [(95 - x, y) for x, y in inner]
        h.polygon(inner, "pink")
    h.ellipse(AXIS, cy, 14, 11.5, "grey1", FUR)
    # cheek fluff
    for side in (0, 1):
        pts = [(34.5, cy + 1), (31.5, cy + 5), (36, cy + 6)]
        if side:
            pts = [(95 - x, y) for x, y in pts]
        h.polygon(pts, "grey1")
    h.ellipse(AXIS, cy + 6, 6, 4, "white")
    h.ellipse(AXIS, cy - 7, 5, 2.5, "grey2")
    return h


def _head_marks(h, cy):
    for col, pts in STRIPES:
        for x, y in pts:
            h.set(x, cy + y, LEGEND[col])
    h.pixmap(44, cy + 4, MOUTH, LEGEND)
    for x in (37, 38, 57, 58):
        h.set(x, cy + 4, "pink")


def head(cy=HEAD_Y, eyes=EYE_OPEN):
    """The outlined head with the given eye map, centred on the cell's axis at height cy."""
    h = _head_shape(cy)
    _head_marks(h, cy)
    out = h.outlined()
    if eyes is not None:
        out.pixmap(EYE_LEFT, cy - 3, eyes, LEGEND)
        out.pixmap(EYE_RIGHT, cy - 3, eyes, LEGEND)
    return out


def blink():
    """Closed eyes over the open-eyed head: fur from the eyeless head, then the lids."""
    bare = head(eyes=None)
    out = Canvas(CW, CH)
    for ex in (EYE_LEFT, EYE_RIGHT):
        for y in range(EYE_TOP, EYE_TOP + 6):
            for x in range(ex, ex + 5):
                out.set(x, y, bare.get(x, y))
        out.pixmap(ex, EYE_TOP, EYE_CLOSED, LEGEND)
    return out


# -- body parts -----------------------------------------------------------------------
def _tail(c, pts, width=4):
    t = Canvas(CW, CH)
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        t.thick_line(x0, y0, x1, y1, "grey1", width)
        t.ellipse(x1, y1, width / 2.0, width / 2.0, "grey1")
    tip = pts[-1]
    t.ellipse(tip[0], tip[1], width / 2.0 + 0.3, width / 2.0 + 0.3, "grey0")
    for i, (x, y) in enumerate(pts[1:-1]):
        if i % 2 == 0:
            t.ellipse(x, y, width / 2.0, width / 2.0, "grey0")
    c.paste(t.outlined())


def _paw(c, x, y, rx=3, ry=2.2):
    p = Canvas(CW, CH)
    p.ellipse(x, y, rx, ry, "white")
    c.paste(p.outlined())


def _limb(c, x0, y0, x1, y1, width=4.5, paw=True):
    leg = Canvas(CW, CH)
    leg.thick_line(x0, y0, x1, y1, "grey1", width)
    leg.thick_line(x0 - 1, y0, x1 - 1, y1, "grey2", 1)
    if paw:
        leg.ellipse(x1, y1 - 0.5, width / 2.0 + 0.5, 2, "white")
    c.paste(leg.outlined())


def _sitting_body(c, breathe):
    b = Canvas(CW, CH)
    b.ellipse(AXIS, 114, 12 + breathe, 13, "grey1", FUR)
    b.ellipse(38, 120, 7, 7, "grey1", FUR)
    b.ellipse(57, 120, 7, 7, "grey1", FUR)
    b.ellipse(AXIS, 109, 6 + breathe * 0.5, 6, "white")
    for x, y in [(36, 117), (37, 118), (58, 117), (59, 118), (35, 121), (60, 121)]:
        b.set(x, y, "grey0")
    c.paste(b.outlined())
    _paw(c, 43, 125)
    _paw(c, 52, 125)


def sitting(frame):
    c = Canvas(CW, CH)
    if frame == 0:
        _tail(c, [(58, 122), (68, 120), (74, 112), (74, 103), (70, 98)])
    else:
        _tail(c, [(58, 122), (68, 123), (76, 121), (81, 116), (81, 111)])
    _sitting_body(c, 0 if frame == 0 else 1)
    c.paste(head())
    return c


def pump_up():
    """A happy hop with paws up: the whole cat four pixels off the floor."""
    c = Canvas(CW, CH)
    lift = 5
    _tail(c, [(57, 116 - lift), (68, 110 - lift), (73, 100 - lift), (70, 91 - lift),
              (66, 88 - lift)])
    b = Canvas(CW, CH)
    b.ellipse(AXIS, 111 - lift, 11, 14, "grey1", FUR)
    b.ellipse(AXIS, 106 - lift, 6, 7, "white")
    c.paste(b.outlined())
    _limb(c, 43, 118 - lift, 41, 126 - lift)
    _limb(c, 52, 118 - lift, 54, 126 - lift)
    _limb(c, 38, 104 - lift, 29, 90 - lift)
    _limb(c, 57, 104 - lift, 66, 90 - lift)
    c.paste(head(HEAD_Y - lift, EYE_HAPPY))
    # little hop lines on the floor, and a sparkle on each side
    for x in (36, 44, 51, 59):
        c.set(x, 127, "grey2")
        c.set(x + 1, 127, "grey2")
    sparkle = ["..f..", "..y..", "fyfyf", "..y..", "..f.."]
    c.pixmap(18, 74, sparkle, {"f": "yellow", "y": "flame"})
    c.pixmap(73, 70, sparkle, {"f": "yellow", "y": "flame"})
    return c


# Walking: legs as (hip x, hip y, paw x) for back-far, front-far, then near legs.
WALK_LEGS = {
    3: [(62, 40), (67, 51)],    # (front near paw x, back near paw x) etc. below
}


def _walk_frame(legs, tail, bob):
    """legs: ((shoulder paw x near, far), (hip paw x near, far)) paw positions."""
    c = Canvas(CW, CH)
    (fnear, ffar), (bnear, bfar) = legs
    _limb(c, 45, 110 + bob, ffar, 126, 5)      # far legs first, behind the body
    _limb(c, 64, 110 + bob, bfar, 126, 5)
    _tail(c, tail)
    body = Canvas(CW, CH)
    body.ellipse(56, 109 + bob, 17, 8.5, "grey1", FUR)
    body.ellipse(AXIS - 2, 111 + bob, 6, 6, "white")
    for x in (58, 63, 68):
        body.line(x, 102 + bob, x - 1, 106 + bob, "grey0")
    c.paste(body.outlined())
    _limb(c, 44, 112 + bob, fnear, 126, 5.5)
    _limb(c, 65, 112 + bob, bnear, 126, 5.5)
    c.paste(head())
    return c


def walking(frame):
    strides = {
        3: (((38, 49), (71, 61)), [(72, 106), (80, 100), (83, 92), (81, 86)], 0),
        4: (((43, 46), (67, 64)), [(72, 106), (80, 101), (84, 94), (84, 87)], -1),
        5: (((49, 39), (61, 70)), [(72, 106), (81, 102), (85, 96), (86, 89)], 0),
        6: (((40, 47), (69, 62)), [(72, 106), (79, 98), (80, 90), (76, 86)], -1),
        7: (((45, 44), (65, 66)), [(72, 106), (80, 99), (82, 91), (79, 86)], 0),
        8: (((48, 40), (62, 69)), [(72, 106), (81, 101), (84, 93), (82, 87)], -1),
    }
    legs, tail, bob = strides[frame]
    return _walk_frame(legs, tail, bob)


def _upright_body(c, lean, tail, feet=True):
    if feet:
        _limb(c, 42 + lean, 116, 41, 126, 5)
        _limb(c, 53 + lean, 116, 54, 126, 5)
    _tail(c, tail)
    b = Canvas(CW, CH)
    b.ellipse(AXIS + lean, 112, 11, 13, "grey1", FUR)
    b.ellipse(AXIS + lean, 108, 6, 7, "white")
    c.paste(b.outlined())


def synthesizing(frame):
    c = Canvas(CW, CH)
    lean = {9: -1, 10: 0, 11: 1, 12: 0}[frame]
    tails = {9: [(56, 118), (66, 114), (70, 105), (68, 98)],
             10: [(56, 118), (67, 116), (72, 109), (73, 101)],
             11: [(56, 118), (66, 113), (68, 104), (64, 98)],
             12: [(56, 118), (67, 115), (71, 107), (71, 99)]}
    _upright_body(c, lean, tails[frame])
    c.paste(head())
    return c


def cleaning(frame):
    c = Canvas(CW, CH)
    tails = {13: [(56, 118), (66, 116), (71, 108), (70, 100)],
             14: [(39, 118), (29, 116), (24, 108), (25, 100)]}
    _upright_body(c, 0, tails[frame])
    c.paste(head())
    return c


# -- arm overlays ------------------------------------------------------------------------
def _ladle(c, top, bottom):
    lad = Canvas(CW, CH)
    lad.thick_line(top[0], top[1], bottom[0], bottom[1], "wood2", 3)
    lad.line(top[0] - 1, top[1], bottom[0] - 1, bottom[1], "wood3")
    c.paste(lad.outlined())


def stirring_arm(frame):
    """Paws on a wooden ladle that turns a circle in the brew."""
    angle = {9: math.pi, 10: math.pi * 1.5, 11: 0.0, 12: math.pi * 0.5}[frame]
    bx = AXIS + 9 * math.cos(angle)       # where the ladle dips into the brew
    by = 116 + 2 * math.sin(angle)
    tx, ty = AXIS + 5 * math.cos(angle), 103
    c = Canvas(CW, CH)
    _ladle(c, (tx, ty), (bx, by))
    grip = [(tx + (bx - tx) * f, ty + (by - ty) * f) for f in (0.2, 0.45)]
    _limb(c, 38, 103, grip[0][0] - 1, grip[0][1] + 2, 4.5, paw=False)
    _limb(c, 57, 103, grip[1][0] + 1, grip[1][1] + 2, 4.5, paw=False)
    _paw(c, grip[0][0], grip[0][1] + 1, 3, 2.5)
    _paw(c, grip[1][0], grip[1][1] + 1, 3, 2.5)
    return c


def _broom(c, top, bottom, fan_dir):
    b = Canvas(CW, CH)
    b.thick_line(top[0], top[1], bottom[0], bottom[1], "wood2", 3)
    b.line(top[0], top[1] - 1, bottom[0], bottom[1] - 1, "wood3")
    c.paste(b.outlined())
    bx, by = bottom
    fan = Canvas(CW, CH)
    spread = 13
    fan.polygon([(bx - 4, by - 2), (bx + 4, by - 2), (bx + spread * fan_dir + 6, FEET),
                 (bx + spread * fan_dir - 10, FEET)], "straw")
    for i in range(-3, 4):
        fan.line(bx + i, by, bx + spread * fan_dir - 2 + i * 2.4, FEET, "wood3")
    fan.rect(int(bx - 5), int(by - 3), 10, 2, "red1")
    c.paste(fan.outlined())


def sweeping_arm(frame):
    """Paws on the broom; the bristles swing from one side to the other."""
    c = Canvas(CW, CH)
    if frame == 13:
        _broom(c, (70, 97), (30, 116), -1)
        grips = [(45, 106), (57, 101)]
    else:
        _broom(c, (25, 97), (65, 116), 1)
        grips = [(38, 101), (50, 106)]
    _limb(c, 38, 103, grips[0][0], grips[0][1] + 2, 4.5, paw=False)
    _limb(c, 57, 103, grips[1][0], grips[1][1] + 2, 4.5, paw=False)
    for gx, gy in grips:
        _paw(c, gx, gy + 1, 3, 2.5)
    return c


# -- poses ---------------------------------------------------------------------------
SEAT = 92    # the sofa cushion's top in pose-cell rows (screen 178 at pose centre 150)


def _zzz(c, frame):
    z_small = ["kkk", "..k", ".k.", "k..", "kkk"]
    z_big = ["kkkk", "...k", "..k.", ".k..", "kkkk"]
    spots = {0: [(44, 60, z_small)], 1: [(44, 58, z_small), (50, 49, z_big)],
             2: [(45, 56, z_small), (51, 46, z_big), (58, 38, z_small)]}
    zs = Canvas(CW, CH)
    for x, y, z in spots[frame]:
        zs.pixmap(x, y, z, {"k": "white"})
    c.paste(zs.outlined("blue0"))


SLEEP_SHIFT = -7   # keeps the sleeper on the seat, clear of the arm at screen x 58 and on


def sleeping(frame):
    """Curled up on the cushion, chin on the paws; breathing lifts the back a little."""
    c = Canvas(CW, CH)
    rise = [0, 1, 2][frame]
    body = Canvas(CW, CH)
    body.ellipse(53, SEAT - 8 - rise / 2.0, 19, 9 + rise / 2.0, "grey1", FUR)
    for x in (56, 62, 68):
        body.line(x, SEAT - 16 - rise, x + 2, SEAT - 12 - rise, "grey0")
    c.paste(body.outlined())
    _tail(c, [(70, SEAT - 4), (62, SEAT - 1), (48, SEAT - 1), (34, SEAT - 1), (28, SEAT - 3)], 4)
    sleepy = head(SEAT - 12, EYE_CLOSED)
    c.paste(sleepy, -12, 0)
    _paw(c, 31, SEAT - 2)
    _paw(c, 40, SEAT - 1)
    _zzz(c, frame)
    out = Canvas(CW, CH)
    out.paste(c, SLEEP_SHIFT, 0)
    return out


def _book(c, turning):
    b = Canvas(CW, CH)
    b.polygon([(33, 104), (47, 106), (48, 120), (34, 117)], "red1")      # covers
    b.polygon([(62, 104), (48, 106), (47, 120), (61, 117)], "red1")
    b.polygon([(35, 103), (47, 105), (47, 117), (36, 115)], "cream")     # pages
    b.polygon([(60, 103), (48, 105), (48, 117), (59, 115)], "white")
    for i in range(4):
        b.line(38, 107 + i * 2, 45, 108 + i * 2, "grey2")
        b.line(50, 108 + i * 2, 57, 107 + i * 2, "grey2")
    out = b.outlined()
    if turning:
        page = Canvas(CW, CH)
        page.polygon([(48, 105), (55, 94), (60, 97), (48, 117)], "white")
        page.line(54, 98, 50, 106, "grey2")
        out.paste(page.outlined())
    c.paste(out)


# The reading spot is over the sofa's right arm, so the reader sits on the arm's flat top
# (screen row 163, pose-cell row 117 at the spot's y of 110) with its tail hanging over the
# front; the arm is centred about 8 px right of the spot.
ARM_SEAT = (56, 120)   # where the reading cat's axis meets the arm, in pose-cell pixels


def _reader(frame):
    """The sitting reader drawn on the standard axis, bottom on row 127."""
    c = Canvas(CW, CH)
    _sitting_body(c, 0)
    c.paste(head(HEAD_Y + 2, EYE_DOWN))
    book = Canvas(CW, CH)
    _book(book, frame == 4)
    c.paste(book, 0, 1)
    _paw(c, 34, 113, 3, 2.5)
    _paw(c, 61, 113, 3, 2.5)
    return c


def reading(frame):
    """Sitting on the sofa's arm with an open book; frame 4 turns a page."""
    c = Canvas(CW, CH)
    sx, sy = ARM_SEAT
    _tail(c, [(sx + 6, sy - 3), (sx + 10, sy), (sx + 11, sy + 4), (sx + 9, sy + 6)])
    c.paste(_reader(frame), int(sx - AXIS + 0.5), sy - 127)
    return c


def body_frame(n):
    if n in (0, 1):
        return sitting(n)
    if n == 2:
        return pump_up()
    if 3 <= n <= 8:
        return walking(n)
    if 9 <= n <= 12:
        return synthesizing(n)
    return cleaning(n)


def arm_frame(n):
    if 9 <= n <= 12:
        return stirring_arm(n)
    if n in (13, 14):
        return sweeping_arm(n)
    return Canvas(CW, CH)


def pose_frame(n):
    return sleeping(n) if n < 3 else reading(n)
