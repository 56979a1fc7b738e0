// Per-type registries: what runs or is drawn every frame is listed per scene, not scanned for.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "support/test_engine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {
class ChaseCamera : public Camera {};  // a derived class joins its base's registry

// A physics engineer's collider, say: registered under its own base class.
class Collider3 : public Component {
  public:
    using registered_as = Collider3;
};
// The inherited registered_as still names Collider3, so adding a BoxCollider3 lists it in the
// Collider3 registry.
class BoxCollider3 : public Collider3 {};
}  // namespace

TEST(Registry, ListsEveryMemberFromAddToDestroyInCreationOrder) {
    TestEngine e;
    SceneObject *a = nullptr, *b = nullptr, *c = nullptr;
    e.start([&](Scene& s) {
        a = &s.create("a");
        b = &s.create("b");
        c = &s.create("c", a);
        // Components go on in the order b, c, a while the objects were created a, b, c, so the
        // index checks below prove that the list follows component creation.
        b->add<BoxCollider3>();
        c->add<Collider3>();
        a->add<Collider3>();
    });
    // This reference is kept across the destroy and instantiate below, so the registry must stay
    // at the same address while its contents change.
    const Registry<Collider3>& colliders = e->scene().registry<Collider3>();
    ASSERT_EQ(colliders.size(), 3u);
    EXPECT_EQ(&colliders.items()[0]->object(), b);
    EXPECT_EQ(&colliders.items()[1]->object(), c);
    EXPECT_EQ(&colliders.items()[2]->object(), a);

    a->set_active(false);
    EXPECT_EQ(colliders.size(), 3u) << "membership does not follow activation";
    // Colliders of a and c both leave, 3 - 2 = 1, and b's moves from the front of three to the
    // only entry.
    e->scene().destroy(*a);  // takes its child c along
    e.frames(1);
    ASSERT_EQ(colliders.size(), 1u);
    EXPECT_EQ(&colliders.items()[0]->object(), b);

    // No frame runs before the next check, so the new collider must be listed by the time
    // instantiate returns.
    SceneObject& spawned = e->scene().instantiate("d", [](SceneObject& o) { o.add<Collider3>(); });
    EXPECT_EQ(&colliders.items().back()->object(), &spawned);
    // No Camera was added in this scene, and the lookup reports that as null.
    EXPECT_EQ(e->scene().find_registry<Camera>(), nullptr);
}

TEST(Registry, TheMainCameraComesFromTheCameraRegistry) {
    TestEngine e;
    Camera *first = nullptr, *main = nullptr;
    e.start([&](Scene& s) {
        first = &s.create("first").add<Camera>();
        auto& tagged = s.create("chase");
        tagged.tag = "MainCamera";
        main = &tagged.add<ChaseCamera>();
        // The plain camera was created earlier, so picking simply the first entry would fail the
        // check below.
        main->main = true;
    });
    EXPECT_EQ(e->scene().registry<Camera>().size(), 2u);
    EXPECT_EQ(engine::main_camera(e->scene()), main);
    main->object().set_active(false);
    EXPECT_EQ(engine::main_camera(e->scene()), first);
    // The deactivated chase camera is still there, yet the result must be null, not an inactive
    // camera.
    e->scene().destroy(first->object());
    e.frames(1);
    EXPECT_EQ(engine::main_camera(e->scene()), nullptr);
}
