/*
 * Hands out a scene's render world and chooses its sun and its fog colour afresh on each call.
 */
#include "platform/render/render_world.h"

#include "platform/render/light.h"

namespace engine {

RenderWorld& render_world(Scene& scene) {
    return scene.system<RenderWorld>();
}

Light* RenderWorld::sun() const {
    Light* best = nullptr;
    // Only a strictly brighter light replaces the best, so among equals the first listed wins.
    for (Light* l : lights_)
        if (l->kind == LightKind::Directional && (!best || l->intensity > best->intensity))
            best = l;
    return best;
}

Color RenderWorld::fog_color() const {
    if (fog.use_sky_color && sky) return sky->get_color("_HorizonColor");
    return fog.color;
}

}  // namespace engine
