"""Small pictures: the wall clock, gauge icons, the potion item, the floor shadow, the help
badge and the title card."""
import math

from .kit import Canvas, dither_on, shader
from . import cat

LEGEND = {"k": "ink", "c": "cream", "w": "white", "t": "wood3", "T": "wood2", "p": "plum",
          "y": "yellow", "f": "flame", "o": "orange", "g": "grey3", "G": "grey2"}


# -- clock --------------------------------------------------------------------------------
def _clock_face():
    c = Canvas(61, 61)
    c.ellipse(30.5, 30.5, 30, 30, "wood1", shader("wood2", "wood0", "wood3", edge=0.5))
    c.ellipse(30.5, 30.5, 25, 25, "wood0")
    c.ellipse(30.5, 30.5, 24, 24, "cream")
    for y in range(61):
        for x in range(61):
            d = math.hypot(x + 0.5 - 30.5, y + 0.5 - 30.5)
            if c.get(x, y) == "cream" and d > 20 and (x + y) < 56 and dither_on(x, y, 0.5):
                c.set(x, y, "wall1")
    for h in range(12):
        a = h / 12.0 * 2 * math.pi
        sx, sy = math.sin(a), -math.cos(a)
        if h % 3 == 0:
            c.thick_line(30.5 + sx * 17.5, 30.5 + sy * 17.5, 30.5 + sx * 22.5, 30.5 + sy * 22.5,
                         "wood0", 2.2)
        else:
            c.set(int(30.5 + sx * 21), int(30.5 + sy * 21), "wood1")
            c.set(int(30.5 + sx * 20), int(30.5 + sy * 20), "wood1")
    out = Canvas(61, 61)
    out.paste(c)
    ring = Canvas(61, 61)
    ring.ellipse(30.5, 30.5, 30, 30, "ink")
    ring.ellipse(30.5, 30.5, 29, 29, None)
    out.paste(ring)
    return out


SUN = ["....y....",
       ".y.....y.",
       "...kkk...",
       "..kfffk..",
       "y.kffyk.y",
       "..kfyyk..",
       "...kkk...",
       ".y.....y.",
       "....y...."]
MOON = ["...kkk...",
        "..kccck..",
        ".kcckk...",
        ".kcck....",
        ".kcck..y.",
        ".kccck...",
        "..kccckk.",
        "...kkk...",
        "........."]


def _overlay(icon):
    c = Canvas(61, 61)
    c.pixmap(26, 35, icon, LEGEND)
    return c


def _hand(length, width, tail, color):
    c = Canvas(60, 60)
    h = width / 2.0
    c.polygon([(30 - h, 30 + tail), (30 + h, 30 + tail), (30 + h * 0.6, 30 - length + 2),
               (30, 30 - length), (30 - h * 0.6, 30 - length + 2)], color)
    return c


def clock():
    sheet = Canvas(305, 61)
    sheet.paste(_clock_face(), 0, 0)
    sheet.paste(_overlay(SUN), 61, 0)
    sheet.paste(_overlay(MOON), 122, 0)
    hour = _hand(14, 4, 3, "plum")
    sheet.paste(hour, 183, 0)
    minute = _hand(22, 2, 4, "ink")
    minute.ellipse(30, 30, 2.5, 2.5, "ink")
    minute.rect(29, 29, 2, 2, "red1")
    sheet.paste(minute, 244, 0)
    return sheet


# -- gauge icons ----------------------------------------------------------------------
BOLT = ["......kkkkk.",
        ".....kyyyk..",
        "....kyfyk...",
        "...kyfyk....",
        "..kyfyykkkk.",
        ".kyyyyyyyk..",
        ".kkkkyyyk...",
        "....kyyk....",
        "...kyyk.....",
        "...kyk......",
        "..kyk.......",
        "..kk........"]


HEART = ["..kkk..kkk..",
         ".kpprkkrrrk.",
         "kpprrrrrrrrk",
         "kprrrrrrrrrk",
         "krrrrrrrrrRk",
         ".krrrrrrrRk.",
         "..krrrrrRk..",
         "...krrrRk...",
         "....krRk....",
         ".....kk....."]
STAR = [".....kk.....",
        "....kwsk....",
        "....kssk....",
        "kkkkksskkkkk",
        "kwsssssssssk",
        ".kssssssssk.",
        "..kssssssk..",
        "..kssssssk..",
        ".kssskksssk.",
        ".kssk..kssk.",
        "kkk......kkk"]


