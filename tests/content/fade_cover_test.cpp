// The fade overlay of the menu and of a mission is a cover that says what is happening (title,
// loading mark, tip) and fades as one, on the overlay's own timing.
#include <gtest/gtest.h>

#include <string>

#include "content/menu_fixture.h"
#include "platform/ui/ui.h"

namespace {

class FadeCoverTest : public MenuTest {
  protected:
    float text_alpha(const char* name) { return at(name).get<engine::Text>()->color.a; }
    float image_alpha(const char* name) { return at(name).get<engine::Image>()->color.a; }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
};

TEST_F(FadeCoverTest, CoverShowsTitleMarkAndTipThenFadesAsOne) {
    for (int scene : {scene_index::MainMenu, scene_index::Gameplay}) {
        if (scene == scene_index::MainMenu)
            game_.start(scene);
        else
            game_.load_scene(scene);
        frames(2);
        ASSERT_TRUE(at("FadeCanvas/FadeImage").active_in_hierarchy()) << scene;
        EXPECT_FLOAT_EQ(image_alpha("FadeCanvas/FadeImage"), 1);
        EXPECT_EQ(at("FadeCanvas/FadeImage/CoverTitle").get<engine::Text>()->text, "ZEPHYRAN");
        EXPECT_FALSE(at("FadeCanvas/FadeImage/CoverTip").get<engine::Text>()->text.empty())
            << scene;
        EXPECT_TRUE(at("FadeCanvas/FadeImage/CoverLoading").active_in_hierarchy());
        seconds(2.8);
        EXPECT_FLOAT_EQ(text_alpha("FadeCanvas/FadeImage/CoverTitle"), 1) << "faded before 3 s";
        // Early in the one-second fade the words fade faster than the cover...
        seconds(0.35);
        float a = image_alpha("FadeCanvas/FadeImage");
        EXPECT_GT(a, 0.75f);
        EXPECT_LT(text_alpha("FadeCanvas/FadeImage/CoverTitle"), a);
        EXPECT_GT(text_alpha("FadeCanvas/FadeImage/CoverTitle"), 0);
        // ...and are gone while the cover still hides most of the scene, so nothing of them
        // shows over what the scene draws.
        seconds(0.35);
        a = image_alpha("FadeCanvas/FadeImage");
        EXPECT_GT(a, 0.3f);
        EXPECT_LT(a, 0.7f);
        EXPECT_EQ(text_alpha("FadeCanvas/FadeImage/CoverTitle"), 0);
        EXPECT_EQ(text_alpha("FadeCanvas/FadeImage/CoverTip"), 0);
        EXPECT_EQ(image_alpha("FadeCanvas/FadeImage/CoverLoading"), 0);
        seconds(0.6);
        EXPECT_FALSE(at("FadeCanvas/FadeImage").active_in_hierarchy())
            << "still covering after 4 s";
    }
}

// The mission's cover tells a tip for the mode chosen: children and stops only on a school run.
TEST_F(FadeCoverTest, AMissionsTipSpeaksOfItsOwnMode) {
    struct Case {
        bool career, parking;
        bool children;  // the tip speaks of children
    };
    for (const Case c :
         {Case{true, false, true}, Case{false, true, false}, Case{false, false, false}}) {
        start_menu();
        MainMeny::career = c.career;
        MainMeny::Parking = c.parking;
        game_.load_scene(scene_index::Gameplay);
        frames(2);
        const std::string tip = at("FadeCanvas/FadeImage/CoverTip").get<engine::Text>()->text;
        SCOPED_TRACE(tip);
        EXPECT_FALSE(tip.empty());
        EXPECT_EQ(tip.find("children") != std::string::npos, c.children);
    }
    MainMeny::career = MainMeny::Parking = false;
}

}  // namespace
