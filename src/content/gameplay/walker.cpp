/*
 * Builds the driver who walks when out of the bus, and the joystick that moves him. The body, the
 * third-person camera's target and the joystick all refer to one Driver object, which is also
 * handed to the mission controller. The cameras have to be built first, or the camera is left
 * without its target.
 */
#include "content/gameplay/stage.h"
#include "content/ui_build.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/walker/character.h"
#include "platform/walker/nav_agent.h"
#include "platform/walker/third_person_camera.h"

namespace content::gameplay {

void build_walker(Stage& st) {
    auto& s = st.scene;
    auto& driver = s.create("Driver");
    driver.tag = "Character";
    driver.set_position({0, 0, 0});
    auto& walker = driver.add<engine::Character>();
    auto& capsule = driver.add<engine::CapsuleCollider>();
    capsule.set_radius(walker.shape.radius);
    capsule.set_height(walker.shape.height);
    // The object's origin is at the feet, so the capsule is raised by half its height: a height of
    // 1.8 puts its centre at 0.9.
    capsule.set_center({0, walker.shape.height / 2, 0});
    driver.add<engine::RigidBody>().set_kinematic(true);
    driver.add<engine::NavAgent>();
    auto& look = s.create("Body", &driver);
    look.set_local_position({0, walker.shape.height / 2, 0});
    look.add<engine::MeshRenderer>(
        engine::Mesh::cylinder(walker.shape.radius, walker.shape.height),
        engine::Material::make("driver uniform", engine::Color::rgb(0x2D4A7A)));
    st.gm.Driver = driver;
    st.gm.walkingPlayer = walker;
    if (auto* tps = st.gm.TPSCamera.get())
        if (auto* follow = tps->get<engine::ThirdPersonCamera>())
            follow->target = engine::Ref<engine::SceneObject>(&driver);

    // On foot: the joystick in the lower left.
    auto& canvas = ui::canvas(s, "TPS_Canvas", 14);
    // Stays hidden until leaving a bus shows it; entering one hides it again.
    canvas.set_active(false);
    // The offset places the pad's centre: 170 in from the edge less half of 220 leaves a margin of
    // 60.
    auto& pad = ui::image(canvas, "TPSControl", ui::anchored({0, 1}, {170, -170}, {220, 220}),
                          engine::Color::rgb(0xFFFFFF, 0.25f), "joystick");
    pad.add<engine::Joystick>().character = walker;
    st.gm.TPS_Canvas = canvas;
    st.gm.TPSControl = pad;
}

}  // namespace content::gameplay