def state_icons():
    """Stamina, health and concentration, one icon on each gauge row."""
    legend = dict(LEGEND, p="pink", r="red1", R="red0", s="sky", w="white")
    c = Canvas(18, 48)
    c.pixmap(3, 1, BOLT, legend)
    c.pixmap(3, 18, HEART, legend)
    c.pixmap(3, 33, STAR, legend)
    return c


# -- potion item ----------------------------------------------------------------------
# The game sorts an item by the bottom row of its cell and writes its quality 5 px left of and
# 10 px below the centre, so the flask stands on row 47 and carries a dark tag where the
# number falls: rows 34-43, columns 18-33 for two digits. It is squat, so that a flask standing
# just in front of the cat's feet reaches no higher than the cat's chin.
ITEM_AXIS = 26          # the flask is centred under the tag, two pixels right of the cell centre
TAG = (17, 33, 18, 12)  # x, y, w, h of the tag's dark face
BELLY = (37.5, 14, 10.5)  # centre row and radii of the round body; it ends on row 47


def _flask():
    cy, rx, ry = BELLY
    g = Canvas(48, 48)
    g.ellipse(ITEM_AXIS, cy, rx, ry, "grey3")
    g.rect(ITEM_AXIS - 3, 22, 6, 6, "grey3")
    liquid = Canvas(48, 48)
    liquid.ellipse(ITEM_AXIS, cy, rx, ry, "green2", shader("green2", "green1", None, edge=0.5))
    for y in range(0, 30):
        for x in range(48):
            liquid.set(x, y, None)
    g.paste(liquid)
    g.rect(0, 47, 48, 1, None)                       # a flat base to stand on
    g.rect(ITEM_AXIS - 11, 30, 22, 1, "green1")      # the liquid's surface
    g.rect(ITEM_AXIS - 2, 23, 1, 4, "white")         # glints on the neck and the shoulder
    g.pixmap(18, 28, [".ww", "w.."], {"w": "white"})
    g.rect(ITEM_AXIS - 4, 19, 8, 3, "wood2")         # cork
    g.rect(ITEM_AXIS - 4, 19, 8, 1, "wood3")
    g.rect(ITEM_AXIS + 2, 20, 2, 2, "wood1")
    out = g.outlined()
    out.rect(ITEM_AXIS - 12, 47, 24, 1, "ink")
    return out


def _tag(c):
    """A label stuck on the flask's belly: a gold-rimmed dark face, corners cut."""
    x, y, w, h = TAG
    t = Canvas(48, 48)
    t.rect(x - 1, y - 1, w + 2, h + 2, "straw")
    t.rect(x, y, w, h, "plum")
    for cx, cy in [(x - 1, y - 1), (x + w, y - 1), (x - 1, y + h), (x + w, y + h)]:
        t.set(cx, cy, None)
    c.paste(t.outlined())


def item(label=True):
    """A green potion, with the label the game writes its quality on."""
    c = _flask()
    if label:
        _tag(c)
    else:
        c.pixmap(29, 35, [".w.", "www", ".w."], {"w": "white"})
    return c


# -- floor shadow ---------------------------------------------------------------------
def floor_shadow():
    c = Canvas(96, 32)
    for y in range(32):
        for x in range(96):
            nx, ny = (x + 0.5 - 48) / 47.0, (y + 0.5 - 16) / 15.0
            r = math.sqrt(nx * nx + ny * ny)
            if r <= 0.7 or (r <= 1.0 and dither_on(x, y, 1.0 - (r - 0.7) / 0.35)):
                c.set(x, y, "plum")
    return c


# -- help badge -----------------------------------------------------------------------
KEY_LEFT = [".kkkkk.",
            "kccccck",
            "kcccKck",
            "kccKKck",
            "kcKKKck",
            "kccKKck",
            "kcccKck",
            "kttttTk",
            ".kkkkk."]
KEY_RIGHT = [".kkkkk.",
             "kccccck",
             "kcKccck",
             "kcKKcck",
             "kcKKKck",
             "kcKKcck",
             "kcKccck",
             "kttttTk",
             ".kkkkk."]
KEY_A = [".kkkkk.",
         "kccccck",
         "kccKcck",
         "kcKcKck",
         "kcKKKck",
         "kcKcKck",
         "kcKcKck",
         "kttttTk",
         ".kkkkk."]
MOUSE = [".kkkkk.",
         "kyykcck",
         "kyykcck",
         "kkkkkkk",
         "kccccck",
         "kccccck",
         "kcccctk",
         "kccctTk",
         ".kcttk.",
         "..kkk.."]


