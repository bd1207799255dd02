#!/usr/bin/env python3
"""Writes the outfit data of the human figures: playable characters Player_<n> and opponents Outfit_<n>.

Run from anywhere: `python3 scripts/generate_outfits.py` rewrites assets/resources/Outfits/. The output is
deterministic for a seed, so regenerating without changes gives the same files.
"""

import argparse
import colorsys
import json
import random
from pathlib import Path

OUTPUT = Path(__file__).resolve().parent.parent / "assets" / "resources" / "Outfits"

OPPONENT_COUNT = 200
# Hat and hairstyle numbers index the accessory lists of the figure templates; a number beyond them shows none.
# Hats: 0 cap, 1 sun hat, 2 beanie. Hairstyles: 0 short, 1 long, 2 bob, 3 bun, 4 ponytail.
HAT_TYPES = 3
HAIR_TYPES = 5
NONE = -1

HAT_CHANCE = 0.35
GLASSES_CHANCE = 0.18
FEMALE_CHANCE = 0.45
BALD_CHANCE = 0.06
DYED_HAIR_CHANCE = 0.05
GOLDEN_RATIO = 0.6180339887

SKIN_TONES = [
    (0.98, 0.84, 0.72), (0.96, 0.78, 0.64), (0.91, 0.71, 0.56), (0.84, 0.62, 0.46),
    (0.72, 0.50, 0.35), (0.58, 0.39, 0.26), (0.45, 0.30, 0.20), (0.34, 0.23, 0.16),
]
HAIR_COLOURS = [
    (0.09, 0.07, 0.06), (0.20, 0.13, 0.09), (0.36, 0.23, 0.14), (0.52, 0.27, 0.13),
    (0.80, 0.64, 0.36), (0.92, 0.84, 0.62), (0.76, 0.38, 0.17), (0.60, 0.60, 0.62),
]
DYED_HAIR = [(0.93, 0.45, 0.65), (0.30, 0.55, 0.95), (0.25, 0.80, 0.75), (0.60, 0.40, 0.85)]
WHITE = (0.95, 0.95, 0.95)
CREAM = (0.93, 0.90, 0.82)
NEUTRAL_SHORTS = [WHITE, (0.14, 0.18, 0.32), (0.12, 0.12, 0.14), (0.45, 0.47, 0.50), (0.30, 0.24, 0.20)]
RACKET_COLOURS = [
    (0.20, 0.20, 0.25), (0.85, 0.20, 0.20), (0.95, 0.55, 0.10), (0.95, 0.85, 0.15),
    (0.55, 0.85, 0.20), (0.15, 0.45, 0.90), (0.55, 0.30, 0.80), (0.95, 0.95, 0.95),
]

