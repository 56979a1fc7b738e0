"""The errands' set-ups: their trigger, cut-scene camera, animation and panel."""
from geometry import *
from world import node, box


def ui(name, anchor, size, offset=(0, 0), active=True, **components):
    c = {"UiRect": {"anchor": list(anchor), "offset": list(offset), "size": list(size)}}
    c.update(components)
    return node(name, active=active, components=c)


def panel(name, title, button_text, calls, button_name="Button", active=False, extra=None):
    """A panel in the lower middle of the screen with a title and one button; hidden until its
    errand shows it."""
    # Room for two lines of the title above the button, so a long one wraps clear of it.
    kids = [ui("Title", (0.5, 0.27), (560, 110),
               Text={"text": title, "font_size": 26, "color": "#ffffff", "bold": True})]
    button = ui(button_name, (0.5, 0.75), (260, 80),
                Image={"color": "#2a9d8f", "picture": "button"}, Button={"calls": calls})
    button["children"] = [node("Label", components={
        "UiRect": {"stretch": True},
        "Text": {"text": button_text, "font_size": 32, "color": "#ffffff", "bold": True}})]
    kids.append(button)
    kids.extend(extra or [])
    return node(name, active=active, components={
        "Canvas": {"sort_order": 5}, "UiRect": {"anchor": [0.5, 0.78], "size": [600, 240]},
        "Image": {"color": "#1d3557cc"}}, children=kids)


def caption(name, text, anchor=(0.5, 0.62), active=False, typed=None):
    """A line of text on its own canvas (shown during a cut-scene)."""
    comps = {"Canvas": {"sort_order": 5}, "UiRect": {"anchor": list(anchor), "size": [700, 60]},
             "Text": {"text": text, "font_size": 26, "color": "#f1faee"}}
    if typed:
        comps["UITextTypeWriter"] = typed
    return node(name, active=active, components=comps)


def letterbox(name):
    """The cinematic bars shown during a cut-scene."""
    return node(name, active=False, components={"Canvas": {"sort_order": 4}}, children=[
        node("Top", components={"UiRect": {"anchor": [0.5, 0], "size": [2400, 90]},
                                "Image": {"color": "#000000", "picture": "bar"}}),
        node("Bottom", components={"UiRect": {"anchor": [0.5, 1], "size": [2400, 90]},
                                   "Image": {"color": "#000000", "picture": "bar"}}),
    ])


def cut_camera(name, eye, target):
    return node(name, eye, rot=look_euler(eye, target), active=False,
                components={"Camera": {"fov": 55, "far": 600}})


def animation(name, clip, length, events, active=True, enabled=False):
    """An object whose animator plays one clip once it runs: when an errand switches it on
    (enabled False), or as soon as its object is shown (enabled True)."""
    return node(name, active=active, components={"Animator": {
        "clips": [{"name": clip, "keys": [[0, 0, 0, 0], [length, 0, 0, 0]], "events": events}],
        "play": clip, "enabled": enabled}})


