"""Seven 144x192 portrait cards of the cat's face: idle, smile, sober, sleepy, cry, reading,
astonished. The head is built from shapes; every expression is a hand-placed pixel map."""
import math

from .kit import Canvas, dither_on, shader

FW, FH = 144, 192
MID = 71.5
LEGEND = {"k": "ink", "h": "white", "w": "white", "e": "green2", "E": "green1", "g": "grey1",
          "d": "grey0", "l": "grey2", "p": "pink", "P": "rose", "r": "red1", "s": "sky",
          "b": "blue1", "B": "blue0", "y": "yellow", "f": "flame", "c": "cream", "o": "orange",
          "t": "straw", "n": "wood1"}

EYE_L, EYE_R, EYE_Y = 28, 88, 78   # left columns of the two (doubled) eye maps, top row
S = 2                              # eye and mouth maps are drawn at twice their size

# -- eyes (left eye; the right one is the same map unless a mirrored pair is given) -----
EYES = {
    "idle": [
        "....kkkkkk....",
        "..kkEEEEEEkk..",
        ".kEEEkkkkEEEk.",
        ".kEEkkkkkkEEk.",
        "kEEkhhhkkkkEEk",
        "kEEkhhhhkkkEEk",
        "kEEkhhhhkkkEEk",
        "kEekkhhkkkkeEk",
        "kEekkkkkkkkeEk",
        "keekkkkkkkkeek",
        "keeekkkkkkheek",
        ".keeekkkkheek.",
        ".keeeekkkeeek.",
        "..kkeeeeeekk..",
        "....kkkkkk....",
    ],
    "smile": [
        "..............",
        "..............",
        "..............",
        "..............",
        "....kkkkkk....",
        "..kkkkkkkkkk..",
        ".kkkk....kkkk.",
        "kkk........kkk",
        "kk..........kk",
        "k............k",
    ],
    "sober": [
        "..............",
        "..............",
        "..............",
        "..............",
        "kkkkkkkkkkkkkk",
        "kkkkkkkkkkkkkk",
        "kEEEkkkkkkEEEk",
        "kEEkhhkkkkkEEk",
        "kEekhhkkkkkeEk",
        ".keekkkkkkeek.",
        ".keeekkkkeeek.",
        "..kkeeeeeekk..",
        "....kkkkkk....",
    ],
    "sleepy": [
        "..............",
        "..............",
        "..............",
        "..............",
        "..............",
        "..............",
        "kkkkkkkkkkkkkk",
        ".kllllllllllk.",
        ".kkkkkkkkkkkk.",
        "..kkhkkkkkek..",
        "...kkkkkkkk...",
        ".....kkkk.....",
    ],
    "cry": [
        "..............",
        "..............",
        "..............",
        "kk............",
        ".kkkk.........",
        "...kkkkk......",
        "......kkkkk...",
        "...kkkkk......",
        ".kkkk.........",
        "kk............",
    ],
    "reading": [
        "..............",
        "..............",
        "..............",
        "..............",
        "kkkkkkkkkkkkkk",
        "kEEEEEEEEEEEEk",
        "kEEEEEEEEEEEEk",
        "kEEkkkkkkkkEEk",
        "kEekkhhkkkkeEk",
        "keekkhhkkkkeek",
        "keeekkkkkkheek",
        ".keeekkkkheek.",
        "..kkeeeeeekk..",
        "....kkkkkk....",
    ],
    "astonished": [
        "....kkkkkk....",
        "..kkhhhhhhkk..",
        ".khhhhhhhhhhk.",
        ".khhhhhhhhhhk.",
        "khhhhhhhhhhhhk",
        "khhhhhkkkhhhhk",
        "khhhhkkkkkhhhk",
        "khhhhkkhkkhhhk",
        "khhhhkkkkkhhhk",
        "khhhhhkkkhhhhk",
        ".khhhhhhhhhhk.",
        ".khhhhhhhhhhk.",
        "..kkhhhhhhkk..",
        "....kkkkkk....",
    ],
}
MIRRORED_EYES = {"cry"}   # the right eye is the left one flipped ("> <")

