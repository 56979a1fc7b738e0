// Every text of the menu fits its box in the font the window draws it with: a box one line high
// on one line, so no text wraps onto the line below it; a taller box in the lines it holds.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <sstream>

#include "content/scene_table.h"
#include "desktop/text_cache.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/store/memory_preference_store.h"
#include "platform/ui/ui.h"
#include "shell/scene_index.h"

namespace {

// Walks up the parents and puts each name in front, so a failure names the text from the root
// down, as in "Canvas/Panel/Title".
std::string path_of(const engine::SceneObject& o) {
    std::string p = o.name;
    for (auto* up = o.parent(); up; up = up->parent()) p = up->name + "/" + p;
    return p;
}

TEST(MenuTexts, EveryLineFitsItsBox) {
    auto regular = desktop::find_font(false), bold = desktop::find_font(true);
    if (!regular || !bold) GTEST_SKIP() << "no DejaVu font installed";
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    engine::Engine game(std::make_unique<engine::MemoryPreferenceStore>(),
                        engine::headless_services(engine::AdsMode::None, 4096));
    content::install(game);
    game.start(scene_index::MainMenu);
    game.frame(1.0 / 60);
    int checked = 0;
    for (engine::Text* t : game.scene().all<engine::Text>()) {
        if (t->text.empty()) continue;
        TTF_Font* font = TTF_OpenFont((t->bold ? *bold : *regular).c_str(), t->font_size);
        ASSERT_NE(font, nullptr) << TTF_GetError();
        const engine::Rect r = t->object().get<engine::UiRect>()->canvas_rect();
        const float box = r.w;
        const int line_height = TTF_FontLineSkip(font);
        // Measures with the font opened for this text, so it can be called only until that font is
        // closed at the end of the pass.
        auto width = [&](const std::string& s) {
            int w = 0, h = 0;
            TTF_SizeUTF8(font, s.c_str(), &w, &h);
            return static_cast<float>(w);
        };
        int lines_needed = 0;
        std::istringstream lines(t->text);
        // Splits at the text's own line breaks first; each piece is then judged separately against
        // the box width.
        for (std::string line; std::getline(lines, line);) {
            ++checked;
            // With a line height of 20, a box 39 high must hold each piece unwrapped, while one 40
            // high may wrap.
            if (r.h < 2.0f * static_cast<float>(line_height)) {
                EXPECT_LE(width(line), box) << path_of(t->object()) << ": \"" << line << "\" is "
                                            << width(line) << " wide in a box of " << box;
                ++lines_needed;
                continue;
            }
            // A taller box: greedy word wrap, as the drawn text wraps.
            std::istringstream words(line);
            std::string current;
            for (std::string word; words >> word;) {
                std::string longer = current.empty() ? word : current + " " + word;
                // A line's first word is taken whatever its width. In a box 100 wide, a line at 95
                // that would reach 140 with the next word is counted, and that word starts a new
                // one.
                if (!current.empty() && width(longer) > box) {
                    ++lines_needed;
                    current = word;
                } else {
                    current = longer;
                }
            }
            // Counts the line still being filled when the words run out; a blank line takes its
            // height here too.
            ++lines_needed;
        }
        // Applies to one-line boxes too: two pieces of height 20 need 40 and fail in a box 30
        // high. The extra 1 allows for rounding.
        EXPECT_LE(static_cast<float>(lines_needed * line_height), r.h + 1)
            << path_of(t->object()) << ": \"" << t->text << "\" needs " << lines_needed
            << " lines in a box " << r.h << " high";
        TTF_CloseFont(font);
    }
    // Counts lines, not texts, and keeps the test from passing on a nearly empty menu.
    EXPECT_GT(checked, 50);
    TTF_Quit();
}

}  // namespace
