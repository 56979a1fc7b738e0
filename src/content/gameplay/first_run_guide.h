#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/objectives.h"
#include "missions/GameManager.h"
#include "platform/core/component.h"
#include "platform/core/input.h"
#include "platform/ui/ui.h"

namespace content::gameplay {

// The first-run guide: on the first career level and the first parking level of an install (and
// the first level that asks to back into a bay) a short hint at the moment it matters. Each hint
// shows once per install: it is stored as shown the moment it appears. It goes when its moment
// has passed, or at a tap or a key once it has been up kReadSeconds; it never takes the tap or key
// from the game. It stands under the mission's panels and clear of the arrow, its distance and
// the minimap, and is not shown while a panel of the mission is up over the driving.
class FirstRunGuide : public engine::Component {
  public:
    using registered_as = FirstRunGuide;
    enum class Hint { Drive, StopBox, OpenDoor, FollowArrow, BackIn };
    struct HintInfo {
        Hint hint;
        std::string_view key;    // stored as 1 once shown
        std::string_view words;  // what the hint says
    };
    static const std::vector<HintInfo>& hints();
    // What a hint says to a player at the keys (its words as they are) or at a pad (the pad's
    // control in place of the key's: "Hold RT or GO to drive").
    static std::string words_for(const HintInfo& info, engine::InputKind kind);
    // The hints the running mission may give, in the order a player meets them.
    static std::vector<Hint> hints_of(bool parking, bool career, int level);

    engine::Ref<GameManager> gm;
    engine::Ref<engine::SceneObject> card;
    engine::Ref<engine::Text> words;

    // The hint up now (shown or waiting behind a panel), if any.
    std::optional<Hint> current() const { return current_; }

    static constexpr double kFollowSeconds = 6;  // the arrow hint stays this long
    static constexpr double kReadSeconds = 2;    // taps and keys leave a hint up this long
    static constexpr float kStopBoxNear = 45;    // m from the box where the stop hint shows
    static constexpr float kBackInNear = 35;     // m from the bay where the back-in hint shows

  protected:
    void update() override;

  private:
    bool moment(Hint h) const;
    bool moment_over(Hint h) const;
    bool panel_up() const;
    bool dismissed() const;
    const Objective* stop_ahead(float near, bool bay) const;
    void show(Hint h);

    std::vector<Hint> level_hints_;
    bool set_up_ = false;
    std::optional<Hint> current_;
    const void* shown_for_ = nullptr;  // the objective the hint was shown for
    double shown_at_ = 0;
    bool boarded_ = false, was_opened_ = false;
};

}  // namespace content::gameplay
