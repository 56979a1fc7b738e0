"""The 15 parking levels: 0 to 11 on the parking ground, 12 to 14 in the city."""
import math

from geometry import *
from world import node, box, RoadGraph, PARK_X0, PARK_Z0
from route import Level, Roads
from career import P

CONE = "#ff7f11"
LANE_HALF = 4.6  # cones stand this far either side of a course's middle line


def cone(name, p):
    return node(name, [p[0], 0.45, p[2]], tag="ParkingHurdle",
                shape={"model": "cone", "cone": [0.7, 0.9, 0.1], "color": CONE},
                solid={"box": [0.6, 0.9, 0.6]})


def parked_bus(name, p, heading, colour):
    return node(name, [p[0], 1.6, p[2]], rot=(0, heading, 0), tag="Player",
                shape={"model": "bus0", "box": [2.5, 3.0, 11], "color": colour},
                solid={"box": [2.5, 3.0, 11]})


class Course:
    """A course on the parking ground: its middle line as the autopilot's road, cones along it."""

    def __init__(self, points, skip_corners=8.0, half=LANE_HALF, cone_step=6.0):
        self.points = [P(p[0], p[2]) for p in points]
        self.half = half
        self.skip = skip_corners
        self.step = cone_step

    def graph(self):
        g = RoadGraph()
        ids = [g.add(p) for p in self.points]
        for a, b in zip(ids, ids[1:]):
            g.join(a, b)
        return g

    def cones(self, first=0):
        out = []
        k = first
        for a, b in zip(self.points, self.points[1:]):
            h = heading_between(a, b)
            length = math.hypot(b[0] - a[0], b[2] - a[2])
            t = self.skip
            while t < length - self.skip + 0.01:
                for side in (-self.half, self.half):
                    out.append(cone(f"Cone{k}", offset(a, h, ahead=t, side=side)))
                    k += 1
                t += self.step
        return out


def ground_level(index, idea, points, ending, limit, statement, extras=None, half=LANE_HALF,
                 skip=8.0):
    course = Course([(PARK_X0 + x, 0, PARK_Z0 + z) for x, z in points], skip_corners=skip, half=half)
    l = Level("parking", index, idea, Roads(course.graph()), environment="parking")
    start, second = course.points[0], course.points[1]
    l.spawn(start, heading_between(start, second))
    # Checkpoints after each bend, then the spot at the end of the line.
    pts = course.points
    for k in range(1, len(pts) - 1):
        h = heading_between(pts[k], pts[k + 1])
        l.via(offset(pts[k], h, ahead=min(6.0, math.hypot(pts[k + 1][0] - pts[k][0], pts[k + 1][2] - pts[k][2]) / 2)), h)
    end = pts[-1]
    h = heading_between(pts[-2], end)
    if ending is None:
        pass  # the caller places its own ending
    elif ending == "ParkingSpotOnly":
        l.spot(end, "ParkingSpotOnly", "park in the marked spot", heading=h, size=(4, 4, 5),
               needs_next=True, name="Spot")
    else:
        fin = l.spot(end, "FinishParking", "through the finish", heading=h, size=(6, 4, 4), name="Finish")
        fin["children"][0]["active"] = False
        fin["children"][0]["components"] = {"Camera": {"fov": 55}}
    l.extra(node("Course", components=course.graph().component(), children=course.cones()))
    for e in extras or []:
        l.extra(e)
    l.record.update({"maxTime": limit, "MissionStatement": statement})
    return l


