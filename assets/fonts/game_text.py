#!/usr/bin/env python3
"""Writes every character the game's code could put on screen: each character other than ASCII
control codes found in the C++ sources under the given folders (texts, and comments too, which
costs a few glyphs but misses nothing), plus the printable ASCII range, sorted, as UTF-8.

  game_text.py OUT FOLDER...
"""
import os
import sys

SOURCE_SUFFIXES = (".cpp", ".h")


def characters(folders):
    found = {chr(code) for code in range(0x20, 0x7F)}
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    with open(os.path.join(root, name), encoding="utf-8") as source:
                        found.update(c for c in source.read() if ord(c) > 0x7F)
    return sorted(found)


def main(arguments):
    if len(arguments) < 2:
        sys.exit(__doc__)
    text = "".join(characters(arguments[1:]))
    os.makedirs(os.path.dirname(os.path.abspath(arguments[0])), exist_ok=True)
    with open(arguments[0], "w", encoding="utf-8") as out:
        out.write(text + "\n")


if __name__ == "__main__":
    main(sys.argv[1:])