# The playable characters, each designed by hand: shirt, shorts, shoes, racket, skin and hair colours.
# The first is the look the player template already wears, named by its own material files.
PLAYER_CHARACTERS = [
    {"skin": "Materials/Skin", "shirt": "Materials/Player shirt", "pants": "Materials/Player shorts",
     "shoes": "Materials/Shoes", "racket": "Materials/Racket", "hair": HAIR_COLOURS[2],
     "hairType": 0, "hatType": NONE, "glasses": False, "female": False},
    {"skin": SKIN_TONES[3], "shirt": (0.98, 0.80, 0.20), "pants": (0.12, 0.12, 0.14), "shoes": WHITE,
     "racket": (0.12, 0.12, 0.14), "hair": HAIR_COLOURS[0], "hairType": 3, "hatType": NONE,
     "glasses": False, "female": True, "hatMat": (0.98, 0.80, 0.20)},
    {"skin": SKIN_TONES[0], "shirt": (0.25, 0.70, 0.45), "pants": WHITE, "shoes": WHITE,
     "racket": (0.25, 0.70, 0.45), "hair": HAIR_COLOURS[6], "hairType": 1, "hatType": 0,
     "glasses": False, "female": False, "hatMat": WHITE},
    {"skin": SKIN_TONES[6], "shirt": (0.55, 0.35, 0.85), "pants": (0.20, 0.14, 0.35), "shoes": (0.95, 0.85, 0.15),
     "racket": (0.95, 0.85, 0.15), "hair": HAIR_COLOURS[0], "hairType": 4, "hatType": NONE,
     "glasses": False, "female": True},
    {"skin": SKIN_TONES[1], "shirt": WHITE, "pants": WHITE, "shoes": WHITE, "racket": (0.15, 0.45, 0.90),
     "hair": HAIR_COLOURS[4], "hairType": 0, "hatType": 2, "glasses": True, "female": False,
     "hatMat": (0.15, 0.45, 0.90)},
    {"skin": SKIN_TONES[4], "shirt": (0.95, 0.45, 0.55), "pants": (0.96, 0.92, 0.94), "shoes": (0.95, 0.45, 0.55),
     "racket": WHITE, "hair": HAIR_COLOURS[1], "hairType": 2, "hatType": 1, "glasses": False, "female": True,
     "hatMat": WHITE},
    {"skin": SKIN_TONES[5], "shirt": (0.10, 0.55, 0.60), "pants": (0.95, 0.55, 0.25), "shoes": WHITE,
     "racket": (0.95, 0.55, 0.25), "hair": HAIR_COLOURS[0], "hairType": 1, "hatType": NONE,
     "glasses": True, "female": False},
    {"skin": SKIN_TONES[2], "shirt": (0.95, 0.40, 0.15), "pants": (0.15, 0.18, 0.30), "shoes": (0.15, 0.18, 0.30),
     "racket": (0.95, 0.40, 0.15), "hair": HAIR_COLOURS[3], "hairType": 3, "hatType": 0, "glasses": False,
     "female": True, "hatMat": (0.15, 0.18, 0.30)},
    {"skin": SKIN_TONES[7], "shirt": (0.85, 0.15, 0.20), "pants": (0.12, 0.12, 0.14), "shoes": (0.12, 0.12, 0.14),
     "racket": (0.85, 0.15, 0.20), "hair": HAIR_COLOURS[0], "hairType": NONE, "hatType": 2, "glasses": False,
     "female": False, "hatMat": (0.85, 0.15, 0.20)},
    {"skin": SKIN_TONES[0], "shirt": (0.50, 0.78, 0.95), "pants": (0.95, 0.95, 0.95), "shoes": (0.50, 0.78, 0.95),
     "racket": (0.55, 0.30, 0.80), "hair": HAIR_COLOURS[5], "hairType": 2, "hatType": NONE, "glasses": True,
     "female": True},
    {"skin": SKIN_TONES[3], "shirt": (0.20, 0.22, 0.26), "pants": (0.20, 0.22, 0.26), "shoes": (0.55, 0.85, 0.20),
     "racket": (0.55, 0.85, 0.20), "hair": HAIR_COLOURS[1], "hairType": 0, "hatType": 1, "glasses": False,
     "female": False, "hatMat": (0.55, 0.85, 0.20)},
    {"skin": SKIN_TONES[1], "shirt": (0.98, 0.75, 0.80), "pants": (0.60, 0.40, 0.85), "shoes": WHITE,
     "racket": (0.98, 0.75, 0.80), "hair": DYED_HAIR[1], "hairType": 4, "hatType": NONE, "glasses": False,
     "female": True},
]


def hsv(h, s, v):
    return colorsys.hsv_to_rgb(h % 1.0, min(max(s, 0.0), 1.0), min(max(v, 0.0), 1.0))


