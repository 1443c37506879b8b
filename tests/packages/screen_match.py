#!/usr/bin/python3
"""screen_match.py REFERENCE.json BOX SCREEN.rgb

Prints the index of the first of the headless run's cut-outs of BOX (figure, cross or score,
from tests/web's reference_frames) that a 640 x 480 screenshot (raw RGB, 8 bits each, as
ImageMagick's `import -window root -depth 8 rgb:FILE` writes it) shows pixel for pixel, or -1
with the fewest pixels off when none does.
"""
import base64
import json
import sys


def main():
    reference = json.load(open(sys.argv[1]))
    box = reference[sys.argv[2]]
    screen = open(sys.argv[3], "rb").read()
    width = reference["width"]
    if len(screen) != width * reference["height"] * 3:
        sys.exit("screen_match.py: %s is not a 640 x 480 RGB screenshot" % sys.argv[3])
    shown = bytearray()
    for y in range(box["y"], box["y"] + box["h"]):
        for x in range(box["x"], box["x"] + box["w"]):
            at = (y * width + x) * 3
            shown += screen[at:at + 3] + b"\xff"
    fewest = None
    for index, crop in enumerate(box["crops"]):
        pixels = base64.b64decode(crop)
        off = sum(1 for i in range(0, len(pixels), 4) if pixels[i:i + 4] != shown[i:i + 4])
        if off == 0:
            print(index)
            return
        fewest = off if fewest is None else min(fewest, off)
    print("-1 (%d pixels off at best)" % fewest)


main()
