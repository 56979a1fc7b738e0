#include "app/check_levels.h"

#include "content/levels/checks.h"
#include "content/levels/loader.h"

namespace app {

int check_levels(std::ostream& out) {
    const auto& c = content::levels::game_catalogue();
    std::vector<std::string> faults = c.faults.lines;
    for (auto& line : content::levels::coverage_faults(c)) faults.push_back(std::move(line));
    for (const auto& line : faults) out << line << "\n";
    const std::size_t levels = c.career.size() + c.parking_levels.size() + 1;
    if (faults.empty()) {
        out << "levels: " << c.career.size() << " career, " << c.parking_levels.size()
            << " parking and free mode (" << levels << " in all) are sound\n";
        return 0;
    }
    out << "levels: " << faults.size() << (faults.size() == 1 ? " fault" : " faults") << "\n";
    return 1;
}

}  // namespace app
