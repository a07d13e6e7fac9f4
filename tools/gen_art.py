#!/usr/bin/python3
"""Draws every image in images/ and the icons in icons/ from code, byte-identical on every run.

    tools/gen_art.py        (Debian's python3 with python3-pil)

Also draws the picture beside the Windows installer's pages into packaging/windows/, writes a
contact sheet of every cell and a composed mock of the screen to tools/out/, and copies the
mock to docs/room-mock.png. Building and testing the game never run this.
"""
import os
import shutil
import sys

from PIL import Image

sys.dont_write_bytecode = True  # keep tools/ free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art import bdf, cat, faces, icon, installer, room, ui  # noqa: E402
from art.kit import Canvas  # noqa: E402
from art.palette import NAMED  # noqa: E402
from art import mock  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
IMAGES = os.path.join(ROOT, "images")
ICONS = os.path.join(ROOT, "icons")
OUT = os.path.join(ROOT, "tools", "out")
MAX_COLORS = 100

# The images whose colours the game scans into its palette; the rest may only reuse them.
SCANNED = ["cat_body", "cat_body_sleep_read", "cat_body_arm", "cat_body_blink", "cat_face",
           "clock", "floor_shadow", "room_base", "room_sofa_desk", "room_caldron", "room_broom",
           "state"]
UNSCANNED = ["item", "title", "mini_help"]


def strip(cells):
    sheet = Canvas(sum(c.w for c in cells), cells[0].h)
    x = 0
    for c in cells:
        sheet.paste(c, x, 0)
        x += c.w
    return sheet


def build_all(title_font):
    return {
        "room_base": room.base_layer(),
        "room_sofa_desk": room.sofa_desk_layer(),
        "room_caldron": room.caldron_layer(),
        "room_broom": room.broom_layer(),
        "floor_shadow": ui.floor_shadow(),
        "cat_body": strip([cat.body_frame(n) for n in range(15)]),
        "cat_body_sleep_read": strip([cat.pose_frame(n) for n in range(5)]),
        "cat_body_arm": strip([cat.arm_frame(n) for n in range(15)]),
        "cat_body_blink": cat.blink(),
        "cat_face": strip([faces.face(m) for m in faces.MOODS]),
        "clock": ui.clock(),
        "state": ui.state_icons(),
        "item": ui.item(),
        "title": ui.title(title_font),
        "mini_help": ui.mini_help(),
    }


def rgb_set(img):
    return {(r << 16) | (g << 8) | b for r, g, b, a in img.getdata() if a}


def check(images):
    """The loader's rules: colour budget per scanned image, no stray colours elsewhere."""
    scanned = set()
    for name in SCANNED:
        n = len(set(images[name].getdata()))
        if n > MAX_COLORS:
            sys.exit("{}: {} colours, more than {}".format(name, n, MAX_COLORS))
        scanned |= rgb_set(images[name])
    allowed = scanned | set(NAMED)
    for name in UNSCANNED:
        stray = rgb_set(images[name]) - allowed
        if stray:
            sys.exit("{}: colours not in the scanned images: {}".format(
                name, ", ".join("%06X" % c for c in sorted(stray))))
    if 0 in scanned:
        sys.exit("pure black found")


def save_png(img, path):
    img.save(path, format="PNG", optimize=False, compress_level=9)


def contact_sheet(images):
    rows = []
    for name in ["cat_body", "cat_body_arm", "cat_body_sleep_read", "cat_body_blink",
                 "cat_face", "clock", "state", "item", "mini_help", "floor_shadow"]:
        rows.append(images[name])
    w = max(im.width for im in rows)
    h = sum(im.height + 4 for im in rows)
    sheet = Image.new("RGBA", (w, h), (120, 96, 80, 255))
    y = 0
    for im in rows:
        sheet.alpha_composite(im, (0, y))
        y += im.height + 4
    return sheet


def main():
    fonts = os.path.join(ROOT, "fonts")
    title_font = bdf.load(os.path.join(fonts, "spleen-16x32.bdf"))
    canvases = build_all(title_font)
    images = {name: c.to_image() for name, c in canvases.items()}
    check(images)
    os.makedirs(IMAGES, exist_ok=True)
    for name, img in images.items():
        save_png(img, os.path.join(IMAGES, name + ".png"))
    os.makedirs(OUT, exist_ok=True)
    sheet = contact_sheet(images)
    sheet.resize((sheet.width * 2, sheet.height * 2), Image.NEAREST).save(
        os.path.join(OUT, "contact-sheet.png"))
    icons = [icon.icon(size).to_image() for size in icon.SIZES]
    os.makedirs(ICONS, exist_ok=True)
    for size, img in zip(icon.SIZES, icons):
        save_png(img, os.path.join(ICONS, icon.file_name(size)))
    icon.sheet(icons).save(os.path.join(OUT, "icons.png"))
    installer.save(installer.side_picture(images),
                   os.path.join(ROOT, "packaging", "windows", "installer-side.bmp"))
    screens = mock.compose(images, fonts)
    screens.save(os.path.join(OUT, "room-mock.png"))
    os.makedirs(os.path.join(ROOT, "docs"), exist_ok=True)
    save_png(screens, os.path.join(ROOT, "docs", "room-mock.png"))
    print("wrote {} images to images/, {} icons to icons/, sheets to tools/out/".format(
        len(images), len(icons)))


if __name__ == "__main__":
    main()
