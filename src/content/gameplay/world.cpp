#include <algorithm>
#include <string_view>

#include "content/gameplay/stage.h"
#include "content/levels/levels.h"
#include "platform/core/engine.h"
#include "shell/MainMeny.h"
#include "shell/pref_keys.h"
#include "shell/stored_values.h"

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

namespace {

// The record the mission controller will start: the mode's stored level, kept inside the list as
// the controller keeps it; none in free mode.
const MyLevels* record_in_play(const Stage& st) {
    auto pick = [&](const std::vector<MyLevels>& list, int stored) -> const MyLevels* {
        if (list.empty()) return nullptr;
        return &list[static_cast<std::size_t>(
            std::clamp(stored, 0, static_cast<int>(list.size()) - 1))];
    };
    const auto& prefs = st.scene.engine().prefs();
    if (MainMeny::Parking) return pick(st.gm.PmyLevels, stored_values::parking_level(prefs));
    if (MainMeny::career) return pick(st.gm.myLevels, stored_values::career_level(prefs));
    return nullptr;
}

}  // namespace

void build_missions(Stage& st) {
    levels::Missions m = levels::load_missions(st.scene);
    st.gm.myLevels = std::move(m.myLevels);
    st.gm.PmyLevels = std::move(m.PmyLevels);
    st.gm.differentpos = std::move(m.differentpos);
    // Only the level in play stays in the scene: every other level's objects would be walked
    // over by every frame for nothing. Each start of the scene (next level, restart) builds the
    // levels again, so the one it starts is always there; the records themselves stay whole.
    const MyLevels* keep = record_in_play(st);
    for (auto* list : {&st.gm.myLevels, &st.gm.PmyLevels})
        for (const MyLevels& r : *list)
            if (&r != keep && r.Level) st.scene.destroy(*r.Level);
}

}  // namespace content::gameplay
