#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

// A clip moves its object over time and calls events at set moments. Positions are local; a
// relative clip adds its keys to where the object stood when the clip began.
struct AnimationClip {
    struct PositionKey {
        float time;
        Vec3 position;
    };
    struct Event {
        float time;
        std::string name;
        Callback<> call;  // bind it to the component whose operation it calls
    };

    std::string name;
    std::vector<PositionKey> position_keys;  // in time order
    bool relative = true;
    std::vector<Event> events;  // in time order

    float length() const;
    Vec3 sample(float t) const;  // the keyed position at time t (held before and after the keys)
};

// Plays clips on its object, driven by triggers and bool parameters. A trigger stays set until a
// transition uses it (or it is reset); a bool transition fires when the parameter becomes its
// value. Clips advance with game time while the animator is enabled on an active object; a clip
// that has ended holds its last pose.
class Animator : public Component {
  public:
    // The clip played from its start each time the animator is switched on (enabled, or its
    // object activated): a prop's movement that the scene sets off by switching it on. Empty:
    // the animator waits for a trigger or a bool.
    std::string default_clip;

    void add_clip(AnimationClip clip);
    // Firing `trigger` starts `clip` (from whatever plays now).
    void add_trigger_transition(const std::string& trigger, const std::string& clip);
    // Setting parameter `name` to `value` (from the other value) starts `clip`.
    void add_bool_transition(const std::string& name, bool value, const std::string& clip);

    void set_trigger(const std::string& trigger);
    void reset_trigger(const std::string& trigger);
    bool trigger_set(const std::string& trigger) const { return triggers_.count(trigger) > 0; }

    void set_bool(const std::string& name, bool value);
    bool get_bool(const std::string& name) const;

    void play(const std::string& clip);
    // The clip started last ("" before any), and whether it is still running.
    const std::string& current_clip() const { return current_; }
    bool playing() const { return playing_; }
    float clip_time() const { return time_; }

  protected:
    void on_enable() override;
    void update() override;

  private:
    void apply_pending_triggers();
    void advance(float dt);

    std::map<std::string, AnimationClip> clips_;
    std::map<std::string, std::string> trigger_transitions_;
    struct BoolTransition {
        std::string parameter;
        bool value;
        std::string clip;
    };
    std::vector<BoolTransition> bool_transitions_;
    std::set<std::string> triggers_;
    std::map<std::string, bool> bools_;
    std::string current_;
    bool playing_ = false;
    float time_ = 0;
    std::size_t next_event_ = 0;
    Vec3 origin_{};
};

}  // namespace engine