def kit(rng, hue):
    """Shirt, shorts, shoes and an accent colour that go together, around one base hue."""
    shirt = hsv(hue, rng.uniform(0.40, 0.75), rng.uniform(0.62, 0.92))
    accent = hsv(hue + 0.5 + rng.uniform(-0.06, 0.06), rng.uniform(0.50, 0.80), rng.uniform(0.70, 0.92))
    scheme = rng.choices(["neutral", "complementary", "analogous", "monochrome", "whites"],
                         weights=[4, 2, 2, 2, 1])[0]
    if scheme == "neutral":
        shorts = rng.choice(NEUTRAL_SHORTS)
    elif scheme == "complementary":
        shorts = hsv(hue + 0.5, rng.uniform(0.35, 0.65), rng.uniform(0.30, 0.50))
    elif scheme == "analogous":
        shorts = hsv(hue + rng.choice([-1, 1]) * rng.uniform(0.06, 0.12), rng.uniform(0.50, 0.80),
                     rng.uniform(0.30, 0.55))
    elif scheme == "monochrome":
        shorts = hsv(hue, rng.uniform(0.55, 0.85), rng.uniform(0.22, 0.38))
    else:
        # Tennis whites, faintly tinted in the base hue so that no two are the same.
        shirt = hsv(hue, rng.uniform(0.06, 0.16), rng.uniform(0.92, 0.97))
        shorts = rng.choice([WHITE, CREAM, hsv(hue, rng.uniform(0.55, 0.85), rng.uniform(0.25, 0.40))])
    shoes = rng.choices([WHITE, accent, (0.12, 0.12, 0.14), shirt], weights=[5, 2, 1, 1])[0]
    return shirt, shorts, shoes, accent


def opponent(rng, number):
    hue = (number * GOLDEN_RATIO + rng.uniform(-0.04, 0.04)) % 1.0
    shirt, shorts, shoes, accent = kit(rng, hue)
    female = rng.random() < FEMALE_CHANCE
    if rng.random() < BALD_CHANCE and not female:
        hair_type = NONE
    else:
        hair_type = rng.randrange(HAIR_TYPES)
    hair = rng.choice(DYED_HAIR) if rng.random() < DYED_HAIR_CHANCE else rng.choice(HAIR_COLOURS)
    return {
        "hatType": rng.randrange(HAT_TYPES) if rng.random() < HAT_CHANCE else NONE,
        "glasses": rng.random() < GLASSES_CHANCE,
        "female": female,
        "hairType": hair_type,
        "skin": rng.choice(SKIN_TONES),
        "hatMat": rng.choice([shirt, accent, WHITE]),
        "shirt": shirt,
        "pants": shorts,
        "shoes": shoes,
        "racket": rng.choice([accent] + RACKET_COLOURS),
        "hair": hair,
    }


def first_opponent():
    """The first opponent wears the opponent template's own materials."""
    return {
        "hatType": NONE, "glasses": False, "female": False, "hairType": 0,
        "skin": "Materials/Skin", "hatMat": None, "shirt": "Materials/Opponent shirt",
        "pants": "Materials/Opponent shorts", "shoes": "Materials/Shoes", "racket": "Materials/Racket",
        "hair": HAIR_COLOURS[1],
    }


FIELD_ORDER = ["hatType", "glasses", "female", "hairType",
               "skin", "hatMat", "shirt", "pants", "shoes", "racket", "hair"]


def material(value):
    if value is None or isinstance(value, str):
        return value
    return [round(c, 3) for c in value] + [1]


def write(path, outfit):
    lines = []
    for key in FIELD_ORDER:
        value = outfit.get(key)
        if key in ("skin", "hatMat", "shirt", "pants", "shoes", "racket", "hair"):
            value = material(value)
        if value is None and key not in outfit:
            continue
        lines.append(f"  {json.dumps(key)}: {json.dumps(value)}")
    path.write_text("{\n" + ",\n".join(lines) + "\n}\n")


def player_outfit(character):
    outfit = {"hatMat": None}
    outfit.update(character)
    return outfit


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--seed", type=int, default=20240611)
    parser.add_argument("--opponents", type=int, default=OPPONENT_COUNT)
    parser.add_argument("--out", type=Path, default=OUTPUT)
    args = parser.parse_args()

    args.out.mkdir(parents=True, exist_ok=True)
    for stale in args.out.glob("*.json"):
        stale.unlink()
    for index, character in enumerate(PLAYER_CHARACTERS):
        write(args.out / f"Player_{index}.json", player_outfit(character))
    rng = random.Random(args.seed)
    write(args.out / "Outfit_0.json", first_opponent())
    for number in range(1, args.opponents):
        write(args.out / f"Outfit_{number}.json", opponent(rng, number))
    print(f"{len(PLAYER_CHARACTERS)} playable characters and {args.opponents} opponents in {args.out}")


if __name__ == "__main__":
    main()
