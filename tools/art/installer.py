"""The picture beside the Windows installer's welcome and finish pages: the cat asleep on its
sofa, a strip of the room at twice the game's pixels, at the 164x314 pixels that NSIS's Modern
UI shows there (MUI_WELCOMEFINISHPAGE_BITMAP). Stored as a 24-bit BMP, the form NSIS reads."""
from PIL import Image

from . import mock

SIZE = (164, 314)
SCALE = 2
# The strip of the 320x240 room, in game pixels: the sofa at the room's left edge.
LEFT, TOP = 0, 240 - SIZE[1] // SCALE


def side_picture(images):
    s = mock.Screen(images, {})
    mock.base(s)
    s.layer("room_sofa_desk")
    mock.pose(s, 1, "sofa")
    s.layer("room_caldron")
    strip = s.im.crop((LEFT, TOP, LEFT + SIZE[0] // SCALE, TOP + SIZE[1] // SCALE))
    return strip.resize(SIZE, Image.NEAREST).convert("RGB")


def save(img, path):
    img.save(path, format="BMP")
