"""Free mode's props: extra coins on the streets, the car wash open to all, five spawn points."""
from geometry import *
from world import node
from route import Level
import errands


def coin_objectives(count):
    """Each line of coins, from its first coin to its last: where the arrow leads a free driver."""
    out = []
    for k in range(count):
        group = f"Coins{6 * (k + 1)}"
        out.append({"drive": f"{group}/Coin{6 * k + 1}", "note": f"the coins of line {k + 1}"})
        out.append({"drive": f"{group}/Coin{6 * k + 6}", "note": f"along line {k + 1}"})
    return out


def free_mode(roads):
    l = Level("free", 0, "Free drive", roads, name="FreeModeProps")
    lines = [((20, 100), (580, 100)), ((300, 20), (300, 180)), ((100, 300), (100, 480)),
             ((420, 400), (580, 400)), ((500, 220), (500, 290))]
    for a, b in lines:
        l.coins_along([a[0], 0, a[1]], [b[0], 0, b[1]], 6)
    spawns = [((30, 0, 200), 90), ((300, 0, 30), 0), ((580, 0, 300), 270), ((200, 0, 480), 180),
              ((450, 0, 100), 270)]
    children = []
    for k, (p, h) in enumerate(spawns):
        children.append(node(f"Spawn{k}", [p[0], SPAWN_Y, p[2]], rot=(0, h, 0)))
    wash = errands.car_wash("FreeModeProps", finish=False)
    # A balloon tied to a car of the town's traffic.
    balloon = node("CarBalloon", components={"cubeposition": {"pos": "/WaypointsForRam/Car1"}},
                   children=[node("Balloon", (0, 7, 0), shape={"sphere": 2.2, "color": "#ff006e"}),
                             node("String", (0, 3.5, 0), shape={"box": [0.05, 5, 0.05], "color": "#ffffff"})])
    root = node("FreeModeProps", active=False,
                children=[node("Spawns", children=children), wash, balloon] + l.children)
    return {"free": True, "idea": "Free drive: the town with extra coins and the car wash open; "
                                  "five spawn points, of which the game draws from the first four.",
            "differentpos": [f"Spawns/Spawn{k}" for k in range(len(spawns))],
            "objectives": coin_objectives(len(lines)) +
                          [{"wait": 300, "note": "drive until the clock runs out"}],
            "root": root}
