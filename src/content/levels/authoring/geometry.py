"""Coordinates of the city and small helpers shared by the world and level layouts.

x runs east, z north, y up. A heading is in degrees: 0 faces north (+z), 90 east (+x).
"""
import math

PITCH = 100.0  # metres from one street's centre line to the next
COLUMNS, ROWS = 6, 5  # blocks west to east, south to north
ROAD = 20.0  # road width, kerb to kerb: two lanes each way
HALF = ROAD / 2
SIDEWALK = 4.0
FLEET = 4  # buses in the garage
# Where each bus's front door is, metres behind its front bumper (the double decker's door sits
# behind its stair).
DOOR_BEHIND_FRONT = [1.6, 1.7, 1.8, 2.2]
BUS_HALF_WIDTH = 1.25
SPAWN_Y = 2.8  # high enough for the tallest bus to settle onto its wheels

def street_x(i):
    return i * PITCH

def street_z(j):
    return j * PITCH

def r(v, nd=2):
    return round(v + 0.0, nd)

def vec(x, y, z):
    return [r(x), r(y), r(z)]

def forward(heading):
    h = math.radians(heading)
    return (math.sin(h), math.cos(h))

def right(heading):
    h = math.radians(heading)
    return (math.cos(h), -math.sin(h))

def offset(p, heading, ahead=0.0, side=0.0, up=0.0):
    """A point `ahead` metres along the heading and `side` metres to its right of p."""
    fx, fz = forward(heading)
    rx, rz = right(heading)
    return [p[0] + fx * ahead + rx * side, p[1] + up, p[2] + fz * ahead + rz * side]

def look_euler(eye, target):
    """The rotation (degrees) of a camera at eye looking at target."""
    dx, dy, dz = target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return vec(pitch, yaw, 0)

def heading_between(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))
