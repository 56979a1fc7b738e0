// Commands that read the game's own state: its process-wide flags.
#include "app/arguments.h"
#include "app/runner.h"
#include "content/scene_table.h"

namespace automation {

// Also registers the puzzle, drive, vehicle and autoplay commands, so a caller needs just this one
// call for all of them.
void register_game_commands(CommandTable& t) {
    register_puzzle_commands(t);
    register_drive_commands(t);
    register_vehicle_commands(t);
    register_autoplay_commands(t);
    t.condition("flag",
                {2, 2,
                 [](const Args& a) -> std::optional<std::string> {
                     if (auto e = check_keyword(a[1], {"true", "false"})) return e;
                     // Looks the name up in the live list of flags, so a misspelt flag is refused
                     // by the check and does not merely compare as false.
                     for (const auto& [name, read] : content::process_flags())
                         if (name == a[0].text) return std::nullopt;
                     return "unknown flag \"" + a[0].text + "\"";
                 },
                 [](Runner&, const Args& a) {
                     for (const auto& [name, read] : content::process_flags()) {
                         if (name != a[0].text) continue;
                         // The flag is read at the moment of the test and turned into the same two
                         // words that the checker allows, so comparing text is enough.
                         std::string now = read() ? "true" : "false";
                         return Check{now == a[1].text, name + " " + a[1].text, name + " " + now};
                     }
                     return Check{false, a[0].text, "no such flag"};
                 }});
}

}  // namespace automation
