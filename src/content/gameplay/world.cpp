#include "content/gameplay/stage.h"
#include "content/levels/levels.h"

// The world and the levels come from the game's level data (content/levels/).
namespace content::gameplay {

void build_world(Stage& st) {
    levels::World w = levels::load_world(st.scene);
    st.gm.CityEnvironment = w.CityEnvironment;
    st.gm.ParkingEnvironment = w.ParkingEnvironment;
    st.gm.FreeModeProps = w.FreeModeProps;
    st.gm.WaypointsForRam = w.WaypointsForRam;
    if (auto* street = st.scene.find_including_inactive("StreetLightSwitch"))
        if (auto* lamps = street->get<LightsWith>()) lamps->objects.push_back(w.StreetLights);
}

void build_missions(Stage& st) {
    levels::Missions m = levels::load_missions(st.scene);
    st.gm.myLevels = std::move(m.myLevels);
    st.gm.PmyLevels = std::move(m.PmyLevels);
    st.gm.differentpos = std::move(m.differentpos);
}

}  // namespace content::gameplay
