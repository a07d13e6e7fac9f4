"""Composes mock screens from the finished images, in the game's draw order, to judge the art
in place: the room with the cat at every spot, a scene with the face close-up, the title card
and a day banner. Four 320x240 screens in a 2x2 grid, shown at twice their size."""
import math
import os

from PIL import Image

from . import bdf

DAYS_BG, DAYS_FG = 0x015D5F, 0x36F7FB
STATE_BG, STATE_FG = 0x2A1111, 0xE94949
ITEM_BG, ITEM_FG = 0xA7FBFF, 0xD25E7F
TITLE_BG, TITLE_FG = 0x124E89, 0x2CE8F5
DAY_BG, DAY_FG = 0xA64502, 0xF5ED3B

SPOTS = {"sofa": (40, 150), "bookshelf": (60, 110), "caldron": (165, 135), "broom": (210, 100),
         "desk": (265, 160)}
ITEMS = [(0.1, 0.15, 87), (0.6, 0.3, 142), (0.35, 0.55, 63)]


class Screen:
    def __init__(self, images, fonts):
        self.im = Image.new("RGBA", (320, 240), (0, 0, 0, 255))
        self.images = images
        self.fonts = fonts

    def layer(self, name):
        self.im.alpha_composite(self.images[name])

    def blt_center(self, name, u, v, w, h, cx, cy, mirror=False, angle=0.0):
        cell = self.images[name].crop((u, v, u + w, v + h))
        if mirror:
            cell = cell.transpose(Image.FLIP_LEFT_RIGHT)
        if angle:
            cell = cell.rotate(-angle, resample=Image.NEAREST)
        self.paste(cell, math.floor(cx - w / 2.0), math.floor(cy - h / 2.0))

    def paste(self, img, x, y):
        layer = Image.new("RGBA", self.im.size, (0, 0, 0, 0))
        layer.paste(img, (x, y))
        self.im.alpha_composite(layer)

    def shadow(self, cx, cy, scale):
        img = self.images["floor_shadow"]
        w, h = round(96 * scale), round(32 * scale)
        small = img.resize((w, h), Image.NEAREST)
        self.paste(small, math.floor(cx + 24 - w / 2.0), math.floor(cy - h / 2.0))

    def text(self, font, x, y, s, rgb):
        bdf.draw(self.im, self.fonts[font], x, y, s, rgb)

    def outlined(self, font, x, y, s, bg, fg, offsets):
        for dx, dy in offsets:
            self.text(font, x + dx, y + dy, s, bg)
        self.text(font, x, y, s, fg)

    def rect(self, x, y, w, h, rgb, filled=True):
        px = self.im.load()
        col = ((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255, 255)
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                if filled or yy in (y, y + h - 1) or xx in (x, x + w - 1):
                    px[xx, yy] = col


# -- pieces of the scene --------------------------------------------------------------
def clock(s, hour, minute, days, level, money):
    s.blt_center("clock", 0, 0, 61, 61, 50, 45)
    s.blt_center("clock", 61 if hour < 12 else 122, 0, 61, 61, 50, 45)
    s.blt_center("clock", 183, 0, 60, 60, 49, 44, angle=360.0 * (hour * 60 + minute) / 720)
    s.blt_center("clock", 244, 0, 60, 60, 49, 44, angle=360.0 * minute / 60)
    offsets = [(0, -1), (-1, 1), (2, 1), (1, 1)]
    for i, text in enumerate(["DAYS {}".format(days), "Lv {}".format(level),
                              "${}".format(money)]):
        s.outlined("small", 5, 5 + 10 * i, text, DAYS_BG, DAYS_FG, offsets)


def gauges(s, values):
    s.paste(s.images["state"], 220, 5)
    for i, v in enumerate(values):
        w, y = int(75 * v), 6 + 16 * i
        if w:
            s.rect(241, y + 1, w, 12, STATE_BG, filled=False)
            s.rect(240, y, w, 12, STATE_FG)


def items(s, cat_foot, ahead):
    for x, y, q in sorted(ITEMS, key=lambda it: it[1]):
        cx, cy = 230 + x * 50, 150 + y * 70
        if (cy + 24 > cat_foot) != ahead:
            continue
        s.blt_center("item", 0, 0, 48, 48, cx, cy)
        lx, ly = int(cx - 5), int(cy + 10)
        s.outlined("label", lx, ly, str(q), ITEM_BG, ITEM_FG,
                   [(0, -1), (-1, 1), (2, 1), (1, 1)])


def body(s, frame, x, y, mirror=False, blink=False):
    s.blt_center("cat_body", frame * 96, 0, 96, 128, x, y, mirror)
    if blink:
        s.blt_center("cat_body_blink", 0, 0, 96, 128, x, y, mirror)


def pose(s, n, spot):
    x, y = SPOTS[spot]
    s.blt_center("cat_body_sleep_read", n * 96, 0, 96, 128, x, y)


def arm(s, frame, x, y):
    s.blt_center("cat_body_arm", frame * 96, 0, 96, 128, x, y)


def base(s, broom=True):
    s.layer("room_base")
    if broom:
        s.shadow(190, 150, 0.4)
        s.layer("room_broom")


# -- the four screens -----------------------------------------------------------------
def every_spot(images, fonts):
    s = Screen(images, fonts)
    base(s, broom=False)                      # the cat sweeping hides the room's broom
    clock(s, 10, 10, 3, 2, 120)
    for spot in ("caldron", "broom", "desk"):
        x, y = SPOTS[spot]
        s.shadow(x, y + 64, 0.7)
    s.layer("room_sofa_desk")
    items(s, 224, ahead=False)
    pose(s, 1, "sofa")
    pose(s, 3, "bookshelf")
    body(s, 9, *SPOTS["caldron"])
    body(s, 13, *SPOTS["broom"])
    body(s, 0, *SPOTS["desk"])
    items(s, 224, ahead=True)
    s.layer("room_caldron")
    arm(s, 9, *SPOTS["caldron"])
    arm(s, 13, *SPOTS["broom"])
    gauges(s, [0.8, 1.0, 0.55])
    s.paste(images["mini_help"], 3, 222)
    return s.im


def face_scene(images, fonts):
    s = Screen(images, fonts)
    base(s)
    clock(s, 15, 40, 12, 5, 2480)
    s.shadow(150, 184, 0.7)
    s.layer("room_sofa_desk")
    items(s, 184, ahead=False)
    body(s, 7, 150, 120, mirror=True)
    items(s, 184, ahead=True)
    s.layer("room_caldron")
    s.rect(81, 7, 95, 149, 0xC2C3C7, filled=False)   # the highlight outline, index 8
    s.blt_center("cat_face", 144, 0, 144, 192, 240, 140)
    gauges(s, [0.35, 0.9, 0.8])
    s.paste(images["mini_help"], 3, 222)
    return s.im


def title_card(images, fonts):
    s = Screen(images, fonts)
    s.layer("title")
    s.outlined("small", 240, 202, "Ver.1.00", TITLE_BG, TITLE_FG,
               [(0, -2), (0, 2), (-2, 0), (2, 0)])
    return s.im


def day_banner(images, fonts):
    s = Screen(images, fonts)
    base(s)
    clock(s, 6, 0, 4, 2, 310)
    x, y = SPOTS["desk"]
    s.shadow(x, y + 64, 0.7)
    s.layer("room_sofa_desk")
    items(s, y + 64, ahead=False)
    body(s, 1, x, y, blink=True)
    items(s, y + 64, ahead=True)
    s.layer("room_caldron")
    gauges(s, [0.15, 0.7, 0.4])
    s.outlined("banner", 111 - 1, 101 - 1, "Days 4", DAY_BG, DAY_FG, [(1, 1)])
    s.paste(images["mini_help"], 3, 222)
    return s.im


def compose(images, font_dir):
    fonts = {"small": bdf.load(os.path.join(font_dir, "NokiaSmallBold_16x16_ALL_han.bdf")),
             "label": bdf.load(os.path.join(font_dir, "VictoriaBold-8.bdf")),
             "banner": bdf.load(os.path.join(font_dir, "spleen-16x32.bdf"))}
    screens = [every_spot(images, fonts), face_scene(images, fonts),
               title_card(images, fonts), day_banner(images, fonts)]
    grid = Image.new("RGBA", (640 + 4, 480 + 4), (43, 30, 46, 255))
    for i, im in enumerate(screens):
        grid.paste(im, ((i % 2) * 324, (i // 2) * 244))
    return grid.resize((grid.width * 2, grid.height * 2), Image.NEAREST)
