/*
 * Decides from the live scene whether the screen tells the player what to do next, and words the
 * place in the mission for a failure message. The main check runs through gates in order: a
 * mission in the current scene, a player able to act, a reachable panel button, and last the
 * direction arrow measured against the way to the current goal. An empty result means either that
 * the way is shown or that there is nothing to judge, so callers can't tell these apart. The
 * cut-scene bars and the way finder are kept in statics between calls.
 */
#include "content/way_shown.h"

#include <array>
#include <cmath>
#include <sstream>
#include <string_view>
#include <vector>

#include "content/guidance.h"
#include "content/objectives.h"
#include "missions/CarWash.h"
#include "missions/GameManager.h"
#include "missions/Principal.h"
#include "missions/ShopKeeper.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"
#include "shell/MainMeny.h"

namespace content {

namespace {

constexpr float kArrowSlack = 45;  // degrees the arrow may be off the way

// The HUD's own buttons are always there and tell nothing of what to do next.
bool hud_button(const std::string& operation) {
    // Matched against the operation name of the button's binding. A new HUD button has to be
    // listed here, or it would count as a panel button and end the check before the arrow is
    // looked at.
    static constexpr std::array<std::string_view, 4> kHud = {"PausePress", "inout", "setbuttons",
                                                             "setstering"};
    for (auto op : kHud)
        if (op == operation) return true;
    return false;
}

// Asks the UI router what a click at the button's centre would hit. A button counts only if the
// router gives back that same button, so one covered there by another button is passed over.
bool panel_button_shown(engine::Engine& engine) {
    for (engine::Button* b : engine.scene().registry<engine::Button>()) {
        if (!b->clickable || !b->enabled() || !b->object().active_in_hierarchy()) continue;
        if (hud_button(b->operation)) continue;
        auto* rect = b->object().get<engine::UiRect>();
        if (rect && engine::UiRouter::button_at(engine, rect->canvas_rect().center()) == b)
            return true;
    }
    return false;
}

// The one to guide: the driver while on foot, otherwise the current bus. The result can be null,
// and the callers test for it.
const engine::SceneObject* player_object(const GameManager& gm) {
    if (gm.walkingPlayer && !gm.walkingPlayer->seated() && gm.Driver &&
        gm.Driver->active_in_hierarchy())
        return gm.Driver.get();
    return gm.current_bus_object();
}

// Climbs from the object through its parents. An empty root ends the loop at once with false, so a
// camera reference that isn't set matches nothing.
bool is_or_under(const engine::SceneObject* o, const engine::Ref<engine::SceneObject>& root) {
    for (; o && root; o = o->parent())
        if (o == root.get()) return true;
    return false;
}

// The screen shows the player's own view (behind the bus, or the driver on foot), not a
// cut-scene's camera (a stop's view, an errand's scene).
bool players_view(const engine::Scene& scene, const GameManager& gm) {
    const engine::Camera* cam = engine::main_camera(scene);
    if (!cam) return false;
    const engine::SceneObject* o = &cam->object();
    return is_or_under(o, gm.MainCamera) || is_or_under(o, gm.Vehicle_camera) ||
           is_or_under(o, gm.TPSCamera);
}

// An errand's cut-scene bars (the shop, the principal, the car wash): the player watches.
bool letterboxed(const engine::Scene& scene, const GameManager& gm) {
    // The scene is searched once for each GameManager and the list is reused while the manager
    // stays the same. Bars of an errand added later under that manager are not picked up.
    static engine::Ref<GameManager> cached_for;
    static std::vector<engine::Ref<engine::SceneObject>> bars;
    if (cached_for.get() != &gm) {
        cached_for = engine::Ref<GameManager>(const_cast<GameManager*>(&gm));
        bars.clear();
        for (auto* e : scene.all<ShopKeeper>()) bars.push_back(e->Cinematic);
        for (auto* e : scene.all<Principal>()) bars.push_back(e->Cinematic);
        for (auto* e : scene.all<CarWash>()) bars.push_back(e->Cinematic);
    }
    for (const auto& b : bars)
        if (b && b->active_in_hierarchy()) return true;
    return false;
}

// The cheap tests of scene, outcome and clock come first. On foot the answer hangs on the driver
// alone; the tests of the bus, the stop's views and the controls apply only to a seated player.
bool player_can_act(engine::Engine& engine, const GameManager& gm) {
    if (!engine.scene().ready() || engine.pending_scene() || gm.winOrlose) return false;
    if (engine.clock().time_scale <= 0) return false;  // paused, or a tip holds the game
    if (!players_view(engine.scene(), gm) || letterboxed(engine.scene(), gm)) return false;
    if (gm.walkingPlayer && !gm.walkingPlayer->seated())
        return gm.Driver && gm.Driver->active_in_hierarchy();
    const engine::SceneObject* bus = gm.current_bus_object();
    auto* v = bus ? bus->get<engine::Vehicle>() : nullptr;
    if (!v || v->frozen()) return false;
    // The stop's own view is on while the children board or get off: the player watches.
    if ((gm.cinematicView && gm.cinematicView->active_in_hierarchy()) ||
        (gm.cinematicViewDrop && gm.cinematicViewDrop->active_in_hierarchy()))
        return false;
    return gm.mainController && gm.mainController->active_in_hierarchy();
}

// Wraps the difference into -180 to 180 before dropping the sign. For 170 and -170 the difference
// of 340 becomes -20, so the result is 20.
float degrees_between(float a, float b) {
    float d = a - b;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return std::abs(d);
}

}  // namespace

std::optional<std::string> way_not_shown(engine::Engine& engine) {
    if (!engine.has_scene()) return std::nullopt;
    GameManager* gm = GameManager::Instance.get();
    // The manager is a process-wide instance, so it must also belong to the scene now running
    // before its fields say anything about the screen.
    if (!gm || &gm->scene() != &engine.scene() || !player_can_act(engine, *gm)) return std::nullopt;
    if (panel_button_shown(engine)) return std::nullopt;
    ObjectiveTracker* tracker = ObjectiveTracker::of(engine.scene());
    const Objective* goal = tracker ? tracker->track().heading_for() : nullptr;
    // A free drive with its coins taken asks only to drive on while its clock runs: the clock
    // on screen says so.
    const Objective* now = tracker ? tracker->track().current() : nullptr;
    if (!goal && now && now->kind == Objective::Kind::Wait && !MainMeny::career &&
        !MainMeny::Parking && gm->Timer && gm->Timer->active_in_hierarchy())
        return std::nullopt;
    // Only the first arrow of the list is examined. Both it and its "Glyph" child must be active,
    // as the arrow object can be on while its picture is hidden.
    const engine::SceneObject* arrow = gm->arrow.empty() ? nullptr : gm->arrow.front().get();
    const engine::SceneObject* glyph = arrow ? arrow->find_child("Glyph") : nullptr;
    if (!arrow || !arrow->active_in_hierarchy() || !glyph || !glyph->active_in_hierarchy())
        return std::string("neither the direction arrow nor a panel's button is shown");
    if (!goal) return std::string("the arrow shows, but there is nowhere to go");
    const engine::SceneObject* player = player_object(*gm);
    if (!player) return std::nullopt;
    // The arrow turns on the screen by the angle between where the player faces and the way on.
    static WayFinder finder;
    const engine::Vec3 at = player->position();
    const engine::Vec3 ahead = player->rotation() * engine::Vec3{0, 0, 1};
    // The finder is told whether the player is on foot, and gives the next point to head for,
    // which need not be the goal itself.
    const engine::Vec3 there =
        finder.find(engine.scene(), at, goal->target->position(), player == gm->Driver.get(), ahead)
            .toward;
    // Headings are measured from +z towards +x. A player at the origin facing +z with the next
    // point at (10, 0, 10) gets atan2(10, 10), which is 45 degrees.
    const float way =
        (std::atan2(there.x - at.x, there.z - at.z) - std::atan2(ahead.x, ahead.z)) * 57.29578f;
    // The sign is turned to match the way: an arrow with a z rotation of -45 reads as 45. The way
    // can lie beyond 180 degrees, say 340 against a shown -20, which the wrapped comparison counts
    // as equal.
    const float shown = -arrow->rotation().to_euler().z;
    if (degrees_between(way, shown) > kArrowSlack) {
        std::ostringstream s;
        s << "the arrow points " << std::lround(shown) << " degrees off ahead, the way is "
          << std::lround(way);
        return s.str();
    }
    return std::nullopt;
}

// Levels and steps are counted from 0 inside and printed from 1. Parking is tested before career,
// so it wins if both flags are set.
std::string where_in_mission(engine::Engine& engine) {
    std::ostringstream s;
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return "no mission";
    if (MainMeny::Parking)
        s << "parking level " << gm->PcurrentLevel + 1;
    else if (MainMeny::career)
        s << "career level " << gm->currentLevel + 1;
    else
        s << "free mode";
    // Fixed notation with one decimal gives the time as, for example, 12.3 s.
    s << " at " << std::fixed;
    s.precision(1);
    s << engine.clock().time << " s";
    if (engine.has_scene())
        if (ObjectiveTracker* t = ObjectiveTracker::of(engine.scene())) {
            const Objective* o = t->track().current();
            s << ", step " << t->track().index() + 1 << " of " << t->track().size();
            if (o) s << " (" << o->note << ")";
        }
    return s.str();
}

}  // namespace content