# -- mouths (16 wide, nose on the top rows) ---------------------------------------------
MOUTH_X, MOUTH_Y = 56, 110
MOUTHS = {
    "idle": [
        "......kkkk......",
        ".....kppppk.....",
        "......kppk......",
        ".......kk.......",
        ".......kk.......",
        "..kk..k..k..kk..",
        "....kk....kk....",
    ],
    "smile": [
        "......kkkk......",
        ".....kppppk.....",
        "......kppk......",
        ".......kk.......",
        ".kk..kkkkkk..kk.",
        "...kkkPPPPkkk...",
        ".....kPPPPk.....",
        "......kkkk......",
    ],
    "sober": [
        "......kkkk......",
        ".....kppppk.....",
        "......kppk......",
        ".......kk.......",
        ".......kk.......",
        "....kkkkkkkk....",
    ],
    "sleepy": [
        "......kkkk......",
        ".....kppppk.....",
        "......kppk......",
        ".......kk.......",
        "......kkkk......",
        ".....kPPPPk.....",
        ".....kPPPPk.....",
        "......kkkk......",
    ],
    "cry": [
        "......kkkk......",
        ".....kppppk.....",
        "......kppk......",
        ".......kk.......",
        ".....kkkkkk.....",
        "....kPPPPPPk....",
        "...kPPrrrrPPk...",
        "...kPrrrrrrPk...",
        "....kkkkkkkk....",
    ],
    "reading": [
        "......kkkk......",
        ".....kppppk.....",
        "......kppk......",
        ".......kk.......",
        "....k..kk..k....",
        ".....kk..kk.....",
    ],
    "astonished": [
        "......kkkk......",
        ".....kppppk.....",
        "......kppk......",
        ".......kk.......",
        "......kkkk......",
        ".....kPrrPk.....",
        ".....krrrrk.....",
        ".....kPrrPk.....",
        "......kkkk......",
    ],
}

EXCLAIM = [".kkkk.", "krrrrk", "krrrrk", "krrrrk", "krrrrk", ".krrk.", ".krrk.", ".krrk.",
           "..kk..", "......", "..kk..", ".krrk.", ".krrk.", "..kk.."]
SWEAT = ["...k...", "..ksk..", ".kssk..", ".kshsk.", "ksshsk.", "ksssssk", ".ksssk.", "..kkk.."]
SPARKLE = ["...f...", "...f...", "..fyf..", "ffyyyff", "..fyf..", "...f...", "...f..."]
ZZ = ["kkkkkk", "....k.", "...k..", "..k...", ".k....", "kkkkkk"]
ZZ_SMALL = ["kkkk", "..k.", ".k..", "kkkk"]
BUBBLE = ["..kkkk..", ".ksshsk.", "kssshhsk", "kssssssk", "kssssssk", ".ksssssk", "..kkkk.."]
TEAR = [".k.", "ksk", "ksk", ".k."]


# -- card and head --------------------------------------------------------------------
BACKDROPS = {
    "idle": ("cream", "wall1"),
    "smile": ("straw", "yellow"),
    "sober": ("grey3", "grey2"),
    "sleepy": ("blue0", "purple0"),
    "cry": ("blue1", "sky"),
    "reading": ("green2", "green1"),
    "astonished": ("pink", "rose"),
}


def _rounded(c, x, y, w, h, r, col):
    c.rect(x + r, y, w - 2 * r, h, col)
    c.rect(x, y + r, w, h - 2 * r, col)
    for cx, cy in [(x + r, y + r), (x + w - r - 1, y + r), (x + r, y + h - r - 1),
                   (x + w - r - 1, y + h - r - 1)]:
        c.ellipse(cx + 0.5, cy + 0.5, r + 0.5, r + 0.5, col)


