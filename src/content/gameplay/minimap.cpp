/*
 * Draws the small map of the running level and keeps its marks in step with play. build_minimap
 * makes the frame, a fixed set of hidden route strips and the two markers. The component then
 * draws the roads once, when the tracker first has a track, and in that pass fixes the centre and
 * scale that turn world metres into map pixels. Later updates only move, turn, show or hide what
 * is already there. The goal comes from the tracker shared with the HUD's arrow, whose own update
 * refreshes it.
 */
#include "content/gameplay/minimap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "content/guidance.h"
#include "content/objectives.h"
#include "content/ui_build.h"
#include "missions/GameManager.h"
#include "platform/core/scene.h"
#include "platform/walker/road_network.h"

namespace content::gameplay {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

constexpr float kSize = 170;     // pixels, square
constexpr float kMargin = 8;     // pixels inside the frame
// Strips join neighbouring points, so 24 of them cover the first 25 points of a way; a longer one
// is cut off there.
constexpr int kRouteParts = 24;  // segments of the way shown
constexpr float kRoadWidth = 3, kRouteWidth = 4;
constexpr float kDegrees = 57.29578f;

const Color kFrame = Color::rgb(0x0B1220, 0.72f);
const Color kRoad = Color::rgb(0x9AA5B1, 0.9f);
const Color kRoute = Color::rgb(0xF5B700);
const Color kGoal = Color::rgb(0xE63946);
const Color kBus = Color::rgb(0xFFFFFF);

class Minimap : public engine::Component {
  public:
    engine::Ref<GameManager> gm;
    engine::Ref<ObjectiveTracker> tracker;
    engine::Ref<SceneObject> roads, bus, goal;
    std::vector<engine::Ref<SceneObject>> route;

  protected:
    void update() override {
        if (!gm || !tracker || !tracker->tracking()) return;
        // Has to come before the first place or segment call, since both read the centre and scale
        // set here.
        if (!drawn_) draw_roads();
        const SceneObject* player = player_object();
        if (!player) return;
        const Vec3 at = player->position();
        place(*bus, at, {14, 14});
        const Vec3 ahead = player->rotation() * Vec3{0, 0, 1};
        // Negated because a heading grows clockwise from north while a positive angle turns a
        // picture anticlockwise: a bus facing +x has heading 90 and gets -90, so the arrow points
        // right.
        bus->set_euler({0, 0, -std::atan2(ahead.x, ahead.z) * kDegrees});
        const Objective* heading = tracker->track().heading_for();
        goal->set_active(heading != nullptr);
        std::vector<Vec3> way;
        if (heading) {
            place(*goal, heading->target->position(), {10, 10});
            way = finder_
                      .find(scene(), at, heading->target->position(), player == gm->Driver.get(),
                            ahead)
                      .route;
        }
        for (std::size_t i = 0; i < route.size(); ++i) {
            // Written as i + 1 because size() - 1 would wrap round for an empty way. With 4
            // points, strips 0 to 2 show and the rest hide; with no goal they all hide.
            const bool on = i + 1 < way.size();
            route[i]->set_active(on);
            if (on) segment(*route[i], way[i], way[i + 1], kRouteWidth);
        }
    }

  private:
    const SceneObject* player_object() const {
        if (gm->walkingPlayer && !gm->walkingPlayer->seated() && gm->Driver &&
            gm->Driver->active_in_hierarchy())
            return gm->Driver.get();
        return gm->current_bus_object();
    }

    // Offsets grow downwards but +z is up on the map, hence the minus. With centre (100, 50) and
    // scale 0.5, the point (140, 70) lands at (20, -10), right of the middle and above it.
    Vec2 to_map(Vec3 p) const { return {(p.x - centre_.x) * scale_, -(p.z - centre_.z) * scale_}; }

    void place(SceneObject& o, Vec3 p, Vec2 size) const {
        auto* rect = o.get<engine::UiRect>();
        const Vec2 m = to_map(p);
        // 170 / 2 - 8 / 2 = 81 pixels each way, so a marker for a place beyond the roads stays at
        // the frame's edge.
        const float half = kSize / 2 - kMargin / 2;
        rect->offset = {std::clamp(m.x, -half, half), std::clamp(m.y, -half, half)};
        rect->size = size;
    }

    void segment(SceneObject& o, Vec3 a, Vec3 b, float width) const {
        place(o, (a + b) * 0.5f, {std::max(1.0f, engine::ground_distance(a, b) * scale_), width});
        o.set_euler({0, 0, std::atan2(b.z - a.z, b.x - a.x) * kDegrees});
    }

    // The roads of the running level, fitted into the frame once it is known.
    void draw_roads() {
        // Set before the check for an empty graph, so a level without roads is not searched again
        // on every update; it keeps the origin as centre and a scale of 1.
        drawn_ = true;
        const engine::NavGraph graph = engine::scene_roads(scene());
        float x0 = std::numeric_limits<float>::max(), z0 = x0, x1 = -x0, z1 = -x0;
        for (int n = 0; n < graph.size(); ++n) {
            const Vec3 p = graph.position(n);
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
            z0 = std::min(z0, p.z), z1 = std::max(z1, p.z);
        }
        if (graph.size() == 0) return;
        centre_ = {(x0 + x1) / 2, 0, (z0 + z1) / 2};
        // The longer side fills the frame and both axes share one scale, so shapes are kept: roads
        // 308 m by 200 m give 154 / 308 = 0.5 pixels per metre. The 1.0f avoids dividing by zero
        // when there is a single node.
        scale_ = (kSize - 2 * kMargin) / std::max({x1 - x0, z1 - z0, 1.0f});
        for (int n = 0; n < graph.size(); ++n)
            for (int m : graph.next(n)) {
                // A two-way road is listed at both its ends and was already drawn from the lower
                // node; a one-way road from n down to m is listed once and must be drawn here.
                if (m < n) {
                    const auto& back = graph.next(m);
                    if (std::find(back.begin(), back.end(), n) != back.end()) continue;
                }
                auto& road = ui::image(*roads, "Road", ui::centered({0, 0}, {1, 1}), kRoad);
                road.get<engine::Image>()->raycast_target = false;
                segment(road, graph.position(n), graph.position(m), kRoadWidth);
            }
    }

    WayFinder finder_;
    bool drawn_ = false;
    Vec3 centre_{};
    float scale_ = 1;
};

SceneObject& mark(SceneObject& parent, const std::string& name, Color color,
                  const std::string& picture = "") {
    auto& o = ui::image(parent, name, ui::centered({0, 0}, {10, 10}), color, picture);
    o.get<engine::Image>()->raycast_target = false;
    return o;
}

}  // namespace

void build_minimap(SceneObject& hud, GameManager& gm,
                   const engine::Ref<ObjectiveTracker>& tracker) {
    auto& frame = ui::image(hud, "Minimap", ui::anchored({0, 0}, {105, 215}, {kSize, kSize}),
                            kFrame, "hud box");
    frame.get<engine::Image>()->raycast_target = false;
    auto& map = frame.add<Minimap>();
    map.gm = gm;
    map.tracker = tracker;
    map.roads = ui::group(frame, "Roads", ui::centered({0, 0}, {kSize, kSize}));
    for (int i = 0; i < kRouteParts; ++i) {
        auto& part = mark(frame, "Way", kRoute);
        part.set_active(false);
        map.route.emplace_back(&part);
    }
    map.goal = mark(frame, "Objective", kGoal);
    map.bus = mark(frame, "Bus", kBus, "direction arrow");
}

}  // namespace content::gameplay
