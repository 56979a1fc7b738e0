#!/usr/bin/env python3
"""Writes the game's level files (../data/*.json) from the layouts in this folder.

The JSON files are what the game reads and checks (format: ../README.md); this script is how
their positions were worked out on the city's street grid. Edit a layout here and run
  python3 src/content/levels/authoring/make_levels.py
then `zephyran --check-levels`.
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import world
import templates
import career
import parking
import free

DATA = os.path.join(HERE, "..", "data")


def write(rel, obj):
    path = os.path.join(DATA, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(obj, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    write("world/city.json", world.city())
    write("world/parking.json", world.parking_ground())
    write("world/traffic.json", world.traffic())
    write("world/templates.json", templates.templates())
    roads = career.city_roads()
    table = []
    for level in career.levels(roads):
        write(f"career/career_{level.index:02d}.json", level.to_json())
        table.append(("career", level.index, level.estimate(), level.record["maxTime"]))
    for level in parking.levels(roads):
        write(f"parking/parking_{level.index:02d}.json", level.to_json())
        table.append(("parking", level.index, level.estimate(), level.record["maxTime"]))
    write("free/free_mode.json", free.free_mode(roads))
    for mode, i, est, limit in table:
        print(f"{mode:8} {i:2}  about {est:5.0f} s of {limit:4.0f} s")


if __name__ == "__main__":
    main()
