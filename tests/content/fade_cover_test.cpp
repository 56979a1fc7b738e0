// The fade overlay of the menu and of a mission is a cover that says what is happening (title,
// loading mark, tip) and fades as one, on the overlay's own timing.
#include <gtest/gtest.h>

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
        // During the one-second fade, everything on the cover is as faded as the cover.
        seconds(0.7);
        const float a = image_alpha("FadeCanvas/FadeImage");
        EXPECT_GT(a, 0.3f);
        EXPECT_LT(a, 0.7f);
        EXPECT_NEAR(text_alpha("FadeCanvas/FadeImage/CoverTitle"), a, 0.02f);
        EXPECT_NEAR(text_alpha("FadeCanvas/FadeImage/CoverTip"), a, 0.02f);
        EXPECT_NEAR(image_alpha("FadeCanvas/FadeImage/CoverLoading"), a, 0.02f);
        seconds(0.6);
        EXPECT_FALSE(at("FadeCanvas/FadeImage").active_in_hierarchy())
            << "still covering after 4 s";
    }
}

}  // namespace