def _backdrop(c, mood):
    base, pattern = BACKDROPS[mood]
    inner = Canvas(FW, FH)
    _rounded(inner, 6, 6, FW - 12, FH - 12, 4, base)
    for y in range(FH):
        for x in range(FW):
            if inner.get(x, y) is None:
                continue
            if mood == "astonished":
                ang = math.atan2(y - 60, x - MID)
                on = int((ang + math.pi) / (2 * math.pi) * 24) % 2 == 0
            elif mood in ("sleepy", "cry"):
                on = False
            else:
                on = (x + y) % 16 < 5
            if on:
                inner.set(x, y, pattern)
            if y < 30 and dither_on(x, y, (30 - y) / 40.0):
                inner.set(x, y, pattern)
    if mood == "sleepy":
        for sx, sy in [(52, 16), (92, 40), (16, 60), (126, 62), (64, 34), (14, 96)]:
            inner.pixmap(sx - 2, sy - 2, ["..f..", ".fyf.", "fyyyf", ".fyf.", "..f.."],
                         LEGEND)
        inner.ellipse(26, 34, 9, 9, "flame")
        inner.ellipse(30, 30, 8, 8, "blue0")
    if mood == "cry":
        for i in range(26):
            rx, ry = (i * 53) % 128 + 8, (i * 37) % 150 + 8
            inner.rect(rx, ry, 1, 4, "sky")
    c.paste(inner)


def _card(mood):
    c = Canvas(FW, FH)
    _rounded(c, 0, 0, FW, FH, 7, "ink")
    _rounded(c, 1, 1, FW - 2, FH - 2, 6, "wood3")
    _rounded(c, 2, 2, FW - 4, FH - 4, 5, "wood2")
    _rounded(c, 5, 5, FW - 10, FH - 10, 5, "wood0")
    _backdrop(c, mood)
    return c


def _ears(h, perked):
    lift = 8 if perked else 0
    for side in (0, 1):
        outer = [(24, 82), (32, 28 - lift), (66, 60)]
        inner = [(34, 70), (36, 40 - lift), (58, 60)]
        if side:
            outer = [(143 - x, y) for x, y in outer]
            inner = [(143 - x, y) for x, y in inner]
        h.polygon(outer, "grey1")
        h.polygon(inner, "pink")
        for (x0, y0), (x1, y1) in [(inner[1], inner[0]), (inner[1], inner[2])]:
            h.line(x0, y0, x1, y1, "rose")


def _stripes(h):
    for dx, top, bottom in [(-12, 58, 70), (0, 56, 74), (12, 58, 70)]:
        h.thick_line(MID + dx, top, MID + dx, bottom, "grey0", 4 if dx == 0 else 3)
    for side in (-1, 1):
        for dy in (0, 8):
            x0 = MID + side * 52
            h.thick_line(x0, 108 + dy, x0 - side * 12, 110 + dy, "grey0", 3)


def _head(perked):
    h = Canvas(FW, FH)
    fur = shader("grey1", "grey0", "grey2", edge=0.7, soft=0.1)
    # shoulders and chest
    h.ellipse(MID, 200, 60, 52, "grey1", fur)
    h.ellipse(MID, 196, 26, 36, "white")
    _ears(h, perked)
    h.ellipse(MID, 104, 54, 46, "grey1", fur)
    for side in (-1, 1):               # cheek fluff
        pts = [(MID + side * 50, 104), (MID + side * 62, 126), (MID + side * 44, 132)]
        h.polygon(pts, "grey1")
        pts = [(MID + side * 46, 126), (MID + side * 56, 138), (MID + side * 36, 140)]
        h.polygon(pts, "grey1")
    h.ellipse(MID, 70, 26, 10, "grey2")
    _stripes(h)
    h.ellipse(MID, 126, 26, 17, "white")
    h.ellipse(MID, 118, 16, 8, "white")
    out = h.outlined()
    return out.outlined()


def _blush(c, strength):
    for cx in (MID - 38, MID + 38):
        for y in range(110, 120):
            for x in range(int(cx) - 8, int(cx) + 9):
                if ((x - cx) / 8.5) ** 2 + ((y - 115) / 4.5) ** 2 <= 1 and dither_on(
                        x, y, strength):
                    c.set(x, y, "pink")


def _eyes(c, mood):
    eye = EYES[mood]
    c.pixmap(EYE_L, EYE_Y, eye, LEGEND, scale=S)
    c.pixmap(EYE_R, EYE_Y, eye, LEGEND, mirror=mood in MIRRORED_EYES, scale=S)


