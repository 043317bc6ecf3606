#!/usr/bin/env python3
"""Writes assets/levels.json from the level table below.

Each level is a row of tile codes in path order. The tiles are laid on an ellipse around the
dice island (wider in depth than across, to fill a portrait screen), at equal arc spacing, the
start tile nearest the camera; clue texts that only point the way are written from the tile's
distance to the key or the door, so moving a tile keeps its clues true.

    python3 assets/tools/make_levels.py > assets/levels.json
"""
import json
import math

CODES = {
    "S": ("START_TILE", {}),
    "K": ("KEY", {}),
    "D": ("EXITDOOR", {}),
    "C": ("CLUE", {}),
    "G": ("REWARD", {"reward": "GEMS"}),
    "E": ("REWARD", {"reward": "EXTRA_ENERGY_BAR"}),
    "F": ("REWARD", {"reward": "ENERGY_GETS_FULL"}),
    "N": ("REWARD", {"reward": "NO_ENERGY_CONSUME"}),
    "P": ("REWARD", {"reward": "LOCKPIN"}),
    "b2": ("PUNISHMENT", {"punishment": "MOVE_2_BACKWARDS"}),
    "b3": ("PUNISHMENT", {"punishment": "MOVE_3_BACKWARDS"}),
    "b4": ("PUNISHMENT", {"punishment": "MOVE_4_BACKWARDS"}),
    "H": ("PUNISHMENT", {"punishment": "ENERGY_GET_HALF"}),
    "L15": ("PUNISHMENT", {"punishment": "LOCK_15_SEC"}),
    "L60": ("PUNISHMENT", {"punishment": "LOCK_ONE_MINUTE"}),
    "T": ("PUNISHMENT", {"punishment": "MOVE_TO_START"}),
    "X": ("PUNISHMENT", {"punishment": "LOST_ALL_REWARD"}),
    "O": ("PUNISHMENT", {"punishment": "GAME_OVER"}),
    "R": ("PUNISHMENT", {"punishment": "GAME_RESTART"}),
}

# The ground under each kind of tile: it picks the dust that a penalty landing throws up.
GROUND = {
    "S": "GRASS", "K": "ROCK", "D": "ROCK", "C": "GRASS", "G": "WATER", "E": "GRASS",
    "F": "GRASS", "N": "WATER", "P": "ROCK", "b2": "MUD", "b3": "MUD", "b4": "WATER",
    "H": "LAVA", "L15": "WATER", "L60": "ROCK", "T": "ROCK", "X": "MUD", "O": "LAVA",
    "R": "LAVA",
}

LEVELS = [
    {
        "name": "Meadow",
        "hint": "Follow the clue tiles: each one counts the tiles to the key or the door.",
        "row": "S G C G C C G C E G C K G C G C G C G G C D",
        # The scripted rolls walk 5, 6, 4 and 6 tiles: clue, key, clue, door.
        "clues": {
            5: "The key is 6 tiles ahead. Tap the dice again!",
            15: "The exit door is 6 tiles ahead. You hold the key: go!",
        },
    },
    {
        "name": "Brook",
        "hint": "Brown mud tiles push you back, red lava halves your energy. Look where they would drop you.",
        "row": "S G C E C b2 G C X K G C b3 C G H C G b2 D",
        "clues": {
            13: "The exit door is 6 tiles ahead!",
        },
    },
    {
        "name": "Hillside",
        "hint": "The glowing marker shows the key. Buy a second hint for the door.",
        "row": "S C G C K G E C N G C D G b2 b3 C H G",
        "clues": {
            1: "Three tiles more and the key is yours.",
        },
    },
    {
        "name": "Canyon",
        "hint": "The mud just past the key slides you back onto it.",
        "row": "S C G E C G K C b2 b3 N C G C D G b2 b3 H C",
        "clues": {},
    },
    {
        "name": "Glacier",
        "hint": "Ice tiles freeze the dice. Grey rock holds you for a minute or sends you back to the start.",
        "row": "S C G E C H K C b2 L15 C N G T C D G b2 b3 H C L60",
        "clues": {},
    },
    {
        "name": "Volcano",
        "hint": "The two lava tiles before the start are the most dangerous of all.",
        "row": "S C H E G C L15 K C b2 C b4 N C T G L60 C D X b2 H R O",
        "clues": {},
    },
]

ARC_SPACING = 2.45  # along the path; neighbours end up about 2.4 apart in a straight line
DEPTH_RATIO = 1.3  # the ellipse's depth (z) over its width (x)


def ellipse_points(count):
    """`count` points at equal arc length on an ellipse whose perimeter is count x spacing."""
    def perimeter(a):
        steps = 4000
        total = 0.0
        prev = (0.0, a * DEPTH_RATIO)
        for i in range(1, steps + 1):
            t = 2 * math.pi * i / steps
            p = (a * math.sin(t), a * DEPTH_RATIO * math.cos(t))
            total += math.dist(prev, p)
            prev = p
        return total

    lo, hi = 1.0, 30.0
    target = count * ARC_SPACING
    for _ in range(60):
        mid = (lo + hi) / 2
        if perimeter(mid) < target:
            lo = mid
        else:
            hi = mid
    a = (lo + hi) / 2
    # Walk the perimeter and drop a point every ARC_SPACING, starting nearest the camera (+z)
    # and going round toward +x.
    steps = 20000
    points = [(0.0, a * DEPTH_RATIO)]
    walked = 0.0
    next_at = ARC_SPACING
    prev = points[0]
    for i in range(1, steps + 1):
        t = 2 * math.pi * i / steps
        p = (a * math.sin(t), a * DEPTH_RATIO * math.cos(t))
        walked += math.dist(prev, p)
        prev = p
        if walked >= next_at and len(points) < count:
            points.append(p)
            next_at += ARC_SPACING
    return points


def pointer_text(index, codes):
    n = len(codes)
    key = codes.index("K")
    door = codes.index("D")
    to_key = (key - index) % n
    to_door = (door - index) % n

    def tiles(k):
        return "the very next tile" if k == 1 else f"{k} tiles ahead"

    if to_key < to_door:
        return f"The key is {tiles(to_key)}."
    return f"The exit door is {tiles(to_door)}."


def level_json(level):
    codes = level["row"].split()
    points = ellipse_points(len(codes))
    tiles = []
    for i, code in enumerate(codes):
        kind, extra = CODES[code]
        tile = {"kind": kind}
        tile.update(extra)
        tile["texture"] = GROUND[code]
        if kind == "CLUE":
            tile["clue"] = level["clues"].get(i, pointer_text(i, codes))
        x, z = points[i]
        tile["position"] = [round(x, 2), round(z, 2)]
        tiles.append(tile)
    return {"name": level["name"], "hint": level["hint"], "tiles": tiles}


def main():
    # One tile per line: the file stays easy to read and to diff.
    out = ['{', '  "levels": [']
    levels = [level_json(level) for level in LEVELS]
    for li, level in enumerate(levels):
        out.append("    {")
        out.append(f'      "name": {json.dumps(level["name"])},')
        out.append(f'      "hint": {json.dumps(level["hint"])},')
        out.append('      "tiles": [')
        for ti, tile in enumerate(level["tiles"]):
            comma = "," if ti + 1 < len(level["tiles"]) else ""
            out.append("        " + json.dumps(tile) + comma)
        out.append("      ]")
        out.append("    }" + ("," if li + 1 < len(levels) else ""))
    out.append("  ]")
    out.append("}")
    print("\n".join(out))


if __name__ == "__main__":
    main()
