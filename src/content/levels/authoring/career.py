"""The 20 career levels."""
from geometry import *
from world import node, box, city_roads as world_roads, FERRY_Z, RIVER_WEST, EAST_BANK_X
from route import Level, Roads, DROP_MARKER, MARKER
import errands

FERRY_RIDE = "/CityEnvironment/River/Ferry/FerryRide"
CROSSING_NORTH = "/CityEnvironment/Crossing/CrossingWarnNorth"
WEST_LANDING = [RIVER_WEST - 6, 0, FERRY_Z]


def city_roads():
    return Roads(world_roads())


def P(x, z):
    return [float(x), 0.0, float(z)]


def record(level, limit, weather="simple", time="Morning", statement="", **flags):
    level.record.update({"maxTime": limit, "weather": weather, "timenow": time,
                         "MissionStatement": statement})
    level.record.update(flags)


def intro_skip(level):
    """A "Go" button on the mission statement that starts the mission at once; it goes when the
    mission starts by itself."""
    level.extra(errands.panel("IntroSkip", "Ready?", "GO",
                              [{"on": "/GameManager", "call": "GameManager.StartGame"},
                               {"deactivate": "IntroSkip"}], button_name="GoButton", active=True))
    level.extra(errands.animation("IntroSkipTimer", "intro", 10.0,
                                  [{"time": 10.0, "deactivate": "IntroSkip"}], enabled=True))


def frame_errand_on_foot(level, start, door):
    """The intro of an errand on foot: from behind the driver's start, the door to walk to."""
    h = heading_between(start, door)
    eye = offset([start[0], 0, start[2]], h, ahead=-20, up=12)
    target = [door[0], 1, door[2]]
    # Looking a little down, the driver near the bottom and the door under the mission's card.
    level.frame_first_stop(eye, target, below=look_euler(eye, target)[0] - 4)


def end_marker_calls(level, events):
    """What happens when the route's last element shows its End marker."""
    level.end_events = events


def ferry(level, note="ride the ferry across the river"):
    """Onto the ferry at the east landing; the ride; off at the west landing."""
    level.drive_to(P(RIVER_WEST + 40, FERRY_Z), checkpoints=True)
    level.checkpoint(P(EAST_BANK_X - 16, FERRY_Z), 270, notification="Drive onto the ferry")
    level.objectives.append({"drive": FERRY_RIDE, "note": note})
    level.objectives.append({"wait": 10, "note": "the ferry crosses"})
    level.stop_seconds += 12
    level.at = WEST_LANDING
    level.heading = 270


def crossing_wait(level):
    level.objectives.append({"drive": CROSSING_NORTH, "note": "stop before the level crossing"})
    level.objectives.append({"wait": 8, "note": "the rail car crosses"})
    level.stop_seconds += 10


def mines(level, a, b, count, side=7.0):
    h = heading_between(a, b)
    out = []
    for k in range(count):
        t = (k + 1) / (count + 1)
        p = [a[0] + (b[0] - a[0]) * t, 0, a[2] + (b[2] - a[2]) * t]
        q = offset(p, h, side=side if k % 2 == 0 else -side)
        out.append(node(f"Mine{k}", [q[0], 0.3, q[2]], tag="mine",
                        shape={"model": "mine", "cylinder": [1.0, 0.3], "color": "#343a40",
                               "emission": "#600000"},
                        trigger={"sphere": 0.9}))
    level.extra(node("Minefield", children=out))


