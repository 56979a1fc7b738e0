#include "content/common.h"
#include "content/scenes.h"

namespace content {

// Scene 3, the puzzle level select.
void build_puzzle_select_scene(engine::Scene& s) {
    main_camera(s);
}

}  // namespace content
