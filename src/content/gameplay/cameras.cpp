#include "content/gameplay/stage.h"
#include "missions/SecondaryCamera.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/walker/third_person_camera.h"
#include "shell/pref_keys.h"
#include "shell/stored_values.h"

namespace content::gameplay {

namespace {

engine::Camera& perspective(engine::SceneObject& o, float far_clip) {
    auto& c = o.add<engine::Camera>();
    c.orthographic = false;
    c.far_clip = far_clip;
    c.clear = engine::CameraClear::Sky;
    return c;
}

}  // namespace

void build_cameras(Stage& st) {
    auto& s = st.scene;
    // The chase camera sits under a rig of its own, so that switching the rig off (on foot, or
    // when a cut-scene takes over) hides the driving view whatever the camera's own flag says.
    auto& rig = s.create("Vehicle_camera");
    auto& main = s.create("MainCamera", &rig);
    main.tag = "MainCamera";
    main.set_position({0, 6, -12});
    auto& main_view = perspective(main, 600);
    main_view.main = true;
    // Devices short of memory see a shorter way ahead. It sits on the controller's object, which
    // is on from the start, so it applies before the driving camera is first shown.
    st.gm.object().add<SecondaryCamera>().camera = main_view;
    auto& chase = main.add<engine::VehicleCamera>();
    use_fleet_chase_view(chase, stored_values::bus(s.engine().prefs()));
    st.gm.Vehicle_camera = rig;
    st.gm.MainCamera = main;
    st.gm.vehicleCamera = chase;

    // Intros and stops: the rules put it at each stop's camera pose.
    auto& sec = s.create("SecCamera");
    sec.set_position({0, 25, -30});
    sec.set_euler({30, 0, 0});
    perspective(sec, 600);
    st.gm.SecCamera = sec;

    auto& tps = s.create("TPSCamera");
    tps.set_active(false);
    perspective(tps, 400);
    tps.add<engine::ThirdPersonCamera>();
    st.gm.TPSCamera = tps;
}

}  // namespace content::gameplay