def car_wash(level_name, finish=True, name="CarWash"):
    """The car wash errand at the end of its spur off row 3: the bus is held in the bay, the
    brushes run, the pay button comes up, and once paid the bus leaves washed."""
    x, z0 = 150.0, street_z(3) + HALF
    base = f"{name}"
    bay_pose = [x, 2.0, z0 + 28]
    done_events = [{"time": 0.3, "on": "/GameManager", "call": "GameManager.dashboardOn"}]
    if finish:
        done_events.append({"time": 2.0, "on": f"{base}/Entry", "call": "CarWash.finish"})
    brushes = node("StartAnimation", (x, 2.5, z0 + 28), components={"Animator": {
        "clips": [{"name": "scrub", "keys": [[0, 0, 0, 0], [1, 0, 0, -3], [2, 0, 0, 3],
                                             [3, 0, 0, -3], [4, 0, 0, 0]],
                   # The foam covers the bus's paint, the rinse shows it again.
                   "events": [{"time": 1.0, "on": f"{base}/Entry", "paint": "#eef4fb"},
                              {"time": 3.0, "on": f"{base}/Entry", "paint": "defaultcolor"},
                              {"time": 4.0, "on": f"{base}/Entry", "call": "CarWash.EnableButton"}]}],
        "play": "scrub", "enabled": False}},
        children=[node("BrushA", (-4, 0, 0), shape={"model": "brush", "cylinder": [1.2, 5], "color": "#ff70a6"}),
                  node("BrushB", (4, 0, 0), shape={"model": "brush", "cylinder": [1.2, 5], "color": "#70d6ff"})])
    entry = node("Entry", (x, 2, z0 + 16), trigger={"box": [10, 4, 4]}, components={"CarWash": {
        "Camera": f"{base}/Camera",
        "Cinematic": f"{base}/Cinematic",
        "BusCamera": "/MainCamera",
        "Button": f"{base}/Button",
        "gamemanager": "/GameManager",
        "ObjectsDisbale": ["/CityEnvironment/Places/CarWashBuilding/BrushLeft",
                           "/CityEnvironment/Places/CarWashBuilding/BrushRight", None],
        "enableObjectss": [f"{base}/WashDone", None],
        "StartAnimation": f"{base}/StartAnimation",
        "BusP": f"{base}/BusP",
        "thisparent": f"{base}/thisparent"}})
    return node(name, children=[
        entry,
        node("BusP", bay_pose, rot=(0, 0, 0)),
        node("thisparent", (0, 0, 0)),
        brushes,
        cut_camera("Camera", (x + 12, 6, z0 + 6), (x, 2, z0 + 28)),
        letterbox("Cinematic"),
        panel("Button", "Washed and shining: pay 300 coins", "PAY",
              [{"on": f"{base}/Entry", "call": "CarWash.buyButton"}], button_name="PayButton"),
        animation("WashDone", "done", 2.5, done_events, active=False, enabled=True),
    ])


def hurdle(pos, heading, name="BrushGate"):
    """A drive-through brush gate across the road: the bus stops under it for a quick wash."""
    centre = [pos[0], 2, pos[2]]
    eye = offset(centre, heading, ahead=12, side=-9, up=3)
    return centre, eye


def shop(level_name):
    """The bus shop errand: the walking driver steps up to the counter, is shown the new bus and
    buys it."""
    x0 = street_x(3) + HALF
    z0 = street_z(2) + HALF
    door = (x0 + 40, 1.5, z0 + 9)
    return node("BusShopErrand", children=[
        node("Entry", door, trigger={"box": [6, 3, 4]}, components={"ShopKeeper": {
            "character": "/Driver",
            "CharacterP": "BusShopErrand/CharacterP",
            "Camera": "BusShopErrand/Camera",
            "Cinematic": "BusShopErrand/Cinematic",
            "BusCamera": "/TPSCamera",
            "Bus": "BusShopErrand/Bus",
            "Button": "BusShopErrand/Button",
            "Circle": "BusShopErrand/Circle",
            "text": "BusShopErrand/text",
            "gamemanager": "/GameManager",
            "ObjectsDisbale": ["/TPS_Canvas", None],
            "StartAnimation": "BusShopErrand/StartAnimation"}}),
        node("CharacterP", (x0 + 40, 0, z0 + 12), rot=(0, 0, 0)),
        node("Circle", (x0 + 40, 0.05, z0 + 9), shape={"cylinder": [4, 0.1], "color": "#ffd166", "unlit": True}),
        node("Arrow", (x0 + 40, 6, z0 + 9), shape={"cone": [1.6, 2.4, 0], "color": "#ffd166", "unlit": True},
             rot=(180, 0, 0)),
        node("Bus", (x0 + 40, 1.6, z0 + 2), rot=(0, 90, 0), active=False,
             shape={"model": "bus1", "box": [2.5, 3, 11], "color": "#ffb703"}),
        cut_camera("Camera", (x0 + 52, 5, z0 - 6), (x0 + 40, 1.5, z0 + 4)),
        letterbox("Cinematic"),
        panel("Button", "The METRO LINER: 1500 coins", "BUY",
              [{"on": "BusShopErrand/Entry", "call": "ShopKeeper.buyButton"}], button_name="BuyButton"),
        caption("text", "Roomier, faster, and it grips in the rain."),
        animation("StartAnimation", "show", 3.0,
                  [{"time": 3.0, "on": "BusShopErrand/Entry", "call": "ShopKeeper.EnableButton"}]),
    ])


