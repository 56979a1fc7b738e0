#include "content/common.h"
#include "content/scenes.h"

namespace content {

// Scene 4, puzzle play.
void build_puzzle_play_scene(engine::Scene& s) {
    main_camera(s);
}

}  // namespace content
