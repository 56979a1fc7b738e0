#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

class GameManager;

namespace engine {
class Button;
}

namespace content {

// One thing a level asks of the player, in the order the level asks them: drive the bus into a
// trigger (a checkpoint, a stop, the car wash), walk to a place on foot (the shop, the principal,
// back to the bus), press a button once it shows (a door, an errand's pay button, a tip's OK), or
// stand still for a while. The direction arrow on screen points at the way to the current one; the
// autoplayer follows them.
struct Objective {
    enum class Kind { Drive, Walk, Press, Wait };
    Kind kind = Kind::Drive;
    engine::Ref<engine::SceneObject> target;  // Drive, Walk: the trigger or place to reach
    std::string operation;                    // Press: the operation its button is bound to
    float seconds = 0;                        // Wait: how long
    std::string note;                         // what it is, for a reader and the log
};

// On a level's root object: its objectives in order. The level data fills it.
class LevelObjectives : public engine::Component {
  public:
    using registered_as = LevelObjectives;
    std::vector<Objective> steps;
};

// What the track reads of the player each frame: where the bus and the driver on foot are, and
// whether a rule of the mission holds the bus (a stop, a ride, a cut-scene).
struct PlayerWhereabouts {
    const engine::SceneObject* bus = nullptr;
    bool bus_held = false;
    const engine::SceneObject* on_foot = nullptr;  // the driver, while out of the bus
    double time = 0;                               // game time
};

// Where a player stands with a level's objectives, moved on by what happens in the game alone,
// whoever made it happen (touch, mouse, keys, a game pad or the autopilot):
// - a Drive or Walk objective is behind once its target is gone (a checkpoint is removed when
//   driven through), was shown and is switched off again, or the bus (the driver on foot) stands
//   in it or is held by the mission right at it;
// - a Press objective once a button bound to its operation was on screen and is gone again (the
//   door opened, the tip closed, the errand paid);
// - a Wait objective once its time is over and the bus is no longer held.
// A target not shown yet (the next checkpoint of a chain before the one before it is passed) is
// still ahead: the player waits for it.
class ObjectiveTrack {
  public:
    void reset(const LevelObjectives* objectives);
    // Moves past what is behind the player; call once per frame.
    void update(const engine::Scene& scene, const PlayerWhereabouts& player);
    // The objective to go for now, or null when none is left.
    const Objective* current() const;
    // The one after it (shown or not yet), or null when none is left.
    const Objective* after_current() const;
    // The place the player should make for now, or null when there is none on screen: the
    // current objective's target, or while a press or a wait is due the next place to go after
    // it (or, until that shows, the place the press belongs to).
    const Objective* heading_for() const;
    std::size_t index() const { return next_; }
    std::size_t size() const { return steps_.size(); }
    // A button was pressed (a click or a key queued it this frame): the press ahead that it
    // answers has had its button up.
    void note_pressed(const engine::Button& button);
    // Its target is on and can be gone to.
    static bool shown(const Objective& o);
    // A button bound to `operation` is on screen and can be pressed.
    static bool button_shown(const engine::Scene& scene, const std::string& operation);

  private:
    bool behind(const engine::Scene& scene, const PlayerWhereabouts& player);
    void note_shown_buttons(const engine::Scene& scene);

    std::vector<Objective> steps_;
    std::vector<bool> seen_;
    std::size_t next_ = 0;
    double wait_from_ = -1;  // game time the current wait began
};

// The running gameplay scene's one track, which the direction arrow, the autoplayer and the demo
// all read. It picks up the level's objectives once the level is on and moves the track on
// every frame.
class ObjectiveTracker : public engine::Component {
  public:
    using registered_as = ObjectiveTracker;
    engine::Ref<GameManager> gm;

    const ObjectiveTrack& track() const { return track_; }
    bool tracking() const { return tracking_; }
    // The scene's tracker, or null outside a mission.
    static ObjectiveTracker* of(engine::Scene& scene);
    // Brings the track up to the scene as it stands now (the autoplayer decides between frames,
    // after what the last frame's late steps changed).
    void refresh();

  protected:
    void update() override { refresh(); }

  private:
    ObjectiveTrack track_;
    bool tracking_ = false;
};

// The running level's objectives: those of the active level root that carries them, or null.
const LevelObjectives* active_objectives(engine::Scene& scene);

// A trigger volume (or a plain place) reached: the point `at` stands inside the volume grown by
// `margin` (so the volume surely reported the contact), or within `reach` of a plain place.
bool reached(engine::Vec3 at, const engine::SceneObject& goal, float reach, float margin);

}  // namespace content
