#pragma once

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/colliders.h"

namespace bench {

constexpr int kCityColumns = 10, kCityRows = 5;

// The static city both city benches stand on: a 1 km ground and 50 blocks of 40 pieces (houses,
// walls, lamp posts) as children of their block, 80 m apart, so streets run between them.
inline void build_city_scenery(engine::Scene& s) {
    auto& ground = s.create("Ground");
    ground.set_local_position({0, -0.5f, 0});
    ground.add<engine::BoxCollider>().set_size({1000, 1, 1000});
    for (int block = 0; block < kCityColumns * kCityRows; ++block) {
        auto& b = s.create("Block");
        b.set_local_position({static_cast<float>(block % kCityColumns) * 80 - 400, 0,
                              static_cast<float>(block / kCityColumns) * 80 - 200});
        for (int i = 0; i < 40; ++i) {
            auto& piece = s.create("Piece", &b);
            piece.set_local_position(
                {static_cast<float>(i % 8) * 7, 2, static_cast<float>(i / 8) * 7});
            if (i % 4 == 3)
                piece.add<engine::CapsuleCollider>().set_radius(0.3f);
            else
                piece.add<engine::BoxCollider>().set_size({5, 4, 5});
        }
    }
}

}  // namespace bench
