#include "content/gameplay/stage.h"
#include "platform/vehicle/dashboard.h"
#include "platform/vehicle/drive_controls.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/walker/character.h"
#include "platform/walker/third_person_camera.h"

namespace content::gameplay {

namespace {

void show(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (o) o->set_active(on);
}

}  // namespace

// The keys and on-screen controls follow the player: in a bus, the driving controls (on
// mainController) read the keys and the chase camera follows that bus; on foot, those are off
// with the bus's screen and the walker (who is switched off while seated) reads them instead.
void connect_player_to_buses(Stage& st) {
    engine::Ref<GameManager> gm(st.gm);
    for (std::size_t i = 0; i < st.gm.BusPlayers.size(); ++i) {
        engine::SceneObject* bus = st.gm.BusPlayers[i].get();
        auto* entry = bus ? bus->get<engine::VehicleEntry>() : nullptr;
        if (!entry) continue;
        const int index = static_cast<int>(i);
        engine::Ref<engine::SceneObject> bus_ref(bus);
        entry->on_enter = [gm, bus_ref, index](engine::Character&) {
            if (!gm || !bus_ref) return;
            auto* vehicle = bus_ref->get<engine::Vehicle>();
            if (gm->demo) gm->demo->vehicle = engine::Ref<engine::Vehicle>(vehicle);
            if (gm->uIDashboardDisplay)
                gm->uIDashboardDisplay->vehicle = engine::Ref<engine::Vehicle>(vehicle);
            if (gm->vehicleCamera) {
                gm->vehicleCamera->set_target(bus_ref.get());
                use_fleet_chase_view(*gm->vehicleCamera, index);
            }
            show(gm->Vehicle_things, true);
            show(gm->Vehicle_camera, true);
            show(gm->Vehicle_Canvas, true);
            show(gm->TPSCamera, false);
            show(gm->TPS_Canvas, false);
            // Back in the bus during play (after an errand on foot): the driving view again.
            if (gm->gameStart) {
                show(gm->MainCamera, true);
                show(gm->SecCamera, false);
            }
        };
        entry->on_exit = [gm](engine::Character&) {
            if (!gm) return;
            show(gm->Vehicle_things, false);
            show(gm->Vehicle_camera, false);
            show(gm->Vehicle_Canvas, false);
            show(gm->TPSCamera, true);
            show(gm->TPS_Canvas, true);
            if (gm->TPSCamera)
                if (auto* follow = gm->TPSCamera->get<engine::ThirdPersonCamera>()) follow->snap();
        };
    }
}

}  // namespace content::gameplay
