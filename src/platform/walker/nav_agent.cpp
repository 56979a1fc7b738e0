/*
 * Plans walking paths around obstacles and steers an object along them. `NavSurface` gathers
 * footprints into a grid on first use and keeps one per walker radius; `NavAgent` takes its
 * corners from there and drops them one by one as they are reached. Each update then either feeds
 * the object's `Character` an autopilot input or, where there is none, turns and moves the object
 * directly.
 */
#include "platform/walker/nav_agent.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/walker/nav_graph.h"
#include "platform/walker/path_follow.h"
#include "platform/walker/walk_world.h"

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr std::size_t kMostCells = std::size_t{1} << 23;
}  // namespace

void NavSurface::add_obstacle(const Footprint& f) {
    added_.push_back(f);
    // Cached grids lack the new footprint, so all are dropped. References returned earlier by
    // `grid` become invalid, while agents keep the corners they already have.
    rebuild();
}

std::vector<Footprint> NavSurface::footprints() const {
    FootprintList list;
    list.all = added_;
    WalkWorld::of(*scene_).report_still_obstacles(list);
    // A member of a local is not moved implicitly on return, so without the move the list would be
    // copied.
    return std::move(list.all);
}

const NavGrid& NavSurface::grid(float radius) {
    // Radii that round to the same centimetre share a grid: 0.3 and 0.304 both give key 30, and
    // the first one asked for sets the radius it is built with.
    int key = static_cast<int>(std::lround(radius * 100));
    auto& slot = grids_[key];
    if (!slot) {
        auto all = footprints();
        float c = cell;
        // A very large level gets coarser cells rather than an enormous grid.
        for (;;) {
            float lo_x = 0, lo_z = 0, hi_x = 0, hi_z = 0;
            if (!all.empty()) {
                lo_x = hi_x = all.front().min_x;
                lo_z = hi_z = all.front().min_z;
            }
            for (const auto& f : all) {
                lo_x = std::min(lo_x, f.min_x);
                lo_z = std::min(lo_z, f.min_z);
                hi_x = std::max(hi_x, f.max_x);
                hi_z = std::max(hi_z, f.max_z);
            }
            // A 2000 by 2000 span at cell 0.5 gives 4040 × 4040, about 16.3 million and over the
            // limit; at 0.75 it is 2694 × 2694, about 7.3 million, and fits. Counting in double
            // keeps the product from overflowing.
            double cells = std::ceil((hi_x - lo_x + 20) / c) * std::ceil((hi_z - lo_z + 20) / c);
            if (cells <= static_cast<double>(kMostCells)) break;
            c *= 1.5f;
        }
        slot = std::make_unique<NavGrid>(NavGrid::around(all, 10, c, radius));
    }
    return *slot;
}

std::vector<Vec3> NavSurface::find_path(Vec3 from, Vec3 to, float radius) {
    return grid(radius).find_path(from, to);
}

WalkInput walk_towards(Vec3 from, float heading, Vec3 to, float slow_within) {
    WalkInput in;
    float dx = to.x - from.x, dz = to.z - from.z;
    float dist = std::hypot(dx, dz);
    if (dist < 1e-4f) return in;
    // Wrapping picks the shorter way round: heading 170° with the target at -170° gives an error
    // of 20°, not -340°. The turn is then 20/30, about 0.67.
    float error = std::remainder(std::atan2(dx, dz) - heading, 2 * kPi);
    in.turn = std::clamp(error / (kPi / 6), -1.0f, 1.0f);
    // Walk on only while roughly facing the point: no wide arcs into walls.
    float facing = std::max(0.0f, std::cos(error));
    // The floor of 0.3 keeps the walker moving as the distance shrinks, so it still gets within
    // stopping distance.
    float near = slow_within > 0 ? std::clamp(dist / slow_within, 0.3f, 1.0f) : 1.0f;
    in.forward = std::fabs(error) < kPi / 3 ? facing * facing * near : 0.0f;
    return in;
}

bool NavAgent::set_destination(Vec3 destination) {
    destination_ = destination;
    arrived_ = false;
    Vec3 at = object().position();
    auto path = scene().system<NavSurface>().find_path(at, destination, radius);
    corners_.clear();
    if (path.size() < 2) {
        release_character();
        return false;
    }
    // The first path point is skipped as the place the walker sets out from; the rest are corners
    // still to reach.
    corners_.assign(path.begin() + 1, path.end());
    return true;
}

void NavAgent::stop() {
    corners_.clear();
    release_character();
}

float NavAgent::remaining_distance() const {
    if (corners_.empty()) return 0;
    float sum = ground_distance(object().position(), corners_.front());
    for (std::size_t i = 1; i < corners_.size(); ++i)
        sum += ground_distance(corners_[i - 1], corners_[i]);
    return sum;
}

Character* NavAgent::character() {
    const std::size_t count = object().components().size();
    if (count != components_seen_) {
        character_ = object().get<Character>();
        components_seen_ = count;
    }
    return character_;
}

void NavAgent::release_character() {
    // `Character` keeps each source's input until it is set again, so without this zero the walker
    // would carry on with the last steering.
    if (auto* c = character()) c->set_input(WalkSource::Autopilot, {});
}

void NavAgent::on_disable() {
    release_character();
}

void NavAgent::update() {
    if (corners_.empty()) return;
    SceneObject& self = object();
    Vec3 at = self.position();
    // Corners passed within reach count as reached; the last one needs the stopping distance.
    while (!corners_.empty()) {
        float reach = corners_.size() == 1 ? stopping_distance : std::max(stopping_distance, 0.4f);
        if (ground_distance(at, corners_.front()) > reach) break;
        corners_.erase(corners_.begin());
    }
    if (corners_.empty()) {
        arrived_ = true;
        release_character();
        return;
    }
    Vec3 next = corners_.front();
    float heading = heading_of(self.rotation());
    if (auto* c = character()) {
        float slow = corners_.size() == 1 ? 1.5f : 0.0f;
        c->set_input(WalkSource::Autopilot, walk_towards(at, heading, next, slow));
        return;
    }
    const float dt = static_cast<float>(engine().clock().delta_time);
    if (dt <= 0) return;
    float want = std::atan2(next.x - at.x, next.z - at.z);
    float error = std::remainder(want - heading, 2 * kPi);
    // The limit is in radians for this frame: 360 degrees per second over 1/60 s allows 6°, about
    // 0.105.
    float max_turn = angular_speed * kPi / 180 * dt;
    heading += std::clamp(error, -max_turn, max_turn);
    self.set_rotation(Quat::axis_angle({0, 1, 0}, heading * 180 / kPi));
    // Capping the step at the distance left stops a long frame from carrying the object past the
    // corner.
    float step = std::min(speed * dt, ground_distance(at, next));
    Vec3 dir = normalized(Vec3{next.x - at.x, 0, next.z - at.z});
    self.set_position(at + dir * step);
}

}  // namespace engine
