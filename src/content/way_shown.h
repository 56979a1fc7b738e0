#pragma once

#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace content {

// Whether a player who looks at the screen now knows what to do next. Nothing to say while the
// player cannot act (no mission, the intro, the bus held by a stop or a ride, the game held or
// paused, the outcome begun). Otherwise the screen must show either the direction arrow, on and
// pointing within 45 degrees of the next leg of the way (along the roads for the bus) to the next place, or a button of a shown panel that a
// click reaches. Returns what is wrong when it shows neither.
std::optional<std::string> way_not_shown(engine::Engine& engine);

// The running mission as a player names it ("career level 1", "parking level 3", "free mode"),
// with the game time and the objective it is at, for a failure message.
std::string where_in_mission(engine::Engine& engine);

}  // namespace content
