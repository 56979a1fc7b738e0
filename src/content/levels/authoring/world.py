"""The city and the parking ground, laid out on the street grid of geometry.py."""
from geometry import *

# Colours of the town.
ASPHALT = "#3b3f45"
GRASS = "#5f8f4a"
PAVEMENT = "#a9a59c"
KERB = "#d8d4c8"
WATER = "#2f6f9f"
WALL = "#b9ad98"
POLE = "#5d6166"
HOUSE_COLOURS = ["#e8c9a0", "#d9a48f", "#c8d6e5", "#f1e3b5", "#b9d8b0", "#e3b6c6"]
TOWER_COLOURS = ["#9aa5b1", "#b7b0a4", "#8e9aa8", "#c2b8a3"]


def node(name, pos=None, tag=None, active=None, rot=None, shape=None, solid=None, trigger=None,
         components=None, children=None, scale=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if active is False:
        n["active"] = False
    if pos is not None:
        n["pos"] = vec(*pos)
    if rot is not None:
        n["rot"] = vec(*rot)
    if scale is not None:
        n["scale"] = vec(*scale)
    if shape:
        n["shape"] = shape
    if solid:
        n["solid"] = solid
    if trigger:
        n["trigger"] = trigger
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def box(size, color, **extra):
    s = {"box": vec(*size), "color": color}
    s.update(extra)
    return s


def solid_box(name, centre, size, color, tag=None, **extra):
    """A box that is both seen and solid (its collider the size of its look)."""
    return node(name, centre, tag=tag, shape=box(size, color, **extra), solid={"box": vec(*size)})


class RoadGraph:
    """The roads the autopilot plans on: junctions and the points where spurs leave a street."""

    def __init__(self):
        self.nodes = []
        self.edges = []

    def add(self, p):
        p = [r(p[0]), 0.0, r(p[2])]
        for i, q in enumerate(self.nodes):
            if abs(q[0] - p[0]) < 0.01 and abs(q[2] - p[2]) < 0.01:
                return i
        self.nodes.append(p)
        return len(self.nodes) - 1

    def join(self, a, b):
        if a != b and [a, b] not in self.edges and [b, a] not in self.edges:
            self.edges.append([a, b])

    def component(self):
        return {"RoadNetwork": {"nodes": self.nodes, "edges": self.edges}}


# Points where a spur road leaves a street: the street's edge is split there.
SPURS = {
    # name: (point on a street, end of the spur inside a block or across the river)
    "depot": ((50, 0, 100), (50, 0, 24)),
    "carwash": ((150, 0, 300), (150, 0, 352)),
    "mechanic": ((450, 0, 100), (450, 0, 62)),
    "firestation": ((350, 0, 100), (350, 0, 70)),
    "ferry_west": ((600, 0, 250), (636, 0, 250)),
}
EAST_BANK_X = 720.0
RIVER_WEST, RIVER_EAST = 640.0, 690.0
FERRY_Z = 250.0


def city_roads():
    g = RoadGraph()
    junction = {}
    for j in range(ROWS + 1):
        for i in range(COLUMNS + 1):
            junction[(i, j)] = g.add((street_x(i), 0, street_z(j)))
    # Split points on streets where spurs leave.
    splits = {}
    for name, (at, end) in SPURS.items():
        splits[name] = g.add(at)
    def street_points(a, b):
        """Nodes lying on the straight street from junction a to junction b, in order."""
        pa, pb = g.nodes[a], g.nodes[b]
        on = []
        for k, p in enumerate(g.nodes):
            if k in (a, b):
                continue
            if pa[0] == pb[0] == p[0] and min(pa[2], pb[2]) < p[2] < max(pa[2], pb[2]):
                on.append((abs(p[2] - pa[2]), k))
            if pa[2] == pb[2] == p[2] and min(pa[0], pb[0]) < p[0] < max(pa[0], pb[0]):
                on.append((abs(p[0] - pa[0]), k))
        return [k for _, k in sorted(on)]
    for j in range(ROWS + 1):
        for i in range(COLUMNS + 1):
            for (di, dj) in ((1, 0), (0, 1)):
                if (i + di, j + dj) not in junction:
                    continue
                a, b = junction[(i, j)], junction[(i + di, j + dj)]
                chain = [a] + street_points(a, b) + [b]
                for x, y in zip(chain, chain[1:]):
                    g.join(x, y)
    for name, (at, end) in SPURS.items():
        g.join(splits[name], g.add(end))
    # The east bank: Riverside Road and the ferry landing. It does not join the city: the only
    # way across is the ferry.
    south = g.add((EAST_BANK_X, 0, 60))
    landing = g.add((EAST_BANK_X, 0, FERRY_Z))
    north = g.add((EAST_BANK_X, 0, 440))
    g.join(south, landing)
    g.join(landing, north)
    g.join(landing, g.add((RIVER_EAST + 4, 0, FERRY_Z)))
    return g


# What stands on each block (i, j): homes, towers, or a named place built below.
PLACES = {
    (0, 0): "depot", (2, 2): "school", (1, 3): "carwash", (3, 2): "busshop",
    (4, 0): "mechanic", (3, 0): "firestation", (5, 4): "zoo", (5, 0): "dinopark",
}
HOMES = {(0, 1): "MapleHomes", (1, 1): "MapleHomes", (4, 3): "BirchHomes", (4, 4): "BirchHomes"}
PARK = {(2, 4)}
# Blocks crossed by the railway at z = 150 (the level crossing on avenue 5).
RAIL_Z = 150.0
RAIL_BLOCKS = {(4, 1), (5, 1)}


def block_origin(i, j):
    return street_x(i) + HALF, street_z(j) + HALF  # south-west corner of the block's kerb line


def houses(i, j, name, rows):
    """A block of homes: small houses around the block's edge, a mailbox at each front."""
    x0, z0 = block_origin(i, j)
    inner = PITCH - ROAD  # 80 m of block
    out = []
    k = 0
    for side in range(4):
        for n in range(3):
            t = 14 + n * 26
            if side == 0:   # south edge, fronts face south
                c, front = (x0 + t, 5, z0 + SIDEWALK + 6), (0, -1)
            elif side == 1:  # north edge
                c, front = (x0 + t, 5, z0 + inner - SIDEWALK - 6), (0, 1)
            elif side == 2:  # west edge
                c, front = (x0 + SIDEWALK + 6, 5, z0 + t), (-1, 0)
            else:           # east edge
                c, front = (x0 + inner - SIDEWALK - 6, 5, z0 + t), (1, 0)
            if (side >= 2) and n != 1:
                continue  # corners are taken by the south and north rows
            colour = HOUSE_COLOURS[(i * 7 + j * 3 + k) % len(HOUSE_COLOURS)]
            out.append(node(f"House{k}", c, tag="Building",
                            shape={"model": "house", "box": [10, 10, 10], "color": colour},
                            solid={"box": [10, 10, 10]}))
            mb = (c[0] + front[0] * 6.2 + front[1] * 3, 0.6, c[2] + front[1] * 6.2 + front[0] * 3)
            out.append(node(f"Mailbox{k}", mb, tag="mailbox",
                            shape=box((0.5, 1.2, 0.4), "#2d5fa8"), solid={"box": [0.5, 1.2, 0.4]}))
            k += 1
    rows.append(node(f"{name}_{i}_{j}", children=out))


def towers(i, j, rows):
    x0, z0 = block_origin(i, j)
    out = []
    for k, (dx, dz, h) in enumerate(((20, 20, 26), (60, 20, 18), (20, 60, 22), (60, 60, 30))):
        if (i, j) in RAIL_BLOCKS and abs((z0 + dz) - RAIL_Z) < 25:
            continue  # the railway runs through here
        colour = TOWER_COLOURS[(i + j + k) % len(TOWER_COLOURS)]
        out.append(node(f"Tower{k}", (x0 + dx, h / 2, z0 + dz), tag="Building",
                        shape={"model": "building", "box": [28, h, 28], "color": colour,
                               "texture": "windows", "texture_scale": [4, h / 4]},
                        solid={"box": [28, h, 28]}))
    rows.append(node(f"Block_{i}_{j}", children=out))


def street_lamps():
    """Lamp posts at the junctions' corners: poles the bus must not hit, lit at dusk."""
    posts = []
    k = 0
    for j in range(ROWS + 1):
        for i in range(COLUMNS + 1):
            if (i + j) % 2:
                continue
            p = (street_x(i) + HALF + 1.2, 3, street_z(j) + HALF + 1.2)
            # The post stands on the corner; its arm reaches over the junction, and the lamp at
            # its end shines down on the road.
            posts.append(node(f"Lamp{k}", p, tag="object",
                              shape=box((0.3, 6, 0.3), POLE), solid={"box": [0.3, 6, 0.3]},
                              children=[node("Arm", (-1.3, 2.9, -1.3), rot=(0, 45, 0),
                                             shape=box((0.14, 0.14, 3.8), POLE)),
                                        node("Bulb", (-2.6, 2.8, -2.6),
                                             shape=box((0.8, 0.25, 0.8), "#fff4c0",
                                                       emission="#ffe9a0")),
                                        node("Light", (-2.6, 2.6, -2.6), rot=(90, 0, 0),
                                             components={"Light": {"kind": "spot",
                                                                   "spot_angle": 140,
                                                                   "range": 17,
                                                                   "intensity": 1.6,
                                                                   "color": "#ffe2a8"}})]))
            k += 1
    return posts


# Junctions with traffic lights: the 4-way crossings the levels' routes and the traffic loops use
# most (around the school and Maple Homes, and on the way to Birch Homes and the zoo).
SIGNAL_JUNCTIONS = [(2, 2), (1, 1), (2, 1), (1, 2), (3, 3), (4, 3)]
# The amber is long enough for a bus too near the line to stop gently to be over it before red.
SIGNAL_GREEN, SIGNAL_AMBER, SIGNAL_ALL_RED = 9.0, 3.5, 1.0
SIGNAL_STOP_BACK = 13.0  # metres from a junction's centre to its stop lines
SIGNAL_HEAD_HEIGHT = 6.0  # the head hangs over the lane, clear of the tallest bus
SIGNAL_FAR_HEAD_HEIGHT = 3.4  # a far-side head on its pole, seen through a cab's windscreen
STOP_LINE_DEPTH = 0.5  # metres along the road; its far edge is the line a driver stops short of
HEAD = "#25282c"
LINE_PAINT = "#e9ecef"


def signal_head(name="Head"):
    """A lamp head facing the traffic it shows to: red over amber over green."""
    # Larger than a street's, so that a driver sees it from the chase camera a block away.
    lamps = [node(lamp, (0, y, 0.28), rot=(90, 0, 0),
                  shape={"cylinder": [0.56, 0.08], "color": colour, "unlit": True, "shadows": False})
             for lamp, y, colour in (("Red", 0.68, "#381010"), ("Amber", 0.0, "#382a0a"),
                                     ("Green", -0.68, "#0a2e14"))]
    return node(name, (0, 0, 0), shape=box((0.84, 2.1, 0.48), HEAD), children=lamps)


def traffic_lights():
    """At each lit junction, one pole per approach on the driver's right just short of the stop
    line, with an arm reaching over the lane and the head hanging from it, and a white stop line
    painted across the approach's half of the road. The head over the lane is above and behind a
    driver stopped at the line, so each pole also carries a far-side head for the traffic that
    crosses the junction towards it from its left: the pole stands at that traffic's far right
    corner. Neighbouring junctions run their cycles a quarter apart, so a street's lights do not
    all change together."""
    period = 2 * (SIGNAL_GREEN + SIGNAL_AMBER + SIGNAL_ALL_RED)
    junctions = []
    for n, (i, j) in enumerate(SIGNAL_JUNCTIONS):
        name = f"Lights_{i}_{j}"
        poles, lines, heads = [], [], []
        # The approaches by the way their traffic travels in: north, east, south, west.
        for label, heading in (("FromSouth", 0), ("FromWest", 90), ("FromNorth", 180),
                               ("FromEast", 270)):
            at = offset((0, 0, 0), heading, ahead=-(SIGNAL_STOP_BACK + 0.6), side=HALF + 1.4)
            reach = HALF + 1.4 - 6.0  # the arm ends over the lane's middle, 6 m from the road's
            arm = node("Arm", (reach / 2, SIGNAL_HEAD_HEIGHT - 3.7 + 1.1, 0),
                       shape=box((reach, 0.14, 0.14), POLE))
            head = signal_head()
            head["pos"] = vec(reach, SIGNAL_HEAD_HEIGHT - 3.7, 0)
            # Turned a quarter to face the traffic coming in at heading + 90 (the pole's right).
            far = signal_head("FarHead")
            far["pos"] = vec(0.12 + 0.24, SIGNAL_FAR_HEAD_HEIGHT - 3.7, 0)
            far["rot"] = vec(0, 90, 0)
            # The pole's own frame faces the oncoming traffic: its right is the road's middle.
            poles.append(node(label, (at[0], 3.7, at[2]), rot=(0, heading + 180, 0), tag="object",
                              shape=box((0.24, 7.4, 0.24), POLE), solid={"box": [0.24, 7.4, 0.24]},
                              children=[arm, head, far]))
            heads.append(f"TrafficLights/{name}/{label}/Head")
            heads.append(f"TrafficLights/{name}/{label}/FarHead")
            # From the road's middle line to the kerb, just short of where the lights stop it.
            line = offset((0, 0, 0), heading, ahead=-(SIGNAL_STOP_BACK + STOP_LINE_DEPTH / 2),
                          side=HALF / 2)
            lines.append(node(f"StopLine{label}", (line[0], 0.05, line[2]), rot=(0, heading, 0),
                              shape={"plane": [HALF, STOP_LINE_DEPTH], "color": LINE_PAINT,
                                     "shadows": False}))
        junctions.append(node(name, (street_x(i), 0, street_z(j)), children=poles + lines,
                              components={"TrafficSignal": {
                                  "heads": heads, "green": SIGNAL_GREEN, "amber": SIGNAL_AMBER,
                                  "all_red": SIGNAL_ALL_RED, "offset": (n % 4) * period / 4,
                                  "stop_back": SIGNAL_STOP_BACK, "half_road": HALF}}))
    return node("TrafficLights", children=junctions)


def school():
    """The school on block (2, 2): its building, the forecourt, fans on the roof, an arrow sign."""
    x0, z0 = block_origin(2, 2)
    fans = []
    for k in range(3):
        fans.append(node(f"Fan{k}", (x0 + 25 + k * 15, 15.6, z0 + 48),
                         shape=box((5, 0.3, 0.6), "#d0d0d0"),
                         components={"rotateFan": {"speed": 7}},
                         children=[node("Blade", (0, 0, 0), rot=(0, 90, 0),
                                        shape=box((5, 0.3, 0.6), "#d0d0d0"))]))
    return node("School", children=[
        node("SchoolBuilding", (x0 + 40, 7.5, z0 + 50), tag="Building",
             shape={"model": "building", "box": [56, 15, 30], "color": "#e9c46a",
                    "texture": "windows", "texture_scale": [8, 3]},
             solid={"box": [56, 15, 30]}),
        node("Forecourt", (x0 + 40, 0.02, z0 + 20), shape={"plane": [56, 24], "color": "#c9b89a"}),
        node("Fans", children=fans),
        node("ArrowSign", (x0 + 8, 4, z0 + 6), rot=(0, 0, 0),
             shape={"box": [6, 1.6, 0.2], "color": "#ffd23f", "texture": "arrows",
                    "unlit": True},
             components={"MoveArrowOffset": {"scrollSpeed": 0.5}},
             children=[node("Post", (0, -2.4, 0.2), tag="object",
                            shape=box((0.25, 3.2, 0.25), POLE), solid={"box": [0.25, 3.2, 0.25]})]),
        solid_box("SchoolWallWest", (x0 + 2, 1, z0 + 40), (0.6, 2, 60), WALL, tag="wall"),
        solid_box("SchoolWallEast", (x0 + 78, 1, z0 + 40), (0.6, 2, 60), WALL, tag="wall"),
    ])


def depot():
    """The bus depot on block (0, 0): a walled yard with its sliding gate facing row 1."""
    x0, z0 = block_origin(0, 0)
    gate_x = 50.0
    walls = [
        solid_box("DepotWallSouth", (x0 + 40, 1.5, z0 + 6), (70, 3, 0.6), WALL, tag="wall"),
        solid_box("DepotWallWest", (x0 + 5, 1.5, z0 + 40), (0.6, 3, 68), WALL, tag="wall"),
        solid_box("DepotWallEast", (x0 + 75, 1.5, z0 + 40), (0.6, 3, 68), WALL, tag="wall"),
        solid_box("DepotWallNorthA", ((x0 + 5 + gate_x - 8) / 2, 1.5, z0 + 74),
                  (gate_x - 8 - x0 - 5, 3, 0.6), WALL, tag="wall"),
        solid_box("DepotWallNorthB", ((gate_x + 8 + x0 + 75) / 2, 1.5, z0 + 74),
                  (x0 + 75 - gate_x - 8, 3, 0.6), WALL, tag="wall"),
    ]
    bays = []
    for k in range(4):
        bays.append(node(f"Bay{k}", (x0 + 14 + k * 8, 0.03, z0 + 30),
                         shape={"plane": [0.3, 18], "color": "#f4f4f4"}))
    gate = node("DepotGate", (gate_x, 1.5, z0 + 74), tag="wall",
                shape=box((16, 3, 0.4), "#c94f4f", texture="stripes"),
                solid={"box": [16, 3, 0.4]},
                components={"Animator": {"clips": [{"name": "open", "keys": [
                    [0, 0, 0, 0], [1.5, 15, 0, 0]]}], "play": "open", "enabled": False}})
    opener = node("DepotGateOpener", (gate_x, 2, z0 + 90), trigger={"box": [18, 4, 8]},
                  components={"moveslide": {"ThisAnimation": "/CityEnvironment/Places/Depot/DepotGate"}})
    opener_inside = node("DepotGateOpenerInside", (gate_x, 2, z0 + 58), trigger={"box": [16, 4, 8]},
                         components={"moveslide": {"ThisAnimation": "/CityEnvironment/Places/Depot/DepotGate"}})
    # Rolling into the bays opens the doors, ready for the morning.
    doors = node("BayDoorOpener", (x0 + 26, 2, z0 + 30), tag="opendoor", trigger={"box": [30, 4, 18]})
    return node("Depot", children=walls + bays + [gate, opener, opener_inside, doors,
        node("DepotOffice", (x0 + 62, 3, z0 + 20), tag="Building",
             shape={"model": "building", "box": [18, 6, 14], "color": "#8d99ae"},
             solid={"box": [18, 6, 14]})])


def carwash_building():
    """The car wash at the end of its spur into block (1, 3): a roofed bay the bus drives into."""
    x = 150.0
    z0 = street_z(3) + HALF
    return node("CarWashBuilding", children=[
        solid_box("WashWallWest", (x - 7, 3.5, z0 + 26), (0.8, 7, 24), "#5aa9e6", tag="wall"),
        solid_box("WashWallEast", (x + 7, 3.5, z0 + 26), (0.8, 7, 24), "#5aa9e6", tag="wall"),
        node("WashRoof", (x, 7.4, z0 + 26), shape=box((15, 0.8, 24), "#3d7ea6")),
        node("WashSign", (x, 9, z0 + 14), shape={"box": [10, 2, 0.3], "color": "#ffffff",
                                                  "texture": "stripes", "unlit": True}),
        solid_box("WashBack", (x, 3.5, z0 + 38.5), (14, 7, 0.8), "#5aa9e6", tag="wall"),
        node("BrushLeft", (x - 4.5, 2.5, z0 + 26), shape={"model": "brush", "cylinder": [1.4, 5],
                                                         "color": "#4ecdc4"}),
        node("BrushRight", (x + 4.5, 2.5, z0 + 26), shape={"model": "brush", "cylinder": [1.4, 5],
                                                          "color": "#4ecdc4"}),
    ])


def errand_building(name, centre, size, colour, model="building"):
    return node(name, centre, tag="Building",
                shape={"model": model, "box": list(size), "color": colour,
                       "texture": "windows", "texture_scale": [3, 2]},
                solid={"box": list(size)})


def places():
    x_shop, z_shop = block_origin(3, 2)
    x_mech, z_mech = block_origin(4, 0)
    x_fire, z_fire = block_origin(3, 0)
    x_zoo, z_zoo = block_origin(5, 4)
    x_dino, z_dino = block_origin(5, 0)
    zoo_animals = []
    for k, (dx, dz, c) in enumerate(((20, 30, "#c8a165"), (40, 45, "#7a7a7a"), (60, 30, "#e0b040"))):
        zoo_animals.append(node(f"Animal{k}", (x_zoo + dx, 1.5, z_zoo + dz),
                                shape={"model": "animal", "box": [3, 3, 5], "color": c}))
    dinos = []
    for k, (dx, dz) in enumerate(((25, 40), (55, 45))):
        dinos.append(node(f"Dino{k}", (x_dino + dx, 4, z_dino + dz),
                          shape={"model": "dino", "box": [4, 8, 12], "color": "#6a994e"}))
    return [
        school(),
        depot(),
        carwash_building(),
        node("BusShop", children=[
            errand_building("ShopBuilding", (x_shop + 40, 5, z_shop + 24), (40, 10, 20), "#f28482"),
            node("ShopWindow", (x_shop + 40, 3, z_shop + 13.8),
                 shape={"box": [30, 4, 0.2], "color": "#bde0fe", "unlit": True}),
            node("ShowroomBus", (x_shop + 40, 1.6, z_shop + 50), rot=(0, 90, 0),
                 shape={"model": "bus1", "box": [2.5, 3, 11], "color": "#ffb703"}),
        ]),
        node("Mechanic", children=[
            errand_building("MechanicGarage", (x_mech + 40, 4, z_mech + 22), (36, 8, 22), "#adb5bd"),
            solid_box("MechanicWallWest", (x_mech + 20, 1, z_mech + 52), (0.6, 2, 40), WALL, tag="wall"),
            solid_box("MechanicWallEast", (x_mech + 60, 1, z_mech + 52), (0.6, 2, 40), WALL, tag="wall"),
        ]),
        node("FireStation", children=[
            errand_building("FireStationBuilding", (x_fire + 40, 5, z_fire + 22), (40, 10, 22),
                            "#d62828", model="firestation"),
            node("FireDoor", (x_fire + 40, 3, z_fire + 33.2),
                 shape={"box": [10, 6, 0.2], "color": "#f8f9fa", "texture": "stripes"}),
        ]),
        node("Zoo", children=[
            solid_box("ZooFenceSouth", (x_zoo + 40, 1, z_zoo + 8), (72, 2, 0.4), "#7f5539", tag="wall"),
            node("ZooGateSign", (x_zoo + 40, 5, z_zoo + 7),
                 shape={"box": [14, 2, 0.3], "color": "#52b788", "unlit": True}),
        ] + zoo_animals),
        node("DinoPark", children=[
            solid_box("DinoFenceNorth", (x_dino + 40, 1, z_dino + 72), (72, 2, 0.4), "#7f5539", tag="wall"),
            node("DinoGateSign", (x_dino + 40, 5, z_dino + 73),
                 shape={"box": [14, 2, 0.3], "color": "#bc6c25", "unlit": True}),
        ] + dinos),
        park(),
    ]


def park():
    x0, z0 = block_origin(2, 4)
    trees = []
    for k in range(9):
        trees.append(node(f"ParkTree{k}", (x0 + 15 + (k % 3) * 25, 3, z0 + 15 + (k // 3) * 25),
                          tag="object", shape={"model": "tree", "cylinder": [0.6, 6], "color": "#6b4f2a"},
                          solid={"box": [0.8, 6, 0.8]}))
    # A low verge round the park: buses keep off the grass.
    verge = [
        solid_box("VergeSouth", (x0 + 40, 0.45, z0 + 2), (76, 0.9, 0.5), KERB, tag="restriction"),
        solid_box("VergeNorth", (x0 + 40, 0.45, z0 + 78), (76, 0.9, 0.5), KERB, tag="restriction"),
    ]
    return node("Park", children=[
        node("Lawn", (x0 + 40, 0.02, z0 + 40), shape={"plane": [80, 80], "color": GRASS})] +
        verge + [node("ParkTrees", children=trees)])


def river_and_ferry():
    mid = (RIVER_WEST + RIVER_EAST) / 2
    width = RIVER_EAST - RIVER_WEST
    rails = []
    # Barriers along both banks, open only at the ferry's landings.
    for side, x in (("West", RIVER_WEST - 1), ("East", RIVER_EAST + 1)):
        for part, (za, zb) in (("South", (-60, FERRY_Z - 8)), ("North", (FERRY_Z + 8, 560))):
            rails.append(solid_box(f"BankRail{side}{part}", (x, 0.6, (za + zb) / 2),
                                   (0.5, 1.2, zb - za), KERB, tag="restriction"))
    deck_len = 28.0
    travel = width - deck_len  # the deck moves from the east bank to the west bank
    ferry = node("Ferry", (RIVER_EAST - deck_len / 2, 0, FERRY_Z), children=[
        node("Deck", (0, -0.5, 0), shape=box((deck_len, 1, 12), "#8d6e63"),
             solid={"box": [deck_len, 1, 12]}),
        node("RailNorth", (0, 0.6, 6.2), shape=box((deck_len, 1.2, 0.3), "#f4f1de"),
             solid={"box": [deck_len, 1.2, 0.3]}),
        node("RailSouth", (0, 0.6, -6.2), shape=box((deck_len, 1.2, 0.3), "#f4f1de"),
             solid={"box": [deck_len, 1.2, 0.3]}),
        # The bus rides on the ferry once its front reaches the deck's far end.
        node("FerryRide", (-deck_len / 2 + 4, 2, 0), tag="kinematic",
             trigger={"box": [3, 4, 10]}, children=[node("Carrier", (0, -2, 0))]),
        node("FerryStart", (-deck_len / 2 + 4, 2, 0), trigger={"box": [3, 4, 10]},
             components={"moveslide": {"ThisAnimation": "/CityEnvironment/River/Ferry"}}),
    ], components={"Animator": {"clips": [{"name": "cross", "keys": [
        [0, 0, 0, 0], [1.0, 0, 0, 0], [7.5, -travel, 0, 0]]}], "play": "cross",
        "enabled": False}})
    return node("River", children=[
        node("RiverBed", (mid, -6.5, 250), shape=box((width, 1, 620), "#4a4e69"),
             solid={"box": [width, 1, 620]}),
        node("Water", (mid, -1.2, 250), shape={"plane": [width, 620], "color": WATER}),
        ferry,
    ] + rails)


def crossing():
    """The level crossing on avenue 5: a rail car runs across when the bus comes near."""
    x = street_x(5)
    car = node("CrossingCar", (x - 60, 1.6, RAIL_Z), tag="AI",
               shape={"model": "railcar", "box": [12, 3.2, 3], "color": "#e76f51"},
               solid={"box": [12, 3.2, 3]},
               components={"RigidBody": {"kinematic": True},
                           "Animator": {"clips": [{"name": "run", "keys": [
                               [0, 0, 0, 0], [9, 135, 0, 0]]}], "play": "run", "enabled": False}})
    def warn(name, z):
        return node(name, (x, 2, z), trigger={"box": [ROAD, 4, 4]},
                    components={"runingCar": {"ThisAnimation": "/CityEnvironment/Crossing/CrossingCar"}})
    return node("Crossing", children=[
        node("Rails", (x, 0.05, RAIL_Z), shape={"box": [220, 0.1, 3], "color": "#6c584c"}),
        car, warn("CrossingWarnSouth", RAIL_Z - 26), warn("CrossingWarnNorth", RAIL_Z + 26),
    ])


def tunnel():
    """A covered stretch of avenue 4 between rows 3 and 4, with a door that lifts as buses come."""
    x = street_x(4)
    za, zb = street_z(3) + 22, street_z(4) - 22
    mid, length = (za + zb) / 2, zb - za
    door = node("TunnelDoor", (x, 3, za), tag="wall", shape=box((ROAD, 6, 0.5), "#495057", texture="stripes"),
                solid={"box": [ROAD, 6, 0.5]},
                components={"Animator": {"clips": [{"name": "lift", "keys": [
                    [0, 0, 0, 0], [1.5, 0, 7, 0]]}], "play": "lift", "enabled": False}})
    lamps = node("TunnelLamps", children=[
        node(f"TunnelLamp{k}", (x, 6.5, za + 8 + k * 16), shape=box((2, 0.2, 0.6), "#fff3b0", emission="#fff3b0"))
        for k in range(3)])
    return node("Tunnel", children=[
        solid_box("TunnelWallWest", (x - HALF - 1, 4, mid), (2, 8, length), "#6c757d", tag="wall"),
        solid_box("TunnelWallEast", (x + HALF + 1, 4, mid), (2, 8, length), "#6c757d", tag="wall"),
        node("TunnelRoof", (x, 8.5, mid), shape=box((ROAD + 4, 1, length), "#6c757d")),
        door, lamps,
        node("TunnelEntry", (x, 2, za - 30), trigger={"box": [ROAD, 4, 6]},
             components={"offobjects": {"offtheseobjects": ["/CityEnvironment/Tunnel/TunnelLamps"],
                                        "dooranimtion": "/CityEnvironment/Tunnel/TunnelDoor"}}),
    ])


def ground_and_roads(graph):
    pieces = [
        node("GroundWest", ((RIVER_WEST - 80) / 2 - 0.0, -0.5, 250),
             shape=box((RIVER_WEST + 80, 1, 620), GRASS), solid={"box": [RIVER_WEST + 80, 1, 620]}),
        node("GroundEast", ((RIVER_EAST + 800) / 2, -0.5, 250),
             shape=box((800 - RIVER_EAST, 1, 620), GRASS), solid={"box": [800 - RIVER_EAST, 1, 620]}),
    ]
    # Asphalt strips drawn just above the grass (the ground itself is the solid surface).
    strips = []
    for j in range(ROWS + 1):
        strips.append(node(f"Row{j}", (300, 0.02, street_z(j)), shape={"plane": [600 + ROAD, ROAD], "color": ASPHALT}))
    for i in range(COLUMNS + 1):
        strips.append(node(f"Avenue{i}", (street_x(i), 0.03, 250), shape={"plane": [ROAD, 500 + ROAD], "color": ASPHALT}))
    for name, (at, end) in SPURS.items():
        cx, cz = (at[0] + end[0]) / 2, (at[2] + end[2]) / 2
        w = abs(end[0] - at[0]) + 8 if at[2] == end[2] else 10
        d = abs(end[2] - at[2]) + 8 if at[0] == end[0] else 10
        strips.append(node(f"Spur_{name}", (cx, 0.035, cz), shape={"plane": [w, d], "color": ASPHALT}))
    strips.append(node("RiversideRoad", (EAST_BANK_X, 0.02, 250), shape={"plane": [ROAD, 420], "color": ASPHALT}))
    strips.append(node("EastLanding", ((EAST_BANK_X + RIVER_EAST) / 2, 0.03, FERRY_Z),
                       shape={"plane": [EAST_BANK_X - RIVER_EAST, 12], "color": ASPHALT}))
    # Pavements: one slab per block (drawn), under the block's buildings.
    for j in range(ROWS):
        for i in range(COLUMNS):
            x0, z0 = block_origin(i, j)
            strips.append(node(f"Pavement_{i}_{j}", (x0 + 40, 0.01, z0 + 40),
                               shape={"plane": [80, 80], "color": PAVEMENT}))
    return node("Ground", children=pieces + [node("Roads", components=graph.component(), children=strips)])


def riverside_homes(rows):
    out = []
    for k in range(6):
        z = 90 + k * 55
        out.append(node(f"RiversideHouse{k}", (EAST_BANK_X + 24, 5, z), tag="Building",
                        shape={"model": "house", "box": [12, 10, 12], "color": HOUSE_COLOURS[k % 6]},
                        solid={"box": [12, 10, 12]}))
        out.append(node(f"RiversideMailbox{k}", (EAST_BANK_X + 15, 0.6, z - 4), tag="mailbox",
                        shape=box((0.5, 1.2, 0.4), "#2d5fa8"), solid={"box": [0.5, 1.2, 0.4]}))
    rows.append(node("RiversideHomes", children=out))


def scenery_trees():
    """Roadside trees: the first scenery a small device drops."""
    trees = []
    k = 0
    for j in range(ROWS):
        for i in range(COLUMNS + 1):
            if (i * 3 + j) % 4:
                continue
            p = (street_x(i) - HALF - 2, 3, street_z(j) + 50)
            trees.append(node(f"Tree{k}", p, shape={"model": "tree", "cylinder": [0.5, 6], "color": "#6b4f2a"}))
            k += 1
    return node("RoadsideTrees", children=trees)


def traffic():
    """Cars circling blocks in the lane beside the block, turning right at every corner, so they
    never cross the middle of the road where buses drive."""
    loops = [(1, 1), (4, 2), (2, 3), (0, 3), (5, 2), (1, 4)]
    lane = HALF - 4.0  # from the street's centre line
    children = []
    for n, (i, j) in enumerate(loops):
        xw, xe = street_x(i) + lane, street_x(i + 1) - lane
        zs, zn = street_z(j) + lane, street_z(j + 1) - lane
        corners = [(xw, zs), (xw, zn), (xe, zn), (xe, zs)]  # north, east, south, west: right turns
        names = [f"Loop{n}_W{k}" for k in range(4)]
        for k, (x, z) in enumerate(corners):
            children.append(node(names[k], (x, 0.7, z),
                                 components={"TrafficWaypoint": {"next": [names[(k + 1) % 4]],
                                                                 "speed_limit": 8}}))
        colour = ["#e63946", "#457b9d", "#2a9d8f", "#f4a261", "#8338ec", "#ffbe0b"][n]
        children.append(node(f"Car{n}", (corners[0][0], 0.8, (corners[0][1] + corners[1][1]) / 2), tag="AI",
                             shape={"model": "car", "box": [2, 1.5, 4.5], "color": colour},
                             solid={"box": [2, 1.5, 4.5]},
                             components={"RigidBody": {"kinematic": True},
                                         "TrafficCar": {"target": names[1], "cruise_speed": 8}}))
    return {"world": "WaypointsForRam", "root": node("WaypointsForRam", children=children)}


# The ground's outer edges (x west to east, z south to north): nothing lies beyond them.
EDGE_WEST, EDGE_EAST, EDGE_SOUTH, EDGE_NORTH = -80, 800, -60, 560


def city_edge():
    """Barriers along every outer edge of the ground, so no road end leads off the world."""
    h, t = 2.4, 1.0
    mid_x, mid_z = (EDGE_WEST + EDGE_EAST) / 2, (EDGE_SOUTH + EDGE_NORTH) / 2
    width, depth = EDGE_EAST - EDGE_WEST, EDGE_NORTH - EDGE_SOUTH
    return node("CityEdge", children=[
        solid_box("EdgeWest", (EDGE_WEST + t / 2, h / 2, mid_z), (t, h, depth), KERB, tag="restriction"),
        solid_box("EdgeEast", (EDGE_EAST - t / 2, h / 2, mid_z), (t, h, depth), KERB, tag="restriction"),
        solid_box("EdgeSouth", (mid_x, h / 2, EDGE_SOUTH + t / 2), (width, h, t), KERB, tag="restriction"),
        solid_box("EdgeNorth", (mid_x, h / 2, EDGE_NORTH - t / 2), (width, h, t), KERB, tag="restriction"),
    ])


def city():
    graph = city_roads()
    rows = []
    for j in range(ROWS):
        for i in range(COLUMNS):
            if (i, j) in PLACES or (i, j) in PARK:
                continue
            if (i, j) in HOMES:
                houses(i, j, HOMES[(i, j)], rows)
            else:
                towers(i, j, rows)
    riverside_homes(rows)
    trees = scenery_trees()
    root = node("CityEnvironment", children=[
        ground_and_roads(graph),
        city_edge(),
        node("Blocks", children=rows),
        node("Places", children=places()),
        river_and_ferry(),
        crossing(),
        tunnel(),
        trees,
        node("StreetLights", children=street_lamps()),
        traffic_lights(),
        node("LowMemory", components={"triggersOptimized": {"offobjects": [
            "/CityEnvironment/RoadsideTrees", "/CityEnvironment/Places/Park/ParkTrees"]}}),
        node("FarView", components={"SecondaryCamera": {"camera": "/MainCamera"}}),
    ])
    # The named places keep their own names at the top of Places; the river and others sit at
    # the root, where the levels name them.
    return {"world": "CityEnvironment",
            "idea": "The town: a 6 x 5 grid of blocks 100 m apart, roads of two lanes each way, "
                    "homes, towers, the school, the depot, the car wash, the bus shop, the mechanic, "
                    "the fire station, the zoo, the dino park, a river with a ferry to Riverside, "
                    "a level crossing and a tunnel.",
            "root": root}


# The parking ground lies south of the city, beyond row 0, behind its own wall.
PARK_X0, PARK_Z0 = 0.0, -400.0  # south-west corner
PARK_W, PARK_D = 240.0, 200.0


def parking_ground():
    x0, z0 = PARK_X0, PARK_Z0
    walls = [
        solid_box("WallSouth", (x0 + PARK_W / 2, 1.5, z0), (PARK_W, 3, 0.8), WALL, tag="wall"),
        solid_box("WallNorth", (x0 + PARK_W / 2, 1.5, z0 + PARK_D), (PARK_W, 3, 0.8), WALL, tag="wall"),
        solid_box("WallWest", (x0, 1.5, z0 + PARK_D / 2), (0.8, 3, PARK_D), WALL, tag="wall"),
        solid_box("WallEast", (x0 + PARK_W, 1.5, z0 + PARK_D / 2), (0.8, 3, PARK_D), WALL, tag="wall"),
    ]
    lines = []
    for k in range(12):
        lines.append(node(f"Lane{k}", (x0 + 20 + k * 18, 0.03, z0 + PARK_D / 2),
                          shape={"plane": [0.3, PARK_D - 20], "color": "#f1faee"}))
    return {"world": "ParkingEnvironment",
            "idea": "The walled parking ground: 240 x 200 m of tarmac with painted lanes; each "
                    "parking level brings its own cones, bays and parked buses.",
            "root": node("ParkingEnvironment", children=[
                node("Ground", (x0 + PARK_W / 2, -0.5, z0 + PARK_D / 2),
                     shape=box((PARK_W + 40, 1, PARK_D + 40), "#4a4e55"),
                     solid={"box": [PARK_W + 40, 1, PARK_D + 40]}),
                node("Walls", children=walls),
                node("Markings", children=lines),
                # Close to the south wall: the buses start 15 m in from it, and the longest
                # reaches 6 m behind its start, so a mast here is clear of every start.
                node("Floodlights", children=[
                    node(f"Floodlight{k}", (x0 + 20 + k * 100, 5, z0 + 4), tag="object",
                         shape=box((0.4, 10, 0.4), POLE), solid={"box": [0.4, 10, 0.4]})
                    for k in range(3)]),
                node("FarView", components={"SecondaryCamera": {"camera": "/MainCamera"}}),
            ])}
