#!/usr/bin/env python3
"""Takes the README's screens (docs/screens/*.png) in the window under a virtual display, as a player sees
them: from the first scene with the development backend, so the banner shows. Each screen starts from a
fresh data folder with the saved keys its moment needs and reaches it through input-file lines.

Run after a default build: `python3 scripts/readme_screens.py`.
"""
import os
import pathlib
import shutil
import sqlite3
import subprocess
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
EXE = ROOT / "build" / "default" / "app" / "kolibri"
OUT = ROOT / "docs" / "screens"

# A won semi-final's ladder: who stands in the bracket and how they are dressed.
SEMI_FINAL = {"Match": 6, "Tournament Match Number": 1, "Middle Layer Player Opponent": 3,
              "Middle Layer Top Character": 4, "Middle Layer Bottom Character": 7, "Middle Layer Winner": 1,
              "Opponent 1": 5, "Opponent 2": 17, "Opponent 3": 6, "Opponent 4": 120, "Opponent 5": 33,
              "Opponent 6": 61, "Opponent 7": 7}
ONE_POINT = ["--set", "@GameManager.GameManager.pointsToWin=1"]

# name, seconds, saved keys, input lines, options
SCREENS = [
    ("result-bracket", 11, SEMI_FINAL, "3.0 send @GameManager WinPoint\n", ONE_POINT),
    ("result-cup", 14, SEMI_FINAL, "3.0 send @GameManager WinPoint\n", ONE_POINT),
    ("result-loss", 6, {"Match": 3}, "3.0 send @GameManager LosePoint\n", ONE_POINT),
    # The bonus button, its rewarded ad closed by its close button, and the bonus round.
    ("bonus", 21.5, SEMI_FINAL,
     "3.0 send @GameManager WinPoint\n14.0 click Canvas/Bonus\n17.5 pointer down 0.9 0.1\n17.55 pointer up 0.9 0.1\n",
     ONE_POINT + ["--ads", "fill all,viewSeconds=2"]),
    ("shop", 6.7, {"Diamonds": 60},
     "3.0 click Canvas/Game panel/Character\n4.5 click Canvas/Next\n5.1 click Canvas/Next\n", ["--autoplay"]),
    ("match-crowd", 6, {"Tournament Match Number": 2, "Match": 12}, "", ["--autoplay"]),
]


def take(name, seconds, keys, lines, options, work):
    data = work / name
    data.mkdir()
    # A first short run creates the settings store and the deployment settings.
    subprocess.run(["xvfb-run", "-a", str(EXE), "--data", str(data), "--headless", "--frames", "2"],
                   check=True, capture_output=True)
    with sqlite3.connect(data / "settings.db") as db:
        db.executemany("insert or replace into settings values (?, ?)", keys.items())
    script = data / "input.txt"
    script.write_text(lines)
    subprocess.run(["xvfb-run", "-a", str(EXE), "--data", str(data), "--seed", "3", "--seconds", str(seconds),
                    "--input", str(script), "--screenshot", str(OUT / (name + ".png"))] + options,
                   check=True, capture_output=True)
    print("wrote", OUT / (name + ".png"))


if __name__ == "__main__":
    work = pathlib.Path(tempfile.mkdtemp(prefix="kolibri-screens-"))
    try:
        for screen in SCREENS:
            take(*screen, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
