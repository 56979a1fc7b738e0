"""Effects the game spawns at run time: what a coin leaves when taken, fire and dust."""
from world import node


def templates():
    return {"templates": {
        "CoinSparkle": node("CoinSparkle", components={
            "Effect": {"kind": "sparkle", "looping": False}, "SelfDestroyer": {}}),
        "FireBurst": node("FireBurst", components={
            "Effect": {"kind": "fire", "looping": True}}),
        "QuakeDust": node("QuakeDust", components={
            "Effect": {"kind": "smoke", "looping": False}, "SelfDestroyer": {}}),
    }}
