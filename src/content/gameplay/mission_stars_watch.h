#pragma once

#include <optional>

#include "missions/GameManager.h"
#include "missions/mission_stars.h"
#include "missions/ride_comfort.h"
#include "platform/core/component.h"
#include "platform/ui/ui.h"

namespace content::gameplay {

// Watches a career or parking mission for its stars: the children's ride every fixed step, the
// time the mission takes, and at its completion rates the run, keeps the level's best and writes
// the stars and what cost any missing one on the win panel. A failed mission and free mode get
// none.
class MissionStarsWatch : public engine::Component {
  public:
    using registered_as = MissionStarsWatch;
    engine::Ref<GameManager> gm;
    engine::Ref<engine::Text> stars, missed;  // on the win panel

    // The rated run, once the mission is won.
    const std::optional<mission_stars::Result>& result() const { return result_; }
    const mission_stars::Run& run() const { return run_; }
    const RideComfort& ride() const { return ride_; }
    bool children_aboard() const { return aboard_; }

  protected:
    void fixed_update() override;
    void update() override;

  private:
    bool rated_mission() const;
    void follow_children();
    void rate();

    RideComfort ride_;
    mission_stars::Run run_;
    std::optional<mission_stars::Result> result_;
    bool aboard_ = false, aboard_known_ = false, was_opened_ = false, was_dropopened_ = false;
    float parking_seconds_ = 0;
};

// What cost the missing stars, as the win panel lists it: one reason a line, or a word of praise
// for a run that missed none.
std::string missed_lines(const mission_stars::Result& result, const mission_stars::Run& run);

}  // namespace content::gameplay