def mini_help():
    """Left and right keys, the action key, and a mouse with its left button lit, each one
    plum pixel clear of the others and of the border."""
    c = Canvas(35, 14)
    c.rect(1, 0, 33, 14, "ink")
    c.rect(0, 1, 35, 12, "ink")
    c.rect(1, 1, 33, 12, "plum")
    legend = dict(LEGEND, K="ink", y="red1")
    for i, icon in enumerate([KEY_LEFT, KEY_RIGHT, KEY_A, MOUSE]):
        c.pixmap(2 + 8 * i, 2, icon, legend)
    return c


# -- title card -----------------------------------------------------------------------
VERSION_BOX = (234, 198, 72, 18)   # kept plain: the game writes "Ver.1.00" at (240, 202)


def _sky(c):
    stops = ["blue0", "purple0", "plum"]
    for y in range(240):
        t = y / 239.0 * 2
        i = min(int(t), 1)
        f = t - i
        for x in range(320):
            c.set(x, y, stops[i + 1] if dither_on(x, y, f) else stops[i])
    bx, by, bw, bh = VERSION_BOX
    c.rect(bx, by, bw, bh, "plum")
    stars = [(22, 18), (64, 44), (290, 22), (250, 64), (30, 110), (292, 120), (118, 14),
             (206, 30), (14, 170), (300, 166), (60, 196), (180, 8)]
    for sx, sy in stars:
        c.pixmap(sx - 2, sy - 2, ["..f..", "..y..", "fyfyf", "..y..", "..f.."], LEGEND)
    moon = Canvas(320, 240)
    moon.ellipse(270, 40, 14, 14, "flame", shader("flame", "yellow", "white", edge=0.7))
    moon.ellipse(278, 34, 12, 12, None)   # the bite shows the sky behind, dither and all
    c.paste(moon)


def _floor(c):
    for y in range(196, 240):
        row = (y - 196) // 11
        for x in range(320):
            joint = (x + row * 37) % 64 == 0
            col = "wood2" if row % 2 else "wood1"
            if (y - 196) % 11 == 0 or joint:
                col = "wood0"
            elif (y - 196) % 11 == 1:
                col = "wood3" if row % 2 else "wood2"
            c.set(x, y, col)
    c.rect(0, 195, 320, 1, "ink")
    bx, by, bw, bh = VERSION_BOX
    c.rect(bx, by, bw, bh, "wood0")


def _title_text(c, font, text, x0, y0):
    glyphs = Canvas(320, 240)
    x = x0
    for ch in text:
        g = font[ord(ch)]
        w, h, ox, oy, adv, rows = g
        top = y0 + (font["ascent"] - (h + oy))
        for j, bits in enumerate(rows):
            for i in range(w):
                if bits >> (w - 1 - i) & 1:
                    glyphs.set(x + ox + i, top + j, "straw")
                    glyphs.set(x + ox + i + 1, top + j, "straw")  # one pixel bolder
        x += adv
    for y in range(240):
        for xx in range(320):
            if glyphs.get(xx, y):
                f = (y - y0 - 6) / 22.0
                glyphs.set(xx, y, "orange" if dither_on(xx, y, f) else "yellow")
                if y < y0 + 10:
                    glyphs.set(xx, y, "flame")
    thick = glyphs.outlined("ink", diagonal=True).outlined("ink", diagonal=True)
    shadow = Canvas(320, 240)
    shadow.paste(thick, 2, 3)
    shadow.recolor({k: "plum" for k in shadow.colors()})
    c.paste(shadow)
    c.paste(thick)


def _scaled(canvas, k):
    out = Canvas(canvas.w * k, canvas.h * k)
    for y in range(canvas.h):
        for x in range(canvas.w):
            col = canvas.get(x, y)
            if col:
                out.rect(x * k, y * k, k, k, col)
    return out


def title(font):
    c = Canvas(320, 240)
    _sky(c)
    _floor(c)
    _title_text(c, font, "Fernwhistle", 160 - 11 * 8 - 1, 22)
    cushion = Canvas(320, 240)
    cushion.ellipse(160, 196, 52, 10, "red1", shader("red1", "red0", "rose", edge=0.6))
    c.paste(cushion.outlined())
    kitty = _scaled(cat.sitting(0), 2)
    c.paste(kitty, 160 - 96, 196 - 254)
    potion = _scaled(item(label=False), 2)
    c.paste(potion, 74 - 2 * ITEM_AXIS, 195 - 95)
    c.paste(potion, 246 - (96 - 2 * ITEM_AXIS), 191 - 95, mirror=True)
    return c
