// Screens of other shapes: tall phones, narrow and wide windows show the whole board with its
// exit, between the level label and the buttons below it, and a level plays to its end there.
#include <algorithm>
#include <array>

#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"
#include "puzzle_game.h"

namespace {

struct ScreenBox {
    float left, top, right, bottom;  // screen pixels, y growing downwards
};

ScreenBox on_screen(PuzzleGame& g, const std::string& name) {
    engine::SceneObject* o = g.find(name);
    if (!o) {
        ADD_FAILURE() << "no object " << name;
        return {};
    }
    engine::Screen& screen = g.engine().screen();
    if (auto* rect = o->get<engine::UiRect>()) {
        const engine::Rect r = rect->canvas_rect();
        const engine::Vec2 a = screen.canvas_to_screen({r.x, r.y});
        const engine::Vec2 b = screen.canvas_to_screen({r.x + r.w, r.y + r.h});
        return {a.x, a.y, b.x, b.y};
    }
    engine::Camera* cam = engine::main_camera(g.engine().scene());
    ScreenBox box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Vec3& corner : o->get<engine::SpriteRenderer>()->world_corners()) {
        const engine::Vec3 p = cam->world_to_screen(corner);
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
               std::max(box.bottom, p.y)};
    }
    return box;
}

void set_shape(PuzzleGame& g, int width, int height) {
    engine::Screen& screen = g.engine().screen();
    screen.follows_orientation = false;
    screen.width = width;
    screen.height = height;
}

constexpr float kEdge = 0.5f;  // pixels of rounding

TEST(ScreenShapes, TheWholeBoardAndItsExitAreSeenBetweenTheLabelAndTheButtons) {
    const std::array<std::array<int, 2>, 6> shapes = {{
        {720, 1280},   // the reference portrait screen
        {720, 1560},   // a tall phone
        {1080, 2400},  // a taller one
        {420, 1000},   // a narrow window
        {768, 1024},   // a tablet, wider than the reference
        {1280, 720},   // a landscape window
    }};
    for (const auto& [width, height] : shapes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        PuzzleGame g;
        set_shape(g, width, height);
        ASSERT_TRUE(g.play_level(0));
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        for (const char* shown : {"Board", "Exit", "Player", "currLevelText", "Undo", "hint"}) {
            SCOPED_TRACE(shown);
            const ScreenBox box = on_screen(g, shown);
            EXPECT_GE(box.left, -kEdge);
            EXPECT_GE(box.top, -kEdge);
            EXPECT_LE(box.right, w + kEdge);
            EXPECT_LE(box.bottom, h + kEdge);
        }
        const ScreenBox board = on_screen(g, "Board");
        EXPECT_GT(board.top, on_screen(g, "currLevelText").bottom) << "the label is above";
        EXPECT_LT(board.bottom, on_screen(g, "Undo").top) << "the buttons are below";
        EXPECT_GT(board.right - board.left, 0.6f * std::min(w, h * 720 / 1280))
            << "the board fills most of the width it has";
    }
}

TEST(ScreenShapes, ALevelPlaysToItsEndOnATallPhone) {
    PuzzleGame g;
    set_shape(g, 720, 1560);
    ASSERT_TRUE(g.play_level(1));
    EXPECT_TRUE(g.win_level());
}

}  // namespace
