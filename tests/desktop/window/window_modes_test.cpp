// The garage and the mode panel in the window: Escape leads back from the mode panel, the mode
// cards show their icons and the free-drive cover.
#include <SDL.h>

#include "desktop/window/window_fixture.h"

namespace {

TEST_F(WindowTest, ModePanelShowsItsCardsAndEscapeLeadsBackToTheGarage) {
    ASSERT_TRUE(reach_scene(1));
    ASSERT_TRUE(run_until([&] { return !find("FadeImage")->active_in_hierarchy(); }, 10));
    click("MainPanel/PlayButton");
    screenshot("garage-selected-bus");
    click("busPanel/btnSelect");
    ASSERT_TRUE(find("Modepanel")->active_in_hierarchy());
    desktop::Bitmap shot = screenshot("mode-panel");
    // The free-drive card lies under its video cover: darker than the other two cards.
    auto mean = [&](const std::string& card) {
        engine::Rect r = canvas_rect(card);
        engine::Vec2 tl = window_point({r.x + 10, r.y + r.h - 40});
        long sum = 0;
        for (int dx = 0; dx < 20; ++dx) {
            desktop::Rgb c = shot.at(static_cast<int>(tl.x) + dx, static_cast<int>(tl.y));
            sum += c.r + c.g + c.b;
        }
        return sum / 20;
    };
    EXPECT_LT(mean("Modepanel/FreeModeButton"), mean("Modepanel/ParkingButton") / 2);
    press_key(SDLK_ESCAPE);
    EXPECT_FALSE(find("Modepanel")->active_in_hierarchy()) << "Escape did nothing";
    EXPECT_TRUE(find("busPanel")->active_in_hierarchy());
}

}  // namespace
