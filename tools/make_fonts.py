#!/usr/bin/python3
"""Rebuilds the BDF fonts in fonts/ from bitmap fonts that Debian packages.

    tools/make_fonts.py            (needs pcf2bdf, fonts-spleen, xfonts-base and unifont)

Each source PCF is converted with pcf2bdf, cut down to printable ASCII, optionally
emboldened by smearing every row one pixel to the right, and written back as plain
BDF 2.1 with a fixed property set, so the output is the same on every run.

The notices' second font, for the characters of a folder name that the first one lacks,
comes from GNU Unifont's own glyph list (unifont.hex): the letters of the European
scripts, kana, the Hangul syllables of KS X 1001 and the Han characters of GB 2312 and
JIS X 0208, the ones names are written with. The whole of Unifont would be ten times the
size of everything else the game ships.
"""
import os
import subprocess
import sys

MISC = "/usr/share/fonts/X11/misc"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIRST, LAST = 0x20, 0x7E

# (output file, source pcf, embolden, family, weight, copyright, comment)
FONTS = [
    ("spleen-16x32.bdf", "spleen-16x32.pcf.gz", False, "Spleen", "Medium",
     "Copyright (c) 2018-2021, Frederic Cambus",
     "Spleen 16x32 from Debian fonts-spleen, printable ASCII only."),
    ("NokiaSmallBold_16x16_ALL_han.bdf", "6x10.pcf.gz", True, "Fixed", "Bold",
     "Public domain font.  Share and enjoy.",
     "misc-fixed 6x10 from Debian xfonts-base, emboldened by a one-pixel smear, printable ASCII only."),
    ("VictoriaBold-8.bdf", "spleen-6x12.pcf.gz", True, "Spleen", "Bold",
     "Copyright (c) 2018-2021, Frederic Cambus",
     "Spleen 6x12 from Debian fonts-spleen, emboldened by a one-pixel smear, printable ASCII only."),
]


class Glyph:
    def __init__(self, name, code, dwidth, bbx, rows):
        self.name, self.code, self.dwidth, self.bbx, self.rows = name, code, dwidth, bbx, rows


def read_pcf(path):
    text = subprocess.run(["pcf2bdf", path], check=True, capture_output=True).stdout
    return text.decode("latin-1")


def parse_bdf(text):
    props, glyphs = {}, []
    in_props, glyph, bitmap = False, None, None
    for line in text.splitlines():
        parts = line.split()
        if not parts:
            continue
        key = parts[0]
        if key == "STARTPROPERTIES":
            in_props = True
        elif key == "ENDPROPERTIES":
            in_props = False
        elif in_props:
            props[key] = line[len(key):].strip()
        elif key == "STARTCHAR":
            glyph = {"name": parts[1]}
        elif key == "ENCODING":
            glyph["code"] = int(parts[1])
        elif key == "DWIDTH":
            glyph["dwidth"] = int(parts[1])
        elif key == "BBX":
            glyph["bbx"] = [int(v) for v in parts[1:5]]
        elif key == "BITMAP":
            bitmap = []
        elif key == "ENDCHAR":
            glyphs.append(Glyph(glyph["name"], glyph["code"], glyph["dwidth"], glyph["bbx"], bitmap))
            glyph, bitmap = None, None
        elif bitmap is not None:
            w = glyph["bbx"][0]
            bits = int(key, 16)
            padded = len(key) * 4
            bitmap.append(bits >> (padded - w))
    return props, glyphs


def embolden(g):
    w, h, x, y = g.bbx
    g.rows = [(r << 1) | r for r in g.rows]
    g.bbx = [w + 1, h, x, y]
    g.dwidth += 1


def hex_row(bits, width):
    nbytes = (width + 7) // 8
    return format(bits << (nbytes * 8 - width), "0{}X".format(nbytes * 2))