def principal(level_name):
    """The principal errand: the walking driver goes to the school's door, the principal speaks,
    and the pay is taken; then the way back to the bus is shown, with the reward."""
    x0 = street_x(2) + HALF
    z0 = street_z(2) + HALF
    door = (x0 + 40, 1.5, z0 + 30)
    base = "PrincipalErrand"
    return node(base, children=[
        node("Entry", door, trigger={"box": [6, 3, 4]}, components={"Principal": {
            "character": "/Driver",
            "CharacterP": f"{base}/CharacterP",
            "Camera": f"{base}/Camera",
            "Cinematic": f"{base}/Cinematic",
            "Circle": f"{base}/Circle",
            "gamemanager": "/GameManager",
            "StartAnimation": f"{base}/StartAnimation",
            "Character_arrow": f"{base}/Character_arrow",
            "Bus_arrow": f"{base}/Bus_arrow",
            "Bus_Point": f"{base}/Bus_Point",
            "TakeButton": f"{base}/TakeButton",
            "cashimage": f"{base}/cashimage",
            "typing": f"{base}/typing",
            "ObjectsDisbale": ["/TPS_Canvas"],
            # The joystick comes back with the way to the bus.
            "EnableObjects": ["/Takereward", "/TPS_Canvas", f"{base}/PayDone"],
            "disableimage": [f"{base}/Badge/Image"]}}),
        node("CharacterP", (x0 + 40, 0, z0 + 27), rot=(0, 0, 0)),
        node("Circle", (x0 + 40, 0.05, z0 + 30), shape={"cylinder": [4, 0.1], "color": "#ffd166", "unlit": True}),
        node("Character_arrow", (x0 + 40, 6, z0 + 30), rot=(180, 0, 0),
             shape={"cone": [1.6, 2.4, 0], "color": "#ffd166", "unlit": True}),
        node("Bus_arrow", (street_x(2) - 0, 7, z0 + 20), rot=(180, 0, 0), active=False,
             shape={"cone": [1.6, 2.4, 0], "color": "#06d6a0", "unlit": True}),
        node("Bus_Point", (street_x(2), 0.05, z0 + 20), active=False,
             shape={"cylinder": [5, 0.1], "color": "#06d6a0", "unlit": True}),
        node("Principal", (x0 + 40, 0.9, z0 + 33), shape={"model": "adult", "box": [0.6, 1.8, 0.4],
                                                          "color": "#6d597a"}),
        cut_camera("Camera", (x0 + 46, 3, z0 + 22), (x0 + 40, 1.5, z0 + 32)),
        letterbox("Cinematic"),
        node("Badge", components={"Canvas": {"sort_order": 3}}, children=[
            ui("Image", (0, 0), (160, 160), offset=(120, 120), Image={"color": "#ffd166", "picture": "badge"})]),
        node("cashimage", components={"Canvas": {"sort_order": 6}}, children=[
            ui("Coins", (0.2, 0.7), (90, 90), Image={"color": "#ffd700", "picture": "coins"})]),
        panel("TakeButton", "Your pay for the term: 500 coins", "TAKE",
              [{"on": f"{base}/Entry", "call": "Principal.enableBusPoint"}], button_name="TakeCashButton"),
        caption("typing", "", typed={"textToBeTyped": f"{base}/typing",
                                     "text": "Thank you for bringing our children safely every day."}),
        animation("StartAnimation", "talk", 4.5,
                  [{"time": 4.5, "on": f"{base}/Entry", "call": "Principal.takecash"}]),
        animation("PayDone", "done", 8.0,
                  [{"time": 8.0, "on": f"{base}/Entry", "call": "Principal.finish"}], active=False,
                  enabled=True),
    ])