def _brows(c, mood):
    brows = {
        "sober": [((26, 82), (54, 86)), ((117, 82), (89, 86))],
        "cry": [((28, 84), (52, 74)), ((115, 84), (91, 74))],
        "astonished": [((30, 72), (50, 66)), ((113, 72), (93, 66))],
        "sleepy": [((28, 86), (54, 88)), ((115, 86), (89, 88))],
    }.get(mood, [])
    for (x0, y0), (x1, y1) in brows:
        c.thick_line(x0, y0, x1, y1, "ink", 2)


def _extras(c, mood):
    if mood == "smile":
        c.pixmap(14, 34, SPARKLE, LEGEND)
        c.pixmap(120, 24, SPARKLE, LEGEND)
        c.pixmap(122, 96, SPARKLE, LEGEND)
    elif mood == "sleepy":
        c.pixmap(104, 16, ZZ, {"k": "white"}, scale=2)
        c.pixmap(124, 10, ZZ_SMALL, {"k": "white"}, scale=2)
        c.pixmap(80, 112, BUBBLE, LEGEND, scale=2)
    elif mood == "cry":
        for x in (EYE_L + 4, EYE_R + 20):
            c.rect(x - 1, 98, 5, 30, "ink")
            c.rect(x, 98, 3, 30, "sky")
            c.rect(x, 98, 1, 30, "white")
            c.pixmap(x - 2, 128, TEAR, LEGEND, scale=2)
            c.pixmap(x + (-8 if x < MID else 6), 146, TEAR, LEGEND, scale=2)
    elif mood == "astonished":
        c.pixmap(116, 14, EXCLAIM, LEGEND, scale=2)
        c.pixmap(14, 46, SWEAT, LEGEND, scale=2)
    elif mood == "reading":
        _glasses(c)
        _book(c)


def _glasses(c):
    g = Canvas(FW, FH)
    for cx in (EYE_L + 14, EYE_R + 14):
        g.ellipse(cx, EYE_Y + 18, 19, 17, "straw")
        g.ellipse(cx, EYE_Y + 18, 16, 14, None)
    g.rect(int(EYE_L + 32), EYE_Y + 10, int(EYE_R - EYE_L - 35), 3, "straw")
    c.paste(g.outlined())
    # a glint on each lens
    for cx in (EYE_L + 2, EYE_R + 2):
        c.line(cx, EYE_Y + 10, cx + 4, EYE_Y + 6, "white")


def _book(c):
    b = Canvas(FW, FH)
    b.polygon([(24, 152), (72, 160), (72, 192), (20, 192)], "red1")
    b.polygon([(120, 152), (72, 160), (72, 192), (124, 192)], "red1")
    b.polygon([(28, 150), (71, 157), (71, 192), (25, 192)], "cream")
    b.polygon([(116, 150), (72, 157), (72, 192), (119, 192)], "white")
    for i in range(5):
        y = 162 + i * 6
        b.line(34, y - 3, 64, y + 1, "grey2")
        b.line(80, y + 1, 110, y - 3, "grey2")
    out = b.outlined()
    for px in (30, 113):
        paw = Canvas(FW, FH)
        paw.ellipse(px, 170, 8, 7, "white")
        paw = paw.outlined()
        paw.pixmap(px - 3, 164, ["k..k", "k..k"], LEGEND)
        out.paste(paw)
    c.paste(out)


def face(mood):
    c = _card(mood)
    head = _head(perked=mood == "astonished")
    inner = Canvas(FW, FH)
    _rounded(inner, 6, 6, FW - 12, FH - 12, 4, "ink")
    for y in range(FH):
        for x in range(FW):
            if inner.get(x, y) and head.get(x, y):
                c.set(x, y, head.get(x, y))
    if mood in ("idle", "smile", "astonished", "sleepy"):
        _blush(c, 0.5 if mood != "smile" else 0.75)
    _eyes(c, mood)
    _brows(c, mood)
    c.pixmap(MOUTH_X, MOUTH_Y, MOUTHS[mood], LEGEND, scale=S)
    _extras(c, mood)
    return c


MOODS = ["idle", "smile", "sober", "sleepy", "cry", "reading", "astonished"]
