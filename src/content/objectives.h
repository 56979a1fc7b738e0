#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace content {

// One thing a level asks of the player, in the order the level asks them: drive the bus into a
// trigger (a checkpoint, a stop, the car wash), walk to a place on foot (the shop, the principal,
// back to the bus), press a button once it shows (an errand's pay button), or stand still for a
// while. The direction arrow on screen points at the current one; the autoplayer follows them.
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
    std::vector<Objective> steps;
};

// Where a player stands with a level's objectives. An objective is behind the player once its
// target is gone (a checkpoint is removed when driven through, a stop once the bus has stopped in
// it), once the target was shown and is switched off again, or once the caller marks it reached.
// A target not shown yet (the next checkpoint of a chain before the one before it is passed) is
// still ahead: the player waits for it. Shared by the direction arrow and the autoplayer, so both
// aim at the same thing.
class ObjectiveTrack {
  public:
    void reset(const LevelObjectives* objectives);
    // Moves past what is behind the player; call once per frame.
    void update();
    // The objective to go for now, or null when none is left.
    const Objective* current() const;
    // The one after it (shown or not yet), or null when none is left.
    const Objective* after_current() const;
    std::size_t index() const { return next_; }
    std::size_t size() const { return steps_.size(); }
    // The current objective is reached (or its wait is over): on to the next.
    void advance();
    // Its target is on and can be gone to.
    static bool shown(const Objective& o);

  private:
    std::vector<Objective> steps_;
    std::vector<bool> seen_;
    std::size_t next_ = 0;
};

// The running level's objectives: those of the active level root that carries them, or null.
const LevelObjectives* active_objectives(const engine::Scene& scene);

}  // namespace content
