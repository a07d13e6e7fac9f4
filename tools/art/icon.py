"""The program's icon: the cat's face, hand-placed at 16, 24 and 32 pixels.

Every larger size is a whole-number, nearest-neighbour blow-up of one of these maps, so
each icon stays crisp pixel art. The face is the portrait cards' cat cut down to what reads at
a glance: ears with pink insides, a grey tabby head with forehead stripes, green eyes and a
white muzzle, all inside a plum outline that holds on light and dark panels alike.
"""
from .kit import Canvas

LEGEND = {"k": "ink", "d": "grey0", "g": "grey1", "w": "white", "p": "pink",
          "P": "rose", "e": "green2", "E": "green1", "h": "white"}

# Left halves; each right half is the mirror image, so both glints sit on the inner side.
HALF_16 = [
    "........",
    ".kk.....",
    ".kpk....",
    ".kppk...",
    ".kppgkkk",
    ".kgggdgd",
    "kggggggg",
    "kggEhggg",
    "kggekggg",
    "kgggggww",
    "kdggwwwP",
    "kpgwwwkw",
    ".kgwwwwk",
    "..kgwwww",
    "...kkkkk",
    "........",
]

HALF_24 = [
    "............",
    ".kk.........",
    ".kgk........",
    ".kgPk.......",
    ".kgpPk......",
    ".kgppPk.....",
    ".kggppPkkkkk",
    ".kgggppggdgd",
    "kggggpgggdgd",
    "kggggggggggd",
    "kgggkkkggggg",
    "kggkEhEkgggg",
    "kggkEkEkgggg",
    "kggkeeekgggg",
    "kgggkkkggggg",
    "kggggggggwkk",
    "kdgggggwwkPP",
    "kgddgppwwwkP",
    "kggpppwwwwwk",
    ".kdgggwwwkwk",
    "..kgggwwwwkw",
    "...kkggwwwww",
    ".....kkkkkkk",
    "............",
]

HALF_32 = [
    "................",
    "..kk............",
    "..kgk...........",
    "..kgPk..........",
    "..kgpPk.........",
    "..kgppPk........",
    "..kgpppPk.......",
    ".kggppppPk......",
    ".kggpppppPkkkkkk",
    ".kgggpppppgggdgd",
    ".kgggppppggggdgd",
    ".kgggggppggggdgd",
    ".kgggggggggggggd",
    "kggggggggggggggg",
    "kggggkkkkggggggg",
    "kgggkEhkEkgggggg",
    "kgggkEkkEkgggggg",
    "kgggkekkekgggggg",
    "kgggkeeeekgggggg",
    "kggggkkkkggggggg",
    "kggggggggggwwkkk",
    "kdgggggggwwwwkPP",
    "kgddgppgwwwwwwkP",
    "kgggpppwwwwwwwwk",
    "kdggggwwwwwwkwwk",
    ".kdgggwwwwwwwkkw",
    ".kgggggwwwwwwwww",
    "..kggggwwwwwwwww",
    "...kkgggwwwwwwww",
    ".....kkgggwwwwww",
    ".......kkkkkkkkk",
    "................",
]


def _mirrored(half):
    return [row + row[::-1] for row in half]


ICON_16 = _mirrored(HALF_16)
ICON_24 = _mirrored(HALF_24)
ICON_32 = _mirrored(HALF_32)


# Each size: the map it is blown up from and the whole-number factor. 48 doubles the 24 px
# map: tripling the 16 px one left it cruder than 32.
SIZES = {16: (ICON_16, 1), 24: (ICON_24, 1), 32: (ICON_32, 1), 48: (ICON_24, 2), 64: (ICON_32, 2),
         128: (ICON_32, 4), 192: (ICON_32, 6), 256: (ICON_32, 8), 512: (ICON_32, 16)}


def icon(size):
    rows, factor = SIZES[size]
    c = Canvas(size, size)
    c.pixmap(0, 0, rows, LEGEND, scale=factor)
    return c


def file_name(size):
    return "purrholm-{}.png".format(size)


def sheet(icons):
    """Every size side by side on a light and a dark panel, to judge them at a glance."""
    from PIL import Image
    pad = 8
    w = sum(im.width + pad for im in icons) + pad
    h = max(im.height for im in icons) + 2 * pad
    out = Image.new("RGBA", (w, 2 * h))
    for band, rgb in enumerate([(0xED, 0xCF, 0xA0), (0x23, 0x1E, 0x26)]):
        panel = Image.new("RGBA", (w, h), rgb + (255,))
        x = pad
        for im in icons:
            panel.alpha_composite(im, (x, h - pad - im.height))
            x += im.width + pad
        out.paste(panel, (0, band * h))
    return out
