"""A level as it is laid out: a bus spawn, a chain of route elements (checkpoints, stops, errands)
joined along the city's roads, coins on the way, and the objectives the autopilot follows."""
import heapq
import math

from geometry import *
from world import node, box, RoadGraph

MARKER = "#ffd166"
STOP_MARKER = "#06d6a0"
DROP_MARKER = "#ef476f"
CHILD_COLOURS = ["#f94144", "#f3722c", "#90be6d", "#577590", "#f9c74f", "#43aa8b"]
CHILD_SPEED = 2.5  # metres per second
DRIVE_SPEED = 8.0  # a careful player's average, metres per second
INTRO_BACK = 34.0  # metres the intro camera stands back from the first stop, along the road
INTRO_UP = 18.0  # and above it
# The mission's statement lies across the middle of the intro's screen: the stop is seen below it,
# this many degrees under the view's centre (the screen's lower quarter).
INTRO_BELOW = 23.0


class Roads:
    """Shortest paths on a road graph, the way the autopilot plans them."""

    def __init__(self, graph):
        self.g = graph
        self.adj = {i: [] for i in range(len(graph.nodes))}
        for a, b in graph.edges:
            d = self.dist(graph.nodes[a], graph.nodes[b])
            self.adj[a].append((b, d))
            self.adj[b].append((a, d))

    @staticmethod
    def dist(p, q):
        return math.hypot(p[0] - q[0], p[2] - q[2])

    def nearest_edge(self, p):
        best = None
        for a, b in self.g.edges:
            pa, pb = self.g.nodes[a], self.g.nodes[b]
            ax, az, bx, bz = pa[0], pa[2], pb[0], pb[2]
            vx, vz = bx - ax, bz - az
            L2 = vx * vx + vz * vz or 1e-9
            t = max(0.0, min(1.0, ((p[0] - ax) * vx + (p[2] - az) * vz) / L2))
            q = [ax + vx * t, 0, az + vz * t]
            d = self.dist(p, q)
            if best is None or d < best[0]:
                best = (d, a, b, q)
        return best

    def shortest(self, src):
        dist = {src: 0.0}
        prev = {}
        pq = [(0.0, src)]
        while pq:
            d, u = heapq.heappop(pq)
            if d > dist.get(u, 1e18):
                continue
            for v, w in self.adj[u]:
                nd = d + w
                if nd < dist.get(v, 1e18) - 1e-9:
                    dist[v] = nd
                    prev[v] = u
                    heapq.heappush(pq, (nd, v))
        return dist, prev

    def route(self, start, goal):
        """The polyline from start to goal along the roads, and its length."""
        _, sa, sb, sq = self.nearest_edge(start)
        _, ga, gb, gq = self.nearest_edge(goal)
        if {sa, sb} == {ga, gb}:
            pts = [start, sq, gq, goal]
            return pts, sum(self.dist(p, q) for p, q in zip(pts, pts[1:]))
        best = None
        for s in (sa, sb):
            dist, prev = self.shortest(s)
            for t in (ga, gb):
                if t not in dist:
                    continue
                total = self.dist(sq, self.g.nodes[s]) + dist[t] + self.dist(self.g.nodes[t], gq)
                if best is None or total < best[0]:
                    path = [t]
                    while path[-1] != s:
                        path.append(prev[path[-1]])
                    best = (total, list(reversed(path)))
        if best is None:
            raise ValueError(f"no road joins {start} to {goal}")
        pts = [start, sq] + [self.g.nodes[k] for k in best[1]] + [gq, goal]
        # Drop points that double back (joining an edge at its far end).
        clean = [pts[0]]
        for p in pts[1:]:
            if self.dist(p, clean[-1]) > 0.5:
                clean.append(p)
        return clean, sum(self.dist(p, q) for p, q in zip(clean, clean[1:]))


