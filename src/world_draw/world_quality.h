#pragma once

namespace world_draw {

// How much the 3D pass draws: the quality presets' share of it.
struct WorldQuality {
    float draw_distance = 180;  // metres; never past the camera's far distance
    int shadow_map = 0;         // texels per side of the sun's shadow map; 0: no shadows
    float shadow_extent = 70;   // metres of ground the shadow map covers around the view
    bool soft_shadows = false;  // four samples per pixel instead of one
    int lamps = 8;              // lamps lighting the world at once (the nearest), at most 8
    bool vertex_fog = false;  // fog worked out per vertex on small faces: cheaper, a touch rougher
};

}  // namespace world_draw
