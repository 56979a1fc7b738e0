// Keyboard names and the Escape key's back button.
#include "desktop/keys.h"

#include <gtest/gtest.h>

#include "content/back_key.h"
#include "content/ui_build.h"
#include "platform/core/engine.h"
#include "platform/store/memory_preference_store.h"

namespace {

TEST(KeyNames, MatchTheAutomationLanguage) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    } cases[] = {{SDLK_UP, "up"},       {SDLK_DOWN, "down"},   {SDLK_LEFT, "left"},
                 {SDLK_RIGHT, "right"}, {SDLK_SPACE, "space"}, {SDLK_ESCAPE, "escape"},
                 {SDLK_a, "a"},         {SDLK_z, "z"},         {SDLK_7, "7"}};
    for (const auto& c : cases) EXPECT_EQ(desktop::key_name(c.key), c.name) << c.name;
    // A key without a name gives no value at all, which a caller can tell apart from a named key.
    EXPECT_EQ(desktop::key_name(SDLK_F11), std::nullopt);
}

class BackButtonTest : public ::testing::Test {
  protected:
    // The scene table keeps its own copy of fill, so it does not depend on the caller's function
    // after build() returns. Starting scene 0 then gives the test a canvas holding just what fill
    // puts there.
    void build(const std::function<void(engine::SceneObject& canvas)>& fill) {
        game = std::make_unique<engine::Engine>(
            std::make_unique<engine::MemoryPreferenceStore>(),
            engine::headless_services(engine::AdsMode::None, 4096));
        game->set_scene_table(
            {[fill](engine::Scene& s) { fill(content::ui::canvas(s, "Canvas")); }});
        game->start(0);
    }
    // Only looks up the button the back key would choose and gives its operation, or "none" if
    // there is no such button. The search runs afresh on each call, so a change to the scene shows
    // in the next answer.
    std::string pressed() {
        engine::Button* b = desktop::back_button(*game, content::back_operations());
        return b ? b->operation : "none";
    }
    std::unique_ptr<engine::Engine> game;
};

using content::ui::button;
using content::ui::centered;

TEST_F(BackButtonTest, ClosingADialogComesBeforeLeavingOrPausing) {
    // The buttons stand 200 apart and are 100 wide, so none covers another and the choice rests on
    // their operations.
    build([](engine::SceneObject& c) {
        button(c, "Quit", "Quit", centered({-400, 0}, {100, 60}), "QuitPressed", [] {});
        button(c, "Back", "Back", centered({-200, 0}, {100, 60}), "TruckBack", [] {});
        button(c, "No", "No", centered({0, 0}, {100, 60}), "QuitNo", [] {});
    });
    EXPECT_EQ(pressed(), "QuitNo");
    game->scene().find("No")->set_active(false);
    EXPECT_EQ(pressed(), "TruckBack");
    // The other way to rule a button out: it stays active in the scene but cannot be clicked, and
    // the search passes on to the next one.
    game->scene().find("Back")->get<engine::Button>()->clickable = false;
    EXPECT_EQ(pressed(), "QuitPressed");
}

TEST_F(BackButtonTest, ButtonsHiddenUnderAPanelAreNotPressed) {
    build([](engine::SceneObject& c) {
        button(c, "Pause", "II", centered({0, 0}, {100, 60}), "PausePress", [] {});
        // Added after the button and centred on the same point, the 600x400 panel covers the whole
        // 100x60 button.
        content::ui::image(c, "Panel", centered({0, 0}, {600, 400}), {0, 0, 0, 1});
    });
    EXPECT_EQ(pressed(), "none");
    game->scene().find("Panel")->set_active(false);
    EXPECT_EQ(pressed(), "PausePress");
}

}  // namespace
