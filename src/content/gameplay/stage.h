#pragma once

#include <array>
#include <string>
#include <vector>

#include "content/bus_fleet.h"
#include "missions/GameManager.h"
#include "platform/core/scene.h"

// Scene 2's builder, by concern. build_gameplay_scene (content/gameplay_scene.cpp) makes the
// mission controller first and then hands it to each part, which creates the objects the
// controller's fields name (each object named after its field) and sets the fields.
namespace content::gameplay {

struct Stage {
    engine::Scene& scene;
    GameManager& gm;
};

// The city, the parking ground, the free-mode props and the traffic network.
void build_world(Stage& st);
// Every career and parking level (each root inactive, with its objectives) and their records,
// and free mode's spawn points. Levels refer to the scene's own objects (the controller, the
// cameras, the driver, the panels), so this comes last.
void build_missions(Stage& st);
// The city's street lamps live with the city; they are on exactly while `lights` is.
class LightsWith : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> lights;
    std::vector<engine::Ref<engine::SceneObject>> objects;

  protected:
    void update() override;
};

// MainCamera (under the Vehicle_camera rig, with the chase camera), SecCamera and TPSCamera.
void build_cameras(Stage& st);
// lights, daylight, rain, snow, the sky materials and the background music.
void build_environment(Stage& st);
// The four buses of the garage (BusPlayers), dressed for missions: contact rules, doors, the
// children getting off, tow bar, trolley, fire and smoke.
void build_buses(Stage& st);
// The walking driver (Driver, walkingPlayer), its camera's target and its on-screen joystick.
void build_walker(Stage& st);
// The driving HUD: clock, coins, hit counter, pause, in/out, direction arrow, dashboard and the
// on-screen driving controls.
void build_hud(Stage& st);
// The speed readout, and the driving controls kept off a stop's view.
void build_driving_view(Stage& st, engine::SceneObject& vehicle_canvas);
// The choice of driving view (chase, cab, high) with its button, kept between runs, the cab seen
// from the driver's seat and its rear-view mirror.
void build_driving_views(Stage& st, engine::SceneObject& vehicle_canvas);
// The horn: its sound while held, its on-screen button among the driving controls, and the
// children at a stop looking up at it.
void build_horn(Stage& st, engine::SceneObject& drive_controls_root);
// The mission's panels and messages: intro, doors, notifications, outcomes, pause, loading,
// coming soon and the reward offer.
void build_panels(Stage& st);
// The first-run guide's hints, over the driving and under the mission's panels.
void build_first_run_guide(Stage& st);
// Getting out of a bus and into one (the in/out button, or the start putting the player in):
// controls, keys, dashboard and cameras follow the player.
void connect_player_to_buses(Stage& st);

}  // namespace content::gameplay