def bay_walls(centre, heading, width, depth, first=0):
    """Cones round three sides of a bay whose open side faces back along `heading`."""
    out = []
    k = first
    for d in range(0, int(depth) + 1, 3):
        for side in (-width / 2 - 0.6, width / 2 + 0.6):
            out.append(cone(f"BayCone{k}", offset(centre, heading, ahead=-depth / 2 + d, side=side)))
            k += 1
    for w in range(-int(width // 2), int(width // 2) + 1, 2):
        out.append(cone(f"BayCone{k}", offset(centre, heading, ahead=depth / 2 + 1.2, side=w)))
        k += 1
    return out

BAY_DEPTH = 16.0
BAY_WIDTH = 5.0
STUB = 34.0


def reverse_bay_level(index, points, stub, statement):
    """A lane whose last corner turns into a stub; across the corner from the stub a bay opens
    back onto it. The spot at the bay's end counts a bus only with its rear towards the end
    (the "BayEnd" marker under the spot)."""
    corner = points[-1]
    stub_end = (corner[0] + stub[0] * STUB, corner[1] + stub[1] * STUB)
    j = P(PARK_X0 + corner[0], PARK_Z0 + corner[1])
    out = (-stub[0], -stub[1])  # from the corner into the bay
    h = heading_between(j, [j[0] + out[0], 0, j[2] + out[1]])
    centre = offset(j, h, ahead=LANE_HALF + 0.5 + BAY_DEPTH / 2)
    extras = [node("Bay", children=bay_walls(centre, h, BAY_WIDTH, BAY_DEPTH)),
              node("BayLines", [centre[0], 0.03, centre[2]], rot=(0, h, 0),
                   shape={"plane": [BAY_WIDTH, BAY_DEPTH], "color": "#f1faee"})]
    l = ground_level(index, f"Reverse into a bay: {statement.lower()}", points + [stub_end],
                     None, 150, statement, extras=extras)
    # The spot: the inner end of the bay, where the rear of a bus backed fully in stands.
    depth = 4.0
    spot_at = offset(centre, h, ahead=BAY_DEPTH / 2 - depth / 2 - 0.5)
    spot = l.spot(spot_at, "ParkingSpotOnly", "back into the bay", heading=h,
                  size=(4, 4, depth), needs_next=True, drive=False, name="Spot")
    spot["children"].append(node("BayEnd", (0, -2, depth / 2 + 0.5)))
    # Where a bus stands in the stub, lined up with the bay, before it backs in.
    to_corner = BAY_DEPTH / 2 - depth / 2 - 0.5 + BAY_DEPTH / 2 + 0.5 + LANE_HALF
    spot["children"].append(node("BayApproach", (0, -2, -(to_corner + 16.0))))
    return l


def levels(roads):
    L = []
    # 0-2: straight lines and one turn.
    L.append(ground_level(0, "A straight lane of cones to a spot at its end.",
                          [(30, 15), (30, 160)], "ParkingSpotOnly", 120,
                          "Drive down the lane of cones and stop in the marked spot."))
    L.append(ground_level(1, "A lane with one turn to the right, through the finish.",
                          [(30, 15), (30, 100), (150, 100)], "FinishParking", 120,
                          "Follow the lane round the corner and through the finish."))
    L.append(ground_level(2, "A lane with one turn to the left, to a spot.",
                          [(200, 15), (200, 110), (70, 110)], "ParkingSpotOnly", 120,
                          "Take the left turn between the cones and park in the spot."))
    # 3-5: slaloms.
    L.append(ground_level(3, "A gentle slalom: the lane swings left and right.",
                          [(60, 15), (60, 40), (68, 65), (60, 90), (68, 115), (68, 150)],
                          "FinishParking", 150, "Weave through the slalom without touching a cone.",
                          skip=5.0))
    L.append(ground_level(4, "A longer slalom with wider swings, to a spot.",
                          [(120, 15), (120, 35), (130, 60), (120, 85), (130, 110), (120, 135), (120, 170)],
                          "ParkingSpotOnly", 150, "A longer slalom: weave through and park at the end.",
                          skip=5.0))
    L.append(ground_level(5, "A slalom that ends in a turn and a spot.",
                          [(180, 15), (180, 35), (190, 60), (180, 85), (190, 110), (190, 140), (110, 140)],
                          "ParkingSpotOnly", 150, "Slalom, then turn left and park in the spot.", skip=5.0))
    # 6-8: reverse into a bay: the lane turns at its end into a short stub, and the bay opens onto
    # the corner from the far side; the bus drives into the stub, past the bay, and backs in.
    for i, (pts, stub, statement) in enumerate((
            ([(40, 15), (40, 120)], (1, 0),
             "Turn right at the end of the lane, then back the bus into the bay behind you."),
            ([(120, 15), (120, 90), (180, 90)], (0, 1),
             "Turn right, then left into the stub, then back the bus into the bay behind you."),
            ([(200, 15), (200, 70), (120, 70), (120, 140)], (1, 0),
             "Two turns, then right into the stub, then back the bus into the bay behind you."))):
        L.append(reverse_bay_level(6 + i, pts, stub, statement))
    # 9-11: tight bays between parked buses.
    colours = ["#8ecae6", "#219ebc", "#ffb703", "#fb8500", "#adb5bd", "#e5989b"]
    for i, (x, gap) in enumerate(((50, 4.8), (120, 4.6), (190, 4.5))):
        pts = [(x, 15), (x, 120), (x, 170)]
        end = P(PARK_X0 + x, PARK_Z0 + 170)
        buses = []
        for k, side in enumerate((-1, 1)):
            for row in range(3):
                buses.append(parked_bus(f"Parked{k}_{row}",
                                        [end[0] + side * (gap / 2 + 1.25 + row * (2.5 + gap)), 0, end[2]],
                                        0, colours[(k * 3 + row + i) % len(colours)]))
        L.append(ground_level(9 + i, "A tight bay between parked buses.", pts,
                              "ParkingSpotOnly" if i != 1 else "FinishParking", 180,
                              "Squeeze into the empty bay between the parked buses.",
                              extras=[node("ParkedBuses", children=buses)]))
    # 12-14: in the city.
    l = Level("parking", 12, "Kerbside at the school: up Avenue 2 to the spot by the school's wall.", roads)
    l.spawn(P(200, 120), 0)
    l.spot(P(204, 250), "ParkingSpotOnly", "park at the kerb", heading=0, size=(5, 4, 6), needs_next=True,
           name="KerbSpot")
    l.extra(node("KerbCones", children=[cone("ConeA", P(208, 240)), cone("ConeB", P(208, 262))]))
    l.record.update({"maxTime": 180, "MissionStatement": "Park at the kerb beside the school, between the cones."})
    L.append(l)
    l = Level("parking", 13, "The depot: along Row 1, in through the gate, to the finish in the yard.", roads)
    l.spawn(P(300, 100), 270)
    fin = l.spot(P(50, 40), "FinishParking", "into the depot", heading=180, size=(8, 4, 4), name="DepotFinish")
    fin["children"][0]["active"] = False
    fin["children"][0]["components"] = {"Camera": {"fov": 55}}
    l.record.update({"maxTime": 180, "MissionStatement": "Bring the bus home to the depot yard."})
    L.append(l)
    l = Level("parking", 14, "The school bay: down Avenue 3 into the bay, where the children get off.", roads)
    l.spawn(P(300, 420), 180)
    l.spot(P(300, 250), "ParkingSpot", "the school bay", heading=180, size=(12, 4, 6), name="SchoolBay")
    l.objectives.append({"press": "dropOpenDoor", "note": "let the children off"})
    l.objectives.append({"wait": 6, "note": "the children get off"})
    l.record.update({"maxTime": 180, "MissionStatement": "Park in the school bay and let the children off."})
    L.append(l)
    return L
