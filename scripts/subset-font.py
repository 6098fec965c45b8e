#!/usr/bin/python3
"""Cuts the game's font down to the characters its texts can show, for the browser build.

Every character of the given text files (the game's texts, its proverb bank, the page, the
report) and all of printable ASCII are kept; everything else is dropped. The result is written
twice from the same subset: as TrueType (the module measures and draws with it) and as WOFF2
(the page draws with it), so that both lay text out with identical glyphs and advances.

The source font's licence (SIL OFL 1.1) reserves its family names for the original, so the
subset carries a family name of its own; the copyright notice and the licence records stay.

usage: subset-font.py --font IN.ttf --ttf OUT.ttf [--woff2 OUT.woff2] TEXT_FILE...
"""
import argparse
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Karubin UI"
STYLE = "Bold"
POSTSCRIPT = "KarubinUI-Bold"
DESCRIPTION = ("Subset of NanumSquare Bold (NAVER Corporation), cut down to the characters of "
               "the game 카루빈 and renamed as the SIL Open Font License 1.1 requires of "
               "modified versions.")
# The name records that name the font; the trademark record names the original only.
RENAMED = {1: FAMILY, 3: f"{POSTSCRIPT};subset", 4: f"{FAMILY} {STYLE}", 6: POSTSCRIPT,
           16: FAMILY, 17: STYLE}
DROPPED = {7}
RESERVED = ("nanum", "나눔")


def is_control(c):
    return ord(c) < 0x20 or 0x7F <= ord(c) < 0xA0


def wanted_characters(paths, cmap):
    # Controls too: the font maps them to an empty glyph, and a text measured with a line break
    # in it must come out as wide as with the whole font.
    chars = {chr(c) for c in range(0, 0x7F)}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            chars.update(f.read())
    return sorted(c for c in chars if ord(c) in cmap or not is_control(c))


def rename(font):
    name = font["name"]
    for record in list(name.names):
        if record.nameID in DROPPED:
            name.removeNames(nameID=record.nameID)
        elif record.nameID in RENAMED:
            record.string = RENAMED[record.nameID]
    name.setName(DESCRIPTION, 10, 3, 1, 0x409)
    for record in name.names:
        text = record.toUnicode().lower()
        if record.nameID not in (0, 10, 13, 14) and any(r in text for r in RESERVED):
            sys.exit(f"subset-font: name record {record.nameID} still says {text!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--font", required=True)
    parser.add_argument("--ttf", required=True)
    parser.add_argument("--woff2")
    parser.add_argument("texts", nargs="+")
    args = parser.parse_args()

    font = TTFont(args.font)
    cmap = font.getBestCmap()
    chars = wanted_characters(args.texts, cmap)
    missing = [c for c in chars if ord(c) not in cmap]
    if missing:
        listed = " ".join(f"U+{ord(c):04X}" for c in missing)
        sys.exit(f"subset-font: {args.font} has no glyph for {listed}")

    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    options.notdef_outline = True
    options.glyph_names = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    rename(font)
    font.save(args.ttf)

    if args.woff2:
        font.flavor = "woff2"
        font.save(args.woff2)
        # WOFF2 transforms the outline tables; what the page reads must be what the module reads.
        ttf, woff2 = TTFont(args.ttf), TTFont(args.woff2)
        for table in ("cmap", "hmtx", "kern", "hhea", "OS/2"):
            if ttf[table].compile(ttf) != woff2[table].compile(woff2):
                sys.exit(f"subset-font: the WOFF2 copy's {table} table differs")
        glyf_ttf, glyf_woff2 = ttf["glyf"], woff2["glyf"]
        for glyph in ttf.getGlyphOrder():
            if glyf_ttf[glyph].getCoordinates(glyf_ttf)[0] != \
                    glyf_woff2[glyph].getCoordinates(glyf_woff2)[0]:
                sys.exit(f"subset-font: the WOFF2 copy's outline of {glyph} differs")


if __name__ == "__main__":
    main()