def boarding_at_start(level, spawn, heading, children=3):
    """Children waiting beside the bus at its start, walking in when the door opens."""
    paths = []
    for bus in range(FLEET):
        length = 10.0 + bus  # every bus's length (seats bars 2 to 5)
        along = length / 2 - DOOR_BEHIND_FRONT[bus]
        pts = [offset(spawn, heading, ahead=along, side=7),
               offset(spawn, heading, ahead=along, side=4),
               offset(spawn, heading, ahead=along, side=BUS_HALF_WIDTH + 1.0),
               offset(spawn, heading, ahead=along, side=BUS_HALF_WIDTH - 0.2)]
        paths.append(node(f"Bus{bus}", children=[node(f"Point{k}", [p[0], 0, p[2]]) for k, p in enumerate(pts)]))
    kids = []
    for k in range(children):
        spot = offset(spawn, heading, ahead=2 - k * 1.4, side=9)
        kids.append(node(f"Child{k}", [spot[0], 0, spot[2]], rot=(0, heading - 90, 0), tag="pickChild",
                         shape={"model": "child", "box": [0.5, 1.3, 0.4], "color": ["#f94144", "#90be6d", "#577590"][k % 3]},
                         components={"passengerMove": {
                             "waypointContainer": [f"DepotBoarding/Paths/Bus{b}" for b in range(FLEET)],
                             "speed": 2.5, "lastone": k == children - 1, "gameManager": "/GameManager"}}))
    level.extra(node("DepotBoarding", children=[node("Children", children=kids), node("Paths", children=paths)]))
    # The intro shows the children beside the bus; the door view stays on it while they board.
    level.frame_first_stop(offset(spawn, heading, ahead=-12, side=4, up=6),
                           offset(spawn, heading, ahead=1, side=6, up=0.5))
    level.objectives.append({"press": "OpenDoorPanel", "note": "open the door: the children board at the depot"})
    level.objectives.append({"wait": 6, "note": "the children walk in"})
    level.stop_seconds += 8


SCHOOL_NORTHBOUND = P(200, 250)  # avenue 2 beside the school, heading north
SCHOOL_SOUTHBOUND = P(300, 250)  # avenue 3 beside the school, heading south
MAPLE = P(100, 150)
DEPOT_INSIDE = P(50, 30)


def students(level, count=3):
    """Pupils walking across the school yard to the door: a picture of a school morning."""
    x0, z0 = street_x(2) + HALF, street_z(2) + HALF
    kids = []
    for k in range(count):
        kids.append(node(f"Pupil{k}", (x0 + 14 + k * 3, 0, z0 + 6 + k), tag=None,
                         shape={"model": "child", "box": [0.5, 1.3, 0.4], "color": ["#ff9f1c", "#2ec4b6", "#e71d36"][k % 3]},
                         components={"studentWalk": {"endPOint": "SchoolYard/endPOint"}}))
    level.extra(node("SchoolYard", children=[node("endPOint", (x0 + 40, 0, z0 + 32))] + kids))


