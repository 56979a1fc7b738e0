// Colliders leaving the physics world one by one (a level torn down, pieces switched off) leave
// the others as they were: still found by rays, still following their objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics3d.h"
#include "support/test_engine.h"

using namespace engine;

namespace {

// One order of switching pieces off. The numbers index the ten pieces, so they must lie in 0 to 9,
// and the name becomes the test's suffix. Two lists with a step between them make the second
// removal work on a world the first has already changed.
struct RemovalCase {
    const char* name;
    std::vector<int> first;  // pieces switched off, then a step
    std::vector<int> then;   // more switched off, then a step
};

class ColliderRemoval : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(ColliderRemoval, TheOthersStayFoundAndKeepFollowingTheirObjects) {
    constexpr int kPieces = 10;
    testing_support::TestEngine e;
    Scene* scene = nullptr;
    e.start([&](Scene& s) { scene = &s; });
    auto& block = scene->create("Block");
    std::vector<SceneObject*> pieces;
    for (int i = 0; i < kPieces; ++i) {
        auto& p = scene->create("Piece" + std::to_string(i), &block);
        // Centres are 4 apart and boxes 2 wide, so piece i spans x from 4i - 1 to 4i + 1. A ray
        // straight down at 4i can therefore meet no piece but its own.
        p.set_local_position({static_cast<float>(i) * 4, 0.5f, 0});
        p.add<BoxCollider>().set_size({2, 1, 2});
        pieces.push_back(&p);
    }
    auto& post = scene->create("Post");  // scenery of its own, registered after the block
    post.set_local_position({-4, 0.5f, 0});
    post.add<BoxCollider>().set_size({2, 1, 2});
    e.frames(2, 0.02);
    PhysicsWorld& world = scene->system<PhysicsWorld>();
    std::vector<bool> gone(kPieces, false);
    // Disables the collider alone and leaves the object in the scene, then steps even when the
    // list is empty. gone records what the rays should no longer find.
    auto switch_off = [&](const std::vector<int>& which) {
        for (int i : which) {
            pieces[static_cast<std::size_t>(i)]->get<BoxCollider>()->set_enabled(false);
            gone[static_cast<std::size_t>(i)] = true;
        }
        e.frames(1, 0.02);
    };
    switch_off(GetParam().first);
    switch_off(GetParam().then);
    // Every piece left rises 5 m; the post too.
    for (int i = 0; i < kPieces; ++i)
        pieces[static_cast<std::size_t>(i)]->set_local_position(
            {static_cast<float>(i) * 4, 5.5f, 0});
    post.set_local_position({-4, 5.5f, 0});
    e.frames(1, 0.02);

    // Starts at 1 for the post, which is never switched off.
    int left = 1;
    for (int i = 0; i < kPieces; ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        // The ray starts at y = 20 and points down. A box 1 high centred at 5.5 has its top at 6,
        // while one left at its old height would be hit at 1, so the height shows whether the
        // collider followed its object.
        auto hit = world.raycast({static_cast<float>(i) * 4, 20, 0}, {0, -1, 0});
        if (gone[static_cast<std::size_t>(i)]) {
            // Switched-off pieces were moved up with the rest, so a hit here would mean that a
            // disabled collider is still in the world.
            EXPECT_FALSE(hit);
            continue;
        }
        ++left;
        ASSERT_TRUE(hit);
        // Comparing the object as well as the height catches a collider that has been mixed up
        // with another one during removal.
        EXPECT_EQ(&hit->object(), pieces[static_cast<std::size_t>(i)]);
        EXPECT_NEAR(hit->point.y, 6, 1e-3);
    }
    auto post_hit = world.raycast({-4, 20, 0}, {0, -1, 0});
    ASSERT_TRUE(post_hit);
    EXPECT_EQ(&post_hit->object(), &post);
    EXPECT_NEAR(post_hit->point.y, 6, 1e-3);
    // With only piece 4 gone, nine pieces and the post give 10.
    EXPECT_EQ(world.collider_count(), static_cast<std::size_t>(left));
}

// The cases vary where the removals fall: middle, front, back, alternating, and nearly all. The
// last one removes eight pieces, leaving 2, 3 and the post, so the expected count is 3.
INSTANTIATE_TEST_SUITE_P(
    Orders, ColliderRemoval,
    ::testing::Values(RemovalCase{"OneFromTheMiddle", {4}, {}},
                      RemovalCase{"TheFirstHalfThenTheLast", {0, 1, 2, 3, 4, 5}, {9}},
                      RemovalCase{"EveryOtherThenTheirNeighbours", {0, 2, 4, 6, 8}, {1, 7}},
                      RemovalCase{"AllButOneThenNone", {0, 1, 2, 3, 5, 6, 7, 8, 9}, {}},
                      RemovalCase{"FromTheBackThenTheFront", {9, 8, 7, 6, 5, 4}, {0, 1}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
