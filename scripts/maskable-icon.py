#!/usr/bin/python3
"""Writes the app's maskable icon as SVG: the game's icon shrunk into the safe zone (the middle
circle of 80 % of the width that every mask shape keeps) on a full-bleed tile of its colour.

usage: maskable-icon.py ICON.svg OUT.svg BACKGROUND
"""
import sys
import xml.etree.ElementTree as ET

SVG = "http://www.w3.org/2000/svg"
# Content scaled to 55 % stays inside the safe circle even at its square's corners
# (0.55 * sqrt(2) / 2 < 0.4).
SCALE = 0.55


def main():
    source, out, background = sys.argv[1:4]
    ET.register_namespace("", SVG)
    icon = ET.parse(source).getroot()
    x, y, w, h = (float(v) for v in icon.get("viewBox").split())
    root = ET.Element(f"{{{SVG}}}svg", {"width": "512", "height": "512",
                                        "viewBox": f"{x} {y} {w} {h}"})
    ET.SubElement(root, f"{{{SVG}}}rect", {"x": str(x), "y": str(y), "width": str(w),
                                           "height": str(h), "fill": background})
    group = ET.SubElement(root, f"{{{SVG}}}g", {
        "transform": f"translate({x + w * (1 - SCALE) / 2} {y + h * (1 - SCALE) / 2}) "
                     f"scale({SCALE})"})
    group.extend(list(icon))
    ET.ElementTree(root).write(out, encoding="utf-8", xml_declaration=True)


if __name__ == "__main__":
    main()
