#pragma once

#include "platform/core/math.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

// Low-poly looks made in code: flat-shaded primitives in clean colours. Each builder makes one
// object (named after the model) under `parent` with a child per part, and returns it; the caller
// places it. Models carry no colliders: they are looks only, so the game's own objects (a bus's
// body, a checkpoint's trigger) keep the shapes the rules need. Unless said otherwise a model's
// origin is on the ground at its centre, and it faces +z.
namespace content::models {

// The look of garage bus `index` (0 to 3, clamped), to hang under a bus built by build_bus: the
// origin is the centre of the bus's body box, sized from the bus's tuning. Wheels turn with the
// vehicle's speed and the front ones steer with it; the door on the right-hand side opens while
// the bus's animator has its "opendor" bool set; headlights come on at night. Each bus keeps its
// own paint material (part "Body": the car wash can repaint it).
engine::SceneObject& bus(engine::Scene& scene, engine::SceneObject* parent, int index);

// A school child about 1.2 m tall; `variant` picks shirt, skin and hair. The legs swing while it
// moves.
engine::SceneObject& child(engine::Scene& scene, engine::SceneObject* parent, int variant = 0);

// A block of flats or offices `size` wide, high and deep with rows of windows on every side (lit
// at night), a roof edge and a door on the +z side; `variant` picks the colours.
engine::SceneObject& building(engine::Scene& scene, engine::SceneObject* parent,
                              engine::Vec3 size = {12, 15, 12}, int variant = 0);

// A tree about `height` metres tall; even variants are round-topped, odd ones firs.
engine::SceneObject& tree(engine::Scene& scene, engine::SceneObject* parent, float height = 6,
                          int variant = 0);

// A traffic cone, 0.75 m.
engine::SceneObject& cone(engine::Scene& scene, engine::SceneObject* parent);

// A gold coin standing on its edge, 1 m across, centred 1 m above the origin, spinning.
engine::SceneObject& coin(engine::Scene& scene, engine::SceneObject* parent);

// A small car (about 1.8 x 1.5 x 4.2 m); its wheels turn with the distance it moves, headlights
// at night; `variant` picks the paint.
engine::SceneObject& traffic_car(engine::Scene& scene, engine::SceneObject* parent,
                                 int variant = 0);

// A street light 6 m tall, its arm reaching along +z; the lamp lights the road at night.
engine::SceneObject& street_light(engine::Scene& scene, engine::SceneObject* parent);

// A car ferry about 34 m long and 10 m wide along z: hull, car deck with an open ramp at each
// end, a cabin with windows, a bridge and a funnel. The origin is on the car deck's floor.
engine::SceneObject& ferry(engine::Scene& scene, engine::SceneObject* parent);

// A fire station 24 m wide and 14 m deep: three red garage doors on the +z side, a hose tower, a
// roof light.
engine::SceneObject& fire_station(engine::Scene& scene, engine::SceneObject* parent);

// A drive-through car wash 6 m wide and 9 m long (along z) with two upright brushes and one over
// the top, all turning.
engine::SceneObject& car_wash(engine::Scene& scene, engine::SceneObject* parent);

// A straight stretch of road `length` long along z and `width` wide, with `lanes` lanes marked by
// dashed lines (a solid edge line each side), kerbs and pavements 2.5 m wide outside them. The
// road's surface is at y = 0.02, just over the ground.
engine::SceneObject& road(engine::Scene& scene, engine::SceneObject* parent, float length,
                          float width = 8, int lanes = 2);

// Dresses a parking spot's marker (the flat box named "cubeRenderer" under a spot, with its
// "Beacon") as a bay: painted lines on the ground where the box lay (the marker's own renderer
// and material, so what tints the marker tints the lines) and, in place of the beacon, a glowing
// frame round the bay with low posts at its corners.
void dress_parking_bay(engine::SceneObject& marker);

// Dresses a stop's marker (the flat box named "cubeRenderer" under a pick or drop stop, with its
// "Beacon") so it can be seen from a street away: a glowing frame on the road where the bus halts
// (the marker's own renderer) and, in place of the beacon, a tall signpost with a glowing diamond
// on the pavement beside the stop's front (+x of the marker is the kerb's side).
void dress_stop_marker(engine::SceneObject& marker);

}  // namespace content::models