def turns(points):
    """Indices of the corners of a polyline where it turns by more than 30 degrees."""
    out = []
    for k in range(1, len(points) - 1):
        h1 = heading_between(points[k - 1], points[k])
        h2 = heading_between(points[k], points[k + 1])
        d = (h2 - h1 + 540) % 360 - 180
        if abs(d) > 30:
            out.append(k)
    return out


class Level:
    def __init__(self, mode, index, idea, roads, environment="city", name=None):
        self.mode, self.index, self.idea = mode, index, idea
        self.roads = roads
        self.environment = environment
        self.name = name or (f"CareerLevel{index}" if mode == "career" else f"ParkingLevel{index}")
        self.children = []
        self.route_nodes = []  # the chain, in order
        self.objectives = []
        self.record = {}
        self.templates = {}
        self.at = None  # where the bus is, as the route is laid out
        self.heading = 0.0
        self.cp = 0
        self.coins = 0
        self.drive_metres = 0.0
        self.stop_seconds = 0.0
        self.stops = 0
        self.intro = None  # (eye, target, below): the intro camera's view of the first stop

    # ----- start
    def spawn(self, pos, heading, intro=True):
        p = [pos[0], SPAWN_Y, pos[2]]
        self.children.append(node("Spawn", p, rot=(0, heading, 0)))
        self.record["BusSpawnPosition"] = "Spawn"
        if intro:
            eye = offset(p, heading, ahead=-16, side=9, up=5)
            self.children.append(node("IntroCamera", eye, rot=look_euler(eye, offset(p, heading, ahead=4))))
            self.record["SecCameraPosition"] = "IntroCamera"
            fin = offset(p, heading, ahead=30, side=-8, up=6)
            self.children.append(node("FinishCamera", fin, rot=look_euler(fin, p)))
            self.record["FinishCameraPosition"] = "FinishCamera"
        self.at = [pos[0], 0, pos[2]]
        self.heading = heading

    # ----- route
    def _path(self, name):
        return f"Route/{name}"

    def drive_to(self, target, checkpoints=True):
        """Follows the roads from where the bus is to `target`, putting a checkpoint after every
        turn. Returns the heading the bus arrives with."""
        pts, length = self.roads.route(self.at, target)
        self.drive_metres += length
        if checkpoints:
            for k in turns(pts):
                corner = pts[k]
                h = heading_between(corner, pts[k + 1])
                seg = Roads.dist(corner, pts[k + 1])
                if seg < 30:
                    continue
                self.checkpoint(offset(corner, h, ahead=min(22.0, seg / 2)), h)
        self.at = [target[0], 0, target[2]]
        self.heading = heading_between(pts[-2], pts[-1]) if len(pts) > 1 else self.heading
        return self.heading

    def _marker(self, colour, size=(6, 0.15, 3), y=-1.9):
        return node("cubeRenderer", (0, y, 0), shape=box(size, colour, unlit=True, shadows=False),
                    children=[node("Beacon", (0, 3.5, 0),
                                   shape=box((0.6, 7, 0.6), colour, unlit=True, shadows=False))])

    def frame_first_stop(self, eye, target, below=INTRO_BELOW):
        """The intro camera looks from `eye` towards `target`, which it sees `below` degrees under
        the middle of the view: the first place the level stops the bus (or the driver) with what
        waits there. Later stops leave it as it is."""
        if self.intro is None:
            self.intro = (eye, target, below)
            return True
        return False

    def frame_stop_from_road(self, pos, heading, look_side):
        """The first stop seen as the bus will come to it: from above the road's middle some way
        back, where no building stands between, looking at its marker and its kerb."""
        ground = [pos[0], 0, pos[2]]
        return self.frame_first_stop(offset(ground, heading, ahead=-INTRO_BACK, up=INTRO_UP),
                                     offset(ground, heading, ahead=-4, side=look_side, up=1))

    def _add_chain(self, n, objective=True, note=""):
        self.route_nodes.append(n)
        if objective:
            self.objectives.append({"drive": self._path(n["name"]), "note": note or n["name"]})

    def via(self, pos, heading, notification=None):
        """A checkpoint the route must pass, reached along the roads."""
        self.drive_to(pos, checkpoints=False)
        return self.checkpoint(pos, heading, notification)

    def checkpoint(self, pos, heading, notification=None):
        self.cp += 1
        name = f"Checkpoint{self.cp}"
        comp = {"cubeRenderer": f"Route/{name}/cubeRenderer"}
        if notification:
            comp["showNotification"] = True
            comp["notification"] = notification
        n = node(name, (pos[0], 2, pos[2]), rot=(0, heading, 0), tag="Checkpoints",
                 trigger={"box": [ROAD, 4, 4]}, components={"nextCheckpoint": comp},
                 children=[self._marker(MARKER, size=(ROAD - 4, 0.15, 1.2))])
        self._add_chain(n, note="checkpoint")
        return name

    def _stop_geometry(self, pos, heading):
        """A stop's trigger: across the lane, from just left of the middle to the kerb."""
        centre = offset([pos[0], 2, pos[2]], heading, side=4)
        return centre

    def _camera_child(self, pos, heading, door_along):
        door = offset([pos[0], 1.5, pos[2]], heading, ahead=door_along, side=BUS_HALF_WIDTH)
        eye = offset([pos[0], 4.5, pos[2]], heading, ahead=door_along + 9, side=HALF + 4)
        return node("CameraPose", eye, rot=look_euler(eye, door))

    def stop_trigger(self, name, tag, pos, heading, marker, extra=None):
        centre = self._stop_geometry(pos, heading)
        # The bus's front meets the trigger's near face 3 m before its centre.
        door_along = -3 - DOOR_BEHIND_FRONT[0]
        cam = self._camera_child(pos, heading, door_along)
        return node(name, centre, rot=(0, heading, 0), tag=tag, trigger={"box": [12, 4, 6]},
                    components=extra or {},
                    children=[self._local_pose(cam, centre, heading),
                              self._marker(marker, size=(10, 0.15, 6))])

    @staticmethod
    def _local_pose(world_node, centre, heading):
        """Re-expresses a world pose as the local pose under an object at centre, turned by heading."""
        dx, dz = world_node["pos"][0] - centre[0], world_node["pos"][2] - centre[2]
        h = math.radians(heading)
        # inverse rotation about y
        lx = dx * math.cos(h) - dz * math.sin(h)
        lz = dx * math.sin(h) + dz * math.cos(h)
        out = dict(world_node)
        out["pos"] = vec(lx, world_node["pos"][1] - centre[1], lz)
        rot = list(world_node["rot"])
        rot[1] = r(rot[1] - heading)
        out["rot"] = rot
        return out

    def pick(self, pos, children=3, note="pick stop"):
        """A pick stop: the trigger in the lane, the children waiting on the kerb with one
        boarding path per bus, the stop view's camera as the trigger's first child."""
        heading = self.drive_to(pos)
        first = self.frame_stop_from_road(pos, heading, look_side=7)
        self.stops += 1
        sname = f"Stop{self.stops}"
        group = f"{sname}/stundents"
        trig = self.stop_trigger("Trigger", "pickpoint", pos, heading, STOP_MARKER,
                                 extra={"nextPickPoint": {"stundents": group,
                                                          "cubeRenderer": f"{sname}/Trigger/cubeRenderer"}})
        paths = []
        longest = 0.0
        for bus in range(FLEET):
            along = -3 - DOOR_BEHIND_FRONT[bus]
            pts = [offset(pos, heading, ahead=along, side=HALF - 0.3),
                   offset(pos, heading, ahead=along, side=6),
                   offset(pos, heading, ahead=along, side=BUS_HALF_WIDTH + 1.0),
                   offset(pos, heading, ahead=along, side=BUS_HALF_WIDTH - 0.2)]
            paths.append(node(f"Bus{bus}", children=[
                node(f"Point{k}", [p[0], 0, p[2]]) for k, p in enumerate(pts)]))
        kids = []
        for k in range(children):
            spot = offset(pos, heading, ahead=-3 - DOOR_BEHIND_FRONT[0] - 1.5 - k * 1.3, side=HALF + 2.0)
            d = Roads.dist(spot, offset(pos, heading, ahead=-5, side=1))
            longest = max(longest, d)
            kids.append(node(f"Child{k}", [spot[0], 0, spot[2]], rot=(0, heading - 90, 0), tag="pickChild",
                             shape={"model": "child", "box": [0.5, 1.3, 0.4],
                                    "color": CHILD_COLOURS[(self.stops * 3 + k) % len(CHILD_COLOURS)]},
                             components={"passengerMove": {
                                 "waypointContainer": [f"{sname}/Paths/Bus{b}" for b in range(FLEET)],
                                 "speed": CHILD_SPEED,
                                 "lastone": k == children - 1,
                                 "gameManager": "/GameManager"}}))
        trig["_first_stop"] = first
        stop = node(sname, children=[trig, node("stundents", active=False, children=kids),
                                     node("Paths", children=paths)])
        self.children.append(stop)
        self.route_nodes.append(trig)
        trig["_path"] = f"{sname}/Trigger"
        self.objectives.append({"drive": f"{sname}/Trigger", "note": note})
        self.objectives.append({"press": "OpenDoorPanel", "note": "open the door for the children"})
        wait = round(longest / CHILD_SPEED + 2.5, 1)
        self.objectives.append({"wait": wait, "note": "the children walk in"})
        self.stop_seconds += wait + 4
        return sname

    def drop(self, pos, tag="dropPoint", note="drop stop", name=None, press=True):
        heading = self.drive_to(pos)
        first = self.frame_stop_from_road(pos, heading, look_side=5)
        self.stops += 1
        name = name or f"Stop{self.stops}"
        extra = {}
        trig = self.stop_trigger(name, tag, pos, heading, DROP_MARKER, extra=extra)
        trig["_first_stop"] = first
        trig["_chain_checkpoint"] = True  # gets nextCheckpoint when something follows
        self.children.append(node(f"{name}Site", children=[trig]))
        trig["_path"] = f"{name}Site/{name}"
        self.route_nodes.append(trig)
        self.objectives.append({"drive": trig["_path"], "note": note})
        if press:
            self.objectives.append({"press": "dropOpenDoor", "note": "open the door to let the children off"})
            self.objectives.append({"wait": 6, "note": "the children get off"})
        self.stop_seconds += 12
        return trig

    def spot(self, pos, tag, note, heading=None, size=(8, 4, 6), needs_next=False, extra=None,
             drive=True, marker=DROP_MARKER, name=None):
        """A trigger the bus drives into that is not a stop with passengers (parking spots, the
        fire station, the broken bus, the mechanic)."""
        arrival = self.drive_to(pos) if drive else self.heading
        heading = arrival if heading is None else heading
        first = self.frame_first_stop(
            offset([pos[0], 0, pos[2]], heading, ahead=-INTRO_BACK, up=INTRO_UP), [pos[0], 1, pos[2]])
        self.cp += 1
        name = name or f"{tag}{self.cp}"
        centre = [pos[0], 2, pos[2]]
        eye = offset(centre, heading, ahead=14, side=-10, up=4)
        cam = node("CameraPose", eye, rot=look_euler(eye, centre))
        n = node(name, centre, rot=(0, heading, 0), tag=tag, trigger={"box": list(size)},
                 components=dict(extra or {}),
                 children=[self._local_pose(cam, centre, heading),
                           self._marker(marker, size=(size[0] - 1, 0.15, size[2] - 1))])
        n["_first_stop"] = first
        if needs_next:
            n["_chain_checkpoint"] = True
            n["_needs_next"] = True
        n["_path"] = f"Route/{name}"
        self.route_nodes.append(n)
        self.objectives.append({"drive": n["_path"], "note": note})
        return n

    def coins_along(self, a, b, count):
        """Coins on the middle of the road between two points (taken in passing)."""
        out = []
        for k in range(count):
            t = (k + 1) / (count + 1)
            p = [a[0] + (b[0] - a[0]) * t, 1.2, a[2] + (b[2] - a[2]) * t]
            self.coins += 1
            out.append(node(f"Coin{self.coins}", p, tag="coin",
                            shape={"model": "coin", "cylinder": [1.2, 0.2], "color": "#ffd700",
                                   "emission": "#5a4a00"},
                            trigger={"sphere": 1.6},
                            components={"AirBalloonMove": {"coinCollected": "CoinSparkle"}}))
        self.children.append(node(f"Coins{self.coins}", children=out))

    def extra(self, n):
        self.children.append(n)

    # ----- finishing
    def link(self):
        """Joins the chain: each element shows the next; only the first starts shown, and the
        level's first stop, which the intro shows the player."""
        for k, n in enumerate(self.route_nodes):
            nxt = self.route_nodes[k + 1] if k + 1 < len(self.route_nodes) else None
            nxt_path = (nxt.get("_path") or f"Route/{nxt['name']}") if nxt else None
            comps = n.setdefault("components", {})
            if n.get("tag") == "pickpoint":
                if nxt_path:
                    comps["nextPickPoint"]["nextPoint"] = nxt_path
            elif n.get("tag") == "brokeBus":
                comps.setdefault("nextPickPoint", {})["nextPoint"] = nxt_path or "Route/End"
            elif n.get("tag") == "Checkpoints":
                if nxt_path:
                    comps["nextCheckpoint"]["nextWaypoint"] = nxt_path
            elif n.get("_chain_checkpoint"):
                if nxt_path or n.get("_needs_next"):
                    comps["nextCheckpoint"] = {"nextWaypoint": nxt_path or "Route/End",
                                               "cubeRenderer": (n.get("_path") or f"Route/{n['name']}") + "/cubeRenderer"}
            # A parking course's finish stays hidden until its course is driven.
            if k > 0 and not (n.get("_first_stop") and self.mode == "career"):
                n["active"] = False
        for n in self.route_nodes:
            for key in ("_path", "_chain_checkpoint", "_needs_next", "_first_stop"):
                n.pop(key, None)

    def _place_intro_camera(self):
        # A parking mission starts at once: its intro pose is never on screen.
        if self.intro is None or self.mode != "career":
            return
        for n in self.children:
            if n["name"] == "IntroCamera":
                eye, target, below = self.intro
                n["pos"] = vec(*eye)
                rot = look_euler(eye, target)
                n["rot"] = vec(rot[0] - below, rot[1], 0)

    def to_json(self):
        self.link()
        self._place_intro_camera()
        # Elements placed under Route/ are those whose path says so.
        placed = {id(n) for n in self._placed_elsewhere()}
        route_children = [n for n in self.route_nodes if id(n) not in placed]
        end = node("End", active=False, pos=[self.at[0], 3, self.at[2]],
                   shape=box((3, 3, 3), "#ffd166", unlit=True))
        if getattr(self, "end_events", None):
            end["components"] = {"Animator": {"clips": [{"name": "end", "keys": [[0, 0, 0, 0], [1, 0, 0, 0]],
                                                         "events": self.end_events}], "play": "end"}}
        root = node(self.name, active=False,
                    children=[node("Route", children=route_children + [end])] + self.children)
        out = {self.mode: self.index if self.mode != "free" else True, "idea": self.idea,
               "environment": self.environment, "record": self.record,
               "objectives": self.objectives, "root": root}
        if self.templates:
            out["templates"] = self.templates
        return out

    def _placed_elsewhere(self):
        placed = []
        def visit(n):
            placed.append(n)
            for c in n.get("children", []):
                visit(c)
        for c in self.children:
            visit(c)
        return placed

    def estimate(self):
        return self.drive_metres / DRIVE_SPEED + self.stop_seconds
