#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class RenderWorld;
}

namespace world_draw {

// One corner of a particle's quad (two triangles a particle).
struct ParticleVertex {
    float x, y, z, u, v, streak, r, g, b, a;
};

// The world's effect particles as quads: round blobs facing the camera, rain as streaks along
// its fall, turned to the eye, sparkles as four-pointed glints (`streak` 0, 1, 2). Fire and
// explosions go in `glowing` (drawn adding light), the rest in `blended`. Returns the particles
// made.
int particle_quads(const engine::RenderWorld& world, const glm::mat4& view, glm::vec3 eye,
                   std::vector<ParticleVertex>& blended, std::vector<ParticleVertex>& glowing);

// The world's halos (halo.h) within `reach` of the eye, as round blobs added to `glowing`, a
// little towards the eye from their light (so the lamp's own face does not cut them), at
// `strength` (0 by day, 1 at night). Returns the halos made.
int halo_quads(const engine::RenderWorld& world, const glm::mat4& view, glm::vec3 eye,
               float strength, float reach, std::vector<ParticleVertex>& glowing);

}  // namespace world_draw