def levels(roads):
    L = []

    # 0: one pick stop, the school.
    l = Level("career", 0, "First school run: three children at Maple Homes, then the school.", roads)
    l.spawn(P(30, 0), 90)
    l.pick(MAPLE)
    l.drop(SCHOOL_NORTHBOUND, note="the school")
    students(l)
    record(l, 180, statement="Pick up the three children waiting at Maple Homes and take them to school.")
    L.append(l)

    # 1: two stops.
    l = Level("career", 1, "Two stops: Row 1 by the towers, Maple Homes, then the school.", roads)
    l.spawn(P(300, 30), 0)
    l.pick(P(250, 100))
    l.pick(P(100, 150))
    l.drop(SCHOOL_NORTHBOUND, note="the school")
    record(l, 240, statement="Two stops today: pick up the children at both, then drive to school.")
    L.append(l)

    # 2: rain, coins.
    l = Level("career", 2, "Rain: coins along Row 3, a pick stop, the school from the north.", roads)
    l.spawn(P(20, 300), 90)
    l.coins_along(P(30, 300), P(140, 300), 4)
    l.coins_along(P(160, 300), P(240, 300), 3)
    l.pick(P(250, 300))
    l.drop(SCHOOL_SOUTHBOUND, note="the school")
    students(l)
    record(l, 240, weather="rainy", statement="It is raining: drive gently, take the coins on the way, "
                                               "pick up the children and bring them to school.")
    L.append(l)

    # 3: boarding at the depot.
    l = Level("career", 3, "Board at the depot: the children get on in the yard, out through the gate, the school.", roads)
    l.spawn(DEPOT_INSIDE, 0)
    boarding_at_start(l, DEPOT_INSIDE, 0)
    l.at = P(50, 40)
    l.via(P(50, 70), 0, notification="The gate opens as you come")
    l.drop(SCHOOL_NORTHBOUND, note="the school")
    record(l, 200, time="Evening", opendoorPanle=True,
           statement="The children are waiting at the depot: open the door, let them in and take them to school.")
    L.append(l)

    # 4: the ferry.
    l = Level("career", 4, "The ferry: a pick stop in Riverside, the ferry across, the school.", roads)
    l.spawn(P(EAST_BANK_X, 80), 0)
    l.pick(P(EAST_BANK_X, 180))
    ferry(l)
    l.via(P(450, 300), 270)
    l.drop(SCHOOL_SOUTHBOUND, note="the school")
    record(l, 300, statement="Pick up the children in Riverside and take the ferry across the river to school.")
    L.append(l)

    # 5: wash day.
    l = Level("career", 5, "Wash day: a brush gate on Row 3, then the car wash; paid and washed, done.", roads)
    l.spawn(P(560, 300), 270)
    gate = l.spot(P(320, 300), "Hurdle", "through the brush gate", size=(ROAD, 5, 4), needs_next=True,
                  name="BrushGate")
    gate["children"].append(node("Brushes", (0, 0.5, 0), children=[
        node("BrushA", (-7, 0, 0), shape={"model": "brush", "cylinder": [1.2, 5], "color": "#ff70a6"}),
        node("BrushB", (7, 0, 0), shape={"model": "brush", "cylinder": [1.2, 5], "color": "#70d6ff"}),
        node("Beam", (0, 3.2, 0), shape=box((ROAD, 0.6, 0.8), "#adb5bd"))]))
    l.objectives.append({"wait": 5.5, "note": "the brushes scrub the bus"})
    l.stop_seconds += 6
    l.drive_to(P(150, 318))
    l.extra(errands.car_wash(l.name))
    l.route_nodes.append(node("WashMarker", (150, 0.1, 322), active=False,
                              shape=box((8, 0.15, 4), DROP_MARKER, unlit=True)))
    l.objectives.append({"drive": "CarWash/Entry", "note": "into the car wash"})
    l.objectives.append({"press": "buyButton", "note": "pay for the wash"})
    l.stop_seconds += 12
    record(l, 200, statement="Wash day! Drive through the brush gate, then into the car wash and pay for a full wash.")
    L.append(l)

    # 6: the bus shop, on foot.
    l = Level("career", 6, "New bus: on foot from the parked bus to the bus shop; buy the new bus.", roads)
    l.spawn(P(300, 230), 0, intro=True)
    l.extra(node("DriverStart", (312, 0, 212), rot=(0, 90, 0)))
    l.record["CharacterPos"] = "DriverStart"
    frame_errand_on_foot(l, (312, 0, 212), (350, 0, 219))
    l.extra(errands.shop(l.name))
    l.objectives.append({"walk": "BusShopErrand/Entry", "note": "walk into the bus shop"})
    l.objectives.append({"press": "buyButton", "note": "buy the new bus"})
    l.stop_seconds += 40
    l.route_nodes.append(node("ShopMarker", (350, 0.1, 219), shape=box((5, 0.15, 3), MARKER, unlit=True)))
    record(l, 150, statement="Leave the bus and walk to the bus shop: a new bus is waiting for you.", Driver=True)
    L.append(l)

    # 7: home time.
    l = Level("career", 7, "Home time: children at the school, home to Maple Homes.", roads)
    l.spawn(P(200, 120), 0)
    l.pick(SCHOOL_NORTHBOUND, note="the school, where the children wait")
    l.via(P(100, 280), 180)
    l.drop(P(100, 160), note="Maple Homes")
    record(l, 240, time="Evening", statement="School is out: take the children home to Maple Homes.")
    L.append(l)

    # 8: drop at the school, then the car wash.
    l = Level("career", 8, "After school: drop at the school (the mission goes on), back to the driving view, the car wash.", roads)
    l.spawn(P(420, 200), 270)
    l.drop(SCHOOL_NORTHBOUND, note="the school")
    l.extra(node("BackToDriving", (200, 2, 286), tag="camerachange", trigger={"box": [ROAD, 4, 4]}))
    l.drive_to(P(150, 318))
    l.extra(errands.car_wash(l.name))
    l.route_nodes.append(node("WashMarker", (150, 0.1, 322), active=False,
                              shape=box((8, 0.15, 4), DROP_MARKER, unlit=True)))
    l.objectives.append({"drive": "CarWash/Entry", "note": "into the car wash"})
    l.objectives.append({"press": "buyButton", "note": "pay for the wash"})
    l.stop_seconds += 12
    record(l, 300, time="Evening", statement="Drop the children at school, then get the bus washed for tomorrow.")
    L.append(l)

    # 9: the principal, on foot.
    l = Level("career", 9, "The principal: on foot across the school yard to collect the term's pay, then the reward.", roads)
    l.spawn(P(200, 225), 0)
    l.extra(node("DriverStart", (214, 0, 228), rot=(0, 90, 0)))
    l.record["CharacterPos"] = "DriverStart"
    frame_errand_on_foot(l, (214, 0, 228), (250, 0, 240))
    l.extra(errands.principal(l.name))
    l.objectives.append({"walk": "PrincipalErrand/Entry", "note": "walk to the principal's door"})
    l.objectives.append({"press": "enableBusPoint", "note": "take the pay"})
    l.objectives.append({"press": "unlockvehicle", "note": "take the reward"})
    l.objectives.append({"walk": "PrincipalErrand/Bus_Point", "note": "walk back to the bus"})
    l.stop_seconds += 45
    l.route_nodes.append(node("DoorMarker", (250, 0.1, 238), shape=box((5, 0.15, 3), MARKER, unlit=True)))
    record(l, 150, statement="Walk over to the principal's office and collect your pay.", Driver=True)
    L.append(l)

    # 10: the zoo.
    l = Level("career", 10, "Zoo trip: children at Row 4, dropped at the zoo gate.", roads)
    l.spawn(P(0, 320), 0)
    l.pick(P(350, 400))
    l.drop(P(500, 450), note="the zoo")
    record(l, 300, statement="Class trip! Pick up the children and take them to the zoo.", destination=True)
    L.append(l)

    # 11: the dino park.
    l = Level("career", 11, "Dino park: Maple Homes, then east along Row 1 to the dino park (the clock stops there).", roads)
    l.spawn(P(20, 200), 90)
    l.pick(P(100, 160))
    l.drop(P(550, 100), tag="DinoPark", note="the dino park")
    record(l, 300, statement="The dinosaurs are waiting: take the children to the dino park.")
    L.append(l)

    # 12: night run.
    l = Level("career", 12, "Night run: under the street lights, a stop on Row 2, the school from the north.", roads)
    l.spawn(P(600, 120), 0)
    l.pick(P(450, 200))
    l.via(P(400, 280), 0)
    l.drop(SCHOOL_SOUTHBOUND, note="the school")
    l.extra(errands.panel("NightTips", "Night driving: the lamps light the streets. Take it slowly.", "OK",
                          [{"on": "/GameManager", "call": "GameManager.time_Scale_one"},
                           {"deactivate": "NightTips"}], button_name="OkButton"))
    l.extra(errands.animation("TipsTimer", "tips", 12.0,
                              [{"time": 12.0, "activate": "NightTips"},
                               {"time": 12.0, "on": "/GameManager", "call": "GameManager.time_Scale_Zero"}],
                              enabled=True))
    l.objectives.insert(0, {"press": "time_Scale_one", "note": "read the night driving tips"})
    record(l, 240, time="night", statement="A late run in the dark: pick up the children and take them to school.")
    L.append(l)

    # 13: emergency.
    l = Level("career", 13, "Emergency: an earthquake, a fire on the bus, a dash to the fire station.", roads)
    l.spawn(P(300, 270), 180)
    l.extra(node("Quake", (300, 2, 232), tag="earthquake", trigger={"box": [ROAD, 4, 4]},
                 components={"ExtraEffect": {"effect": "QuakeDust"}}))
    l.extra(node("FireStart", (300, 2, 160), tag="fireon", trigger={"box": [ROAD, 4, 4]},
                 components={"ExtraEffect": {"effect": "FireBurst"}}))
    l.spot(P(350, 72), "Fire", "the fire station", heading=180, size=(10, 4, 6), needs_next=True,
           name="FireStation")
    end_marker_calls(l, [{"time": 0.5, "on": "/GameManager", "call": "GameManager.Levelarrows"}])
    record(l, 120, time="Evening", statement="Earthquake! Fire is breaking out: reach the fire station in time.")
    L.append(l)

    # 14: breakdown.
    l = Level("career", 14, "Breakdown: a broken bus on Avenue 3, towed to the mechanic.", roads)
    l.spawn(P(100, 300), 90)
    broken = l.spot(P(300, 172), "brokeBus", "the broken bus", size=(10, 4, 8), name="BrokenBus")
    broken["children"].append(node("bus", (0, -0.4, 9), active=False,
                                   shape={"model": "bus0", "box": [2.5, 2.9, 10], "color": "#8d99ae"}))
    l.extra(node("Breakdown", components={"DummyManager": {"bus": "Route/BrokenBus/bus"}}))
    fin = l.spot(P(450, 66), "FinishParking", "the mechanic", heading=180, size=(10, 4, 6), name="Mechanic")
    fin["children"][0]["active"] = False
    fin["children"][0]["components"] = {"Camera": {"fov": 55}}
    record(l, 300, statement="A bus has broken down on Avenue 3: tow it to the mechanic.")
    L.append(l)

    # 15: minefield.
    l = Level("career", 15, "Minefield road: Birch Homes, then west along Row 3 between mines to the school.", roads)
    l.spawn(P(550, 500), 270)
    l.pick(P(500, 350))
    mines(l, P(480, 300), P(320, 300), 6)
    l.drop(SCHOOL_SOUTHBOUND, note="the school")
    record(l, 240, statement="Mines have been left beside Row 3: keep to the middle of the road.")
    L.append(l)

    # 16: rounds.
    l = Level("career", 16, "Rounds: a pick, a drop at Row 3 where driving resumes, then park in the depot.", roads)
    l.spawn(P(400, 100), 270)
    l.pick(P(200, 150))
    l.via(P(200, 280), 0)
    l.drop(P(100, 250), note="the drop stop")
    l.spot(P(50, 36), "ParkingSpotOnly", "park in the depot", heading=180, size=(6, 4, 6), needs_next=True,
           name="DepotBay")
    record(l, 300, time="Evening", dropOnly=True,
           statement="Evening rounds: pick up, drop off, then park the bus in the depot.")
    L.append(l)

    # 17: storm.
    l = Level("career", 17, "Storm: the ferry from Riverside, the level crossing, two stops, the school.", roads)
    l.spawn(P(EAST_BANK_X, 120), 0)
    ferry(l)
    l.via(P(600, 210), 180)
    l.via(P(520, 200), 270)
    l.via(P(500, 185), 180)
    crossing_wait(l)
    l.at = P(500, 176)
    l.pick(P(420, 100))
    l.pick(P(300, 150))
    l.drop(P(300, 250), note="the school")
    record(l, 360, weather="rainy", time="Evening",
           statement="A storm is coming: cross the river, mind the level crossing, pick up two groups and get them to school.")
    L.append(l)

    # 18: late bus.
    l = Level("career", 18, "Late bus: latecomers board at the depot's gate check, then up Avenue 4 through the tunnel to Birch Homes.", roads)
    l.spawn(P(50, 30), 0)
    # The gate check is a stop: two latecomers board there, and the stop releases the bus that
    # the check holds.
    l.pick(P(50, 76), children=2, note="the depot gate, where two latecomers wait")
    gate = l.children[-1]["children"][0]
    gate["children"].append(node("ParkBusCheck", (0, 0, 0), tag="ParkBus", trigger={"box": [10, 4, 4]},
                                 children=[node("CameraPose", (12, 4, 10), rot=(15, 230, 0))]))
    l.via(P(400, 250), 0)
    l.drop(P(400, 450), note="Birch Homes")
    record(l, 300, time="night", statement="The last bus of the night: leave the depot and take the children home to Birch Homes.")
    L.append(l)

    # 19: graduation.
    l = Level("career", 19, "Graduation: two stops in Riverside, the ferry, coins along Row 3, the school.", roads)
    l.spawn(P(EAST_BANK_X, 60), 0)
    l.pick(P(EAST_BANK_X, 130))
    l.pick(P(EAST_BANK_X, 200))
    ferry(l)
    l.via(P(580, 300), 270)
    l.coins_along(P(560, 300), P(320, 300), 8)
    l.drop(SCHOOL_SOUTHBOUND, note="the school")
    record(l, 420, statement="Graduation day! Collect the graduates in Riverside and bring them across the river to school.")
    L.append(l)
    return L
