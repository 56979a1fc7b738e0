#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene.h"

namespace engine {

class Halo;
class Material;

enum class SignalAspect { Green, Amber, Red };

// The timing of a junction's lights. The two ways across it take turns: one way green, then
// amber, then both ways red for a moment while the junction clears, then the other way has its
// green, amber and all-red. Way 0 starts green `offset` seconds into the cycle before the
// scene's lights began, so neighbouring junctions need not change together.
struct SignalCycle {
    float green = 10;   // seconds
    float amber = 3;    // seconds
    float all_red = 1;  // seconds both ways stand at red after each amber
    float offset = 0;   // seconds

    float period() const { return 2 * (green + amber + all_red); }
    // What way 0 or way 1 shows `seconds` after the scene's lights began. A cycle with no
    // length (bad timings) shows green both ways: a junction that cannot run its lights lets
    // the traffic through rather than holding it for ever.
    SignalAspect aspect(int way, double seconds) const;
};

// Where a driver stands to a junction's stop line on the road it drives along.
struct StopLine {
    int way = 0;         // 0: along the junction's forward axis, 1: across it
    float distance = 0;  // metres from the driver's point to the line along its travel; < 0 past it
    Vec3 travel{0, 0, 1};  // the way into the junction over this line
};

// The lights of a crossing of two roads at its object's position. Way 0 runs along the object's
// forward (z) axis, way 1 along its right (x) axis; traffic on each road comes from both ends,
// and each end has its stop line `stop_back` metres from the centre, across the whole road
// (`half_road` either side of its middle line), so a driver on either half, or astride the middle,
// meets it.
//
// `heads` are the lamp heads: each has children "Red", "Amber" and "Green" with mesh renderers,
// and faces the traffic it shows to, so the way it belongs to is read from how it is turned. The
// lamps of one way share their materials, repainted only when the light changes; after dark the
// lit lamp glows (a Halo on each lamp, on while it is lit).
class TrafficSignal : public Component {
  public:
    SignalCycle cycle;
    float stop_back = 13;
    float half_road = 10;
    std::vector<Ref<SceneObject>> heads;

    // What a way shows now (on the scene's lights clock, see signals_clock).
    SignalAspect aspect(int way) const;
    // The stop line a driver at `at` travelling along `travel` (on the ground) meets at this
    // junction, when it is on one of its four approaches heading in: within `half_road` of the
    // road's middle line and within about 40 degrees of the road's way in.
    std::optional<StopLine> stop_line_for(Vec3 at, Vec3 travel) const;

  protected:
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

  private:
    void show(int way, SignalAspect aspect);
    // Per way: the lit and dark looks of its lamps, by aspect (red, amber, green).
    struct WayLamps {
        std::shared_ptr<Material> lamp[3];
        std::vector<Ref<Halo>> halos[3];  // the glow of each of its heads' lamps after dark
        std::optional<SignalAspect> shown;
    };
    WayLamps ways_[2];
};

// The lights of a scene: those switched on, and when they began.
class TrafficSignalRegistry : public SceneSystem {
  public:
    explicit TrafficSignalRegistry(Scene&) {}
    std::vector<TrafficSignal*> signals;
    std::optional<double> began;  // game time of the fixed steps when the first one came on
};

// Seconds the scene's lights have run: game time of the fixed steps since the first light of the
// scene came on (0 before). Deterministic, and standing while the game's time stands.
double signals_clock(const Scene& scene);

// The nearest stop line ahead, within `reach` metres, of a driver at `at` travelling along
// `travel`, among the lights that are on, and what its light shows now.
struct SignalAhead {
    const TrafficSignal* signal = nullptr;
    StopLine line;
    SignalAspect aspect = SignalAspect::Green;
};
std::optional<SignalAhead> signal_ahead(const Scene& scene, Vec3 at, Vec3 travel, float reach);

// Whether a driver `distance` metres short of a line, at `speed` m/s, braking at `braking` m/s^2,
// must stop for what it shows: always at red; at amber only when it can still stop short of the
// line (otherwise it goes on through, as a driver too close to stop does).
bool must_stop_for(SignalAspect aspect, float distance, float speed, float braking);

}  // namespace engine