def write_bdf(path, glyphs, props, recipe):
    _, _, _, family, weight, copyright_, comment = recipe
    ascent, descent = int(props["FONT_ASCENT"]), int(props["FONT_DESCENT"])
    pixel = ascent + descent
    width = max(g.dwidth for g in glyphs)
    min_x = min(g.bbx[2] for g in glyphs)
    min_y = min(g.bbx[3] for g in glyphs)
    box_w = max(g.bbx[0] + g.bbx[2] for g in glyphs) - min_x
    box_h = max(g.bbx[1] + g.bbx[3] for g in glyphs) - min_y
    name = "-Misc-{}-{}-R-Normal--{}-{}-75-75-C-{}-ISO10646-1".format(
        family, weight, pixel, pixel * 10, width * 10)
    props_out = [
        ("FAMILY_NAME", '"{}"'.format(family)), ("WEIGHT_NAME", '"{}"'.format(weight)),
        ("SLANT", '"R"'), ("SETWIDTH_NAME", '"Normal"'), ("PIXEL_SIZE", pixel),
        ("POINT_SIZE", pixel * 10), ("RESOLUTION_X", 75), ("RESOLUTION_Y", 75),
        ("SPACING", '"C"'), ("AVERAGE_WIDTH", width * 10),
        ("CHARSET_REGISTRY", '"ISO10646"'), ("CHARSET_ENCODING", '"1"'),
        ("COPYRIGHT", '"{}"'.format(copyright_)), ("DEFAULT_CHAR", 32),
        ("FONT_ASCENT", ascent), ("FONT_DESCENT", descent),
    ]
    out = ["STARTFONT 2.1", "COMMENT " + comment, "FONT " + name,
           "SIZE {} 75 75".format(pixel),
           "FONTBOUNDINGBOX {} {} {} {}".format(box_w, box_h, min_x, min_y),
           "STARTPROPERTIES {}".format(len(props_out))]
    out += ["{} {}".format(k, v) for k, v in props_out]
    out += ["ENDPROPERTIES", "CHARS {}".format(len(glyphs))]
    for g in glyphs:
        swidth = round(g.dwidth * 72000 / (pixel * 75))
        out += ["STARTCHAR " + g.name, "ENCODING {}".format(g.code),
                "SWIDTH {} 0".format(swidth), "DWIDTH {} 0".format(g.dwidth),
                "BBX {} {} {} {}".format(*g.bbx), "BITMAP"]
        out += [hex_row(r, g.bbx[0]) for r in g.rows]
        out.append("ENDCHAR")
    out.append("ENDFONT")
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def build(recipe):
    out_name, source, bold = recipe[0], recipe[1], recipe[2]
    props, glyphs = parse_bdf(read_pcf(os.path.join(MISC, source)))
    glyphs = sorted((g for g in glyphs if FIRST <= g.code <= LAST), key=lambda g: g.code)
    if len(glyphs) != LAST - FIRST + 1:
        sys.exit("{}: printable ASCII incomplete".format(source))
    if bold:
        for g in glyphs:
            embolden(g)
    write_bdf(os.path.join(ROOT, "fonts", out_name), glyphs, props, recipe)
    print("fonts/" + out_name)


UNIFONT_HEX = "/usr/share/unifont/unifont.hex"
UNIFONT_OUT = "unifont-signs.bdf"
UNIFONT_RANGES = [
    (0xA0, 0x24F),    # Latin-1 Supplement, Latin Extended-A and -B
    (0x370, 0x3FF),   # Greek
    (0x400, 0x4FF),   # Cyrillic
    (0x2000, 0x206F), # punctuation
    (0x20A0, 0x20CF), # currency signs
    (0x3000, 0x30FF), # CJK punctuation, hiragana, katakana
    (0xFF00, 0xFFEF), # full-width forms
]


def in_double_byte_set(code, encodings):
    for encoding in encodings:
        try:
            if len(chr(code).encode(encoding)) == 2:
                return True
        except UnicodeEncodeError:
            pass
    return False


def unifont_codes():
    codes = [c for lo, hi in UNIFONT_RANGES for c in range(lo, hi + 1)]
    codes += [c for c in range(0xAC00, 0xD7A4) if in_double_byte_set(c, ["euc_kr"])]
    codes += [c for c in range(0x4E00, 0xA000) if in_double_byte_set(c, ["gb2312", "euc_jp"])]
    return sorted(set(codes))


# A glyph of unifont.hex: 16 rows of 8 or 16 pixels, cropped to its inked rows.
def unifont_glyph(code, digits):
    width = len(digits) // 4
    step = width // 4
    rows = [int(digits[i:i + step], 16) for i in range(0, len(digits), step)]
    inked = [i for i, r in enumerate(rows) if r]
    top, bottom = (inked[0], inked[-1] + 1) if inked else (0, 0)
    bbx = [width if inked else 0, bottom - top, 0, 14 - bottom]
    return Glyph("u{:04X}".format(code), code, width, bbx, rows[top:bottom])


def build_unifont():
    with open(UNIFONT_HEX, encoding="ascii") as f:
        table = dict(line.strip().split(":") for line in f if ":" in line)
    glyphs = [unifont_glyph(c, table["{:04X}".format(c)]) for c in unifont_codes()
              if "{:04X}".format(c) in table]
    props = {"FONT_ASCENT": "14", "FONT_DESCENT": "2"}
    recipe = (UNIFONT_OUT, None, False, "Unifont", "Medium",
              "Copyright (C) 1998-2019 Roman Czyborra, Paul Hardy, Qianqian Fang, Jungshik Shin, "
              "Andrew Miller, David Corbett, Johnnie Weaver, Luis Alejandro Gonzalez Miranda",
              "GNU Unifont from Debian unifont (unifont.hex), the scripts names are written in.")
    write_bdf(os.path.join(ROOT, "fonts", UNIFONT_OUT), glyphs, props, recipe)
    print("fonts/" + UNIFONT_OUT)


def main():
    for recipe in FONTS:
        build(recipe)
    build_unifont()


if __name__ == "__main__":
    main()
