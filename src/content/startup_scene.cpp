#include "content/common.h"
#include "content/scenes.h"
#include "content/ui_build.h"
#include "shell/preload.h"

namespace content {

// Scene 0: the studio card while the memory test runs, then the hand-over to the menu.
void build_startup_scene(engine::Scene& s) {
    add_main_camera(s);
    auto& canvas = ui::canvas(s, "Canvas");
    ui::fill(canvas, "Background", engine::Color::rgb(0x10182A));
    ui::text(canvas, "Title", "ZEPHYRAN", ui::centered({0, -80}, {900, 160}), 120,
             engine::Color::rgb(0xF2A33A));
    loading_spinner(canvas);
    s.create("preload").add<preload>();
    // Clear at first, so the studio card shows; the menu takes over as the fade would begin.
    fade_overlay(s, /*start_alpha=*/0);
}

}  // namespace content
