"""The room: an opaque base (walls, floor, window, bookshelf) and three overlay layers
(sofa and desk, caldron, broom), each piece inside the rectangle the game hit-tests."""
import math
import random

from .kit import Canvas, dither_on, shader

W, H = 320, 240
FLOOR_Y = 143  # first row of floor; the cat's feet never stand higher than y 164
RAIL_Y = 108


# ---------------------------------------------------------------------------------------
# base layer
# ---------------------------------------------------------------------------------------
def _wallpaper(c):
    for y in range(0, FLOOR_Y):
        for x in range(W):
            col = "wall1"
            if x % 24 in (0, 1):
                col = "wall0"
            elif x % 24 == 12 and y % 12 == 6:
                col = "cream"
            elif x % 24 in (11, 13) and y % 12 == 6 or x % 24 == 12 and y % 12 in (5, 7):
                col = "wall0" if (x // 24 + y // 12) % 2 else "cream"
            if y < 12 and dither_on(x, y, (12 - y) / 14.0):
                col = "wall0"
            c.set(x, y, col)
    # crown moulding
    c.rect(0, 0, W, 2, "wood0")
    c.rect(0, 2, W, 1, "wood1")


def _wainscot(c):
    c.rect(0, RAIL_Y, W, 1, "wood0")
    c.rect(0, RAIL_Y + 1, W, 2, "wood3")
    c.rect(0, RAIL_Y + 3, W, 1, "wood1")
    c.rect(0, RAIL_Y + 4, W, 1, "wood0")
    top, bottom = RAIL_Y + 5, FLOOR_Y - 6
    c.rect(0, top, W, bottom - top, "wood1")
    for x0 in range(-10, W, 36):
        c.frame(x0 + 4, top + 4, 28, bottom - top - 8, "wood0")
        c.rect(x0 + 5, top + 5, 26, 1, "wood2")
        c.rect(x0 + 5, top + 5, 1, bottom - top - 10, "wood2")
    for y in range(top, top + 3):
        for x in range(W):
            if dither_on(x, y, 0.5 - (y - top) * 0.2):
                c.set(x, y, "wood0")
    # skirting board
    c.rect(0, bottom, W, 1, "wood3")
    c.rect(0, bottom + 1, W, 4, "wood2")
    c.rect(0, bottom + 5, W, 1, "wood0")


def _floor(c):
    vx, vy = 160.0, -260.0  # vanishing point: boards run toward the viewer
    spacing = 26
    for y in range(FLOOR_Y, H):
        k = (y - vy) / (FLOOR_Y - vy)
        for x in range(W):
            u = (x - vx) / k + vx  # position along the back line
            board = int(math.floor(u / spacing))
            along = (u - board * spacing) * k  # in screen pixels from the board's left seam
            col = "wood2" if board % 2 else "wood1"
            joint = (board * 37) % 53 + FLOOR_Y + 10  # board ends, staggered per board
            if along < 1.0:
                col = "wood0"
            elif (y - joint) % 53 == 0:
                col = "wood0"
            elif (y - joint) % 53 == 1:
                col = "wood3" if board % 2 else "wood2"
            elif board % 2 and abs(along - 6 * k - (board % 3) * 4) < 0.5 and (y // 7) % 3:
                col = "wood1"  # a streak of grain
            if y < FLOOR_Y + 8 and dither_on(x, y, (FLOOR_Y + 8 - y) / 10.0):
                col = "wood0"
            c.set(x, y, col)


def _rug(c):
    cx, cy, rx, ry = 92, 190, 70, 17
    rug = Canvas(W, H)
    rug.ellipse(cx, cy, rx, ry, "purple1")
    rug.ellipse(cx, cy, rx - 4, ry - 2, "pink")
    rug.ellipse(cx, cy, rx - 6, ry - 3, "purple1")
    rug.ellipse(cx, cy, rx - 14, ry - 6, "purple0")
    rug.ellipse(cx, cy, rx - 16, ry - 7, "purple1")
    for i in range(-5, 6):
        x = cx + i * 10
        rug.pixmap(x - 2, cy - 2, [".s.", "sys", ".s."], {"s": "pink", "y": "straw"})
    for y in range(H):
        for x in range(W):
            if rug.get(x, y) and dither_on(x, y, max(0.0, (y - (cy + ry - 5)) / 6.0)):
                rug.set(x, y, "purple0")
    c.paste(rug.outlined("plum"))


def _window(c):
    x0, y0, w, h = 250, 60, 56, 44
    win = Canvas(W, H)
    # sky, lighter toward the horizon, with a hill and two clouds
    for y in range(y0, y0 + h):
        t = (y - y0) / h
        for x in range(x0, x0 + w):
            lit = t > 0.45 or (t > 0.3 and dither_on(x, y, (t - 0.3) / 0.15))
            win.set(x, y, "sky" if lit else "blue1")
    for x in range(x0, x0 + w):
        top = y0 + h - 9 + int(3 * math.sin((x - x0) / 9.0))
        for y in range(top, y0 + h):
            win.set(x, y, "green1" if y > top + 1 else "green2")
    win.pixmap(x0 + 6, y0 + 8, ["..ww....", ".wwww.w.", "wwwwwwww"], {"w": "white"})
    win.pixmap(x0 + 34, y0 + 16, ["...ww..", ".wwwwww"], {"w": "white"})
    win.pixmap(x0 + 40, y0 + 5, [".ff.", "ffff", "ffff", ".ff."], {"f": "flame"})
    # frame and mullions
    win.frame(x0 - 3, y0 - 3, w + 6, h + 6, "wood2")
    win.frame(x0 - 2, y0 - 2, w + 4, h + 4, "wood2")
    win.frame(x0 - 1, y0 - 1, w + 2, h + 2, "wood1")
    win.rect(x0 + w // 2 - 1, y0, 2, h, "wood2")
    win.rect(x0, y0 + h // 2 - 1, w, 2, "wood2")
    win.rect(x0 + w // 2 + 1, y0, 1, h, "wood1")
    win.rect(x0, y0 + h // 2 + 1, w, 1, "wood1")
    # sill
    win.rect(x0 - 6, y0 + h + 3, w + 12, 3, "wood3")
    win.rect(x0 - 6, y0 + h + 6, w + 12, 2, "wood1")
    c.paste(win.outlined())
    _curtains(c, x0, y0, w, h)
    _sill_plant(c, x0 + w - 12, y0 + h + 2)


def _curtains(c, x0, y0, w, h):
    rod = Canvas(W, H)
    rod.rect(x0 - 14, y0 - 8, w + 28, 2, "wood1")
    rod.ellipse(x0 - 15, y0 - 7, 2, 2, "wood3")
    rod.ellipse(x0 + w + 15, y0 - 7, 2, 2, "wood3")
    c.paste(rod.outlined())
    for side in (0, 1):
        cur = Canvas(W, H)
        left = x0 - 12 if side == 0 else x0 + w - 2
        for y in range(y0 - 6, y0 + h + 12):
            t = (y - (y0 - 6)) / (h + 18)
            width = 14 - int(8 * math.sin(min(1.0, t * 1.6) * math.pi / 2)) + (
                int(7 * (t - 0.62) / 0.38) if t > 0.62 else 0)
            for i in range(width):
                x = left + i if side == 0 else left + 14 - i
                fold = (i + (y // 6) % 2) % 5
                col = "red1" if fold not in (0, 4) else "red0"
                if fold == 2:
                    col = "rose"
                cur.set(x, y, col)
        tie_y = y0 + int(h * 0.62) - 4
        tx = x0 - 9 if side == 0 else x0 + w + 3
        cur.rect(tx, tie_y, 7, 2, "straw")
        c.paste(cur.outlined())


def _sill_plant(c, x, y):
    p = Canvas(W, H)
    p.polygon([(x, y - 8), (x + 10, y - 8), (x + 8, y), (x + 2, y)], "wood2")
    p.rect(x, y - 9, 10, 2, "wood3")
    leaves = ["....g.g....", "..g.GgG.g..", ".gGgGgGgGg.", "gGgg.G.ggGg", ".g..gGg..g."]
    p.pixmap(x - 1, y - 14, leaves, {"g": "green1", "G": "green2"})
    c.paste(p.outlined())


# -- bookshelf ------------------------------------------------------------------------
SHELF = (81, 7, 95, 149)  # hit rectangle x, y, w, h
BOOK_COLORS = [("red1", "rose"), ("blue1", "sky"), ("green1", "green2"), ("purple1", "pink"),
               ("wood2", "straw"), ("red0", "red1"), ("blue0", "blue1"), ("green0", "green1"),
               ("purple0", "purple1"), ("straw", "cream")]


def _bookshelf(c):
    x, y, w, h = SHELF
    s = Canvas(W, H)
    s.rect(x + 1, y + 1, w - 2, h - 2, "wood1")
    s.rect(x + 7, y + 12, w - 14, h - 24, "wood0")       # the dark back
    s.rect(x + 1, y + 1, w - 2, 8, "wood2")              # crown
    s.rect(x + 1, y + 1, w - 2, 1, "wood3")
    s.rect(x + 3, y + 9, w - 6, 2, "wood1")
    s.rect(x + 2, y + 11, 4, h - 22, "wood2")            # side posts, lit on the left
    s.rect(x + w - 6, y + 11, 4, h - 22, "wood1")
    s.rect(x + 2, y + 11, 1, h - 22, "wood3")
    rows = [(y + 12, y + 44), (y + 48, y + 80), (y + 84, y + 114), (y + 118, y + h - 12)]
    rng = random.Random(7)
    for i, (top, bottom) in enumerate(rows):
        _shelf_row(s, x + 7, x + w - 7, top, bottom, rng, i)
        s.rect(x + 6, bottom, w - 12, 1, "wood3")
        s.rect(x + 6, bottom + 1, w - 12, 2, "wood2")
        s.rect(x + 6, bottom + 3, w - 12, 1, "wood1")
    base = y + h - 11
    s.rect(x + 1, base, w - 2, 8, "wood1")
    s.rect(x + 1, base, w - 2, 1, "wood3")
    s.frame(x + 10, base + 2, 30, 4, "wood0")
    s.frame(x + w - 40, base + 2, 30, 4, "wood0")
    s.rect(x + 24, base + 3, 2, 2, "straw")
    s.rect(x + w - 26, base + 3, 2, 2, "straw")
    s.rect(x + 2, y + h - 3, 6, 2, "wood0")
    s.rect(x + w - 8, y + h - 3, 6, 2, "wood0")
    s = _carve_outline(s, x, y, w, h)
    c.paste(s)


def _carve_outline(s, x, y, w, h):
    out = s.outlined()
    out.frame(x, y, w, h - 2, "ink")
    out.rect(x + 1, y + h - 2, w - 2, 1, "ink")
    return out


def _shelf_row(s, left, right, top, bottom, rng, row):
    # shadow cast by the shelf above
    for yy in range(top, top + 3):
        for xx in range(left, right):
            if dither_on(xx, yy, 0.6 - (yy - top) * 0.25):
                s.set(xx, yy, "plum")
    x = left + 1
    extras = {0: [(30, "jar")], 1: [(52, "plant")], 2: [(18, "bottle"), (60, "globe")],
              3: [(40, "candle")]}[row]
    while x < right - 3:
        thing = next((kind for at, kind in extras if left + at <= x < left + at + 3), None)
        if thing:
            x = _shelf_object(s, x, bottom, thing)
            continue
        bw = rng.choice([4, 5, 5, 6, 7])
        bh = min(bottom - top - 2, rng.randint(17, 27))
        if x + bw > right - 1:
            break
        if rng.random() < 0.12 and x + bh < right - 2:
            _lying_books(s, x, bottom, rng)
            x += 16
            continue
        base, light = BOOK_COLORS[rng.randrange(len(BOOK_COLORS))]
        _book(s, x, bottom - bh, bw, bh, base, light)
        x += bw + (1 if rng.random() < 0.3 else 0)


def _book(s, x, y, w, h, base, light):
    s.rect(x, y, w, h, base)
    s.rect(x, y, 1, h, "ink")
    s.rect(x + 1, y, 1, h, light)
    s.rect(x, y, w, 1, "ink")
    band = y + h // 4
    s.rect(x + 1, band, w - 1, 1, "straw")
    s.rect(x + 1, y + h - 5, w - 1, 1, "straw")


def _lying_books(s, x, bottom, rng):
    for i, (base, light) in enumerate(rng.sample(BOOK_COLORS, 3)):
        yy = bottom - 4 * (i + 1)
        s.rect(x + i, yy, 14 - i, 4, base)
        s.rect(x + i, yy, 14 - i, 1, light)
        s.rect(x + i, yy + 3, 14 - i, 1, "ink")


def _shelf_object(s, x, bottom, kind):
    if kind == "jar":
        s.pixmap(x, bottom - 11, [".kkkk.", "kwwwwk", "kppppk", "krrrrk", "krrrrk", "krrrrk",
                                  "krrrrk", "krrrrk", "kRRRRk", "kRRRRk", ".kkkk."],
                 {"k": "ink", "w": "cream", "p": "pink", "r": "rose", "R": "red1"})
        return x + 8
    if kind == "plant":
        s.pixmap(x, bottom - 14, ["..g.G.g..", ".gGgGgGg.", "gGg.g.gGg", ".g.GgG.g.",
                                  "kkkkkkkkk", ".kwwwwwk.", ".kWWWWWk.", ".kWWWWWk.",
                                  "..kWWWk..", "..kWWWk..", "..kkkkk.."],
                 {"k": "ink", "g": "green1", "G": "green2", "w": "wood3", "W": "wood2"})
        return x + 11
    if kind == "bottle":
        s.pixmap(x, bottom - 13, ["..kk..", "..ww..", ".kssk.", ".kssk.", "kppppk", "kpPPpk",
                                  "kpPPpk", "kppppk", "kppppk", "kppppk", "kp..pk", "kppppk",
                                  ".kkkk."],
                 {"k": "ink", "w": "wood3", "s": "sky", "p": "purple1", "P": "pink"})
        return x + 8
    if kind == "globe":
        s.pixmap(x, bottom - 16, ["...kkkk...", "..kbbgbk..", ".kbggbbbk.", "kbbbgggbbk",
                                  "kbgbbggbbk", "kbggbbbbbk", "kbbbbbgbbk", ".kbbbggbk.",
                                  "..kbbbbk..", "...kkkk...", "....kk....", "....ww....",
                                  "....ww....", "..kwwwwk..", ".kwwwwwwk.", ".kkkkkkkk."],
                 {"k": "ink", "b": "blue1", "g": "green2", "w": "wood3"})
        return x + 12
    s.pixmap(x, bottom - 15, ["..f..", ".fyf.", ".fyf.", "..k..", ".kck.", ".kck.", ".kck.",
                              ".kck.", ".kck.", ".kck.", ".kck.", ".kck.", "kkkkk",
                              "wwwww", "kkkkk"],
             {"k": "ink", "f": "yellow", "y": "flame", "c": "cream", "w": "straw"})
    return x + 8


def base_layer():
    c = Canvas(W, H)
    _wallpaper(c)
    _wainscot(c)
    _floor(c)
    _rug(c)
    _window(c)
    _bookshelf(c)
    return c


# ---------------------------------------------------------------------------------------
# sofa and desk layer (behind the cat)
# ---------------------------------------------------------------------------------------
SEAT_Y = 178  # top of the sofa's seat cushion; the sleeping cat lies on it


def _sofa(c):
    s = Canvas(W, H)
    velvet = shader("red1", "red0", "rose", edge=0.75)
    # backrest with two rounded humps
    s.rect(-4, 112, 66, SEAT_Y - 108, "red1")
    s.ellipse(10, 112, 18, 16, "red1", velvet)
    s.ellipse(44, 112, 20, 16, "red1", velvet)
    s.rect(-4, 118, 68, SEAT_Y - 116, "red1")
    for bx, by in [(8, 126), (30, 130), (50, 126), (18, 150), (40, 150), (58, 148)]:
        s.pixmap(bx - 1, by - 1, [".d.", "ddd", ".d."], {"d": "red0"})
        s.set(bx - 1, by - 2, "rose")
    for y in range(SEAT_Y - 10, SEAT_Y):
        for x in range(-4, 64):
            if dither_on(x, y, (y - (SEAT_Y - 10)) / 12.0):
                s.set(x, y, "red0")
    back = s.outlined()
    # seat cushion and skirt
    seat = Canvas(W, H)
    seat.rect(-4, SEAT_Y, 68, 14, "rose")
    seat.rect(-4, SEAT_Y + 3, 68, 11, "red1")
    seat.rect(-4, SEAT_Y + 14, 68, 1, "red0")
    seat.rect(-4, SEAT_Y + 15, 68, 28, "red1")
    seat.rect(-4, SEAT_Y + 15, 68, 2, "red0")
    for x in range(-4, 64, 8):
        seat.rect(x, SEAT_Y + 36, 4, 7, "red0")
    back.paste(seat.outlined())
    # the arm on the right: low and flat-topped, so a cat can sit on it to read, and so that
    # nothing of it rises just above the head of a cat walking past in front
    _sofa_arm(back)
    # pillow leaning on the back
    pil = Canvas(W, H)
    pil.polygon([(2, 146), (28, 150), (30, 178), (0, 176)], "straw")
    pil.ellipse(15, 163, 8, 8, "cream")
    pil.ellipse(15, 163, 5, 5, "straw")
    pil.ellipse(15, 163, 2, 2, "orange")
    for y in range(146, 178):
        for x in range(0, 31):
            if pil.get(x, y) and x > 23 and dither_on(x, y, 0.5):
                pil.set(x, y, "wood3")
    back.paste(pil.outlined())
    # wooden feet
    feet = Canvas(W, H)
    for fx in (4, 48, 66):
        feet.rect(fx, 221, 6, 8, "wood1")
        feet.rect(fx, 221, 2, 8, "wood2")
    c.paste(feet.outlined())
    c.paste(back)


ARM_TOP = 163  # the arm's flat top; the reading cat sits on it (cat.ARM_SEAT)


def _sofa_arm(c):
    arm = Canvas(W, H)
    arm.rect(60, ARM_TOP + 8, 18, 220 - ARM_TOP - 8, "red1")        # the front panel
    arm.rect(74, ARM_TOP + 8, 4, 220 - ARM_TOP - 8, "red0")
    arm.rect(60, ARM_TOP + 14, 1, 220 - ARM_TOP - 14, "red0")
    arm.rect(59, ARM_TOP, 19, 4, "rose")                             # the top, seen from above
    arm.rect(59, ARM_TOP + 3, 19, 1, "red1")
    arm.rect(58, ARM_TOP + 4, 20, 7, "red1")                         # the rolled front edge
    for x in range(58, 78):
        for y in range(ARM_TOP + 4, ARM_TOP + 11):
            if x >= 74 and dither_on(x, y, 0.5):
                arm.set(x, y, "red0")
    arm.rect(58, ARM_TOP + 10, 20, 1, "red0")
    arm.pixmap(60, ARM_TOP + 5, [".dd.", "d..d", "d.d.", ".d.."], {"d": "red0"})   # the scroll
    arm.set(61, ARM_TOP + 6, "rose")
    c.paste(arm.outlined())


def _desk(c):
    d = Canvas(W, H)
    top = 176
    d.rect(257, top + 6, 4, 47, "wood1")           # left leg
    d.rect(257, top + 6, 1, 47, "wood2")
    d.rect(286, top + 6, 30, 44, "wood1")          # drawer pedestal
    d.rect(286, top + 6, 30, 1, "wood0")
    for i, dy in enumerate((10, 24)):
        d.frame(289, top + dy, 24, 12, "wood0")
        d.rect(290, top + dy + 1, 22, 1, "wood2")
        d.rect(300, top + dy + 5, 3, 2, "straw")
    d.rect(286, top + 48, 30, 2, "wood0")
    d.rect(261, top + 6, 25, 8, "wood1")           # apron
    d.rect(261, top + 13, 25, 1, "wood0")
    d.rect(252, top, 66, 6, "wood2")               # top
    d.rect(252, top, 66, 1, "wood3")
    d.rect(252, top + 5, 66, 1, "wood1")
    out = d.outlined()
    _desk_things(out, top)
    c.paste(out)


def _desk_things(c, top):
    t = Canvas(W, H)
    # a stack of books
    for i, (base, light, w) in enumerate([("blue1", "sky", 22), ("red1", "rose", 20),
                                         ("green1", "green2", 17)]):
        y = top - 4 * (i + 1)
        t.rect(258 + i, y, w, 4, base)
        t.rect(258 + i, y, w, 1, light)
        t.rect(258 + i + w - 2, y + 1, 2, 2, "cream")
    # ink pot and quill
    t.pixmap(283, top - 22, ["......w", ".....wc", "....wc.", "...wc..", "..wc...", "..c....",
                             ".kc....", ".k.....", "kkkk...", "kbbk...", "kbbk...", "kkkk..."],
             {"w": "white", "c": "cream", "k": "ink", "b": "blue0"})
    out = t.outlined()
    # oil lamp
    lamp = Canvas(W, H)
    lamp.pixmap(296, top - 40, [
        "....kkkkkk....",
        "...kggggggk...",
        "...kgyyyygk...",
        "...kgyffygk...",
        "...kgyffygk...",
        "...kgyffygk...",
        "...kgyyyygk...",
        "...kggggggk...",
        "...kggggggk...",
        "..kkkkkkkkkk..",
        "..kssssssssk..",
        ".kssssssssssk.",
        "kssSSssssssssk",
        "ksSSssssssssSk",
        "kssssssssssSSk",
        ".ksssssssSSSk.",
        "..kkkkkkkkkk..",
        "....kssssk....",
        "....kSsssk....",
        "...kkkkkkkk...",
        "..kssssssssk..",
        "..kkkkkkkkkk.."],
        {"k": "ink", "g": "cream", "y": "yellow", "f": "flame", "s": "wood3", "S": "straw"})
    out.paste(lamp)
    c.paste(out)


def sofa_desk_layer():
    c = Canvas(W, H)
    _sofa(c)
    _desk(c)
    return c


# ---------------------------------------------------------------------------------------
# caldron layer (in front of the cat)
# ---------------------------------------------------------------------------------------
POT = (165, 209, 48, 19)   # body centre and radii
RIM = (165, 190, 55, 9)


def _fire(c):
    f = Canvas(W, H)
    for x0, y0, x1, y1 in [(130, 235, 198, 231), (132, 231, 200, 235)]:
        f.thick_line(x0, y0, x1, y1, "wood1", 4)
        f.thick_line(x0, y0 - 1, x1, y1 - 1, "wood2", 1.5)
    c.paste(f.outlined())
    flames = Canvas(W, H)
    for fx, h in [(142, 9), (151, 13), (160, 15), (169, 14), (178, 12), (187, 9)]:
        flames.polygon([(fx - 5, 236), (fx + 5, 236), (fx + 1, 236 - h), (fx - 1, 236 - h)],
                       "orange")
        flames.polygon([(fx - 3, 236), (fx + 3, 236), (fx, 236 - h * 0.7)], "yellow")
        flames.polygon([(fx - 1, 236), (fx + 1, 236), (fx, 236 - h * 0.4)], "flame")
    c.paste(flames.outlined("red0"))


def _pot(c):
    cx, cy, rx, ry = POT
    p = Canvas(W, H)
    p.ellipse(cx, cy, rx, ry, "grey0", shader("grey0", "plum", "grey1", edge=0.45))
    p.ellipse(cx - 30, cy - 6, 5, 9, "grey1")
    p.ellipse(cx - 31, cy - 8, 2, 4, "grey2")
    for hx in (cx - rx - 3, cx + rx + 3):     # ring handles
        p.ellipse(hx, cy - 6, 5, 6, "grey1")
        p.ellipse(hx, cy - 6, 3, 4, None)
    for lx in (cx - 34, cx + 28):             # legs
        p.rect(lx, cy + ry - 4, 7, 8, "grey0")
        p.rect(lx, cy + ry - 4, 2, 8, "grey1")
    out = p.outlined()
    rcx, rcy, rrx, rry = RIM
    rim = Canvas(W, H)
    rim.ellipse(rcx, rcy, rrx, rry, "grey1", shader("grey1", "grey0", "grey2", edge=0.6))
    rim.ellipse(rcx, rcy - 1, rrx - 5, rry - 3, "plum")          # the far inner wall
    rim.ellipse(rcx, rcy + 1, rrx - 6, rry - 4, "green1")
    rim.ellipse(rcx, rcy, rrx - 10, rry - 6, "green2")
    for bx, by, r in [(140, 189, 2), (190, 190, 2), (160, 188, 1), (176, 191, 1)]:
        rim.ellipse(bx, by, r + 0.5, r * 0.6 + 0.5, "green1")
        rim.set(bx - r + 1, by - 1, "cream")
    out.paste(rim.outlined())
    c.paste(out)


def _bubbles(c):
    b = Canvas(W, H)
    for bx, by, r in [(124, 178, 3), (116, 169, 2), (206, 177, 3), (214, 168, 2),
                      (132, 171, 1.5), (199, 168, 1.5)]:
        b.ellipse(bx, by, r, r, "green2")
        b.set(int(bx - r / 2), int(by - r / 2), "white")
    c.paste(b.outlined("green0"))


def caldron_layer():
    c = Canvas(W, H)
    _fire(c)
    _pot(c)
    _bubbles(c)
    return c


# ---------------------------------------------------------------------------------------
# broom layer (hidden while the cat sweeps)
# ---------------------------------------------------------------------------------------
BROOM_NECK = (202, 92, 12, 20)   # x, y, w, h of the bound neck of the bristles


def broom_layer():
    """A besom leaning on the wall. Its bristles are bound into a long straight neck that
    rises well above the head of a cat at the broom's spot, so nothing ends just over it."""
    nx, ny, nw, nh = BROOM_NECK
    c = Canvas(W, H)
    b = Canvas(W, H)
    b.thick_line(194, 33, nx + nw / 2.0, ny + 4, "wood2", 3)
    b.line(193, 33, nx + nw / 2.0 - 1, ny + 4, "wood3")
    fan = Canvas(W, H)
    fan.polygon([(nx, ny + 2), (nx + 2, ny), (nx + nw - 2, ny), (nx + nw, ny + 2),
                 (nx + nw, ny + nh), (233, 149), (195, 150), (nx, ny + nh)], "straw")
    for i in range(-4, 5):
        x0 = nx + nw / 2.0 + i * 1.2
        fan.line(x0, ny + 1, x0, ny + nh, "wood3" if i % 2 else "wood2")
        fan.line(x0, ny + nh, 214 + i * 4.2, 149, "wood3" if i % 2 else "wood2")
    fan.rect(196, 149, 37, 1, "wood2")
    for cord in (ny + 5, ny + nh - 4):
        fan.rect(nx, cord, nw, 2, "red1")
        fan.rect(nx, cord, nw, 1, "rose")
    c.paste(b.outlined())
    c.paste(fan.outlined())
    return c
