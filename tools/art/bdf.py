"""Reads the BDF fonts in fonts/ for the title lettering and the mock's text."""


def load(path):
    """{code: (w, h, x_off, y_off, advance, rows)} plus "ascent"; rows hold w bits each."""
    font, glyph, rows = {}, None, None
    with open(path, encoding="ascii") as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            key = parts[0]
            if key == "FONT_ASCENT":
                font["ascent"] = int(parts[1])
            elif key == "ENCODING":
                glyph = {"code": int(parts[1])}
            elif key == "DWIDTH":
                glyph["adv"] = int(parts[1])
            elif key == "BBX":
                glyph["bbx"] = [int(v) for v in parts[1:5]]
            elif key == "BITMAP":
                rows = []
            elif key == "ENDCHAR":
                w, h, ox, oy = glyph["bbx"]
                font[glyph["code"]] = (w, h, ox, oy, glyph["adv"], rows)
                rows = None
            elif rows is not None:
                w = glyph["bbx"][0]
                rows.append(int(key, 16) >> (len(key) * 4 - w))
    return font


def draw(img, font, x, y, text, rgb):
    """Draws text with its line top at y onto a PIL RGBA image, like the game does."""
    px = img.load()
    for ch in text:
        w, h, ox, oy, adv, rows = font[ord(ch)]
        top = y + font["ascent"] - (h + oy)
        for j, bits in enumerate(rows):
            for i in range(w):
                if bits >> (w - 1 - i) & 1:
                    xx, yy = x + ox + i, top + j
                    if 0 <= xx < img.width and 0 <= yy < img.height:
                        px[xx, yy] = ((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255, 255)
        x += adv
