#!/usr/bin/env python3
"""Prints the characters the game can show, for subsetting its fonts: printable ASCII (every
label, number and price) and any other character written in the given files (texts of the
scenes, the catalogue and the code)."""
import sys

chars = {chr(c) for c in range(0x20, 0x7F)}
for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        chars.update(c for c in f.read() if ord(c) > 0x7F)
sys.stdout.write("".join(sorted(chars)))
