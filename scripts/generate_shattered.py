#!/usr/bin/env python3
"""Writes the shattered effect templates: objects broken into pieces that scatter and expire.

Run from anywhere: `python3 scripts/generate_shattered.py` rewrites the templates in assets/resources/Effects/.
Each piece carries its own body, a random push when it appears (RandomForce) and a short life (Lifetime).
"""

import json
import math
from pathlib import Path

EFFECTS = Path(__file__).resolve().parent.parent / "assets" / "resources" / "Effects"

PIECE_MASS = 0.1
# Enough for a push of roughly 3 to 6 m/s on a piece of PIECE_MASS in one 1/60 s step.
PIECE_FORCE = 30.0
# Pieces leave one by one instead of all in the same frame.
LIFETIMES = [1.3, 1.6, 1.9, 1.45, 1.75]


def piece(name, position, size, material, index, mesh="box", rotation=None):
    obj = {"name": name, "position": [round(v, 3) for v in position]}
    if rotation:
        obj["rotation"] = rotation
    obj["components"] = [
        {"type": "MeshRenderer", "mesh": mesh, "size": [round(v, 3) for v in size], "material": material,
         "castShadow": True, "shadowRadius": round(0.6 * max(size[0], size[1]), 3)},
        {"type": "Collider", "shape": "box", "size": [round(v, 3) for v in size], "restitution": 0.3,
         "friction": 0.6},
        {"type": "Rigidbody", "mass": PIECE_MASS, "angularDrag": 0.2},
        {"type": "RandomForce", "force": PIECE_FORCE},
        {"type": "Lifetime", "lifetime": LIFETIMES[index % len(LIFETIMES)]},
    ]
    return obj


def broken_target():
    """The round bonus target, red and white rings facing +z, cut into a grid of tiles."""
    radius = 0.45
    step = 0.15
    gap = 0.012
    thickness = 0.06
    pieces = []
    count = int(radius / step) + 1
    for row in range(-count, count + 1):
        for column in range(-count, count + 1):
            x, y = column * step, row * step
            distance = math.hypot(x, y)
            if distance > radius:
                continue
            ring = int(distance / (radius / 3.0 + 1e-6))
            material = "Materials/Target red" if ring % 2 == 0 else "Materials/Target white"
            index = len(pieces)
            pieces.append(piece(f"Piece {index + 1}", (x, y, 0.0), (step - gap, step - gap, thickness), material,
                                index))
    return {"name": "Broken target", "components": [{"type": "Lifetime", "lifetime": max(LIFETIMES) + 0.1}],
            "children": pieces}


def broken_racket():
    """A racket snapped into handle, throat and rim pieces, lying in the x-y plane with its head up."""
    material = "Materials/Racket"
    strings = "Materials/Strings"
    parts = [
        ("Handle", (0.0, 0.11, 0.0), (0.035, 0.22, 0.035), material),
        ("Throat", (0.0, 0.27, 0.0), (0.09, 0.1, 0.025), material),
        ("Strings", (0.0, 0.49, 0.0), (0.2, 0.26, 0.01), strings),
    ]
    centre_y = 0.49
    radii = (0.13, 0.17)
    arcs = 6
    for i in range(arcs):
        angle = 2.0 * math.pi * (i + 0.5) / arcs
        x, y = radii[0] * math.cos(angle), centre_y + radii[1] * math.sin(angle)
        length = 2.0 * math.pi * sum(radii) / 2.0 / arcs
        # Each arc lies along the rim: turned about z to follow the ellipse's tangent.
        tangent = math.degrees(math.atan2(radii[1] * math.cos(angle), -radii[0] * math.sin(angle)))
        parts.append((f"Rim {i + 1}", (x, y, 0.0), (length, 0.025, 0.025), material, [0, 0, round(tangent, 2)]))
    pieces = []
    for index, part in enumerate(parts):
        name, position, size, mat = part[:4]
        rotation = part[4] if len(part) > 4 else None
        pieces.append(piece(name, position, size, mat, index, rotation=rotation))
    return {"name": "Broken racket", "components": [{"type": "Lifetime", "lifetime": max(LIFETIMES) + 0.1}],
            "children": pieces}


def main():
    for template in (broken_target(), broken_racket()):
        path = EFFECTS / f"{template['name']}.json"
        path.write_text(json.dumps(template, indent=2) + "\n")
        print(f"{path.name}: {len(template['children'])} pieces")


if __name__ == "__main__":
    main()
