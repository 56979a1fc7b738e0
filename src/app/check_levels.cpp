/*
 * Runs the content checks on the built-in levels and writes each fault on its own line before a
 * summary; the catalogue is consulted for its counts only when there are no faults.
 */
#include "app/check_levels.h"

#include "content/levels/levels.h"
#include "content/levels/loader.h"

namespace app {

int check_levels(std::ostream& out) {
    const auto faults = content::levels::check_game_levels();
    for (const auto& line : faults) out << line << "\n";
    if (faults.empty()) {
        const auto& c = content::levels::game_catalogue();
        out << "levels: " << c.career.size() << " career, " << c.parking_levels.size()
            << " parking and free mode are sound\n";
        return 0;
    }
    out << "levels: " << faults.size() << (faults.size() == 1 ? " fault" : " faults") << "\n";
    return 1;
}

}  // namespace app
