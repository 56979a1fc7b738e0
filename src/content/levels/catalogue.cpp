/*
 * Parses and checks the embedded level files on the first call, then hands out that same catalogue
 * every time.
 */
#include "content/levels/embedded.h"
#include "content/levels/loader.h"

namespace content::levels {

const Catalogue& game_catalogue() {
    static const Catalogue c = [] {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& f : embedded_files()) files.emplace_back(f.name, f.text);
        return read_catalogue(files);
    }();
    return c;
}

}  // namespace content::levels
