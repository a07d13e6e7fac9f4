"""The one warm palette every image is painted with (our own, 30 colours).

Names describe a colour's role; the same names are used as characters' meanings in the
pixel maps. Nothing here is pure black: the darkest ink is a deep plum.
"""
PALETTE = {
    # darks and outlines
    "ink": 0x2B1E2E,
    "plum": 0x4A2F43,
    # woods and warm neutrals
    "wood0": 0x5C3A2E,
    "wood1": 0x86543A,
    "wood2": 0xB0723F,
    "wood3": 0xD89A5B,
    "straw": 0xEBC070,
    "wall0": 0xD9AE80,
    "wall1": 0xEDCFA0,
    "cream": 0xF6E6C4,
    "white": 0xFFF7EA,
    # reds and pinks
    "red0": 0x7E2E3E,
    "red1": 0xB9484F,
    "rose": 0xE0807A,
    "pink": 0xF3B3A6,
    # oranges and yellows (fire, lamp, sun)
    "orange": 0xE46F2E,
    "yellow": 0xF6C443,
    "flame": 0xFDE68E,
    # greens (plants, brew, eyes)
    "green0": 0x35523C,
    "green1": 0x5F8B45,
    "green2": 0xA3C55A,
    # blues (window, night, tears)
    "blue0": 0x37405F,
    "blue1": 0x5A78A6,
    "sky": 0x9CCBDB,
    # purples (books, potions, dusk)
    "purple0": 0x5B3C6E,
    "purple1": 0x8E69A3,
    # greys (the cat's fur, iron)
    "grey0": 0x4F4858,
    "grey1": 0x7C7387,
    "grey2": 0xA89FB3,
    "grey3": 0xD2CAD6,
}

# The interface colours the program draws text and gauges with; images may use them too.
NAMED = [0x2CE8F5, 0x124E89, 0x2A1111, 0xE94949, 0x912F2F, 0x2A1616, 0x7C8066, 0x323232,
         0xC1C1C1, 0x015D5F, 0x36F7FB, 0xA64502, 0xF5ED3B, 0xA7FBFF, 0xD25E7F]
